/*
 * Fills the factory's kind table with each kind word this program builds. Kinds() calls this on
 * the first use of the table. Most kinds go through Plain, whose controls start with an empty id,
 * gui id 0 and zero bounds, and are left for the factory's loading to fill. Dialog, hint_ex and
 * hint take their own entries instead, so that they can add companion controls, hide after loading
 * or attach as a hint.
 */
#include "controls/control_kinds.h"

#include "controls/button.h"
#include "controls/check.h"
#include "controls/comics.h"
#include "controls/control_factory.h"
#include "controls/dialog.h"
#include "controls/entity_holder.h"
#include "controls/hint.h"
#include "controls/image.h"
#include "controls/input.h"
#include "controls/interactive_area.h"
#include "controls/item_panels.h"
#include "controls/label.h"
#include "controls/light_render.h"
#include "controls/list.h"
#include "controls/number.h"
#include "controls/post_render.h"
#include "controls/progress_bar.h"
#include "controls/slider.h"
#include "controls/video.h"

namespace {

// A kind built plainly: constructed empty, attached and registered.
template <class Control>
ControlFactoryEntry Plain() {
  ControlFactoryEntry entry;
  // The factory adds the new control to the GUI itself, so create adds nothing.
  entry.create = [](hgeGUI&) -> AControl* { return new Control("", 0, 0.0f, 0.0f, 0.0f, 0.0f); };
  return entry;
}

}  // namespace

// One line per kind; a kind missing here is refused by name when a table
// asks for it.
void RegisterBuiltInControlKinds() {
  // Registering a word again replaces its entry, so the last registration wins.
  RegisterControlKind("button", Plain<Controls::Button>());
  RegisterControlKind("transform_button", Plain<Controls::TransformButton>());
  RegisterControlKind("slider", Plain<Slider>());
  RegisterControlKind("check", Plain<Check>());
  RegisterControlKind("label", Plain<Label>());
  RegisterControlKind("image", Plain<Image>());
  RegisterControlKind("video", Plain<Video>());
  RegisterControlKind("input", Plain<Input>());
  RegisterControlKind("progress", Plain<ProgressBar>());
  RegisterControlKind("post_render", Plain<PostRender>());
  RegisterControlKind("number", Plain<Number>());
  RegisterControlKind("list", Plain<List>());
  RegisterControlKind("area", Plain<InteractiveArea>());
  RegisterControlKind("light_render", Plain<LightRender>());
  RegisterControlKind("entity_holder", Plain<EntityHolder>());
  RegisterControlKind("reach_entity_holder", Plain<ReachEntityHolder>());
  // The dialog entry also builds the dialog's full-screen special button.
  RegisterControlKind("dialog", DialogControlKind());
  RegisterControlKind("hint_ex", HintExControlKind());
  RegisterControlKind("hint", HintControlKind());
  RegisterControlKind("interactive_items_panel", Plain<InteractiveItemsPanel>());
  RegisterControlKind("search_items_panel", Plain<SearchItemsPanel>());
  RegisterControlKind("interactive_item_render", Plain<InteractiveItemRender>());
  // Its strips and bubbles are built by its own loader, never from a
  // screen's list.
  RegisterControlKind("comics_container", Plain<ComicsContainer>());
}
