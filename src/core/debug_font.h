// The system font: loaded once at start-up, used by the console and by every
// control that names no font of its own.
#pragma once

class hgeFont;

// Loads "assets/system/font/font.fnt" and colours it opaque black. A second
// call throws crush_exception ("Second time init debug."); a font file that is
// missing or gives no glyphs throws "not found system font file: " + the path.
void InitDebug();

// Deletes the system font; harmless when there is none.
void ShutdownDebug();

// The system font, or null before InitDebug and after ShutdownDebug.
hgeFont* GetDebugFont();
