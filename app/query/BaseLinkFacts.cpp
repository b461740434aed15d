// Base-class link facts from the inheritance links of the model.
#include "app/query/BaseLinkFacts.h"

#include "model/classmodel/CClass.h"
#include "model/classmodel/Relationship.h"

std::optional<BaseLinkFacts> GetBaseLinkFacts(const Icon& link) {
  auto* ref = dynamic_cast<const BaseClassRef*>(&link);
  if (!ref) return std::nullopt;
  BaseLinkFacts facts;
  CClass* base = ref->GetBaseClass();
  facts.baseName = base ? base->GetName() : std::string();
  // The link's 16-bit value holds its access: 1 public, 2 protected.
  facts.isPublic = ref->GetValue16() == 1;
  facts.isVirtual = ref->GetFlag();
  return facts;
}
