// The program-wide pair of resource sets.
#include <gtest/gtest.h>

#include <string>

#include "core/debug.h"
#include "hgeanim.h"
#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_table_readers.h"
#include "managers/resource_manager.h"
#include "support/fake_engine.h"

namespace {

// Each test gets a fresh FakeEngine with four 32x32 textures and three scripts; "both" is declared
// by the static and dynamic scripts with different files, so lookups show which set wins.
class ResourceSets : public ::testing::Test {
 protected:
  FakeEngine engine;
  // Members initialize in declaration order, so the scope is built from an engine that already
  // exists.
  FakeEngine::Scope scope{engine};

  void SetUp() override {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) engine.AddTexture(name, 32, 32);
    engine.AddFile("static.res", R"(
      Texture both { filename = a.png resgroup = 1 }
      Texture global_only { filename = c.png resgroup = 2 }
    )");
    engine.AddFile("dynamic.res", R"(
      Texture both { filename = b.png }
      Texture level { filename = d.png resgroup = 1 }
      Sprite cross { texture = global_only rect = 0, 0, 8, 8 }
    )");
    engine.AddFile("other.res", "Texture fresh { filename = b.png }");
  }
  // Shutting the manager down after each test means the next test's Initialize does not hit the
  // second-initialize error.
  void TearDown() override { ResourseManager::Shutdown(); }

  ResourseManager& Sets() {
    // static.res becomes the global set and dynamic.res the switchable one.
    ResourseManager::Initialize("static.res", "dynamic.res");
    return *ResourseManager::Instance();
  }
  std::string FileOf(HTEXTURE tex) const { return engine.TextureName(tex); }
};

// "both" resolves to a.png from the global set, not b.png from the switchable one, and still does
// after the switchable script changes.
TEST_F(ResourceSets, GlobalSetWinsForNamesItDeclares) {
  ResourseManager& rm = Sets();
  EXPECT_EQ(rm.GetId(), "ResourseManager");
  EXPECT_TRUE(rm.IsGlobalResource("both", 7));
  EXPECT_FALSE(rm.IsGlobalResource("level"));
  EXPECT_EQ(FileOf(rm.GetTexture("both")), "a.png");
  EXPECT_EQ(FileOf(rm.GetTexture("level")), "d.png");
  rm.ChangeScript("other.res");
  EXPECT_EQ(FileOf(rm.GetTexture("both")), "a.png");
}

// Switching frees every texture the old switchable set loaded and forgets its names, while global
// handles keep their values and stay loaded.
TEST_F(ResourceSets, ChangeScriptReplacesOnlyTheSwitchableSet) {
  ResourseManager& rm = Sets();
  const HTEXTURE global = rm.GetTexture("global_only");
  const HTEXTURE level = rm.GetTexture("level");
  ASSERT_NE(level, 0u);

  rm.ChangeScript("other.res");
  EXPECT_FALSE(engine.IsTextureLive(level));
  EXPECT_EQ(rm.GetTexture("level"), 0u);
  EXPECT_NE(rm.GetTexture("fresh"), 0u);
  EXPECT_EQ(rm.GetTexture("global_only"), global);
  EXPECT_TRUE(engine.IsTextureLive(global));

  // The same script again changes nothing.
  const HTEXTURE fresh = rm.GetTexture("fresh");
  rm.ChangeScript("other.res");
  EXPECT_TRUE(engine.IsTextureLive(fresh));
  EXPECT_EQ(rm.GetTexture("fresh"), fresh);
}

// The script given at Initialize does not count as already in force: the first switch to
// dynamic.res reloads it and frees the old "level", and only the second switch is a no-op.
TEST_F(ResourceSets, FirstChangeScriptAlwaysReparses) {
  ResourseManager& rm = Sets();
  const HTEXTURE level = rm.GetTexture("level");
  rm.ChangeScript("dynamic.res");
  EXPECT_FALSE(engine.IsTextureLive(level));
  const HTEXTURE again = rm.GetTexture("level");
  EXPECT_NE(again, 0u);
  rm.ChangeScript("dynamic.res");
  EXPECT_EQ(rm.GetTexture("level"), again);
}

// A file name that no script declares is loaded into the switchable set, even when the global set
// uses the same file under another name, so a switch frees it.
TEST_F(ResourceSets, UndeclaredFilesLandInTheSwitchableSet) {
  ResourseManager& rm = Sets();
  const HTEXTURE byFile = rm.GetTexture("c.png", 3);
  ASSERT_NE(byFile, 0u);
  EXPECT_FALSE(rm.IsGlobalResource("c.png"));
  rm.ChangeScript("other.res");
  EXPECT_FALSE(engine.IsTextureLive(byFile));
}

// "cross" names a texture that only the global set declares; the sprite is still built, but with
// texture 0.
TEST_F(ResourceSets, CrossSetReferencesDoNotResolve) {
  ResourseManager& rm = Sets();
  const std::shared_ptr<hgeSprite> cross = rm.GetSprite("cross");
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross->GetTexture(), 0u);
}

// Groups stay within their set: static group 1 loads only a.png because c.png is group 2, and
// precaching a group whose file is missing returns false.
TEST_F(ResourceSets, GroupOperationsReachTheirSet) {
  ResourseManager& rm = Sets();
  EXPECT_TRUE(rm.PrecacheStatic(1));
  EXPECT_EQ(engine.LiveTextures(), 1);  // a.png only
  EXPECT_TRUE(rm.PrecacheDynamic(1));
  EXPECT_EQ(engine.LiveTextures(), 2);  // and d.png
  rm.PurgeDynamic(1);
  EXPECT_EQ(engine.LiveTextures(), 1);
  engine.AddFile("broken.res", "Texture gone { filename = nothere.png resgroup = 4 }");
  rm.ChangeScript("broken.res");
  EXPECT_FALSE(rm.PrecacheDynamic(4));
}

// The rejected Initialize throws crush_exception and leaves the first instance in place; Shutdown
// clears the instance and frees every texture either set loaded.
TEST_F(ResourceSets, SecondInitializeIsAnErrorAndKeepsTheFirst) {
  ResourseManager* first = &Sets();
  try {
    ResourseManager::Initialize("other.res", "");
    FAIL() << "no error";
  } catch (const crush_exception& e) {
    EXPECT_NE(std::string(e.what()).find("ERROR: second initialize of ResourceManager"),
              std::string::npos);
  }
  EXPECT_EQ(ResourseManager::Instance(), first);
  ResourseManager::Shutdown();
  EXPECT_EQ(ResourseManager::Instance(), nullptr);
  EXPECT_EQ(engine.LiveTextures(), 0);
}

// An empty dynamic name logs nothing and leaves a switchable set without "cross".
TEST_F(ResourceSets, EmptyDynamicScriptGivesAnEmptySwitchableSet) {
  ResourseManager::Initialize("static.res", "");
  EXPECT_TRUE(engine.log.empty());
  EXPECT_EQ(ResourseManager::Instance()->GetSprite("cross"), nullptr);
}

// Each reader takes a field from the table that luaL_dostring leaves on the stack and resolves its
// string through the sets; unknown names give nullptr, and once the manager is shut down the same
// read throws crush_exception.
TEST_F(ResourceSets, LuaTableReadersResolveThroughTheSets) {
  engine.AddFile("lua.res", R"(
    Texture t { filename = a.png }
    Sprite spr { texture = t rect = 0, 0, 8, 8 }
    Animation anim { texture = t rect = 0, 0, 8, 8 frames = 2 }
  )");
  ResourseManager::Initialize("lua.res", "");
  ResourseManager& rm = *ResourseManager::Instance();

  lua_State* L = luaL_newstate();
  luaL_dostring(L, "return { sprite = 'spr', anim = 'anim', font = 'none', missing = 'nope' }");
  EXPECT_EQ(lua_get_sprite(L, "sprite"), rm.GetSprite("spr"));
  EXPECT_EQ(lua_get_sprite(L, "missing"), nullptr);
  EXPECT_EQ(lua_get_anim(L, "anim"), rm.GetAnimation("anim"));
  EXPECT_EQ(lua_get_font(L, "font", false), nullptr);
  EXPECT_EQ(lua_get_particle(L, "missing", nullptr), nullptr);

  ResourseManager::Shutdown();
  EXPECT_THROW(lua_get_sprite(L, "sprite"), crush_exception);
  lua_close(L);
}

// The first resource script of the sets that could not be loaded in this
// run, as a lookup that found nothing tells it: the static one's while it
// stands, else the switchable one's in force (an include of it too), and
// nothing once the scripts in force all loaded.
TEST_F(ResourceSets, ALookupThatFoundNothingIsToldTheScriptThatFailedToLoad) {
  const std::string missed = "can't find animation 'coin'";
  engine.AddFile("includes.res", "Include gone_include.res\nTexture fresh { filename = b.png }");
  engine.SetUnreadable("dynamic_unread.res", "dynamic_unread.res: can't be read: Is a directory");
  ResourseManager::Initialize("static.res", "dynamic.res");
  ResourseManager& rm = *ResourseManager::Instance();
  const struct {
    const char* script;  // the switchable one put in force
    std::string told;
  } steps[] = {
      {"dynamic.res", missed},
      {"dynamic_unread.res", missed + " (dynamic_unread.res: can't be read: Is a directory)"},
      {"gone.res", missed + " (gone.res: not found)"},
      {"includes.res", missed + " (gone_include.res: not found)"},
      {"other.res", missed},
  };
  // Traced: dynamic.res and other.res load, so the text stays bare; an unreadable script, a
  // missing script and a missing include each append that script's reason in parentheses.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.script);
    rm.ChangeScript(step.script);
    EXPECT_EQ(lua_resource_missing_text(missed), step.told);
  }
  ResourseManager::Shutdown();
  EXPECT_EQ(lua_resource_missing_text(missed), missed);

  engine.SetUnreadable("static_unread.res", "static_unread.res: can't be read: Permission denied");
  // A failed static script outranks the failing gone.res and is still reported after the switch to
  // dynamic.res, which loads.
  ResourseManager::Initialize("static_unread.res", "gone.res");
  EXPECT_EQ(lua_resource_missing_text(missed),
            missed + " (static_unread.res: can't be read: Permission denied)");
  ResourseManager::Instance()->ChangeScript("dynamic.res");
  EXPECT_EQ(lua_resource_missing_text(missed),
            missed + " (static_unread.res: can't be read: Permission denied)");
}

// How long what the switchable set hands out lives after the set lets go of
// it: as long as a share of it is kept.
class ResourceShares : public ResourceSets {
 protected:
  // The switchable set holds three group-1 sprites, each naming its own file, while the global set
  // keeps a sprite on a.png under its own handle.
  void SetUp() override {
    ResourceSets::SetUp();
    engine.AddFile("shares.res", R"(
      Sprite built { texture = a.png rect = 0, 0, 8, 8 resgroup = 1 }
      Sprite shown { texture = b.png rect = 0, 0, 8, 8 resgroup = 1 }
      Sprite idle { texture = c.png rect = 0, 0, 8, 8 resgroup = 1 }
    )");
    engine.AddFile("static_sprite.res", "Sprite lasting { texture = a.png rect = 0, 0, 8, 8 }");
    ResourseManager::Initialize("static_sprite.res", "shares.res");
  }
  ResourseManager& rm() { return *ResourseManager::Instance(); }
};

// The first purge frees only c.png because nobody holds "idle"; fetching "built" again returns the
// held object without a load, so the second purge is needed before the reset alone frees a.png;
// loaded - 3 means all three switchable textures are gone while the global a.png stays.
TEST_F(ResourceShares, WhatTheSetLetsGoLivesWhileAShareOfItIsKept) {
  std::shared_ptr<hgeSprite> built = rm().GetSprite("built");
  std::shared_ptr<hgeSprite> shown = rm().GetSprite("shown");
  ASSERT_TRUE(built && shown && rm().GetSprite("idle"));
  ASSERT_NE(rm().GetSprite("lasting"), nullptr);  // the global set keeps its own
  const HTEXTURE builtTexture = built->GetTexture();
  const HTEXTURE shownTexture = shown->GetTexture();
  const int loaded = engine.LiveTextures();

  rm().PurgeDynamic(1);
  EXPECT_EQ(engine.LiveTextures(), loaded - 1);  // nothing keeps the idle one
  // Fetched again while a share is kept: the same object, not a copy.
  EXPECT_EQ(rm().GetSprite("built"), built);
  EXPECT_EQ(engine.LiveTextures(), loaded - 1);
  rm().PurgeDynamic(1);
  built.reset();
  EXPECT_FALSE(engine.IsTextureLive(builtTexture));
  EXPECT_TRUE(engine.IsTextureLive(shownTexture));
  shown.reset();
  EXPECT_FALSE(engine.IsTextureLive(shownTexture));
  EXPECT_EQ(engine.LiveTextures(), loaded - 3);
}

// After the switch "shown" no longer resolves, yet the held sprite still draws with its old
// texture, which is freed only when that share is dropped.
TEST_F(ResourceShares, AfterASwitchOnlyTheNewScriptsNamesResolve) {
  std::shared_ptr<hgeSprite> shown = rm().GetSprite("shown");
  ASSERT_NE(shown, nullptr);
  const HTEXTURE texture = shown->GetTexture();
  rm().ChangeScript("other.res");  // Texture fresh
  EXPECT_EQ(rm().GetSprite("shown"), nullptr);
  EXPECT_NE(rm().GetTexture("fresh"), 0u);
  EXPECT_TRUE(engine.IsTextureLive(texture));
  engine.quads.clear();
  shown->Render(0, 0);
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_EQ(engine.quads[0].tex, texture);
  shown.reset();
  EXPECT_FALSE(engine.IsTextureLive(texture));
}

// Keeping is the keeper's: how many screens are built or current meanwhile
// changes nothing, and what nobody keeps goes with the set's share.
TEST_F(ResourceShares, NothingButAKeptShareKeepsAnObject) {
  const HTEXTURE idle = rm().GetSprite("idle")->GetTexture();
  std::unique_ptr<hgeSprite> copy = std::make_unique<hgeSprite>(*rm().GetSprite("built"));
  rm().ChangeScript("other.res");
  EXPECT_FALSE(engine.IsTextureLive(idle));
  engine.quads.clear();
  copy->Render(0, 0);
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_TRUE(engine.IsTextureLive(engine.quads[0].tex));
  const HTEXTURE built = copy->GetTexture();
  copy.reset();
  EXPECT_FALSE(engine.IsTextureLive(built));
}

}  // namespace
