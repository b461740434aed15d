// Fixture of the diagram and project tests: a private directory that is also the current
// directory, a private settings directory, a message-box recorder, the model's classes and
// a settings object that hands out unique ids.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../platform/TestSupport.h"
#include "model/ModelFactory.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/elements/TextBase.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/ProjectClassModelContext.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/SystemPaths.h"

// Every character 8 units wide, every line 16 high: no display needed.
class FixedTextMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size()) * 8, 16}; }
};

inline std::string ReadBytes(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

inline int64_t ModTime(const std::string& path) {
  int64_t t = 0;
  GetFileModificationTime(path, t);
  return t;
}

// A class with data members, methods and a description, added to the diagram.
inline CClass* AddClass(ClassDiagram& diagram, const std::string& package, const std::string& name, int members = 2) {
  auto* cls = new CClass(nullptr, name.c_str(), Rect{10, 10, 200, 120});
  cls->SetPackage(package);
  cls->SetFileName(name + ".java");
  for (int i = 0; i < members; ++i) {
    std::string field = "field" + std::to_string(i);
    if (i % 2 == 0) {
      cls->AddDataMember(new Data(cls, "int", field.c_str(), "a counter", false, false, 1, "0"));
    } else {
      std::string method = "get" + std::to_string(i);
      cls->AddMethod(new Function(cls, "int", method.c_str(), "", "answers it", 0, false, false, false, true, true,
                                  false, 1, "return 0;"));
    }
  }
  diagram.AddIcon(cls);
  return cls;
}

class ProjectTest : public ::testing::Test {
protected:
  ProjectTest() {
    System::ResetState();
    ResetProjectState();
    ResetClassModelState();
    RegisterModelClasses();
    previousCwd = std::filesystem::current_path();
    std::filesystem::create_directories(dir.File("proj"));
    std::filesystem::current_path(dir.File("proj"));
    environment = std::make_unique<Environment>();
    seams->classModel = &context;
    seams->textMeasurer = &measurer;
  }
  ~ProjectTest() override {
    // Frees a project the controller took over while the test's services are still in place.
    GetProjectController().SetCurrentProject(nullptr, std::string(), false);
    seams.Restore();
    ResetProjectState();
    environment.reset();
    std::filesystem::current_path(previousCwd);
    System::ResetState();
  }

  std::string Proj(const std::string& name) const { return dir.File("proj/" + name); }

  ScopedModelServices seams;
  TempDir dir;
  ScopedEnv configDir{"TESSARY_CONFIG_DIR", dir.Path() + "/config"};
  MessageBoxRecorder boxes;
  std::filesystem::path previousCwd;
  std::unique_ptr<Environment> environment;
  ProjectClassModelContext context;
  FixedTextMeasurer measurer;
};
