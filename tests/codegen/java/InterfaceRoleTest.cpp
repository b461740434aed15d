// An interface that a diagram file shows holding an association role (drawn while it was still a
// class, say): its Java file declares neither the role's field nor its access methods, while the
// class at the other end keeps its own role with them, and both files compile together.
#include "codegen/persist/PersistTestSupport.h"
#include "model/classmodel/Relationship.h"
#include "model/project/DiagramFile.h"

namespace {

// The mapping files the file's generator writes beside the Java files go below the test's own
// directory too.
using InterfaceRoleTest = persist_test::PersistDiagramTest;

CClass* FindClass(ClassDiagram& diagram, const std::string& name) {
  for (Icon* icon : *diagram.GetIcons())
    if (auto* cls = dynamic_cast<CClass*>(icon); cls != nullptr && cls->GetNameText() == name) return cls;
  return nullptr;
}

}  // namespace

TEST_F(InterfaceRoleTest, AnInterfaceFromAFileDeclaresNoRoleAndItsJavaCompiles) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  int run = 0;
  for (const char* ext : {".qdm", ".qdw"}) {
    SCOPED_TRACE(ext);
    const bool text = ext == std::string(".qdm");
    DiagramReadResult read = ReadDiagramBytes(
        ReadBytes(std::string(TESSARY_TEST_DATA) + "/roles/diagram-interface-holds-role" + ext), text, "roles");
    ASSERT_EQ(read.status, DiagramReadStatus::Loaded) << read.why;
    SetCurrentClassDiagram(read.diagram.get());
    CClass* assembly = FindClass(*read.diagram, "Assembly");
    CClass* part = FindClass(*read.diagram, "Part");
    ASSERT_TRUE(assembly != nullptr && part != nullptr);
    ASSERT_TRUE(assembly->IsInterface());
    // The file holds the role at the interface as it was drawn: navigable, named, with code.
    ASSERT_EQ(FieldNamesOf(*assembly), std::set<std::string>{"parts"});
    ASSERT_EQ(FieldNamesOf(*part), std::set<std::string>{"assembly"});

    for (CClass* c : {assembly, part}) ASSERT_EQ(Generate(c, true), 0) << c->GetNameText();
    const std::string iface = FileText(assembly);
    EXPECT_NE(iface.find("interface Assembly"), std::string::npos) << iface;
    EXPECT_EQ(iface.find("parts"), std::string::npos) << iface;
    EXPECT_EQ(iface.find("Parts"), std::string::npos) << iface;
    // The class keeps what a class gets: the field and its access methods.
    const std::string cls = FileText(part);
    EXPECT_NE(cls.find("Assembly assembly;"), std::string::npos) << cls;
    EXPECT_NE(cls.find("public Assembly getAssembly() { return assembly; }"), std::string::npos) << cls;

    const std::string out = project.dir + "/classes" + std::to_string(run++);
    std::filesystem::create_directories(out);
    EXPECT_EQ(Javac({PathOf(assembly), PathOf(part)}, out), 0) << iface << "\n" << cls;
    for (CClass* c : {assembly, part}) std::filesystem::remove(PathOf(c));
    SetCurrentClassDiagram(nullptr);
  }
}

