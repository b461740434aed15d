// OODBGenerator: the generator record, read by the diagram file's format version.
#include "model/project/OODBGenerator.h"

#include "model/classmodel/PersistenceDirectives.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

OODBGenerator::OODBGenerator() = default;

OODBGenerator::OODBGenerator(ObjInputStream*) : optimisticLockColumn_() {}

void OODBGenerator::StoreDatabaseFileName(const std::string& name) {
  databaseFileName_ = name.substr(0, kDatabaseFileNameSize - 1);
}

void OODBGenerator::Write(ObjOutputStream& out) {
  out.WriteString(databaseFileName_);
  out << static_cast<int16_t>(firstClassId_);
  out << reserved1_ << reserved2_;
  out << static_cast<char>(inheritanceMapping_) << static_cast<char>(metaDataScope_);
  out << joinTableForOneToMany_ << twoJoinTablesForManyToMany_;
  out << static_cast<char>(optimisticLockMode_);
  out.WriteString(optimisticLockColumn_);
  out.WriteObject(directives_);
}

Pobject* OODBGenerator::Read(ObjInputStream& in) {
  const int16_t v = in.GetVersion(-1);
  databaseFileName_ = in.ReadStringMax(kDatabaseFileNameSize);
  int16_t first = 0;
  in >> first;
  firstClassId_ = static_cast<uint16_t>(first);
  reserved1_ = reserved2_ = 0;
  inheritanceMapping_ = 0;
  if (v >= 533) {
    in >> reserved1_ >> reserved2_;
    if (v >= 548) {
      char mapping = 0;
      in >> mapping;
      inheritanceMapping_ = static_cast<uint8_t>(mapping);
      // Files of 548 counted the mappings from one.
      if (v < 549 && inheritanceMapping_ != 0) --inheritanceMapping_;
    }
  }
  metaDataScope_ = 0;
  if (v >= 550) {
    char scope = 0;
    in >> scope;
    metaDataScope_ = static_cast<uint8_t>(scope);
  }
  joinTableForOneToMany_ = twoJoinTablesForManyToMany_ = false;
  if (v >= 551) in >> joinTableForOneToMany_ >> twoJoinTablesForManyToMany_;
  optimisticLockMode_ = 1;
  optimisticLockColumn_ = "VERSION";
  if (v >= 553) {
    char mode = 0;
    in >> mode;
    optimisticLockMode_ = static_cast<uint8_t>(mode);
    optimisticLockColumn_ = in.ReadString();
  }
  directives_ = v >= 533 ? in.ReadObjectAs<PersistenceDirectives>() : nullptr;
  return this;
}
