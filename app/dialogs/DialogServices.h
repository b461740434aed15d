// The dialogs' own seams in one place: what ProgramServices installs at start-up (tests install
// fakes through ScopedDialogServices).
#pragma once

#include <functional>

#include "platform/DialogResult.h"
#include "platform/ScopedServices.h"

class BaseLinkAccess;
class PersistenceDirectivesProvider;
class wxWindow;

// Runs the persistence directives dialog on an element.
using PersistenceDirectivesRunner =
    std::function<DialogResult(wxWindow* parent, PersistenceDirectivesProvider& provider)>;

struct DialogServices {
  // Required: using it while it is not installed fails loudly (see platform/ServiceCheck.h).
  BaseLinkAccess* baseLinks = nullptr;
  // Optional: without it the dialogs' persistence button is disabled.
  PersistenceDirectivesRunner persistenceDirectives;
};

// The installed services (not owned).
DialogServices& GetDialogServices();

// What needs no other window: the inheritance links' own data, no persistence directives dialog.
DialogServices HeadlessDialogServices();

using ScopedDialogServices = ScopedServices<DialogServices, GetDialogServices>;

// The installed base-link access; fails loudly when none is installed.
BaseLinkAccess& GetBaseLinkAccess();
