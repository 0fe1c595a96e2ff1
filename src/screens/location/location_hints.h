// Hints on a location: the hint particles fired at what the player can take
// next (or, when nothing can be taken, the rest event that says why), their
// emission time, the temperature plate's measure of how near the mouse is to
// something findable, and the four rest event names the location table
// gives with them.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>

#include "hgevector.h"
#include "items/interactive_item.h"

class DoorItem;
class HGE;
class LocationItems;
class Piece;
class UsableItem;
class hgeParticleSystem;

class LocationHints {
 public:
  struct RestEvents {
    std::string searchItem;
    std::string usableItem;
    std::string sublocation;
    std::string noItem;
  };

  explicit LocationHints(HGE* engine) : m_engine(engine) {}

  // From the location table's "hint_particles" table, on top of the stack;
  // a particle system it does not name keeps the one read before.
  void Read(lua_State* L);

  // One free piece (at random), else a closed usable item or a door the
  // player can open, blinks and gets the hint effect; else a rest event
  // tells whether pieces are locked, items wait for keys, or nothing is left.
  void ShowHint(const LocationItems& items);
  // Fire the hint effect at one item; true when something fired.
  bool ShowHintOnPiece(Piece* piece);
  bool ShowHintOnUsableItem(UsableItem* item);
  bool ShowHintOnDoorItem(DoorItem* item);
  // 1 at the nearest findable thing (within min_radius), falling to -1 at
  // max_radius; 0 with nothing findable on the location.
  float GetTemperature(const LocationItems& items, const std::string& screenId) const;

  // A frame: the emission time runs down, then the particles die out.
  void Update(float dt);
  // Steps of `step` until the particles emit no more, at most maxSteps.
  void Finish(float step, int maxSteps);
  void Render();

  const RestEvents& Events() const { return m_events; }
  hgeParticleSystem* GetHintParticles() const { return m_particles.get(); }
  const std::string& GetHintParticlesMagic() const { return m_magic; }
  float GetHintEmissionTimeLeft() const { return m_emissionTimeLeft; }
  float GetTimeEmission() const { return m_timeEmission; }
  int GetHintEmission() const { return m_emission; }

 private:
  // The three kinds of hint, in turn; each true when it hinted, and counts
  // what it found locked (pieces behind closed usable items) or waiting (for
  // a key) for the rest event.
  bool HintFreePiece(const LocationItems& items, int* locked);
  bool HintUsableItem(const LocationItems& items, const InteractiveItem::List& inventory,
                      int* waiting);
  bool HintDoor(const LocationItems& items, const InteractiveItem::List& inventory, int* waiting);
  // Fires the particle system at the point; false without one.
  bool FireParticles(const hgeVector& point);

  HGE* m_engine;
  std::shared_ptr<hgeParticleSystem> m_particles;
  std::shared_ptr<const hgeParticleSystem> m_particlesSource;
  std::string m_magic;
  float m_emissionTimeLeft = 0.0f;
  float m_timeEmission = 2.0f;
  int m_emission = 0;
  RestEvents m_events;
};
