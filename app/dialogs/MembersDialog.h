// TFeatureDialog: the members dialog of one class, the window over MembersDialogModel: the two
// owner-drawn member lists with their buttons.
#pragma once

#include <optional>

#include <wx/dialog.h>

#include "app/dialogs/model/MembersDialogModel.h"
#include "model/classmodel/ClassModelHooks.h"

class CClass;
class UserOrderedLister;

class TFeatureDialog : public wxDialog {
public:
  // Control ids; Close is kIdOk, Help kIdHelp. "Copy All" (109, 110) only on the wide template.
  static constexpr int kIdDataList = 101, kIdMethodList = 102, kIdNewData = 103, kIdCutData = 104, kIdNewMethod = 105,
                       kIdCutMethod = 106, kIdCopyAllData = 109, kIdCopyAllMethods = 110, kIdCopyData = 124,
                       kIdPasteData = 125, kIdPasteMethods = 127, kIdCopyMethod = 128, kIdMethodSource = 1040,
                       kIdMethodProperties = 1041, kIdDataProperties = 1042;

  // resourceId: kMembersDialogNarrow or kMembersDialogWide.
  TFeatureDialog(wxWindow* parent, int resourceId, CClass& cls);

  MembersDialogModel& GetModel() { return model_; }
  UserOrderedLister* GetList(MemberListSide side) const {
    return side == MemberListSide::DataMembers ? dataList_ : methodList_;
  }
  // What the close check answered (Cancel until it ran).
  DialogResult GetResult() const { return result_; }

private:
  // Runs one command of the model and shows its outcome.
  template <class F>
  void Run(F&& command);
  void Reload();
  void CloseDialog();
  std::optional<bool> AskFunctionType();

  MembersDialogModel model_;
  UserOrderedLister* dataList_ = nullptr;
  UserOrderedLister* methodList_ = nullptr;
  FunctionTypeChooser chooser_;
  DialogResult result_ = DialogResult::Cancel;
  bool closed_ = false;
};
