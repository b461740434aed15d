// The failure of a service that was never installed.
#include "platform/ServiceCheck.h"

#include <cstdio>

namespace {
// True only while a ScopedServiceFailureThrows lives; then a debug build skips the assert and
// throws, as a release build does.
bool throwInDebug = false;
}  // namespace

void ReportServiceNotInstalled(const char* service) {
  std::fprintf(stderr, "internal error: %s not installed\n", service);
#ifndef NDEBUG
  if (!throwInDebug) assert(!"a service was used before it was installed");
#endif
  throw ServiceNotInstalled(service);
}

// The earlier flag is saved so that nested scopes each put back what they found.
ScopedServiceFailureThrows::ScopedServiceFailureThrows() : previous_(throwInDebug) { throwInDebug = true; }
ScopedServiceFailureThrows::~ScopedServiceFailureThrows() { throwInDebug = previous_; }
