// The tool bar's places in order: buttons by command id, divider groups and the class-name text.
#include <gtest/gtest.h>

#include "app/OODToolBar.h"
#include "app/menu/CommandIds.h"

// Each slot becomes one number (its command id for a button, 0 for a divider, -1 for any other
// kind), so a single vector comparison checks the whole order, including the count and place of
// every divider group.
TEST(ToolBarLayout, ButtonsDividersAndTheClassNameComeInTheirOrder) {
  // 0 marks a divider group, -1 the class-name text.
  const std::vector<int> expected = {cmd::NewProject,
                                     cmd::OpenProject,
                                     cmd::SaveProject,
                                     0,
                                     cmd::OpenDiagram,
                                     0,
                                     cmd::Delete,
                                     0,
                                     cmd::NewClass,
                                     cmd::NewInterface,
                                     cmd::ClassDetails,
                                     cmd::ClassMembers,
                                     0,
                                     cmd::ResyncSelected,
                                     cmd::ResyncAll,
                                     0,
                                     -1,
                                     0,
                                     cmd::ZoomOut,
                                     cmd::ZoomIn};
  std::vector<int> actual;
  // GetLayout is static, so no tool bar window needs to be built to read the order.
  for (const ToolBarSlot& slot : OODToolBar::GetLayout())
    actual.push_back(slot.kind == ToolBarSlot::Button ? slot.id : slot.kind == ToolBarSlot::Divider ? 0 : -1);
  EXPECT_EQ(actual, expected);
}
