// Feature: shared member fields, record, texts and ordering helpers.
#include "model/classmodel/Feature.h"

#include <cctype>
#include <cstring>

#include "model/classmodel/ClassModelHooks.h"
#include "model/util/ReportMessage.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {
// Indexed by the MemberAccess values 0 to 4, so GetAccessName and GetAccessFromName depend on this
// order.
const char* const kAccessNames[] = {"non member", "public", "protected", "private", "package"};
const char* const kModifierKindNames[] = {"Normal - can be overridden", "Abstract - must be overridden",
                                          "Final - can not be overridden"};

// Members created while the import window is open start in phase 4, and all others start in phase
// 0.
uint16_t NewMemberPhase() { return GetClassModelContext().IsImportWindowOpen() ? 4 : 0; }
}  // namespace

// Skips leading blanks and comments, then each "@name" with an optional parenthesised argument
// list, and stops at "@interface". For example, in "@Id  @Column(name=\"a)\") int" the quoted ")"
// does not close the list, so the result is the index of "int".
std::size_t LeadingAnnotationsLength(const std::string& text) {
  std::size_t i = 0, kept = 0;
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  auto skipSpace = [&] {
    for (;;) {
      while (i < text.size() && isSpace(text[i])) ++i;
      if (text.compare(i, 2, "//") == 0) {
        std::size_t nl = text.find('\n', i);
        i = nl == std::string::npos ? text.size() : nl;
      } else if (text.compare(i, 2, "/*") == 0) {
        std::size_t close = text.find("*/", i + 2);
        if (close == std::string::npos) return;
        i = close + 2;
      } else {
        return;
      }
    }
  };
  skipSpace();
  while (i < text.size() && text[i] == '@' && text.compare(i, 10, "@interface") != 0) {
    ++i;
    skipSpace();
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '$' ||
                               text[i] == '.' || static_cast<unsigned char>(text[i]) >= 128))
      ++i;
    // When no "(" follows, the position goes back to just after the name, and the blanks are then
    // skipped below.
    std::size_t save = i;
    skipSpace();
    if (i < text.size() && text[i] == '(') {
      // depth counts nested parentheses, and quoted text is skipped together with its escapes so
      // that brackets inside literals are not counted.
      int depth = 0;
      for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
          for (++i; i < text.size() && text[i] != c; ++i)
            if (text[i] == '\\') ++i;
          // An unclosed literal (or an escape at the very end) ends the text.
          if (i >= text.size()) {
            i = text.size();
            break;
          }
          continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) {
          ++i;
          break;
        }
      }
    } else {
      i = save;
    }
    skipSpace();
    // kept moves only after a whole annotation and its trailing blanks; an argument list left open
    // runs to the end of the text.
    kept = i;
  }
  return kept;
}

// Compares byte by byte after tolower; when one text is a prefix of the other, the shorter one
// sorts first, so "ab" comes before "AbC".
int CompareNoCase(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// A default member is a public "int NoName" with the description "NoDesc", shown in the icon.
Feature::Feature(CClass* owner)
    : access_(kAccessPublic),
      type_("int"),
      name_("NoName"),
      description_("NoDesc"),
      phase_(NewMemberPhase()),
      owner_(owner),
      shownInIcon_(true) {}

Feature::Feature(CClass* owner, const char* type, const char* name, const char* description, bool isStatic,
                 bool isConst, uint16_t access)
    : access_(access),
      isStatic_(isStatic),
      isConst_(isConst),
      name_(name ? name : ""),
      description_(description ? description : ""),
      phase_(NewMemberPhase()),
      owner_(owner),
      shownInIcon_(true) {
  // Goes through SetType rather than a plain copy so that leading annotations in the type text are
  // split off into annotations_.
  SetType(type);
}

void Feature::Write(ObjOutputStream& out) {
  out << access_ << isStatic_ << isConst_;
  // Annotations and type are written as one text, and Read passes it back through SetType, which
  // splits them again.
  out.WriteString(annotations_ + type_);
  out.WriteString(name_);
  out.WriteString(description_);
  out << phase_ << shownInIcon_;
}

Pobject* Feature::Read(ObjInputStream& in) {
  in >> access_ >> isStatic_ >> isConst_;
  // Cleared first because SetType assigns annotations_ only when it finds some.
  annotations_.clear();
  SetType(in.ReadString().c_str());
  name_ = in.ReadString();
  description_ = in.ReadString();
  in >> phase_ >> shownInIcon_;
  return this;
}

const char* Feature::GetName() const { return name_.empty() ? "static init" : name_.c_str(); }
void Feature::SetName(const char* name) { name_ = name ? name : ""; }
void Feature::SetType(const char* type) {
  std::string text = type ? type : "";
  std::size_t annotations = LeadingAnnotationsLength(text);
  // A type text without annotations leaves the stored annotations as they were.
  if (annotations > 0) annotations_ = text.substr(0, annotations);
  type_ = text.substr(annotations);
}
void Feature::SetDescription(const char* description) { description_ = description ? description : ""; }

std::string Feature::GetCapitalizedName() const {
  std::string s = name_;
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

bool Feature::IsDuplicateOf(Feature*) { return false; }

void Feature::WriteDeclaration(std::ostream& out) {
  if (isStatic_) out << "static ";
  out << GetType() << ' ' << name_;
}

// "char*", "char *" and "LPSTR" give 0; "char" with a '[' in the name, such as "buf[20]", gives 1;
// every other type gives 2.
int Feature::GetCStringKind() const {
  if (type_ == "char*" || type_ == "char *" || type_ == "LPSTR") return 0;
  if (type_ == "char") return name_.find('[') != std::string::npos ? 1 : 2;
  return 2;
}

// Non-member gives 3, public 0, protected 1, and private or package 2; a static member gives 4,
// 10, 11 and 12 instead.
int Feature::GetAccessCell() const {
  switch (access_) {
    case kAccessNonMember:
      return isStatic_ ? 4 : 3;
    case kAccessPublic:
      return isStatic_ ? 10 : 0;
    case kAccessProtected:
      return isStatic_ ? 11 : 1;
    default:
      return isStatic_ ? 12 : 2;
  }
}

std::string Feature::QualifiedTypeText() {
  std::string s;
  if (isStatic_) s += "static ";
  if (isConst_) s += "const ";
  s += GetType();
  return s;
}

const char* Feature::GetAccessName(int access) { return access >= 0 && access <= 4 ? kAccessNames[access] : "?"; }

// Only an exact, case-sensitive match counts; a null or unknown name gives 0, the non-member
// value.
uint16_t Feature::GetAccessFromName(const char* name) {
  if (name == nullptr) return 0;
  for (uint16_t i = 0; i < 5; ++i)
    if (std::strcmp(name, kAccessNames[i]) == 0) return i;
  return 0;
}

const char* Feature::GetModifierKindName(int kind) { return kind >= 0 && kind <= 2 ? kModifierKindNames[kind] : "?"; }

int Feature::GetModifierKindFromName(const char* name) {
  if (name != nullptr)
    for (int i = 0; i < 3; ++i)
      if (CompareNoCase(name, kModifierKindNames[i]) == 0) return i;
  ReportMessage(kLevelError, "E23");
  return 0;
}

ObjInputStream& operator>>(ObjInputStream& in, Feature*& feature) {
  feature = in.ReadReferenceAs<Feature>();
  return in;
}
