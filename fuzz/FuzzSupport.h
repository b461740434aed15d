// Shared set-up of the fuzz entry points: every persistent class registered, message boxes
// answered without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "codegen/CodegenFactory.h"
#include "codegen/CodegenHeadless.h"
#include "model/ModelFactory.h"
#include "model/ModelHeadless.h"
#include "platform/MessageBox.h"
#include "zeps/ZepsReport.h"

// The message boxes of the fuzzed program: each answered with its safe default unless an answer
// was scripted for it.
inline MessageBoxRecorder& FuzzBoxes() {
  static MessageBoxRecorder recorder;
  return recorder;
}

inline void FuzzSetUp() {
  static MessageBoxRecorder* boxes = [] {
    RegisterModelClasses();
    RegisterCodegenClasses();
    GetZepsServices().showMessage = nullptr;
    GetModelServices() = HeadlessModelServices();
    GetCodegenServices() = HeadlessCodegenServices();
    return &FuzzBoxes();
  }();
  // The boxes of one input are forgotten before the next: a long run would otherwise keep all.
  boxes->Clear();
}

inline std::string FuzzBytes(const uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
