// Small persistent classes for the stream tests, registered under test-only class ids.
#pragma once

#include <set>
#include <string>

#include "zeps/ClassRegistry.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/Pobject.h"

// Tracks every live node, so that a test can free what a failed read left behind.
struct NodeTracker {
  static std::set<Pobject*>& Live() {
    static std::set<Pobject*> live;
    return live;
  }
  static void FreeAll() {
    auto live = Live();
    for (Pobject* p : live) delete p;
    Live().clear();
  }
};

class Node : public Pobject {
public:
  static constexpr int16_t kClassId = 30001;
  Node() { NodeTracker::Live().insert(this); }
  explicit Node(ObjInputStream*) : Node() {}
  ~Node() override { NodeTracker::Live().erase(this); }

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Node"; }
  void Write(ObjOutputStream& out) override {
    out << number << small << big;
    out.WriteString(name);
    out.WriteObject(next);
    out.WriteObject(other);
  }
  Pobject* Read(ObjInputStream& in) override {
    in >> number >> small >> big;
    name = in.ReadString();
    next = in.ReadObjectAs<Node>();
    other = in.ReadObject();
    return this;
  }

  int32_t number = 0;
  int16_t small = 0;
  int64_t big = 0;
  std::string name;
  Node* next = nullptr;
  Pobject* other = nullptr;
};

// A class whose id needs the long form.
class WideIdNode : public Pobject {
public:
  static constexpr int32_t kClassId = 0x8123;
  WideIdNode() { NodeTracker::Live().insert(this); }
  explicit WideIdNode(ObjInputStream*) : WideIdNode() {}
  ~WideIdNode() override { NodeTracker::Live().erase(this); }

  int16_t GetClassId() const override { return static_cast<int16_t>(kClassId); }
  int32_t GetClassIdAsInt() const override { return kClassId; }
  const char* GetClassName() const override { return "WideIdNode"; }
  void Write(ObjOutputStream& out) override {
    out.WriteWString(text);
    out.WriteBytes(blob.data(), static_cast<unsigned>(blob.size()));
  }
  Pobject* Read(ObjInputStream& in) override {
    text = in.ReadWString();
    blob = in.ReadBytes();
    return this;
  }

  std::u16string text;
  std::vector<uint8_t> blob;
};

// Owns two objects and refers to a third; its reader drops the second owned one when the
// record says so, as readers do with an object that their field cannot hold.
class Holder : public Pobject {
public:
  static constexpr int16_t kClassId = 30003;
  Holder() = default;
  explicit Holder(ObjInputStream*) {}
  ~Holder() override {
    delete first;
    delete second;
  }

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Holder"; }
  void Write(ObjOutputStream& out) override {
    out << dropSecond;
    out.WriteObject(first);
    out.WriteObject(second);
    out.WriteObject(ref);
  }
  Pobject* Read(ObjInputStream& in) override {
    in >> dropSecond;
    first = in.ReadOwnedObjectAs<Pobject>();
    second = in.ReadOwnedObjectAs<Pobject>();
    if (dropSecond) {
      in.DeleteAfterRead(second);
      second = nullptr;
    }
    ref = in.ReadReferenceAs<Pobject>();
    return this;
  }

  bool dropSecond = false;
  Pobject* first = nullptr;   // owned
  Pobject* second = nullptr;  // owned
  Pobject* ref = nullptr;     // owned elsewhere
};

inline void RegisterTestClasses() {
  RegisterPersistentClass(Node::kClassId, &MakePersistent<Node>);
  RegisterPersistentClass(WideIdNode::kClassId, &MakePersistent<WideIdNode>);
  RegisterPersistentClass(Holder::kClassId, &MakePersistent<Holder>);
}
