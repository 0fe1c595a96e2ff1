// What the Lua table readers need of the resource sets and of the debug font.
// The resource sets install their lookup at start-up; until one is installed
// sprites fail with "Can't load sprite with id ...", animations and particle
// systems are null and fonts fall back to the debug font (or null).
#pragma once

#include <memory>
#include <string>

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;

class ILuaResourceLookup {
 public:
  virtual ~ILuaResourceLookup() = default;
  // Each returns a share of the resource or null; whoever keeps the resource
  // beyond the call keeps the share. A sprite lookup may also throw.
  virtual std::shared_ptr<hgeSprite> GetSprite(const std::string& id) = 0;
  // Starts decoding, off the main thread, the picture GetSprite would load.
  virtual void LoadSpriteAhead(const std::string& /*id*/) {}
  virtual std::shared_ptr<hgeAnimation> GetAnimation(const std::string& id) = 0;
  virtual std::shared_ptr<hgeFont> GetFont(const std::string& id) = 0;
  virtual std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string& id) = 0;
  // The first resource script of the sets that could not be loaded in this
  // run, with the reason ("" when none).
  virtual std::string LoadFailure() const { return ""; }
};

// Borrowed; null removes it.
void SetLuaResourceLookup(ILuaResourceLookup* lookup);
ILuaResourceLookup* GetLuaResourceLookup();

// The error text of a lookup that found nothing, and after it, when a
// resource script of the sets could not be loaded in this run, that failure:
// "... (assets/data/res/static.res: can't be read: Permission denied)". The
// lookup names a consequence; the script it was in names the cause.
std::string lua_resource_missing_text(const std::string& text);

// Where the fallback font comes from; null (the default) is ShareDebugFont.
using DebugFontSource = std::shared_ptr<hgeFont> (*)();
void SetLuaDebugFontSource(DebugFontSource source);
std::shared_ptr<hgeFont> GetLuaDebugFont();
