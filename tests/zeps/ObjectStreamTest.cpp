// Object streams over both encodings and both reference managers.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/zeps/TestObjects.h"
#include "zeps/ZepsException.h"
#include "zeps/ZepsReport.h"

namespace {

constexpr uint32_t kMagic = 0x12345678;

struct Form {
  bool text;
  bool uoids;
};

std::string Describe(const Form& f) { return std::string(f.text ? "Text" : "Binary") + (f.uoids ? "Uoid" : "Index"); }

class ObjectStreams : public ::testing::TestWithParam<Form> {
protected:
  void SetUp() override { RegisterTestClasses(); }
  void TearDown() override { NodeTracker::FreeAll(); }

  // Writes the roots under one stream and returns the bytes.
  std::string WriteRoots(std::vector<Pobject*> roots) {
    auto buffer = std::make_unique<BufferOutputStream>(GetParam().text);
    BufferOutputStream* raw = buffer.get();
    std::unique_ptr<UoidRefMgr> uoids;
    if (GetParam().uoids) uoids = std::make_unique<UoidRefMgr>(true, 100);
    ObjOutputStream out(std::move(buffer), kMagic, std::make_unique<VersionManager>(5, 576), uoids.get());
    for (Pobject* root : roots) out.WriteObject(root);
    return raw->Contents();
  }

  std::unique_ptr<ObjInputStream> Open(const std::string& bytes) {
    return std::make_unique<ObjInputStream>(std::make_unique<MemoryInputStream>(bytes, GetParam().text), kMagic);
  }
};

TEST_P(ObjectStreams, SharedObjectsAndCyclesRoundTrip) {
  // a -> b -> c -> a (cycle), a.other = c (shared), b.other = b (self), one wide-id object shared twice.
  auto* a = new Node;
  auto* b = new Node;
  auto* c = new Node;
  auto* w = new WideIdNode;
  a->number = -1;
  a->small = 0x7FFF;
  a->big = -5000000000LL;
  a->name = "alpha \"quoted\" \\";
  b->number = 2;
  b->name = std::string(300, 'b');
  c->number = 3;
  a->next = b;
  b->next = c;
  c->next = a;
  a->other = c;
  b->other = b;
  c->other = w;
  w->text = u"wide";
  w->blob = {1, 2, 3};
  auto* d = new Node;
  d->other = w;

  std::string bytes = WriteRoots({a, d});
  NodeTracker::Live().clear();  // the originals stay owned by this test until the end
  std::unique_ptr<Pobject> keep[] = {std::unique_ptr<Pobject>(a), std::unique_ptr<Pobject>(b),
                                     std::unique_ptr<Pobject>(c), std::unique_ptr<Pobject>(w),
                                     std::unique_ptr<Pobject>(d)};

  auto in = Open(bytes);
  ASSERT_TRUE(in->IsValid());
  EXPECT_EQ(in->GetVersion(), 576);
  auto* ra = dynamic_cast<Node*>(in->ReadObject());
  auto* rd = dynamic_cast<Node*>(in->ReadObject());
  ASSERT_NE(ra, nullptr);
  ASSERT_NE(rd, nullptr);
  EXPECT_EQ(ra->number, -1);
  EXPECT_EQ(ra->small, 0x7FFF);
  EXPECT_EQ(ra->big, -5000000000LL);
  EXPECT_EQ(ra->name, "alpha \"quoted\" \\");
  Node* rb = ra->next;
  ASSERT_NE(rb, nullptr);
  Node* rc = rb->next;
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rb->name, std::string(300, 'b'));
  EXPECT_EQ(rc->next, ra);
  EXPECT_EQ(ra->other, rc);
  EXPECT_EQ(rb->other, rb);
  auto* rw = dynamic_cast<WideIdNode*>(rc->other);
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(rd->other, rw);
  EXPECT_EQ(rw->text, u"wide");
  EXPECT_EQ(rw->blob, (std::vector<uint8_t>{1, 2, 3}));
  if (GetParam().uoids) {
    EXPECT_EQ(ra->GetUoid(), a->GetUoid());
    EXPECT_NE(a->GetUoid(), -1);
  }
}

TEST_P(ObjectStreams, WrongClassForTypedFieldReadsAsNull) {
  auto* n = new Node;
  n->next = reinterpret_cast<Node*>(new WideIdNode);  // stored under a Node* field on purpose
  std::string bytes = WriteRoots({n});
  auto in = Open(bytes);
  auto* r = dynamic_cast<Node*>(in->ReadObject());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->next, nullptr);
}

TEST_P(ObjectStreams, WrongClassBackReferenceIsNotFreed) {
  // A damaged stream can point a typed field back at an object read earlier: that object
  // belongs to whoever read it first and must survive the stream.
  auto* w = new WideIdNode;
  w->text = u"kept";
  auto* n = new Node;
  n->next = reinterpret_cast<Node*>(w);
  std::string bytes = WriteRoots({w, n});
  WideIdNode* rw = nullptr;
  Node* rn = nullptr;
  {
    auto in = Open(bytes);
    rw = dynamic_cast<WideIdNode*>(in->ReadObject());
    rn = dynamic_cast<Node*>(in->ReadObject());
  }
  ASSERT_NE(rw, nullptr);
  ASSERT_NE(rn, nullptr);
  EXPECT_EQ(rn->next, nullptr);
  EXPECT_EQ(rw->text, u"kept");
}

TEST_P(ObjectStreams, OwnedFieldRefusesABackReference) {
  auto* a = new Node;
  auto* b = new Node;
  b->next = a;  // b's next field points back at the first root
  std::string bytes = WriteRoots({a, b});
  auto in = Open(bytes);
  Pobject* ra = in->ReadObject();
  ASSERT_NE(ra, nullptr);
  // Read b by hand: tag, id, (uoid,) fields, then its next field as an owned object.
  InputStream* raw = in->GetInputStream();
  raw->ReadChar();
  raw->ReadShort();
  if (GetParam().uoids) raw->ReadLong();
  int32_t number;
  int16_t small;
  int64_t big;
  *in >> number >> small >> big;
  in->ReadString();
  EXPECT_EQ(in->ReadOwnedObjectAs<Node>(), nullptr) << "a back reference is owned elsewhere";
}

// A field may refer to an object only while the read keeps it: an object that the read drops,
// itself or with the object that owns it, after a field took a reference to it would leave that
// field dangling, and the read is refused. A reference met after the drop reads as none.
TEST_P(ObjectStreams, AReferenceToAnObjectTheReadDropsIsRefusedOrCut) {
  struct Case {
    const char* name;
    std::function<Holder*()> make;  // the root as written; its reader may drop parts of it
    bool refused;
  };
  const std::vector<Case> cases = {
      {"met by a reference, then owned and dropped",
       [] {
         auto* root = new Holder;
         auto* inner = new Holder;
         inner->ref = new Node;
         root->first = inner;
         root->second = inner->ref;
         root->dropSecond = true;
         return root;
       },
       true},
      {"owned by an object the read drops, then met by a reference",
       [] {
         auto* root = new Holder;
         auto* inner = new Holder;
         inner->first = new Node;
         root->second = inner;
         root->ref = inner->first;
         root->dropSecond = true;
         return root;
       },
       true},
      {"dropped, then met by a reference",
       [] {
         auto* root = new Holder;
         root->second = new Node;
         root->ref = root->second;
         root->dropSecond = true;
         return root;
       },
       false},
      {"met by a reference, then owned and kept",
       [] {
         auto* root = new Holder;
         auto* inner = new Holder;
         inner->ref = new Node;
         root->first = inner;
         root->second = inner->ref;
         root->ref = inner->ref;
         return root;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    {
      std::unique_ptr<Holder> written(c.make());
      bytes = WriteRoots({written.get()});
    }
    auto in = Open(bytes);
    std::unique_ptr<Holder> root;
    std::string why;
    try {
      root.reset(in->ReadObjectAs<Holder>());
      in->HandOver();
    } catch (const ZepsException& e) {
      (void)root.release();  // the stream frees everything on a refused read
      in->Abandon();
      why = e.GetMessage();
    }
    EXPECT_EQ(!why.empty(), c.refused) << why;
    if (c.refused) {
      EXPECT_NE(why.find("dropped"), std::string::npos) << why;
    }
    in.reset();
    if (root == nullptr) continue;
    // Whatever the kept root refers to is alive: it is one of its own objects.
    if (root->ref != nullptr) {
      auto* inner = dynamic_cast<Holder*>(root->first);
      ASSERT_NE(inner, nullptr);
      EXPECT_EQ(root->ref, root->second);
      EXPECT_EQ(root->ref, inner->ref);
    }
    if (root->dropSecond) {
      EXPECT_EQ(root->ref, nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllForms, ObjectStreams,
                         ::testing::Values(Form{false, false}, Form{false, true}, Form{true, false}, Form{true, true}),
                         [](const auto& paramInfo) { return Describe(paramInfo.param); });

// Two objects that came to hold one uoid (a stream that gave both the same) are still two
// objects when written again: the second gets a uoid of its own in the manager's mode, and
// every later pointer to either finds the right one.
TEST(ObjectStreamFormat, ObjectsSharingAUoidAreWrittenAsTwo) {
  RegisterTestClasses();
  for (bool text : {false, true}) {
    for (uint8_t mode : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
      SCOPED_TRACE(std::string(text ? "text" : "binary") + " mode " + std::to_string(mode));
      auto* a = new Node;
      auto* b = new Node;
      auto* c = new Node;
      a->number = 1;
      b->number = 2;
      c->number = 3;
      a->next = b;
      b->next = c;
      c->next = a;
      a->other = b;
      b->other = a;
      a->SetUoid(7);
      b->SetUoid(7);
      c->SetUoid(8);  // the uoid mode 0 hands out next: b's new one meets c's later
      auto buffer = std::make_unique<BufferOutputStream>(text);
      BufferOutputStream* raw = buffer.get();
      UoidRefMgr mgr(true, 8);
      mgr.SetUoidMode(mode);
      std::string bytes;
      {
        ObjOutputStream out(std::move(buffer), kMagic, std::make_unique<VersionManager>(5, 576), &mgr);
        out.WriteObject(a);
        bytes = raw->Contents();
      }
      EXPECT_EQ(a->GetUoid(), 7);
      EXPECT_NE(b->GetUoid(), 7);
      EXPECT_NE(b->GetUoid(), -1);
      EXPECT_NE(b->GetUoid(), c->GetUoid());
      EXPECT_NE(c->GetUoid(), 7);
      ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, text), kMagic);
      auto* ra = in.ReadObjectAs<Node>();
      ASSERT_NE(ra, nullptr);
      ASSERT_NE(ra->next, nullptr);
      ASSERT_NE(ra->next, ra);
      Node* rb = ra->next;
      ASSERT_NE(rb->next, nullptr);
      EXPECT_EQ(rb->number, 2);
      EXPECT_EQ(rb->next->number, 3);
      EXPECT_EQ(rb->next->next, ra);
      EXPECT_EQ(ra->other, rb);
      EXPECT_EQ(rb->other, ra);
      NodeTracker::FreeAll();
    }
  }
}

TEST(ObjectStreamFormat, TextHeaderWithNullObjectIsByteExact) {
  auto buffer = std::make_unique<BufferOutputStream>(true);
  BufferOutputStream* raw = buffer.get();
  {
    ObjOutputStream out(std::move(buffer), kMagic, std::make_unique<VersionManager>(5, 576));
    out.WriteObject(nullptr);
    EXPECT_EQ(raw->Contents(), "12345678 7ffe 0000 00 00000005 00000001 00000005 0240 00000000 /NullObj/ 00 ");
  }
}

TEST(ObjectStreamFormat, TextFramingAndReferences) {
  RegisterTestClasses();
  auto buffer = std::make_unique<BufferOutputStream>(true);
  BufferOutputStream* raw = buffer.get();
  auto versions = std::make_unique<VersionManager>(2, 7);
  versions->SuppressTable();
  Node n;
  n.next = &n;
  n.name = "x";
  ObjOutputStream out(std::move(buffer), 0xD0DEF1, std::move(versions));
  out.WriteObject(&n);
  EXPECT_EQ(raw->Contents(),
            "00d0def1 0007 00000000 \r\n"
            "/{ class Node/ \r\n"
            "\t01 7531 00000000 0000 00000000 00000000 \r\n"
            "\t\"x\"\r\n"
            "\t/ObjIdx/ 02 00000000 /NullObj/ 00 \r\n"
            "/} class Node/ \r\n");
}

TEST(ObjectStreamFormat, UoidManagerHeaderAndModes) {
  auto buffer = std::make_unique<BufferOutputStream>(false);
  BufferOutputStream* raw = buffer.get();
  UoidRefMgr mgr(true, 41);
  ObjOutputStream out(std::move(buffer), 1, std::make_unique<VersionManager>(5, 576), &mgr);
  const std::string header = raw->Contents();
  // magic, marker, table (2+1+4+4+4+2), word 0x101, counter 41, mode 0
  ASSERT_EQ(header.size(), 4u + 2 + 17 + 4 + 8 + 1);
  EXPECT_EQ(header.substr(23, 4), std::string("\x00\x00\x01\x01", 4));
  EXPECT_EQ(header.substr(27, 8), std::string("\0\0\0\0\0\0\0\x29", 8));
  Pobject p;
  mgr.AssignUoid(&p);
  EXPECT_EQ(p.GetUoid(), 41);
  EXPECT_EQ(mgr.GetCounter(), 42);
}

TEST(ObjectStreamFormat, HeaderWordKinds) {
  auto header = [](uint32_t word) {
    std::string s = "\x12\x34\x56\x78\x02\x40";
    s += std::string{char(word >> 24), char(word >> 16), char(word >> 8), char(word)};
    return s;
  };
  {
    ObjInputStream in(std::make_unique<MemoryInputStream>(header(0x200) + "\0", false), kMagic);
    EXPECT_FALSE(in.IsValid()) << "kind 2 is no manager";
  }
  {
    ObjInputStream in(std::make_unique<MemoryInputStream>(header(0x05000101) + std::string(1, '\0'), false), kMagic);
    EXPECT_TRUE(in.IsValid()) << "a top byte makes the word 0";
    EXPECT_FALSE(in.GetRefMgr()->UsesUoids());
    EXPECT_EQ(in.GetVersion(), 0x240);
  }
  {
    // sub-kind 0: no mode byte; the mode becomes 1
    ObjInputStream in(
        std::make_unique<MemoryInputStream>(header(0x100) + std::string(8, '\0') + std::string(1, '\0'), false),
        kMagic);
    ASSERT_TRUE(in.IsValid());
    auto* mgr = dynamic_cast<UoidRefMgr*>(in.GetRefMgr());
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetUoidMode(), 1);
  }
  {
    ObjInputStream in(std::make_unique<MemoryInputStream>(header(0), false), 0x99);
    EXPECT_FALSE(in.IsValid()) << "wrong magic";
  }
}

TEST(ObjectStreamFormat, UnknownClassIsReportedAndThrown) {
  std::vector<std::pair<std::string, std::string>> shown;
  ScopedZepsServices recorder;
  recorder->showMessage = [&](const std::string& t, const std::string& c) { shown.push_back({t, c}); };
  std::string bytes = std::string("\x12\x34\x56\x78\x00\x05\x00\x00\x00\x00", 10) + std::string("\x01\x00\x0F", 3);
  ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, false), kMagic);
  ASSERT_TRUE(in.IsValid());
  try {
    in.ReadObject();
    FAIL() << "no exception";
  } catch (const ZepsException& e) {
    EXPECT_STREQ(e.GetMessage(), "Unknown class type: 15");
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].second, "ZEPS data error");
}

TEST(ZepsExceptionTest, MessageLimits) {
  EXPECT_STREQ(ZepsException().GetMessage(), "Unexpected");
  ZepsException e;
  e.SetMessage(std::string(250, 'm').c_str());
  EXPECT_EQ(std::string(e.GetMessage()), std::string(199, 'm'));
  ZepsException copy(e);
  EXPECT_STREQ(copy.GetMessage(), e.GetMessage());
}

TEST(PobjectTest, CopyHasNoUoidAndVisitorReadsDone) {
  Pobject p;
  p.SetUoid(1234);
  Pobject q(p);
  EXPECT_EQ(q.GetUoid(), -1);

  for (auto [byte, done] : {std::pair{0, false}, std::pair{1, true}, std::pair{0x7F, true}}) {
    std::string bytes = std::string("\x12\x34\x56\x78\x00\x05\x00\x00\x00\x00", 10) + "\x01" +
                        std::string{char(Visitor::kClassId >> 8), char(Visitor::kClassId & 0xFF), char(byte)};
    RegisterPersistentClass(Visitor::kClassId, &MakePersistent<Visitor>);
    ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, false), kMagic);
    std::unique_ptr<Pobject> v(in.ReadObject());
    EXPECT_EQ(dynamic_cast<Visitor*>(v.get())->IsDone(), done) << byte;
    UnregisterPersistentClass(Visitor::kClassId);
  }
}

}  // namespace
