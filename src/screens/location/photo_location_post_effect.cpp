/*
 * Runs a photo effect on a location in phases driven by Update. The first update reads the script
 * parameters, loads the sprites, starts a particle emitter and plays a sound. Once the particles
 * end, up to a set count of findable search items are picked at random as photos, and then a flash
 * and the photos fade. Render draws the particles, or else the flash, each photo with its item's
 * own picture on top, and the marks. OnClick hit-tests the photos with the same centre, hot spot,
 * scale and rotation that Render uses, and passes a hit to the item's first piece.
 */
#include "screens/location/photo_location_post_effect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/common.h"
#include "core/debug.h"
#include "core/pixel_hit_test.h"
#include "core/program_services.h"
#include "hge.h"
#include "hgesprite.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "lua/lua_resource_lookup.h"
#include "managers/audio_manager.h"
#include "screens/location/location_screen.h"

namespace {

const char* const kPhotoLocationPostEffectFile = "src\\effects\\photo_location_post_effect";

// A sprite of the resource sets by name, or null.
std::shared_ptr<hgeSprite> ResourceSprite(const std::string& name) {
  // Gives null when no lookup is installed or the script gave no name. A lookup that throws also
  // gives null, so the caller raises its own error, which names the sprite.
  ILuaResourceLookup* lookup = GetLuaResourceLookup();
  if (!lookup || name.empty()) return nullptr;
  try {
    return lookup->GetSprite(name);
  } catch (...) {
    return nullptr;
  }
}

// What a missing sprite's error adds: the name the script gave.
std::string NoSprite(const std::string& name) { return " No sprite '" + name + "'."; }

// left / total while anything is left.
float FadeAlpha(float left, float total) { return left > 0.0f ? left / total : 0.0f; }

// Draws the sprite with another hot spot and colour, leaving it as it was.
void RenderCentredWithColor(hgeSprite* sprite, const hgeVector& at, std::uint32_t color,
                            float rotation, float scale) {
  // The corner colours are saved one by one, since a one-argument SetColor overwrites all four
  // corners.
  float hotX = 0.0f;
  float hotY = 0.0f;
  sprite->GetHotSpot(&hotX, &hotY);
  std::uint32_t colors[4];
  for (int i = 0; i < 4; ++i) colors[i] = sprite->GetColor(i);
  // A centred hot spot makes RenderEx rotate and scale the picture about the same point the photo
  // is drawn around.
  sprite->SetHotSpot(sprite->GetWidth() * 0.5f, sprite->GetHeight() * 0.5f);
  sprite->SetColor(color);
  sprite->RenderEx(at.x, at.y, rotation, scale, scale);
  sprite->SetHotSpot(hotX, hotY);
  for (int i = 0; i < 4; ++i) sprite->SetColor(colors[i], i);
}

}  // namespace

PhotoLocationPostEffect::PhotoLocationPostEffect(const std::weak_ptr<LocationScreen>& location)
    : ALocationPostEffect(PhotoEffectKeys()), m_location(location) {}

// Returns true only once the phase is past kPhotos, which Fade sets when the photos' alpha reaches
// zero. Every earlier frame returns false, including the one that runs Start.
bool PhotoLocationPostEffect::Update(float dt) {
  switch (m_phase) {
    case kStart:
      Start();
      return false;
    case kParticles: {
      // The emitter counts as ended when its update says so or its state reads zero. Until then
      // the effect stays in kParticles.
      const bool ended = m_particles.Update(dt) || m_particles.GetState() == 0;
      if (!ended) return false;
      m_phase = kPhotos;
      // With the location gone, no photos are chosen, but the fade still runs so the effect can
      // end.
      if (const std::shared_ptr<LocationScreen> location = m_location.lock())
        ChoosePhotos(*location);
      return false;
    }
    case kPhotos:
      Fade(dt);
      return false;
    default:
      return true;
  }
}

// Any missing parameter, emitter or sprite throws and leaves the phase at kStart.
void PhotoLocationPostEffect::Start() {
  const std::string emitter = GetStringParam("magic_particles");
  try {
    m_particles.Create(emitter, GetFloatParam("part_x"), GetFloatParam("part_y"), false, "");
  } catch (const crush_exception& error) {
    throw error.WithAddedText(" (magic_particles of the photo effect)");
  }
  // The flash and the photos start from the same script colour; Fade changes only the alpha of
  // each.
  m_flashColor = hgeColorRGB(StringToUInt(GetStringParam("color")));
  m_photoColor = m_flashColor;

  const std::string flashName = GetStringParam("full_screen_flash_spr");
  m_flashSprite = ResourceSprite(flashName);
  if (!m_flashSprite)
    throw crush_exception(kPhotoLocationPostEffectFile, 52,
                          "full_screen_flash_spr not set for photo effect." + NoSprite(flashName));
  m_flashPosition =
      hgeVector(GetFloatParam("full_screen_flash_spr_x"), GetFloatParam("full_screen_flash_spr_y"));
  // Checked before anything is heard: without it no photo could be drawn.
  const std::string photoName = GetStringParam("photo_sprite");
  m_photoSprite = ResourceSprite(photoName);
  if (!m_photoSprite)
    throw crush_exception(kPhotoLocationPostEffectFile, __LINE__,
                          "photo_sprite not set for photo effect." + NoSprite(photoName));

  // The flash and the photos fade over the same time, but the photos start only after their delay.
  // For example, time_to_fade 2 and a delay of 1 put the flash out at 2 s and the photos at 3 s.
  const float fadeTime = GetFloatParam("time_to_fade");
  m_flashFadeLeft = fadeTime;
  m_photoDelayLeft = GetFloatParam("time_to_fade_photos_delay");
  m_photoFadeLeft = fadeTime;
  m_phase = kParticles;

  const std::string sound = GetStringParam("sound");
  AudioManager* audio = GetProgramServices().audio;
  if (!sound.empty() && audio) audio->PlayEffect(sound, false);
  // Render and OnClick set each photo's own hot spot again before they draw or test.
  m_photoSprite->SetHotSpot(GetFloatParam("photo_hotspot_x"), GetFloatParam("photo_hotspot_y"));
}

void PhotoLocationPostEffect::ChoosePhotos(LocationScreen& location) {
  const auto& items = location.Items().SearchItems();
  // An item is findable while it is in play and its first piece can still be clicked.
  auto findable = [](const SearchItem& item) {
    const auto& pieces = item.GetPieces();
    return item.GetItemState() == SearchItem::kInPlay && !pieces.empty() &&
           pieces.front()->GetItemState() == Piece::kClickable;
  };
  std::vector<std::size_t> candidates;
  // Items whose id contains "no_photo" are never photographed.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (findable(*items[i]) && items[i]->GetId().find("no_photo") == std::string::npos)
      candidates.push_back(i);

  // Sattolo's shuffle: every entry leaves its place.
  for (std::size_t i = candidates.size(); i-- > 1;) {
    const int j = m_engine->Random_Int(0, static_cast<int>(i) - 1);
    std::swap(candidates[i], candidates[static_cast<std::size_t>(j)]);
  }

  // Rounded to the nearest whole count, and zero or less means no photos. When there are fewer
  // candidates than the count, all of them are taken.
  long left = std::lround(GetFloatParam("show_search_item_count"));
  if (left <= 0) return;
  const float scaleMin = GetFloatParam("scale_min");
  const float scaleMax = GetFloatParam("scale_max");
  // Script angles are in degrees and are kept in radians for RenderEx and the hit test.
  const float rotationMin = GetFloatParam("rotation_min") * kDegToRad;
  const float rotationMax = GetFloatParam("rotation_max") * kDegToRad;
  const hgeVector hotSpot(GetFloatParam("photo_hotspot_x"), GetFloatParam("photo_hotspot_y"));
  for (std::size_t index : candidates) {
    if (left == 0) break;
    const SearchItem& item = *items[index];
    if (!findable(item)) continue;
    Photo photo;
    photo.searchItemId = item.GetId();
    photo.scale = m_engine->Random_Float(scaleMin, scaleMax);
    photo.rotation = m_engine->Random_Float(rotationMin, rotationMax);
    photo.hotSpot = hotSpot;
    m_photos.push_back(photo);
    --left;
  }
}

// Both countdowns may go below zero, and FadeAlpha then gives an alpha of 0.
void PhotoLocationPostEffect::Fade(float dt) {
  const float fadeTime = GetFloatParam("time_to_fade");
  m_flashFadeLeft -= dt;
  // The photos stay opaque through their delay, then fade.
  if (m_photoDelayLeft > 0.0f)
    m_photoDelayLeft = std::max(0.0f, m_photoDelayLeft - dt);
  else
    m_photoFadeLeft -= dt;
  m_flashColor.a = FadeAlpha(m_flashFadeLeft, fadeTime);
  m_photoColor.a = FadeAlpha(m_photoFadeLeft, fadeTime);
  // The photos start counting no earlier than the flash, so they never finish before it. The
  // effect therefore ends with them.
  if (m_photoColor.a <= 0.0f) m_phase = kFinished;
  // Only the flash sprite's colour is set here; Render applies the photo colour to each photo.
  m_flashSprite->SetColor(m_flashColor.GetHWColor());
}

// Looks the item up by id on every call, so a photo whose item has left the list gives null and is
// skipped. The item pointer, when one is passed, is set only on success.
Piece* PhotoLocationPostEffect::PhotoPiece(const LocationScreen& location, const Photo& photo,
                                           SearchItem** item) const {
  for (const auto& candidate : location.Items().SearchItems()) {
    if (candidate->GetId() != photo.searchItemId) continue;
    if (candidate->GetPieces().empty()) return nullptr;
    if (item) *item = candidate.get();
    return candidate->GetPieces().front().get();
  }
  return nullptr;
}

// Adds half the sprite's size to the piece's position. For example, a 40x20 picture at (100, 50)
// gives (120, 60); without a sprite, the position itself is used.
hgeVector PhotoLocationPostEffect::PhotoCentre(const Piece& piece) {
  hgeVector centre = piece.GetPosition();
  if (hgeSprite* sprite = piece.GetSprite())
    centre = centre + hgeVector(sprite->GetWidth(), sprite->GetHeight()) * 0.5f;
  return centre;
}

// Draws nothing in kStart or kFinished.
void PhotoLocationPostEffect::Render() {
  if (m_phase == kParticles) {
    m_particles.Render();
    return;
  }
  if (m_phase != kPhotos) return;
  const std::shared_ptr<LocationScreen> location = m_location.lock();
  if (!location) return;

  // The drawing order sets the layers: the flash, then each photo frame, then the item's own
  // picture on it, then the marks.
  m_flashSprite->Render(m_flashPosition.x, m_flashPosition.y);
  const std::uint32_t photoColor = m_photoColor.GetHWColor();
  for (const Photo& photo : m_photos) {
    SearchItem* item = nullptr;
    Piece* piece = PhotoPiece(*location, photo, &item);
    if (!piece) continue;
    const hgeVector centre = PhotoCentre(*piece);
    m_photoSprite->SetHotSpot(photo.hotSpot.x, photo.hotSpot.y);
    m_photoSprite->SetColor(photoColor);
    m_photoSprite->RenderEx(centre.x, centre.y, photo.rotation, photo.scale, photo.scale);
    if (hgeSprite* own = item->GetSprite())
      RenderCentredWithColor(own, centre, photoColor, photo.rotation, photo.scale);
  }
  // The marks stay above the flash.
  for (const auto& mark : location->Items().Marks()) {
    const int state = mark->GetItemState();
    if (state == 2 || state == 3) mark->Render();
  }
}

bool PhotoLocationPostEffect::OnClick(bool down, const hgeVector& point) {
  if (!down || !m_photoSprite) return false;
  const std::shared_ptr<LocationScreen> location = m_location.lock();
  if (!location) return false;
  for (auto it = m_photos.begin(); it != m_photos.end(); ++it) {
    Piece* piece = PhotoPiece(*location, *it, nullptr);
    if (!piece) continue;
    const hgeVector centre = PhotoCentre(*piece);
    // The hot spot must match the one Render used, because the hit test measures from it.
    m_photoSprite->SetHotSpot(it->hotSpot.x, it->hotSpot.y);
    if (!TestPointOnSprite(point.x, point.y, m_photoSprite.get(), &centre, it->scale, it->rotation))
      continue;
    // The photo is erased before the piece's handler runs. The method returns at once, so the
    // invalidated iterator is never used again.
    m_photos.erase(it);
    return piece->OnClick(point.x, point.y, 1);
  }
  return false;
}
