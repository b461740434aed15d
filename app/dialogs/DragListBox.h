// TDragListBox: a list box whose rows the user drags, within the list or onto another drag
// list; the parent learns of a drop through a DragListDropEvent. UserOrderedLister shows a
// class's data members or methods and keeps the class's list in the order of its rows.
#pragma once

#include <string>

#include <wx/event.h>
#include <wx/listbox.h>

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
  bool IsDragging() const { return dragging_; }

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

// The rows of a class's data members or methods in the list's order.
template <class T>
class UserOrderedLister : public TDragListBox {
public:
  UserOrderedLister(wxWindow* parent, int id, PtrArray<T>& members, bool isOrderSignificant)
      : TDragListBox(parent, id, wxCURSOR_HAND), members_(members, isOrderSignificant) {
    for (T* member : members) Append(RowText(member));
  }

  // Only drops within this list onto another row reorder the members.
  void NotifyDrop(const DragListDrop& drop) override {
    if (drop.source != this || drop.target != this) return;
    if (!members_.Reorder(drop.sourceRow, drop.targetRow)) return;
    Delete(static_cast<unsigned>(drop.sourceRow));
    T* moved = members_.GetMembers()[static_cast<std::size_t>(drop.targetRow)];
    Insert(RowText(moved), static_cast<unsigned>(drop.targetRow));
    SetSelection(drop.targetRow);
  }
  // 1 when added (after the selected row), 0 when it was in the list already.
  int AddMember(T* member) {
    int index = members_.AddMember(member, GetSelection());
    if (index < 0) return 0;
    Insert(RowText(member), static_cast<unsigned>(index));
    SetSelection(index);
    return 1;
  }
  bool IsChanged() const { return members_.IsChanged(); }

private:
  static wxString RowText(T* member) { return wxString::FromUTF8(member != nullptr ? member->GetName() : ""); }

  OrderedMemberList<T> members_;
};
