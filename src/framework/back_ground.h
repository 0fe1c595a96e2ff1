// BackGround: a screen's background layer from the "background" key of its
// table: a main sprite, a cross-fade through a sequence of sprites, and part
// entities drawn over them.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/iback_ground.h"
#include "core/object.h"
#include "core/screen_services.h"

class Entity;
class HGE;
class hgeSprite;

class BackGround : public Object, public IBackGround, public IScreenBackground {
 public:
  // Reads field `key` of the screen table on top of the Lua stack; nil leaves
  // the background empty. `engine` is taken for the screens' sake only: the
  // background draws through its pictures.
  BackGround(HGE* engine, lua_State* L, const std::string& key, const std::string& screenId);
  ~BackGround() override;

  void Update(float dt) override;
  void Render() override;
  IBackGround* GetBackGround() override { return this; }
  // Fetches the main sprite the table names, once. A screen is built in a
  // frame the player sees (a click's) but loads faded out, and this sprite's
  // picture may be the largest it has.
  void LoadResources() override;
  void LoadAhead() override;

  void SetSprite(std::shared_ptr<hgeSprite> sprite) override {
    m_sprite = std::move(sprite);
    m_spriteId.clear();
  }
  // Kept for scripts to read back; drawing does not use it.
  void SetColor(float a, float r, float g, float b) override;
  hgeColorRGB GetColor() override;
  // The fraction cross-fades sprite i into sprite i + 1 by writing alpha into
  // those shared sprites (it shows wherever else they are drawn).
  void SetCurrentSpritesIndex(float index) override;
  float GetCurrentSpritesIndex() override { return m_currentIndex; }

  // The main sprite; fetched first when the screen has not loaded yet.
  hgeSprite* GetSprite() {
    LoadResources();
    return m_sprite.get();
  }
  const std::vector<std::shared_ptr<Entity>>& GetParts() const { return m_parts; }
  // The named sprites, then the first one again.
  const std::vector<std::shared_ptr<hgeSprite>>& GetInterpolationSprites() const {
    return m_sprites;
  }

 private:
  void Load(lua_State* L, const std::string& screenId);

  std::vector<std::shared_ptr<Entity>> m_parts;
  std::shared_ptr<hgeSprite> m_sprite;
  std::string m_spriteId;  // named by the table, not fetched yet
  std::vector<std::shared_ptr<hgeSprite>> m_sprites;
  float m_currentIndex = 0.0f;
  float m_x = 0.0f;
  float m_y = 0.0f;
  std::uint32_t m_color = 0;
};

// Plugs BackGround into the screen services as the background every screen builds.
void InstallBackGroundService();
