// WriteFileIfChanged for a memory stream: kept apart so that the file functions link without
// the object-stream library.
#include "model/util/FileUtil.h"

#include "zeps/ByteStreams.h"

WriteOutcome WriteFileIfChanged(BufferOutputStream* buffer, const char* path) {
  if (!buffer || !path) return WriteOutcome::Failed;
  buffer->Terminate();
  // By length, never up to the first zero: binary streams hold zero bytes of their own.
  std::string_view bytes(reinterpret_cast<const char*>(buffer->Data()), buffer->GetLength() - 1);
  return WriteFileIfChanged(std::string(path), bytes);
}
