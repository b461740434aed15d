// The member clipboard files.
#include "codegen/java/MemberClipboard.h"

#include "codegen/java/JavaText.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/util/ReportMessage.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

namespace {

bool filled[2] = {false, false};

bool& Filled(MemberClipboardKind kind) { return filled[kind == MemberClipboardKind::Methods ? 1 : 0]; }

bool FitsKind(Feature* member, MemberClipboardKind kind) {
  if (kind == MemberClipboardKind::Methods) return dynamic_cast<Function*>(member) != nullptr;
  return dynamic_cast<Data*>(member) != nullptr;
}

}  // namespace

std::string BuildMemberClipboardBytes(MemberClipboardKind kind, const std::vector<Feature*>& members) {
  auto buffer = std::make_unique<BufferOutputStream>(false);
  BufferOutputStream* raw = buffer.get();
  // Every member record is read back in its newest layout.
  auto versions = std::make_unique<VersionManager>();
  versions->SetAllCurrent();
  ObjOutputStream out(std::move(buffer), kMemberClipboardMagic, std::move(versions));
  out << static_cast<unsigned char>(kind);
  out << static_cast<uint16_t>(members.size());
  for (Feature* member : members) out.WriteObject(member);
  return raw->Contents();
}

bool ReadMemberClipboardBytes(std::string bytes, MemberClipboardKind kind, MemberList& members, std::string* why) {
  members.clear();
  ObjInputStream in(std::make_unique<MemoryInputStream>(std::move(bytes), false), kMemberClipboardMagic,
                    ObjInputStream::kDefaultVersionKey);
  auto refuse = [&](const std::string& reason) {
    members.clear();
    if (why) *why = reason;
    return false;
  };
  if (!in.IsValid()) return refuse("not a member clipboard");
  // The members stay the stream's until the whole clipboard has been read: a read that gives
  // up (Abandon) frees every member made so far.
  std::vector<Feature*> read;
  // The member records are in their newest layout whatever the table says.
  FormatVersionScope version(VersionManager::kAllCurrentVersion);
  try {
    unsigned char storedKind = 0;
    uint16_t count = 0;
    in >> storedKind >> count;
    in.CheckInput();
    if (storedKind != static_cast<unsigned char>(kind)) return refuse("a clipboard of the other kind");
    for (uint16_t i = 0; i < count; ++i) {
      bool made = false;
      Pobject* object = in.ReadObjectNotingMade(made);
      auto* member = dynamic_cast<Feature*>(object);
      // Each member is a new object of the clipboard's kind (not a reference back to one read).
      if (!made || member == nullptr || !FitsKind(member, kind)) {
        in.Abandon();
        return refuse("a member record is missing, repeated or of another kind");
      }
      read.push_back(member);
    }
    in.HandOver();
    in.CheckInput();
  } catch (const ZepsException& e) {
    in.Abandon();
    return refuse(e.GetMessage());
  }
  MemberList owned;
  for (Feature* member : read) owned.emplace_back(member);
  members = std::move(owned);
  return true;
}

std::string GetMemberClipboardPath(MemberClipboardKind kind, std::string* error) {
  std::string dir = GetPrivateUserDirectory(error);
  if (dir.empty()) return dir;
  return dir + (kind == MemberClipboardKind::Methods ? "/$$FCLP$$" : "/$$CCLP$$");
}

namespace {
// The stand-in body still compiles: a method with a result returns its type's default.
std::string MissingBodyText(const Function& method) {
  std::string body = kMissingBodyText;
  const std::string statement =
      method.GetKind() == kKindConstructor ? std::string() : DefaultReturnStatement(method.GetType());
  if (!statement.empty()) body.insert(body.rfind('}'), "  " + statement + "\n\r");
  return body;
}
}  // namespace

bool WriteMemberClipboard(MemberClipboardKind kind, const std::vector<Feature*>& members) {
  std::vector<Function*> withBodies;
  if (kind == MemberClipboardKind::Methods) {
    for (Feature* member : members) {
      auto* method = dynamic_cast<Function*>(member);
      if (method == nullptr) continue;
      std::string body;
      std::unique_ptr<MethodPE> writer = MethodPE::Create(method);
      if (writer->GetBody(body))
        method->SetBodyText(body.c_str());
      else if (!method->IsAbstract())
        method->SetBodyText(MissingBodyText(*method).c_str());
      withBodies.push_back(method);
    }
  }
  std::string bytes = BuildMemberClipboardBytes(kind, members);
  for (Function* method : withBodies) method->SetBodyText(nullptr);
  std::string path = GetMemberClipboardPath(kind);
  if (path.empty() || !WriteFileAtomically(path, bytes)) {
    // The file now holds nothing this run put there (or an older clipboard): do not paste it.
    Filled(kind) = false;
    ReportMessage(kLevelError, "Could not paste");
    return false;
  }
  Filled(kind) = true;
  return true;
}

bool ReadMemberClipboard(MemberClipboardKind kind, MemberList& members) {
  members.clear();
  if (!Filled(kind)) {
    ReportMessage(kLevelError, "clipboard empty");
    return false;
  }
  std::string bytes;
  std::string path = GetMemberClipboardPath(kind);
  if (path.empty() || !ReadWholeFile(path, bytes) || !ReadMemberClipboardBytes(std::move(bytes), kind, members)) {
    ReportMessage(kLevelError, "clipbord empty");
    return false;
  }
  return true;
}

bool IsMemberClipboardFilled(MemberClipboardKind kind) { return Filled(kind); }

void ResetMemberClipboards() { filled[0] = filled[1] = false; }
