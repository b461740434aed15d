// The class lookup by name of the slate and the import: the first class of a name wins, and the
// index follows the icon list as it grows, shrinks and changes under it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/classmodel/CClass.h"
#include "model/projectseams/ClassIconIndex.h"

namespace {

// Makes classes of a name and keeps them for the test's length.
struct Classes {
  CClass* operator()(const char* name) {
    owned.push_back(std::make_unique<CClass>(nullptr, name, Rect{0, 0, 10, 10}));
    return owned.back().get();
  }
  std::vector<std::unique_ptr<CClass>> owned;
};

TEST(ClassIconIndexTest, FindsTheFirstClassOfANameAsTheListChanges) {
  Classes make;
  CClass* a1 = make("A");
  CClass* b = make("B");
  CClass* a2 = make("A");
  std::vector<Icon*> icons{a1, b, a2};
  ClassIconIndex index;
  EXPECT_EQ(index.Find(icons, "A"), a1);
  EXPECT_EQ(index.Find(icons, "B"), b);
  EXPECT_EQ(index.Find(icons, "C"), nullptr);

  CClass* c = make("C");
  icons.push_back(c);  // grown: the new class is found
  EXPECT_EQ(index.Find(icons, "C"), c);

  icons.erase(icons.begin());  // the first A gone: the next one of that name answers
  EXPECT_EQ(index.Find(icons, "A"), a2);
  EXPECT_EQ(index.Find(icons, "C"), c);

  icons[0] = make("D");  // replaced in place, same length
  EXPECT_EQ(index.Find(icons, "B"), nullptr);
  EXPECT_EQ(index.Find(icons, "D"), icons[0]);

  // Renamed: found by the new name only; of two classes of a name the first still answers.
  ASSERT_EQ(index.Find(icons, "A"), a2);
  a2->SetName("Ay");
  EXPECT_EQ(index.Find(icons, "Ay"), a2);
  EXPECT_EQ(index.Find(icons, "A"), nullptr);
  c->SetName("Ay");
  EXPECT_EQ(index.Find(icons, "Ay"), a2);
  EXPECT_EQ(index.Find(icons, "C"), nullptr);
  a2->SetName("Z");
  EXPECT_EQ(index.Find(icons, "Ay"), c);

  std::vector<Icon*> other{b};  // another list: its own classes
  EXPECT_EQ(index.Find(other, "B"), b);
  EXPECT_EQ(index.Find(other, "A"), nullptr);
}

// Classes of different packages may share a name: every one of them is answered, in the list's
// order, as the list and the names change.
TEST(ClassIconIndexTest, AnswersEveryClassOfANameInTheListsOrder) {
  Classes make;
  CClass* a1 = make("Ser");
  CClass* b = make("B");
  CClass* a2 = make("Ser");
  std::vector<Icon*> icons{a1, b, a2};
  ClassIconIndex index;
  EXPECT_EQ(index.FindAll(icons, "Ser"), (std::vector<CClass*>{a1, a2}));
  CClass* a3 = make("Ser");
  icons.push_back(a3);
  EXPECT_EQ(index.FindAll(icons, "Ser"), (std::vector<CClass*>{a1, a2, a3}));
  icons.erase(icons.begin());
  EXPECT_EQ(index.FindAll(icons, "Ser"), (std::vector<CClass*>{a2, a3}));
  a2->SetName("Other");
  EXPECT_EQ(index.FindAll(icons, "Ser"), (std::vector<CClass*>{a3}));
  EXPECT_TRUE(index.FindAll(icons, "None").empty());
}

}  // namespace
