// TDragListBox: a list box whose rows the user drags, within the list or onto another drag
// list; the parent learns of a drop through a DragListDropEvent. UserOrderedLister draws a
// class's data members or methods, one owner-drawn row each, and lets rows be dragged.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <wx/event.h>
#include <wx/listbox.h>
#include <wx/vlbox.h>

#include "app/dialogs/model/OrderedList.h"
#include "model/classmodel/Feature.h"

class TDragListBox;

// Which row went where: source list, target list, source row, target row.
struct DragListDrop {
  TDragListBox* source = nullptr;
  TDragListBox* target = nullptr;
  int sourceRow = -1;
  int targetRow = -1;
};

class DragListDropEvent : public wxCommandEvent {
public:
  DragListDropEvent(wxEventType type, int id, const DragListDrop& drop) : wxCommandEvent(type, id), drop_(drop) {}
  wxEvent* Clone() const override { return new DragListDropEvent(*this); }
  const DragListDrop& GetDrop() const { return drop_; }

private:
  DragListDrop drop_;
};

wxDECLARE_EVENT(EVT_DRAG_LIST_DROP, DragListDropEvent);

class TDragListBox : public wxListBox {
public:
  // dropCursor / noDropCursor: the pointer shapes while dragging over a list that accepts the
  // drop, and over anything else.
  TDragListBox(wxWindow* parent, int id, wxStockCursor dropCursor = wxCURSOR_HAND,
               wxStockCursor noDropCursor = wxCURSOR_NO_ENTRY);

  // The drop query: a drag list accepts rows dragged onto it.
  virtual bool AcceptsDrop() const { return true; }
  // Tells the parent of a drop.
  virtual void NotifyDrop(const DragListDrop& drop);

protected:
  void EvLButtonDown(wxMouseEvent& event);
  void EvLButtonUp(wxMouseEvent& event);
  void EvMouseMove(wxMouseEvent& event);

private:
  // The drag list under a screen point, or null.
  static TDragListBox* TargetAt(const wxPoint& screen);

  wxCursor dropCursor_;
  wxCursor noDropCursor_;
  bool dragging_ = false;
  int sourceRow_ = -1;
  TDragListBox* target_ = nullptr;
};

// Draws one member row: the access and phase cells, for a method its modifier cell, then the
// member's text (italic for an abstract method).
void DrawMemberRow(wxDC& dc, const wxRect& rect, const Feature* member, bool selected);
// The text of a member row: "name : type" or "name (parameters) : type".
std::string MemberRowText(const Feature* member);

// The owner-drawn rows of a class's data members or methods, in the order of the list they show;
// a row dragged onto another row of the same list asks the owner to move it.
class UserOrderedLister : public wxVListBox {
public:
  static constexpr int kRowHeight = 20;
  using DropHandler = std::function<void(int from, int to)>;

  UserOrderedLister(wxWindow* parent, int id, std::function<Feature*(std::size_t)> rowAt,
                    std::function<std::size_t()> rowCount);

  // The rows again from the list (after it changed), with row selected.
  void Reload(int row);
  void SetDropHandler(DropHandler handler) { onDrop_ = std::move(handler); }

protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t) const override { return kRowHeight; }
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;

private:
  // The row at a client point, or wxNOT_FOUND.
  int RowAt(const wxPoint& client) const;
  void EvLButtonDown(wxMouseEvent& event);
  void EvLButtonUp(wxMouseEvent& event);

  std::function<Feature*(std::size_t)> rowAt_;
  std::function<std::size_t()> rowCount_;
  DropHandler onDrop_;
  int dragRow_ = -1;
};
