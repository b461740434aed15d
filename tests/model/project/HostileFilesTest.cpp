// Damaged and crafted project and diagram files: each ends in a clean refusal or a load that
// owns every object once, never a crash, a double free or a leak (the sanitizer build checks).
#include <gtest/gtest.h>

#include <set>

#include "ProjectTestSupport.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/elements/Icon.h"
#include "model/elements/RoleText.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/ModelRepository.h"
#include "zeps/ObjInputStream.h"

namespace {

class HostileFilesTest : public ProjectTest {};

std::string Be16(unsigned v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }

// A binary diagram file: header (index references), product code, the class diagram's four
// strings and an icon list of one icon nesting `depth` icons through their child lists.
std::string DeeplyNestedDiagram(int depth) {
  std::string bytes = Be32(0x7ABBFAB0) + Be16(576) + Be32(0) + Be16(1);
  bytes += std::string("\x01", 1) + Be16(ClassDiagram::kClassId) + std::string(4, '\0') + Be16(1);
  for (int i = 0; i < depth; ++i)
    bytes += std::string("\x01", 1) + Be16(Icon::kClassId) + std::string(16, '\0') + Be16(1);
  return bytes;
}

TEST_F(HostileFilesTest, DeeplyNestedIconsEndTheReadWithAMessage) {
  for (int depth : {ObjInputStream::kMaxDepth - 10, 20000}) {
    DiagramReadResult result = ReadDiagramBytes(DeeplyNestedDiagram(depth), false, "deep.qdw");
    EXPECT_EQ(result.status, DiagramReadStatus::Damaged) << depth;
    // Within the limit the file is only cut short; beyond it the nesting itself is refused.
    EXPECT_EQ(result.why.find("nested deeper than") != std::string::npos, depth > ObjInputStream::kMaxDepth)
        << result.why;
  }
}

// A project nested through its run options, field after field.
TEST_F(HostileFilesTest, ProjectNestedThroughItsRunOptionsIsRefused) {
  ModelRepository p;
  p.SetFileName(Proj("n.qdtprj"));
  ASSERT_TRUE(p.Save());
  const std::string good = ReadBytes(Proj("n.qdtprj"));
  const std::size_t null = good.rfind("/NullObj/ 00");
  ASSERT_NE(null, std::string::npos);
  const std::size_t open = good.find("/{ class ModelRepository/");
  ASSERT_NE(open, std::string::npos);
  const std::string head = good.substr(0, open);
  const std::string record = good.substr(open, null - open);  // a project up to its run options
  std::string nested = head;
  for (int i = 0; i < 5000; ++i) nested += record;
  boxes.Clear();
  std::unique_ptr<ModelRepository> loaded(ModelRepository::LoadProjectBytes(nested, Proj("n.qdtprj")));
  EXPECT_EQ(loaded, nullptr);
  ASSERT_GE(boxes.Count(), 1u);
  EXPECT_NE(boxes.Last().text.find("nested deeper than"), std::string::npos) << boxes.Last().text;
}

// The asset list (an owning list) points back at the project itself: the reference is refused,
// the project loads and closes without freeing itself twice.
TEST_F(HostileFilesTest, AssetListPointingBackAtTheProjectIsRefused) {
  ModelRepository p;
  p.SetFileName(Proj("a.qdtprj"));
  ASSERT_TRUE(p.Save());
  std::string bytes = ReadBytes(Proj("a.qdtprj"));
  const std::size_t open = bytes.find("class ModelRepository/");
  ASSERT_NE(open, std::string::npos);
  const std::size_t line = bytes.find('\t', open) + 1;
  const std::string rootUoid = bytes.substr(line + 8, 8);
  const std::size_t assets = bytes.find('{', line);
  ASSERT_NE(assets, std::string::npos);
  bytes.insert(assets + 1, " /UOID/ 02 " + rootUoid + " ");
  std::unique_ptr<ModelRepository> loaded(ModelRepository::LoadProjectBytes(bytes, Proj("a.qdtprj")));
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->GetAssets(), nullptr);
  EXPECT_TRUE(loaded->GetAssets()->IsEmpty());
}

// The diagram's icon list names an icon that is also another icon's child: the file is refused
// as damaged instead of loading an icon owned twice.
TEST_F(HostileFilesTest, IconListedAlsoAsAChildIsOwnedOnce) {
  for (bool text : {true, false}) {
    std::string bytes;
    {
      ClassDiagram d;
      auto* parent = new Icon(nullptr, nullptr);
      auto* child = new Icon(nullptr, parent);
      parent->AddChild(child);
      d.AddIcon(parent);
      d.AddIcon(child);  // written as a reference back to the child
      bytes = BuildDiagramBytes(d, text);
      d.GetIcons()->Detach(child);
    }
    DiagramReadResult result = ReadDiagramBytes(bytes, text, "twice.qdm");
    EXPECT_EQ(result.status, DiagramReadStatus::Damaged);
    EXPECT_NE(result.why.find("owned twice"), std::string::npos) << result.why;
  }
}

// Damaged files, cut anywhere: every read ends cleanly and frees all it made (the leak checker
// of the sanitizer build sees any object left behind).
TEST_F(HostileFilesTest, EveryCutOfADiagramFreesWhatWasMade) {
  for (bool text : {true, false}) {
    ClassDiagram d;
    auto* parent = new Icon(nullptr, nullptr);
    parent->AddChild(new Icon(nullptr, parent));
    d.AddIcon(parent);
    d.AddIcon(new Icon(nullptr, nullptr));
    const std::string bytes = BuildDiagramBytes(d, text);
    int refused = 0;
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      DiagramReadResult result = ReadDiagramBytes(bytes.substr(0, cut), text, "cut.qdm");
      if (result.status != DiagramReadStatus::Loaded) {
        EXPECT_EQ(result.diagram, nullptr);
        ++refused;
      }
    }
    EXPECT_GT(refused, static_cast<int>(bytes.size()) / 2);
  }
}

// Files in which a label's end, a link's end or a class met by a link is an object read where
// a field wanted another class: the read drops such an object and frees it with the stream. The
// diagram that opens keeps no pointer to it (a label names no end), or the file is refused.
TEST_F(HostileFilesTest, LinksNeverLeadToObjectsTheReadDropped) {
  for (const char* seed : {"label-end-dropped-text", "link-end-dropped-1-binary", "link-end-dropped-2-binary"}) {
    SCOPED_TRACE(seed);
    const std::string all = ReadBytes(std::string(TESSARY_TEST_DATA) + "/../../fuzz/corpus/diagram_file/" + seed);
    ASSERT_FALSE(all.empty());
    // The first byte picks the form, as for the fuzz entry point.
    DiagramReadResult result = ReadDiagramBytes(all.substr(1), (all[0] & 1) != 0, "dropped.qdm");
    if (result.status != DiagramReadStatus::Loaded) continue;
    std::set<const Icon*> held;
    std::vector<Icon*> pending(result.diagram->GetIcons()->begin(), result.diagram->GetIcons()->end());
    while (!pending.empty()) {
      Icon* icon = pending.back();
      pending.pop_back();
      if (!held.insert(icon).second) continue;
      for (Icon* child : icon->GetChildren()) pending.push_back(child);
    }
    for (const Icon* icon : held) {
      for (const Icon* end : icon->GetAttachedIcons()) EXPECT_EQ(held.count(end), 1u);
      if (auto* label = dynamic_cast<const RoleText*>(icon); label != nullptr && label->GetAnchor() != nullptr) {
        EXPECT_EQ(held.count(dynamic_cast<const Icon*>(label->GetAnchor())), 1u);
      }
      if (auto* anchor = dynamic_cast<const CardinalityAnchor*>(icon); anchor != nullptr && anchor->GetRoleText()) {
        EXPECT_EQ(held.count(anchor->GetRoleText()), 1u);
      }
    }
  }
}

}  // namespace
