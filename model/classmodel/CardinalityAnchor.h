// CardinalityAnchor: the end of an association, a 20 by 20 symbol glued to one side of the class
// at that end, with the cardinality, navigability, role name and label, reference option,
// visibility, accessor switches, persistence and directives of that end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/classmodel/PersistenceDirectives.h"
#include "model/classmodel/ReferenceOptionsEditor.h"
#include "model/elements/Icon.h"
#include "model/elements/RoleText.h"
#include "platform/DialogResult.h"

class AssociationChain;
class CardinalityAnchor;
class CClass;

// Cardinality codes.
enum Cardinality : uint16_t { kCard0To1 = 0, kCard0ToMany = 1, kCardOne = 2, kCard1ToMany = 3 };
// Navigability kinds: how the other class refers to this end.
enum Navigability : uint8_t { kNavNone = 0, kNavUses = 1, kNavContains = 2 };
// Visibility of the generated member.
enum MemberVisibility : uint16_t { kVisPublic = 1, kVisProtected = 2, kVisPrivate = 3 };
// No side chosen yet (PlaceFacing centres the rectangle and picks one).
constexpr uint8_t kNoSide = 0xFF;
// Stored positions of an end flush with the start or the end of its class's side.
constexpr int32_t kFlushStart = INT32_MIN;  // 0x80000000
constexpr int32_t kFlushEnd = 0x7FFFFFFF;

constexpr int kCmEndProperties = 23003;

// The kind of a reference option byte: 2 built-in (bit 7), 1 custom template (low 7 bits), 0 none.
int GetReferenceOptionKind(uint8_t option);
void SetReferenceOptionIndex(uint16_t& option, int index);
// "0..1", "0..m", "1", "1..m"; "??" otherwise.
const char* GetCardinalityText(int cardinality);

// The dialogs links open; the application installs them (ModelServices).
class LinkDialogs {
public:
  virtual ~LinkDialogs() = default;
  // The end's details dialog (reference options, role, visibility, accessors); Ok when the end
  // changed. Until the program has one, reaching it fails loudly.
  virtual DialogResult RunEndDetails(SlateWindow* slate, CardinalityAnchor& end);
  // A one-line text (at most maxLength characters) under a title and a prompt; text holds the
  // current value and, on Ok, the new one.
  virtual DialogResult EnterText(const std::string& title, const std::string& prompt, std::string& text,
                                 std::size_t maxLength) = 0;
};
// The installed one; a missing one fails loudly.
LinkDialogs& GetLinkDialogs();

class CardinalityAnchor : public Icon, public PersistenceDirectivesProvider, public RoleTextAnchor {
public:
  static constexpr int16_t kClassId = 108;
  static constexpr int32_t kSymbolSize = 20;

  CardinalityAnchor(SlateWindow* window, AssociationChain* association, uint8_t end, uint8_t cardinality,
                    uint8_t navigability, bool takeDefaultOption);
  explicit CardinalityAnchor(ObjInputStream* in);
  ~CardinalityAnchor() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "CardinalityAnchor"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // Moves the label too.
  void MoveBy(int32_t dx, int32_t dy) override;
  void Paint(wxDC& dc, const Rect& paintRect) override;
  int TrackDrag(int32_t x, int32_t y, unsigned keys, int32_t oldDx, int32_t oldDy, int32_t newDx, int32_t newDy,
                int flags) override;
  int OnRButtonDown(int32_t, int32_t, unsigned) override { return kShowContextMenu; }
  bool BuildContextMenu(ContextMenu& menu) override;
  bool HandleCommand(SlateWindow* slate, int command) override;
  // One value: the position along the side, or a flush marker.
  void ReadLocation(ObjInputStream& in) override;
  void WriteLocation(ObjOutputStream& out) override;
  void FixUpAfterRead(int16_t version) override;

  virtual uint16_t GetVisibility() const { return visibility_; }
  virtual void SetVisibility(uint16_t v) { visibility_ = v; }
  virtual Icon* GetConnectedIcon() const;
  // The class at this end; a box reports an end on anything else.
  virtual CClass* GetConnectedClass() const;
  // Places r on the connected class's side facing (x, y); side kNoSide centres r on the point
  // first and takes the side found. False without a class and in a corner region.
  virtual bool PlaceFacing(int32_t x, int32_t y, Rect& r, uint8_t& side);
  virtual void PlaceOnSide(Rect& r, int side, const Rect& classRect) const;
  virtual AssociationChain* GetAssociation() const;
  virtual CardinalityAnchor* GetOtherAnchor() const;
  virtual bool IsBidirectional() const;
  virtual bool IsDependency() const;
  virtual bool IsUnrelated() const;
  virtual bool IsMany() const { return cardinality_ == kCard0ToMany || cardinality_ == kCard1ToMany; }
  virtual uint8_t IsNavigable() const { return navigability_; }
  static const char* GetKindText(int kind);
  virtual uint8_t GetEnd() const { return end_; }
  virtual uint16_t* GetReferenceOption() { return &referenceOption_; }
  virtual bool HasReferenceOption() const { return GetReferenceOptionKind() > 0; }
  virtual int GetReferenceOptionKind() const;
  virtual void GetLinkPoint(Point& p) const;
  virtual uint8_t GetSide() const { return side_; }
  // The template for a code section kind; no value means no code.
  virtual std::optional<std::string> GetReferenceCode(int kind);
  // Empty when the end is not navigable.
  virtual std::string GetRoleName() const;
  virtual RoleText* GetRoleText() const { return roleText_; }
  // Makes the label as a child of the association (nothing without an association).
  virtual void CreateRoleText(CardinalityAnchor* anchor);
  // A damaged file may name a label that is not a child of this end's association: the end
  // forgets it rather than keep a label that another owns or nobody does.
  void DropForeignRoleText();
  virtual void PlaceRoleText();
  // Regenerates every class whose file holds a member of this end's association.
  void RegenerateMemberHolders();
  virtual void SetRoleName(const char* name);
  virtual bool IsPersistent() const { return persistent_ != 0; }
  virtual void SetPersistent(bool on) { persistent_ = on ? 1 : 0; }
  virtual bool GetGenerateGetter() const { return generateGetter_; }
  virtual void SetGenerateGetter(bool on) { generateGetter_ = on; }
  virtual bool GetGenerateSetter() const { return generateSetter_; }
  virtual void SetGenerateSetter(bool on) { generateSetter_ = on; }
  virtual bool GetGenerateAddTo() const { return generateAddTo_; }
  virtual void SetGenerateAddTo(bool on) { generateAddTo_ = on; }
  virtual bool GetGenerateRemoveFrom() const { return generateRemoveFrom_; }
  virtual void SetGenerateRemoveFrom(bool on) { generateRemoveFrom_ = on; }
  // "Order contains 0..m lineItems", "Report depends on Printer".
  virtual std::string DescribeRelationship() const;

  uint16_t GetCardinality() const { return cardinality_; }
  void SetCardinality(uint16_t c) { cardinality_ = c; }
  uint8_t GetNavigability() const { return navigability_; }
  void SetNavigability(uint8_t n) { navigability_ = n; }
  void SetSide(uint8_t s) { side_ = s; }
  // The stored role name, whatever the navigability.
  const std::string& GetStoredRoleName() const { return roleName_; }

  // PersistenceDirectivesProvider
  PersistenceDirectives* GetPersistenceDirectives() override;
  void SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> d) override;
  bool HasPersistenceDirectives() const override { return directives_ != nullptr; }
  std::string GetMappingElementName() override { return "field"; }
  std::string GetMappingSubelementName() override { return std::string(); }
  std::string GetGeneratedMapping() override;
  int GetHelpContextId() const override { return 48; }
  std::string GetColumnNameLabel() const override {
    return "The following field is currently ignored for relationships";
  }

  // RoleTextAnchor
  Icon* RoleLabelIcon() override { return this; }
  uint16_t RoleLabelCardinality() const override { return cardinality_; }
  uint8_t RoleLabelNavigability() const override { return navigability_; }
  std::string RoleLabelName() const override { return GetRoleName(); }

private:
  uint8_t navigability_ = 0;
  uint16_t cardinality_ = 0;
  uint8_t end_ = 0;
  uint8_t persistent_ = 1;
  uint16_t visibility_ = kVisProtected;
  uint16_t referenceOption_ = 0;
  uint8_t side_ = 0;
  std::string roleName_;
  RoleText* roleText_ = nullptr;  // a child of the association
  uint8_t reservedA_ = 0;
  uint8_t reservedB_ = 127;
  bool generateGetter_ = true;
  bool generateSetter_ = true;
  bool generateAddTo_ = true;
  bool generateRemoveFrom_ = true;
  std::unique_ptr<PersistenceDirectives> directives_;
};
