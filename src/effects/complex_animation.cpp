/*
 * Loads a screen's complex animation from a Lua table and then steps its stages over time.
 * LoadFromLuaTable reads the animations, registers each select event with the player and asks the
 * script which animation to select. Select and Start only mark an animation as selected; Reset
 * starts its clock and fires whatever is already due. Update then fires the current stage's
 * callback once its start time has passed, and after the last stage it selects the successor,
 * which waits for the next Reset. A generation counter lets Update notice that a callback
 * reselected or reset.
 */
#include "effects/complex_animation.h"

#include <lua.hpp>

#include <memory>

#include "core/debug.h"
#include "core/program_services.h"
#include "framework/ascreen.h"
#include "lua/lua_call.h"
#include "lua/lua_table_order.h"
#include "lua/lua_table_readers.h"
#include "core/player.h"

namespace {

const char* const kComplexAnimationFile = "src\\effects\\complex_animation.cpp";
// Stands in for a missing next_animation, so that finishing such an animation ends the time line
// instead of searching for an empty name.
const char* const kNoNextAnimation = "no_next_animation_id";

}  // namespace

ComplexAnimation::ComplexAnimation() = default;

ComplexAnimation::~ComplexAnimation() { Unregister(); }

void ComplexAnimation::Unregister() {
  Player* player = Player::Get();
  if (!player) return;
  for (const Animation& animation : m_animations)
    if (!animation.selectEvent.empty()) player->RemoveListener(animation.selectEvent, this);
}

void ComplexAnimation::LoadFromLuaTable(lua_State* L, IScreen* screen) {
  m_screenId = screen ? screen->GetId() : std::string();
  // Null for other screen types; IsListening then stays true.
  m_screen = dynamic_cast<const AScreen*>(screen);
  const int top = lua_gettop(L);
  try {
    Load(L);
  } catch (const std::exception&) {  // a Lua error keeps its message on top
    lua_settop(L, top);
    throw;
  }

  // A second load must not leave two registrations behind.
  Unregister();
  if (Player* player = Player::Get())
    for (const Animation& animation : m_animations)
      if (!animation.selectEvent.empty()) player->AddListener(animation.selectEvent, this);

  if (m_animations.empty()) return;
  const char* choice = nullptr;
  // Passes the screen and animation ids and receives one string. The name is copied before the
  // pop, since the popped Lua string may be collected.
  call_va(L, "GetScreenAnimation", "ss>s", m_screenId, m_id, &choice);
  const std::string name = choice ? choice : "";
  lua_pop(L, 1);
  Select(name);
}

void ComplexAnimation::Load(lua_State* L) {
  m_id = lua_get_string(L, "id", "");
  const std::string where = m_screenId.empty() ? std::string() : " on screen " + m_screenId;
  m_animations.clear();
  // Pushed whatever its type and popped at the end, so the stack balances when animations is
  // absent.
  lua_getfield(L, -1, "animations");
  if (lua_istable(L, -1)) {
    int i = 0;
    lua_for_each_value_in_order(L, -1, [&] {
      ++i;
      if (!lua_istable(L, -1))
        throw crush_exception(kComplexAnimationFile, __LINE__,
                              "animation " + std::to_string(i) + " of complex animation '" +
                                  m_id + "' is not a table.");
      Animation animation;
      animation.name = lua_get_string(L, "id", "");
      animation.nextAnimation = lua_get_string(L, "next_animation", "");
      if (animation.nextAnimation.empty()) animation.nextAnimation = kNoNextAnimation;
      animation.selectEvent = lua_get_string(L, "select_event", "");
      lua_getfield(L, -1, "stages");
      if (lua_istable(L, -1)) {
        int j = 0;
        lua_for_each_value_in_order(L, -1, [&] {
          ++j;
          if (!lua_istable(L, -1))
            throw crush_exception(kComplexAnimationFile, __LINE__,
                                  "stage " + std::to_string(j) + " of animation '" +
                                      animation.name + "' in complex animation '" + m_id +
                                      "' is not a table.");
          Stage stage;
          stage.startTime = lua_get_number_field(L, "start_time", 0.0f);
          const std::string owner = "stage " + std::to_string(j) + " of animation " +
                                    animation.name + " in complex animation " + m_id + where;
          stage.callback = {lua_get_string(L, "callback", ""), TableFieldOrigin("callback", owner)};
          animation.stages.push_back(stage);
        });
      }
      lua_pop(L, 1);
      m_animations.push_back(std::move(animation));
    });
  }
  lua_pop(L, 1);
}

void ComplexAnimation::TellScript(const std::string& animationName) {
  call_va("SetScreenAnimation", "sss", m_screenId, m_id, animationName);
}

void ComplexAnimation::Select(const std::string& name) {
  ++m_generation;
  if (name == kNoNextAnimation) {
    m_state = kIdle;
    TellScript(name);
    return;
  }
  if (name.empty() && !m_animations.empty()) {
    Start(0);
    return;
  }
  for (std::size_t i = 0; i < m_animations.size(); ++i) {
    if (m_animations[i].name == name || m_animations[i].selectEvent == name) {
      Start(static_cast<int>(i));
      return;
    }
  }
  throw crush_exception(kComplexAnimationFile, 180, "can't find complex animation by id '" + name + "'");
}

// Leaves the state selected with the clock at zero; stages start firing only after Reset.
void ComplexAnimation::Start(int index) {
  m_animationIndex = index;
  m_stageIndex = 0;
  m_time = 0.0f;
  m_state = kSelected;
  m_started = true;
  TellScript(m_animations[static_cast<std::size_t>(index)].name);
}

void ComplexAnimation::Reset() {
  if (m_animations.empty() || m_state == kIdle) return;
  ++m_generation;
  // Clears the fired flags of every animation, and Update(0) then fires at once any stage whose
  // start time is 0.
  for (Animation& animation : m_animations)
    for (Stage& stage : animation.stages) stage.fired = false;
  m_time = 0.0f;
  m_state = kRunning;
  Update(0.0f);
}

// Start times count from Reset, not from the previous stage. Example: with stages at 0 and 1.5,
// the first fires at Reset and the second once the summed dt reaches 1.5, e.g. after Update(1.0)
// and Update(0.6); that last stage then selects the successor.
void ComplexAnimation::Update(float dt) {
  if (m_state != kRunning) return;
  m_time += dt;
  Animation& animation = m_animations[static_cast<std::size_t>(m_animationIndex)];
  // An animation without stages has nothing to wait for.
  if (animation.stages.empty()) {
    Select(animation.nextAnimation);
    return;
  }
  Stage& stage = animation.stages[static_cast<std::size_t>(m_stageIndex)];
  if (m_time < stage.startTime || stage.fired) return;
  stage.fired = true;
  const bool last = static_cast<std::size_t>(m_stageIndex) + 1 == animation.stages.size();
  // The callback may reset or reselect: keep copies, and go on only when it
  // left the time line alone.
  const std::string name = animation.name;
  const std::string next = animation.nextAnimation;
  const ScriptCallback callback = stage.callback;
  const unsigned generation = m_generation;
  if (!callback.empty()) call_callback(callback, "s", name);
  // A callback that selected or reset has bumped the generation, so the stage index and successor
  // of the old time line must not be applied.
  if (generation != m_generation) return;
  if (last)
    Select(next);
  else
    ++m_stageIndex;
}

void ComplexAnimation::OnEvent(const Event& event) { Select(event.GetName()); }

bool ComplexAnimation::IsListening() const { return !m_screen || !m_screen->IsReleased(); }

std::string ComplexAnimation::GetCurrentAnimationName() const {
  if (!m_started) return std::string();
  return m_animations[static_cast<std::size_t>(m_animationIndex)].name;
}

// An error in LoadFromLuaTable propagates out of the maker. The shared pointer then destroys the
// animation, and its destructor removes any listeners already added.
void InstallComplexAnimations() {
  GetProgramServices().screens.makeComplexAnimation = [](lua_State* L, IScreen* screen) {
    auto animation = std::make_shared<ComplexAnimation>();
    animation->LoadFromLuaTable(L, screen);
    return std::shared_ptr<IScreenComplexAnimation>(animation);
  };
}
