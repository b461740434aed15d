// Dragging rows within and between drag lists.
#include "app/dialogs/DragListBox.h"

#include <wx/utils.h>
#include <wx/window.h>

wxDEFINE_EVENT(EVT_DRAG_LIST_DROP, DragListDropEvent);

TDragListBox::TDragListBox(wxWindow* parent, int id, wxStockCursor dropCursor, wxStockCursor noDropCursor)
    : wxListBox(parent, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE),
      dropCursor_(dropCursor), noDropCursor_(noDropCursor) {
  Bind(wxEVT_LEFT_DOWN, &TDragListBox::EvLButtonDown, this);
  Bind(wxEVT_LEFT_UP, &TDragListBox::EvLButtonUp, this);
  Bind(wxEVT_MOTION, &TDragListBox::EvMouseMove, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    dragging_ = false;
    target_ = nullptr;
    SetCursor(wxNullCursor);
  });
}

void TDragListBox::NotifyDrop(const DragListDrop& drop) {
  DragListDropEvent event(EVT_DRAG_LIST_DROP, GetId(), drop);
  event.SetEventObject(this);
  if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

TDragListBox* TDragListBox::TargetAt(const wxPoint& screen) {
  for (wxWindow* w = wxFindWindowAtPoint(screen); w != nullptr; w = w->GetParent()) {
    if (auto* list = dynamic_cast<TDragListBox*>(w)) return list->AcceptsDrop() ? list : nullptr;
    if (w->IsTopLevel()) break;
  }
  return nullptr;
}

void TDragListBox::EvLButtonDown(wxMouseEvent& event) {
  event.Skip();
  sourceRow_ = HitTest(event.GetPosition());
  if (sourceRow_ == wxNOT_FOUND) return;
  SetSelection(sourceRow_);
  dragging_ = true;
  target_ = nullptr;
  if (!HasCapture()) CaptureMouse();
}

void TDragListBox::EvMouseMove(wxMouseEvent& event) {
  event.Skip();
  if (!dragging_ || !event.LeftIsDown()) return;
  target_ = TargetAt(ClientToScreen(event.GetPosition()));
  SetCursor(target_ != nullptr ? dropCursor_ : noDropCursor_);
}

void TDragListBox::EvLButtonUp(wxMouseEvent& event) {
  event.Skip();
  if (!dragging_) return;
  dragging_ = false;
  if (HasCapture()) ReleaseMouse();
  SetCursor(wxNullCursor);
  const wxPoint screen = ClientToScreen(event.GetPosition());
  TDragListBox* target = TargetAt(screen);
  target_ = nullptr;
  if (target == nullptr) return;
  const int row = target->HitTest(target->ScreenToClient(screen));
  if (row == wxNOT_FOUND) return;
  target->SetSelection(row);
  if (target == this && row == sourceRow_) return;
  NotifyDrop(DragListDrop{this, target, sourceRow_, row});
}
