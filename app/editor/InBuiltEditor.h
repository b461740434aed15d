// InBuiltEditor: the program's own Java editor, a frame around a Scintilla control, opened on
// one text (a method body, a Keep section, an annotation). CodeEdit and FunctionEdit add the
// header that says what is being edited. The caller waits in Run until the editor reports
// whether the text was saved.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <wx/frame.h>

#include "model/util/Geometry.h"

class Function;
class wxButton;
class wxFindDialogEvent;
class wxFindReplaceData;
class wxFindReplaceDialog;
class wxGUIEventLoop;
class wxContextMenuEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxPanel;
class wxStaticText;
class wxStyledTextCtrl;
class wxStyledTextEvent;

// The editor result, program-wide: 0 while an editor runs, 1 after OK, 2 after Cancel.
enum : uint32_t { kEditorRunning = 0, kEditorSaved = 1, kEditorCancelled = 2 };
uint32_t GetEditorResult();
void SetEditorResult(uint32_t result);

class InBuiltEditor : public wxFrame {
public:
  // Control and command ids of the editor window and its menu.
  enum Id : int {
    kOk = 1,
    kCancel = 2,
    kEditControl = 350,
    kHelp = 777,
    kCmSaveCode = 24333,
    kCmExitWithoutSaving = 24310,
    kCmUndo = 24321,
    kCmRedo = 24329,
    kCmCut = 24322,
    kCmCopy = 24323,
    kCmPaste = 24324,
    kCmDelete = 24326,
    kCmSelectAll = 11845,
    kCmFind = 24351,
    kCmReplace = 24352,
    kCmFindAgain = 24353,
  };
  enum class Search { Find, FindAgain, Replace, ReplaceAll };

  // rect as left, top, right, bottom: used when it shows on a monitor, else (0, 0) 640 x 460.
  // text is the caller's: read now, replaced on OK; it must outlive the editor.
  InBuiltEditor(wxWindow* parent, const Rect& rect, const std::string& title, int headerHeight, std::string* text);
  ~InBuiltEditor() override;

  // Shows the editor (already constructed with new; the window deletes itself), keeps every other
  // window disabled and dispatches events until it reports; answers the editor result. The
  // editor reports when it is confirmed, cancelled, closed by the window manager or destroyed
  // with its parent.
  static uint32_t Run(InBuiltEditor* editor);

  // True while the editor's modal run goes: it holds the toolkit's grab then. wx lets the window
  // manager close a grabbed window even while a modal dialog runs below it.
  bool IsGrabbed() const override { return loop_ != nullptr; }

  // Tests: called once an editor started by Run has its event loop running (null: none).
  using OpenHook = std::function<void(InBuiltEditor&)>;
  static void SetOpenHook(OpenHook hook);

  // The commands of the menu and the buttons; Execute runs one when it is enabled.
  bool Execute(int id);
  bool IsCommandEnabled(int id) const;
  void CmOk();
  void CmCancel();
  void CmEditorHelp();
  // The brace check; shows why it refuses.
  bool CanClose();

  // Indentation as the user types: "}" on a blank line outdents, a new line keeps the indentation.
  void OnCharAdded(int c);
  bool IsBlankRange(int from, int to);
  int ComputeIndent(int line);
  void SetLineIndentation(int line, int indent);
  int GetLineIndentation(int line);
  int GetLineIndentPosition(int line);
  int GetCurrentLine();

  // One find or replace step with the program's find data (replace-all repeats to the end);
  // find-again searches downwards.
  void FindReplace(Search kind);
  // The find data shared by every editor of the program.
  static wxFindReplaceData& GetFindData();

  wxStyledTextCtrl* GetEditControl() const { return edit_; }
  wxPanel* GetHeader() const { return header_; }
  // The control's text; sets the save point.
  std::string ReadText();

protected:
  // The header's own controls follow the width of the window.
  virtual void LayoutHeader(int /*width*/) {}
  void DoLayout();
  wxStaticText* AddHeaderText(int id, const std::string& text, int x, int y, int width, int height);

private:
  void SetupWindow();
  void LoadText();
  std::string ReadTextKeepingSavePoint();
  void Finish(uint32_t result);
  void StoreWindowRect();
  void HighlightBraces();
  void OpenFindDialog(bool replace);
  void OnSize(wxSizeEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCommand(wxCommandEvent& event);
  void OnUpdateCommand(wxUpdateUIEvent& event);
  void OnFindEvent(wxFindDialogEvent& event);
  void OnSavePointLeft(wxStyledTextEvent& event);
  void OnSavePointReached(wxStyledTextEvent& event);
  void OnStcCharAdded(wxStyledTextEvent& event);
  void OnUpdateUi(wxStyledTextEvent& event);
  // Pastes the clipboard's text over the selection, or the primary selection's at pos, once the
  // owner has answered: the editor never waits for it.
  void Paste();
  void PastePrimarySelection(int pos);
  void OnEditKeyDown(wxKeyEvent& event);
  void OnEditMiddleUp(wxMouseEvent& event);
  void OnEditContextMenu(wxContextMenuEvent& event);

  wxStyledTextCtrl* edit_ = nullptr;
  wxPanel* header_ = nullptr;
  wxButton* help_ = nullptr;
  wxButton* ok_ = nullptr;
  wxButton* cancel_ = nullptr;
  wxFindReplaceDialog* findDialog_ = nullptr;
  std::string* text_ = nullptr;
  int headerHeight_ = 0;
  bool modified_ = false;
  bool cancelled_ = false;
  bool finished_ = false;
  bool asking_ = false;  // the question on closing a changed text is shown
  wxGUIEventLoop* loop_ = nullptr;
  int clipboardWatch_ = 0;
  std::map<int, std::function<void()>> commands_;
};

// The editor on a Keep section or an annotation: "Code:" and the title in the header.
class CodeEdit : public InBuiltEditor {
public:
  // Opens at the stored placement ([System] "ibdim").
  CodeEdit(wxWindow* parent, const std::string& title, std::string* text);
};

// The editor on a method body: the method's name, return type and parameters in the header.
class FunctionEdit : public InBuiltEditor {
public:
  FunctionEdit(wxWindow* parent, Function& method, std::string* text);

protected:
  void LayoutHeader(int width) override;

private:
  wxStaticText* parameters_ = nullptr;
};
