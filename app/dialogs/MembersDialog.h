// TFeatureDialog: the members dialog of one class, the window over MembersDialogModel: the two
// owner-drawn member lists with their buttons.
#pragma once

#include <optional>

#include <wx/dialog.h>

#include "app/dialogs/model/MembersDialogModel.h"

class CClass;
class UserOrderedLister;

// The two layouts: the wide one adds the "Copy All" buttons.
constexpr int kMembersDialogNarrow = 4002;
constexpr int kMembersDialogWide = 4902;

class TFeatureDialog : public wxDialog {
public:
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
