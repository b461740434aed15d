// Inheritance as the Java writer meets it: base links that a drawing refuses, read from
// hand-built diagram files (text and binary), are cut so that what remains writes Java that
// compiles and saves to the same bytes again; the imports of inherited associations visit each
// base once, also on a ladder of interfaces that each extend the next two.
#include <algorithm>

#include "JavaTestSupport.h"
#include "codegen/CodegenFactory.h"
#include "model/ModelFactory.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(TESSARY_TEST_DATA) + "/bases/" + name; }

// "Sub>Base" for every base link of the diagram, in diagram order.
std::vector<std::string> BaseLinks(ClassDiagram& diagram) {
  std::vector<std::string> links;
  for (Icon* icon : *diagram.GetIcons())
    if (auto* link = dynamic_cast<BaseClassRef*>(icon))
      links.push_back(link->GetSubclass()->GetNameText() + ">" + link->GetBaseClass()->GetNameText());
  return links;
}

// Counts the visits of the import walk: each visited class asks for its association imports.
struct VisitCounter : JavaCodeGenerator {
  std::map<std::string, int> visits;
  void WriteAssociationCode(std::ostream&, CClass& cls, int kind) override {
    if (kind == 41) ++visits[cls.GetNameText()];
  }
  void GenerateClassPersistence(std::ostream&, CClass&) override {}
};

}  // namespace

TEST_F(JavaWriterTest, BaseLinksADrawingRefusesAreCutAtReadAndTheRestCompiles) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RegisterModelClasses();
  RegisterCodegenClasses();
  struct Case {
    const char* fixture;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"diagram-base-self", {}},
      {"diagram-base-mutual", {"Hen>Egg"}},
      {"diagram-base-interface-cycle", {"Walker>Runner", "Runner>Sprinter"}},
      {"diagram-base-twice", {"Dog>Animal"}},
      {"diagram-base-two-classes", {"CashPayment>Settlement"}},
      {"diagram-base-interface-extends-class", {}},
  };
  int run = 0;
  for (const Case& c : cases) {
    for (const char* ext : {".qdm", ".qdw"}) {
      SCOPED_TRACE(std::string(c.fixture) + ext);
      const bool text = ext == std::string(".qdm");
      DiagramReadResult read = ReadDiagramBytes(ReadBytes(Fixture(c.fixture + std::string(ext))), text, "bases");
      ASSERT_EQ(read.status, DiagramReadStatus::Loaded) << read.why;
      EXPECT_EQ(BaseLinks(*read.diagram), c.kept);
      // What was kept saves, and opens again to the same links and the same bytes.
      const std::string saved = BuildDiagramBytes(*read.diagram, text);
      DiagramReadResult again = ReadDiagramBytes(saved, text, "again");
      ASSERT_EQ(again.status, DiagramReadStatus::Loaded) << again.why;
      EXPECT_EQ(BaseLinks(*again.diagram), c.kept);
      EXPECT_EQ(BuildDiagramBytes(*again.diagram, text), saved);

      // Every class of it written, and compiled together.
      project.bases.clear();
      std::vector<std::string> files;
      for (Icon* icon : *read.diagram->GetIcons()) {
        auto* cls = dynamic_cast<CClass*>(icon);
        if (cls == nullptr) continue;
        project.bases[cls] = cls->GetBaseClasses();
      }
      for (const auto& [cls, bases] : project.bases) {
        ASSERT_EQ(Generate(cls, true), 0);
        files.push_back(PathOf(cls));
      }
      const std::string out = project.dir + "/classes" + std::to_string(run++);
      std::filesystem::create_directories(out);
      EXPECT_EQ(Javac(files, out), 0);
      project.bases.clear();
      for (const std::string& file : files) std::filesystem::remove(file);
    }
  }
}

TEST_F(JavaWriterTest, InheritedImportsVisitEachBaseOnceOnALadderOfInterfaces) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  VisitCounter counter;
  seams->javaCode = &counter;
  // A short ladder first: walked once per path, its foot would be visited many times.
  for (int levels : {8, 30}) {
    SCOPED_TRACE(levels);
    classes.clear();
    project.bases.clear();
    counter.visits.clear();
    std::vector<CClass*> rungs;
    for (int i = 0; i < levels; ++i) {
      rungs.push_back(MakeClass("Rung" + std::to_string(i), "ladder" + std::to_string(levels)));
      rungs.back()->SetFlags(kClassFlagInterface);
    }
    for (int i = 0; i < levels; ++i)
      for (int j = i + 1; j <= i + 2 && j < levels; ++j) project.bases[rungs[i]].push_back(rungs[j]);
    CClass* climber = MakeClass("Climber", "ladder" + std::to_string(levels));
    project.bases[climber] = {rungs[0]};

    std::ostringstream imports;
    ClassPEj(climber).WriteInheritedImports(imports, climber);
    EXPECT_EQ(counter.visits.size(), static_cast<std::size_t>(levels + 1));
    const bool once = std::all_of(counter.visits.begin(), counter.visits.end(),
                                  [](const auto& visit) { return visit.second == 1; });
    ASSERT_TRUE(once) << "a class was visited more than once";

    std::vector<std::string> files;
    for (CClass* cls : rungs) {
      ASSERT_EQ(Generate(cls, true), 0);
      files.push_back(PathOf(cls));
    }
    ASSERT_EQ(Generate(climber, true), 0);
    files.push_back(PathOf(climber));
    const std::string out = project.dir + "/classes" + std::to_string(levels);
    std::filesystem::create_directories(out);
    EXPECT_EQ(Javac(files, out), 0);
  }
  // A cycle that only a damaged model could hold ends the walk too, each class once.
  counter.visits.clear();
  CClass* a = MakeClass("CycleA");
  CClass* b = MakeClass("CycleB");
  for (CClass* cls : {a, b}) cls->SetFlags(kClassFlagInterface);
  project.bases[a] = {b};
  project.bases[b] = {a};
  std::ostringstream imports;
  ClassPEj(a).WriteInheritedImports(imports, a);
  EXPECT_EQ(counter.visits, (std::map<std::string, int>{{"CycleA", 1}, {"CycleB", 1}}));
}
