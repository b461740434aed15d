// ProgramServices: the implementations the application installs into the libraries below it at
// start-up (the object-stream library's message hook, the model's and the code-engineering
// library's services: the class model's context and UI calls, the Java writers' project context,
// the project's code services with the compile and run options, the sample applet, the editors;
// the dialogs' own services), and takes out again at exit, putting back what was installed before.
#pragma once

#include <functional>
#include <string>

#include "app/dialogs/CodeDialogs.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/InjectorDialogs.h"
#include "app/dialogs/ProjectDialogs.h"
#include "app/dialogs/ReferenceDialogs.h"
#include "app/editor/EditorServices.h"
#include "app/import/ImportProgressWindow.h"
#include "codegen/seams/CodegenServices.h"
#include "codegen/java/JavaClassModelUi.h"
#include "codegen/persist/PackageMetaData.h"
#include "codegen/project/JavaSampleApplet.h"
#include "model/seams/ModelServices.h"
#include "model/project/ProjectClassModelContext.h"
#include "zeps/ZepsReport.h"

// The Java writers' class-file services plus a project's compile and run options.
class AppCodeServices : public PersistenceCodeServices {
public:
  Pobject* MakeRunOptions() override;
  // Cancel also while no dialog is installed.
  DialogResult EditCompileRunOptions(Pobject* options) override;
  void Compile(Pobject* options) override;
  void Run(Pobject* options) override;
};

// The class model's calls up into the dialogs and the text layout, on top of the writers'
// member calls.
class AppClassModelUi : public JavaClassModelUi {
public:
  DialogResult RunInheritanceDialog(wxWindow* parent, CClass& cls) override;
  // Classes size themselves from their texts measured with the diagram fonts.
  void RecalcLayout(CClass& cls) override;
  int GetScreenWidth() override;
  // The members dialog; the project and the current diagram are saved when it closes.
  DialogResult ShowMembersDialog(wxWindow* parent, CClass& cls, int templateId) override;
};

// The dialogs and editors the Java writers open.
class AppJavaWriterUi : public EditorWriterUi {
public:
  DialogResult RunClassDialog(wxWindow* parent, CClass& cls, ClassDialogData& data) override;
  DialogResult RunDataDialog(wxWindow* parent, Data& member, DataDialogData& data) override;
  DialogResult RunMethodDialog(wxWindow* parent, Function& method, MethodDialogData& data) override;
};

class ProgramServices {
public:
  // Registers the persistent classes of the model and the code-engineering library.
  ProgramServices();
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  void Install();
  // Restores the libraries' defaults (only what this object installed).
  void Remove();

  // The project controller's dialogs (the frame's controller is handed them when it exists).
  ProjectDialogs* GetProjectDialogs() { return &projectDialogs_; }

  // What the two libraries' message hooks do: the object-stream library's box with its own
  // title; the tokenizer's notes by level through ReportMessage.
  static void ShowZepsMessage(const std::string& text, const std::string& title);
  static void ReportSourceMessage(int level, const std::string& text);

private:
  AppClassModelContext classModelContext_;
  AppImportProgress importProgress_;
  AppClassModelUi classModelUi_;
  ProjectJavaContext javaContext_;
  AppCodeServices codeServices_;
  JavaSampleApplet sampleApplet_;
  AppJavaWriterUi writerUi_;
  AnnotationEditor annotationEditor_;
  AppProjectDialogs projectDialogs_;
  AppCompileRunOptionsDialog compileRunOptionsDialog_;
  AppCodeInjectorDialogs injectorDialogs_;
  AppReferenceOptionsEditor referenceOptions_;
  ZepsServices savedZeps_;
  ModelServices savedModel_;
  CodegenServices savedCodegen_;
  DialogServices savedDialogs_;
  bool installed_ = false;
};
