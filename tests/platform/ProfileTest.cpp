// Profile files: reading with the Windows semantics, writing through at once, odd files.
#include <gtest/gtest.h>
#include <random>

#include "TestSupport.h"
#include "platform/Profile.h"

namespace {

// Each case names a file's bytes and the key to read from them; a null expected value means the
// key must be reported as missing.
struct ReadCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* expected;  // nullptr: missing (the default is given)
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

// After every read, the parsed file must serialize back to exactly the bytes it was parsed from.
TEST_P(ProfileRead, ReadsLikeWindows) {
  const ReadCase& c = GetParam();
  ProfileFile file = ProfileFile::Parse(c.file);
  auto value = file.Get(c.section, c.key);
  if (c.expected) {
    ASSERT_TRUE(value.has_value()) << c.name;
    EXPECT_EQ(*value, c.expected) << c.name;
  } else {
    EXPECT_FALSE(value.has_value()) << c.name << ": " << value.value_or("");
  }
  // Whatever was read, the bytes come back unchanged.
  EXPECT_EQ(file.Serialize(), c.file) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileRead,
    ::testing::Values(ReadCase{"plain", "[System]\nusername=Ann\n", "System", "username", "Ann"},
                      ReadCase{"section case", "[SYSTEM]\nusername=Ann\n", "system", "username", "Ann"},
                      ReadCase{"key case", "[System]\nUserName=Ann\n", "System", "USERNAME", "Ann"},
                      ReadCase{"blanks trimmed", "[ System ]\n  username  =   Ann B  \n", "System", "username",
                               "Ann B"},
                      ReadCase{"quotes removed", "[S]\nk=\"a b \"\n", "S", "k", "a b "},
                      ReadCase{"single quotes", "[S]\nk='x'\n", "S", "k", "x"},
                      ReadCase{"unmatched quote kept", "[S]\nk=\"x\n", "S", "k", "\"x"},
                      ReadCase{"empty value", "[S]\nk=\n", "S", "k", ""},
                      ReadCase{"value with '='", "[S]\nk=a=b\n", "S", "k", "a=b"},
                      ReadCase{"CR LF", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
                      ReadCase{"no trailing newline", "[S]\nk=v", "S", "k", "v"},
                      ReadCase{"bare CR line ends", "[S]\rk=v\r", "S", "k", "v"},
                      ReadCase{"first of duplicates", "[S]\nk=1\nk=2\n[S]\nk=3\n", "S", "k", "1"},
                      ReadCase{"second section of a name is not read", "[S]\n[S]\nk=3\n", "S", "k", nullptr},
                      ReadCase{"bad lines skipped", "[S]\ngarbage line\n[broken\n;comment\nk=v\n", "S", "k", "v"},
                      ReadCase{"line without '=' is no value", "[S]\nk\n", "S", "k", nullptr},
                      ReadCase{"key before any section", "k=v\n[S]\n", "S", "k", nullptr},
                      ReadCase{"other section", "[A]\nk=v\n[B]\n", "B", "k", nullptr},
                      ReadCase{"missing section", "", "S", "k", nullptr},
                      ReadCase{"byte order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
                      ReadCase{"tab around key", "[S]\n\tk\t=\tv\t\n", "S", "k", "v"}),
    [](const auto& paramInfo) {
      // Test parameter names may hold only letters, digits and underscores, so every other
      // character becomes '_': for example, "value with '='" becomes "value_with____".
      std::string n = paramInfo.param.name;
      for (char& ch : n) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

// Sections and keys are matched without regard to case, and a replaced key keeps its spelling
// (x=10). A new key goes after the last entry of its section, before the blank line. New lines
// take the file's CR LF ending, the unterminated last line gets one, and an unknown section is
// added at the end.
TEST(ProfileFile, SetReplacesInPlaceAndAppendsNewKeysAfterTheLastEntry) {
  ProfileFile file = ProfileFile::Parse("; top\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2");
  file.Set("a", "X", "10");
  file.Set("A", "z", "3");
  file.Set("B", "w", "4");
  file.Set("C", "k", "v");
  EXPECT_EQ(file.Serialize(), "; top\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\nw=4\r\n[C]\r\nk=v\r\n");
}

// Line breaks inside a value become spaces, so "[X]" stays part of the value and does not start a
// section.
TEST(ProfileFile, ValuesCannotAddLines) {
  ProfileFile file = ProfileFile::Parse("");
  file.Set("S", "k", "a\nb\r[X]");
  EXPECT_EQ(file.Serialize(), "[S]\nk=a b [X]\n");
  EXPECT_FALSE(file.HasSection("X"));
}

TEST(ProfileFile, DeleteKeyAndSection) {
  // DeleteKey removes every duplicate of the key (k=1 and k=3). DeleteSection removes each section
  // of that name, ignoring case ([A] and [a]) together with their lines; a second delete then
  // finds nothing and returns false.
  ProfileFile file = ProfileFile::Parse("[A]\nk=1\nj=2\nk=3\n[B]\nx=1\n[a]\nq=1\n");
  EXPECT_TRUE(file.DeleteKey("A", "K"));
  EXPECT_EQ(file.Serialize(), "[A]\nj=2\n[B]\nx=1\n[a]\nq=1\n");
  EXPECT_FALSE(file.DeleteKey("A", "k"));
  EXPECT_TRUE(file.DeleteSection("a"));
  EXPECT_EQ(file.Serialize(), "[B]\nx=1\n");
  EXPECT_FALSE(file.DeleteSection("A"));
}

TEST(ProfileFile, IntegersReadLikeWindows) {
  // Only the leading digits count (12abc gives 12). Text with no digits gives 0, an empty value
  // gives the default, quotes are removed, and 4294967297 wraps to 1 at 32 bits.
  ProfileFile file = ProfileFile::Parse("[S]\na=42\nb= -7\nc=12abc\nd=abc\ne=\nf=\"5\"\ng=4294967297\nh=+3\n");
  EXPECT_EQ(file.GetInt("S", "a", 9), 42);
  EXPECT_EQ(file.GetInt("S", "b", 9), -7);
  EXPECT_EQ(file.GetInt("S", "c", 9), 12);
  EXPECT_EQ(file.GetInt("S", "d", 9), 0);
  EXPECT_EQ(file.GetInt("S", "e", 9), 9);
  EXPECT_EQ(file.GetInt("S", "f", 9), 5);
  EXPECT_EQ(file.GetInt("S", "g", 9), 1);  // wraps at 32 bits
  EXPECT_EQ(file.GetInt("S", "h", 9), 3);
  EXPECT_EQ(file.GetInt("S", "missing", 9), 9);
}

TEST(ProfileFile, StringDefaultsAndTruncation) {
  ProfileFile file = ProfileFile::Parse("[S]\nk=abcdef\n");
  // The size includes room for a terminator, so a size of 4 keeps 3 characters and sizes 0 and 1
  // keep none. The default is trimmed of trailing blanks and cut in the same way (dflt with size 3
  // gives df).
  EXPECT_EQ(file.GetString("S", "k", "", 4), "abc");
  EXPECT_EQ(file.GetString("S", "k", "", 0), "");
  EXPECT_EQ(file.GetString("S", "k", "", 1), "");
  EXPECT_EQ(file.GetString("S", "missing", "dflt  ", 100), "dflt");
  EXPECT_EQ(file.GetString("S", "missing", "dflt", 3), "df");
}

// The config directory is named but not created, so the tests see the first write create it.
class ProfileOnDisk : public ::testing::Test {
protected:
  TempDir dir;
  ScopedEnv env{"TESSARY_CONFIG_DIR", dir.Path() + "/config"};
};

TEST_F(ProfileOnDisk, BareNamesResolveToTheSettingsDirectory) {
  // Only a bare name goes into the settings directory. An absolute path stays as it is, and
  // backslashes in a relative path become slashes.
  EXPECT_EQ(ResolveProfilePath("tessary.ini"), dir.Path() + "/config/tessary.ini");
  EXPECT_EQ(ResolveProfilePath("/etc/x.ini"), "/etc/x.ini");
  EXPECT_EQ(ResolveProfilePath("sub\\x.ini"), "sub/x.ini");
  // Without the override, XDG_CONFIG_HOME is used first and HOME/.config second; the ScopedEnv
  // objects restore each variable when the test ends.
  ScopedEnv noOverride("TESSARY_CONFIG_DIR", std::nullopt);
  ScopedEnv xdg("XDG_CONFIG_HOME", std::string("/xdg"));
  EXPECT_EQ(GetSettingsDirectory(), "/xdg/tessary");
  ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", std::string("/home/u"));
  EXPECT_EQ(GetSettingsDirectory(), "/home/u/.config/tessary");
}

TEST_F(ProfileOnDisk, WritesReachTheFileAtOnceAndKeepOtherLines) {
  // The settings directory does not exist yet: the first write makes it.
  ASSERT_TRUE(WritePrivateProfileString("System", "username", "Ann", "tessary.ini"));
  std::string path = dir.Path() + "/config/tessary.ini";
  EXPECT_EQ(ReadFile(path), "[System]\nusername=Ann\n");
  EXPECT_EQ(GetPrivateProfileString("SYSTEM", "USERNAME", "x", 100, "tessary.ini"), "Ann");

  ASSERT_TRUE(WriteFileAtomically(path, "# mine\r\n[System]\r\nusername=Ann\r\nodd line\r\n"));
  ASSERT_TRUE(WritePrivateProfileString("system", "licensee", "Co", "tessary.ini"));
  // The line without '=' does not count as an entry, so the new key goes in before it; the file's
  // comment and CR LF endings are kept.
  EXPECT_EQ(ReadFile(path), "# mine\r\n[System]\r\nusername=Ann\r\nlicensee=Co\r\nodd line\r\n");
  EXPECT_EQ(GetPrivateProfileInt("System", "none", 7, "tessary.ini"), 7);

  ASSERT_TRUE(DeletePrivateProfileKey("System", "username", "tessary.ini"));
  EXPECT_EQ(GetPrivateProfileString("System", "username", "gone", 100, "tessary.ini"), "gone");
  ASSERT_TRUE(DeletePrivateProfileSection("SYSTEM", "tessary.ini"));
  // Deleting the section removes its header, its entries and the odd line, and leaves only the
  // comment above it.
  EXPECT_EQ(ReadFile(path), "# mine\r\n");
  // No temporary file is left beside the settings file.
  EXPECT_EQ(CountEntries(dir.Path() + "/config"), 1);
}

TEST_F(ProfileOnDisk, MissingFileGivesDefaults) {
  // A file that does not exist gives the default for both strings and integers.
  EXPECT_EQ(GetPrivateProfileString("S", "k", "def", 10, "none.ini"), "def");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", -3, "none.ini"), -3);
}

TEST_F(ProfileOnDisk, UnchangedWriteLeavesTheFileAlone) {
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "a.ini"));
  std::string path = dir.Path() + "/config/a.ini";
  struct stat before, after;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "a.ini"));
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // The inode is the same, so the second, identical write did not replace the file.
  EXPECT_EQ(before.st_ino, after.st_ino);
}

}  // namespace

namespace {

// Any bytes parse, come back unchanged, and take a write that reads back.
TEST(ProfileFile, ArbitraryBytesRoundTripAndAcceptWrites) {
  // A fixed seed makes every run test the same 2000 inputs.
  std::mt19937 gen(7);
  // The alphabet holds an embedded NUL and the byte-order-mark bytes. Taking sizeof minus one
  // drops only the closing terminator, so the embedded NUL can still be picked.
  const char alphabet[] = "[]=;\r\n \t\"'abcAB\0\xEF\xBB\xBF";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    int n = static_cast<int>(gen() % 60);
    for (int i = 0; i < n; ++i) bytes.push_back(alphabet[gen() % (sizeof alphabet - 1)]);
    ProfileFile file = ProfileFile::Parse(bytes);
    ASSERT_EQ(file.Serialize(), bytes);
    // The section name is written in one case and read back in another, so the lookup must ignore
    // case even after arbitrary surrounding bytes.
    file.Set("Ab", "k", "v 1");
    ProfileFile again = ProfileFile::Parse(file.Serialize());
    ASSERT_EQ(again.Get("aB", "K"), "v 1") << testing::PrintToString(bytes);
  }
}

}  // namespace
