// The tool bar's places in order: buttons by command id, divider groups and the class-name text.
#include <gtest/gtest.h>

#include "app/OODToolBar.h"

TEST(ToolBarLayout, ButtonsDividersAndTheClassNameComeInTheirOrder) {
  // 0 marks a divider group, -1 the class-name text.
  const std::vector<int> expected = {24331, 24332, 24333, 0,    1430, 0, 24325, 0, 1000, 1001,
                                     1002,  1003,  0,     1100, 1102, 0, -1,    0, 1351, 1350};
  std::vector<int> actual;
  for (const ToolBarSlot& slot : OODToolBar::GetLayout())
    actual.push_back(slot.kind == ToolBarSlot::Button ? slot.id : slot.kind == ToolBarSlot::Divider ? 0 : -1);
  EXPECT_EQ(actual, expected);
}
