// Class file operations: the class dialog, renaming and moving the file, related classes,
// removing the file and the Keep-section operations.
#include "JavaTestSupport.h"

// Renaming through the class dialog moves X.java to Y.java, keeps the constructor's hand-written
// body under the new name, and regenerates the related classes.
TEST_F(JavaWriterTest, RenameMovesTheFileAndKeepsConstructorBodies) {
  CClass* x = MakeClass("X");
  AddConstructor(x, "int n");
  AddMethod(x, "void", "run");
  CClass* user = MakeClass("User");
  ASSERT_EQ(Generate(x, true), 0);
  ASSERT_EQ(Generate(user, true), 0);
  // Marking User as related to X makes the rename regenerate User's file.
  project.related[x] = {user};
  std::string oldPath = PathOf(x);
  WriteBytes(oldPath,
             ReplaceOnce(ReadBytes(oldPath), "public X(int n) {\r\n}", "public X(int n) {\r\n  this.n = n;\r\n}"));
  std::string userPath = PathOf(user);
  // User's header is spoiled by hand, so its regeneration can be seen when " * A class." comes
  // back.
  WriteBytes(userPath, ReplaceOnce(ReadBytes(userPath), " * A class.", " * stale"));

  // A callback return of 1 confirms the dialog. A return of 0 cancels it, as the cancelled case in
  // NewClassFromTheDialog shows.
  ui.classDialog = [](ClassDialogData& d) {
    EXPECT_EQ(d.name, "X");
    d.name = "Y";
    return 1;
  };
  ClassPEj writer(x);
  ASSERT_EQ(writer.RunDialog(nullptr, *x), DialogResult::Ok);
  EXPECT_FALSE(std::filesystem::exists(oldPath));
  std::string text = ReadBytes(project.dir + "/Y.java");
  EXPECT_NE(text.find("public Y(int n) {\r\n  this.n = n;\r\n}"), std::string::npos);
  EXPECT_NE(text.find("class Y\r\n{"), std::string::npos);
  EXPECT_EQ(text.find("X("), std::string::npos);
  EXPECT_NE(ReadBytes(userPath).find(" * A class."), std::string::npos);  // regenerated
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(JavaWriterTest, RefusingTheOverwriteKeepsBothFiles) {
  CClass* x = MakeClass("X");
  AddConstructor(x, "");
  AddData(x, "int", "xField");
  ASSERT_EQ(Generate(x, true), 0);
  CClass* y = MakeClass("Y");
  AddMethod(y, "void", "own");
  ASSERT_EQ(Generate(y, true), 0);
  std::string yPath = PathOf(y);
  WriteBytes(yPath,
             ReplaceOnce(ReadBytes(yPath), "// -[KeepWithinClass]-\r\n", "// -[KeepWithinClass]-\r\nint y_own;\r\n"));
  std::string xBytes = ReadBytes(PathOf(x));
  std::string yBytes = ReadBytes(yPath);

  // No: Y.java is Y's and stays byte for byte; X keeps its name and its own file.
  CClass old(*x);
  x->SetName("Y");
  boxes.Script(MbAnswer::No);
  // Renaming to Y collides with Y's file. The overwrite box uses that path as its caption and is
  // task-modal. After No, the class takes back its old name and both files stay as they were.
  ClassPEj(x).ApplyClassChanges(old);
  ASSERT_GE(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "File already exists. Overwrite?");
  EXPECT_EQ(boxes.Boxes()[0].caption, yPath);
  EXPECT_TRUE(boxes.Boxes()[0].taskModal);
  EXPECT_EQ(x->GetNameText(), "X");
  EXPECT_EQ(ReadBytes(project.dir + "/X.java"), xBytes);
  EXPECT_EQ(ReadBytes(yPath), yBytes);
  std::string yText = ReadBytes(yPath);
  EXPECT_NE(yText.find("int y_own;"), std::string::npos);
  EXPECT_NE(yText.find("public void own() {\r\n}"), std::string::npos);

  // Yes replaces Y.java by the moved X.java.
  x->SetName("X");
  CClass again(*x);
  x->SetName("Y");
  boxes.Clear();
  boxes.Script(MbAnswer::Yes);
  ClassPEj(x).ApplyClassChanges(again);
  EXPECT_FALSE(std::filesystem::exists(project.dir + "/X.java"));
  yText = ReadBytes(yPath);
  // After Yes, Y.java holds X's content under the name Y. Y's own Keep text is gone, and X's
  // constructor now reads Y().
  EXPECT_EQ(yText.find("y_own"), std::string::npos);
  EXPECT_NE(yText.find("public Y() {\r\n}"), std::string::npos);
}

// Whatever name a class holds (a damaged or hand-made diagram can hold anything), its file is one
// file in its package's directory.
TEST_F(JavaWriterTest, AClassNameNeverLeadsIntoAnotherDirectory) {
  // weakly_canonical resolves ".." parts even for paths that do not exist yet, so the expected and
  // actual directories can be compared.
  const auto root = std::filesystem::weakly_canonical(project.dir);
  // Names with backslash, slash and ".." parts must each give a file directly in the project
  // directory.
  for (const char* name : {"..\\..\\Out", "../Up", "sub/Down"}) {
    SCOPED_TRACE(name);
    CClass* c = MakeClass(name);
    const std::string path = PathOf(c);
    EXPECT_EQ(std::filesystem::weakly_canonical(path).parent_path(), root) << path;
    ASSERT_EQ(Generate(c, true), 0);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  // "../Up" must not have produced a file in the parent directory.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(project.dir).parent_path() / "Up.java"));
}

// A package from a hand-made or old file (a leading point, ".." parts) stays below the project's
// folder, and the file's package line names the directory it is in: the file compiles.
TEST_F(JavaWriterTest, AClassFileStaysInsideTheProjectWhateverItsPackageSays) {
  const auto root = std::filesystem::weakly_canonical(project.dir);
  // Each package is paired with the directory it must map to. A leading point and ".." parts are
  // dropped rather than followed, so "a/../../b" gives a/b, and ".." alone gives the project root.
  const std::pair<const char*, const char*> packages[] = {
      {".x.y", "x/y"}, {"\\p\\q", "p/q"}, {"..\\..\\esc", "esc"}, {"a/../../b", "a/b"}, {"..", ""}};
  int n = 0;
  std::vector<std::string> files;
  for (const auto& [package, directory] : packages) {
    SCOPED_TRACE(package);
    const std::string name = "C" + std::to_string(n++);
    CClass* c = MakeClass(name, package);
    const std::string path = PathOf(c);
    EXPECT_EQ(std::filesystem::weakly_canonical(path), root / directory / (name + ".java")) << path;
    // The package directory is made before the file is generated into it.
    ClassPEj(c).CreatePackageDirectory();
    ASSERT_EQ(Generate(c, true), 0);
    const std::string text = ReadBytes(path);
    std::string java = directory;
    // The package line is the directory with dots for slashes, so "x/y" expects "package x.y;". An
    // empty directory expects no package line.
    std::replace(java.begin(), java.end(), '/', '.');
    if (java.empty())
      EXPECT_EQ(text.find("package "), std::string::npos);
    else
      EXPECT_NE(text.find("package " + java + ";"), std::string::npos) << text;
    files.push_back(path);
  }
  // "esc" must not appear next to the project directory.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(project.dir).parent_path() / "esc"));
  std::filesystem::create_directories(project.dir + "/classes");
  EXPECT_EQ(Javac(files, project.dir + "/classes"), 0);
}

// The method dialog shows a static initializer as "static init"; confirmed as it is, the
// initializer keeps having no name, and its file still compiles.
TEST_F(JavaWriterTest, AStaticInitializerStaysOneThroughItsDialog) {
  CClass* x = MakeClass("X");
  AddData(x, "int", "count", "", kAccessPrivate, true);
  // An unnamed, untyped method, which the dialog below reports as a static initializer.
  auto* init = new Function(x, "", "", "", "", kKindMethod, true, false, false, true, false, false, kAccessPublic, "");
  x->AddMethod(init);
  ASSERT_EQ(Generate(x, true), 0);
  const std::string path = PathOf(x);
  // A body is added by hand inside the written initializer, to check that it survives the dialog.
  WriteBytes(path, ReplaceOnce(ReadBytes(path), "static  {\r\n}", "static  {\r\n  count = 3;\r\n}"));
  ui.methodDialog = [](MethodDialogData& d) {
    EXPECT_TRUE(d.staticInitializer);
    EXPECT_EQ(d.name, "static init");
    d.description = "Sets the count.";
    return 1;
  };
  // The signature is captured before the dialog, so that UpdateSignature can find the method's old
  // text in the file.
  MethodSignature old(*init);
  ASSERT_EQ(MethodPE::GetInstance(init)->RunDialog(nullptr, *init), DialogResult::Ok);
  EXPECT_STREQ(init->GetName(), "static init");
  MethodPE::GetInstance(init)->UpdateSignature(old);
  const std::string text = ReadBytes(path);
  // The display name must not reach the file as an identifier, the way the name "New Class"
  // becomes New_Class.
  EXPECT_EQ(text.find("static_init"), std::string::npos) << text;
  EXPECT_NE(text.find("count = 3;"), std::string::npos) << text;
  std::filesystem::create_directories(project.dir + "/classes");
  EXPECT_EQ(Javac({path}, project.dir + "/classes"), 0);
}

TEST_F(JavaWriterTest, MovingToAnotherPackageMakesItsDirectory) {
  CClass* x = MakeClass("X", "a");
  ASSERT_EQ(Generate(x, true), 0);
  CClass old(*x);
  // A backslash in the package separates directories, giving b/c and "package b.c;".
  x->SetPackage("b\\c");
  ClassPEj(x).ApplyClassChanges(old);
  EXPECT_FALSE(std::filesystem::exists(project.dir + "/a/X.java"));
  EXPECT_NE(ReadBytes(project.dir + "/b/c/X.java").find("package b.c;"), std::string::npos);

  // A package that differs only in case is another directory here: the file moves with its code.
  std::string path = project.dir + "/b/c/X.java";
  WriteBytes(path,
             ReplaceOnce(ReadBytes(path), "// -[KeepWithinClass]-\r\n", "// -[KeepWithinClass]-\r\nint own;\r\n"));
  CClass before(*x);
  x->SetPackage("b\\C");
  ClassPEj(x).ApplyClassChanges(before);
  EXPECT_FALSE(std::filesystem::exists(path));
  std::string moved = ReadBytes(project.dir + "/b/C/X.java");
  EXPECT_NE(moved.find("int own;"), std::string::npos);
  EXPECT_NE(moved.find("package b.C;"), std::string::npos);
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(JavaWriterTest, NewClassFromTheDialog) {
  CClass* x = MakeClass("X");
  SetNewClassPending(true);
  // The name typed as "New Class" is stored as New_Class. The package "p.q" gives the directory
  // p/q.
  ui.classDialog = [](ClassDialogData& d) {
    d.name = "New Class";
    d.package = "p.q";
    d.estimate = "20000";
    d.progress = "50";
    return 1;
  };
  ASSERT_EQ(ClassPEj(x).RunDialog(nullptr, *x), DialogResult::Ok);
  // Confirming the dialog clears the pending-new-class flag.
  EXPECT_FALSE(IsNewClassPending());
  EXPECT_EQ(x->GetNameText(), "New_Class");
  EXPECT_EQ(x->GetEstimate(), 10000);
  EXPECT_EQ(x->GetProgress(), 50);
  EXPECT_TRUE(std::filesystem::exists(project.dir + "/p/q/New_Class.java"));

  // Made a library class: phase 4 and no file.
  CClass* lib = MakeClass("Lib");
  SetNewClassPending(true);
  ui.classDialog = [](ClassDialogData& d) {
    d.library = true;
    return 1;
  };
  ASSERT_EQ(ClassPEj(lib).RunDialog(nullptr, *lib), DialogResult::Ok);
  EXPECT_EQ(lib->GetPhase(), 4);
  EXPECT_FALSE(std::filesystem::exists(PathOf(lib)));

  // Cancelled: nothing changes.
  ui.classDialog = [](ClassDialogData& d) {
    d.name = "Other";
    return 0;
  };
  EXPECT_EQ(ClassPEj(x).RunDialog(nullptr, *x), DialogResult::Cancel);
  EXPECT_EQ(x->GetNameText(), "New_Class");
}

TEST_F(JavaWriterTest, EditSectionWritesTheEditedTextBetweenTheMarkers) {
  CClass* x = MakeClass("X");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);
  // The section gets a blank line and indented text. The editor must receive only "int a;",
  // trimmed of both.
  WriteBytes(path,
             ReplaceOnce(ReadBytes(path), "// -[KeepWithinClass]-\r\n", "// -[KeepWithinClass]-\r\n\r\n   int a;\r\n"));
  ui.editCode = [](const std::string& title, std::string& text) {
    EXPECT_EQ(title, "KeepWithinClass");
    EXPECT_EQ(text, "int a;");
    text = "int b;";
    return true;
  };
  EXPECT_EQ(ClassPEj(x).EditSection(nullptr, 0, "KeepWithinClass"), kSectionDone);
  // The edited text is written right after the marker, followed by the blank lines before the next
  // marker.
  EXPECT_NE(ReadBytes(path).find("// -[KeepWithinClass]-\r\nint b;\r\n\r\n\r\n// -[Fields]-"), std::string::npos);

  std::string before = ReadBytes(path);
  // A section that does not exist fails with a box and leaves the file as it was.
  EXPECT_EQ(ClassPEj(x).EditSection(nullptr, 0, "KeepNowhere"), kSectionFailed);
  EXPECT_EQ(boxes.Last().text, "Section not found in file");
  EXPECT_EQ(ReadBytes(path), before);

  SetNewClassPending(true);
  // While a new class is pending, the edit is refused with its own box and the file is not
  // touched.
  EXPECT_EQ(ClassPEj(x).EditSection(nullptr, 0, "KeepWithinClass"), kSectionRefused);
  EXPECT_EQ(boxes.Last().text.rfind("Can not extract code from source because the new class", 0), 0u);
  SetNewClassPending(false);
  EXPECT_EQ(ReadBytes(path), before);
}

// Answers 2 when refused, 0 otherwise; a missing section is told in its own box.
TEST_F(JavaWriterTest, ReplaceSectionAnswersZeroOrTwo) {
  CClass* x = MakeClass("X");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);
  std::istringstream text("import java.io.*;");
  EXPECT_EQ(ClassPEj(x).ReplaceSection(nullptr, "KeepBeforeClass", text), kSectionDone);
  EXPECT_NE(ReadBytes(path).find("// -[KeepBeforeClass]-\r\nimport java.io.*;\r\n\r\n\r\n// -[Class]-"),
            std::string::npos);

  std::string before = ReadBytes(path);
  std::istringstream more("x");
  // A missing section answers 0, and its box is captioned with the section's name.
  EXPECT_EQ(ClassPEj(x).ReplaceSection(nullptr, "Missing", more), 0);
  EXPECT_EQ(boxes.Last().text, "Section not found in file");
  EXPECT_EQ(boxes.Last().caption, "Missing");
  EXPECT_EQ(ReadBytes(path), before);

  ClassPEj open(x);
  // InitAccess opens the file for modification, so the ReplaceSection on the same file finds it
  // busy and answers 2.
  ASSERT_TRUE(open.InitAccess(kJavaFileKind, false));
  std::istringstream busy("y");
  EXPECT_EQ(open.ReplaceSection(nullptr, "KeepBeforeClass", busy), 2);
  EXPECT_EQ(boxes.Last().text, "File is already in use by another process - close other process and try again");
  // Releases the access taken by InitAccess.
  open.CancelModification();
}

TEST_F(JavaWriterTest, RemoveFileAndFileStatus) {
  CClass* x = MakeClass("X");
  ClassPEj writer(x);
  // The file status is 0 before the file exists and 1 after it is generated.
  EXPECT_EQ(writer.GetFileStatus(), 0);
  ASSERT_EQ(Generate(x, true), 0);
  EXPECT_EQ(writer.GetFileStatus(), 1);
  EXPECT_TRUE(writer.RemoveFile());
  EXPECT_FALSE(std::filesystem::exists(PathOf(x)));
  // RemoveFile still answers true when there is no file to remove.
  EXPECT_TRUE(writer.RemoveFile());  // nothing left to remove
  EXPECT_EQ(boxes.Count(), 0u);
}
