// The import of a real code base through the program, as a user brings one in: the JDK's own
// java.time with chrono and zone, java.util with stream, and java.sql, in one import
// specification, by File > Import Using Import Spec. They hold classes of one simple name in
// different packages (three Ser, two Tripwire), bases of the class's own package whose names
// other packages use too, and bases named with their package whose simple name the class's own
// package uses (java.sql's Time and Timestamp extend java.util.Date beside java.sql.Date).
// Every class must be written or refused with a line in import.log, each written class must
// declare the members of its source and no other, and javac must give no error for the written
// files that it does not give for the sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace fs = std::filesystem;

namespace {

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  return ::pclose(pipe);
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The sources of the JDK whose javac the tests run, so that they compile with it ("" when that
// JDK has none installed).
std::string JdkSources() {
  std::string javac;
  if (RunCommand("readlink -f \"$(command -v javac)\"", javac) != 0) return std::string();
  javac.erase(javac.find_last_not_of("\r\n") + 1);
  const fs::path zip = fs::path(javac).parent_path().parent_path() / "lib" / "src.zip";
  return fs::exists(zip) ? zip.string() : std::string();
}

struct Package {
  std::string module, name;  // name with slashes: its folder below the module and the destination
};

// One line of the specification: a source file of a package.
struct Entry {
  std::string package, name, source;
};

// javac's errors over the files of the two modules, each module's files compiled with the
// module patched by root; an error is its file's name and its words (no line: the written files'
// lines are others).
std::multiset<std::string> JavacErrors(const std::map<std::string, std::vector<std::string>>& files,
                                       const std::map<std::string, std::string>& roots, const std::string& classes,
                                       int& count) {
  std::multiset<std::string> errors;
  count = 0;
  for (const auto& [module, list] : files) {
    std::string command = "javac -nowarn -XDrawDiagnostics -Xmaxerrs 100000 -encoding UTF-8 -d " +
                          Quote(classes + "/" + module) + " --patch-module " + module + "=" + Quote(roots.at(module));
    for (const std::string& f : list) command += " " + Quote(f);
    std::string output;
    RunCommand(command, output);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      std::size_t err = line.find(": compiler.err.");
      if (err == std::string::npos) continue;
      ++count;
      std::string file = line.substr(0, line.find(':'));
      errors.insert(file + line.substr(err));
    }
  }
  return errors;
}

// javap's members of each class file, in the order given, each class's lines sorted: the written
// class declares its members in the model's order (fields first), and its lambdas are numbered
// in that order, so neither counts.
std::vector<std::vector<std::string>> Members(const std::vector<std::string>& classFiles) {
  std::string command = "javap -p";
  for (const std::string& f : classFiles) command += " " + Quote(f);
  std::string output;
  RunCommand(command, output);
  std::vector<std::vector<std::string>> members;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Compiled from", 0) == 0) {
      members.emplace_back();
      continue;
    }
    if (members.empty() || line.find("lambda$") != std::string::npos) continue;
    members.back().push_back(line);
  }
  for (auto& m : members) std::sort(m.begin(), m.end());
  return members;
}

}  // namespace

TEST(ImportCodeBaseTest, TheJdksTimeUtilAndSqlPackagesAreImportedAsTheyMeanInOneRun) {
  const std::string zip = JdkSources();
  if (zip.empty()) GTEST_SKIP() << "no sources of the JDK of javac (package openjdk-17-source)";
  const std::string dir = MakeTestDirectory("import-jdk");
  const std::string config = dir + "/config";
  const std::string folder = dir + "/work";
  const std::string sources = dir + "/src";
  const std::string project = BuildFixtureProject(folder, config, {{"first.qdm", "First", 1}}, "first.qdm");
  const std::vector<Package> packages = {{"java.base", "java/time"}, {"java.base", "java/time/chrono"},
                                         {"java.base", "java/time/zone"}, {"java.base", "java/util"},
                                         {"java.base", "java/util/stream"}, {"java.sql", "java/sql"}};
  std::vector<Entry> entries;
  std::ofstream spec(folder + "/jdk.imp");
  for (const Package& p : packages) {
    std::string output;
    ASSERT_EQ(RunCommand("unzip -q -o -W " + Quote(zip) + " " + Quote(p.module + "/" + p.name + "/*.java") + " -d " +
                             Quote(sources),
                         output),
              0)
        << output;
    const std::string from = sources + "/" + p.module + "/" + p.name;
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(from))
      if (file.path().extension() == ".java") names.push_back(file.path().stem().string());
    std::sort(names.begin(), names.end());
    fs::create_directories(folder + "/" + p.name);
    for (const std::string& name : names) {
      entries.push_back({p.name, name, from + "/" + name + ".java"});
      spec << name << " " << from << " " << p.name << " UPO\n";
    }
  }
  spec.close();

  // What the slate holds after the run, per entry: whether the class of its package and name is
  // there and managed.
  const std::string shownList = dir + "/shown.txt";
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [folder, entries, shownList](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        frame->DialogHooks().chooseImportSpec = [folder](bool save) {
          return save ? std::string() : folder + "/jdk.imp";
        };
        SCENARIO_CHECK(f, frame->Execute(cmd::ImportUsingSpec));
        TSlate* slate = frame->GetSlate();
        std::ofstream shown(shownList);
        std::map<std::string, int> managed;
        for (Icon* icon : *slate->GetIcons())
          if (auto* cls = dynamic_cast<CClass*>(icon); cls && cls->IsCodeManaged())
            ++managed[cls->GetPackage() + "/" + cls->GetNameText()];
        for (const Entry& e : entries) {
          const std::string key = e.package + "/" + e.name;
          shown << key << " " << managed[key] << "\n";
        }
      },
      [] { new MessageBoxRecorder; }, 300);
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.exitCode, 0) << r.failures;
  ASSERT_EQ(r.failures, "");

  std::map<std::string, int> shown;
  {
    std::ifstream in(shownList);
    std::string key;
    int managed = 0;
    while (in >> key >> managed) shown[key] = managed;
  }
  const std::string log = FileBytes(folder + "/import.log");
  auto logged = [&log](const std::string& text) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("Importing: ", 0) != 0 && line.find(text) != std::string::npos) return true;
    return false;
  };
  // Every class is written as a managed class of its package or, what the model cannot hold
  // (an enum, package-info.java), copied unchanged; or it is refused with a line that names it.
  int classes = 0, copied = 0, refused = 0;
  std::map<std::string, std::vector<std::string>> originals, written;
  std::vector<std::string> originalClasses, writtenClasses;
  for (const Entry& e : entries) {
    const std::string key = e.package + "/" + e.name;
    SCOPED_TRACE(key);
    const std::string target = folder + "/" + key + ".java";
    const std::string module = e.package == "java/sql" ? "java.sql" : "java.base";
    if (!fs::exists(target)) {
      ++refused;
      std::string dotted = key;
      std::replace(dotted.begin(), dotted.end(), '/', '.');
      EXPECT_TRUE(logged(e.source) || logged(dotted)) << "neither written nor refused in import.log";
      continue;
    }
    originals[module].push_back(e.source);
    written[module].push_back(target);
    if (shown[key] == 0) {
      ++copied;
      EXPECT_TRUE(FileBytes(target) == FileBytes(e.source)) << "not managed, and not the source unchanged";
      EXPECT_TRUE(logged(e.source));
      continue;
    }
    ++classes;
    EXPECT_EQ(shown[key], 1) << "classes of one name and package: " << shown[key];
    originalClasses.push_back(dir + "/classes/original/" + module + "/" + key + ".class");
    writtenClasses.push_back(dir + "/classes/written/" + module + "/" + key + ".class");
  }

  int before = 0, after = 0;
  const std::multiset<std::string> sourceErrors =
      JavacErrors(originals, {{"java.base", sources + "/java.base"}, {"java.sql", sources + "/java.sql"}},
                  dir + "/classes/original", before);
  const std::multiset<std::string> writtenErrors =
      JavacErrors(written, {{"java.base", folder}, {"java.sql", folder}}, dir + "/classes/written", after);
  for (const std::string& error : writtenErrors)
    EXPECT_TRUE(sourceErrors.count(error) != 0) << "javac refuses the written file only: " << error;

  std::printf("JDK sources %s: %zu files, %d classes written, %d copied unchanged, %d refused; javac errors: "
              "sources %d, written files %d\n",
              zip.c_str(), entries.size(), classes, copied, refused, before, after);

  // Each written class declares what its source declares, and nothing of another class.
  std::vector<std::string> originalFiles, writtenFiles;
  for (std::size_t i = 0; i < writtenClasses.size(); ++i) {
    if (!fs::exists(writtenClasses[i])) {
      ADD_FAILURE() << writtenClasses[i] << " was not compiled";
      continue;
    }
    originalFiles.push_back(originalClasses[i]);
    writtenFiles.push_back(writtenClasses[i]);
  }
  const std::vector<std::vector<std::string>> expected = Members(originalFiles);
  const std::vector<std::vector<std::string>> got = Members(writtenFiles);
  ASSERT_EQ(expected.size(), originalFiles.size());
  ASSERT_EQ(got.size(), writtenFiles.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(got[i] == expected[i]) << writtenFiles[i] << " declares other members than its source";
  fs::remove_all(dir);
}
