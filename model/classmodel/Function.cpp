// Function and its kinds: construction, record in every format, ordering, duplicates, texts.
#include "model/classmodel/Function.h"

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// A template owner forces inline whatever isInline says. An interface owner makes the function
// public, overridable and abstract whatever the arguments were.
Function::Function(CClass* owner, const char* returnType, const char* name, const char* parameters,
                   const char* description, int32_t kind, bool isStatic, bool isConst, bool isInline, bool overridable,
                   bool methodFlag, bool isAbstract, uint16_t access, const char* text)
    : Feature(owner, returnType, name, description, isStatic, isConst, access),
      isInline_(isInline),
      overridable_(overridable),
      isAbstract_(isAbstract),
      methodFlag_(methodFlag),
      parameters_(parameters ? parameters : ""),
      text_(text ? text : ""),
      value_(0),
      kind_(kind) {
  if (owner && owner->IsTemplate()) isInline_ = true;
  // An interface's methods are public and abstract.
  if (owner && owner->IsInterface()) {
    overridable_ = true;
    isAbstract_ = true;
    access_ = kAccessPublic;
  }
}

// After the Feature fields it writes the value, the flags, the kind narrowed to 16 bits, the
// parameters, the Java modifiers and the text. A member clipboard stream also carries the body,
// which is empty when none is set.
void Function::Write(ObjOutputStream& out) {
  Feature::Write(out);
  out << value_ << isInline_ << overridable_ << isAbstract_ << methodFlag_ << static_cast<int16_t>(kind_);
  out.WriteString(parameters_);
  out << javaModifiers_;
  out.WriteString(text_);
  if (out.GetMagic() == kMemberClipboardMagic) out.WriteString(hasBody_ ? body_ : std::string());
}

// Reads in Write's order and restores older layouts by version. For example, a version 250 file
// with a flag byte of 3 sets inline and const. Because 250 is below 267, the const flag then moves
// into methodFlag_ and const is cleared. The Java modifiers become 0 and the text is empty.
Pobject* Function::Read(ObjInputStream& in) {
  const int16_t v = GetFormatVersionBeingRead();
  Feature::Read(in);
  in >> value_;
  if (v < 260) {
    // One byte held the inline bit and the const bit.
    uint8_t c = 0;
    in >> c;
    isInline_ = (c & 1) != 0;
    if (c & 2) isConst_ = true;
  } else {
    in >> isInline_;
  }
  in >> overridable_ >> isAbstract_;
  if (v < 267) {
    // Older files kept the method flag in the const flag.
    methodFlag_ = isConst_;
    isConst_ = false;
  } else {
    in >> methodFlag_;
  }
  // The kind is read into a 16-bit value, matching the size it was written with, and then widened.
  uint16_t kind = 0;
  in >> kind;
  kind_ = kind;
  parameters_ = in.ReadString();
  if (v >= 512)
    in >> javaModifiers_;
  else
    javaModifiers_ = 0;
  text_ = v >= 514 ? in.ReadString() : std::string();
  // Only a member clipboard stream carries a body, and any other read leaves body_ and hasBody_ as
  // they were.
  if (static_cast<uint32_t>(in.GetMagic()) == kMemberClipboardMagic) {
    body_ = in.ReadString();
    hasBody_ = true;
  }
  in.CheckInput();
  return this;
}

// A null body marks the function as having none, and Write then sends an empty text on the
// clipboard.
void Function::SetBodyText(const char* body) {
  hasBody_ = body != nullptr;
  body_ = body ? body : "";
}

DialogResult Function::EditProperties(wxWindow* parent, int mode) {
  return GetClassModelUi().EditMemberProperties(*this, parent, mode);
}

// Two functions are duplicates when they have the same kind and exactly the same name, their
// parameters satisfy the UI's ParametersMatch, and either their access values are equal or neither
// is non-member.
bool Function::IsDuplicateOf(Feature* other) {
  auto* f = dynamic_cast<Function*>(other);
  if (f == nullptr || f == this) return false;
  // Java names differ when only their case differs.
  if (kind_ != f->kind_ || name_ != f->name_) return false;
  if (!GetClassModelUi().ParametersMatch(parameters_, f->parameters_)) return false;
  return access_ == f->access_ || (access_ != 0 && f->access_ != 0);
}

// For example, a const, overridable "f" with parameters "int a" returning void prints "f(int a) :
// void [Const] [Virtual]".
void Function::WriteDeclaration(std::ostream& out) {
  out << name_ << "(" << parameters_ << ") : " << GetType();
  if (isConst_) out << " [Const]";
  if (IsAbstract()) out << " [Pure]";
  if (overridable_) out << " [Virtual]";
}

// Static functions sort first, then by access value, then kind, then name without regard to case,
// and finally by the parameter text compared the same way.
bool Function::IsLessThan(const Function* other) const {
  if (isStatic_ != other->isStatic_) return isStatic_;
  if (access_ != other->access_) return access_ < other->access_;
  if (kind_ != other->kind_) return kind_ < other->kind_;
  if (int c = CompareNoCase(name_, other->name_)) return c < 0;
  return CompareNoCase(parameters_, other->parameters_) < 0;
}

// A function that is not overridable counts as final even when isAbstract_ is set.
int Function::GetModifierKind() const {
  if (!overridable_) return kModifierFinal;
  return isAbstract_ ? kModifierAbstract : kModifierNormal;
}

// Unknown kinds change nothing. Only the flags that actually flip are added to the shared change
// mask; for example, going from normal to abstract flips only isAbstract_ and adds
// kChangedAbstract (256).
void Function::SetModifierKind(int kind) {
  bool overridable, isAbstract;
  switch (kind) {
    case kModifierNormal:
      overridable = true;
      isAbstract = false;
      break;
    case kModifierAbstract:
      overridable = true;
      isAbstract = true;
      break;
    case kModifierFinal:
      overridable = false;
      isAbstract = false;
      break;
    default:
      return;
  }
  int bits = 0;
  if (overridable != overridable_) bits |= kChangedOverridable;
  if (isAbstract != isAbstract_) bits |= kChangedAbstract;
  overridable_ = overridable;
  isAbstract_ = isAbstract;
  if (bits) AddMemberChangeFlags(bits);
}

// Non-member functions get cell 7, abstract ones 6, overridable ones 5, and final ones 7; abstract
// is checked before overridable.
int Function::GetModifierCell() const {
  if (access_ == kAccessNonMember) return 7;
  if (IsAbstract()) return 6;
  return overridable_ ? 5 : 7;
}

// Index 0 is the signature built by the UI, while unknown indexes and package access give "***".
std::string Function::GetFieldText(int index) {
  switch (index) {
    case 0:
      return GetClassModelUi().GetSignatureText(*this);
    case 1:
      return GetName();
    case 2:
      return parameters_;
    case 3:
      return description_;
    case 4:
      if (access_ <= kAccessPrivate) return GetAccessName(access_);
      return "***";
    case 5:
      return QualifiedTypeText();
    default:
      return "***";
  }
}

// Overridable is cleared after the base constructor, which sets it for an interface owner, so a
// constructor is never overridable.
FConstructor::FConstructor(CClass* owner)
    : Function(owner, "no type", "Constructor", "", "Constructs the object", kKindConstructor, false, false, false,
               false, false, false, kAccessPublic, nullptr) {
  overridable_ = false;
}

// The caller chooses the kind; this "Constructor (strm)" takes a StreamableInit parameter and is
// created overridable.
FConstructor::FConstructor(CClass* owner, int32_t kind)
    : Function(owner, "no type", "Constructor (strm)", "StreamableInit s", "Constructs prior to stream input", kind,
               false, false, false, true, false, false, kAccessPublic, nullptr) {}

FConstructor::FConstructor(CClass* owner, const char* parameters, const char* description, bool isInline,
                           uint16_t access, const char* text)
    : Function(owner, "no type", "Constructor", parameters, description, kKindConstructor, false, false, isInline,
               false, false, false, access, text) {
  overridable_ = false;
}

// After reading, overridable and abstract are forced off whatever the stream held.
Pobject* FConstructor::Read(ObjInputStream& in) {
  Function::Read(in);
  overridable_ = false;
  isAbstract_ = false;
  return this;
}

FDestructor::FDestructor(CClass* owner)
    : Function(owner, "no type", "Destructor", "", "Destructs the object", kKindDestructor, false, false, false, true,
               false, false, kAccessPublic, nullptr) {}

FDestructor::FDestructor(CClass* owner, const char* parameters, const char* description, bool isInline,
                         bool overridable, uint16_t access)
    : Function(owner, "no type", "Destructor", parameters, description, kKindDestructor, false, false, isInline,
               overridable, false, false, access, nullptr) {}

MessageResponse::MessageResponse(CClass* owner)
    : Function(owner, "void", "MessageResponse", "RTMessage Msg", "Reponse to the window message", kKindMessageResponse,
               false, false, false, false, false, false, kAccessPublic, nullptr) {
  overridable_ = false;
}

// The message ids follow the Function record, and Read takes them back in the same order.
void MessageResponse::Write(ObjOutputStream& out) {
  Function::Write(out);
  out.WriteString(messageIds_);
}

Pobject* MessageResponse::Read(ObjInputStream& in) {
  Function::Read(in);
  messageIds_ = in.ReadString();
  in.CheckInput();
  return this;
}

FReadWrite::FReadWrite(CClass* owner)
    : Function(owner, "Pvoid", "read", "Ripstream is", "Reads data in from the stream", kKindStreamRead, false, false,
               false, true, false, false, kAccessPublic, nullptr) {}

// The unnamed int argument only selects this overload, which builds the "write" member; the
// one-argument constructor builds "read".
FReadWrite::FReadWrite(CClass* owner, int)
    : Function(owner, "void", "write", "Ropstream os", "Writes data out to the stream", kKindStreamWrite, false, false,
               false, true, false, false, kAccessPublic, nullptr) {}
