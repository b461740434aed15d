// The member clipboard: cut and copied data members and methods (methods with their bodies) kept
// as object streams in two files of the user's private directory, so that they can be pasted
// into any class, diagram or project later in the same run of the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/classmodel/Feature.h"

// Which clipboard (also the list-kind byte of the stream).
enum class MemberClipboardKind : unsigned char { DataMembers = 1, Methods = 2 };

// The body a method gets when its body is not in the source at cut or copy time.
inline constexpr const char* kMissingBodyText =
    "{\n\r  // Method body not found during cut or copy so an empty body has been created\n\r}";

using MemberList = std::vector<std::unique_ptr<Feature>>;

// The stream of a clipboard holding members (methods carry their body texts as they are).
std::string BuildMemberClipboardBytes(MemberClipboardKind kind, const std::vector<Feature*>& members);

// Reads a clipboard stream from memory into members; false (and why in *why) when the bytes are
// not a clipboard of that kind or are damaged: nothing is kept then.
bool ReadMemberClipboardBytes(std::string bytes, MemberClipboardKind kind, MemberList& members,
                              std::string* why = nullptr);

// The clipboard file of a kind in the user's private directory; empty (why in *error) when the
// directory cannot be used.
std::string GetMemberClipboardPath(MemberClipboardKind kind, std::string* error = nullptr);

// Writes members to their clipboard: each method's body is fetched from its class's source
// first (a missing body of a method that is not abstract becomes kMissingBodyText, with the return
// of its type's default when it has a result) and dropped again afterwards. False, with "Could
// not paste" reported, when the file could not be written; the clipboard then counts as empty.
bool WriteMemberClipboard(MemberClipboardKind kind, const std::vector<Feature*>& members);

// The members of a clipboard as new objects (owned by the caller). Before any cut or copy in
// this run reports "clipboard empty"; an unreadable file reports "clipbord empty". Both give an
// empty result and false.
bool ReadMemberClipboard(MemberClipboardKind kind, MemberList& members);

// Whether a cut or copy filled the clipboard in this run.
bool IsMemberClipboardFilled(MemberClipboardKind kind);
// Forgets both clipboards (program start; tests).
void ResetMemberClipboards();
