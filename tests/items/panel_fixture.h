// The two inventory panels on a stub location: a 64 x 32 panel picture
// ("pic") and a 32 x 32 picture carried on the mouse ("mouse"), save records
// the test sets per category (records and sounds are read as news since the
// last look), a cursor manager and a sound manager whose
// every play shows in the engine log (no sound resources are loaded).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/program_services.h"
#include "items/evidence_item.h"
#include "items/evidence_item_on_location.h"
#include "items/held_item.h"
#include "items/interactive_item.h"
#include "items/interactive_item_on_location.h"
#include "items/item_fixture.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "support/scratch_folder.h"

class PanelTest : public ItemTest {
 protected:
  PanelTest() {
    mouseSprite = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, 32.0f, 32.0f);
    lookup.sprites["mouse"] = mouseSprite.get();
    Run(R"(
      records = {}
      function IsObjectIdPrecentInUserData(screen, category, id)
        local kept = records[category]
        if kept and kept[id] then return 1, kept[id] end
        return 0, ""
      end
    )");
    audio = std::make_unique<AudioManager>("ambient/", "env/",
                                           folder.Write("effects.ini", "; none\n"));
    GetProgramServices().audio = audio.get();
    cursors = std::make_unique<CursorManager>();
    GetProgramServices().cursors = cursors.get();
    for (const char* name : {"KEY_LANDED", "CLUE_LANDED", "CASUAL_CLICKED"})
      player->AddListener(name, &events);
  }
  ~PanelTest() override {
    InteractiveItem::Reset();
    EvidenceItem::Reset();
    InteractiveItemOnLocation::ResetCommonData();
    EvidenceItemOnLocation::ResetCommonData();
  }

  // The save records and script notes since the last call.
  std::vector<std::string> Log() {
    std::vector<std::string> result = ItemTest::Log();
    Run("log = {}");
    return result;
  }

  // The names of the sounds played since the last call.
  std::vector<std::string> Sounds() {
    static const std::string mark = "not found sound(PlayEffect): ";
    std::vector<std::string> names;
    for (std::size_t i = m_logSeen; i < engine.log.size(); ++i) {
      const std::size_t at = engine.log[i].find(mark);
      if (at == std::string::npos) continue;
      std::string name = engine.log[i].substr(at + mark.size());
      name.erase(0, name.find_first_not_of(' '));
      names.push_back(name);
    }
    m_logSeen = engine.log.size();
    return names;
  }

  static std::string Entry(const std::string& id, const std::string& extra = "") {
    return "{ id = '" + id +
           "', contur_sprite = 'pic', founded_sprite = 'pic', with_mouse_sprite = 'mouse', "
           "good_click_eff = 'used_" + id + "', finish_moving_eff = 'settle_" + id + "'" + extra +
           " }";
  }

  static std::string Entries(const std::vector<std::string>& ids) {
    std::string table = "{ ";
    for (const std::string& id : ids) table += Entry(id) + ", ";
    return table + "}";
  }

  void InitInteractive(const std::string& extra = "") {
    PushTable(
        "{ position_columns_pairs = { {853, 220}, {928, 220} }, back_sprite = 'pic', "
        "select_click_effect = 'pick', speed_move_to_panel = 320" +
        extra + " }");
    InteractiveItem::InitStaticResources(L);
    lua_pop(L, 1);
  }
  void InitEvidence() {
    PushTable(
        "{ position_columns_pairs = { {20, 600}, {90, 600} }, hilight_sprite = 'pic', "
        "select_click_effect = 'pick_clue' }");
    EvidenceItem::InitStaticResources(L);
    lua_pop(L, 1);
  }
  // The loaders read the array as their first argument, as the script
  // functions pass it.
  void LoadInteractive(const std::string& table) {
    lua_settop(L, 0);
    PushTable(table);
    InteractiveItem::LoadItems(L);
    lua_settop(L, 0);
  }
  void LoadEvidence(const std::string& table) {
    lua_settop(L, 0);
    PushTable(table);
    EvidenceItem::LoadItems(L);
    lua_settop(L, 0);
  }

  std::vector<std::string> InteractiveOrder() {
    std::vector<std::string> ids;
    for (const auto& item : InteractiveItem::GetItems()) ids.push_back(item->GetId());
    return ids;
  }

  std::string Held() { return HeldItem::Type() + "/" + HeldItem::Id(); }

  // Where the picture's top-left corner is drawn (no rotation).
  static hgeVector TopLeft(const Entity& entity) {
    return entity.GetPosition() - entity.GetHotSpot() * entity.GetScaleX();
  }

  ScratchFolder folder;
  std::unique_ptr<hgeSprite> mouseSprite;
  std::unique_ptr<AudioManager> audio;
  std::unique_ptr<CursorManager> cursors;
  ScopedProgramServices installed;

 private:
  std::size_t m_logSeen = 0;
};
