// The inbuilt editor on the test display: indentation as the user types, the brace check, find
// and replace messages, the save command, placement, how its run ends, and the writers' edits
// reaching the managed file through it; the external editor's dialog.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/fdrepdlg.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "app/WxMessageBox.h"
#include "app/editor/EditorInvoker.h"
#include "app/editor/EditorServices.h"
#include "app/editor/InBuiltEditor.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "platform/PlatformServices.h"
#include "platform/Profile.h"
#include "support/OnScreen.h"
#include "support/TestTime.h"

// Last: its macros (None, Status) would rename names above.
#include <X11/Xlib.h>

#include "support/MovingHand.h"

namespace {

// The toolkit, started once for the whole program.
bool StartToolkit() {
  static const bool started = [] {
    static int argc = 1;
    static char name[] = "app_editor_tests";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    return wxEntryStart(argc, argv);
  }();
  return started;
}

void Pump() {
  wxGUIEventLoop loop;
  wxEventLoopActivator activate(&loop);
  for (int i = 0; i < 20; ++i) {
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxMilliSleep(2);
  }
}

// Pumps events until done() holds or the seconds pass: keys go through the display server.
template <class Done>
bool WaitFor(Done done, int seconds = 10) {
  return test_time::WaitUntil(done, std::chrono::seconds(seconds), Pump);
}

// Whether the keyboard focus is in window (it or a control of it).
bool HasFocusIn(wxWindow* window) {
  wxWindow* focus = wxWindow::FindFocus();
  return focus != nullptr && (focus == window || window->IsDescendant(focus));
}

// Moves the pointer to offset from window's top-left corner and waits until the display has it
// there and, where keys follow (typing), until the window has the focus, as a user sees the
// window take it before typing.
bool PointAt(wxUIActionSimulator& input, wxWindow* window, wxPoint offset, bool forKeys = true) {
  const wxPoint at = window->GetScreenRect().GetPosition() + offset;
  input.MouseMove(at);
  return WaitFor([at, window, forKeys] { return wxGetMousePosition() == at && (!forKeys || HasFocusIn(window)); });
}

// Notes that an event came, and lets it go on to the window's own handlers.
template <class Event>
struct Seen {
  bool seen = false;
  void On(Event& event) {
    seen = true;
    event.Skip();
  }
};

// Clicks at offset in window and waits until the window has handled the button's release.
bool ClickAt(wxUIActionSimulator& input, wxWindow* window, wxPoint offset) {
  Seen<wxMouseEvent> release;
  window->Bind(wxEVT_LEFT_UP, &Seen<wxMouseEvent>::On, &release);
  PointAt(input, window, offset, false);
  input.MouseClick();
  const bool clicked = WaitFor([&release] { return release.seen; });
  window->Unbind(wxEVT_LEFT_UP, &Seen<wxMouseEvent>::On, &release);
  return clicked;
}

// Types as the keyboard would: characters through the control's key handler, Enter as its
// new-line command, so that Scintilla reports each added character.
void Type(InBuiltEditor& editor, const std::string& keys) {
  wxStyledTextCtrl* stc = editor.GetEditControl();
  for (char c : keys) {
    if (c == '\n') {
      stc->NewLine();
      continue;
    }
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = c;
    key.m_uniChar = static_cast<wxChar>(c);
    key.SetEventObject(stc);
    stc->GetEventHandler()->ProcessEvent(key);
  }
}

std::string Text(InBuiltEditor& editor) { return editor.GetEditControl()->GetText().utf8_string(); }

// A private settings directory and the editor placement read from it.
class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(StartToolkit()) << "no display";
    dir_ = std::filesystem::temp_directory_path() / ("tessary_editor_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ::setenv("TESSARY_CONFIG_DIR", dir_.c_str(), 1);
    WritePrivateProfileString("Editor", "TabWidth", "4", kSettingsFile);
    System::ResetState();
    System::LoadResources();
    SetEditorResult(kEditorRunning);
  }
  void TearDown() override {
    InBuiltEditor::SetOpenHook(nullptr);
    for (wxWeakRef<InBuiltEditor>& editor : open_)
      if (editor) editor->CmCancel();
    Pump();
    System::ResetState();
    ::unsetenv("TESSARY_CONFIG_DIR");
    std::filesystem::remove_all(dir_);
  }

  // An editor shown without a modal run, so that the test drives it directly.
  CodeEdit& Open(std::string* text) {
    SetEditorResult(kEditorRunning);
    auto* editor = new CodeEdit(nullptr, "KeepWithinClass", text);
    editor->Show();
    open_.push_back(editor);
    return *editor;
  }

  std::filesystem::path dir_;
  std::vector<wxWeakRef<InBuiltEditor>> open_;
  MessageBoxRecorder boxes_;
};

TEST_F(EditorTest, TypingKeepsTheIndentationAndOutdentsAClosingBrace) {
  struct Case {
    const char* text;
    const char* typed;
    const char* expected;
  } cases[] = {
      // Enter copies the previous line's indentation, also after "{".
      {"\tif (a) {", "\nx();", "\tif (a) {\n\tx();"},
      // "}" on a blank line goes one step left of the line above.
      {"\tif (a) {\n\t\tx();", "\n}", "\tif (a) {\n\t\tx();\n\t}"},
      {"\tif (a) {\n\t\tx();\n", "\t\t}", "\tif (a) {\n\t\tx();\n\t}"},
      // Below a line without indentation nothing is taken away.
      {"a();", "\n}", "a();\n}"},
      // Neither "{" nor a "}" after code changes the indentation.
      {"\ta();", "\n{", "\ta();\n\t{"},
      {"\ta();", " }", "\ta(); }"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    InBuiltEditor& editor = Open(&text);
    editor.GetEditControl()->DocumentEnd();
    Type(editor, c.typed);
    EXPECT_EQ(Text(editor), c.expected) << "typed after: " << c.text;
    editor.CmCancel();
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(EditorTest, OkChecksTheCurlyBracesOfTheCodeOnly) {
  struct Case {
    const char* text;
    bool saves;
  } cases[] = {
      {"a{b", false},
      {"a}b", false},
      {"String s = \"{\";", true},
      {"char c = '}'; // {\nif (c) { x(); }", true},
  };
  for (const Case& c : cases) {
    boxes_.Clear();
    std::string slot = "old";
    InBuiltEditor& editor = Open(&slot);
    editor.GetEditControl()->SetText(wxString::FromUTF8(c.text));
    editor.CmOk();
    if (c.saves) {
      EXPECT_EQ(GetEditorResult(), kEditorSaved) << c.text;
      EXPECT_EQ(slot, c.text);
      EXPECT_EQ(boxes_.Count(), 0u);
      continue;
    }
    ASSERT_EQ(boxes_.Count(), 1u) << c.text;
    EXPECT_EQ(boxes_.Last().text,
              "Curly braces '{' and '}' are not matched properly.\nPlease correctly match all opening "
              "and closing curly braces and then try again");
    EXPECT_EQ(boxes_.Last().caption, "Mismatched Curly Braces");
    EXPECT_EQ(boxes_.Last().icon, MbIcon::Exclamation);
    // Refused: the editor stays open and the caller's text is untouched.
    EXPECT_EQ(GetEditorResult(), kEditorRunning);
    EXPECT_TRUE(editor.IsShown());
    EXPECT_EQ(slot, "old");
    editor.CmCancel();
    EXPECT_EQ(GetEditorResult(), kEditorCancelled);
    EXPECT_EQ(slot, "old");
  }
}

TEST_F(EditorTest, FindAndReplaceReportWhatTheyDid) {
  std::string text = "abc x1 x2 abc x3";
  InBuiltEditor& editor = Open(&text);
  wxFindReplaceData& data = InBuiltEditor::GetFindData();
  data.SetFlags(wxFR_DOWN | wxFR_MATCHCASE);

  data.SetFindString("abc");
  editor.FindReplace(InBuiltEditor::Search::Find);
  EXPECT_EQ(editor.GetEditControl()->GetSelectedText(), "abc");
  EXPECT_EQ(editor.GetEditControl()->GetSelectionStart(), 0);
  editor.FindReplace(InBuiltEditor::Search::Find);
  EXPECT_EQ(editor.GetEditControl()->GetSelectionStart(), 10);
  editor.FindReplace(InBuiltEditor::Search::Find);
  ASSERT_EQ(boxes_.Count(), 1u);
  EXPECT_EQ(boxes_.Last().text,
            "Search has reached the end of this source code context.\n\nThe text 'abc' could not be found.");
  EXPECT_EQ(boxes_.Last().caption, "Text not found:");
  EXPECT_EQ(boxes_.Last().icon, MbIcon::Exclamation);
  // The selection stays on the last match.
  EXPECT_EQ(editor.GetEditControl()->GetSelectionStart(), 10);

  data.SetFlags(wxFR_MATCHCASE);
  editor.GetEditControl()->GotoPos(0);
  editor.FindReplace(InBuiltEditor::Search::Find);
  EXPECT_EQ(boxes_.Last().text,
            "Search has reached the start of this source code context.\n\nThe text 'abc' could not be found.");

  data.SetFlags(wxFR_DOWN | wxFR_MATCHCASE);
  data.SetFindString("x");
  data.SetReplaceString("yy");
  editor.GetEditControl()->GotoPos(0);
  editor.FindReplace(InBuiltEditor::Search::ReplaceAll);
  EXPECT_EQ(Text(editor), "abc yy1 yy2 abc yy3");
  EXPECT_EQ(boxes_.Last().text, "Replaced 3 occurances of 'x'");
  EXPECT_EQ(boxes_.Last().caption, "Replace all complete");
  EXPECT_EQ(boxes_.Last().icon, MbIcon::Information);

  editor.GetEditControl()->GotoPos(0);
  editor.FindReplace(InBuiltEditor::Search::ReplaceAll);
  EXPECT_EQ(Text(editor), "abc yy1 yy2 abc yy3");
  EXPECT_EQ(boxes_.Last().text, "Replaced 0 occurances of 'x'");

  // Replace: the selected match is replaced and the next one selected.
  data.SetFindString("abc");
  data.SetReplaceString("Z");
  editor.GetEditControl()->GotoPos(0);
  editor.FindReplace(InBuiltEditor::Search::Find);
  std::size_t before = boxes_.Count();
  editor.FindReplace(InBuiltEditor::Search::Replace);
  EXPECT_EQ(Text(editor), "Z yy1 yy2 abc yy3");
  EXPECT_EQ(editor.GetEditControl()->GetSelectedText(), "abc");
  EXPECT_EQ(boxes_.Count(), before);
}

TEST_F(EditorTest, TheSaveCommandFollowsTheSavePoint) {
  std::string text = "class A {}";
  InBuiltEditor& editor = Open(&text);
  EXPECT_FALSE(editor.IsCommandEnabled(InBuiltEditor::kCmSaveCode));
  EXPECT_FALSE(editor.Execute(InBuiltEditor::kCmSaveCode));
  EXPECT_FALSE(editor.IsCommandEnabled(InBuiltEditor::kCmUndo));
  Type(editor, "x");
  EXPECT_TRUE(editor.IsCommandEnabled(InBuiltEditor::kCmSaveCode));
  EXPECT_TRUE(editor.IsCommandEnabled(InBuiltEditor::kCmUndo));
  editor.Execute(InBuiltEditor::kCmUndo);
  EXPECT_FALSE(editor.IsCommandEnabled(InBuiltEditor::kCmSaveCode));
  Type(editor, "y");
  editor.ReadText();
  EXPECT_FALSE(editor.IsCommandEnabled(InBuiltEditor::kCmSaveCode));
  EXPECT_FALSE(editor.IsCommandEnabled(InBuiltEditor::kCmCopy));
  editor.Execute(InBuiltEditor::kCmSelectAll);
  EXPECT_TRUE(editor.IsCommandEnabled(InBuiltEditor::kCmCopy));

  Type(editor, "z");
  EXPECT_TRUE(editor.Execute(InBuiltEditor::kCmSaveCode));
  EXPECT_EQ(GetEditorResult(), kEditorSaved);
  EXPECT_EQ(text, "z");
}

// The menu and its keys act like the buttons, in the editor's own modal run: Edit > Select All
// selects the whole text, and Ctrl+S, pressed on the keyboard, saves the change and ends the run.
TEST_F(EditorTest, TheMenuAndItsKeysWorkInTheModalRun) {
  EditorWriterUi editors;
  std::string text = "class A {}";
  bool selectedAll = false;
  bool savedByKey = false;
  InBuiltEditor::SetOpenHook([&](InBuiltEditor& editor) {
    wxStyledTextCtrl* stc = editor.GetEditControl();
    Type(editor, "x");
    editor.DoMenuUpdates();
    wxMenuItem* all = editor.GetMenuBar()->FindItem(InBuiltEditor::kCmSelectAll);
    if (all != nullptr && all->GetMenu() != nullptr) all->GetMenu()->SendEvent(InBuiltEditor::kCmSelectAll, -1);
    selectedAll = stc->GetLength() > 0 && stc->GetSelectionStart() == 0 && stc->GetSelectionEnd() == stc->GetLength();
    stc->GotoPos(0);
    wxUIActionSimulator keys;
    PointAt(keys, stc, wxPoint(60, 40));
    keys.Char('s', wxMOD_CONTROL);
    // The key goes through the display server: wait for it, bounded, not for a count of rounds.
    test_time::WaitUntil([] { return GetEditorResult() != kEditorRunning; }, std::chrono::seconds(10), Pump);
    savedByKey = GetEditorResult() == kEditorSaved;
    if (GetEditorResult() == kEditorRunning) editor.CmCancel();
  });
  EXPECT_EQ(editors.EditCode(nullptr, "KeepBeforeClass", text), DialogResult::Ok);
  EXPECT_TRUE(selectedAll);
  EXPECT_TRUE(savedByKey);
  EXPECT_EQ(text, "xclass A {}");
}

// Opened from a modal dialog, as the members dialog opens it, the editor's menu bar still works
// from the keyboard: Edit > Select All through its mnemonics, Ctrl+S, File > Exit without saving;
// the window manager's close button cancels. The dialog is still modal afterwards.
TEST_F(EditorTest, TheMenuAndItsKeysWorkOverAModalDialog) {
  EditorWriterUi editors;
  wxDialog dialog(nullptr, wxID_ANY, "Class Members", wxDefaultPosition, wxSize(300, 200));
  std::string saved = "class A {}", exited = "keep", closed = "keep too";
  DialogResult savedResult = DialogResult::Ok, exitedResult = DialogResult::Ok, closedResult = DialogResult::Ok;
  bool selectedAll = false, savedByKey = false, exitedByMenu = false, closedByManager = false, stillModal = false;
  wxUIActionSimulator keys;
  // Focus and pointer on the text, as a user who clicked into it.
  auto start = [&keys](InBuiltEditor& editor) { PointAt(keys, editor.GetEditControl(), wxPoint(60, 40)); };
  // Opens a menu of the menu bar by its mnemonic, and waits until it shows, as a user sees it open
  // before typing an item's letter.
  auto openMenu = [&keys](InBuiltEditor& editor, char letter) {
    keys.Char(letter, wxMOD_ALT);
    WaitFor([&editor] { return AnyMenuShown(editor.GetMenuBar()); });
  };
  auto finish = [](bool& byUser) {
    byUser = WaitFor([] { return GetEditorResult() != kEditorRunning; });
    return byUser;
  };
  dialog.CallAfter([&] {
    InBuiltEditor::SetOpenHook([&](InBuiltEditor& editor) {
      wxStyledTextCtrl* stc = editor.GetEditControl();
      start(editor);
      openMenu(editor, 'e');
      keys.Char('a');
      selectedAll = WaitFor([stc] {
        return stc->GetSelectionStart() == 0 && stc->GetSelectionEnd() == stc->GetLength() && stc->GetLength() > 0;
      });
      keys.Text("y");
      WaitFor([stc] { return stc->GetText() == "y"; });
      keys.Char('s', wxMOD_CONTROL);
      if (!finish(savedByKey)) editor.CmCancel();
    });
    savedResult = editors.EditCode(&dialog, "KeepBeforeClass", saved);

    InBuiltEditor::SetOpenHook([&](InBuiltEditor& editor) {
      wxStyledTextCtrl* stc = editor.GetEditControl();
      start(editor);
      keys.Char('z');
      WaitFor([stc] { return stc->GetText() != "keep"; });
      openMenu(editor, 'f');
      keys.Char('x');
      if (!finish(exitedByMenu)) editor.CmCancel();
    });
    exitedResult = editors.EditCode(&dialog, "KeepBeforeClass", exited);

    InBuiltEditor::SetOpenHook([&](InBuiltEditor& editor) {
      start(editor);
      keys.Char('z');
      WaitFor([&editor] { return editor.GetEditControl()->GetText() != "keep too"; });
      boxes_.Clear();
      boxes_.Script(MbAnswer::No);  // the changed text is not saved
      // What the window manager sends for its close button.
      using CloseWindow = void (*)(void*);
      auto closeWindow = reinterpret_cast<CloseWindow>(dlsym(RTLD_DEFAULT, "gtk_window_close"));
      ASSERT_NE(closeWindow, nullptr);
      closeWindow(editor.GetHandle());
      if (!finish(closedByManager)) editor.CmCancel();
    });
    closedResult = editors.EditCode(&dialog, "KeepBeforeClass", closed);
    stillModal = dialog.IsModal();
    dialog.EndModal(wxID_CANCEL);
  });
  dialog.ShowModal();

  EXPECT_TRUE(selectedAll) << "Edit > Select All";
  EXPECT_TRUE(savedByKey) << "Ctrl+S";
  EXPECT_EQ(savedResult, DialogResult::Ok);
  EXPECT_EQ(saved, "y");
  EXPECT_TRUE(exitedByMenu) << "File > Exit without saving";
  EXPECT_EQ(exitedResult, DialogResult::Cancel);
  EXPECT_EQ(exited, "keep");
  EXPECT_TRUE(closedByManager) << "the window manager's close";
  EXPECT_EQ(boxes_.Count(), 1u) << "the question on closing a changed text";
  EXPECT_EQ(closedResult, DialogResult::Cancel);
  EXPECT_EQ(closed, "keep too");
  EXPECT_TRUE(stillModal);
}

// The shown find dialog (none: null).
wxFindReplaceDialog* ShownFindDialog() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* find = dynamic_cast<wxFindReplaceDialog*>(window); find != nullptr && find->IsShown()) return find;
  return nullptr;
}

// Ctrl+F in the running editor, from the slate and over a modal dialog as the members dialog opens
// it: the find dialog takes the user's keys, finds, and Escape closes it; the keys then reach the
// text again.
TEST_F(EditorTest, TheFindDialogTakesTheKeysFindsAndClosesInTheModalRun) {
  EditorWriterUi editors;
  wxUIActionSimulator keys;
  for (bool overDialog : {false, true}) {
    SCOPED_TRACE(overDialog ? "over a modal dialog" : "alone");
    std::string text = "one two three";
    bool opened = false, typed = false, found = false, closed = false, saved = false;
    auto script = [&](InBuiltEditor& editor) {
      wxStyledTextCtrl* stc = editor.GetEditControl();
      PointAt(keys, stc, wxPoint(60, 40));
      keys.Char('f', wxMOD_CONTROL);
      // Shown, and with the focus (in its search text), as the user sees it before typing.
      opened = WaitFor([] { return ShownFindDialog() != nullptr; });
      if (opened) {
        WaitFor([] { return ShownFindDialog() != nullptr && HasFocusIn(ShownFindDialog()); });
        keys.Text("two");
        typed = WaitFor([] {
          wxFindReplaceDialog* find = ShownFindDialog();
          if (find == nullptr) return false;
          for (wxWindow* child : find->GetChildren())
            if (auto* field = dynamic_cast<wxTextCtrl*>(child); field != nullptr && field->GetValue() == "two")
              return true;
          return false;
        });
        keys.Char(WXK_RETURN);
        found = WaitFor([stc] { return stc->GetSelectedText() == "two"; });
        keys.Char(WXK_ESCAPE);
        closed = WaitFor([] { return ShownFindDialog() == nullptr; });
      }
      keys.Text("X");
      WaitFor([stc] { return stc->GetText().Contains("X"); });
      keys.Char('s', wxMOD_CONTROL);
      saved = WaitFor([] { return GetEditorResult() != kEditorRunning; });
      if (!saved) editor.CmCancel();
    };
    if (overDialog) {
      wxDialog dialog(nullptr, wxID_ANY, "Class Members", wxDefaultPosition, wxSize(300, 200));
      dialog.CallAfter([&] {
        InBuiltEditor::SetOpenHook(script);
        editors.EditCode(&dialog, "KeepBeforeClass", text);
        dialog.EndModal(wxID_CANCEL);
      });
      dialog.ShowModal();
    } else {
      InBuiltEditor::SetOpenHook(script);
      editors.EditCode(nullptr, "KeepBeforeClass", text);
    }
    EXPECT_TRUE(opened) << "Ctrl+F";
    EXPECT_TRUE(typed) << "the search text typed into the find dialog";
    EXPECT_TRUE(found) << "Return finds";
    EXPECT_TRUE(closed) << "Escape closes the find dialog";
    EXPECT_TRUE(saved);
    EXPECT_EQ(text, "one X three");
    if (wxFindReplaceDialog* find = ShownFindDialog()) find->Destroy();
    Pump();
  }
}

// Only a code brace just before the caret is matched; its indentation guide lights up.
TEST_F(EditorTest, TheBraceBeforeTheCaretLightsTheGuideOfItsBlock) {
  std::string text = "\tif (a) {\n\t\tx(\"{\");\n\t}";
  InBuiltEditor& editor = Open(&text);
  wxStyledTextCtrl* stc = editor.GetEditControl();
  stc->Colourise(0, -1);
  auto guideWithCaretAt = [&](int pos) {
    // Scintilla reports the caret's move when it paints; wait for that (99: not yet).
    stc->SetHighlightGuide(99);
    stc->GotoPos(pos);
    stc->Refresh();
    WaitFor([stc] { return stc->GetHighlightGuide() != 99; }, 2);
    return stc->GetHighlightGuide();
  };
  EXPECT_EQ(guideWithCaretAt(stc->GetLength()), 4);
  int open = static_cast<int>(text.find('{'));
  EXPECT_EQ(guideWithCaretAt(open + 1), 4);
  EXPECT_EQ(guideWithCaretAt(open), 0);  // the caret before the brace
  int inString = static_cast<int>(text.find("\"{") + 1);
  EXPECT_EQ(guideWithCaretAt(inString + 1), 0);
}

TEST_F(EditorTest, TheWindowOpensWhereItWasLeftUnlessThatIsOffEveryMonitor) {
  std::string text;
  WritePrivateProfileString("System", "ibdim", "-9000 -9000 500 300", kSettingsFile);
  System::LoadResources();
  InBuiltEditor& off = Open(&text);
  EXPECT_EQ(off.GetPosition(), wxPoint(0, 0));
  EXPECT_EQ(off.GetSize(), wxSize(640, 460));
  off.CmCancel();

  WritePrivateProfileString("System", "ibdim", "30 40 600 420", kSettingsFile);
  System::LoadResources();
  InBuiltEditor& on = Open(&text);
  EXPECT_EQ(on.GetPosition(), wxPoint(30, 40));
  EXPECT_EQ(on.GetSize(), wxSize(600, 420));
  on.SetSize(50, 60, 610, 430);
  on.CmCancel();
  EXPECT_EQ(GetPrivateProfileString("System", "ibdim", "", 40, kSettingsFile), "50 60 610 430");
}

// The modal run ends however the editor goes: a window-manager close is a Cancel, and an editor
// destroyed with its parent also ends the wait.
TEST_F(EditorTest, TheCallerWaitsUntilTheEditorIsClosedSomehow) {
  EditorWriterUi editors;
  std::string text = "{ old(); }";
  InBuiltEditor::SetOpenHook([](InBuiltEditor& editor) {
    Type(editor, "changed");
    editor.Close();
  });
  boxes_.Script(MbAnswer::No);  // asked about the changed text: not saved
  EXPECT_EQ(editors.EditCode(nullptr, "KeepBeforeClass", text), DialogResult::Cancel);
  EXPECT_EQ(GetEditorResult(), kEditorCancelled);
  EXPECT_EQ(text, "{ old(); }");

  auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
  parent->Show();
  InBuiltEditor::SetOpenHook([parent](InBuiltEditor&) { parent->Destroy(); });
  EXPECT_EQ(editors.EditCode(parent, "KeepBeforeClass", text), DialogResult::Cancel);
  EXPECT_EQ(GetEditorResult(), kEditorCancelled);

  InBuiltEditor::SetOpenHook([](InBuiltEditor& editor) {
    editor.GetEditControl()->SetText("{ new(); }");
    editor.Execute(InBuiltEditor::kOk);
  });
  EXPECT_EQ(editors.EditCode(nullptr, "KeepBeforeClass", text), DialogResult::Ok);
  EXPECT_EQ(text, "{ new(); }");

  AnnotationEditor annotation;
  std::string note = "A note";
  InBuiltEditor::SetOpenHook([](InBuiltEditor& editor) {
    EXPECT_EQ(editor.GetTitle(), "Annotation");
    editor.GetEditControl()->AppendText(" more");
    editor.CmOk();
  });
  EXPECT_EQ(annotation.EditText("Annotation", note), DialogResult::Ok);
  EXPECT_EQ(note, "A note more");
}

// Another client of the display and its selections (the clipboard and the primary selection):
// given up, so that no client owns them (as on a fresh display, or after the owner exited), or
// taken by a window of this client that never answers a request for them (a hung owner).
class ClipboardOwner {
public:
  enum class Kind { Nobody, Hung };
  explicit ClipboardOwner(Kind kind) : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    Window owner = None;
    if (kind == Kind::Hung) owner = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    ok_ = true;
    for (const char* name : {"CLIPBOARD", "PRIMARY"}) {
      const ::Atom selection = XInternAtom(display_, name, False);
      XSetSelectionOwner(display_, selection, owner, CurrentTime);
      XSync(display_, False);
      ok_ = ok_ && XGetSelectionOwner(display_, selection) == owner;
    }
  }
  ~ClipboardOwner() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool Ok() const { return ok_; }

private:
  Display* display_;
  bool ok_ = false;
};

// The first thing done in a newly opened editor is a click into the text, made by a hand that goes
// on moving, and typing follows at once. Then the context menu, Ctrl+V, Shift+Insert, the middle button and
// Edit > Paste, and more typing. Answers the seconds from the click to the typed text and to the
// text typed after the pastes (-1: it never arrived).
std::pair<double, double> ClickTypeAndPaste(EditorWriterUi& editors, wxUIActionSimulator& input) {
  std::string text = "class A {}";
  double typed = -1, pasted = -1;
  InBuiltEditor::SetOpenHook([&](InBuiltEditor& editor) {
    wxStyledTextCtrl* stc = editor.GetEditControl();
    const wxPoint at = stc->GetScreenRect().GetPosition() + wxPoint(200, 40);
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    {
      // The hand goes on moving while the user types.
      MovingHand hand("", at.x, at.y);
      EXPECT_TRUE(hand.Ok()) << "no connection to the display for the hand";
      if (hand.Ok()) WaitFor([&hand] { return hand.Clicked(); }, 70);
      input.Text("xy");
      if (WaitFor([stc] { return stc->GetText().Contains("xy"); }, 70)) typed = seconds();
    }
    // The context menu runs its own loop: a timer in it closes it once it shows (or, if it never
    // shows, once the user would have given up on it).
    Seen<wxMenuEvent> menu;
    stc->Bind(wxEVT_MENU_OPEN, &Seen<wxMenuEvent>::On, &menu);
    editor.Bind(wxEVT_MENU_OPEN, &Seen<wxMenuEvent>::On, &menu);
    bool menuClosed = false;
    const auto giveUp = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(10));
    wxTimer closeMenu;
    closeMenu.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (menuClosed || (!menu.seen && std::chrono::steady_clock::now() < giveUp)) return;
      input.Char(WXK_ESCAPE);
      menuClosed = true;
    });
    closeMenu.Start(20);
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    WaitFor([&menuClosed] { return menuClosed; }, 70);
    closeMenu.Stop();
    stc->Unbind(wxEVT_MENU_OPEN, &Seen<wxMenuEvent>::On, &menu);
    editor.Unbind(wxEVT_MENU_OPEN, &Seen<wxMenuEvent>::On, &menu);
    input.Char('v', wxMOD_CONTROL);
    input.Char(WXK_INSERT, wxMOD_SHIFT);
    input.MouseClick(wxMOUSE_BTN_MIDDLE);
    editor.DoMenuUpdates();
    editor.Execute(InBuiltEditor::kCmPaste);
    input.Text("z");
    if (WaitFor([stc] { return stc->GetText().Contains("xyz"); }, 70)) pasted = seconds();
    editor.CmCancel();
  });
  editors.EditCode(nullptr, "KeepBeforeClass", text);
  return {typed, pasted};
}

// A freeze lasts as long as the toolkit waits for an owner's answer (many seconds); unloaded the
// text arrives within a fraction of a second.
void ExpectArrivedAtOnce(std::pair<double, double> times) {
  const auto [typed, pasted] = times;
  EXPECT_GE(typed, 0) << "the typed text never arrived";
  EXPECT_LT(typed, 2.0 * test_time::Scale()) << "seconds from the click to the typed text";
  EXPECT_GE(pasted, 0) << "the text typed after the pastes never arrived";
  EXPECT_LT(pasted, 2.0 * test_time::Scale()) << "seconds from the click to the text typed after the pastes";
}

// A display server of its own for one test: an Xvfb that nothing has used yet.
class FreshDisplay {
public:
  FreshDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~FreshDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return name_; }

private:
  pid_t pid_ = -1;
  std::string name_;
};

// The first click and typing on a fresh display, where no client has ever owned the clipboard,
// in a program that has never asked for it: the case below runs alone in a program of its own on
// such a display (it is disabled for a plain run, where the display is shared).
TEST_F(EditorTest, DISABLED_AClickAndTypingArriveAtOnceOnAFreshDisplay) {
  EditorWriterUi editors;
  wxUIActionSimulator input;
  ExpectArrivedAtOnce(ClickTypeAndPaste(editors, input));
}

// The text arrives at once, whoever owns the clipboard: nobody on a fresh display (a program of its
// own on a display of its own, as on a newly started desktop), nobody after its owner gave it up,
// or a client that never answers. Nor do the context menu, Ctrl+V, Shift+Insert, the middle button
// or Edit > Paste wait on the clipboard.
TEST_F(EditorTest, AClickAndTypingArriveAtOnceWhateverOwnsTheClipboard) {
  {
    SCOPED_TRACE("a fresh display");
    FreshDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "no Xvfb could be started";
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "DISPLAY=" + display.Name() + " '" + program +
                                "' --gtest_also_run_disabled_tests"
                                " --gtest_filter=EditorTest.DISABLED_AClickAndTypingArriveAtOnceOnAFreshDisplay 2>&1";
    std::string output;
    int status = -1;
    if (FILE* child = ::popen(command.c_str(), "r")) {
      char buf[512];
      while (std::size_t n = std::fread(buf, 1, sizeof buf, child)) output.append(buf, n);
      status = ::pclose(child);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  }
  EditorWriterUi editors;
  wxUIActionSimulator input;
  for (ClipboardOwner::Kind kind : {ClipboardOwner::Kind::Nobody, ClipboardOwner::Kind::Hung}) {
    SCOPED_TRACE(kind == ClipboardOwner::Kind::Nobody ? "no clipboard owner" : "an owner that never answers");
    ClipboardOwner owner(kind);
    ASSERT_TRUE(owner.Ok());
    ExpectArrivedAtOnce(ClickTypeAndPaste(editors, input));
  }
}

// Edit > Paste follows what the clipboard holds, as the display reports it, and Ctrl+V pastes
// the text once its owner (here the editor itself, after Ctrl+C) has answered.
TEST_F(EditorTest, PasteFollowsTheClipboardAndPastesItsText) {
  EditorWriterUi editors;
  wxUIActionSimulator input;
  std::string text = "class A {}";
  bool emptyAtFirst = false, filled = false, pasted = false, emptyAgain = false;
  InBuiltEditor::SetOpenHook([&](InBuiltEditor& editor) {
    wxStyledTextCtrl* stc = editor.GetEditControl();
    wxMenuItem* paste = editor.GetMenuBar()->FindItem(InBuiltEditor::kCmPaste);
    ASSERT_TRUE(ClipboardOwner(ClipboardOwner::Kind::Nobody).Ok());
    emptyAtFirst = WaitFor([paste] { return !paste->IsEnabled(); }, 5);
    ClickAt(input, stc, wxPoint(200, 40));
    stc->SetSelection(0, 5);
    input.Char('c', wxMOD_CONTROL);
    filled = WaitFor([paste] { return paste->IsEnabled(); }, 5);
    stc->GotoPos(stc->GetLength());
    input.Char('v', wxMOD_CONTROL);
    pasted = WaitFor([stc] { return stc->GetText() == "class A {}class"; }, 5);
    ASSERT_TRUE(ClipboardOwner(ClipboardOwner::Kind::Nobody).Ok());
    emptyAgain = WaitFor([paste] { return !paste->IsEnabled(); }, 5);
    editor.CmCancel();
  });
  editors.EditCode(nullptr, "KeepBeforeClass", text);
  EXPECT_TRUE(emptyAtFirst) << "Paste enabled with nothing on the clipboard";
  EXPECT_TRUE(filled) << "Paste still disabled after Ctrl+C";
  EXPECT_TRUE(pasted) << "Ctrl+V did not paste the copied text";
  EXPECT_TRUE(emptyAgain) << "Paste still enabled after the clipboard lost its owner";
}

// Clicks a button of the editor's header as the user does.
void ClickButton(wxUIActionSimulator& input, InBuiltEditor& editor, int id) {
  wxWindow* button = editor.GetHeader()->FindWindow(id);
  if (button == nullptr) return;
  PointAt(input, button, wxPoint(20, 10), false);
  input.MouseClick();
}

// Opened from a modal dialog, the editor keeps the dialog waiting: neither Escape pressed in the
// editor nor the dialog's own close button ends the dialog while the editor runs. Once the editor
// is closed (by either button) the dialog is still modal, and its own Escape ends it.
TEST_F(EditorTest, TheDialogBelowTheEditorEndsOnlyAfterTheEditor) {
  // What the dialog's Escape takes at most to end it, unloaded.
  constexpr std::chrono::seconds kEscapeTime{5};
  EditorWriterUi editors;
  wxUIActionSimulator input;
  struct Row {
    const char* what;
    bool escapeInEditor;
    bool closeDialog;
    int button;
  };
  const Row rows[] = {
      {"Escape in the editor, then its Cancel", true, false, InBuiltEditor::kCancel},
      {"Escape in the editor, then its Ok", true, false, InBuiltEditor::kOk},
      {"the dialog's close button, then the editor's Ok", false, true, InBuiltEditor::kOk},
      {"both, then the editor's Cancel", true, true, InBuiltEditor::kCancel},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    wxDialog dialog(nullptr, wxID_ANY, "Class Members", wxDefaultPosition, wxSize(300, 200));
    new wxButton(&dialog, wxID_CANCEL, "Close");  // what Escape presses, as in the members dialog
    std::string text = "class A {}";
    bool editorStayed = false, stillModal = false, loopLeftOver = false;
    uint32_t result = kEditorRunning;
    // When the dialog's Escape was pressed: until then the guard leaves the loops alone.
    std::optional<std::chrono::steady_clock::time_point> escaped;
    dialog.CallAfter([&] {
      InBuiltEditor::SetOpenHook([&](InBuiltEditor& editor) {
        wxStyledTextCtrl* stc = editor.GetEditControl();
        input.MouseMove(stc->GetScreenRect().GetPosition() + wxPoint(200, 40));
        input.MouseClick();
        if (row.escapeInEditor) input.Char(WXK_ESCAPE);
        if (row.closeDialog) {
          using CloseWindow = void (*)(void*);
          auto closeWindow = reinterpret_cast<CloseWindow>(dlsym(RTLD_DEFAULT, "gtk_window_close"));
          ASSERT_NE(closeWindow, nullptr);
          closeWindow(dialog.GetHandle());
        }
        input.Text("q");
        editorStayed =
            WaitFor([stc] { return stc->GetText().Contains("q"); }, 5) && GetEditorResult() == kEditorRunning;
        ClickButton(input, editor, row.button);
        if (!WaitFor([] { return GetEditorResult() != kEditorRunning; }, 5)) editor.CmCancel();
      });
      editors.EditCode(&dialog, "KeepBeforeClass", text);
      result = GetEditorResult();
      stillModal = dialog.IsModal() && dialog.IsShown();
      // The dialog's own Escape, handled by its own loop once this returns.
      dialog.Raise();
      dialog.SetFocus();
      PointAt(input, &dialog, wxPoint(60, 60));
      input.Char(WXK_ESCAPE);
      escaped = std::chrono::steady_clock::now();
    });
    // A dialog whose loop was left running without it is ended here, so that the test goes on:
    // its Escape gets its own time, however long the editor's part took.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      wxEventLoopBase* loop = wxEventLoopBase::GetActive();
      if (loop == nullptr || !escaped || std::chrono::steady_clock::now() - *escaped < test_time::Scaled(kEscapeTime))
        return;
      loopLeftOver = true;
      loop->ScheduleExit();
    });
    guard.Start(100);
    dialog.ShowModal();
    guard.Stop();
    EXPECT_TRUE(editorStayed) << "the editor did not take the typing after the key or the close";
    EXPECT_EQ(result, row.button == InBuiltEditor::kOk ? kEditorSaved : kEditorCancelled);
    EXPECT_TRUE(stillModal) << "the dialog ended under the editor";
    EXPECT_FALSE(loopLeftOver) << "the dialog's Escape did not end it";
    EXPECT_EQ(text, row.button == InBuiltEditor::kOk ? "class A {}q" : "class A {}");
  }
}

// The Java writers reach the managed file through the real editors.
class EditorWriterTest : public JavaWriterTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(StartToolkit()) << "no display";
    JavaWriterTest::SetUp();
    config_ = project.dir + "/config";
    std::filesystem::create_directories(config_);
    ::setenv("TESSARY_CONFIG_DIR", config_.c_str(), 1);
    System::ResetState();
    System::LoadResources();
    seams->javaUi = &editors_;
  }
  void TearDown() override {
    InBuiltEditor::SetOpenHook(nullptr);
    Pump();
    System::ResetState();
    ::unsetenv("TESSARY_CONFIG_DIR");
    JavaWriterTest::TearDown();
  }
  std::string config_;
  EditorWriterUi editors_;
};

TEST_F(EditorWriterTest, AMethodBodyEditedAndSavedReachesTheManagedFile) {
  CClass* x = MakeClass("X");
  Function* f = AddMethod(x, "int", "size", "int limit");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);

  InBuiltEditor::SetOpenHook([](InBuiltEditor& editor) {
    EXPECT_EQ(editor.GetTitle(), "size");
    EXPECT_EQ(Text(editor), "{\n  return 0;\n}");
    editor.GetEditControl()->GotoLine(1);
    editor.GetEditControl()->LineDelete();
    editor.GetEditControl()->GotoLine(0);
    editor.GetEditControl()->LineEnd();
    Type(editor, "\n\treturn \"{\".length();");
    editor.CmOk();
  });
  MethodPE::GetInstance(f)->EditBody(nullptr, nullptr);
  EXPECT_EQ(GetEditorResult(), kEditorSaved);
  EXPECT_NE(ReadBytes(path).find("public int size(int limit)\r\n{\r\n\treturn \"{\".length();\r\n}"), std::string::npos)
      << ReadBytes(path);

  // Cancelled: the file stays as it is.
  std::string before = ReadBytes(path);
  InBuiltEditor::SetOpenHook([](InBuiltEditor& editor) {
    editor.GetEditControl()->SetText("{ gone(); }");
    editor.CmCancel();
  });
  MethodPE::GetInstance(f)->EditBody(nullptr, nullptr);
  EXPECT_EQ(ReadBytes(path), before);
}

// The configured editor (here sed, changing the file in place) gets the body's file; OK in the
// launcher's dialog takes the file as it is on disk into the managed file.
TEST_F(EditorWriterTest, AMethodBodyChangedByTheExternalEditorReachesTheManagedFile) {
  CClass* x = MakeClass("X");
  Function* f = AddMethod(x, "void", "run");
  ASSERT_EQ(Generate(x, true), 0);
  project.editor = "sed -i 's/{/{ external();/'";
  WritePrivateProfileString("Editor", "Editor", project.editor, kSettingsFile);

  std::string edited;
  wxTimer poll;
  const auto until = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(5));
  poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<EditorInvoker*>(w);
      if (!dialog || !dialog->IsModal()) continue;
      edited = ReadBytes(dialog->GetPath());
      if (edited.find("external") != std::string::npos || std::chrono::steady_clock::now() > until) {
        poll.Stop();
        dialog->EndModal(wxID_OK);
      }
    }
  });
  poll.Start(20);
  MethodPE::GetInstance(f)->EditBody(nullptr, nullptr);
  EXPECT_EQ(edited, "{ external();\r\n}");
  EXPECT_NE(FileText(x).find("public void run()\r\n{ external();\r\n}"), std::string::npos) << FileText(x);
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(EditorWriterTest, AKeepSectionEditedAndSavedReachesTheManagedFile) {
  CClass* x = MakeClass("X");
  ASSERT_EQ(Generate(x, true), 0);
  InBuiltEditor::SetOpenHook([](InBuiltEditor& editor) {
    EXPECT_EQ(editor.GetTitle(), "KeepWithinClass");
    editor.GetEditControl()->SetText("private int kept;");
    editor.CmOk();
  });
  ClassPEj writer(x);
  writer.EditSection(nullptr, 0, "KeepWithinClass");
  EXPECT_NE(FileText(x).find("KeepWithinClass]-\r\nprivate int kept;"), std::string::npos) << FileText(x);
}

// The program's own message boxes, the toolkit's, in place of the recorder while it lives.
class RealMessageBoxes {
public:
  RealMessageBoxes() : previous_(std::exchange(GetPlatformServices().messageBoxes, &handler_)) {}
  ~RealMessageBoxes() { GetPlatformServices().messageBoxes = previous_; }
  RealMessageBoxes(const RealMessageBoxes&) = delete;
  RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

private:
  WxMessageBoxHandler handler_;
  MessageBoxHandler* previous_;
};

// The toolkit's answers of a message box's buttons.
constexpr int kYesButton = -8, kNoButton = -9, kCancelButton = -6;

// Clicks one button of every toolkit message box shown while it lives, with the display's own
// pointer as the user would, and notes what the boxes asked.
class ClickMessageBoxButton : public wxModalDialogHook, public wxTimer {
public:
  explicit ClickMessageBoxButton(int button) : button_(button) {
    Register();
    Start(20);
  }
  ~ClickMessageBoxButton() override {
    Stop();
    Unregister();
  }
  bool Showing() const { return box_ != nullptr; }

  int asked = 0;
  std::string text, caption;
  long style = 0;
  bool clickFailed = false;

protected:
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      ++asked;
      text = box->GetMessage().utf8_string();
      caption = box->GetTitle().utf8_string();
      style = box->GetMessageDialogStyle();
      box_ = box;
      clicked_ = false;
      until_ = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(20));
    }
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog == box_) box_ = nullptr;
  }
  void Notify() override {
    if (box_ == nullptr || clicked_ || box_->GetHandle() == nullptr) return;
    using ForResponse = void* (*)(void*, int);
    using Translate = int (*)(void*, void*, int, int, int*, int*);
    using GetWindow = void* (*)(void*);
    using Origin = int (*)(void*, int*, int*);
    using Flag = int (*)(void*);
    static const auto forResponse =
        reinterpret_cast<ForResponse>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
    static const auto translate = reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "gtk_widget_translate_coordinates"));
    static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto origin = reinterpret_cast<Origin>(dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    static const auto mapped = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    static const auto width = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    static const auto height = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    using Respond = void (*)(void*, int);
    static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    void* dialog = box_->GetHandle();
    void* button = forResponse ? forResponse(dialog, button_) : nullptr;
    int x = 0, y = 0, left = 0, top = 0;
    if (button != nullptr && mapped(dialog) && mapped(button) && translate(button, dialog, 0, 0, &x, &y) &&
        getWindow(dialog) != nullptr) {
      origin(getWindow(dialog), &left, &top);
      input_.MouseMove(left + x + width(button) / 2, top + y + height(button) / 2);
      input_.MouseClick();
      clicked_ = true;
    } else if (std::chrono::steady_clock::now() > until_) {
      // No such button came up: the box is ended so that the test goes on, and fails.
      clickFailed = true;
      clicked_ = true;
      if (respond) respond(dialog, kCancelButton);
    }
  }

private:
  int button_;
  wxMessageDialog* box_ = nullptr;
  bool clicked_ = false;
  std::chrono::steady_clock::time_point until_;
  wxUIActionSimulator input_;
};

// What the window manager sends for its close button.
void CloseAsTheWindowManager(wxWindow& window) {
  using CloseWindow = void (*)(void*);
  static const auto closeWindow = reinterpret_cast<CloseWindow>(dlsym(RTLD_DEFAULT, "gtk_window_close"));
  if (closeWindow) closeWindow(window.GetHandle());
}

// Closed by the window manager after the user typed into it, the editor on a method body or a
// Keep section asks whether to save the change: Yes writes it to the managed file, No leaves the
// file as it was, Cancel keeps the editor open with the text (saved afterwards with Ctrl+S). Left
// unchanged, it closes at once without a question and the file stays as it was.
TEST_F(EditorWriterTest, ClosingAChangedTextAsksWhetherToSaveIt) {
  CClass* x = MakeClass("X");
  Function* method = AddMethod(x, "void", "size", "int limit");
  ASSERT_EQ(Generate(x, true), 0);
  const std::string path = PathOf(x);
  RealMessageBoxes real;
  wxUIActionSimulator keys;
  struct Row {
    const char* what;
    int button;  // 0: nothing is typed, no question
    bool saved;
  };
  const Row rows[] = {
      {"Yes saves", kYesButton, true},
      {"No discards", kNoButton, false},
      {"Cancel keeps the editor open", kCancelButton, true},
      {"unchanged", 0, false},
  };
  int round = 0;
  for (bool body : {true, false}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(body ? "method body: " : "Keep section: ") + row.what);
      const std::string typed =
          body ? " limit += " + std::to_string(++round) + ";" : "int kept" + std::to_string(++round) + ";";
      const std::string before = ReadBytes(path);
      ClickMessageBoxButton answer(row.button != 0 ? row.button : kCancelButton);
      bool typedIn = false, stayed = false;
      InBuiltEditor::SetOpenHook([&](InBuiltEditor& editor) {
        wxWeakRef<InBuiltEditor> open(&editor);
        wxStyledTextCtrl* stc = editor.GetEditControl();
        PointAt(keys, stc, wxPoint(200, 40));
        if (row.button != 0) {
          stc->GotoPos(body ? 1 : 0);  // after the body's "{"
          keys.Text(typed.c_str());
          typedIn = WaitFor([&] { return stc->GetText().utf8_string().find(typed) != std::string::npos; });
        }
        CloseAsTheWindowManager(editor);
        WaitFor([&] { return GetEditorResult() != kEditorRunning || (answer.asked > 0 && !answer.Showing()); });
        if (row.button == kCancelButton && open && GetEditorResult() == kEditorRunning) {
          stayed = open->IsShown() && stc->GetText().utf8_string().find(typed) != std::string::npos;
          PointAt(keys, stc, wxPoint(200, 40));
          keys.Char('s', wxMOD_CONTROL);
          WaitFor([] { return GetEditorResult() != kEditorRunning; });
        }
        if (open && GetEditorResult() == kEditorRunning) open->CmCancel();
      });
      if (body)
        MethodPE::GetInstance(method)->EditBody(nullptr, nullptr);
      else
        ClassPEj(x).EditSection(nullptr, 0, "KeepWithinClass");
      InBuiltEditor::SetOpenHook(nullptr);
      const std::string after = ReadBytes(path);
      if (row.button == 0) {
        EXPECT_EQ(answer.asked, 0) << answer.text;
        EXPECT_EQ(GetEditorResult(), kEditorCancelled);
        EXPECT_EQ(after, before);
        continue;
      }
      EXPECT_TRUE(typedIn);
      EXPECT_FALSE(answer.clickFailed);
      ASSERT_EQ(answer.asked, 1);
      EXPECT_EQ(answer.text, "The code has been changed.\nDo you wish to save the changes?");
      EXPECT_EQ(answer.caption, body ? "size" : "KeepWithinClass");
      EXPECT_EQ(answer.style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
      if (row.button == kCancelButton) {
        EXPECT_TRUE(stayed) << "the editor closed, or lost the text";
      }
      EXPECT_EQ(GetEditorResult(), row.saved ? kEditorSaved : kEditorCancelled);
      if (row.saved) {
        EXPECT_NE(after.find(typed), std::string::npos) << after;
        EXPECT_EQ(Javac({path}, project.dir + "/classes"), 0) << after;
      } else {
        EXPECT_EQ(after, before);
      }
    }
  }
}

TEST_F(EditorTest, TheExternalEditorDialogStaysOpenWhenTheEditorCannotStart) {
  WritePrivateProfileString("Editor", "Editor", "/nonexistent/editor", kSettingsFile);
  std::string file = (dir_ / "body.java").string();
  for (int answer : {wxID_OK, wxID_CANCEL}) {
    boxes_.Clear();
    EditorInvoker dialog(nullptr, file);
    EXPECT_EQ(dialog.GetPath(), file);
    EXPECT_EQ(dialog.GetTitle(), "Function Code Modify");
    dialog.CallAfter([&dialog, answer] { dialog.EndModal(answer); });
    EXPECT_EQ(dialog.Execute(), answer == wxID_OK ? DialogResult::Ok : DialogResult::Cancel);
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Last().text, "Editor could not be started");
    EXPECT_EQ(boxes_.Last().caption, "/nonexistent/editor");
  }

  // A relative path that cannot be made absolute (the current directory is gone) is kept.
  boxes_.Clear();
  auto cwd = std::filesystem::current_path();
  auto gone = dir_ / "gone";
  std::filesystem::create_directories(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  {
    EditorInvoker dialog(nullptr, "body.java");
    EXPECT_EQ(dialog.GetPath(), "body.java");
  }
  std::filesystem::current_path(cwd);
  ASSERT_GE(boxes_.Count(), 1u);
  EXPECT_EQ(boxes_.Boxes().front().text, "fpth err");
}

}  // namespace
