// The item-search sub-game: field objects opened with evidence panel items.
// The player picks an entry up from the panel (control 13) and uses it on the
// field (control 10); the sub-game is finished once all its objects are open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/evidence_item.h"
#include "items/usable_item.h"
#include "screens/minigame/mini_game_screen.h"

class MiniGameScreen::SubGameItemsSearch : public MiniGameScreen::SubGame {
 public:
  static constexpr int kFieldControl = 10;
  static constexpr int kPanelControl = 13;

  explicit SubGameItemsSearch(MiniGameScreen* owner);
  ~SubGameItemsSearch() override;

  int GetKind() const override { return 0; }
  void Load(lua_State* L, const std::string& screenId) override;
  bool FreeResources(float dt) override;
  bool LoadResources(float dt) override;
  bool OnEvent(int controlId, float x, float y) override;
  void RenderLayer(const std::string& layer) override;
  void Update(float dt, bool paused) override;
  // Draws the object under the mouse (with its highlight); the drawing pass
  // calls it after the other field objects.
  void OnPointer(float x, float y) override;
  void RestoreState() override;
  bool IsAppeared() override;
  int GetHeldIndex() const override { return m_heldIndex; }
  void Appear() override;
  void Reload() override;
  void Complete() override;
  bool IsFinished() override;
  void SetStateValue(const std::string& key, float value) override;

  const std::vector<std::shared_ptr<UsableItem>>& GetFieldObjects() const { return m_objects; }
  // Panel entries of sub-game 0 belong to every item search.
  bool Owns(const EvidenceItem& item) const;

 private:
  // The first field object of this sub-game (in field order) that takes a
  // click at (x, y), else null.
  UsableItem* PointedObject(float x, float y) const;
  // The object's panel entry when it belongs to this sub-game, else null.
  std::shared_ptr<EvidenceItem> OwnPanelItem(const UsableItem& object) const;
  bool ClickField(float x, float y);
  bool ClickPanel(float x, float y);
  // The held entry goes home and the hand is emptied.
  static void SendHeldHome();

  int m_heldIndex = -1;
  std::vector<std::shared_ptr<UsableItem>> m_objects;
  bool m_finishedCached = false;
  bool m_appearing = false;
};
