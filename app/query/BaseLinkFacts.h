// What the query service tells of a base-class link: the base's name, public or protected,
// virtual or not.
#pragma once

#include <optional>
#include <string>

class Icon;

struct BaseLinkFacts {
  std::string baseName;
  bool isPublic = true;
  bool isVirtual = false;
};

// The facts of an inheritance link; none for an icon that is no inheritance link.
std::optional<BaseLinkFacts> GetBaseLinkFacts(const Icon& link);
