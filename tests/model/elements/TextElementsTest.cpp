// Text elements: bounds from a fixed text extent, the annotation's resize strip and editor,
// menus, records; role labels, their sides and their location relative to the end.
#include <gtest/gtest.h>

#include "model/elements/ContextMenu.h"
#include "model/elements/RoleText.h"
#include "model/elements/TextBase.h"
#include "tests/model/elements/ElementFakes.h"

namespace {

// The element fixture, used as it stands.
class TextElements : public ElementTest {};

TEST_F(TextElements, SingleLineTextKeepsItsHorizontalCentre) {
  TextBase text(nullptr, nullptr, "abc", 0, 0);
  EXPECT_EQ(text.GetFormat(), 0x925);
  // RecalcBounds reports whether the bounds changed, so the second call returns false.
  EXPECT_TRUE(text.RecalcBounds());
  // 3 characters: 30 wide + 20; centred on 0; 20 high + 5.
  EXPECT_EQ(text.RectValue(), (Rect{-25, -500, 25, -475}));
  EXPECT_FALSE(text.RecalcBounds());
  // SetText measures again: 8 characters give 80 + 20 = 100, still centred on 0.
  text.SetText("abcdefgh");
  EXPECT_EQ(text.RectValue(), (Rect{-50, -500, 50, -475}));
  text.SetText("a\tb");  // the tab expands to column 8
  // "a" and the tab reach column 8, and "b" makes 9 columns: 90 + 20 = 110.
  EXPECT_EQ(text.RectValue().Width(), 9 * 10 + 20);
}

TEST_F(TextElements, WrappedTextIsMeasuredAtTheFramesWidth) {
  Annotation note(nullptr, nullptr, "aaa bbb ccc");
  // An annotation starts with format 0x810 and font slot 2, unlike the plain text base.
  EXPECT_EQ(note.GetFormat(), 0x810);
  EXPECT_EQ(note.GetFontSlot(), 2);
  note.SetRect(Rect{0, 0, 90, 100});
  // Lines are laid out in the width less the 20-unit margin: "aaa bbb" / "ccc".
  note.RecalcBounds();
  // Two lines of 20 plus 10 give the height 50, and the width is kept.
  EXPECT_EQ(note.RectValue(), (Rect{0, 0, 90, 50}));
  EXPECT_FALSE(note.RecalcBounds()) << "measuring again changes nothing";
  TextLayoutResult layout = note.Layout(measurer);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].text, "aaa bbb");
  EXPECT_EQ(layout.lines[1].text, "ccc");
  // The second line starts one line height, 20, below the first.
  EXPECT_EQ(layout.lines[1].y, 20);

  note.SetText("one\ntwo three");  // "one" / "two" / "three"; the frame keeps its width
  // Three lines give 3 × 20 + 10 = 70.
  EXPECT_EQ(note.RectValue(), (Rect{0, 0, 90, 70}));
  note.SetText("a-very-long-word");
  // 16 characters give 160 + 20 = 180 wide; it is one line, so 30 high.
  EXPECT_EQ(note.RectValue(), (Rect{0, 0, 180, 30})) << "a word wider than the frame widens it";
}

TEST_F(TextElements, ResizingAnAnnotationStopsAtTheStripWidth) {
  RecordingSlate slate;
  Annotation note(&slate, nullptr, "aaa bbb ccc");
  note.SetRect(Rect{0, 0, 90, 50});
  // The resize strip is the rightmost 7 units of the frame, and the right edge itself is outside.
  EXPECT_EQ(note.GetResizeStrip(), (Rect{83, 0, 90, 50}));
  EXPECT_EQ(note.HitTest(50, 10), &note);
  // IsMoveHit is static state set by the last HitTest: a body hit means move, and a strip hit
  // means resize.
  EXPECT_TRUE(Annotation::IsMoveHit());
  EXPECT_EQ(note.HitTest(85, 10), &note);
  EXPECT_FALSE(Annotation::IsMoveHit());
  EXPECT_EQ(note.HitTest(90, 10), nullptr);

  DragState& drag = GetDragState();
  // With button state 2 a drag shows an outline. Drawing records it, and erasing with commit
  // removes it and applies the size.
  drag.buttonState = 2;
  note.TrackDrag(0, 0, 0, 0, 0, -200, 40, kTrackDraw);
  ASSERT_EQ(drag.outlines.count(&note), 1u);
  // Dragging 200 to the left stops the width at 7. The outline reaches one unit past that width
  // and past the height of 50.
  EXPECT_EQ(drag.outlines[&note][0].Bounds(), (Rect{0, 0, 8, 51})) << "right edge stops at width 7";
  note.TrackDrag(0, 0, 0, -200, 40, -200, 40, kTrackErase | kTrackCommit);
  EXPECT_EQ(drag.outlines.count(&note), 0u);
  EXPECT_TRUE(Annotation::IsMoveHit());
  // The text is measured again at the new width: one word a line.
  EXPECT_EQ(note.RectValue(), (Rect{0, 0, 50, 70}));

  // Widening: the text fits on one line.
  note.HitTest(45, 5);
  note.TrackDrag(0, 0, 0, 0, 0, 100, 0, kTrackDraw | kTrackErase | kTrackCommit);
  // 50 + 100 = 150. The text, 110 wide, fits on one line, so the height drops to 30.
  EXPECT_EQ(note.RectValue(), (Rect{0, 0, 150, 30})) << "the frame keeps the width it was given";
  // Clears the static hit state so later tests start from a move.
  Annotation::ResetMoveHit();
}

TEST_F(TextElements, EditTextReplacesTheTextOnlyWhenSaved) {
  Annotation note(nullptr, nullptr, "old");
  note.SetRect(Rect{0, 0, 200, 40});
  ContextMenu menu;
  EXPECT_TRUE(note.BuildContextMenu(menu));
  ASSERT_EQ(menu.Items().size(), 1u);
  EXPECT_EQ(menu.Items()[0].command, Annotation::kEditTextCommand);
  EXPECT_EQ(menu.Items()[0].text, "Edit Text");
  EXPECT_EQ(note.OnRButtonDown(0, 0, 0), kShowContextMenu);

  // The fake editor hands back reply only when save is set. It records the title and the shown
  // text either way.
  editor.save = false;
  editor.reply = "ignored";
  EXPECT_TRUE(note.HandleCommand(nullptr, Annotation::kEditTextCommand));
  EXPECT_EQ(editor.title, "Annotation");
  EXPECT_EQ(editor.shown, "old");
  EXPECT_EQ(note.GetText(), "old");

  editor.save = true;
  editor.reply = "first line\nsecond";
  EXPECT_TRUE(note.HandleCommand(nullptr, Annotation::kEditTextCommand));
  EXPECT_EQ(note.GetText(), "first line\nsecond");
  // Two lines give 2 × 20 + 10 = 50.
  EXPECT_EQ(note.RectValue(), (Rect{0, 0, 200, 50})) << "re-measured: the height follows, the width stays";

  EXPECT_TRUE(note.HandleCommand(nullptr, TextBase::kFontCommand)) << "Font goes to the text base";
  // An unknown command is not handled.
  EXPECT_FALSE(note.HandleCommand(nullptr, 23002));
  seams->textEditor = nullptr;
  // Without an editor the command is still reported as handled.
  EXPECT_TRUE(note.HandleCommand(nullptr, Annotation::kEditTextCommand));
}

TEST_F(TextElements, TextBaseMenuAndTypeCodes) {
  TextBase text(nullptr, nullptr, "x", 0, 0);
  ContextMenu menu;
  EXPECT_TRUE(text.BuildContextMenu(menu));
  EXPECT_EQ(menu.Items()[0].command, TextBase::kFontCommand);
  EXPECT_EQ(menu.Items()[0].text, "Font");
  // TextBase reports the generic type name "Icon" with code 262; Annotation has its own name and
  // code, 283.
  EXPECT_EQ(text.GetTypeCode(), 262);
  EXPECT_STREQ(text.GetTypeName(), "Icon");
  Annotation note(nullptr, nullptr, "x");
  EXPECT_EQ(note.GetTypeCode(), 283);
  EXPECT_STREQ(note.GetTypeName(), "Annotation");
}

class TextRecord : public ElementTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TextRecord, AnnotationRecordIsTheTextBaseRecord) {
  const bool text = GetParam();
  Annotation note(nullptr, nullptr, "say \"hi\"\nthere");
  note.SetRect(Rect{1, 2, 3, 4});
  // Streaming nothing gives the header length, which is cut off so only the record is left.
  const std::string header = StreamBytes(text, [](ObjOutputStream&) {});
  const std::string bytes = StreamBytes(text, [&](ObjOutputStream& out) { note.Write(out); });
  const std::string record = bytes.substr(header.size());
  if (!text) {
    // In binary form the four rectangle values come as big-endian 32-bit words, then two zero
    // bytes and a length byte of 14 followed by the 14 text bytes. Format 0x0810, font slot 2 and
    // four zero bytes follow.
    std::string expected("\0\0\0\1\0\0\0\2\0\0\0\3\0\0\0\4\0\0", 18);
    expected += '\x0e';
    expected += "say \"hi\"\nthere";
    expected += std::string("\x08\x10\0\x02\0\0\0\0", 8);
    EXPECT_EQ(record, expected);
  } else {
    // In text form the location comes in hex, then an empty brace block, then the text quoted with
    // its inner quotes escaped, and last the format, font slot and a zero word in hex.
    EXPECT_EQ(record,
              "/Location/ 00000001 00000002 00000003 00000004 \r\n{\r\n}\r\n\"say \\\"hi\\\"\nthere\"\r\n"
              "0810 0002 00000000 ");
  }
  // A full object record reads back with the same text, format, font slot and rectangle.
  const std::string full = StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(&note); });
  auto in = OpenStream(full, text);
  std::unique_ptr<Annotation> back(in->ReadObjectAs<Annotation>());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetText(), "say \"hi\"\nthere");
  EXPECT_EQ(back->GetFormat(), 0x810);
  EXPECT_EQ(back->GetFontSlot(), 2);
  EXPECT_EQ(back->RectValue(), (Rect{1, 2, 3, 4}));
}

// An association with its end and the end's label, as the association lays them out.
struct LabelledEnd {
  // The anchor sits at (100, 100)–(120, 120) inside the association. The label refers to it and is
  // the association's second child.
  LabelledEnd() {
    association = std::make_unique<Icon>(nullptr, nullptr);
    association->SetRect(Rect{0, 0, 400, 400});
    anchor = new FakeAnchor;
    anchor->SetRect(Rect{100, 100, 120, 120});
    association->AddChild(anchor);
    anchor->SetParent(association.get());
    label = new RoleText(nullptr, association.get(), anchor);
    association->AddChild(label);
  }
  std::unique_ptr<Icon> association;
  FakeAnchor* anchor;
  RoleText* label;
};

TEST_F(TextElements, RoleLabelsByCardinalitySideAndNavigability) {
  LabelledEnd end;
  // A label lies either left of the anchor, ending at 90, or right of it, starting at 130.
  const Rect left{40, 100, 90, 120}, right{130, 100, 180, 120};
  struct Case {
    uint16_t cardinality;
    uint8_t navigability;
    std::string role;
    Rect where;
    std::string label;
  } cases[] = {
      {0, 1, "items", right, "0..l items"},
      {1, 1, "items", right, "0..* items"},
      {2, 1, "items", right, " items"},
      {3, 1, "items", right, "l..* items"},
      {9, 2, "items", right, " items"},
      {1, 1, "items", left, "items 0..*"},
      {3, 2, "items", left, "items l..*"},
      {1, 0, "items", left, "0..*"},
      {2, 0, "items", right, ""},
      {2, 1, "", right, ""},
      {1, 1, "", left, " 0..*"},
  };
  // Cardinalities 0, 1 and 3 show as "0..l", "0..*" and "l..*", while 2 and 9 show none. Right of
  // the end the cardinality comes before the role, and left of it after. Navigability 0 drops the
  // role.
  for (const Case& c : cases) {
    end.anchor->cardinality = c.cardinality;
    end.anchor->navigability = c.navigability;
    end.anchor->role = c.role;
    end.label->SetRect(c.where);
    EXPECT_EQ(end.label->GetText(), c.label) << c.cardinality << " " << int(c.navigability) << " " << c.role;
    int32_t x = c.where.left + 1, y = c.where.top + 1;
    // An empty label cannot be hit.
    EXPECT_EQ(end.label->HitTest(x, y), c.label.empty() ? nullptr : end.label);
  }
  EXPECT_EQ(end.label->GetFontSlot(), 1);
  EXPECT_EQ(end.label->GetFormat(), 0x925);
  // Without an anchor the label is empty.
  end.label->SetAnchor(nullptr);
  EXPECT_EQ(end.label->GetText(), "");
}

TEST_F(TextElements, RoleLabelMenuGoesToTheEnd) {
  LabelledEnd end;
  ContextMenu menu;
  EXPECT_TRUE(end.label->BuildContextMenu(menu));
  EXPECT_EQ(menu.Items()[0].text, "Properties...");
  // The label forwards the command to its end, which records it.
  EXPECT_TRUE(end.label->HandleCommand(nullptr, FakeAnchor::kPropertiesCommand));
  EXPECT_EQ(end.anchor->lastCommand, FakeAnchor::kPropertiesCommand);
}

TEST_P(TextRecord, RoleLabelLocationIsRelativeToItsEnd) {
  const bool text = GetParam();
  LabelledEnd end;
  end.label->SetRect(Rect{40, 90, 90, 110});
  const std::string header = StreamBytes(text, [](ObjOutputStream&) {});
  // The location is written relative to the anchor's corner (100, 100): (40, 90, 90, 110) becomes
  // (-60, -10, -10, 10) as 32-bit two's complement words.
  const std::string labelRecord = StreamBytes(text, [&](ObjOutputStream& out) { end.label->WriteLocation(out); });
  if (!text)
    EXPECT_EQ(labelRecord.substr(header.size()),
              std::string("\xff\xff\xff\xc4\xff\xff\xff\xf6\xff\xff\xff\xf6\0\0\0\x0a", 16));
  else
    EXPECT_EQ(labelRecord.substr(header.size()), "ffffffc4 fffffff6 fffffff6 0000000a ");

  const std::string bytes = StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(end.association.get()); });
  auto in = OpenStream(bytes, text);
  std::unique_ptr<Icon> association(in->ReadObjectAs<Icon>());
  ASSERT_NE(association, nullptr);
  ASSERT_EQ(association->GetChildCount(), 2);
  auto* anchor = dynamic_cast<FakeAnchor*>(association->GetChildren()[0]);
  auto* label = dynamic_cast<RoleText*>(association->GetChildren()[1]);
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetAnchor(), anchor);
  // After reading, the rectangle stays relative until FixUpAfterRead adds the anchor's position
  // back.
  EXPECT_EQ(label->RectValue(), (Rect{-60, -10, -10, 10}));
  association->FixUpAfterRead(576);  // the end first, then its label
  EXPECT_EQ(label->RectValue(), (Rect{40, 90, 90, 110}));
}

// The instances are named Binary and Text by their stream form.
INSTANTIATE_TEST_SUITE_P(BothForms, TextRecord, ::testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "Text" : "Binary"; });

}  // namespace

namespace {

// The libraries measure text without a display when no GUI runs (tools, tests, benchmarks).
TEST(DefaultTextMeasurer, MeasuresWithoutADisplay) {
  // The default measurer returns positive extents that grow with the text, and zero width for an
  // empty string.
  TextMeasurer& measurer = GetScreenTextMeasurer();
  const Point abc = measurer.Extent("abc", 0);
  const Point wider = measurer.Extent("abcdef", 0);
  EXPECT_GT(abc.x, 0);
  EXPECT_GT(abc.y, 0);
  EXPECT_GT(wider.x, abc.x);
  EXPECT_EQ(measurer.Extent("", 0).x, 0);
}

}  // namespace
