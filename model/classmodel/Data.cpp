// Data: a data member's construction, record, ordering, duplicates and attribute texts.
#include "model/classmodel/Data.h"

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

// The access becomes private after Feature's constructor has made it public, and InitNew may still
// turn it back to public when the owner is an interface.
Data::Data(CClass* owner) : Feature(owner) {
  access_ = kAccessPrivate;
  InitNew(owner);
}

Data::Data(CClass* owner, const char* type, const char* name, const char* description, bool isStatic, bool isConst,
           uint16_t access, const char* initialValue)
    : Feature(owner, type, name, description, isStatic, isConst, access) {
  InitNew(owner);
  SetInitialValue(initialValue);
}

// Called by both creating constructors but not by the stream constructor, whose fields stay at
// their initialisers until Read fills them.
void Data::InitNew(CClass* owner) {
  dataFlag_ = true;
  persistent_ = true;
  // With no owner, the first reserved byte is 0.
  reserved1_ = owner ? owner->GetMemberDefault() : 0;
  reserved2_ = 127;
  // An interface's fields are constants.
  if (owner && owner->IsInterface()) {
    access_ = kAccessPublic;
    isStatic_ = true;
    isConst_ = true;
  }
}

Data::~Data() = default;

void Data::Write(ObjOutputStream& out) {
  Feature::Write(out);
  out << reserved1_ << reserved2_ << dataFlag_ << persistent_;
  out.WriteString(initialValue_);
  out.WriteObject(directives_.get());
}

// Reads the fields in the order Write writes them and substitutes defaults for those the file's
// format lacks. For example, a version 300 file has no reserved bytes, so they become 0 and 127;
// it does hold the initial value; and it gets an empty directives object.
Pobject* Data::Read(ObjInputStream& in) {
  const int16_t v = GetFormatVersionBeingRead();
  Feature::Read(in);
  if (v > 514) {
    in >> reserved1_ >> reserved2_;
  } else {
    reserved1_ = 0;
    reserved2_ = 127;
  }
  in >> dataFlag_ >> persistent_;
  initialValue_ = v < 262 ? std::string() : in.ReadString();
  directives_.reset();
  // Before 532 no directives were stored, so an empty set is made. From 532 to 545 only their
  // first text was stored. From 546 on, the whole object is in the stream.
  if (v < 532) {
    directives_ = std::make_unique<PersistenceDirectives>();
  } else if (v < 546) {
    directives_ = std::make_unique<PersistenceDirectives>();
    directives_->SetFirstText(in.ReadString());
  } else {
    // A null object leaves directives_ empty, and GetPersistenceDirectives then creates one when
    // it is first asked for.
    PersistenceDirectives* read = in.ReadOwnedObjectAs<PersistenceDirectives>();
    if (read != nullptr) {
      // The claimed mark lets one member only take each directives object; a second member that
      // reads the same object throws instead of owning it as well.
      if (read->IsClaimed()) ThrowZeps("Damaged member: directives shared with another element");
      read->SetClaimed(true);
      directives_.reset(read);
    }
  }
  in.CheckInput();
  return this;
}

DialogResult Data::EditProperties(wxWindow* parent, int mode) {
  return GetClassModelUi().EditMemberProperties(*this, parent, mode);
}

// Two data members are duplicates when their names match exactly, case included, and either their
// access values are equal or neither is non-member (0). For example, a public and a private
// "count" clash, but a non-member and a public "count" do not.
bool Data::IsDuplicateOf(Feature* other) {
  auto* d = dynamic_cast<Data*>(other);
  if (d == nullptr || d == this) return false;
  // Java names differ when only their case differs.
  if (name_ != d->name_) return false;
  return access_ == d->access_ || (access_ != 0 && d->access_ != 0);
}

bool Data::IsPersistent() const { return persistent_ && (owner_ == nullptr || owner_->IsPersistent()); }

// Static members sort first, then lower access values, then names compared without regard to case.
bool Data::IsLessThan(const Data* other) const {
  if (isStatic_ != other->isStatic_) return isStatic_;
  if (access_ != other->access_) return access_ < other->access_;
  return CompareNoCase(name_, other->name_) < 0;
}

// Creates empty directives on first use, so the result is never null.
PersistenceDirectives* Data::GetPersistenceDirectives() {
  if (directives_ == nullptr) directives_ = std::make_unique<PersistenceDirectives>();
  return directives_.get();
}

void Data::SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> directives) {
  directives_ = std::move(directives);
}

std::string Data::GetMappingElementName() { return GetClassModelContext().GetMappingAspectName(0); }
std::string Data::GetMappingSubelementName() { return GetClassModelContext().GetMappingAspectName(1); }
std::string Data::GetGeneratedMapping() { return GetClassModelContext().GetGeneratedMapping(*this); }

// Index 4 names the access only up to private, so package (4) gives "##", the same as an unknown
// index.
std::string Data::GetFieldText(int index) {
  switch (index) {
    case 0:
      return persistent_ ? "Persistent" : "Transient";
    case 1:
      return QualifiedTypeText();
    case 2:
      return GetName();
    case 3:
      return description_;
    case 4:
      if (access_ <= kAccessPrivate) return GetAccessName(access_);
      return "##";
    default:
      return "##";
  }
}
