// A managed file whose comments hold typed text the writer had to make safe ("*/", "\u", "&#")
// compiles, and the import reads every description back as it was typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ImportTestUtil.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/projectseams/ProjectState.h"

TEST_F(ImportTest, DescriptionsMadeSafeInTheWrittenFileReadBackAsTyped) {
  const std::string classText = "Kept in C:\\users\\ada */ and \\u002a/\r\nsecond line &#47; ends in *";
  const std::string fieldText = "The size */ of C:\\users\\ada";
  const std::string methodText = "Goes \\\\u &#38;# */*";
  WriteFile("src/Note.java", "public class Note {\n  int size;\n  void go() {}\n}\n");
  boxes_->Script(MbAnswer::Yes);
  RunSpec("Note src notes UPA\n");
  CClass* note = FindClass("Note");
  ASSERT_NE(note, nullptr);
  ASSERT_EQ(note->GetDataMembers()->size(), 1u);
  ASSERT_EQ(note->GetMethods()->size(), 1u);
  // The diagram's name and analyst carry the same kinds of text, because the whole written file is
  // searched for backslash-u below.
  diagram_->SetName("Plan */ B \\u");
  diagram_->SetAnalyst("Ada */\nLovelace");
  note->SetDescription(classText);
  (*note->GetDataMembers())[0]->SetDescription(fieldText.c_str());
  (*note->GetMethods())[0]->SetDescription(methodText.c_str());
  // Written anew, so that the methods carry their descriptions too.
  std::filesystem::remove(dir_ + "/notes/Note.java");
  std::unique_ptr<ClassPE>(ClassPE::Create(note))->CreateFile();
  const std::string managed = ReadFile("notes/Note.java");
  ASSERT_NE(managed.find("class Note"), std::string::npos) << managed;
  // No backslash-u may remain anywhere in the managed file.
  EXPECT_EQ(managed.find("\\u"), std::string::npos) << managed;
  std::filesystem::create_directories(dir_ + "/classes");
  // The managed file must compile, which shows that no comment ended early.
  EXPECT_EQ(Javac({dir_ + "/notes/Note.java"}, dir_ + "/classes"), 0) << managed;

  // A second project imports the managed file as its source.
  WriteFile("again/src/Note.java", managed);
  // The import runs from a second project directory, so its outputs do not touch the first one's
  // files. The descriptions it reads must equal the typed text exactly.
  ASSERT_EQ(chdir((dir_ + "/again").c_str()), 0);
  slate_.Clear();
  auto second = std::make_unique<ClassDiagram>();
  SetCurrentClassDiagram(second.get());
  boxes_->Script(MbAnswer::Yes);
  RunSpec("Note src notes UPA\n");
  CClass* again = nullptr;
  for (Icon* icon : *second->GetIcons())
    if (auto* c = dynamic_cast<CClass*>(icon); c && c->GetNameText() == "Note") again = c;
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetDescription(), classText);
  ASSERT_EQ(again->GetDataMembers()->size(), 1u);
  EXPECT_EQ(std::string((*again->GetDataMembers())[0]->GetDescription()), fieldText);
  ASSERT_EQ(again->GetMethods()->size(), 1u);
  EXPECT_EQ(std::string((*again->GetMethods())[0]->GetDescription()), methodText);
  slate_.Clear();
  SetCurrentClassDiagram(diagram_.get());
}
