// The import through the frame's command keeps what the code means and what the user has: the
// initialisers run in their order, importing the same files again refreshes their classes, a
// fresh import leaves no backups, a destination folder is the folder named, and the slate keeps
// showing its classes while the import runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/import/ImportProgressWindow.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/seams/CodegenServices.h"
#include "model/classmodel/CClass.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/TestTime.h"

namespace fs = std::filesystem;

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

CClass* FindShown(TSlate& slate, const std::string& name) {
  if (slate.GetIcons())
    for (Icon* icon : *slate.GetIcons())
      if (auto* c = dynamic_cast<CClass*>(icon); c && c->GetNameText() == name) return c;
  return nullptr;
}

// A project of one diagram in a new folder, with the sources in src.
struct Project {
  explicit Project(const std::string& name, int classes = 1)
      : dir(MakeTestDirectory(name)),
        config(dir + "/config"),
        folder(dir + "/work"),
        project(BuildFixtureProject(folder, config, {{"first.qdm", "First", classes}}, "first.qdm")) {
    fs::create_directories(folder + "/src");
  }
  ~Project() { fs::remove_all(dir); }
  // Writes src/name.java and a specification that imports the given classes into destination.
  void Source(const std::string& name, const std::string& text) const {
    std::ofstream(folder + "/src/" + name + ".java") << text;
  }
  std::string Spec(const std::vector<std::string>& names, const std::string& destination,
                   const std::string& file = "run.imp") const {
    std::ofstream spec(folder + "/" + file);
    for (const std::string& n : names) spec << n << " " << folder << "/src " << destination << " UTO\n";
    return folder + "/" + file;
  }
  std::string dir, config, folder, project;
};

// Chooses File > Import Using Import Spec, the file dialog answering spec.
void ImportThroughTheMenu(ToodFrame& frame, const std::string& spec) {
  frame.DialogHooks().chooseImportSpec = [spec](bool save) { return save ? std::string() : spec; };
  ChooseMenu(frame, cmd::ImportUsingSpec);
}

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  return ::pclose(pipe);
}

std::vector<std::string> FilesEndingIn(const std::string& dir, const std::string& extension) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(dir, error))
    if (entry.path().extension() == extension) found.push_back(entry.path().string());
  return found;
}

bool JavaAvailable() { return std::system("javac -version >/dev/null 2>&1") == 0; }

}  // namespace

// Initialisers and field initialisers keep their order: the imported classes, compiled and run,
// print what the originals print.
TEST(ImportRefreshTest, InitializersKeepTheirPlaceSoTheClassesBehaveAsTheOriginals) {
  if (!JavaAvailable()) GTEST_SKIP() << "javac not available";
  struct Fixture {
    const char* name;
    const char* body;
  };
  const Fixture fixtures[] = {
      {"Twice", "  int base = 1;\n  { base = 10; }\n  int twice = base * 2;\n"
                "  public static void main(String[] a) { System.out.println(new Twice().twice); }\n"},
      {"Count", "  { count = 5; }\n  private int count = 1;\n"
                "  public static void main(String[] a) { System.out.println(new Count().count); }\n"},
      {"Later", "  final int x;\n  { x = 4; }\n  int y = x + 1;\n  int twice() { return y * 2; }\n"
                "  { y = y + 100; }\n  int z = y;\n"
                "  public static void main(String[] a) { Later l = new Later(); System.out.println(l.x + \" \" + l.y "
                "+ \" \" + l.z + \" \" + l.twice()); }\n"},
      {"Mixed", "  static int s = 1;\n  static { s = 7; }\n  static int t = s * 3;\n  int i = t;\n  { i += 1; }\n"
                "  int j = i;\n  public static void main(String[] a) { Mixed m = new Mixed(); "
                "System.out.println(s + \" \" + t + \" \" + m.i + \" \" + m.j); }\n"},
  };
  const Project p("import-initializers");
  std::vector<std::string> names, originals;
  fs::create_directories(p.folder + "/shop");
  fs::create_directories(p.dir + "/original/shop");
  for (const Fixture& fixture : fixtures) {
    std::string text = std::string("package shop;\n\npublic class ") + fixture.name + " {\n" + fixture.body + "}\n";
    p.Source(fixture.name, text);
    std::ofstream(p.dir + "/original/shop/" + fixture.name + ".java") << text;
    names.push_back(fixture.name);
    originals.push_back(p.dir + "/original/shop/" + std::string(fixture.name) + ".java");
  }
  const std::string spec = p.Spec(names, "shop");
  ScenarioResult r = RunAppScenario(
      {p.project}, p.config,
      [spec](ToodApp& app, Failures& f) {
        ImportThroughTheMenu(*app.GetFrame(), spec);
        SCENARIO_CHECK(f, FindShown(*app.GetFrame()->GetSlate(), "Twice") != nullptr);
      },
      InstallRecorder, 120);
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.failures, "");
  std::vector<std::string> written;
  for (const std::string& n : names) written.push_back(p.folder + "/shop/" + n + ".java");
  ASSERT_EQ(Javac(originals, p.dir + "/before"), 0);
  ASSERT_EQ(Javac(written, p.dir + "/after"), 0);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    std::string expected, got;
    ASSERT_EQ(RunCommand("java -cp '" + p.dir + "/before' shop." + n, expected), 0) << expected;
    ASSERT_EQ(RunCommand("java -cp '" + p.dir + "/after' shop." + n, got), 0) << got;
    EXPECT_EQ(got, expected);
  }
}
