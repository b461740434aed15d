// Golden files: project files of versions 1 to 7 and diagram files of formats 263 (base links
// inside the class records), 512, 560, 563, 564, 567 and 576 in both forms, made by
// tests/data/golden/make_golden.py from the documented byte layout, not by our writer. Each is
// read and checked field by field; the current formats are written back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "ProjectTestSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/TextBase.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/OODBGenerator.h"
#include "zeps/ByteStreams.h"
#include "zeps/ObjInputStream.h"
#include "zeps/RefMgr.h"

namespace {

class GoldenFilesTest : public ProjectTest {
protected:
  static std::string Golden(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(std::string(TESSARY_TEST_DATA) + "/golden/" + name, bytes)) << name;
    return bytes;
  }
};

// The project record alone, without the loader's directory walk of the oldest versions.
std::unique_ptr<ModelRepository> ReadProjectRecord(const std::string& bytes, int16_t& version) {
  ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, true), kProjectFileMagic);
  EXPECT_TRUE(in.IsValid());
  version = in.GetVersion(-1);
  std::unique_ptr<ModelRepository> project(in.ReadObjectAs<ModelRepository>());
  if (project) {
    in.HandOver();
    project->AdoptStreamRefMgr(in);
  }
  return project;
}

TEST_F(GoldenFilesTest, ProjectFilesOfEveryVersionReadFieldByField) {
  for (int16_t v = 1; v <= 7; ++v) {
    SCOPED_TRACE(v);
    int16_t read = 0;
    std::unique_ptr<ModelRepository> p = ReadProjectRecord(Golden("project-v" + std::to_string(v) + ".qdtprj"), read);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(read, v);
    EXPECT_EQ(p->GetUoid(), 0x11);
    ASSERT_NE(p->GetAssets(), nullptr);
    EXPECT_TRUE(p->GetAssets()->IsEmpty());
    if (v >= 4) {
      EXPECT_EQ(p->GetAuthor(), "Ada Lovelace");
      EXPECT_EQ(p->GetCompany(), "Analytical \"Engines\" Ltd");
      EXPECT_EQ(p->GetProjectName(), "Golden v" + std::to_string(v));
      EXPECT_EQ(p->GetCopyright(), "(c) 1843 \\ all rights");
      EXPECT_TRUE(p->GetShowPhaseIcons());
      EXPECT_FALSE(p->GetAutoPhaseChecking());
      EXPECT_TRUE(p->GetSilentPhaseChecking());
      EXPECT_EQ(p->GetHeaderExtension(), "hh");
      EXPECT_EQ(p->GetSourceExtension(), "jav");
    } else {
      // The oldest files hold none of these: the defaults of a new project.
      EXPECT_EQ(p->GetProjectName(), "Untitled Project");
      EXPECT_EQ(p->GetCopyright(), "");
      EXPECT_FALSE(p->GetShowPhaseIcons());
      EXPECT_TRUE(p->GetAutoPhaseChecking());
      EXPECT_FALSE(p->GetSilentPhaseChecking());
      EXPECT_EQ(p->GetHeaderExtension(), "h");
      EXPECT_EQ(p->GetSourceExtension(), "java");
    }
    int32_t width = 0, height = 0;
    p->GetAppletSize(width, height);
    EXPECT_EQ(width, v >= 4 ? 640 : 300);
    EXPECT_EQ(height, v >= 4 ? 480 : 200);
    EXPECT_EQ(p->GetDefaultPackage(), v >= 5 ? "com.example.golden" : "");
    EXPECT_EQ(p->GetBindingClassPackage(), v >= 7 ? "com.example.bind" : "");
    EXPECT_EQ(p->GetBindingClassName(), v >= 7 ? "Binder" : "");
    ASSERT_EQ(p->GetDiagramCount(), 2);
    const struct {
      int32_t uoid;
      const char* category;
      const char* name;
      const char* file;
    } refs[] = {{0x12, "DEFAULT", "Orders", "orders.qdm"}, {0x13, "REPORTS", "Stock", "stock.qdw"}};
    for (int i = 0; i < 2; ++i) {
      DiagramRef* ref = (*p->GetDiagrams())[static_cast<std::size_t>(i)];
      EXPECT_EQ(ref->GetUoid(), refs[i].uoid);
      EXPECT_EQ(ref->GetFileName(), refs[i].file);
      // Before version 3 the reference holds only its file name.
      EXPECT_EQ(ref->GetCategory(), v >= 3 ? refs[i].category : "DEFAULT");
      EXPECT_EQ(ref->GetName(), v >= 3 ? refs[i].name : refs[i].file);
      EXPECT_EQ(ref->GetProject(), p.get());
    }
    auto* mgr = dynamic_cast<UoidRefMgr*>(p->GetRefMgr());
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetCounter(), 0x30);
    EXPECT_EQ(mgr->GetUoidMode(), 1);
  }
}

TEST_F(GoldenFilesTest, CurrentProjectFileIsWrittenBackByteForByte) {
  const std::string golden = Golden("project-v7.qdtprj");
  std::ofstream(Proj("golden.qdtprj"), std::ios::binary) << golden;
  std::unique_ptr<ModelRepository> p(ModelRepository::LoadProjectFile(Proj("golden.qdtprj")));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetDiagramCount(), 2);
  p->SetFileName(Proj("again.qdtprj"));
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(ReadBytes(Proj("again.qdtprj")), golden) << save;
  }
}

TEST_F(GoldenFilesTest, DiagramFilesOfEveryFormatReadFieldByField) {
  for (int16_t v : {512, 560, 563, 564, 567, 576}) {
    for (bool text : {true, false}) {
      const std::string name = "diagram-" + std::to_string(v) + (text ? ".qdm" : ".qdw");
      SCOPED_TRACE(name);
      boxes.Clear();
      DiagramReadResult result = ReadDiagramBytes(Golden(name), text, name);
      ASSERT_EQ(result.status, DiagramReadStatus::Loaded) << result.why;
      EXPECT_EQ(result.version, v);
      // Only files older than 561 ask about access methods; no file names another product.
      EXPECT_EQ(boxes.Count(), v < 561 ? 1u : 0u);
      ClassDiagram& d = *result.diagram;
      EXPECT_EQ(d.GetUoid(), 0x21);
      EXPECT_EQ(d.GetName(), "Golden " + std::to_string(v));
      EXPECT_EQ(d.GetAnalyst(), "Ada");
      // The older layout keeps neither description nor notes.
      EXPECT_EQ(d.GetDescription(), v >= 564 ? "Described" : "");
      EXPECT_EQ(d.GetNotes(), v >= 564 ? "Noted" : "");
      EXPECT_EQ(d.GetClassCounter(), v > 514 ? 123 : 100);
      EXPECT_EQ(d.GetDefaultPackage(), v >= 535 ? "com.example.d" + std::to_string(v) : "");
      // 512 has no container field (the older default 1); 560 and 563 store 0, the others 1.
      EXPECT_EQ(d.GetContainerLibrary(), v >= 564 || v < 520 ? 1 : 0);
      OODBGenerator* generator = d.GetGenerator();
      ASSERT_NE(generator, nullptr);
      EXPECT_EQ(generator->GetUoid(), 0x24);
      EXPECT_EQ(generator->GetStoredDatabaseFileName(), "golden.db");
      EXPECT_EQ(generator->GetFirstClassId(), 1000);
      EXPECT_EQ(generator->GetInheritanceMapping(), v >= 548 ? 2 : 0);
      EXPECT_EQ(generator->GetMetaDataScope(), v >= 550 ? 1 : 0);
      EXPECT_EQ(generator->GetOptimisticLockMode(), v >= 553 ? 2 : 1);
      EXPECT_EQ(generator->GetOptimisticLockColumn(), v >= 553 ? "REV" : "VERSION");
      auto* mgr = dynamic_cast<UoidRefMgr*>(d.GetRefMgr());
      ASSERT_NE(mgr, nullptr);
      EXPECT_EQ(mgr->GetCounter(), 0x40);
      // 512's manager header has no mode byte: mode 1.
      EXPECT_EQ(mgr->GetUoidMode(), v == 512 ? 1 : 0);
      // The object older files stored after the flags is dropped: the note and the class are drawn.
      ASSERT_EQ(d.GetIcons()->size(), 2u);
      auto* note = dynamic_cast<Annotation*>((*d.GetIcons())[0]);
      ASSERT_NE(note, nullptr);
      EXPECT_EQ(note->GetUoid(), 0x22);
      EXPECT_EQ(note->RectValue(), (Rect{20, 30, 420, 90}));
      EXPECT_EQ(note->GetText(), "A note with \"quotes\" and a \\ backslash");
      EXPECT_EQ(note->GetFormat(), 0x810);
      EXPECT_EQ(note->GetFontSlot(), 2);
      EXPECT_EQ(note->GetReserved(), 0u);
      EXPECT_EQ(note->GetChildCount(), 0);

      auto* cls = dynamic_cast<CClass*>((*d.GetIcons())[1]);
      ASSERT_NE(cls, nullptr);
      EXPECT_EQ(cls->GetUoid(), 0x25);
      EXPECT_EQ(cls->RectValue(), (Rect{100, 200, 400, 300}));
      // Files before 565 do not name the class's diagram; the reader supplies it.
      EXPECT_EQ(cls->GetOwnerObject(), &d);
      EXPECT_EQ(cls->GetMemberDefault(), 1);
      // The class number of a 567 file is counted from the generator's first class id; older
      // files keep theirs as stored (the discriminators their mappings were made with), later
      // ones store the whole number.
      EXPECT_EQ(cls->GetClassNumber(), v == 567 ? 1005u : 5u);
      EXPECT_EQ(cls->GetNameText(), "Order");
      EXPECT_EQ(cls->GetFileName(), "Order.java");
      EXPECT_EQ(cls->GetPackage(), "com.example.shop");
      EXPECT_EQ(cls->GetDescription(), "An order");
      EXPECT_EQ(cls->GetHeaderExtension(), "h");
      EXPECT_EQ(cls->GetSourceExtension(), "java");
      EXPECT_TRUE(cls->IsInterface());
      EXPECT_EQ(cls->GetTemplateParameters(), "");
      EXPECT_TRUE(cls->IsPersistent());
      EXPECT_EQ(cls->GetAccess(), 2);
      EXPECT_EQ(cls->GetModifierKind(), 1);
      EXPECT_FALSE(cls->IsLibraryClass());
      EXPECT_EQ(cls->GetPhase(), 3);
      EXPECT_EQ(cls->GetEstimate(), v >= 569 ? 12 : 0);
      EXPECT_EQ(cls->GetProgress(), v >= 569 ? 7 : 0);
      EXPECT_EQ(cls->GetInheritanceStrategy(), v >= 547 ? 1 : 0);
      EXPECT_TRUE(cls->GetDataMembers() == nullptr || cls->GetDataMembers()->size() == 0);
      EXPECT_FALSE(cls->HasPersistenceDirectives());
    }
  }
}

TEST_F(GoldenFilesTest, CurrentDiagramFormatIsWrittenBackByteForByte) {
  for (bool text : {true, false}) {
    const std::string name = std::string("diagram-576") + (text ? ".qdm" : ".qdw");
    SCOPED_TRACE(name);
    const std::string golden = Golden(name);
    DiagramReadResult result = ReadDiagramBytes(golden, text, name);
    ASSERT_EQ(result.status, DiagramReadStatus::Loaded) << result.why;
    const std::string path = Proj(std::string("again") + (text ? ".qdm" : ".qdw"));
    for (int save = 0; save < 2; ++save) {
      SaveDiagramFile(*result.diagram, path);
      EXPECT_EQ(ReadBytes(path), golden) << save;
    }
  }
}

// The current golden diagram with its class given the uoid of the note before it: a file that
// opens with two icons under one uoid saves into a file that opens with both again, and that
// saves to the same bytes.
TEST_F(GoldenFilesTest, TwoObjectsUnderOneUoidStayTwoThroughASave) {
  for (bool text : {true, false}) {
    const std::string name = std::string("diagram-576") + (text ? ".qdm" : ".qdw");
    SCOPED_TRACE(name);
    std::string bytes = Golden(name);
    // The class record's head: tag, class id 11 and uoid 0x25, made 0x22.
    const std::string head = text ? "01 000b 00000025" : std::string("\x01\x00\x0b\x00\x00\x00\x25", 7);
    const std::string shared = text ? "01 000b 00000022" : std::string("\x01\x00\x0b\x00\x00\x00\x22", 7);
    const std::size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, head.size(), shared);
    std::string saved;
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass);
      DiagramReadResult result = ReadDiagramBytes(pass == 0 ? bytes : saved, text, name);
      ASSERT_EQ(result.status, DiagramReadStatus::Loaded) << result.why;
      ClassDiagram& d = *result.diagram;
      ASSERT_EQ(d.GetIcons()->size(), 2u);
      auto* note = dynamic_cast<Annotation*>((*d.GetIcons())[0]);
      auto* cls = dynamic_cast<CClass*>((*d.GetIcons())[1]);
      ASSERT_NE(note, nullptr);
      ASSERT_NE(cls, nullptr);
      EXPECT_EQ(note->GetUoid(), 0x22);
      EXPECT_EQ(cls->GetNameText(), "Order");
      if (pass == 1) {
        EXPECT_NE(cls->GetUoid(), note->GetUoid());
      }
      const std::string again = BuildDiagramBytes(d, text);
      if (pass == 1) {
        EXPECT_EQ(again, saved);
      }
      saved = again;
    }
  }
}

// Format 263 kept the base links inside the records of their subclasses only. Book extends
// Item, drawn before it; Magazine extends Periodical, which is written whole inside the link.
// Both links open as icons of the diagram, laid out between their classes, and stay there
// through a save and a second open.
TEST_F(GoldenFilesTest, DiagramsBeforeFormat264OpenWithTheirBaseLinks) {
  for (bool text : {true, false}) {
    const std::string name = std::string("diagram-263-base-links") + (text ? ".qdm" : ".qdw");
    SCOPED_TRACE(name);
    std::string bytes = Golden(name);
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "golden" : "saved");
      DiagramReadResult result = ReadDiagramBytes(bytes, text, name);
      ASSERT_EQ(result.status, DiagramReadStatus::Loaded) << result.why;
      EXPECT_EQ(result.version, pass == 0 ? 263 : 576);
      EXPECT_TRUE(GetUpgradedBaseLinks().empty());
      ClassDiagram& d = *result.diagram;
      std::map<std::string, CClass*> classes;
      std::vector<BaseClassRef*> links;
      for (Icon* icon : *d.GetIcons()) {
        if (auto* cls = dynamic_cast<CClass*>(icon)) classes[cls->GetNameText()] = cls;
        if (auto* link = dynamic_cast<BaseClassRef*>(icon)) links.push_back(link);
      }
      ASSERT_EQ(classes.size(), 4u);
      ASSERT_EQ(links.size(), 2u);
      EXPECT_EQ(d.GetIcons()->size(), 6u);
      const struct {
        const char* sub;
        const char* base;
        Point start;  // where the line leaves the subclass
        Point end;    // where it meets the base class
      } expected[] = {{"Book", "Item", {250, 300}, {250, 140}}, {"Magazine", "Periodical", {750, 300}, {750, 140}}};
      for (const auto& e : expected) {
        SCOPED_TRACE(e.sub);
        CClass* sub = classes[e.sub];
        CClass* base = classes[e.base];
        ASSERT_NE(sub, nullptr);
        ASSERT_NE(base, nullptr);
        auto at = std::find_if(links.begin(), links.end(), [&](BaseClassRef* l) { return l->GetSubclass() == sub; });
        ASSERT_NE(at, links.end());
        BaseClassRef* link = *at;
        EXPECT_EQ(link->GetBaseClass(), base);
        ASSERT_NE(sub->GetBaseLinks(), nullptr);
        ASSERT_EQ(sub->GetBaseLinks()->size(), 1u);
        EXPECT_EQ((*sub->GetBaseLinks())[0], link);
        EXPECT_TRUE(sub->InheritsFrom(base, false));
        std::vector<CClass*> subclasses;
        base->GetSubclasses(subclasses);
        EXPECT_EQ(subclasses, std::vector<CClass*>{sub});
        const auto& ends = link->GetAttachedIcons();
        EXPECT_EQ(std::count(ends.begin(), ends.end(), sub), 1);
        EXPECT_EQ(std::count(ends.begin(), ends.end(), base), 1);
        ASSERT_EQ(link->GetPointCount(), 2);
        EXPECT_EQ(link->GetPoint(0), e.start);
        EXPECT_EQ(link->GetLastPoint(), e.end);
      }
      const std::string saved = BuildDiagramBytes(d, text);
      if (pass == 1) {
        EXPECT_EQ(saved, bytes) << "a second save writes the same bytes";
      }
      bytes = saved;
    }
  }
}

}  // namespace
