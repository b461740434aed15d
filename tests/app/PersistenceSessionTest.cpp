// Persistence code as a user gets it on the running program: a target chosen in the real
// Persistence Options dialog, every class written again from the menu, the manifest made from
// the menu; what results compiles with javac and parses as XML.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
#include "codegen/java/JavaTestSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/XmlCheck.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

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

// The manifest parses as XML and names exactly the expected mapping files, each of them written.
void ExpectManifestNames(const std::string& work, const std::string& file, const std::vector<std::string>& expected) {
  const std::string manifest = FileBytes(work + "/" + file);
  EXPECT_TRUE(ParsesAsXml(manifest, true)) << manifest;
  const std::vector<std::string> named = Resources(manifest);
  EXPECT_EQ(named, expected) << manifest;
  for (const std::string& resource : named) EXPECT_TRUE(std::filesystem::exists(work + "/" + resource)) << resource;
}

void ExpectScenarioPassed(const ScenarioResult& r) {
  EXPECT_TRUE(r.finished) << "the program did not finish in time";
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

// The test's folder and the project's folder in it.
struct ShopFolders {
  std::string dir, work;
};

// The shop's project opened in the program: the target chosen in Persistence Options (with the
// scope, -1 leaving it), the shop's classes added, every class written again from the menu when
// asked, and the manifest made from the menu.
ShopFolders RunShopFromTheMenu(const std::string& name, int targetId, int scope, bool writeClasses) {
  ShopFolders folders{MakeTestDirectory(name), ""};
  folders.work = folders.dir + "/work";
  const std::string config = folders.dir + "/config";
  const std::string project = BuildFixtureProject(folders.work, config, {{"shop.qdm", "Shop", 0}}, "shop.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        SCENARIO_CHECK(f, frame->HasProject() && slate->GetDiagram() != nullptr);
        if (!frame->HasProject() || slate->GetDiagram() == nullptr) return;
        ChooseTarget(*frame, targetId, scope, f);
        AddShopClasses(*slate);
        if (writeClasses) {
          ChooseMenu(*frame, cmd::ResyncAll);
          SCENARIO_CHECK(f, g_boxes->Count() >= 1 && g_boxes->Last().text == "Generation Complete");
        }
        g_boxes->Clear();
        ChooseMenu(*frame, cmd::PersistenceManifest);
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "Persistence Manifest");
      },
      InstallRecorder, 90);
  ExpectScenarioPassed(r);
  return folders;
}

const char* const kShop = "/com/acme/shop/";

// The shop's three Java files compile together.
void ExpectShopCompiles(const std::string& dir, const std::string& work) {
  std::vector<std::string> sources;
  for (const char* name : {"Account", "Invoice", "Priced"}) sources.push_back(work + kShop + name + ".java");
  EXPECT_EQ(Javac(sources, dir + "/classes"), 0);
}

}  // namespace

// Hibernate: a class with its own id keeps it as its identifier (one id in the Java file and in
// the mapping), no static member is mapped, and the manifest names only mapping files that were
// written (none for the interface).
TEST(PersistenceSessionTest, HibernateFromTheMenuCompilesAndNamesOnlyWrittenMappingFiles) {
  const auto [dir, work] = RunShopFromTheMenu("persisthibernate", PersistenceTargetChoice::kIdHibernate, -1, true);

  const std::string account = FileBytes(work + kShop + "Account.java");
  EXPECT_EQ(account.find("private Long id;"), std::string::npos) << account;
  EXPECT_NE(account.find("private Integer opLckVersion;"), std::string::npos) << account;
  EXPECT_NE(FileBytes(work + kShop + "Invoice.java").find("private Long id;"), std::string::npos);
  ExpectShopCompiles(dir, work);

  const std::string mapping = FileBytes(work + kShop + "Account.hbm.xml");
  EXPECT_TRUE(ParsesAsXml(mapping, false)) << mapping;
  EXPECT_EQ(Count(mapping, "name=\"id\""), 1u) << mapping;
  EXPECT_NE(mapping.find("<id name=\"id\" column=\"AccountId\">"), std::string::npos) << mapping;
  EXPECT_NE(mapping.find("<property name=\"count\"/>"), std::string::npos) << mapping;
  EXPECT_EQ(mapping.find("MAX_LINES"), std::string::npos) << mapping;
  EXPECT_EQ(mapping.find("opened"), std::string::npos) << mapping;
  EXPECT_TRUE(ParsesAsXml(FileBytes(work + kShop + "Invoice.hbm.xml"), false));

  ExpectManifestNames(work, "shop.hibernate_manifest.xml",
                      {"com/acme/shop/Account.hbm.xml", "com/acme/shop/Invoice.hbm.xml"});
  std::filesystem::remove_all(dir);
}

// JDO, one metadata file per class: no static member is a field, and the manifest names no
// file for the interface.
TEST(PersistenceSessionTest, JdoFromTheMenuMapsNoStaticMemberAndNamesOnlyWrittenFiles) {
  const auto [dir, work] = RunShopFromTheMenu("persistjdo", PersistenceTargetChoice::kIdJdo, 0, true);

  ExpectShopCompiles(dir, work);
  const std::string metadata = FileBytes(work + kShop + "Account.jdo");
  EXPECT_TRUE(ParsesAsXml(metadata, false)) << metadata;
  EXPECT_NE(metadata.find("<field name=\"count\">"), std::string::npos) << metadata;
  EXPECT_EQ(metadata.find("MAX_LINES"), std::string::npos) << metadata;
  EXPECT_EQ(metadata.find("opened"), std::string::npos) << metadata;

  ExpectManifestNames(work, "shop.jdo_manifest.xml", {"com/acme/shop/Account.jdo", "com/acme/shop/Invoice.jdo"});
  std::filesystem::remove_all(dir);
}

// The object-stream library's include manifest names each class's header by a path with "/".
TEST(PersistenceSessionTest, TheZepsIncludeManifestFromTheMenuUsesForwardSlashes) {
  const auto [dir, work] = RunShopFromTheMenu("persistzeps", PersistenceTargetChoice::kIdZeps, -1, false);

  const std::string include = FileBytes(work + "/shop.inc");
  EXPECT_EQ(include.find('\\'), std::string::npos) << include;
  for (const char* name : {"Account", "Invoice", "Priced"})
    EXPECT_NE(include.find(std::string("#include \"com/acme/shop/") + name + "."), std::string::npos) << include;
  std::filesystem::remove_all(dir);
}
