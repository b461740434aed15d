#include "judge/JudgeWalk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/DragListBox.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "app/dialogs/MembersDialog.h"
#include "app/dialogs/ProjectDialogs.h"
#include "app/dialogs/ReferenceDialogs.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "judge/JavacClient.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/LinkChain.h"
#include "model/classmodel/Relationship.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/IconManager.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "platform/MessageBox.h"
#include "platform/PlatformServices.h"
#include "support/TestTime.h"

namespace {

using Rng = std::mt19937;

int Pick(Rng& rng, int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }
bool Chance(Rng& rng, double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
template <class T>
const T& PickOf(Rng& rng, const std::vector<T>& v) {
  return v[static_cast<std::size_t>(Pick(rng, static_cast<int>(v.size())))];
}

// The typed texts. Each table mixes what Java takes with what it does not, so that the checks
// of the dialogs are tried as often as the writers.
const std::vector<std::string> kOddTexts = {
    "class",       "String",      "Object",     "a b",       " padded ",  "1x",       "*/",       "\\u0041",
    "C:\\users\\ada", "line\nbreak", "a\xC2\xAD" "b", "a\xE2\x80\x8B" "b", "\xEF\xBC\xA1", "\xD0\x90", "a\xE2\x80\x94" "b",
    "_",           "var",         "record",     "goto",      "true",      "null",     "",         "a.b",
    "x<y>",        "yield",       "$",          "enum",      "java",      "sealed",   "permits",  "non-sealed"};
const std::vector<std::string> kClassNames = {"Book",   "Loan",      "Member",  "Gen$D",     "_Item",  "\xC3\x89lan",
                                              "Stra\xC3\x9F" "e", "\xE4\xB8\xAD\xE6\x96\x87", "X1", "Pump", "Invoice",
                                              "Bill",   "Canvas",    "Tool",    "A$",        "Node2"};
const std::vector<std::string> kMemberNames = {"count", "name",   "total", "x",    "\xC3\xA9t\xC3\xA9", "gro\xC3\x9F",
                                               "\xE5\x80\xBC", "$id", "_hidden", "value2", "go", "size", "items",
                                               "isOpen", "a$b"};
const std::vector<std::string> kPackages = {"",      "org.lend.model", "org.lend", "p\xC3\xA9" "k",    "a.b.c", "fixture",
                                            "class.x", "a..b",   " org.x ", "org.lend.\xE4\xB8\xAD", "java.lang"};
const std::vector<std::string> kPrimitiveTypes = {"int", "long",   "double", "boolean", "char",
                                                  "byte", "short", "float",  "String",  "int[]"};
const std::vector<std::string> kLibraryTypes = {"java.util.List<String>", "java.util.Map<String, Integer>",
                                                "java.util.Date", "java.util.Set<Long>", "java.util.UUID"};
const std::vector<std::string> kTypeParameters = {"T",         "T extends Number", "K, V", "T extends Comparable<T>",
                                                  "E",         "T extends",        "T,",   "class",
                                                  "T extends Number & Runnable"};
const std::vector<std::string> kParameters = {"",
                                              "int a",
                                              "int a, String b",
                                              "java.util.List<String> items",
                                              "final int n",
                                              "int... xs",
                                              "String s /* c */",
                                              "long \xC3\xA9t\xC3\xA9",
                                              "double x\xE2\x80\x94y",
                                              "int a = 5, String s",
                                              "int class,",
                                              "int a, int a",
                                              "int",
                                              "String */ x",
                                              "char c\nint d"};
const std::vector<std::string> kExceptions = {"",      "",    "", "Exception", "java.io.IOException",
                                              "RuntimeException, Exception", "int"};
// An initial value that fits the type typed with it (a value of another type is the user's own
// mistake): none often, and texts that are hard to write into a file.
std::string InitialValueFor(std::mt19937& rng, const std::string& type) {
  std::vector<std::string> fits = {"", ""};
  auto add = [&](std::initializer_list<const char*> values) { fits.insert(fits.end(), values.begin(), values.end()); };
  if (type == "int" || type == "short" || type == "byte")
    add({"0", "5", "-1"});
  else if (type == "long")
    add({"0", "1L"});
  else if (type == "double" || type == "float")
    add({"0", "2"});
  else if (type == "boolean")
    add({"true", "false"});
  else if (type == "char")
    add({"'a'", "'\\u0041'", "'*'"});
  else if (type == "String")
    add({"\"text\"", "\"*/\"", "null", "\"C:\\\\users\\\\ada\"", "\"/* no comment */\"", "\"caf\xC3\xA9\""});
  else if (type == "int[]")
    add({"null", "{1, 2}", "new int[3]"});
  else if (type == "java.util.List<String>")
    add({"null", "new java.util.ArrayList<>()"});
  else
    add({"null"});
  return fits[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(fits.size()) - 1)(rng))];
}
const std::vector<std::string> kDescriptions = {"A plain description.",
                                                "caf\xC3\xA9 stra\xC3\x9F" "e \xE4\xB8\xAD",
                                                "",
                                                "\"quoted\" and 'single'",
                                                "Ends a comment */ and goes on",
                                                "C:\\users\\ada",
                                                "\\u000a class Evil {}",
                                                "two\nlines\r\nand more",
                                                "/* nested */",
                                                "// line comment",
                                                "ends with a backslash \\",
                                                "@deprecated tag"};
const std::vector<std::string> kDiagramNames = {"Core",       "Loans",         "Admin",   "Plain name",
                                                "\xE4\xB8\xAD\xE6\x96\x87", "Plan */ B", "C:\\users\\ada", "two\nlines",
                                                "\\u002a/", ""};

// TESSARY_JUDGE_PLAIN: only texts Java takes where they go (the tables' first entries), so that
// a campaign gets further into the steps past the faults that odd texts find at once.
bool PlainTexts() {
  static const bool plain = std::getenv("TESSARY_JUDGE_PLAIN") != nullptr;
  return plain;
}
// How many of each table's first entries are plain.
std::size_t PlainCount(const std::vector<std::string>& table) {
  if (&table == &kPackages) return 6;
  if (&table == &kTypeParameters || &table == &kDiagramNames) return 5;
  if (&table == &kParameters) return 8;
  if (&table == &kExceptions) return 6;
  if (&table == &kDescriptions) return 4;
  return table.size();
}
const std::string& Typed(Rng& rng, const std::vector<std::string>& table) {
  if (!PlainTexts()) return PickOf(rng, table);
  return table[static_cast<std::size_t>(Pick(rng, static_cast<int>(PlainCount(table))))];
}
std::string TextFrom(Rng& rng, const std::vector<std::string>& table, double odd = 0.25) {
  return !PlainTexts() && Chance(rng, odd) ? PickOf(rng, kOddTexts) : Typed(rng, table);
}

// Records every message box and answers it from the step's random choices.
class JudgeBoxes : public MessageBoxHandler {
public:
  JudgeBoxes() : previous_(std::exchange(GetPlatformServices().messageBoxes, this)) {}
  ~JudgeBoxes() override { GetPlatformServices().messageBoxes = previous_; }
  MbAnswer Show(const MessageBoxRequest& request) override {
    shown.push_back(request.caption + ": " + request.text);
    if (rng == nullptr) return SafeAnswerFor(request.buttons);
    switch (request.buttons) {
      case MbButtons::Ok:
        return MbAnswer::Ok;
      case MbButtons::OkCancel:
        return Chance(*rng, 0.8) ? MbAnswer::Ok : MbAnswer::Cancel;
      case MbButtons::YesNo:
        return Chance(*rng, 0.6) ? MbAnswer::Yes : MbAnswer::No;
      case MbButtons::YesNoCancel:
        return Chance(*rng, 0.1) ? MbAnswer::Cancel : (Chance(*rng, 0.6) ? MbAnswer::Yes : MbAnswer::No);
    }
    return SafeAnswerFor(request.buttons);
  }
  Rng* rng = nullptr;
  std::vector<std::string> shown;

private:
  MessageBoxHandler* previous_;
};

// Answers the modal dialogs as they show, with the scripts queued for the step in turn; a dialog
// nobody expected is cancelled. A script answers false when its OK was refused.
class DialogRobot {
public:
  using Script = std::function<bool(wxDialog&)>;
  DialogRobot() { Arm(); }
  ~DialogRobot() {
    for (auto& t : timers_) t->Stop();
  }
  void Queue(Script s) { scripts_.push_back(std::move(s)); }
  void Clear() {
    scripts_.clear();
    refused = 0;
    unexpected.clear();
  }
  int refused = 0;
  std::vector<std::string> unexpected;

  static void Cancel(wxDialog& d) {
    if (!d.IsModal()) return;
    if (d.FindWindow(kIdCancel) != nullptr)
      Press(&d, kIdCancel);
    else if (d.FindWindow(wxID_CANCEL) != nullptr)
      Press(&d, wxID_CANCEL);
    if (d.IsModal()) d.EndModal(wxID_CANCEL);
  }
  // Presses OK; false when the dialog stays open (the check refused it).
  static bool Ok(wxDialog& d) {
    if (d.FindWindow(kIdOk) != nullptr)
      Press(&d, kIdOk);
    else
      Press(&d, wxID_OK);
    return !d.IsModal();
  }

private:
  // A timer's handler is not entered again while it runs (the toolkit's rule): a script whose
  // dialog opens another one leaves a fresh timer to answer that one.
  void Arm() {
    auto t = std::make_unique<wxTimer>();
    t->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    t->Start(10);
    timers_.push_back(std::move(t));
  }
  void Tick() {
    wxDialog* dialog = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal() && d->IsShown() && !busy_.count(d)) dialog = d;
    if (dialog == nullptr) return;
    busy_.insert(dialog);
    const std::size_t armed = timers_.size();
    Arm();
    Script script;
    if (!scripts_.empty()) {
      script = std::move(scripts_.front());
      scripts_.pop_front();
    }
    if (!script) {
      unexpected.push_back(dialog->GetTitle().utf8_string());
      Cancel(*dialog);
    } else if (!script(*dialog)) {
      ++refused;
      if (dialog->IsModal()) Cancel(*dialog);
    }
    while (timers_.size() > armed) {
      timers_.back()->Stop();
      timers_.pop_back();
    }
    busy_.erase(dialog);
  }

  std::deque<Script> scripts_;
  std::set<wxDialog*> busy_;
  std::vector<std::unique_ptr<wxTimer>> timers_;
};

void SetText(wxWindow& d, int id, const std::string& text) {
  if (auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(id)); edit && edit->IsEnabled())
    edit->SetValue(wxString::FromUTF8(text));
}
std::string GetText(wxWindow& d, int id) {
  auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(id));
  return edit ? edit->GetValue().utf8_string() : std::string();
}
void SetCheck(wxWindow& d, int id, bool on) {
  auto* box = dynamic_cast<wxCheckBox*>(d.FindWindow(id));
  if (box == nullptr || !box->IsEnabled() || box->GetValue() == on) return;
  box->SetValue(on);
  wxCommandEvent e(wxEVT_CHECKBOX, id);
  e.SetEventObject(box);
  e.SetInt(on ? 1 : 0);
  box->GetEventHandler()->ProcessEvent(e);
}
void SetChoice(wxWindow& d, int id, int index) {
  auto* choice = dynamic_cast<wxChoice*>(d.FindWindow(id));
  if (choice == nullptr || !choice->IsEnabled() || choice->GetCount() == 0) return;
  index %= static_cast<int>(choice->GetCount());
  choice->SetSelection(index);
  wxCommandEvent e(wxEVT_CHOICE, id);
  e.SetEventObject(choice);
  e.SetInt(index);
  choice->GetEventHandler()->ProcessEvent(e);
}
// Every enabled choice and check box of the dialog but those named, at random.
void RandomizeOptions(wxWindow& d, Rng& rng, const std::set<int>& skip, double flip = 0.35) {
  std::vector<wxWindow*> all;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    for (wxWindow* c : w->GetChildren()) {
      all.push_back(c);
      walk(c);
    }
  };
  walk(&d);
  for (wxWindow* w : all) {
    if (skip.count(w->GetId())) continue;
    if (auto* choice = dynamic_cast<wxChoice*>(w); choice && Chance(rng, flip))
      SetChoice(d, w->GetId(), Pick(rng, static_cast<int>(choice->GetCount())));
    else if (auto* box = dynamic_cast<wxCheckBox*>(w); box && Chance(rng, flip))
      SetCheck(d, w->GetId(), !box->GetValue());
  }
}

std::string Capital(const std::string& n) {
  std::string s = n;
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

struct Walk {
  ToodApp& app;
  ToodFrame& frame;
  std::string projectPath;
  std::string projectDir;
  JavacClient& javac;
  JudgeBoxes boxes;
  DialogRobot robot;
  WalkOutcome out;
  // Class names the walk typed as types, and names that a rename, move or delete took away: a
  // type still naming one of those is the user's own text.
  std::set<std::string> typedTypes, retired;
  // Names in the odd texts the walk typed as types (see NoteOddType).
  std::set<std::string> oddTypeNames;
  std::string note;  // what the step did, for the log
  // TESSARY_JUDGE_TRACE: each step on the error output as it goes.
  const bool trace_ = std::getenv("TESSARY_JUDGE_TRACE") != nullptr;

  Walk(ToodApp& a, const std::string& path, JavacClient& j)
      : app(a), frame(*a.GetFrame()), projectPath(path),
        projectDir(std::filesystem::path(path).parent_path().string()), javac(j) {}

  TSlate& Slate() { return *frame.GetSlate(); }

  std::vector<CClass*> Classes() {
    std::vector<CClass*> v;
    if (const auto* icons = Slate().GetIcons())
      for (Icon* i : *icons)
        if (auto* c = dynamic_cast<CClass*>(i)) v.push_back(c);
    return v;
  }
  template <class T>
  std::vector<T*> IconsOf() {
    std::vector<T*> v;
    if (const auto* icons = Slate().GetIcons())
      for (Icon* i : *icons)
        if (auto* t = dynamic_cast<T*>(i)) v.push_back(t);
    return v;
  }
  std::vector<ClassDiagramRef*> Diagrams() {
    std::vector<ClassDiagramRef*> v;
    if (ModelRepository* r = frame.GetModelRepository())
      for (DiagramRef* ref : *r->GetDiagrams())
        if (auto* c = dynamic_cast<ClassDiagramRef*>(ref)) v.push_back(c);
    return v;
  }
  // Classes of the diagrams in memory other than the one on show.
  std::vector<CClass*> OtherClasses() {
    std::vector<CClass*> v;
    for (ClassDiagramRef* ref : Diagrams()) {
      ClassDiagram* d = ref->GetClassDiagram();
      if (d == nullptr || d == Slate().GetDiagram()) continue;
      for (Icon* i : *d->GetIcons())
        if (auto* c = dynamic_cast<CClass*>(i)) v.push_back(c);
    }
    return v;
  }

  std::string TypeText(Rng& rng, bool forData) {
    const int roll = Pick(rng, 10);
    if (roll < 5) return PickOf(rng, kPrimitiveTypes);
    if (roll < 7) return PickOf(rng, kLibraryTypes);
    if (roll < 9) {
      std::vector<CClass*> cs = Classes();
      if (!cs.empty()) {
        const std::string n = PickOf(rng, cs)->GetName();
        typedTypes.insert(n);
        return n;
      }
      return "int";
    }
    if (!forData && Chance(rng, 0.5)) return "void";
    if (PlainTexts()) return "long";
    const std::string odd = PickOf(rng, kOddTexts);
    NoteOddType(odd);
    return odd;
  }
  // The names in an odd text typed as a type: one the dialog takes as a Java type names a class or
  // package no step made, which is the user's text (the walk's member types are the model's).
  void NoteOddType(const std::string& text) {
    std::string word;
    for (char ch : text + " ") {
      if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$' || (ch & 0x80)) {
        word += ch;
      } else {
        if (!word.empty()) oddTypeNames.insert(word);
        word.clear();
      }
    }
  }

  // The class dialog: a new class gets a name at once, an existing one sometimes.
  DialogRobot::Script ClassDialogScript(Rng& rng, bool fresh, std::string name = std::string(),
                                        std::string package = std::string(), bool keepLibrary = false) {
    const uint32_t seed = rng();
    return [this, seed, fresh, name, package, keepLibrary](wxDialog& d) {
      Rng r(seed);
      if (dynamic_cast<ClassDialog*>(&d) == nullptr) return DialogRobot::Ok(d);
      if (!name.empty())
        SetText(d, ClassDialog::kIdName, name);
      else if (fresh || Chance(r, 0.3))
        SetText(d, ClassDialog::kIdName, TextFrom(r, kClassNames, 0.2));
      if (!package.empty() || (name.empty() && Chance(r, 0.3)))
        SetText(d, ClassDialog::kIdPackage, package.empty() ? TextFrom(r, kPackages, 0.1) : package);
      if (Chance(r, 0.4)) SetText(d, ClassDialog::kIdDescription, Typed(r, kDescriptions));
      std::set<int> skip = {ClassDialog::kIdKeepBefore, ClassDialog::kIdKeepWithin};
      if (keepLibrary) skip.insert(ClassDialog::kIdLibrary);
      if (!keepLibrary && !fresh && Chance(r, 0.1)) skip.insert(ClassDialog::kIdLibrary);
      RandomizeOptions(d, r, skip, fresh ? 0.2 : 0.3);
      if (auto* t = dynamic_cast<wxCheckBox*>(d.FindWindow(ClassDialog::kIdTemplate)); t && t->GetValue())
        SetText(d, ClassDialog::kIdTemplateParams, TextFrom(r, kTypeParameters, 0.1));
      note += " name=" + GetText(d, ClassDialog::kIdName) + " package=" + GetText(d, ClassDialog::kIdPackage);
      if (auto* library = dynamic_cast<wxCheckBox*>(d.FindWindow(ClassDialog::kIdLibrary)); library && library->GetValue())
        note += " non managed";
      return DialogRobot::Ok(d);
    };
  }

  DialogRobot::Script DataDialogScript(Rng& rng, bool fresh, bool keepNameAndType) {
    const uint32_t seed = rng();
    return [this, seed, fresh, keepNameAndType](wxDialog& d) {
      Rng r(seed);
      if (dynamic_cast<DataDialog*>(&d) == nullptr) return DialogRobot::Ok(d);
      bool retyped = false;
      if (!keepNameAndType) {
        if (fresh || Chance(r, 0.4)) SetText(d, DataDialog::kIdName, TextFrom(r, kMemberNames, 0.15));
        if (fresh || Chance(r, 0.4)) {
          SetText(d, DataDialog::kIdType, TypeText(r, true));
          retyped = true;
        }
      }
      if (retyped || Chance(r, 0.3))
        SetText(d, DataDialog::kIdInitialValue, InitialValueFor(r, GetText(d, DataDialog::kIdType)));
      if (Chance(r, 0.3)) SetText(d, DataDialog::kIdDescription, Typed(r, kDescriptions));
      RandomizeOptions(d, r, {}, 0.3);
      note += " data " + GetText(d, DataDialog::kIdType) + " " + GetText(d, DataDialog::kIdName) + " = " +
              GetText(d, DataDialog::kIdInitialValue);
      return DialogRobot::Ok(d);
    };
  }

  // accessor: a getter or setter the program wrote, whose body is then the user's: the walk keeps
  // its name, result, parameters and instance-ness, which that body relies on.
  DialogRobot::Script MethodDialogScript(Rng& rng, bool fresh, bool accessor = false) {
    const uint32_t seed = rng();
    return [this, seed, fresh, accessor](wxDialog& d) {
      Rng r(seed);
      if (dynamic_cast<MethodDialog*>(&d) == nullptr) return DialogRobot::Ok(d);
      if (!accessor && (fresh || Chance(r, 0.3))) SetText(d, MethodDialog::kIdName, TextFrom(r, kMemberNames, 0.15));
      if (!accessor && (fresh || Chance(r, 0.3))) SetText(d, MethodDialog::kIdType, TypeText(r, false));
      if (!accessor && (fresh || Chance(r, 0.4))) SetText(d, MethodDialog::kIdParameters, Typed(r, kParameters));
      if (Chance(r, 0.3)) SetText(d, MethodDialog::kIdExceptions, Typed(r, kExceptions));
      if (Chance(r, 0.3)) SetText(d, MethodDialog::kIdDescription, Typed(r, kDescriptions));
      RandomizeOptions(d, r, accessor ? std::set<int>{MethodDialog::kIdStatic} : std::set<int>{}, 0.3);
      note += " method " + GetText(d, MethodDialog::kIdType) + " " + GetText(d, MethodDialog::kIdName) + "(" +
              GetText(d, MethodDialog::kIdParameters) + ")";
      return DialogRobot::Ok(d);
    };
  }

  static DialogRobot::Script ChoiceScript(int index) {
    return [index](wxDialog& d) {
      if (auto* c = dynamic_cast<wxSingleChoiceDialog*>(&d)) {
        wxListBox* list = nullptr;
        for (wxWindow* w : d.GetChildren())
          if (auto* l = dynamic_cast<wxListBox*>(w)) list = l;
        if (list != nullptr && list->GetCount() > 0) {
          const int row = index % static_cast<int>(list->GetCount());
          list->SetSelection(row);
          c->SetSelection(row);
        }
      }
      return DialogRobot::Ok(d);
    };
  }

  // Opens the members dialog of cls and runs act on it, then closes it.
  bool WithMembers(CClass& cls, std::function<void(TFeatureDialog&)> act) {
    bool ran = false;
    robot.Queue([&, act](wxDialog& d) {
      auto* members = dynamic_cast<TFeatureDialog*>(&d);
      if (members == nullptr) return DialogRobot::Ok(d);
      ran = true;
      act(*members);
      if (members->IsModal()) Press(members, kIdOk);
      return true;
    });
    cls.HandleCommand(&Slate(), CClass::kCmClassMembers);
    return ran;
  }
  static void SelectRow(TFeatureDialog& d, MemberListSide side, int row) {
    UserOrderedLister* list = d.GetList(side);
    if (list == nullptr) return;
    list->SetSelection(row);
    wxCommandEvent e(wxEVT_LISTBOX, list->GetId());
    e.SetEventObject(list);
    e.SetInt(row);
    list->GetEventHandler()->ProcessEvent(e);
  }

  // Whether a method is named as the program names a field's getter or setter.
  static bool IsAccessor(CClass& cls, const std::string& method) {
    for (Data* d : *cls.GetDataMembers())
      for (const char* p : {"get", "set", "is"})
        if (method == p + Capital(d->GetName())) return true;
    return false;
  }
  static bool HasAccessors(CClass& cls, const std::string& field) {
    for (Function* f : *cls.GetMethods()) {
      const std::string n = f->GetName();
      for (const char* p : {"get", "set", "is"})
        if (n == p + Capital(field)) return true;
    }
    return false;
  }

  // A mouse event of the left button at a slate point, as the slate window gets it.
  void SendMouse(wxEventType type, Point logical, bool down) {
    TSlate& slate = Slate();
    const Point p = slate.ToDevice(logical);
    wxMouseEvent e(type);
    e.SetEventObject(&slate);
    e.SetPosition(wxPoint(p.x, p.y));
    e.m_leftDown = down;
    slate.GetEventHandler()->ProcessEvent(e);
  }
  // A left press on from, moves and a release on to.
  void Drag(Point from, Point to) {
    SendMouse(wxEVT_LEFT_DOWN, from, true);
    for (int i = 1; i <= 4; ++i)
      SendMouse(wxEVT_MOTION, Point{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}, true);
    SendMouse(wxEVT_LEFT_UP, to, false);
  }
  void Click(Point at) {
    SendMouse(wxEVT_LEFT_DOWN, at, true);
    SendMouse(wxEVT_LEFT_UP, at, false);
  }

  // A member row of a class on show: false when the class chosen has none on the side chosen.
  struct MemberChoice {
    CClass* cls = nullptr;
    bool data = false;
    int row = 0;
  };
  bool PickMember(Rng& rng, const std::vector<CClass*>& classes, MemberChoice& m) {
    if (classes.empty()) return false;
    m.cls = PickOf(rng, classes);
    m.data = Chance(rng, 0.5);
    const int rows = static_cast<int>(m.data ? m.cls->GetDataMembers()->size() : m.cls->GetMethods()->size());
    if (rows == 0) return false;
    m.row = Pick(rng, rows);
    return true;
  }

  void Run(const Step& step) {
    Rng rng(step.seed);
    boxes.rng = &rng;
    std::vector<CClass*> classes = Classes();
    auto anyClass = [&]() -> CClass* { return classes.empty() ? nullptr : PickOf(rng, classes); };
    switch (step.kind) {
      case StepKind::NewClass:
      case StepKind::NewInterface:
        robot.Queue(ClassDialogScript(rng, true));
        ChooseMenu(frame, step.kind == StepKind::NewClass ? cmd::NewClass : cmd::NewInterface);
        break;
      case StepKind::ShareClass: {
        std::vector<CClass*> others = OtherClasses();
        if (others.empty()) {
          // The other diagrams come into memory when shown.
          note += " (no other diagram in memory)";
          break;
        }
        CClass* shared = PickOf(rng, others);
        note += " " + shared->GetName();
        robot.Queue(ClassDialogScript(rng, true, shared->GetName(), shared->GetPackage(), true));
        ChooseMenu(frame, cmd::AddUnmanagedClass);
        if (Chance(rng, 0.5))
          if (CClass* icon = Slate().FindClassIcon(shared->GetName()); icon && icon->IsLibraryClass()) {
            note += " then managed";
            robot.Queue([this](wxDialog& d) {
              SetCheck(d, ClassDialog::kIdLibrary, false);
              return DialogRobot::Ok(d);
            });
            icon->HandleCommand(&Slate(), CClass::kCmClassProperties);
          }
        break;
      }
      case StepKind::ClassProperties: {
        CClass* c = anyClass();
        if (c == nullptr) break;
        const std::string name = c->GetName(), package = c->GetPackage();
        note += " of " + name;
        robot.Queue(ClassDialogScript(rng, false));
        c->HandleCommand(&Slate(), CClass::kCmClassProperties);
        if (CClass* still = Slate().FindClassIcon(c->GetName()); still == c &&
                                                                    (c->GetName() != name || c->GetPackage() != package))
          retired.insert(name);
        break;
      }
      case StepKind::NewDataMember:
      case StepKind::NewMethod: {
        CClass* c = anyClass();
        if (c == nullptr) break;
        note += " in " + c->GetName();
        const bool data = step.kind == StepKind::NewDataMember;
        const int kind = Pick(rng, 3);  // a general method, a constructor
        auto dataScript = DataDialogScript(rng, true, false);
        auto methodScript = MethodDialogScript(rng, true);
        WithMembers(*c, [&](TFeatureDialog& d) {
          if (data) {
            robot.Queue(dataScript);
            Press(&d, TFeatureDialog::kIdNewData);
          } else {
            robot.Queue(ChoiceScript(kind == 2 ? 1 : 0));
            robot.Queue(methodScript);
            Press(&d, TFeatureDialog::kIdNewMethod);
          }
        });
        break;
      }
      case StepKind::EditMember: {
        MemberChoice m;
        if (!PickMember(rng, classes, m)) break;
        CClass* c = m.cls;
        const bool data = m.data;
        const int row = m.row;
        bool keep = false;
        if (data) {
          Data* member = (*c->GetDataMembers())[static_cast<std::size_t>(row)];
          keep = HasAccessors(*c, member->GetName());
        } else {
          keep = IsAccessor(*c, (*c->GetMethods())[static_cast<std::size_t>(row)]->GetName());
        }
        note += std::string(" ") + (data ? "data" : "method") + " row " + std::to_string(row) + " of " + c->GetName();
        auto script = data ? DataDialogScript(rng, false, keep) : MethodDialogScript(rng, false, keep);
        WithMembers(*c, [&](TFeatureDialog& d) {
          SelectRow(d, data ? MemberListSide::DataMembers : MemberListSide::Methods, row);
          robot.Queue(script);
          Press(&d, data ? TFeatureDialog::kIdDataProperties : TFeatureDialog::kIdMethodProperties);
        });
        break;
      }
      case StepKind::CutMember:
      case StepKind::CopyPasteMember: {
        MemberChoice m;
        if (!PickMember(rng, classes, m)) break;
        CClass* c = m.cls;
        const bool data = m.data;
        const int row = m.row;
        bool cut = step.kind == StepKind::CutMember || Chance(rng, 0.3);
        // Accessors are the user's methods, their bodies naming the field: the walk takes neither
        // the field from under them nor them away from it.
        if (data ? HasAccessors(*c, (*c->GetDataMembers())[static_cast<std::size_t>(row)]->GetName())
                 : IsAccessor(*c, (*c->GetMethods())[static_cast<std::size_t>(row)]->GetName())) {
          if (!data || step.kind == StepKind::CutMember) {
            note += " (an accessor or its field: left)";
            break;
          }
          cut = false;
        }
        note += std::string(cut ? " cut " : " copy ") + (data ? "data" : "method") + " row " + std::to_string(row) +
                " of " + c->GetName();
        WithMembers(*c, [&](TFeatureDialog& d) {
          SelectRow(d, data ? MemberListSide::DataMembers : MemberListSide::Methods, row);
          if (cut)
            Press(&d, data ? TFeatureDialog::kIdCutData : TFeatureDialog::kIdCutMethod);
          else
            Press(&d, data ? TFeatureDialog::kIdCopyData : TFeatureDialog::kIdCopyMethod);
        });
        if (step.kind == StepKind::CutMember) break;
        // Into another class of this diagram or, after a switch, of another.
        std::vector<CClass*> now = Classes();
        if (now.empty()) break;
        CClass* into = PickOf(rng, now);
        note += " paste into " + into->GetName();
        WithMembers(*into, [&](TFeatureDialog& d) {
          Press(&d, data ? TFeatureDialog::kIdPasteData : TFeatureDialog::kIdPasteMethods);
        });
        break;
      }
      case StepKind::Convert: {
        CClass* c = anyClass();
        if (c == nullptr) break;
        note += " " + c->GetName();
        c->HandleCommand(&Slate(), c->IsInterface() ? CClass::kCmConvertToClass : CClass::kCmConvertToInterface);
        break;
      }
      case StepKind::Link: {
        if (classes.size() < 2) break;
        CClass* from = PickOf(rng, classes);
        CClass* to = PickOf(rng, classes);
        if (from == to) break;
        note += " " + from->GetName() + " -> " + to->GetName();
        robot.Queue(ChoiceScript(Pick(rng, 16)));
        const Rect a = from->RectValue(), b = to->RectValue();
        GetSelection().ClearSelection();
        Drag(Point{(a.left + a.right) / 2, a.top + 8}, Point{(b.left + b.right) / 2, (b.top + b.bottom) / 2 + 10});
        GetSelection().ClearSelection();
        break;
      }
      case StepKind::EndProperties: {
        std::vector<AssociationChain*> links = IconsOf<AssociationChain>();
        if (links.empty()) break;
        AssociationChain* link = PickOf(rng, links);
        CardinalityAnchor* end = link->GetAnchor(Pick(rng, 2));
        if (end == nullptr) break;
        const uint32_t seed = rng();
        robot.Queue([this, seed](wxDialog& d) {
          Rng r(seed);
          if (Chance(r, 0.5)) SetText(d, ReferenceDetails::kIdRole, TextFrom(r, kMemberNames, 0.2));
          if (Chance(r, 0.3)) {
            robot.Queue([seed](wxDialog& options) {
              Rng o(seed + 1);
              RandomizeOptions(options, o, {}, 0.4);
              return DialogRobot::Ok(options);
            });
            Press(&d, ReferenceDetails::kIdCodeGeneration);
          }
          RandomizeOptions(d, r, {}, 0.4);
          note += " role=" + GetText(d, ReferenceDetails::kIdRole);
          return DialogRobot::Ok(d);
        });
        end->HandleCommand(&Slate(), kCmEndProperties);
        break;
      }
      case StepKind::DeleteLink: {
        std::vector<LinkChain*> links = IconsOf<LinkChain>();
        if (links.empty()) break;
        LinkChain* link = PickOf(rng, links);
        link->HandleCommand(&Slate(), kCmLinkDelete);
        break;
      }
      case StepKind::DeleteClass: {
        CClass* c = anyClass();
        if (c == nullptr) break;
        const std::string name = c->GetName();
        note += " " + name;
        const Rect r = c->RectValue();
        std::set<std::string> before;
        for (CClass* k : classes) before.insert(k->GetName());
        GetSelection().ClearSelection();
        Click(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        ChooseMenu(frame, cmd::Delete);
        // The click may have taken another class that lies over this one: whichever went is retired.
        for (const std::string& gone : before)
          if (Slate().FindClassIcon(gone) == nullptr) retired.insert(gone);
        GetSelection().ClearSelection();
        break;
      }
      case StepKind::Injector: {
        CClass* c = anyClass();
        if (c == nullptr) break;
        const int commands[] = {CClass::kCmInjectorNone, CClass::kCmInjectorTxnProxy, CClass::kCmInjectorCustomProxy,
                                CClass::kCmInjectorLogger, CClass::kCmInjectorProperties};
        const int command = commands[Pick(rng, 5)];
        note += " " + std::to_string(command) + " on " + c->GetName();
        const uint32_t seed = rng();
        robot.Queue([seed](wxDialog& d) {
          Rng r(seed);
          RandomizeOptions(d, r, {}, 0.4);
          return DialogRobot::Ok(d);
        });
        c->HandleCommand(&Slate(), command);
        break;
      }
      case StepKind::DiagramProperties: {
        const uint32_t seed = rng();
        robot.Queue([this, seed](wxDialog& d) {
          Rng r(seed);
          if (Chance(r, 0.7)) SetText(d, TDiagramPropertiesDialog::kIdName, Typed(r, kDiagramNames));
          if (Chance(r, 0.5)) SetText(d, TDiagramPropertiesDialog::kIdDescription, Typed(r, kDescriptions));
          if (Chance(r, 0.4)) SetText(d, TDiagramPropertiesDialog::kIdAnalyst, Typed(r, kDescriptions));
          if (Chance(r, 0.3)) SetText(d, TDiagramPropertiesDialog::kIdNotes, Typed(r, kDescriptions));
          if (Chance(r, 0.2)) SetText(d, TDiagramPropertiesDialog::kIdPackage, TextFrom(r, kPackages, 0.1));
          note += " name=" + GetText(d, TDiagramPropertiesDialog::kIdName);
          return DialogRobot::Ok(d);
        });
        ChooseMenu(frame, cmd::DiagramProperties);
        break;
      }
      case StepKind::SwitchDiagram: {
        std::vector<ClassDiagramRef*> refs = Diagrams();
        if (refs.empty()) break;
        ClassDiagramRef* ref = PickOf(rng, refs);
        note += " " + ref->GetFileName();
        frame.GetController()->SetCurrentDiagram(ref, true);
        RemoveNewDiagramHint(Slate());
        break;
      }
      case StepKind::PersistenceOptions: {
        const uint32_t seed = rng();
        robot.Queue([seed](wxDialog& d) {
          Rng r(seed);
          RandomizeOptions(d, r, {}, 0.5);
          return DialogRobot::Ok(d);
        });
        ChooseMenu(frame, cmd::PersistenceOptions);
        break;
      }
      case StepKind::ImportFile: {
        // A file the project wrote for a class this diagram does not show, read back in through an
        // import specification, as a user brings a class of another diagram over.
        std::vector<std::string> candidates;
        for (const std::string& f : JavaFiles()) {
          const std::filesystem::path path(f);
          // A destination names a package folder: the default package has none.
          if (f.rfind(projectDir + "/", 0) != 0 || path.parent_path() == projectDir) continue;
          if (Slate().FindClassIcon(path.stem().string()) == nullptr) candidates.push_back(f);
        }
        if (candidates.empty()) break;
        const std::filesystem::path file(PickOf(rng, candidates));
        const std::string name = file.stem().string();
        const std::string package =
            std::filesystem::relative(file.parent_path(), projectDir).generic_string();
        const std::string source =
            std::filesystem::path(projectDir).parent_path().string() + "/import-" + std::to_string(step.seed);
        std::filesystem::create_directories(source);
        std::filesystem::copy_file(file, source + "/" + name + ".java",
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string spec = source + "/run.imp";
        std::ofstream(spec) << name << " " << source << " " << package << " UTO\n";
        note += " " + name + " into " + package;
        frame.DialogHooks().chooseImportSpec = [spec](bool save) { return save ? std::string() : spec; };
        ChooseMenu(frame, cmd::ImportUsingSpec);
        frame.DialogHooks().chooseImportSpec = nullptr;
        break;
      }
      case StepKind::Resynchronize:
        ChooseMenu(frame, Chance(rng, 0.5) ? cmd::ResyncAll : cmd::ResyncProject);
        break;
      case StepKind::SaveReopen: {
        ChooseMenu(frame, cmd::SaveProject);
        if (Chance(rng, 0.5)) {
          note += " and reopen";
          frame.DialogHooks().chooseProjectFile = [this](bool, const std::string&) { return projectPath; };
          ChooseMenu(frame, cmd::OpenProject);
          frame.DialogHooks().chooseProjectFile = nullptr;
          if (frame.GetSlate() != nullptr) RemoveNewDiagramHint(Slate());
        }
        break;
      }
      case StepKind::kCount:
        break;
    }
    boxes.rng = nullptr;
  }

  // Whether a name is one Java takes for a type or a package part (roughly: letters, digits, _ and
  // $, not a digit first, no keyword): the others cannot be stood in for.
  // A name Java takes as written: for a type, also none of the words it keeps from naming types
  // (a package may be named var, yield, record, sealed or permits).
  static bool PlainJavaName(const std::string& n, bool type = true) {
    static const std::set<std::string> typeWords = {"var", "yield", "record", "sealed", "permits"};
    if (!type && typeWords.count(n) != 0) return true;
    static const std::set<std::string> keywords = {
        "abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
        "default", "do", "double", "else", "enum", "extends", "final", "finally", "float", "for", "goto", "if",
        "implements", "import", "instanceof", "int", "interface", "long", "native", "new", "package", "private",
        "protected", "public", "return", "short", "static", "strictfp", "super", "switch", "synchronized", "this",
        "throw", "throws", "transient", "try", "void", "volatile", "while", "true", "false", "null", "_", "var",
        "record", "yield", "sealed", "permits"};
    if (n.empty() || keywords.count(n) || (n[0] >= '0' && n[0] <= '9')) return false;
    for (unsigned char c : n)
      if (!(std::isalnum(c) || c == '_' || c == '$' || c >= 0x80)) return false;
    // Identifier-ignorable and look-alike characters: left to javac in the project's own files.
    return n.find("\xC2\xAD") == std::string::npos && n.find("\xE2\x80") == std::string::npos;
  }

  // A class the project does not manage stands for one of the user's libraries (its file is not
  // the tool's to write): javac gets an empty class or interface of its name in its package, as
  // the user's class path would give the real one.
  struct KnownClass {
    std::string package, name, templateParameters;
    bool library = false, interface = false, generic = false;
  };
  // The classes of each diagram as last seen in memory: a diagram that a reopen left unread still
  // holds them in its file.
  std::map<std::string, std::vector<KnownClass>> knownClasses;

  static KnownClass Known(const CClass& c) {
    KnownClass k{c.GetPackage(), c.GetName(), c.GetTemplateParameters(), c.IsLibraryClass(), c.IsInterface(),
                 c.IsTemplate()};
    std::replace(k.package.begin(), k.package.end(), '/', '.');
    std::replace(k.package.begin(), k.package.end(), '\\', '.');
    return k;
  }

  // The classes of every diagram of the project: those in memory, and the last seen of the others.
  std::vector<KnownClass> AllClasses() {
    std::vector<KnownClass> all;
    for (CClass* c : Classes()) all.push_back(Known(*c));
    for (ClassDiagramRef* ref : Diagrams()) {
      std::vector<KnownClass>& known = knownClasses[ref->GetName()];
      if (ClassDiagram* d = ref->GetClassDiagram()) {
        known.clear();
        for (Icon* i : *d->GetIcons())
          if (auto* c = dynamic_cast<CClass*>(i)) known.push_back(Known(*c));
        if (d == Slate().GetDiagram()) continue;
      }
      all.insert(all.end(), known.begin(), known.end());
    }
    return all;
  }

  std::vector<std::string> LibraryStandIns() {
    std::vector<std::string> files;
    std::set<std::pair<std::string, std::string>> managed;
    std::map<std::pair<std::string, std::string>, KnownClass> unmanaged;
    for (const KnownClass& c : AllClasses()) {
      const auto key = std::make_pair(c.package, c.name);
      if (c.library)
        unmanaged[key] = c;
      else
        managed.insert(key);
    }
    const std::string root = std::filesystem::path(projectDir).parent_path().string() + "/library-stand-ins";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    for (const auto& [key, c] : unmanaged) {
      if (managed.count(key) || !PlainJavaName(key.second)) continue;
      std::string dir = root;
      bool plain = true;
      std::stringstream parts(key.first);
      std::string part;
      while (std::getline(parts, part, '.')) {
        if (part.empty()) continue;
        plain = plain && PlainJavaName(part, false);
        dir += "/" + part;
      }
      if (!plain) continue;
      // A class made non managed keeps the file it had: that file is what javac sees of it.
      std::string own = projectDir + "/";
      for (char ch : key.first) own += ch == '.' ? '/' : ch;
      if (!key.first.empty()) own += "/";
      if (std::filesystem::exists(own + key.second + ".java", ec)) continue;
      std::filesystem::create_directories(dir, ec);
      const std::string file = dir + "/" + key.second + ".java";
      std::ofstream stub(file, std::ios::binary);
      if (!key.first.empty()) stub << "package " << key.first << ";\n";
      stub << "public " << (c.interface ? "interface " : "class ") << key.second;
      if (c.generic && !c.templateParameters.empty()) stub << "<" << c.templateParameters << ">";
      stub << " {}\n";
      files.push_back(file);
    }
    return files;
  }

  // The project's Java files, in a stable order, and the libraries a user's class path would hold:
  // the one the logging injector's code uses, and the classes the project does not manage.
  std::vector<std::string> JavaFiles() {
    std::vector<std::string> files;
    if (!HasProjectJava()) return files;
    files.push_back(std::string(TESSARY_TEST_DATA) + "/library/org/apache/log4j/Logger.java");
    for (const std::string& f : LibraryStandIns()) files.push_back(f);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(projectDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".java") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
  }

  bool HasProjectJava() {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(projectDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".java") return true;
    return false;
  }

  // Whether javac's error is the user's own text: a type the walk typed that a later step
  // renamed, moved or deleted.
  bool Excused(const std::string& error) {
    // A proxy injector delegates to the class of the association its user names "impl" (as the
    // injector's description asks): without one its calls name nothing.
    if (error.find("symbol:   variable impl") != std::string::npos) return true;
    // A blank final field is the constructors' to assign, in bodies the walk does not write.
    if (error.find("might not have been initialized") != std::string::npos) return true;
    static const std::regex package("package ([^ |]+) does not exist");
    static const std::regex symbol("cannot find symbol.*symbol: +class ([^ |]+)");
    std::smatch m;
    if (std::regex_search(error, m, package)) {
      if (oddTypeNames.count(std::string(m[1]).substr(0, std::string(m[1]).find('.'))) != 0) return true;
      // The import of a class that a later step took away, whose package went with it: a typed
      // one, or any in a file no icon manages any more.
      std::string name = ImportedClassAt(error);
      // Named with its package in the code (a role's class that shares its simple name), in a
      // file no icon manages any more: the user's to follow, as an import there is.
      if (name.empty()) {
        name = QualifiedClassAt(error, m[1]);
        return !name.empty() && retired.count(name) != 0 &&
               !ManagedFile(error.substr(0, error.find(".java:") + 5));
      }
      if (retired.count(name) == 0) return false;
      if (!ManagedFile(error.substr(0, error.find(".java:") + 5))) return true;
      return typedTypes.count(name) != 0 && !ModelHasClass(name);
    }
    if (!std::regex_search(error, m, symbol)) return false;
    const std::string name = m[1];
    if (oddTypeNames.count(name) != 0 && !ModelHasClass(name)) return true;
    // The file of a class no icon manages any more is the user's: a class it names that a later
    // step renamed, moved or deleted is the user's to follow there.
    if (retired.count(name) != 0 && !ManagedFile(error.substr(0, error.find(".java:") + 5))) return true;
    return typedTypes.count(name) != 0 && retired.count(name) != 0;
  }

  // The line javac's error points at ("path:line: ..."), or nothing.
  static std::string LineAt(const std::string& error) {
    static const std::regex where("^(.+\\.java):([0-9]+): ");
    std::smatch m;
    if (!std::regex_search(error, m, where)) return {};
    std::ifstream in(std::string(m[1]), std::ios::binary);
    std::string line;
    for (int n = std::stoi(m[2]); n > 0 && std::getline(in, line); --n) {
    }
    return line;
  }

  // The simple name a single-type import names on the line javac's error points at ("path:line: ..."),
  // or nothing when that line is no such import.
  static std::string ImportedClassAt(const std::string& error) {
    const std::string line = LineAt(error);
    static const std::regex import("^\\s*import\\s+[^;*]*\\.([^.;\\s]+)\\s*;");
    std::smatch i;
    return std::regex_search(line, i, import) ? std::string(i[1]) : std::string();
  }

  // The simple name of the class that the line javac's error points at names with that package
  // ("path:line: ..."), or nothing.
  static std::string QualifiedClassAt(const std::string& error, const std::string& package) {
    const std::string line = LineAt(error);
    const std::size_t at = line.find(package + ".");
    if (at == std::string::npos) return {};
    std::size_t end = at + package.size() + 1, start = end;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_' ||
                                 line[end] == '$' || static_cast<unsigned char>(line[end]) >= 0x80))
      ++end;
    return line.substr(start, end - start);
  }

  // Whether a class icon in memory manages the project's file at path.
  bool ManagedFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path relative = std::filesystem::relative(path, projectDir, ec);
    if (ec || relative.empty() || *relative.begin() == "..") return true;
    std::string package = relative.parent_path().generic_string();
    std::replace(package.begin(), package.end(), '/', '.');
    std::vector<CClass*> all = Classes();
    for (CClass* c : OtherClasses()) all.push_back(c);
    for (CClass* c : all) {
      std::string p = c->GetPackage();
      std::replace(p.begin(), p.end(), '/', '.');
      std::replace(p.begin(), p.end(), '\\', '.');
      if (!c->IsLibraryClass() && c->GetName() == relative.stem().string() && p == package) return true;
    }
    return false;
  }

  bool ModelHasClass(const std::string& name) {
    std::vector<CClass*> all = Classes();
    for (CClass* c : OtherClasses()) all.push_back(c);
    return std::any_of(all.begin(), all.end(), [&](CClass* c) { return c->GetName() == name; });
  }

  void Go(const std::vector<Step>& steps) {
    if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
    if (frame.GetSlate() == nullptr || frame.GetModelRepository() == nullptr) {
      out.trouble = "no project open";
      return;
    }
    RemoveNewDiagramHint(Slate());
    // The fixture's classes get their files as the program writes them, before the first step.
    ChooseMenu(frame, cmd::ResyncProject);
    boxes.shown.clear();
    if (std::vector<std::string> errors; !javac.Compile(JavaFiles(), errors) || !errors.empty()) {
      out.trouble = "the project does not compile before the first step: " + (errors.empty() ? "" : errors.front());
      return;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
      robot.Clear();
      boxes.shown.clear();
      note.clear();
      if (trace_) std::fprintf(stderr, "judge: step %zu %s\n", i, StepName(steps[i].kind));
      Run(steps[i]);
      PumpEvents(20);
      ++out.stepsRun;
      const bool accepted = robot.refused == 0;
      if (accepted) ++out.accepted;
      std::string line = std::to_string(i) + " " + StepName(steps[i].kind) + ":" + note;
      if (!accepted) line += " [refused]";
      for (const std::string& b : boxes.shown) line += " {" + b.substr(0, 160) + "}";
      for (const std::string& u : robot.unexpected) line += " (dialog " + u + " cancelled)";
      std::replace(line.begin(), line.end(), '\n', ' ');
      std::replace(line.begin(), line.end(), '\r', ' ');
      out.log.push_back(line);
      if (trace_) std::fprintf(stderr, "judge: %s\n", line.c_str());
      // The Java as the step left it, and, after a step the program accepted, as the program's own
      // regeneration of the whole project writes it.
      if (!Judged(i, "")) return;
      if (!accepted) continue;
      ChooseMenu(frame, cmd::ResyncProject);
      if (!Judged(i, " (after the project's regeneration)")) return;
    }
  }

  // Compiles the project's Java; false when the walk ends here (javac refused it, or did not
  // answer).
  bool Judged(std::size_t step, const std::string& when) {
    const std::vector<std::string> files = JavaFiles();
    if (files.empty()) return true;
    std::vector<std::string> errors;
    ++out.javacRuns;
    if (!javac.Compile(files, errors)) {
      out.trouble = "the compiler did not answer";
      return false;
    }
    std::vector<std::string> real;
    for (const std::string& e : errors)
      if (!Excused(e)) real.push_back(e);
    if (real.empty()) return true;
    out.failedStep = static_cast<int>(step);
    out.firstError = real.front();
    out.log.push_back("javac refused it" + when);
    for (const std::string& e : real) out.errors += e + "\n";
    out.errors += "--- the files:\n";
    for (const std::string& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      out.errors += "=== " + f + "\n" + text.str() + "\n";
    }
    return false;
  }
};

}  // namespace

const char* StepName(StepKind kind) {
  static const char* names[] = {"NewClass",      "NewInterface", "ShareClass", "ClassProperties", "NewDataMember",
                                "NewMethod",     "EditMember",   "CutMember",  "CopyPasteMember", "Convert",
                                "Link",          "EndProperties", "DeleteLink", "DeleteClass",    "Injector",
                                "DiagramProperties", "SwitchDiagram", "PersistenceOptions", "ImportFile", "Resynchronize", "SaveReopen"};
  const int i = static_cast<int>(kind);
  return i >= 0 && i < static_cast<int>(StepKind::kCount) ? names[i] : "?";
}

std::string DescribeSteps(const std::vector<Step>& steps) {
  std::string s;
  for (const Step& step : steps) s += std::string(StepName(step.kind)) + "/" + std::to_string(step.seed) + " ";
  return s;
}

std::vector<Step> ParseSteps(const std::string& text) {
  std::vector<Step> steps;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    const std::size_t slash = item.find('/');
    if (slash == std::string::npos) continue;
    for (int k = 0; k < static_cast<int>(StepKind::kCount); ++k)
      if (item.compare(0, slash, StepName(static_cast<StepKind>(k))) == 0)
        steps.push_back(Step{static_cast<StepKind>(k), static_cast<uint32_t>(std::stoul(item.substr(slash + 1)))});
  }
  return steps;
}

std::vector<Step> MakeSteps(uint64_t seed, int count) {
  // How often each step comes: members and classes most, the heavy ones less.
  static const int weights[] = {6, 3, 4, 6, 8, 8, 5, 2, 3, 3, 6, 3, 2, 2, 2, 2, 4, 2, 2, 2, 2};
  static_assert(sizeof weights / sizeof weights[0] == static_cast<int>(StepKind::kCount));
  std::mt19937_64 rng(seed);
  std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
  std::vector<Step> steps;
  for (int i = 0; i < count; ++i)
    steps.push_back(Step{static_cast<StepKind>(pick(rng)), static_cast<uint32_t>(rng())});
  return steps;
}

WalkOutcome RunWalk(ToodApp& app, const std::string& projectPath, const std::vector<Step>& steps, JavacClient& javac) {
  Walk walk(app, projectPath, javac);
  walk.Go(steps);
  return walk.out;
}

namespace {
std::string Escape(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '\\')
      o += "\\\\";
    else if (c == '\n')
      o += "\\n";
    else
      o += c;
  }
  return o;
}
std::string Unescape(const std::string& s) {
  std::string o;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      ++i;
      o += s[i] == 'n' ? '\n' : s[i];
    } else {
      o += s[i];
    }
  }
  return o;
}
}  // namespace

std::string EncodeOutcome(const WalkOutcome& o) {
  std::string s = std::to_string(o.stepsRun) + " " + std::to_string(o.accepted) + " " + std::to_string(o.javacRuns) +
                  " " + std::to_string(o.failedStep) + "\n";
  s += Escape(o.firstError) + "\n" + Escape(o.errors) + "\n" + Escape(o.trouble) + "\n";
  for (const std::string& l : o.log) s += Escape(l) + "\n";
  return s;
}

WalkOutcome DecodeOutcome(const std::string& text) {
  WalkOutcome o;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) {
    o.trouble = "no outcome";
    return o;
  }
  std::istringstream head(line);
  head >> o.stepsRun >> o.accepted >> o.javacRuns >> o.failedStep;
  std::getline(in, line);
  o.firstError = Unescape(line);
  std::getline(in, line);
  o.errors = Unescape(line);
  std::getline(in, line);
  o.trouble = Unescape(line);
  while (std::getline(in, line)) o.log.push_back(Unescape(line));
  return o;
}

std::string ClassifyError(const std::string& e) {
  auto has = [&](const char* t) { return e.find(t) != std::string::npos; };
  if (has("class, interface, enum, or record expected") || has("unclosed comment") || has("illegal unicode escape") ||
      has("illegal character") || has("unclosed string") || has("unclosed character"))
    return "typed text (item 2)";
  if (has("symbol: variable") || has("symbol:   variable") || has("should be declared in a file named") ||
      has("duplicate class"))
    return "one file per class (item 4)";
  if (has("cannot find symbol") || has("does not exist")) return "imports (item 3)";
  if (has("modifier") || has("missing method body") || has("abstract") || has("interface") ||
      has("invalid method declaration") || has("cannot inherit") || has("expected") || has("cyclic inheritance") ||
      has("final") || has("missing return statement") || has("already defined") || has("keyword") ||
      has("not initialized") || has("cannot be referenced from a static context"))
    return "declaration rules (item 1)";
  return "other";
}
