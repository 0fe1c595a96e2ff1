#include "screens/splash_screen.h"

#include "core/program_services.h"
#include "framework/agame_window.h"
#include "core/debug.h"
#include "hgefont.h"
#include "hgesprite.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_support.h"
#include "managers/cursor_manager.h"
#include "managers/resource_manager.h"
#include "screens/main_screen.h"
#include "screens/splash_screen_file.h"

namespace {

const char* const kMainScript = "assets/data/scripts/screen_main.lua";
const char* const kMainId = "g_main_screen";

HTEXTURE LoadLoadingTexture(HGE* engine, const std::string& path, int line) {
  const HTEXTURE texture = engine->Texture_Load(path.c_str());
  if (!texture)
    throw crush_exception(kSplashScreenFile, line, "cat't load texture for loading screen." + path);
  return texture;
}

}  // namespace

SplashScreen::SplashScreen(HGE* engine, const std::string& luaFile, const std::string& tableName,
                           const std::string& firstScreenId)
    : AScreen(engine, luaFile, tableName, !luaFile.empty() && !tableName.empty()),
      m_firstScreenId(firstScreenId) {
  // The first screen is shown without a load step.
  LoadBackgroundResources();
  if (luaFile.empty() || tableName.empty()) {
    engine->System_Log("WARNING: splash screen not set in config.ini");
    return;
  }
  LoadSteps(GetProgramServices().lua, tableName);
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::LoadSteps(lua_State* L, const std::string& tableName) {
  LuaStackTopGuard guard(L);
  lua_getglobal(L, tableName.c_str());
  if (!lua_istable(L, -1))
    throw crush_exception(kSplashScreenFile, 300, tableName + " - is not a valid splash table");
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    if (lua_istable(L, -1)) {
      std::shared_ptr<ISplashItem> step = MakeStep(L, lua_get_string(L, "kind", ""));
      // The first step's picture decodes while the later steps load.
      if (step && m_steps.empty()) step->LoadAhead();
      if (step) m_steps.push_back(std::move(step));
    }
    lua_pop(L, 1);
  }
}

std::shared_ptr<ISplashItem> SplashScreen::MakeStep(lua_State* L, const std::string& kind) {
  HGE* engine = GetEngine();
  if (kind == "image") {
    lua_getfield(L, -1, "back");
    const bool isString = lua_isstring(L, -1) != 0;
    lua_pop(L, 1);
    if (!isString)
      throw crush_exception(kSplashScreenFile, 316,
                            "invalid component in splash screen lua table. in 'back' field");
    const std::string back = lua_get_string(L, "back", "");
    return std::make_shared<SplashItemPicture>(
        engine, back, lua_get_number_field(L, "wait", 1.0f), lua_get_number_field(L, "fadein", 1.0f),
        lua_get_number_field(L, "fadeout", 1.0f), lua_get_bool_field(L, "skip", false));
  }
  if (kind == "loading") {
    const std::string imagePath = lua_get_string(L, "image_path", "");
    const HTEXTURE picture = LoadLoadingTexture(engine, imagePath, 345);
    const hgeRect imageRect = lua_get_rect_xywh(L, "image_rect", hgeRect(0, 0, 128, 128));
    auto pictureSprite = std::make_unique<hgeSprite>(picture, imageRect.x1, imageRect.y1,
                                                     imageRect.x2 - imageRect.x1,
                                                     imageRect.y2 - imageRect.y1);
    SplashLoadingLayout layout;
    layout.imagePosition = lua_get_vector(L, "image_position", hgeVector(0, 0));
    layout.fontPath = lua_get_string(L, "font_path", "assets/system/font/font_normal.fnt");
    layout.textPosition = lua_get_vector(L, "text_position", hgeVector(0, 0));
    layout.text = lua_get_string(L, "text_label", "Please wait. Loading...");
    layout.textMode = lua_get_int_field(L, "text_mode", 2);
    layout.fontScale = lua_get_number_field(L, "font_scale", 1.0f);
    layout.fontColor = lua_get_color_rgba(L, "font_color", 0xFFFFFFFFu).GetHWColor();
    layout.progressRect =
        lua_get_rect_xywh(L, "progress_image_rect", hgeRect(326, 633, 735, 679));
    const std::string progressPath = lua_get_string(L, "progress_image", "");
    const HTEXTURE progress = LoadLoadingTexture(engine, progressPath, 370);
    auto progressSprite = std::make_unique<hgeSprite>(
        progress, 0.0f, 0.0f, layout.progressRect.x2 - layout.progressRect.x1,
        layout.progressRect.y2 - layout.progressRect.y1);
    layout.music = lua_get_string(L, "music", "");
    return std::make_shared<SplashItemLoading>(engine, pictureSprite.release(),
                                               progressSprite.release(), layout);
  }
  if (kind == "video") {
    const std::string videoPath = lua_get_string(L, "video_path", "");
    const std::string audioPath = lua_get_string(L, "audio_path", "");
    const bool invertY = lua_get_bool_field(L, "invert_video_y", false);
    const bool invertX = lua_get_bool_field(L, "invert_video_x", false);
    const bool skip = lua_get_bool_field(L, "skip", false);
    const float skipAfter = lua_get_number_field(L, "skip_after", 1.0f);
    return std::make_shared<SplashItemVideo>(engine, videoPath, audioPath, invertX, invertY, skip,
                                             skipAfter);
  }
  throw crush_exception(kSplashScreenFile, 393, "incorrect kind of splash: " + kind);
}

bool SplashScreen::Update(float dt) {
  const LeaveCheck here(*this);
  AScreen::Update(dt);
  // Left during its own update (a script set another screen or deleted it):
  // its steps wait for its return.
  if (here.Left()) return false;
  if (m_stepDone && !m_steps.empty()) {
    m_steps.erase(m_steps.begin());
    // The step after the one starting now readies meanwhile.
    if (m_steps.size() > 1) m_steps[1]->LoadAhead();
  }
  m_stepDone = false;
  if (!m_steps.empty()) {
    m_steps.front()->Prepare();
    m_stepDone = m_steps.front()->Update(dt);
    // The next step shows from the next frame on: readied in this one, the
    // last of a step that may have kept the player waiting anyway.
    if (m_stepDone && m_steps.size() > 1) m_steps[1]->Prepare();
  }
  if (m_steps.empty()) Finish();
  return false;
}

// Each update with nothing left to show leads on: the splash entered again
// (a change to it, or a script setting it current) goes on to the first
// screen as it did the first time, rather than standing black for good. The
// main screen is built once.
void SplashScreen::Finish() {
  if (!m_finished) {
    m_finished = true;
    // A table without a loading step still leaves the resources ready.
    if (!ResourseManager::Instance()) SplashItemLoading::InitializeResources();
    AGameWindow::AddScreen(std::make_shared<MainScreen>(GetEngine(), kMainScript, kMainId));
  }
  AGameWindow::ChangeScreen(m_firstScreenId, true, "");
  if (CursorManager* cursors = GetProgramServices().cursors) cursors->Hide(false, false);
}

void SplashScreen::Render() {
  if (!m_steps.empty()) m_steps.front()->Render();
  AScreen::Render();
}

bool SplashScreen::FreeResources(float) { return true; }

// A click on the splash is a skip request for the running step, which
// decides whether to obey it: handled either way, nothing to warn about.
bool SplashScreen::OnControlActivated(int) {
  if (m_steps.empty()) return false;
  m_steps.front()->Skip();
  return true;
}
