// TSlate: the drawing surface that fills the main frame and shows the current class diagram:
// zoom, fit and scrolling over the slate's coordinate model, and painting of the background,
// grid, surface border, icons and drag outlines.
#pragma once

#include <memory>
#include <vector>

#include <wx/brush.h>
#include <wx/scrolwin.h>

#include "app/slate/SlateView.h"
#include "model/elements/Icon.h"
#include "model/elements/SlateWindow.h"

class TSlate : public wxScrolledCanvas, public SlateWindow {
public:
  explicit TSlate(wxWindow* parent);
  ~TSlate() override;

  // SlateWindow: what the icons need of the window that shows them.
  Point ToDevice(Point p) const override;
  void InvalidateDeviceRect(const Rect& deviceRect, bool erase) override;

  SlateView& View() { return view_; }
  const SlateView& View() const { return view_; }

  // The icons on show (the diagram's list; not owned). Null shows an empty slate.
  void ShowIcons(IconList* icons);
  IconList* GetIcons() const { return icons_; }

  Rect GetDiagramExtent(bool withMargin) const;
  // The mapping and the scroll ranges follow the extent and the window size.
  void ApplyMapping();
  void SetScrollRanges(int x, int y);
  void ZoomToRect(const Rect& logicalRect, bool repaint);
  void ZoomIn();
  void ZoomOut();
  void FitAll();
  // The whole 20,000 by 20,000 surface.
  void ShowEntireSlate();
  // The visible client area in slate units.
  Rect GetVisibleLogicalRect();

  // Rebuilds the three brushes from the colour settings (after a colour change).
  static void UpdateBackgroundBrush();
  static const wxBrush& GetConnectAreaBrush();
  static const wxBrush& GetBackgroundBrush();
  static const wxBrush& GetNameSectionBrush();
  // The first paint after start-up fits the diagram; tests set it again.
  static void SetFirstPaint(bool on);

  // Paints the slate as the paint handler does, on any DC (the device rectangle given).
  void PaintSlate(wxDC& dc, const Rect& updateDevice);

private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  // The model follows what the scroll bars show.
  void SyncScrollPosition() const;

  mutable SlateView view_;
  IconList* icons_ = nullptr;
};
