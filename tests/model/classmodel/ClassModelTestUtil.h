// Helpers of the class-model tests: writing and reading objects in both stream forms, hand-built
// records at old layouts, and leak-free handling of reads that a damaged record ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/ModelFactory.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "zeps/ByteStreams.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/Pobject.h"
#include "zeps/VersionManager.h"
#include "zeps/ZepsException.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TESSARY_LSAN_DISABLE() __lsan_disable()
#define TESSARY_LSAN_ENABLE() __lsan_enable()
#else
#define TESSARY_LSAN_DISABLE() ((void)0)
#define TESSARY_LSAN_ENABLE() ((void)0)
#endif

constexpr uint32_t kDiagramMagic = 0x7ABBFAB0;

// Writes the roots into a buffer of the given form with a version table {5, version}.
inline std::string WriteRoots(std::initializer_list<Pobject*> roots, bool text, int16_t version = 576,
                              uint32_t magic = kDiagramMagic) {
  auto buffer = std::make_unique<BufferOutputStream>(text);
  BufferOutputStream* raw = buffer.get();  // owned by the object stream
  ObjOutputStream out(std::move(buffer), magic, std::make_unique<VersionManager>(5, version));
  for (Pobject* root : roots) out.WriteObject(root);
  return raw->Contents();
}

inline std::unique_ptr<ObjInputStream> OpenStream(const std::string& bytes, bool text, uint32_t magic = kDiagramMagic) {
  return std::make_unique<ObjInputStream>(std::make_unique<MemoryInputStream>(bytes, text), magic);
}

// Reads one root object written at the given format version, as the diagram reader would (the
// program-wide version set for the length of the read).
template <class T>
std::unique_ptr<T> ReadRoot(const std::string& bytes, bool text, int16_t version = 576,
                            uint32_t magic = kDiagramMagic) {
  FormatVersionScope scope(version);
  auto in = OpenStream(bytes, text, magic);
  if (!in->IsValid()) return nullptr;
  return std::unique_ptr<T>(in->template ReadObjectAs<T>());
}

// True when reading the bytes ends in a ZepsException. Whatever a damaged read leaves behind
// is not owned by anyone (the reader stopped half way), so it is kept out of leak checking.
inline bool ReadThrows(const std::string& bytes, bool text, int16_t version = 576) {
  FormatVersionScope scope(version);
  bool threw = false;
  TESSARY_LSAN_DISABLE();
  {
    auto in = OpenStream(bytes, text);
    try {
      if (in->IsValid()) in->ReadObject();
    } catch (const ZepsException&) {
      threw = true;
    }
  }
  TESSARY_LSAN_ENABLE();
  return threw;
}

// A record written by hand: its class id and class name are those of the class to be read,
// and its writer lays out the fields of an old (or the current) format.
class HandRecord : public Pobject {
public:
  HandRecord(int16_t classId, const char* className, std::function<void(ObjOutputStream&)> write)
      : classId_(classId), className_(className), write_(std::move(write)) {}
  int16_t GetClassId() const override { return classId_; }
  const char* GetClassName() const override { return className_; }
  void Write(ObjOutputStream& out) override { write_(out); }

private:
  int16_t classId_;
  const char* className_;
  std::function<void(ObjOutputStream&)> write_;
};

// Registers the model's classes and resets the program-wide state around each test.
class ClassModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    ResetClassModelState();
  }
  void TearDown() override {
    ResetClassModelState();
    seams.Restore();
  }
  ScopedModelServices seams;
};
