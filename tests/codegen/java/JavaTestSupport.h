// Shared fixture of the Java writer tests: a private project directory, a scripted project
// context and user interface, recorded message boxes and the real string table.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/seams/CodegenServices.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelState.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

// A project context whose every answer comes from a public field that a test sets directly, so a
// test sets up inheritance by filling bases instead of drawing links.
class FakeProject : public JavaProjectContext {
public:
  std::string dir;
  std::string copyright = "Copyright (c) ACME";
  bool projectOpen = false;
  std::string projectName;
  // A class with no entry makes GetDiagramName return false and leave the caller's name untouched.
  std::map<CClass*, std::string> diagrams;
  std::string designer;
  // Keys are the addresses of the fixture's classes, so a test that clears classes clears this map
  // as well.
  std::map<CClass*, std::vector<CClass*>> bases;
  std::map<CClass*, std::vector<CClass*>> related;
  std::string editor = "none";

  std::string GetProjectDirectory() override { return dir; }
  bool IsProjectOpen() override { return projectOpen; }
  std::string GetProjectName() override { return projectName; }
  std::string GetCopyright() override { return copyright; }
  bool GetDiagramName(CClass& cls, std::string& name) override {
    auto it = diagrams.find(&cls);
    if (it == diagrams.end()) return false;
    name = it->second;
    return true;
  }
  std::string GetDesigner() override { return designer; }
  // Returns a copy, and a class without an entry gets an empty list, which the writer reads as
  // having no base.
  std::vector<CClass*> GetBaseClasses(CClass& cls) override {
    auto it = bases.find(&cls);
    return it == bases.end() ? std::vector<CClass*>{} : it->second;
  }
  std::vector<CClass*> GetRelatedClasses(CClass& cls) override {
    auto it = related.find(&cls);
    return it == related.end() ? std::vector<CClass*>{} : it->second;
  }
  std::string GetEditorSetting() override { return editor; }
};

// Each dialog runs its script only when one is set. It answers OK when the script returns 1, or
// true for the editors. busy rises on BeginBusy and falls on EndBusy, so a balanced writer leaves
// it at 0.
class FakeUi : public JavaWriterUi {
public:
  std::function<int(ClassDialogData&)> classDialog;
  std::function<int(DataDialogData&)> dataDialog;
  std::function<int(MethodDialogData&)> methodDialog;
  std::function<bool(const std::string&, std::string&)> editCode;
  std::function<bool(std::string&)> editBody;
  std::function<int(const std::string&)> externalEditor;
  int busy = 0;
  int methodDialogRuns = 0;

  // The scripts answer 1 for OK (anything else cancels), editors true when saved; without a
  // script the dialog is cancelled.
  static DialogResult Answer(bool ok) { return ok ? DialogResult::Ok : DialogResult::Cancel; }
  DialogResult RunClassDialog(wxWindow*, CClass&, ClassDialogData& d) override {
    // The empty-function check comes first, so an unset script is never called and the dialog
    // cancels.
    return Answer(classDialog && classDialog(d) == 1);
  }
  DialogResult RunDataDialog(wxWindow*, Data&, DataDialogData& d) override {
    return Answer(dataDialog && dataDialog(d) == 1);
  }
  DialogResult RunMethodDialog(wxWindow*, Function&, MethodDialogData& d) override {
    // Counted before the script check, so cancelled runs are counted too.
    ++methodDialogRuns;
    return Answer(methodDialog && methodDialog(d) == 1);
  }
  DialogResult EditCode(wxWindow*, const std::string& title, std::string& text) override {
    return Answer(editCode && editCode(title, text));
  }
  DialogResult EditFunctionBody(wxWindow*, Function&, std::string& text) override {
    return Answer(editBody && editBody(text));
  }
  DialogResult InvokeExternalEditor(wxWindow*, const std::string& path) override {
    return Answer(externalEditor && externalEditor(path) == 1);
  }
  void BeginBusy() override { ++busy; }
  void EndBusy() override { --busy; }
};

inline std::string ReadBytes(const std::string& path) {
  // Binary mode keeps CR LF pairs as written. A missing file inserts nothing, and the result is an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  // Truncates any existing file, and the bytes go out unchanged, with no newline translation.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// javac over the files (UTF-8, as the program writes them, whatever the machine's locale),
// classes into outDir; the exit status (-1 when javac could not be run).
inline int Javac(const std::vector<std::string>& files, const std::string& outDir) {
  // The child gets the test's own environment, so posix_spawnp finds javac through the same PATH.
  extern char** environ;
  std::vector<std::string> args = {"javac", "-nowarn", "-encoding", "UTF-8", "-d", outDir};
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  // args outlives argv, so the char pointers stay valid through the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // When the spawn fails, -1 is returned at once without waiting.
  if (posix_spawnp(&pid, "javac", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A run ended by a signal also gives -1. Otherwise the result is javac's exit code, 0 when every
  // file compiled.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Turns each line feed into CR LF so expected text matches the generated files, for example "a\nb"
// becomes "a\r\nb". Text that already holds "\r\n" would become "\r\r\n".
inline std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Replaces the first occurrence of what by with; fails the test when what is missing.
inline std::string ReplaceOnce(const std::string& text, const std::string& what, const std::string& with) {
  std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << "missing: " << what;
  // On a miss the failure is recorded and the text comes back unchanged, so the test goes on. For
  // example ("abcb", "b", "X") gives "aXcb".
  if (at == std::string::npos) return text;
  return text.substr(0, at) + with + text.substr(at + what.size());
}

class JavaWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so pattern then holds the fresh directory that
    // project.dir points at.
    char pattern[] = "/tmp/javawriter-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    project.dir = pattern;
    // The real string table is loaded, so texts such as message-box captions compare against the
    // program's own wording.
    LoadStringTableFromBytes(ReadBytes(std::string(TESSARY_TEST_DATA) + "/../../resources/strings.txt"));
    seams->javaProject = &project;
    seams->javaUi = &ui;
    SetNewClassPending(false);
    SetNewMethodPending(false);
    ResetClassModelState();
  }
  void TearDown() override {
    // The services are restored first, then the shared instances and classes are released, and
    // last the directory goes with every generated file in it.
    seams.Restore();
    DataPEj::ReleaseInstance();
    MethodPEj::ReleaseInstance();
    classes.clear();
    std::filesystem::remove_all(project.dir);
  }

  CClass* MakeClass(const std::string& name, const std::string& package = "",
                    const std::string& description = "A class.") {
    // The fixture owns each class, and the returned pointer stays valid until classes is cleared.
    auto cls = std::make_unique<CClass>(nullptr, name.c_str(), Rect{0, 0, 100, 100});
    cls->SetPackage(package);
    cls->SetDescription(description);
    classes.push_back(std::move(cls));
    return classes.back().get();
  }
  Data* AddData(CClass* c, const char* type, const char* name, const char* init = "", uint16_t access = kAccessPrivate,
                bool isStatic = false, bool isFinal = false, const char* description = "A member.") {
    auto* d = new Data(c, type, name, description, isStatic, isFinal, access, init);
    c->AddDataMember(d);
    return d;
  }
  Function* AddMethod(CClass* c, const char* type, const char* name, const char* params = "", bool isAbstract = false,
                      const char* description = "A method.", const char* exceptions = "") {
    // Every method made here is public and of kind method, and only the abstract flag varies.
    auto* f = new Function(c, type, name, params, description, kKindMethod, false, false, false, true, true, isAbstract,
                           kAccessPublic, exceptions);
    c->AddMethod(f);
    return f;
  }
  Function* AddConstructor(CClass* c, const char* params, const char* description = "Constructs the object") {
    auto* f = new FConstructor(c, params, description, false, kAccessPublic, "");
    c->AddMethod(f);
    return f;
  }
  std::string PathOf(CClass* c, bool backup = false) {
    // A writer is built only to ask for the file path. backup selects the path of the backup copy.
    std::unique_ptr<ClassPE> w(ClassPE::Create(c));
    return w->GetFilePath(backup);
  }
  int Generate(CClass* c, bool newFile) {
    ClassPEj w(c);
    // newFile true writes a fresh file, false regenerates from the existing one. Tests expect 0 on
    // success.
    return w.WriteFile(newFile);
  }
  std::string FileText(CClass* c) { return ReadBytes(PathOf(c)); }

  // Members are destroyed in reverse order, so the classes go before the fakes and the service
  // seams.
  ScopedCodegenServices seams;
  FakeProject project;
  FakeUi ui;
  MessageBoxRecorder boxes;
  std::vector<std::unique_ptr<CClass>> classes;
};
