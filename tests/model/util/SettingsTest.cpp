// System and Environment: settings keys and defaults, colours, editor placement, unique ids,
// the recent-diagram history and the reference-code templates.
#include "UtilFixture.h"
#include "model/seams/ModelServices.h"
#include "model/util/Environment.h"
#include "platform/Profile.h"

namespace {

// Adds the helpers for projects on disk and for reading the history back as a list.
class SettingsTest : public UtilTest {
protected:
  // A project file that exists, so that the history keeps its entries when loaded.
  std::string Project(const std::string& name) {
    std::string path = dir.File(name);
    // Writes the file only when it is absent, so asking for the same name twice reuses it.
    if (!std::filesystem::exists(path)) WriteFileAtomically(path, "");
    return path;
  }
  // Collects the diagram files in history order.
  static std::vector<std::string> Diagrams(const Environment& environment) {
    std::vector<std::string> out;
    for (const auto& e : environment.GetRecentDiagrams()) out.push_back(e.GetDiagramFile());
    return out;
  }
};

// The section is written as "[system]" yet read as "System", so section names match regardless of
// case. Constructing System reads the user name, cut to 80 characters.
TEST_F(SettingsTest, SystemReadsUserAndCompanyLimitedTo80Characters) {
  WriteIni("[system]\nUSERNAME=" + std::string(100, 'u') + "\nlicensee=Acme\n");
  System system;
  EXPECT_EQ(System::GetUserName(), std::string(80, 'u'));
  EXPECT_EQ(System::GetCompanyName(), "Acme");
  EXPECT_EQ(System::GetPrintPageNumber(), 0);
  EXPECT_TRUE(GetNewProjectFlag());
  EXPECT_EQ(system.GetClassId(), 10);
  EXPECT_STREQ(system.GetSectionName(), "System");
}

TEST_F(SettingsTest, ColoursLoadOnlyWithFourNumbersAndSaveInTheirFormat) {
  WriteIni("[System]\nsc=0x1 0x2 0x3\n");
  // With only three numbers the line is ignored and all four colours keep their defaults.
  System::LoadColours();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(System::GetColour(i), System::kDefaultColours[i]) << i;

  // Numbers are hex with or without "0x", and a bare "ff" loads as 0x020000FF.
  WriteIni("[System]\nsc=0xA 0B ff 0x123456\n");
  System::LoadColours();
  EXPECT_EQ(System::GetColour(0), 0xAu);
  EXPECT_EQ(System::GetColour(1), 0xBu);
  EXPECT_EQ(System::GetColour(2), 0x020000FFu);  // palette-relative
  EXPECT_EQ(System::GetColour(3), 0x123456u);
  System::SaveColours();
  // Saving writes each colour as "0x" and upper-case hex digits, without zero padding.
  EXPECT_EQ(Ini(), "[System]\nsc=0xA 0xB 0x20000FF 0x123456\n");
}

TEST_F(SettingsTest, ChooseColourStoresAndSavesOnOkOnly) {
  System::LoadColours();
  // With no chooser installed, nothing is asked and the result is 0.
  EXPECT_EQ(System::ChooseColour(nullptr, 1), 0);  // no chooser installed
  Colour seen = 0;
  bool accept = false;
  ScopedModelServices seams;
  seams->colourChooser = [&](wxWindow*, Colour initial, std::array<Colour, 16>& custom, Colour& chosen) {
    seen = initial;
    custom[0] = 0x111111;
    chosen = 0x00FF00;
    return accept;
  };
  // On cancel the chooser is offered the stored colour with 0x02000000 added, and neither the
  // colour nor the file changes.
  EXPECT_EQ(System::ChooseColour(nullptr, 2), 0);
  EXPECT_EQ(seen, 0x02C0C0C0u);
  EXPECT_EQ(System::GetColour(2), 0xC0C0C0u);
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
  accept = true;
  // On OK the result is -1: the chosen colour and the custom colours are stored, and all four
  // colours are saved.
  EXPECT_EQ(System::ChooseColour(nullptr, 0), -1);
  EXPECT_EQ(System::GetColour(0), 0x00FF00u);
  EXPECT_EQ(System::GetCustomColours()[0], 0x111111u);
  EXPECT_EQ(Ini(), "[System]\nsc=0xFF00 0xFFFFFF 0xC0C0C0 0xD6ABAB\n");
}

TEST_F(SettingsTest, EditorPlacement) {
  System::LoadResources();
  Rect r;
  System::GetEditorWindowRect(r);
  EXPECT_EQ(r, (Rect{10, 10, 630, 410}));
  // The arguments are left, top, width and height: 10 + 620 = 630 and 10 + 400 = 410 match the
  // default rect, so nothing is written.
  System::SaveEditorWindowRect(10, 10, 620, 400);
  EXPECT_FALSE(std::filesystem::exists(IniPath()));  // unchanged: nothing written
  System::SaveEditorWindowRect(5, 6, 300, 200);
  EXPECT_EQ(Ini(), "[System]\nibdim=5 6 300 200\n");
  WriteIni("[System]\nibdim=1 2 3 4\n");
  System::LoadResources();
  System::GetEditorWindowRect(r);
  // "ibdim=1 2 3 4" reads as left 1, top 2, width 3, height 4, giving right 1 + 3 = 4 and bottom 2
  // + 4 = 6.
  EXPECT_EQ(r, (Rect{1, 2, 4, 6}));
}

TEST_F(SettingsTest, EnvironmentIsProgramWideAndReadsItsSwitches) {
  WriteIni("[System]\nShowDepends=0\nshowassociations=2\n");
  // An environment registers itself as the program-wide one while it exists, and clears the
  // registration when destroyed.
  EXPECT_EQ(GetEnvironment(), nullptr);
  {
    Environment environment;
    EXPECT_EQ(GetEnvironment(), &environment);
    EXPECT_TRUE(environment.GetShowInheritance());
    // Unset switches default to true, keys match regardless of case, and a stored 2 reads as true.
    EXPECT_TRUE(environment.GetShowAssociations());
    EXPECT_FALSE(environment.GetShowDepends());
    environment.SetShowInheritance(false);
    environment.SetShowDepends(true);
  }
  EXPECT_EQ(GetEnvironment(), nullptr);
  ProfileFile ini = ProfileFile::Parse(Ini());
  EXPECT_EQ(ini.Get("System", "ShowInheritance"), "0");
  // Destruction saves every switch as 0 or 1, so the 2 read in comes back as 1.
  EXPECT_EQ(ini.Get("System", "ShowAssociations"), "1");
  EXPECT_EQ(ini.Get("System", "ShowDepends"), "1");
}

TEST_F(SettingsTest, MissingTemplatesAreWrittenWithTheirDefaults) {
  { Environment environment; }
  EXPECT_EQ(Ini(),
            "[CustomCodeGenRef_1]\n"
            "1=Object,%c %r%s\n"
            "[CustomCodeGenRef_m]\n"
            "1=Array,%c[] %r%s\n"
            "2=Vector,Vector %r%s\n"
            "3=Hashtable,Hashtable %r%s\n"
            "4=TreeSet,TreeSet %r%s\n"
            "[System]\n"
            "ShowInheritance=1\n"
            "ShowAssociations=1\n"
            "ShowDepends=1\n"
            "[Recent Diagram List]\n"
            "Count=0\n"
            "CurrentIdx=-1\n");
}

TEST_F(SettingsTest, ExistingTemplatesAreKept) {
  WriteIni("[customcodegenref_1]\n1=Mine,%c\n");
  { Environment environment; }
  ProfileFile ini = ProfileFile::Parse(Ini());
  EXPECT_EQ(ini.Get("CustomCodeGenRef_1", "1"), "Mine,%c");
  // With the _1 section present, the _m section's defaults are not written either.
  EXPECT_FALSE(ini.HasSection("CustomCodeGenRef_m"));
}

TEST_F(SettingsTest, UniqueIdFromAFixedDateAndDraw) {
  Environment environment;
  // 2024-01-01 00:00:05 UTC: day 19723 since 1970, 5325 since 2009-06-03.
  std::vector<int> draws = {0x7FFB /* a = 3 */, 0x11234 /* b = 0x1234 */};
  std::size_t next = 0;
  // The low three bits of the first draw give a (0x7FFB & 7 = 3), and the low fifteen bits of the
  // second give b (0x11234 becomes 0x1234).
  environment.SetIdSources([] { return int64_t{19723} * 86400 + 5; }, [&] { return draws[next++ % draws.size()]; });
  EXPECT_EQ(environment.GenerateUniqueId(), ((5325u * 8 + 3) << 15) | 0x1234u);
  // GenerateUniqueId does not skip repeats: the draws cycle back, and the same id, 42603 << 15 =
  // 1396015104 plus 0x1234 = 4660, comes again.
  EXPECT_EQ(environment.GenerateUniqueId(), 1396019764u);
}

TEST_F(SettingsTest, NewIdsAvoidIdsOfThisRunAndOfLoadedModels) {
  Environment environment;
  std::vector<int> draws = {1, 10, 1, 10, 2, 20, 1, 10, 1, 10, 3, 30};
  std::size_t next = 0;
  // This day gives a day count of 1, so each id is ((8 + a) << 15) | b.
  environment.SetIdSources([] { return int64_t{14399} * 86400; }, [&] { return draws[next++]; });
  auto id = [](uint32_t a, uint32_t b) { return ((8u + a) << 15) | b; };
  EXPECT_EQ(environment.NewUniqueId(), id(1, 10));
  // The second pair of draws repeats the first id and is passed over for the third pair.
  EXPECT_EQ(environment.NewUniqueId(), id(2, 20));  // the repeated draw is skipped
  environment.RegisterUsedId(id(1, 10) + 0);
  EXPECT_TRUE(environment.IsIdInUse(id(2, 20)));
  // Registering an id already issued changes nothing. The next two repeated pairs are both
  // skipped, and the sixth pair gives id(3, 30).
  EXPECT_EQ(environment.NewUniqueId(), id(3, 30));
  Environment::Clock clock = [] { return int64_t{14399} * 86400; };
  environment.SetIdSources(clock, [] { return 0; });
  // With every draw zero, the only id the draws can form is already registered.
  environment.RegisterUsedId(id(0, 0));  // as read from a file: the same draw must not come again
  uint32_t fresh = environment.NewUniqueId();
  EXPECT_NE(fresh, id(0, 0));
  EXPECT_FALSE(fresh == id(1, 10) || fresh == id(2, 20) || fresh == id(3, 30));
}

TEST_F(SettingsTest, CategoriesByCode) {
  Environment environment;
  // The "0ALL" code is found by lookup but is not among the 17 listed categories, as the loop
  // below checks.
  ASSERT_EQ(environment.GetCategories().size(), 17u);
  EXPECT_EQ(environment.FindCategory("0ALL")->GetName(), "All");
  EXPECT_EQ(environment.FindCategory("MODEL")->GetName(), "Model: General");
  // Codes match case-sensitively, and an unknown or empty code falls back to the "Default"
  // category.
  EXPECT_EQ(environment.FindCategory("model")->GetName(), "Default");
  EXPECT_EQ(environment.FindCategory("")->GetName(), "Default");
  EXPECT_EQ(environment.FindCategory("VIEWF")->GetDescription(),
            "Classes that implement higher level elements such as forms, windows, pages etc, ");
  for (const auto& c : environment.GetCategories()) EXPECT_NE(c->GetCode(), "0ALL");
}

TEST_F(SettingsTest, HistoryAddRemoveAndNavigate) {
  Environment environment;
  std::string p = Project("p.tpj");
  environment.AddRecentDiagram(p, "a", "A");
  environment.AddRecentDiagram(p, "b", "B");
  environment.AddRecentDiagram(p, "c", "C");
  EXPECT_EQ(Diagrams(environment), (std::vector<std::string>{"a", "b", "c"}));
  // Adding the entry that is already current leaves the order and the position unchanged.
  environment.AddRecentDiagram(p, "c", "C");
  EXPECT_EQ(Diagrams(environment), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(environment.GetCurrentIndex(), 2);

  std::string proj, diag, name;
  EXPECT_FALSE(environment.CanGoForward());
  // With the last argument true the call only peeks: it fills the outputs but keeps the current
  // position.
  EXPECT_TRUE(environment.GoBack(proj, diag, name, true));
  EXPECT_EQ(diag, "b");
  EXPECT_EQ(environment.GetCurrentIndex(), 2);  // peek
  EXPECT_TRUE(environment.GoBack(proj, diag, name, false));
  EXPECT_TRUE(environment.GoBack(proj, diag, name, false));
  EXPECT_EQ(name, "A");
  EXPECT_FALSE(environment.CanGoBack());
  // At the first entry there is nothing behind, and the outputs are not needed.
  EXPECT_FALSE(environment.GoBack(proj, diag, name, false));

  // Current is "a": adding "c" moves it to just after the current entry.
  environment.AddRecentDiagram(p, "c", "C");
  EXPECT_EQ(Diagrams(environment), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_TRUE(environment.GoForward(proj, diag, name, false));
  EXPECT_EQ(diag, "b");
  EXPECT_TRUE(environment.GetCurrentDiagram(proj, diag));
  EXPECT_EQ(proj, p);

  environment.RemoveRecentDiagram(p, "zz");  // not there
  environment.RemoveRecentDiagram(p, "b");   // current, not first: the first becomes current
  EXPECT_EQ(environment.GetCurrentIndex(), 0);
  environment.RemoveRecentDiagram(p, "a");  // current and first: the next becomes current
  EXPECT_EQ(Diagrams(environment), (std::vector<std::string>{"c"}));
  EXPECT_EQ(environment.GetCurrentIndex(), 0);
  environment.RemoveRecentDiagram(p, "c");
  EXPECT_FALSE(environment.HasCurrentDiagram());
  EXPECT_FALSE(environment.GetCurrentDiagram(proj, diag));
}

TEST_F(SettingsTest, HistoryKeepsFiftyEntries) {
  Environment environment;
  std::string p = Project("p.tpj");
  // The 51st entry pushes out the oldest, "d0", and the newest stays current.
  for (int i = 0; i < 51; ++i) environment.AddRecentDiagram(p, "d" + std::to_string(i), "n");
  ASSERT_EQ(environment.GetRecentDiagrams().size(), 50u);
  EXPECT_EQ(environment.GetRecentDiagrams().front().GetDiagramFile(), "d1");
  EXPECT_EQ(environment.GetCurrentIndex(), 49);
}

TEST_F(SettingsTest, LastDiagramOfAProjectPrefersTheNearerAndThenTheEarlier) {
  Environment environment;
  std::string p = Project("p.tpj"), q = Project("q.tpj"), r = Project("r.tpj");
  std::string d;
  environment.FindLastDiagramOfProject(d, p);
  EXPECT_EQ(d, "");
  environment.AddRecentDiagram(p, "p1", "");
  environment.AddRecentDiagram(q, "q1", "");
  environment.AddRecentDiagram(q, "q2", "");
  environment.AddRecentDiagram(r, "r1", "");
  environment.AddRecentDiagram(q, "q3", "");
  environment.AddRecentDiagram(p, "p2", "");
  std::string a, b, c;
  // Three steps back from p2 land on q2.
  environment.GoBack(a, b, c, false);
  environment.GoBack(a, b, c, false);
  environment.GoBack(a, b, c, false);  // current: q2, in the middle
  environment.FindLastDiagramOfProject(d, p);
  EXPECT_EQ(d, "p1");  // 2 back against 3 forward
  environment.FindLastDiagramOfProject(d, q);
  EXPECT_EQ(d, "q2");
  environment.FindLastDiagramOfProject(d, r);
  EXPECT_EQ(d, "r1");
  // q2 and q3 are equally near, and the earlier one wins.
  environment.GoForward(a, b, c, false);  // current: r1; q2 one back, q3 one forward
  environment.FindLastDiagramOfProject(d, q);
  EXPECT_EQ(d, "q2");
  environment.FindLastDiagramOfProject(d, "none");
  EXPECT_EQ(d, "");
}

TEST_F(SettingsTest, HistorySavedAndLoaded) {
  std::string p = Project("p.tpj");
  std::string gone = dir.File("gone.tpj");
  {
    Environment environment;
    environment.AddRecentDiagram(p, "a.tcd", "A");
    environment.AddRecentDiagram(gone, "b.tcd", "B");
    environment.AddRecentDiagram(p, "c.tcd", "C");
    std::string x, y, z;
    environment.GoBack(x, y, z, false);  // current: b.tcd
  }
  ProfileFile ini = ProfileFile::Parse(Ini());
  // The count and the current index come first, then a project, file and name triple for each
  // entry in history order.
  EXPECT_EQ(ini.Keys("Recent Diagram List"), (std::vector<std::string>{"Count", "CurrentIdx", "pfn0", "dfn0", "dn0",
                                                                       "pfn1", "dfn1", "dn1", "pfn2", "dfn2", "dn2"}));
  EXPECT_EQ(ini.Get("Recent Diagram List", "Count"), "3");
  EXPECT_EQ(ini.Get("Recent Diagram List", "CurrentIdx"), "1");
  // Entries whose project is missing are still saved; only loading drops them.
  EXPECT_EQ(ini.Get("Recent Diagram List", "pfn1"), gone);
  EXPECT_EQ(ini.Get("Recent Diagram List", "dn2"), "C");

  // The current entry names a project that no longer exists: it is dropped, with no current.
  Environment environment;
  EXPECT_EQ(Diagrams(environment), (std::vector<std::string>{"a.tcd", "c.tcd"}));
  EXPECT_FALSE(environment.HasCurrentDiagram());
}

TEST_F(SettingsTest, HistoryLoadSurvivesOddEntries) {
  std::string p = Project("p.tpj");
  // Count far exceeds the entries present, yet the four written entries load and the rest is
  // ignored.
  WriteIni(
      "[Recent Diagram List]\nCount=999999999\nCurrentIdx=2\n"
      "pfn0=" +
      p +
      "\ndfn0=a\ndn0=A\n"
      "pfn1=" +
      p +
      "\ndfn1=\ndn1=B\n"  // empty diagram file: dropped
      "pfn2=" +
      p +
      "\ndfn2=c\n"  // name missing: "-"
      "pfn3=" +
      p + "\ndfn3=d\ndn3=D\n");
  Environment environment;
  EXPECT_EQ(Diagrams(environment), (std::vector<std::string>{"a", "c", "d"}));
  std::string x, y;
  ASSERT_TRUE(environment.GetCurrentDiagram(x, y));
  // CurrentIdx 2 still names "c" after the empty entry before it is dropped.
  EXPECT_EQ(y, "c");
  EXPECT_EQ(std::next(environment.GetRecentDiagrams().begin())->GetDiagramName(), "-");
}

}  // namespace
