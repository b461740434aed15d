// Relationships: link chains that stand for facts of the model. BaseClassRef is an inheritance
// link from a subclass to its base class or interface; AssociationChain an association with an
// end (CardinalityAnchor) and a role label at each class, which also expands the code templates
// of its ends into member code.
#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "model/classmodel/LinkChain.h"

class CClass;
class CardinalityAnchor;
class PersistenceDirectives;

// Reads a persistence-directives reference that the reader will own; damaged sharing throws.
std::unique_ptr<PersistenceDirectives> ReadClaimedDirectives(ObjInputStream& in);

class Relationship : public LinkChain {
public:
  static constexpr int16_t kClassId = 116;

  explicit Relationship(const LinkChain& drawn);
  explicit Relationship(ObjInputStream* in);
  ~Relationship() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Relationship"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // The class at the other end from the given one.
  virtual CClass* GetOtherEnd(CClass* cls) const = 0;

  PersistenceDirectives* GetDirectives() const { return directives_.get(); }

protected:
  std::unique_ptr<PersistenceDirectives> directives_;
};

class BaseClassRef : public Relationship {
public:
  static constexpr int16_t kClassId = 107;

  // Makes the link from a drawn chain that starts at the subclass: the chain's lists are taken
  // over. Refused (reported, null, the drawn chain untouched) when the start is not a class
  // (string 2002) or is the base itself ("fst bs").
  static std::unique_ptr<BaseClassRef> Make(LinkChain& drawn, CClass* base, uint16_t baseIndex, uint16_t value16,
                                            bool flag);
  explicit BaseClassRef(ObjInputStream* in);
  ~BaseClassRef() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "BaseClassRef"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  CClass* GetOtherEnd(CClass* cls) const override;
  // The ends leave the two classes' borders on the line between their centres (or the bends).
  bool Reroute(bool redraw, bool relay) override;
  void Paint(wxDC& dc, const Rect& paintRect) override;
  // Dashed for an interface.
  int GetPenStyle() const override;
  void Detach(Icon* other) override;
  void FixUpAfterRead(int16_t version) override;
  void ReadLocation(ObjInputStream& in) override;
  void WriteLocation(ObjOutputStream& out) override;
  void WriteEndPoint(ObjOutputStream& out, int which) override;
  void ReadEndPoint(ObjInputStream& in, int which) override;

  virtual void SetSubclass(CClass* cls);
  // Leaves both classes, the subclass's base links included, without regenerating its source:
  // for a link that the read of a file takes off before anything is written from it.
  void LeaveClassesQuietly();
  // The base's name and, for a template base with arguments, "<" arguments ">".
  virtual void AppendBaseClassText(std::string& text) const;
  virtual std::string GetBaseClassName() const;
  // The arguments for a template base; empty otherwise.
  virtual std::string GetTemplateArgs() const;
  virtual bool IsSame(const void* other) const { return other == this; }
  // Asks for the arguments of a template base (at most 99 characters); a base that is no
  // template is reported. Answers the arguments.
  virtual std::string EditTemplateArgs();
  virtual CClass* GetSubclass() const { return subclass_; }
  virtual CClass* GetBaseClass() const { return baseClass_; }
  virtual void SetBaseIndex(uint16_t index) { baseIndex_ = index; }
  uint16_t GetBaseIndex() const { return baseIndex_; }
  uint16_t GetValue16() const { return value16_; }
  void SetValue16(uint16_t v) { value16_ = v; }
  bool GetFlag() const { return flag_; }
  void SetFlag(bool on) { flag_ = on; }

  // Where the line from the rectangle's centre towards target leaves the rectangle.
  static Point ClipToRectBorder(Point target, const Rect& r);

private:
  BaseClassRef(LinkChain& drawn, CClass* base, CClass* sub, uint16_t baseIndex, uint16_t value16, bool flag);

  uint16_t value16_ = 0;
  uint16_t baseIndex_ = 0;
  CClass* baseClass_ = nullptr;
  bool flag_ = false;
  CClass* subclass_ = nullptr;
  std::string templateArgs_;
  uint8_t reservedA_ = 0;
  uint8_t reservedB_ = 127;
};

// The association kinds the slate offers, and the cardinality each end gets.
struct AssociationKind {
  const char* name;
  uint8_t sourceCardinality;
  uint8_t targetCardinality;
};
constexpr int kAssociationKindCount = 7;
constexpr int kAssociationDepends = 6;
const AssociationKind& GetAssociationKind(int kind);

// Context-menu commands of associations: the end-1 and end-0 properties.
constexpr int kCmTargetEndProperties = 23007;
constexpr int kCmSourceEndProperties = 23008;

class AssociationChain : public Relationship {
public:
  static constexpr int16_t kClassId = 105;

  // Makes the association from a drawn chain that starts at the source class, with its two ends
  // and labels, and regenerates both classes' sources. Refused (reported, null, the drawn chain
  // untouched) when the chain has no start ("A9", "#6"), there is no target, or an end would give
  // an interface a role (kInterfaceRoleDrawn).
  static std::unique_ptr<AssociationChain> Make(SlateWindow* window, LinkChain& drawn, CClass* target, int kind,
                                                bool bidirectional);
  explicit AssociationChain(ObjInputStream* in);
  ~AssociationChain() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "AssociationChain"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  CClass* GetOtherEnd(CClass* cls) const override;
  // Re-places the ends on their classes (relay: also the sides they sit on, and a bend between
  // classes side by side), then joins the line to the ends.
  bool Reroute(bool redraw, bool relay) override;
  bool RecalcBounds() override;
  void MoveEndPoint(int32_t dx, int32_t dy, bool last) override;
  int GetPenStyle() const override;
  void Detach(Icon* other) override;
  bool BuildContextMenu(ContextMenu& menu) override;
  bool HandleCommand(SlateWindow* slate, int command) override;
  void FixUpAfterRead(int16_t version) override;
  void ReadLocation(ObjInputStream& in) override;
  void WriteLocation(ObjOutputStream& out) override;
  void WriteEndPoint(ObjOutputStream& out, int which) override;
  void ReadEndPoint(ObjInputStream& in, int which) override;

  // The code of the end forClass refers to, for a code section kind (this and the expansion below
  // are in model/project/ReferenceCode.cpp: they read the open project). xmlValues: the names put in
  // for the %-codes are escaped for XML (a mapping file's template).
  virtual void WriteReferenceCode(std::ostream& out, CClass* forClass, int kind, bool xmlValues = false);
  virtual CardinalityAnchor* GetAnchor(int end) const;
  virtual CClass* GetClassAt(const CardinalityAnchor* anchor, bool own) const;
  virtual bool IsSame(const void* other) const { return other == this; }
  // Expands a template's %-codes; writes nothing when the expansion adds nothing.
  virtual void ExpandReferenceCode(std::ostream& out, const char* templateText, CClass* forClass, CClass* otherClass,
                                   CardinalityAnchor* anchor, bool xmlValues = false);

  CClass* GetSource() const { return source_; }
  CClass* GetTarget() const { return target_; }

private:
  AssociationChain(SlateWindow* window, LinkChain& drawn, CClass* source, CClass* target, int kind, bool bidirectional);
  // The end's placement facing a point, and the line end joined to it.
  void RelayEnd(int end, bool relay, bool& sideChanged);

  CClass* target_ = nullptr;
  CClass* source_ = nullptr;
  int32_t selfToggle_ = 0;  // not stored
};

// The field names the Java file of cls declares for the model: its data members, and the roles of
// the navigable association ends whose member it holds, on any diagram whose icon of the class
// manages the file, but for `except`.
std::set<std::string> FieldNamesOf(const CClass& cls, const CardinalityAnchor* except = nullptr);
// The roles of the association ends whose member the Java file of cls declares, but for the names
// of its data members: the names a data member of cls may not take.
std::set<std::string> RoleNamesOf(const CClass& cls);
// Whether cls may hold the role of an association end of the given navigability and role name:
// such a role is a field of its Java file (what FieldNamesOf counts), and an interface holds no
// instance state. A class becoming an interface is asked the same of every end it holds.
bool MayHoldRole(const CClass& cls, uint8_t navigability, const std::string& role);
// The refusals of an association, and of an end made navigable, that would give an interface a role.
constexpr const char* kInterfaceRoleDrawn =
    "An interface can hold no association role: draw a one-way association from the class to the interface";
constexpr const char* kInterfaceRoleChosen =
    "The interface %s can hold no association role: leave this end's kind at \"none\"";
