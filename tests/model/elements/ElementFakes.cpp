// Out-of-line parts of the element test fakes.
#include <gtest/gtest.h>

#include "model/elements/ContextMenu.h"
#include "tests/model/elements/ElementFakes.h"

bool FakeAnchor::BuildContextMenu(ContextMenu& menu) {
  menu.Append(kPropertiesCommand, "Properties...");
  return true;
}
