// The seams through which the class model reaches what lies above or beside it: the diagram,
// project and persistence generator it lies in (ClassModelContext), and the dialogs and code
// writers (ClassModelUi). The drawing surface is the model's slate (SlateAccess). Later parts of the program install
// the real ones; tests install fakes (ModelServices). The base classes answer neutrally: the headless ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/elements/RectOps.h"
#include "platform/DialogResult.h"
#include "zeps/Pobject.h"

class CClass;
class Data;
class Feature;
class Function;
class Icon;
class SlateWindow;
class wxWindow;

class ClassModelContext {
public:
  virtual ~ClassModelContext() = default;

  // The current class diagram's default package for new classes.
  virtual std::string GetDefaultPackage() { return std::string(); }
  // The open project's folder (empty without one).
  virtual std::string GetProjectDirectory() { return std::string(); }
  // The current class diagram's next class number (a unique id).
  virtual uint32_t NextClassNumber() { return 0; }
  // The open project's file extensions.
  virtual std::string GetHeaderExtension() { return "h"; }
  virtual std::string GetSourceExtension() { return "java"; }
  // The first class id of the persistence generator of the diagram (null: none known).
  virtual uint16_t GetFirstClassId(Pobject* /*diagram*/) { return 0; }
  // The current diagram generator's name for a mapping aspect (0, 1 data member; 2, 3 class).
  virtual std::string GetMappingAspectName(int /*aspect*/) { return std::string(); }
  // The mapping text the current generator writes for a class, or for a data member.
  virtual std::string GetGeneratedMapping(CClass& /*cls*/) { return std::string(); }
  virtual std::string GetGeneratedMapping(Data& /*member*/) { return std::string(); }
  // True while the source import's window is open (new members then start Complete).
  virtual bool IsImportWindowOpen() { return false; }
  // Every class of the class diagrams in memory, the one on show first (none without a project).
  virtual std::vector<CClass*> GetClassesInMemory() { return {}; }
  // The other icons of cls's class (same package and name, managing or not) among the classes in
  // memory, in their order; cls itself is left out.
  std::vector<CClass*> GetIconsOfClass(const CClass& cls);

  // The open project's phase switches (no project: no automatic checking, nothing shown).
  virtual bool GetAutoPhaseChecking() { return false; }
  virtual bool GetSilentPhaseChecking() { return false; }
  virtual bool GetShowPhaseIcons() { return false; }
  // The file of a class in the current diagram's project: package path, name and extension.
  virtual std::string MakeClassFilePath(const std::string& /*package*/, const std::string& name,
                                        const std::string& extension) {
    return name + "." + extension;
  }
  // Whether the current diagram's generator writes mapping files.
  virtual bool HasMappingFiles() { return false; }
  // The mapping file of a class: false when the current generator is not a mapping generator.
  virtual bool GetMappingFilePath(CClass& /*cls*/, std::string& /*path*/) { return false; }
  // The current diagram generator's mapping-file extension for a persistent class.
  virtual std::string GetMappingFileExtension(CClass& /*cls*/) { return std::string(); }
  // The open project updates its other diagrams after a class was renamed or moved.
  virtual void PropagateClassChange(const CClass& /*old*/, const std::string& /*name*/, const std::string& /*package*/,
                                    const std::string& /*fileName*/) {}
};

// Code injector kinds a class can hold (0: none or unknown).
enum CodeInjectorKind : int {
  kInjectorNone = 0,
  kInjectorTxnManagerProxy = 1,
  kInjectorCustomProxy = 2,
  kInjectorLogger = 3,
};

// The members dialog's two templates: the wide one adds the "Copy All" buttons.
constexpr int kMembersDialogNarrow = 4002;
constexpr int kMembersDialogWide = 4902;

class ClassModelUi {
public:
  virtual ~ClassModelUi() = default;

  // Resizes a class icon to its name and shown members.
  virtual void RecalcLayout(CClass& /*cls*/) {}
  // The dialogs below have no headless form: reaching one without a user interface installed
  // fails loudly.
  // The base-class order dialog on the class's base links; Ok leaves the links in the new order.
  virtual DialogResult RunInheritanceDialog(wxWindow* parent, CClass& cls);
  // Runs a member's properties dialog through its writer.
  virtual DialogResult EditMemberProperties(Feature& member, wxWindow* parent, int mode);
  // The method writer's signature text of a method.
  virtual std::string GetSignatureText(Function& method);
  // Whether two parameter texts are the same list once default values are left out; the
  // default compares word and punctuation tokens (the code writers install their tokenizer).
  virtual bool ParametersMatch(const std::string& a, const std::string& b);

  // The class dialog through the class's writer.
  virtual DialogResult RunClassDialog(wxWindow* parent, CClass& cls);
  // The class's writer regenerates its managed file.
  virtual void RegenerateSource(CClass& /*cls*/) {}
  // The class's writer opens a Keep section ("KeepBeforeClass", "KeepWithinClass") in the editor.
  virtual void EditKeepSection(CClass& /*cls*/, const std::string& /*section*/) {}
  // The class's generalization writer rewrites the extends/implements part.
  virtual void UpdateGeneralization(CClass& /*cls*/) {}
  // The members dialog on the class (kMembersDialogNarrow or kMembersDialogWide), modal; Ok when
  // the class changed. It has no headless form either.
  virtual DialogResult ShowMembersDialog(wxWindow* parent, CClass& cls, int templateId);
  // The screen width in pixels (the members dialog's template follows it).
  virtual int GetScreenWidth() { return 1024; }
  // Code injectors: a new one of a kind (null when that kind is not available), the kind of
  // one held, and its configuration dialog.
  virtual std::unique_ptr<Pobject> MakeCodeInjector(int /*kind*/) { return nullptr; }
  virtual int GetCodeInjectorKind(Pobject* /*injector*/) { return kInjectorNone; }
  virtual DialogResult ConfigureCodeInjector(SlateWindow* slate, CClass& cls, Pobject* injector);
  // Re-routes a link attached to a class after the class changed size: an association with
  // both ends, an inheritance link without redrawing its far end.
  virtual void RerouteLink(Icon& link, bool association);
  // Whether a link icon is an association (else an inheritance link).
  virtual bool IsAssociation(const Icon& link);
  // Whether a class made on the slate still waits for its first file.
  virtual bool IsNewClassPending() { return false; }
  // Whether another managed class icon (the same class on another diagram) writes the class's file.
  virtual bool IsFileWrittenByAnotherIcon(CClass& /*cls*/) { return false; }
};

// The installed ones (ModelServices); a missing one fails loudly.
ClassModelContext& GetClassModelContext();
ClassModelUi& GetClassModelUi();

// Whether two packages are one: a package is kept with dots or with folder separators, as it was
// entered or imported.
bool IsSamePackage(const std::string& a, const std::string& b);
// Whether two class icons stand for one class: the same name in the same package.
bool IsSameClass(const CClass& a, const CClass& b);
// The icons of classes that stand for cls's class, in their order; cls itself is left out.
std::vector<CClass*> IconsOfClassAmong(const CClass& cls, const std::vector<CClass*>& classes);

// Parameter text helpers behind the default comparison.
// Leaves out every "=" with its default value up to the next "," or ")" (which stay), and every
// double-quoted text with its quotes (a quote after a backslash does not end it).
std::string ParametersWithoutDefaults(const std::string& parameters);
// Splits a text into identifier/number words and single punctuation characters; false when the
// text cannot be split (an unclosed character literal).
bool TokenizeParameters(const std::string& text, std::vector<std::string>& tokens);
