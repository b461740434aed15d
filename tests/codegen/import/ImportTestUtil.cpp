// The source import tests' fixture.
#include "ImportTestUtil.h"

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codegen/CodegenFactory.h"
#include "codegen/import/SourceImport.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "model/ModelFactory.h"
#include "model/classmodel/CClass.h"
#include "model/projectseams/ProjectState.h"

namespace fs = std::filesystem;

// Clear runs from the destructor too, so any links the slate still owns are taken off their
// classes' base-link arrays before the unique_ptrs in links delete them.
FakeImportSlate::~FakeImportSlate() { Clear(); }

// Returns null without linking when either class already inherits from the other, as InheritsFrom
// reports with the flags passed. Otherwise the link goes to the caller, and its raw pointer stays
// in handedOut so that AddIcon takes ownership when the same link is passed back.
std::unique_ptr<Icon> FakeImportSlate::AddBaseClass(CClass& derived, CClass& base, int, bool) {
  if (derived.InheritsFrom(&base, false) || base.InheritsFrom(&derived, true)) return nullptr;
  auto link = std::make_unique<Icon>(nullptr, nullptr);
  link->Attach(&derived);
  link->Attach(&base);
  derived.GetBaseLinks()->Add(link.get());
  linked.emplace_back(&derived, &base);
  std::unique_ptr<GeneralizationPE> writer(GeneralizationPE::Create(&derived));
  // The writer is given the derived class's base-link count after the add, so a third base gives
  // Update(3).
  writer->Update(static_cast<int>(derived.GetBaseLinks()->size()));
  handedOut.push_back(link.get());
  return link;
}

// Each owned link is detached from both of its ends, and any end that is a class also drops it
// from its base-link array. The array is detached in a loop, so a link added there more than once
// goes completely.
void FakeImportSlate::Clear() {
  for (auto& link : links) {
    // The loop works on a local copy of the ends because Detach changes the link's own list while
    // the loop runs.
    std::vector<Icon*> ends = link->GetAttachedIcons();
    for (Icon* end : ends) {
      if (auto* cls = dynamic_cast<CClass*>(end)) {
        BaseLinkArray* bases = cls->GetBaseLinks();
        while (bases && bases->Detach(link.get())) {}
      }
      link->Detach(end);
    }
  }
  // Clearing links deletes the links. handedOut and shown hold only raw pointers, so they are
  // emptied as well to keep them from pointing at freed icons.
  links.clear();
  handedOut.clear();
  shown.clear();
  linked.clear();
}

void ImportTest::SetUp() {
  RegisterModelClasses();
  RegisterCodegenClasses();
  char buffer[4096];
  // If getcwd fails, "." is kept, so TearDown still has a directory to change back to.
  oldCwd_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
  // mkdtemp replaces the trailing XXXXXX in the buffer itself, so afterwards pattern holds the
  // path of the directory it created.
  std::string pattern = (fs::temp_directory_path() / "tessary-import-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  // The fresh directory is made current so that the relative paths the import writes (the log and
  // the destination package directories) land inside it.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  diagram_ = std::make_unique<ClassDiagram>();
  SetCurrentClassDiagram(diagram_.get());
  modelSeams_->slate = &slate_;
  seams_->importProgress = &progress_;
  boxes_ = std::make_unique<MessageBoxRecorder>();
  SetNewClassPending(false);
}

// The message-box recorder and the seams are restored before the slate is cleared. The slate's
// links are detached before the diagram that owns the classes is reset. remove_all takes an
// error_code so that a failed removal does not throw.
void ImportTest::TearDown() {
  boxes_.reset();
  seams_.Restore();
  modelSeams_.Restore();
  slate_.Clear();
  SetCurrentClassDiagram(nullptr);
  diagram_.reset();
  DataPEj::ReleaseInstance();
  MethodPEj::ReleaseInstance();
  SetNewClassPending(false);
  if (chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "chdir back";
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void ImportTest::WriteFile(const std::string& relative, const std::string& text) {
  fs::path path = fs::path(dir_) / relative;
  fs::create_directories(path.parent_path());
  // Opened in binary mode, so the text reaches disk byte for byte with no line-end translation.
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string ImportTest::ReadFile(const std::string& relative) const {
  std::ifstream in(fs::path(dir_) / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ImportTest::Exists(const std::string& relative) const { return fs::exists(fs::path(dir_) / relative); }

// RunImportSpec is given an absolute path built from dir_, while the import's own outputs follow
// the current directory.
void ImportTest::RunSpec(const std::string& spec) {
  WriteFile("import.spec", spec);
  RunImportSpec((dir_ + "/import.spec").c_str());
}

// Returns the first class icon on the current fixture diagram with that exact name. Returns null
// when there is none or when the diagram has no icon array.
CClass* ImportTest::FindClass(const std::string& name) const {
  if (IconArray* icons = diagram_->GetIcons())
    for (Icon* icon : *icons)
      if (auto* cls = dynamic_cast<CClass*>(icon); cls && cls->GetNameText() == name) return cls;
  return nullptr;
}

std::vector<std::string> ImportTest::ListFiles() const {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir_))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir_).string());
  // Sorting removes any dependence on the order of directory iteration, so whole lists can be
  // compared.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> ImportTest::Warnings() const {
  std::vector<std::string> texts;
  // Only boxes captioned "Warning" are counted, so the "Import" question boxes do not appear here.
  for (const MessageBoxRequest& box : boxes_->Boxes())
    if (box.caption == "Warning") texts.push_back(box.text);
  return texts;
}
