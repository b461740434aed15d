// The member property dialogs: DataDialog (a data member's properties, with the member's
// persistence directives behind the Persistence button) and MethodDialog (a method's
// properties). Both move their values through the record the member writer fills.
#pragma once

#include <cstdint>

#include "app/dialogs/DialogBases.h"
#include "codegen/java/JavaWriterServices.h"

class Data;
class Function;

class DataDialog : public DialogWithPersistenceBtn {
public:
  // phase: the member's phase word, stored on OK.
  DataDialog(wxWindow* parent, Data& member, DataDialogData& data, uint16_t* phase);

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  DataDialogData& data_;
};

class MethodDialog : public DialogWithHelpBut {
public:
  MethodDialog(wxWindow* parent, MethodDialogData& data, uint16_t* phase);

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  MethodDialogData& data_;
};
