// The package metadata batch: nested batches write each package file once when the outer one
// ends, interfaces, library classes and other generators' classes stay out, an unchanged file
// is not touched, and the synchroniser's run collects into one batch.
#include <memory>

#include "codegen/java/ProjectJavaServices.h"
#include "codegen/persist/PackageMetaData.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/ProjectTestSupport.h"
#include "model/project/ProjectVisitors.h"

namespace {

// A package-scoped object/relational generator with a recognisable file frame.
class PackageOrm : public OODBGen_Orm {
public:
  PackageOrm() { SetMetaDataScope(1); }
  std::string GetMappingFileExtension() const override { return "meta.xml"; }
  void WriteMappingFileHeader(std::ostream& out, const std::string& package) override {
    out << "<package name=\"" << package << "\">\n";
  }
  void WriteMappingFileFooter(std::ostream& out) override { out << "</package>\n"; }
  void WriteClassMapping(CClass& cls, std::ostream& out) override {
    out << "  <class name=\"" << cls.GetNameText() << "\"/>\n";
  }
  std::string WriteRelationshipMapping(CardinalityAnchor&, int, uint16_t, int) override { return std::string(); }
};

// The Java writers' services (their batches), where regenerating a class registers its package
// inside a batch of its own, as a generator does.
struct BatchingServices : PersistenceCodeServices {
  void RegenerateClassSource(CClass& cls) override {
    ++regenerated;
    std::unique_ptr<CodeBatch> inner = BeginCodeBatch();
    if (cls.IsPersistent()) PackageMetaDataGenerator::RegisterPackage(cls.GetPackage());
  }
  int regenerated = 0;
};

class PackageMetaDataTest : public ProjectTest {
protected:
  PackageMetaDataTest() {
    seams->code = &services;
    project.SetFileName(Proj("m.qdtprj"));
    GetProjectController().SetCurrentProject(&project, std::string(), false);
    // Package p: two persistent classes, an interface and a non-persistent class.
    ClassDiagramRef* one = project.AddDiagramFile("one.qdm", true);
    auto* d1 = static_cast<ClassDiagram*>(one->GetDiagram());
    generator = new PackageOrm();
    d1->SetGenerator(std::unique_ptr<OODBGenerator>(generator));
    AddClass(*d1, "p", "B", 0);
    AddClass(*d1, "p", "A", 0);
    AddClass(*d1, "p", "Shape", 0)->SetFlags(kClassFlagInterface);
    AddClass(*d1, "p", "Scratch", 0)->SetPersistent(false);
    AddClass(*d1, "q", "Lib", 0)->SetLibraryClass(true);
    EXPECT_TRUE(one->Save());
    // Package q's one user class lies under a generator without package files.
    ClassDiagramRef* two = project.AddDiagramFile("two.qdm", true);
    AddClass(*static_cast<ClassDiagram*>(two->GetDiagram()), "q", "Plain", 0);
    EXPECT_TRUE(two->Save());
    // The package directories hold the classes' sources.
    std::filesystem::create_directories(Proj("p"));
    std::filesystem::create_directories(Proj("q"));
  }

  BatchingServices services;
  ModelRepository project;
  PackageOrm* generator = nullptr;  // owned by the diagram
};

}  // namespace

TEST_F(PackageMetaDataTest, NestedBatchesWriteEachPackageOnceWhenTheOuterEnds) {
  const std::string path = generator->GetPackageMappingFileName("p");
  {
    PackageMetaDataGenerator outer;
    EXPECT_TRUE(outer.IsOwner());
    {
      PackageMetaDataGenerator inner;
      EXPECT_FALSE(inner.IsOwner());
      for (int i = 0; i < 10; ++i) PackageMetaDataGenerator::RegisterPackage("p");
      PackageMetaDataGenerator::RegisterPackage("q");
    }
    EXPECT_EQ(PackageMetaDataGenerator::Current(), &outer);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(outer.GetPackages().size(), 2u);
  }
  EXPECT_EQ(PackageMetaDataGenerator::Current(), nullptr);
  // q's classes are a library class and one under another generator: no file for q.
  EXPECT_EQ(ReadBytes(path), "<package name=\"p\">\n  <class name=\"A\"/>\n  <class name=\"B\"/>\n</package>\n");
  EXPECT_FALSE(std::filesystem::exists(generator->GetPackageMappingFileName("q")));

  // Without a batch, registering does nothing.
  PackageMetaDataGenerator::RegisterPackage("p");

  // Unchanged metadata leaves the file's time as it was.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
  const auto backdated = std::filesystem::last_write_time(path);
  {
    PackageMetaDataGenerator again;
    PackageMetaDataGenerator::RegisterPackage("p");
  }
  EXPECT_EQ(std::filesystem::last_write_time(path), backdated);

  // Class scope: the classes' mappings are not collected into the package file.
  generator->SetMetaDataScope(0);
  {
    PackageMetaDataGenerator classScope;
    PackageMetaDataGenerator::RegisterPackage("p");
  }
  EXPECT_EQ(ReadBytes(path), "<package name=\"p\">\n</package>\n");
}

TEST_F(PackageMetaDataTest, SynchronizerCollectsOneBatchForTheWholeRun) {
  {
    Synchronizer synchronizer;
    project.Accept(synchronizer);
    EXPECT_FALSE(std::filesystem::exists(generator->GetPackageMappingFileName("p")));
  }
  EXPECT_EQ(services.regenerated, 5);  // A, B, Shape, Scratch and Plain; the library class is skipped
  EXPECT_EQ(ReadBytes(generator->GetPackageMappingFileName("p")),
            "<package name=\"p\">\n  <class name=\"A\"/>\n  <class name=\"B\"/>\n</package>\n");
}
