// Code injectors chosen from a class's menu write Java that compiles: a proxy's warning on a class
// that extends and implements nothing, and the logger of an interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/classmodel/CClass.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

// A project of one class, Class0 in org.lend, whose file the program writes first; act then works
// on the class shown, and the class's file must compile (with the logging library's stub) and
// hold the text expected.
void RunOnOneClass(const std::function<void(TSlate&, CClass&, Failures&)>& act, const std::string& expected) {
  const std::string dir = MakeTestDirectory("injectorjava");
  const std::string config = dir + "/config";
  const std::string project =
      BuildFixtureProject(dir + "/work", config, {{"one.qdm", "One", 1, 30, 30, {"org.lend"}}}, "one.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&dir, &act, &expected](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        SCENARIO_CHECK(f, PumpUntil([slate] { return slate->FindClassIcon("Class0") != nullptr; }));
        CClass* cls = slate->FindClassIcon("Class0");
        if (cls == nullptr) return;
        MessageBoxRecorder boxes;
        ChooseMenu(*frame, cmd::ResyncProject);
        const std::string path = std::unique_ptr<ClassPE>(ClassPE::Create(cls))->GetFilePath();
        SCENARIO_CHECK(f, std::filesystem::exists(path));
        act(*slate, *cls, f);
        const std::string text = FileBytes(path);
        SCENARIO_CHECK(f, text.find(expected) != std::string::npos);
        std::filesystem::create_directories(dir + "/classes");
        const std::string library = std::string(TESSARY_TEST_DATA) + "/library/org/apache/log4j/Logger.java";
        if (Javac({path, library}, dir + "/classes") != 0) f.push_back("does not compile:\n" + text);
      },
      nullptr, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

}  // namespace

TEST(InjectorJavaTest, AProxyOnAClassWithoutABaseLeavesAFileThatCompiles) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  for (int command : {CClass::kCmInjectorTxnProxy, CClass::kCmInjectorCustomProxy}) {
    SCOPED_TRACE(command);
    // The developer still reads why no proxy was written.
    RunOnOneClass([command](TSlate& slate, CClass& cls,
                            Failures& f) { SCENARIO_CHECK(f, cls.HandleCommand(&slate, command)); },
                  "Proxy requires an interface to implement");
  }
}

// The logger chosen for an interface, and for a class that then becomes one.
TEST(InjectorJavaTest, AnInterfacesLoggerCompiles) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  for (bool loggerFirst : {false, true}) {
    SCOPED_TRACE(loggerFirst);
    RunOnOneClass(
        [loggerFirst](TSlate& slate, CClass& cls, Failures& f) {
          if (loggerFirst) SCENARIO_CHECK(f, cls.HandleCommand(&slate, CClass::kCmInjectorLogger));
          cls.HandleCommand(&slate, CClass::kCmConvertToInterface);
          if (!loggerFirst) SCENARIO_CHECK(f, cls.HandleCommand(&slate, CClass::kCmInjectorLogger));
          SCENARIO_CHECK(f, cls.IsInterface());
        },
        "Logger logger = Logger.getLogger(Class0.class);");
  }
}
