// What the Lua table readers need of the resource sets and of the debug font.
// The resource sets install their lookup at start-up; until one is installed
// sprites fail with "Can't load sprite with id ...", animations and particle
// systems are null and fonts fall back to the debug font (or null).
#pragma once

#include <string>

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;

class ILuaResourceLookup {
 public:
  virtual ~ILuaResourceLookup() = default;
  // Each returns the shared resource (never owned by the caller) or null; a
  // sprite lookup may also throw.
  virtual hgeSprite* GetSprite(const std::string& id) = 0;
  // Starts decoding, off the main thread, the picture GetSprite would load.
  virtual void LoadSpriteAhead(const std::string& /*id*/) {}
  virtual hgeAnimation* GetAnimation(const std::string& id) = 0;
  virtual hgeFont* GetFont(const std::string& id) = 0;
  virtual hgeParticleSystem* GetParticleSystem(const std::string& id) = 0;
};

// Borrowed; null removes it.
void SetLuaResourceLookup(ILuaResourceLookup* lookup);
ILuaResourceLookup* GetLuaResourceLookup();

// Where the fallback font comes from; null (the default) is GetDebugFont.
using DebugFontSource = hgeFont* (*)();
void SetLuaDebugFontSource(DebugFontSource source);
hgeFont* GetLuaDebugFont();
