/*
 * Plays one entity as a location post-effect. LoadParams hands the whole table to the entity
 * instead of loading the base class's key list. Update reports the effect finished once the
 * entity's animation stops, and OnClick never takes a click.
 */
#include "screens/location/fun_box_effect.h"

#include "entities/animation_ex.h"
#include "hgeanim.h"

FunBoxEffect::FunBoxEffect(const std::string& screenId)
    : ALocationPostEffect(FunBoxEffectKeys()), m_screenId(screenId) {}

void FunBoxEffect::LoadParams(lua_State* L) { m_entity.LoadFromLuaTable(L, m_screenId); }

bool FunBoxEffect::Update(float dt) {
  m_entity.Update(dt);
  // A plain animation is checked before an extended one.
  if (hgeAnimation* animation = m_entity.GetAnimation()) return !animation->IsPlaying();
  if (AnimationEx* animation = m_entity.GetAnimationEx()) return !animation->IsPlaying();
  return false;
}

void FunBoxEffect::Render() { m_entity.Render(); }

bool FunBoxEffect::OnClick(bool, const hgeVector&) { return false; }
