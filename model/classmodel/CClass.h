// CClass: one class or interface of the model. It is the icon that draws the class on a class
// diagram and the owner of its data members, methods, code injectors and persistence directives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/classmodel/PtrArray.h"
#include "model/elements/Icon.h"

class wxWindow;
class BaseClassRef;
class DiagramProjectVisitor;
class LinkChain;

// The list types a class keeps. Base links are the inheritance link icons in which the class
// is the subclass (not owned: they are icons of the diagram); injectors are the code injectors
// (owned; held as persistent objects, the code writers know their interface).
using BaseLinkArray = PtrArray<Icon>;

// Diagrams older than this format kept the base links inside the records of their subclasses
// only, not among the diagram's icons.
constexpr int16_t kBaseLinkIconsVersion = 264;
using DataArray = PtrArray<Data>;
using FunctionArray = PtrArray<Function>;
using InjectorArray = PtrArray<Pobject>;

// Flag bits of a class.
constexpr uint16_t kClassFlagTemplate = 0x0001;
constexpr uint16_t kClassFlagInterface = 0x0002;

// Names are kept to this many characters.
constexpr std::size_t kMaxClassNameLength = 80;
// The drawing surface is this many units wide and high.
constexpr int32_t kSlateSurfaceSize = 20000;

class CClass : public Icon, public PersistenceDirectivesProvider {
public:
  static constexpr int16_t kClassId = 11;
  // The commands of the class's context menu (also sent by the slate and the frame).
  static constexpr int kCmClassProperties = 23003;  // "Properties..."
  static constexpr int kCmClassMembers = 23004;  // "Attributes/Methods..."
  static constexpr int kCmClassBases = 23005;  // "Extends/Implements..."
  static constexpr int kCmKeepBeforeClass = 23006;  // "Auxiliary imports..."
  static constexpr int kCmKeepWithinClass = 23007;  // "Auxiliary code within class dec..."
  static constexpr int kCmShowAllMembers = 23010;  // "Make all members visible in class icon"
  static constexpr int kCmConvertToInterface = 23013;  // "Convert to Interface"
  static constexpr int kCmConvertToClass = 23014;  // "Convert to Implementation class"
  static constexpr int kCmViewSource = 23015;  // "View class source file..."
  static constexpr int kCmViewMapping = 23016;  // "View mapping file..."
  static constexpr int kCmClassAssociations = 23017;  // "Associations..."
  static constexpr int kCmInjectorProperties = 23020;  // "Properties..." of the code wizards
  static constexpr int kCmInjectorNone = 23021;  // "None"
  static constexpr int kCmInjectorTxnProxy = 23022;  // "Transaction Managing Proxy"
  static constexpr int kCmInjectorCustomProxy = 23023;  // "Custom Proxy"
  static constexpr int kCmInjectorLogger = 23024;  // "Log4J Logging"
  static constexpr int kCmHideAccessors = 23030;  // "Hide getters/setters in class icon"

  // A new class drawn by the user.
  CClass(SlateWindow* window, const char* name, const Rect& rect);
  // A class made by program code (source import, the sample applet), placed in cascade.
  CClass(SlateWindow* window, const char* name, const char* fileName, const char* package, const char* description,
         bool isAbstract, bool persistent, bool library, const char* headerExtension, const char* sourceExtension,
         bool isInterface, const char* templateParameters);
  // The working copy the class properties dialog edits: no lists, no number, no directives.
  CClass(const CClass& other);
  CClass& operator=(const CClass&) = delete;
  explicit CClass(ObjInputStream* in);
  ~CClass() override;

  // Pobject
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "CClass"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // Icon
  // Forgets the four lists without deleting them and drops the texts a working copy holds.
  uint32_t GetColour() const override { return 0xFFFFFF; }
  std::string GetName() const override { return name_; }
  // A base link leaving the class gives the remaining ones their new positions.
  void Detach(Icon* other) override;
  int OnRButtonDown(int32_t, int32_t, unsigned) override { return kShowContextMenu; }
  // Drawing, hit tests, the press and the context menu of the class icon.
  void Paint(wxDC& dc, const Rect& paintRect) override;
  // As an icon's; also records whether the point lies in the launch strip (IsLaunchStripHit).
  Icon* HitTest(int32_t x, int32_t y) override;
  int OnLButtonDown(int32_t x, int32_t y, unsigned keys) override;
  bool BuildContextMenu(ContextMenu& menu) override;
  // True when the command was handled with a non-zero answer (HandleClassCommand).
  bool HandleCommand(SlateWindow* slate, int command) override;
  int16_t GetTypeCode() const override { return kIconTypeClass; }
  const char* GetTypeName() const override { return "CClass"; }
  // Adds the generator's first class id to a class number read from a file before format 568.
  void FixUpAfterRead(int16_t version) override;

  // Operations added by the class.
  virtual uint16_t GetPhase() const { return phase_; }
  virtual int16_t GetEstimate() const { return estimate_; }
  virtual void SetEstimate(int16_t hours) { estimate_ = hours; }
  virtual int16_t GetProgress() const { return progress_; }
  virtual void SetProgress(int16_t percent) { progress_ = percent; }
  // The file extension of a kind: 0 header, 1 mapping file, 2 source; backup gives the
  // extension of the kind's backup copy. Unknown kinds report string 24 and give "xxx_".
  virtual std::string GetFileExtension(int kind, bool backup);
  // Applies the phase rule to the class's own phase; true when it was left as it was.
  virtual bool SyncPhaseWithMembers(bool force);
  // The phase rule on phase; true when the phase was left as it was.
  virtual bool SyncPhase(uint16_t& phase, bool force);
  // The lowest phase of all data members and methods; Complete (4) without members.
  virtual uint16_t GetLowestMemberPhase() const;
  // Before the class is deleted: asks, then takes every attached link off the class, its other
  // ends and the drawing surface. 0 when the user refused, -1 otherwise (also with no links).
  virtual int RemoveRelationships();
  // The members dialog on this class; answers 1.
  virtual int ShowMembersDialog(wxWindow* parent);
  // Object identity.
  virtual bool IsEqual(const Icon& other) const { return other.IsSameIcon(this); }
  // By name, without regard to case.
  virtual bool IsLessThan(const CClass& other) const;

  // PersistenceDirectivesProvider
  PersistenceDirectives* GetPersistenceDirectives() override;
  void SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> directives) override;
  bool HasPersistenceDirectives() const override { return directives_ != nullptr; }
  std::string GetMappingElementName() override;
  std::string GetMappingSubelementName() override;
  std::string GetGeneratedMapping() override;
  int GetHelpContextId() const override { return 47; }
  std::string GetColumnNameLabel() const override {
    return "Column name of object identity field (JDO/datastore identity only)";
  }

  // The answer of a context-menu command (0: nothing done).
  int HandleClassCommand(SlateWindow* slate, int command);
  // Sizes the icon from its name and shown member lines, then re-routes the attached links.
  void RecalcLayout();
  // Re-routes every link attached to the class once (a self-association is attached twice).
  void RerouteAttachedLinks();
  // The class properties dialog on a working copy; answers the dialog's result.
  DialogResult EditProperties(wxWindow* parent);
  // The class's writer regenerates its managed file.
  void RegenerateSource();
  // A class without data members whose methods are all abstract becomes an interface.
  bool ConvertToInterface();
  // An interface becomes a class again.
  bool ConvertToClass();
  // True for a class without methods.
  bool AreAllMethodsAbstract() const;
  bool HasAbstractMethod() const;
  // A class with an abstract method becomes abstract (telling the user when a window is given).
  void UpdateAbstractState(wxWindow* window);
  // The visitor's class visit, unless the class is a library class it does not want.
  void AcceptVisitor(DiagramProjectVisitor& visitor);
  // Whether the last hit test on a class lay in its launch strip (the connection cursor).
  static bool IsLaunchStripHit();
  // Heights of the icon's sections, in slate units.
  static constexpr int32_t kNameSectionHeight = 100;
  static constexpr int32_t kLaunchStripHeight = 20;
  static constexpr int32_t kMemberLineHeight = 60;

  // Applies the pending class-number fix once: a file before format 568 stored the number
  // relative to the generator's first class id. FixUpAfterRead calls it; a diagram reader that
  // does not run the icon fix-ups for an old file calls it for every class.
  void FixUpClassNumber();
  bool IsClassNumberFixPending() const { return classNumberFixPending_; }

  // The diagram the class lies on (not owned). Templates, so that this header needs no diagram.
  Pobject* GetOwnerObject() const { return owner_; }
  template <class D>
  D* GetOwner() const {
    return dynamic_cast<D*>(owner_);
  }
  void SetOwnerObject(Pobject* diagram) { owner_ = diagram; }

  int GetDataListSelection() const { return dataListSelection_; }
  void SetDataListSelection(int i) { dataListSelection_ = i; }
  int GetMethodListSelection() const { return methodListSelection_; }
  void SetMethodListSelection(int i) { methodListSelection_ = i; }
  uint8_t GetMemberDefault() const { return memberDefault_; }
  uint32_t GetClassNumber() const { return classNumber_; }
  void SetClassNumber(uint32_t number) { classNumber_ = number; }
  int32_t GetModifierKind() const { return modifierKind_; }
  void SetModifierKind(int32_t kind) { modifierKind_ = kind; }
  // Exact comparison with the modifier-kind texts; no match leaves the kind as it was.
  void SetModifierKindFromText(const char* text);
  bool IsLibraryClass() const { return library_; }
  void SetLibraryClass(bool library) { library_ = library; }
  bool GetReservedFlag() const { return reservedFlag_; }
  DataArray* GetDataMembers() const { return dataMembers_.get(); }
  FunctionArray* GetMethods() const { return methods_.get(); }
  InjectorArray* GetCodeInjectors() const { return injectors_.get(); }
  BaseLinkArray* GetBaseLinks() const { return baseLinks_.get(); }
  Pobject* GetCodeInjector(int index) const;
  // Adds an injector (owned); a class holds at most one, so one held before is deleted.
  void SetCodeInjector(std::unique_ptr<Pobject> injector);
  void RemoveCodeInjector(Pobject* injector);
  uint8_t GetInheritanceStrategy() const { return inheritanceStrategy_; }
  void SetInheritanceStrategy(uint8_t strategy) { inheritanceStrategy_ = strategy; }
  static std::string GetInheritanceStrategyName(int strategy);
  uint16_t GetAccess() const { return access_; }
  void SetAccess(uint16_t access) { access_ = access; }
  bool IsPersistent() const { return persistent_; }
  void SetPersistent(bool persistent) { persistent_ = persistent; }
  bool IsCodeManaged() const { return !library_; }
  uint16_t GetFlags() const { return flags_; }
  void SetFlags(uint16_t flags) { flags_ = flags; }
  bool IsTemplate() const { return (flags_ & kClassFlagTemplate) != 0; }
  bool IsInterface() const { return (flags_ & kClassFlagInterface) != 0; }
  const std::string& GetNameText() const { return name_; }
  const std::string& GetFileName() const { return fileName_; }
  void SetName(const std::string& name);
  // Counts the name changes of all classes, so that an index by name knows when it went stale.
  static uint64_t GetNameGeneration();
  void SetFileName(const std::string& fileName);
  void SetPackage(const std::string& package) { package_ = package; }
  std::string GetPackage() const { return package_; }
  const std::string& GetDescription() const { return description_; }
  void SetDescription(const std::string& description) { description_ = description; }
  const std::string& GetTemplateParameters() const { return templateParameters_; }
  void SetTemplateParameters(const char* parameters) { templateParameters_ = parameters ? parameters : ""; }
  const std::string& GetHeaderExtension() const { return headerExtension_; }
  const std::string& GetSourceExtension() const { return sourceExtension_; }
  void SetHeaderExtension(const std::string& ext) { headerExtension_ = ext; }
  void SetSourceExtension(const std::string& ext) { sourceExtension_ = ext; }
  void SetPhase(uint16_t phase) { phase_ = phase; }

  // What the import sets on a class that already exists.
  void SetAttributes(SlateWindow* window, const char* name, const char* fileName, const char* package,
                     const char* description, bool isAbstract, bool persistent, bool library,
                     const char* headerExtension, const char* sourceExtension, bool isInterface,
                     const char* templateParameters);
  // Declaration text that the model has no attribute for, kept from an imported source so that
  // the written class still declares it: modifiers (sealed, non-sealed, strictfp, static), the
  // bases named in the extends and implements clauses (a base that is linked is written from its
  // link and not again from here) and the permits clause. Texts of the source, not of the model's
  // relationships; the class writer writes them back.
  struct SourceDeclaration {
    std::string modifiers;
    std::vector<std::string> extends;
    std::vector<std::string> implements;
    std::string permits;
    // Comments between the name (or its type parameters) and the clauses.
    std::string afterName;
    bool IsEmpty() const {
      return modifiers.empty() && extends.empty() && implements.empty() && permits.empty() && afterName.empty();
    }
  };
  // A clause entry as written is its type with the comments before and after it (blanks
  // included); the type alone is what names a base.
  static void SplitClauseEntry(const std::string& entry, std::string* before, std::string* type, std::string* after);
  const SourceDeclaration& GetSourceDeclaration() const { return sourceDeclaration_; }
  void SetSourceDeclaration(SourceDeclaration declaration);
  // A base whose inheritance link was deleted: its name leaves the source clause and is not
  // taken back from the text of the file written before.
  void ForgetSourceBase(const std::string& name);

  // Attribute texts for the query service and printouts; "***" for an unknown index.
  std::string GetFieldText(int index) const;

  // Adds a member (owned) and makes this class its owner.
  void AddDataMember(Data* member);
  void AddMethod(Function* method);
  // The base class of each base link (the link's end icon), in array order; null entries skipped.
  std::vector<CClass*> GetBaseClasses() const;
  // Whether other is a direct base class, or with recursive an indirect one. A cycle of base
  // links (a damaged file) ends the walk.
  bool InheritsFrom(const CClass* other, bool recursive) const;
  // The classes whose base links attached to this class name it as their base.
  std::vector<CClass*> GetSubclasses() const;
  // Adds the class to the selection, with recursive its subclasses too (depth first); each
  // class once, so a cycle of base links ends the walk.
  void SelectWithSubclasses(bool recursive);

  // Inheritance and relationship links (CClassLinks.cpp).
  // Whether this class may have base as a further base, as Java allows: not itself, not a base it
  // has already, not a class that inherits from it, not a second class extended by a class, and
  // no class extended by an interface. ignoring is left out of this class's base links (a link
  // already made that is being checked against the others).
  enum class BaseVerdict { Allowed, NoBase, Itself, AlreadyDirect, Cyclic, SecondClass, InterfaceExtendsClass };
  BaseVerdict CheckNewBase(const CClass* base, const BaseClassRef* ignoring = nullptr) const;
  // The verdict CheckNewBase would give a base link touching this class (as subclass or as base)
  // were this class of the other kind, class or interface: Allowed when every link would stand,
  // else the first refusal, its link in refused when asked.
  BaseVerdict CheckKindChange(const BaseClassRef** refused = nullptr) const;
  // Whether the kind change must be refused because of a base link; then says why in a box with
  // that caption.
  bool RefuseKindChange(const char* caption) const;
  // Makes this class extend or implement base through a link made from a drawn chain that starts
  // here; refusals are reported and answer null with the chain detached from this class. The
  // caller owns the new link (a diagram takes it over); it is already among this class's links.
  // seeing: also refused when this class's package cannot see the base (a link drawn by the user;
  // the import takes the bases its source names).
  std::unique_ptr<BaseClassRef> AddBaseClassLink(LinkChain& drawn, CClass* base, int kind, bool flag,
                                                 bool seeing = true);
  // The same from a temporary chain starting at the class's top left corner, taking the base as
  // the source or the program names it (no package check): for the import and the sample applet.
  std::unique_ptr<BaseClassRef> AddBaseClass(CClass* base, int kind, bool flag);
  // The first base that is persistent and not an interface, in base-link order.
  CClass* GetPersistentSuperclass() const;
  // Whether this class inherits, directly or not, from the class "Subject" of the current diagram
  // (in model/classmodel/ReferenceCode.cpp).
  bool DerivesFromSubject() const;
  // The classes at the other end of the attached relationships, without this class, each once.
  void GetRelatedClasses(std::vector<CClass*>& out) const;
  void GetSubclasses(std::vector<CClass*>& out) const { out = GetSubclasses(); }
  // For diagrams older than format 264: the stored base links become this class's links and are
  // listed for the slate to add to the diagram.
  void UpgradeBaseClassLinks();

private:
  // The kind part of CheckNewBase, with the class turned (when not null) taken as of the other kind.
  BaseVerdict CheckBaseKinds(const CClass* base, const BaseClassRef* ignoring, const CClass* turned) const;
  void MakeLists(std::size_t baseRoom);
  // After an older record's base-link list is read: entries that are not base links leave it.
  void KeepOnlyBaseLinks(ObjInputStream& in);
  void PlaceInCascade();

  Pobject* owner_ = nullptr;
  std::string name_;
  std::string fileName_;
  std::string package_;
  std::string description_;
  uint16_t access_ = kAccessPublic;
  int32_t dataListSelection_ = 0;
  int32_t methodListSelection_ = 0;
  int32_t modifierKind_ = kModifierNormal;
  bool persistent_ = true;
  bool library_ = false;
  bool reservedFlag_ = false;
  uint16_t flags_ = 0;
  std::string templateParameters_;
  SourceDeclaration sourceDeclaration_;
  std::vector<std::string> forgottenSourceBases_;  // kept in memory only, like the clause
  uint32_t classNumber_ = 0;
  uint8_t memberDefault_ = 0;
  std::unique_ptr<BaseLinkArray> baseLinks_;
  std::unique_ptr<DataArray> dataMembers_;
  std::unique_ptr<FunctionArray> methods_;
  std::unique_ptr<PersistenceDirectives> directives_;
  std::unique_ptr<InjectorArray> injectors_;
  uint8_t inheritanceStrategy_ = 0;
  std::string headerExtension_;
  std::string sourceExtension_;
  uint16_t phase_ = 0;
  int16_t estimate_ = 0;
  int16_t progress_ = 0;
  bool classNumberFixPending_ = false;  // not stored
};

// The base links that UpgradeBaseClassLinks took from old diagrams, for the slate to add to the
// diagram after loading (it empties the list).
std::vector<BaseClassRef*>& GetUpgradedBaseLinks();

// Reads an object reference; an object that is not a CClass reads as null.
ObjInputStream& operator>>(ObjInputStream& in, CClass*& cls);
