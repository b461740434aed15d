// Current-directory helpers of the project controller.
#include "model/controller/WorkingDirectory.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string AbsolutePath(const std::string& path) {
  // An empty path, or one that cannot be made absolute, is answered unchanged.
  if (path.empty()) return path;
  std::error_code ec;
  fs::path full = fs::absolute(fs::path(path), ec);
  if (ec) return path;
  // lexically_normal drops "." and ".." parts: "/a/b/../p.qpj" gives "/a/p.qpj".
  return full.lexically_normal().string();
}

std::string ParentDirectory(const std::string& path) {
  std::string parent = fs::path(path).parent_path().string();
  // "p.qpj" has no parent, so "." keeps ChangeDirectory usable.
  return parent.empty() ? std::string(".") : parent;
}

bool ChangeDirectory(const std::string& directory) { return !directory.empty() && ::chdir(directory.c_str()) == 0; }

std::string CurrentDirectory() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  // An empty answer on error makes WorkingDirectory::Restore refuse to move.
  return ec ? std::string() : cwd.string();
}
