// The editor that elements open on their text (the annotation's "Edit Text"). The application
// installs the inbuilt editor; tests install a fake. The answer says whether the text was saved.
#pragma once

#include <string>

#include "platform/DialogResult.h"

class TextEditorService {
public:
  virtual ~TextEditorService() = default;
  // Shows text in an editor titled title and returns once the editor is closed: Ok with the new
  // text in text when it was saved, Cancel (text unchanged) when it was not.
  virtual DialogResult EditText(const std::string& title, std::string& text) = 0;
};

// The one in ModelServices; null: nothing can be edited.
TextEditorService* GetTextEditorService();
