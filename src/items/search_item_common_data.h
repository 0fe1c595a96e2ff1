// The class-wide settings of search items and their pieces
// (SearchItem::CommonData), apart so that pieces can hold them.
#pragma once

#include <memory>
#include <string>

#include "hgefont.h"
#include "hgerect.h"
#include "hgesprite.h"
#include "hgevector.h"
#include "lua/lua_function.h"

// Class-wide settings of search items and their pieces
// ("search_items_common_data").
struct SearchItemCommonData {
  std::string pieceParticles;
  std::string pieceEffectStart;
  std::string pieceEffectFinish;
  std::string pieceClickedEvent;
  hgeVector priceParticlesOffset{0.0f, 20.0f};

  std::string particles;
  std::shared_ptr<hgeSprite> backSprite;
  std::shared_ptr<hgeSprite> backSpriteInteractive;
  std::shared_ptr<hgeSprite> backSpriteEvidence;
  std::shared_ptr<hgeSprite> backSpriteStory;
  // Any of the plates above: most locations have none, and then an entry's
  // draw need not choose one.
  bool HasPlates() const {
    return backSprite || backSpriteInteractive || backSpriteEvidence || backSpriteStory;
  }
  float timeToShift = 0.5f;
  hgeRect onScreenPosition{225.0f, 655.0f, 570.0f, 95.0f};
  hgeVector textOffset{0.0f, 10.0f};
  hgeVector imageModeTextOffset{0.0f, 0.0f};
  // 0 left, 1 right, 2 centre.
  int captionAlignment = 0;
  float horizontalStep = 130.0f;
  float verticalStep = 30.0f;
  hgeVector freeSpace{0.0f, 0.0f};
  int renderCount = 6;
  // Shared fonts; null means the debug font.
  std::shared_ptr<hgeFont> captionFont;
  std::shared_ptr<hgeFont> captionFoundFont;
  // Empty: captions are not struck out.
  std::string strikeParticles;
  std::shared_ptr<hgeSprite> strikeLineSprite;
  float strikeLineWidth = 5.0f;
  float strikeLineMargin = 5.0f;
  int strikeParticleAlignment = 2;
  std::shared_ptr<LuaHandler> onFoundCallback;
};
