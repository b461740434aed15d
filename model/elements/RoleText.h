// RoleText: the label beside an association end showing the role name and the multiplicity.
#pragma once

#include "model/elements/TextBase.h"

// What a role label needs of the association end it labels; the association end implements it.
class RoleTextAnchor {
public:
  virtual ~RoleTextAnchor() = default;
  // The end as an icon: its bounding rectangle places the label, its record is referenced.
  virtual Icon* RoleLabelIcon() = 0;
  // 0 "0..1", 1 "0..m", 2 "1", 3 "1..m".
  virtual uint16_t RoleLabelCardinality() const = 0;
  // 0 none (not navigable), 1 uses, 2 contains.
  virtual uint8_t RoleLabelNavigability() const = 0;
  virtual std::string RoleLabelName() const = 0;
};

class RoleText : public TextBase {
public:
  static constexpr int16_t kClassId = 113;

  RoleText(SlateWindow* window, Icon* parent, RoleTextAnchor* anchor);
  explicit RoleText(ObjInputStream* in);

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "RoleText"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // Role name and multiplicity, ordered by the side of the anchor the label lies on.
  std::string GetText() override;
  // Nothing while the label is empty.
  Icon* HitTest(int32_t x, int32_t y) override;
  bool BuildContextMenu(ContextMenu& menu) override;
  bool HandleCommand(SlateWindow* slate, int command) override;
  // The location is stored relative to the anchor's top-left corner.
  void ReadLocation(ObjInputStream& in) override;
  void WriteLocation(ObjOutputStream& out) override;
  void FixUpAfterRead(int16_t version) override;

  virtual void SetAnchor(RoleTextAnchor* anchor);
  RoleTextAnchor* GetAnchor() const { return anchor_; }

  // The multiplicity shown for a cardinality.
  static const char* GetMultiplicityText(int cardinality);

private:
  RoleTextAnchor* anchor_ = nullptr;
};
