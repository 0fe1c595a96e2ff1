// The engine core on SDL2: window, frame loop, OpenGL renderer, textures,
// input, packs, ini, log and timer; sound through engine::SoundSystem.
// Besides the HGE interface it offers what tests and benchmarks need:
// render counters, pixel read-back and the padded-texture mode.
#pragma once

#include <hge.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/sound_system.h"
#include "sdl/engine_log.h"
#include "sdl/frame_stats.h"
#include "sdl/frame_timer.h"
#include "sdl/gl_renderer.h"
#include "sdl/ini_store.h"
#include "sdl/input_state.h"
#include "sdl/picture_decode_ahead.h"
#include "sdl/resource_files.h"
#include "sdl/scripted_input_player.h"
#include "sdl/test_options.h"
#include "sdl/texture_store.h"
#include "sdl/view_transform.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace engine {

class SdlEngine : public HGE {
 public:
  // start starts the engine's threads (sound, pictures decoded ahead); tests
  // give one that fails.
  explicit SdlEngine(ThreadStarter start = StartThread);
  ~SdlEngine() override;
  SdlEngine(const SdlEngine&) = delete;
  SdlEngine& operator=(const SdlEngine&) = delete;

  // Extensions for tests and benchmarks.
  const RenderStats& Gfx_GetStats() const { return m_renderer.Stats(); }
  // Drawable pixels (top-left origin) as 0xAARRGGBB; the pending batch is drawn first.
  std::vector<std::uint32_t> Gfx_ReadPixels(int x, int y, int width, int height);
  // Textures made after this call get power-of-two sizes (image at the top left).
  void Texture_SetPowerOfTwoPadding(bool pad) { m_textures.SetPowerOfTwoPadding(pad); }
  // Whether the texture holds a CPU copy of its texels now.
  bool Texture_HasCpuCopy(HTEXTURE tex) {
    const Texture* t = m_textures.Find(tex);
    return t && !t->texelsDropped;
  }
  // One more step of the draw states' warm-up, in a scene; false once all are drawn.
  bool Gfx_WarmUpStep() { return m_renderer.WarmUpStep(); }
  void Gfx_WarmUpFromTheStart() { m_renderer.WarmUpFromTheStart(); }
  // Feeds one event through the engine as the loop would (input, window, close).
  void System_HandleEvent(const SDL_Event& event);
  const ViewTransform& System_GetView() const { return m_view; }

  void Release() override;

  bool System_Initiate() override;
  void System_Shutdown() override;
  bool System_Start() override;
  std::string System_GetErrorMessage() override { return m_error; }
  void System_LogText(const std::string& line) override;
  bool System_Launch(const char* url) override;
  void System_Snapshot(const char* filename = nullptr) override;
  void TakeSnapshot(std::string path);
  void System_PumpMessages() override;
  // Queues this frame's scripted test input (HARROWMERE_INPUT and its short forms).
  void PlayTestInput();
  // Why HARROWMERE_INPUT was refused ("FILE:LINE: reason"); empty when it was not.
  const std::string& TestInputError() const { return m_testOptions.inputError; }
  void* System_GetWindow() override { return m_window; }
  void System_LogLoadedTextures(bool bySize, bool byUglySize) override;

  void System_SetState(hgeBoolState state, bool value) override;
  void System_SetState(hgeFuncState state, hgeCallback value) override;
  void System_SetState(hgeIntState state, int value) override;
  void System_SetState(hgeStringState state, const char* value) override;
  bool System_GetState(hgeBoolState state) override;
  hgeCallback System_GetState(hgeFuncState state) override;
  int System_GetState(hgeIntState state) override;
  std::string System_GetState(hgeStringState state) override;

  bool Resource_AttachPack(const char* filename, const char* password = nullptr) override;
  void Resource_RemovePack(const char* filename) override;
  void Resource_RemoveAllPacks() override;
  void* Resource_Load(const char* filename, std::uint32_t* size = nullptr) override;
  void Resource_Free(void* res) override;
  std::string Resource_GetLoadFailure() override;
  const char* Resource_EnumFiles(const char* wildcard = nullptr) override;
  const char* Resource_EnumFolders(const char* wildcard = nullptr) override;

  void Ini_SetInt(const char* section, const char* name, int value) override;
  int Ini_GetInt(const char* section, const char* name, int def_val) override;
  void Ini_SetFloat(const char* section, const char* name, float value) override;
  float Ini_GetFloat(const char* section, const char* name, float def_val) override;
  void Ini_SetString(const char* section, const char* name, const char* value) override;
  bool Ini_WriteFile() override;
  bool Ini_ReplaceFile(const char* text, std::size_t size) override;
  void Ini_SetCheck(IniCheck check) override;
  std::string Ini_GetDamage() override;
  std::string Ini_GetString(const char* section, const char* name,
                            const char* def_val) override;

  void Random_Seed(int seed = 0) override;
  int Random_Int(int min, int max) override;
  float Random_Float(float min, float max) override;

  float Timer_GetTime() override { return m_timer.Time(); }
  float Timer_GetDelta() override {
    return m_testOptions.frameTime > 0.0f ? m_testOptions.frameTime : m_timer.Delta();
  }
  int Timer_GetFPS() override { return m_timer.Fps(); }

  HEFFECT Effect_Load(const char* filename, std::uint32_t size = 0) override;
  void Effect_Free(HEFFECT eff) override;
  HCHANNEL Effect_Play(HEFFECT eff) override;
  HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f,
                         bool loop = false) override;
  HMUSIC Music_Load(const char* filename, std::uint32_t size = 0) override;
  void Music_Free(HMUSIC mus) override;
  void Music_SetAmplification(HMUSIC music, int ampl) override;
  HSTREAM Stream_Load(const char* filename, std::uint32_t size = 0) override;
  void Stream_Free(HSTREAM stream) override;
  HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) override;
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
  void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan = -101,
                       float pitch = -1) override;
  bool Channel_IsSliding(HCHANNEL channel) override;

  void Input_GetMousePos(float* x, float* y) override { m_input.MousePos(x, y); }
  void Input_SetMousePos(float x, float y) override;
  void Input_GetOsMousePos(float* x, float* y) override;
  int Input_GetMouseWheel() override { return m_input.Wheel(); }
  bool Input_IsMouseOver() override { return m_input.MouseOver(); }
  bool Input_KeyDown(int key) override { return m_input.KeyDown(key); }
  bool Input_KeyUp(int key) override { return m_input.KeyUp(key); }
  bool Input_GetKeyState(int key) override { return m_input.KeyState(key); }
  const char* Input_GetKeyName(int key) override;
  int Input_GetKey() override { return m_input.LastKey(); }
  int Input_GetChar() override { return m_input.LastChar(); }
  bool Input_GetEvent(hgeInputEvent* event) override { return m_input.PopEvent(event); }
  std::vector<hgeInputEvent> Input_GetPendingEvents() override { return m_input.Pending(); }

  bool Gfx_BeginScene(HTARGET target = 0) override;
  void Gfx_EndScene() override;
  void Gfx_Clear(std::uint32_t color) override;
  void Gfx_RenderLine(float x1, float y1, float x2, float y2, std::uint32_t color = 0xFFFFFFFF,
                      float z = 0.5f) override;
  void Gfx_RenderQuad(const hgeQuad* quad) override;
  void Gfx_UploadTextures() override;
  void Gfx_UploadTexturesStep() override;
  void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0,
                        float hscale = 0, float vscale = 0) override;
  void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) override;

  HTARGET Target_Create(int width, int height, bool zbuffer) override;
  void Target_Free(HTARGET target) override;
  HTEXTURE Target_GetTexture(HTARGET target) override;

  HTEXTURE Texture_Create(int width, int height) override;
  HTEXTURE Texture_CreateUncleared(int width, int height) override;
  HTEXTURE Texture_Load(const char* filename, std::uint32_t size = 0,
                        bool bMipmap = false) override;
  void Texture_LoadAhead(const char* filename) override;
  void Texture_DropAhead() override;
  void Texture_Free(HTEXTURE tex) override;
  int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) override;
  int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) override;
  std::uint32_t* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0,
                              int width = 0, int height = 0) override;
  void Texture_Unlock(HTEXTURE tex) override;
  bool Texture_IsTexelTransparent(HTEXTURE tex, int x, int y, bool* transparent) override;

 private:
  bool CreateWindowAndContext();
  void DestroyWindowAndContext();
  void UpdateView();
  void ApplyWindowed();
  void ApplyCursor();
  void ApplySwapInterval();
  // True when the loop should end (a close request the exit callback agreed to).
  bool HandleCloseRequest();
  // One frame without drawing while the window is inactive; true when it ends the loop.
  bool RunInactiveFrame();
  bool RunCallback(hgeFuncState state);
  // True and the value when the ini file has the key.
  bool IniValue(const char* section, const char* name, std::string* value);
  std::string IniPath() const;

  // States.
  std::map<hgeBoolState, bool> m_bools;
  std::map<hgeFuncState, hgeCallback> m_funcs;
  std::map<hgeIntState, int> m_ints;
  std::map<hgeStringState, std::string> m_strings;

  std::string m_error;
  EngineLog m_log;
  FrameTimer m_timer;
  std::mt19937 m_random;
  ResourceFiles m_files;
  TextureStore m_textures;
  IniStore m_ini;
  GlRenderer m_renderer;
  InputState m_input;
  std::unique_ptr<SoundSystem> m_sound;
  ViewTransform m_view;

  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;
  SDL_Cursor* m_cursor = nullptr;
  bool m_initiated = false;
  bool m_suspended = false;
  bool m_closeRequested = false;
  // Another X client destroyed the window (or its connection): nothing is
  // drawn any more, and the game ends as on a close request.
  bool m_windowLost = false;
  bool m_inScene = false;
  TestOptions m_testOptions = TestOptions::FromEnvironment();
  int m_framesRun = 0;
  ScriptedInputPlayer m_scriptedInput{m_testOptions.input};
  int m_framesStarted = 0;
  double m_gameTime = 0.0;  // sum of the deltas of the frames run
  FrameStats m_frameStats;
  bool m_snapshotPending = false;
  // The snapshot asked for during a frame, taken once it is drawn whole: one
  // a frame, the last asked (each is a whole PNG written on this thread).
  std::optional<std::string> m_snapshotAsked;
  int m_snapshotsAskedInFrame = 0;
  bool m_snapshotsDroppedLogged = false;

  struct Target {
    HTEXTURE texture = 0;
  };
  std::uint32_t m_nextTargetId = 1;
  std::unordered_map<HTARGET, Target> m_targets;
  std::set<HTEXTURE> m_staleLogged;
  std::set<std::string> m_failedTextures;  // logged once each

  // Pictures decoded ahead of their Texture_Load: once decoded they are
  // textures that no caller has yet (`ahead`), kept by name, or why they
  // failed. The worker goes first: its last picture needs nothing else.
  void TakeDecodedAhead();
  std::map<std::string, HTEXTURE> m_aheadTextures;
  std::map<std::string, std::string> m_aheadFailures;
  PictureDecodeAhead m_decodeAhead;
};

}  // namespace engine
