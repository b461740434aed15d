// Feature: the common base of a class's members (data members and methods), with the access
// and modifier-kind texts they share.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/DialogResult.h"
#include "zeps/Pobject.h"

class CClass;
class ObjInputStream;
class wxWindow;

// Access values of members and classes.
enum MemberAccess : uint16_t {
  kAccessNonMember = 0,
  kAccessPublic = 1,
  kAccessProtected = 2,
  kAccessPrivate = 3,
  kAccessPackage = 4,
};

class Feature : public Pobject {
public:
  static constexpr int16_t kClassId = 15;
  static constexpr int kTypeCode = 278;

  explicit Feature(CClass* owner);
  Feature(CClass* owner, const char* type, const char* name, const char* description, bool isStatic, bool isConst,
          uint16_t access);
  explicit Feature(ObjInputStream*) {}
  ~Feature() override = default;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Feature"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  virtual void SetOwnerClass(CClass* owner) { owner_ = owner; }
  // The name, or "static init" for a member without a name (a static initialiser).
  virtual const char* GetName() const;
  virtual void SetName(const char* name);
  // The type alone: what the icon, the printouts and the query service show.
  virtual const char* GetType() const { return type_.c_str(); }
  // A text that opens with annotations sets them and the type; without any, the type only.
  virtual void SetType(const char* type);
  // The annotations written before the member (with the blanks and comments after them, as the
  // source had them); the writer puts them back in front of the declaration.
  const std::string& GetAnnotations() const { return annotations_; }
  void SetAnnotations(std::string annotations) { annotations_ = std::move(annotations); }
  virtual std::string GetCapitalizedName() const;
  virtual bool IsShownInIcon() const { return shownInIcon_; }
  virtual DialogResult EditProperties(wxWindow* parent, int mode) = 0;
  virtual int GetTypeCode() const { return kTypeCode; }
  virtual bool IsDuplicateOf(Feature* other);
  virtual void WriteDeclaration(std::ostream& out);

  CClass* GetOwnerClass() const { return owner_; }
  const char* GetDescription() const { return description_.c_str(); }
  void SetDescription(const char* description);
  uint16_t GetAccess() const { return access_; }
  void SetAccess(uint16_t access) { access_ = access; }
  uint16_t GetPhase() const { return phase_; }
  void SetPhase(uint16_t phase) { phase_ = phase; }
  bool IsStatic() const { return isStatic_; }
  void SetStatic(bool isStatic) { isStatic_ = isStatic; }
  bool IsConst() const { return isConst_; }
  void SetConst(bool isConst) { isConst_ = isConst; }
  void SetShownInIcon(bool shown) { shownInIcon_ = shown; }
  // For the C++ persistence targets: 0 a char pointer, 1 a char array, 2 anything else.
  int GetCStringKind() const;

  // Cells of the members dialog's row picture: the access cell (0-4, 10-12) and the phase cell.
  int GetAccessCell() const;
  int GetPhaseCell() const { return phase_ + 13; }

  static const char* GetAccessName(int access);
  static uint16_t GetAccessFromName(const char* name);
  static const char* GetModifierKindName(int kind);
  // Compared without regard to case; no match reports "E23" and gives 0.
  static int GetModifierKindFromName(const char* name);

protected:
  // "static " when static, "const " when const, then the type.
  std::string QualifiedTypeText();

  uint16_t access_ = kAccessPublic;
  bool isStatic_ = false;
  bool isConst_ = false;
  std::string type_;
  std::string annotations_;  // stored in front of the type, as one text
  std::string name_;
  std::string description_;
  uint16_t phase_ = 0;
  CClass* owner_ = nullptr;
  bool shownInIcon_ = true;
};

// Reads an object reference; an object that is not a Feature reads as null.
ObjInputStream& operator>>(ObjInputStream& in, Feature*& feature);

// The length of the annotations (with the blanks and comments after them) that open a
// declaration's text; 0 when it opens with none.
std::size_t LeadingAnnotationsLength(const std::string& text);

// Text comparison without regard to case (ASCII), as the member lists and duplicates use it.
int CompareNoCase(const std::string& a, const std::string& b);
