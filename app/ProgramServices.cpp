// The services the application installs into the libraries at start-up.
#include "app/ProgramServices.h"

#include "codegen/import/ImportServices.h"

#include "app/ToodFrame.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/slate/TSlate.h"
#include <wx/settings.h>

#include "codegen/CodegenFactory.h"
#include "codegen/CodegenServices.h"
#include "model/classmodel/CClass.h"
#include "codegen/run/MakeRunOptions.h"
#include "model/ModelFactory.h"
#include "model/ModelServices.h"
#include "model/project/CompileRunOptions.h"
#include "model/util/ReportMessage.h"
#include "zeps/ZepsReport.h"

Pobject* AppCodeServices::MakeRunOptions() { return new ::MakeRunOptions; }

DialogResult AppCodeServices::EditCompileRunOptions(Pobject* options) {
  auto* runOptions = dynamic_cast<CompileRunOptions*>(options);
  if (!runOptions)
    return DialogResult::Cancel;
  return runOptions->EditOptions(GetMainFrame());
}

void AppCodeServices::Compile(Pobject* options) {
  if (auto* runOptions = dynamic_cast<CompileRunOptions*>(options))
    runOptions->Compile();
}

void AppCodeServices::Run(Pobject* options) {
  if (auto* runOptions = dynamic_cast<CompileRunOptions*>(options))
    runOptions->Run();
}

void AppClassModelUi::ZoomToRect(SlateWindow* window, const Rect& rect) {
  if (auto* slate = dynamic_cast<TSlate*>(window)) {
    slate->ZoomToRect(rect, true);
    slate->Refresh();
  }
}

DialogResult AppClassModelUi::RunInheritanceDialog(wxWindow* parent, CClass& cls) {
  BaseLinkArray* links = cls.GetBaseLinks();
  if (links == nullptr || links->IsEmpty()) return DialogResult::Cancel;
  InheritenceDlg dialog(parent, cls.GetNameText(), *links);
  return ResultOf(dialog.ShowModal());
}

DialogResult AppJavaWriterUi::RunClassDialog(wxWindow* parent, CClass& cls, ClassDialogData& data) {
  uint16_t phase = cls.GetPhase();
  ClassDialog dialog(parent, cls, data, &phase);
  if (dialog.ShowModal() != wxID_OK) return DialogResult::Cancel;
  cls.SetPhase(phase);
  return DialogResult::Ok;
}

void AppClassModelUi::RecalcLayout(CClass& cls) { cls.RecalcLayout(); }

void AppClassModelUi::RepaintSlate(SlateWindow* window) {
  if (auto* slate = dynamic_cast<TSlate*>(window))
    slate->Refresh();
}

wxWindow* AppClassModelUi::GetDialogParent(SlateWindow* window) {
  if (auto* slate = dynamic_cast<TSlate*>(window))
    return slate->GetParent();
  return GetMainFrame();
}

int AppClassModelUi::GetScreenWidth() { return wxSystemSettings::GetMetric(wxSYS_SCREEN_X); }

ProgramServices::ProgramServices() {
  RegisterModelClasses();
  RegisterCodegenClasses();
}

ProgramServices::~ProgramServices() { Remove(); }

void ProgramServices::ShowZepsMessage(const std::string& text, const std::string& title) {
  ShowMessageBox(text, title, MbIcon::Exclamation);
}

void ProgramServices::ReportSourceMessage(int level, const std::string& text) {
  ReportMessage(level, text.c_str());
}

void ProgramServices::Install() {
  savedZeps_ = GetZepsServices();
  GetZepsServices().showMessage = &ShowZepsMessage;
  savedModel_ = GetModelServices();
  savedCodegen_ = GetCodegenServices();
  // What has no window of its own yet works without one; the frame installs the slate and the
  // project controller installs itself.
  ModelServices model = HeadlessModelServices();
  model.classModel = &classModelContext_;
  model.classModelUi = &classModelUi_;
  model.code = &codeServices_;
  model.sampleApplet = &sampleApplet_;
  model.textEditor = &annotationEditor_;
  GetModelServices() = model;
  CodegenServices codegen = HeadlessCodegenServices();
  codegen.javaProject = &javaContext_;
  codegen.sourceReporter = &ReportSourceMessage;
  codegen.javaUi = &writerUi_;
  codegen.importProgress = &importProgress_;
  codegen.runOptionsDialog = &compileRunOptionsDialog_;
  codegen.injectorDialogs = &injectorDialogs_;
  GetCodegenServices() = codegen;
  installed_ = true;
}

void ProgramServices::Remove() {
  if (!installed_)
    return;
  installed_ = false;
  GetZepsServices() = savedZeps_;
  GetModelServices() = savedModel_;
  GetCodegenServices() = savedCodegen_;
}
