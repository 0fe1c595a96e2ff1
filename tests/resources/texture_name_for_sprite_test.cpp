// get_texture_name_for_sprite: which of the five "finditem" textures a
// sprite draws from, found among the textures the sets know.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "lua/lua_exception_bridge.h"
#include "managers/resource_manager.h"
#include "script/lua_functions_resources.h"
#include "support/fake_engine.h"

namespace {

// Notes every texture the engine is asked to load by name.
class LoadCountingEngine : public FakeEngine {
 public:
  HTEXTURE Texture_Load(const char* filename, std::uint32_t size, bool mipmap) override {
    if (filename && !size) loads.emplace_back(filename);
    return FakeEngine::Texture_Load(filename, size, mipmap);
  }
  std::vector<std::string> loads;
};

class TextureNameForSprite : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddTexture("items.png", 64, 64);
    engine.AddTexture("more.png", 64, 64);
    engine.AddTexture("else.png", 64, 64);
    engine.AddFile("static.res", R"(
      Texture finditem2_tex { filename = items.png }
      Texture finditem4_tex { filename = more.png }
      Sprite cup { texture = finditem2_tex rect = 0, 0, 8, 8 }
      Sprite jar { texture = finditem4_tex rect = 0, 0, 8, 8 }
      Sprite vase { texture = else.png rect = 0, 0, 8, 8 }
    )");
    ResourseManager::Initialize("static.res", nullptr);
    L = luaL_newstate();
    lua_register(L, "name_for", lua_guarded<lua_get_texture_name_for_sprite>);
  }
  void TearDown() override {
    lua_close(L);
    ResourseManager::Shutdown();
  }

  std::string NameFor(const std::string& sprite) {
    lua_getglobal(L, "name_for");
    lua_pushstring(L, sprite.c_str());
    if (lua_pcall(L, 1, 1, 0) != 0) {
      std::string error = std::string("error: ") + lua_tostring(L, -1);
      lua_pop(L, 1);
      return error;
    }
    std::string name = lua_tostring(L, -1);
    lua_pop(L, 1);
    return name;
  }

  LoadCountingEngine engine;
  FakeEngine::Scope scope{engine};
  lua_State* L = nullptr;
};

}  // namespace

TEST_F(TextureNameForSprite, NamesTheDeclaredTextureAndTriesNoFileForTheOthers) {
  for (int call = 0; call < 3; ++call) {
    EXPECT_EQ(NameFor("cup"), "finditem2_tex");
    EXPECT_EQ(NameFor("jar"), "finditem4_tex");
    EXPECT_EQ(NameFor("vase"), "");
  }
  // The three declared files, each once; no attempt at the three names that
  // no script declares (the engine logs every failed load).
  EXPECT_EQ(engine.loads, (std::vector<std::string>{"items.png", "more.png", "else.png"}));
}
