// The class dialog's close check, and the limits its fields keep when they are stored.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct ClassDialogData;

namespace ClassDialogModel {
// The name every new class starts with.
constexpr const char* kDefaultName = "EnterClassName";
constexpr const char* kChangeName = "You must change the class name";
constexpr const char* kNameExists = "A class of that name already exists";
constexpr const char* kNameMissing = "The class must have a name";
constexpr const char* kNameNotJava =
    "The class name must be a Java identifier: letters, digits, _ and $, not beginning with a digit and not a Java "
    "keyword";
// Field sizes of the controls, terminating zero included.
constexpr std::size_t kNameSize = 81;
constexpr std::size_t kTemplateSize = 201;
constexpr std::size_t kPackageSize = 301;
constexpr std::size_t kDescriptionSize = 7001;
constexpr std::size_t kNumberSize = 8;

enum class NameCheck { Ok, DefaultName, Duplicate, Empty, NotJava, HidesPackage };

// entered against the class's current name; onDiagram tells whether a class of a name is on
// the current diagram. A new or changed name must be a Java identifier (its blanks become
// underscores when it is stored) and no name that hides the packages of Java's own classes; the
// current name stands as it is.
NameCheck CheckName(const std::string& entered, const std::string& current,
                    const std::function<bool(const std::string&)>& onDiagram);
// The message of a failed check (empty for Ok).
const char* Message(NameCheck check);
// Estimate and progress are whole numbers in these ranges.
constexpr int kMaxEstimate = 10000;
constexpr int kMaxProgress = 100;
// Empty when text is a whole number from low to high, else the message that says so.
std::string CheckRange(const std::string& text, int low, int high);
// Cuts every text of the data to its field's size.
void ClipFields(ClassDialogData& data);
}  // namespace ClassDialogModel
