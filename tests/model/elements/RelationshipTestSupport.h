// Fixture of the relationship tests: a class diagram made current with a generator that answers
// scripted templates, classes on it, associations and inheritance links made as the slate makes
// them, and a message recorder.
#pragma once

#include <map>
#include <optional>
#include <sstream>

#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/project/OODBGenerator.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/Geometry.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "tests/model/elements/ElementFakes.h"

class TemplateGenerator : public OODBGenerator {
public:
  uint16_t GetDefaultReferenceOption(int) override { return option; }
  std::optional<std::string> GetReferenceCode(int section, CardinalityAnchor&, int, uint16_t, int) override {
    auto it = templates.find(section);
    if (it == templates.end()) return std::nullopt;
    return it->second;
  }
  uint16_t option = 1;
  std::map<int, std::string> templates;
};

class RelationshipTest : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    ResetLinkHitState();
    ResetProjectState();
    // The real texts of the string table.
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(std::string(TESSARY_TEST_DATA) + "/../../resources/strings.txt", bytes));
    LoadStringTableFromBytes(bytes);
    diagram = std::make_unique<ClassDiagram>();
    generator = new TemplateGenerator();
    diagram->SetGenerator(std::unique_ptr<OODBGenerator>(generator));
    SetCurrentClassDiagram(diagram.get());
  }
  void TearDown() override {
    SetCurrentClassDiagram(nullptr);
    diagram.reset();
    ResetStringTable();
    ResetProjectState();
    ElementTest::TearDown();
  }

  CClass* Class(const char* name, Rect r, const char* package = "") {
    auto* cls = new CClass(nullptr, name, r);
    cls->SetPackage(package);
    diagram->AddIcon(cls);
    return cls;
  }
  // Drawn from the centre of a to the centre of b, as the slate draws it.
  AssociationChain* Associate(CClass* a, CClass* b, int kind, bool bidirectional = false) {
    const Point pa = GetRectCentre(a->RectValue()), pb = GetRectCentre(b->RectValue());
    LinkChain drawn(nullptr, a, pa.x, pa.y);
    drawn.SetPoint(1, pb);
    std::unique_ptr<AssociationChain> made = AssociationChain::Make(nullptr, drawn, b, kind, bidirectional);
    if (!made) return nullptr;
    diagram->AddIcon(made.get());
    return made.release();
  }
  BaseClassRef* Inherit(CClass* sub, CClass* base) {
    BaseClassRef* link = sub->AddBaseClass(base, 1, false).release();
    if (link != nullptr) diagram->AddIcon(link);
    return link;
  }
  static std::string Code(AssociationChain* a, CClass* forClass, int kind) {
    std::ostringstream out;
    a->WriteReferenceCode(out, forClass, kind);
    return out.str();
  }

  MessageBoxRecorder boxes;
  std::unique_ptr<ClassDiagram> diagram;
  TemplateGenerator* generator = nullptr;  // owned by the diagram
};
