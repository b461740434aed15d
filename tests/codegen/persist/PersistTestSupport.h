// A diagram of persistent classes under any generator, with the mapping files written below the
// test's own directory, the settings file in it too, and an XML check for what is generated.
#pragma once

#include <libxml/parser.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "codegen/CodegenFactory.h"
#include "codegen/java/JavaTestSupport.h"
#include "support/XmlCheck.h"
#include "codegen/persist/PackageMetaData.h"
#include "model/ModelFactory.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/projectseams/ProjectState.h"

namespace persist_test {

// Every line measures 10 per character and 20 high, whatever the second argument, so class boxes
// size the same on each run; "Account" measures 70 by 20.
class FixedMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size()) * 10, 20}; }
};

class DirContext : public ClassModelContext {
public:
  // The package becomes a subdirectory only when it is non-empty: dir "/t", package "bank", name
  // "Customer" and extension "hbm.xml" give "/t/bank/Customer.hbm.xml", and an empty package gives
  // "/t/Customer.hbm.xml".
  std::string MakeClassFilePath(const std::string& package, const std::string& name,
                                const std::string& extension) override {
    return dir + "/" + (package.empty() ? "" : package + "/") + name + "." + extension;
  }
  std::string dir;
};

class LinkedProject : public FakeProject {
public:
  // Answers with JavaProjectContext::GetRelatedClasses rather than FakeProject's own answer.
  std::vector<CClass*> GetRelatedClasses(CClass& cls) override { return JavaProjectContext::GetRelatedClasses(cls); }
};

// Points TESSARY_CONFIG_DIR at a directory, created if absent, while the object lives, then puts
// back the earlier value or unsets the variable.
struct ScopedConfig {
  explicit ScopedConfig(const std::string& d) {
    std::filesystem::create_directories(d);
    if (const char* o = std::getenv("TESSARY_CONFIG_DIR")) old = o;
    setenv("TESSARY_CONFIG_DIR", d.c_str(), 1);
  }
  ~ScopedConfig() {
    if (old.empty())
      unsetenv("TESSARY_CONFIG_DIR");
    else
      setenv("TESSARY_CONFIG_DIR", old.c_str(), 1);
  }
  std::string old;
};

class PersistDiagramTest : public JavaWriterTest {
protected:
  ScopedModelServices modelSeams;
  void SetUp() override {
    // Runs first because project.dir, used for the settings directory and both dir fields, comes
    // from the base fixture.
    JavaWriterTest::SetUp();
    RegisterModelClasses();
    RegisterCodegenClasses();
    config = std::make_unique<ScopedConfig>(project.dir + "/config");
    linked.dir = project.dir;
    context.dir = project.dir;
    seams->javaProject = &linked;
    modelSeams->code = &services;
    modelSeams->textMeasurer = &measurer;
    modelSeams->classModel = &context;
    SetCurrentClassDiagram(&diagram);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: the diagram and seams go before the settings variable and the
    // base fixture's teardown.
    SetCurrentClassDiagram(nullptr);
    modelSeams.Restore();
    config.reset();
    JavaWriterTest::TearDown();
  }
  // The file name is the class name plus ".java"; the class is handed to the diagram.
  CClass* Add(const char* name, const char* package, Rect r, bool persistent = true) {
    auto* cls = new CClass(nullptr, name, r);
    cls->SetPackage(package);
    cls->SetFileName(std::string(name) + ".java");
    cls->SetPersistent(persistent);
    diagram.AddIcon(cls);
    return cls;
  }
  void Inherit(CClass* sub, CClass* base) {
    // The link is released to the diagram; on null, ASSERT_NE returns from this void helper before
    // AddIcon.
    BaseClassRef* link = sub->AddBaseClass(base, 1, false).release();
    ASSERT_NE(link, nullptr);
    diagram.AddIcon(link);
  }
  // from -> to; the end at to (index 1) takes the target cardinality and role.
  AssociationChain* Associate(CClass* from, CClass* to, uint16_t targetCardinality, const char* role, uint16_t option,
                              bool bidirectional = false) {
    const Point a = GetRectCentre(from->RectValue()), b = GetRectCentre(to->RectValue());
    LinkChain drawn(nullptr, from, a.x, a.y);
    drawn.SetPoint(1, b);
    AssociationChain* assoc = AssociationChain::Make(nullptr, drawn, to, 2, bidirectional).release();
    diagram.AddIcon(assoc);
    // Anchor 1 is the end at to; anchor 0, at from, always gets cardinality one and the same
    // option.
    CardinalityAnchor* end = assoc->GetAnchor(1);
    end->SetCardinality(targetCardinality);
    end->SetRoleName(role);
    *end->GetReferenceOption() = option;
    assoc->GetAnchor(0)->SetCardinality(kCardOne);
    *assoc->GetAnchor(0)->GetReferenceOption() = option;
    return assoc;
  }
  std::string Code(AssociationChain* assoc, CClass* forClass, int section) {
    std::ostringstream out;
    assoc->WriteReferenceCode(out, forClass, section);
    return out.str();
  }
  std::vector<Icon*> Icons() { return std::vector<Icon*>(diagram.GetIcons()->begin(), diagram.GetIcons()->end()); }

  // Held by pointer so it is made in SetUp once project.dir is known and reset before the base
  // fixture tears down.
  std::unique_ptr<ScopedConfig> config;
  FixedMeasurer measurer;
  LinkedProject linked;
  DirContext context;
  PersistenceCodeServices services;
  ClassDiagram diagram;
};

}  // namespace persist_test
