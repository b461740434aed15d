// A proxy code injector chosen from a class's menu while the class extends and implements nothing:
// the warning the injector leaves in the managed file, where the proxy code would go, keeps the
// file compiling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

TEST(ProxyInjectorTest, AProxyOnAClassWithoutABaseLeavesAFileThatCompiles) {
  // The compile check at the end needs javac, so the test skips rather than fails where it is
  // missing.
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  // Each proxy command runs in a directory and program run of its own, so the second sees nothing
  // the first wrote.
  for (int command : {CClass::kCmInjectorTxnProxy, CClass::kCmInjectorCustomProxy}) {
    SCOPED_TRACE(command);
    const std::string dir = MakeTestDirectory("proxyinjector");
    const std::string config = dir + "/config";
    const std::string project =
        BuildFixtureProject(dir + "/work", config, {{"lone.qdm", "Lone", 1, 30, 30, {"org.lend"}}}, "lone.qdm");
    ScenarioResult r = RunAppScenario(
        {project}, config,
        [&dir, command](ToodApp& app, Failures& f) {
          ToodFrame* frame = app.GetFrame();
          TSlate* slate = frame->GetSlate();
          if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
          // The class icon appears only once the project has loaded; if it never does, the check
          // records a failure and the scenario returns below.
          SCENARIO_CHECK(f, PumpUntil([slate] { return slate->FindClassIcon("Class0") != nullptr; }));
          CClass* lone = slate->FindClassIcon("Class0");
          if (lone == nullptr) return;
          MessageBoxRecorder boxes;
          // Resync writes the class's managed file, which must exist before the injector edits it.
          ChooseMenu(*frame, cmd::ResyncProject);
          // The code generator is made only to ask for the file path and is freed at once.
          const std::string path = std::unique_ptr<ClassPE>(ClassPE::Create(lone))->GetFilePath();
          SCENARIO_CHECK(f, std::filesystem::exists(path));
          SCENARIO_CHECK(f, lone->HandleCommand(slate, command));
          const std::string text = FileBytes(path);
          // The developer still reads why no proxy was written.
          SCENARIO_CHECK(f, text.find("Proxy requires an interface to implement") != std::string::npos);
          std::filesystem::create_directories(dir + "/classes");
          // On a failed compile the file's text goes into the failures, so the report shows what
          // did not compile.
          if (Javac({path}, dir + "/classes") != 0) f.push_back("does not compile:\n" + text);
        },
        nullptr, 90);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.failures;
    EXPECT_EQ(r.failures, "");
    // Removed on each pass, after the run's results are checked.
    std::filesystem::remove_all(dir);
  }
}
