// The fuzz entry points delete as the slate does, and their deletes run the program's Java
// writer: the classes at the ends of a link that goes are written again, a deleted class's file
// goes with it, and nothing is written outside the fuzzer's own folder, not even for a class whose
// package names a folder elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "fuzz/FuzzSlate.h"
#include "fuzz/FuzzSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/TextBase.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/projectseams/ProjectState.h"

namespace {

// A seed of the diagram reader's corpus, without its first byte (the form selector).
std::string DiagramSeed(const char* name) {
  std::ifstream in(std::string(TESSARY_FUZZ_CORPUS) + "/diagram_file/" + name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.empty() ? bytes : bytes.substr(1);
}

std::vector<std::string> JavaFilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
    if (entry.path().extension() == ".java") files.push_back(entry.path().string());
  return files;
}

std::string FileOf(CClass* cls) { return ClassPE::Create(cls)->GetFilePath(); }

TEST(FuzzDeletesTest, DeletesRunTheJavaWriterInsideTheFuzzersFolderOnly) {
  FuzzSetUp();
  const std::string folder = FuzzScratchFolder("deletes-test");
  const std::string elsewhere = folder + "-elsewhere";
  WriteJavaOnlyInto(folder);
  DiagramReadResult read = ReadDiagramBytes(DiagramSeed("links-text"), true, "links");
  ASSERT_NE(read.diagram, nullptr) << read.why;
  ClassDiagram& diagram = *read.diagram;
  InFolder in(folder);
  CurrentDiagramScope current(&diagram);

  // A class of a package in a folder of its own, outside the fuzzer's.
  auto* escaping = new CClass(nullptr, "Escaping", Rect{2000, 2000, 2200, 2100});
  escaping->SetPackage(elsewhere);
  diagram.AddIcon(escaping);
  // The project's files as the program has them, and the association the deletes start with:
  // its place among what the slate deletes (classes, links, notes) is the plan.
  std::map<CClass*, std::string> written;
  AssociationChain* association = nullptr;
  unsigned plan = 0;
  unsigned deletable = 0;
  for (Icon* icon : *diagram.GetIcons()) {
    if (auto* cls = dynamic_cast<CClass*>(icon)) {
      cls->SetLibraryClass(false);  // the seed's classes manage no source; here they all do
      ClassPE::Create(cls)->CreateFile();
      written[cls] = ReadBytes(FileOf(cls));
    }
    if (association == nullptr && (association = dynamic_cast<AssociationChain*>(icon)) != nullptr)
      plan = deletable << 1;
    if (dynamic_cast<CClass*>(icon) || dynamic_cast<LinkChain*>(icon) || dynamic_cast<Annotation*>(icon)) ++deletable;
  }
  ASSERT_NE(association, nullptr);
  CClass* ends[] = {association->GetSource(), association->GetTarget()};
  ASSERT_TRUE(ends[0] != nullptr && ends[1] != nullptr && ends[0] != ends[1]);
  const std::string escapingFile = FileOf(escaping);
  EXPECT_EQ(escapingFile.rfind(folder + "/outside/", 0), 0u) << escapingFile;
  EXPECT_NE(written[escaping], "");

  int step = 0;
  DeleteIconsAsTheSlateDoes(diagram, plan, FuzzBoxes(), [&] {
    if (step++ != 0) return;
    // The association went: the class at the end that carried its code was written again
    // without it, and every class's file still compiles.
    EXPECT_TRUE(ReadBytes(FileOf(ends[0])) != written[ends[0]] || ReadBytes(FileOf(ends[1])) != written[ends[1]]);
    std::vector<std::string> sources = JavaFilesBelow(folder + "/fixture");
    EXPECT_EQ(sources.size(), written.size() - 1);
    EXPECT_EQ(Javac(sources, folder + "-classes"), 0);
  });
  EXPECT_GT(step, 1);
  for (Icon* icon : *diagram.GetIcons()) EXPECT_EQ(dynamic_cast<CClass*>(icon), nullptr);
  // Every class's file went with it; nothing was ever written elsewhere.
  EXPECT_EQ(JavaFilesBelow(folder), std::vector<std::string>());
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
  std::filesystem::remove_all(elsewhere);
  std::filesystem::remove_all(folder + "-classes");
}

}  // namespace
