// Icon: record, attachment, hit tests, handles, moves, drag feedback, ownership; IconManager.
#include <gtest/gtest.h>

#include "model/elements/ContextMenu.h"
#include "model/elements/Icon.h"
#include "model/elements/TextBase.h"
#include "platform/MessageBox.h"
#include "tests/model/elements/ElementFakes.h"
#include "zeps/ZepsException.h"

namespace {

// The fixture adds nothing of its own; through ElementTest each test starts with the model classes
// registered, an empty selection and drag state, and the fixed measurer and scripted editor
// installed, and ends with that state cleared again.
class IconTest : public ElementTest {};

// The boolean parameter picks the stream form: true for the text form and false for the binary
// form. Each record test below runs once in each form.
class IconRecord : public ElementTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IconRecord, RectWithoutChildrenIsWrittenAndReadBackByteExact) {
  const bool text = GetParam();
  Icon icon(nullptr, nullptr);
  icon.SetRect(Rect{1, 2, 3, 4});
  // A stream with nothing written holds only its header. Comparing it with the full stream lets
  // the test cut the icon's own record off the front, and the assertion below checks that writing
  // a record leaves the header unchanged.
  const std::string header = StreamBytes(text, [](ObjOutputStream&) {});
  const std::string full = StreamBytes(text, [&](ObjOutputStream& out) { icon.Write(out); });
  ASSERT_EQ(full.substr(0, header.size()), header);
  const std::string record = full.substr(header.size());
  if (text) {
    EXPECT_EQ(record, "/Location/ 00000001 00000002 00000003 00000004 \r\n{\r\n}\r\n");
  } else {
    // These are the four coordinates 1 to 4 as big-endian 32-bit values followed by two zero
    // bytes. The length 18 must be passed because the literal contains NUL characters, and a plain
    // C string would stop at the first one.
    EXPECT_EQ(record, std::string("\0\0\0\1\0\0\0\2\0\0\0\3\0\0\0\4\0\0", 18));
  }

  auto in = OpenStream(full, text);
  ASSERT_TRUE(in->IsValid());
  // Building from the stream and then calling Read is the same pairing FakeAnchor uses. The final
  // check rewrites what was read, and it must match the first stream byte for byte.
  Icon back(in.get());
  back.Read(*in);
  EXPECT_EQ(back.RectValue(), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(back.GetChildCount(), 0);
  EXPECT_EQ(StreamBytes(text, [&](ObjOutputStream& out) { back.Write(out); }), full);
}

TEST_P(IconRecord, ChildrenRoundTripAsObjectsAndGetTheirParent) {
  const bool text = GetParam();
  Icon root(nullptr, nullptr);
  root.SetRect(Rect{0, 0, 100, 100});
  // The parent is given to the constructor and the child is also added with AddChild. Only the
  // child list goes into the record, so after reading, the parent pointers checked below must be
  // set again by the reader.
  auto* child = new Annotation(nullptr, &root, "note");
  child->SetRect(Rect{10, 10, 50, 40});
  root.AddChild(child);
  auto* plain = new Icon(nullptr, &root);
  root.AddChild(plain);

  // WriteObject writes the object together with its class, unlike Write, so ReadObjectAs can
  // rebuild each child as its own type. The dynamic_cast below relies on this to get back an
  // Annotation.
  const std::string bytes = StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(&root); });
  auto in = OpenStream(bytes, text);
  std::unique_ptr<Icon> back(in->ReadObjectAs<Icon>());
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetChildCount(), 2);
  auto* note = dynamic_cast<Annotation*>(back->GetChildren()[0]);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetText(), "note");
  EXPECT_EQ(note->RectValue(), (Rect{10, 10, 50, 40}));
  EXPECT_EQ(note->GetParent(), back.get());
  EXPECT_EQ(back->GetChildren()[1]->GetParent(), back.get());
  EXPECT_EQ(StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(back.get()); }), bytes);
}

TEST_P(IconRecord, DamagedRecordsThrowInsteadOfCrashing) {
  const bool text = GetParam();
  Icon root(nullptr, nullptr);
  root.AddChild(new Icon(nullptr, &root));
  const std::string bytes = StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(&root); });
  const std::string header = StreamBytes(text, [](ObjOutputStream&) {});
  // The stream is truncated at every third length, starting one byte past the header. Each cut
  // must either read or throw ZepsException, and anything else ends the test.
  for (std::size_t cut = header.size() + 1; cut < bytes.size(); cut += 3) {
    auto in = OpenStream(bytes.substr(0, cut), text);
    // A failed read: the stream frees what it made.
    try {
      // Deleting a null result does nothing, so a truncated read that returns nothing without
      // throwing also passes.
      delete in->ReadObject();
    } catch (const ZepsException&) {}
  }
  // Only the binary form gets a hand-built record, because its bytes are assembled directly here.
  if (!text) {
    // A child count far beyond the data.
    std::string bad = header;
    bad += std::string("\x01\x00\x13", 3) + std::string(16, '\0') + "\xff\xff";
    auto in = OpenStream(bad, false);
    // The delete sits inside EXPECT_THROW, so an object that is returned without an exception is
    // still freed.
    EXPECT_THROW(delete in->ReadObject(), ZepsException);
  }
}

// The name generator labels the instances Binary and Text instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothForms, IconRecord, ::testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "Text" : "Binary"; });

TEST_F(IconTest, ACycleOfChildReferencesIsNotOwnedTwice) {
  // Binary: an icon whose child list names the icon itself (reference 0).
  const std::string header = StreamBytes(false, [](ObjOutputStream&) {});
  std::string bytes =
      header + std::string("\x01\x00\x13", 3) + std::string(16, '\0') + std::string("\x00\x01\x02\x00\x00\x00\x00", 7);
  auto in = OpenStream(bytes, false);
  // The icon must come back without itself among its children. Otherwise it would own itself, and
  // freeing it would free it twice.
  std::unique_ptr<Icon> icon(in->ReadObjectAs<Icon>());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetChildCount(), 0);
}

TEST_F(IconTest, AttachAndDetachKeepOneEntryOnEachSide) {
  Icon a(nullptr, nullptr), b(nullptr, nullptr);
  // A single Attach call records the link on both sides, and Detach removes both entries.
  a.Attach(&b);
  EXPECT_EQ(a.GetAttachedCount(), 1);
  EXPECT_EQ(b.GetAttachedCount(), 1);
  EXPECT_EQ(a.GetAttached(0), &b);
  EXPECT_EQ(b.GetAttached(0), &a);
  a.Detach(&b);
  EXPECT_EQ(a.GetAttachedCount(), 0);
  EXPECT_EQ(b.GetAttachedCount(), 0);
  a.Attach(&b);
  MessageBoxRecorder boxes;
  // Detaching null is refused. The recorder captures the error box, and the existing link is kept.
  a.Detach(nullptr);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "#Err: Invalid Im");
  EXPECT_EQ(a.GetAttachedCount(), 1);
}

TEST_F(IconTest, HitTestAnswersTheDirectChildAndSkipsHiddenIcons) {
  auto parent = std::make_unique<Icon>(nullptr, nullptr);
  parent->SetRect(Rect{0, 0, 100, 100});
  auto* child = new Icon(nullptr, parent.get());
  child->SetRect(Rect{200, 200, 300, 300});
  parent->AddChild(child);
  auto* grandchild = new Icon(nullptr, child);
  grandchild->SetRect(Rect{400, 400, 410, 410});
  child->AddChild(grandchild);

  // The point (405, 405) lies inside only the grandchild, yet the answer is child, the direct
  // child whose subtree was hit. The point (250, 250) lies in child itself, and (150, 150) lies in
  // none of the rectangles.
  EXPECT_EQ(parent->HitTest(405, 405), child);
  EXPECT_EQ(parent->HitTest(250, 250), child);
  EXPECT_EQ(parent->HitTest(50, 50), parent.get());
  EXPECT_EQ(parent->HitTest(150, 150), nullptr);
  EXPECT_EQ(parent->HitTest(100, 50), nullptr);  // right edge is outside

  child->SetVisible(0);
  // Hiding child also hides its grandchild from the hit test.
  EXPECT_EQ(parent->HitTest(405, 405), nullptr);
  EXPECT_EQ(parent->HitTest(250, 250), nullptr);
  parent->SetVisible(0);
  EXPECT_EQ(parent->HitTest(50, 50), nullptr);
}

// With the slate mapping 2p + (100, 50), the rectangle's top-left corner is device (100, 50). The
// point (-10, -10) maps to (80, 30) and is still handle 1, while (-11, -5) maps to (78, 40) and
// misses. The corner point (0, 0) and the centre (50, 25) are in no handle.
TEST_F(IconTest, HandlesLieJustOutsideTheCornersInDevicePixels) {
  RecordingSlate slate;  // device = 2 * slate + (100, 50)
  Icon icon(&slate, nullptr);
  icon.SetRect(Rect{0, 0, 100, 50});  // device (100, 50)-(300, 150)
  struct Case {
    int32_t x, y;
    int handle;
  } cases[] = {
      {-5, -5, 1},    // device (90, 40)
      {-10, -10, 1},  // device (80, 80)... (80, 30): inside square 1
      {105, -5, 2},  {-5, 55, 3}, {105, 55, 4}, {50, 25, 0}, {-11, -5, 0}, {0, 0, 0},
  };
  // The streamed x and y identify which case failed.
  for (const Case& c : cases) EXPECT_EQ(icon.HitHandle(slate, c.x, c.y), c.handle) << c.x << "," << c.y;
  icon.SetVisible(0);
  // A hidden icon has no handles.
  EXPECT_EQ(icon.HitHandle(slate, -5, -5), 0);
}

TEST_F(IconTest, InvalidateMapsToDevicePixelsWidenedByFive) {
  RecordingSlate slate;
  Icon icon(&slate, nullptr);
  icon.SetRect(Rect{0, 0, 10, 10});
  slate.invalidated.clear();
  icon.Invalidate();
  ASSERT_EQ(slate.invalidated.size(), 1u);
  // The rectangle (0, 0)-(10, 10) maps to device (100, 50)-(120, 70). Widening it by 5 on each
  // side gives (95, 45)-(125, 75), and the erase flag is set.
  EXPECT_EQ(slate.invalidated[0], (Rect{95, 45, 125, 75}));
  EXPECT_TRUE(slate.erased);
}

TEST_F(IconTest, MoveByMovesChildrenWidensTheParentAndSkipsZero) {
  RecordingSlate slate;
  Icon owner(&slate, nullptr);
  owner.SetRect(Rect{0, 0, 100, 100});
  auto* icon = new Icon(&slate, &owner);
  icon->SetRect(Rect{10, 10, 20, 20});
  owner.AddChild(icon);
  auto* child = new Icon(&slate, icon);
  child->SetRect(Rect{12, 12, 14, 14});
  icon->AddChild(child);

  slate.invalidated.clear();
  // A zero move changes nothing and invalidates nothing.
  icon->MoveBy(0, 0);
  EXPECT_TRUE(slate.invalidated.empty());
  EXPECT_EQ(icon->RectValue(), (Rect{10, 10, 20, 20}));

  // A move of (200, 5) takes the icon from (10, 10)-(20, 20) to (210, 15)-(220, 25), and its child
  // moves with it. The owner becomes the union of its old rectangle and the moved icon: the right
  // edge grows from 100 to 220, and the bottom stays at 100 because 25 is smaller.
  icon->MoveBy(200, 5);
  EXPECT_EQ(icon->RectValue(), (Rect{210, 15, 220, 25}));
  EXPECT_EQ(child->RectValue(), (Rect{212, 17, 214, 19}));
  EXPECT_EQ(owner.RectValue(), (Rect{0, 0, 220, 100}));  // the union never shrinks it
  EXPECT_EQ(slate.invalidated.size(), 4u);               // before and after, icon and child

  // MoveTo places the top-left corner and keeps the 10 by 10 size.
  icon->MoveTo(0, 0);
  EXPECT_EQ(icon->RectValue(), (Rect{0, 0, 10, 10}));
}

TEST_F(IconTest, TrackDragKeepsTheOutlineAsDragStateAndCommitsTheMove) {
  RecordingSlate slate;
  Icon icon(&slate, nullptr);
  icon.SetRect(Rect{0, 0, 10, 10});
  DragState& drag = GetDragState();

  // With buttonState still 0, the call stores no outline.
  icon.TrackDrag(0, 0, 0, 0, 0, 5, 5, 2);
  EXPECT_TRUE(drag.outlines.empty()) << "idle: nothing happens";

  drag.buttonState = 2;
  slate.invalidated.clear();
  // Once buttonState is 2, the outline is kept in the shared DragState under this icon. It is the
  // rectangle shifted by (5, 5), which gives the corners from (5, 5) to (15, 15).
  icon.TrackDrag(0, 0, 0, 0, 0, 5, 5, 2);
  ASSERT_EQ(drag.outlines.count(&icon), 1u);
  EXPECT_EQ(drag.outlines[&icon][0].points, (std::vector<Point>{{5, 5}, {15, 5}, {15, 15}, {5, 15}}));
  EXPECT_FALSE(slate.invalidated.empty());

  // The outline follows the pointer to (7, 3), but the icon itself does not move until the commit.
  icon.TrackDrag(0, 0, 0, 5, 5, 7, 3, 3);
  EXPECT_EQ(drag.outlines[&icon][0].points[0], (Point{7, 3}));
  EXPECT_EQ(icon.RectValue(), (Rect{0, 0, 10, 10}));

  // The commit removes the outline and moves the icon by (7, 3), giving (7, 3)-(17, 13).
  icon.TrackDrag(0, 0, 0, 7, 3, 7, 3, 5);
  EXPECT_EQ(drag.outlines.count(&icon), 0u);
  EXPECT_EQ(icon.RectValue(), (Rect{7, 3, 17, 13}));
}

TEST_F(IconTest, RecordBeginsWithTheLocationSlot) {
  class Shifted : public Icon {
  public:
    Shifted() : Icon(nullptr, nullptr) {}
    // Writing a single 42 in place of the location gives the 4 bytes of 42 followed by the two
    // zero bytes of the rest. This shows that Write starts with WriteLocation and writes nothing
    // before it.
    void WriteLocation(ObjOutputStream& out) override { out << int32_t{42}; }
  } icon;
  std::string header = StreamBytes(false, [](ObjOutputStream&) {});
  std::string all = StreamBytes(false, [&](ObjOutputStream& out) { icon.Write(out); });
  EXPECT_EQ(all.substr(header.size()), std::string("\0\0\0\x2a\0\0", 6));
}

TEST_F(IconTest, SelectionRules) {
  IconManager& selection = GetSelection();
  RecordingSlate slate;
  Icon a(&slate, nullptr), b(&slate, nullptr);

  // SetSelected returns the previous state: false the first time and true when the icon is already
  // selected. ToggleSelected, further down, returns the new state.
  EXPECT_FALSE(selection.SetSelected(&a, true));
  EXPECT_TRUE(a.IsSelected());
  EXPECT_TRUE(selection.SetSelected(&a, true)) << "already selected: unchanged, answers true";
  EXPECT_EQ(selection.Size(), 1u);
  EXPECT_EQ(selection.GetSingleSelection(), &a);

  EXPECT_TRUE(selection.ToggleSelected(&b));
  EXPECT_EQ(selection.GetSingleSelection(), nullptr) << "two selected";
  EXPECT_FALSE(selection.ToggleSelected(&a));
  EXPECT_FALSE(a.IsSelected());
  EXPECT_EQ(selection.GetSingleSelection(), &b);

  // SelectIcons skips the null entry, so the size is 2.
  selection.SelectIcons({&a, nullptr, &b});
  EXPECT_EQ(selection.Size(), 2u);
  selection.ClearSelection();
  EXPECT_EQ(selection.Size(), 0u);
  EXPECT_FALSE(a.IsSelected());
  EXPECT_FALSE(b.IsSelected());

  // A press selects the icon alone, except with Control or when it is already selected.
  selection.SetSelected(&a, true);
  // A plain press on b, which is unselected, makes b the only selection and starts a move.
  EXPECT_EQ(b.OnLButtonDown(0, 0, 0), kDragMove);
  EXPECT_EQ(selection.Icons(), std::vector<Icon*>{&b});
  // A Control press on the unselected a leaves the selection as it was.
  EXPECT_EQ(a.OnLButtonDown(0, 0, kKeyControl), kDragMove);
  EXPECT_EQ(selection.Icons(), std::vector<Icon*>{&b});
  selection.SetSelected(&a, true);
  // Here b is already selected, so the press keeps both icons selected.
  b.OnLButtonDown(0, 0, 0);
  EXPECT_EQ(selection.Size(), 2u);

  // Select repaints only on a change.
  slate.invalidated.clear();
  // Since a is already selected, Select(true) repaints nothing. Select(false) is a change and
  // invalidates once.
  a.Select(true);
  EXPECT_TRUE(slate.invalidated.empty());
  a.Select(false);
  EXPECT_EQ(slate.invalidated.size(), 1u);
  selection.ClearSelection();
}

TEST_F(IconTest, ADeletedIconLeavesTheSelection) {
  auto* icon = new Icon(nullptr, nullptr);
  GetSelection().SetSelected(icon, true);
  // Deleting the icon removes it from the program-wide selection, so the selection keeps no
  // pointer to freed memory.
  delete icon;
  EXPECT_EQ(GetSelection().Size(), 0u);
}

// The copy constructor copies neither the children nor the attachments. Only TakeListsFrom moves
// both lists over, and it leaves the source's lists empty.
TEST_F(IconTest, ACopySharesNoListAndTakingThemIsExplicit) {
  const int before = Icon::GetLiveCount();
  Icon other(nullptr, nullptr);
  {
    auto drawn = std::make_unique<Icon>(nullptr, nullptr);
    drawn->AddChild(new Icon(nullptr, drawn.get()));
    drawn->Attach(&other);
    // A copy dying takes nothing of the original with it.
    std::make_unique<Icon>(*drawn).reset();
    EXPECT_EQ(drawn->GetChildCount(), 1);
    EXPECT_EQ(drawn->GetAttached(0), &other);

    auto made = std::make_unique<Icon>(*drawn);
    EXPECT_EQ(made->GetAttachedCount(), 0);
    EXPECT_EQ(made->GetChildCount(), 0);
    made->TakeListsFrom(*drawn);
    EXPECT_EQ(made->GetAttached(0), &other);
    EXPECT_EQ(made->GetChildCount(), 1);
    EXPECT_EQ(drawn->GetAttachedCount(), 0);
    EXPECT_EQ(drawn->GetChildCount(), 0);
    // The original dies after handing over its lists, and made still holds the child.
    drawn.reset();
    EXPECT_EQ(made->GetChildCount(), 1);
    // Detaching before the scope ends leaves other with no entry pointing at made.
    made->Detach(&other);
  }
  // Only other remains alive, so every copy and the child were freed exactly once.
  EXPECT_EQ(Icon::GetLiveCount(), before + 1);
}

TEST_F(IconTest, PropagateWindowReachesEveryDescendant) {
  RecordingSlate slate;
  Icon root(nullptr, nullptr);
  auto* child = new Icon(nullptr, &root);
  root.AddChild(child);
  auto* grandchild = new Icon(nullptr, child);
  child->AddChild(grandchild);
  // SetWindow reaches down to the grandchild, both when clearing the window and when setting it.
  root.SetWindow(nullptr);
  EXPECT_EQ(grandchild->GetWindow(), nullptr);
  root.SetWindow(&slate);
  EXPECT_EQ(root.GetWindow(), &slate);
  EXPECT_EQ(grandchild->GetWindow(), &slate);
}

TEST_F(IconTest, DefaultsOfThePlainIcon) {
  Icon icon(nullptr, nullptr);
  EXPECT_EQ(icon.RectValue(), (Rect{-500, -500, 500, 500}));
  EXPECT_EQ(icon.GetTypeCode(), 262);
  EXPECT_STREQ(icon.GetTypeName(), "Icon");
  EXPECT_EQ(icon.GetName(), "Icon");
  EXPECT_EQ(icon.GetColour(), 0x008000u);
  EXPECT_EQ(icon.OnRButtonDown(0, 0, 0), 0);
  ContextMenu menu;
  EXPECT_FALSE(icon.BuildContextMenu(menu));
  EXPECT_FALSE(icon.HandleCommand(nullptr, TextBase::kFontCommand));
  // The low byte 0x64 becomes red (100) and the high byte 0xDC becomes blue (220).
  RgbColour c = RgbFromWindowsValue(0xDC6464);
  EXPECT_EQ(c.red, 100);
  EXPECT_EQ(c.green, 100);
  EXPECT_EQ(c.blue, 220);
}

}  // namespace
