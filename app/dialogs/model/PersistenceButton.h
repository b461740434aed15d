// What the persistence-directives button leaves behind once the directives dialog closed with
// OK: an element whose directives are all empty drops them, and the member change mask records
// the change.
#pragma once

class PersistenceDirectivesProvider;

// The bit of the member change mask that records changed persistence directives.
constexpr int kChangedPersistenceDirectives = 0x20000;

void AfterPersistenceDirectivesOk(PersistenceDirectivesProvider& provider);
