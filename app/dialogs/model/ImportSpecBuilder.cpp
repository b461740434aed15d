// The import-specification builder.
#include "app/dialogs/model/ImportSpecBuilder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"

namespace ImportSpecBuilder {
namespace {

// The import splits a line at blanks outside double quotes, and turns '<' inside quotes back
// into a blank: a field may hold neither a quote nor a '<', nor end a line early.
bool IsQuotable(const std::string& field) {
  // Bytes below 0x20 and the byte 0x7F are refused. Bytes of 0x80 and above pass, so names in
  // UTF-8 can still be quoted.
  for (char c : field) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '<' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

// An empty directory is written as "." so the line always has two non-empty quoted fields.
std::string OrDot(const std::string& dir) { return dir.empty() ? std::string(".") : dir; }

// The extension is lowercased before the comparison, so "A.JAVA" is found as well.
bool HasJavaExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".java";
}

}  // namespace

// A dot in first place is not taken as an extension, so ".java" stays whole, and a name without a
// dot is returned unchanged.
std::string ClassFileName(const std::string& fileName) {
  std::string::size_type dot = fileName.rfind('.');
  return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// The line is the unquoted name, the quoted source and destination, then L or U with an optional
// P. For "Foo.java" from "src" to an empty destination, as a persistent library, it gives Foo
// "src" "." LP. The name may hold no blank because it is the only unquoted field. The length limit
// is checked before the newline is added.
std::string MakeLine(const std::string& fileName, const ImportSpecRequest& request) {
  const std::string name = ClassFileName(fileName);
  const std::string source = OrDot(request.sourceDir);
  const std::string destination = OrDot(request.destinationDir);
  if (name.empty() || name.find(' ') != std::string::npos || !IsQuotable(name) || !IsQuotable(source) ||
      !IsQuotable(destination))
    return std::string();
  std::string line = name + " \"" + source + "\" \"" + destination + "\" " + (request.library ? "L" : "U") +
                     (request.persistent ? "P" : "");
  if (line.size() > kMaxLine) return std::string();
  return line + "\n";
}

std::vector<std::string> FindJavaFiles(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error opening or stepping the directory ends the loop quietly and keeps the names found so
  // far. A missing directory gives an empty list.
  for (std::filesystem::directory_iterator it(directory.empty() ? "." : directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_directory(ec) || !HasJavaExtension(it->path())) continue;
    names.push_back(it->path().filename().string());
  }
  // Sorting makes the line order independent of the order the file system lists entries in.
  std::sort(names.begin(), names.end());
  return names;
}

ImportSpecResult Append(const ImportSpecRequest& request) {
  ImportSpecResult result;
  const std::string unwritable = "The import specification file '" + request.specFile +
                                 "' can not be written to. Please make sure it is writable and its directory exists.";
  // The lines go after what the file holds, and the whole file is replaced in one step: a
  // failure leaves the file as it was, never with half the lines.
  std::string bytes;
  std::error_code ec;
  // A missing file starts out empty. An existing file must be writable and read in full, or the
  // file is left untouched and nothing is written.
  if (std::filesystem::exists(request.specFile, ec) &&
      (!IsWriteable(request.specFile) || !ReadWholeFile(request.specFile, bytes))) {
    result.message = unwritable;
    return result;
  }
  int added = 0;
  for (const std::string& name : FindJavaFiles(request.searchDir)) {
    std::string line = MakeLine(name, request);
    // A skipped file is counted for the message and does not stop the files after it.
    if (line.empty()) {
      ++result.skipped;
      continue;
    }
    bytes += line;
    ++added;
  }
  // The file is rewritten even when no line was added. added and written are set only after the
  // write succeeds, so a failure reports nothing added.
  if (!WriteFileAtomically(request.specFile, bytes)) {
    result.message = "The import specification file '" + request.specFile +
                     "' can not be written to. Please make sure it is writable and its directory exists.";
    return result;
  }
  result.added = added;
  result.written = true;
  result.message = std::to_string(result.added) + " class file names added to " + request.specFile;
  if (result.skipped > 0)
    result.message += "\n" + std::to_string(result.skipped) +
                      " file(s) left out: a blank, a double quote or a '<' in a name or directory can not be "
                      "imported.";
  return result;
}

}  // namespace ImportSpecBuilder
