#include "script/lua_functions_files.h"

#include <unistd.h>

#include "framework/agame_window.h"
#include "executable_path.h"

int set_cur_dir_to_game_folder(lua_State*) {
  const std::string folder = ExecutableDirectory();
  if (folder.empty()) return 0;
  // Like SetCurrentDirectoryW, a failure leaves the current directory as it was.
  const int failed = chdir(folder.c_str());
  static_cast<void>(failed);
  return 0;
}

int get_path_to_user_data(lua_State* L) {
  lua_pushstring(L, AGameWindow::GetUserDataFolder().c_str());
  return 1;
}
