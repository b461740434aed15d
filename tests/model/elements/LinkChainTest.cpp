// LinkChain: new links, bends and their limits, straight-bend removal, hit tests, dragging a
// segment, following the ends, the record and its damaged forms.
#include <gtest/gtest.h>

#include <limits>

#include "model/classmodel/ClassModelState.h"
#include "model/elements/ContextMenu.h"
#include "model/classmodel/LinkChain.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "tests/model/elements/ElementFakes.h"
#include "zeps/ClassRegistry.h"
#include "zeps/ZepsException.h"

namespace {

// The link hit state is shared by all links, so each test resets it before starting.
class LinkChainTest : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    ResetLinkHitState();
  }
  // A link from a to b with the given bends.
  std::unique_ptr<LinkChain> Link(Point a, Point b, std::vector<Point> bends = {}) {
    // A new link starts attached to from at point a. Setting point 1 moves its free end to b.
    auto link = std::make_unique<LinkChain>(nullptr, &from, a.x, a.y);
    link->SetPoint(1, b);
    // Index count - 2 is the segment before the end, so each bend is inserted in front of the end
    // and the bends keep their order. After the bends, the end is attached to to.
    for (const Point& p : bends) EXPECT_TRUE(link->AddBend(p.x, p.y, link->GetPointCount() - 2, false));
    link->Attach(&to);
    return link;
  }
  Icon from{nullptr, nullptr};
  Icon to{nullptr, nullptr};
  // The recorder captures every message box shown during the test.
  MessageBoxRecorder boxes;
};

TEST_F(LinkChainTest, ANewLinkHoldsTwoPointsAtTheStartAndIsAttachedToIt) {
  LinkChain link(nullptr, &from, 100, 200);
  EXPECT_EQ(link.GetPointCount(), 2);
  EXPECT_EQ(link.GetPoint(0), (Point{100, 200}));
  EXPECT_EQ(link.GetPoint(1), (Point{100, 200}));
  // The bounds are the point widened by 16 on each side: 100 ± 16 gives 84 to 116, and 200 ± 16
  // gives 184 to 216.
  EXPECT_EQ(link.RectValue(), (Rect{84, 184, 116, 216}));
  EXPECT_EQ(link.GetEnd(0), &from);
  EXPECT_EQ(from.GetAttached(0), &link);
  // Building the link sets the shared hit index to 1, the free end.
  EXPECT_EQ(GetLinkHitState().hitIndex, 1);
  // On a link, Detach with null releases its ends, so from's list is empty afterwards.
  link.Detach(nullptr);
  EXPECT_EQ(from.GetAttachedCount(), 0);
}

TEST_F(LinkChainTest, BendsStopAtNinePointsAndRefuseAnInsertAtTheEnd) {
  LinkChain link(nullptr, &from, 0, 0);
  // Two points plus seven bends make nine points, and index -1 is accepted for each insert.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(link.AddBend(10 * i, 100, -1, false));
  EXPECT_EQ(link.GetPointCount(), 9);
  EXPECT_EQ(boxes.Count(), 0u);
  // An eighth bend is refused with a message, and the count stays at 9.
  EXPECT_FALSE(link.AddBend(500, 500, 0, false));
  EXPECT_EQ(link.GetPointCount(), 9);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Exceeded maximum number of bends");

  LinkChain two(nullptr, &from, 0, 0);
  // On a two-point link, index 1 names the end and is refused. Index 0 inserts the bend as point
  // 1, between the two ends.
  EXPECT_FALSE(two.AddBend(5, 5, 1, false));
  EXPECT_EQ(boxes.Last().text, "AS: Index Rnge Err");
  ASSERT_TRUE(two.AddBend(5, 5, 0, false));
  EXPECT_EQ(two.GetPoint(1), (Point{5, 5}));
  EXPECT_EQ(GetLinkHitState().hitIndex, 1);
  // Only interior points can be deleted, so both end indices are refused.
  EXPECT_FALSE(two.DeleteBend(0));
  EXPECT_FALSE(two.DeleteBend(2));
  EXPECT_TRUE(two.DeleteBend(1));
  EXPECT_EQ(two.GetPointCount(), 2);
  from.Detach(&link);
  from.Detach(&two);
}

TEST_F(LinkChainTest, RerouteRemovesStraightBendsOnly) {
  struct Case {
    Point a, bend, b;
    bool removed;
  };
  // The cases bracket the tolerance. A bend 2 off the diagonal is removed and one 3 off is kept,
  // yet a bend 1 beside a vertical line is kept. The cases pin down behaviour rather than a single
  // distance.
  const Case cases[] = {
      {{0, 0}, {50, 52}, {100, 100}, true},   // 2 units off the line
      {{0, 0}, {50, 53}, {100, 100}, false},  // 3 units off
      {{0, 0}, {0, 70}, {0, 100}, true},      // exactly above each other
      {{0, 0}, {1, 70}, {0, 100}, false},     // one unit beside a vertical line
      {{0, 0}, {100, 0}, {100, 100}, false},  // a corner
  };
  for (const Case& c : cases) {
    auto link = Link(c.a, c.b, {c.bend});
    // Reroute returns whether any bend was removed.
    EXPECT_EQ(link->Reroute(false, false), c.removed) << c.bend.x << "," << c.bend.y;
    EXPECT_EQ(link->GetPointCount(), c.removed ? 2 : 3);
    link->Detach(nullptr);
  }
}

TEST_F(LinkChainTest, HitTestsFindBendsAndSegmentsButNotTheBareRectangle) {
  // The path runs from (0, 0) to the bend at (200, 0), then down to (200, 200).
  auto link = Link({0, 0}, {200, 200}, {{200, 0}});
  // The point (210, 10) falls in the bend's square. The point (216, 0) lies on the square's right
  // edge, which counts as outside.
  EXPECT_EQ(link->HitBend(210, 10), 1);
  EXPECT_EQ(link->HitBend(216, 0), -1);  // right edge of the square is outside
  EXPECT_EQ(link->HitBend(100, 0), -1);
  // Segment 0 lies along y = 0. A point 5 below it and one 15 above it both hit, but one 20 below
  // misses. For the vertical segment 1, x 195 hits and x 230 misses.
  EXPECT_EQ(link->HitSegment(100, 5), 0);
  EXPECT_EQ(link->HitSegment(100, -15), 0);
  EXPECT_EQ(link->HitSegment(100, 20), -1);
  EXPECT_EQ(link->HitSegment(195, 100), 1);
  EXPECT_EQ(link->HitSegment(230, 100), -1);
  EXPECT_EQ(link->HitSegment(-5, 0), -1);  // beyond the segment's start

  // HitTest records the kind of hit, 1 for a bend and 2 for a segment, together with its index.
  // The context menu and commands later read these values.
  EXPECT_EQ(link->HitTest(210, 10), link.get());
  EXPECT_EQ(GetLinkHitState().hitKind, 1);
  EXPECT_EQ(link->HitTest(100, 5), link.get());
  EXPECT_EQ(GetLinkHitState().hitKind, 2);
  EXPECT_EQ(GetLinkHitState().hitIndex, 0);
  // A point inside the bounding rectangle but away from every segment does not hit the link.
  EXPECT_EQ(link->HitTest(100, 100), nullptr);  // inside the rectangle, away from the line

  auto diagonal = Link({0, 0}, {100, 100});
  // On the diagonal, a point 5 below the line hits and one 30 below misses.
  EXPECT_EQ(diagonal->HitSegment(50, 55), 0);
  EXPECT_EQ(diagonal->HitSegment(50, 80), -1);
  // A hidden link has no hit segments.
  link->SetVisible(0);
  EXPECT_EQ(link->HitSegment(100, 5), -1);
  link->Detach(nullptr);
  diagonal->Detach(nullptr);
}

TEST_F(LinkChainTest, DraggingASegmentInsertsABendAtThePressThenMovesIt) {
  auto link = Link({0, 0}, {200, 0});
  DragState& drag = GetDragState();
  drag.buttonState = 1;
  // A press on segment 0 with buttonState 1 selects the link and marks that the first drag should
  // insert a bend.
  ASSERT_EQ(link->OnLButtonDown(100, 4, 0), kDragMove);
  EXPECT_TRUE(link->IsSelected());
  EXPECT_TRUE(GetLinkHitState().insertBendOnDrag);
  // The first drawn step inserts the bend at the press point (100, 4).
  link->TrackDrag(100, 4, 0, 0, 0, 0, 30, kTrackDraw);
  EXPECT_EQ(link->GetPointCount(), 3);
  EXPECT_EQ(link->GetPoint(1), (Point{100, 4}));
  drag.buttonState = 2;
  link->TrackDrag(100, 64, 0, 0, 30, 0, 60, kTrackErase | kTrackDraw);
  EXPECT_EQ(drag.outlines.count(link.get()), 1u);
  // The drag ends 60 below the press, at y 64, and the commit snaps the bend to 60.
  link->TrackDrag(100, 64, 0, 0, 60, 0, 60, kTrackErase | kTrackCommit);
  EXPECT_EQ(link->GetPoint(1), (Point{100, 60}));  // snapped to the grid
  EXPECT_EQ(drag.outlines.count(link.get()), 0u);

  // Dragged back onto the straight line it goes.
  ASSERT_EQ(link->OnLButtonDown(100, 60, 0), kDragMove);
  EXPECT_FALSE(GetLinkHitState().insertBendOnDrag);
  link->TrackDrag(100, 0, 0, 0, 0, 0, -60, kTrackDraw | kTrackCommit);
  EXPECT_EQ(link->GetPointCount(), 2);

  // In connect mode, a press on the link starts no move.
  drag.dragMode = kDragConnect;
  EXPECT_EQ(link->OnLButtonDown(100, 0, 0), kDragNone);
  link->Detach(nullptr);
}

TEST_F(LinkChainTest, TheNewBendStartsAtThePressNotAtTheFirstMovePoint) {
  auto link = Link({0, 0}, {200, 0});
  DragState& drag = GetDragState();
  drag.buttonState = 1;
  ASSERT_EQ(link->OnLButtonDown(100, 0, 0), kDragMove);
  // The first move arrives 30 units below the press: the bend is still made at the press.
  link->TrackDrag(100, 30, 0, 0, 0, 0, 30, kTrackDraw);
  ASSERT_EQ(link->GetPointCount(), 3);
  // The first move arrived 30 below the press, yet the bend sits at the press point (100, 0).
  EXPECT_EQ(link->GetPoint(1), (Point{100, 0}));
  drag.buttonState = 2;
  link->TrackDrag(100, 80, 0, 0, 30, 0, 80, kTrackErase | kTrackDraw);
  link->TrackDrag(100, 80, 0, 0, 80, 0, 80, kTrackErase | kTrackCommit);
  // Carried by the whole drag from the press: it ends under the pointer.
  EXPECT_EQ(link->GetPoint(1), (Point{100, 80}));
  link->Detach(nullptr);
}

TEST_F(LinkChainTest, MovingAnEndClassMovesOnlyThatEnd) {
  auto link = Link({0, 0}, {300, 0}, {{150, 100}});
  GetSelection().SetSelected(&from, true);
  // With only from selected, only point 0 moves by (10, 20). The bend and the far end stay where
  // they are.
  link->MoveBy(10, 20);
  EXPECT_EQ(link->GetPoint(0), (Point{10, 20}));
  EXPECT_EQ(link->GetPoint(1), (Point{150, 100}));
  EXPECT_EQ(link->GetLastPoint(), (Point{300, 0}));
  GetSelection().SetSelected(&to, true);
  // With both ends selected, every point moves, the bend included.
  link->MoveBy(10, 10);
  EXPECT_EQ(link->GetPoint(0), (Point{20, 30}));
  EXPECT_EQ(link->GetPoint(1), (Point{160, 110}));
  EXPECT_EQ(link->GetLastPoint(), (Point{310, 10}));
  link->Detach(&to);
  // Once the link has lost an end, MoveBy shows the message that the test loads from the string
  // table.
  link->MoveBy(5, 5);
  EXPECT_EQ(boxes.Last().text, LoadResourceString(2003));
  link->Detach(nullptr);
}

TEST_F(LinkChainTest, ContextMenuFollowsTheLastHit) {
  auto link = Link({0, 0}, {200, 0}, {{100, 100}});
  // The hit lands on the bend, so the menu offers the bend entry and the link delete command.
  ASSERT_EQ(link->HitTest(100, 100), link.get());
  ContextMenu bendMenu;
  ASSERT_TRUE(link->BuildContextMenu(bendMenu));
  ASSERT_EQ(bendMenu.Items().size(), 2u);
  EXPECT_EQ(bendMenu.Items()[0].text, "Delete Bend");
  EXPECT_EQ(bendMenu.Items()[1].command, kCmLinkDelete);
  // The same command deletes the bend after a bend hit. After a segment hit, it adds a bend at the
  // hit point (60, 3), which is not snapped.
  EXPECT_TRUE(link->HandleCommand(nullptr, kCmLinkBend));
  EXPECT_EQ(link->GetPointCount(), 2);
  ASSERT_EQ(link->HitTest(60, 3), link.get());
  ContextMenu segmentMenu;
  link->BuildContextMenu(segmentMenu);
  EXPECT_EQ(segmentMenu.Items()[0].text, "Add Bend");
  EXPECT_TRUE(link->HandleCommand(nullptr, kCmLinkBend));
  EXPECT_EQ(link->GetPoint(1), (Point{60, 3}));
  link->Detach(nullptr);
}

// Writes a link record with any point count.
class BadCountLink : public LinkChain {
public:
  // This link writes its count followed by a fixed 24 values of 7, so the count need not match the
  // data.
  explicit BadCountLink(uint16_t c) : LinkChain(nullptr, nullptr, 0, 0), count(c) {}
  void Write(ObjOutputStream& out) override {
    Icon::Write(out);
    out << count;
    // The 24 values leave room for 12 points, so count 12 is refused by a limit on points and not
    // by running out of data.
    for (int i = 0; i < 24; ++i) out << int32_t{7};
  }
  uint16_t count;
};

// Writes a link record with the given coordinates, x and y of each point in turn, without
// computing anything from them.
class RawPointsLink : public LinkChain {
public:
  // The count written is half the number of values, and the values are written exactly as given.
  explicit RawPointsLink(std::vector<int32_t> xy) : LinkChain(nullptr, nullptr, 0, 0), values(std::move(xy)) {}
  void Write(ObjOutputStream& out) override {
    Icon::Write(out);
    out << static_cast<uint16_t>(values.size() / 2);
    for (int32_t v : values) out << v;
  }
  std::vector<int32_t> values;
};

class LinkChainRecord : public LinkChainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkChainRecord, PointsRoundTripAndDamagedCountsAreRefused) {
  const bool text = GetParam();
  auto link = Link({10, 20}, {300, 400}, {{30, 40}, {50, 60}});
  const std::string bytes = StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(link.get()); });
  auto in = OpenStream(bytes, text);
  std::unique_ptr<LinkChain> back(in->ReadObjectAs<LinkChain>());
  ASSERT_NE(back, nullptr);
  // The two ends and two bends come back as four points.
  ASSERT_EQ(back->GetPointCount(), 4);
  EXPECT_EQ(back->GetPoint(0), (Point{10, 20}));
  EXPECT_EQ(back->GetPoint(2), (Point{50, 60}));
  EXPECT_EQ(back->GetLastPoint(), (Point{300, 400}));
  EXPECT_EQ(StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(back.get()); }), bytes);
  link->Detach(nullptr);

  // A record claiming more points than there is room for (or fewer than two) never reaches the
  // array: the read ends with the stream's exception.
  for (uint16_t count : {uint16_t{0}, uint16_t{1}, uint16_t{12}, uint16_t{60000}}) {
    // Counts 0 and 1 are below two points, while 12 and 60000 are above the limit. Each must end
    // with ZepsException.
    BadCountLink bad(count);
    const std::string damaged = StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(&bad); });
    auto badIn = OpenStream(damaged, text);
    EXPECT_THROW(badIn->ReadObjectAs<LinkChain>(), ZepsException) << count;
  }
}

TEST_P(LinkChainRecord, FilesBeforeFormat268AreSnappedToTheGrid) {
  const bool text = GetParam();
  // A remainder of 6 or more rounds up, else down.
  auto link = Link({14, 25}, {306, 404}, {{33, 47}});
  const std::string bytes = StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(link.get()); });
  link->Detach(nullptr);
  for (int16_t version : {int16_t{267}, int16_t{268}}) {
    // The scope sets, for its lifetime, the format version that the reader sees.
    FormatVersionScope reading(version);
    auto in = OpenStream(bytes, text);
    std::unique_ptr<LinkChain> back(in->ReadObjectAs<LinkChain>());
    ASSERT_NE(back, nullptr);
    const bool snapped = version < 268;
    EXPECT_EQ(back->GetPoint(0), (snapped ? Point{10, 20} : Point{14, 25}));
    EXPECT_EQ(back->GetPoint(1), (snapped ? Point{30, 50} : Point{33, 47}));
    EXPECT_EQ(back->GetLastPoint(), (snapped ? Point{310, 400} : Point{306, 404}));
  }

  // Points at the ends of the int range, at both ends and on a bend, are held to the range of
  // stored coordinates, in which snapping and the geometry built on the points stay in range.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kLimit = kStoredCoordinateLimit;
  // The values make three points: (max, min), (min, max - 3) and (max - 1, kLimit - 4). The first
  // two are held to ±kLimit in both versions. The last y stays kLimit - 4 at version 268, but at
  // 267 it snaps to kLimit.
  RawPointsLink far({kMax, kMin, kMin, kMax - 3, kMax - 1, kLimit - 4});
  const std::string farBytes = StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(&far); });
  for (int16_t version : {int16_t{267}, int16_t{268}}) {
    FormatVersionScope reading(version);
    auto in = OpenStream(farBytes, text);
    std::unique_ptr<LinkChain> back(in->ReadObjectAs<LinkChain>());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPoint(0), (Point{kLimit, -kLimit}));
    EXPECT_EQ(back->GetPoint(1), (Point{-kLimit, kLimit}));
    EXPECT_EQ(back->GetLastPoint(), (Point{kLimit, version < 268 ? kLimit : kLimit - 4}));
    // The recalculated bounds are the clamped extremes widened by the usual 16.
    EXPECT_TRUE(back->RecalcBounds());
    EXPECT_EQ(back->RectValue(), (Rect{-kLimit - 16, -kLimit - 16, kLimit + 16, kLimit + 16}));
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, LinkChainRecord, ::testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "Text" : "Binary"; });

}  // namespace

namespace {

// Each listed id makes an object of the named class that reports the same id back. Id 116 makes
// nothing.
TEST(LinkFactory, TheFactoryMakesEveryLinkClassAndNotTheAbstractRelationship) {
  RegisterModelClasses();
  struct Row {
    int32_t id;
    const char* name;
  };
  const Row rows[] = {{20, "LinkChain"}, {105, "AssociationChain"}, {107, "BaseClassRef"}, {108, "CardinalityAnchor"}};
  for (const Row& r : rows) {
    std::unique_ptr<Pobject> made(CreatePersistentObject(r.id, nullptr));
    ASSERT_NE(made, nullptr) << r.id;
    EXPECT_STREQ(made->GetClassName(), r.name);
    EXPECT_EQ(made->GetClassIdAsInt(), r.id);
  }
  EXPECT_EQ(CreatePersistentObject(116, nullptr), nullptr);
}

}  // namespace
