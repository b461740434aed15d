// The members dialog of one class without its window: the data-member and method lists in row
// order with their selections, and every command of the dialog (new, cut, copy, paste,
// properties, accessor generation, reordering, closing). Each change reaches the class's managed
// source through the member writers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/dialogs/model/OrderedList.h"
#include "platform/DialogResult.h"

class CClass;
class Data;
class Function;
class wxWindow;

// Which of the two lists a command works on.
enum class MemberListSide { DataMembers, Methods };

// The function-type choice of a new method: true for a constructor, false for a general method;
// no value when the user cancelled.
using FunctionTypeChooser = std::function<std::optional<bool>()>;

// Accessor bodies generated for a data member.
std::string GetterBody(const std::string& name);
std::string SetterBody(const std::string& name);

class MembersDialogModel {
public:
  // cls must have its member lists. parent: the window of the member dialogs and boxes.
  MembersDialogModel(CClass& cls, wxWindow* parent);

  CClass& GetClass() const { return cls_; }
  // "Members of class: <name>".
  std::string GetCaption() const;
  OrderedMemberList<Data>& GetDataList() { return data_; }
  OrderedMemberList<Function>& GetMethodList() { return methods_; }

  // The selected rows (-1: none); set-up takes the ones the class remembers.
  int GetSelection(MemberListSide side) const { return side == MemberListSide::DataMembers ? dataRow_ : methodRow_; }
  void Select(MemberListSide side, int row);

  // "New..." of the data members: the data-member dialog, then the list, the class and the
  // offer of accessors.
  void NewDataMember();
  // "New..." of the methods; chooser is asked unless the class is an interface.
  void NewMethod(const FunctionTypeChooser& chooser);
  void Cut(MemberListSide side);
  void Copy(MemberListSide side);
  void CopyAll(MemberListSide side);
  void PasteDataMembers();
  void PasteMethods();
  // "Properties..." (or a double click) on the selected data member.
  void DataMemberProperties();
  // "Source..." (or a double click) on the selected method: its body in the editor; with
  // openSource false its properties dialog instead.
  void MethodActivated(bool openSource);
  // Offers a getter and a setter for a data member (the class's source gains them on Yes).
  void OfferGetterAndSetter(Data& member);
  // A drop within a list; true when a member moved.
  bool Reorder(MemberListSide side, int from, int to);

  // The close check: regenerates the class's file when the data members were reordered,
  // remembers the selected rows in the class. Answers Ok when the class changed here.
  DialogResult Close();
  // Whether the class icon needs repainting (a method changed or the file was regenerated).
  bool IsIconStale() const { return iconStale_; }
  bool IsChanged() const { return changed_; }

private:
  // Adds a member to the class after the list took it; reports refusals with text.
  bool AddData(Data* member, const char* refusal);
  bool AddMethodMember(Function* method, const char* refusal);
  // Empty when a data member read from the clipboard may join the class, else why not.
  std::string CheckPastedData(const Data& member) const;
  // Empty when method, as the class's, keeps Java's overriding rules with the methods of the same
  // signature in the classes above and below it; else the rule, naming the two methods.
  std::string CheckOverridesOf(const Function& method) const;
  void AfterMethodChange();
  void AfterDataChange();
  bool IsStreamingMethod(const Function* method) const;

  CClass& cls_;
  wxWindow* parent_;
  OrderedMemberList<Data> data_;
  OrderedMemberList<Function> methods_;
  int dataRow_ = -1;
  int methodRow_ = -1;
  bool changed_ = false;
  // A method was added, changed or taken away: the file's imports follow at the close.
  bool methodsChanged_ = false;
  bool iconStale_ = false;
};
