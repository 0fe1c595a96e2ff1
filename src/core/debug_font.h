// The system font: loaded once at start-up, used by the console and by every
// control that names no font of its own.
#pragma once

#include <memory>

class hgeFont;

// Loads "assets/system/font/font.fnt" and colours it opaque black. A second
// call throws crush_exception ("Second time init debug."); a font file that is
// missing or gives no glyphs throws "not found system font file: " + the path.
void InitDebug();

// Lets go of the system font (what keeps a share keeps it); harmless when
// there is none.
void ShutdownDebug();

// The system font, or null before InitDebug and after ShutdownDebug: for use
// within a call, and a share for what keeps it.
hgeFont* GetDebugFont();
std::shared_ptr<hgeFont> ShareDebugFont();
