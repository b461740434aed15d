// Fakes for the element tests: a recording slate, a fixed text measurer, a scripted editor,
// an association end for role labels, and stream helpers for both forms.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ModelFactory.h"
#include "model/seams/ModelServices.h"
#include "model/elements/DragState.h"
#include "model/elements/IconManager.h"
#include "model/elements/RoleText.h"
#include "model/elements/SlateWindow.h"
#include "model/elements/TextEditorService.h"
#include "model/elements/TextLayout.h"
#include "zeps/ClassRegistry.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// Scale 2 and an offset, so that tests see the mapping applied.
class RecordingSlate : public SlateWindow {
public:
  Point ToDevice(Point p) const override { return Point{p.x * scale + 100, p.y * scale + 50}; }
  void InvalidateDeviceRect(const Rect& r, bool erase) override {
    invalidated.push_back(r);
    erased = erase;
  }
  int scale = 2;
  std::vector<Rect> invalidated;
  bool erased = false;
};

// Every character 10 units wide, every line 20 high.
class FixedMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size()) * 10, 20}; }
};

class ScriptedEditor : public TextEditorService {
public:
  DialogResult EditText(const std::string& t, std::string& text) override {
    title = t;
    shown = text;
    ++calls;
    if (save) text = reply;
    return save ? DialogResult::Ok : DialogResult::Cancel;
  }
  bool save = true;
  std::string reply;
  std::string title;
  std::string shown;
  int calls = 0;
};

// An association end as the role label sees it.
class FakeAnchor : public Icon, public RoleTextAnchor {
public:
  static constexpr int16_t kClassId = 30001;
  static constexpr int kPropertiesCommand = 23003;
  FakeAnchor() : Icon(nullptr, nullptr) {}
  explicit FakeAnchor(ObjInputStream* in) : Icon(in) {}
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "FakeAnchor"; }
  void Write(ObjOutputStream& out) override {
    Icon::Write(out);
    out << cardinality << navigability;
    out.WriteString(role);
  }
  Pobject* Read(ObjInputStream& in) override {
    Icon::Read(in);
    in >> cardinality >> navigability >> role;
    return this;
  }
  bool BuildContextMenu(ContextMenu& menu) override;
  bool HandleCommand(SlateWindow*, int command) override {
    lastCommand = command;
    return true;
  }
  Icon* RoleLabelIcon() override { return this; }
  uint16_t RoleLabelCardinality() const override { return cardinality; }
  uint8_t RoleLabelNavigability() const override { return navigability; }
  std::string RoleLabelName() const override { return role; }

  uint16_t cardinality = 1;
  uint8_t navigability = 1;
  std::string role = "items";
  int lastCommand = 0;
};

inline void RegisterElementTestClasses() {
  RegisterModelClasses();
  RegisterPersistentClass(FakeAnchor::kClassId, &MakePersistent<FakeAnchor>);
}

// Resets the program-wide element state between tests.
class ElementTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterElementTestClasses();
    GetDragState().Reset();
    GetSelection().ClearSelection();
    seams->textMeasurer = &measurer;
    seams->textEditor = &editor;
  }
  void TearDown() override {
    GetSelection().ClearSelection();
    GetDragState().Reset();
    seams.Restore();
  }
  ScopedModelServices seams;
  FixedMeasurer measurer;
  ScriptedEditor editor;
};

constexpr uint32_t kTestMagic = 0x7ABBFAB0;

// The bytes an object stream writes for the header alone, and with the given writes after it.
template <class WriteFn>
std::string StreamBytes(bool text, WriteFn write) {
  auto buffer = std::make_unique<BufferOutputStream>(text);
  BufferOutputStream* raw = buffer.get();
  ObjOutputStream out(std::move(buffer), kTestMagic, std::make_unique<VersionManager>(5, 576));
  write(out);
  return raw->Contents();
}

inline std::unique_ptr<ObjInputStream> OpenStream(const std::string& bytes, bool text) {
  return std::make_unique<ObjInputStream>(std::make_unique<MemoryInputStream>(bytes, text), kTestMagic);
}
