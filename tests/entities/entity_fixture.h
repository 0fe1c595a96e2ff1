// Entities on the fake engine: a 64 x 32 picture whose left half is opaque
// and right half transparent, sprites, an animation and a particle system
// served to the Lua table readers by name, the Magic Particles manager on a
// small effects file, and Lua on the bridge's global state.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/program_services.h"
#include "entities/entity.h"
#include "hgeanim.h"
#include "hgeparticle.h"
#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"
#include "magic_particles/magic_fixture.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"
#include "support/borrowed_share.h"

class FixtureLookup : public ILuaResourceLookup {
 public:
  std::map<std::string, hgeSprite*> sprites;
  std::map<std::string, hgeAnimation*> animations;
  std::map<std::string, hgeParticleSystem*> particles;
  std::map<std::string, hgeFont*> fonts;
  std::string loadFailure;

  std::shared_ptr<hgeSprite> GetSprite(const std::string& id) override { return Borrowed(Find(sprites, id)); }
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string& id) override {
    return Borrowed(Find(animations, id));
  }
  std::shared_ptr<hgeFont> GetFont(const std::string& id) override { return Borrowed(Find(fonts, id)); }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string& id) override {
    return Borrowed(Find(particles, id));
  }
  std::string LoadFailure() const override { return loadFailure; }

 private:
  template <class T>
  static T* Find(const std::map<std::string, T*>& from, const std::string& id) {
    const auto it = from.find(id);
    return it == from.end() ? nullptr : it->second;
  }
};

class EntityTest : public MagicFixture {
 protected:
  EntityTest() {
    engine.AddTexture("pics/half.png", 64, 32, 0xFFFFFFFF);
    texture = engine.Texture_Load("pics/half.png", 0, false);
    for (int y = 0; y < 32; ++y)
      for (int x = 32; x < 64; ++x) engine.SetTexel(texture, x, y, 0x00FFFFFF);
    sprite = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, 64.0f, 32.0f);
    sprite->SetHotSpot(8.0f, 4.0f);
    // Two 32 x 32 frames: the opaque one, then the transparent one.
    animation = std::make_unique<hgeAnimation>(texture, 2, 10.0f, 0.0f, 0.0f, 32.0f, 32.0f);
    info.sprite = sprite.get();
    info.nEmission = 50;
    info.fLifetime = -1.0f;
    info.fParticleLifeMin = info.fParticleLifeMax = 1.0f;
    info.fSizeStart = info.fSizeEnd = 1.0f;
    info.colColorStart = info.colColorEnd = hgeColorRGB(1, 1, 1, 1);
    particles = std::make_unique<hgeParticleSystem>(&info);
    lookup.sprites["pic"] = sprite.get();
    lookup.animations["anim"] = animation.get();
    lookup.particles["sparks"] = particles.get();
    SetLuaResourceLookup(&lookup);
    magic = std::make_unique<MagicParticlesManager>(&engine, "assets/particles/");
    GetProgramServices().magicParticles = magic.get();
  }
  ~EntityTest() override {
    SetLuaResourceLookup(nullptr);
  }

  // Loads an entity from a Lua table constructor.
  std::shared_ptr<Entity> Load(const std::string& table) {
    auto entity = std::make_shared<Entity>();
    PushTable(table);
    entity->LoadFromLuaTable(L, "screen_a");
    lua_pop(L, 1);
    return entity;
  }
  void PushTable(const std::string& table) {
    ASSERT_EQ(luaL_loadstring(L, ("return " + table).c_str()), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  }
  // The message the load of `table` throws; the stack must come back as it was.
  std::string LoadError(const std::string& table) {
    PushTable(table);
    const int top = lua_gettop(L);
    Entity entity;
    const std::string text = CrushText([&] { entity.LoadFromLuaTable(L, "screen_a"); });
    EXPECT_EQ(lua_gettop(L), top) << table;
    lua_pop(L, 1);
    return text;
  }
  // Quads drawn with the test texture, in order.
  std::vector<hgeQuad> PictureQuads() const {
    std::vector<hgeQuad> result;
    for (const hgeQuad& q : engine.quads)
      if (q.tex == texture) result.push_back(q);
    return result;
  }

  HTEXTURE texture = 0;
  std::unique_ptr<hgeSprite> sprite;
  std::unique_ptr<hgeAnimation> animation;
  hgeParticleSystemInfo info;
  std::unique_ptr<hgeParticleSystem> particles;
  FixtureLookup lookup;
  std::unique_ptr<MagicParticlesManager> magic;
  ScopedProgramServices installed;
};
