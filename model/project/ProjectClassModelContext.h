// The class model's view of the diagram and project it lies in, answered from the current class
// diagram and the current project. The application installs it in the model's services.
#pragma once

#include "model/classmodel/ClassModelHooks.h"

class ProjectClassModelContext : public ClassModelContext {
public:
  std::string GetDefaultPackage() override;
  std::string GetProjectDirectory() override;
  uint32_t NextClassNumber() override;
  std::string GetHeaderExtension() override;
  std::string GetSourceExtension() override;
  uint16_t GetFirstClassId(Pobject* diagram) override;
  bool GetAutoPhaseChecking() override;
  bool GetSilentPhaseChecking() override;
  bool GetShowPhaseIcons() override;
  // The package's dots become directories below the project directory.
  std::string MakeClassFilePath(const std::string& package, const std::string& name,
                                const std::string& extension) override;
  bool HasMappingFiles() override;
  // The mapping answers come from the current diagram's generator.
  std::string GetMappingAspectName(int aspect) override;
  std::string GetGeneratedMapping(CClass& cls) override;
  std::string GetGeneratedMapping(Data& member) override;
  bool GetMappingFilePath(CClass& cls, std::string& path) override;
  std::string GetMappingFileExtension(CClass& cls) override;
  std::vector<CClass*> GetClassesInMemory() override;
  void PropagateClassChange(const CClass& old, const std::string& name, const std::string& package,
                            const std::string& fileName) override;
};
