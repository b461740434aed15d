// Project visitors and categories: the class extent's choices, the finder's early stop, the
// modifier's updates, the synchroniser's summary, the cataloger's keys, and the category table.
#include <regex>

#include "ProjectTestSupport.h"
#include "model/project/DiagramCataloger.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/OODBGenerator.h"
#include "model/project/ProjectVisitors.h"
#include "model/util/Stereotype.h"
#include "zeps/ObjOutputStream.h"

namespace {

class VisitorsTest : public ProjectTest {
protected:
  VisitorsTest() {
    // The project gets a file name before any diagram is added, so saved diagrams and the summary
    // file land in the test's project folder.
    project.SetFileName(Proj("v.qdtprj"));
    // Routes the project's code-service calls into the recording `services` member below, so tests
    // can check which classes were regenerated or had changes applied.
    seams->code = &services;
  }
  // A listed, saved diagram with classes package.name for each entry ("L:" marks a library class).
  ClassDiagramRef* AddDiagram(const std::string& file, std::vector<std::pair<std::string, std::string>> classes,
                              const std::string& category = "DEFAULT") {
    ClassDiagramRef* ref = project.AddDiagramFile(file, true);
    ref->SetCategory(category);
    auto* d = static_cast<ClassDiagram*>(ref->GetDiagram());
    d->SetName("Diagram " + file);
    for (auto& [package, name] : classes) {
      // Checking rfind at position 0 only tests for the "L:" prefix; for "L:A" it matches and
      // substr(2) leaves the class name "A".
      bool library = name.rfind("L:", 0) == 0;
      CClass* c = AddClass(*d, package, library ? name.substr(2) : name, 0);
      c->SetLibraryClass(library);
    }
    // Saving here puts the classes on disk, so tests that read the project or a diagram back from
    // its file find them.
    EXPECT_TRUE(ref->Save());
    return ref;
  }

  // Records the name of each class passed to the two hooks, in call order; the class itself is
  // otherwise untouched.
  struct Services : ProjectCodeServices {
    void RegenerateClassSource(CClass& cls) override { regenerated.push_back(cls.GetName()); }
    void ApplyClassChanges(CClass& target, CClass&) override { applied.push_back(target.GetName()); }
    std::vector<std::string> regenerated;
    std::vector<std::string> applied;
  } services;
  ModelRepository project;
};

// Builds "package.name" for each kept class, adding "(lib)" for library classes, so an expected
// list shows both which entry survived and whether it was the user or the library copy.
std::vector<std::string> Names(const ClassExtent& extent) {
  std::vector<std::string> names;
  for (const ClassRef& r : extent.GetClasses())
    names.push_back(r.GetClass()->GetPackage() + "." + r.GetClass()->GetName() +
                    (r.GetClass()->IsLibraryClass() ? "(lib)" : ""));
  return names;
}

TEST_F(VisitorsTest, ClassExtentPrefersUserClassesAndFiltersExactly) {
  AddDiagram("one.qdm", {{"p", "L:A"}, {"com.x", "X1"}, {"com.X", "X2"}});
  AddDiagram("two.qdm", {{"p", "a"}, {"p", "L:b"}, {"P", "B"}});
  ClassExtent all;
  all.SetVisitLibraryClasses(true);
  project.Accept(all);
  // Library p.A is dropped for user p.a, and library p.b for user P.B, so package and name are
  // matched ignoring case. The survivors sit in user-class order, not where the library class was.
  // com.x and com.X both stay because their names X1 and X2 differ.
  EXPECT_EQ(Names(all), (std::vector<std::string>{"com.x.X1", "com.X.X2", "p.a", "P.B"}));

  // The other order: the user class first, the library class later.
  ModelRepository other;
  other.SetFileName(Proj("o.qdtprj"));
  ClassDiagramRef* r1 = other.AddDiagramFile("three.qdm", true);
  AddClass(*static_cast<ClassDiagram*>(r1->GetDiagram()), "p", "a", 0);
  ClassDiagramRef* r2 = other.AddDiagramFile("four.qdm", true);
  AddClass(*static_cast<ClassDiagram*>(r2->GetDiagram()), "p", "A", 0)->SetLibraryClass(true);
  // Same pair as above in the reverse order: a library class found after its user counterpart is
  // simply not added.
  ClassExtent again;
  again.SetVisitLibraryClasses(true);
  other.Accept(again);
  EXPECT_EQ(Names(again), (std::vector<std::string>{"p.a"}));

  // The package filter is compared exactly: com.X.X2 differs only in case and is still left out.
  ClassExtent filtered("com.x");
  project.Accept(filtered);
  EXPECT_EQ(Names(filtered), (std::vector<std::string>{"com.x.X1"}));

  ClassExtent noLibrary;
  noLibrary.SetVisitLibraryClasses(true);
  noLibrary.SetSkipLibraryClasses(true);
  project.Accept(noLibrary);
  // With library classes skipped, the four user classes remain; here every library class already
  // had a user counterpart, so the count matches `all`.
  EXPECT_EQ(Names(noLibrary).size(), 4u);
}

TEST_F(VisitorsTest, ClassFinderStopsAtTheFirstMatch) {
  AddDiagram("one.qdm", {{"p", "A"}});
  AddDiagram("two.qdm", {{"p", "Target"}});
  AddDiagram("three.qdm", {{"p", "Target"}});
  // A project read back from its file has loaded nothing yet.
  std::unique_ptr<ModelRepository> back(ModelRepository::LoadProjectFile(Proj("v.qdtprj")));
  ASSERT_NE(back, nullptr);
  // Both two.qdm and three.qdm hold p.Target; the search must load diagrams in project order and
  // stop at the first match.
  CClass* found = back->FindClass("p", "Target");
  ASSERT_NE(found, nullptr);
  auto* two = dynamic_cast<ClassDiagramRef*>(back->FindDiagramByFileName("two.qdm"));
  auto* three = dynamic_cast<ClassDiagramRef*>(back->FindDiagramByFileName("three.qdm"));
  // The found class belongs to two.qdm's diagram, and three.qdm below was never loaded, which
  // proves the search stopped there.
  EXPECT_EQ(found->GetOwnerObject(), two->GetDiagram());
  EXPECT_EQ(three->GetDiagram(), nullptr);
  EXPECT_EQ(three->GetLoadStatus(), DiagramLoadStatus::NotTried);
  EXPECT_EQ(back->FindClass("p", "target"), nullptr);  // exact comparison
}

TEST_F(VisitorsTest, DoneVisitorVisitsNothing) {
  ClassDiagramRef* ref = AddDiagram("one.qdm", {{"p", "A"}, {"p", "B"}});
  struct Counter : DiagramProjectVisitor {
    void VisitClass(CClass*) override { ++count; }
    int count = 0;
  } counter;
  // A visitor marked done is ignored by VisitClasses; clearing the flag lets the same visitor
  // count both classes on the next pass.
  counter.SetDone();
  ref->GetDiagram()->VisitClasses(counter);
  EXPECT_EQ(counter.count, 0);
  counter.SetDone(false);
  ref->GetDiagram()->VisitClasses(counter);
  EXPECT_EQ(counter.count, 2);
}

TEST_F(VisitorsTest, ClassModifierUpdatesEveryDiagramHoldingTheClass) {
  ClassDiagramRef* one = AddDiagram("one.qdm", {{"p", "Old"}});
  AddDiagram("two.qdm", {{"q", "Other"}});
  AddDiagram("three.qdm", {{"p", "L:Old"}});
  // The class added by AddDiagram is the diagram's second icon; the ASSERT guards that assumption
  // before it is used.
  auto* cls = static_cast<CClass*>((*one->GetDiagram()->GetIcons())[1]);
  ASSERT_EQ(cls->GetName(), "Old");
  // Clears earlier boxes so the count below sees only the propagation's message.
  boxes.Clear();
  // Diagram two holds no p.Old, so only one.qdm's user class and three.qdm's library copy are
  // changed: 2 calls to ApplyClassChanges, and 2 returned.
  EXPECT_EQ(project.PropagateClassChange(cls, "New", "p.n", "New.java"), 2);
  EXPECT_EQ(services.applied, (std::vector<std::string>{"New", "New"}));
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "2 project(s) have been updated to reflect the changes to the class: 'New'");
  EXPECT_EQ(boxes.Last().caption, "Automatic project update");
  // The changes reached the files.
  DiagramReadResult three = ReadDiagramBytes(ReadBytes(Proj("three.qdm")), true, "three.qdm");
  ASSERT_EQ(three.status, DiagramReadStatus::Loaded);
  auto* moved = dynamic_cast<CClass*>((*three.diagram->GetIcons())[1]);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetName(), "New");
  EXPECT_EQ(moved->GetPackage(), "p.n");
  EXPECT_EQ(moved->GetFileName(), "New.java");
}

// The name limit applies to names only: a long package reaches the other diagrams whole.
TEST_F(VisitorsTest, ClassModifierKeepsALongPackageWhole) {
  ClassDiagramRef* one = AddDiagram("one.qdm", {{"p", "Old"}});
  AddDiagram("two.qdm", {{"p", "L:Old"}});
  auto* cls = static_cast<CClass*>((*one->GetDiagram()->GetIcons())[1]);
  // The package is well over 120 characters while the class name stays "Old".
  const std::string longPackage = "org.example." + std::string(120, 'k') + ".deep";
  EXPECT_EQ(project.PropagateClassChange(cls, "Old", longPackage, "Old.java"), 2);
  DiagramReadResult two = ReadDiagramBytes(ReadBytes(Proj("two.qdm")), true, "two.qdm");
  ASSERT_EQ(two.status, DiagramReadStatus::Loaded);
  auto* moved = dynamic_cast<CClass*>((*two.diagram->GetIcons())[1]);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetPackage(), longPackage);
}

TEST_F(VisitorsTest, SynchronizerWritesTheSummaryAndRegeneratesUserClasses) {
  ClassDiagramRef* one = AddDiagram("one.qdm", {{"p", "A"}, {"p", "L:Lib"}});
  AddDiagram("two.qdm", {{"q", "B"}});
  // Only one.qdm gets a class id base; two.qdm keeps its default, which the summary shows as 0.
  static_cast<ClassDiagram*>(one->GetDiagram())->GetGenerator()->SetFirstClassId(7000);
  project.SynchronizeAll();
  // Lib is a library class and is not regenerated; user classes come in diagram order.
  EXPECT_EQ(services.regenerated, (std::vector<std::string>{"A", "B"}));
  // One CRLF-terminated line per diagram, in project order.
  EXPECT_EQ(ReadBytes(Proj("classIdSummary.txt")), "one.qdm ClassId base: 7000\r\ntwo.qdm ClassId base: 0\r\n");
}

TEST_F(VisitorsTest, CatalogerFilesDiagramsWithoutLoadingThem) {
  AddDiagram("m1.qdm", {}, "MODEL");
  AddDiagram("m2.qdm", {}, "MODEL");
  AddDiagram("v.qdm", {}, "VIEWG");
  ASSERT_TRUE(project.Save());
  std::unique_ptr<ModelRepository> back(ModelRepository::LoadProjectFile(Proj("v.qdtprj")));
  ASSERT_NE(back, nullptr);
  DiagramCataloger cataloger;
  back->Accept(cataloger);
  std::vector<std::string> keys;
  for (const auto& [code, category] : cataloger.GetCategories()) keys.push_back(code);
  // Only categories that hold diagrams appear, plus the all-diagrams entry "0ALL" first; DEFAULT
  // is absent because no diagram uses it.
  EXPECT_EQ(keys, (std::vector<std::string>{"0ALL", "MODEL", "VIEWG"}));
  EXPECT_EQ(cataloger.GetAll()->GetDiagrams().size(), 3u);
  EXPECT_EQ(cataloger.GetCategories().at("MODEL")->GetDiagrams().size(), 2u);
  // Cataloging reads each reference's category from the project file alone, so no diagram is
  // loaded.
  for (DiagramRef* ref : *back->GetDiagrams()) EXPECT_EQ(ref->GetDiagram(), nullptr);
}

TEST_F(VisitorsTest, CategorySortsByNameIgnoringCaseAndStoresAsBraces) {
  ClassDiagramRef b(nullptr, "b.qdm"), a(nullptr, "a.qdm"), c(nullptr, "c.qdm");
  b.SetName("beta");
  a.SetName("Alpha");
  c.SetName("ALPHA");
  DiagramCategory category;
  category.AddDiagram(&b);
  category.AddDiagram(&a);
  category.AddDiagram(&c);
  ASSERT_EQ(category.GetDiagrams().size(), 3u);
  // "Alpha" and "ALPHA" compare equal ignoring case and keep their insertion order, a before c;
  // "beta" sorts after both.
  EXPECT_EQ(category.GetDiagrams()[0], &a);
  EXPECT_EQ(category.GetDiagrams()[1], &c);
  EXPECT_EQ(category.GetDiagrams()[2], &b);

  DiagramCategory empty;
  auto buffer = std::make_unique<BufferOutputStream>(true);
  // The stream's ownership moves into `out` below; the raw pointer is kept to read the bytes while
  // `out` is still alive.
  BufferOutputStream* raw = buffer.get();
  std::string text;
  {
    ObjOutputStream out(std::move(buffer), 1, std::make_unique<VersionManager>(5, 576));
    out.WriteObject(&empty);
    text = raw->Contents();
  }
  // Everything from the category's opening marker is kept, so the match below checks only this
  // object's body.
  const std::size_t open = text.find("/{ class DiagramCategory/");
  ASSERT_NE(open, std::string::npos);
  std::string body = text.substr(open);
  // The class id (114), then at once the two braces: no count word.
  EXPECT_TRUE(std::regex_search(body, std::regex("01 0072 \\s*\\{\\s*\\}\\s*/\\} class DiagramCategory/"))) << body;
}

TEST_F(VisitorsTest, CategoryTable) {
  const char* codes[] = {"DEFAULT", "MODEL",   "MODELDOM", "MODELVIS", "MODELPAR", "MODELBND",
                         "MODELWF", "MODELVG", "VIEWG",    "VIEWF",    "VIEWC",    "CONTROL",
                         "COMMS",   "INFRA",   "PERMODEX", "PERDAO",   "OTHER"};
  const auto& categories = environment->GetCategories();
  // The table holds exactly these 17 codes in this order; index 9 is VIEWF.
  ASSERT_EQ(categories.size(), 17u);
  for (std::size_t i = 0; i < 17; ++i) EXPECT_EQ(categories[i]->GetCode(), codes[i]);
  EXPECT_EQ(categories[9]->GetDescription(),
            "Classes that implement higher level elements such as forms, windows, pages etc, ");
  Stereotype* all = environment->FindCategory("0ALL");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->GetName(), "All");
  EXPECT_EQ(all->GetDescription(), "This category contains all diagrams in the project");
  // "0ALL" can be found by code, yet it is not one of the 17 listed categories.
  for (const auto& c : categories) EXPECT_NE(c.get(), all);
  // Codes are matched exactly: lowercase "model" and the empty code both fall back to the Default
  // category.
  EXPECT_EQ(environment->FindCategory("model")->GetName(), "Default");
  EXPECT_EQ(environment->FindCategory("")->GetName(), "Default");
  EXPECT_EQ(environment->FindCategory("MODEL")->GetName(), "Model: General");
  EXPECT_EQ(environment->FindCategory("PERDAO")->GetName(), "Persistence: DAO - Data Access Objects");
  // A new reference is filed under DEFAULT.
  ClassDiagramRef ref(nullptr, "x.qdm");
  EXPECT_EQ(ref.GetCategory(), "DEFAULT");
}

}  // namespace
