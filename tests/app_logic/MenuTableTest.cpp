// The main menu table: ids, texts, keys, hints and the enabling rule.
#include <gtest/gtest.h>

#include <wx/accel.h>

#include <set>
#include <string>

#include "app/ToodFrame.h"
#include "app/menu/CommandIds.h"
#include "app/menu/MenuTable.h"

namespace {

// One expected menu command. project is true exactly when the table's enabling rule must be
// EnableRule::Project.
struct Expected {
  int id;
  const char* text;
  const char* key;
  bool project;
};

// Every command of the main menu with its text, its bound key and whether it needs a project,
// written out here so that the table is checked against the menu as users know it.
const Expected kCommands[] = {
    {cmd::NewProject, "&New Project", "", false},
    {cmd::OpenProject, "&Open Project...", "", false},
    {cmd::SaveProject, "&Save Project", "Ctrl+S", true},
    {cmd::SaveProjectAs, "Save Project &As...", "", true},
    {cmd::NewDiagram, "New &Diagram...", "", true},
    {cmd::OpenDiagram, "Open Dia&gram...", "", true},
    {cmd::TileOptions, "&Tile Options...", "", false},
    {cmd::PrintPreview, "Print Pre&view", "", true},
    {cmd::PrintSlate, "&Slate", "", true},
    {cmd::PrintClassDoc, "Class Do&cumentation", "", true},
    {cmd::PrintAllClassDocs, "&All Class Documentation", "", true},
    {cmd::PrinterSetup, "P&rinter Setup...", "", false},
    {cmd::BuildImportSpec, "&Build Import Spec", "", true},
    {cmd::ImportUsingSpec, "&Import Using Import Spec", "", true},
    {cmd::Exit, "E&xit", "Ctrl+F4", false},
    {cmd::Delete, "&Delete", "Del", true},
    {cmd::ZoomIn, "Zoom &In", "Ctrl+.", true},
    {cmd::ZoomOut, "Zoom &Out", "Ctrl+,", true},
    {cmd::EntireSlate, "&Entire Slate", "", true},
    {cmd::FitAll, "&Fit All", "", true},
    {cmd::ResizeClassIcons, "&Resize Class Icons", "", true},
    {cmd::ShowInheritance, "Show &Inheritance Relationships", "", true},
    {cmd::ShowAssociations, "Show A&ssociation Relationships", "", true},
    {cmd::ShowDependencies, "Show &Dependency Relationships", "", true},
    {cmd::ShowPhaseIcons, "Show Development &Phase Icons", "", true},
    {cmd::Compile, "&Compile classes", "", true},
    {cmd::Run, "&Run", "", true},
    {cmd::CompileRunOptions, "&Compile/Run Options...", "", true},
    {cmd::NewClass, "Create &new class and manage its source...", "Ctrl+N", true},
    {cmd::NewInterface, "Create new &interface and manage its source...", "Ctrl+I", true},
    {cmd::AddUnmanagedClass, "Add icon for non managed class", "", true},
    {cmd::AddUnmanagedInterface, "Add icon for non managed interface", "", true},
    {cmd::ClassDetails, "Class &Details...", "Ctrl+E", true},
    {cmd::ClassMembers, "Class &Members...", "Ctrl+M", true},
    {cmd::ListClasses, "&List All...", "", true},
    {cmd::AddExistingDiagram, "Add E&xisting Diagram...", "", true},
    {cmd::ResyncSelected, "Force resyncronization of &selected class(es)", "", true},
    {cmd::ResyncAll, "Force resynchronization of &all classes", "", true},
    {cmd::PersistenceOptions, "Persistence &Options...", "", true},
    {cmd::PersistenceManifest, "Generate persistence &manifest file...", "", true},
    {cmd::SelectCategory, "Select category...", "", true},
    {cmd::DiagramProperties, "Diagram &Properties...", "", true},
    {cmd::PhaseMonitoring, "&Development Phase Monitoring...", "", true},
    {cmd::ProgressReport, "Pro&gress Report (.csv)", "", false},
    {cmd::RefreshDiagramList, "&Refresh diagram list for this project", "", true},
    {cmd::ListDiagrams, "&List the diagrams in this project", "", true},
    {cmd::ResyncProject, "Resynchroni&ze all managed classes in this project", "", true},
    {cmd::ProjectProperties, "&Project Properties...", "", true},
    {cmd::EditorSettings, "&Editor...", "", false},
    {cmd::BackgroundColor, "Slate &Background...", "", false},
    {cmd::ConnectionAreaColor, "Connection Launch Area...", "", false},
    {cmd::ClassNameTextColor, "Class &Name Text...", "", false},
    {cmd::ClassNameSectionColor, "&Class Name Section Background...", "", false},
    {cmd::HelpIndex, "&Index", "F1", false},
    {cmd::Demonstrations, "Online &demonstrations", "", false},
    {cmd::Tutorial, "&Tutorial", "", false},
    {cmd::LatestRelease, "&Check for latest release info...", "", false},
    {cmd::TechnicalSupport, "Technical &Support...", "", false},
    {cmd::About, "&About...", "", false},
};

}  // namespace

// Every listed command must be found with the same text, key and rule. The ids the table offers
// must then equal this list, so a command added to or dropped from the table fails the test.
TEST(MenuTableTest, EveryCommandHasItsTextKeyAndRule) {
  std::set<int> expectedIds;
  for (const Expected& e : kCommands) {
    expectedIds.insert(e.id);
    const MenuEntry* m = FindMenuCommand(e.id);
    ASSERT_NE(m, nullptr) << e.id;
    EXPECT_STREQ(m->text, e.text) << e.id;
    EXPECT_STREQ(m->key, e.key) << e.id;
    EXPECT_EQ(m->rule == EnableRule::Project, e.project) << e.id;
  }
  std::vector<int> ids = GetMenuCommandIds();
  // Comparing as sets ignores order and any repeated id.
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), expectedIds);
  // The diagram explorer is reached from the file and the diagram menus.
  int explorerItems = 0;
  // Counts OpenDiagram items across the whole flat table; it has to appear twice.
  for (const MenuEntry& m : GetOodMenu()) explorerItems += (m.type == MenuEntry::Item && m.id == cmd::OpenDiagram);
  EXPECT_EQ(explorerItems, 2);
}

TEST(MenuTableTest, HintsAreTheStatusBarTexts) {
  struct Hint {
    int id;
    const char* text;
  };
  for (Hint h :
       {Hint{cmd::NewProject, "Create a new project"},
        Hint{cmd::FitAll,
             "Scale the slate diagram such that all classes just fit into it. Short cut "
             "is double click left mouse button over empty space."},
        Hint{cmd::ProgressReport,
             "Generates a progress report as a )progress.csv) to the root directory of "
             "this project."},
        Hint{cmd::ShowInheritance, "Show inheritence relationships"},
        Hint{cmd::BackgroundColor, "Change slate background color"}, Hint{cmd::About, "About this application"}}) {
    ASSERT_NE(FindMenuCommand(h.id), nullptr);
    // The hints are compared word for word, spelling included.
    EXPECT_STREQ(FindMenuCommand(h.id)->hint, h.text) << h.id;
  }
  // Every command but Exit and Delete has a hint.
  for (int id : GetMenuCommandIds()) {
    // Exit and Delete are the only commands allowed an empty hint.
    if (id != cmd::Exit && id != cmd::Delete) {
      EXPECT_STRNE(FindMenuCommand(id)->hint, "") << id;
    }
  }
}

// The table is flat. A Popup opens a level and an End closes it, so depth tracks nesting; popups
// at depth 0 are the menu bar's and the rest are submenus.
TEST(MenuTableTest, PopupsComeInMenuOrderAndNestCorrectly) {
  std::vector<std::string> top;
  int depth = 0;
  std::vector<std::string> subs;
  for (const MenuEntry& m : GetOodMenu()) {
    if (m.type == MenuEntry::Popup) {
      (depth == 0 ? top : subs).push_back(m.text);
      ++depth;
    } else if (m.type == MenuEntry::End) {
      --depth;
      ASSERT_GE(depth, 0);
    } else {
      // An item or separator outside any popup would appear at depth 0.
      ASSERT_GT(depth, 0);
    }
  }
  // Every popup must be closed by the end of the table.
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(top, (std::vector<std::string>{"&File", "&Edit", "&View", "De&bug", "&Class", "&Diagram", "&Project",
                                           "Environ&ment", "&Help"}));
  EXPECT_EQ(subs, (std::vector<std::string>{"&Print", "&Configure Colors"}));
}

TEST(MenuTableTest, KeysAreAcceleratorsTheToolkitBinds) {
  struct Key {
    int id;
    int flags;
    int code;
  };
  for (Key k : {Key{cmd::SaveProject, wxACCEL_CTRL, 'S'}, Key{cmd::Exit, wxACCEL_CTRL, WXK_F4},
                Key{cmd::Delete, wxACCEL_NORMAL, WXK_DELETE}, Key{cmd::ZoomIn, wxACCEL_CTRL, '.'},
                Key{cmd::ZoomOut, wxACCEL_CTRL, ','}, Key{cmd::NewClass, wxACCEL_CTRL, 'N'},
                Key{cmd::NewInterface, wxACCEL_CTRL, 'I'}, Key{cmd::ClassDetails, wxACCEL_CTRL, 'E'},
                Key{cmd::ClassMembers, wxACCEL_CTRL, 'M'}, Key{cmd::HelpIndex, wxACCEL_NORMAL, WXK_F1}}) {
    const MenuEntry* m = FindMenuCommand(k.id);
    ASSERT_NE(m, nullptr);
    // MenuLabel puts the key after a tab in the label. wxAcceleratorEntry::Create parses that part
    // and returns null when there is none, so each listed key must parse into the expected flags
    // and code.
    std::unique_ptr<wxAcceleratorEntry> accel(wxAcceleratorEntry::Create(MenuLabel(*m)));
    ASSERT_TRUE(accel) << k.id;
    EXPECT_EQ(accel->GetFlags(), k.flags) << k.id;
    EXPECT_EQ(accel->GetKeyCode(), k.code) << k.id;
  }
  // A command without a key gets a label with no tab.
  EXPECT_EQ(MenuLabel(*FindMenuCommand(cmd::SaveProject)), "&Save Project\tCtrl+S");
  EXPECT_EQ(MenuLabel(*FindMenuCommand(cmd::NewProject)), "&New Project");
}

TEST(MenuTableTest, EnablingWithAndWithoutProject) {
  // rule, project open, handled -> enabled
  struct Case {
    EnableRule rule;
    bool project;
    bool handled;
    bool enabled;
  };
  // Worked through the table: Project needs an open project and a handler; Always ignores the
  // project but still needs a handler; Handler depends on the handler alone.
  for (Case c : {Case{EnableRule::Project, false, true, false}, Case{EnableRule::Project, true, true, true},
                 Case{EnableRule::Project, true, false, false}, Case{EnableRule::Always, false, true, true},
                 Case{EnableRule::Always, true, true, true}, Case{EnableRule::Always, false, false, false},
                 Case{EnableRule::Handler, false, true, true}, Case{EnableRule::Handler, true, false, false}})
    EXPECT_EQ(IsCommandEnabled(c.rule, c.project, c.handled), c.enabled);

  // Over the whole menu, every command handled: without a project exactly the commands that
  // do not need one are enabled; with one, all of them.
  std::set<int> enabledWithout;
  // With a project open and every command handled, all commands must be enabled.
  for (int id : GetMenuCommandIds()) {
    EXPECT_TRUE(IsCommandEnabled(id, true, true)) << id;
    if (IsCommandEnabled(id, false, true)) enabledWithout.insert(id);
  }
  // Without a project, the enabled set must be exactly the 17 commands marked false in kCommands.
  EXPECT_EQ(enabledWithout,
            (std::set<int>{cmd::NewProject, cmd::OpenProject, cmd::TileOptions, cmd::PrinterSetup, cmd::Exit,
                           cmd::ProgressReport, cmd::EditorSettings, cmd::ConnectionAreaColor, cmd::ClassNameTextColor,
                           cmd::BackgroundColor, cmd::ClassNameSectionColor, cmd::HelpIndex, cmd::TechnicalSupport,
                           cmd::About, cmd::Tutorial, cmd::Demonstrations, cmd::LatestRelease}));
}

// The caption joins the diagram and project path with a comma and puts the title after " - ".
TEST(MenuTableTest, CaptionNamesDiagramProjectAndTitle) {
  EXPECT_EQ(ToodFrame::FormatCaption("Orders", "/home/ann/shop/shop.qpj", "Visual Stavemark, Tessary"),
            "Orders, /home/ann/shop/shop.qpj - Visual Stavemark, Tessary");
}
