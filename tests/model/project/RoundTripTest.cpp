// A project of three diagrams with 200 classes, members and annotations, saved in both forms,
// read back into a fresh project and saved again: every file keeps its bytes.
#include "ProjectTestSupport.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"

namespace {

class RoundTripTest : public ProjectTest {};

TEST_F(RoundTripTest, ProjectSavedReloadedAndSavedAgainIsByteIdentical) {
  // Mixed-case extensions; IsBinaryDiagramPath chooses each file's form from its name.
  const char* files[] = {"model.qdm", "View.QDW", "infra.qdw"};
  std::map<std::string, std::string> saved;
  {
    ModelRepository p;
    p.SetFileName(Proj("round.qdtprj"));
    p.SetDefaultPackage("com.round");
    int made = 0;
    for (int i = 0; i < 3; ++i) {
      ClassDiagramRef* ref = p.AddDiagramFile(files[i], true);
      ASSERT_NE(ref, nullptr);
      ref->SetCategory(i == 0 ? "MODEL" : "VIEWG");
      auto* d = static_cast<ClassDiagram*>(ref->GetDiagram());
      d->SetName(std::string("Diagram ") + files[i]);
      d->SetDescription("line one\nline two");
      // 67 + 67 + 66 gives the 200 classes checked after the loop.
      int count = i == 2 ? 66 : 67;
      for (int c = 0; c < count; ++c, ++made) {
        // Packages p0 to p4 by c % 5, with 3 to 6 members each by c % 4.
        AddClass(*d, "com.round.p" + std::to_string(c % 5), "C" + std::to_string(made), 3 + c % 4);
        // c = 0, 20, 40 and 60 add four annotations to each diagram.
        if (c % 20 == 0) d->AddIcon(new Annotation(nullptr, nullptr, ("note " + std::to_string(c)).c_str()));
      }
      ASSERT_TRUE(ref->Save());
      // After the save, the reference takes its name from the diagram.
      ref->SyncNameFromDiagram();
    }
    ASSERT_EQ(made, 200);
    ASSERT_TRUE(p.Save());
  }
  saved["round.qdtprj"] = ReadBytes(Proj("round.qdtprj"));
  for (const char* f : files) saved[f] = ReadBytes(Proj(f));

  std::unique_ptr<ModelRepository> back(ModelRepository::LoadProjectFile(Proj("round.qdtprj")));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetDiagramCount(), 3);
  int classes = 0;
  for (DiagramRef* ref : *back->GetDiagrams()) {
    auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
    ASSERT_NE(classRef, nullptr);
    ASSERT_NE(classRef->Load(), nullptr) << classRef->GetFileName();
    for (Icon* icon : *classRef->GetDiagram()->GetIcons()) classes += dynamic_cast<CClass*>(icon) != nullptr;
    // The file is written from the loaded diagram, even if the content is unchanged.
    std::string again = BuildDiagramBytes(*classRef->GetClassDiagram(), !IsBinaryDiagramPath(ref->GetFileName()));
    EXPECT_EQ(again, saved[ref->GetFileName()]) << ref->GetFileName();
    const int64_t before = ModTime(Proj(ref->GetFileName()));
    EXPECT_TRUE(classRef->Save());
    // Saving bytes equal to the file's leaves its modification time unchanged.
    EXPECT_EQ(ModTime(Proj(ref->GetFileName())), before);
  }
  EXPECT_EQ(classes, 200);
  // The project file also rebuilds to its saved bytes before the final save compares every file.
  EXPECT_EQ(back->BuildProjectBytes(), saved["round.qdtprj"]);
  EXPECT_TRUE(back->Save());
  for (const auto& [file, bytes] : saved) EXPECT_EQ(ReadBytes(Proj(file)), bytes) << file;
}

}  // namespace
