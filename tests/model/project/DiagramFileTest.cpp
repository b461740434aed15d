// Diagram files: the envelope byte for byte, the forms chosen by name, one and two write passes,
// reuse while unchanged, the version gates, and what is kept when a file cannot be read.
#include <cstring>
#include <utility>

#include "ProjectTestSupport.h"
#include "model/classmodel/Relationship.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/OODBGenerator.h"
#include "model/project/ProjectVisitors.h"
#include "model/util/Stereotype.h"
#include "platform/PlatformServices.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {

// Writes a class diagram record in the layout of format versions up to 563.
class OldLayoutDiagram : public Pobject {
public:
  // The version v_ picks the layout: each field below is written only in the version range that
  // carried it, and the reader must skip or take exactly the same fields for that version.
  explicit OldLayoutDiagram(int16_t v) : v_(v) {}
  // The record claims the current class diagram's id and name, so the reader hands it to
  // ClassDiagram's own reading code, which must follow this older layout by version.
  int16_t GetClassId() const override { return ClassDiagram::kClassId; }
  const char* GetClassName() const override { return "ClassDiagram"; }
  void Write(ObjOutputStream& out) override {
    // The class counter exists only after 514; OldLayoutsRead expects 123 then and the new-diagram
    // default of 100 otherwise.
    if (v_ > 514) out << static_cast<int16_t>(123);
    // The analyst comes first and the name third; the test reads back only these two strings, and
    // the "skipped" strings fill slots it never checks.
    out.WriteString("the analyst");
    out.WriteString("skipped");
    out.WriteString("Old diagram");
    out.WriteString("skipped");
    // The package string is present from 535 on.
    if (v_ >= 535) out.WriteString("com.old");
    // From 263 on, two more strings and a null object reference follow.
    if (v_ >= 263) {
      out.WriteString("skipped");
      out.WriteString("skipped");
      out.WriteObject(nullptr);
    }
    // A zero container library word from 520 on; older files read back with library 1, as the test
    // expects.
    if (v_ >= 520) out << static_cast<int16_t>(0);
    if (v_ >= 266) out << true << false << true;
    // The stereotype object appears only from 516 through 562, so readers of those versions must
    // consume a whole object here.
    if (v_ >= 516 && v_ <= 562) out.WriteObject(&dropped_);
    if (v_ >= 519) out << int32_t{1} << int32_t{2};
    // The record ends with an empty brace pair in the text form and a zero 16-bit word in the
    // binary form.
    if (out.IsText()) {
      out.WriteBrace(true);
      out.WriteBrace(false);
    } else {
      out << uint16_t{0};
    }
  }

private:
  int16_t v_;
  Stereotype dropped_{"X", "dropped", "read and dropped at once"};
};

// A diagram file of version v: the product code from 513 on, then the root.
std::string DiagramFileBytes(Pobject& root, int16_t v, bool text, uint16_t product = 1) {
  // The raw pointer is kept before the buffer moves into the stream, so its contents can still be
  // taken after writing.
  auto buffer = std::make_unique<BufferOutputStream>(text);
  BufferOutputStream* raw = buffer.get();
  // The uoid manager is set up like a new ClassDiagram's, with auto-assign on and uoid mode 1.
  UoidRefMgr mgr(true, 0);
  mgr.SetUoidMode(1);
  // VersionManager(5, v) stamps version v under key 5, so the reader sees a file of that format
  // version.
  ObjOutputStream out(std::move(buffer), kDiagramFileMagic, std::make_unique<VersionManager>(5, v), &mgr);
  // Files before 513 carry no product code. Passing a product other than 1 triggers the
  // foreign-product warning.
  if (v >= 513) out << product;
  out.WriteObject(&root);
  return raw->Contents();
}

class DiagramFileTest : public ProjectTest {
protected:
  // A project in proj/ with one listed diagram file.
  ModelRepository& Project() {
    // The project is created on first use. Its file name fixes the directory that diagram
    // references resolve against.
    if (!project) {
      project = std::make_unique<ModelRepository>();
      project->SetFileName(Proj("p.qdtprj"));
    }
    return *project;
  }
  std::unique_ptr<ModelRepository> project;
};

TEST_F(DiagramFileTest, NewClassDiagramDefaults) {
  ClassDiagram d;
  EXPECT_EQ(d.GetName(), "Untitled");
  EXPECT_EQ(d.GetClassCounter(), 100);
  EXPECT_EQ(d.GetContainerLibrary(), 0);
  EXPECT_EQ(d.GetDefaultPackage(), "");
  ASSERT_NE(d.GetGenerator(), nullptr);
  EXPECT_EQ(d.GetGenerator()->GetDisplayName(), "Generic persistence generator");
  EXPECT_EQ(d.GetGenerator()->GetMetaDataScope(), 1);
  auto* mgr = dynamic_cast<UoidRefMgr*>(d.GetRefMgr());
  ASSERT_NE(mgr, nullptr);
  EXPECT_TRUE(mgr->GetAutoAssign());
  EXPECT_EQ(mgr->GetUoidMode(), 1);
  // The counter starts at 100, and two calls hand out two distinct numbers, leaving it at 102.
  uint32_t first = d.NextClassNumber();
  EXPECT_NE(first, d.NextClassNumber());
  EXPECT_EQ(d.GetClassCounter(), 102);
}

TEST_F(DiagramFileTest, BinaryFileHeaderAndRoundTrip) {
  ClassDiagram d;
  d.SetName("Binary");
  d.SetDefaultPackage("com.example");
  d.SetContainerLibrary(1);
  d.GetGenerator()->SetFirstClassId(4000);
  // Alpha gets 4 members, which the read-back check counts as data members plus methods.
  CClass* a = AddClass(d, "com.example", "Alpha", 4);
  AddClass(d, "com.example", "Beta", 3);
  d.AddIcon(new Annotation(nullptr, nullptr, "a note"));
  const std::string path = Proj("Model.QDW");
  ASSERT_EQ(SaveDiagramFile(d, path), DiagramSaveOutcome::Written);

  const std::string bytes = ReadBytes(path);
  // Magic, version-table marker, table (reserved word, all-current flag, default key 5, one
  // entry {5, 576}), then the uoid manager's kind word.
  const unsigned char expected[27] = {0x7A, 0xBB, 0xFA, 0xB0, 0x7F, 0xFE, 0x00, 0x00, 0x00,
                                      0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00,
                                      0x00, 0x00, 0x05, 0x02, 0x40, 0x00, 0x00, 0x01, 0x01};
  // The file must hold more than the 27 header bytes, so the diagram itself follows the header.
  ASSERT_GT(bytes.size(), 27u);
  EXPECT_EQ(0, std::memcmp(bytes.data(), expected, sizeof expected));
  // The whole stream is on disk, zero bytes and all.
  EXPECT_EQ(bytes, BuildDiagramBytes(d, false));

  DiagramReadResult back = ReadDiagramBytes(bytes, false, "Model.QDW");
  ASSERT_EQ(back.status, DiagramReadStatus::Loaded) << back.why;
  ClassDiagram& r = *back.diagram;
  EXPECT_EQ(r.GetName(), "Binary");
  EXPECT_EQ(r.GetDefaultPackage(), "com.example");
  EXPECT_EQ(r.GetContainerLibrary(), 1);
  EXPECT_EQ(r.GetGenerator()->GetFirstClassId(), 4000);
  ASSERT_EQ(r.GetIcons()->size(), 3u);
  auto* ra = dynamic_cast<CClass*>((*r.GetIcons())[0]);
  ASSERT_NE(ra, nullptr);
  EXPECT_EQ(ra->GetName(), "Alpha");
  EXPECT_EQ(ra->GetClassNumber(), a->GetClassNumber());
  // Each read class gets the loaded diagram as its owner.
  EXPECT_EQ(ra->GetOwnerObject(), &r);
  EXPECT_EQ(ra->GetDataMembers()->size() + ra->GetMethods()->size(), 4u);
  // After the read the version being read is back at 576, the current one. The gate tests check
  // the same after reading older files.
  EXPECT_EQ(GetFormatVersionBeingRead(), 576);
  // Read back and written again: the same bytes.
  EXPECT_EQ(BuildDiagramBytes(r, false), bytes);
}

TEST_F(DiagramFileTest, FormChosenByLastLetter) {
  // A last letter of W, in either case, means binary; m or an empty path means text.
  EXPECT_TRUE(IsBinaryDiagramPath("Model.QDW"));
  EXPECT_TRUE(IsBinaryDiagramPath("model.qdw"));
  EXPECT_FALSE(IsBinaryDiagramPath("model.qdm"));
  EXPECT_FALSE(IsBinaryDiagramPath(""));
  ClassDiagram d;
  ASSERT_TRUE(IsSaved(SaveDiagramFile(d, Proj("model.qdm"))));
  // A text file starts with the magic as hex, followed by "7ffe ".
  EXPECT_EQ(ReadBytes(Proj("model.qdm")).rfind("7abbfab0 7ffe ", 0), 0u);
}

TEST_F(DiagramFileTest, SecondPassOnlyWhenUoidsWereHandedOut) {
  ClassDiagram d;
  AddClass(d, "p", "A");
  auto* mgr = d.GetUoidRefMgr();
  int passes = 0;
  const std::string path = Proj("model.qdm");
  ASSERT_EQ(SaveDiagramFile(d, path, &passes), DiagramSaveOutcome::Written);
  // The new class gets a uoid during the first pass, so a second pass is needed to put the final
  // counter into the header.
  EXPECT_EQ(passes, 2);
  // The header carries the final counter.
  char counter[40];
  // The 64-bit counter appears in the text header as two 8-digit hex halves, high half first,
  // between fixed fields.
  std::snprintf(counter, sizeof counter, "00000101 %08x %08x 01 ", static_cast<unsigned>(mgr->GetCounter() >> 32),
                static_cast<unsigned>(mgr->GetCounter() & 0xFFFFFFFF));
  EXPECT_NE(ReadBytes(path).find(counter), std::string::npos) << counter;

  // Nothing new: one pass and the file is left alone.
  ASSERT_TRUE(SetFileModificationTime(path, 1000000000LL * 1000000000LL));
  EXPECT_EQ(SaveDiagramFile(d, path, &passes), DiagramSaveOutcome::Unchanged);
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(ModTime(path), 1000000000LL * 1000000000LL);

  // A new class needs a new uoid, so two passes and a write follow again.
  AddClass(d, "p", "B");
  EXPECT_EQ(SaveDiagramFile(d, path, &passes), DiagramSaveOutcome::Written);
  EXPECT_EQ(passes, 2);
}

// The first save rewrites only the header with the final counter: its bytes are those of a full
// pass over the diagram once every uoid is handed out, in both forms.
TEST_F(DiagramFileTest, FirstSaveGivesTheBytesOfAFullSecondPass) {
  // Fifty classes make the first pass hand out many uoids, in both the text and the binary form.
  for (const char* name : {"first.qdm", "first.qdw"}) {
    SCOPED_TRACE(name);
    ClassDiagram d;
    for (int i = 0; i < 50; ++i) AddClass(d, "p", "C" + std::to_string(i));
    const std::string path = Proj(name);
    int passes = 0;
    ASSERT_EQ(SaveDiagramFile(d, path, &passes), DiagramSaveOutcome::Written);
    EXPECT_EQ(passes, 2);
    // After the save every uoid is assigned, so a rebuild takes one pass, and its bytes must equal
    // the file's.
    std::string again = BuildDiagramBytes(d, !IsBinaryDiagramPath(path), &passes);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(ReadBytes(path), again);
  }
}

TEST_F(DiagramFileTest, LoadReusesTheDiagramWhileTheFileIsUnchanged) {
  ClassDiagram d;
  d.SetName("First");
  ASSERT_TRUE(IsSaved(SaveDiagramFile(d, Proj("a.qdm"))));
  ClassDiagramRef ref(&Project(), "a.qdm");
  Diagram* first = ref.Load();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ref.GetName(), "First");
  // While the file is unchanged, Load returns the same diagram object instead of reading again.
  EXPECT_EQ(ref.Load(), first);

  d.SetName("Second");
  ASSERT_TRUE(IsSaved(SaveDiagramFile(d, Proj("a.qdm"))));
  // Moving the modification time past the one the reference last saw makes Load treat the file as
  // changed and read it anew.
  ASSERT_TRUE(SetFileModificationTime(Proj("a.qdm"), ref.GetSeenTime() + 5000000000LL));
  Diagram* second = ref.Load();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetName(), "Second");
  // The reference's name follows the newly loaded diagram.
  EXPECT_EQ(ref.GetName(), "Second");
}

TEST_F(DiagramFileTest, LoadAndSaveAddressTheSameFile) {
  // The reference lists a directory; the file lives in the project directory, whatever the
  // current directory is.
  ClassDiagramRef ref(&Project(), "elsewhere/Model.qdm");
  // The directory in the listed name is dropped, and the path is taken from the project's
  // directory.
  EXPECT_EQ(ref.GetFilePath(), Proj("Model.qdm"));
  ref.CreateNewDiagram();
  ref.GetDiagram()->SetName("Saved");
  // The current directory moves before saving, so the save can only land in the project directory
  // if it ignores the current directory.
  std::filesystem::current_path(dir.Path());
  ASSERT_TRUE(ref.Save());
  EXPECT_TRUE(std::filesystem::exists(Proj("Model.qdm")));
  ClassDiagramRef again(&Project(), "elsewhere/Model.qdm");
  ASSERT_NE(again.Load(), nullptr);
  EXPECT_EQ(again.GetName(), "Saved");
}

TEST_F(DiagramFileTest, CreateNewDiagramTakesTheProjectPackageAndANote) {
  Project().SetDefaultPackage("com.example");
  ClassDiagramRef ref(&Project(), "new.qdm");
  // A new diagram takes the project's default package and starts with one note at (20, 20).
  auto* d = dynamic_cast<ClassDiagram*>(ref.CreateNewDiagram());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetDefaultPackage(), "com.example");
  ASSERT_EQ(d->GetIcons()->size(), 1u);
  auto* note = dynamic_cast<Annotation*>((*d->GetIcons())[0]);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->RectValue().left, 20);
  EXPECT_EQ(note->RectValue().top, 20);
}

// Each case gives a format version, the form to write and read, and whether the
// auto-access-methods question is expected.
struct GateCase {
  int16_t version;
  bool binary;
  bool productCode;
  bool question;
};

class DiagramVersionGate : public DiagramFileTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(DiagramVersionGate, OldLayoutsRead) {
  const GateCase c = GetParam();
  OldLayoutDiagram old(c.version);
  // The scripted Yes answers the question if it is asked, so the stored answer equals whether it
  // was asked.
  boxes.Script(MbAnswer::Yes);
  // Binary is false for the text form; the same flag is used for writing and reading.
  DiagramReadResult r = ReadDiagramBytes(DiagramFileBytes(old, c.version, !c.binary), !c.binary, "old.qdm");
  ASSERT_EQ(r.status, DiagramReadStatus::Loaded) << r.why;
  EXPECT_EQ(r.diagram->GetName(), "Old diagram");
  EXPECT_EQ(r.diagram->GetAnalyst(), "the analyst");
  EXPECT_EQ(r.diagram->GetClassCounter(), c.version > 514 ? 123 : 100);
  EXPECT_EQ(r.diagram->GetContainerLibrary(), c.version >= 520 ? 0 : 1);
  auto* mgr = dynamic_cast<UoidRefMgr*>(r.diagram->GetRefMgr());
  ASSERT_NE(mgr, nullptr);
  // A diagram read from an old file has auto-assign off, unlike a new diagram.
  EXPECT_FALSE(mgr->GetAutoAssign());
  EXPECT_EQ(GetFormatVersionBeingRead(), 576);
  bool asked = false;
  for (const auto& box : boxes.Boxes()) {
    asked = asked || box.caption == "New feature: Auto implementation of relationship access methods";
    // The product code is 1 from 513 on and is missing before that, so no case may warn about a
    // different product.
    EXPECT_EQ(box.text.find("different product"), std::string::npos);
  }
  EXPECT_EQ(asked, c.question);
  EXPECT_EQ(GetAutoAccessMethodsAnswer(), c.question);
}

// The question is asked up to 560 and not from 561. Each side is tried in both forms.
INSTANTIATE_TEST_SUITE_P(Versions, DiagramVersionGate,
                         ::testing::Values(GateCase{512, false, false, true}, GateCase{512, true, false, true},
                                           GateCase{530, false, true, true}, GateCase{560, true, true, true},
                                           GateCase{561, false, true, false}, GateCase{563, true, true, false}));

TEST_F(DiagramFileTest, Version564UsesTheCurrentLayout) {
  ClassDiagram d;
  d.SetName("Current layout");
  d.SetAnalyst("me");
  DiagramReadResult r = ReadDiagramBytes(DiagramFileBytes(d, 564, true), true, "x.qdm");
  ASSERT_EQ(r.status, DiagramReadStatus::Loaded) << r.why;
  EXPECT_EQ(r.diagram->GetName(), "Current layout");
  EXPECT_EQ(r.diagram->GetAnalyst(), "me");
  // At 564 the current layout is read, and no question or warning is shown.
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DiagramFileTest, ForeignProductCodeWarnsAndReads) {
  ClassDiagram d;
  // Product code 2 leads to exactly one warning box, captioned with the file name, and the diagram
  // still loads.
  DiagramReadResult r = ReadDiagramBytes(DiagramFileBytes(d, 576, false, 2), false, "x.qdw");
  ASSERT_EQ(r.status, DiagramReadStatus::Loaded);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().caption, "x.qdw");
  EXPECT_EQ(boxes.Last().text.rfind("This diagram was created with a different product.", 0), 0u);
}

TEST_F(DiagramFileTest, IndexManagedStreamGetsAUoidManager) {
  ClassDiagram d;
  d.SetName("indexed");
  auto buffer = std::make_unique<BufferOutputStream>(false);
  BufferOutputStream* raw = buffer.get();
  std::string bytes;
  {
    // This stream gets no uoid manager. The bytes are taken inside the scope, before the stream is
    // destroyed.
    ObjOutputStream out(std::move(buffer), kDiagramFileMagic, std::make_unique<VersionManager>(5, 576));
    out << kDiagramProductCode;
    out.WriteObject(&d);
    bytes = raw->Contents();
  }
  DiagramReadResult r = ReadDiagramBytes(bytes, false, "x.qdw");
  ASSERT_EQ(r.status, DiagramReadStatus::Loaded) << r.why;
  auto* mgr = dynamic_cast<UoidRefMgr*>(r.diagram->GetRefMgr());
  ASSERT_NE(mgr, nullptr);
  // Even so, the reader gives the diagram a uoid manager in mode 1 with auto-assign off.
  EXPECT_EQ(mgr->GetUoidMode(), 1);
  EXPECT_FALSE(mgr->GetAutoAssign());
}

// A file that exists but cannot be read keeps its reference and stays as it is; the user learns
// which file failed and why.
TEST_F(DiagramFileTest, UnreadableFilesKeepTheirReference) {
  ClassDiagram d;
  // Three unreadable kinds: version 577 is newer than the current 576, the binary stream is cut to
  // 60 bytes, and the last is plain text.
  const std::string newer = DiagramFileBytes(d, 577, true);
  std::string damaged = BuildDiagramBytes(d, false);
  damaged.resize(60);
  const std::string foreign = "not a diagram at all";
  struct Case {
    const char* file;
    std::string bytes;
    const char* said;
  } cases[] = {
      {"newer.qdm", newer, "created with a more recent version"},
      {"damaged.qdw", damaged, "could not be read"},
      {"foreign.qdm", foreign, "not a diagram file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The files exist on disk before they are listed, so none is taken for missing.
    ASSERT_TRUE(WriteFileAtomically(Proj(c.file), c.bytes));
    Project().AddDiagramFile(c.file, false);
  }
  // Boxes from setup are cleared, so only the refresh's messages are searched.
  boxes.Clear();
  ClassDiagramRefresher refresher;
  Project().Accept(refresher);
  // All three references stay in the project.
  EXPECT_EQ(Project().GetDiagramCount(), 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ReadBytes(Proj(c.file)), c.bytes);
    auto* ref = dynamic_cast<ClassDiagramRef*>(Project().FindDiagramByFileName(c.file));
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetLoadStatus(), DiagramLoadStatus::Unreadable);
    EXPECT_EQ(ref->GetDiagram(), nullptr);
    // Save succeeds with nothing loaded, and the bytes on disk stay as they were.
    EXPECT_TRUE(ref->Save());  // nothing loaded, nothing written
    EXPECT_EQ(ReadBytes(Proj(c.file)), c.bytes);
    bool told = false;
    for (const auto& box : boxes.Boxes())
      told = told || (box.text.find(c.said) != std::string::npos &&
                      (box.text.find(c.file) != std::string::npos || box.caption == c.file));
    EXPECT_TRUE(told);
  }
  EXPECT_EQ(GetFormatVersionBeingRead(), 576);
}

TEST_F(DiagramFileTest, MissingFileDropsTheReference) {
  Project().AddDiagramFile("gone.qdm", false);
  boxes.Clear();
  ClassDiagramRefresher refresher;
  Project().Accept(refresher);
  // A missing file, unlike an unreadable one, is removed from the list, and the first box explains
  // why.
  EXPECT_EQ(Project().GetDiagramCount(), 0);
  ASSERT_GE(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "Diagram not found");
  EXPECT_EQ(boxes.Boxes()[0].text,
            "The diagram file 'gone.qdm' could not be found. It will be removed from the project's list of available "
            "diagrams.");
}

TEST_F(DiagramFileTest, FileThatCannotBeOpenedIsNotTakenForMissing) {
  // Root can open a file with no permissions, so the test cannot make it unreadable and is
  // skipped.
  if (geteuid() == 0) GTEST_SKIP() << "root opens any file";
  ClassDiagram d;
  const std::string bytes = BuildDiagramBytes(d, true);
  ASSERT_TRUE(WriteFileAtomically(Proj("locked.qdm"), bytes));
  // Mode 0 makes opening fail while the file still exists.
  ASSERT_EQ(chmod(Proj("locked.qdm").c_str(), 0), 0);
  Project().AddDiagramFile("locked.qdm", false);
  boxes.Clear();
  ClassDiagramRefresher refresher;
  Project().Accept(refresher);
  // Permissions are restored right away, so the file can be read back and the directory removed
  // later.
  chmod(Proj("locked.qdm").c_str(), 0644);
  EXPECT_EQ(Project().GetDiagramCount(), 1) << "the reference stays";
  auto* ref = dynamic_cast<ClassDiagramRef*>(Project().FindDiagramByFileName("locked.qdm"));
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetLoadStatus(), DiagramLoadStatus::Unreadable);
  EXPECT_EQ(ReadBytes(Proj("locked.qdm")), bytes);
  ASSERT_GE(boxes.Count(), 1u);
  // The caption differs from the missing-file case, "Diagram not found".
  EXPECT_EQ(boxes.Boxes()[0].caption, "Diagram not loaded");
}

TEST_F(DiagramFileTest, FailedSaveIsReportedAsFailure) {
  // The project lies in a directory that does not exist. The save fails and does not create that
  // directory.
  Project().SetFileName(dir.File("no-such-dir/p.qdtprj"));
  ClassDiagramRef ref(&Project(), "x.qdm");
  ref.CreateNewDiagram();
  EXPECT_FALSE(ref.Save());
  EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-dir")));
  UnloadedClassDiagramRef placeholder;
  // The unloaded placeholder refuses to save and shows its message.
  EXPECT_FALSE(placeholder.Save());
  EXPECT_EQ(boxes.Last().text, "!!The Unloaded Diagram Should Not be Saved!!");
}

TEST_F(DiagramFileTest, LoadedDiagramReplacedWhileCurrent) {
  // The controller counts each call and then forwards it to the base behaviour.
  struct Controller : ProjectControllerAccess {
    void CloseDiagram() override {
      ++closed;
      ProjectControllerAccess::CloseDiagram();
    }
    void SetCurrentDiagram(DiagramRef* ref, bool history) override {
      ++shown;
      ProjectControllerAccess::SetCurrentDiagram(ref, history);
    }
    int closed = 0;
    int shown = 0;
  } controller;
  ScopedModelServices scoped;
  scoped->controller = &controller;
  ClassDiagram d;
  ASSERT_TRUE(IsSaved(SaveDiagramFile(d, Proj("a.qdm"))));
  ClassDiagramRef ref(&Project(), "a.qdm");
  auto* first = static_cast<ClassDiagram*>(ref.Load());
  SetCurrentClassDiagram(first);
  // Marking the file changed forces the next Load to replace the current diagram.
  ASSERT_TRUE(SetFileModificationTime(Proj("a.qdm"), ref.GetSeenTime() + 7000000000LL));
  Diagram* second = ref.Load();
  ASSERT_NE(second, nullptr);
  // Replacing the current diagram closes it once and shows the reference once, and the new diagram
  // becomes current.
  EXPECT_EQ(controller.closed, 1);
  EXPECT_EQ(controller.shown, 1);
  EXPECT_EQ(static_cast<Diagram*>(GetCurrentClassDiagram()), second);
  // The model services are restored, so the local controller is not left installed.
  scoped.Restore();
}

}  // namespace

namespace {
// A damaged diagram file whose generator field points back at the diagram itself: the diagram
// reads without a generator and is not freed behind the reader's back.
TEST_F(DiagramFileTest, GeneratorPointingBackAtTheDiagramIsNotFreed) {
  ClassDiagram d;
  d.SetName("Self");
  const std::string good = BuildDiagramBytes(d, true);
  std::size_t root = good.find("class ClassDiagram/");
  ASSERT_NE(root, std::string::npos);
  // The root record's line starts with "01 "; its uoid is the 8 characters after the next space.
  std::size_t line = good.find("01 ", root);
  ASSERT_NE(line, std::string::npos);
  std::size_t uoidAt = good.find(' ', line + 3) + 1;
  const std::string uoid = good.substr(uoidAt, 8);
  std::size_t genOpen = good.find("/{ class OODBGenerator/");
  std::size_t genClose = good.find("/} class OODBGenerator/");
  ASSERT_NE(genOpen, std::string::npos);
  ASSERT_NE(genClose, std::string::npos);
  std::string damaged = good;
  // The whole generator record, up to the end of its 23-character closing marker, becomes a
  // reference record that carries the root's own uoid.
  damaged.replace(genOpen, genClose + 23 - genOpen, "/UOID/ 02 " + uoid);

  DiagramReadResult result = ReadDiagramBytes(damaged, true, "self.qdm");
  ASSERT_EQ(result.status, DiagramReadStatus::Loaded) << result.why;
  EXPECT_EQ(result.diagram->GetName(), "Self");
  // The back-reference is not taken as a generator, so the diagram loads without one and with its
  // name intact.
  EXPECT_EQ(result.diagram->GetGenerator(), nullptr);
}
}  // namespace

#include "tests/platform/TestSupport.h"

namespace {

// Plays a user who checks the file out (makes it writable) when asked, then presses OK.
class CheckoutWhenAsked : public MessageBoxHandler {
public:
  // The handler installs itself in place of the current message box handler and keeps the old one,
  // which the destructor puts back.
  explicit CheckoutWhenAsked(ReadOnlyGuard& guard)
      : guard_(guard), previous_(std::exchange(GetPlatformServices().messageBoxes, this)) {}
  ~CheckoutWhenAsked() override { GetPlatformServices().messageBoxes = previous_; }
  // It records the text, makes the file writable through the guard, and answers OK, so the save
  // can go on.
  MbAnswer Show(const MessageBoxRequest& request) override {
    texts.push_back(request.text);
    guard_.Release();
    return MbAnswer::Ok;
  }
  std::vector<std::string> texts;

private:
  ReadOnlyGuard& guard_;
  MessageBoxHandler* previous_;
};

// Checked-in (read-only) files: an unchanged one saves silently; a changed one waits until the
// user makes it writable and is then written.
TEST_F(DiagramFileTest, ReadOnlyFilesAreComparedBeforeAnyoneIsAsked) {
  ClassDiagram d;
  d.SetName("First");
  const std::string diagramPath = Proj("ro.qdm");
  ASSERT_EQ(SaveDiagramFile(d, diagramPath), DiagramSaveOutcome::Written);
  Project().SetFileName(Proj("ro.qdtprj"));
  ASSERT_TRUE(Project().Save());
  {
    ReadOnlyGuard diagramLock(diagramPath);
    ReadOnlyGuard projectLock(Proj("ro.qdtprj"));
    // Where a file cannot be made read-only, nothing here can be tested.
    if (!diagramLock.Ok() || !projectLock.Ok()) GTEST_SKIP() << "cannot make a file read-only here";
    boxes.Clear();
    EXPECT_EQ(SaveDiagramFile(d, diagramPath), DiagramSaveOutcome::Unchanged);
    EXPECT_TRUE(Project().Save());
    // Both saves compare the content first; since nothing changed, nobody is asked.
    EXPECT_EQ(boxes.Count(), 0u);
  }
  {
    ReadOnlyGuard lock(diagramPath);
    d.SetName("Second");
    CheckoutWhenAsked user(lock);
    // The changed diagram asks exactly once, starting with "File is read only: ", and is then
    // written.
    EXPECT_EQ(SaveDiagramFile(d, diagramPath), DiagramSaveOutcome::Written);
    ASSERT_EQ(user.texts.size(), 1u);
    EXPECT_EQ(user.texts[0].rfind("File is read only: ", 0), 0u);
  }
  EXPECT_NE(ReadBytes(diagramPath).find("Second"), std::string::npos);
  {
    ReadOnlyGuard lock(Proj("ro.qdtprj"));
    Project().SetProjectName("Renamed project");
    CheckoutWhenAsked user(lock);
    EXPECT_TRUE(Project().Save());
    // The project file follows the same rule: one question, then the write.
    EXPECT_EQ(user.texts.size(), 1u);
  }
  EXPECT_NE(ReadBytes(Proj("ro.qdtprj")).find("Renamed project"), std::string::npos);
}

}  // namespace

// A diagram moved beyond the range of stored coordinates (a wide one that the slate brings to its
// corner) is written as it reads back, in both forms: reopened and saved again it gives the same
// bytes. Classes, the points of an inheritance link and of an association, and the association's
// ends lie beyond it.
TEST_F(DiagramFileTest, CoordinatesBeyondTheStoredRangeAreWrittenAsTheyReadBack) {
  for (bool text : {true, false}) {
    ClassDiagram d;
    CurrentDiagramScope current(&d);
    // Far's right edge sits 100 short of the limit, so the later move of 1000 puts it 900 beyond.
    auto* base = new CClass(nullptr, "Far", Rect{kStoredCoordinateLimit - 300, 20, kStoredCoordinateLimit - 100, 80});
    d.AddIcon(base);
    auto* sub = new CClass(nullptr, "Near", Rect{20, 200, 220, 260});
    d.AddIcon(sub);
    // The inheritance link's points are tied to both classes, so they also move past the limit.
    std::unique_ptr<BaseClassRef> link = sub->AddBaseClass(base, 1, false);
    ASSERT_NE(link, nullptr);
    d.AddIcon(link.release());
    // The association starts at a point on Far, also near the limit, and bends once at (120, 230)
    // before reaching Near.
    LinkChain drawn(nullptr, base, kStoredCoordinateLimit - 200, 50);
    drawn.SetPoint(1, Point{120, 230});
    std::unique_ptr<AssociationChain> uses = AssociationChain::Make(nullptr, drawn, sub, 2, true);
    ASSERT_NE(uses, nullptr);
    d.AddIcon(uses.release());
    std::vector<Icon*> icons(d.GetIcons()->begin(), d.GetIcons()->end());
    // Every icon, links included, moves 1000 to the right.
    for (Icon* icon : icons) icon->MoveBy(1000, 0);
    ASSERT_GT(base->RectValue().right, kStoredCoordinateLimit);

    const std::string saved = BuildDiagramBytes(d, text);
    DiagramReadResult back = ReadDiagramBytes(saved, text, "far.qdm");
    ASSERT_NE(back.diagram, nullptr) << back.why;
    // Reading the diagram back and saving it again gives the same bytes, so what was written
    // already matches what a read produces.
    EXPECT_EQ(BuildDiagramBytes(*back.diagram, text), saved) << (text ? "text" : "binary");
  }
}
