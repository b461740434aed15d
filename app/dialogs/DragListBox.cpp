// Dragging rows within and between drag lists.
#include "app/dialogs/DragListBox.h"

#include "app/dialogs/DialogBases.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

wxDEFINE_EVENT(EVT_DRAG_LIST_DROP, DragListDropEvent);

TDragListBox::TDragListBox(wxWindow* parent, int id, wxStockCursor dropCursor, wxStockCursor noDropCursor)
    : wxListBox(parent, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE),
      dropCursor_(dropCursor),
      noDropCursor_(noDropCursor) {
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
  sourceRow_ = HitTest(event.GetPosition());
  if (sourceRow_ == wxNOT_FOUND) {
    event.Skip();
    return;
  }
  // The press on a row is the list's own: left to the native list, it would start a drag of its
  // own and take the pointer away on the first move. So the row is selected here, as a click
  // does. The press's own pointer grab brings the moves and the release here; a capture of our
  // own would break that grab.
  SetFocus();
  if (GetSelection() != sourceRow_) {
    SetSelection(sourceRow_);
    wxCommandEvent selected(wxEVT_LISTBOX, GetId());
    selected.SetEventObject(this);
    selected.SetInt(sourceRow_);
    selected.SetString(GetString(static_cast<unsigned>(sourceRow_)));
    ProcessWindowEvent(selected);
  }
  dragging_ = true;
  target_ = nullptr;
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

// ---- member rows ----------------------------------------------------------------------------

namespace {

// The access cell's picture: a sign per access in a square, filled for a static member.
void DrawAccessCell(wxDC& dc, const wxRect& cell, const Feature& member) {
  static const char* const kSigns[] = {"*", "+", "#", "-", "~"};
  const unsigned access = member.GetAccess() <= kAccessPackage ? member.GetAccess() : 0;
  wxRect box = cell;
  box.Deflate(3);
  dc.SetPen(wxPen(wxColour(90, 90, 90)));
  dc.SetBrush(member.IsStatic() ? wxBrush(wxColour(255, 230, 150)) : *wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(box);
  dc.SetTextForeground(*wxBLACK);
  dc.DrawLabel(kSigns[access], box, wxALIGN_CENTER);
}

// The modifier cell of a method: abstract, overridable or final.
void DrawModifierCell(wxDC& dc, const wxRect& cell, const Function& method) {
  const char* sign = method.GetAccess() == kAccessNonMember       ? "f"
                     : method.IsAbstract()                        ? "A"
                     : method.GetModifierKind() == kModifierFinal ? "F"
                                                                  : "V";
  dc.SetTextForeground(wxColour(60, 60, 140));
  dc.DrawLabel(sign, cell, wxALIGN_CENTER);
}

}  // namespace

std::string MemberRowText(const Feature* member) {
  if (member == nullptr) return std::string();
  if (auto* method = dynamic_cast<const Function*>(member)) {
    std::string text = std::string(method->GetName()) + " (" + method->GetParameters() + ") : " + method->GetType();
    // Long parameter lists are cut for the row only.
    if (text.size() > 399) text.resize(399);
    return text;
  }
  return std::string(member->GetName()) + " : " + member->GetType();
}

void DrawMemberRow(wxDC& dc, const wxRect& rect, const Feature* member, bool selected) {
  if (member == nullptr) return;
  const auto* method = dynamic_cast<const Function*>(member);
  const int cell = UserOrderedLister::kRowHeight;
  DrawAccessCell(dc, wxRect(rect.x, rect.y, cell, cell), *member);
  DrawPhasePicture(dc, wxRect(rect.x + cell + 2, rect.y + 2, cell - 4, cell - 4), member->GetPhase());
  if (method != nullptr) DrawModifierCell(dc, wxRect(rect.x + 2 * cell, rect.y, cell, cell), *method);
  wxFont font = dc.GetFont();
  if (method != nullptr && method->IsAbstract()) font.SetStyle(wxFONTSTYLE_ITALIC);
  dc.SetFont(font);
  dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
  wxRect textRect(rect.x + 67, rect.y, std::max(0, rect.width - 67), rect.height);
  dc.DrawLabel(wxString::FromUTF8(MemberRowText(member)), textRect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

UserOrderedLister::UserOrderedLister(wxWindow* parent, int id, std::function<Feature*(std::size_t)> rowAt,
                                     std::function<std::size_t()> rowCount)
    : wxVListBox(parent, id, wxDefaultPosition, wxSize(360, 160), wxBORDER_SUNKEN),
      rowAt_(std::move(rowAt)),
      rowCount_(std::move(rowCount)) {
  SetItemCount(rowCount_());
  Bind(wxEVT_LEFT_DOWN, &UserOrderedLister::EvLButtonDown, this);
  Bind(wxEVT_LEFT_UP, &UserOrderedLister::EvLButtonUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragRow_ = -1; });
}

void UserOrderedLister::Reload(int row) {
  SetItemCount(rowCount_());
  SetSelection(row >= 0 && static_cast<std::size_t>(row) < GetItemCount() ? row : wxNOT_FOUND);
  Refresh();
}

void UserOrderedLister::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
  // Data rows leave the access and phase cells in the window colour; method rows the modifier
  // cell too.
  const bool isData = dynamic_cast<const Data*>(rowAt_(n)) != nullptr;
  const int left = isData ? 40 : 60;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.DrawRectangle(rect);
  if (IsSelected(n)) {
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.DrawRectangle(wxRect(rect.x + left, rect.y, std::max(0, rect.width - left), rect.height));
  }
}

void UserOrderedLister::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  DrawMemberRow(dc, rect, rowAt_(n), IsSelected(n));
}

int UserOrderedLister::RowAt(const wxPoint& client) const {
  // The row under the point (the window's own HitTest answers where in the window it lies).
  if (!GetClientRect().Contains(client)) return wxNOT_FOUND;
  return VirtualHitTest(client.y);
}

void UserOrderedLister::EvLButtonDown(wxMouseEvent& event) {
  event.Skip();
  dragRow_ = RowAt(event.GetPosition());
  if (dragRow_ != wxNOT_FOUND && !HasCapture()) CaptureMouse();
}

void UserOrderedLister::EvLButtonUp(wxMouseEvent& event) {
  event.Skip();
  const int from = dragRow_;
  dragRow_ = -1;
  if (HasCapture()) ReleaseMouse();
  if (from == wxNOT_FOUND || from < 0) return;
  // Only a drop on another row of this list moves anything.
  const int to = RowAt(event.GetPosition());
  if (to == wxNOT_FOUND || to == from || !onDrop_) return;
  onDrop_(from, to);
}
