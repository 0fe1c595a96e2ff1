// FakeEngine: an in-memory HGE for tests. It records what the code under test
// draws, logs and plays, and lets the test script time, input, ini values,
// files, textures, random numbers and channel states.
//
//   FakeEngine engine;                 // or derive the fixture from FakeEngineTest
//   FakeEngine::Scope scope(engine);   // hgeCreate(0x180) returns it until scope ends
//   engine.AddTexture("pics/a.png", 64, 32);
//   hgeSprite s(engine.Texture_Load("pics/a.png"), 0, 0, 16, 16);
//   s.Render(10, 20);
//   EXPECT_EQ(engine.quads.size(), 1u);
//
// Records (public, clear them with ClearRecords()): quads, lines, log, clears,
// transforms, clippings, soundCalls, launched, snapshots, attachedPacks,
// texturesFreedAfterShutdown (each also told on stderr).
// Quads and lines are recorded as they reach the screen: under a clipping
// rectangle (Gfx_SetClipping, until the next call or scene) an axis-aligned
// quad is cut to it (texture coordinates with it, colours kept), a line is
// cut to it (one along its right or lower edge is outside: a line at x
// covers column x, as the engine draws it), and one with nothing inside is
// not recorded; any other quad is
// recorded whole when its bounds meet the rectangle. Coordinates are taken
// as given: the fake applies no Gfx_SetTransform.
//
// Frames: AdvanceFrame(dt) moves time on, makes dt the delta and ends the
// frame's input (key edges, key/char, wheel, queued records). Without an
// argument it takes the next of QueueDeltas(...), else defaultDelta.
// System_Start runs startFrames frames (frame callback, then render callback;
// beforeFrame is called first in each), stopping early when the frame
// callback returns true.
//
// Input: SetMousePos, SetMouseOver, SetWheel; PressKey/ReleaseKey give the
// down/up edge of this frame and the held state (PressKey also sets
// Input_GetKey); SetChar sets Input_GetChar; QueueEvent/QueueChar add input
// records for Input_GetEvent and Input_GetPendingEvents.
//
// Files: AddFile(name, bytes) for Resource_Load / Resource_EnumFiles /
// Resource_EnumFolders. Names take '/' or '\\' and fall back to a
// case-insensitive match. SetDiskRoot(dir) also serves files from disk below
// dir; absolute names are read from disk. A pack attaches when a file of
// that name exists.
//
// Ini: values live per ini file (HGE_INIFILE at the call); SetIni writes into
// the current file, SetIniIn into a named one. Names are case-insensitive.
//
// Textures: AddTexture(name, w, h[, fill]) declares an image file of that size
// (Texture_Load by name, or from the bytes Resource_Load gave for it); files
// holding real PNG/JPEG/BMP bytes are decoded. SetPadTextures(true) makes
// textures created from then on pad to powers of two, so
// Texture_GetWidth(tex) differs from Texture_GetWidth(tex, true). Lock/Unlock
// work on CPU texels (0xAARRGGBB, pitch = padded width); Texel() reads one.
// Texture_CreateUncleared fills the picture with kUnclearedTexel, as stale
// memory would show through, so a texel its maker leaves unwritten shows.
//
// Random: QueueRandomInts / QueueRandomFloats are returned in order (as
// given, not clamped); after that a seeded generator within [min, max].
//
// Sound: every load, play and channel call is appended to soundCalls. A new
// channel is playing until stopped; SetChannelPlaying, SetChannelLength and
// SetChannelPos script it. Any sound name loads unless soundFilesMustExist.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/null_engine.h"

class FakeEngine : public NullEngine {
 public:
  // Installs an engine as what hgeCreate returns; uninstalls on destruction.
  class Scope {
   public:
    explicit Scope(FakeEngine& engine);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  struct Line {
    float x1, y1, x2, y2;
    std::uint32_t color;
    float z;
  };
  struct Transform {
    float x, y, dx, dy, rot, hscale, vscale;
  };
  struct Clipping {
    int x, y, w, h;
  };
  struct SoundCall {
    explicit SoundCall(std::string op_ = "", std::uint32_t handle_ = 0, HCHANNEL channel_ = 0,
                       std::string name_ = "", int volume_ = 0, int pan_ = 0,
                       float pitch_ = 0.0f, bool loop_ = false)
        : op(std::move(op_)), handle(handle_), channel(channel_), name(std::move(name_)),
          volume(volume_), pan(pan_), pitch(pitch_), loop(loop_) {}
    std::string op;        // the engine call, e.g. "Effect_PlayEx", "Channel_SlideTo"
    std::uint32_t handle;  // effect, music or stream handle (0 for channel calls)
    HCHANNEL channel;      // the channel started or addressed
    std::string name;      // file name of the sound involved, when known
    int volume;
    int pan;
    float pitch;
    bool loop;
    float time = 0.0f;  // Channel_SlideTo time, Channel_SetPos seconds, amplification
  };
  struct Channel {
    std::uint32_t source = 0;
    std::string name;
    bool playing = true;
    bool paused = false;
    bool loop = false;
    int volume = 100;
    int pan = 0;
    float pitch = 1.0f;
    float length = -1.0f;
    float pos = -1.0f;
  };

  FakeEngine();
  ~FakeEngine() override;

  // --- records ---
  std::vector<hgeQuad> quads;
  std::vector<Line> lines;
  std::vector<std::string> log;
  std::vector<std::uint32_t> clears;
  std::vector<Transform> transforms;
  std::vector<Clipping> clippings;  // Gfx_SetClipping calls, in order
  std::vector<SoundCall> soundCalls;
  std::vector<std::string> launched;
  std::vector<std::string> snapshots;
  std::vector<std::pair<std::string, std::string>> attachedPacks;  // name, password
  int beginScenes = 0;
  int endScenes = 0;
  int textureUploads = 0;     // Gfx_UploadTextures calls
  int textureUploadSteps = 0; // Gfx_UploadTexturesStep calls
  std::vector<std::string> texturesAhead;  // Texture_LoadAhead names, in order
  int aheadDrops = 0;                      // Texture_DropAhead calls
  int unclearedTextures = 0;  // Texture_CreateUncleared calls
  // Textures freed between System_Shutdown and the next System_Initiate, by
  // file name ("#<handle>" for created or unknown ones): a real engine has
  // let go of its device by then.
  std::vector<std::string> texturesFreedAfterShutdown;
  void ClearRecords();
  bool LogContains(const std::string& text) const;
  std::vector<SoundCall> SoundCallsOf(const std::string& op) const;

  // --- system ---
  bool initiateResult = true;
  bool initiated = false;
  int shutdowns = 0;
  int startFrames = 0;
  std::function<void(int frame)> beforeFrame;

  // --- frames and time ---
  float defaultDelta = 1.0f / 60.0f;
  void QueueDeltas(const std::vector<float>& deltas);
  void AdvanceFrame();
  void AdvanceFrame(float dt);
  void SetDelta(float dt) { m_delta = dt; }
  void SetTime(float t) { m_time = t; }
  void SetFps(int fps) { m_fps = fps; }

  // --- input ---
  void SetMousePos(float x, float y);
  void SetMouseOver(bool over) { m_mouseOver = over; }
  void SetWheel(int notches) { m_wheel = notches; }
  void PressKey(int key);
  void ReleaseKey(int key);
  void SetChar(int chr) { m_char = chr; }
  void QueueEvent(const hgeInputEvent& event);
  void QueueChar(int unit);
  std::vector<std::pair<float, float>> mouseWarps;  // Input_SetMousePos calls

  // --- files ---
  void AddFile(const std::string& name, const std::string& bytes);
  void AddFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
  void RemoveFile(const std::string& name);
  bool HasFile(const std::string& name) const;
  // Resource_Load of the name gives null, and Resource_GetLoadFailure the
  // failure, as for a file there that cannot be read.
  void SetUnreadable(const std::string& name, const std::string& failure);
  void SetDiskRoot(const std::string& dir) { m_diskRoot = dir; }
  // Buffers handed out by Resource_Load and not yet freed.
  int OpenResources() const { return static_cast<int>(m_loaded.size()); }

  // --- ini ---
  void SetIni(const std::string& section, const std::string& name, const std::string& value);
  void SetIniIn(const std::string& file, const std::string& section, const std::string& name,
                const std::string& value);
  // The raw value in the current ini file; false when absent.
  bool GetIni(const std::string& section, const std::string& name, std::string* value) const;

  // --- textures ---
  void AddTexture(const std::string& name, int width, int height,
                  std::uint32_t fill = 0xFFFFFFFF);
  void SetPadTextures(bool pad) { m_padTextures = pad; }
  int LiveTextures() const { return static_cast<int>(m_textures.size()); }
  bool IsTextureLive(HTEXTURE tex) const { return m_textures.count(tex) != 0; }
  // The file a texture was loaded from ("" for created ones).
  std::string TextureName(HTEXTURE tex) const;
  // Texel (x, y) in 0xAARRGGBB; 0 outside or for an unknown texture.
  std::uint32_t Texel(HTEXTURE tex, int x, int y) const;
  void SetTexel(HTEXTURE tex, int x, int y, std::uint32_t argb);
  bool IsTextureLocked(HTEXTURE tex) const;

  // --- random ---
  void QueueRandomInts(const std::vector<int>& values);
  void QueueRandomFloats(const std::vector<float>& values);

  // --- sound ---
  bool soundFilesMustExist = false;
  void SetChannelPlaying(HCHANNEL chn, bool playing);
  void SetChannelLength(HCHANNEL chn, float seconds);
  void SetChannelPos(HCHANNEL chn, float seconds);
  const Channel* GetChannel(HCHANNEL chn) const;
  // The channel most recently started, 0 when none.
  HCHANNEL LastChannel() const { return m_lastChannel; }

  // --- HGE ---
  bool System_Initiate() override;
  void System_Shutdown() override;
  bool System_Start() override;
  void System_LogText(const std::string& line) override;
  bool System_Launch(const char* url) override;
  void System_Snapshot(const char* filename) override;
  void System_SetState(hgeBoolState state, bool value) override;
  void System_SetState(hgeFuncState state, hgeCallback value) override;
  void System_SetState(hgeIntState state, int value) override;
  void System_SetState(hgeStringState state, const char* value) override;
  bool System_GetState(hgeBoolState state) override;
  hgeCallback System_GetState(hgeFuncState state) override;
  int System_GetState(hgeIntState state) override;
  std::string System_GetState(hgeStringState state) override;

  bool Resource_AttachPack(const char* filename, const char* password) override;
  void* Resource_Load(const char* filename, std::uint32_t* size) override;
  void Resource_Free(void* res) override;
  std::string Resource_GetLoadFailure() override;
  const char* Resource_EnumFiles(const char* wildcard) override;
  const char* Resource_EnumFolders(const char* wildcard) override;

  void Ini_SetInt(const char* section, const char* name, int value) override;
  int Ini_GetInt(const char* section, const char* name, int def_val) override;
  void Ini_SetFloat(const char* section, const char* name, float value) override;
  float Ini_GetFloat(const char* section, const char* name, float def_val) override;
  void Ini_SetString(const char* section, const char* name, const char* value) override;
  std::string Ini_GetString(const char* section, const char* name, const char* def_val) override;

  void Random_Seed(int seed) override;
  int Random_Int(int min, int max) override;
  float Random_Float(float min, float max) override;

  float Timer_GetTime() override { return m_time; }
  float Timer_GetDelta() override { return m_delta; }
  int Timer_GetFPS() override { return m_fps; }

  HEFFECT Effect_Load(const char* filename, std::uint32_t size) override;
  void Effect_Free(HEFFECT eff) override;
  HCHANNEL Effect_Play(HEFFECT eff) override;
  HCHANNEL Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) override;
  HMUSIC Music_Load(const char* filename, std::uint32_t size) override;
  void Music_Free(HMUSIC mus) override;
  void Music_SetAmplification(HMUSIC music, int ampl) override;
  HSTREAM Stream_Load(const char* filename, std::uint32_t size) override;
  void Stream_Free(HSTREAM stream) override;
  HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume) override;
  void Channel_Pause(HCHANNEL chn) override;
  void Channel_Resume(HCHANNEL chn) override;
  void Channel_Stop(HCHANNEL chn) override;
  void Channel_PauseAll() override;
  void Channel_ResumeAll() override;
  void Channel_StopAll() override;
  bool Channel_IsPlaying(HCHANNEL chn) override;
  float Channel_GetLength(HCHANNEL chn) override;
  float Channel_GetPos(HCHANNEL chn) override;
  void Channel_SetPos(HCHANNEL chn, float seconds) override;
  void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan, float pitch) override;

  void Input_GetMousePos(float* x, float* y) override;
  void Input_SetMousePos(float x, float y) override;
  void Input_GetOsMousePos(float* x, float* y) override;
  int Input_GetMouseWheel() override { return m_wheel; }
  bool Input_IsMouseOver() override { return m_mouseOver; }
  bool Input_KeyDown(int key) override { return m_keysDown.count(key) != 0; }
  bool Input_KeyUp(int key) override { return m_keysUp.count(key) != 0; }
  bool Input_GetKeyState(int key) override { return m_keysHeld.count(key) != 0; }
  const char* Input_GetKeyName(int key) override;
  int Input_GetKey() override { return m_key; }
  int Input_GetChar() override { return m_char; }
  bool Input_GetEvent(hgeInputEvent* event) override;
  std::vector<hgeInputEvent> Input_GetPendingEvents() override;

  bool Gfx_BeginScene(HTARGET target) override;
  void Gfx_EndScene() override { ++endScenes; }
  void Gfx_Clear(std::uint32_t color) override { clears.push_back(color); }
  void Gfx_RenderLine(float x1, float y1, float x2, float y2, std::uint32_t color,
                      float z) override;
  void Gfx_RenderQuad(const hgeQuad* quad) override;
  void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                        float vscale) override;
  void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) override;

  HTARGET Target_Create(int width, int height, bool zbuffer) override;
  void Target_Free(HTARGET target) override;
  HTEXTURE Target_GetTexture(HTARGET target) override;

  HTEXTURE Texture_Create(int width, int height) override;
  static constexpr std::uint32_t kUnclearedTexel = 0xDEADBEEFu;
  HTEXTURE Texture_CreateUncleared(int width, int height) override;
  void Gfx_UploadTextures() override { ++textureUploads; }
  void Gfx_UploadTexturesStep() override { ++textureUploadSteps; }
  void Texture_LoadAhead(const char* filename) override { texturesAhead.push_back(filename); }
  void Texture_DropAhead() override { ++aheadDrops; }
  HTEXTURE Texture_Load(const char* filename, std::uint32_t size, bool bMipmap) override;
  void Texture_Free(HTEXTURE tex) override;
  int Texture_GetWidth(HTEXTURE tex, bool bOriginal) override;
  int Texture_GetHeight(HTEXTURE tex, bool bOriginal) override;
  std::uint32_t* Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width,
                              int height) override;
  void Texture_Unlock(HTEXTURE tex) override;

 private:
  struct Texture {
    std::string name;
    int width = 0, height = 0;            // the image's own size
    int allocWidth = 0, allocHeight = 0;  // padded size
    std::vector<std::uint32_t> texels;    // allocWidth x allocHeight
    int locks = 0;  // open locks: they nest, as the engine's do
  };
  struct DeclaredTexture {
    int width, height;
    std::uint32_t fill;
  };

  static std::string Normalize(const std::string& name);
  static std::string Lower(std::string s);
  // The key of an in-memory file matching name, or "" when none.
  std::string FindFile(const std::string& name) const;
  bool ReadFile(const std::string& name, std::vector<std::uint8_t>* bytes) const;
  std::string IniKey(const std::string& file, const std::string& section,
                     const std::string& name) const;
  HTEXTURE AddTextureObject(const std::string& name, int width, int height);
  bool DecodeImage(const std::vector<std::uint8_t>& bytes, const std::string& name,
                   HTEXTURE* tex);
  Channel* FindChannel(HCHANNEL chn);
  HCHANNEL StartChannel(std::uint32_t source, const std::string& name, int volume, int pan,
                        float pitch, bool loop);
  void RecordSound(SoundCall call) { soundCalls.push_back(std::move(call)); }
  std::vector<std::string> ListEntries(const std::string& wildcard, bool folders) const;
  const char* NextEntry(std::vector<std::string>* list, std::size_t* index, std::string* current);

  bool m_shutDown = false;
  float m_delta = 0.0f;
  float m_time = 0.0f;
  int m_fps = 60;
  std::deque<float> m_deltas;

  bool m_clipped = false;
  Clipping m_clip{0, 0, 0, 0};

  float m_mouseX = 0.0f, m_mouseY = 0.0f;
  bool m_mouseOver = true;
  int m_wheel = 0;
  std::set<int> m_keysDown, m_keysUp, m_keysHeld;
  int m_key = 0;
  int m_char = 0;
  std::deque<hgeInputEvent> m_events;
  std::string m_keyName;

  std::map<int, bool> m_boolStates;
  std::map<int, hgeCallback> m_funcStates;
  std::map<int, int> m_intStates;
  std::map<int, std::string> m_stringStates;

  std::map<std::string, std::vector<std::uint8_t>> m_files;  // normalised name -> bytes
  std::string m_diskRoot;
  std::set<void*> m_loaded;
  std::map<std::string, std::string> m_unreadable;
  mutable std::string m_loadFailure;
  std::vector<std::string> m_enumFiles, m_enumFolders;
  std::size_t m_enumFileIndex = 0, m_enumFolderIndex = 0;
  std::string m_enumFile, m_enumFolder;

  std::map<std::string, std::string> m_ini;  // "file\nsection\nname" (lower case) -> value

  std::map<std::string, DeclaredTexture> m_declaredTextures;  // normalised lower-case name
  std::map<HTEXTURE, Texture> m_textures;
  std::map<HTARGET, HTEXTURE> m_targets;
  std::uint32_t m_nextHandle = 1;  // one counter for every kind: ids are never reused
  bool m_padTextures = false;

  std::deque<int> m_randomInts;
  std::deque<float> m_randomFloats;
  std::mt19937 m_random{12345};

  std::map<HEFFECT, std::string> m_effects;
  std::map<HMUSIC, std::string> m_music;
  std::map<HSTREAM, std::string> m_streams;
  std::map<HSTREAM, HCHANNEL> m_streamChannels;
  std::map<HCHANNEL, Channel> m_channels;
  HCHANNEL m_lastChannel = 0;
};

// A test fixture with a FakeEngine installed for each test.
class FakeEngineTest : public ::testing::Test {
 protected:
  FakeEngine engine;
  FakeEngine::Scope engineScope{engine};
};
