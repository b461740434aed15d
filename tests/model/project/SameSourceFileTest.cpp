// Which source file a managed class writes, as the reader and the delete see it: two classes of a
// diagram that write one file (whatever was typed) refuse the diagram; a diagram only looked into
// is read without a word to the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProjectTestSupport.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/FileUtil.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"

namespace {

class SameSourceFileTest : public ProjectTest {};

std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(std::string(TESSARY_TEST_DATA) + "/" + name, bytes)) << name;
  return bytes;
}

TEST_F(SameSourceFileTest, ClassesWhoseNamesOrPackagesMapToOneFileRefuseTheDiagram) {
  struct Case {
    const char* fixture;
    bool loads;
  };
  // a/b and a_b name one file, x..y and x.y one directory; a_b in two packages and Order beside
  // order are files of their own.
  for (const Case& c : {Case{"shared/same-file-name", false}, Case{"shared/same-file-package", false},
                        Case{"shared/distinct-files", true}}) {
    for (const char* ext : {".qdm", ".qdw"}) {
      SCOPED_TRACE(std::string(c.fixture) + ext);
      const DiagramReadResult read =
          ReadDiagramBytes(Fixture(std::string(c.fixture) + ext), std::string(ext) == ".qdm", "same");
      if (c.loads) {
        EXPECT_EQ(read.status, DiagramReadStatus::Loaded) << read.why;
      } else {
        EXPECT_EQ(read.status, DiagramReadStatus::Damaged);
        EXPECT_EQ(read.why, "Damaged data: two classes manage the same source file");
      }
    }
  }
}

TEST_F(SameSourceFileTest, WhereAClassFileLiesAndWhenTwoPathsNameOneFile) {
  struct Place {
    const char* package;
    const char* name;
    const char* directory;
    const char* file;
  };
  for (const Place& p : {Place{"com.example", "a/b", "com/example", "a_b"}, Place{"x..y", "Order", "x/y", "Order"},
                         Place{".x/y\\z.", "C:D", "x/y/z", "C_D"}, Place{"/abs/my.dir", "A", "/abs/my/dir", "A"}}) {
    const ClassFilePlace place = ClassFilePlaceOf(p.package, p.name);
    EXPECT_EQ(place.directory, p.directory) << p.package;
    EXPECT_EQ(place.name, p.file) << p.name;
  }
  const std::string root = Proj("files");
  std::filesystem::create_directories(root + "/x");
  std::ofstream(root + "/x/A.java") << "class A {}\n";
  std::filesystem::create_symlink(root + "/x", root + "/link");
  EXPECT_TRUE(IsSameFile(root + "/x/A.java", root + "/x/../x/./A.java"));
  EXPECT_TRUE(IsSameFile(root + "/x/A.java", root + "/link/A.java"));
  EXPECT_TRUE(IsSameFile(root + "/x/B.java", root + "//x/B.java"));  // neither there yet
  EXPECT_FALSE(IsSameFile(root + "/x/A.java", root + "/x/a.java"));
  EXPECT_FALSE(IsSameFile(root + "/x/B.java", root + "/link/B.java"));
}

// The reader of a diagram only looked into asks nothing (an old file's relationship question
// keeps its last answer) and tells nothing (a newer file, another product).
TEST_F(SameSourceFileTest, AQuietReadShowsNoBoxAndKeepsTheAnswer) {
  SetAutoAccessMethodsAnswer(false);
  const DiagramReadResult old = ReadDiagramBytes(Fixture("golden/diagram-560.qdm"), true, "old", true);
  EXPECT_EQ(old.status, DiagramReadStatus::Loaded) << old.why;
  std::string newer = Fixture("golden/diagram-576.qdm");
  newer.replace(newer.find("0240"), 4, "0241");  // format 577
  EXPECT_EQ(ReadDiagramBytes(newer, true, "newer", true).status, DiagramReadStatus::Newer);
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_FALSE(GetAutoAccessMethodsAnswer());
  boxes.Script(MbAnswer::Yes);
  EXPECT_EQ(ReadDiagramBytes(Fixture("golden/diagram-560.qdm"), true, "old").status, DiagramReadStatus::Loaded);
  EXPECT_EQ(boxes.Count(), 1u);
  EXPECT_TRUE(GetAutoAccessMethodsAnswer());
  SetAutoAccessMethodsAnswer(false);
}

}  // namespace
