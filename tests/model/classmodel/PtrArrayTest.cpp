// The pointer array: ownership, and its stream form in both encodings.
#include <gtest/gtest.h>

#include <memory>

#include "model/classmodel/PtrArrayStream.h"
#include "tests/model/classmodel/ClassModelTestUtil.h"
#include "zeps/ClassRegistry.h"

namespace {

// Counts live Item objects: each constructor adds one and the destructor takes one away. It is
// reset in SetUp, so a test can see which elements an array deleted.
int liveItems = 0;

class Item : public Pobject {
public:
  static constexpr int16_t kClassId = 30601;
  explicit Item(int v = 0) : value(v) { ++liveItems; }
  // The stream constructor delegates to the default one, so items made by the reader are counted
  // too; Read then fills in value.
  explicit Item(ObjInputStream*) : Item() {}
  ~Item() override { --liveItems; }
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Item"; }
  void Write(ObjOutputStream& out) override { out << value; }
  Pobject* Read(ObjInputStream& in) override {
    in >> value;
    return this;
  }
  int32_t value;
};

// Holds one array and streams it; the array is made by the reader when it is missing.
class Holder : public Pobject {
public:
  static constexpr int16_t kClassId = 30602;
  Holder() = default;
  explicit Holder(ObjInputStream*) {}
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Holder"; }
  void Write(ObjOutputStream& out) override { WritePointerArray(out, items); }
  Pobject* Read(ObjInputStream& in) override {
    ReadPointerArray(in, items, true);
    return this;
  }
  // Stays null unless a test or the reader sets it.
  std::unique_ptr<PtrArray<Item>> items;
};

class PtrArrays : public ClassModelTest {
protected:
  void SetUp() override {
    ClassModelTest::SetUp();
    // Registration gives the reader a factory for each class id. liveItems is zeroed after the
    // base SetUp, so nothing made earlier is counted.
    RegisterPersistentClass(Item::kClassId, &MakePersistent<Item>);
    RegisterPersistentClass(Holder::kClassId, &MakePersistent<Holder>);
    liveItems = 0;
  }
};

TEST_F(PtrArrays, OwnershipDecidesWhetherFlushDeletes) {
  Item a, b;
  {
    PtrArray<Item> borrowed(3, 3, false);
    borrowed.Add(&a);
    borrowed.Add(&b);
    // The borrowed array does not own its elements, so Flush empties it without deleting a or b.
    borrowed.Flush();
    EXPECT_TRUE(borrowed.IsEmpty());
  }
  EXPECT_EQ(liveItems, 2);
  Item* kept = new Item(2);
  {
    PtrArray<Item> owned(3, 3, true);
    auto* c = new Item(1);
    owned.Add(c);
    owned.Add(kept);
    owned.Add(c);  // listed twice: still deleted once
    // Find answers the first position of an element listed more than once.
    EXPECT_EQ(owned.Find(c), 0);
    EXPECT_TRUE(owned.Detach(kept));  // the caller owns it from now on
    EXPECT_EQ(owned.size(), 2u);
    // Four are alive here: a, b, kept and c. Leaving the scope deletes only c, which leaves 3.
    EXPECT_EQ(liveItems, 4);
  }
  EXPECT_EQ(liveItems, 3);
  EXPECT_EQ(kept->value, 2);
  delete kept;
}

TEST_F(PtrArrays, DestroyDeletesOnlyWhenOwning) {
  PtrArray<Item> owned;
  auto* x = new Item(7);
  owned.Add(x);
  // A default-constructed array owns its elements, so Destroy deletes x. The second call fails
  // because x is no longer listed.
  EXPECT_TRUE(owned.Destroy(x));
  EXPECT_EQ(liveItems, 0);
  EXPECT_FALSE(owned.Destroy(x));
}

TEST_F(PtrArrays, StreamFormIsBracesInTextAndACountInBinary) {
  for (int n : {0, 2}) {
    Holder h;
    h.items = std::make_unique<PtrArray<Item>>();
    for (int i = 0; i < n; ++i) h.items->Add(new Item(0x11223344 + i));
    // The same record laid out by hand: text braces with nothing else, binary count first.
    HandRecord textLayout(Holder::kClassId, "Holder", [&](ObjOutputStream& out) {
      out.WriteBrace(true);
      for (Item* item : *h.items) out.WriteObject(item);
      out.WriteBrace(false);
    });
    HandRecord binaryLayout(Holder::kClassId, "Holder", [&](ObjOutputStream& out) {
      out << static_cast<uint16_t>(n);
      for (Item* item : *h.items) out.WriteObject(item);
    });
    // The text form wraps the objects in braces with nothing else, and the binary form puts a
    // 16-bit count first. This holds both for no items and for two.
    EXPECT_EQ(WriteRoots({&h}, true), WriteRoots({&textLayout}, true)) << n;
    EXPECT_EQ(WriteRoots({&h}, false), WriteRoots({&binaryLayout}, false)) << n;
  }
  // A missing array streams as an empty one.
  Holder none;
  Holder empty;
  empty.items = std::make_unique<PtrArray<Item>>();
  EXPECT_EQ(WriteRoots({&none}, true), WriteRoots({&empty}, true));
  EXPECT_EQ(WriteRoots({&none}, false), WriteRoots({&empty}, false));
  std::string binary = WriteRoots({&none}, false);
  // The binary record of a missing array ends in the 16-bit zero count of an empty list.
  EXPECT_EQ(binary.substr(binary.size() - 2), std::string("\x00\x00", 2));
}

TEST_F(PtrArrays, RoundTripInBothFormsMakesTheMissingArray) {
  for (bool text : {false, true}) {
    Holder h;
    h.items = std::make_unique<PtrArray<Item>>();
    for (int i = 0; i < 5; ++i) h.items->Add(new Item(i * 10));
    // Reading back must give an owning array with the five values in order, and writing it again
    // must reproduce the same bytes.
    std::string bytes = WriteRoots({&h}, text);
    auto back = ReadRoot<Holder>(bytes, text);
    ASSERT_TRUE(back) << text;
    ASSERT_NE(back->items, nullptr);
    EXPECT_TRUE(back->items->OwnsElements());
    ASSERT_EQ(back->items->size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ((*back->items)[i]->value, i * 10);
    EXPECT_EQ(WriteRoots({back.get()}, text), bytes);
  }
}

TEST_F(PtrArrays, NullEntriesAreSkippedAndAnEmptyListMakesNoArray) {
  for (bool text : {false, true}) {
    HandRecord rec(Holder::kClassId, "Holder", [&](ObjOutputStream& out) {
      if (out.IsText())
        out.WriteBrace(true);
      else
        out << static_cast<uint16_t>(2);
      // The null entry is counted in the binary count of 2, yet the reader skips it, so only the
      // item with value 9 is left.
      out.WriteObject(nullptr);
      Item item(9);
      out.WriteObject(&item);
      if (out.IsText()) out.WriteBrace(false);
    });
    auto back = ReadRoot<Holder>(WriteRoots({&rec}, text), text);
    ASSERT_TRUE(back && back->items);
    ASSERT_EQ(back->items->size(), 1u);
    EXPECT_EQ((*back->items)[0]->value, 9);

    HandRecord none(Holder::kClassId, "Holder", [](ObjOutputStream& out) { WritePointerArray<Item>(out, nullptr); });
    auto empty = ReadRoot<Holder>(WriteRoots({&none}, text), text);
    ASSERT_TRUE(empty);
    // A list with no entries leaves items null, even though Read lets the reader create the array.
    EXPECT_EQ(empty->items, nullptr);
  }
}

TEST_F(PtrArrays, DamagedListsEndTheReadWithAnException) {
  // One object listed twice in an owning list would be deleted twice.
  for (bool text : {false, true}) {
    Item shared(1);
    HandRecord twice(Holder::kClassId, "Holder", [&](ObjOutputStream& out) {
      if (out.IsText())
        out.WriteBrace(true);
      else
        out << static_cast<uint16_t>(2);
      out.WriteObject(&shared);
      out.WriteObject(&shared);
      if (out.IsText()) out.WriteBrace(false);
    });
    // Reading a list that names the same object twice must end in an exception in both forms.
    EXPECT_TRUE(ReadThrows(WriteRoots({&twice}, text), text)) << text;
  }
  // A count larger than the entries that follow; a text list without its closing brace.
  HandRecord shortList(Holder::kClassId, "Holder", [](ObjOutputStream& out) { out << static_cast<uint16_t>(40000); });
  // A count of 40000 with no entries after it runs past the record, so the read throws.
  EXPECT_TRUE(ReadThrows(WriteRoots({&shortList}, false), false));
  HandRecord unclosed(Holder::kClassId, "Holder", [](ObjOutputStream& out) {
    out.WriteBrace(true);
    Item item(2);
    out.WriteObject(&item);
  });
  EXPECT_TRUE(ReadThrows(WriteRoots({&unclosed}, true), true));
  // A text record that starts with a number where the opening brace should be also throws.
  HandRecord noBrace(Holder::kClassId, "Holder", [](ObjOutputStream& out) { out << static_cast<int32_t>(5); });
  EXPECT_TRUE(ReadThrows(WriteRoots({&noBrace}, true), true));
}

}  // namespace
