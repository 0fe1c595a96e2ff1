/*
 * Keeps the game time in file-local state; Update adds dt only while neither stopped nor paused,
 * so frames spent stopped or paused are never counted.
 */
#include "framework/game_clock.h"

namespace {

bool g_stopped = false;
bool g_paused = false;
float g_time = 0.0f;

}  // namespace

void GameClock::SetStopped(bool stopped) { g_stopped = stopped; }
void GameClock::SetPaused(bool paused) { g_paused = paused; }
bool GameClock::IsStopped() { return g_stopped; }
bool GameClock::IsPaused() { return g_paused; }
bool GameClock::IsRunning() { return !g_stopped && !g_paused; }
float GameClock::GetTime() { return g_time; }

void GameClock::Update(float dt) {
  if (IsRunning()) g_time += dt;
}
