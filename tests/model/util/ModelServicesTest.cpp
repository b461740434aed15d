// The model's services: a service nobody installed fails loudly; a scope restores what it found.
#include <gtest/gtest.h>

#include "model/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/elements/TextLayout.h"
#include "model/project/ProjectSeams.h"
#include "platform/ServiceCheck.h"

TEST(ModelServicesTest, AServiceNeverInstalledFailsWithItsName) {
  ScopedModelServices none{ModelServices()};
  ScopedServiceFailureThrows throws;
  struct Case {
    const char* message;
    void (*use)();
  };
  const Case cases[] = {
      {"internal error: SlateAccess not installed", [] { GetSlateAccess().Invalidate(); }},
      {"internal error: ProjectControllerAccess not installed", [] { GetProjectController(); }},
      {"internal error: ProjectCodeServices not installed", [] { GetProjectCodeServices(); }},
      {"internal error: ClassModelContext not installed", [] { GetClassModelContext(); }},
      {"internal error: ClassModelUi not installed", [] { GetClassModelUi(); }},
      {"internal error: TextMeasurer not installed", [] { GetTextMeasurer(); }},
      {"internal error: LinkDialogs not installed", [] { GetLinkDialogs(); }},
  };
  for (const Case& c : cases) {
    try {
      c.use();
      ADD_FAILURE() << "no failure for " << c.message;
    } catch (const ServiceNotInstalled& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// The headless class-model interface has no dialogs: a class command that needs one fails loudly
// instead of answering as if the user had cancelled.
TEST(ModelServicesTest, AHeadlessDialogFailsWithItsName) {
  ScopedModelServices headless{HeadlessModelServices()};
  ScopedServiceFailureThrows throws;
  CClass cls(nullptr, "Holder", Rect{0, 0, 100, 100});
  try {
    cls.EditProperties(nullptr);
    ADD_FAILURE() << "the class dialog was answered without a user interface";
  } catch (const ServiceNotInstalled& e) {
    EXPECT_STREQ(e.what(), "internal error: ClassModelUi::RunClassDialog not installed");
  }
}

#ifndef NDEBUG
TEST(ModelServicesDeathTest, AServiceNeverInstalledStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        GetModelServices() = ModelServices();
        GetSlateAccess();
      },
      "SlateAccess not installed");
}
#endif

TEST(ModelServicesTest, AScopePutsBackTheServicesItFound) {
  SlateAccess fake;
  SlateAccess* before = GetModelServices().slate;
  ASSERT_NE(before, nullptr) << "the test program starts with the headless services";
  {
    ScopedModelServices scoped;
    scoped->slate = &fake;
    EXPECT_EQ(&GetSlateAccess(), &fake);
    {
      ScopedModelServices inner{ModelServices()};
      EXPECT_EQ(GetModelServices().slate, nullptr);
    }
    EXPECT_EQ(&GetSlateAccess(), &fake);
  }
  EXPECT_EQ(GetModelServices().slate, before);
}
