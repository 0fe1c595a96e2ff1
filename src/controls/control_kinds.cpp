#include "controls/control_kinds.h"

#include "controls/button.h"
#include "controls/check.h"
#include "controls/control_factory.h"
#include "controls/image.h"
#include "controls/item_panels.h"
#include "controls/label.h"
#include "controls/slider.h"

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
  RegisterControlKind("button", Plain<Controls::Button>());
  RegisterControlKind("transform_button", Plain<Controls::TransformButton>());
  RegisterControlKind("slider", Plain<Slider>());
  RegisterControlKind("check", Plain<Check>());
  RegisterControlKind("label", Plain<Label>());
  RegisterControlKind("image", Plain<Image>());
  RegisterControlKind("interactive_items_panel", Plain<InteractiveItemsPanel>());
  RegisterControlKind("search_items_panel", Plain<SearchItemsPanel>());
  RegisterControlKind("interactive_item_render", Plain<InteractiveItemRender>());
}
