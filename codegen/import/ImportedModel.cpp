// The model side of the source import's grammar actions: classes, base links, members, and the
// description and body texts taken from the lexer.
#include "codegen/import/ImportedModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <memory>
#include <sstream>
#include <vector>

#include "codegen/import/ImportServices.h"
#include "codegen/import/ImportState.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/ClassUses.h"
#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/source/SourceAccess.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/JavaRules.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/FileUtil.h"
#include "model/util/ReportMessage.h"

namespace {

constexpr const char* kDescribeHere = "Describe here";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\r\n";
    out += lines[i];
  }
  return out;
}

void TrimRight(std::string& s) {
  while (!s.empty() && IsSpace(s.back())) s.pop_back();
}

// The lines of a block comment's inside: leading blanks and one "*" with one blank after it
// dropped, empty first and last lines dropped.
void AddBlockComment(std::string inside, std::vector<std::string>& out) {
  std::size_t stars = 0;
  while (stars < inside.size() && inside[stars] == '*') ++stars;
  inside.erase(0, stars);
  std::vector<std::string> lines = SplitLines(inside);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    std::size_t p = 0;
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (i > 0 && p < line.size() && line[p] == '*') {
      ++p;
      if (p < line.size() && line[p] == ' ') ++p;
    }
    line.erase(0, p);
    TrimRight(line);
  }
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  out.insert(out.end(), lines.begin(), lines.end());
}

CClass* TargetClass(const char* className) {
  CClass* cls = GetImportState().currentClass;
  if (cls == nullptr) return nullptr;
  if (className != nullptr && cls->GetNameText() != className) return nullptr;
  return cls;
}

std::string TakePending() {
  ImportState& s = GetImportState();
  return s.lexer ? s.lexer->TakePendingText(s.rest == 0) : std::string();
}

struct CommentSpan {
  std::size_t begin, end;
};

// Where the star and slash that close a block comment ending at close start (either may be
// spelled as an escape).
std::size_t ClosingStart(const std::string& text, std::size_t from, std::size_t close) {
  std::size_t n = 0, m = 0;
  for (std::size_t k = from; k < close; k += n)
    if (JavaCharAt(text, k, &n) == '*' && JavaCharAt(text, k + n, &m) == '/' && k + n + m == close) return k;
  return close >= 2 ? close - 2 : close;
}

// The comments that open text, up to where the declaration starts (*end).
std::vector<CommentSpan> LeadingComments(const std::string& text, std::size_t* end) {
  std::vector<CommentSpan> spans;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    std::size_t stop = std::string::npos;
    if (text.compare(i, 2, "//") == 0 || text.compare(i, 2, "/*") == 0) stop = JavaCommentEnd(text, i);
    if (stop == std::string::npos) break;
    spans.push_back({i, stop});
    i = stop;
  }
  if (end) *end = i;
  return spans;
}

bool IsMarkerComment(const std::string& text, const CommentSpan& span) {
  return text.compare(span.begin, 2, "//") == 0 &&
         text.substr(span.begin, span.end - span.begin).find("-[") != std::string::npos;
}

std::string Render(const std::string& description) {
  std::ostringstream out;
  WriteCommentBlock(out, description.c_str(), 0, true);
  return out.str();
}

std::string DescriptionOr(const std::string& comment, const char* fallback) {
  return comment.empty() || comment == kDescribeHere ? std::string(fallback ? fallback : kDescribeHere) : comment;
}

// The methods of cls named name, in the class's order.
const std::vector<Function*>& MethodsNamed(const CClass& cls, const FunctionArray& methods, const char* name) {
  ImportState::MethodsByName& index = GetImportState().methodsByName;
  if (index.cls != &cls || index.count != methods.size()) {
    index.Clear();
    for (Function* f : methods)
      if (f != nullptr) index.byName[f->GetName()].push_back(f);
    index.cls = &cls;
    index.count = methods.size();
  }
  return index.byName[name];
}

void MethodAdded(const CClass& cls, Function* added) {
  ImportState::MethodsByName& index = GetImportState().methodsByName;
  const FunctionArray* methods = cls.GetMethods();
  if (index.cls != &cls || methods == nullptr || index.count + 1 != methods->size()) return;
  index.byName[added->GetName()].push_back(added);
  ++index.count;
}

bool AddMethodCommon(CClass* cls, bool hasBody, bool isStatic, bool isConst, bool overridable, const char* returnType,
                     int kind, const char* name, const char* parameters, bool isInline, bool isAbstract,
                     const char* throwsList, uint16_t javaModifiers, const ImportedMemberTexts* texts) {
  if (cls == nullptr) return false;
  std::string description, body;
  if (texts) {
    description = texts->description;
    body = hasBody ? texts->body : std::string();
  } else {
    std::string pending = TakePending();
    std::size_t end = 0;
    description = DescriptionOr(TakeDescriptionComment(pending, &end), kDescribeHere);
    body = hasBody ? ExtractBraceBody(pending.substr(std::min(end, pending.size()))) : std::string();
  }
  if (kind == kKindMethod && name && cls->GetNameText() == name) kind = kKindConstructor;
  uint16_t access = GetImportState().currentAccess;
  std::unique_ptr<Function> method;
  switch (kind) {
    case kKindConstructor:
      method = std::make_unique<FConstructor>(cls, parameters, description.c_str(), isInline, access, throwsList);
      break;
    case kKindDestructor:
      method = std::make_unique<FDestructor>(cls, parameters, description.c_str(), isInline, overridable, access);
      break;
    case kKindMethod:
      method = std::make_unique<Function>(cls, returnType, name, parameters, description.c_str(), kKindMethod, isStatic,
                                         isConst, isInline, overridable, true, isAbstract, access, throwsList);
      break;
    default:
      ReportMessage(kLevelError, "ukn ft");
      return false;
  }
  method->SetJavaModifiers(javaModifiers);
  if (cls->IsInterface() && hasBody) {
    // An interface's default, static and private methods (Java 8 and 9) keep their bodies and
    // their access.
    method->SetModifierKind(kModifierNormal);
    method->SetAccess(access);
  }
  if (kind == kKindConstructor) {
    method->SetStatic(false);
    // A constructor's annotations and type parameters are kept where a method has its type.
    if (texts && !texts->constructorPrefix.empty()) method->SetType(texts->constructorPrefix.c_str());
  }
  const bool initializer = kind == kKindMethod && isStatic && (name == nullptr || *name == '\0');
  int initializerIndex = initializer ? GetImportState().initializersSeen++ : -1;
  // The method the one read updates: the first of the class that it repeats.
  Function* repeated = nullptr;
  if (FunctionArray* methods = cls->GetMethods()) {
    if (initializer) {
      // Initialisers have no name to tell them apart: the n-th of the source is the n-th of the
      // class.
      int initializersBefore = 0;
      for (Function* existing : *methods)
        if (existing != nullptr && existing->GetKind() == kKindMethod && existing->IsStatic() &&
            std::strcmp(existing->GetName(), "static init") == 0 && initializersBefore++ == initializerIndex) {
          repeated = existing;
          break;
        }
    } else {
      // Only a method of the same name can be repeated. Java names are case-sensitive: size()
      // and SIZE() are two methods.
      for (Function* existing : MethodsNamed(*cls, *methods, method->GetName()))
        if (existing->IsDuplicateOf(method.get()) && std::strcmp(existing->GetName(), method->GetName()) == 0) {
          repeated = existing;
          break;
        }
    }
  }
  if (repeated != nullptr) {
    if (hasBody) {
      repeated->SetInline(isInline);
      repeated->SetDescription(description.c_str());
      if (cls->IsCodeManaged()) repeated->SetBodyText(body.c_str());
    }
    return true;
  }
  Function* added = method.release();
  cls->AddMethod(added);
  MethodAdded(*cls, added);
  GetClassModelUi().RecalcLayout(*cls);
  // The body is handed to the class writer for the file written after the parse; a library
  // class keeps no source.
  if (hasBody && cls->IsCodeManaged()) added->SetBodyText(body.c_str());
  return true;
}

}  // namespace

namespace {
// The comments' lines as written: what the writer made safe in them is still in its written form.
std::string WrittenDescriptionComment(const std::string& text, std::size_t* end) {
  if (text.empty()) {
    if (end) *end = 0;
    return kDescribeHere;
  }
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (text.compare(i, 2, "//") == 0) {
      std::size_t stop = JavaCommentEnd(text, i);
      std::string comment = text.substr(i + 2, stop - i - 2);
      if (comment.find("-[") == std::string::npos) {
        std::size_t p = 0;
        while (p < comment.size() && IsBlank(comment[p])) ++p;
        comment.erase(0, p);
        TrimRight(comment);
        lines.push_back(comment);
      }
      i = stop;
    } else if (text.compare(i, 2, "/*") == 0) {
      std::size_t close = JavaCommentEnd(text, i);
      // The text inside, without the closing star and slash (however they are spelled).
      std::size_t stop = close == std::string::npos ? text.size() : close;
      if (close != std::string::npos) stop = ClosingStart(text, i + 2, close);
      AddBlockComment(text.substr(i + 2, stop - i - 2), lines);
      i = close == std::string::npos ? text.size() : close;
    } else {
      break;
    }
  }
  if (end) *end = i;
  return JoinLines(lines);
}
}  // namespace

std::string TakeDescriptionComment(const std::string& text, std::size_t* end) {
  return TypedTextFromComment(WrittenDescriptionComment(text, end));
}

std::string TakeDescriptionText(const std::string& text, std::size_t* end, bool classComment) {
  std::vector<CommentSpan> spans = LeadingComments(text, end);
  // Section markers of a managed file and what stands before them are no part of a description.
  std::size_t first = 0;
  for (std::size_t k = 0; k < spans.size(); ++k)
    if (IsMarkerComment(text, spans[k])) first = k + 1;
  if (first >= spans.size()) return kDescribeHere;
  if (classComment) {
    std::string head = text.substr(spans[first].begin, spans[first].end - spans[first].begin);
    if (head.rfind("/**\n * Class Name : ", 0) == 0) {
      // The writer's own class comment: its description lines, or the developer's comments
      // after it.
      if (first + 1 < spans.size())
        return text.substr(spans[first + 1].begin, spans.back().end - spans[first + 1].begin);
      // Its generated lines go before the text is read back: a name in one may hold a line break.
      return TypedTextFromComment(StripGeneratedClassComment(WrittenDescriptionComment(head, nullptr)));
    }
    // The developer's class comment is kept as written, after the writer's.
    return text.substr(spans[first].begin, spans.back().end - spans[first].begin);
  }
  std::string region = text.substr(spans[first].begin, spans.back().end - spans[first].begin);
  // A comment in the form the writer gives a description is read back as that description;
  // any other is kept as it was written.
  std::string stripped = TakeDescriptionComment(region, nullptr);
  if (first + 1 == spans.size() && !stripped.empty() && Render(stripped) == region + "\n") return stripped;
  return region;
}

std::string TakeImportPendingText() { return TakePending(); }

std::string ExtractBraceBody(const std::string& text) {
  std::size_t start = text.find_first_of(":{");
  if (start == std::string::npos) return std::string();
  std::string body = text.substr(start);
  std::size_t close = body.rfind('}');
  if (close != std::string::npos) {
    std::size_t keep = close;
    while (keep > 0 && IsBlank(body[keep - 1])) --keep;
    body = body.substr(0, keep) + "}";
  }
  return body;
}

std::string StripGeneratedClassComment(const std::string& description) {
  static const char* const kGenerated[] = {"Class Name : ", "Diagram    : ", "Project    : ", "Type       : "};
  std::vector<std::string> lines = SplitLines(description);
  if (lines.empty() || lines.front().rfind(kGenerated[0], 0) != 0) return description;
  std::size_t first = 0;
  while (first < lines.size()) {
    bool generated = false;
    for (const char* prefix : kGenerated) generated = generated || lines[first].rfind(prefix, 0) == 0;
    if (!generated) break;
    ++first;
  }
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
  if (!lines.empty() && lines.back().rfind("@author", 0) == 0) {
    lines.pop_back();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
  }
  return JoinLines(lines);
}

std::ostream& CurrentCapture() {
  ImportState& s = GetImportState();
  if (s.sectionState == 1) return s.captures[ImportState::kWithinClass];
  if (s.sectionState == 2 || s.firstClassEnded) return s.captures[ImportState::kAfterClass];
  return s.captures[ImportState::kBeforeClass];
}

void WriteImportOutput(int stream, const std::string& text) {
  std::ostringstream& out = GetImportState().captures[stream >= 0 && stream < ImportState::kCaptureCount ? stream : 0];
  std::string sofar = out.str();
  if (stream == 0 && text.rfind("import ", 0) == 0) {
    // An import line joins the file's own imports: the class's comment and annotations, read
    // already, must stay next to the class.
    std::size_t at = 0;
    for (std::size_t line = 0; line < sofar.size();) {
      std::size_t next = sofar.find('\n', line);
      next = next == std::string::npos ? sofar.size() : next + 1;
      if (sofar.compare(line, 7, "import ") == 0 || sofar.compare(line, 8, "package ") == 0) at = next;
      line = next;
    }
    std::string insert = text;
    if (at > 0 && sofar[at - 1] != '\n') insert = "\n" + insert;
    sofar.insert(at, insert);
    out.str(sofar);
    out.seekp(0, std::ios_base::end);
    return;
  }
  if (!sofar.empty() && sofar.back() != '\n') out << '\n';
  out << text;
  out.flush();
}

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A class of the diagram that the model would take for the one of that name and package: the
// project's class sets compare packages and names ignoring case. A base link's stand-in is none.
CClass* CaseTwinOf(const std::string& name, const std::string& package) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  if (diagram == nullptr || diagram->GetIcons() == nullptr) return nullptr;
  const std::string key = ClassPackageKey(package);
  for (Icon* icon : *diagram->GetIcons()) {
    auto* cls = dynamic_cast<CClass*>(icon);
    if (cls == nullptr || cls->GetFileName() == kBaseClassFileName || !SameIgnoringCase(cls->GetNameText(), name))
      continue;
    const std::string other = ClassPackageKey(cls->GetPackage());
    if (SameIgnoringCase(other, key) && (other != key || cls->GetNameText() != name)) return cls;
  }
  return nullptr;
}

std::string QualifiedName(const std::string& package, const std::string& name) {
  const std::string key = ClassPackageKey(package);
  return key.empty() ? name : key + "." + name;
}

// Refuses the declared class, saying why: it is not made, and nothing of its file is written. A
// further class of a file stays in its file's text.
bool RefuseImportedClass(const std::string& name, const std::string& why) {
  ImportState& s = GetImportState();
  const std::string text = "Class \"" + QualifiedName(s.destinationDirectory, name) + "\" of file \"" +
                           s.sourcePath + "\" was not imported: " + why;
  LogImportWarning(text + "\n");
  ReportMessage(kLevelError, text.c_str());
  if (s.firstClass == nullptr) {
    s.fileRefused = true;
    return false;
  }
  if (s.lexer && s.lexer->GetOutput()) *s.lexer->GetOutput() << TakePending();
  s.firstClassEnded = true;
  s.currentClass = nullptr;
  s.sectionState = 2;
  return true;
}

}  // namespace

bool DeclareImportedClass(bool isDeclaration, const char* name, const char*, const char*, bool isInterface) {
  ImportState& s = GetImportState();
  bool ok = true;
  if (isDeclaration) {
    if (s.sectionState != 0 || s.fileRefused) {
      // A nested class stays text; nothing of a refused file enters the model.
      ok = false;
    } else if (CClass* twin = CaseTwinOf(name ? name : "", s.destinationDirectory)) {
      ok = RefuseImportedClass(name ? name : "",
                               "the model holds class \"" + QualifiedName(twin->GetPackage(), twin->GetNameText()) +
                                   "\", whose package and name differ from it only in case, and would take the two "
                                   "for one.");
    } else if (JavaRules::HidesJavaPackage(name ? name : "")) {
      ok = RefuseImportedClass(name, std::string(JavaRules::kClassNameHidesPackage) + ".");
    } else {
      std::size_t end = 0;
      std::string pending = TakePending();
      bool further = s.firstClass != nullptr;
      std::string description = further ? std::string(kDescribeHere) : TakeDescriptionText(pending, &end, true);
      if (further) {
        // A further top-level type is kept whole, as it was written, after the class.
        s.firstClassEnded = true;
        if (s.lexer && s.lexer->GetOutput()) *s.lexer->GetOutput() << pending;
        end = pending.size();
      }
      s.headerText = pending.substr(std::min(end, pending.size()));
      s.currentAccess = kAccessPackage;
      bool library = s.library;
      if (further) {
        LogImportWarning(std::string("Class \"") + (name ? name : "") + "\" in file \"" + s.fileName +
                         "\" was made a library class. To avoid this ensure there is only one class per java "
                         "file.\n");
        library = true;
      }
      ImportedClassAttributes attributes;
      attributes.name = name ? name : "";
      attributes.fileName = s.fileName;
      attributes.package = s.destinationDirectory;
      attributes.description = description;
      attributes.isAbstract = s.isAbstract;
      attributes.persistent = s.persistent;
      attributes.library = library;
      attributes.sourceExtension = s.sourceExtension;
      attributes.isInterface = isInterface;
      // A class the project manages already is refreshed by the import, not merged with. One
      // that did not manage its file before (a base met earlier) takes the attributes instead.
      CClass* known = further || library ? nullptr : GetSlateAccess().FindClassIcon(attributes.name);
      const bool knownManaged = known != nullptr && known->IsCodeManaged();
      SetNewClassPending(false);
      CClass* cls = GetSlateAccess().FindOrCreateClassIcon(attributes);
      const bool found = cls != nullptr && !IsNewClassPending();
      if (cls == nullptr) {
        ok = false;
      } else {
        s.currentClass = cls;
        if (s.firstClass == nullptr) s.firstClass = cls;
        if (found && !library && (cls != known || knownManaged) && cls == s.firstClass && cls->IsCodeManaged() &&
            RefreshImportedClass(*cls)) {
          s.firstClassRefreshed = true;
        } else if (!library && cls->IsCodeManaged() && cls == s.firstClass) {
          // The managed file is made before anything needs it (a base link rewrites it) and at
          // the latest when the parse is done; a file that exists already makes the class a
          // non-managing one, as the class writer decides.
          s.firstFilePending = true;
        }
        SetNewClassPending(false);
        s.sectionState = further ? 2 : 1;
        s.initializersSeen = 0;
      }
    }
  } else if (s.sectionState == 2) {
    s.sectionState = 0;
    s.currentAccess = kAccessNonMember;
  } else if (s.sectionState == 0) {
    if (s.fileRefused) {
      ok = false;
    } else if (!s.library) {
      ReportMessage(kLevelError, "Only one class per user module is permitted for non library classes.");
      ok = false;
    }
  } else if (s.sectionState == 1) {
    s.sectionState = 0;
    s.currentAccess = kAccessNonMember;
    s.firstClassEnded = true;
  } else {
    ok = false;
  }
  if (s.lexer) s.lexer->SetOutput(&CurrentCapture());
  return ok;
}

void EnsureImportedClassFile() {
  ImportState& s = GetImportState();
  if (!s.firstFilePending) return;
  s.firstFilePending = false;
  CClass* cls = s.firstClass;
  if (cls == nullptr || !cls->IsCodeManaged()) return;
  std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
  bool existed = FileExists(writer->GetFilePath().c_str());
  writer->CreateFile();
  if (!existed && cls->IsCodeManaged()) s.firstFileCreated = true;
}

namespace {

// The class of that name in a Java package on the diagram on show, or else on another diagram in
// memory (the project's class that the file means, which this diagram need not show), or null.
CClass* ClassInPackage(const std::string& name, const std::string& javaPackage) {
  for (CClass* cls : GetSlateAccess().FindClassIcons(name))
    if (ClassPackageKey(cls->GetPackage()) == javaPackage) return cls;
  for (CClass* cls : ClassesInMemory())
    if (cls->GetNameText() == name && ClassPackageKey(cls->GetPackage()) == javaPackage) return cls;
  return nullptr;
}

std::string OwnPackage() { return ClassPackageKey(GetImportState().destinationDirectory); }

// Whether the package of the file being read has a type of that name: a class on the diagram, or
// a source beside the file read.
bool OwnPackageHas(const std::string& name) {
  ImportState& s = GetImportState();
  if (ClassInPackage(name, OwnPackage()) != nullptr) return true;
  std::size_t slash = s.sourcePath.find_last_of('/');
  std::string directory = slash == std::string::npos ? std::string(".") : s.sourcePath.substr(0, slash);
  return FileExists((directory + "/" + name + ".java").c_str());
}

// The package of a single-type import of that simple name ("" when there is none).
std::string SingleTypeImportOf(const std::string& name) {
  for (const std::string& q : GetImportState().fileNames.singleTypes)
    if (q.size() > name.size() + 1 && q.compare(q.size() - name.size(), name.size(), name) == 0 &&
        q[q.size() - name.size() - 1] == '.')
      return q.substr(0, q.size() - name.size() - 1);
  return std::string();
}

// The package (as a class's package is given) of the type a simple name in the class's clauses
// names: a single-type import's, the class's own, an on-demand import's that the diagram holds.
// "" when the model cannot tell (java.lang, a package it does not hold, a member type): the base
// is then the library class of that name whose package is not known.
std::string ResolveBasePackage(const std::string& name, const std::string& qualifier) {
  ImportState& s = GetImportState();
  // A type of another package that the diagram does not hold stays a library class of no known
  // package: the file's own import line names it.
  auto in = [&name](const std::string& javaPackage) {
    CClass* cls = ClassInPackage(name, javaPackage);
    return cls != nullptr ? cls->GetPackage() : std::string();
  };
  if (!qualifier.empty()) {
    // Through its outer type (Map.Entry): a member type, of no package the model holds.
    if (std::isupper(static_cast<unsigned char>(qualifier[0]))) return std::string();
    return in(qualifier);
  }
  std::string imported = SingleTypeImportOf(name);
  if (!imported.empty()) {
    // A member type imported by its outer type's name has no package of its own in the model.
    std::size_t dot = imported.rfind('.');
    char first = imported[dot == std::string::npos ? 0 : dot + 1];
    return std::isupper(static_cast<unsigned char>(first)) ? std::string() : in(imported);
  }
  if (OwnPackageHas(name)) {
    CClass* cls = ClassInPackage(name, OwnPackage());
    return cls != nullptr ? cls->GetPackage() : s.destinationDirectory;
  }
  for (const std::string& p : s.fileNames.onDemand)
    if (CClass* cls = ClassInPackage(name, p)) return cls->GetPackage();
  return std::string();
}

}  // namespace

bool ImportedSimpleNameTaken(const std::string& name, const std::string& qualifier) {
  ImportState& s = GetImportState();
  if (s.currentClass != nullptr && s.currentClass->GetNameText() == name) return true;
  if (qualifier == OwnPackage()) return false;
  if (OwnPackageHas(name)) return true;
  std::string imported = SingleTypeImportOf(name);
  if (!imported.empty() && imported != qualifier) return true;
  for (const std::string& p : s.fileNames.onDemand)
    if (p != qualifier && ClassInPackage(name, p) != nullptr) return true;
  return false;
}

bool RefreshImportedClass(CClass& cls) {
  const ImportState& s = GetImportState();
  // Only the class of this destination, whose managed file is there: its file is what the
  // import writes anew.
  if (PackageDirectoryWithin(cls.GetPackage()) != PackageDirectoryWithin(s.destinationDirectory)) return false;
  std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls));
  if (!FileExists(writer->GetFilePath().c_str())) return false;
  // The members are those of the source read now; nothing of the old ones stays beside them.
  if (DataArray* members = cls.GetDataMembers())
    while (!members->IsEmpty()) members->Destroy((*members)[members->size() - 1]);
  if (FunctionArray* methods = cls.GetMethods())
    while (!methods->IsEmpty()) methods->Destroy((*methods)[methods->size() - 1]);
  GetImportState().methodsByName.Clear();
  GetClassModelUi().RecalcLayout(cls);
  LogImport("Class \"" + cls.GetNameText() + "\" is managed already: it was refreshed from \"" + s.sourcePath +
            "\".\n");
  return true;
}

bool LinkImportedBase(const char* name, uint16_t linkKind, bool asInterface, const std::string& qualifier) {
  ImportState& s = GetImportState();
  CClass* current = s.currentClass;
  if (current == nullptr) {
    ReportMessage(kLevelError, "#No cls def");
    return false;
  }
  ImportedClassAttributes attributes;
  attributes.name = name ? name : "";
  attributes.package = ResolveBasePackage(attributes.name, qualifier);
  attributes.fileName = kBaseClassFileName;
  attributes.description = kDescribeHere;
  attributes.library = true;
  attributes.headerExtension = "h";
  attributes.sourceExtension = "cpp";
  attributes.isInterface = asInterface || current->IsInterface();
  EnsureImportedClassFile();
  SlateAccess& slate = GetSlateAccess();
  CClass* base = slate.FindOrCreateClassIcon(attributes);
  SetNewClassPending(false);
  // A class refreshed by the import keeps the links it has.
  const std::vector<CClass*> linked = current->GetBaseClasses();
  if (base != nullptr && base != current && std::find(linked.begin(), linked.end(), base) == linked.end()) {
    if (std::unique_ptr<Icon> link = slate.AddBaseClass(*current, *base, linkKind, false); link != nullptr) {
      if (slate.AddIcon(link.get()))
        link.release();
      else
        link->Detach(nullptr);  // no diagram to own it: the link leaves both classes and goes
    }
  }
  return true;
}

bool AddImportedDataMember(const char* className, bool isStatic, bool isConst, const char* type, const char* name,
                           const char* initialValue, const char* defaultDescription, bool persistent,
                           const ImportedMemberTexts* texts) {
  CClass* cls = TargetClass(className);
  if (cls == nullptr) return false;
  std::size_t end = 0;
  std::string description = texts ? DescriptionOr(texts->description, defaultDescription)
                                  : DescriptionOr(TakeDescriptionComment(TakePending(), &end), defaultDescription);
  auto member = std::make_unique<Data>(cls, type, name, description.c_str(), isStatic, isConst,
                                       GetImportState().currentAccess, initialValue);
  member->SetPersistent(persistent);
  if (DataArray* members = cls->GetDataMembers()) {
    for (Data* existing : *members) {
      if (existing != nullptr && existing->IsDuplicateOf(member.get()) &&
          std::strcmp(existing->GetName(), member->GetName()) == 0) {
        existing->SetInitialValue(initialValue);
        return true;
      }
    }
  }
  cls->AddDataMember(member.release());
  GetClassModelUi().RecalcLayout(*cls);
  return true;
}

bool AddImportedBodilessMethod(bool isStatic, bool isConst, bool overridable, const char* returnType, int kind,
                               const char* name, const char* parameters, bool flag, bool isAbstract,
                               const char* throwsList, uint16_t javaModifiers, const ImportedMemberTexts* texts) {
  return AddMethodCommon(TargetClass(nullptr), false, isStatic, isConst, overridable, returnType, kind, name,
                         parameters, flag, isAbstract, throwsList, javaModifiers, texts);
}

bool AddImportedMethod(const char* className, bool isStatic, bool isConst, bool overridable, const char* returnType,
                       int kind, const char* name, const char* parameters, bool isInline, const char* throwsList,
                       uint16_t javaModifiers, const ImportedMemberTexts* texts) {
  return AddMethodCommon(TargetClass(className), true, isStatic, isConst, overridable, returnType, kind, name,
                         parameters, isInline, false, throwsList, javaModifiers, texts);
}
