// A running Lua state on the bridge's first test script, with an engine whose
// ini answers what a test sets.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/debug.h"
#include "lua/lua_support.h"
#include "script/script_runtime.h"
#include "support/null_engine.h"
#include "support/crush_text.h"

class IniEngine : public NullEngine {
 public:
  std::map<std::string, std::string> ini;  // "section/key" -> value

  std::string Ini_GetString(const char* section, const char* name, const char* def) override {
    const auto it = ini.find(std::string(section) + "/" + name);
    return it == ini.end() ? std::string(def) : it->second;
  }
};

inline std::string TestScript(const std::string& name) {
  return std::string(HARROWMERE_TEST_DATA_DIR) + "/lua/" + name;
}

class LuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hgeInstall(&m_engine);
    m_engine.ini["lua/path_to_first_lua_file"] = TestScript("first.lua");
    script.Open();
    L = script.L();
    lua_settop(L, 0);  // the first chunk's results
  }
  void TearDown() override {
    script.Close();
    hgeInstall(nullptr);
  }

  // Runs Lua code; a failure fails the test with Lua's message.
  void Run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
  // Pushes the value of a Lua expression.
  void Push(const std::string& expression) {
    ASSERT_EQ(luaL_loadstring(L, ("return " + expression).c_str()), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  }

  IniEngine m_engine;
  lua_State* L = nullptr;
  ScriptRuntime script;
};

