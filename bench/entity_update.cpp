// An entity holder's update of 1,000, 4,000 and 16,000 entities, each with a
// sprite and no transforms, against the floor of the same entities updated
// by a plain loop over the list: what the walk that copes with handlers that
// change the list costs on top, the copy's share counts mostly (goal at most
// 3x, the same at every count: a walk that looked each entity up in the
// whole list grew with the count, 100x to 650x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "entities/entity.h"
#include "hgesprite.h"
#include "managers/entity_manager.h"
#include "ratio_reporter.h"
#include "support/null_engine.h"
#include "thread_clock.h"

namespace {

using Clock = ThreadClock;

class PictureEngine : public NullEngine {
 public:
  int Texture_GetWidth(HTEXTURE, bool) override { return 32; }
  int Texture_GetHeight(HTEXTURE, bool) override { return 32; }
};

double FloorUsPerUpdate(const std::vector<std::shared_ptr<Entity>>& entities, int updates) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < updates; ++i) {
    for (const std::shared_ptr<Entity>& entity : entities) entity->Update(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / updates;
}

void BM_EntityManagerUpdate(benchmark::State& state) {
  PictureEngine engine;
  hgeInstall(&engine);
  {
    hgeSprite sprite(1, 0, 0, 32, 32);
    const int count = static_cast<int>(state.range(0));
    EntityManager manager;
    std::vector<std::shared_ptr<Entity>> entities;
    for (int i = 0; i < count; ++i) {
      auto entity = std::make_shared<Entity>();
      entity->SetSprite(&sprite);
      entity->SetPosition(static_cast<float>(i % 1000), static_cast<float>(i / 1000));
      entities.push_back(entity);
      manager.AddEntity(entity);
    }
    const int floorUpdates = 16'000'000 / count;
    const double floor = FloorUsPerUpdate(entities, floorUpdates);

    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
      manager.Update(1.0f / 60.0f);
      benchmark::ClobberMemory();
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["update_us"] = us;
    state.counters["floor_us"] = floor;
    state.counters["x_floor"] = us / floor;
  }
  hgeInstall(nullptr);
}

BENCHMARK(BM_EntityManagerUpdate)->Arg(1000)->Arg(4000)->Arg(16000);

}  // namespace

int main(int argc, char** argv) {
  return RunWithCounterRatios(
      argc, argv,
      {"BM_EntityManagerUpdate/1000", "BM_EntityManagerUpdate/4000",
       "BM_EntityManagerUpdate/16000"},
      {{"x_floor", "update / a plain loop over the same entities", "goal at most 3x at every count"}});
}
