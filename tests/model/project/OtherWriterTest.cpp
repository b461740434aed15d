// Files another program writes while this one holds them: a project or diagram file changed on
// disk since it was read is overwritten only when the user says so; and a diagram never takes
// the file of a diagram the project lists already, however its name is spelled.
#include <filesystem>

#include "ProjectTestSupport.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/util/FileUtil.h"

namespace {

constexpr const char* kChangedCaption = "File changed by another program";

// A second writer: new bytes and a last-write time of its own.
void WriteAsAnotherProgram(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(WriteFileAtomically(path, bytes));
  ASSERT_TRUE(SetFileModificationTime(path, ModTime(path) + 7000000000LL));
}

std::size_t ChangedQuestions(const MessageBoxRecorder& boxes) {
  std::size_t n = 0;
  for (const MessageBoxRequest& box : boxes.Boxes()) n += box.caption == kChangedCaption;
  return n;
}

class OtherWriterTest : public ProjectTest {};

struct AnswerCase {
  MbAnswer answer;
  bool overwritten;
};

TEST_F(OtherWriterTest, AProjectFileChangedOnDiskIsOverwrittenOnlyOnYes) {
  for (const AnswerCase& c : {AnswerCase{MbAnswer::No, false}, AnswerCase{MbAnswer::Yes, true}}) {
    SCOPED_TRACE(c.overwritten ? "Yes" : "No");
    const std::string path = Proj("two.qdtprj");
    {
      ModelRepository made;
      made.SetFileName(path);
      made.SetCompany("First");
      ASSERT_TRUE(made.Save());
    }
    std::unique_ptr<ModelRepository> project = ModelRepository::LoadProjectFile(path);
    ASSERT_NE(project, nullptr);
    project->SetCompany("Ours");
    WriteAsAnotherProgram(path, "theirs");

    boxes.Clear();
    boxes.Script(c.answer);
    EXPECT_TRUE(project->Save());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().caption, kChangedCaption);
    EXPECT_EQ(boxes.Last().buttons, MbButtons::YesNo);
    EXPECT_NE(boxes.Last().text.find(path), std::string::npos);
    EXPECT_EQ(ReadBytes(path) != "theirs", c.overwritten);
    if (c.overwritten) {
      std::unique_ptr<ModelRepository> back = ModelRepository::LoadProjectFile(path);
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->GetCompany(), "Ours");
    }
    // Kept: the next save asks again. Overwritten: the file is this program's again, and a save
    // asks nothing.
    boxes.Clear();
    project->SetCompany("Ours again");
    EXPECT_TRUE(project->Save());
    EXPECT_EQ(ChangedQuestions(boxes), c.overwritten ? 0u : 1u);
    std::filesystem::remove(path);
  }
}

TEST_F(OtherWriterTest, AProjectFileNobodyElseChangedIsSavedWithoutAQuestion) {
  const std::string path = Proj("alone.qdtprj");
  {
    ModelRepository made;
    made.SetFileName(path);
    ASSERT_TRUE(made.Save());
  }
  std::unique_ptr<ModelRepository> project = ModelRepository::LoadProjectFile(path);
  ASSERT_NE(project, nullptr);
  for (const char* company : {"One", "Two", "Three"}) {
    project->SetCompany(company);
    EXPECT_TRUE(project->Save());
  }
  EXPECT_EQ(boxes.Count(), 0u);
  // Another program's file that holds exactly our bytes is not overwritten, so not asked about.
  const std::string ours = ReadBytes(path);
  WriteAsAnotherProgram(path, ours);
  EXPECT_TRUE(project->Save());
  EXPECT_EQ(boxes.Count(), 0u);
  // A project saved under a file the user chose takes that file as it is.
  WriteAsAnotherProgram(Proj("chosen.qdtprj"), "an old project");
  project->SetFileName(Proj("chosen.qdtprj"));
  EXPECT_TRUE(project->Save());
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(ReadBytes(Proj("chosen.qdtprj")), ReadBytes(path));
}

TEST_F(OtherWriterTest, ADiagramFileChangedOnDiskIsOverwrittenOnlyOnYes) {
  ModelRepository project;
  project.SetFileName(Proj("d.qdtprj"));
  const std::string path = Proj("bee.qdm");
  {
    ClassDiagram first;
    AddClass(first, "p", "Mine");
    ASSERT_TRUE(IsSaved(SaveDiagramFile(first, path)));
  }
  ClassDiagram theirs;
  AddClass(theirs, "p", "Theirs");
  const std::string theirBytes = BuildDiagramBytes(theirs, true);
  for (const AnswerCase& c : {AnswerCase{MbAnswer::No, false}, AnswerCase{MbAnswer::Yes, true}}) {
    SCOPED_TRACE(c.overwritten ? "Yes" : "No");
    ClassDiagramRef ref(&project, "bee.qdm");
    ASSERT_NE(ref.Load(), nullptr);
    ref.GetDiagram()->SetName("Ours");
    WriteAsAnotherProgram(path, theirBytes);

    boxes.Clear();
    boxes.Script(c.answer);
    EXPECT_TRUE(ref.Save());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().caption, kChangedCaption);
    EXPECT_NE(boxes.Last().text.find(path), std::string::npos);
    EXPECT_EQ(ReadBytes(path) != theirBytes, c.overwritten);
    boxes.Clear();
    EXPECT_TRUE(ref.Save());
    EXPECT_EQ(ChangedQuestions(boxes), c.overwritten ? 0u : 1u);
  }
}

TEST_F(OtherWriterTest, ADiagramFileNobodyElseChangedIsSavedWithoutAQuestion) {
  ModelRepository project;
  project.SetFileName(Proj("d.qdtprj"));
  ClassDiagramRef ref(&project, "quiet.qdm");
  ref.CreateNewDiagram();
  for (const char* name : {"One", "Two", "Three"}) {
    ref.GetDiagram()->SetName(name);
    EXPECT_TRUE(ref.Save());
  }
  {
    // Saved inside a batch, as the save command does.
    FileWriteBatchScope batch;
    ref.GetDiagram()->SetName("Four");
    EXPECT_TRUE(ref.Save());
  }
  ref.GetDiagram()->SetName("Five");
  EXPECT_TRUE(ref.Save());
  EXPECT_EQ(boxes.Count(), 0u);
  // A new diagram whose file another program made meanwhile is not written over unasked.
  ClassDiagramRef fresh(&project, "appeared.qdm");
  fresh.CreateNewDiagram();
  WriteAsAnotherProgram(Proj("appeared.qdm"), "made by someone else");
  EXPECT_TRUE(fresh.Save());
  EXPECT_EQ(ChangedQuestions(boxes), 1u);
  EXPECT_EQ(ReadBytes(Proj("appeared.qdm")), "made by someone else");
}

TEST_F(OtherWriterTest, TheQuestionComesOnlyWhenTheBytesDifferAndOncePerBatch) {
  const std::string path = Proj("plain.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  int asked = 0;
  auto no = [&asked](const std::string&) {
    ++asked;
    return false;
  };
  auto yes = [&asked](const std::string&) {
    ++asked;
    return true;
  };
  EXPECT_EQ(WriteFileIfChanged(path, "old", false, no), WriteOutcome::Unchanged);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(WriteFileIfChanged(path, "new", false, no), WriteOutcome::Kept);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadBytes(path), "old");
  {
    FileWriteBatchScope batch;
    EXPECT_EQ(WriteFileIfChanged(path, "new", false, yes), WriteOutcome::Written);
    EXPECT_EQ(WriteFileIfChanged(path, "newer", false, no), WriteOutcome::Written);
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(ReadBytes(path), "newer");
}

// Names that address one file of the project directory: the project lists it once.
TEST_F(OtherWriterTest, ADiagramNeverTakesTheFileOfAListedDiagram) {
  ModelRepository project;
  project.SetFileName(Proj("bee.qdtprj"));
  ClassDiagramRef* bee = project.AddDiagramFile("Bee.qdm", true);
  ASSERT_NE(bee, nullptr);
  for (const char* other : {"../Bee.qdm", "sub/Bee.qdm", "..\\Bee.qdm", "./Bee.qdm"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(project.FindDiagramByFile(other), bee);
    auto ref = std::make_unique<ClassDiagramRef>(&project, other);
    EXPECT_FALSE(project.AddDiagram(ref.get()));
    EXPECT_EQ(project.AddDiagramFile(other, true), nullptr);
  }
  EXPECT_EQ(project.FindDiagramByFile("Bee2.qdm"), nullptr);
  EXPECT_EQ(project.GetDiagramFileNames(), std::vector<std::string>{"Bee.qdm"});
  // A file listed under an older name with a directory is not listed again by a refresh.
  ModelRepository old;
  old.SetFileName(Proj("old.qdtprj"));
  ASSERT_NE(old.AddDiagramFile("elsewhere/Bee.qdm", false), nullptr);
  EXPECT_EQ(old.RefreshDiagramList(), 0);
  EXPECT_EQ(old.GetDiagramFileNames(), std::vector<std::string>{"elsewhere/Bee.qdm"});
}

}  // namespace

namespace {
TEST_F(OtherWriterTest, AListNamingOneDiagramFileTwiceKeepsTheFirstReference) {
  ModelRepository written;
  written.SetFileName(Proj("twice.qdtprj"));
  ASSERT_NE(written.AddDiagramFile("Bee.qdm", true), nullptr);
  ASSERT_NE(written.AddDiagramFile("Cee.qdm", true), nullptr);
  ASSERT_NE(written.AddDiagramFile("Dee.qdm", true), nullptr);
  // A list written before names were checked: the second and third name the first's file.
  std::string bytes = written.BuildProjectBytes();
  for (const char* name : {"\"Cee.qdm\"", "\"Dee.qdm\""}) {
    std::size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, std::string(name).size(), name[1] == 'C' ? "\"../Bee.qdm\"" : "\"sub\\\\Bee.qdm\"");
  }
  std::unique_ptr<ModelRepository> read = ModelRepository::LoadProjectBytes(bytes, Proj("twice.qdtprj"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetDiagramFileNames(), std::vector<std::string>{"Bee.qdm"});
}
}  // namespace
