// The services the application installs into the libraries at start-up.
#include "app/ProgramServices.h"

#include "codegen/import/ImportServices.h"

#include <wx/settings.h>
#include "app/ToodFrame.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "app/dialogs/MembersDialog.h"
#include "app/slate/TSlate.h"

#include "codegen/CodegenFactory.h"
#include "codegen/CodegenHeadless.h"
#include "codegen/run/MakeRunOptions.h"
#include "model/ModelFactory.h"
#include "model/ModelHeadless.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/project/CompileRunOptions.h"
#include "model/util/ReportMessage.h"
#include "zeps/ZepsReport.h"

// Creates a new run-options object on each call; this class keeps no pointer to it.
Pobject* AppCodeServices::MakeRunOptions() { return new ::MakeRunOptions; }

DialogResult AppCodeServices::EditCompileRunOptions(Pobject* options) {
  // Null, or options of any other type, give Cancel without opening a dialog. Otherwise the dialog
  // opens over the main frame.
  auto* runOptions = dynamic_cast<CompileRunOptions*>(options);
  if (!runOptions) return DialogResult::Cancel;
  return runOptions->EditOptions(GetMainFrame());
}

// Compile and Run do nothing when the options are not CompileRunOptions.
void AppCodeServices::Compile(Pobject* options) {
  if (auto* runOptions = dynamic_cast<CompileRunOptions*>(options)) runOptions->Compile();
}

void AppCodeServices::Run(Pobject* options) {
  if (auto* runOptions = dynamic_cast<CompileRunOptions*>(options)) runOptions->Run();
}

DialogResult AppClassModelUi::RunInheritanceDialog(wxWindow* parent, CClass& cls) {
  BaseLinkArray* links = cls.GetBaseLinks();
  // A class without base links gets no dialog and reports Cancel.
  if (links == nullptr || links->IsEmpty()) return DialogResult::Cancel;
  InheritenceDlg dialog(parent, cls.GetNameText(), *links);
  return ResultOf(dialog.ShowModal());
}

DialogResult AppJavaWriterUi::RunClassDialog(wxWindow* parent, CClass& cls, ClassDialogData& data) {
  // The dialog edits a local copy of the phase through a pointer. The class takes the copy back
  // only on OK, so Cancel leaves its phase unchanged. The data and method dialogs below follow the
  // same pattern.
  uint16_t phase = cls.GetPhase();
  ClassDialog dialog(parent, cls, data, &phase);
  if (dialog.ShowModal() != wxID_OK) return DialogResult::Cancel;
  cls.SetPhase(phase);
  return DialogResult::Ok;
}

DialogResult AppJavaWriterUi::RunDataDialog(wxWindow* parent, Data& member, DataDialogData& data) {
  uint16_t phase = member.GetPhase();
  DataDialog dialog(parent, member, data, &phase);
  if (dialog.ShowModal() != wxID_OK) return DialogResult::Cancel;
  member.SetPhase(phase);
  return DialogResult::Ok;
}

DialogResult AppJavaWriterUi::RunMethodDialog(wxWindow* parent, Function& method, MethodDialogData& data) {
  uint16_t phase = method.GetPhase();
  MethodDialog dialog(parent, data, &phase);
  if (dialog.ShowModal() != wxID_OK) return DialogResult::Cancel;
  method.SetPhase(phase);
  return DialogResult::Ok;
}

void AppClassModelUi::RecalcLayout(CClass& cls) {
  ToodFrame* frame = GetMainFrame();
  TSlate* slate = frame ? frame->GetSlate() : nullptr;
  // When the slate holds this class's layout, the layout is left to the slate. Without a main
  // frame or slate, the class recalculates its own layout.
  if (slate && slate->HoldsLayout(cls)) return;
  cls.RecalcLayout();
}

DialogResult AppClassModelUi::ShowMembersDialog(wxWindow* parent, CClass& cls, int templateId) {
  DialogResult result = DialogResult::Cancel;
  {
    TFeatureDialog dialog(parent, templateId, cls);
    dialog.ShowModal();
    result = dialog.GetResult();
  }
  // The project is saved whatever the dialog's result, but only when a main frame exists.
  if (ToodFrame* frame = GetMainFrame()) frame->CmSaveProject();
  return result;
}

int AppClassModelUi::GetScreenWidth() { return wxSystemSettings::GetMetric(wxSYS_SCREEN_X); }

ProgramServices::ProgramServices() {
  RegisterModelClasses();
  RegisterCodegenClasses();
}

// Remove does nothing unless Install ran, so destroying an object that was never installed leaves
// the libraries' services untouched.
ProgramServices::~ProgramServices() { Remove(); }

void ProgramServices::ShowZepsMessage(const std::string& text, const std::string& title) {
  ShowMessageBox(text, title, MbIcon::Exclamation);
}

void ProgramServices::ReportSourceMessage(int level, const std::string& text) { ReportMessage(level, text.c_str()); }

void ProgramServices::Install() {
  // Each library's current services are copied before being replaced, so Remove can put back
  // exactly these. The object-stream hook changes only after its copy is taken.
  savedZeps_ = GetZepsServices();
  GetZepsServices().showMessage = &ShowZepsMessage;
  savedModel_ = GetModelServices();
  savedCodegen_ = GetCodegenServices();
  // What has no window of its own yet works without one; the frame installs the slate and the
  // project controller installs itself.
  ModelServices model = HeadlessModelServices();
  // The globals now point at this object's members, so the object must outlive the installation.
  // The destructor's Remove takes these pointers out again.
  model.classModel = &classModelContext_;
  model.classModelUi = &classModelUi_;
  model.code = &codeServices_;
  model.sampleApplet = &sampleApplet_;
  model.textEditor = &annotationEditor_;
  model.referenceOptions = &referenceOptions_;
  GetModelServices() = model;
  CodegenServices codegen = HeadlessCodegenServices();
  codegen.javaProject = &javaContext_;
  codegen.sourceReporter = &ReportSourceMessage;
  codegen.javaUi = &writerUi_;
  codegen.importProgress = &importProgress_;
  codegen.runOptionsDialog = &compileRunOptionsDialog_;
  codegen.injectorDialogs = &injectorDialogs_;
  GetCodegenServices() = codegen;
  savedDialogs_ = GetDialogServices();
  DialogServices dialogs = HeadlessDialogServices();
  dialogs.persistenceDirectives = &RunPersistenceDirectivesDialog;
  GetDialogServices() = dialogs;
  installed_ = true;
}

void ProgramServices::Remove() {
  if (!installed_) return;
  // installed_ is cleared first. A second Remove, such as the destructor's after an explicit call,
  // therefore restores nothing twice.
  installed_ = false;
  GetZepsServices() = savedZeps_;
  GetModelServices() = savedModel_;
  GetCodegenServices() = savedCodegen_;
  GetDialogServices() = savedDialogs_;
}
