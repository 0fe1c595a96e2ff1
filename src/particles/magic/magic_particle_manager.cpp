/*
 * Sets up the particle runtime over the engine and keeps the effects that play on their own. The
 * constructor makes a private temporary folder, routes the runtime's file, picture-size and log
 * calls through the engine via file-level globals, loads every .ptc file, builds the atlases and
 * stops all emitters. Problems logged during loading are kept, so a later failed emitter lookup
 * can report them. Effects are duplicates of loaded emitters: StartEffect files them in m_running,
 * or in m_started while UpdateEffects is walking, and UpdateEffects prunes those whose state is 0
 * and then appends the queued ones.
 */
#include "particles/magic/magic_particle_manager.h"

#include <hge.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/debug.h"
#include "owned_temp_folder.h"

namespace {

const char* const kMagicParticleManagerFile = "src\\particles\\magic\\magic_particle_manager.cpp";

// The runtime reads files and pictures through the engine of the manager.
HGE* g_runtimeEngine = nullptr;

// With no engine registered this returns null and leaves *size untouched.
void* ReadThroughEngine(const char* path, unsigned* size) {
  if (!g_runtimeEngine) return nullptr;
  std::uint32_t bytes = 0;
  void* data = g_runtimeEngine->Resource_Load(path, &bytes);
  *size = bytes;
  return data;
}

void FreeThroughEngine(void* data) {
  if (g_runtimeEngine) g_runtimeEngine->Resource_Free(data);
}

// Returns 1 with the picture's original size, or 0 when there is no engine or the picture won't
// load; the texture is freed at once, since only its size is needed.
int PictureSizeThroughEngine(const char* path, int* width, int* height) {
  if (!g_runtimeEngine) return 0;
  const HTEXTURE tex = g_runtimeEngine->Texture_Load(path);
  if (!tex) return 0;
  *width = g_runtimeEngine->Texture_GetWidth(tex, true);
  *height = g_runtimeEngine->Texture_GetHeight(tex, true);
  g_runtimeEngine->Texture_Free(tex);
  return 1;
}

// What the runtime reported while the manager loaded its files.
std::vector<std::string>* g_loadProblems = nullptr;

// Every message goes to the engine log; only while the constructor opens files (g_loadProblems
// set) is it also kept in m_loadProblems.
void LogThroughEngine(const char* message) {
  if (g_runtimeEngine) g_runtimeEngine->System_Log("%s", message);
  if (g_loadProblems) g_loadProblems->emplace_back(message);
}

const char* const kFolderPrefix = "harrowmere-particles-";

// A folder only this process can use, inside TEMP or the system's temporary
// folder; empty when none can be made. What runs that ended without removing
// theirs (killed, crashed) left there goes first.
std::string MakePrivateFolder() {
  // An unset or empty TEMP falls back to the system folder; if that lookup fails, ec is set and
  // the caller gets an empty string.
  std::error_code ec;
  const char* temp = getenv("TEMP");
  std::filesystem::path base = temp && *temp ? std::filesystem::path(temp)
                                             : std::filesystem::temp_directory_path(ec);
  if (ec || base.empty()) return {};
  RemoveStaleTempFolders(base.string(), kFolderPrefix);
  return MakeOwnedTempFolder(base.string(), kFolderPrefix);
}

}  // namespace

MagicParticlesManager::MagicParticlesManager(HGE* engine, const std::string& folder) : m_engine(engine) {
  // No folder is tried without an engine; a missing engine or a missing folder throws, so a
  // constructed manager always has both.
  if (m_engine) m_privateFolder = MakePrivateFolder();
  if (!m_engine || m_privateFolder.empty()) throw crush_exception(kMagicParticleManagerFile, __LINE__, "can't get TEMP path...");
  Initialization(1, 0, false, m_privateFolder.c_str());

  // The engine is registered before any file opens, so the readers installed below can already
  // reach it during OpenFile.
  g_runtimeEngine = m_engine;
  Magic_SetFileReader(&ReadThroughEngine, &FreeThroughEngine);
  Magic_SetPictureSizeReader(&PictureSizeThroughEngine);
  Magic_SetLogCallback(&LogThroughEngine);

  // Names are gathered before any file opens, so no load runs between steps of the engine's
  // enumeration; they come back without the folder, which is prefixed again below and so must end
  // with a separator.
  std::vector<std::string> files;
  for (const char* f = m_engine->Resource_EnumFiles((folder + "*.ptc").c_str()); f;
       f = m_engine->Resource_EnumFiles()) {
    files.emplace_back(f);
  }
  // Only messages from opening the files are kept; the pointer is cleared before the atlases are
  // built.
  g_loadProblems = &m_loadProblems;
  for (const std::string& f : files) OpenFile((folder + f).c_str());
  g_loadProblems = nullptr;
  // Files close once the atlases exist, and every loaded emitter is stopped; effects play on the
  // duplicates made by CreateEffect.
  CreateAtlases("", 1024, 1024, 4, 0.1f);
  CloseFiles();
  StopAll();
  m_emitterCount = GetEmitterCount();
}

MagicParticlesManager::~MagicParticlesManager() {
  // The effect references are dropped first, while the runtime hooks and the temp folder still
  // exist.
  m_running.clear();
  m_started.clear();
  // Another manager may have registered its engine since; only the one still registered unhooks,
  // so it does not cut off the other's readers.
  if (g_runtimeEngine == m_engine) {
    Magic_SetFileReader(nullptr, nullptr);
    Magic_SetPictureSizeReader(nullptr);
    Magic_SetLogCallback(nullptr);
    g_runtimeEngine = nullptr;
  }
  if (!m_privateFolder.empty()) RemoveOwnedTempFolder(m_privateFolder);
}

// Only the bare message is logged; the thrown one also carries every load problem, one per line,
// and the caller's line, so the error points at the failed lookup.
void MagicParticlesManager::NotFound(const std::string& name, int line) {
  std::string message = "can't find emitter by name: '" + name + "'";
  m_engine->System_Log("%s", message.c_str());
  // A damaged particle file is the likely cause: its problem ends the game
  // with the message, not only in the log.
  for (const std::string& problem : m_loadProblems) message += "\n" + problem;
  throw crush_exception(kMagicParticleManagerFile, line, message);
}

MagicParticles MagicParticlesManager::CreateEffect(const std::string& name, float x, float y, bool loop,
                                                   const ScriptCallback& callback) {
  MP_Emitter* source = GetEmitterByName(name.c_str());
  if (!source) NotFound(name, __LINE__);
  // The effect takes ownership of the duplicate, so each effect plays on its own emitter.
  MP_Emitter* copy = DuplicateEmitter(source);
  MagicParticles effect(copy, callback);
  // The copy is stopped, placed at (x, y) and only then set to update, so it starts playing at the
  // given position.
  copy->SetState(MAGIC_STATE_STOP);
  MP_POSITION position;
  position.x = x;
  position.y = y;
  copy->SetPosition(position);
  copy->SetState(MAGIC_STATE_UPDATE);
  // Any name containing "_loop", e.g. "fire_loop", loops whatever loop says.
  if (loop || name.find("_loop") != std::string::npos) Magic_SetLoopMode(copy->GetHandle(), 1);
  return effect;
}

void MagicParticlesManager::StartEffect(const std::string& name, float x, float y,
                                        const ScriptCallback& callback) {
  MagicParticles effect = CreateEffect(name, x, y, false, callback);
  (m_updating ? m_started : m_running).push_back(effect);
  // 0.0001 s becomes 0.1 ms after MagicParticles::Update scales it, one small step before the
  // first render.
  effect.Update(0.0001f);
}

void MagicParticlesManager::UpdateEffects(float dt) {
  // A callback may start effects: they wait in m_started, so the list walked
  // here never changes under the walk.
  m_updating = true;
  // On an exception the flag is cleared and the queued effects are merged before rethrowing, so
  // none stays stranded in m_started.
  try {
    for (MagicParticles& effect : m_running) effect.Update(dt);
  } catch (...) {
    m_updating = false;
    m_running.insert(m_running.end(), m_started.begin(), m_started.end());
    m_started.clear();
    throw;
  }
  m_updating = false;
  // An effect leaves once its state is 0: stopped, reset, or its last Render drew nothing. A new
  // effect starts at 1, so it survives at least until it is rendered.
  m_running.erase(std::remove_if(m_running.begin(), m_running.end(),
                                 [](const MagicParticles& e) { return e.GetState() == 0; }),
                  m_running.end());
  // Effects started during the walk join after pruning and get their first UpdateEffects step in
  // the next call.
  m_running.insert(m_running.end(), m_started.begin(), m_started.end());
  m_started.clear();
}

void MagicParticlesManager::RenderEffects() {
  for (MagicParticles& effect : m_running) effect.Render();
}

void MagicParticlesManager::StopEffects() {
  for (MagicParticles& effect : m_running) effect.Stop();
  // Queued effects are stopped as well; stopping sets their state to 0, so the next UpdateEffects
  // prunes them.
  for (MagicParticles& effect : m_started) effect.Stop();
}

// This stops the loaded source emitter, not the duplicates already playing; an unknown name throws
// through NotFound.
void MagicParticlesManager::StopEmitter(const std::string& name) {
  MP_Emitter* emitter = GetEmitterByName(name.c_str());
  if (!emitter) NotFound(name, __LINE__);
  emitter->SetState(MAGIC_STATE_STOP);
}

void MagicParticlesManager::StopAllEmitters() { StopAll(); }
