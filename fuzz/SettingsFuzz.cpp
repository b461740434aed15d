// Settings files: parsing keeps every byte (an unchanged file serializes to itself), and
// reading and writing keys works on any input. The same bytes as the program's settings file
// then give the settings object of a running program (Environment): the recent-diagram history
// it holds is walked and changed as the back, forward and open commands do, saved, and read
// back to the same history; the categories it owns are looked up. A history position left
// pointing at a removed entry shows up under the address sanitizer.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "platform/Profile.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "settings: %s\n", what);
  std::abort();
}

// A folder of its own for the settings file (TESSARY_CONFIG_DIR), under /dev/shm when there
// is one; the history's project files must exist, and "settings.qdtprj" in it does.
const std::string& SettingsFolder() {
  static const std::string folder = [] {
    char shm[] = "/dev/shm/tessary-settings-XXXXXX";
    char tmp[] = "/tmp/tessary-settings-XXXXXX";
    const char* dir = ::mkdtemp(shm);
    if (dir == nullptr) dir = ::mkdtemp(tmp);
    if (dir == nullptr) Fail("no folder for the settings");
    ::setenv("TESSARY_CONFIG_DIR", dir, 1);
    std::ofstream(std::string(dir) + "/settings.qdtprj") << "";
    static std::string removeAtExit = dir;
    std::atexit([] {
      const std::string command = "rm -rf '" + removeAtExit + "'";
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "settings fuzz: %s left\n", removeAtExit.c_str());
    });
    return std::string(dir);
  }();
  return folder;
}

struct Entry {
  std::string project, diagram, name;
  bool operator==(const Entry& o) const { return project == o.project && diagram == o.diagram && name == o.name; }
};

std::vector<Entry> Entries(const Environment& env) {
  std::vector<Entry> entries;
  for (const ProjectDiagramRef& e : env.GetRecentDiagrams())
    entries.push_back({e.GetProjectFile(), e.GetDiagramFile(), e.GetDiagramName()});
  return entries;
}

// The history as the commands use it: back and forward (peeking first), the way back to each
// project, a diagram shown again, the current one closed, a new one shown.
void UseHistory(Environment& env, const std::string& folder) {
  std::string project, diagram, name;
  for (int i = 0; i < 3 && env.GoBack(project, diagram, name, true); ++i) env.GoBack(project, diagram, name, false);
  while (env.GoForward(project, diagram, name, false)) {
  }
  for (const Entry& e : Entries(env)) env.FindLastDiagramOfProject(diagram, e.project);
  const std::vector<Entry> entries = Entries(env);
  if (!entries.empty()) env.AddRecentDiagram(entries.front().project, entries.front().diagram, entries.front().name);
  if (env.GetCurrentDiagram(project, diagram)) env.RemoveRecentDiagram(project, diagram);
  if (env.GetCurrentDiagram(project, diagram)) env.GoBack(project, diagram, name, false);
  env.AddRecentDiagram(folder + "/settings.qdtprj", "fuzz.qdm", "Fuzz");
  if (env.GetCurrentDiagram(project, diagram)) env.FindLastDiagramOfProject(diagram, project);
  for (const auto& category : env.GetCategories()) (void)env.FindCategory(category->GetCode());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  const std::string bytes = FuzzBytes(data, size);
  ProfileFile file = ProfileFile::Parse(bytes);
  if (file.Serialize() != bytes) std::abort();
  (void)file.Get("Options", "Key");
  file.Set("Options", "Key", "value");
  file.DeleteKey("Options", "Other");
  ProfileFile::Parse(file.Serialize());

  const std::string& folder = SettingsFolder();
  const std::string path = ResolveProfilePath(kSettingsFile);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  std::vector<Entry> saved;
  int savedIndex = -1;
  {
    Environment env;
    UseHistory(env, folder);
    env.SaveRecentDiagrams();
    saved = Entries(env);
    savedIndex = env.GetCurrentIndex();
    env.LoadRecentDiagrams();
    if (Entries(env) != saved || env.GetCurrentIndex() != savedIndex) Fail("the saved history reads back otherwise");
  }
  // The settings as the settings object left them at its end give the same history again.
  Environment again;
  if (Entries(again) != saved || again.GetCurrentIndex() != savedIndex) Fail("the history differs in the next run");
  return 0;
}
