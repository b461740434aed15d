// Object streams in both forms through the factory with every class registered. The first
// byte picks the form and the expected magic; the rest is the stream.
#include "fuzz/FuzzSupport.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ZepsException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  if (size < 1) return 0;
  static const uint32_t kMagics[] = {0x00D0DEF1, 0x7ABBFAB0, 0xBADC0FEE, 0xC1B0A9D0};
  const bool text = (data[0] & 1) != 0;
  const uint32_t magic = kMagics[(data[0] >> 1) & 3];
  ObjInputStream in(std::make_unique<MemoryInputStream>(FuzzBytes(data + 1, size - 1), text), magic);
  if (!in.IsValid()) return 0;
  try {
    for (int i = 0; i < 4; ++i) in.ReadObject();
  } catch (const ZepsException&) {}
  in.Abandon();  // the stream frees every object it made, each once
  return 0;
}
