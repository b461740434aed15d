// Member records: round trips in both forms, the member clipboard's method bodies, and every
// older layout the readers accept.
#include <gtest/gtest.h>

#include "model/classmodel/CClass.h"
#include "tests/model/classmodel/ClassModelTestUtil.h"

namespace {

// The Feature part as every format stores it.
void WriteFeaturePart(ObjOutputStream& out, uint16_t access, bool isStatic, bool isConst, const char* type,
                      const char* name) {
  out << static_cast<int16_t>(access) << isStatic << isConst;
  out.WriteString(type);
  out.WriteString(name);
  out.WriteString("desc");
  out << static_cast<int16_t>(2) << true;
}

class MemberRecords : public ClassModelTest {};

TEST_F(MemberRecords, EveryKindRoundTripsByteExactInBothForms) {
  CClass owner(nullptr, "Owner", Rect{0, 0, 10, 10});
  auto d = std::make_unique<Data>(&owner, "String", "title", "The title", true, false, 2, "\"x\"");
  d->GetPersistenceDirectives()->SetFirstText("length=\"40\"");
  d->SetPhase(3);
  d->SetShownInIcon(false);
  auto f = std::make_unique<Function>(&owner, "int", "size", "int a, long b", "Counts", kKindMethod, true, true, true,
                                      true, true, true, 3, "text");
  f->SetJavaModifiers(3);
  auto mr = std::make_unique<MessageResponse>(&owner);
  mr->SetMessageIds("WM_PAINT");
  std::vector<std::unique_ptr<Pobject>> members;
  members.push_back(std::move(d));
  members.push_back(std::move(f));
  members.push_back(std::move(mr));
  members.push_back(std::make_unique<FConstructor>(&owner));
  members.push_back(std::make_unique<FDestructor>(&owner));
  members.push_back(std::make_unique<FReadWrite>(&owner, 1));
  // Each member is written, read back, and written again in both forms. The second write must
  // match the first byte for byte, which catches any field that reading loses, changes or
  // reorders.
  for (bool text : {false, true}) {
    for (auto& m : members) {
      // The trace names the class and the form, so a failure points at one member in one form.
      SCOPED_TRACE(std::string(m->GetClassName()) + (text ? " text" : " binary"));
      std::string bytes = WriteRoots({m.get()}, text);
      auto back = ReadRoot<Pobject>(bytes, text);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->GetClassId(), m->GetClassId());
      EXPECT_EQ(WriteRoots({back.get()}, text), bytes);
    }
  }
  // Byte equality cannot show a field that is dropped on both write and read, so single fields are
  // checked here after a binary round trip.
  auto back = ReadRoot<Function>(WriteRoots({members[1].get()}, false), false);
  EXPECT_STREQ(back->GetParameters(), "int a, long b");
  EXPECT_TRUE(back->IsConst());
  EXPECT_TRUE(back->GetMethodFlag());
  EXPECT_EQ(back->GetJavaModifiers(), 3);
  // The body was never set on this Function, and the diagram form carries no body either way, so
  // the read-back body must be null.
  EXPECT_EQ(back->GetBodyText(), nullptr) << "bodies travel only in the member clipboard";
  // The Data member is read from the text form to check that the directive text, the phase and the
  // hidden-in-icon flag all survive there.
  auto data = ReadRoot<Data>(WriteRoots({members[0].get()}, true), true);
  EXPECT_EQ(data->GetPersistenceDirectives()->GetFirstText(), "length=\"40\"");
  EXPECT_EQ(data->GetPhase(), 3);
  EXPECT_FALSE(data->IsShownInIcon());
}

TEST_F(MemberRecords, AnnotationsAreStoredBeforeTheTypeButAreNoPartOfIt) {
  CClass owner(nullptr, "Owner", Rect{0, 0, 10, 10});
  struct Row {
    const char* stored;
    const char* annotations;
    const char* type;
  };
  // Each row holds the stored text, the annotation prefix expected from it (trailing whitespace
  // included), and the type that remains. A lone annotation leaves an empty type. An annotation
  // inside a qualified type stays in the type. "@interface" is not split off at all.
  const Row rows[] = {
      {"@Override\n    String", "@Override\n    ", "String"},
      {"@A(x = \")\") /* c */ @b.C int[]", "@A(x = \")\") /* c */ @b.C ", "int[]"},
      {"@Deprecated", "@Deprecated", ""},
      {"java.util.@A List<String>", "", "java.util.@A List<String>"},
      {"@interface", "", "@interface"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    auto f = std::make_unique<Function>(&owner, row.stored, "m", "", "d", kKindMethod, false, false, false, true, true,
                                        false, 1, "");
    EXPECT_STREQ(f->GetType(), row.type);
    EXPECT_EQ(f->GetAnnotations(), row.annotations);
    for (bool text : {false, true}) {
      // Stored as one text, as before: older files read into the two parts too.
      std::string bytes = WriteRoots({f.get()}, text);
      // Finding the whole stored text in the binary bytes shows that annotations and type are
      // written as one string rather than two fields.
      if (!text) {
        EXPECT_NE(bytes.find(row.stored), std::string::npos);
      }
      auto back = ReadRoot<Function>(bytes, text);
      ASSERT_TRUE(back);
      EXPECT_STREQ(back->GetType(), row.type);
      EXPECT_EQ(back->GetAnnotations(), row.annotations);
    }
  }
  // A type set alone (the members dialog) keeps the annotations; one with annotations sets both.
  Data d(&owner, "@Deprecated long", "n", "d", false, false, 1, "");
  // A type without annotations replaces only the type, so the earlier "@Deprecated " prefix is
  // kept.
  d.SetType("int");
  EXPECT_STREQ(d.GetType(), "int");
  EXPECT_EQ(d.GetAnnotations(), "@Deprecated ");
  // A type that starts with annotations replaces both parts: the new prefix "@A @B " and the type
  // "short".
  d.SetType("@A @B short");
  EXPECT_STREQ(d.GetType(), "short");
  EXPECT_EQ(d.GetAnnotations(), "@A @B ");
}

TEST_F(MemberRecords, TheMemberClipboardCarriesTheMethodBody) {
  Function f(nullptr, "void", "run", "", "", kKindMethod, false, false, false, true, false, false, 1, nullptr);
  f.SetBodyText("{\n  go();\n}\n");
  // The clipboard record is written with its own magic; the same function is also written as a
  // plain diagram for contrast.
  std::string clip = WriteRoots({&f}, false, 0x7FFF, kMemberClipboardMagic);
  std::string diagram = WriteRoots({&f}, false);
  auto back = ReadRoot<Function>(clip, false, kCurrentFormatVersion, kMemberClipboardMagic);
  ASSERT_TRUE(back);
  ASSERT_NE(back->GetBodyText(), nullptr);
  EXPECT_STREQ(back->GetBodyText(), "{\n  go();\n}\n");
  // The same object written without the clipboard magic loses its body.
  EXPECT_EQ(ReadRoot<Function>(diagram, false)->GetBodyText(), nullptr);
}

// Hand-built member records at old layouts, read with the program-wide version set to theirs.
TEST_F(MemberRecords, OldLayoutsReadIntoTheRightFields) {
  // Each hand record is written at its own version and read with that same version, so the reader
  // takes the old branch.
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    // Before 515 a data member had no reserved bytes; before 262 no initial value; before 532
    // no directives at all.
    HandRecord data261(Data::kClassId, "Data", [](ObjOutputStream& out) {
      // At 261 the record is the Feature part plus two flags only; no reserved bytes, initial
      // value or directives follow.
      WriteFeaturePart(out, 3, false, false, "int", "n");
      out << true << false;
    });
    // The fields missing from the record must come back as the reader's defaults: reserved values
    // 0 and 127, an empty initial value, and directives that exist but are empty.
    auto d = ReadRoot<Data>(WriteRoots({&data261}, text, 261), text, 261);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetReserved1(), 0);
    EXPECT_EQ(d->GetReserved2(), 127);
    EXPECT_TRUE(d->GetDataFlag());
    EXPECT_FALSE(d->GetPersistentFlag());
    EXPECT_STREQ(d->GetInitialValue(), "");
    ASSERT_TRUE(d->HasPersistenceDirectives());
    EXPECT_TRUE(d->GetPersistenceDirectives()->IsEmpty());

    // At 514 the initial value "42" follows the flags, but there are still no reserved bytes, so
    // the second reserved value stays 127.
    HandRecord data514(Data::kClassId, "Data", [](ObjOutputStream& out) {
      WriteFeaturePart(out, 3, false, false, "int", "n");
      out << true << true;
      out.WriteString("42");
    });
    d = ReadRoot<Data>(WriteRoots({&data514}, text, 514), text, 514);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetReserved2(), 127);
    EXPECT_STREQ(d->GetInitialValue(), "42");
    EXPECT_TRUE(d->GetPersistenceDirectives()->IsEmpty());

    // 532 to 545 kept the directives as one text: the first text of new directives.
    for (int16_t v : {532, 540, 545}) {
      HandRecord data(Data::kClassId, "Data", [](ObjOutputStream& out) {
        WriteFeaturePart(out, 3, false, false, "int", "n");
        // From 515 on, the two reserved bytes 9 and 8 come before the flags; the directive string
        // comes last, after the initial value "7".
        out << static_cast<uint8_t>(9) << static_cast<uint8_t>(8) << true << true;
        out.WriteString("7");
        out.WriteString("column=\"N\"");
      });
      d = ReadRoot<Data>(WriteRoots({&data}, text, v), text, v);
      ASSERT_TRUE(d) << v;
      EXPECT_EQ(d->GetReserved1(), 9);
      EXPECT_EQ(d->GetReserved2(), 8);
      EXPECT_EQ(d->GetPersistenceDirectives()->GetFirstText(), "column=\"N\"") << v;
    }

    // Format 259: one byte holds the inline bit (1) and the const bit (2); the const flag of
    // that era is the method flag, so it moves there and the method is not const.
    HandRecord method259(Function::kClassId, "Function", [](ObjOutputStream& out) {
      WriteFeaturePart(out, 1, false, false, "int", "get");
      // The 32-bit 77 is read back by GetValue. The byte 3 sets both bits at once.
      out << static_cast<uint32_t>(77) << static_cast<uint8_t>(3) << true << false;
      out << static_cast<int16_t>(3);
      out.WriteString("int i");
    });
    // Format 259 had neither Java modifiers nor text, so these read back as 0 and empty.
    auto f = ReadRoot<Function>(WriteRoots({&method259}, text, 259), text, 259);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetValue(), 77u);
    EXPECT_TRUE(f->IsInline());
    EXPECT_TRUE(f->GetMethodFlag());
    EXPECT_FALSE(f->IsConst());
    EXPECT_TRUE(f->IsOverridable());
    EXPECT_STREQ(f->GetParameters(), "int i");
    EXPECT_EQ(f->GetJavaModifiers(), 0);
    EXPECT_STREQ(f->GetText(), "");

    // Format 266: inline is a bool; the stored const flag still becomes the method flag.
    HandRecord method266(Function::kClassId, "Function", [](ObjOutputStream& out) {
      // Here the Feature part's const flag is true, yet the method reads back as not const, with
      // the method flag set instead.
      WriteFeaturePart(out, 1, false, true, "int", "get");
      out << static_cast<uint32_t>(0) << false << true << true;
      out << static_cast<int16_t>(3);
      out.WriteString("");
    });
    f = ReadRoot<Function>(WriteRoots({&method266}, text, 266), text, 266);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->GetMethodFlag());
    EXPECT_FALSE(f->IsConst());
    EXPECT_FALSE(f->IsInline());
    EXPECT_TRUE(f->IsAbstract());

    // 511 has no Java modifiers, 513 no text; 514 has both.
    for (int16_t v : {511, 513, 514}) {
      // The lambda captures v so that the record's tail matches its version. Modifiers are written
      // from 512 and text from 514, so 513 gets modifiers 2 but no text.
      HandRecord method(Function::kClassId, "Function", [v](ObjOutputStream& out) {
        WriteFeaturePart(out, 1, false, true, "int", "get");
        out << static_cast<uint32_t>(0) << false << true << false << false;
        out << static_cast<int16_t>(3);
        out.WriteString("");
        if (v >= 512) out << static_cast<uint16_t>(2);
        if (v >= 514) out.WriteString("old text");
      });
      f = ReadRoot<Function>(WriteRoots({&method}, text, v), text, v);
      ASSERT_TRUE(f) << v;
      // From 511 on the stored const flag stays the const flag and the method flag stays false,
      // unlike at 259 and 266.
      EXPECT_TRUE(f->IsConst()) << v;
      EXPECT_FALSE(f->GetMethodFlag()) << v;
      EXPECT_EQ(f->GetJavaModifiers(), v >= 512 ? 2 : 0) << v;
      EXPECT_STREQ(f->GetText(), v >= 514 ? "old text" : "") << v;
    }

    // A constructor never reads back as overridable or abstract.
    HandRecord ctor(FConstructor::kClassId, "FConstructor", [](ObjOutputStream& out) {
      // The type is written as "no type" but reads back empty.
      WriteFeaturePart(out, 1, false, false, "no type", "Constructor");
      out << static_cast<uint32_t>(0) << false << true << true << false << static_cast<int16_t>(0);
      out.WriteString("");
      out << static_cast<uint16_t>(0);
      out.WriteString("");
    });
    // No version is passed, so the record is read at the default version.
    f = ReadRoot<Function>(WriteRoots({&ctor}, text), text);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->IsOverridable());
    EXPECT_FALSE(f->GetAbstractFlag());
    EXPECT_STREQ(f->GetType(), "");
  }
}

TEST_F(MemberRecords, TruncatedRecordsThrow) {
  CClass owner(nullptr, "Owner", Rect{0, 0, 10, 10});
  Function f(&owner, "int", "size", "int a", "Counts", kKindMethod, false, false, false, true, false, false, 1,
             nullptr);
  for (bool text : {false, true}) {
    std::string bytes = WriteRoots({&f}, text);
    std::size_t n = bytes.size();
    // Binary cuts remove 1 and 5 bytes; text cuts remove 30 and 40 characters; a third cut keeps
    // two thirds. For a 100-byte binary record the cuts are 99, 95 and 66. Every prefix must make
    // reading throw rather than return a partly read member.
    for (std::size_t cut : {n - (text ? 30 : 1), n - (text ? 40 : 5), n * 2 / 3})
      EXPECT_TRUE(ReadThrows(bytes.substr(0, cut), text)) << text << " cut " << cut;
  }
}

}  // namespace
