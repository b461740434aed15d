// The headless slate makes inheritance links for the extends and implements clauses and puts
// them on the current diagram; the managed file keeps the clauses through them.
#include "ImportTestUtil.h"

#include "codegen/seams/CodegenServices.h"
#include "codegen/import/ImportServices.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/ModelHeadless.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"

TEST_F(ImportTest, BasesAndInterfacesBecomeInheritanceLinksOnTheDiagram) {
  modelSeams_->slate = HeadlessModelServices().slate;  // the headless slate, not the recording fake
  WriteFile("src/Circle.java",
            "package shapes;\n\npublic class Circle extends Shape implements java.io.Serializable {\n"
            "  int r;\n}\n");
  boxes_->Script(MbAnswer::Yes);  // create the destination directory
  RunSpec("Circle src shapes U\n");

  CClass* circle = FindClass("Circle");
  CClass* shape = FindClass("Shape");
  CClass* serializable = FindClass("Serializable");
  ASSERT_TRUE(circle && shape && serializable);
  ASSERT_EQ(circle->GetBaseLinks()->size(), 2u);
  auto* toShape = dynamic_cast<BaseClassRef*>(circle->GetBaseLinks()->At(0));
  auto* toSerializable = dynamic_cast<BaseClassRef*>(circle->GetBaseLinks()->At(1));
  ASSERT_TRUE(toShape && toSerializable);
  EXPECT_EQ(toShape->GetBaseClass(), shape);
  EXPECT_EQ(toSerializable->GetBaseClass(), serializable);
  EXPECT_EQ(toSerializable->GetBaseIndex(), 1);
  EXPECT_EQ(toShape->GetPenStyle(), 0);
  EXPECT_EQ(toSerializable->GetPenStyle(), 1);
  EXPECT_TRUE(diagram_->GetIcons()->HasMember(toShape));
  EXPECT_TRUE(diagram_->GetIcons()->HasMember(toSerializable));
  const std::string text = ReadFile("shapes/Circle.java");
  EXPECT_NE(text.find("class Circle extends Shape implements Serializable"), std::string::npos) << text;
}
