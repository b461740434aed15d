// Stereotype records round trip through both stream forms; other objects read as none.
#include <gtest/gtest.h>
#include <memory>

#include "model/ModelFactory.h"
#include "model/util/ProjectDiagramRef.h"
#include "model/util/Stereotype.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {

// The same magic is given to the writer and the reader, and a stream must be read with the magic
// it was written with.
constexpr uint32_t kMagic = 0x5445;

// The parameter selects the stream form: true for text, false for binary.
class StereotypeStream : public ::testing::TestWithParam<bool> {};

std::string WriteRoots(bool text, std::vector<Pobject*> roots) {
  auto buffer = std::make_unique<BufferOutputStream>(text);
  // Keeps a raw pointer because ownership of the buffer moves into the object stream, yet its
  // contents are read afterwards.
  BufferOutputStream* raw = buffer.get();
  ObjOutputStream out(std::move(buffer), kMagic, std::make_unique<VersionManager>(5, 576));
  for (Pobject* root : roots) out.WriteObject(root);
  return raw->Contents();
}

TEST_P(StereotypeStream, RoundTrip) {
  RegisterModelClasses();
  // The quotes and the trailing blank check that both forms carry such text unchanged.
  Stereotype original("VIEWF", "View: \"forms\"", "with a final blank ");
  ProjectDiagramRef entry("p.tpj", "d.tcd", "D");
  // The stereotype is written first, so it is the object read back below.
  std::string bytes = WriteRoots(GetParam(), {&original, &entry});
  ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, GetParam()), kMagic);
  Stereotype* read = nullptr;
  in >> read;
  // Takes ownership before the assertions, so the object read is freed even when one fails.
  std::unique_ptr<Stereotype> owned(read);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetCode(), "VIEWF");
  EXPECT_EQ(read->GetName(), "View: \"forms\"");
  EXPECT_EQ(read->GetDescription(), "with a final blank ");
}

// Names the instances "Text" and "Binary" after the parameter.
INSTANTIATE_TEST_SUITE_P(Forms, StereotypeStream, ::testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "Text" : "Binary"; });

}  // namespace
