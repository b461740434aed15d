// Fixture projects built through the model API.
#include "support/ProjectFixture.h"
#include "model/ModelHeadless.h"

#include <filesystem>
#include <memory>

#include "app/ProgramServices.h"
#include "codegen/CodegenFactory.h"
#include "model/ModelFactory.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/ProjectClassModelContext.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/Environment.h"
#include "platform/AtomicFile.h"
#include "platform/TestSupport.h"

namespace {

// No display in the test process: every character 8 units wide, every line 16 high.
class FixedMeasurer : public TextMeasurer {
public:
  // Width is the line's byte count times 8 and height is always 16, whatever the font argument;
  // "Class12" measures 56 by 16.
  Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size() * 8), 16}; }
};

}  // namespace

// An unreadable file and an empty one both give "", so callers cannot tell them apart.
std::string FileBytes(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return std::string();
  return bytes;
}

std::string BuildFixtureProject(const std::string& folder, const std::string& configDir,
                                const std::vector<FixtureDiagram>& diagrams, const std::string& lastDiagram) {
  // The model and code-generation classes are registered before any model object is built.
  RegisterModelClasses();
  RegisterCodegenClasses();
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/project.qdtprj";
  // While the project and its Environment live, TESSARY_CONFIG_DIR names configDir, so the
  // recent-diagram history lands in that folder's settings.
  ScopedEnv config("TESSARY_CONFIG_DIR", configDir);
  FixedMeasurer measurer;
  ProjectClassModelContext context;
  // The project gets its compile and run options as the program would make them.
  AppCodeServices services;
  ProjectControllerAccess neutral;
  // The start-up benchmark builds its project here too, before any services are installed.
  ScopedModelServices seams{HeadlessModelServices()};
  seams->textMeasurer = &measurer;
  seams->classModel = &context;
  seams->code = &services;
  seams->controller = &neutral;
  {
    auto environment = std::make_unique<Environment>();
    auto project = std::make_unique<ModelRepository>();
    project->SetFileName(path);
    for (const FixtureDiagram& d : diagrams) {
      // A diagram whose file or ClassDiagram cannot be made is skipped silently: no classes, no
      // save, and no error.
      ClassDiagramRef* ref = project->AddDiagramFile(d.fileName, true);
      ClassDiagram* diagram = ref ? ref->GetClassDiagram() : nullptr;
      if (!diagram) continue;
      CurrentDiagramScope scope(diagram);
      diagram->SetName(d.name);
      // What a new diagram holds already (its title note) moves along with the classes.
      for (Icon* icon : *diagram->GetIcons()) icon->MoveBy(d.left - 30, d.top - 30);
      // Classes sit ten to a row, 300 apart across and 150 down, each 200 by 80. With left and top
      // at 30, class 13 gets x = 30 + 3*300 = 930 and y = 30 + 1*150 = 180.
      for (int i = 0; i < d.classes; ++i) {
        int32_t x = d.left + (i % 10) * 300;
        int32_t y = d.top + (i / 10) * 150;
        std::string name = "Class" + std::to_string(i);
        auto* cls = new CClass(nullptr, name.c_str(), Rect{x, y, x + 200, y + 80});
        // Class i takes packages[i] when the list is long enough and "fixture" otherwise.
        cls->SetPackage(static_cast<std::size_t>(i) < d.packages.size() ? d.packages[i] : "fixture");
        cls->SetFileName(name + ".java");
        diagram->AddIcon(cls);
      }
      // The name set on the diagram is copied to its reference before saving, so the project
      // records it.
      ref->SyncNameFromDiagram();
      ref->Save();
    }
    project->Save();
    // No history entry is written when lastDiagram is empty.
    if (!lastDiagram.empty()) environment->AddRecentDiagram(path, lastDiagram, lastDiagram);
    // The project is released first, then the environment.
    project.reset();
    // Writes the history to the settings.
    environment.reset();
  }
  // The seams are put back and the current diagram cleared, so later code in the test process
  // never reaches this function's dead locals.
  seams.Restore();
  SetCurrentClassDiagram(nullptr);
  return path;
}

DiagramSummary ReadDiagramSummary(const std::string& path) {
  RegisterModelClasses();
  RegisterCodegenClasses();
  DiagramSummary summary;
  // The text reader is used unless the path is a binary diagram path.
  DiagramReadResult result = ReadDiagramBytes(FileBytes(path), !IsBinaryDiagramPath(path), path);
  // On any read failure the summary comes back with loaded false and every list empty.
  if (result.status != DiagramReadStatus::Loaded || !result.diagram || !result.diagram->GetIcons()) return summary;
  summary.loaded = true;
  for (Icon* icon : *result.diagram->GetIcons()) {
    // Only classes and association chains are listed; other icons, such as a title note, are
    // passed over. The lefts and tops stay parallel to classNames.
    if (auto* cls = dynamic_cast<CClass*>(icon)) {
      Rect r;
      cls->GetBoundingRect(r);
      summary.classNames.push_back(cls->GetName());
      summary.lefts.push_back(r.left);
      summary.tops.push_back(r.top);
    } else if (auto* association = dynamic_cast<AssociationChain*>(icon)) {
      // A chain end with nothing attached is recorded as an empty name.
      auto nameOf = [](Icon* end) { return end ? end->GetName() : std::string(); };
      summary.associations.emplace_back(nameOf(association->GetAttached(0)), nameOf(association->GetAttached(1)));
    }
  }
  return summary;
}
