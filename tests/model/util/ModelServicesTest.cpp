// The model's services: a service nobody installed fails loudly; a scope restores what it found.
#include <gtest/gtest.h>

#include "model/ModelHeadless.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/elements/DragState.h"
#include "model/elements/ElementsState.h"
#include "model/elements/IconManager.h"
#include "model/classmodel/LinkChain.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/System.h"
#include "platform/ServiceCheck.h"

// Installs an empty service set for the test. ScopedServiceFailureThrows turns a missing service
// into a ServiceNotInstalled exception, so the loop can read each message instead of the process
// stopping, as the debug death test below shows it does otherwise.
TEST(ModelServicesTest, AServiceNeverInstalledFailsWithItsName) {
  ScopedModelServices none{ModelServices()};
  ScopedServiceFailureThrows throws;
  struct Case {
    const char* message;
    void (*use)();
  };
  // Each getter's failure message names the service it looked for.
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
      // A getter that returns normally leaves the exception unthrown, and the next line records
      // the case as failed.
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
  // The headless set installs a class-model interface, but its dialog entry throws with the
  // method's name rather than answering as a cancel.
  ScopedModelServices headless{HeadlessModelServices()};
  ScopedServiceFailureThrows throws;
  CClass cls(nullptr, "Holder", Rect{0, 0, 100, 100});
  try {
    // Editing a class's properties has to run the class dialog.
    cls.EditProperties(nullptr);
    ADD_FAILURE() << "the class dialog was answered without a user interface";
  } catch (const ServiceNotInstalled& e) {
    EXPECT_STREQ(e.what(), "internal error: ClassModelUi::RunClassDialog not installed");
  }
}

#ifndef NDEBUG
TEST(ModelServicesDeathTest, AServiceNeverInstalledStopsADebugBuild) {
  // The statement runs in a child process, so wiping the program-wide services there never reaches
  // the parent or later tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Without the throwing scope a missing service ends the process, and the expected output must
  // contain the service's name.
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
  // The other cases depend on this non-null start, since the final check compares against it.
  SlateAccess* before = GetModelServices().slate;
  ASSERT_NE(before, nullptr) << "the test program starts with the headless services";
  {
    // A default scope starts from the services already in place, and writes through it change the
    // live set at once, as the next check shows.
    ScopedModelServices scoped;
    scoped->slate = &fake;
    EXPECT_EQ(&GetSlateAccess(), &fake);
    {
      // A nested scope swaps in an empty set and, on exit, puts back the outer scope's set with
      // the fake still in it.
      ScopedModelServices inner{ModelServices()};
      EXPECT_EQ(GetModelServices().slate, nullptr);
    }
    EXPECT_EQ(&GetSlateAccess(), &fake);
  }
  // The outer scope restores the slate pointer found before the test.
  EXPECT_EQ(GetModelServices().slate, before);
}

// A test that changed every piece of the model's program-wide state leaves nothing behind once
// the model is reset: the next test in the same process sees a fresh library.
TEST(ModelServicesTest, ResetReturnsEveryPieceOfStateToTheStart) {
  ClassDiagram diagram;
  // Each call below moves one piece of program-wide state away from its start, so the reset must
  // touch every one of them.
  SetCurrentClassDiagram(&diagram);
  SetAutoAccessMethodsAnswer(true);
  SetNewClassPending(true);
  SetFormatVersionBeingRead(260);
  AddMemberChangeFlags(kChangedAbstract);
  ClassCascadePosition() = CascadePosition{300, 400, 2};
  SetPrintingDiagram(true);
  SetLaunchStripHit(true);
  ElementsState& elements = GetElementsState();
  elements.attachDepth = 1;
  elements.detachDepth = 1;
  elements.anchorDragRect = Rect{1, 2, 3, 4};
  elements.anchorDragSide = 3;
  elements.annotationMoveHit = false;
  // The icon lives on this test's stack and is referenced from both the reading list and the
  // selection, and after the reset neither holds it.
  Icon icon(nullptr, nullptr);
  elements.readingIcons.push_back(&icon);
  GetDragState().buttonState = 2;
  GetDragState().dragMode = 4;
  GetDragState().outlines[nullptr] = {DragOutline::FromRect(Rect{0, 0, 5, 5})};
  GetLinkHitState().hitIndex = 3;
  GetLinkHitState().insertBendOnDrag = true;
  GetSelection().SetSelected(&icon, true);
  System::SetPrintPageNumber(7);
  SetNewProjectFlag(true);

  // One call restores all the pieces set above.
  ResetModelState();

  EXPECT_EQ(GetCurrentClassDiagram(), nullptr);
  EXPECT_FALSE(GetAutoAccessMethodsAnswer());
  EXPECT_FALSE(IsNewClassPending());
  // The format version returns to the current one, not to zero, and the cascade returns to 10, 10
  // on pass 0.
  EXPECT_EQ(GetFormatVersionBeingRead(), kCurrentFormatVersion);
  EXPECT_EQ(GetMemberChangeMask(), 0);
  EXPECT_EQ(ClassCascadePosition().x, 10);
  EXPECT_EQ(ClassCascadePosition().y, 10);
  EXPECT_EQ(ClassCascadePosition().pass, 0);
  EXPECT_FALSE(IsPrintingDiagram());
  EXPECT_FALSE(GetLaunchStripHit());
  EXPECT_EQ(elements.attachDepth, 0);
  EXPECT_EQ(elements.detachDepth, 0);
  EXPECT_TRUE(elements.readingIcons.empty());
  EXPECT_EQ(elements.anchorDragRect.right, 0);
  EXPECT_EQ(elements.anchorDragSide, 0);
  // This flag starts true, so the test set it false to see the reset.
  EXPECT_TRUE(elements.annotationMoveHit);
  EXPECT_EQ(GetDragState().buttonState, 0);
  EXPECT_EQ(GetDragState().dragMode, 0);
  EXPECT_TRUE(GetDragState().outlines.empty());
  // The hit index starts at -1, meaning no link is hit.
  EXPECT_EQ(GetLinkHitState().hitIndex, -1);
  EXPECT_FALSE(GetLinkHitState().insertBendOnDrag);
  EXPECT_EQ(GetSelection().Size(), 0u);
  EXPECT_EQ(System::GetPrintPageNumber(), 0);
  EXPECT_FALSE(GetNewProjectFlag());
}
