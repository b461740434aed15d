// Painting of links into a bitmap under a (virtual) display: the inheritance line with its filled
// triangle at the base, an association with its arrowhead at the navigable end, and the dashed
// line of a dependency.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/elements/Notation.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/Geometry.h"

namespace {

bool Dark(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
}

bool White(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) > 240 && image.GetGreen(x, y) > 240 && image.GetBlue(x, y) > 240;
}

AssociationChain* Associate(ClassDiagram& d, CClass* a, CClass* b, int kind, bool bidirectional) {
  const Point pa = GetRectCentre(a->RectValue()), pb = GetRectCentre(b->RectValue());
  LinkChain drawn(nullptr, a, pa.x, pa.y);
  drawn.SetPoint(1, pb);
  AssociationChain* made = AssociationChain::Make(nullptr, drawn, b, kind, bidirectional).release();
  d.AddIcon(made);
  return made;
}

CClass* Class(ClassDiagram& d, const char* name, Rect r) {
  auto* cls = new CClass(nullptr, name, r);
  d.AddIcon(cls);
  return cls;
}

// Base over Sub joined by inheritance, A over B by a one-way association, in a current diagram.
struct LinkScene {
  NotationManager notation;
  ClassDiagram d;
  CurrentDiagramScope current{&d};
  CClass* base = Class(d, "Base", {20, 20, 140, 80});
  CClass* sub = Class(d, "Sub", {20, 200, 140, 260});
  CClass* a = Class(d, "A", {200, 20, 300, 80});
  CClass* b = Class(d, "B", {200, 200, 300, 260});
  BaseClassRef* inherit = AddIcon(d, sub->AddBaseClass(base, 1, false).release());
  AssociationChain* uses = Associate(d, a, b, 2, false);

  static BaseClassRef* AddIcon(ClassDiagram& d, BaseClassRef* link) {
    if (link != nullptr) d.AddIcon(link);
    return link;
  }
};

TEST(LinkPaint, LinesArrowheadsAndDashesLandOnTheirGeometry) {
  LinkScene scene;
  ClassDiagram& d = scene.d;
  BaseClassRef* inherit = scene.inherit;
  AssociationChain* uses = scene.uses;
  ASSERT_NE(inherit, nullptr);
  CClass* c = Class(d, "C", {400, 20, 500, 80});
  CClass* e = Class(d, "E", {400, 200, 500, 260});
  AssociationChain* depends = Associate(d, c, e, 6, false);
  ASSERT_EQ(uses->GetFirstPoint(), (Point{250, 100}));
  ASSERT_EQ(uses->GetLastPoint(), (Point{250, 180}));
  ASSERT_EQ(uses->GetPenStyle(), 0);
  ASSERT_EQ(depends->GetPenStyle(), 1);

  wxBitmap bitmap(560, 300, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    const Rect all{0, 0, 560, 300};
    for (Icon* icon : {static_cast<Icon*>(inherit), static_cast<Icon*>(uses), static_cast<Icon*>(depends)})
      icon->Paint(dc, all);
  }
  wxImage image = bitmap.ConvertToImage();

  // Inheritance: the line from Sub's top to Base's bottom, a filled triangle with its tip on
  // Base and its base 48 units back, 32 wide.
  EXPECT_EQ(inherit->GetFirstPoint(), (Point{80, 200}));
  EXPECT_EQ(inherit->GetLastPoint(), (Point{80, 80}));
  EXPECT_TRUE(Dark(image, 80, 170));
  EXPECT_TRUE(Dark(image, 80, 110));
  EXPECT_TRUE(Dark(image, 74, 122));
  EXPECT_TRUE(Dark(image, 86, 122));
  EXPECT_TRUE(White(image, 60, 110));
  EXPECT_TRUE(White(image, 66, 100));

  // Association: a solid line, and at B (the navigable end of a one-way association) the
  // arrowhead of its end symbol; at A only the plain line.
  for (int y = 105; y < 175; y += 5) EXPECT_TRUE(Dark(image, 250, y)) << y;
  EXPECT_TRUE(Dark(image, 245, 190));
  EXPECT_TRUE(Dark(image, 255, 190));
  EXPECT_TRUE(White(image, 245, 90));
  EXPECT_TRUE(White(image, 255, 90));

  // Dependency: a dashed line, with gaps.
  int dark = 0, white = 0;
  for (int y = 102; y < 178; ++y) {
    if (Dark(image, 450, y)) ++dark;
    if (White(image, 450, y)) ++white;
  }
  EXPECT_GT(dark, 10);
  EXPECT_GT(white, 5);

  // Hidden links paint nothing.
  for (Icon* icon : {static_cast<Icon*>(inherit), static_cast<Icon*>(uses), static_cast<Icon*>(depends)})
    icon->SetVisible(0);
  wxBitmap blank(560, 300, 24);
  {
    wxMemoryDC dc(blank);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    for (Icon* icon : {static_cast<Icon*>(inherit), static_cast<Icon*>(uses), static_cast<Icon*>(depends)})
      icon->Paint(dc, Rect{0, 0, 560, 300});
  }
  wxImage none = blank.ConvertToImage();
  EXPECT_TRUE(White(none, 80, 110));
  EXPECT_TRUE(White(none, 250, 140));
}

// The slate paints the classes first and the links after them, on a context whose pen a class
// may have left unset: the solid lines are drawn all the same, the dashed one too.
TEST(LinkPaint, SolidLinesAfterTheClassesAreDrawnWholeOnAContextWithoutAPen) {
  LinkScene scene;
  ASSERT_NE(scene.inherit, nullptr);
  Icon* const drawn[] = {scene.base, scene.sub, scene.a, scene.b, scene.inherit, scene.uses};

  for (bool nullPen : {false, true}) {
    wxBitmap bitmap(400, 300, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      dc.SetPen(nullPen ? wxNullPen : *wxBLACK_PEN);
      const Rect all{0, 0, 400, 300};
      for (Icon* icon : drawn) icon->Paint(dc, all);
    }
    wxImage image = bitmap.ConvertToImage();
    // Along the middle of each line, clear of the arrowhead and the end symbols.
    for (int y = 140; y < 190; y += 5) EXPECT_TRUE(Dark(image, 80, y)) << "inheritance at " << y << " " << nullPen;
    for (int y = 105; y < 175; y += 5) EXPECT_TRUE(Dark(image, 250, y)) << "association at " << y << " " << nullPen;
  }
}

}  // namespace
