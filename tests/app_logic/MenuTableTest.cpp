// The main menu table: ids, texts, keys, hints and the enabling rule.
#include <gtest/gtest.h>

#include <wx/accel.h>

#include <set>
#include <string>

#include "app/ToodFrame.h"
#include "app/menu/MenuTable.h"

namespace {

struct Expected {
  int id;
  const char* text;
  const char* key;
  bool project;
};

// Every command of the main menu with its text, its bound key and whether it needs a project.
const Expected kCommands[] = {
    {24331, "&New Project", "", false}, {24332, "&Open Project...", "", false},
    {24333, "&Save Project", "Ctrl+S", true}, {24334, "Save Project &As...", "", true},
    {11854, "New &Diagram...", "", true}, {1430, "Open Dia&gram...", "", true},
    {7000, "&Tile Options...", "", false}, {350, "Print Pre&view", "", true},
    {24337, "&Slate", "", true}, {1101, "Class Do&cumentation", "", true},
    {1103, "&All Class Documentation", "", true}, {24338, "P&rinter Setup...", "", false},
    {1114, "&Build Import Spec", "", true}, {1010, "&Import Using Import Spec", "", true},
    {24310, "E&xit", "Ctrl+F4", false}, {24325, "&Delete", "Del", true},
    {1350, "Zoom &In", "Ctrl+.", true}, {1351, "Zoom &Out", "Ctrl+,", true},
    {1358, "&Entire Slate", "", true}, {1352, "&Fit All", "", true},
    {1357, "&Resize Class Icons", "", true}, {1353, "Show &Inheritance Relationships", "", true},
    {1354, "Show A&ssociation Relationships", "", true},
    {11853, "Show &Dependency Relationships", "", true},
    {1356, "Show Development &Phase Icons", "", true}, {1700, "&Compile classes", "", true},
    {1701, "&Run", "", true}, {1702, "&Compile/Run Options...", "", true},
    {1000, "Create &new class and manage its source...", "Ctrl+N", true},
    {1001, "Create new &interface and manage its source...", "Ctrl+I", true},
    {11846, "Add icon for non managed class", "", true},
    {11847, "Add icon for non managed interface", "", true},
    {1002, "Class &Details...", "Ctrl+E", true}, {1003, "Class &Members...", "Ctrl+M", true},
    {1004, "&List All...", "", true}, {11851, "Add E&xisting Diagram...", "", true},
    {1100, "Force resyncronization of &selected class(es)", "", true},
    {1102, "Force resynchronization of &all classes", "", true},
    {1401, "Persistence &Options...", "", true},
    {1104, "Generate persistence &manifest file...", "", true},
    {1431, "Select category...", "", true}, {1400, "Diagram &Properties...", "", true},
    {1499, "&Development Phase Monitoring...", "", true},
    {11855, "Pro&gress Report (.csv)", "", false},
    {11850, "&Refresh diagram list for this project", "", true},
    {2324, "&List the diagrams in this project", "", true},
    {11849, "Resynchroni&ze all managed classes in this project", "", true},
    {11852, "&Project Properties...", "", true}, {1402, "&Editor...", "", false},
    {1405, "Slate &Background...", "", false}, {1403, "Connection Launch Area...", "", false},
    {1404, "Class &Name Text...", "", false}, {1406, "&Class Name Section Background...", "", false},
    {1900, "&Index", "F1", false}, {1905, "Online &demonstrations", "", false},
    {1904, "&Tutorial", "", false}, {11843, "&Check for latest release info...", "", false},
    {1901, "Technical &Support...", "", false}, {1902, "&About...", "", false},
};

} // namespace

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
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), expectedIds);
  // The diagram explorer is reached from the file and the diagram menus.
  int explorerItems = 0;
  for (const MenuEntry& m : GetOodMenu())
    explorerItems += (m.type == MenuEntry::Item && m.id == 1430);
  EXPECT_EQ(explorerItems, 2);
}

TEST(MenuTableTest, HintsAreTheStatusBarTexts) {
  struct Hint {
    int id;
    const char* text;
  };
  for (Hint h : {Hint{24331, "Create a new project"},
                 Hint{1352, "Scale the slate diagram such that all classes just fit into it. Short cut "
                            "is double click left mouse button over empty space."},
                 Hint{11855, "Generates a progress report as a )progress.csv) to the root directory of "
                             "this project."},
                 Hint{1353, "Show inheritence relationships"},
                 Hint{1405, "Change slate background color"},
                 Hint{1902, "About this application"}}) {
    ASSERT_NE(FindMenuCommand(h.id), nullptr);
    EXPECT_STREQ(FindMenuCommand(h.id)->hint, h.text) << h.id;
  }
  // Every command but Exit and Delete has a hint.
  for (int id : GetMenuCommandIds()) {
    if (id != 24310 && id != 24325) {
      EXPECT_STRNE(FindMenuCommand(id)->hint, "") << id;
    }
  }
}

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
      ASSERT_GT(depth, 0);
    }
  }
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(top, (std::vector<std::string>{"&File", "&Edit", "&View", "De&bug", "&Class", "&Diagram",
                                           "&Project", "Environ&ment", "&Help"}));
  EXPECT_EQ(subs, (std::vector<std::string>{"&Print", "&Configure Colors"}));
}

TEST(MenuTableTest, KeysAreAcceleratorsTheToolkitBinds) {
  struct Key {
    int id;
    int flags;
    int code;
  };
  for (Key k : {Key{24333, wxACCEL_CTRL, 'S'}, Key{24310, wxACCEL_CTRL, WXK_F4},
                Key{24325, wxACCEL_NORMAL, WXK_DELETE}, Key{1350, wxACCEL_CTRL, '.'},
                Key{1351, wxACCEL_CTRL, ','}, Key{1000, wxACCEL_CTRL, 'N'}, Key{1001, wxACCEL_CTRL, 'I'},
                Key{1002, wxACCEL_CTRL, 'E'}, Key{1003, wxACCEL_CTRL, 'M'},
                Key{1900, wxACCEL_NORMAL, WXK_F1}}) {
    const MenuEntry* m = FindMenuCommand(k.id);
    ASSERT_NE(m, nullptr);
    std::unique_ptr<wxAcceleratorEntry> accel(wxAcceleratorEntry::Create(MenuLabel(*m)));
    ASSERT_TRUE(accel) << k.id;
    EXPECT_EQ(accel->GetFlags(), k.flags) << k.id;
    EXPECT_EQ(accel->GetKeyCode(), k.code) << k.id;
  }
  EXPECT_EQ(MenuLabel(*FindMenuCommand(24333)), "&Save Project\tCtrl+S");
  EXPECT_EQ(MenuLabel(*FindMenuCommand(24331)), "&New Project");
}

TEST(MenuTableTest, EnablingWithAndWithoutProject) {
  // rule, project open, handled -> enabled
  struct Case {
    EnableRule rule;
    bool project;
    bool handled;
    bool enabled;
  };
  for (Case c : {Case{EnableRule::Project, false, true, false}, Case{EnableRule::Project, true, true, true},
                 Case{EnableRule::Project, true, false, false}, Case{EnableRule::Always, false, true, true},
                 Case{EnableRule::Always, true, true, true}, Case{EnableRule::Always, false, false, false},
                 Case{EnableRule::Handler, false, true, true}, Case{EnableRule::Handler, true, false, false}})
    EXPECT_EQ(IsCommandEnabled(c.rule, c.project, c.handled), c.enabled);

  // Over the whole menu, every command handled: without a project exactly the commands that
  // do not need one are enabled; with one, all of them.
  std::set<int> enabledWithout;
  for (int id : GetMenuCommandIds()) {
    EXPECT_TRUE(IsCommandEnabled(id, true, true)) << id;
    if (IsCommandEnabled(id, false, true))
      enabledWithout.insert(id);
  }
  EXPECT_EQ(enabledWithout, (std::set<int>{24331, 24332, 7000, 24338, 24310, 11855, 1402, 1403, 1404,
                                           1405, 1406, 1900, 1901, 1902, 1904, 1905, 11843}));
}

TEST(MenuTableTest, CaptionNamesDiagramProjectAndTitle) {
  EXPECT_EQ(ToodFrame::FormatCaption("Orders", "/home/ann/shop/shop.qpj", "Visual Stavemark, Tessary"),
            "Orders, /home/ann/shop/shop.qpj - Visual Stavemark, Tessary");
}
