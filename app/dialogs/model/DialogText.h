// Moving texts between the model and dialog controls: multi-line texts are kept with LF line
// ends, and a control's limit is applied when the text is stored (a GTK multi-line control
// does not enforce its maximum length while the user types or pastes).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The text a control shows: every CR dropped, so that CR LF and LF both end one line (the GTK
// text control takes LF line ends and would show a CR as a glyph).
std::string TextForControl(const std::string& stored);
// The text a control holds, as it is kept: every CR removed.
std::string TextFromControl(const std::string& shown);
// At most maxChars characters of text (UTF-8 sequences are never split).
std::string ClipText(const std::string& text, std::size_t maxChars);
// The number of characters (not bytes) of a UTF-8 text.
std::size_t CountChars(const std::string& text);

// A numeric field as it is stored: a decimal whole number (blanks around it allowed) within
// [min, max]; nullopt for any other text, so that a value out of range is refused rather than
// cut or wrapped into the stored type.
std::optional<long long> ReadWholeNumber(const std::string& text, long long min, long long max);
// What the user is told when a numeric field is refused, and its caption.
std::string NumberRangeMessage(const std::string& field, long long min, long long max);
inline constexpr const char* kNumberRangeCaption = "Out of range";

// A package typed into a dialog (shown with "." between its parts) may stand when it is a Java
// package name, or when it is still the text the dialog showed: a folder chosen elsewhere (an
// import's destination) is kept as it is.
bool PackageMayStand(const std::string& entered, const std::string& shown);
// What the user is told when a package is refused, and its caption.
inline constexpr const char* kPackageRefused =
    "The package must be a Java package name such as com.acme.clients: Java identifiers separated by points";
inline constexpr const char* kPackageRefusedCaption = "Package not valid";
inline constexpr const char* kPackageOfJava =
    "The package must not be java or begin with java.: Java keeps those packages for its own classes";
inline constexpr const char* kPackageObscured =
    "The package must not begin with the name of a class of java.lang, such as Object or String: Java would read "
    "that name as the class wherever the package is named";
// The message for a package that may not stand: kPackageOfJava for one of the Java platform's,
// kPackageObscured for one a java.lang class obscures, else kPackageRefused.
const char* PackageRefusal(const std::string& entered);
