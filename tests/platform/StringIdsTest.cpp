// Every string-table id the program's sources look up is in resources/strings.txt, and the
// table names each id once. The sources are read as text: a look-up is a call of one of the
// string-table functions with a number or a named constant defined in the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/StringTable.h"

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(TESSARY_TEST_DATA).parent_path().parent_path();

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Lookup {
  std::string file;
  std::string argument;
};

// The last argument of every call of a string-table function in the program's sources.
std::vector<Lookup> FindLookups(std::map<std::string, int>& unresolvedPassThrough, std::set<int>& ids) {
  static const std::regex call(R"((?:LoadResourceString|ShowResourceMessage|TableText)\s*\(\s*([A-Za-z_0-9]+)\s*\)|)"
                               R"(ReportResourceMessage\s*\(\s*[A-Za-z_0-9]+\s*,\s*([A-Za-z_0-9]+)\s*\))");
  static const std::regex constant(R"(constexpr\s+int\s+([A-Za-z_0-9]+)\s*=\s*([0-9]+)\s*;)");
  std::vector<Lookup> unresolved;
  for (const char* dir : {"app", "model", "codegen", "platform", "zeps", "runner"}) {
    if (!std::filesystem::exists(kSourceRoot / dir)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceRoot / dir)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string text = ReadAll(entry.path());
      std::map<std::string, int> constants;
      for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
        constants[(*it)[1]] = std::stoi((*it)[2]);
      const std::string file = std::filesystem::relative(entry.path(), kSourceRoot).generic_string();
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const std::string arg = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        if (std::isdigit(static_cast<unsigned char>(arg[0])))
          ids.insert(std::stoi(arg));
        else if (constants.count(arg))
          ids.insert(constants[arg]);
        else if (arg == "id")
          ++unresolvedPassThrough[file];
        else
          unresolved.push_back({file, arg});
      }
    }
  }
  return unresolved;
}

}  // namespace

TEST(StringIdsTest, EveryIdTheProgramLooksUpIsInTheTable) {
  std::map<std::string, int> passThrough;
  std::set<int> ids;
  std::vector<Lookup> unresolved = FindLookups(passThrough, ids);
  for (const Lookup& l : unresolved)
    ADD_FAILURE() << l.file << " looks up " << l.argument << ", which is no number or constant of that file";
  // Only the look-up helpers hand an id on; everything else names its entry.
  for (const auto& [file, count] : passThrough)
    EXPECT_TRUE(file.rfind("model/util/ReportMessage", 0) == 0 || file == "model/classmodel/CClassBehaviour.cpp" ||
                file.rfind("platform/StringTable", 0) == 0)
        << file;
  // The scan finds the look-ups the program is known to make.
  for (int known : {12, 200, 206, 208, 217, 3000}) EXPECT_TRUE(ids.count(known)) << known;

  SetStringTablePath((kSourceRoot / "resources" / "strings.txt").string());
  for (int id : ids) {
    std::string text;
    EXPECT_TRUE(FindResourceString(id, text)) << "string " << id << " is missing from resources/strings.txt";
    EXPECT_FALSE(text.empty()) << id;
  }
  ResetStringTable();
}

TEST(StringIdsTest, TheTableNamesEachIdOnce) {
  std::istringstream in(ReadAll(kSourceRoot / "resources" / "strings.txt"));
  std::set<std::string> seen;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::string id = line.substr(0, line.find('\t'));
    EXPECT_TRUE(seen.insert(id).second) << "id " << id << " is listed twice";
  }
  EXPECT_FALSE(seen.empty());
}
