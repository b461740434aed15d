// The files the persistence generators write beside the Java sources: a write that fails (a
// read-only file, a missing directory, a full disk) is never announced as done, is reported,
// and costs no other file; hostile names give well-formed XML for every generator and vendor;
// naming a package's file leaves the diagram alone; "View mapping file" finds the file the
// generator writes.
#include <cerrno>

#include "../../platform/TestSupport.h"
#include "codegen/persist/CppPersistTargets.h"
#include "codegen/persist/JdoGenerators.h"
#include "codegen/persist/PersistTestSupport.h"
#include "model/project/ProjectClassModelContext.h"
#include "model/util/FileUtil.h"
#include "platform/AtomicFile.h"

using namespace persist_test;

namespace {

class GeneratedFilesTest : public PersistDiagramTest {
public:
  // Hands the generator to the diagram, which takes ownership, and returns a raw pointer to it.
  // The pointer stays valid only until the next call replaces the diagram's generator, so each
  // writer's setUp reinstalls its own.
  template <class G>
  G* Use(std::unique_ptr<G> generator) {
    G* raw = generator.get();
    diagram.SetGenerator(std::move(generator));
    return raw;
  }

protected:
  void SetUp() override {
    PersistDiagramTest::SetUp();
    // Order and Item go into the same package, "shop", so the per-class mapping files and the
    // package file all land in one directory.
    order = Add("Order", "shop", {0, 0, 300, 100});
    item = Add("Item", "shop", {800, 0, 1100, 100});
    // The package directory must exist so that, in the read-only and full-disk cases, only the
    // injected fault stops the write and not a missing parent directory.
    std::filesystem::create_directories(project.dir + "/shop");
  }
  void TearDown() override {
    // The write-failure hook is cleared here as well as in the tests. A test that stops early
    // through an assertion or a skip would otherwise leave the hook installed for the next test.
    SetWriteFailureForTests(nullptr);
    PersistDiagramTest::TearDown();
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // Message boxes whose text names the path.
  int BoxesNaming(const std::string& path) const {
    int n = 0;
    // A box counts once however often it repeats the path, so a result of 1 means exactly one box
    // mentions the file.
    for (const MessageBoxRequest& box : boxes.Boxes()) n += Has(box.text, path) ? 1 : 0;
    return n;
  }

  CClass* order = nullptr;
  CClass* item = nullptr;
};

enum class Fault { ReadOnly, MissingDirectory, FullDisk };

// One writer of a generator: it sets its generator up, names its target and a file it writes
// alongside (empty: none), and writes; manifests answer with their message, the others report
// through message boxes.
struct Writer {
  // Used only in the trace message, to tell the eighteen writer and fault cases apart.
  const char* name;
  // True when write reports through its message argument and return value. False when it reports
  // through message boxes.
  bool manifest;
  std::function<void(GeneratedFilesTest&)> setUp;
  // The file whose write is made to fail. Before each case it is removed and, except for a missing
  // directory, refilled with "old".
  std::function<std::string(const std::string& dir)> target;
  // A file written by the same call as the target. It must still exist after the target's write
  // fails, which shows the failure cost no other file.
  std::function<std::string(const std::string& dir)> alongside;
  // Returns whether the write succeeded. Manifest writers also fill in the message.
  std::function<bool(const std::string& dir, std::string& message)> write;
};

}  // namespace

TEST_F(GeneratedFilesTest, AFailedWriteIsReportedNeverAnnouncedAndCostsNoOtherFile) {
  OODBGen_POET* hibernate = nullptr;
  OODBGen_Jdo* jdo = nullptr;
  OODBGen_Zeps* zeps = nullptr;
  auto useHibernate = [&](GeneratedFilesTest& t) { hibernate = t.Use(std::make_unique<OODBGen_POET>()); };
  // Builds a setUp for a JDO generator at the given metadata scope. Scope 0 gives a file per
  // class, scope 1 the package file.
  auto useJdo = [&](int scope) {
    return [&, scope](GeneratedFilesTest& t) {
      jdo = t.Use(std::make_unique<OODBGen_Jdo>());
      jdo->SetMetaDataScope(static_cast<uint8_t>(scope));
    };
  };
  const Writer writers[] = {
      {"hibernate mapping", false, useHibernate,
       [&](const std::string&) { return hibernate->GetMappingFileName(*order); },
       [&](const std::string&) { return hibernate->GetMappingFileName(*item); },
       [&](const std::string&, std::string&) {
         // Item is written first and its result is dropped, so its file exists as the alongside
         // file. The returned result is that of Order, whose file is the one made to fail.
         hibernate->WriteMappingFileChecked(*item);
         return hibernate->WriteMappingFileChecked(*order);
       }},
      {"jdo mapping", false, useJdo(0), [&](const std::string&) { return jdo->GetMappingFileName(*order); },
       [&](const std::string&) { return jdo->GetMappingFileName(*item); },
       [&](const std::string&, std::string&) {
         jdo->WriteMappingFileChecked(*item);
         return jdo->WriteMappingFileChecked(*order);
       }},
      {"jdo package file", false, useJdo(1), [&](const std::string&) { return jdo->GetPackageMappingFileName("shop"); },
       nullptr,
       [&](const std::string&, std::string&) {
         // The batch object, alive until the lambda returns, writes the registered package's file.
         // No checked call gives a result here, so the `written` check below exempts this writer.
         PackageMetaDataGenerator batch;
         PackageMetaDataGenerator::RegisterPackage("shop");
         return true;  // judged by the file and the report
       }},
      {"hibernate manifest", true, useHibernate,
       [](const std::string& dir) { return dir + "/m.hibernate_manifest.xml"; }, nullptr,
       [&](const std::string& dir, std::string& message) {
         // The manifest's name comes from the diagram file, for example dir/m.qdm becomes
         // dir/m.hibernate_manifest.xml, which is this writer's target.
         return hibernate->GenerateManifestFor(Icons(), dir + "/m.qdm", message);
       }},
      {"jdo manifest", true, useJdo(0), [](const std::string& dir) { return dir + "/m.jdo_manifest.xml"; }, nullptr,
       [&](const std::string& dir, std::string& message) {
         return jdo->GenerateManifestFor(Icons(), dir + "/m.qdm", message);
       }},
      {"object-stream manifest", true, [&](GeneratedFilesTest& t) { zeps = t.Use(std::make_unique<OODBGen_Zeps>()); },
       [](const std::string& dir) { return dir + "/m.fac"; }, [](const std::string& dir) { return dir + "/m.inc"; },
       [&](const std::string& dir, std::string& message) {
         return zeps->GenerateManifestFor(Icons(), dir + "/m.qdm", message);
       }},
  };
  // Every writer meets every fault: six writers times three faults make eighteen cases.
  for (const Writer& w : writers) {
    for (Fault fault : {Fault::ReadOnly, Fault::MissingDirectory, Fault::FullDisk}) {
      SCOPED_TRACE(testing::Message() << w.name << ", fault " << static_cast<int>(fault));
      // The "gone" subdirectory is never created, so any write under it fails to open and nothing
      // may appear there.
      const std::string dir = project.dir + (fault == Fault::MissingDirectory ? "/gone" : "");
      // Set before setUp so that each file name the generator derives from the context falls under
      // this case's directory.
      context.dir = dir;
      w.setUp(*this);
      const std::string target = w.target(dir);
      const std::string alongside = w.alongside ? w.alongside(dir) : std::string();
      // Removes what earlier cases left, so every case starts without the target or the alongside
      // file.
      std::filesystem::remove(target);
      if (!alongside.empty()) std::filesystem::remove(alongside);
      std::optional<ReadOnlyGuard> readOnly;
      if (fault != Fault::MissingDirectory) {
        // The old bytes let the checks prove that a failed write neither replaced nor truncated
        // the existing file.
        WriteBytes(target, "old");
        if (fault == Fault::ReadOnly) {
          readOnly.emplace(target);
          if (!readOnly->Ok()) continue;  // no way to make a file read only here
        } else {
          // The hook fails only the target, with a disk-full error, and returns 0 (no failure) for
          // every other path. The alongside file can therefore still be written.
          SetWriteFailureForTests([target](const std::string& path) { return path == target ? ENOSPC : 0; });
        }
      }
      boxes.Clear();
      std::string message;
      const bool written = w.write(dir, message);
      // The hook and the read-only guard are ended before the checks, so reading the target and
      // the next case's removal work normally.
      SetWriteFailureForTests(nullptr);
      readOnly.reset();

      if (w.manifest) {
        EXPECT_FALSE(written);
        EXPECT_FALSE(Has(message, "has just been generated")) << message;
        EXPECT_TRUE(Has(message, "could not be written")) << message;
        EXPECT_TRUE(Has(message, target)) << message;
        // Manifest writers show no box, so the failure appears once, in the returned message,
        // which must name the target.
        EXPECT_EQ(boxes.Count(), 0u);  // the message is the report
      } else {
        if (std::string(w.name) != "jdo package file") {
          EXPECT_FALSE(written);
        }
        // Exactly one box must name the target: the failure is reported, and reported only once.
        EXPECT_EQ(BoxesNaming(target), 1);
      }
      if (fault == Fault::MissingDirectory) {
        EXPECT_FALSE(std::filesystem::exists(target));
      } else {
        EXPECT_EQ(ReadBytes(target), "old");
        // Nothing left behind beside the target but what belongs there.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
          EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
        if (!alongside.empty()) {
          EXPECT_TRUE(std::filesystem::exists(alongside)) << alongside;
        }
      }
    }
  }
}

TEST_F(GeneratedFilesTest, InABatchAFileThatCannotBeWrittenIsLeftOutAndReportedOnceAtTheEnd) {
  // The fixture's POET generator is reinstalled so this test has a pointer to it.
  auto* hibernate = Use(std::make_unique<OODBGen_POET>());
  const std::string blocked = hibernate->GetMappingFileName(*order);
  const std::string full = hibernate->GetMappingFileName(*item);
  const std::string source = project.dir + "/shop/Order.java";
  WriteBytes(blocked, "old");
  // Makes Order's mapping file unwritable before the batch starts, so the failure is detected when
  // the write is requested.
  ReadOnlyGuard readOnly(blocked);
  if (!readOnly.Ok()) GTEST_SKIP() << "no way to make a file read only here";
  CClass* third = Add("Third", "shop", {0, 600, 300, 700});
  {
    // Inside this scope, writes of Item's and Third's mapping files are only queued, as their true
    // results show. The write of Item fails when the scope ends.
    FileWriteBatchScope batch;
    // The disk-full hook is installed inside the scope and cleared only after the scope closes,
    // because the queued writes happen as the scope ends and Item's write must fail then.
    SetWriteFailureForTests([full](const std::string& path) { return path == full ? ENOSPC : 0; });
    // A Java source written in the same batch must survive the other files' failures.
    EXPECT_EQ(WriteFileIfChanged(source, "class Order {}\n"), WriteOutcome::Written);
    EXPECT_FALSE(hibernate->WriteMappingFileChecked(*order));  // read only: known at once
    EXPECT_TRUE(hibernate->WriteMappingFileChecked(*item));    // queued; fails at the end
    EXPECT_TRUE(hibernate->WriteMappingFileChecked(*third));
    // Nothing is reported while the batch is open. Both failures appear in the single box checked
    // after the scope.
    EXPECT_EQ(boxes.Count(), 0u);
  }
  SetWriteFailureForTests(nullptr);
  EXPECT_EQ(ReadBytes(source), "class Order {}\n");
  EXPECT_EQ(ReadBytes(blocked), "old");
  // Item's queued write failed, so no file, not even a partial one, is created.
  EXPECT_FALSE(std::filesystem::exists(full));
  // The third class's mapping file is unaffected by the two failures and is written in full.
  EXPECT_TRUE(ParsesAsXml(ReadBytes(hibernate->GetMappingFileName(*third)), false));
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_TRUE(Has(boxes.Last().text, blocked)) << boxes.Last().text;
  EXPECT_TRUE(Has(boxes.Last().text, full)) << boxes.Last().text;
}

TEST_F(GeneratedFilesTest, HostileNamesGiveWellFormedXmlForEveryGeneratorAndVendor) {
  // The names hold ampersands, angle brackets, quotes, non-ASCII letters and the CDATA terminator
  // "]]>". Every generator must escape all of these in each place it writes a name.
  order->SetName("R&D<\"Ö\">");
  item->SetName("X]]>Y&é");
  CClass* other = Add("Q'uote", "caf&é<", {0, 600, 300, 700});
  AddData(order, "String", "x\"y&z<]]>");
  Associate(order, item, kCard0ToMany, "a&b", 0x80);
  Associate(order, other, kCard0To1, "c<d\"]]>", 0x80);
  Associate(item, other, kCard0ToMany, "é&ü<", 0x81, true);
  // For each class, a mapping is assembled from header, class mapping and footer. JDO is judged on
  // that streamed text, and Hibernate on MappingFileText. The static_cast relies on only POET and
  // JDO generators being passed in.
  auto parses = [&](OODBGen_Orm& generator) {
    for (CClass* c : {order, item, other}) {
      std::ostringstream file;
      generator.WriteMappingFileHeader(file, c->GetPackage());
      generator.WriteClassMapping(*c, file);
      generator.WriteMappingFileFooter(file);
      const std::string text = dynamic_cast<OODBGen_Jdo*>(&generator) != nullptr
                                   ? file.str()
                                   : static_cast<OODBGen_POET&>(generator).MappingFileText(*c);
      EXPECT_TRUE(ParsesAsXml(text, false)) << text;
    }
    std::string message;
    const std::string diagramFile = project.dir + "/hostile.qdm";
    // The manifest is written for hostile.qdm and read back from the sibling file the generator
    // derives from it. The second argument is true here, as for the other fragments checked in
    // these tests.
    if (auto* poet = dynamic_cast<OODBGen_POET*>(&generator)) {
      ASSERT_TRUE(poet->GenerateManifestFor(Icons(), diagramFile, message)) << message;
      EXPECT_TRUE(ParsesAsXml(ReadBytes(project.dir + "/hostile.hibernate_manifest.xml"), true));
    } else if (auto* jdoGenerator = dynamic_cast<OODBGen_Jdo*>(&generator)) {
      ASSERT_TRUE(jdoGenerator->GenerateManifestFor(Icons(), diagramFile, message)) << message;
      EXPECT_TRUE(ParsesAsXml(ReadBytes(project.dir + "/hostile.jdo_manifest.xml"), true));
    }
  };
  {
    SCOPED_TRACE("Hibernate");
    parses(*Use(std::make_unique<OODBGen_POET>()));
  }
  // Each vendor index gets a fresh JDO generator that replaces the previous one in the diagram.
  for (int vendor = 0; vendor < JdoGen::kVendorCount; ++vendor) {
    SCOPED_TRACE(testing::Message() << "JDO vendor " << vendor);
    auto* jdo = Use(std::make_unique<OODBGen_Jdo>());
    jdo->SetJdoVendor(JdoGen::CreateVendor(vendor));
    parses(*jdo);
  }
}

TEST_F(GeneratedFilesTest, NamingAPackageFileTakesNoClassNumber) {
  // Every class made takes a number from the diagram (and so counts it and marks it changed).
  struct Counting : DirContext {
    // Each class number handed out is counted, so a nonzero count shows that naming a file created
    // a class.
    uint32_t NextClassNumber() override { return ++taken; }
    uint32_t taken = 0;
  } counting;
  counting.dir = project.dir;
  // Swaps the model seam to the counting context for the naming calls. The swap is undone at the
  // end of the test, so later code sees the fixture's context again.
  modelSeams->classModel = &counting;
  auto* jdo = Use(std::make_unique<OODBGen_Jdo>());
  OODBGen_POET hibernate;
  EXPECT_EQ(jdo->GetPackageMappingFileName("shop"), project.dir + "/shop/package.jdo");
  // The local Hibernate generator is not installed in the diagram but still resolves against the
  // context's directory. An empty package puts the package file at the project root.
  EXPECT_EQ(hibernate.GetPackageMappingFileName(""), project.dir + "/package.hbm.xml");
  EXPECT_EQ(counting.taken, 0u);
  modelSeams->classModel = &context;
}

TEST_F(GeneratedFilesTest, ViewMappingFileOpensTheFileTheGeneratorWrites) {
  ProjectClassModelContext viewer;
  std::string path;
  auto* hibernate = Use(std::make_unique<OODBGen_POET>());
  // For Hibernate, the metadata scope does not change which file the viewer opens.
  for (uint8_t scope : {0, 1, 2}) {
    hibernate->SetMetaDataScope(scope);
    ASSERT_TRUE(viewer.GetMappingFilePath(*order, path));
    EXPECT_EQ(path, project.dir + "/shop/Order.hbm.xml");  // always a file per class
  }
  auto* jdo = Use(std::make_unique<OODBGen_Jdo>());
  jdo->SetMetaDataScope(0);
  ASSERT_TRUE(viewer.GetMappingFilePath(*order, path));
  EXPECT_EQ(path, project.dir + "/shop/Order.jdo");
  for (uint8_t scope : {1, 2}) {
    jdo->SetMetaDataScope(scope);
    ASSERT_TRUE(viewer.GetMappingFilePath(*order, path));
    EXPECT_EQ(path, project.dir + "/shop/package.jdo");
    // And that is the file a regeneration writes.
    std::filesystem::remove(path);
    {
      // The batch object lives only for this block, and the file is checked after the block ends,
      // when the batch has been closed.
      PackageMetaDataGenerator batch;
      std::ostringstream ignored;
      jdo->GenerateClassPersistence(ignored, *order);
    }
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  // A plain generator writes no mapping file, so the viewer has no path to offer.
  Use(std::make_unique<OODBGenerator>());
  EXPECT_FALSE(viewer.GetMappingFilePath(*order, path));
}
