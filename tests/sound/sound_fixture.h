// An AudioManager over the fake engine: sounds and streams named in a small
// resource script, the effects table and ambient sets as files in a scratch
// folder on disk.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "managers/audio_manager.h"
#include "managers/resource_manager.h"
#include "support/fake_engine.h"
#include "support/scratch_folder.h"

class SoundTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    engine.System_SetState(HGE_STREAMVOLUME, 80);
    engine.AddFile("sounds.res",
                   "Sound door { filename = door.wav }\n"
                   "Sound bell { filename = bell.wav }\n"
                   "Sound thud { filename = thud.wav }\n"
                   "Sound plain { filename = plain.wav }\n"
                   "Sound line1 { filename = line1.wav }\n"
                   "Stream theme { filename = theme.ogg }\n"
                   "Stream other { filename = other.ogg }\n");
    engine.AddFile("empty.res", "");
    for (const char* file :
         {"door.wav", "bell.wav", "thud.wav", "plain.wav", "line1.wav", "theme.ogg", "other.ogg"})
      engine.AddFile(file, "RIFF");
    ResourseManager::Initialize("sounds.res", "empty.res");
  }
  void TearDown() override { ResourseManager::Shutdown(); }

  // A manager over this effects table text (the default: door lowers the
  // music to 30 for 2 s, bell to 50 for 5 s, thud never below 80).
  std::unique_ptr<AudioManager> MakeManager(
      const std::string& effects = "; name volume lowering music\n"
                                   "door v70 t2 m30\n"
                                   "bell v60 t5 m50\n"
                                   "thud v90 t1 m90\n") {
    const std::string path = folder.Write("effects.ini", effects);
    return std::make_unique<AudioManager>(folder.Path("ambient/"), folder.Path("env/"), path);
  }

  std::vector<FakeEngine::SoundCall> Slides() const {
    return engine.SoundCallsOf("Channel_SlideTo");
  }

  ScratchFolder folder;
};
