// The entry of the tessary program.
#include "app/ToodApp.h"

wxIMPLEMENT_APP(ToodApp);
