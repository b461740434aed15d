// The editors behind the libraries' editor seams: the Java writers open Keep sections and method
// bodies through JavaWriterUi, the annotation its text through TextEditorService.
#pragma once

#include "codegen/java/JavaWriterServices.h"
#include "model/elements/TextEditorService.h"

// Runs the inbuilt editors and the external editor launcher. Parent null means the main frame.
class EditorWriterUi : public JavaWriterUi {
public:
  DialogResult EditCode(wxWindow* parent, const std::string& title, std::string& text) override;
  DialogResult EditFunctionBody(wxWindow* parent, Function& method, std::string& text) override;
  DialogResult InvokeExternalEditor(wxWindow* parent, const std::string& path) override;
};

// The annotation's "Edit Text": the code editor titled "Annotation" on the main frame.
class AnnotationEditor : public TextEditorService {
public:
  DialogResult EditText(const std::string& title, std::string& text) override;
};
