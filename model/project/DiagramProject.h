// The project class chain: SoftwareAsset, SoftwareProject (a list of further assets) and
// DiagramProject (file path, details, and the operations every project answers).
#pragma once

#include <memory>
#include <string>

#include "model/classmodel/PtrArray.h"
#include "platform/DialogResult.h"
#include "zeps/Pobject.h"

class DiagramRef;
class DiagramProjectVisitor;

class SoftwareAsset : public Pobject {
public:
  static constexpr int16_t kClassId = 15300;

  SoftwareAsset() = default;
  explicit SoftwareAsset(ObjInputStream*) {}
  ~SoftwareAsset() override = default;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "SoftwareAsset"; }
};

using AssetArray = PtrArray<SoftwareAsset>;

class SoftwareProject : public SoftwareAsset {
public:
  static constexpr int16_t kClassId = 15302;

  SoftwareProject();
  explicit SoftwareProject(ObjInputStream* in);
  ~SoftwareProject() override;
  SoftwareProject(const SoftwareProject&) = delete;
  SoftwareProject& operator=(const SoftwareProject&) = delete;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "SoftwareProject"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  AssetArray* GetAssets() const { return assets_.get(); }

protected:
  std::unique_ptr<AssetArray> assets_;
};

class DiagramProject : public SoftwareProject {
public:
  static constexpr int16_t kClassId = 8517;
  static constexpr std::size_t kDetailSize = 301;      // 300 characters
  static constexpr std::size_t kCopyrightSize = 3001;  // 3000 characters

  // Author and company from the settings, "Untitled Project", no copyright.
  DiagramProject();
  explicit DiagramProject(ObjInputStream* in);
  ~DiagramProject() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "DiagramProject"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  virtual std::string GetFileName() const { return filePath_; }
  virtual void SetFileName(const std::string& path) { filePath_ = path; }
  virtual void ResetDetails();
  virtual std::string GetExplorerCategory() const { return explorerCategory_; }
  virtual void SetExplorerCategory(const std::string& code) { explorerCategory_ = code; }
  virtual DiagramRef* GetDefaultDiagram() = 0;
  // Adds the diagram files found beside the project file; answers how many were added, -1
  // when there are none at all, -2 when the search failed.
  virtual int RefreshDiagramList() = 0;
  // True when the project file holds the project (written now or already equal).
  virtual bool Save() = 0;
  virtual bool AddDiagram(DiagramRef* ref) = 0;
  virtual void Accept(DiagramProjectVisitor& visitor) = 0;
  // The full path of a file that belongs to the project; the base gives nothing.
  virtual void MakeFilePath(std::string& out, const std::string& directory, const std::string& name,
                            const std::string& extension);
  virtual DialogResult EditCompileRunOptions() = 0;
  virtual void Compile() {}
  virtual void Run() {}
  virtual std::string GetProjectName() const { return projectName_; }

  const std::string& GetAuthor() const { return author_; }
  const std::string& GetCompany() const { return company_; }
  const std::string& GetCopyright() const { return copyright_; }
  // Each cut to its field's size.
  void SetAuthor(const std::string& text);
  void SetCompany(const std::string& text);
  void SetProjectName(const std::string& text);
  void SetCopyright(const std::string& text);

protected:
  std::string filePath_;
  std::string explorerCategory_;
  std::string author_;
  std::string company_;
  std::string projectName_;
  std::string copyright_;
};
