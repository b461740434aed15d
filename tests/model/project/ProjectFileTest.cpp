// The project file: the header line byte for byte, saving only when the bytes change, two passes
// when ids are handed out, old versions, the refusals, file paths and the diagram list.
#include <regex>

#include "ProjectTestSupport.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/UnloadedDiagramProject.h"
#include "zeps/ObjOutputStream.h"

namespace {

// A diagram reference record of an old version.
class OldRef : public Pobject {
public:
  // The version decides which fields Write emits. OldProject builds its nested reference with the
  // same version.
  explicit OldRef(int16_t v) : v_(v) {}
  // Reports ClassDiagramRef's class id and name, so the reader takes this record as that kind of
  // reference.
  int16_t GetClassId() const override { return ClassDiagramRef::kClassId; }
  const char* GetClassName() const override { return "ClassDiagramRef"; }
  // From version 3, two strings come first. From version 6, a null object follows them. Every
  // version ends with the file name old.qdm, which OldVersionsRead looks up.
  void Write(ObjOutputStream& out) override {
    if (v_ >= 3) {
      out.WriteString("MODEL");
      out.WriteString("Old one");
    }
    if (v_ >= 6) out.WriteObject(nullptr);
    out.WriteString("old.qdm");
  }

private:
  int16_t v_;
};

// Writes a project record in the layout of an old version.
class OldProject : public Pobject {
public:
  // ref_ gets the same version, so the nested reference matches the project's layout.
  explicit OldProject(int16_t v) : v_(v), ref_(v) {}
  int16_t GetClassId() const override { return ModelRepository::kClassId; }
  const char* GetClassName() const override { return "ModelRepository"; }
  // Emits only the fields the given version writes, in the order the reader expects them. For
  // version 3 that is the empty brace pair, the one-entry diagram list and the trailing null
  // object. Author, project name and header extension then fall back to defaults.
  void Write(ObjOutputStream& out) override {
    if (v_ >= 3) {
      out.WriteBrace(true);
      out.WriteBrace(false);
    }
    if (v_ >= 4) {
      // Four strings. The test reads the first back as the author and the third as the project
      // name.
      for (const char* s : {"Ann Author", "Acme", "Old Project", "(c) Acme"}) out.WriteString(s);
    }
    if (v_ > 3) {
      // Three flags, then two extensions and a 640 by 480 size. With these values the project
      // reads back GetAutoPhaseChecking false and header extension hpp.
      out << false << false << true;
      out.WriteString("hpp");
      out.WriteString("jav");
      out << uint32_t{640} << uint32_t{480};
    }
    if (v_ >= 5) out.WriteString("com.old");
    // From version 7, a binding class package and name follow, and that is what makes
    // HasBindingClass true.
    if (v_ >= 7) {
      out.WriteString("com.bind");
      out.WriteString("Binder");
    }
    // The diagram list is a brace-enclosed run of objects, here a single reference.
    out.WriteBrace(true);
    out.WriteObject(&ref_);
    out.WriteBrace(false);
    if (v_ >= 2) out.WriteObject(nullptr);
  }

private:
  int16_t v_;
  OldRef ref_;
};

// Serializes root as a project file of format version v. Tests use it to hand LoadProjectBytes
// old, newer or empty layouts.
std::string ProjectBytes(Pobject& root, int16_t v) {
  auto buffer = std::make_unique<BufferOutputStream>(true);
  // The raw pointer is taken before the buffer moves into the stream, so the written contents can
  // still be read afterwards.
  BufferOutputStream* raw = buffer.get();
  UoidRefMgr mgr(true, 0);
  ObjOutputStream out(std::move(buffer), kProjectFileMagic, std::make_unique<VersionManager>(2, v), &mgr);
  out.WriteObject(&root);
  return raw->Contents();
}

class ProjectFileTest : public ProjectTest {};

TEST_F(ProjectFileTest, NewProjectFileHeaderAndUntouchedResave) {
  const std::string path = Proj("demo.qdtprj");
  ModelRepository* p = ModelRepository::CreateProject(path);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetProjectController().GetCurrentProject(), p);
  EXPECT_EQ(p->GetDiagramFileNames(), std::vector<std::string>{"untitled.qdm"});
  EXPECT_TRUE(std::filesystem::exists(Proj("untitled.qdm")));

  const std::string bytes = ReadBytes(path);
  // Fixed leading header fields, compared byte for byte. Only the two counter words after them are
  // taken from the regex match.
  const std::string prefix = "00d0def1 7ffe 0000 00 00000002 00000001 00000002 0007 00000101 ";
  ASSERT_EQ(bytes.rfind(prefix, 0), 0u);
  const std::size_t eol = bytes.find("\r\n");
  ASSERT_NE(eol, std::string::npos);
  const std::string first = bytes.substr(0, eol);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(first, m, std::regex(prefix + "([0-9a-f]{8}) ([0-9a-f]{8}) 01 ")));
  // The two eight-digit hex words are the high and low halves of the id counter. For example,
  // 00000001 00000002 gives 4294967298.
  const int64_t counter = (static_cast<int64_t>(std::stoul(m[1], nullptr, 16)) << 32) | std::stoul(m[2], nullptr, 16);
  EXPECT_EQ(counter, p->GetUoidRefMgr()->GetCounter());
  // The second line opens the root object's record.
  EXPECT_EQ(bytes.substr(eol + 2).rfind("/{ class ModelRepository/ \r\n", 0), 0u);
  // Every line ends in CR LF.
  for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1)) {
    ASSERT_GT(i, 0u);
    EXPECT_EQ(bytes[i - 1], '\r') << "at " << i;
  }

  // A fixed earlier modification time. If Save rewrote the file, the time would move off it.
  const int64_t past = 1500000000LL * 1000000000LL;
  ASSERT_TRUE(SetFileModificationTime(path, past));
  int passes = 0;
  // A created project already has its ids, so building its bytes takes one pass.
  p->BuildProjectBytes(&passes);
  EXPECT_EQ(passes, 1);
  // Save succeeds without writing, because the bytes match the file; both time and contents stay.
  EXPECT_TRUE(p->Save());
  EXPECT_EQ(ModTime(path), past);
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(ProjectFileTest, SaveWithNewIdsWritesTwiceAndReloads) {
  ModelRepository p;
  p.SetFileName(Proj("two.qdtprj"));
  p.SetCopyright("(c) us");
  p.SetDefaultPackage("com.us");
  p.SetBindingClassPackage("com.us.ui");
  p.SetBindingClassName("Binding");
  p.SetAppletSize(320, 240);
  p.SetShowPhaseIcons(true);
  int passes = 0;
  // The first pass hands out ids to objects that lack them, which changes the counter in the
  // header, so the bytes are built again.
  std::string bytes = p.BuildProjectBytes(&passes);
  EXPECT_EQ(passes, 2);
  ASSERT_TRUE(p.Save());
  p.AddDiagramFile("a.qdm", true);
  p.BuildProjectBytes(&passes);
  EXPECT_EQ(passes, 1);  // AddDiagramFile saved: the new reference has its uoid already

  std::unique_ptr<ModelRepository> back(ModelRepository::LoadProjectFile(Proj("two.qdtprj")));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetCopyright(), "(c) us");
  EXPECT_EQ(back->GetDefaultPackage(), "com.us");
  EXPECT_TRUE(back->HasBindingClass());
  EXPECT_TRUE(back->GetShowPhaseIcons());
  int32_t w = 0, h = 0;
  back->GetAppletSize(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  ASSERT_EQ(back->GetDiagramCount(), 1);
  EXPECT_EQ((*back->GetDiagrams())[0]->GetProject(), back.get());
  // A loaded project rebuilds to exactly its file's bytes in one pass, since every object came
  // back with its id.
  EXPECT_EQ(back->BuildProjectBytes(&passes), ReadBytes(Proj("two.qdtprj")));
  EXPECT_EQ(passes, 1);
}

// The applet size is stored unsigned: a stored size beyond the signed range reads back as the
// largest size, never as a negative one.
TEST_F(ProjectFileTest, AnAppletSizeBeyondTheSignedRangeIsHeldAtTheLargest) {
  ModelRepository p;
  p.SetFileName(Proj("size.qdtprj"));
  p.SetAppletSize(-1, 240);  // written as 0xffffffff
  ASSERT_TRUE(p.Save());
  std::unique_ptr<ModelRepository> back(ModelRepository::LoadProjectFile(Proj("size.qdtprj")));
  ASSERT_NE(back, nullptr);
  int32_t w = 0, h = 0;
  back->GetAppletSize(w, h);
  // 0xffffffff read as unsigned exceeds the signed range, so it is held at 2147483647 rather than
  // turning into -1.
  EXPECT_EQ(w, 2147483647);
  EXPECT_EQ(h, 240);
}

// A new project's first diagram takes the project's default package (its new classes take the diagram's).
TEST_F(ProjectFileTest, ANewProjectsFirstDiagramTakesItsDefaultPackage) {
  // The second argument is the default package. It is kept as given, backslash included.
  ModelRepository* p = ModelRepository::CreateProject(Proj("pkg.qdtprj"), "com\\acme");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetDefaultPackage(), "com\\acme");
  ASSERT_EQ(p->GetDiagramCount(), 1);
  auto* ref = dynamic_cast<ClassDiagramRef*>((*p->GetDiagrams())[0]);
  ASSERT_NE(ref, nullptr);
  ClassDiagram* diagram = ref->GetClassDiagram();
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->GetDefaultPackage(), "com\\acme");
}

TEST_F(ProjectFileTest, OldVersionsRead) {
  // Versions below 4 lack author and option fields, so defaults are expected. Version 5 brings the
  // default package and 7 the binding class.
  for (int16_t v : {3, 4, 6, 7}) {
    SCOPED_TRACE(v);
    OldProject old(v);
    std::unique_ptr<ModelRepository> p(ModelRepository::LoadProjectBytes(ProjectBytes(old, v), Proj("old.qdtprj")));
    ASSERT_NE(p, nullptr);
    if (v >= 4) {
      EXPECT_EQ(p->GetAuthor(), "Ann Author");
      EXPECT_EQ(p->GetProjectName(), "Old Project");
      EXPECT_EQ(p->GetHeaderExtension(), "hpp");
      EXPECT_FALSE(p->GetAutoPhaseChecking());
    } else {
      EXPECT_EQ(p->GetAuthor(), System::GetUserName());
      EXPECT_EQ(p->GetProjectName(), "Untitled Project");
      EXPECT_EQ(p->GetHeaderExtension(), "h");
      EXPECT_TRUE(p->GetAutoPhaseChecking());
    }
    EXPECT_EQ(p->GetDefaultPackage(), v >= 5 ? "com.old" : "");
    EXPECT_EQ(p->HasBindingClass(), v >= 7);
    ASSERT_GE(p->GetDiagramCount(), 1);
    DiagramRef* ref = p->FindDiagramByFileName("old.qdm");
    ASSERT_NE(ref, nullptr);
    // Each reference read is tied back to the project that loaded it.
    EXPECT_EQ(ref->GetProject(), p.get());
  }
}

TEST_F(ProjectFileTest, ProjectWithoutDiagramsGetsUntitled) {
  ModelRepository empty;
  // A project record with an empty diagram list. Loading adds untitled.qdm, creates that file and
  // writes e.qdtprj.
  std::unique_ptr<ModelRepository> p(ModelRepository::LoadProjectBytes(ProjectBytes(empty, 7), Proj("e.qdtprj")));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetDiagramFileNames(), std::vector<std::string>{"untitled.qdm"});
  EXPECT_TRUE(std::filesystem::exists(Proj("untitled.qdm")));
  EXPECT_TRUE(std::filesystem::exists(Proj("e.qdtprj")));

  // An untitled.qdm already in the directory is listed as it is, not replaced by a blank one.
  std::filesystem::remove(Proj("e.qdtprj"));
  const std::string kept = "an untitled.qdm the user already has";
  ASSERT_TRUE(WriteFileAtomically(Proj("untitled.qdm"), kept));
  p = ModelRepository::LoadProjectBytes(ProjectBytes(empty, 7), Proj("e.qdtprj"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetDiagramFileNames(), std::vector<std::string>{"untitled.qdm"});
  EXPECT_EQ(ReadBytes(Proj("untitled.qdm")), kept);
  EXPECT_TRUE(std::filesystem::exists(Proj("e.qdtprj")));
}

TEST_F(ProjectFileTest, RefusedFilesOpenNothing) {
  ModelRepository p;
  // The newer case is version 8, refused as written by a more recent version. Half of the good
  // bytes cut the file off mid-record.
  std::string good = ProjectBytes(p, 7);
  std::string newer = ProjectBytes(p, 8);
  std::string damaged = good.substr(0, good.size() / 2);
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"garbage", "The project file is of the wrong format or has been corrupted"},
      {newer,
       "The project file was created with a more recent version of the software and therefore can not be opened."},
      {damaged, "The project file could not be read: "},
  };
  for (const Case& c : cases) {
    boxes.Clear();
    EXPECT_EQ(ModelRepository::LoadProjectBytes(c.bytes, "x.qdtprj"), nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    // rfind at position 0 tests for a prefix; the damaged case's text continues with the reader's
    // own reason after the colon.
    EXPECT_EQ(boxes.Last().text.rfind(c.message, 0), 0u) << boxes.Last().text;
    EXPECT_EQ(boxes.Last().caption, "x.qdtprj");
  }
  boxes.Clear();
  // A file that does not exist is refused without any box.
  EXPECT_EQ(ModelRepository::LoadProjectFile(Proj("absent.qdtprj")), nullptr);
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(ProjectFileTest, UnwritableProjectFileIsAFailedSave) {
  ModelRepository p;
  // The missing directory is never created, so writing the project file fails.
  p.SetFileName(dir.File("missing/p.qdtprj"));
  EXPECT_FALSE(p.Save());
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().caption, "Project file write failed");
  EXPECT_TRUE(boxes.Last().taskModal);
}

TEST_F(ProjectFileTest, MakeFilePath) {
  ModelRepository p;
  p.SetFileName("C:\\work\\proj\\p.qdtprj");
  EXPECT_EQ(p.GetDrive(), "C:");
  // Backslashes become slashes, and the drive is split off from the directory.
  EXPECT_EQ(p.GetDirectory(), "/work/proj/");
  // A relative directory is joined to the project directory; an empty, "." or ".." one leaves it
  // unchanged. A rooted directory keeps the project's drive, and one with its own drive replaces
  // it.
  struct Case {
    const char* directory;
    const char* expected;
  } cases[] = {
      {"src", "C:/work/proj/src/A.java"}, {"", "C:/work/proj/A.java"},         {".", "C:/work/proj/A.java"},
      {"..", "C:/work/proj/A.java"},      {"\\abs\\dir", "C:/abs/dir/A.java"}, {"/abs/dir/", "C:/abs/dir/A.java"},
      {"D:\\other", "D:/other/A.java"},
  };
  for (const Case& c : cases) {
    std::string out;
    p.MakeFilePath(out, c.directory, "A", "java");
    EXPECT_EQ(out, c.expected) << c.directory;
  }
  ModelRepository q;
  q.SetFileName("/home/u/proj/q.qdtprj");
  std::string out;
  q.MakeFilePath(out, "", "Model", "qdm");
  EXPECT_EQ(out, "/home/u/proj/Model.qdm");
  UnloadedDiagramProject placeholder;
  // The placeholder gives an empty path.
  placeholder.MakeFilePath(out, "src", "A", "java");
  EXPECT_EQ(out, "");
}

TEST_F(ProjectFileTest, RefreshDiagramList) {
  ModelRepository p;
  p.SetFileName(Proj("r.qdtprj"));
  EXPECT_EQ(p.RefreshDiagramList(), -1);  // no *.qd? file at all

  ClassDiagram d;
  for (const char* name : {"a.qdm", "b.qdw", "D.QDM", "listed.qdm"})
    ASSERT_TRUE(IsSaved(SaveDiagramFile(d, Proj(name))));
  ASSERT_TRUE(WriteFileAtomically(Proj("c.qdx"), "other"));
  // A directory named like a diagram is not taken as one.
  std::filesystem::create_directories(Proj("dir.qdm"));
  // listed.qdm is already in the list, and vanished.qdm has no file behind it.
  p.AddDiagramFile("listed.qdm", false);
  p.AddDiagramFile("vanished.qdm", false);
  boxes.Clear();
  // Three new files are taken: a.qdm, b.qdw and D.QDM, whose extension matches in any case. c.qdx
  // and the directory are skipped, and vanished.qdm is dropped.
  EXPECT_EQ(p.RefreshDiagramList(), 3);
  auto names = p.GetDiagramFileNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"D.QDM", "a.qdm", "b.qdw", "listed.qdm"}));
  // Every listed diagram was loaded once; the vanished one was dropped with its message.
  for (DiagramRef* ref : *p.GetDiagrams()) EXPECT_NE(ref->GetDiagram(), nullptr) << ref->GetFileName();
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().caption, "Diagram not found");
  // Nothing has changed since, so a second refresh adds nothing.
  EXPECT_EQ(p.RefreshDiagramList(), 0);
}

TEST_F(ProjectFileTest, DiagramListOperations) {
  ModelRepository p;
  p.SetFileName(Proj("l.qdtprj"));
  ClassDiagramRef* a = p.AddDiagramFile("a.qdm", true);
  ASSERT_NE(a, nullptr);
  // A file name that is already listed is refused with nullptr.
  EXPECT_EQ(p.AddDiagramFile("a.qdm", true), nullptr);
  // Lookup by file name is case-sensitive.
  EXPECT_EQ(p.FindDiagramByFileName("A.qdm"), nullptr);
  auto* dup = new ClassDiagramRef(&p, "a.qdm");
  // The rejected reference stays with the caller, hence the delete.
  EXPECT_FALSE(p.AddDiagram(dup));
  delete dup;
  p.AddDiagramFile("b.qdm", true);
  EXPECT_EQ(p.GetDefaultDiagram(), a);
  // A recent-diagram entry for this project makes b.qdm the default ahead of the first diagram.
  environment->AddRecentDiagram(Proj("l.qdtprj"), "b.qdm", "B");
  EXPECT_EQ(p.GetDefaultDiagram()->GetFileName(), "b.qdm");
  EXPECT_TRUE(p.RemoveDiagramByFileName("b.qdm"));
  EXPECT_FALSE(p.RemoveDiagram(nullptr));
  // With b.qdm removed, the default falls back to the first diagram.
  EXPECT_EQ(p.GetDefaultDiagram(), a);
  // The adds and the removal were written to the project file, so reading it back lists a.qdm
  // alone.
  std::unique_ptr<ModelRepository> back(ModelRepository::LoadProjectFile(Proj("l.qdtprj")));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetDiagramFileNames(), std::vector<std::string>{"a.qdm"});
}

TEST_F(ProjectFileTest, UnloadedProjectWritesNothing) {
  UnloadedDiagramProject placeholder;
  // The placeholder still hands out a default reference with a diagram, while refresh, add and the
  // options dialog do nothing.
  ASSERT_NE(placeholder.GetDefaultDiagram(), nullptr);
  EXPECT_NE(placeholder.GetDefaultDiagram()->GetDiagram(), nullptr);
  EXPECT_EQ(placeholder.RefreshDiagramList(), 0);
  EXPECT_FALSE(placeholder.AddDiagram(nullptr));
  EXPECT_EQ(placeholder.EditCompileRunOptions(), DialogResult::Cancel);
}

}  // namespace

// A damaged file whose object fields point back at an object already read (the project itself,
// a diagram reference) of the wrong class: the load is refused or the field stays empty, and
// nothing already read is freed behind the reader's back.
TEST_F(ProjectFileTest, BackReferencesOfTheWrongClassAreNotFreed) {
  ModelRepository p;
  p.SetFileName(Proj("b.qdtprj"));
  p.AddDiagramFile("one.qdm", false);
  p.AddDiagramFile("two.qdm", false);
  // The adds saved the project, so the file holds both references.
  const std::string good = ReadBytes(Proj("b.qdtprj"));
  // The root's uoid: the third field of its opening line.
  std::size_t open = good.find("class ModelRepository/");
  ASSERT_NE(open, std::string::npos);
  // Start of the line after the tab. The uoid is the eight characters after an eight-character
  // prefix.
  std::size_t line = good.find('\t', open) + 1;
  std::string rootUoid = good.substr(line + 8, 8);
  // The first diagram reference's uoid.
  std::size_t refOpen = good.find("class ClassDiagramRef/");
  ASSERT_NE(refOpen, std::string::npos);
  // The reference's id line starts with 01 2135, and its uoid likewise sits at offset 8.
  std::size_t refLine = good.find("01 2135 ", refOpen);
  ASSERT_NE(refLine, std::string::npos);
  std::string refUoid = good.substr(refLine + 8, 8);

  std::string runOptionsIsRoot = good;
  std::size_t null = runOptionsIsRoot.rfind("/NullObj/ 00");
  ASSERT_NE(null, std::string::npos);
  // The 12 characters of "/NullObj/ 00" in the last null field become a back-reference to the
  // root.
  runOptionsIsRoot.replace(null, 12, "/UOID/ 02 " + rootUoid);

  // The second reference names the first as its project.
  std::string projectIsRef = good;
  std::size_t second = projectIsRef.find("class ClassDiagramRef/", refOpen + 1);
  ASSERT_NE(second, std::string::npos);
  std::size_t owner = projectIsRef.find("/UOID/ 02 " + rootUoid, second);
  ASSERT_NE(owner, std::string::npos);
  // Replaces 18 characters, the 10 of "/UOID/ 02 " plus the 8 of the root's uoid, with a reference
  // to the first diagram reference.
  projectIsRef.replace(owner, 18, "/UOID/ 02 " + refUoid);

  for (const std::string& bytes : {runOptionsIsRoot, projectIsRef}) {
    std::unique_ptr<ModelRepository> loaded(ModelRepository::LoadProjectBytes(bytes, Proj("b.qdtprj")));
    // Neither change refuses the load here. The list and each reference's project must come
    // through intact.
    ASSERT_NE(loaded, nullptr);
    {
      EXPECT_EQ(loaded->GetDiagramFileNames(), (std::vector<std::string>{"one.qdm", "two.qdm"}));
      for (const std::string& name : loaded->GetDiagramFileNames())
        EXPECT_EQ(loaded->FindDiagramByFileName(name)->GetProject(), loaded.get());
    }
  }
}
