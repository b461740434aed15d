// The slate window: mapping, zoom and scrolling on wxScrolledCanvas, and double-buffered painting.
#include "app/slate/TSlate.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/pen.h>

#include "model/elements/FontSelect.h"
#include "model/elements/DragState.h"
#include "model/util/System.h"

namespace {

struct SlateBrushes {
  wxBrush connectArea;
  wxBrush background;
  wxBrush nameSection;
};

std::unique_ptr<SlateBrushes>& Brushes() {
  static std::unique_ptr<SlateBrushes> brushes;
  return brushes;
}

bool& FirstPaint() {
  static bool first = true;
  return first;
}

wxColour ToWxColour(Colour c) {
  // The high byte only marks a palette-relative colour.
  return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                  static_cast<unsigned char>((c >> 16) & 0xFF));
}

wxPoint ToWx(Point p) { return wxPoint(p.x, p.y); }

} // namespace

TSlate::TSlate(wxWindow* parent)
    : wxScrolledCanvas(parent, wxID_ANY, wxPoint(0, 20), wxSize(100, 100),
                       wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE, "Slate") {
  SetLabel("Class Viewer");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetScrollRate(SlateView::kScrollUnit, SlateView::kScrollUnit);
  ShowScrollbars(wxSHOW_SB_ALWAYS, wxSHOW_SB_ALWAYS);
  UpdateBackgroundBrush();
  Bind(wxEVT_PAINT, &TSlate::OnPaint, this);
  Bind(wxEVT_SIZE, &TSlate::OnSize, this);
  Bind(wxEVT_ERASE_BACKGROUND, &TSlate::OnEraseBackground, this);
  view_.SetClientSize(GetClientSize().x, GetClientSize().y);
  ApplyMapping();
  SetScrollRanges(0, 0);
}

TSlate::~TSlate() { Brushes().reset(); }

void TSlate::UpdateBackgroundBrush() {
  auto brushes = std::make_unique<SlateBrushes>();
  brushes->connectArea = wxBrush(ToWxColour(System::GetColour(0)));
  brushes->background = wxBrush(ToWxColour(System::GetColour(2)));
  brushes->nameSection = wxBrush(ToWxColour(System::GetColour(3)));
  Brushes() = std::move(brushes);
}

const wxBrush& TSlate::GetConnectAreaBrush() {
  if (!Brushes())
    UpdateBackgroundBrush();
  return Brushes()->connectArea;
}

const wxBrush& TSlate::GetBackgroundBrush() {
  if (!Brushes())
    UpdateBackgroundBrush();
  return Brushes()->background;
}

const wxBrush& TSlate::GetNameSectionBrush() {
  if (!Brushes())
    UpdateBackgroundBrush();
  return Brushes()->nameSection;
}

void TSlate::SetFirstPaint(bool on) { FirstPaint() = on; }

void TSlate::SyncScrollPosition() const {
  int x = 0, y = 0;
  GetViewStart(&x, &y);
  view_.SetScrollPosition(x, y);
}

Point TSlate::ToDevice(Point p) const {
  SyncScrollPosition();
  return view_.ToDevice(p);
}

void TSlate::InvalidateDeviceRect(const Rect& r, bool erase) {
  RefreshRect(wxRect(r.left, r.top, r.Width(), r.Height()), erase);
}

void TSlate::ShowIcons(IconList* icons) {
  icons_ = icons;
  if (icons_)
    for (Icon* icon : icons_->Items())
      icon->SetWindow(this);
}

Rect TSlate::GetDiagramExtent(bool withMargin) const {
  std::vector<Rect> bounds;
  if (icons_) {
    bounds.reserve(icons_->Size());
    for (Icon* icon : icons_->Items()) {
      Rect b;
      icon->GetBoundingRect(b);
      bounds.push_back(b);
    }
  }
  return SlateView::DiagramExtent(bounds, withMargin, view_.IsPrintMode());
}

void TSlate::ApplyMapping() {
  wxSize c = GetClientSize();
  view_.SetClientSize(c.x, c.y);
  view_.ApplyMapping(GetDiagramExtent(true));
}

void TSlate::SetScrollRanges(int x, int y) {
  wxSize c = GetClientSize();
  view_.SetClientSize(c.x, c.y);
  view_.SetScrollRanges(x, y);
  SetScrollbars(SlateView::kScrollUnit, SlateView::kScrollUnit, view_.RangeX(), view_.RangeY(),
                view_.ScrollX(), view_.ScrollY(), true);
  SyncScrollPosition();
}

void TSlate::ZoomToRect(const Rect& logicalRect, bool repaint) {
  SyncScrollPosition();
  wxSize c = GetClientSize();
  view_.SetClientSize(c.x, c.y);
  view_.ZoomToRect(logicalRect, GetDiagramExtent(true));
  SetScrollRanges(view_.ScrollX(), view_.ScrollY());
  if (repaint)
    Refresh(false);
}

void TSlate::ZoomIn() {
  SyncScrollPosition();
  ZoomToRect(view_.ZoomInRect(), true);
}

void TSlate::ZoomOut() {
  SyncScrollPosition();
  if (!view_.CanZoomOut())
    return;
  ZoomToRect(view_.ZoomOutRect(), true);
}

void TSlate::FitAll() { ZoomToRect(GetDiagramExtent(true), true); }

void TSlate::ShowEntireSlate() {
  ZoomToRect(Rect{0, 0, SlateView::kSurfaceSize, SlateView::kSurfaceSize}, true);
  Refresh(false);
}

Rect TSlate::GetVisibleLogicalRect() {
  SyncScrollPosition();
  wxSize c = GetClientSize();
  view_.SetClientSize(c.x, c.y);
  return view_.VisibleLogical();
}

void TSlate::OnSize(wxSizeEvent& event) {
  event.Skip();
  SyncScrollPosition();
  ApplyMapping();
  SetScrollRanges(view_.ScrollX(), view_.ScrollY());
}

void TSlate::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (FirstPaint()) {
    FirstPaint() = false;
    ZoomToRect(GetDiagramExtent(true), false);
  }
  wxRect box = GetUpdateRegion().GetBox();
  PaintSlate(dc, Rect{box.x, box.y, box.x + box.width, box.y + box.height});
}

void TSlate::PaintSlate(wxDC& dc, const Rect& updateDevice) {
  SyncScrollPosition();
  ApplyMapping();
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(GetBackgroundBrush());
  dc.DrawRectangle(updateDevice.left, updateDevice.top, updateDevice.Width() + 1,
                   updateDevice.Height() + 1);

  // Grid dots, only inside the update area; the step grows as the view zooms out.
  const Rect upd = view_.ToLogical(updateDevice);
  const int32_t step = view_.GridStep();
  dc.SetPen(wxPen(wxColour(0, 255, 255), 1));
  for (int32_t x = upd.left - upd.left % step; x <= upd.right; x += step) {
    for (int32_t y = upd.top - upd.top % step; y <= upd.bottom; y += step) {
      Point d = view_.ToDevice(Point{x, y});
      dc.DrawPoint(d.x, d.y);
    }
  }

  const int32_t s = SlateView::kSurfaceSize;
  wxPoint border[5] = {ToWx(view_.ToDevice(Point{0, 0})), ToWx(view_.ToDevice(Point{s, 0})),
                       ToWx(view_.ToDevice(Point{s, s})), ToWx(view_.ToDevice(Point{0, s})),
                       ToWx(view_.ToDevice(Point{0, 0}))};
  dc.SetPen(wxPen(wxColour(170, 170, 170), 1, wxPENSTYLE_DOT));
  dc.DrawLines(5, border);
  dc.SetPen(wxNullPen);
  dc.SetBrush(wxNullBrush);

  // Icons paint in slate units: the DC maps them like the view.
  const Point origin = view_.Origin();
  dc.SetUserScale(view_.Scale(), view_.Scale());
  dc.SetLogicalOrigin(origin.x, origin.y);
  dc.SetDeviceOrigin(-view_.ScrollX() * SlateView::kScrollUnit,
                     -view_.ScrollY() * SlateView::kScrollUnit);
  if (icons_ && icons_->Size() > 0) {
    wxFont oldFont = SelectDiagramFont(dc, 0);
    // Classes first, so that links and notes lie on top of them.
    for (int pass = 0; pass < 2; ++pass) {
      for (Icon* icon : icons_->Items()) {
        bool isClass = icon->GetTypeCode() == kIconTypeClass;
        if (isClass != (pass == 0))
          continue;
        Rect b;
        icon->GetBoundingRect(b);
        if (RectsIntersect(b, upd))
          icon->Paint(dc, upd);
      }
    }
    if (oldFont.IsOk())
      dc.SetFont(oldFont);
  }
  PaintDragOutlines(dc);
  dc.SetUserScale(1.0, 1.0);
  dc.SetLogicalOrigin(0, 0);
  dc.SetDeviceOrigin(0, 0);
}
