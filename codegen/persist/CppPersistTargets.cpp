// The C++ persistence targets: reference code per section, per-member streaming code, includes,
// stream operators and the Zeps manifest (.inc and .fac).
#include "codegen/persist/CppPersistTargets.h"

#include <ostream>

#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/FileUtil.h"
#include "model/util/System.h"
#include "platform/Profile.h"
#include "zeps/ClassRegistry.h"

namespace {

// Cardinality codes 0 and 2 count as to-one and 1 and 3 as to-many; any other code is neither, and
// each generator below answers that case separately.
bool IsToOne(int cardinality) { return cardinality == 0 || cardinality == 2; }
bool IsToMany(int cardinality) { return cardinality == 1 || cardinality == 3; }

// The current diagram's container library: 0 the standard containers, 1 the BIDS arrays.
int ContainerLibrary() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  return diagram != nullptr ? diagram->GetContainerLibrary() : 0;
}

// A missing base-link array counts the same as an empty one.
bool HasBaseLinks(CClass& cls) {
  BaseLinkArray* links = cls.GetBaseLinks();
  return links != nullptr && !links->IsEmpty();
}

bool IsAbstract(const CClass& cls) { return cls.GetModifierKind() == kModifierAbstract; }

// The streaming lines of a persistent data member; prefix stands before the member in the
// stream-in and stream-out lines (OWL 2 reaches the object through GetObject()).
void WriteMemberStreaming(std::ostream& out, Data& member, int section, const std::string& prefix) {
  // Non-persistent members write nothing in every section.
  if (!member.IsPersistent()) return;
  const std::string n = member.GetName();
  const int kind = member.GetCStringKind();
  // For C-string kind 1 the name may carry an array bound, which is cut off at the first "[":
  // "buf[20]" gives b = "buf", so stream-in declares tmpbuf, copies it into prefix+"buf" and frees
  // it. A name without "[" is kept whole.
  const std::string b = kind == 1 ? n.substr(0, n.find('[')) : n;
  // Kind 0 goes through readString/writeString directly, kind 1 through the bracket-free name, and
  // any other kind through the plain >> and << operators.
  switch (section) {
    case kCodeStreamIn:
      if (kind == 0) {
        out << "  " << prefix << n << " = in.readString();\n";
      } else if (kind == 1) {
        out << "  char *tmp" << b << " = in.readString();\n";
        out << "  strcpy(" << prefix << b << ", tmp" << b << ");\n";
        out << "  if ( tmp" << b << " ) free(tmp" << b << ");\n";
      } else {
        out << "  in >> " << prefix << n << ";\n";
      }
      break;
    case kCodeStreamOutOrMapping:
      if (kind == 0)
        out << "  out.writeString(" << prefix << n << ");\n";
      else if (kind == 1)
        out << "  out.writeString(" << prefix << b << ");\n";
      else
        out << "  out << " << prefix << n << ";\n";
      break;
    // Only kind 0 gets a destruction line, and it uses the bare member name without prefix.
    case kCodeDestruction:
      if (kind == 0) out << "  free(" << n << ");\n";
      break;
    default:
      break;
  }
}

// Kind 0 writes the two init calls, kind 1 the resource release, and any other kind nothing.
void WriteStreamLifecycle(std::ostream& out, int kind) {
  if (kind == 0)
    out << "  initTransientData();\n  initPersistentData();\n";
  else if (kind == 1)
    out << "  freeResources();\n";
}

// Keeps everything up to and including the last dot and appends the extension: "proj.dgm" with
// "fac" gives "proj.fac". A name without any dot yields the bare extension.
std::string ReplaceExtension(const std::string& fileName, const char* extension) {
  const std::size_t dot = fileName.rfind('.');
  return (dot == std::string::npos ? std::string() : fileName.substr(0, dot + 1)) + extension;
}

}  // namespace

// ---- OODBGen_Zeps ------------------------------------------------------------------------

std::optional<std::string> OODBGen_Zeps::GetReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                          uint16_t option, int navigability) {
  // Only options with bit 0x80 set get the code below; every other option is answered by the base
  // generator.
  if ((option & 0x80) == 0) return OODBGenerator::GetReferenceCode(section, end, cardinality, option, navigability);
  const int library = ContainerLibrary();
  // Any bit in the low four bits of option selects the sorted container variant.
  const bool sorted = (option & 15) != 0;
  const bool toOne = IsToOne(cardinality);
  const bool toMany = IsToMany(cardinality);
  // Libraries other than 0 and 1 get an empty string for stream and construction code, rather than
  // no answer at all.
  const bool knownLibrary = library == 0 || library == 1;
  switch (section) {
    case kCodeStreamIn:
    case kCodeStreamOutOrMapping: {
      const bool in = section == kCodeStreamIn;
      if (toOne) return std::string(in ? "  in >> %r;" : "  out << %r;");
      if (!toMany) return std::string("??");
      if (!knownLibrary) return std::string();
      std::string call = in ? "readContainer" : "writeContainer";
      if (library == 1) call += "Bids";
      // With library 1, stream-in gives "\n  Vq::readContainerBids(in, %r, (%c*)NULL);\n", and
      // library 0 gives the same call without "Bids". The %-markers stay in the text as returned.
      return "\n  Vq::" + call + (in ? "(in, %r, (%c*)NULL);\n" : "(out, %r, (%c*)NULL);\n");
    }
    case kCodeContainerConstruction:
    case kCodeNullInitialisation: {
      if (toOne) return std::string("\n  %r = 0;");
      // A cardinality that is neither to-one nor to-many answers std::nullopt here, which differs
      // from the empty string the unknown libraries get.
      if (!toMany) return std::nullopt;
      if (!knownLibrary) return std::string();
      std::string code;
      if (library == 0) {
        code = sorted ? "\n  %r = new VqSortedVector<%c*>;\n" : "\n  %r = new VqVector<%c*>;\n";
        if (navigability != kNavContains) code += "\n  %r->setOwnership(false);\n";
      } else {
        code =
            sorted ? "\n  %r = new TISArrayAsVector<%c>(10, 0, 3);\n" : "\n  %r = new TIArrayAsVector<%c>(10, 0, 3);\n";
        if (navigability != kNavContains) code += "\n  %r->OwnsElements(0);\n";
      }
      return code;
    }
    case kCodeDestruction:
      // A to-one end writes destruction code only when it contains its target; otherwise it writes
      // an empty string.
      if (toOne) return std::string(navigability == kNavContains ? "\n  %d\n" : "");
      if (!toMany) return std::string();
      return std::string("\n\tdelete %r;\n");
    case kCodeMemberDeclaration:
      if (toOne) return std::string("%c*  %r;");
      if (!toMany) return std::nullopt;
      if (library == 0) return std::string(sorted ? "VqSortedVector<%c*> *%r;" : "VqVector<%c*> *%r;");
      if (library == 1) return std::string(sorted ? "TISArrayAsVector<%c> *%r;" : "TIArrayAsVector<%c> *%r;");
      return std::string();
    case kCodeImportLines:
      // No import lines are given for a non-navigable end or for a cardinality that is neither
      // to-one nor to-many. A to-one end gets a forward class declaration, and a to-many end gets
      // the %i marker.
      if (navigability == kNavNone || !(toOne || toMany)) return std::nullopt;
      return std::string(toOne ? "\nclass %c;" : "%i");
    case kCodeImportMarker:
      if (navigability == kNavNone || !toOne) return std::nullopt;
      return std::string("%i");
    default:
      return std::nullopt;
  }
}

void OODBGen_Zeps::WriteDataMemberCode(std::ostream& out, Data& member, int section) {
  // Zeps streams members directly, so the prefix is empty.
  WriteMemberStreaming(out, member, section, std::string());
}

void OODBGen_Zeps::WriteLifecycleCode(std::ostream& out, CClass&, int kind) { WriteStreamLifecycle(out, kind); }

void OODBGen_Zeps::WriteIncludes(std::ostream& out, CClass& cls) {
  if (HasBaseLinks(cls)) return;  // the base class's header brings them
  const int library = ContainerLibrary();
  if (library == 0) {
    out << "\n\n#include \"container/VqVector.h\"";
    out << "\n\n#include \"container/NodeRef.h\"";
    out << "\n// Contact Kavrel Software to obtain these files";
    out << "\nusing namespace std;\n";
  } else if (library == 1) {
    out << "\n#include \"classlib/arrays.h\"\n";
  }
  out << "\n#include \"zeps/Pobject.h\"\n";
  out << "#include \"zeps/objin.h\"\n";
  out << "#include \"zeps/objout.h\"";
}

void OODBGen_Zeps::WriteBaseClassClause(std::ostream& out, CClass& cls) {
  // An abstract class derives virtually from Pobject, any other class plainly.
  out << " : public " << (IsAbstract(cls) ? "virtual " : "") << "Pobject";
}

void OODBGen_Zeps::WriteStreamOperators(std::ostream& out, CClass& cls) {
  // An interface gets the inline DEFINE overloads, and every other class gets the DECLARE form.
  if (cls.IsInterface())
    out << "\n\nDEFINE_ZEPS_OVERLOADS_INLINE(" << cls.GetNameText() << ")\n\n";
  else
    out << "\n\nDECLARE_ZEPS_OVERLOADS(" << cls.GetNameText() << ")";
}

std::string OODBGen_Zeps::FactoryText(const std::vector<Icon*>& icons) {
  std::string text;
  for (Icon* icon : icons) {
    auto* cls = dynamic_cast<CClass*>(icon);
    // The factory lists only classes that are code-managed, persistent and not abstract, one case
    // each that constructs the class from the stream.
    if (cls == nullptr || !cls->IsCodeManaged() || !cls->IsPersistent() || IsAbstract(*cls)) continue;
    const std::string& name = cls->GetNameText();
    text += "\tcase " + name + "_CLASS_ID:\n";
    text += "\t  po = new " + name + "(in);\n";
    text += "\t  break;\n";
  }
  return text;
}

std::string OODBGen_Zeps::IncludeText(const std::vector<Icon*>& icons) {
  std::string text;
  for (Icon* icon : icons) {
    auto* cls = dynamic_cast<CClass*>(icon);
    // Unlike the factory, the include list takes every code-managed class, including abstract and
    // non-persistent ones.
    if (cls == nullptr || !cls->IsCodeManaged()) continue;
    // The package as a directory path with "/", which every compiler here takes.
    std::string package = cls->GetPackage();
    // Both "\" and "." become "/": package "com.acme" and class Order give "com/acme/Order."
    // followed by the class's file extension.
    for (char& c : package)
      if (c == '\\' || c == '.') c = '/';
    text += "#include \"" + (package.empty() ? std::string() : package + "/") + cls->GetNameText() + "." +
            cls->GetFileExtension(0, false) + "\"\n";
  }
  return text;
}

void OODBGen_Zeps::GenerateManifest(const std::vector<Icon*>& icons, std::string& message) {
  GenerateManifestFor(icons, manifestDiagramFile_, message);
}

bool OODBGen_Zeps::GenerateManifestFor(const std::vector<Icon*>& icons, const std::string& diagramFileName,
                                       std::string& message) {
  const std::string factory = ReplaceExtension(diagramFileName, "fac");
  const std::string include = ReplaceExtension(diagramFileName, "inc");
  std::string failed;
  // The message tells what happened: no separate report.
  if (!WriteSucceeded(WriteGeneratedFile(factory, FactoryText(icons), true))) failed = factory;
  if (!WriteSucceeded(WriteGeneratedFile(include, IncludeText(icons), true)))
    failed += (failed.empty() ? "" : "' and '") + include;
  // On any failure the message names the files and the answer is false; only when both writes
  // succeed does the success message replace it.
  if (!failed.empty()) {
    message = "The manifest file '" + failed + "' could not be written.";
    return false;
  }
  message = "Manifest include (.inc) and factory file (.fac) have just been generated for this project.";
  return true;
}

// ---- OODBGen_OWL2 ------------------------------------------------------------------------

std::optional<std::string> OODBGen_OWL2::GetReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                          uint16_t option, int navigability) {
  if ((option & 0x80) == 0) return OODBGenerator::GetReferenceCode(section, end, cardinality, option, navigability);
  const bool sorted = (option & 15) != 0;
  const bool toOne = IsToOne(cardinality);
  const bool toMany = IsToMany(cardinality);
  // OWL 2 has only the BIDS arrays, so the sorted bit alone picks the array template used in every
  // section.
  const std::string array = sorted ? "TISArrayAsVector" : "TIArrayAsVector";
  switch (section) {
    case kCodeStreamIn:
      if (toOne) return std::string("  in >> GetObject()->%r;");
      if (!toMany) return std::string("??");
      // A to-many end is read as a WORD count followed by that many elements. Null elements are
      // read but not added to the array.
      return std::string(
          "\n  WORD %rCount;\n  in >> %rCount;\n  if ( %rCount != 0 )\n  {\n    "
          "    %c *elem;\n    while ( %rCount-- )\n    { in >> elem; if ( elem ) GetObject()->%r->Add(elem); }\n  }");
    case kCodeStreamOutOrMapping:
      if (toOne) return std::string("  out << GetObject()->%r;");
      if (!toMany) return std::string("??");
      // The written form mirrors the reader: the item count, then each element taken from an
      // iterator over the array reached through GetObject().
      return "\n  WORD %rCount = GetObject()->%r->GetItemsInContainer();\n  out << %rCount;\n  if ( %rCount != 0 )\n  "
             "{\n    " +
             array + "<%c> *pArrOf%c = GetObject()->%r;\n    " + array + "Iterator<%c> j(*pArrOf%c);\n" +
             "    while (j)\n    { %c *elem = j++; \tout << elem;}\n  }\n";
    case kCodeContainerConstruction: {
      // Only to-many ends construct a container; to-one ends are nulled by the next section
      // instead.
      if (!toMany) return std::nullopt;
      std::string code = "\n  %r = new " + array + "<%c>(10, 0, 3);\n";
      if (navigability != kNavContains) code += "\n  %r->OwnsElements(0);\n";
      return code;
    }
    case kCodeNullInitialisation:
      // Null initialisation is written only for to-one ends; every other end gets an empty string.
      return std::string(toOne ? "\n  %r = 0;" : "");
    case kCodeDestruction:
      if (toOne) return std::string(navigability == kNavContains ? "\n  %d\n" : "");
      // A to-many array is always deleted, whatever the navigability, while a to-one target is
      // only destroyed when contained.
      return std::string(toMany ? "\n  delete %r;\n" : "");
    case kCodeMemberDeclaration:
      if (toOne) return std::string("%c*  %r;");
      if (!toMany) return std::nullopt;
      return array + "<%c> *%r;";
    case kCodeImportLines:
      if (toOne) return std::string("\nclass %c;");
      if (!toMany) return std::nullopt;
      return std::string("%i");
    case kCodeImportMarker:
      if (!toOne) return std::nullopt;
      return std::string("%i");
    default:
      return std::nullopt;
  }
}

void OODBGen_OWL2::WriteDataMemberCode(std::ostream& out, Data& member, int section) {
  WriteMemberStreaming(out, member, section, "GetObject()->");
}

void OODBGen_OWL2::WriteLifecycleCode(std::ostream& out, CClass&, int kind) { WriteStreamLifecycle(out, kind); }

void OODBGen_OWL2::WriteIncludes(std::ostream& out, CClass& cls) {
  if (HasBaseLinks(cls)) return;
  out << "\n#include <classlib/objstrm.h>\n";
  out << "\n#include <classlib/arrays.h>";
}

void OODBGen_OWL2::WriteBaseClassClause(std::ostream& out, CClass&) { out << " : public TStreamableBase"; }

// ---- OODBGen_OWL1_0 ----------------------------------------------------------------------

std::optional<std::string> OODBGen_OWL1_0::GetReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                            uint16_t option, int navigability) {
  // Every section other than member declaration answers no code, before option is even looked at.
  // So for OWL 1.0 the base generator is consulted only for member declarations.
  if (section != kCodeMemberDeclaration) return std::nullopt;
  if ((option & 0x80) == 0) return OODBGenerator::GetReferenceCode(section, end, cardinality, option, navigability);
  if (IsToOne(cardinality)) return std::string("  P%c  %r;");
  if (IsToMany(cardinality)) return std::string((option & 15) != 0 ? "  PSortedArray %r;" : "  PArray %r;");
  return std::string("??");
}

void OODBGen_OWL1_0::WriteStreamOperators(std::ostream& out, CClass& cls) {
  const std::string& name = cls.GetNameText();
  out << "\n// OWL1.0 Streamability\n";
  out << "inline Ripstream operator >> ( Ripstream is, R" << name << " cl )\n";
  out << "  { return is >> (RTStreamable)cl; }\n";
  out << "inline Ripstream operator >> ( Ripstream is, RP" << name << " cl )\n";
  out << "  { return is >> (RPvoid)cl; }\n";
  out << "inline Ropstream operator << ( Ropstream os, RC" << name << " cl )\n";
  out << "  { return os << (RTStreamable)cl; }\n";
  out << "inline Ropstream operator << ( Ropstream os, PC" << name << " cl )\n";
  out << "  { return os << (PTStreamable)cl; }";
}

void OODBGen_OWL1_0::WriteStreamableRegistration(std::ostream& out, CClass& cls) {
  const std::string& name = cls.GetNameText();
  // The name the class is stored under: the [StorageMap] entry, else the class name. The entry
  // is typed text and stands in a string literal.
  auto storage = [&name] {
    // A class missing from [StorageMap] reads back the default "1" and so keeps its own name; an
    // entry whose text is exactly "1" has the same effect.
    const std::string mapped = GetPrivateProfileString("StorageMap", name, "1", 34, kSettingsFile);
    return SafeTypedText(mapped == "1" ? name : mapped, TypedTextTarget::StringLiteral);
  };
  out << "\n// OWL 1.0 streamability\n";
  // Abstract classes get streamableName only; build() and the registration object need a
  // constructible class.
  if (!IsAbstract(cls)) {
    out << "PTStreamable " << name << "::build()\n";
    out << "{\n  return new " << name << "(streamableInit);\n}\n\n";
  }
  out << "const Pchar " << name << "::streamableName() const\n{\n  return \"" << storage() << "\";\n}\n\n";
  if (!IsAbstract(cls)) {
    out << "TStreamableClass Reg" << name << "(\"" << storage() << "\", " << name << "::build,\n";
    out << "  __DELTA(" << name << "));";
  }
}

int OODBGen_OWL1_0::UpdateRequiredMembers(bool add, CClass& cls) {
  // During an import the method writers are not told about the added or removed methods, so the
  // files are left alone.
  const bool announce = !IsImportRunning();
  if (add) {
    // The three methods are made as owned pointers so each is released to the class one at a time.
    // The raw pointer is taken first because release empties the owner.
    std::unique_ptr<Function> members[] = {std::make_unique<FConstructor>(&cls, 5), std::make_unique<FReadWrite>(&cls),
                                           std::make_unique<FReadWrite>(&cls, 0)};
    for (std::unique_ptr<Function>& made : members) {
      Function* member = made.get();
      cls.AddMethod(made.release());
      if (announce)
        if (MethodPE* writer = MethodPE::GetInstance(member)) writer->Added();
    }
    return 0;
  }
  // A class without a method array has nothing to remove; the answer is 0 in every case.
  FunctionArray* methods = cls.GetMethods();
  if (methods == nullptr) return 0;
  // For each of the three kinds only the first method of that kind is removed, so a duplicate
  // would stay.
  for (int kind : {5, static_cast<int>(kKindStreamRead), static_cast<int>(kKindStreamWrite)}) {
    Function* found = nullptr;
    for (Function* method : *methods)
      if (method != nullptr && method->GetKind() == kind) {
        found = method;
        break;
      }
    if (found == nullptr) continue;
    // The writer is told before the method is detached and deleted, so the method still exists
    // while its text is taken out of the file.
    if (announce)
      if (MethodPE* writer = MethodPE::GetInstance(found)) writer->Removed();
    methods->Detach(found);
    delete found;
  }
  return 0;
}

void OODBGen_OWL1_0::GenerateManifest(const std::vector<Icon*>&, std::string& message) {
  message = "Obsolete - use Zeps";
}

// ---- OODBGen_Versant ---------------------------------------------------------------------

std::optional<std::string> OODBGen_Versant::GetReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                             uint16_t option, int navigability) {
  if ((option & 0x80) == 0) return OODBGenerator::GetReferenceCode(section, end, cardinality, option, navigability);
  // Links are plain members: they need no import, stream or construction code.
  if (section != kCodeMemberDeclaration) return std::nullopt;
  // The low seven bits pick one of three link templates. Option 0x82 on a to-one end gives
  // "BiLink<%c>  %r;", and a variant of 3 or more gives an empty string.
  const unsigned variant = option & 127;
  if (IsToOne(cardinality)) {
    static const char* const toOne[] = {"Link<%c>  %r;", "LinkAny  %r;", "BiLink<%c>  %r;"};
    return std::string(variant < 3 ? toOne[variant] : "");
  }
  if (IsToMany(cardinality)) {
    static const char* const toMany[] = {"LinkVstr<%c>  %r;", "LinkVstrAny  %r;", "BiLinkVstr<%c>  %r;"};
    return std::string(variant < 3 ? toMany[variant] : "");
  }
  // Ends that are neither to-one nor to-many get an empty declaration, not std::nullopt.
  return std::string();
}

// Maps each generator's kClassId to the factory that makes that generator type; this covers all
// five targets, ODMG included.
void RegisterCppPersistTargets() {
  RegisterPersistentClass(OODBGen_Zeps::kClassId, &MakePersistent<OODBGen_Zeps>);
  RegisterPersistentClass(OODBGen_OWL2::kClassId, &MakePersistent<OODBGen_OWL2>);
  RegisterPersistentClass(OODBGen_OWL1_0::kClassId, &MakePersistent<OODBGen_OWL1_0>);
  RegisterPersistentClass(OODBGen_Versant::kClassId, &MakePersistent<OODBGen_Versant>);
  RegisterPersistentClass(OODBGen_ODMG::kClassId, &MakePersistent<OODBGen_ODMG>);
}
