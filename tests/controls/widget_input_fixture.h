// Controls that draw text: the control fixture plus a font "f" (glyphs 6
// wide, lines 10 high) with Latin letters, digits, '*', '|', the Cyrillic
// letters А to я, the Latin-1 letters À to ÿ and no '~', a particle system
// "sparks", and an audio manager whose effects the fake engine records.
#pragma once

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "controls/control_fixture.h"
#include "core/program_services.h"
#include "hgefont.h"
#include "hgeparticle.h"
#include "managers/audio_manager.h"
#include "support/borrowed_share.h"

// Finds fonts and particle systems in plain maps, giving null for unknown ids. The objects
// themselves stay owned by the fixture and are handed out through Borrowed.
class TextLookup : public ControlLookup {
 public:
  std::map<std::string, hgeFont*> fonts;
  std::map<std::string, hgeParticleSystem*> particles;
  std::shared_ptr<hgeFont> GetFont(const std::string& id) override {
    const auto it = fonts.find(id);
    return it == fonts.end() ? nullptr : Borrowed(it->second);
  }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string& id) override {
    const auto it = particles.find(id);
    return it == particles.end() ? nullptr : Borrowed(it->second);
  }
};

class WidgetInputTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    engine.AddTexture("fonts/f.png", 256, 256);
    std::string description = "[HGEFONT]\nBitmap=f.png\n";
    const std::string ascii = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789*| ";
    int x = 0;
    // Each glyph is 6x10, placed left to right in rows of 240 px (40 glyphs) and then 10 px down.
    // For example, the 41st glyph, at x = 240, goes to (240 % 240, (240 / 240) * 10) = (0, 10).
    auto glyph = [&](unsigned code) {
      char line[64];
      std::snprintf(line, sizeof line, "Char=%X,%d,%d,6,10,0,0\n", code, x % 240, (x / 240) * 10);
      description += line;
      x += 6;
    };
    for (char c : ascii) glyph(static_cast<unsigned char>(c));
    for (unsigned code = 0x410; code <= 0x44F; ++code) glyph(code);
    for (unsigned code = 0xC0; code <= 0xFF; ++code) glyph(code);
    engine.AddFile("fonts/f.fnt", description);
    font = std::make_unique<hgeFont>("fonts/f.fnt");
    // The text lookup copies the base lookup's sprites and animations so that controls still find
    // them once text is installed in its place.
    text.sprites = lookup.sprites;
    text.animations = lookup.animations;
    text.fonts["f"] = font.get();
    hgeParticleSystemInfo info;
    info.nEmission = 10;
    info.fLifetime = -1.0f;
    particles = std::make_unique<hgeParticleSystem>(&info);
    text.particles["sparks"] = particles.get();
    SetLuaResourceLookup(&text);
    // The effects file holds only a comment line, so it lists no effect volumes.
    const std::string effects = ::testing::TempDir() + "widget_input_effects.ini";
    std::ofstream(effects) << "; no volumes\n";
    audio = std::make_unique<AudioManager>(::testing::TempDir(), ::testing::TempDir(), effects);
    GetProgramServices().audio = audio.get();
  }
  // The global lookup points at this fixture's text member, so it is unset before the base
  // teardown.
  void TearDown() override {
    SetLuaResourceLookup(nullptr);
    ControlTest::TearDown();
  }

  std::unique_ptr<hgeFont> font;
  std::unique_ptr<hgeParticleSystem> particles;
  TextLookup text;
  std::unique_ptr<AudioManager> audio;
  ScopedProgramServices installed;
};
