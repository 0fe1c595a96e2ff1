// An engine that does nothing: the base of test engines, which override what
// they need.
#pragma once

#include <hge.h>

// Every override returns false, zero, null or empty and has no side effects, so a test engine only
// overrides the calls whose results it checks.
class NullEngine : public HGE {
 public:
  ~NullEngine() override = default;
  // Passes this engine to hge_detail::ReleaseReference rather than doing nothing like the other
  // members.
  void Release() override { hge_detail::ReleaseReference(this); }

  // Returning false makes code under test see initiation and start as failing.
  bool System_Initiate() override { return false; }
  void System_Shutdown() override {}
  bool System_Start() override { return false; }
  // Empty strings stand for no error message and no value.
  std::string System_GetErrorMessage() override { return {}; }
  void System_LogText(const std::string&) override {}
  bool System_Launch(const char*) override { return false; }
  void System_Snapshot(const char*) override {}
  void System_PumpMessages() override {}
  void* System_GetWindow() override { return nullptr; }
  void System_LogLoadedTextures(bool, bool) override {}
  // Set calls discard their value, so the matching Get calls return only the fixed defaults below.
  void System_SetState(hgeBoolState, bool) override {}
  void System_SetState(hgeFuncState, hgeCallback) override {}
  void System_SetState(hgeIntState, int) override {}
  void System_SetState(hgeStringState, const char*) override {}
  // State getters return false, null, 0 or empty no matter what was set.
  bool System_GetState(hgeBoolState) override { return false; }
  hgeCallback System_GetState(hgeFuncState) override { return nullptr; }
  int System_GetState(hgeIntState) override { return 0; }
  std::string System_GetState(hgeStringState) override { return {}; }
  bool Resource_AttachPack(const char*, const char*) override { return false; }
  void Resource_RemovePack(const char*) override {}
  void Resource_RemoveAllPacks() override {}
  // Returns null without writing to the size pointer.
  void* Resource_Load(const char*, std::uint32_t*) override { return nullptr; }
  void Resource_Free(void*) override {}
  // Enumeration yields null at once, i.e. no files or folders.
  const char* Resource_EnumFiles(const char*) override { return nullptr; }
  const char* Resource_EnumFolders(const char*) override { return nullptr; }
  void Ini_SetInt(const char*, const char*, int) override {}
  // Returns 0 and ignores the default argument, as do the float and string getters.
  int Ini_GetInt(const char*, const char*, int) override { return 0; }
  void Ini_SetFloat(const char*, const char*, float) override {}
  float Ini_GetFloat(const char*, const char*, float) override { return 0.0f; }
  void Ini_SetString(const char*, const char*, const char*) override {}
  std::string Ini_GetString(const char*, const char*, const char*) override { return {}; }
  // Unlike most members, this reports success, so saving settings appears to work.
  bool Ini_WriteFile() override { return true; }
  void Random_Seed(int) override {}
  // Random calls return the fixed value 0 whatever the range.
  int Random_Int(int, int) override { return 0; }
  float Random_Float(float, float) override { return 0.0f; }
  float Timer_GetTime() override { return 0.0f; }
  float Timer_GetDelta() override { return 0.0f; }
  int Timer_GetFPS() override { return 0; }
  // Handle-returning calls give 0 for every load, play and create.
  HEFFECT Effect_Load(const char*, std::uint32_t) override { return 0; }
  void Effect_Free(HEFFECT) override {}
  HCHANNEL Effect_Play(HEFFECT) override { return 0; }
  HCHANNEL Effect_PlayEx(HEFFECT, int, int, float, bool) override { return 0; }
  HMUSIC Music_Load(const char*, std::uint32_t) override { return 0; }
  void Music_Free(HMUSIC) override {}
  void Music_SetAmplification(HMUSIC, int) override {}
  HSTREAM Stream_Load(const char*, std::uint32_t) override { return 0; }
  void Stream_Free(HSTREAM) override {}
  HCHANNEL Stream_Play(HSTREAM, bool, int) override { return 0; }
  void Channel_Pause(HCHANNEL) override {}
  void Channel_Resume(HCHANNEL) override {}
  void Channel_Stop(HCHANNEL) override {}
  void Channel_PauseAll() override {}
  void Channel_ResumeAll() override {}
  void Channel_StopAll() override {}
  bool Channel_IsPlaying(HCHANNEL) override { return false; }
  // Length and position are -1 rather than 0.
  float Channel_GetLength(HCHANNEL) override { return -1.0f; }
  float Channel_GetPos(HCHANNEL) override { return -1.0f; }
  void Channel_SetPos(HCHANNEL, float) override {}
  void Channel_SlideTo(HCHANNEL, float, int, int, float) override {}
  bool Channel_IsSliding(HCHANNEL) override { return false; }
  void Input_GetMousePos(float*, float*) override {}
  void Input_SetMousePos(float, float) override {}
  void Input_GetOsMousePos(float*, float*) override {}
  int Input_GetMouseWheel() override { return 0; }
  bool Input_IsMouseOver() override { return false; }
  bool Input_KeyDown(int) override { return false; }
  bool Input_KeyUp(int) override { return false; }
  bool Input_GetKeyState(int) override { return false; }
  // Key names come back as a null pointer, not an empty string.
  const char* Input_GetKeyName(int) override { return nullptr; }
  int Input_GetKey() override { return 0; }
  int Input_GetChar() override { return 0; }
  // No input event is ever reported, and the pending list is always empty.
  bool Input_GetEvent(hgeInputEvent*) override { return false; }
  std::vector<hgeInputEvent> Input_GetPendingEvents() override { return {}; }
  // Returning false makes scene starts fail, so drawing code under test sees every frame refused.
  bool Gfx_BeginScene(HTARGET) override { return false; }
  void Gfx_EndScene() override {}
  void Gfx_Clear(std::uint32_t) override {}
  void Gfx_RenderLine(float, float, float, float, std::uint32_t, float) override {}
  void Gfx_RenderQuad(const hgeQuad*) override {}
  void Gfx_SetTransform(float, float, float, float, float, float, float) override {}
  void Gfx_SetClipping(int, int, int, int) override {}
  HTARGET Target_Create(int, int, bool) override { return 0; }
  void Target_Free(HTARGET) override {}
  HTEXTURE Target_GetTexture(HTARGET) override { return 0; }
  HTEXTURE Texture_Create(int, int) override { return 0; }
  HTEXTURE Texture_Load(const char*, std::uint32_t, bool) override { return 0; }
  void Texture_Free(HTEXTURE) override {}
  int Texture_GetWidth(HTEXTURE, bool) override { return 0; }
  int Texture_GetHeight(HTEXTURE, bool) override { return 0; }
  // Locking yields no pixel buffer.
  std::uint32_t* Texture_Lock(HTEXTURE, bool, int, int, int, int) override { return nullptr; }
  void Texture_Unlock(HTEXTURE) override {}
};
