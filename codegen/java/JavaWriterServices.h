// The seams through which the Java writers reach what lies above them: the project and diagram
// (file paths, copyright, names), the persistence generator and association code, and the user
// interface (class and member dialogs, code editors, cursor). The program installs the real ones
// in CodegenServices; tests install fakes. The base classes answer neutrally: the headless ones. Also holds the
// writers' program-wide state.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "model/projectseams/ProjectState.h"
#include "platform/DialogResult.h"

class CClass;
class Data;
class Function;
class wxWindow;

// What the writers need of the project and of the diagram a class lies on.
class JavaProjectContext {
public:
  virtual ~JavaProjectContext() = default;

  // The file of a class: the package directory ('\' separators) below the project directory,
  // the name and the extension. The default resolves against the current directory.
  virtual std::string MakeFilePath(const std::string& packagePath, const std::string& name,
                                   const std::string& extension);
  // The project directory (empty: the current directory).
  virtual std::string GetProjectDirectory() { return std::string(); }
  virtual bool IsProjectOpen() { return false; }
  virtual std::string GetProjectName() { return std::string(); }
  virtual std::string GetCopyright() { return std::string(); }
  // The name of the diagram the class lies on; false when it lies on none.
  virtual bool GetDiagramName(CClass& /*cls*/, std::string& /*name*/) { return false; }
  // The current class diagram's designer text.
  virtual std::string GetDesigner() { return std::string(); }
  // The address of the product's web page named in every file's header comment.
  virtual std::string GetProductWebAddress() { return "https://tessary.example.org"; }
  // The class's base classes and interfaces in the order of its base links.
  virtual std::vector<CClass*> GetBaseClasses(CClass& cls);
  // Appends base class number index of cls as written in an extends clause: its name and, for
  // a template base with arguments, "<" arguments ">".
  virtual void AppendBaseClassText(std::string& text, CClass& cls, int index);
  // The classes at the other end of the class's relationships, without cls and duplicates.
  virtual std::vector<CClass*> GetRelatedClasses(CClass& cls);
  // [Editor] "Editor" of the settings file ("none" when not set).
  virtual std::string GetEditorSetting();
  // The class's phase follows its members (after the class dialog).
  virtual void SyncPhaseWithMembers(CClass& /*cls*/) {}
  // Marks a class with abstract methods abstract (and regenerates it). The default does so
  // without asking.
  virtual void UpdateAbstractState(CClass& cls);
};

// The code that the persistence generator and the associations contribute to a managed file.
// Section kinds: 40 member declarations, 41 import lines.
class JavaCodeGenerator {
public:
  virtual ~JavaCodeGenerator() = default;
  // The class-level persistence code written after the class's opening brace: the current
  // diagram's generator answers it.
  virtual void GenerateClassPersistence(std::ostream& out, CClass& cls);
  // The code of every association attached to cls for the given section kind: each expands the
  // template the current diagram's generator gives for the end cls refers to.
  virtual void WriteAssociationCode(std::ostream& out, CClass& cls, int sectionKind);
};

// The class dialog's values, in the form the controls show them.
struct ClassDialogData {
  std::string name;
  std::string package;  // with "." separators
  std::string description;
  bool persistent = false;
  bool library = false;
  bool isTemplate = false;
  std::string templateParameters;
  std::vector<std::string> accessChoices;  // public, protected, private, package
  int access = 0;                          // index into accessChoices
  std::vector<std::string> modifierChoices;
  int modifierKind = 0;
  std::vector<std::string> strategyChoices;
  int inheritanceStrategy = 0;
  std::string estimate;  // decimal text, 0 to 10000
  std::string progress;  // decimal text, 0 to 100
};

struct DataDialogData {
  std::string caption;
  std::vector<std::string> accessChoices;
  int access = 0;  // index: public, protected, private, package
  std::string name;
  std::string type;
  std::string initialValue;
  std::string description;
  bool isStatic = false;
  bool persistent = false;
  bool shownInIcon = false;
  bool isFinal = false;
  // A member of an interface: a constant, which Java only takes with its value.
  bool interfaceMember = false;
  // The class's name, and the other fields its file declares, which a data member may not name
  // again: the roles of the association ends the class holds and, when an existing member is
  // edited, the names of the class's other data members.
  std::string className;
  std::set<std::string> roleNames;
  std::set<std::string> otherDataNames;
  // The class the member is in (null: none yet): Java's rules for it depend on its kind.
  const CClass* owner = nullptr;
};

struct MethodDialogData {
  std::string caption;
  bool isStatic = false;
  bool shownInIcon = false;
  bool isSynchronized = false;
  bool isNative = false;
  std::vector<std::string> accessChoices;
  int access = 0;
  std::vector<std::string> modifierChoices;  // one entry for a constructor
  int modifierKind = 0;
  // A static initializer: static, without a name of its own (name holds the text shown for it).
  bool staticInitializer = false;
  bool constructor = false;  // a constructor has no return type
  std::string name;
  std::string returnType;
  std::string description;
  std::string parameters;
  std::string exceptions;
  // The class the method is in (null: none yet): Java's rules for it depend on its kind.
  const CClass* owner = nullptr;
  // The method's body in its file holds code its developer wrote, which making it native would
  // throw away.
  bool bodyHoldsCode = false;
};

// Empty when Java takes the method that the dialog's entered values describe in its class, else
// the message naming the rule. record holds the values the dialog opened with: a return type or
// parameter text left as it was stands (a constructor's type is always checked: none is written).
std::string CheckMethodDialogData(const MethodDialogData& entered, const MethodDialogData& record);

// Empty when Java takes the class header the class dialog's values describe (access and modifier
// kind; a class left normal that holds abstract methods is made abstract afterwards, as the
// program says), else the message naming the rule.
std::string CheckClassDialogData(const CClass& cls, const ClassDialogData& entered);

// Dialogs and editors the writers open. A dialog's data holds the entered values on Ok; an
// editor answers Ok when the developer saved. They have no headless form: reaching one that the
// program did not install fails loudly.
class JavaWriterUi {
public:
  virtual ~JavaWriterUi() = default;
  virtual DialogResult RunClassDialog(wxWindow* parent, CClass& cls, ClassDialogData& data);
  virtual DialogResult RunDataDialog(wxWindow* parent, Data& member, DataDialogData& data);
  virtual DialogResult RunMethodDialog(wxWindow* parent, Function& method, MethodDialogData& data);
  // The inbuilt code editor on a Keep section (text then holds the edited text).
  virtual DialogResult EditCode(wxWindow* parent, const std::string& title, std::string& text);
  // The inbuilt editor on a method body.
  virtual DialogResult EditFunctionBody(wxWindow* parent, Function& method, std::string& text);
  // The external editor on a file, which it rewrites in place.
  virtual DialogResult InvokeExternalEditor(wxWindow* parent, const std::string& path);
  // The wait cursor while a file is accessed; the previous cursor comes back afterwards.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
  // The class icon is drawn again.
  virtual void RepaintClass(CClass& /*cls*/) {}
};

// The installed ones (CodegenServices); a missing one fails loudly.
JavaProjectContext& GetJavaProjectContext();
JavaCodeGenerator& GetJavaCodeGenerator();
JavaWriterUi& GetJavaWriterUi();

// Program-wide state of the writers. The new-class flag they read is the drawing surface's
// (IsNewClassPending, model/projectseams/ProjectState.h).
// Set by the members dialog while a method is being created.
bool IsNewMethodPending();
void SetNewMethodPending(bool pending);
// Records the file kind of the access being opened (2: the Java source).
void SetCurrentFileKind(int kind);
// True while an import run goes on (the run marks it; closing its window clears it): writers and
// generators then add members without announcing them.
bool IsImportRunning();
void MarkImportRunning(bool running);
