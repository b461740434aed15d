// The current directory as the project controller uses it: a project's diagram files are found
// relative to it, so opening or creating a project moves there, and a failed open moves back.
#pragma once

#include <string>

// path made absolute against the current directory (as it is when it cannot be).
std::string AbsolutePath(const std::string& path);
// The directory part of path ("." when it has none).
std::string ParentDirectory(const std::string& path);
// False when the directory cannot be entered.
bool ChangeDirectory(const std::string& directory);
std::string CurrentDirectory();

// Notes the current directory; Restore returns to it.
class WorkingDirectory {
public:
  WorkingDirectory() : saved_(CurrentDirectory()) {}
  bool Restore() const { return !saved_.empty() && ChangeDirectory(saved_); }

private:
  std::string saved_;
};
