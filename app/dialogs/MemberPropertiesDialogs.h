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
  static constexpr int kResourceId = 3001;
  // Control ids.
  static constexpr int kIdName = 101, kIdType = 102, kIdDescription = 103, kIdStatic = 104, kIdAccess = 105,
                       kIdShownInIcon = 111, kIdInitialValue = 122, kIdFinal = 147, kIdPersistent = 753;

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
  static constexpr int kResourceId = 3002;
  // Control ids.
  static constexpr int kIdName = 101, kIdType = 102, kIdDescription = 103, kIdStatic = 104, kIdAccess = 105,
                       kIdModifier = 106, kIdSynchronized = 107, kIdNative = 108, kIdExceptions = 109,
                       kIdShownInIcon = 111, kIdParameters = 131;

  MethodDialog(wxWindow* parent, MethodDialogData& data, uint16_t* phase);

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  MethodDialogData& data_;
};
