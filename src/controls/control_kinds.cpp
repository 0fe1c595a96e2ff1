#include "controls/control_kinds.h"

#include "controls/control_factory.h"
#include "controls/video.h"

// One line per kind; a kind missing here is refused by name when a table
// asks for it.
void RegisterBuiltInControlKinds() {
  RegisterControlKind("video", {[](hgeGUI&) -> AControl* { return new Video("", -1, 0, 0, 0, 0); },
                                nullptr, false, nullptr});
}
