// The photo effect: a particle burst, then a full-screen flash that fades
// while photos of a few search items still to be found float over them; a
// click on a photo takes its item's first piece.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/location/alocation_effect.h"
#include "hge_engine_ref.h"
#include "hgecolor.h"
#include "hgevector.h"
#include "particles/magic/magic_particles.h"

class LocationScreen;
class Piece;
class SearchItem;
class hgeSprite;

class PhotoLocationPostEffect : public ALocationPostEffect {
 public:
  enum : int { kStart = 0, kParticles = 1, kPhotos = 2, kFinished = 3 };

  struct Photo {
    std::string searchItemId;
    float scale;
    // Radians.
    float rotation;
    hgeVector hotSpot;
  };

  // The location owns its effects, so it is held weakly.
  explicit PhotoLocationPostEffect(const std::weak_ptr<LocationScreen>& location);

  bool Update(float dt) override;
  void Render() override;
  // Only presses count; the first photo (in list order) under the point
  // hands the click to its item's first piece and goes away.
  bool OnClick(bool down, const hgeVector& point) override;

  int GetPhase() const { return m_phase; }
  const std::vector<Photo>& GetPhotos() const { return m_photos; }
  const hgeColorRGB& GetFlashColor() const { return m_flashColor; }
  const hgeColorRGB& GetPhotoColor() const { return m_photoColor; }

 private:
  void Start();
  void ChoosePhotos(LocationScreen& location);
  void Fade(float dt);
  // The photo's search item and its first piece, when both are still there.
  Piece* PhotoPiece(const LocationScreen& location, const Photo& photo,
                    SearchItem** item) const;
  // Where a photo of that piece is drawn: the middle of the piece's picture.
  static hgeVector PhotoCentre(const Piece& piece);

  MagicParticles m_particles;
  float m_flashFadeLeft = 0.0f;
  float m_photoDelayLeft = 0.0f;
  float m_photoFadeLeft = 0.0f;
  hgeColorRGB m_flashColor;
  hgeColorRGB m_photoColor;
  int m_phase = kStart;
  std::shared_ptr<hgeSprite> m_flashSprite;
  hgeVector m_flashPosition;
  std::weak_ptr<LocationScreen> m_location;
  std::vector<Photo> m_photos;
  std::shared_ptr<hgeSprite> m_photoSprite;
  hgeEngineRef m_engine;
};
