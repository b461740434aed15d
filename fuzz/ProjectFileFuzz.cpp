// The project file reader, followed by what the program does with a project it has read: the
// project controller takes it and shows its default diagram, then each of its diagrams in turn
// (the one on show saved first, as on every switch), each made current and shown as the drawing
// surface shows it (FuzzSlate.h); the project is saved, opened again from what was saved and
// must save to the same bytes; the program's save writes the project and the diagram on show.
// Before that the slate's delete commands take the icons of the diagram on show off one after
// another (the input's length picks where to start and the direction), with a save after each;
// they regenerate and remove the classes' Java files through the program's Java writer, which
// writes nothing outside the project's folder.
//
// The project lives in a folder of its own (under /dev/shm when there is one, where writes cost
// little) that holds diagram files under the names the seeds list: an old diagram whose base
// links are upgraded, a binary one and one with every kind of link. They are written again
// before each input, so that what one input saved does not change the next.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSlate.h"
#include "fuzz/FuzzSupport.h"
#include "model/controller/ProjectUiController.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectState.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "project round trip: %s\n", what);
  std::abort();
}

struct Workspace {
  std::string folder;
  std::string projectPath;
  // Diagram file name and bytes.
  std::vector<std::pair<std::string, std::string>> diagrams;
};

// A diagram seed of the diagram reader's corpus, without its first byte (the form selector).
std::string DiagramSeed(const char* name) {
  std::ifstream in(std::string(TESSARY_FUZZ_DIAGRAMS) + "/" + name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    std::fprintf(stderr, "project fuzz: the diagram seed %s is missing\n", name);
    std::abort();
  }
  return bytes.substr(1);
}

const Workspace& SetUpWorkspace() {
  static Workspace w = [] {
    Workspace made;
    char shm[] = "/dev/shm/tessary-fuzz-XXXXXX";
    char tmp[] = "/tmp/tessary-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(shm);
    if (dir == nullptr) dir = ::mkdtemp(tmp);
    if (dir == nullptr) {
      std::perror("project fuzz: no folder for the project");
      std::abort();
    }
    made.folder = dir;
    WriteJavaOnlyInto(made.folder);
    made.projectPath = std::string(dir) + "/fuzz.qdtprj";
    made.diagrams = {{"orders.qdm", DiagramSeed("golden-263-base-links-text")},
                     {"stock.qdw", DiagramSeed("golden-576-binary")},
                     {"links.qdm", DiagramSeed("links-text")},
                     {"untitled.qdm", DiagramSeed("golden-512-text")}};
    static std::string removeAtExit = dir;
    std::atexit([] {
      const std::string command = "rm -rf '" + removeAtExit + "'";
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "project fuzz: %s left\n", removeAtExit.c_str());
    });
    return made;
  }();
  // What the last input wrote (its Java files among it) goes first.
  EmptyFolder(w.folder);
  for (const auto& [name, bytes] : w.diagrams) {
    std::ofstream out(w.folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  static FuzzSlate slate;
  GetModelServices().slate = &slate;
  const Workspace& w = SetUpWorkspace();
  InFolder in(w.folder);

  std::unique_ptr<ModelRepository> read = ModelRepository::LoadProjectBytes(FuzzBytes(data, size), w.projectPath);
  if (read == nullptr) return 0;
  ModelRepository* project = read.get();
  ProjectUiController controller;
  controller.TakeProject(std::move(read), std::string(), true);
  for (int i = 0; i < project->GetDiagramCount(); ++i) controller.SetCurrentDiagram(project->GetDiagrams()->At(static_cast<std::size_t>(i)), true);
  // The slate's delete commands on the diagram on show, each followed by a re-route of what is
  // left and a save of the project with that diagram.
  if (ClassDiagram* shown = slate.Shown()) {
    DeleteIconsAsTheSlateDoes(*shown, static_cast<unsigned>(size), FuzzBoxes(), [shown, &controller] {
      RerouteAsTheSlateDoes(*shown);
      std::string why;
      controller.SaveProjectQuietly(why);
    });
    ShowDiagramAsTheSlateDoes(*shown);
  }

  const std::string saved = project->BuildProjectBytes();
  std::unique_ptr<ModelRepository> again = ModelRepository::LoadProjectBytes(saved, w.projectPath);
  if (again == nullptr) Fail("the saved project does not open again");
  if (again->BuildProjectBytes() != saved) Fail("the project opened again saves to other bytes");
  again.reset();

  std::string why;
  controller.SaveProjectQuietly(why);
  controller.DiscardProject();
  SetCurrentClassDiagram(nullptr);
  slate.DetachDiagram();
  return 0;
}
