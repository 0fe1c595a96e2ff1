// Characters typed while a screen change has no screen to take them: the
// page being left takes no more input, and the next one is not in yet. They
// wait for the next screen, whose GUI takes them as it comes in, before the
// characters of its own frames, so that what a player types right after the
// click that changed the page reaches the new page's field whole.
#pragma once

#include <vector>

namespace typed_while_changing {

// Adds the frame's typed characters (UTF-16 units) to those kept, each of
// the frame's records once however often it is asked.
void Keep();
// As a change starts: keeps what was typed in this frame after its last
// click (all of the frame's typing when it has none), which the page being
// left had no field for: typed right after the click on a page's button, it
// is the next page's.
void KeepAfterLastClick();
// The frame has ended: the next one's records are new.
void EndFrame();
// The characters kept, in order; none are kept after.
std::vector<int> Take();
// Drops what was kept (a new change starts from nothing).
void Forget();

}  // namespace typed_while_changing
