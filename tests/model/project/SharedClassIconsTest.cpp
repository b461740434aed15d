// The managing icons of one class on several diagrams: an icon takes another's members as copies of
// its own, and a diagram read in takes the class as an icon in memory holds it.
#include "ProjectTestSupport.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/SharedClassIcons.h"

namespace {

std::vector<std::string> MemberNames(const CClass& cls) {
  std::vector<std::string> names;
  for (Data* d : *cls.GetDataMembers()) names.push_back(d->GetName());
  for (Function* f : *cls.GetMethods()) names.push_back(std::string(f->GetName()) + "()");
  return names;
}

class SharedClassIconsTest : public ProjectTest {};

TEST_F(SharedClassIconsTest, AnIconTakesCopiesOfAnotherIconsMembersAndDeclaration) {
  ClassDiagram first, second;
  CClass* from = AddClass(first, "org\\lend", "Book", 3);
  from->SetModifierKind(kModifierAbstract);
  from->SetDescription("A book");
  from->SetFlags(static_cast<uint16_t>(from->GetFlags() | kClassFlagTemplate));
  from->SetTemplateParameters("T extends Number");
  CClass* to = AddClass(second, "org.lend", "Book", 0);
  to->SetDataListSelection(5);

  ASSERT_TRUE(IsSameManagedClass(*from, *to));
  EXPECT_TRUE(TakeClassContents(*to, *from));
  EXPECT_EQ(MemberNames(*to), MemberNames(*from));
  for (std::size_t i = 0; i < to->GetDataMembers()->size(); ++i) {
    EXPECT_NE((*to->GetDataMembers())[i], (*from->GetDataMembers())[i]);
    EXPECT_EQ((*to->GetDataMembers())[i]->GetOwnerClass(), to);
  }
  for (std::size_t i = 0; i < to->GetMethods()->size(); ++i) {
    EXPECT_NE((*to->GetMethods())[i], (*from->GetMethods())[i]);
    EXPECT_EQ((*to->GetMethods())[i]->GetOwnerClass(), to);
  }
  EXPECT_EQ(to->GetModifierKind(), kModifierAbstract);
  EXPECT_EQ(to->GetDescription(), "A book");
  EXPECT_TRUE(to->IsTemplate());
  EXPECT_EQ(to->GetTemplateParameters(), "T extends Number");
  EXPECT_LT(to->GetDataListSelection(), static_cast<int>(to->GetDataMembers()->size()));
  // Alike now: nothing more to take.
  EXPECT_FALSE(TakeClassContents(*to, *from));

  // The copies are the taking icon's own: changed or dropped there, the giving icon keeps its own.
  (*to->GetDataMembers())[0]->SetName("renamed");
  to->GetMethods()->Flush();
  EXPECT_EQ(MemberNames(*from), (std::vector<std::string>{"field0", "field2", "get1()"}));
  EXPECT_TRUE(TakeClassContents(*to, *from));
  EXPECT_EQ(MemberNames(*to), MemberNames(*from));
}

TEST_F(SharedClassIconsTest, ADiagramReadInTakesTheClassAsAnIconInMemoryHoldsIt) {
  ModelRepository project;
  project.SetFileName(Proj("shared.qdtprj"));
  ClassDiagramRef* one = project.AddDiagramFile("one.qdm", true);
  ClassDiagramRef* two = project.AddDiagramFile("two.qdm", true);
  CClass* current = AddClass(*one->GetClassDiagram(), "p", "Book", 2);
  // On two: the same class, saved before it changed on one; a non-managing icon of it; and a
  // class of that name in another package.
  AddClass(*two->GetClassDiagram(), "p", "Book", 2);
  AddClass(*two->GetClassDiagram(), "p", "Book", 1)->SetLibraryClass(true);
  AddClass(*two->GetClassDiagram(), "q", "Book", 1);
  ASSERT_TRUE(one->Save());
  ASSERT_TRUE(two->Save());
  two->Unload();
  current->AddDataMember(new Data(current, "String", "title", "", false, false, 1, ""));

  auto* read = static_cast<ClassDiagram*>(two->Load());
  ASSERT_NE(read, nullptr);
  std::vector<std::vector<std::string>> held;
  for (Icon* icon : *read->GetIcons())
    if (auto* cls = dynamic_cast<CClass*>(icon)) held.push_back(MemberNames(*cls));
  const std::vector<std::vector<std::string>> expected = {
      {"field0", "title", "get1()"}, {"field0"}, {"field0"}};
  EXPECT_EQ(held, expected);
}

}  // namespace
