// The class writer: the access cycle, the section table and the generated sections.
#include "codegen/java/ClassPE.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "codegen/java/ClassImports.h"
#include "codegen/java/ClassUses.h"
#include "codegen/java/CodeInjector.h"
#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "codegen/source/SourceAccess.h"
#include "codegen/source/Token.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/JavaRules.h"
#include "model/project/SharedClassIcons.h"
#include "model/util/FileUtil.h"
#include "model/util/ReportMessage.h"
#include "model/util/TextUtil.h"
#include "platform/AtomicFile.h"
#include "platform/TextMode.h"

const SectionDef kJavaSections[kSectionCount] = {
    {"KeepHeading", kSectionKeep, 0, 2},
    {"Copyright", kSectionGenerate, 1, 2},
    {"KeepBeforeClass", kSectionKeep, 0, 2},
    {"Class", kSectionGenerate, 2, 0},
    {"KeepWithinClass", kSectionKeep, 0, 2},
    {"Fields", kSectionGenerate, 3, 2},
    {"Methods", kSectionKeep | kSectionFreshOnly, 4, 2},
};

namespace {
bool EqualNoCase(const std::string& a, const std::string& b) { return CompareNoCase(a, b) == 0; }

std::string Format1(const char* pattern, const std::string& arg) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += arg;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

const char* kAlreadyExists =
    "A source code file '%s' already exists for this class.\n\nAny given class in your model can be "
    "represented as a class icon in more than one class diagram. However, only one of these class icons "
    "should be reponsible for managing (generating and synchronizing) the class' code to avoid code "
    "synchronization issues. All other class icons representating that class should have the 'Do not "
    "manage source code' check box selected to prevent automatic code generation and synchronization from "
    "that class icon.\n\nThis class icon will now be made a 'non managing' class icon to avoid overwriting "
    "the existing source code file(s).\n\nIf you intended to make this class icon one that manages the "
    "underlying source code then rename the underlying source code file and uncheck the 'Do not manage "
    "source code' check box for it.";
// The backup takes the file's current contents: a second link to it renamed over the backup
// (the file is then replaced by a new one, so the link keeps the old text), or a copy where
// links are not possible. Either way the old backup is replaced in one rename.
bool MakeBackup(const std::string& path, const std::string& backup, const std::string& bytes) {
  std::string link = backup + ".lnk";
  unlink(link.c_str());
  if (::link(path.c_str(), link.c_str()) == 0) {
    if (std::rename(link.c_str(), backup.c_str()) == 0) return true;
    unlink(link.c_str());
    return false;
  }
  return WriteSucceeded(WriteFileIfChanged(backup, bytes, true));
}
}  // namespace

// ---- ClassPE ---------------------------------------------------------------------------------

ClassPE::ClassPE(CClass* cls) : class_(cls) {}
ClassPE::~ClassPE() = default;

std::unique_ptr<ClassPE> ClassPE::Create(CClass* cls) { return std::make_unique<ClassPEj>(cls); }

std::string ClassPE::GetFilePathFor(const std::string& package, const std::string& name, bool backup) const {
  // The package stays below the project's folder unless it names a folder of its own; the name
  // stays one file in it.
  const ClassFilePlace place = ClassFilePlaceOf(package, name);
  return GetJavaProjectContext().MakeFilePath(PackageToPath(place.directory), place.name, backup ? "jbk" : "java");
}

std::string ClassPE::GetFilePath(bool backup) const {
  return GetFilePathFor(class_->GetPackage(), class_->GetNameText(), backup);
}

void ClassPE::CreatePackageDirectory() {
  std::string dir =
      GetJavaProjectContext().MakeFilePath(PackageToPath(ClassFilePlaceOf(class_->GetPackage(), "").directory), "", "");
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  if (dir.empty()) return;
  if (dir[0] != '/') {
    // Relative to the current directory: make it absolute for the directory helper.
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) dir = std::string(cwd) + "/" + dir;
  }
  CreateDirectoryPath(dir.c_str());
}

void ClassPE::CompareWith(const CClass& other, bool& nameChanged, bool& packageChanged, bool& fileNameChanged,
                          bool& headerExtChanged, bool& sourceExtChanged) {
  nameChanged = class_->GetNameText() != other.GetNameText();
  packageChanged = !EqualNoCase(PackageToPath(class_->GetPackage()), PackageToPath(other.GetPackage()));
  fileNameChanged = !EqualNoCase(class_->GetFileName(), other.GetFileName());
  headerExtChanged = !EqualNoCase(class_->GetHeaderExtension(), other.GetHeaderExtension());
  sourceExtChanged = !EqualNoCase(class_->GetSourceExtension(), other.GetSourceExtension());
}

void ClassPE::RegenerateRelatedFiles() {
  std::set<CClass*> done{class_};
  auto regenerate = [&](CClass* c) {
    if (c == nullptr || !done.insert(c).second) return;
    std::unique_ptr<ClassPE> writer(ClassPE::Create(c));
    writer->RegenerateFile();
  };
  for (CClass* related : GetJavaProjectContext().GetRelatedClasses(*class_)) regenerate(related);
  // A class whose members are typed with this one, or whose declaration names it, imports it by
  // its package: the import follows the class that moved. A class whose links name a class of
  // this simple name names that one with its package once the name is another package's too.
  // (Each other diagram's icon of the class, following the edit, runs this again.)
  const std::string& name = class_->GetNameText();
  auto linksName = [&](const CClass& user) {
    for (const CClass* used : JavaRules::ClassesUsedThroughLinks(user))
      if (used->GetNameText() == name) return true;
    return false;
  };
  for (CClass* user : ClassesInMemory())
    if (user != nullptr && user->IsCodeManaged() && (TypeNamesUsedBy(*user).count(name) != 0 || linksName(*user)))
      regenerate(user);
}

void ClassPE::WriteAssociationImports(std::ostream& out, CClass* cls) {
  if (cls) GetJavaCodeGenerator().WriteAssociationCode(out, *cls, 41);
}

bool ClassPE::InitAccess(int fileKind, bool newFile) {
  if (class_->IsLibraryClass()) {
    ReportResourceMessage(kLevelError, 27);
    return false;
  }
  SetCurrentFileKind(fileKind);
  if (tokenizer_) {
    ReportResourceMessage(kLevelError, 30);
    return false;
  }
  CreatePackageDirectory();
  std::string path = GetFilePath();
  std::error_code error;
  // A file queued in the open batch is there already.
  bool exists = FileExists(path.c_str()) || std::filesystem::exists(path, error);
  if (newFile && exists) {
    ReportMessage(kLevelPrompt, Format1(kAlreadyExists, path).c_str());
    class_->SetLibraryClass(true);
    return false;
  }
  newText_ = std::make_unique<std::ostringstream>();
  oldFileExisted_ = false;
  oldText_.clear();
  if (!newFile) {
    std::string bytes;
    if (!exists) {
      ReportMessage(kLevelError, Format1(LoadResourceString(29), path).c_str());
    } else if (!ReadFileAsWritten(path, bytes)) {
      // A file that is there but cannot be read must never be replaced by a fresh one: that
      // would lose the developer's code.
      ReportMessage(kLevelError, ("Could not read input file: " + path + ". The file was left unchanged.").c_str());
      newText_.reset();
      return false;
    } else {
      oldFileExisted_ = true;
      oldText_ = TextModeFromDisk(bytes);
      tokenizer_ = SourceAccess::FromText(oldText_, newText_.get());
    }
  }
  if (!tokenizer_) tokenizer_ = std::make_unique<SourceAccess>(nullptr, newText_.get());
  GetJavaWriterUi().BeginBusy();
  return true;
}

bool ClassPE::CommitModification() {
  if (!tokenizer_) {
    ReportResourceMessage(kLevelError, 34);
    return false;
  }
  if (!tokenizer_->NoInput()) tokenizer_->CopyRest();
  tokenizer_.reset();
  std::string text = newText_->str();
  newText_.reset();
  GetJavaWriterUi().EndBusy();

  std::string path = GetFilePath();
  std::string backup = GetFilePath(true);
  std::string oldBytes;
  bool haveOld = ReadFileAsWritten(path, oldBytes);
  if (haveOld && TextModeFromDisk(oldBytes) == text) {
    SpreadClassContents(*class_);
    return true;  // unchanged: not touched
  }
  if (!WaitUntilFileWritable(path.c_str())) return false;
  // A file that is only queued in the open write batch (the import's) was made by this batch:
  // there is no earlier version to keep.
  std::error_code onDiskError;
  const bool onDisk = std::filesystem::exists(path, onDiskError);
  if (haveOld && oldFileExisted_ && onDisk) {
    // The file itself is never moved away, and the previous backup stays until the new one is
    // in place.
    if (!MakeBackup(path, backup, oldBytes)) ReportResourceMessage(kLevelError, 32);
  }
  if (!WriteSucceeded(WriteFileIfChanged(path, TextModeToDisk(text)))) return false;
  // The other diagrams' icons of the class write this file too: they take what it was written from.
  SpreadClassContents(*class_);
  return true;
}

void ClassPE::CancelModification() {
  if (!tokenizer_) {
    ReportResourceMessage(kLevelError, 31);
    return;
  }
  newText_.reset();
  tokenizer_.reset();
  GetJavaWriterUi().EndBusy();
}

// ---- ClassPEj --------------------------------------------------------------------------------

ClassPEj::ClassPEj(CClass* cls) : ClassPE(cls) {}

void ClassPEj::CreateFile() { WriteFile(true); }
void ClassPEj::RegenerateFile() { WriteFile(false); }

int ClassPEj::WriteFile(bool newFile) {
  if (class_->IsLibraryClass()) return 0;
  if (tokenizer_) {
    ReportResourceMessage(kLevelError, 26);
    return 1;
  }
  if (!InitAccess(kJavaFileKind, newFile)) return 1;
  if (WriteSections(kJavaSections, kSectionCount)) return CommitModification() ? 0 : 1;
  CancelModification();
  return 1;
}

bool ClassPEj::WriteSections(const SectionDef* table, int count) {
  SourceAccess& in = *tokenizer_;
  bool fresh = in.NoInput();
  std::ostream& out = *newText_;
  for (int i = 0; i < count; ++i) {
    const SectionDef& row = table[i];
    const char* next = i + 1 < count ? table[i + 1].name : nullptr;
    if (fresh) {
      out << "// -[" << row.name << "]-";
    } else {
      in.Flush(true);
      std::ostream* saved = nullptr;
      bool keep = (row.flags & kSectionKeep) != 0;
      // The old class declaration is read for what the model keeps only as source text.
      std::ostringstream oldText;
      // The methods are the developer's but for the comments the writer gave them, which are
      // read for damage that earlier versions left.
      const bool methods = keep && row.kind == 4;
      if (!keep || methods) saved = in.SetOutput(row.kind == 2 || methods ? &oldText : nullptr);
      int notFound = in.SkipToMarker(next);
      if (!keep || methods) in.SetOutput(saved);
      if (row.kind == 2 && !notFound) RecoverSourceDeclaration(oldText.str());
      if (methods) out << RepairMethodComments(oldText.str());
      if (notFound) {
        std::string text = std::string("Section: //-[") + next + "]- not found in file: " + class_->GetNameText() +
                           "." + "java" + "\nRegen aborted. Add this section at the appropriate position in the file.";
        ReportMessage(kLevelError, text.c_str());
        return false;
      }
    }
    if ((row.flags & kSectionFreshOnly) && row.kind == 4) {
      if (fresh) WriteMethods();
    } else if (row.flags & kSectionGenerate) {
      switch (row.kind) {
        case 1:
          WriteHeading();
          break;
        case 2:
          WriteClassDeclaration();
          break;
        case 3:
          WriteFields();
          break;
        default:
          break;
      }
    }
    if (InjectorArray* injectors = class_->GetCodeInjectors()) {
      for (std::size_t k = 0; k < injectors->size(); ++k)
        if (auto* injector = dynamic_cast<ICodeInjector*>((*injectors)[k])) injector->Inject(class_, row.kind, out);
    }
    if (fresh)
      for (int n = 0; n <= row.blankLines; ++n) out << '\n';
  }
  return true;
}

std::string ClassPEj::RepairMethodComments(std::string text) const {
  // A description holding a backslash before "u" went out as typed, which javac reads as a
  // Unicode escape: where the method's comment is still that text, it becomes what the writer
  // writes now.
  FunctionArray* methods = class_->GetMethods();
  for (std::size_t i = 0; methods != nullptr && i < methods->size(); ++i) {
    const Function* f = (*methods)[i];
    if (f == nullptr || f->GetDescription() == nullptr) continue;
    const std::string damaged = DamagedDescriptionComment(f->GetDescription(), 0);
    std::size_t at = damaged.empty() ? std::string::npos : text.find(damaged);
    if (at == std::string::npos) continue;
    std::ostringstream now;
    WriteDescription(now, f->GetDescription(), 0);
    text.replace(at, damaged.size(), now.str());
  }
  return text;
}

void ClassPEj::RecoverSourceDeclaration(const std::string& oldClassSection) {
  // A class read from the project file has none of the declaration text that the model keeps
  // only as source text (bases not linked, sealed, permits): the file it wrote still has it, and
  // it is written again rather than lost.
  if (!class_->GetSourceDeclaration().IsEmpty()) return;
  ClassHeaderText header;
  if (!ParseClassHeader(oldClassSection, header)) return;
  class_->SetSourceDeclaration(std::move(header.source));
}

void ClassPEj::WriteHeading() {
  std::ostream& out = *newText_;
  JavaProjectContext& project = GetJavaProjectContext();
  out << "\n\n";
  std::string text = project.GetCopyright() +
                     "\r\n\r\nSource file created and managed by Tessary (TM) Kavrel Software.\r\nTo maintain code "
                     "and model synchronization you may directly edit code in method bodies and any sections "
                     "starting with the 'Keep_*' marker. Make all other changes via Tessary." +
                     " See " + project.GetProductWebAddress() + " for more details.";
  WriteCommentBlock(out, text, 0, true);
  // The package line names the directory the file is written in.
  std::string projectDir = GetJavaProjectContext().GetProjectDirectory();
  if (projectDir.empty()) projectDir = GetClassModelContext().GetProjectDirectory();
  const std::string own = JavaPackageName(class_->GetPackage(), projectDir);
  if (!own.empty()) out << "package " << own << ";\n\n";
  out << "import java.lang.*;";
  std::ostringstream imports;
  for (CClass* base : GetJavaProjectContext().GetBaseClasses(*class_)) {
    std::string package = JavaPackageName(base->GetPackage(), projectDir);
    // A base of the class's own simple name, or of one another package's class has too, is
    // named with its package in the clause.
    if (package.empty() || JavaRules::NamedWithItsPackage(*class_, *base)) continue;
    imports << "\nimport " << package;
    if (package.back() != '.') imports << '.';
    imports << base->GetNameText() << ';';
  }
  WriteInheritedImports(imports, class_);
  // A base the old declaration names only as text is written again, and needs its import: that
  // text is read before the imports are chosen.
  if (const std::size_t cls = oldText_.find("-[Class]-"); cls != std::string::npos) {
    const std::size_t start = cls + std::strlen("-[Class]-");
    const std::size_t within = oldText_.find("-[KeepWithinClass]-", start);
    RecoverSourceDeclaration(oldText_.substr(start, within == std::string::npos ? std::string::npos : within - start));
  }
  // The classes the members name need their imports whether or not a link names them too.
  std::string oldHeading, ownSections;
  SplitOldHeading(oldText_, oldHeading, ownSections);
  const std::string written = imports.str();
  out << written << MissingImportLines(*class_, own, projectDir, written, ImportsOf(ownSections), oldHeading, oldText_);
}

void ClassPEj::SplitOldHeading(const std::string& text, std::string& heading, std::string& ownSections) {
  // KeepHeading, Copyright (generated), KeepBeforeClass, then the class: the developer's imports
  // are in the two Keep sections.
  heading.clear();
  ownSections.clear();
  const std::size_t copyright = text.find("-[Copyright]-");
  std::size_t before = text.find("-[KeepBeforeClass]-");
  if (before != std::string::npos) before = text.rfind('\n', before) + 1;  // the marker's line
  const std::size_t cls = text.find("-[Class]-");
  if (copyright == std::string::npos || before == std::string::npos || before < copyright) return;
  heading = text.substr(copyright, before - copyright);
  ownSections = text.substr(0, copyright) + "\n" +
                text.substr(before, cls == std::string::npos || cls < before ? std::string::npos : cls - before);
}

void ClassPEj::WriteInheritedImports(std::ostream& out, CClass* cls) {
  // Depth first in base order, each class once: interfaces may share bases (a ladder of them
  // would otherwise be walked once per path), and a damaged file may hold a cycle.
  std::unordered_set<const CClass*> seen;
  std::vector<CClass*> pending{cls};
  while (!pending.empty()) {
    CClass* next = pending.back();
    pending.pop_back();
    if (next == nullptr || !seen.insert(next).second) continue;
    WriteAssociationImports(out, next);
    const std::vector<CClass*> bases = GetJavaProjectContext().GetBaseClasses(*next);
    for (auto it = bases.rbegin(); it != bases.rend(); ++it)
      if ((*it)->IsInterface() || (*it)->GetModifierKind() == kModifierAbstract) pending.push_back(*it);
  }
}

void ClassPEj::WriteClassDeclaration() {
  std::ostream& out = *newText_;
  JavaProjectContext& project = GetJavaProjectContext();
  CClass& c = *class_;
  out << "\n\n/**\n";
  // Names and the designer are the user's text: each stays on its line, inside the comment.
  auto line = [](const std::string& text) { return SafeTypedText(text, TypedTextTarget::CommentLine); };
  out << " * Class Name : " << line(c.GetNameText()) << '\n';
  std::string diagram;
  if (project.GetDiagramName(c, diagram)) out << " * Diagram    : " << line(diagram) << '\n';
  if (project.IsProjectOpen()) out << " * Project    : " << line(project.GetProjectName()) << '\n';
  out << " * Type       : "
      << (c.IsInterface()                            ? "interface"
          : c.GetModifierKind() == kModifierAbstract ? "abstract"
                                                     : "concrete")
      << '\n';
  // The developer's own class comment follows the generated one as it was written.
  bool ownComment = IsCommentText(c.GetDescription());
  if (!ownComment) WriteCommentBlock(out, c.GetDescription(), 0, false);
  out << " * \n";
  out << " * @author " << line(project.GetDesigner()) << '\n';
  out << " */\n";
  if (ownComment) WriteDescription(out, c.GetDescription().c_str(), 0);
  const CClass::SourceDeclaration& source = c.GetSourceDeclaration();
  if (c.GetAccess() == kAccessPublic)
    out << "public ";
  else if (c.GetAccess() == kAccessPrivate)
    out << "private ";
  if (c.GetModifierKind() == kModifierAbstract)
    out << "abstract ";
  else if (c.GetModifierKind() == kModifierFinal)
    out << "final ";
  if (!source.modifiers.empty()) out << source.modifiers << ' ';
  out << '\n';
  out << (c.IsInterface() ? "interface " : "class ") << c.GetNameText();
  if (c.IsTemplate() && !c.GetTemplateParameters().empty()) out << '<' << c.GetTemplateParameters() << ">\n";
  if (!source.afterName.empty()) out << ' ' << source.afterName;
  std::vector<CClass*> bases = project.GetBaseClasses(c);
  std::vector<bool> written(bases.size(), false);
  // Whether a type of a source clause ("java.util.ArrayList<T>") names the base (ArrayList).
  auto names = [](const std::string& type, const std::string& b) {
    std::string plain = type.substr(0, type.find('<'));
    while (!plain.empty() && (plain.back() == ' ' || plain.back() == '\t')) plain.pop_back();
    return plain == b || (plain.size() > b.size() && plain.compare(plain.size() - b.size(), b.size(), b) == 0 &&
                          plain[plain.size() - b.size() - 1] == '.');
  };
  // A linked base written without type arguments takes them from the source clause that named
  // it (HashMap<K, V>, java.util.HashMap<K, V>), so that the imported class still compiles; one
  // named through its outer type (Map.Entry<K, V>) is written as the source named it, since no
  // import line makes its own name visible.
  auto baseTextAsNamed = [&](std::size_t i, const std::string& type) {
    std::string text;
    project.AppendBaseClassText(text, c, static_cast<int>(i));
    if (text.find('<') != std::string::npos || type.empty()) return text;
    std::size_t lt = type.find('<');
    std::string plain = type.substr(0, lt);
    while (!plain.empty() && (plain.back() == ' ' || plain.back() == '\t')) plain.pop_back();
    std::string arguments = lt == std::string::npos ? std::string() : type.substr(lt);
    if (plain == text) return text + arguments;
    bool qualified = plain.size() > text.size() && plain.compare(plain.size() - text.size(), text.size(), text) == 0 &&
                     plain[plain.size() - text.size() - 1] == '.';
    if (qualified) return std::isupper(static_cast<unsigned char>(plain[0])) ? type : text + arguments;
    return text;
  };
  auto baseText = [&](std::size_t i, const std::string& type) {
    std::string text = baseTextAsNamed(i, type);
    const CClass& base = *bases[i];
    if (text.compare(0, base.GetNameText().size(), base.GetNameText()) == 0 && JavaRules::NamedWithItsPackage(c, base))
      text = JavaRules::JavaPackageOf(base) + "." + text;
    return text;
  };
  // A class extends one class only: beside a linked superclass, a name the clause kept from the
  // old file that no link names is a stale one (a base since renamed), not a second superclass.
  bool linkedSuperclass = false;
  for (CClass* base : bases) linkedSuperclass |= !base->IsInterface();
  // Each clause as the source wrote it, its comments in place: a type that a link names is
  // written from that link (each link once; a second base of the same simple name keeps its
  // qualified form), then the links that no clause names.
  auto writeClause = [&](const char* keyword, const std::vector<std::string>& entries, bool interfaces) {
    bool first = true;
    for (const std::string& entry : entries) {
      std::string before, type, after;
      CClass::SplitClauseEntry(entry, &before, &type, &after);
      std::size_t match = bases.size();
      for (std::size_t i = 0; i < bases.size() && match == bases.size(); ++i)
        if (!written[i] && names(type, bases[i]->GetNameText())) match = i;
      if (match == bases.size() && !interfaces && linkedSuperclass) continue;
      out << (first ? keyword : ", ") << before;
      first = false;
      if (match < bases.size()) {
        written[match] = true;
        out << baseText(match, type);
      } else {
        out << type;
      }
      out << after;
    }
    for (std::size_t i = 0; i < bases.size(); ++i) {
      if (written[i] || bases[i]->IsInterface() != interfaces) continue;
      written[i] = true;
      out << (first ? keyword : ", ") << baseText(i, "");
      first = false;
    }
  };
  writeClause(" extends ", source.extends, c.IsInterface());
  if (!c.IsInterface()) writeClause(" implements ", source.implements, true);
  if (!source.permits.empty()) out << " permits " << source.permits;
  out << "\n{";
  if (!c.IsInterface()) GetJavaCodeGenerator().GenerateClassPersistence(out, c);
}

void ClassPEj::WriteFields() {
  std::ostream& out = *newText_;
  if (DataArray* members = class_->GetDataMembers()) {
    for (std::size_t i = 0; i < members->size(); ++i) {
      if (Data* d = (*members)[i]) DataPEj::GetInstance(d)->WriteMember(out);
    }
  }
  GetJavaCodeGenerator().WriteAssociationCode(out, *class_, 40);
}

void ClassPEj::WriteMethods() {
  std::ostream& out = *newText_;
  if (FunctionArray* methods = class_->GetMethods()) {
    for (std::size_t i = 0; i < methods->size(); ++i) {
      if (Function* f = (*methods)[i]) MethodPEj::GetInstance(f)->WriteMethod(out, true);
    }
  }
  out << "\n\n}";
}
