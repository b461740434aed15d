// The main window's command handlers: projects, diagrams, the progress report, phase checking,
// class icons, tiling and import specifications.
#include <filesystem>
#include <system_error>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/ToodFrame.h"
#include "app/commands/FrameCommandText.h"
#include "app/dialogs/DialogCommands.h"
#include "app/dialogs/PersistenceOptionsDialog.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/import/SourceImport.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/ProjectVisitors.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/ReportMessage.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"

namespace {

void Inform(const std::string& text, const std::string& caption) { ShowMessageBox(text, caption, MbIcon::Information); }

void Warn(const std::string& text, const std::string& caption) { ShowMessageBox(text, caption, MbIcon::Exclamation); }

// Makes the path absolute first so that a bare relative name such as "proj.qdtprj" still yields a
// real directory. If that fails, the path is used as given. The lexical normalising lets "a/./b/x"
// and "a/b/x" give the same directory, which CmSaveProjectAs relies on when it compares the old
// and new locations.
std::string DirectoryOf(const std::string& path) {
  // This is the non-throwing overload; a failure only sets ec, and the fallback below handles it.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return (ec ? std::filesystem::path(path) : p).parent_path().lexically_normal().string();
}

// The phase-checking dialog: three check boxes.
bool RunPhaseCheckingDialog(wxWindow* owner, bool& autoChecking, bool& silentChecking, bool& checkNow) {
  // The dialog lives on the stack. The check boxes and sizers made with new belong to it and go
  // with it when the function returns.
  wxDialog dialog(owner, wxID_ANY, "Development Phase Consistency Checking");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* autoBox = new wxCheckBox(&dialog, ToodFrame::kIdAutoPhaseChecking, "&Auto Phase Checking");
  auto* silentBox = new wxCheckBox(&dialog, ToodFrame::kIdSilentPhaseChecking, "&Silent Phase Checking");
  auto* nowBox = new wxCheckBox(&dialog, ToodFrame::kIdCheckPhaseNow, "&Check Phase Consistency &Now");
  // Each box starts from the caller's value, so cancelling leaves all three references exactly as
  // they came in.
  autoBox->SetValue(autoChecking);
  silentBox->SetValue(silentChecking);
  nowBox->SetValue(checkNow);
  for (wxCheckBox* box : {autoBox, silentBox, nowBox}) sizer->Add(box, 0, wxALL, 8);
  sizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
  dialog.SetSizerAndFit(sizer);
  // Only OK writes back to the references; Cancel or closing the dialog returns false with them
  // unchanged.
  if (dialog.ShowModal() != wxID_OK) return false;
  autoChecking = autoBox->GetValue();
  silentChecking = silentBox->GetValue();
  checkNow = nowBox->GetValue();
  return true;
}

// The tiling dialog: pages across and down, two characters each.
bool RunTileOptionsDialog(wxWindow* owner, std::string& across, std::string& down) {
  wxDialog dialog(owner, wxID_ANY, "Design Slate Printout Tiling Options");
  auto* grid = new wxFlexGridSizer(2, 8, 8);
  auto* acrossText = new wxTextCtrl(&dialog, ToodFrame::kIdPagesAcross, wxString::FromUTF8(across));
  auto* downText = new wxTextCtrl(&dialog, ToodFrame::kIdPagesDown, wxString::FromUTF8(down));
  // Two characters per field; TileFieldValue reads at most two characters as well.
  acrossText->SetMaxLength(2);
  downText->SetMaxLength(2);
  grid->Add(new wxStaticText(&dialog, wxID_ANY, "Pages across:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(acrossText);
  grid->Add(new wxStaticText(&dialog, wxID_ANY, "Pages down:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(downText);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(grid, 0, wxALL, 8);
  sizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
  dialog.SetSizerAndFit(sizer);
  // The texts go back raw. Turning them into numbers is the caller's job, through TileFieldValue.
  if (dialog.ShowModal() != wxID_OK) return false;
  across = acrossText->GetValue().utf8_string();
  down = downText->GetValue().utf8_string();
  return true;
}

}  // namespace

// A test hook, when set, replaces the whole dialog. The title depends on the mode: saving with no
// proposed name gives "Specify file to store new project", saving with a name gives "Save As", and
// opening gives "Open". An empty result means the user cancelled.
std::string ToodFrame::ChooseProjectFile(bool save, const std::string& proposed) {
  if (hooks_.chooseProjectFile) return hooks_.chooseProjectFile(save, proposed);
  wxString title = save ? (proposed.empty() ? "Specify file to store new project" : "Save As") : "Open";
  long style = save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  std::string dir, name;
  // The proposed path is split so the dialog starts beside it, for example "/w/p/a.qdtprj" gives
  // folder "/w/p" and name "a.qdtprj".
  if (!proposed.empty()) {
    std::filesystem::path p(proposed);
    dir = p.parent_path().string();
    name = p.filename().string();
  }
  wxFileDialog dialog(slate_, title, wxString::FromUTF8(dir), wxString::FromUTF8(name), ProjectFileFilter(), style);
  if (dialog.ShowModal() != wxID_OK) return std::string();
  return dialog.GetPath().utf8_string();
}

// Saving appends ".imp" only when the chosen name has no extension: "spec" becomes "spec.imp",
// while "spec.txt" is kept as it is. An empty result means the user cancelled.
std::string ToodFrame::ChooseImportSpec(bool save) {
  if (hooks_.chooseImportSpec) return hooks_.chooseImportSpec(save);
  long style = save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  wxFileDialog dialog(slate_, save ? "Build Import Spec" : "Import Using Import Spec", "", "",
                      "Import Spec (*.imp)|*.imp", style);
  if (dialog.ShowModal() != wxID_OK) return std::string();
  std::string path = dialog.GetPath().utf8_string();
  if (save && std::filesystem::path(path).extension().empty()) path += ".imp";
  return path;
}

// The open project is saved first. The new-project flag is raised only while the properties are
// edited, and whatever the edit does, it ends false.
void ToodFrame::CmNewProject() {
  if (!slate_) return;
  CmSaveProject();
  SetNewProjectFlag(true);
  controller_.EditProjectProperties();
  if (GetNewProjectFlag()) SetNewProjectFlag(false);
  UpdateCaption();
}

// The current project is closed before any file is chosen, so cancelling leaves no project open,
// only the history diagram.
void ToodFrame::CmOpenProject() {
  if (!slate_) return;
  controller_.CloseProject();
  std::string path;
  // The dialog comes back after each warning for as long as the user picks an old ".qmr" file.
  // Cancelling ends the loop with an empty path.
  for (;;) {
    path = ChooseProjectFile(false, std::string());
    if (path.empty() || !HasOldProjectExtension(path)) break;
    CommandMessage m = OldProjectExtensionMessage();
    Warn(m.text, m.caption);
  }
  // With no file chosen, the controller falls back to opening the history diagram.
  if (path.empty())
    controller_.OpenHistoryDiagram();
  else
    controller_.OpenProject(path, std::string(), true);
  UpdateCaption();
}

void ToodFrame::CmSaveProject() { controller_.SaveProject(); }

// The project is saved under its old name first, so the old file holds the current state before
// the name changes. The old path is also what the file dialog proposes.
void ToodFrame::CmSaveProjectAs() {
  ModelRepository* repository = GetModelRepository();
  if (!slate_ || !repository) return;
  controller_.SaveProject();
  const std::string oldPath = repository->GetFileName();
  std::string path = ChooseProjectFile(true, oldPath);
  if (path.empty()) return;
  // A name typed without an extension gets the project one, e.g. "copy" becomes "copy.qdtprj". A
  // name typed as ".qmr" keeps that extension and is refused just below.
  path = WithProjectExtension(path);
  if (HasOldProjectExtension(path)) {
    CommandMessage m = OldProjectExtensionMessage();
    Warn(m.text, m.caption);
    return;
  }
  // The diagrams and class sources live beside the project file and are not moved with it:
  // a project saved elsewhere would open without them, so the user decides knowingly.
  const std::string oldDir = DirectoryOf(oldPath), newDir = DirectoryOf(path);
  // The two directories are compared as normalised absolute paths, so a relative and an absolute
  // spelling of the same folder do not raise the question.
  if (oldDir != newDir) {
    MbAnswer answer = ShowMessageBox(
        "The project is being saved into a different directory:\n" + newDir +
            "\n\nIts diagram files and class sources stay in:\n" + oldDir +
            "\n\nThe project saved there will not find them until you copy them (keeping the directory "
            "structure) into the new directory and refresh its diagram list. Save the project there anyway?",
        "Save Project As", MbIcon::Exclamation, MbButtons::OkCancel);
    // Cancel, or closing the box, keeps the old file name, and nothing is saved under the new one.
    if (answer != MbAnswer::Ok) return;
  }
  // The name changes only after every check has passed. The second save then writes the project to
  // the new path, which also joins the recent files.
  repository->SetFileName(path);
  controller_.SaveProject();
  AddRecentFile(path);
  UpdateCaption();
}

void ToodFrame::CmOpenDiagramExplorer() {
  if (!HasProject()) {
    Inform(
        "A project must be loaded before you can open one of its diagrams. Please open or create a project "
        "then try again",
        "No project loaded");
    return;
  }
  // The explorer returns null when the user picks nothing, and then the current diagram stays as
  // it is.
  if (DiagramRef* chosen = RunDiagramExplorer(slate_, *controller_.GetProject()))
    controller_.SetCurrentDiagram(chosen, true);
}

void ToodFrame::CmSelectCategory() {
  DiagramRef* ref = controller_.GetCurrentDiagram();
  // This needs both an open project and a current diagram; either one missing gives the same
  // message.
  if (!HasProject() || !ref) {
    Inform(
        "A project must be loaded before you can perform this operation. Please open or create a project then "
        "try again",
        "No project loaded");
    return;
  }
  std::string code = ref->GetCategory();
  // The code is edited in place and is stored on the diagram only when the selector confirms.
  if (RunCategorySelector(slate_, code)) ref->SetCategory(code);
}

void ToodFrame::CmRefreshDiagramList() {
  CommandMessage m = RefreshDiagramListMessage(controller_.RefreshDiagramList());
  // A "Warning" caption is what RefreshDiagramListMessage gives for any negative result, so it
  // alone picks the exclamation icon.
  if (m.caption == "Warning")
    Warn(m.text, m.caption);
  else
    Inform(m.text, m.caption);
}

void ToodFrame::CmListDiagrams() {
  ModelRepository* repository = GetModelRepository();
  if (!repository) {
    Warn("Could not access project.", "Project not accessible");
    return;
  }
  // An empty list is reported as a warning, not shown as an empty box.
  std::vector<std::string> names = repository->GetDiagramFileNames();
  if (names.empty()) {
    Warn("No diagrams in this project's source directory.", "No diagrams found");
    return;
  }
  // The names end in "\n\r", and the message box handler turns those ends into single line breaks.
  Inform(DiagramListText(names), "Diagrams in this project");
}

void ToodFrame::CmResynchronizeProject() {
  ModelRepository* repository = GetModelRepository();
  if (!repository) {
    Warn("Could not access project.", "Project not found");
    return;
  }
  // Every diagram is resynchronised. The confirmation uses the exclamation icon even on success.
  repository->SynchronizeAll();
  Warn("The elements of each diagram in the project have been resynchronized.", "Resynchronize");
}

void ToodFrame::CmPhaseMonitoring() {
  ModelRepository* repository = GetModelRepository();
  if (!repository) return;
  bool autoChecking = repository->GetAutoPhaseChecking();
  bool silentChecking = repository->GetSilentPhaseChecking();
  // "Check now" always starts unticked and is never stored; only the two standing switches are
  // kept in the repository.
  bool checkNow = false;
  // A test hook, when set, stands in for the dialog with the same three in/out values.
  bool ok = hooks_.phaseChecking ? hooks_.phaseChecking(autoChecking, silentChecking, checkNow)
                                 : RunPhaseCheckingDialog(this, autoChecking, silentChecking, checkNow);
  if (!ok) return;
  // The switches are stored only after OK. A check run now also needs a slate, and Refresh(false)
  // repaints it without erasing the background first.
  repository->SetAutoPhaseChecking(autoChecking);
  repository->SetSilentPhaseChecking(silentChecking);
  if (checkNow && slate_) {
    slate_->CheckPhaseConsistency();
    slate_->Refresh(false);
  }
}

void ToodFrame::CmProgressReport() {
  ModelRepository* repository = GetModelRepository();
  if (!repository) return;
  // Library classes are left out of the extent, so the report lists only managed classes.
  ClassExtent extent{std::string()};
  extent.SetSkipLibraryClasses(true);
  repository->Accept(extent);
  std::vector<ProgressRow> rows;
  // References whose class cannot be resolved are skipped, not written as empty rows.
  for (const ClassRef& ref : extent.GetClasses())
    if (CClass* cls = ref.GetClass()) rows.push_back(ProgressRowOf(*cls));
  // The current directory is the project's while it is open.
  if (!WriteProgressReportFile("progress.csv", rows)) {
    // A failed write leaves any earlier report in place, because the file is replaced in one step.
    Warn(
        "The progress report could not be written to 'progress.csv'. Please check that the project directory "
        "is writable and that the file is not open in another program, then try again.",
        "Progress Report");
    return;
  }
  // Success is also shown with the exclamation icon.
  Warn("A progress report has been generated to 'progress.csv'", "Progress Report");
}

void ToodFrame::CmCompileRunOptions() {
  DiagramProject* project = controller_.GetProject();
  if (!project) return;
  // The repository is saved only when the options dialog is confirmed and a repository exists.
  if (Confirmed(project->EditCompileRunOptions()))
    if (ModelRepository* repository = GetModelRepository()) repository->Save();
}

void ToodFrame::AddClassIcon(bool isInterface, bool managed) {
  if (!slate_ || !slate_->GetDiagram()) return;
  // The class starts with a placeholder name at the rectangle kept for new icons. It is still
  // owned here, not by the slate.
  auto* cls = new CClass(slate_, "EnterClassName", NewClassIconRect());
  // Interface and library status are set before the properties dialog opens, so the dialog shows
  // them from the start.
  if (isInterface) cls->ConvertToInterface();
  if (!managed) cls->SetLibraryClass(true);
  // The pending flag is raised only around the dialog, and it is lowered whether the class is kept
  // or not.
  SetNewClassPending(true);
  // The class dialog opens at once; a managed class writes its source on OK.
  bool kept = cls->HandleCommand(slate_, CClass::kCmClassProperties);
  SetNewClassPending(false);
  // A class refused in its dialog is deleted here and never reaches the slate. On keep, AddIcon
  // hands it to the slate.
  if (!kept) {
    delete cls;
    return;
  }
  slate_->AddIcon(cls);
  slate_->Refresh(false);
}

void ToodFrame::CmShowPhaseIcons() {
  wxMenuBar* bar = GetMenuBar();
  // Nothing happens without a slate, a menu bar, or the menu item itself.
  if (!slate_ || !bar || !bar->FindItem(cmd::ShowPhaseIcons)) return;
  // From the project's switch: the toolkit has already turned the mark of a chosen item.
  const bool show = !slate_->GetShowPhaseIcons();
  slate_->SetShowPhaseIcons(show);
  // The menu mark is set from the value just stored, so the mark and the slate agree even if the
  // toolkit's own toggle went the other way.
  bar->Check(cmd::ShowPhaseIcons, show);
}

void ToodFrame::CmTileOptions() {
  int across = 1, down = 1;
  // The starting 1 by 1 is only a default; GetPrintMosaic overwrites both values with the stored
  // mosaic.
  GetPrintMosaic(across, down);
  std::string acrossText = std::to_string(across), downText = std::to_string(down);
  bool ok =
      hooks_.tileOptions ? hooks_.tileOptions(acrossText, downText) : RunTileOptionsDialog(this, acrossText, downText);
  // The fields are read as leading digits, so "3x" gives 3 and "" gives 0. Checking the range is
  // left to SetPrintMosaic.
  if (ok) SetPrintMosaic(TileFieldValue(acrossText), TileFieldValue(downText));
}

void ToodFrame::CmBuildImportSpec() {
  MessageBoxRequest box;
  box.text =
      "Steps in importing an existing project:\n1. Create a new directory where the imported project will reside "
      "after importing. (It MUST NOT be the same as the directory containing the files to be imported)\n2. Create "
      "a new project in that SAME directory.\n3. Create an import specification file in the SAME directory as the "
      "project file.\nThis specifies the source of files that are to be imported and the destinations where they "
      "are to be saved after import.\n4. To perform the import ensure that the new project file is open and "
      "select File|Import and specify the import specification file created above.\n\nAfter you press OK you will "
      "be prompted to specify the name and location of the import specification file to be created.";
  box.caption = "Importing Information";
  box.icon = MbIcon::Information;
  // A task-modal box is shown with no owner window by the wx handler.
  box.taskModal = true;
  ShowMessageBox(box);
  std::string spec = ChooseImportSpec(true);
  // An empty path means the spec dialog was cancelled, and nothing is built.
  if (!spec.empty()) RunBuildImportSpec(slate_, spec);
}

void ToodFrame::CmImportUsingSpec() {
  std::string spec = ChooseImportSpec(false);
  if (spec.empty()) return;
  // complete is false when the run did not bring in every file. The save and class pass below
  // still run in that case.
  const bool complete = RunImportSpec(spec.c_str());
  // What the import brought in is saved at once, and every class of the diagram is written
  // again now that all of them (and their links) are there.
  CmSaveProject();
  // A run that left files out must not end as if all went well.
  if (slate_) slate_->ProcessSelectedClasses(2, 1, complete);
  if (!complete) Warn("Import failed: not every file was imported (see import.log).", "Import");
  // The new-project flag ends false after every import, whether it succeeded or not.
  SetNewProjectFlag(false);
}

void ToodFrame::CmPersistenceOptions() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  if (!diagram) return;
  PersistenceOptionsModel model(*diagram);
  PersistenceOptionsData data = model.Load();
  // A negative library index means the stored library is not known. The user is told, with no
  // caption, and the dialog still opens.
  if (data.containerLibrary < 0) ShowMessageBox(PersistenceOptionsModel::kUnknownLibraryText, std::string());
  // A test hook, when set, stands in for the dialog and gets the same model and record.
  const DialogResult result = hooks_.persistenceOptions ? hooks_.persistenceOptions(model, data)
                                                        : RunPersistenceOptionsDialog(this, model, data);
  // A record that fails the dialog's own check is never stored.
  if (!Confirmed(result) || !model.Check(data).empty()) return;
  // The record is stored on the diagram first, and the diagram and project are then saved
  // together.
  model.Store(data);
  controller_.SaveDiagramAndProject();
}
