// "Synchronize all" over a project whose diagram writes Hibernate mapping files: one mapping
// file that cannot be written is left out, every other file of the run is written, and the run
// reports the one it skipped once, at its end.
#include <fstream>
#include <memory>

#include "codegen/persist/PackageMetaData.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/ProjectTestSupport.h"
#include "model/project/ProjectVisitors.h"
#include "platform/StringTable.h"

namespace {

class SynchronizeWritesTest : public ProjectTest {
protected:
  SynchronizeWritesTest() {
    std::string strings;
    ReadWholeFile(std::string(TESSARY_TEST_DATA) + "/../../resources/strings.txt", strings);
    LoadStringTableFromBytes(strings);
    seams->code = &services;
    project.SetFileName(Proj("m.qdtprj"));
    GetProjectController().SetCurrentProject(&project, std::string(), false);
    ClassDiagramRef* ref = project.AddDiagramFile("one.qdm", true);
    auto* diagram = static_cast<ClassDiagram*>(ref->GetDiagram());
    diagram->SetGenerator(std::make_unique<OODBGen_POET>());
    for (const char* name : {"Account", "Customer", "Invoice"}) {
      classes.push_back(AddClass(*diagram, "bank", name, 2));
      classes.back()->SetPersistent(true);
    }
    EXPECT_TRUE(ref->Save());
    std::filesystem::create_directories(Proj("bank"));
  }

  PersistenceCodeServices services;
  ModelRepository project;
  std::vector<CClass*> classes;  // owned by the diagram
};

}  // namespace

TEST_F(SynchronizeWritesTest, AReadOnlyMappingFileIsSkippedAndEveryOtherFileWritten) {
  // A first run writes every file; then every class gains a member.
  project.SynchronizeAll();
  for (CClass* cls : classes) cls->AddDataMember(new Data(cls, "int", "added", "new", false, false, 1, "0"));
  const std::string blocked = Proj("bank/Customer.hbm.xml");
  { std::ofstream(blocked) << "old"; }
  ReadOnlyGuard readOnly(blocked);
  if (!readOnly.Ok()) GTEST_SKIP() << "no way to make a file read only here";
  boxes.Clear();
  project.SynchronizeAll();
  for (const char* name : {"Account", "Customer", "Invoice"}) {
    SCOPED_TRACE(name);
    const std::string java = ReadBytes(Proj(std::string("bank/") + name + ".java"));
    EXPECT_NE(java.find("class " + std::string(name)), std::string::npos);
    EXPECT_NE(java.find("int added"), std::string::npos);
  }
  EXPECT_NE(ReadBytes(Proj("bank/Account.hbm.xml")).find("<property name=\"added\""), std::string::npos);
  EXPECT_NE(ReadBytes(Proj("bank/Invoice.hbm.xml")).find("<property name=\"added\""), std::string::npos);
  EXPECT_EQ(ReadBytes(blocked), "old");
  // One report, at the end, naming the file; no prompt to make it writeable.
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_NE(boxes.Last().text.find(blocked), std::string::npos) << boxes.Last().text;
  EXPECT_EQ(boxes.Last().text.find("Click OK when the file is writeable"), std::string::npos);
}
