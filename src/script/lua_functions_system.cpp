/*
 * Binds scripts to engine and window state: the game clock, the window title and mode, the log,
 * the clipboard, the locale, the desktop size and a random UUID. Most functions pass straight
 * through to the HGE engine from ScriptEngine() or to static AGameWindow and GameClock state. They
 * read arguments with the Arg helpers and return values through PushResults. LogLineOf builds the
 * text that lua_log hands to the engine log.
 */
#include "script/lua_functions_system.h"

#include <hge.h>

#include <cstdio>
#include <random>

#include "core/common.h"
#include "desktop_settings.h"
#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "framework/game_clock.h"
#include "controls/developer_mode_controls.h"
#include "script/script_conventions.h"
#include "script/script_interface_state.h"

namespace {

// Folds only ASCII A-Z; every other byte, including UTF-8 bytes above 127, comes back unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int lua_string_iequals(lua_State* L) {
  const std::string_view a = ArgStringView(L, 1, "string_iequals", __LINE__);
  const std::string_view b = ArgStringView(L, 2, "string_iequals", __LINE__);
  // Only A-Z fold; on UTF-8 a byte-wise fold gives the same answer as a
  // UTF-16 one, and no length limit applies.
  bool equal = a.size() == b.size();
  // Unequal lengths end the comparison before any byte is read, so "Ab" against "abc" is false at
  // once.
  for (std::size_t i = 0; equal && i < a.size(); ++i) equal = AsciiLower(a[i]) == AsciiLower(b[i]);
  return PushResults(L, equal);
}

int lua_get_build_settings(lua_State* L) {
  return PushResults(L, AGameWindow::IsCollectors(), AGameWindow::IsVorrin(),
                     AGameWindow::IsTrophies());
}

int lua_pause(lua_State* L) {
  GameClock::SetPaused(ArgBool(L, 1));
  return 0;
}

int lua_clock(lua_State* L) { return PushResults(L, GameClock::GetTime()); }

int lua_time(lua_State* L) {
  return PushResults(L, static_cast<double>(ScriptEngine().System_GetState(HGE_TIMEMS)));
}

// Always reports false.
int lua_is_debug(lua_State* L) { return PushResults(L, false); }

int lua_system_launch(lua_State* L) {
  const std::string target = ArgString(L, 1, "system_launch", __LINE__);
  ScriptEngine().System_Launch(target.c_str());
  return 0;
}

int lua_set_title(lua_State* L) {
  const std::string title = ArgString(L, 1, script_errors::kSetTitle, __LINE__);
  ScriptEngine().System_SetState(HGE_TITLE, title.c_str());
  return 0;
}

int lua_get_title(lua_State* L) { return PushResults(L, ScriptEngine().System_GetState(HGE_TITLE)); }

int lua_get_fps(lua_State* L) { return PushResults(L, ScriptEngine().Timer_GetFPS()); }

int lua_set_fullscreen(lua_State* L) {
  // The script passes "fullscreen" while the engine keeps "windowed", hence the negation here and
  // in lua_is_fullscreen.
  ScriptEngine().System_SetState(HGE_WINDOWED, !ArgBool(L, 1));
  return 0;
}

int lua_is_fullscreen(lua_State* L) {
  return PushResults(L, !ScriptEngine().System_GetState(HGE_WINDOWED));
}

std::string LogLineOf(lua_State* L) {
  std::string line;
  const int count = lua_gettop(L);
  for (int i = 1; i <= count; ++i) {
    // Each argument is rendered by its type without calling into Lua, so no metamethod runs.
    // Userdata, threads and any other type become "unknown".
    switch (lua_type(L, i)) {
      case LUA_TNIL: line += "nil"; break;
      case LUA_TBOOLEAN: line += lua_toboolean(L, i) ? "true" : "false"; break;
      case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, i, &length);
        line.append(text, length);
        break;
      }
      case LUA_TNUMBER: {
        // As Lua's tostring writes numbers, without converting the argument.
        char text[64];
        // With 14 significant digits, 3 prints as "3", 0.1 as "0.1" and 1e20 as "1e+20".
        std::snprintf(text, sizeof text, "%.14g", lua_tonumber(L, i));
        line += text;
        break;
      }
      case LUA_TTABLE: line += "some table"; break;
      case LUA_TFUNCTION: line += "some function"; break;
      case LUA_TLIGHTUSERDATA: line += "some lightuserdata"; break;
      default: line += "unknown"; break;
    }
    // A space follows every value, the last one included, so the arguments "a" and 1 give "a 1 ".
    line += ' ';
  }
  return line;
}

int lua_log(lua_State* L) {
  const std::string line = LogLineOf(L);
  // The script's text is data, never a format.
  ScriptEngine().System_Log("%s", line.c_str());
  return 0;
}

int lua_get_user_local_info(lua_State* L) {
  const LocaleInfo info = GetUserLocale();
  return PushResults(L, info.iso639, info.abbreviated, info.english);
}

int lua_close_window(lua_State* L) {
  const bool close = ArgBool(L, 1);
  // Freeing needs exactly two arguments; with any other count the second argument is never read.
  const bool free = ArgCountIsExactly(L, 2) && ArgBool(L, 2);
  if (close && free) {
    // Resources are freed only when closing is also requested and the current screen is an
    // AScreen. The close flag is set in every case.
    if (AScreen* screen = CurrentScreenIf<AScreen>()) screen->FreeResources(0.1f);
  }
  AGameWindow::SetCloseWindow(close);
  return 0;
}

int lua_set_render_interactive_item_over_cursor(lua_State* L) {
  AGameWindow::SetRenderInteractiveItemOverCursor(ArgBool(L, 1));
  return 0;
}

int lua_set_developer_mode(lua_State* L) {
  const bool on = ArgBool(L, 1);
  ScriptInterfaceState::Get().SetDeveloperMode(on);
  ApplyDeveloperModeToControls(on);
  return 0;
}

int lua_collect_garbage(lua_State* L) {
  // The integer argument goes straight to the engine's cache-hint state.
  ScriptEngine().System_SetState(HGE_CACHEHINT, ArgNumberAsInt(L, 1));
  return 0;
}

int lua_get_full_screen_size(lua_State* L) {
  // A Linux desktop has no fixed frame or caption to take off; without a
  // display the engine's own screen size stands in.
  int width = 0, height = 0;
  if (!GetDesktopSize(width, height)) {
    width = ScriptEngine().System_GetState(HGE_SCREENWIDTH);
    height = ScriptEngine().System_GetState(HGE_SCREENHEIGHT);
  }
  return PushResults(L, width, height);
}

int lua_gen_uuid(lua_State* L) {
  // Seeded once from random_device on the first call; later calls continue the same sequence.
  static std::mt19937_64 generator{std::random_device{}()};
  unsigned char bytes[16];
  // Two 64-bit draws fill the 16 bytes, with the lowest byte of each draw first.
  for (int i = 0; i < 16; i += 8) {
    const std::uint64_t v = generator();
    for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<unsigned char>(v >> (8 * j));
  }
  // These two overwrites make the 13th hex digit always 4 and the 17th always one of 8, 9, a or b.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 hex digits, four hyphens and the terminating zero make 37 characters.
  char text[37];
  std::snprintf(text, sizeof text,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7],
                bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14],
                bytes[15]);
  return PushResults(L, std::string(text));
}

int lua_get_text_from_clipboard(lua_State* L) { return PushResults(L, GetTextFromClipboard()); }

int lua_put_text_to_clipboard(lua_State* L) {
  CopyTextToClipboard(ArgString(L, 1, "put_text_to_clipboard", __LINE__));
  return 0;
}
