// LoadDefaultCursor over sys_cursor.lua in a scratch working folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/debug.h"
#include "hgeanim.h"
#include "lua/lua_support.h"
#include "managers/cursor_manager.h"
#include "core/program_services.h"
#include "core/screen_services.h"
#include "script/script_runtime.h"
#include "support/fake_engine.h"
#include "support/scratch_folder.h"

namespace {

// Each test runs with a scratch folder as the working directory, so LoadDefaultCursor finds
// assets/data/scripts/system/sys_cursor.lua there; TearDown restores the old directory.
class DefaultCursorTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    // getcwd with a null buffer allocates the string, so it is copied and then freed.
    char* cwd = getcwd(nullptr, 0);
    m_oldDir = cwd;
    free(cwd);
    // The runtime opens from the first lua file named in the ini, so the key must be set before
    // Open; the stack is emptied so the later lua_gettop checks start at zero.
    engine.SetIni("lua", "path_to_first_lua_file", folder.Write("first.lua", "x = 1\n"));
    script.Open();
    lua_settop(script.L(), 0);
    ASSERT_EQ(chdir(folder.Path("").c_str()), 0);
    engine.AddTexture("cursor.png", 96, 32);
  }
  void TearDown() override {
    script.Close();
    EXPECT_EQ(chdir(m_oldDir.c_str()), 0);
  }
  void WriteScript(const std::string& text) {
    folder.Write("assets/data/scripts/system/sys_cursor.lua", text);
  }
  // Returns the thrown text, or a marker when nothing is thrown, so a case that should fail fails
  // its find instead of passing silently.
  std::string Error() {
    try {
      LoadDefaultCursor(script.L());
    } catch (const crush_exception& e) {
      return e.text();
    }
    return "<none>";
  }

  ScratchFolder folder;
  ScriptRuntime script;
  std::string m_oldDir;
};

}  // namespace

TEST_F(DefaultCursorTest, TheScriptTableDescribesTheAnimation) {
  WriteScript(
      "function LoadSystemCursor()\n"
      "  return { texture_path = 'cursor.png', frames = 3, fps = 12, width = 32, height = 32,\n"
      "           offset_x = 4, offset_y = 6, time = -1 }\n"
      "end\n");
  const auto cursor = LoadDefaultCursor(script.L());
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->GetId(), "default");
  EXPECT_FLOAT_EQ(cursor->GetTime(), -1.0f);
  hgeAnimation* anim = cursor->GetAnimation();
  EXPECT_EQ(anim->GetFrames(), 3);
  // The mode is FWD, PINGPONG and NOLOOP together, and the hot spot comes from offset_x and
  // offset_y.
  EXPECT_EQ(anim->GetMode(), HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_NOLOOP);
  float x = 0, y = 0;
  anim->GetHotSpot(&x, &y);
  EXPECT_FLOAT_EQ(x, 4);
  EXPECT_FLOAT_EQ(y, 6);
  // Loading leaves the Lua stack as it found it, empty.
  EXPECT_EQ(lua_gettop(script.L()), 0);

  // The program's manager starts on it; once installed it serves the screens.
  const std::unique_ptr<CursorManager> manager = MakeCursorManager(script.L());
  EXPECT_EQ(manager->GetCurrent()->GetId(), "default");
  manager->Add(std::make_shared<Helpers::Cursor>(
      "hand", std::make_unique<hgeAnimation>(anim->GetTexture(), 1, 1.0f, 0.0f, 0.0f, 8.0f, 8.0f),
      -1.0f));
  CursorsForScreens().Select("hand");  // none installed: nothing happens
  EXPECT_EQ(manager->GetCurrent()->GetId(), "default");
  // The scope restores the program services when the test ends, so the manager pointer set next
  // does not stay installed past the test.
  const ScopedProgramServices installed;
  GetProgramServices().cursors = manager.get();
  CursorsForScreens().Select("hand");
  EXPECT_EQ(manager->GetCurrent()->GetId(), "hand");
}

TEST_F(DefaultCursorTest, FailuresStopWithTheirMessages) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"x = ", "sys_cursor.lua"},
      {"y = 1", "Can't find global function for loading system cursor: 'LoadSystemCursor'."},
      {"function LoadSystemCursor() return 5 end",
       "global function for loading system cursor: 'LoadSystemCursor' should return table."},
      {"function LoadSystemCursor() return { texture_path = 'none.png', frames = 1,"
       " width = 8, height = 8 } end",
       "Can't load texture for system cursor. Check this path: 'none.png'."},
      // The defaults: no frames and no size.
      {"function LoadSystemCursor() return { texture_path = 'cursor.png' } end",
       "Can't create default cursor."},
      {"function LoadSystemCursor() return { texture_path = 'cursor.png', frames = 2,"
       " width = 16, height = 0 } end",
       "Can't create default cursor."},
  };
  for (const Case& c : cases) {
    WriteScript(c.script);
    // Error() is called a second time only to print the text when the find fails.
    EXPECT_NE(Error().find(c.message), std::string::npos) << c.script << "\n" << Error();
    EXPECT_EQ(lua_gettop(script.L()), 0) << c.script;
  }
  // Every failing case leaves no texture loaded, including those that found cursor.png.
  EXPECT_EQ(engine.LiveTextures(), 0);
}
