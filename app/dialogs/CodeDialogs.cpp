// The import-specification builder and the compile and run options dialog.
#include "app/dialogs/CodeDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/dialogs/model/DialogText.h"
#include "model/controller/ProjectUiController.h"
#include "model/project/ModelRepository.h"
#include "model/util/ReportMessage.h"

namespace {
template <class T>
T* Find(wxWindow* dialog, int id) {
  return dynamic_cast<T*>(dialog->FindWindow(id));
}

// The directory part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path) {
  // Finds the last forward or back slash. "a/b/x.java" gives "a/b", "/x.java" gives "/" because a
  // slash at index 0 keeps the root instead of an empty string, and "x.java" gives ".".
  std::string::size_type slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}
}  // namespace

// ----- BuildImpDlg

BuildImpDlg::BuildImpDlg(wxWindow* parent, const std::string& specFile)
    : DialogWithHelpBut(parent, kResourceId, 41, nullptr, "Build Import Specification File", nullptr),
      specFile_(specFile) {
  // The spec file name is shown as static text, so it cannot be edited here; both directory fields
  // are limited to ImportSpecBuilder::kDirectoryChars.
  auto* body = new wxBoxSizer(wxVERTICAL);
  body->Add(new wxStaticText(this, wxID_ANY, "Import Specification Filename (*.imp)"), 0, wxBOTTOM, 3);
  body->Add(new wxStaticText(this, kIdSpecFile, Wx(specFile)), 0, wxBOTTOM, 8);
  auto* checks = new wxBoxSizer(wxHORIZONTAL);
  checks->Add(new wxCheckBox(this, kIdLibrary, "Library (read only class files)"), 0, wxRIGHT, 12);
  checks->Add(new wxCheckBox(this, kIdPersistent, "Persistent"), 0);
  body->Add(checks, 0, wxBOTTOM, 8);
  auto* source = MakeEdit(this, kIdSourceDir, ImportSpecBuilder::kDirectoryChars);
  source->SetMinSize(wxSize(CharWidth(this, 60), -1));
  body->Add(LabelAbove(this,
                       "Source Directory (location of files to be imported - should be absolute)\neg., "
                       "c:\\apps\\myApp\\gui",
                       source),
            0, wxEXPAND | wxBOTTOM, 8);
  body->Add(LabelAbove(this,
                       "Destination Directory (Must be a path relative to the location of the .imp file and must "
                       "differ from source directory)\neg., gui\nNote: Tessary will use this to make the package "
                       "name.",
                       MakeEdit(this, kIdDestinationDir, ImportSpecBuilder::kDirectoryChars)),
            0, wxEXPAND | wxBOTTOM, 8);
  // The C++ extensions have no use for Java sources: they exist, hidden.
  auto* extensions = new wxBoxSizer(wxHORIZONTAL);
  // The extension controls are still created with the defaults "h" and "cpp", so each of their ids
  // exists when the loop below looks it up and dereferences it. The controls are hidden first and
  // then their sizer, so the layout leaves no gap for them.
  extensions->Add(new wxStaticText(this, kIdHeaderLabel, "Header Extension"));
  auto* header = MakeEdit(this, kIdHeaderExtension, 5);
  header->ChangeValue("h");
  extensions->Add(header);
  extensions->Add(new wxStaticText(this, kIdSourceLabel, "Source Extension"));
  auto* sourceExt = MakeEdit(this, kIdSourceExtension, 6);
  sourceExt->ChangeValue("cpp");
  extensions->Add(sourceExt);
  body->Add(extensions);
  for (int id : {kIdHeaderExtension, kIdSourceExtension, kIdHeaderLabel, kIdSourceLabel}) FindWindow(id)->Hide();
  body->Hide(extensions);
  // The button row holds only Close and Help, so the work is done by this button. It can be
  // pressed any number of times while the dialog stays open, and each press builds a fresh request
  // from the controls.
  body->Add(new wxButton(this, kIdAdd, "Add Import Filenames"), 0);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { AddImportFilenames(); }, kIdAdd);
  FinishSetup(body, MakeButtonRow({{kIdCancel, "Close"}}, true, "Help"));
}

// searchDir starts as the source directory, or "." when that is empty. When a project is open, its
// MakeFilePath builds a path from the source directory, "x" and "java", and only the directory
// part of that path is kept. Without a controller or a repository, or when the built path is
// empty, the first value stands.
ImportSpecRequest BuildImpDlg::MakeRequest() const {
  ImportSpecRequest r;
  r.specFile = specFile_;
  r.sourceDir = ClipText(GetItemText(kIdSourceDir), ImportSpecBuilder::kDirectoryChars);
  r.destinationDir = ClipText(GetItemText(kIdDestinationDir), ImportSpecBuilder::kDirectoryChars);
  // Find takes a non-const window, so the const member has to cast away const to read the check
  // boxes.
  r.library = Find<wxCheckBox>(const_cast<BuildImpDlg*>(this), kIdLibrary)->GetValue();
  r.persistent = Find<wxCheckBox>(const_cast<BuildImpDlg*>(this), kIdPersistent)->GetValue();
  r.searchDir = r.sourceDir.empty() ? std::string(".") : r.sourceDir;
  ProjectUiController* controller = GetProjectUiController();
  if (ModelRepository* project = controller != nullptr ? controller->GetRepository() : nullptr) {
    std::string path;
    project->MakeFilePath(path, r.sourceDir, "x", "java");
    if (!path.empty()) r.searchDir = DirectoryOf(path);
  }
  return r;
}

// The builder appends the lines for the request. A written result's message goes to ReportMessage;
// any other result's message goes to an exclamation box with the dialog's title. The result is
// returned so a caller can inspect it as well.
ImportSpecResult BuildImpDlg::AddImportFilenames() {
  ImportSpecResult result = ImportSpecBuilder::Append(MakeRequest());
  if (result.written)
    ReportMessage(kLevelError, result.message.c_str());
  else
    ShowMessageBox(result.message, "Build Import Specification File", MbIcon::Exclamation);
  return result;
}

// ----- CompileRunOptionsDlg

namespace {
constexpr int kJdkIds[4] = {CompileRunOptionsDlg::kIdJdk10, CompileRunOptionsDlg::kIdJdk11,
                            CompileRunOptionsDlg::kIdJdk12, CompileRunOptionsDlg::kIdJdk13};
// The character limit of the compile and run command fields.
constexpr std::size_t kCommandChars = 150;
}  // namespace

CompileRunOptionsDlg::CompileRunOptionsDlg(wxWindow* parent, CompileRunOptionsTransfer& transfer)
    : DialogWithHelpBut(parent, kResourceId, 42, nullptr, "Compile and Run Options", nullptr), transfer_(transfer) {
  auto* body = new wxBoxSizer(wxVERTICAL);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  auto* jdk = new wxStaticBoxSizer(wxVERTICAL, this, "Compiler/SDK Version");
  wxWindow* box = jdk->GetStaticBox();
  const char* const labels[4] = {"JDK 1.0.x", "JDK 1.1.x", "JDK 1.2.x", "JDK 1.3.x"};
  // Only the first button carries wxRB_GROUP, which makes the four buttons one exclusive group.
  for (int i = 0; i < 4; ++i)
    jdk->Add(new wxRadioButton(box, kJdkIds[i], labels[i], wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0),
             0, wxALL, 3);
  // The box is as wide as its radio buttons unless told otherwise, which cuts its label off.
  jdk->SetMinSize(wxSize(box->GetTextExtent(box->GetLabel()).x + CharWidth(this, 4), -1));
  top->Add(jdk, 0, wxRIGHT, 10);
  auto* checks = new wxBoxSizer(wxVERTICAL);
  checks->Add(new wxCheckBox(this, kIdOptimize, "Optimize"), 0, wxBOTTOM, 4);
  checks->Add(new wxCheckBox(this, kIdDebug, "Debug"), 0, wxBOTTOM, 4);
  checks->Add(new wxCheckBox(this, kIdExecuteInParent, "Execute in parent directory (turn on if using ant or maven)"),
              0, wxBOTTOM, 4);
  checks->Add(new wxCheckBox(this, kIdPromptBeforeClosing, "Prompt before closing Run window"), 0, wxBOTTOM, 4);
  checks->Add(new wxCheckBox(this, kIdRedirectOutput, "Redirect build/compile output to file and then display"), 0);
  top->Add(checks, 1);
  body->Add(top, 0, wxEXPAND | wxBOTTOM, 8);
  auto* compile = MakeEdit(this, kIdCompileCommand, kCommandChars);
  compile->SetMinSize(wxSize(CharWidth(this, 50), -1));
  body->Add(LabelAbove(this, "Compile command", compile), 0, wxEXPAND | wxBOTTOM, 6);
  body->Add(LabelAbove(this, "Run command", MakeEdit(this, kIdRunCommand, kCommandChars)), 0, wxEXPAND | wxBOTTOM, 8);
  // The note is wrapped at 60 character widths so it does not set the dialog's width.
  auto* note = new wxStaticText(this, kIdNote,
                                "The project files are kept in the root of the source directory; Ant and other make "
                                "tools expect to run in its parent directory.");
  note->Wrap(CharWidth(this, 60));
  body->Add(note, 0);
  FinishSetup(body, MakeButtonRow({{kIdOk, "OK"}, {kIdCancel, "Cancel"}}, true, "Help"));
}

// This runs from FinishSetup at the end of the constructor, after every control exists. Each
// nonzero JDK word checks its radio button.
void CompileRunOptionsDlg::LoadControls() {
  const uint16_t jdk[4] = {transfer_.jdk10, transfer_.jdk11, transfer_.jdk12, transfer_.jdk13};
  // A level outside 0 to 4 checks none here; a GTK radio group then keeps its first button on.
  for (int i = 0; i < 4; ++i) Find<wxRadioButton>(this, kJdkIds[i])->SetValue(jdk[i] != 0);
  Find<wxCheckBox>(this, kIdOptimize)->SetValue(transfer_.optimize != 0);
  Find<wxCheckBox>(this, kIdExecuteInParent)->SetValue(transfer_.executeInParent != 0);
  Find<wxCheckBox>(this, kIdPromptBeforeClosing)->SetValue(transfer_.promptBeforeClosing != 0);
  Find<wxCheckBox>(this, kIdRedirectOutput)->SetValue(transfer_.redirectOutput != 0);
  SetItemText(kIdCompileCommand, transfer_.compileCommand);
  SetItemText(kIdRunCommand, transfer_.runCommand);
}

// Each radio button and check box is written back as 1 or 0. This always answers true, so OK
// always closes the dialog.
bool CompileRunOptionsDlg::StoreControls() {
  uint16_t* jdk[4] = {&transfer_.jdk10, &transfer_.jdk11, &transfer_.jdk12, &transfer_.jdk13};
  for (int i = 0; i < 4; ++i) *jdk[i] = Find<wxRadioButton>(this, kJdkIds[i])->GetValue() ? 1 : 0;
  transfer_.optimize = Find<wxCheckBox>(this, kIdOptimize)->GetValue() ? 1 : 0;
  transfer_.executeInParent = Find<wxCheckBox>(this, kIdExecuteInParent)->GetValue() ? 1 : 0;
  transfer_.promptBeforeClosing = Find<wxCheckBox>(this, kIdPromptBeforeClosing)->GetValue() ? 1 : 0;
  transfer_.redirectOutput = Find<wxCheckBox>(this, kIdRedirectOutput)->GetValue() ? 1 : 0;
  transfer_.compileCommand = GetItemText(kIdCompileCommand);
  transfer_.runCommand = GetItemText(kIdRunCommand);
  return true;
}

DialogResult AppCompileRunOptionsDialog::Run(wxWindow* parent, CompileRunOptionsTransfer& transfer) {
  // The dialog works on a copy, so that Cancel leaves the record as it was.
  CompileRunOptionsTransfer copy = transfer;
  CompileRunOptionsDlg dialog(parent, copy);
  // ShowModal answers wxID_OK only after OnOk's CanClose has run StoreControls, so the copy holds
  // the stored values when it is written back.
  if (dialog.ShowModal() != wxID_OK) return DialogResult::Cancel;
  transfer = copy;
  return DialogResult::Ok;
}
