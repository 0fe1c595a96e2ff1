#include "controls/control_kinds.h"

#include "controls/control_factory.h"
#include "controls/image.h"
#include "controls/item_panels.h"

namespace {

// A kind built plainly: constructed empty, attached and registered.
template <class Control>
ControlFactoryEntry Plain() {
  ControlFactoryEntry entry;
  entry.create = [](hgeGUI&) -> AControl* { return new Control("", 0, 0.0f, 0.0f, 0.0f, 0.0f); };
  return entry;
}

}  // namespace

// One line per kind; a kind missing here is refused by name when a table
// asks for it.
void RegisterBuiltInControlKinds() {
  RegisterControlKind("image", Plain<Image>());
  RegisterControlKind("interactive_items_panel", Plain<InteractiveItemsPanel>());
  RegisterControlKind("search_items_panel", Plain<SearchItemsPanel>());
  RegisterControlKind("interactive_item_render", Plain<InteractiveItemRender>());
}
