// The code-engineering library's services: a service nobody installed fails loudly with its name.
#include <gtest/gtest.h>

#include "codegen/seams/CodegenServices.h"
#include "codegen/CodegenHeadless.h"
#include "codegen/seams/GrammarReport.h"
#include "codegen/grammar/TokenStack.h"
#include "codegen/import/ImportServices.h"
#include "codegen/import/ImportState.h"
#include "codegen/import/SourceImport.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/seams/SourceMessages.h"
#include "model/projectseams/ProjectState.h"
#include "platform/ServiceCheck.h"

// With an empty service set installed and failures made to throw, each getter or report call must
// throw ServiceNotInstalled with exactly its message.
TEST(CodegenServicesTest, AServiceNeverInstalledFailsWithItsName) {
  // A default-constructed set is installed for this scope only.
  ScopedCodegenServices none{CodegenServices()};
  // Makes a missing service come up as an exception that the loop below can catch.
  ScopedServiceFailureThrows throws;
  struct Case {
    const char* message;
    // Captureless lambdas convert to this plain function pointer.
    void (*use)();
  };
  const Case cases[] = {
      {"internal error: JavaProjectContext not installed", [] { GetJavaProjectContext(); }},
      {"internal error: JavaCodeGenerator not installed", [] { GetJavaCodeGenerator(); }},
      {"internal error: JavaWriterUi not installed", [] { GetJavaWriterUi(); }},
      {"internal error: ImportProgress not installed", [] { GetImportProgress(); }},
      {"internal error: SourceReporter not installed", [] { SourceReport(4, "x"); }},
      {"internal error: GrammarReporter not installed", [] { GrammarReport(4, "x"); }},
  };
  for (const Case& c : cases) {
    try {
      c.use();
      // Reached only when use() returned instead of throwing.
      ADD_FAILURE() << "no failure for " << c.message;
    } catch (const ServiceNotInstalled& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(CodegenServicesTest, AScopePutsBackTheServicesItFound) {
  JavaWriterUi fake;
  JavaWriterUi* before = GetCodegenServices().javaUi;
  ASSERT_NE(before, nullptr) << "the test program starts with the headless services";
  {
    // Changes made through the scope hold only until it ends; after that, GetJavaWriterUi must
    // give back the object found before.
    ScopedCodegenServices scoped;
    scoped->javaUi = &fake;
    EXPECT_EQ(&GetJavaWriterUi(), &fake);
  }
  EXPECT_EQ(&GetJavaWriterUi(), before);
}

// A test that changed the library's program-wide state leaves nothing behind once the library
// is reset: the next test in the same process sees a fresh library.
TEST(CodegenServicesTest, ResetReturnsEveryPieceOfStateToTheStart) {
  // Every piece of state is moved off its start value first, so a reset that missed any piece
  // shows up below.
  SetNewClassPending(true);
  SetNewMethodPending(true);
  MarkImportRunning(true);
  SetBraceDepth(9);
  ImportState& import = GetImportState();
  import.windowOpen = true;
  import.sectionState = 2;
  import.fileName = "Dog.java";
  import.captures[ImportState::kWithinClass] << "// kept";
  import.initializersSeen = 3;

  ResetCodegenState();

  EXPECT_FALSE(IsNewClassPending());
  EXPECT_FALSE(IsNewMethodPending());
  EXPECT_FALSE(IsImportRunning());
  EXPECT_EQ(GetBraceDepth(), 0);
  // The token stack is checked too, although this test never sets it.
  EXPECT_EQ(CurrentTokenStack(), nullptr);
  EXPECT_FALSE(GetImportState().windowOpen);
  // Both the field and the accessor must agree that the window is closed.
  EXPECT_FALSE(IsImportWindowOpen());
  EXPECT_EQ(GetImportState().sectionState, 0);
  EXPECT_TRUE(GetImportState().fileName.empty());
  EXPECT_TRUE(GetImportState().captures[ImportState::kWithinClass].str().empty());
  EXPECT_EQ(GetImportState().initializersSeen, 0);
}
