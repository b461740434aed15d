// Rows of the inheritance dialog's base list dragged with the user's own mouse (the pointer and
// button of the display): the dragged base moves to the row it is dropped on, and OK keeps the
// order; a drop back on its own row changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/DragListBox.h"
#include "model/elements/Icon.h"
#include "platform/MessageBox.h"
#include "support/RealPointer.h"

namespace {

struct NamedBases : BaseLinkAccess {
  std::map<Icon*, std::string> names;
  std::string GetBaseClassName(Icon* link) override { return names[link]; }
};

// A client point in the middle of the list's row, found through the list's own hit test.
wxPoint RowPoint(wxListBox* list, int row) {
  const wxSize size = list->GetClientSize();
  int first = -1, last = -1;
  for (int y = 0; y < size.y; ++y) {
    if (list->HitTest(wxPoint(size.x / 2, y)) != row) continue;
    if (first < 0) first = y;
    last = y;
  }
  return wxPoint(size.x / 2, first < 0 ? -1 : (first + last) / 2);
}

std::vector<std::string> Rows(wxListBox* list) {
  std::vector<std::string> rows;
  for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetString(i).utf8_string());
  return rows;
}

}  // namespace

TEST(DragListTest, ABaseDraggedOntoAnotherRowTakesItsPlaceAndOkKeepsTheOrder) {
  MessageBoxRecorder boxes;
  NamedBases access;
  ScopedDialogServices services;
  services->baseLinks = &access;
  Icon a(nullptr, nullptr), b(nullptr, nullptr), c(nullptr, nullptr);
  access.names = {{&a, "Alpha"}, {&b, "Beta"}, {&c, "Gamma"}};
  BaseLinkArray links(3, 3, false);
  for (Icon* link : {&a, &b, &c}) links.Add(link);

  InheritenceDlg dialog(nullptr, "Shape", links);
  std::vector<std::string> afterDrag, afterSelfDrop;
  const int result = RunModal(dialog, [&] {
    WaitUntilShown(dialog);
    TDragListBox* list = dialog.GetList();
    const wxPoint gamma = RowPoint(list, 2), alpha = RowPoint(list, 0);
    ASSERT_GE(gamma.y, 0);
    ASSERT_GE(alpha.y, 0);
    RealPointer mouse;
    // Gamma dragged up onto Alpha's row.
    mouse.Drag(list, gamma, alpha);
    afterDrag = Rows(list);
    // Dropped where it was taken: nothing moves.
    const wxPoint beta = RowPoint(list, 1);
    mouse.Drag(list, beta, wxPoint(beta.x + 3, beta.y + 1));
    afterSelfDrop = Rows(list);
    Click(&dialog, kIdOk);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(afterDrag, (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));
  EXPECT_EQ(afterSelfDrop, afterDrag);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0], &c);
  EXPECT_EQ(links[1], &a);
  EXPECT_EQ(links[2], &b);
  EXPECT_EQ(boxes.Count(), 0u);
}
