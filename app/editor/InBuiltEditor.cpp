// The inbuilt editor: Scintilla set up for Java, indentation as the user types, brace
// highlighting, find and replace, the brace check on OK, and the modal run its callers wait in.
#include "app/editor/InBuiltEditor.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/fdrepdlg.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/editor/BraceCheck.h"
#include "app/editor/EditorPlacement.h"
#include "app/menu/CommandIds.h"
#include "app/menu/MenuBuilder.h"
#include "app/seams/MainFrameSeams.h"
#include "model/classmodel/Function.h"
#include "model/util/System.h"
#include "platform/ClipboardText.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace {

uint32_t g_editorResult = kEditorRunning;
InBuiltEditor::OpenHook g_openHook;

constexpr int kBraceStyle = 10;  // the lexer's operator style

constexpr const char* kJavaKeywords =
    "abstract assert boolean break byte case catch char class const continue default do double "
    "else extends final finally float for future generic goto if implements import inner "
    "instanceof int interface long native new null outer package private protected public rest "
    "return short static super switch synchronized this throw throws transient try var void "
    "volatile while";

// The editor's menu; paste, redo and select all keep Scintilla's own keys.
constexpr MenuEntry kEditMenu[] = {
    {MenuEntry::Popup, 0, "&File", "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmSaveCode, "&Save code changes", "Ctrl+S", EnableRule::Handler, ItemKind::Normal,
     ""},
    {MenuEntry::Separator, 0, nullptr, "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmExitWithoutSaving, "E&xit without saving", "Ctrl+F4", EnableRule::Handler,
     ItemKind::Normal, ""},
    {MenuEntry::End, 0, nullptr, "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Popup, 0, "&Edit", "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmUndo, "&Undo", "Ctrl+Z", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmRedo, "&Redo", "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Separator, 0, nullptr, "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmCut, "Cu&t", "Ctrl+X", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmCopy, "&Copy", "Ctrl+C", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmPaste, "&Paste", "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmDelete, "&Delete", "Del", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Separator, 0, nullptr, "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmSelectAll, "Select &All", "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::End, 0, nullptr, "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Popup, 0, "&Search", "", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmFind, "&Find", "Ctrl+F", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmReplace, "R&eplace", "Ctrl+R", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::Item, InBuiltEditor::kCmFindAgain, "Find &Again", "F3", EnableRule::Handler, ItemKind::Normal, ""},
    {MenuEntry::End, 0, nullptr, "", EnableRule::Handler, ItemKind::Normal, ""},
};

// Colours of the style table are written as 0xBBGGRR.
wxColour FromBgr(uint32_t c) {
  return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                  static_cast<unsigned char>((c >> 16) & 0xFF));
}

// "Courier New" where the desktop has it, else its monospaced face.
wxString EditorFace() {
  static const wxString face = [] {
    if (wxFontEnumerator::IsValidFacename("Courier New")) return wxString("Courier New");
    return wxFont(wxFontInfo(11).Family(wxFONTFAMILY_TELETYPE)).GetFaceName();
  }();
  return face;
}

struct StyleRow {
  int style;
  uint32_t colour;
  bool bold;
  bool italic;
  bool sized;  // size 11 (and the face, when bold)
};

constexpr StyleRow kStyles[] = {
    {wxSTC_C_DEFAULT, 0x000000, false, false, true},
    {wxSTC_C_COMMENT, 0x3F7F3F, false, true, true},
    {wxSTC_C_COMMENTLINE, 0x3F7F3F, false, true, true},
    {wxSTC_C_COMMENTDOC, 0x3F703F, false, true, true},
    {wxSTC_C_NUMBER, 0x007F7F, false, false, false},
    {wxSTC_C_WORD, 0x55007F, true, false, true},
    {wxSTC_C_STRING, 0xFF002A, false, false, false},
    {wxSTC_C_CHARACTER, 0xFF002A, false, false, false},
    {wxSTC_C_UUID, 0x804080, false, false, false},
    {wxSTC_C_PREPROCESSOR, 0x7F7F00, false, false, false},
    {wxSTC_C_OPERATOR, 0x000000, false, false, false},
    {wxSTC_C_IDENTIFIER, 0x000000, false, false, false},
    {wxSTC_C_WORD2, 0x55007F, true, false, true},
    {wxSTC_C_COMMENTDOCKEYWORD, 0xFFFF00, false, false, false},
    {wxSTC_STYLE_BRACELIGHT, 0xFF0000, true, false, true},
    {wxSTC_STYLE_BRACEBAD, 0x0000FF, true, false, true},
    {wxSTC_STYLE_INDENTGUIDE, 0xC0C0C0, false, false, false},
};

// GTK's own modality for a top-level window (the library is in the process through wx).
void SetToolkitModal(wxWindow* window, bool modal) {
  using SetModal = void (*)(void*, int);
  static const auto setModal = reinterpret_cast<SetModal>(dlsym(RTLD_DEFAULT, "gtk_window_set_modal"));
  if (setModal != nullptr && window->GetHandle() != nullptr) setModal(window->GetHandle(), modal ? 1 : 0);
}

// The editor's toolkit modality (its grab) holds for the windows of its window group only: a
// window put in a group of its own, as the editor's find dialog, takes the user's input beside it.
void OutsideToolkitModality(wxWindow* window) {
  using NewGroup = void* (*)();
  using AddWindow = void (*)(void*, void*);
  using Unref = void (*)(void*);
  static const auto newGroup = reinterpret_cast<NewGroup>(dlsym(RTLD_DEFAULT, "gtk_window_group_new"));
  static const auto addWindow = reinterpret_cast<AddWindow>(dlsym(RTLD_DEFAULT, "gtk_window_group_add_window"));
  static const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
  if (newGroup == nullptr || addWindow == nullptr || unref == nullptr || window->GetHandle() == nullptr) return;
  void* group = newGroup();
  addWindow(group, window->GetHandle());  // the window holds the group from now on
  unref(group);
}

// While a modal dialog runs, wx's GTK port ignores the menus of every window that is not a
// dialog: their items' activation (clicked, chosen by a mnemonic or by a shortcut), and their
// opening and highlighting. An editor opened from a modal dialog would show a dead menu bar, so
// the editor answers its items' activation itself: wx's handler on each item is blocked and one
// of ours, which sends the same menu event to the editor, takes its place.
void SendEditorMenuCommand(void* /*gtkItem*/, void* data) {
  auto* item = static_cast<wxMenuItem*>(data);
  wxMenu* menu = item->GetMenu();
  wxWindow* window = menu != nullptr ? menu->GetWindow() : nullptr;
  if (window == nullptr || !item->IsEnabled()) return;
  wxCommandEvent event(wxEVT_MENU, item->GetId());
  event.SetEventObject(menu);
  event.SetInt(-1);
  window->HandleWindowEvent(event);
}

void TakeOverMenuActivation(const std::vector<wxMenu*>& menus) {
  using Type = unsigned long;
  using Lookup = unsigned (*)(const char*, Type);
  using ItemType = Type (*)();
  using BlockMatched = unsigned (*)(void*, int, unsigned, unsigned, void*, void*, void*);
  using Callback = void (*)();
  using Connect = unsigned long (*)(void*, const char*, Callback, void*, void*, int);
  static const auto lookup = reinterpret_cast<Lookup>(dlsym(RTLD_DEFAULT, "g_signal_lookup"));
  static const auto itemType = reinterpret_cast<ItemType>(dlsym(RTLD_DEFAULT, "gtk_menu_item_get_type"));
  static const auto block = reinterpret_cast<BlockMatched>(dlsym(RTLD_DEFAULT, "g_signal_handlers_block_matched"));
  static const auto connect = reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
  if (!lookup || !itemType || !block || !connect) return;
  const unsigned activate = lookup("activate", itemType());
  constexpr int kMatchId = 1, kMatchData = 16;  // G_SIGNAL_MATCH_ID, G_SIGNAL_MATCH_DATA
  for (wxMenu* menu : menus) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
      void* widget = item->GetMenuItem();
      if (item->IsSeparator() || item->IsSubMenu() || widget == nullptr) continue;
      // wx connects its handler with the item as its data; only where it was found is ours added.
      if (block(widget, kMatchId | kMatchData, activate, 0, nullptr, nullptr, item) == 0) continue;
      connect(widget, "activate", reinterpret_cast<Callback>(&SendEditorMenuCommand), item, nullptr, 0);
    }
  }
}

bool IsBrace(int c) { return c == '[' || c == ']' || c == '(' || c == ')' || c == '{' || c == '}'; }

// A close asked of a window below a running editor (its modal dialog's title-bar button, say) is
// refused: the dialog's modal run may only end after the editor's, which runs inside it.
void RefuseCloseBelowEditor(wxCloseEvent& event) {
  if (event.CanVeto())
    event.Veto();
  else
    event.Skip();
}

// Pasted text gets the control's line ends, as Scintilla's own paste gives it.
std::string WithLineFeeds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

}  // namespace

uint32_t GetEditorResult() { return g_editorResult; }
void SetEditorResult(uint32_t result) { g_editorResult = result; }

InBuiltEditor::InBuiltEditor(wxWindow* parent, const Rect& rect, const std::string& title, int headerHeight,
                             std::string* text)
    : text_(text), headerHeight_(headerHeight) {
  std::vector<Rect> monitors;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    wxRect g = wxDisplay(i).GetGeometry();
    monitors.push_back({g.x, g.y, g.x + g.width, g.y + g.height});
  }
  Rect placed = PlaceEditorWindow(rect, monitors);
  long style = wxDEFAULT_FRAME_STYLE;
  if (parent) style |= wxFRAME_FLOAT_ON_PARENT;
  Create(parent, wxID_ANY, wxString::FromUTF8(title), wxPoint(placed.left, placed.top),
         wxSize(placed.Width(), placed.Height()), style);
  // Shown at once rather than after the toolkit's deferred first show, whose momentary 2-pixel
  // layout is too narrow for the menu bar.
  m_deferShow = false;
  // The editor's keys and commands stay its own: an Escape it does not use would otherwise go on
  // to the window it was opened from, a dialog that would end its modal run under the editor's.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);

  SetMenuBar(BuildMenuBar(kEditMenu));
  std::vector<wxMenu*> menus;
  for (std::size_t m = 0; m < GetMenuBar()->GetMenuCount(); ++m) menus.push_back(GetMenuBar()->GetMenu(m));
  TakeOverMenuActivation(menus);
  wxAcceleratorEntry keys[] = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F1, cmd::HelpIndex)};
  SetAcceleratorTable(wxAcceleratorTable(1, keys));

  header_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(placed.Width(), headerHeight_));
  header_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW));
  header_->SetFont(wxFont(wxFontInfo(wxSize(0, 13)).FaceName(EditorFace())));
  help_ = new wxButton(header_, kHelp, "Help", wxPoint(300, 5), wxSize(80, 30));
  ok_ = new wxButton(header_, kOk, "Ok", wxPoint(400, 5), wxSize(80, 30));
  cancel_ = new wxButton(header_, kCancel, "Cancel", wxPoint(500, 5), wxSize(80, 30));
  for (wxButton* b : {help_, ok_, cancel_}) b->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));

  commands_ = {
      {kOk, [this] { CmOk(); }},
      {kCmSaveCode, [this] { CmOk(); }},
      {kCancel, [this] { CmCancel(); }},
      {kCmExitWithoutSaving, [this] { CmCancel(); }},
      {kHelp, [this] { CmEditorHelp(); }},
      {kCmUndo, [this] { edit_->Undo(); }},
      {kCmRedo, [this] { edit_->Redo(); }},
      {kCmCut, [this] { edit_->Cut(); }},
      {kCmCopy, [this] { edit_->Copy(); }},
      {kCmPaste, [this] { Paste(); }},
      {kCmDelete, [this] { edit_->Clear(); }},
      {kCmSelectAll, [this] { edit_->SelectAll(); }},
      {kCmFind, [this] { OpenFindDialog(false); }},
      {kCmReplace, [this] { OpenFindDialog(true); }},
      {kCmFindAgain, [this] { FindReplace(Search::FindAgain); }},
      {cmd::HelpIndex,
       [] {
         if (MainFrameSeams* frame = GetAppSeams().mainFrame) frame->Execute(cmd::HelpIndex);
       }},
  };

  SetupWindow();

  Bind(wxEVT_MENU, &InBuiltEditor::OnCommand, this);
  Bind(wxEVT_BUTTON, &InBuiltEditor::OnCommand, this);
  Bind(wxEVT_UPDATE_UI, &InBuiltEditor::OnUpdateCommand, this);
  Bind(wxEVT_SIZE, &InBuiltEditor::OnSize, this);
  Bind(wxEVT_CLOSE_WINDOW, &InBuiltEditor::OnClose, this);
  Bind(wxEVT_FIND, &InBuiltEditor::OnFindEvent, this);
  Bind(wxEVT_FIND_NEXT, &InBuiltEditor::OnFindEvent, this);
  Bind(wxEVT_FIND_REPLACE, &InBuiltEditor::OnFindEvent, this);
  Bind(wxEVT_FIND_REPLACE_ALL, &InBuiltEditor::OnFindEvent, this);
  Bind(wxEVT_FIND_CLOSE, &InBuiltEditor::OnFindEvent, this);
  DoLayout();
  // Paste follows what the clipboard holds, heard in the background.
  clipboardWatch_ = WatchClipboardText([this] {
    if (!finished_) DoMenuUpdates();
  });
}

InBuiltEditor::~InBuiltEditor() {
  UnwatchClipboardText(clipboardWatch_);
  // Destroyed without OK or Cancel (with its parent, say): the caller must not wait on.
  if (!finished_) {
    finished_ = true;
    SetEditorResult(kEditorCancelled);
    if (loop_) loop_->ScheduleExit();
  }
}

void InBuiltEditor::SetupWindow() {
  edit_ =
      new wxStyledTextCtrl(this, kEditControl, wxDefaultPosition, wxSize(100, 100), wxHSCROLL | wxVSCROLL, "Source");
  wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  edit_->SetLexer(wxSTC_LEX_CPP);
  edit_->SetKeyWords(0, kJavaKeywords);

  const wxString face = EditorFace();
  edit_->StyleSetForeground(wxSTC_STYLE_DEFAULT, *wxBLACK);
  edit_->StyleSetBackground(wxSTC_STYLE_DEFAULT, background);
  edit_->StyleSetSize(wxSTC_STYLE_DEFAULT, 11);
  edit_->StyleSetFaceName(wxSTC_STYLE_DEFAULT, face);
  edit_->StyleClearAll();
  for (const StyleRow& row : kStyles) {
    edit_->StyleSetForeground(row.style, FromBgr(row.colour));
    edit_->StyleSetBackground(row.style, background);
    if (row.bold) edit_->StyleSetBold(row.style, true);
    if (row.italic) edit_->StyleSetItalic(row.style, true);
    if (row.sized) edit_->StyleSetSize(row.style, 11);
    if (row.sized && (row.bold || row.style == wxSTC_C_DEFAULT)) edit_->StyleSetFaceName(row.style, face);
  }

  int tabWidth = GetPrivateProfileInt("Editor", "TabWidth", 8, kSettingsFile);
  edit_->SetTabWidth(tabWidth);
  edit_->SetIndent(tabWidth);
  edit_->SetUseTabs(true);
  edit_->SetTabIndents(true);
  edit_->SetIndentationGuides(wxSTC_IV_REAL);
  edit_->Colourise(0, -1);

  edit_->SetMarginType(0, wxSTC_MARGIN_NUMBER);
  edit_->SetMarginWidth(0, edit_->TextWidth(wxSTC_C_DEFAULT, "_9999"));
  edit_->SetMarginWidth(1, 0);
  edit_->SetEOLMode(wxSTC_EOL_LF);
  edit_->SetPasteConvertEndings(true);

  edit_->Bind(wxEVT_STC_SAVEPOINTLEFT, &InBuiltEditor::OnSavePointLeft, this);
  edit_->Bind(wxEVT_STC_SAVEPOINTREACHED, &InBuiltEditor::OnSavePointReached, this);
  edit_->Bind(wxEVT_STC_CHARADDED, &InBuiltEditor::OnStcCharAdded, this);
  edit_->Bind(wxEVT_STC_UPDATEUI, &InBuiltEditor::OnUpdateUi, this);
  // Scintilla's own pastes ask the clipboard and wait for its owner's answer: with none, or a
  // hung one, the editor would freeze until the toolkit gives up. Its paste keys and the middle
  // button paste here instead, when the answer comes.
  edit_->Bind(wxEVT_KEY_DOWN, &InBuiltEditor::OnEditKeyDown, this);
  edit_->Bind(wxEVT_MIDDLE_UP, &InBuiltEditor::OnEditMiddleUp, this);
  // Scintilla's context menu asks the same way whether it can paste: the editor shows its own.
  edit_->UsePopUp(wxSTC_POPUP_NEVER);
  edit_->Bind(wxEVT_CONTEXT_MENU, &InBuiltEditor::OnEditContextMenu, this);

  edit_->Show();
  edit_->SetFocus();
  LoadText();

  // On the classic grey window background the selection gets a light colour of its own.
  double distance = std::sqrt(std::pow(background.Red() - 192.0, 2) + std::pow(background.Green() - 192.0, 2) +
                              std::pow(background.Blue() - 192.0, 2));
  if (distance < 30.0) edit_->SetSelBackground(true, FromBgr(0xF0FBFF));
}

void InBuiltEditor::LoadText() {
  edit_->Cancel();
  edit_->SetUndoCollection(false);
  if (text_ && !text_->empty()) edit_->AddTextRaw(text_->data(), static_cast<int>(text_->size()));
  // Converted before the save point, so that a text with CR LF does not count as changed.
  edit_->ConvertEOLs(wxSTC_EOL_LF);
  edit_->SetUndoCollection(true);
  edit_->EmptyUndoBuffer();
  edit_->SetSavePoint();
  edit_->GotoPos(0);
  modified_ = false;
}

std::string InBuiltEditor::ReadText() {
  std::string text = ReadTextKeepingSavePoint();
  edit_->SetSavePoint();
  return text;
}

void InBuiltEditor::DoLayout() {
  wxSize client = GetClientSize();
  header_->SetSize(0, 0, client.x, headerHeight_);
  edit_->SetSize(0, headerHeight_, client.x, std::max(0, client.y - headerHeight_));
  help_->SetSize(client.x - 300, 5, 80, 30);
  ok_->SetSize(client.x - 200, 5, 80, 30);
  cancel_->SetSize(client.x - 100, 5, 80, 30);
  LayoutHeader(client.x);
  header_->Refresh();
}

wxStaticText* InBuiltEditor::AddHeaderText(int id, const std::string& text, int x, int y, int width, int height) {
  auto* label = new wxStaticText(header_, id, wxString(), wxPoint(x, y), wxSize(width, height), wxST_NO_AUTORESIZE);
  label->SetLabelText(wxString::FromUTF8(text));
  label->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
  return label;
}

void InBuiltEditor::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (edit_) DoLayout();
}

// ---- modal run ---------------------------------------------------------------------------------

void InBuiltEditor::SetOpenHook(OpenHook hook) { g_openHook = std::move(hook); }

uint32_t InBuiltEditor::Run(InBuiltEditor* editor) {
  SetEditorResult(kEditorRunning);
  // The other windows are disabled while the editor runs, except a modal dialog: disabling it
  // would take its grab away for good, and it would no longer be modal once the editor ends.
  // The editor is modal the toolkit's way as well (a grab, kept as a stack), so the dialog
  // gets no input meanwhile and gets its own modality back afterwards. The window manager may
  // still ask the dialog to close: that is refused until the editor is done, as the dialog's
  // modal run cannot end while the editor's, inside it, goes on.
  std::vector<wxWeakRef<wxWindow>> disabled, refusing;
  for (wxWindow* window : wxTopLevelWindows) {
    if (window == editor || !window->IsShown() || !window->IsEnabled()) continue;
    if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal()) {
      dialog->Bind(wxEVT_CLOSE_WINDOW, &RefuseCloseBelowEditor);
      refusing.emplace_back(window);
      continue;
    }
    window->Disable();
    disabled.emplace_back(window);
  }
  editor->Show();
  SetToolkitModal(editor, true);
  editor->Raise();
  editor->edit_->SetFocus();
  wxGUIEventLoop loop;
  editor->loop_ = &loop;
  if (g_openHook) {
    OpenHook hook = g_openHook;
    editor->CallAfter([editor, hook] { hook(*editor); });
  }
  loop.Run();
  // The loop ended from outside while the editor was still open: that is a Cancel too.
  if (GetEditorResult() == kEditorRunning) {
    editor->loop_ = nullptr;
    editor->CmCancel();
  }
  for (wxWeakRef<wxWindow>& window : disabled)
    if (window) window->Enable();
  for (wxWeakRef<wxWindow>& window : refusing)
    if (window) window->Unbind(wxEVT_CLOSE_WINDOW, &RefuseCloseBelowEditor);
  return GetEditorResult();
}

void InBuiltEditor::Finish(uint32_t result) {
  if (finished_) return;
  finished_ = true;
  SetToolkitModal(this, false);
  SetEditorResult(result);
  if (loop_) {
    loop_->ScheduleExit();
    loop_ = nullptr;
  }
  Destroy();
}

void InBuiltEditor::StoreWindowRect() {
  wxRect r = GetRect();
  System::SaveEditorWindowRect(r.x, r.y, r.width, r.height);
}

// ---- commands ----------------------------------------------------------------------------------

bool InBuiltEditor::IsCommandEnabled(int id) const {
  switch (id) {
    case kCmSaveCode:
      return modified_;
    case kCmUndo:
      return edit_->CanUndo();
    case kCmRedo:
      return edit_->CanRedo();
    case kCmCut:
    case kCmCopy:
      return edit_->GetSelectionStart() != edit_->GetSelectionEnd();
    case kCmPaste:
      // The last answer heard: asking the clipboard here would wait on its owner.
      return !edit_->GetReadOnly() && ClipboardHasText();
    default:
      return commands_.count(id) != 0;
  }
}

bool InBuiltEditor::Execute(int id) {
  auto it = commands_.find(id);
  if (it == commands_.end() || finished_ || !IsCommandEnabled(id)) return false;
  it->second();
  return true;
}

void InBuiltEditor::OnCommand(wxCommandEvent& event) {
  if (!Execute(event.GetId())) event.Skip();
}

void InBuiltEditor::OnUpdateCommand(wxUpdateUIEvent& event) {
  if (commands_.count(event.GetId()) && !finished_)
    event.Enable(IsCommandEnabled(event.GetId()));
  else
    event.Skip();
}

void InBuiltEditor::CmEditorHelp() {
  ShowMessageBox(
      "This editor supports context sensitive help CTL-F1 and Cut/Copy/Paste "
      "Search/Replace.\nIt also supports right mouse click look up of class details.",
      "Editor Help", MbIcon::Information, MbButtons::Ok);
}

bool InBuiltEditor::CanClose() {
  if (cancelled_) return true;
  if (CurlyBracesMatch(ReadTextKeepingSavePoint())) return true;
  ShowMessageBox(
      "Curly braces '{' and '}' are not matched properly.\nPlease correctly match all "
      "opening and closing curly braces and then try again",
      "Mismatched Curly Braces", MbIcon::Exclamation, MbButtons::Ok);
  return false;
}

std::string InBuiltEditor::ReadTextKeepingSavePoint() {
  int length = edit_->GetLength();
  wxCharBuffer bytes = edit_->GetTextRangeRaw(0, length);
  return std::string(bytes.data() ? bytes.data() : "", static_cast<std::size_t>(length));
}

void InBuiltEditor::CmOk() {
  if (finished_ || !CanClose()) return;
  StoreWindowRect();
  std::string text = ReadText();
  if (text_) *text_ = std::move(text);
  Finish(kEditorSaved);
}

void InBuiltEditor::CmCancel() {
  if (finished_) return;
  StoreWindowRect();
  cancelled_ = true;
  Finish(kEditorCancelled);
}

void InBuiltEditor::OnClose(wxCloseEvent& event) {
  if (finished_) {
    Destroy();
    return;
  }
  // Asked already: the answer decides.
  if (asking_) {
    if (event.CanVeto()) event.Veto();
    return;
  }
  // The window manager's close of an unchanged text is a Cancel.
  if (!modified_) {
    CmCancel();
    return;
  }
  // A changed text is not dropped without a word: save, discard, or (when the close may be
  // refused) go on editing.
  wxWeakRef<InBuiltEditor> self(this);
  asking_ = true;
  const MbAnswer answer =
      ShowMessageBox("The code has been changed.\nDo you wish to save the changes?", GetTitle().utf8_string(),
                     MbIcon::Question, event.CanVeto() ? MbButtons::YesNoCancel : MbButtons::YesNo);
  if (!self || finished_) return;
  asking_ = false;
  if (answer == MbAnswer::Yes)
    CmOk();  // the brace check may refuse: the editor then stays open
  else if (answer == MbAnswer::No)
    CmCancel();
  if (finished_) return;
  if (event.CanVeto())
    event.Veto();
  else
    CmCancel();  // the window must go: the text that could not be saved is not written half-checked
}

// ---- pasting ----------------------------------------------------------------------------------

void InBuiltEditor::Paste() {
  wxWeakRef<InBuiltEditor> self(this);
  RequestClipboardText([self](std::optional<std::string> text) {
    if (!self || self->finished_ || !text || text->empty() || self->edit_->GetReadOnly()) return;
    const std::string lines = WithLineFeeds(*text);
    self->edit_->ReplaceSelectionRaw(lines.c_str());
    self->edit_->EnsureCaretVisible();
  });
}

void InBuiltEditor::PastePrimarySelection(int pos) {
  wxWeakRef<InBuiltEditor> self(this);
  RequestPrimarySelectionText([self, pos](std::optional<std::string> text) {
    if (!self || self->finished_ || !text || text->empty() || self->edit_->GetReadOnly()) return;
    const std::string lines = WithLineFeeds(*text);
    const int at = std::min(pos, self->edit_->GetLength());
    self->edit_->InsertTextRaw(at, lines.c_str());
    self->edit_->GotoPos(at + static_cast<int>(lines.size()));
  });
}

void InBuiltEditor::OnEditKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const int mods = event.GetModifiers();
  const bool paste = (mods == wxMOD_CONTROL && (key == 'V' || key == 'v')) ||
                     (mods == wxMOD_SHIFT && (key == WXK_INSERT || key == WXK_NUMPAD_INSERT));
  if (!paste) {
    event.Skip();
    return;
  }
  Paste();
}

void InBuiltEditor::OnEditContextMenu(wxContextMenuEvent& event) {
  // The items of Scintilla's own menu, as the editor's commands.
  struct Entry {
    int id;
    const char* text;
  };
  static constexpr Entry kEntries[] = {{kCmUndo, "Undo"},     {kCmRedo, "Redo"}, {0, nullptr},
                                       {kCmCut, "Cut"},       {kCmCopy, "Copy"}, {kCmPaste, "Paste"},
                                       {kCmDelete, "Delete"}, {0, nullptr},      {kCmSelectAll, "Select All"}};
  wxMenu menu;
  for (const Entry& entry : kEntries) {
    if (entry.id == 0)
      menu.AppendSeparator();
    else
      menu.Append(entry.id, entry.text)->Enable(IsCommandEnabled(entry.id));
  }
  TakeOverMenuActivation({&menu});
  // Shown for the frame, so that its items reach the editor's commands.
  wxPoint at = event.GetPosition();
  if (at == wxDefaultPosition) at = edit_->ClientToScreen(edit_->PointFromPosition(edit_->GetCurrentPos()));
  PopupMenu(&menu, ScreenToClient(at));
}

void InBuiltEditor::OnEditMiddleUp(wxMouseEvent& event) {
  // As Scintilla does it: the caret goes where the button was released, the text follows.
  const int pos = edit_->PositionFromPoint(event.GetPosition());
  edit_->GotoPos(pos);
  PastePrimarySelection(pos);
}

// ---- notifications and indentation -------------------------------------------------------------

void InBuiltEditor::OnSavePointLeft(wxStyledTextEvent&) { modified_ = true; }
void InBuiltEditor::OnSavePointReached(wxStyledTextEvent&) { modified_ = false; }
void InBuiltEditor::OnStcCharAdded(wxStyledTextEvent& event) { OnCharAdded(event.GetKey()); }
void InBuiltEditor::OnUpdateUi(wxStyledTextEvent& event) {
  event.Skip();
  HighlightBraces();
  // The menus are brought up to date here rather than when they open: over a modal dialog wx
  // does not tell the editor that a menu opens.
  if (!finished_) DoMenuUpdates();
}

bool InBuiltEditor::IsBlankRange(int from, int to) {
  for (int pos = from; pos < to; ++pos) {
    int c = edit_->GetCharAt(pos);
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

int InBuiltEditor::GetCurrentLine() { return edit_->LineFromPosition(edit_->GetCurrentPos()); }
int InBuiltEditor::GetLineIndentation(int line) { return edit_->GetLineIndentation(line); }
int InBuiltEditor::GetLineIndentPosition(int line) { return edit_->GetLineIndentPosition(line); }

int InBuiltEditor::ComputeIndent(int line) {
  // The previous line's own indentation: no step is added after "{" nor taken after "}".
  if (line < 0) return 0;
  return GetLineIndentation(line);
}

void InBuiltEditor::SetLineIndentation(int line, int indent) {
  if (indent < 0) return;
  int start = edit_->GetSelectionStart();
  int end = edit_->GetSelectionEnd();
  int before = GetLineIndentPosition(line);
  edit_->SetLineIndentation(line, indent);
  int after = GetLineIndentPosition(line);
  auto move = [&](int pos) {
    if (pos >= before) return pos + (after - before);
    if (pos > after) return after;  // inside indentation that was removed
    return pos;
  };
  edit_->SetSelection(move(start), move(end));
}

void InBuiltEditor::OnCharAdded(int c) {
  int line = GetCurrentLine();
  int step = edit_->GetIndent();
  if (step <= 0) step = edit_->GetTabWidth();
  int previous = ComputeIndent(line - 1);
  int caret = edit_->GetCurrentPos();
  int lineStart = edit_->PositionFromLine(line);
  if (c == '}') {
    if (IsBlankRange(lineStart, caret - 1)) SetLineIndentation(line, previous - step);
  } else if (c == '\r' || c == '\n') {
    if (caret == lineStart) SetLineIndentation(line, previous);
  }
}

void InBuiltEditor::HighlightBraces() {
  int caret = edit_->GetCurrentPos();
  int at = caret - 1;
  bool brace = at >= 0 && IsBrace(edit_->GetCharAt(at)) && edit_->GetStyleAt(at) == kBraceStyle;
  if (!brace) {
    edit_->BraceHighlight(wxSTC_INVALID_POSITION, wxSTC_INVALID_POSITION);
    edit_->SetHighlightGuide(0);
    return;
  }
  int match = edit_->BraceMatch(at);
  if (match == wxSTC_INVALID_POSITION) {
    edit_->BraceBadLight(at);
    edit_->SetHighlightGuide(0);
    return;
  }
  edit_->BraceHighlight(at, match);
  edit_->SetHighlightGuide(std::min(edit_->GetColumn(at), edit_->GetColumn(match)));
}

// ---- find and replace --------------------------------------------------------------------------

wxFindReplaceData& InBuiltEditor::GetFindData() {
  static wxFindReplaceData data(wxFR_DOWN);
  return data;
}

void InBuiltEditor::OpenFindDialog(bool replace) {
  if (findDialog_) {
    findDialog_->Destroy();
    findDialog_ = nullptr;
  }
  wxFindReplaceData& data = GetFindData();
  data.SetFlags(data.GetFlags() | wxFR_DOWN);
  findDialog_ = new wxFindReplaceDialog(this, &data, replace ? "Replace" : "Find", replace ? wxFR_REPLACEDIALOG : 0);
  wxRect frame = GetScreenRect();
  wxSize size = findDialog_->GetSize();
  findDialog_->Move(frame.GetRight() - size.x - 20, frame.y + 40);
  OutsideToolkitModality(findDialog_);
  findDialog_->Show();
  findDialog_->Raise();
}

void InBuiltEditor::OnFindEvent(wxFindDialogEvent& event) {
  wxEventType type = event.GetEventType();
  if (type == wxEVT_FIND_CLOSE) {
    if (findDialog_) findDialog_->Destroy();
    findDialog_ = nullptr;
  } else if (type == wxEVT_FIND_REPLACE) {
    FindReplace(Search::Replace);
  } else if (type == wxEVT_FIND_REPLACE_ALL) {
    FindReplace(Search::ReplaceAll);
  } else {
    FindReplace(Search::Find);
  }
}

void InBuiltEditor::FindReplace(Search kind) {
  wxFindReplaceData& data = GetFindData();
  const wxString find = data.GetFindString();
  if (find.empty()) return;
  const wxString replaceText = data.GetReplaceString();
  int flags = 0;
  if (data.GetFlags() & wxFR_WHOLEWORD) flags |= wxSTC_FIND_WHOLEWORD;
  if (data.GetFlags() & wxFR_MATCHCASE) flags |= wxSTC_FIND_MATCHCASE;
  bool down = kind == Search::FindAgain || (data.GetFlags() & wxFR_DOWN) != 0;
  bool replacing = kind == Search::Replace || kind == Search::ReplaceAll;
  int count = 0;
  for (;;) {
    int start = edit_->GetSelectionStart();
    int end = edit_->GetSelectionEnd();
    if (replacing && end > start) {
      edit_->SetTargetStart(start);
      edit_->SetTargetEnd(end);
      edit_->SetSearchFlags(flags);
      if (edit_->SearchInTarget(find) == start && edit_->GetTargetEnd() == end) {
        end = start + edit_->ReplaceTarget(replaceText);
        ++count;
      }
    }
    int from = down ? end : start;
    edit_->SetCurrentPos(from);
    edit_->SetAnchor(from);
    edit_->SearchAnchor();
    int found = down ? edit_->SearchNext(flags, find) : edit_->SearchPrev(flags, find);
    if (found < 0) {
      edit_->SetSelection(start, end);
      std::string findUtf8 = find.utf8_string();
      char text[600];
      if (kind == Search::ReplaceAll) {
        std::snprintf(text, sizeof text, "Replaced %d occurances of '%s'", count, findUtf8.c_str());
        ShowMessageBox(text, "Replace all complete", MbIcon::Information, MbButtons::Ok);
      } else {
        std::snprintf(text, sizeof text,
                      "Search has reached the %s of this source code context.\n\nThe text '%s' "
                      "could not be found.",
                      down ? "end" : "start", findUtf8.c_str());
        ShowMessageBox(text, "Text not found:", MbIcon::Exclamation, MbButtons::Ok);
      }
      break;
    }
    edit_->EnsureCaretVisible();
    if (kind != Search::ReplaceAll) break;
  }
}

// ---- the two editors of the program ------------------------------------------------------------

namespace {
Rect StoredEditorRect() {
  Rect r;
  System::GetEditorWindowRect(r);
  return r;
}
}  // namespace

CodeEdit::CodeEdit(wxWindow* parent, const std::string& title, std::string* text)
    : InBuiltEditor(parent, StoredEditorRect(), title, 80, text) {
  AddHeaderText(200, "Code:", 5, 35, 100, 20);
  AddHeaderText(201, title, 120, 35, 200, 20);
}

FunctionEdit::FunctionEdit(wxWindow* parent, Function& method, std::string* text)
    : InBuiltEditor(parent, StoredEditorRect(), method.GetName(), 130, text) {
  AddHeaderText(200, "Method:", 5, 35, 100, 20);
  AddHeaderText(201, "Type:", 5, 55, 100, 20);
  AddHeaderText(202, "Parameters:", 5, 75, 100, 20);
  AddHeaderText(101, method.GetName(), 120, 35, 200, 20);
  AddHeaderText(102, method.GetType(), 120, 55, 200, 20);
  parameters_ = AddHeaderText(131, method.GetParameters(), 5, 95, 620, 32);
  DoLayout();
}

void FunctionEdit::LayoutHeader(int width) {
  if (parameters_) parameters_->SetSize(5, 95, std::max(100, width - 10), 32);
}
