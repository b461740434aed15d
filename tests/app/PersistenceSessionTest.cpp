// Persistence code as a user gets it on the running program: a target chosen in the real
// Persistence Options dialog, every class written again from the menu, the manifest made from
// the menu; what results compiles with javac and parses as XML.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/PersistenceOptionsDialog.h"
#include "app/dialogs/model/PersistenceOptionsModel.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

// Chooses a menu item as a click on it does.
void ChooseMenu(ToodFrame& frame, int id) {
  frame.DoMenuUpdates();
  wxMenuItem* item = frame.GetMenuBar()->FindItem(id);
  if (item != nullptr && item->GetMenu() != nullptr) item->GetMenu()->SendEvent(id, -1);
}

wxDialog* ShownModalDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog != nullptr && dialog->IsModal() && dialog->IsShown())
      return dialog;
  return nullptr;
}

// Timers still waiting when the scenario ends are held here, so that none is lost.
std::set<wxTimer*>& WaitingTimers() {
  static std::set<wxTimer*> timers;
  return timers;
}

void Retire(wxTimer* timer) {
  timer->Stop();
  wxTheApp->CallAfter([timer] {
    WaitingTimers().erase(timer);
    delete timer;
  });
}

// Runs script on the first modal dialog shown within the time limit (the caller then starts
// whatever shows it).
void WhenModalShows(const std::function<void(wxDialog&)>& script, int limitMs = 20000) {
  auto* timer = new wxTimer;
  WaitingTimers().insert(timer);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  timer->Bind(wxEVT_TIMER, [timer, script, end](wxTimerEvent&) {
    if (wxDialog* dialog = ShownModalDialog()) {
      const std::function<void(wxDialog&)> run = script;
      Retire(timer);
      run(*dialog);
    } else if (std::chrono::steady_clock::now() > end) {
      Retire(timer);
    }
  });
  timer->Start(50);
}

void Press(wxWindow* dialog, int id) {
  wxWindow* control = dialog->FindWindow(id);
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(control);
  (control != nullptr ? control : dialog)->GetEventHandler()->ProcessEvent(event);
}

// Persistence Options from the menu: the target's radio button picked, the metadata scope
// chosen (-1 leaves it), OK.
void ChooseTarget(ToodFrame& frame, int targetId, int scope, Failures& f) {
  bool picked = false;
  WhenModalShows([&](wxDialog& dialog) {
    auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(targetId));
    picked = radio != nullptr;
    if (radio) radio->SetValue(true);
    if (auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(TPersistenceOptionsDialog::kIdScope));
        list != nullptr && scope >= 0)
      list->SetSelection(scope);
    Press(&dialog, kIdOk);
    if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
  });
  ChooseMenu(frame, cmd::PersistenceOptions);
  SCENARIO_CHECK(f, picked);
}

// The shop's classes, all persistent, in package com.acme.shop as the class dialog keeps it:
// Account declares its own id, a constant and a shared counter; Invoice has no id of its own;
// Priced is an interface.
void AddShopClasses(TSlate& slate) {
  auto add = [&slate](const char* name, int32_t left) {
    auto* cls = new CClass(&slate, name, Rect{left, 300, left + 250, 400});
    cls->SetPackage("com\\acme\\shop");
    cls->SetPersistent(true);
    slate.AddIcon(cls);
    return cls;
  };
  CClass* account = add("Account", 30);
  account->AddDataMember(new Data(account, "long", "id", "", false, false, kAccessPrivate, ""));
  account->AddDataMember(new Data(account, "int", "MAX_LINES", "", true, true, kAccessPublic, "10"));
  account->AddDataMember(new Data(account, "int", "opened", "", true, false, kAccessPrivate, "0"));
  account->AddDataMember(new Data(account, "int", "count", "", false, false, kAccessPrivate, "0"));
  CClass* invoice = add("Invoice", 330);
  invoice->AddDataMember(new Data(invoice, "int", "total", "", false, false, kAccessPrivate, "0"));
  CClass* priced = add("Priced", 630);
  priced->SetFlags(priced->GetFlags() | kClassFlagInterface);
}

bool ParsesAsXml(const std::string& text, bool fragment) {
  if (fragment) {
    xmlNodePtr list = nullptr;
    const int rc = xmlParseBalancedChunkMemory(nullptr, nullptr, nullptr, 0,
                                               reinterpret_cast<const xmlChar*>(text.c_str()), &list);
    xmlFreeNodeList(list);
    return rc == 0;
  }
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "mapping.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(doc);
  return doc != nullptr;
}

// javac over the files, classes into outDir; the exit status (-1 when javac could not be run).
int Javac(const std::vector<std::string>& files, const std::string& outDir) {
  std::vector<std::string> args = {"javac", "-nowarn", "-d", outDir};
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "javac", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

// Every mapping resource the manifest names, relative to the project directory.
std::vector<std::string> Resources(const std::string& manifest) {
  std::vector<std::string> named;
  const std::string key = "resource=\"";
  for (std::size_t at = 0; (at = manifest.find(key, at)) != std::string::npos;) {
    at += key.size();
    named.push_back(manifest.substr(at, manifest.find('"', at) - at));
  }
  return named;
}

void ExpectScenarioPassed(const ScenarioResult& r) {
  EXPECT_TRUE(r.finished) << "the program did not finish in time";
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

const char* const kShop = "/com/acme/shop/";

}  // namespace

// Hibernate: a class with its own id keeps it as its identifier (one id in the Java file and in
// the mapping), no static member is mapped, and the manifest names only mapping files that were
// written (none for the interface).
TEST(PersistenceSessionTest, HibernateFromTheMenuCompilesAndNamesOnlyWrittenMappingFiles) {
  const std::string dir = MakeTestDirectory("persisthibernate");
  const std::string config = dir + "/config";
  const std::string work = dir + "/work";
  const std::string project = BuildFixtureProject(work, config, {{"shop.qdm", "Shop", 0}}, "shop.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        SCENARIO_CHECK(f, frame->HasProject() && slate->GetDiagram() != nullptr);
        if (!frame->HasProject() || slate->GetDiagram() == nullptr) return;
        ChooseTarget(*frame, PersistenceTargetChoice::kIdHibernate, -1, f);
        AddShopClasses(*slate);
        ChooseMenu(*frame, cmd::ResyncAll);
        SCENARIO_CHECK(f, g_boxes->Count() >= 1 && g_boxes->Last().text == "Generation Complete");
        g_boxes->Clear();
        ChooseMenu(*frame, cmd::PersistenceManifest);
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "Persistence Manifest");
      },
      InstallRecorder, 90);
  ExpectScenarioPassed(r);

  const std::string account = FileBytes(work + kShop + "Account.java");
  EXPECT_EQ(account.find("private Long id;"), std::string::npos) << account;
  EXPECT_NE(account.find("private Integer opLckVersion;"), std::string::npos) << account;
  EXPECT_NE(FileBytes(work + kShop + "Invoice.java").find("private Long id;"), std::string::npos);
  std::vector<std::string> sources;
  for (const char* name : {"Account", "Invoice", "Priced"}) sources.push_back(work + kShop + name + ".java");
  EXPECT_EQ(Javac(sources, dir + "/classes"), 0);

  const std::string mapping = FileBytes(work + kShop + "Account.hbm.xml");
  EXPECT_TRUE(ParsesAsXml(mapping, false)) << mapping;
  EXPECT_EQ(Count(mapping, "name=\"id\""), 1u) << mapping;
  EXPECT_NE(mapping.find("<id name=\"id\" column=\"AccountId\">"), std::string::npos) << mapping;
  EXPECT_NE(mapping.find("<property name=\"count\"/>"), std::string::npos) << mapping;
  EXPECT_EQ(mapping.find("MAX_LINES"), std::string::npos) << mapping;
  EXPECT_EQ(mapping.find("opened"), std::string::npos) << mapping;
  EXPECT_TRUE(ParsesAsXml(FileBytes(work + kShop + "Invoice.hbm.xml"), false));

  const std::string manifest = FileBytes(work + "/shop.hibernate_manifest.xml");
  EXPECT_TRUE(ParsesAsXml(manifest, true)) << manifest;
  const std::vector<std::string> named = Resources(manifest);
  EXPECT_EQ(named, (std::vector<std::string>{"com/acme/shop/Account.hbm.xml", "com/acme/shop/Invoice.hbm.xml"}))
      << manifest;
  for (const std::string& resource : named) EXPECT_TRUE(std::filesystem::exists(work + "/" + resource)) << resource;
  std::filesystem::remove_all(dir);
}

// JDO, one metadata file per class: no static member is a field, and the manifest names no
// file for the interface.
TEST(PersistenceSessionTest, JdoFromTheMenuMapsNoStaticMemberAndNamesOnlyWrittenFiles) {
  const std::string dir = MakeTestDirectory("persistjdo");
  const std::string config = dir + "/config";
  const std::string work = dir + "/work";
  const std::string project = BuildFixtureProject(work, config, {{"shop.qdm", "Shop", 0}}, "shop.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        SCENARIO_CHECK(f, frame->HasProject() && slate->GetDiagram() != nullptr);
        if (!frame->HasProject() || slate->GetDiagram() == nullptr) return;
        ChooseTarget(*frame, PersistenceTargetChoice::kIdJdo, 0, f);
        AddShopClasses(*slate);
        ChooseMenu(*frame, cmd::ResyncAll);
        SCENARIO_CHECK(f, g_boxes->Count() >= 1 && g_boxes->Last().text == "Generation Complete");
        g_boxes->Clear();
        ChooseMenu(*frame, cmd::PersistenceManifest);
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "Persistence Manifest");
      },
      InstallRecorder, 90);
  ExpectScenarioPassed(r);

  std::vector<std::string> sources;
  for (const char* name : {"Account", "Invoice", "Priced"}) sources.push_back(work + kShop + name + ".java");
  EXPECT_EQ(Javac(sources, dir + "/classes"), 0);
  const std::string metadata = FileBytes(work + kShop + "Account.jdo");
  EXPECT_TRUE(ParsesAsXml(metadata, false)) << metadata;
  EXPECT_NE(metadata.find("<field name=\"count\">"), std::string::npos) << metadata;
  EXPECT_EQ(metadata.find("MAX_LINES"), std::string::npos) << metadata;
  EXPECT_EQ(metadata.find("opened"), std::string::npos) << metadata;

  const std::string manifest = FileBytes(work + "/shop.jdo_manifest.xml");
  EXPECT_TRUE(ParsesAsXml(manifest, true)) << manifest;
  const std::vector<std::string> named = Resources(manifest);
  EXPECT_EQ(named, (std::vector<std::string>{"com/acme/shop/Account.jdo", "com/acme/shop/Invoice.jdo"})) << manifest;
  for (const std::string& resource : named) EXPECT_TRUE(std::filesystem::exists(work + "/" + resource)) << resource;
  std::filesystem::remove_all(dir);
}

// The object-stream library's include manifest names each class's header by a path with "/".
TEST(PersistenceSessionTest, TheZepsIncludeManifestFromTheMenuUsesForwardSlashes) {
  const std::string dir = MakeTestDirectory("persistzeps");
  const std::string config = dir + "/config";
  const std::string work = dir + "/work";
  const std::string project = BuildFixtureProject(work, config, {{"shop.qdm", "Shop", 0}}, "shop.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        SCENARIO_CHECK(f, frame->HasProject() && slate->GetDiagram() != nullptr);
        if (!frame->HasProject() || slate->GetDiagram() == nullptr) return;
        ChooseTarget(*frame, PersistenceTargetChoice::kIdZeps, -1, f);
        AddShopClasses(*slate);
        g_boxes->Clear();
        ChooseMenu(*frame, cmd::PersistenceManifest);
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "Persistence Manifest");
      },
      InstallRecorder, 90);
  ExpectScenarioPassed(r);

  const std::string include = FileBytes(work + "/shop.inc");
  EXPECT_EQ(include.find('\\'), std::string::npos) << include;
  for (const char* name : {"Account", "Invoice", "Priced"})
    EXPECT_NE(include.find(std::string("#include \"com/acme/shop/") + name + "."), std::string::npos) << include;
  std::filesystem::remove_all(dir);
}
