// The collectable twin of a panel entry on a location. It waits hidden and
// inert until the location activates it with OnClick(-1, -1, true), then
// flies from its place toward its entry, fills the entry and records itself.
// Players never click it.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>

#include "hgesprite.h"
#include "hgevector.h"
#include "items/item.h"
#include "items/item_records.h"
#include "particles/magic/magic_particles.h"

// Class-wide settings of one twin kind.
struct PanelTwinCommonData {
  std::string particleSystem;
  std::string clickEffect;
  std::string finishMovingEffect;
  float itemMovingSpeed = 400.0f;
  std::string finishMovingEventName;
};

// Reads a twin kind's table on top of the stack (kept); an empty
// "particle_system" throws `missingParticles`.
PanelTwinCommonData ReadPanelTwinCommonData(lua_State* L, const char* sourceFile,
                                            const char* missingParticles);

class PanelItemOnLocation : public ItemEntity {
 public:
  enum : int { kWaiting = 0, kFlying = 1, kLanded = 2, kDone = 3 };
  // Where the flight time is measured to.
  static const hgeVector kPanelDirection;

  // The class-wide settings of its kind the twin was built with.
  const PanelTwinCommonData& Common() const { return *m_common; }
  const std::string& GetLinkedId() const override { return m_linkedId; }
  // The flight starts here; the constructor's position until set.
  void SetFlightStart(const hgeVector& start) { m_startPosition = start; }
  const hgeVector& GetFlightStart() const { return m_startPosition; }
  void SetUsableItemId(const std::string& id) { m_usableItemId = id; }
  const std::string& GetUsableItemId() const { return m_usableItemId; }
  float GetEndScale() const { return m_endScale; }
  const MagicParticles& GetParticles() const { return m_particles; }
  // Drops the landing burst, so the next update finishes the twin.
  void ResetParticles() { m_particles.Reset(); }

  bool Update(float dt) override;
  void Render() override;
  bool HitTest(float x, float y) override;
  bool OnClick(float x, float y, int key) override;

 protected:
  // Without a cut sprite the full sprite is shown rotated (radians) and at the
  // start scale; throws, naming the twin, without a full sprite.
  PanelItemOnLocation(const char* sourceFile, const char* kindName,
                      std::shared_ptr<const PanelTwinCommonData> common, const std::string& id,
                      const std::string& linkedId, const hgeVector& position,
                      std::shared_ptr<hgeSprite> fullSprite, const hgeSprite* cutSprite,
                      float startScale,
                      float endScale, float rotation, int layer);
  // The linked entry's position and the size of its picture; false when the
  // entry does not exist.
  virtual bool FindTarget(hgeVector* position, hgeVector* size) const = 0;
  // On arrival: records the twin, fills its entry (when it exists).
  virtual void Arrive() = 0;
  // Tells the location the twin is done.
  virtual void NotifyDone() = 0;

  // FindTarget for a twin of an Entry panel kind.
  template <class Entry>
  bool FindEntryTarget(hgeVector* position, hgeVector* size) const {
    const std::shared_ptr<Entry> entry = Entry::FindById(GetLinkedId());
    if (!entry) return false;
    *position = entry->GetPosition();
    if (hgeSprite* sprite = entry->GetSprite())
      *size = hgeVector(sprite->GetWidth(), sprite->GetHeight());
    return true;
  }

  // Arrive for a twin of an Entry panel kind: the twin recorded under
  // twinCategory, its entry found and recorded under entryCategory. An entry
  // the player has already used up (on another screen, before its twin here
  // was collected) stays used: found again, it would undo what it opened.
  template <class Entry>
  void FillEntry(const char* twinCategory, const char* entryCategory) {
    SaveItemRecord(twinCategory, GetId(), "");
    const std::shared_ptr<Entry> entry = Entry::FindById(GetLinkedId());
    if (entry && entry->GetItemState() != Entry::kDeleted) {
      entry->SetState(Entry::kFounded);
      SaveItemRecord(entryCategory, entry->GetId(), "founded");
    }
  }

 private:
  void Land();
  void Finish();

  std::shared_ptr<const PanelTwinCommonData> m_common;
  std::string m_linkedId;
  std::shared_ptr<hgeSprite> m_fullSprite;
  float m_startScale;
  float m_endScale;
  float m_rotation;
  MagicParticles m_particles;
  float m_flightTime = 0.0f;
  float m_elapsed = 0.0f;
  hgeVector m_startPosition;
  std::string m_usableItemId;
};
