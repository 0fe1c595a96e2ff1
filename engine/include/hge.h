// The engine core interface (version 1.8, reached through hgeCreate(0x180)).
//
// Everything the game does with the window, input, drawing, sound, files,
// ini settings, the log and the timer goes through the abstract class HGE.
// The program runs on the SDL2/OpenGL implementation (engine/sdl); tests
// install a fake (tests/support/fake_engine.h).
//
// Handles are 32-bit ids, never pointers: they travel to Lua as numbers. An
// implementation never reuses an id within a run and treats unknown or stale
// handles as harmless no-ops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#define HGE_VERSION 0x180

using HTEXTURE = std::uint32_t;
using HTARGET = std::uint32_t;
using HEFFECT = std::uint32_t;
using HMUSIC = std::uint32_t;
using HSTREAM = std::uint32_t;
using HCHANNEL = std::uint32_t;

// Blend-mode bits of hgeQuad::blend.
enum : int {
  BLEND_COLORADD = 1,    // set: colour add; clear: colour multiply
  BLEND_COLORMUL = 0,
  BLEND_ALPHABLEND = 2,  // set: alpha blend; clear: alpha add
  BLEND_ALPHAADD = 0,
  BLEND_ZWRITE = 4,
  BLEND_NOZWRITE = 0,
  BLEND_DEFAULT = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE,
  BLEND_DEFAULT_Z = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE,
};

// Boolean states.
enum hgeBoolState : int {
  HGE_WINDOWED = 1,
  HGE_ZBUFFER = 2,
  HGE_TEXTUREFILTER = 3,
  HGE_USESOUND = 4,
  HGE_DONTSUSPEND = 5,
  HGE_HIDEMOUSE = 6,
  HGE_SHOWSPLASH = 7,
  // Extra states of this engine core.
  HGE_IGNOREMOUSEBUTTONS = 32,  // button presses are not recorded at all
  HGE_IGNORERIGHTBUTTON = 33,   // the same for the right button only
};

typedef bool (*hgeCallback)();

enum hgeFuncState : int {
  HGE_FRAMEFUNC = 8,
  HGE_RENDERFUNC = 9,
  HGE_FOCUSLOSTFUNC = 10,
  HGE_FOCUSGAINFUNC = 11,
  HGE_GFXRESTOREFUNC = 12,
  HGE_EXITFUNC = 13,
};

enum hgeIntState : int {
  HGE_SCREENWIDTH = 17,
  HGE_SCREENHEIGHT = 18,
  HGE_SCREENBPP = 19,
  HGE_SAMPLERATE = 20,
  HGE_FXVOLUME = 21,
  HGE_MUSVOLUME = 22,
  HGE_STREAMVOLUME = 23,
  HGE_FPS = 24,
  // Extra states of this engine core.
  HGE_SYSTEMCURSOR = 0x400,    // Windows cursor id (32512 arrow, ...) shown as the OS cursor
  HGE_CACHEHINT = 0x401,       // stored; set to 25 after each screen load
  HGE_PENDINGEVENTS = 0x402,   // read through Input_GetPendingEvents() instead
  HGE_TIMEMS = 0x29a,          // milliseconds since System_Initiate
};

enum hgeStringState : int {
  HGE_ICON = 26,
  HGE_TITLE = 27,
  HGE_INIFILE = 28,
  HGE_LOGFILE = 29,
  // Extra states of this engine core.
  HGE_LOGTEXTURES = 0x200,   // setting it writes the loaded textures to the log
  HGE_USERFOLDER = 0x201,    // the user data folder; default folder of snapshots
};

// Input record types (Input_GetEvent, Input_GetPendingEvents).
enum : int {
  INPUT_KEYDOWN = 1,
  INPUT_KEYUP = 2,
  INPUT_MBUTTONDOWN = 3,
  INPUT_MBUTTONUP = 4,
  INPUT_MOUSEMOVE = 5,
  INPUT_MOUSEWHEEL = 6,
  INPUT_CHAR = 7,  // key holds one UTF-16 code unit of typed text
};

// Input record flags.
enum : int {
  HGEINP_SHIFT = 1,
  HGEINP_CTRL = 2,
  HGEINP_ALT = 4,
  HGEINP_CAPSLOCK = 8,
  HGEINP_SCROLLLOCK = 16,
  HGEINP_NUMLOCK = 32,
  HGEINP_REPEAT = 64,
};

struct hgeInputEvent {
  int type = 0;
  int key = 0;  // key code, or the UTF-16 unit of an INPUT_CHAR record
  int flags = 0;
  int chr = 0;
  int wheel = 0;
  float x = 0.0f;
  float y = 0.0f;
};

struct hgeVertex {
  float x, y;
  float z;
  std::uint32_t col;  // 0xAARRGGBB
  float tx, ty;
};

// Vertices in the order top-left, top-right, bottom-right, bottom-left.
struct hgeQuad {
  hgeVertex v[4];
  HTEXTURE tex;  // 0: untextured, vertex colour only
  int blend;
};

// Key codes: the Windows virtual-key values.
enum : int {
  HGEK_LBUTTON = 0x01, HGEK_RBUTTON = 0x02, HGEK_MBUTTON = 0x04,
  HGEK_ESCAPE = 0x1B, HGEK_BACKSPACE = 0x08, HGEK_TAB = 0x09, HGEK_ENTER = 0x0D,
  HGEK_SPACE = 0x20, HGEK_SHIFT = 0x10, HGEK_CTRL = 0x11, HGEK_ALT = 0x12,
  HGEK_LWIN = 0x5B, HGEK_RWIN = 0x5C, HGEK_APPS = 0x5D, HGEK_PAUSE = 0x13,
  HGEK_CAPSLOCK = 0x14, HGEK_NUMLOCK = 0x90, HGEK_SCROLLLOCK = 0x91,
  HGEK_PGUP = 0x21, HGEK_PGDN = 0x22, HGEK_HOME = 0x24, HGEK_END = 0x23,
  HGEK_INSERT = 0x2D, HGEK_DELETE = 0x2E,
  HGEK_LEFT = 0x25, HGEK_UP = 0x26, HGEK_RIGHT = 0x27, HGEK_DOWN = 0x28,
  HGEK_0 = 0x30, HGEK_1, HGEK_2, HGEK_3, HGEK_4, HGEK_5, HGEK_6, HGEK_7, HGEK_8, HGEK_9,
  HGEK_A = 0x41, HGEK_B, HGEK_C, HGEK_D, HGEK_E, HGEK_F, HGEK_G, HGEK_H, HGEK_I, HGEK_J,
  HGEK_K, HGEK_L, HGEK_M, HGEK_N, HGEK_O, HGEK_P, HGEK_Q, HGEK_R, HGEK_S, HGEK_T,
  HGEK_U, HGEK_V, HGEK_W, HGEK_X, HGEK_Y, HGEK_Z,
  HGEK_GRAVE = 0xC0, HGEK_MINUS = 0xBD, HGEK_EQUALS = 0xBB, HGEK_BACKSLASH = 0xDC,
  HGEK_LBRACKET = 0xDB, HGEK_RBRACKET = 0xDD, HGEK_SEMICOLON = 0xBA,
  HGEK_APOSTROPHE = 0xDE, HGEK_COMMA = 0xBC, HGEK_PERIOD = 0xBE, HGEK_SLASH = 0xBF,
  HGEK_NUMPAD0 = 0x60, HGEK_NUMPAD1, HGEK_NUMPAD2, HGEK_NUMPAD3, HGEK_NUMPAD4,
  HGEK_NUMPAD5, HGEK_NUMPAD6, HGEK_NUMPAD7, HGEK_NUMPAD8, HGEK_NUMPAD9,
  HGEK_MULTIPLY = 0x6A, HGEK_DIVIDE = 0x6F, HGEK_ADD = 0x6B, HGEK_SUBTRACT = 0x6D,
  HGEK_DECIMAL = 0x6E,
  HGEK_F1 = 0x70, HGEK_F2, HGEK_F3, HGEK_F4, HGEK_F5, HGEK_F6, HGEK_F7, HGEK_F8,
  HGEK_F9, HGEK_F10, HGEK_F11, HGEK_F12,
};

class HGE {
 public:
  // Gives back one reference taken by hgeCreate; the last one deletes the engine.
  virtual void Release() = 0;

  virtual bool System_Initiate() = 0;
  virtual void System_Shutdown() = 0;
  virtual bool System_Start() = 0;
  virtual std::string System_GetErrorMessage() = 0;
  // printf-style; one line is appended to the log file (HGE_LOGFILE).
  void System_Log(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  virtual void System_LogText(const std::string& line) = 0;
  // Opens a URL or file with the desktop; never through a shell.
  virtual bool System_Launch(const char* url) = 0;
  // Saves the back buffer as PNG; no name: a numbered file in HGE_USERFOLDER.
  virtual void System_Snapshot(const char* filename = nullptr) = 0;
  // Handles pending window events during long loads; a close request is kept.
  virtual void System_PumpMessages() = 0;
  // The SDL_Window*, or null when there is none.
  virtual void* System_GetWindow() = 0;
  virtual void System_LogLoadedTextures(bool bySize, bool byUglySize) = 0;

  virtual void System_SetState(hgeBoolState state, bool value) = 0;
  virtual void System_SetState(hgeFuncState state, hgeCallback value) = 0;
  virtual void System_SetState(hgeIntState state, int value) = 0;
  virtual void System_SetState(hgeStringState state, const char* value) = 0;
  virtual bool System_GetState(hgeBoolState state) = 0;
  virtual hgeCallback System_GetState(hgeFuncState state) = 0;
  virtual int System_GetState(hgeIntState state) = 0;
  virtual std::string System_GetState(hgeStringState state) = 0;

  // Packs are searched first attached first, before the disk.
  virtual bool Resource_AttachPack(const char* filename, const char* password = nullptr) = 0;
  virtual void Resource_RemovePack(const char* filename) = 0;
  virtual void Resource_RemoveAllPacks() = 0;
  // Whole file in a malloc'd buffer (free with Resource_Free); null when missing
  // or when it cannot be read.
  virtual void* Resource_Load(const char* filename, std::uint32_t* size = nullptr) = 0;
  virtual void Resource_Free(void* res) = 0;
  // Extra of this engine core: why the last Resource_Load that gave null gave
  // it. "" when no pack and no file has the name; else the file and the
  // reason ("<path>: can't be read: Permission denied", "<path>: larger than
  // N bytes"), which the engine has logged (once for each file and reason).
  virtual std::string Resource_GetLoadFailure() { return ""; }
  // A wildcard starts an enumeration, null continues it; null at the end.
  virtual const char* Resource_EnumFiles(const char* wildcard = nullptr) = 0;
  virtual const char* Resource_EnumFolders(const char* wildcard = nullptr) = 0;

  // The ini file named by HGE_INIFILE is read once and kept parsed (read
  // again only when another program replaced it with a file that gives
  // settings: an empty, unreadable or too large one leaves the kept ones in
  // force, logged); every set writes the whole kept file, and what was set
  // stays in force even when the disk takes no write (logged). At the
  // shutdown, a file of the player's settings (one with a check, or one set,
  // written or replaced during the run) whose place holds what a read would
  // refuse, or no regular file, gets the settings in force back; a file
  // only read is left as it stands.
  virtual void Ini_SetInt(const char* section, const char* name, int value) = 0;
  virtual int Ini_GetInt(const char* section, const char* name, int def_val) = 0;
  virtual void Ini_SetFloat(const char* section, const char* name, float value) = 0;
  virtual float Ini_GetFloat(const char* section, const char* name, float def_val) = 0;
  virtual void Ini_SetString(const char* section, const char* name, const char* value) = 0;
  virtual std::string Ini_GetString(const char* section, const char* name,
                                    const char* def_val) = 0;
  // Writes the kept ini file whole to its place again (its folder made anew
  // after it went); false when it could not be written (logged).
  virtual bool Ini_WriteFile() = 0;
  // Extras of this engine core. The ini file HGE_INIFILE names becomes the
  // text given (the settings in force from now on, as a new copy of a
  // configuration is), which is written to its place; false (logged) when
  // the disk took no write, the text in force for the run all the same.
  virtual bool Ini_ReplaceFile(const char* text, std::size_t size) {
    (void)text;
    (void)size;
    return false;
  }
  // Why an ini text gives no settings ("" when it does), from the keys it
  // finds: set for the file HGE_INIFILE names (the player's own config), it
  // calls a file put in its place during the run damaged as a start would,
  // so that the settings in force stay, and makes them the player's, written
  // back at the shutdown whatever took the file's place; settings in force
  // that it calls damaged give way to any file put in their place. The one
  // form of these functions the engine core knows too.
  using IniFind = std::function<bool(const char* section, const char* name, std::string* value)>;
  using IniCheck = std::function<std::string(const IniFind& find)>;
  virtual void Ini_SetCheck(IniCheck check) { (void)check; }
  // Why the file HGE_INIFILE names gives no settings, as the reads take it
  // (the one read that gives them): "can't be read: <reason>", "larger than
  // N bytes", or what its check calls damaged; "" when it gives settings or
  // no file is there.
  virtual std::string Ini_GetDamage() { return ""; }

  virtual void Random_Seed(int seed = 0) = 0;
  // Both ends included.
  virtual int Random_Int(int min, int max) = 0;
  virtual float Random_Float(float min, float max) = 0;

  virtual float Timer_GetTime() = 0;
  virtual float Timer_GetDelta() = 0;
  virtual int Timer_GetFPS() = 0;

  // The *_Load calls take a file name, or with size != 0 a pointer to the data.
  virtual HEFFECT Effect_Load(const char* filename, std::uint32_t size = 0) = 0;
  virtual void Effect_Free(HEFFECT eff) = 0;
  virtual HCHANNEL Effect_Play(HEFFECT eff) = 0;
  virtual HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0,
                                 float pitch = 1.0f, bool loop = false) = 0;

  virtual HMUSIC Music_Load(const char* filename, std::uint32_t size = 0) = 0;
  virtual void Music_Free(HMUSIC mus) = 0;
  virtual void Music_SetAmplification(HMUSIC music, int ampl) = 0;

  virtual HSTREAM Stream_Load(const char* filename, std::uint32_t size = 0) = 0;
  virtual void Stream_Free(HSTREAM stream) = 0;
  // Always the same channel for one stream; restarts from the beginning.
  virtual HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) = 0;

  virtual void Channel_Pause(HCHANNEL chn) = 0;
  virtual void Channel_Resume(HCHANNEL chn) = 0;
  virtual void Channel_Stop(HCHANNEL chn) = 0;
  virtual void Channel_PauseAll() = 0;
  virtual void Channel_ResumeAll() = 0;
  virtual void Channel_StopAll() = 0;
  virtual bool Channel_IsPlaying(HCHANNEL chn) = 0;
  virtual float Channel_GetLength(HCHANNEL chn) = 0;  // seconds; -1 when unknown
  virtual float Channel_GetPos(HCHANNEL chn) = 0;     // seconds; -1 when unknown
  virtual void Channel_SetPos(HCHANNEL chn, float seconds) = 0;
  // volume -1: to silence, keep playing; -2: to silence, then stop.
  // pan -101 and pitch -1 leave those unchanged.
  virtual void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan = -101,
                               float pitch = -1) = 0;
  virtual bool Channel_IsSliding(HCHANNEL channel) = 0;

  // Mouse position in game units (1024 x 768 area; outside it in full-screen bars).
  virtual void Input_GetMousePos(float* x, float* y) = 0;
  virtual void Input_SetMousePos(float x, float y) = 0;
  // The OS pointer position in game units, also when it is outside the window.
  virtual void Input_GetOsMousePos(float* x, float* y) = 0;
  virtual int Input_GetMouseWheel() = 0;
  virtual bool Input_IsMouseOver() = 0;
  virtual bool Input_KeyDown(int key) = 0;
  virtual bool Input_KeyUp(int key) = 0;
  virtual bool Input_GetKeyState(int key) = 0;
  virtual const char* Input_GetKeyName(int key) = 0;
  virtual int Input_GetKey() = 0;
  virtual int Input_GetChar() = 0;
  // Pops the oldest record of this frame; false when none is left.
  virtual bool Input_GetEvent(hgeInputEvent* event) = 0;
  // The records still queued this frame, oldest first (stands in for state 0x402).
  virtual std::vector<hgeInputEvent> Input_GetPendingEvents() = 0;

  virtual bool Gfx_BeginScene(HTARGET target = 0) = 0;
  virtual void Gfx_EndScene() = 0;
  virtual void Gfx_Clear(std::uint32_t color) = 0;
  virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2,
                              std::uint32_t color = 0xFFFFFFFF, float z = 0.5f) = 0;
  virtual void Gfx_RenderQuad(const hgeQuad* quad) = 0;
  // p' = R(rot) * S(hscale, vscale) * (p - (x, y)) + (x + dx, y + dy); all 0 resets.
  virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0,
                                float rot = 0, float hscale = 0, float vscale = 0) = 0;
  // From now until the next call or the next scene, draws (and clears) only
  // inside the rectangle (x, y, w, h) of game units, which Gfx_SetTransform
  // does not move; no arguments (all 0) draw everywhere again. A rectangle
  // with no area draws nothing.
  virtual void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
  // Hands the graphics device every texture loaded or changed since its last
  // draw now, rather than at that draw: for a step where a wait is expected
  // (the loading step), so that the first frames after it do not pay for it.
  virtual void Gfx_UploadTextures() {}
  // A share of the same (about a megabyte of texels, at most one texture
  // new to the device), the pictures decoded ahead among them: for the
  // frames before a load, so that the load's own frame hands over little.
  virtual void Gfx_UploadTexturesStep() {}

  virtual HTARGET Target_Create(int width, int height, bool zbuffer) = 0;
  virtual void Target_Free(HTARGET target) = 0;
  virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;

  // Zeroed (transparent) texels.
  virtual HTEXTURE Texture_Create(int width, int height) = 0;
  // For a maker that writes every texel of the picture before the first draw
  // (a video's pictures): the same texture without the clearing pass.
  virtual HTEXTURE Texture_CreateUncleared(int width, int height) {
    return Texture_Create(width, height);
  }
  virtual HTEXTURE Texture_Load(const char* filename, std::uint32_t size = 0,
                                bool bMipmap = false) = 0;
  // Starts decoding the picture file off the main thread, for a Texture_Load
  // of the same name soon after (a screen change asks for the next screen's
  // pictures as the old one fades out). Reports nothing: Texture_Load tells
  // of a file that is missing or no picture, as ever.
  virtual void Texture_LoadAhead(const char* /*filename*/) {}
  // Frees what was decoded ahead and not loaded since.
  virtual void Texture_DropAhead() {}
  virtual void Texture_Free(HTEXTURE tex) = 0;
  // bOriginal: the image's own size; else the allocated size (differs only when padded).
  virtual int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) = 0;
  virtual int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) = 0;
  // 0xAARRGGBB texels, row pitch Texture_GetWidth(tex); points at (left, top).
  // width/height 0 lock the whole texture; null on failure. Locks of one
  // texture may nest: each Unlock closes one, and every pointer stays good
  // until the last closes.
  virtual std::uint32_t* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0,
                                      int top = 0, int width = 0, int height = 0) = 0;
  virtual void Texture_Unlock(HTEXTURE tex) = 0;
  // Whether the texel at (x, y) has alpha 0, for pixel-exact hit tests, read
  // where the engine keeps it cheapest (an engine that lets a picture's CPU
  // copy go keeps a bit a texel); false when the texel cannot be read.
  virtual bool Texture_IsTexelTransparent(HTEXTURE tex, int x, int y, bool* transparent) {
    const std::uint32_t* texel = Texture_Lock(tex, true, x, y, 1, 1);
    if (!texel) return false;
    *transparent = (*texel >> 24) == 0;
    Texture_Unlock(tex);
    return true;
  }

 protected:
  virtual ~HGE() = default;
};

// The program-wide engine: every call returns the same object and takes a
// reference, which Release gives back.
HGE* hgeCreate(int ver);

// Makes hgeCreate build the engine with this factory when none exists yet.
using hgeFactory = HGE* (*)();
void hgeSetFactory(hgeFactory factory);

// Installs an existing engine (tests) as the program-wide instance, or clears
// it with null. The caller keeps ownership; Release never deletes it.
void hgeInstall(HGE* engine);

namespace hge_detail {
// Called by implementations from Release(): true when the last reference is gone
// and the instance should delete itself.
bool ReleaseReference(HGE* engine);
}  // namespace hge_detail
