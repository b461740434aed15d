// The class-id table that every stored file depends on, checked against the factory with every
// library's classes registered.
#include <gtest/gtest.h>

#include <memory>

#include "codegen/CodegenFactory.h"
#include "model/ModelFactory.h"
#include "zeps/ClassRegistry.h"
#include "zeps/Pobject.h"

namespace {

// Made ids must make an object that reports the same id back; NeverRead ids must make nothing.
enum class Kind { Made, NeverRead };

struct Entry {
  int32_t id;
  Kind kind;
  bool builtNow;  // the class exists in this build, so the factory must make it
};

// Every id a file may hold: those the factory makes, and the abstract or never-read ones.
constexpr Entry kTable[] = {
    {10, Kind::Made, true},          {11, Kind::Made, true},          {12, Kind::Made, true},
    {13, Kind::Made, true},          {14, Kind::Made, true},          {16, Kind::Made, true},
    {17, Kind::Made, true},          {18, Kind::Made, true},          {19, Kind::Made, true},
    {20, Kind::Made, false},         {100, Kind::Made, true},         {101, Kind::Made, true},
    {105, Kind::Made, false},        {107, Kind::Made, false},        {108, Kind::Made, false},
    {113, Kind::Made, true},         {1132, Kind::Made, false},       {1133, Kind::Made, true},
    {1134, Kind::Made, false},       {1135, Kind::Made, false},       {1152, Kind::Made, false},
    {1155, Kind::Made, false},       {1157, Kind::Made, false},       {1166, Kind::Made, true},
    {1171, Kind::Made, true},        {1174, Kind::Made, false},       {1176, Kind::Made, false},
    {1177, Kind::Made, false},       {1178, Kind::Made, false},       {1179, Kind::Made, false},
    {1180, Kind::Made, false},       {1200, Kind::Made, false},       {8500, Kind::Made, true},
    {8501, Kind::Made, true},        {8508, Kind::Made, true},        {8518, Kind::Made, true},
    {8523, Kind::Made, true},        {8524, Kind::Made, true},        {8525, Kind::Made, true},
    {10005, Kind::Made, true},       {10007, Kind::Made, true},       {10008, Kind::Made, true},
    {10009, Kind::Made, true},       {14104, Kind::Made, true},       {14105, Kind::Made, true},
    {14111, Kind::Made, true},       {15100, Kind::Made, true},       {15101, Kind::Made, true},
    {15, Kind::NeverRead, false},    {114, Kind::NeverRead, false},   {116, Kind::NeverRead, false},
    {1173, Kind::NeverRead, false},  {1175, Kind::NeverRead, false},  {1199, Kind::NeverRead, false},
    {8517, Kind::NeverRead, false},  {8510, Kind::NeverRead, false},  {14103, Kind::NeverRead, false},
    {14108, Kind::NeverRead, false}, {15300, Kind::NeverRead, false}, {15302, Kind::NeverRead, false},
    {15522, Kind::NeverRead, false}, {15525, Kind::NeverRead, false}, {15530, Kind::NeverRead, false},
    {28660, Kind::NeverRead, false}, {0, Kind::NeverRead, false},     {-1, Kind::NeverRead, false},
    {-15100, Kind::NeverRead, false}};

TEST(FactoryTable, MakesExactlyTheTableIds) {
  // Both libraries' classes are registered, because the table spans model and codegen ids.
  RegisterModelClasses();
  RegisterCodegenClasses();
  for (const Entry& e : kTable) {
    // The unique_ptr deletes each made object at the end of its iteration.
    std::unique_ptr<Pobject> made(CreatePersistentObject(e.id, nullptr));
    if (e.kind == Kind::NeverRead) {
      EXPECT_EQ(made, nullptr) << "id " << e.id << " must not be read";
      continue;
    }
    // Entries with builtNow false may give null; an object they do give is still checked below.
    if (e.builtNow) {
      EXPECT_NE(made, nullptr) << "id " << e.id << " must be made";
    }
    // Applies to every Made entry that gave an object, whether or not it is built now.
    if (made) {
      // Id 10 is an older id of the class diagram, which writes itself back as 15100.
      EXPECT_EQ(made->GetClassIdAsInt(), e.id == 10 ? 15100 : e.id) << "id " << e.id;
    }
  }
}

// Sweeps ids -2 to 39999; every id that is not a Made entry must give null, NeverRead entries and
// unlisted ids alike.
TEST(FactoryTable, NothingOutsideTheTableIsMade) {
  RegisterModelClasses();
  RegisterCodegenClasses();
  for (int32_t id = -2; id < 40000; ++id) {
    bool inTable = false;
    // The table is scanned in full for each id, since entries are not sorted.
    for (const Entry& e : kTable) inTable = inTable || (e.id == id && e.kind == Kind::Made);
    if (inTable) continue;
    std::unique_ptr<Pobject> made(CreatePersistentObject(id, nullptr));
    EXPECT_EQ(made, nullptr) << "id " << id << " is not in the table";
  }
}

}  // namespace
