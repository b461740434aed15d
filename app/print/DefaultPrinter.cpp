// The default printer as CUPS knows it. The library is loaded when first needed, so that the
// program runs (and reports that there is no printer) where it is not installed.
#include "app/print/DefaultPrinter.h"

#include <dlfcn.h>

namespace {

// The part of CUPS's destination record read here (the layout is CUPS's stable ABI).
struct CupsOption {
  char* name;
  char* value;
};
struct CupsDest {
  char* name;
  char* instance;
  int isDefault;
  int numOptions;
  CupsOption* options;
};
using GetDests = int (*)(CupsDest**);
using GetDest = CupsDest* (*)(const char*, const char*, int, CupsDest*);
using FreeDests = void (*)(int, CupsDest*);

}  // namespace

bool HasDefaultPrinter() {
  static void* library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return false;
  auto getDests = reinterpret_cast<GetDests>(dlsym(library, "cupsGetDests"));
  auto getDest = reinterpret_cast<GetDest>(dlsym(library, "cupsGetDest"));
  auto freeDests = reinterpret_cast<FreeDests>(dlsym(library, "cupsFreeDests"));
  if (getDests == nullptr || getDest == nullptr || freeDests == nullptr) return false;
  CupsDest* dests = nullptr;
  const int count = getDests(&dests);
  // No name asks for the default destination of the list.
  const bool found = count > 0 && getDest(nullptr, nullptr, count, dests) != nullptr;
  freeDests(count, dests);
  return found;
}
