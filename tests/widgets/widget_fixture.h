// Controls of the widget kinds built by the control factory from Lua tables
// into a GUI over the fake engine, with sprites and fonts of a small test
// set, an audio manager that plays any effect name, a Player for events, and
// the GUI standing in for the current screen's controls.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/acontrol.h"
#include "controls/control_factory.h"
#include "core/player.h"
#include "core/program_services.h"
#include "framework/developer_mode.h"
#include "hgefont.h"
#include "hgegui.h"
#include "hgesprite.h"
#include "lua/current_screen_lookup.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_support.h"
#include "managers/audio_manager.h"
#include "managers/resource_manager.h"
#include "script/script_runtime.h"
#include "support/crush_text.h"
#include "support/fake_engine.h"
#include "support/lua_list.h"
#include "support/scratch_folder.h"
#include "support/borrowed_share.h"

// Sprites and fonts by name, owned here.
class TestResources : public ILuaResourceLookup {
 public:
  std::shared_ptr<hgeSprite> GetSprite(const std::string& id) override { return Borrowed(Find(sprites, id)); }
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeFont> GetFont(const std::string& id) override { return Borrowed(Find(fonts, id)); }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string&) override { return nullptr; }

  std::map<std::string, std::unique_ptr<hgeSprite>> sprites;
  std::map<std::string, std::unique_ptr<hgeFont>> fonts;

 private:
  template <class T>
  static T* Find(const std::map<std::string, std::unique_ptr<T>>& map, const std::string& id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
  }
};

class WidgetTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    current = this;
    engine.SetIni("lua", "path_to_first_lua_file",
                  std::string(HARROWMERE_TEST_DATA_DIR) + "/lua/first.lua");
    script.Open();
    L = script.L();
    lua_settop(L, 0);
    luaL_dostring(L, "calls = {}\n"
                     "function note(...)\n"
                     "  local parts = {}\n"
                     "  for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end\n"
                     "  calls[#calls + 1] = table.concat(parts, ' ')\n"
                     "end");
    // Effects play by resource name: any name is a sound of the set.
    engine.AddFile("widgets.res", "Sound hover { filename = hover.wav }\n"
                                  "Sound key1 { filename = key1.wav }\n"
                                  "Sound key2 { filename = key2.wav }\n");
    engine.AddFile("empty.res", "");
    for (const char* file : {"hover.wav", "key1.wav", "key2.wav"}) engine.AddFile(file, "RIFF");
    ResourseManager::Initialize("widgets.res", "empty.res");
    audio = std::make_unique<AudioManager>(folder.Path("ambient/"), folder.Path("env/"),
                                           folder.Write("effects.ini", "; none\n"));
    GetProgramServices().audio = audio.get();
    SetLuaResourceLookup(&resources);
    player = std::make_unique<Player>(&engine, 1, "Davor", "1", 0);
    CurrentScreenLookup lookup;
    lookup.screenId = [] { return std::string("widgets"); };
    lookup.control = [](const std::string& id) -> hgeGUIObject* { return current->Find(id); };
    SetCurrentScreenLookup(lookup);
    SetDeveloperMode(false);
  }
  void TearDown() override {
    SetDeveloperMode(false);
    SetCurrentScreenLookup(CurrentScreenLookup());
    gui.reset();
    player.reset();
    SetLuaResourceLookup(nullptr);
    ResourseManager::Shutdown();
    script.Close();
    current = nullptr;
  }

  // A sprite of a w x h texture filled with `fill`.
  hgeSprite* AddSprite(const std::string& name, int w, int h, std::uint32_t fill = 0xFFFFFFFF) {
    engine.AddTexture(name + ".png", w, h, fill);
    const HTEXTURE tex = engine.Texture_Load((name + ".png").c_str(), 0, false);
    auto& slot = resources.sprites[name];
    slot = std::make_unique<hgeSprite>(tex, 0.0f, 0.0f, static_cast<float>(w),
                                       static_cast<float>(h));
    return slot.get();
  }
  // A font whose glyphs "A" to "z" are 8 x 10.
  hgeFont* AddFont(const std::string& name) {
    engine.AddTexture(name + ".png", 64, 64);
    std::string text = "[HGEFONT]\nBitmap=" + name + ".png\n";
    for (char c = ' '; c <= 'z'; ++c)
      text += "Char=" + std::to_string(static_cast<int>(c)) + ",0,0,8,10,0,0\n";
    engine.AddFile(name + ".fnt", text);
    auto& slot = resources.fonts[name];
    slot = std::make_unique<hgeFont>((name + ".fnt").c_str());
    return slot.get();
  }

  // Builds the controls of a Lua array of control tables.
  void Load(const std::string& controls) {
    ASSERT_EQ(luaL_dostring(L, ("test_controls = " + controls).c_str()), 0)
        << lua_tostring(L, -1);
    lua_getglobal(L, "test_controls");
    try {
      LoadControlsFromLuaTable(L, gui.get(), nullptr, "widgets", nullptr);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    lua_pop(L, 1);
  }
  AControl* Find(const std::string& id) {
    for (hgeGUIObject* c = gui->GetFirstCtrl(); c; c = c->next)
      if (auto* control = dynamic_cast<AControl*>(c); control && control->GetId() == id)
        return control;
    return nullptr;
  }
  template <class T>
  T& Get(const std::string& id) {
    T* control = dynamic_cast<T*>(Find(id));
    if (!control) throw std::runtime_error("no control " + id);
    return *control;
  }

  // One GUI frame with the mouse at (x, y); returns the activated id.
  int Frame(float x, float y) {
    engine.SetMousePos(x, y);
    const int id = gui->Update(1.0f / 60.0f);
    engine.AdvanceFrame(1.0f / 60.0f);
    return id;
  }
  // The mouse gets there on a frame of its own, so the press or release
  // frame holds no move.
  int Press(float x, float y) {
    Frame(x, y);
    engine.PressKey(HGEK_LBUTTON);
    return Frame(x, y);
  }
  int Release(float x, float y) {
    Frame(x, y);
    engine.ReleaseKey(HGEK_LBUTTON);
    return Frame(x, y);
  }
  int RightClick(float x, float y) {
    engine.SetMousePos(x, y);
    engine.PressKey(HGEK_RBUTTON);
    Frame(x, y);
    engine.ReleaseKey(HGEK_RBUTTON);
    return Frame(x, y);
  }

  // Runs Lua code; returns "" or the error text.
  std::string Run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1);
    lua_pop(L, 1);
    return error;
  }
  // What the Lua hooks noted since the last call.
  std::vector<std::string> Calls() { return TakeLuaStrings(L, "calls"); }
  int EffectsPlayed() const {
    return static_cast<int>(engine.SoundCallsOf("Effect_PlayEx").size());
  }

  static WidgetTest* current;
  lua_State* L = nullptr;
  ScriptRuntime script;
  ScratchFolder folder;
  TestResources resources;
  std::unique_ptr<AudioManager> audio;
  ScopedProgramServices installed;
  std::unique_ptr<Player> player;
  std::unique_ptr<hgeGUI> gui = std::make_unique<hgeGUI>();
};

inline WidgetTest* WidgetTest::current = nullptr;
