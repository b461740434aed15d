// The member writers: declaration text, and the operations that find, add, replace and remove
// methods in a managed file.
#include "codegen/java/MemberPE.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/source/SourceAccess.h"
#include "codegen/source/Token.h"
#include "codegen/source/TokenArray.h"
#include "codegen/source/WordTable.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelState.h"
#include "model/util/ReportMessage.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"
#include "platform/TextMode.h"

namespace {
constexpr const char* kMethodsNotFound = "Methods section not found. Check source file";
// The type text a constructor is made with.
constexpr const char* kConstructorNoType = "no type";

bool IsReservedIndex(const Token* t, int index) {
  auto* r = dynamic_cast<const Reserved*>(t);
  return r && r->GetIndex() == index;
}

// Opens an access on the method's class and positions it behind the Methods marker (flushed);
// null after telling the user (at level) when that fails.
std::unique_ptr<ClassPE> OpenBehindMethods(CClass* cls, int fileKind, int level) {
  std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
  if (!writer->InitAccess(fileKind, false)) return nullptr;
  SourceAccess& in = *writer->GetTokenizer();
  if (in.NoInput() || in.SkipToMarker(writer->GetMethodsSectionName()) != 0) {
    ReportMessage(level, kMethodsNotFound);
    writer->CancelModification();
    return nullptr;
  }
  in.Flush(true);
  return writer;
}

// Reads up to the method's prototype: 0 found, 1 not found (as SkipToTokens). A static
// initialiser's prototype is the bare word "static", which also opens every static member, so
// only a "static" followed by "{" is taken for it; the brace is given back to be read as the
// start of the body.
int SkipToPrototype(SourceAccess& in, TokenArray& prototype) {
  if (prototype.Count() != 1 || !IsReservedIndex(prototype.Get(0), kWordStatic)) return in.SkipToTokens(prototype);
  TokenArray initializer;
  initializer.Add(std::make_unique<Reserved>(kWordStatic));
  initializer.Add(std::make_unique<Reserved>(kWordLeftBrace));
  if (in.SkipToTokens(initializer) != 0) return 1;
  in.UngetChar();
  return 0;
}

// A prototype of a method without a body (abstract or native) ends with ";".
bool EndsWithSemicolon(TokenArray& prototype) {
  return prototype.Count() > 0 && IsReservedIndex(prototype.Get(prototype.Count() - 1), kWordSemicolon);
}

// Code text without its layout: blanks and line ends dropped, but for one blank between two
// characters of words, which it keeps apart.
std::string CodeShape(const std::string& code) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  std::string shape;
  bool blank = false;
  for (char c : code) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = true;
      continue;
    }
    if (blank && !shape.empty() && word(shape.back()) && word(c)) shape += ' ';
    shape += c;
    blank = false;
  }
  return shape;
}

std::unique_ptr<DataPEj> sharedData;
std::unique_ptr<MethodPEj> sharedMethod;
}  // namespace

// ---- FeaturePEj ------------------------------------------------------------------------------

FeaturePEj::FeaturePEj(Feature* feature) { SetFeature(feature); }

void FeaturePEj::SetFeature(Feature* feature) {
  feature_ = feature;
  owner_ = feature ? feature->GetOwnerClass() : nullptr;
}

void FeaturePEj::WriteAccess(std::ostream& out) {
  switch (feature_->GetAccess()) {
    case kAccessPublic:
      out << "public ";
      break;
    case kAccessProtected:
      out << "protected ";
      break;
    case kAccessPrivate:
      out << "private ";
      break;
    default:
      break;
  }
}

void FeaturePEj::WriteDeclaration(std::ostream& out, bool withComment) {
  out << "\n\n";
  if (withComment) WriteDescription(out, feature_->GetDescription(), 0);
  // The member's annotations stand before the modifiers, where Java code has them.
  const std::string& annotations = feature_->GetAnnotations();
  out << annotations;
  // Annotations may end without a blank: the modifiers or the name follow apart.
  if (!annotations.empty() && !std::isspace(static_cast<unsigned char>(annotations.back()))) out << ' ';
  WriteAccess(out);
  WriteStorage(out);
  WriteModifiers(out);
  WriteType(out);
  WriteName(out);
}

void FeaturePEj::WriteName(std::ostream& out) { out << feature_->GetName(); }
void FeaturePEj::WriteModifiers(std::ostream&) {}

void FeaturePEj::WriteStorage(std::ostream& out) {
  if (feature_->IsStatic()) out << "static ";
  if (auto* data = dynamic_cast<Data*>(feature_)) {
    if (data->IsConst()) out << "final ";
    // An interface's fields are constants: they cannot be transient.
    if (!data->IsPersistent() && !(owner_ && owner_->IsInterface())) out << "transient ";
  }
}

std::string FeaturePEj::GetTypeText() const {
  const char* type = feature_->GetType();
  return type ? type : "";
}

void FeaturePEj::WriteType(std::ostream& out) {
  std::string type = GetTypeText();
  if (!type.empty()) out << type << ' ';
}

// ---- data members ----------------------------------------------------------------------------

DataPE* DataPE::GetInstance(Data* data) { return DataPEj::GetInstance(data); }

DataPEj* DataPEj::GetInstance(Data* data) {
  if (!sharedData) sharedData = std::make_unique<DataPEj>();
  sharedData->SetData(data);
  return sharedData.get();
}

void DataPEj::ReleaseInstance() { sharedData.reset(); }

void DataPEj::SetData(Data* data) {
  DataPE::SetData(data);
  SetFeature(data);
}

void DataPEj::WriteMember(std::ostream& out) {
  out << "\n\n";
  WriteDeclaration(out, true);
  WriteInitialValue(out);
  out << ';';
}

void DataPEj::WriteInitialValue(std::ostream& out) {
  const char* value = data_->GetInitialValue();
  if (value && *value) out << " = " << value;
}

void DataPEj::Regenerate() {
  CClass* cls = data_ ? data_->GetOwnerClass() : nullptr;
  if (!cls || !cls->IsCodeManaged()) return;
  std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
  writer->RegenerateFile();
}

void DataPEj::Added() { Regenerate(); }
void DataPEj::Removed() { Regenerate(); }
void DataPEj::Modified() { Regenerate(); }

// ---- methods ---------------------------------------------------------------------------------

std::unique_ptr<MethodPE> MethodPE::Create(Function* method) { return MethodPEj::Create(method); }
MethodPE* MethodPE::GetInstance(Function* method) { return MethodPEj::GetInstance(method); }

MethodPEj::MethodPEj(Function* method) : MethodPE(method), FeaturePEj(method) {}

std::unique_ptr<MethodPEj> MethodPEj::Create(Function* method) {
  return std::make_unique<MethodPEj>(method);
}

MethodPEj* MethodPEj::GetInstance(Function* method) {
  if (!sharedMethod) sharedMethod = std::make_unique<MethodPEj>();
  sharedMethod->SetFunction(method);
  return sharedMethod.get();
}

void MethodPEj::ReleaseInstance() { sharedMethod.reset(); }

void MethodPEj::SetFunction(Function* method) {
  MethodPE::SetFunction(method);
  SetFeature(method);
}

bool MethodPEj::IsStaticInitializer() const {
  return method_->IsStatic() && std::strcmp(method_->GetName(), "static init") == 0;
}

bool MethodPEj::IsManaged() const {
  CClass* cls = method_ ? method_->GetOwnerClass() : nullptr;
  return cls && cls->IsCodeManaged();
}

void MethodPEj::WriteStorage(std::ostream& out) {
  if (method_->IsStatic() && method_->GetKind() != kKindConstructor) out << "static ";
}

void MethodPEj::WriteModifiers(std::ostream& out) {
  if (method_->GetKind() == kKindConstructor) return;
  if (method_->IsAbstract())
    out << "abstract ";
  else if (!method_->IsOverridable())
    out << "final ";
  if (method_->GetJavaModifiers() & 1) out << "synchronized ";
  if (method_->GetJavaModifiers() & 2) out << "native ";
}

std::string MethodPEj::GetTypeText() const {
  if (method_->GetKind() != kKindConstructor) return method_->GetType();
  // A constructor has no type; the text it keeps there holds its type parameters, if any.
  std::string kept = method_->Feature::GetType();
  return kept == kConstructorNoType ? std::string() : kept;
}

void MethodPEj::WriteType(std::ostream& out) {
  std::string type = GetTypeText();
  if (!type.empty() || method_->GetKind() != kKindConstructor) out << type << ' ';
}

bool MethodPEj::HasNoBody() const { return method_->IsAbstract() || (method_->GetJavaModifiers() & 2) != 0; }

void MethodPEj::WriteName(std::ostream& out) {
  if (method_->GetKind() == kKindConstructor && owner_)
    out << owner_->GetNameText();
  else
    out << method_->GetName();
}

void MethodPEj::WritePrototype(std::ostream& out, bool withComment) {
  if (IsStaticInitializer()) {
    out << "\n\n";
    // The comments written before an initialiser are kept with it.
    const char* description = method_->GetDescription();
    if (withComment && description && IsCommentText(description)) WriteDescription(out, description, 0);
    out << "static ";
    return;
  }
  WriteDeclaration(out, withComment);
  WriteParameters(out);
  // Abstract and native methods have no body.
  if (HasNoBody()) out << ';';
}

void MethodPEj::WriteParameters(std::ostream& out) {
  out << '(' << method_->GetParameters() << ')';
  const char* exceptions = method_->GetText();
  if (exceptions && exceptions[std::strspn(exceptions, " \t")] != '\0') out << "\n  throws " << exceptions;
}

void MethodPEj::WriteEmptyBody(std::ostream& out) {
  if (HasNoBody()) return;
  out << ' ' << EmptyBodyText();
}

std::string MethodPEj::EmptyBodyText() const { return "{\n" + DefaultReturnLine() + "}"; }

std::string MethodPEj::DefaultReturnLine() const {
  // A new body of a method with a result must still compile: it returns the type's default.
  // Constructors and static initializers return nothing, whatever their type text says.
  if (method_->GetKind() == kKindConstructor || IsStaticInitializer()) return std::string();
  std::string statement = DefaultReturnStatement(GetTypeText());
  return statement.empty() ? statement : "  " + statement + "\n";
}

void MethodPEj::WriteBody(std::ostream& out, bool withBody) {
  if (!withBody || HasNoBody()) return;
  if (const char* body = method_->GetBodyText()) {
    out << '\n' << body;
    method_->SetBodyText(nullptr);
  } else {
    WriteEmptyBody(out);
  }
}

void MethodPEj::WriteMethod(std::ostream& out, bool withBody) {
  out << "\n\n";
  WritePrototype(out, true);
  WriteBody(out, withBody);
}

std::unique_ptr<TokenArray> MethodPE::TokenizePrototype(bool generate) {
  if (generate) {
    ReportMessage(kLevelNote, "Generate prototype not supported");
    return TokenizeText("");
  }
  MethodPEj writer(method_);
  std::ostringstream scratch;
  writer.WritePrototype(scratch, true);
  return TokenizeText(scratch.str());
}

std::string MethodPE::GetPrototypeText(bool withComment) {
  MethodPEj* writer = MethodPEj::GetInstance(method_);
  std::ostringstream scratch;
  writer->WritePrototype(scratch, withComment);
  std::string text = scratch.str();
  std::size_t start = text.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string::npos) return std::string();
  // The prototype shown is the declaration itself: the member's annotations are no part of it.
  if (!withComment) start += AnnotationPrefixLength(text.substr(start));
  std::size_t end = text.find_first_of("\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool MethodPE::ReadBody(SourceAccess& in) {
  int depth = 0;
  bool opened = false;
  while (std::unique_ptr<Token> token = in.NextToken()) {
    bool open = IsReservedIndex(token.get(), 23);
    bool close = IsReservedIndex(token.get(), 24);
    // A body starts with its brace: a ";" or "}" before it means the file has no body here, and
    // reading on would swallow the next method.
    bool noBody = !opened && (close || IsReservedIndex(token.get(), 14));
    token.reset();
    if (noBody) {
      ReportMessage(kLevelNote, "No function body encountered.");
      return false;
    }
    in.Flush(true);
    if (open) {
      ++depth;
      opened = true;
    } else if (close) {
      --depth;
    }
    if (opened && depth == 0) return true;
  }
  ReportMessage(kLevelNote, opened ? "Incomplete function body." : "No function body encountered.");
  return false;
}

bool MethodPE::ExtractBody(SourceAccess& in, const char* section, std::string& body) {
  std::unique_ptr<TokenArray> prototype = TokenizePrototype(false);
  if (section && (in.NoInput() || in.SkipToMarker(section) != 0)) {
    ReportMessage(kLevelNote, "Methods section marker not found. Check source file");
    return false;
  }
  in.Flush(true);
  if (in.NoInput() || SkipToPrototype(in, *prototype) != 0) {
    ReportResourceMessage(kLevelError, 12);
    return false;
  }
  in.Discard(true);
  std::ostringstream scratch;
  std::ostream* saved = in.SetOutput(&scratch);
  bool ok = ReadBody(in);
  in.SetOutput(saved);
  body = scratch.str();
  return ok;
}

bool MethodPE::GetBody(std::string& body) {
  CClass* cls = method_ ? method_->GetOwnerClass() : nullptr;
  if (!cls || !cls->IsCodeManaged() || method_->IsAbstract()) return false;
  std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
  if (!writer->InitAccess(GetAccessMode(), false)) return false;
  bool ok = ExtractBody(*writer->GetTokenizer(), writer->GetMethodsSectionName(), body);
  writer->CancelModification();
  return ok;
}

bool MethodPEj::Added() {
  if (!IsManaged()) return false;
  std::unique_ptr<ClassPE> writer = OpenBehindMethods(method_->GetOwnerClass(), GetAccessMode(), kLevelNote);
  if (!writer) return false;
  WriteMethod(writer->NewText(), !method_->IsAbstract());
  writer->CommitModification();
  return false;
}

bool MethodPEj::Removed() {
  if (!IsManaged()) return false;
  std::unique_ptr<ClassPE> writer = OpenBehindMethods(method_->GetOwnerClass(), GetAccessMode(), kLevelError);
  if (!writer) return false;
  SourceAccess& in = *writer->GetTokenizer();
  std::unique_ptr<TokenArray> prototype = TokenizePrototype(false);
  if (SkipToPrototype(in, *prototype) != 0) {
    ReportResourceMessage(kLevelError, 12);
    writer->CancelModification();
    return false;
  }
  in.Discard(true);
  std::ostream* saved = in.SetOutput(nullptr);
  bool ok = HasNoBody() || ReadBody(in);
  in.SetOutput(saved);
  if (ok)
    writer->CommitModification();
  else
    writer->CancelModification();
  return false;
}

bool MethodPEj::UpdateSignature(const MethodSignature& old) {
  if (!IsManaged()) return false;
  std::unique_ptr<ClassPE> writer = OpenBehindMethods(method_->GetOwnerClass(), GetAccessMode(), kLevelError);
  if (!writer) return false;
  SourceAccess& in = *writer->GetTokenizer();
  if (SkipToPrototype(in, *old.GetTokens()) != 0) {
    ReportResourceMessage(kLevelError, 12);
    writer->CancelModification();
    return false;
  }
  in.Discard(true);
  std::ostream& out = writer->NewText();
  out << "\n\n\n";
  WritePrototype(out, true);
  // The declaration and the body go together as Java takes them: a method that gains a body
  // (no longer abstract or native) gets the written one, one that loses it (made native or
  // abstract) leaves none behind its ";".
  const bool hadBody = !EndsWithSemicolon(*old.GetTokens());
  // Made abstract in its dialog: the body left the file with the old prototype already.
  const bool bodyTaken = (GetMemberChangeMask() & kChangedAbstract) && method_->IsAbstract();
  if (!HasNoBody() && !hadBody) {
    out << EmptyBodyText();
  } else if (HasNoBody() && hadBody && !bodyTaken) {
    std::ostream* saved = in.SetOutput(nullptr);
    const bool read = ReadBody(in);
    in.SetOutput(saved);
    if (!read) {
      writer->CancelModification();
      return false;
    }
  } else if (old.GetType() != GetTypeText() && !HasNoBody() && hadBody) {
    RenewWrittenBody(in, out, old);
  }
  writer->CommitModification();
  return false;
}

bool MethodPEj::HoldsWrittenBodyOnly() {
  CClass* cls = method_ != nullptr ? method_->GetOwnerClass() : nullptr;
  if (cls == nullptr || !cls->IsCodeManaged() || HasNoBody()) return true;
  // Only asked, as a dialog opens: a file out of step tells nothing here (the change that follows
  // reports it), and the file is not touched.
  std::unique_ptr<ClassPE> writer = OpenBehindMethods(cls, GetAccessMode(), kLevelNote);
  if (!writer) return true;
  SourceAccess& in = *writer->GetTokenizer();
  std::ostringstream body;
  bool read = false;
  std::unique_ptr<TokenArray> prototype = TokenizePrototype(false);
  if (SkipToPrototype(in, *prototype) == 0) {
    in.Discard(true);
    std::ostream* saved = in.SetOutput(&body);
    read = ReadBody(in);
    in.SetOutput(saved);
  }
  writer->CancelModification();
  const std::string shape = CodeShape(body.str());
  return !read || shape == "{}" || shape == CodeShape(EmptyBodyText());
}

void MethodPEj::RenewWrittenBody(SourceAccess& in, std::ostream& out, const MethodSignature& old) {
  // The body the writer gave the method fits its former type only (an empty body returns no
  // result, a default return fits no void method): while it is still that body, or empty, it
  // becomes the body of the new type. A body the developer wrote is copied as it stands.
  std::ostringstream body;
  std::ostream* saved = in.SetOutput(&body);
  const bool read = ReadBody(in);
  in.SetOutput(saved);
  const std::string text = CodeShape(body.str());
  if (read && (text == "{}" || text == CodeShape(old.GetWrittenBody())))
    WriteEmptyBody(out);
  else
    out << body.str();
}

bool MethodPEj::UpdatePrototype() {
  if (!IsManaged() || method_->IsAbstract()) return false;
  std::unique_ptr<ClassPE> writer(ClassPE::Create(method_->GetOwnerClass()));
  if (!writer->InitAccess(GetAccessMode(), false)) return false;
  std::string body;
  if (!ExtractBody(*writer->GetTokenizer(), writer->GetMethodsSectionName(), body)) {
    ReportMessage(kLevelNote, "Method body could not be extracted");
    writer->CancelModification();
    return false;
  }
  WritePrototype(writer->NewText(), true);
  writer->NewText() << '\n';
  return writer->CommitModification();
}

namespace {
// A private directory for the external editor's file, removed with it.
class PrivateTempFile {
public:
  PrivateTempFile() {
    std::string pattern = GetTempDirectory() + "/tessary-XXXXXX";
    std::string buffer = pattern;
    if (mkdtemp(buffer.data())) {
      dir_ = buffer;
      path_ = dir_ + "/_jmeth.java";
    }
  }
  ~PrivateTempFile() {
    if (!path_.empty()) unlink(path_.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  const std::string& Path() const { return path_; }

private:
  std::string dir_;
  std::string path_;
};
}  // namespace

void MethodPE::EditBody(wxWindow* parent, const char* newBody) {
  CClass* cls = method_ ? method_->GetOwnerClass() : nullptr;
  if (!cls || cls->IsLibraryClass()) {
    ReportMessage(kLevelError, "Can't modify the source code of a library class");
    return;
  }
  if (method_->IsAbstract()) {
    ReportMessage(kLevelError, "No source code for abstract methods");
    return;
  }
  std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
  if (!writer->InitAccess(GetAccessMode(), false)) return;
  std::string editor = GetJavaProjectContext().GetEditorSetting();
  bool external = CompareNoCase(editor, "none") != 0 && !newBody;
  std::string body;
  if (!ExtractBody(*writer->GetTokenizer(), writer->GetMethodsSectionName(), body)) {
    ReportMessage(kLevelNote, "Method body could not be extracted");
    writer->CancelModification();
    return;
  }
  std::size_t start = body.find_first_not_of(" \t\r\n\v\f");
  std::string text = start == std::string::npos ? std::string() : body.substr(start);
  bool saved = false;
  if (newBody) {
    text = newBody;
    saved = true;
  } else if (!external) {
    saved = Confirmed(GetJavaWriterUi().EditFunctionBody(parent, *method_, text));
  } else {
    PrivateTempFile file;
    if (file.Path().empty() || !WriteFileAtomically(file.Path(), TextModeToDisk(text))) {
      ReportMessage(kLevelError, "Could not create the temporary file for the external editor.");
      writer->CancelModification();
      return;
    }
    if (Confirmed(GetJavaWriterUi().InvokeExternalEditor(parent, file.Path()))) {
      std::string bytes;
      saved = ReadWholeFile(file.Path(), bytes);
      text = TextModeFromDisk(bytes);
    }
  }
  if (!saved) {
    writer->CancelModification();
    return;
  }
  MethodPEj* self = dynamic_cast<MethodPEj*>(this);
  MethodPEj local(method_);
  (self ? self : &local)->WritePrototype(writer->NewText(), true);
  writer->NewText() << '\n' << text;
  writer->CommitModification();
}

// ---- generalisation --------------------------------------------------------------------------

std::unique_ptr<GeneralizationPE> GeneralizationPE::Create(CClass* derived) {
  return std::make_unique<GeneralizationPEj>(derived);
}

void GeneralizationPE::Update(int) {
  if (!derived_) return;
  ClassPEj writer(derived_);
  writer.WriteFile(false);
}
void GeneralizationPE::Added(int n) { Update(n); }
void GeneralizationPE::Removed(int n) { Update(n); }

// ---- MethodSignature -------------------------------------------------------------------------

MethodSignature::MethodSignature(Function& method)
    : access_(method.GetAccess()), static_(method.IsStatic() ? 1 : 0) {
  std::unique_ptr<MethodPEj> writer(MethodPEj::Create(&method));
  tokens_ = writer->TokenizePrototype(false);
  type_ = writer->GetTypeText();
  writtenBody_ = writer->EmptyBodyText();
}

MethodSignature::~MethodSignature() = default;
