// The editor seams answered with the inbuilt editor and the external editor launcher.
#include "app/editor/EditorServices.h"

#include "app/editor/EditorInvoker.h"
#include "app/editor/InBuiltEditor.h"
#include "app/seams/MainFrameSeams.h"

#include <wx/frame.h>
#include <wx/toplevel.h>

namespace {

// The editors belong to the window that holds the caller's window (the slate's is the frame).
wxWindow* OwnerOr(wxWindow* parent) {
  if (parent) return wxGetTopLevelParent(parent);
  MainFrameSeams* frame = GetAppSeams().mainFrame;
  return frame ? frame->GetFrameWindow() : nullptr;
}

}  // namespace

// The editors work on a copy, so that a cancelled edit leaves the caller's text untouched.
DialogResult EditorWriterUi::EditCode(wxWindow* parent, const std::string& title, std::string& text) {
  std::string edited = text;
  if (InBuiltEditor::Run(new CodeEdit(OwnerOr(parent), title, &edited)) != kEditorSaved) return DialogResult::Cancel;
  text = std::move(edited);
  return DialogResult::Ok;
}

DialogResult EditorWriterUi::EditFunctionBody(wxWindow* parent, Function& method, std::string& text) {
  std::string edited = text;
  if (InBuiltEditor::Run(new FunctionEdit(OwnerOr(parent), method, &edited)) != kEditorSaved)
    return DialogResult::Cancel;
  text = std::move(edited);
  return DialogResult::Ok;
}

DialogResult EditorWriterUi::InvokeExternalEditor(wxWindow* parent, const std::string& path) {
  EditorInvoker dialog(OwnerOr(parent), path);
  return dialog.Execute();
}

DialogResult AnnotationEditor::EditText(const std::string& title, std::string& text) {
  EditorWriterUi editors;
  return editors.EditCode(nullptr, title, text);
}
