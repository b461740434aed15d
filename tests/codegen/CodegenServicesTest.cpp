// The code-engineering library's services: a service nobody installed fails loudly with its name.
#include <gtest/gtest.h>

#include "codegen/seams/CodegenServices.h"
#include "codegen/seams/GrammarReport.h"
#include "codegen/import/ImportServices.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/seams/SourceMessages.h"
#include "platform/ServiceCheck.h"

TEST(CodegenServicesTest, AServiceNeverInstalledFailsWithItsName) {
  ScopedCodegenServices none{CodegenServices()};
  ScopedServiceFailureThrows throws;
  struct Case {
    const char* message;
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
    ScopedCodegenServices scoped;
    scoped->javaUi = &fake;
    EXPECT_EQ(&GetJavaWriterUi(), &fake);
  }
  EXPECT_EQ(&GetJavaWriterUi(), before);
}
