// ModelRepository: the open project: its settings, its diagram references, its compile/run
// options and its reference manager; read from and written to the project file (".qdtprj").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/classmodel/PtrArray.h"
#include "model/project/DiagramProject.h"
#include "zeps/RefMgr.h"

class CClass;
class ClassDiagramRef;

using DiagramRefArray = PtrArray<DiagramRef>;

constexpr uint32_t kProjectFileMagic = 0x00D0DEF1;
constexpr int32_t kProjectVersionKey = 2;
constexpr int16_t kProjectFileVersion = 7;
constexpr const char* kProjectFileExtension = ".qdtprj";
constexpr const char* kUntitledDiagramFile = "untitled.qdm";

class ModelRepository : public DiagramProject {
public:
  static constexpr int16_t kClassId = 8500;
  static constexpr std::size_t kHeaderExtensionSize = 6;  // 5 characters
  static constexpr std::size_t kSourceExtensionSize = 7;  // 6 characters

  // A new project: the defaults, no diagrams, default run options, a uoid manager
  // (auto-assign, counter 0, mode 1).
  ModelRepository();
  explicit ModelRepository(ObjInputStream* in);
  ~ModelRepository() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "ModelRepository"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // Reads a project file; null when it cannot be opened or read (the user is told why, except
  // for a file that cannot be opened).
  static std::unique_ptr<ModelRepository> LoadProjectFile(const std::string& path);
  // The same over the file's bytes; path names the project file.
  static std::unique_ptr<ModelRepository> LoadProjectBytes(std::string bytes, const std::string& path);
  // Makes, saves and opens a new project; the project controller owns it, the answer is a view.
  // defaultPackage (path form) is the project's, and so that of the first diagram it makes.
  static ModelRepository* CreateProject(const std::string& path, const std::string& defaultPackage = std::string());

  // DiagramProject
  // A project given another file takes that file as it is now on disk (the user chose it): its
  // save asks about it only when another program changes it afterwards.
  void SetFileName(const std::string& path) override;
  DiagramRef* GetDefaultDiagram() override;
  int RefreshDiagramList() override;
  bool Save() override;
  bool AddDiagram(DiagramRef* ref) override;
  void Accept(DiagramProjectVisitor& visitor) override;
  void MakeFilePath(std::string& out, const std::string& directory, const std::string& name,
                    const std::string& extension) override;
  DialogResult EditCompileRunOptions() override;
  void Compile() override;
  void Run() override;

  virtual std::string GetBindingClassName() const { return bindingClass_; }
  virtual void SetBindingClassName(const std::string& name) { bindingClass_ = name; }
  virtual std::string GetBindingClassPackage() const { return bindingPackage_; }
  virtual void SetBindingClassPackage(const std::string& package) { bindingPackage_ = package; }
  virtual bool HasBindingClass() const { return !bindingClass_.empty() && !bindingPackage_.empty(); }
  virtual int GetDiagramCount() const { return static_cast<int>(diagrams_->size()); }
  virtual void SetRefMgr(std::unique_ptr<RefMgr> refMgr) { refMgr_ = std::move(refMgr); }
  virtual ClassDiagramRef* AddDiagramFile(const std::string& fileName, bool create);
  virtual DiagramRef* FindDiagramByFileName(const std::string& name) const;
  // The first reference whose diagram file is the file that a diagram named fileName would be
  // read from and written to (the same file in the project's directory), or null.
  ClassDiagramRef* FindDiagramByFile(const std::string& fileName);
  virtual bool RemoveDiagramByFileName(const std::string& name);
  virtual bool RemoveDiagram(DiagramRef* ref);
  virtual void GetAppletSize(int32_t& width, int32_t& height) const;
  virtual void SetAppletSize(int32_t width, int32_t height);
  virtual void SplitProjectPath();
  virtual std::vector<std::string> GetDiagramFileNames() const;
  virtual CClass* FindClass(const std::string& package, const std::string& className);
  // Carries a class's new name, package and file into every diagram that holds it; answers
  // how many diagrams were updated.
  virtual int PropagateClassChange(CClass* cls, const std::string& newName, const std::string& newPackage,
                                   const std::string& newFileName);
  virtual void SynchronizeAll();
  virtual bool GetAutoPhaseChecking() const { return autoPhaseChecking_; }
  virtual void SetAutoPhaseChecking(bool on) { autoPhaseChecking_ = on; }
  virtual bool GetSilentPhaseChecking() const { return silentPhaseChecking_; }
  virtual void SetSilentPhaseChecking(bool on) { silentPhaseChecking_ = on; }
  virtual void SetDefaults();
  virtual bool GetShowPhaseIcons() const { return showPhaseIcons_; }
  virtual void SetShowPhaseIcons(bool on) { showPhaseIcons_ = on; }
  virtual std::string GetDefaultPackage() const { return defaultPackage_; }
  virtual void SetDefaultPackage(const std::string& package) { defaultPackage_ = package; }

  const std::string& GetHeaderExtension() const { return headerExtension_; }
  const std::string& GetSourceExtension() const { return sourceExtension_; }
  void SetHeaderExtension(const std::string& ext) { headerExtension_ = ext.substr(0, kHeaderExtensionSize - 1); }
  void SetSourceExtension(const std::string& ext) { sourceExtension_ = ext.substr(0, kSourceExtensionSize - 1); }
  const std::string& GetDirectory() const { return directory_; }
  const std::string& GetDrive() const { return drive_; }
  DiagramRefArray* GetDiagrams() const { return diagrams_.get(); }
  Pobject* GetRunOptions() const { return runOptions_.get(); }
  RefMgr* GetRefMgr() const { return refMgr_.get(); }
  UoidRefMgr* GetUoidRefMgr();

  // The project file's bytes (labelled text): a second pass when the first handed out uoids.
  std::string BuildProjectBytes(int* passes = nullptr);
  // Takes over the reading stream's manager once the root object's read has returned.
  void AdoptStreamRefMgr(ObjInputStream& in);

private:
  static std::unique_ptr<ModelRepository> LoadProject(std::string bytes, const std::string& path, int64_t seenTime);
  std::string ProjectDirectoryPath() const;

  bool showPhaseIcons_ = false;
  bool autoPhaseChecking_ = true;
  bool silentPhaseChecking_ = false;
  std::string headerExtension_ = "h";
  std::string sourceExtension_ = "java";
  int32_t appletWidth_ = 300;
  int32_t appletHeight_ = 200;
  std::string defaultPackage_;
  std::string bindingPackage_;
  std::string bindingClass_;
  std::string directory_;
  std::string drive_;
  std::unique_ptr<DiagramRefArray> diagrams_;  // with its references
  std::unique_ptr<Pobject> runOptions_;
  std::unique_ptr<RefMgr> refMgr_;
  // The project file's last-write time when this program last read or wrote it (zero: none).
  int64_t seenTime_ = 0;
  // Lets a save that waits for its batch of files know whether this project is still there.
  std::shared_ptr<ModelRepository*> self_ = std::make_shared<ModelRepository*>(this);
};
