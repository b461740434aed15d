// The member clipboard reader: any bytes are read as either clipboard kind without a crash or a
// leak, and a clipboard that reads is written and read back to the same members.
#include <cstdlib>

#include "codegen/java/MemberClipboard.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  for (MemberClipboardKind kind : {MemberClipboardKind::DataMembers, MemberClipboardKind::Methods}) {
    MemberList members;
    if (!ReadMemberClipboardBytes(FuzzBytes(data, size), kind, members)) {
      if (!members.empty()) std::abort();
      continue;
    }
    std::vector<Feature*> raw;
    for (auto& m : members) raw.push_back(m.get());
    MemberList again;
    if (!ReadMemberClipboardBytes(BuildMemberClipboardBytes(kind, raw), kind, again) || again.size() != members.size())
      std::abort();
  }
  return 0;
}
