#include "controls/control_kinds.h"

#include "controls/control_factory.h"

// One line per kind; a kind missing here is refused by name when a table
// asks for it.
void RegisterBuiltInControlKinds() {}
