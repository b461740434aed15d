// The import-specification builder: one line per Java source file of a directory, appended to
// the specification file that the source import reads.
#pragma once

#include <string>
#include <vector>

struct ImportSpecRequest {
  std::string specFile;        // the .imp file
  std::string sourceDir;       // 103 as typed (empty: ".")
  std::string searchDir;       // the directory searched: sourceDir resolved against the project
  std::string destinationDir;  // 104 as typed (empty: ".")
  bool library = false;        // 106
  bool persistent = false;     // 107
};

struct ImportSpecResult {
  bool written = false;  // false: the specification file could not be opened or written
  int added = 0;
  int skipped = 0;      // file names the import could not read back
  std::string message;  // what the user is told
};

namespace ImportSpecBuilder {
// Directories are read from at most this many characters.
constexpr std::size_t kDirectoryChars = 254;
// The import reads lines of at most this many characters.
constexpr std::size_t kMaxLine = 398;

// The class name of a source file: its name without the last extension ("B.test.java" gives
// "B.test").
std::string ClassFileName(const std::string& fileName);
// The line for one file, or empty when a field holds what the import cannot read back (a
// double quote, a '<', a control character, a blank in the file name, or a line too long).
std::string MakeLine(const std::string& fileName, const ImportSpecRequest& request);
// The .java files of a directory, sorted by name.
std::vector<std::string> FindJavaFiles(const std::string& directory);
// Appends the lines and reports the result ("%d class file names added to %s").
ImportSpecResult Append(const ImportSpecRequest& request);
}  // namespace ImportSpecBuilder
