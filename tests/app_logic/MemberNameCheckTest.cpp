// The data-member dialog's check of a name the class's file already declares: an association
// role of the class or another data member; the name is compared as it is stored.
#include <gtest/gtest.h>

#include "app/dialogs/model/MemberPropertiesModel.h"
#include "codegen/java/JavaWriterServices.h"

TEST(MemberPropertiesModelTest, ADataMemberNameTheClassDeclaresAlreadyIsRefused) {
  using namespace MemberPropertiesModel;
  DataDialogData data;
  data.name = "items";  // a role of the same name, as an older file may hold
  data.className = "Order";
  data.roleNames = {"items", "line_items", "customer"};
  data.otherDataNames = {"total"};
  const std::string role =
      "The class Order already has an association role of this name: please give the data member a name of its own";
  struct Case {
    const char* entered;
    std::string refusal;
  };
  for (const Case& c :
       {Case{"items", ""}, Case{"customer", role}, Case{"line items", role}, Case{"total", kDataNameTaken},
        Case{"Customer", ""}, Case{"totals", ""}, Case{"class", kNameNotJava}, Case{"", kDataNameMissing}})
    EXPECT_EQ(CheckDataName(c.entered, data), c.refusal) << c.entered;
}
