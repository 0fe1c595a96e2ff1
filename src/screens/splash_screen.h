// The first screen: runs the steps of the splash table one after another,
// then builds the main screen and changes to the first screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ascreen.h"
#include "screens/splash_items.h"

class SplashScreen : public AScreen {
 public:
  // The table named tableName in luaFile is both the step array and the
  // screen's own table.
  SplashScreen(HGE* engine, const std::string& luaFile, const std::string& tableName,
               const std::string& firstScreenId);
  ~SplashScreen() override;

  bool Update(float dt) override;
  void Render() override;
  bool FreeResources(float dt) override;
  // Asks the running step to skip; never handled, so the base warns.
  bool OnControlActivated(int id) override;

  std::size_t GetStepCount() const { return m_steps.size(); }
  ISplashItem* GetFrontStep() const { return m_steps.empty() ? nullptr : m_steps.front().get(); }
  // Step i of those left (0 the running one), null past the end.
  ISplashItem* GetStep(std::size_t i) const { return i < m_steps.size() ? m_steps[i].get() : nullptr; }

 private:
  void LoadSteps(lua_State* L, const std::string& tableName);
  std::shared_ptr<ISplashItem> MakeStep(lua_State* L, const std::string& kind);
  void Finish();

  bool m_stepDone = false;
  bool m_finished = false;
  std::vector<std::shared_ptr<ISplashItem>> m_steps;
  std::string m_firstScreenId;
};
