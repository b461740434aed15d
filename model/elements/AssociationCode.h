// What association ends need of the persistence generator of the diagram they lie on: the
// reference option of a new end, the code template of an end per code section, and the mapping
// text written for an end. The generators implement it; the ends find the current diagram's.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

class CardinalityAnchor;

// Code section kinds an end answers code for.
enum AssociationCodeSection : int {
  kCodeStreamIn = 34,
  kCodeStreamOutOrMapping = 35,
  kCodeContainerConstruction = 37,
  kCodeNullInitialisation = 38,
  kCodeDestruction = 39,
  kCodeMemberDeclaration = 40,
  kCodeImportLines = 41,
  kCodeImportMarker = 42,
};

class AssociationCodeSource {
public:
  virtual ~AssociationCodeSource() = default;
  // The reference option a new end of that cardinality takes.
  virtual uint16_t GetDefaultReferenceOption(int cardinality) = 0;
  // The code template of an end for a section; no value means no code.
  virtual std::optional<std::string> GetReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                      uint16_t option, int navigability) = 0;
  // The template of a section that goes into a Java file (the member declaration, the import
  // lines): the generator's own unless that is written for another language.
  virtual std::optional<std::string> GetJavaReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                          uint16_t option, int navigability) {
    return GetReferenceCode(section, end, cardinality, option, navigability);
  }
  // The mapping text the generator writes for the end.
  virtual void WriteRelationshipMappingFor(std::ostream& out, CardinalityAnchor& end) = 0;
};

// The current class diagram's generator is had from the installed code services
// (ProjectCodeServices::GetAssociationCodeSource).
