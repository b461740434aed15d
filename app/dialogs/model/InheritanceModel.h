// The base-class order dialog's rules. Each row carries its base link itself, so that two
// links to bases of the same name stay apart; what the dialog reads and sets on a link goes
// through BaseLinkAccess, installed in the dialogs' services (app/dialogs/DialogServices.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/classmodel/CClass.h"
#include "platform/DialogResult.h"

class wxWindow;

class BaseLinkAccess {
public:
  virtual ~BaseLinkAccess() = default;
  // What the defaults read and set is the inheritance link's own (BaseClassRef): the base's
  // name, the access word (1 public, 2 protected), the virtual flag, the template arguments
  // and the link's place; a link of another kind answers a public, non-virtual base by name.
  virtual std::string GetBaseClassName(Icon* link);
  virtual uint16_t GetAccess(Icon* link);
  virtual void SetAccess(Icon* link, uint16_t access);
  virtual bool IsVirtual(Icon* link);
  virtual void SetVirtual(Icon* link, bool on);
  virtual std::string GetTemplateArgs(Icon* link);
  // Asks for the link's template arguments; Ok when the user gave new ones (args holds them).
  virtual DialogResult EditTemplateArgs(wxWindow* parent, Icon* link, std::string& args);
  // The link's place among the class's base links.
  virtual void SetBaseIndex(Icon* link, int index);
};

class InheritanceModel {
public:
  // links: the class's base-link list, reordered by Store.
  explicit InheritanceModel(BaseLinkArray& links);

  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  Icon* GetLink(int row) const;
  std::string GetRowText(int row) const;
  // A drop from row from to row to; false when the row stays where it was.
  bool Drop(int from, int to);

  struct LinkState {
    bool isPublic = false;
    bool isProtected = false;
    bool isVirtual = false;
    std::string templateArgs;
  };
  // The selected link's state as the controls show it; an access other than 1 or 2 reports
  // "E7" and leaves both access buttons clear.
  LinkState Show(int row) const;
  void SetPublic(int row);
  void SetProtected(int row);
  void SetVirtual(int row, bool on);
  // OK: the class's list takes the order of the rows; each link learns its index.
  void Store();

private:
  BaseLinkArray& links_;
  std::vector<Icon*> rows_;
};
