// The class dialogs: ClassDialog (a class's properties), InheritenceDlg (the order, access and
// template arguments of a class's base links) and ClassListDlg (the classes of the diagram).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/DialogBases.h"
#include "app/dialogs/model/InheritanceModel.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/elements/RectOps.h"

class CClass;
class TDragListBox;
class DragListDropEvent;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxStaticText;

class ClassDialog : public DialogWithPersistenceBtn {
public:
  static constexpr int kResourceId = 4003;
  // Control ids.
  static constexpr int kIdName = 101, kIdTemplate = 211, kIdTemplateParams = 213, kIdPackage = 109, kIdLibrary = 104,
                       kIdAccess = 102, kIdOverride = 103, kIdEstimate = 105, kIdProgress = 167, kIdDescription = 112,
                       kIdKeepBefore = 410, kIdKeepWithin = 411, kIdPersistent = 203, kIdStrategy = 107;

  // data: the values the class writer moves in and out; phase: the class's phase word.
  ClassDialog(wxWindow* parent, CClass& cls, ClassDialogData& data, uint16_t* phase);

  // Whether a class of a name is on the current diagram; the default looks at the current
  // class diagram.
  void SetClassFinder(std::function<bool(const std::string&)> finder) { finder_ = std::move(finder); }

protected:
  void LoadControls() override;
  bool StoreControls() override;
  virtual void EditKeepBeforeClass();
  virtual void EditKeepWithinClass();

private:
  static wxChoice* MakeChoice(wxWindow* parent, int id, const std::vector<std::string>& items);

  CClass& class_;
  ClassDialogData& data_;
  std::function<bool(const std::string&)> finder_;
};

class InheritenceDlg : public DialogWithHelpBut {
public:
  static constexpr int kResourceId = 4001;
  // Control ids.
  static constexpr int kIdList = 101, kIdPublic = 102, kIdProtected = 104, kIdArgs = 105, kIdVirtual = 106,
                       kIdModify = 107;

  InheritenceDlg(wxWindow* parent, const std::string& caption, BaseLinkArray& links);

  TDragListBox* GetList() const { return list_; }
  InheritanceModel& GetModel() { return model_; }
  // A drop of the drag list: the row moves; answers whether it moved.
  bool DropItem(int from, int to);
  void ShowSelection();

protected:
  bool StoreControls() override;

private:
  void OnDrop(DragListDropEvent& event);
  void ModifyTemplateArgs();

  InheritanceModel model_;
  TDragListBox* list_ = nullptr;
  wxRadioButton* protected_ = nullptr;
  wxRadioButton* public_ = nullptr;
  wxCheckBox* virtual_ = nullptr;
  wxStaticText* args_ = nullptr;
};

// What the class list's buttons do to a class.
struct ClassListActions {
  // The class's properties; true when its name may have changed.
  std::function<bool(CClass&, wxWindow*)> details;
  std::function<void(CClass&, wxWindow*)> members;
  // Zooms the slate to a rectangle and repaints it.
  std::function<void(const Rect&)> zoomTo;
  // The slate's class list built again.
  std::function<std::vector<CClass*>()> rebuild;
};

class ClassListDlg : public DialogWithHelpBut {
public:
  static constexpr int kResourceId = 4007;
  // Control ids; OK is "Center View", Cancel is "Close".
  static constexpr int kIdDetails = 100, kIdMembers = 101, kIdList = 104;

  ClassListDlg(wxWindow* parent, std::vector<CClass*> classes, ClassListActions actions);

  // The rectangle "Center View" zooms to: the class's bounds, at most 4000 units high.
  static Rect CenterViewRect(const Rect& bounds);
  wxListBox* GetList() const { return list_; }
  // The selected class, or null after reporting string 217.
  CClass* GetSelectedClass();
  void Details();
  void Members();

protected:
  // "Center View": the slate zooms to the selected class.
  bool StoreControls() override;

private:
  void FillList();

  std::vector<CClass*> classes_;
  ClassListActions actions_;
  wxListBox* list_ = nullptr;
};
