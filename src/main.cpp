// The program entry: the engine, the working folder, the run function and the
// last-resort error box.
#include <hge.h>
#include <hge_pack_password.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/agame_window.h"
#include "core/common.h"
#include "error_box.h"
#include "game/game.h"
#include "sdl/sdl_engine_factory.h"
#include "single_instance.h"

namespace {

// The packs are optional: without them the files come from the folders.
// What became of a pack is the log's: the note is returned (empty when the
// pack is attached) and logged once this start is known to run.
std::string AttachPack(HGE* hge, const char* name, const char* password) {
  if (hge->Resource_AttachPack(name, password)) return "";
  // Only no file at all is no pack: a pipe or a folder in its place is told.
  const std::string why = hge->System_GetErrorMessage();
  if (why == std::string(name) + ": not found")
    return std::string("pack ") + name + " not found: the game's files are read from its folders";
  return std::string("can't load file ") + name + " (" + why + ")";
}

void RunGame(HGE* hge) {
  // Attached first: the initial config may be inside a pack.
  const std::string notes[] = {AttachPack(hge, "assets.pak", nullptr),
                               AttachPack(hge, "assets.dat", hgeAssetsPackPassword().c_str())};
  hge->System_SetState(HGE_INIFILE, AGameWindow::kInitialConfig);
  const std::string title = hge->Ini_GetString("game", "title", "no title");
  const std::string window = hge->Ini_GetString("game", "window", "no title");
  SingleInstance instance(window);
  // A second start only raises the running copy: it has no log of its own
  // (the running copy's says the same of the packs), and prints nothing.
  if (instance.IsFirst()) {
    for (const std::string& note : notes)
      if (!note.empty()) hge->System_Log("%s", note.c_str());
    std::unique_ptr<Game> game = std::make_unique<Game>(hge);
    game->Run(title);
  }
  hge->System_Shutdown();
  hge->Release();
}

// The text goes to the log as well, once there is one: the box may not be
// seen. A log that cannot be written goes to stderr, where the box's text
// goes too: there it is written once.
void ReportFatal(HGE* hge, const std::string& text) {
  const std::string log = hge->System_GetState(HGE_LOGFILE);
  std::error_code ec;
  if (!log.empty() && std::filesystem::is_regular_file(log, ec) && access(log.c_str(), W_OK) == 0)
    hge->System_Log("Exception: %s", text.c_str());
  hge->System_PumpMessages();
  ShowErrorBox("Exception", text);
  // The window and the sound device close as on a normal end.
  hge->System_Shutdown();
}

}  // namespace

int main() {
  hgeSetFactory(&CreateSdlEngine);
  HGE* hge = nullptr;
  try {
    hge = hgeCreate(HGE_VERSION);
  } catch (const std::exception& e) {
    // No engine, so no log yet: the box (and stderr) alone.
    ShowErrorBox("Exception", std::string("can't create the engine: ") + e.what());
    return 1;
  }
  // A test that cannot play its input must not pass as if it had: its line
  // and reason are all it says, and nothing starts.
  if (const std::string refused = SdlEngineRefusedInput(hge); !refused.empty()) {
    std::fprintf(stderr, "%s\n", refused.c_str());
    hge->Release();
    return 1;
  }
  // The data sits next to the program, whatever folder started it.
  const std::string folder = GetExeDirectory();
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    ShowErrorBox("Exception", "can't change the working folder to " + folder);
    return 1;
  }
  try {
    RunGame(hge);
  } catch (const std::exception& e) {
    ReportFatal(hge, e.what());
    return 1;
  } catch (...) {
    ReportFatal(hge, "Unknown error");
    return 1;
  }
  return 0;
}
