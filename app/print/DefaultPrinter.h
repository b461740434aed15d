// Whether the system has a default printer, asked before anything is printed: printing without
// the print dialog goes to the default printer, and without one the toolkit's print job waits
// for a printer that never comes.
#pragma once

// True when CUPS names a default destination (the user's lpoptions, LPDEST or PRINTER, or the
// server's default). Without the CUPS library, or without a server, there is none.
bool HasDefaultPrinter();
