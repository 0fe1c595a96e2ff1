#include "framework/agame_window.h"

#include <hge.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/common.h"
#include "core/debug.h"
#include "core/program_services.h"
#include "framework/fade_overlay.h"
#include "framework/typed_while_changing.h"
#include "framework/window_console.h"
#include "core/ini_file_scope.h"
#include "executable_path.h"
#include "file_read.h"
#include "lua/lua_state.h"
#include "lua/lua_support.h"
#include "managers/cursor_manager.h"
#include "move_aside.h"
#include "single_instance.h"

const char* const AGameWindow::kInitialConfig = "assets/system/all_user_initial_data/config.ini";

namespace {

const char* const kAGameWindowFile = "src\\agame_window.cpp";
// Damaged configs kept aside: the newest and two before it.
const int kDamagedConfigsKept = 3;

// The first engine pointer is the constructor's; Run copies it into the
// second, which the rest of the program uses.
HGE* g_engine_first = nullptr;
HGE* ms_hge = nullptr;
AGameWindow* g_instance = nullptr;
int g_instance_count = 0;
bool g_close_window = false;
bool g_render_item_over_cursor = false;
std::string g_user_folder;
bool g_collectors = false;
bool g_vorrin = false;
bool g_trophies = false;

// A link is there even when it leads nowhere: a save that is such a link is
// set aside, not taken for a new player.
bool PathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A version as a config names one: a short line of printable text. A cut
// file ends inside the quotes ("\"1" or "\""); a zero byte is no text.
bool IsPlainVersion(const std::string& version) {
  if (version.empty() || version.size() > 64) return false;
  return std::all_of(version.begin(), version.end(),
                     [](char c) { return c >= 0x20 && c <= 0x7e && c != '"'; });
}

// What the initial configuration says a working copy must have.
struct ConfigNeeds {
  std::string version;
  // The required keys the initial one gives.
  std::vector<std::pair<std::string, std::string>> keys;
  // The first script the initial one names.
  std::string firstScript;
};

// The initial configuration's text, read once: what a working copy is made of.
std::optional<std::string> g_initial_config;

// Read once, at the start, for the judgement of the working copy at the
// start and of every file put in its place during the run.
ConfigNeeds g_config_needs;

ConfigNeeds ReadConfigNeeds(HGE* hge) {
  const IniFileScope initial(hge, AGameWindow::kInitialConfig);
  ConfigNeeds needs;
  needs.version = hge->Ini_GetString("game", "version", "");
  for (const auto& required : AGameWindow::kRequiredSettings)
    if (!hge->Ini_GetString(required[0], required[1], "").empty())
      needs.keys.emplace_back(required[0], required[1]);
  needs.firstScript =
      hge->Ini_GetString("lua", "path_to_first_lua_file", lua_default_first_script());
  return needs;
}

// Whether the first script at path, as the game folder names it, loads:
// read as its load reads it, so that what the load would refuse (not there,
// unreadable, a pipe or a folder, far too large) is judged here rather than
// ending every start. *failure names the file and the reason when one is
// there.
bool FirstScriptLoads(const std::string& path, std::string* failure) {
  failure->clear();
  if (path.empty()) return false;
  const std::string full = path[0] == '/' ? path : ExecutableDirectory() + path;
  std::string bytes;
  std::string why;
  const FileRead read = ReadBoundedFile(full, MaxFileBytes(FileKind::kScript), &bytes, &why);
  if (read == FileRead::kRead) return true;
  if (read != FileRead::kMissing) *failure = FileReadFailure(path, read, why);
  return false;
}

// Why a config that gives these keys is damaged; "" when it is not, or when
// the initial one names no version to judge it by.
std::string WhyDamagedSettings(const HGE::IniFind& find, const ConfigNeeds& needs) {
  if (needs.version.empty()) return "";
  std::string version;
  if (!find("game", "version", &version) || version.empty()) return "no version in section [game]";
  // Another version's config is an older one, replaced whole at the version
  // check: what it lacks says nothing.
  if (version != needs.version)
    return IsPlainVersion(version) ? "" : "its version is no plain text";
  for (const auto& [section, key] : needs.keys) {
    std::string value;
    if (!find(section.c_str(), key.c_str(), &value) || value.empty())
      return "no key \"" + key + "\" in section [" + section + "]";
  }
  // A first script of its own that does not load would end every start; the
  // initial one's is the game's own, for better or worse.
  std::string script = lua_default_first_script();
  find("lua", "path_to_first_lua_file", &script);
  std::string failure;
  if (script == needs.firstScript || FirstScriptLoads(script, &failure)) return "";
  return "no script \"" + script + "\" for key \"path_to_first_lua_file\" in section [lua]" +
         (failure.empty() ? "" : " (" + failure + ")");
}

// A save set aside (it could not be read) stands for the player's save: its
// place empty says nothing of a new player.
bool SaveKeptAside(const std::string& folder) {
  return PathExists(folder + "save.tbl.damaged");
}

// A damaged config is the player's still: kept aside, as a damaged save is,
// before the initial one takes its place. Where it cannot be moved (a folder
// that takes no change), the initial one cannot be written there either.
void KeepDamagedConfigAside(HGE* hge, const std::string& config) {
  std::string reason;
  const std::string aside = MoveFileAside(config, ".damaged", kDamagedConfigsKept, &reason);
  if (aside.empty())
    hge->System_Log("the damaged config can't be kept aside: %s", reason.c_str());
  else
    hge->System_Log("the damaged config is kept as %s", aside.c_str());
}

}  // namespace

const char* const AGameWindow::kRequiredSettings[2][2] = {
    {"splash_screens", "lua_table_name"},
    {"splash_screens", "first_screen_id_after_splash_screen"}};

std::string AGameWindow::JudgeConfig(HGE* hge, const std::string& userConfig) {
  // The engine's one read of it, the one its settings come from.
  const IniFileScope user(hge, userConfig);
  return hge->Ini_GetDamage();
}

const std::string& AGameWindow::InitialConfigVersion() { return g_config_needs.version; }

void AGameWindow::ReadInitialConfig(HGE* hge, bool needed) {
  if (g_initial_config) return;
  std::uint32_t size = 0;
  void* data = hge->Resource_Load(kInitialConfig, &size);
  if (data) {
    g_initial_config = std::string(static_cast<const char*>(data), size);
    hge->Resource_Free(data);
    return;
  }
  // One there that cannot be read ends the start before it names a user
  // folder by a title it could not read; a missing one only when a copy
  // must be made.
  const std::string failure = hge->Resource_GetLoadFailure();
  if (needed || !failure.empty())
    throw crush_exception(kAGameWindowFile, __LINE__,
                          std::string("Can't find config.ini file. (") +
                              (failure.empty() ? kInitialConfig + std::string(": not found")
                                               : failure) +
                              ")");
}

bool AGameWindow::WriteWorkingConfig(const std::string& folder, std::string* why) {
  HGE* hge = g_engine_first;
  ReadInitialConfig(hge, true);
  const std::string& text = *g_initial_config;
  // Through the engine, which keeps it as the settings in force: also when
  // the disk takes no write (a read-only or full one), the game plays on
  // with them.
  const std::string config = folder + "config.ini";
  const IniFileScope user(hge, config);
  const bool written = hge->Ini_ReplaceFile(text.data(), text.size());
  if (!written && why) *why = config + ": " + hge->System_GetErrorMessage();
  return written;
}

AGameWindow::AGameWindow(HGE* engine, const std::string& id) : Object(id) {
  g_engine_first = engine;
  g_instance = this;
  ++g_instance_count;
}

void AGameWindow::AttachConsole(IWindowConsole* console) {
  if (!console || m_console) return;
  m_console = console;
  m_consoleGui.AddCtrl(console->GetGuiObject());
}

AGameWindow::~AGameWindow() {
  ClearScreenState();
  if (g_instance == this) g_instance = nullptr;
  ms_hge = nullptr;
}

HGE* AGameWindow::GetEngine() { return ms_hge; }
const std::string& AGameWindow::GetUserDataFolder() { return g_user_folder; }
bool AGameWindow::IsCollectors() { return g_collectors; }
bool AGameWindow::IsVorrin() { return g_vorrin; }
bool AGameWindow::IsTrophies() { return g_trophies; }

LuaHandler& AGameWindow::GetExitHandler() {
  static LuaHandler handler;
  return handler;
}

void AGameWindow::SetCloseWindow(bool close) { g_close_window = close; }
bool AGameWindow::GetCloseWindow() { return g_close_window; }
void AGameWindow::SetRenderInteractiveItemOverCursor(bool render) {
  g_render_item_over_cursor = render;
}
bool AGameWindow::GetRenderInteractiveItemOverCursor() { return g_render_item_over_cursor; }

hgeGUI* AGameWindow::GetConsoleGui() { return g_instance ? &g_instance->m_consoleGui : nullptr; }

void AGameWindow::Run(const std::string& title) {
  HGE* hge = g_engine_first;
  ms_hge = hge;
  hge->System_SetState(HGE_SHOWSPLASH, false);
  g_initial_config.reset();
  ReadInitialConfig(hge, false);
  const std::string caption = ReadInitialSettings(hge, title);
  OpenUserFolder(hge, title);
  InstallCallbacks(hge);
  ConfigureEngine(hge, caption);

  CRUSH_ASSERT(kAGameWindowFile, PreInit(), "Error: PreInit() failed.");
  // The engine's reason (a window, a thread that could not start) follows
  // the assertion's text.
  if (!ms_hge->System_Initiate()) {
    const std::string why = ms_hge->System_GetErrorMessage();
    throw crush_exception(kAGameWindowFile, __LINE__,
                          "Assert error: Call System_Initiate() return error. "
                          "ms_hge->System_Initiate()" +
                              (why.empty() ? std::string() : " (" + why + ")"));
  }
  {
    const ContentScope scope;
    CRUSH_ASSERT(kAGameWindowFile, Init(), "Error! Engine not Init().");
  }
  hge->System_Start();
}

std::string AGameWindow::ReadInitialSettings(HGE* hge, const std::string& title) {
  hge->System_SetState(HGE_INIFILE, kInitialConfig);
  // The path parts first, so that the old folder is copied into the very
  // folder that start-up builds below.
  SetPathPrefix(hge->Ini_GetString("game", "path_prefix", GetPathPrefix().c_str()));
  SetPathPostfix(hge->Ini_GetString("game", "path_postfix", GetPathPostfix().c_str()));
  CopyOldSaveFolder(hge->Ini_GetString("game", "old_save_folder_copy_from", ""), title);

  hge->System_SetState(HGE_INIFILE, kInitialConfig);
  const std::string caption = hge->Ini_GetString("game", "window", title.c_str());
  g_collectors = StringToBool(hge->Ini_GetString("game", "collectors", "false"));
  g_vorrin = StringToBool(hge->Ini_GetString("game", "vorrin", "false"));
  g_trophies = StringToBool(hge->Ini_GetString("game", "trophies", "false"));
  return caption;
}

void AGameWindow::OpenUserFolder(HGE* hge, const std::string& title) {
  // A folder that cannot be made (a read-only disk, a file in its place)
  // stops nothing: the game plays from the initial config, and each save
  // that fails is told.
  std::string unmade;
  try {
    g_user_folder = GetUserDataPath(title, true);
  } catch (const crush_exception& e) {
    unmade = e.message();
    g_user_folder = GetUserDataPath(title, false);
  }
  hge->System_SetState(HGE_LOGFILE, (g_user_folder + "game.log").c_str());
  if (!unmade.empty()) hge->System_Log("%s: the game plays without it", unmade.c_str());
  const std::string config = g_user_folder + "config.ini";
  hge->System_SetState(HGE_INIFILE, config.c_str());
  hge->System_SetState(HGE_USERFOLDER, g_user_folder.c_str());

  // A config another program puts in place of this one during the run is
  // judged as this start judges it; the check makes it the player's, whose
  // settings the close gives back (never the initial one's, only read).
  g_config_needs = ReadConfigNeeds(hge);
  hge->Ini_SetCheck(
      [needs = g_config_needs](const HGE::IniFind& find) { return WhyDamagedSettings(find, needs); });

  // A missing save table resets the configuration too, unless the save was
  // set aside. A damaged one is kept aside and replaced before anything
  // reads it, and the saves stay: it says nothing about their version.
  bool replace = !PathExists(config) ||
                 (!PathExists(g_user_folder + "save.tbl") && !SaveKeptAside(g_user_folder));
  if (!replace) {
    if (const std::string why = JudgeConfig(hge, config); !why.empty()) {
      hge->System_Log("%s is damaged (%s): replaced by the initial one, the saves are kept",
                      config.c_str(), why.c_str());
      KeepDamagedConfigAside(hge, config);
      replace = true;
    }
  }
  std::string unwritten;
  if (replace && !WriteWorkingConfig(g_user_folder, &unwritten))
    hge->System_Log("%s: the initial settings are in force for this run", unwritten.c_str());
}

void AGameWindow::InstallCallbacks(HGE* hge) {
  hge->System_SetState(HGE_FRAMEFUNC, &AGameWindow::FrameFunc);
  hge->System_SetState(HGE_RENDERFUNC, &AGameWindow::RenderFunc);
  hge->System_SetState(HGE_EXITFUNC, &AGameWindow::ExitFunc);
  hge->System_SetState(HGE_FOCUSLOSTFUNC, &AGameWindow::FocusLostFunc);
  hge->System_SetState(HGE_FOCUSGAINFUNC, &AGameWindow::FocusGainFunc);
  hge->System_SetState(HGE_GFXRESTOREFUNC, &AGameWindow::GfxRestoreFunc);
}

void AGameWindow::ConfigureEngine(HGE* hge, const std::string& caption) {
  hge->System_SetState(HGE_TITLE, caption.c_str());
  hge->System_SetState(HGE_WINDOWED,
                       !StringToBool(hge->Ini_GetString("settings", "full_screen", "true")));
  hge->System_SetState(HGE_SCREENWIDTH, 1024);
  hge->System_SetState(HGE_SCREENHEIGHT, 768);
  hge->System_SetState(HGE_SCREENBPP, 32);
  hge->System_SetState(HGE_ZBUFFER, false);
  hge->System_SetState(HGE_HIDEMOUSE, true);
  hge->System_SetState(HGE_DONTSUSPEND, false);
  hge->System_SetState(HGE_FPS, 0);
  hge->System_SetState(HGE_TEXTUREFILTER, true);
  hge->System_SetState(HGE_USESOUND, true);
  hge->System_SetState(HGE_FXVOLUME, hge->Ini_GetInt("settings", "effect_volume", 75));
  hge->System_SetState(HGE_MUSVOLUME, 100);
  hge->System_SetState(HGE_SAMPLERATE, 44100);
  hge->System_SetState(HGE_STREAMVOLUME, hge->Ini_GetInt("settings", "stream_volume", 75));
  FadeOverlay::SetFadeTime(hge->Ini_GetFloat("settings", "fade_time", 1.0f));
}

void AGameWindow::CopyOldSaveFolder(const std::string& oldFolder, const std::string& title) {
  if (oldFolder.empty()) return;
  std::string target;
  try {
    target = GetUserDataPath(title, true);
  } catch (const crush_exception&) {
    return;  // no folder to copy into: start-up tells why
  }
  const std::string source = GetUserDataPath(oldFolder, false);
  if (source == target) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(source, ec)) return;
  // Each entry is judged by the descriptor the copy opens, not by a look
  // before it: only a regular file is copied, and a pipe put there at any
  // moment never holds the start.
  for (const auto& entry : std::filesystem::directory_iterator(source, ec)) {
    const std::string name = entry.path().filename().string();
    CopyFileUtf8((source + name).c_str(), (target + name).c_str(), false);
  }
}

float AGameWindow::BoundFrameTime(float dt) {
  if (!(dt > 0.0f)) return 0.0f;
  return dt < kMaxFrameTime ? dt : kMaxFrameTime;
}

bool AGameWindow::FrameFunc() {
  HGE* hge = ms_hge;
  const float dt = BoundFrameTime(hge->Timer_GetDelta());
  if (SingleInstance::TakeRaiseRequest()) RaiseSdlWindow(hge->System_GetWindow());
  AGameWindow* window = g_instance;
  if (!window) return true;
  // The hot keys, the console and the frame: screens released by any of
  // them stay alive until the last has ended.
  const ContentScope scope;
  if (CursorManager* cursors = GetProgramServices().cursors) cursors->Update(dt);
  // Before the console takes the frame's input and before the screens run.
  window->HandleHotKeys();
  IWindowConsole* console = window->m_console;
  if (console && console->IsVisible()) {
    window->m_consoleGui.SetFocus(console->GetGuiObject()->id);
    window->m_consoleGui.Update(dt);
    hgeInputEvent event;
    while (hge->Input_GetEvent(&event)) {
    }
  }
  const bool quit = window->Frame(dt);
  typed_while_changing::EndFrame();
  return quit;
}

// The engine calls these between frames too (its event pump): each runs
// content of its own.
bool AGameWindow::RenderFunc() {
  const ContentScope scope;
  return g_instance ? g_instance->Render() : false;
}

bool AGameWindow::ExitFunc() {
  const ContentScope scope;
  return g_instance ? g_instance->OnExit() : true;
}

bool AGameWindow::FocusLostFunc() {
  const ContentScope scope;
  return g_instance ? g_instance->OnFocusLost() : false;
}

bool AGameWindow::FocusGainFunc() {
  const ContentScope scope;
  return g_instance ? g_instance->OnFocusGain() : false;
}

bool AGameWindow::GfxRestoreFunc() {
  const ContentScope scope;
  return g_instance ? g_instance->OnGfxRestore() : false;
}

void AGameWindow::HandleHotKeys() {
  HGE* hge = ms_hge;
  if (!hge) return;
  if (hge->Input_KeyUp(HGEK_GRAVE)) {
    if (m_console) m_console->SetVisible(!m_console->IsVisible());
    return;
  }
  // While the console is shown the keys are its own: Escape completes a line.
  if (m_console && m_console->IsVisible()) return;
  // With no screen current (a change from one deleted) the scripts' keys
  // would find none to act on, as on the splash screen.
  std::shared_ptr<IScreen> screen = GetCurrentScreen();
  if (!screen || screen->GetId() == "g_splash_screens") return;
  static const char* const kFunctions[] = {
      "escape_button_push", "f1_button_push", "f2_button_push",  "f3_button_push",
      "f4_button_push",     "f5_button_push", "f6_button_push",  "f7_button_push",
      "f8_button_push",     "f9_button_push", "f10_button_push", "f11_button_push",
      "f12_button_push"};
  static const int kKeys[] = {HGEK_ESCAPE, HGEK_F1, HGEK_F2,  HGEK_F3,  HGEK_F4,
                              HGEK_F5,     HGEK_F6, HGEK_F7,  HGEK_F8,  HGEK_F9,
                              HGEK_F10,    HGEK_F11, HGEK_F12};
  for (int i = 0; i < 13; ++i) {
    if (!hge->Input_KeyUp(kKeys[i])) continue;
    // A key the script does not handle is no error.
    lua_State* L = GetProgramServices().lua;
    if (!L) return;
    lua_getglobal(L, kFunctions[i]);
    const bool defined = lua_isfunction(L, -1);
    lua_pop(L, 1);
    if (defined) call_va(kFunctions[i], "");
    return;
  }
}
