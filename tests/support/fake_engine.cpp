/*
 * Implements the fake engine the tests install in place of the real one. It appends draws, log
 * lines, scene, sound and system calls to public records for tests to inspect. Files come from an
 * in-memory map, with an optional disk root behind it. System states, ini values, queued random
 * numbers, input and textures are kept in maps. Scope makes the engine current for its lifetime.
 * System_Start drives frames through the installed frame and render callbacks, and each
 * AdvanceFrame takes a queued or default delta and clears that frame's input. Textures, targets,
 * sounds and channels all draw their handles from the one counter m_nextHandle.
 */
#include "support/fake_engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "file_read.h"

namespace fs = std::filesystem;

namespace {

// Returns the smallest power of two that is at least v. For example, 100 gives 128, 60 gives 64,
// and any v up to 1 gives 1.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Windows wildcard rules: "*" and "?", any letter case, "*.*" matches every name.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // fnmatch would need a dot for "*.*", so both catch-alls are handled here first, to match every
  // name the way Windows does.
  if (pattern == "*.*" || pattern == "*") return true;
  return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

void SplitFolder(const std::string& path, std::string* folder, std::string* leaf) {
  const auto slash = path.rfind('/');
  // A path with no slash is a bare name in the root, with an empty folder.
  if (slash == std::string::npos) {
    folder->clear();
    *leaf = path;
  } else {
    *folder = path.substr(0, slash);
    *leaf = path.substr(slash + 1);
  }
}

}  // namespace

// Installs this engine for the scope's lifetime. The destructor uninstalls it by installing null.
FakeEngine::Scope::Scope(FakeEngine& engine) { hgeInstall(&engine); }

FakeEngine::Scope::~Scope() { hgeInstall(nullptr); }

FakeEngine::FakeEngine() {
  // Defaults for states the tests read without setting them. A state missing from these maps reads
  // as false, 0, null or an empty string.
  m_boolStates = {{HGE_WINDOWED, true},      {HGE_ZBUFFER, false},  {HGE_TEXTUREFILTER, true},
                  {HGE_USESOUND, true},      {HGE_DONTSUSPEND, false}, {HGE_HIDEMOUSE, true},
                  {HGE_SHOWSPLASH, false}};
  m_intStates = {{HGE_SCREENWIDTH, 1024}, {HGE_SCREENHEIGHT, 768}, {HGE_SCREENBPP, 32},
                 {HGE_SAMPLERATE, 44100}, {HGE_FXVOLUME, 100},     {HGE_MUSVOLUME, 100},
                 {HGE_STREAMVOLUME, 100}, {HGE_FPS, 0}};
}

// Frees every block Resource_Load handed out that was never given back through Resource_Free.
FakeEngine::~FakeEngine() {
  for (void* p : m_loaded) std::free(p);
}

// --- records ---

void FakeEngine::ClearRecords() {
  quads.clear();
  lines.clear();
  log.clear();
  clears.clear();
  transforms.clear();
  clippings.clear();
  soundCalls.clear();
  launched.clear();
  snapshots.clear();
  attachedPacks.clear();
  mouseWarps.clear();
  // The counters are reset along with the lists, so a test can check what happened after one
  // point.
  beginScenes = endScenes = textureUploads = textureUploadSteps = aheadDrops = 0;
  texturesAhead.clear();
  texturesFreedAfterShutdown.clear();
}

bool FakeEngine::LogContains(const std::string& text) const {
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::vector<FakeEngine::SoundCall> FakeEngine::SoundCallsOf(const std::string& op) const {
  std::vector<SoundCall> out;
  std::copy_if(soundCalls.begin(), soundCalls.end(), std::back_inserter(out),
               [&](const SoundCall& c) { return c.op == op; });
  return out;
}

// --- system ---

bool FakeEngine::System_Initiate() {
  // The outcome is scripted through initiateResult. Starting again also clears the shut-down mark
  // that Texture_Free checks.
  initiated = initiateResult;
  m_shutDown = false;
  return initiateResult;
}

void FakeEngine::System_Shutdown() {
  ++shutdowns;
  initiated = false;
  m_shutDown = true;
}

bool FakeEngine::System_Start() {
  // Runs startFrames frames. beforeFrame lets a test change input or states before each frame's
  // callbacks. The callbacks are read fresh every frame, so a callback may replace them. A frame
  // function that returns true ends the loop before rendering or advancing.
  for (int frame = 0; frame < startFrames; ++frame) {
    if (beforeFrame) beforeFrame(frame);
    hgeCallback frameFunc = System_GetState(HGE_FRAMEFUNC);
    hgeCallback renderFunc = System_GetState(HGE_RENDERFUNC);
    if (frameFunc && frameFunc()) break;
    if (renderFunc) renderFunc();
    AdvanceFrame();
  }
  return true;
}

void FakeEngine::System_LogText(const std::string& line) { log.push_back(line); }

bool FakeEngine::System_Launch(const char* url) {
  launched.emplace_back(url ? url : "");
  return true;
}

void FakeEngine::System_Snapshot(const char* filename) {
  snapshots.emplace_back(filename ? filename : "");
}

void FakeEngine::System_SetState(hgeBoolState state, bool value) { m_boolStates[state] = value; }

void FakeEngine::System_SetState(hgeFuncState state, hgeCallback value) {
  m_funcStates[state] = value;
}

void FakeEngine::System_SetState(hgeIntState state, int value) { m_intStates[state] = value; }

void FakeEngine::System_SetState(hgeStringState state, const char* value) {
  m_stringStates[state] = value ? value : "";
}

bool FakeEngine::System_GetState(hgeBoolState state) {
  auto it = m_boolStates.find(state);
  return it != m_boolStates.end() && it->second;
}

hgeCallback FakeEngine::System_GetState(hgeFuncState state) {
  auto it = m_funcStates.find(state);
  return it == m_funcStates.end() ? nullptr : it->second;
}

int FakeEngine::System_GetState(hgeIntState state) {
  auto it = m_intStates.find(state);
  if (it != m_intStates.end()) return it->second;
  // HGE_TIMEMS follows the accumulated frame time unless a test set it: 1.5 s reads as 1500.
  if (state == HGE_TIMEMS) return static_cast<int>(m_time * 1000.0f);
  return 0;
}

std::string FakeEngine::System_GetState(hgeStringState state) {
  auto it = m_stringStates.find(state);
  return it == m_stringStates.end() ? std::string() : it->second;
}

// --- frames ---

void FakeEngine::QueueDeltas(const std::vector<float>& deltas) {
  m_deltas.insert(m_deltas.end(), deltas.begin(), deltas.end());
}

void FakeEngine::AdvanceFrame() {
  float dt = defaultDelta;
  // Queued deltas are used first, in order, and defaultDelta once the queue is empty.
  if (!m_deltas.empty()) {
    dt = m_deltas.front();
    m_deltas.pop_front();
  }
  AdvanceFrame(dt);
}

void FakeEngine::AdvanceFrame(float dt) {
  m_delta = dt;
  m_time += dt;
  // Keys pressed or released, the last key, the last character, the wheel and pending events all
  // last one frame. Held keys carry over.
  m_keysDown.clear();
  m_keysUp.clear();
  m_key = 0;
  m_char = 0;
  m_wheel = 0;
  m_events.clear();
}

// --- input ---

void FakeEngine::SetMousePos(float x, float y) {
  m_mouseX = x;
  m_mouseY = y;
}

void FakeEngine::PressKey(int key) {
  // A key that is already held is not reported as pressed again, so only the first press counts
  // until it is released.
  if (!m_keysHeld.count(key)) m_keysDown.insert(key);
  m_keysHeld.insert(key);
  m_key = key;
}

void FakeEngine::ReleaseKey(int key) {
  // A release counts only for a key that was held.
  if (m_keysHeld.erase(key)) m_keysUp.insert(key);
}

void FakeEngine::QueueEvent(const hgeInputEvent& event) { m_events.push_back(event); }

void FakeEngine::QueueChar(int unit) {
  hgeInputEvent event;
  event.type = INPUT_CHAR;
  event.key = unit;
  event.chr = unit;
  event.x = m_mouseX;
  event.y = m_mouseY;
  m_events.push_back(event);
}

void FakeEngine::Input_GetMousePos(float* x, float* y) {
  if (x) *x = m_mouseX;
  if (y) *y = m_mouseY;
}

void FakeEngine::Input_SetMousePos(float x, float y) {
  mouseWarps.emplace_back(x, y);
  SetMousePos(x, y);
}

void FakeEngine::Input_GetOsMousePos(float* x, float* y) { Input_GetMousePos(x, y); }

const char* FakeEngine::Input_GetKeyName(int key) {
  if ((key >= HGEK_0 && key <= HGEK_9) || (key >= HGEK_A && key <= HGEK_Z)) {
    // A digit or letter key is named by the single character with the key's own code, and anything
    // else by "?". The string lives in m_keyName, so the pointer stays valid only until the next
    // call.
    m_keyName.assign(1, static_cast<char>(key));
  } else {
    m_keyName = "?";
  }
  return m_keyName.c_str();
}

bool FakeEngine::Input_GetEvent(hgeInputEvent* event) {
  if (m_events.empty()) return false;
  // Events come out in queue order. A null event still takes one off the queue.
  if (event) *event = m_events.front();
  m_events.pop_front();
  return true;
}

std::vector<hgeInputEvent> FakeEngine::Input_GetPendingEvents() {
  // Copies the queue without consuming it.
  return std::vector<hgeInputEvent>(m_events.begin(), m_events.end());
}

// --- files ---

std::string FakeEngine::Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string FakeEngine::Normalize(const std::string& name) {
  std::string s = name;
  // Backslashes become slashes and leading "./" parts are dropped, so ".\\a\\b" and "a/b" reach
  // the same entry. Letter case is kept.
  std::replace(s.begin(), s.end(), '\\', '/');
  while (s.compare(0, 2, "./") == 0) s.erase(0, 2);
  return s;
}

void FakeEngine::AddFile(const std::string& name, const std::string& bytes) {
  m_files[Normalize(name)] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void FakeEngine::AddFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  m_files[Normalize(name)] = bytes;
}

void FakeEngine::RemoveFile(const std::string& name) {
  const std::string key = FindFile(name);
  if (!key.empty()) m_files.erase(key);
}

bool FakeEngine::HasFile(const std::string& name) const {
  std::vector<std::uint8_t> bytes;
  return ReadFile(name, &bytes);
}

std::string FakeEngine::FindFile(const std::string& name) const {
  const std::string norm = Normalize(name);
  // An exact match wins. Otherwise the first entry in map order that differs only in case is used,
  // and an empty string means none was found.
  if (m_files.count(norm)) return norm;
  const std::string lower = Lower(norm);
  for (const auto& entry : m_files) {
    if (Lower(entry.first) == lower) return entry.first;
  }
  return {};
}

bool FakeEngine::ReadFile(const std::string& name, std::vector<std::uint8_t>* bytes) const {
  const std::string norm = Normalize(name);
  fs::path path;
  // Absolute paths are read from disk only. Relative paths try the in-memory files first, then the
  // disk root if one is set.
  if (!norm.empty() && norm[0] == '/') {
    path = norm;
  } else {
    const std::string key = FindFile(norm);
    if (!key.empty()) {
      *bytes = m_files.at(key);
      return true;
    }
    if (m_diskRoot.empty()) return false;
    path = fs::path(m_diskRoot) / norm;
  }
  // Read as the engine reads: a pipe in a file's place must not hold a test.
  std::string text, failure;
  // Disk files go through the engine's own reader. A failure other than a missing file keeps its
  // message for Resource_GetLoadFailure.
  const FileRead read = ReadFileOfKind(path.string(), FileKindOfName(norm), &text, &failure);
  if (read != FileRead::kRead) {
    if (read != FileRead::kMissing) m_loadFailure = failure;
    return false;
  }
  bytes->assign(text.begin(), text.end());
  return true;
}

bool FakeEngine::Resource_AttachPack(const char* filename, const char* password) {
  // Every attach is recorded, even with null arguments. It succeeds only when the named file can
  // be read.
  attachedPacks.emplace_back(filename ? filename : "", password ? password : "");
  return filename && HasFile(filename);
}

void* FakeEngine::Resource_Load(const char* filename, std::uint32_t* size) {
  // Cleared on each load, so the failure text always belongs to the latest call.
  m_loadFailure.clear();
  std::vector<std::uint8_t> bytes;
  if (filename) {
    // Names marked unreadable fail before any lookup and carry their scripted message.
    const auto scripted = m_unreadable.find(Normalize(filename));
    if (scripted != m_unreadable.end()) {
      m_loadFailure = scripted->second;
      if (size) *size = 0;
      return nullptr;
    }
  }
  if (!filename || !ReadFile(filename, &bytes)) {
    if (size) *size = 0;
    return nullptr;
  }
  // One spare zero byte: callers may treat text files as C strings.
  void* data = std::malloc(bytes.size() + 1);
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  static_cast<char*>(data)[bytes.size()] = 0;
  // Each block is tracked so that Resource_Free frees only blocks from here, and the destructor
  // frees the rest. The size reported leaves out the extra zero byte.
  m_loaded.insert(data);
  if (size) *size = static_cast<std::uint32_t>(bytes.size());
  return data;
}

void FakeEngine::SetUnreadable(const std::string& name, const std::string& failure) {
  m_unreadable[Normalize(name)] = failure;
}

std::string FakeEngine::Resource_GetLoadFailure() { return m_loadFailure; }

void FakeEngine::Resource_Free(void* res) {
  // Pointers that are unknown or already freed are ignored.
  if (m_loaded.erase(res)) std::free(res);
}

std::vector<std::string> FakeEngine::ListEntries(const std::string& wildcard,
                                                 bool folders) const {
  std::string folder, pattern;
  SplitFolder(Normalize(wildcard), &folder, &pattern);
  const std::string lowerFolder = Lower(folder);
  std::vector<std::string> out;
  // Keeps the first spelling of each name and drops later ones that differ only in case, such as a
  // memory file and a disk file with the same name.
  auto add = [&](const std::string& name) {
    if (!WildcardMatch(pattern, name)) return;
    const std::string lower = Lower(name);
    for (const auto& n : out) {
      if (Lower(n) == lower) return;
    }
    out.push_back(name);
  };
  for (const auto& entry : m_files) {
    std::string entryFolder, leaf;
    SplitFolder(entry.first, &entryFolder, &leaf);
    if (!folders) {
      // A file is listed only when it sits directly in the folder, not deeper.
      if (Lower(entryFolder) == lowerFolder) add(leaf);
      continue;
    }
    // Every folder on the way to a file is a folder.
    const std::string prefix = lowerFolder.empty() ? "" : lowerFolder + "/";
    const std::string lowerPath = Lower(entry.first);
    if (lowerPath.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = entry.first.substr(prefix.size());
    const auto slash = rest.find('/');
    if (slash != std::string::npos) add(rest.substr(0, slash));
  }
  // Disk is listed only with a disk root or an absolute folder. Any directory error simply ends
  // the disk part of the listing.
  if (!m_diskRoot.empty() || (!folder.empty() && folder[0] == '/')) {
    const fs::path dir = (!folder.empty() && folder[0] == '/')
                             ? fs::path(folder)
                             : fs::path(m_diskRoot) / folder;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      // When listing files, this takes everything that is not a directory, and when listing
      // folders, only directories.
      if (it->is_directory(ec) == folders) add(it->path().filename().string());
    }
  }
  // Sorted, so enumeration order does not depend on the map or the disk.
  std::sort(out.begin(), out.end());
  return out;
}

const char* FakeEngine::NextEntry(std::vector<std::string>* list, std::size_t* index,
                                  std::string* current) {
  // Returns null once the list is used up. The returned pointer lives in current until the next
  // call.
  if (*index >= list->size()) return nullptr;
  *current = (*list)[(*index)++];
  return current->c_str();
}

const char* FakeEngine::Resource_EnumFiles(const char* wildcard) {
  if (wildcard) {
    // A non-null wildcard starts a new listing, and null continues the current one. Files and
    // folders keep separate listings.
    m_enumFiles = ListEntries(wildcard, false);
    m_enumFileIndex = 0;
  }
  return NextEntry(&m_enumFiles, &m_enumFileIndex, &m_enumFile);
}

const char* FakeEngine::Resource_EnumFolders(const char* wildcard) {
  if (wildcard) {
    m_enumFolders = ListEntries(wildcard, true);
    m_enumFolderIndex = 0;
  }
  return NextEntry(&m_enumFolders, &m_enumFolderIndex, &m_enumFolder);
}

// --- ini ---

std::string FakeEngine::IniKey(const std::string& file, const std::string& section,
                               const std::string& name) const {
  // File, section and name are lowercased and joined with line feeds, so lookups ignore case and
  // the parts cannot run into one another.
  return Lower(Normalize(file)) + "\n" + Lower(section) + "\n" + Lower(name);
}

void FakeEngine::SetIni(const std::string& section, const std::string& name,
                        const std::string& value) {
  // Values go under the current HGE_INIFILE. If the ini file state changes later, lookups go to
  // the new file and no longer see them.
  SetIniIn(System_GetState(HGE_INIFILE), section, name, value);
}

void FakeEngine::SetIniIn(const std::string& file, const std::string& section,
                          const std::string& name, const std::string& value) {
  m_ini[IniKey(file, section, name)] = value;
}

bool FakeEngine::GetIni(const std::string& section, const std::string& name,
                        std::string* value) const {
  // Read straight from the map, because this const method cannot call the non-const
  // System_GetState.
  auto states = m_stringStates.find(HGE_INIFILE);
  const std::string file = states == m_stringStates.end() ? std::string() : states->second;
  auto it = m_ini.find(IniKey(file, section, name));
  if (it == m_ini.end()) return false;
  if (value) *value = it->second;
  return true;
}

void FakeEngine::Ini_SetInt(const char* section, const char* name, int value) {
  SetIni(section ? section : "", name ? name : "", std::to_string(value));
}

int FakeEngine::Ini_GetInt(const char* section, const char* name, int def_val) {
  std::string value;
  // A missing or empty value gives the default. Text that is not a number parses as 0.
  if (!GetIni(section ? section : "", name ? name : "", &value) || value.empty()) return def_val;
  return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

void FakeEngine::Ini_SetFloat(const char* section, const char* name, float value) {
  // std::to_string writes six decimals, so the round trip keeps only that much of the value.
  SetIni(section ? section : "", name ? name : "", std::to_string(value));
}

float FakeEngine::Ini_GetFloat(const char* section, const char* name, float def_val) {
  std::string value;
  if (!GetIni(section ? section : "", name ? name : "", &value) || value.empty()) return def_val;
  return std::strtof(value.c_str(), nullptr);
}

void FakeEngine::Ini_SetString(const char* section, const char* name, const char* value) {
  SetIni(section ? section : "", name ? name : "", value ? value : "");
}

std::string FakeEngine::Ini_GetString(const char* section, const char* name,
                                      const char* def_val) {
  std::string value;
  // Unlike the number getters, a stored empty string is returned as it is, not replaced by the
  // default.
  if (!GetIni(section ? section : "", name ? name : "", &value)) return def_val ? def_val : "";
  return value;
}

// --- random ---

void FakeEngine::QueueRandomInts(const std::vector<int>& values) {
  m_randomInts.insert(m_randomInts.end(), values.begin(), values.end());
}

void FakeEngine::QueueRandomFloats(const std::vector<float>& values) {
  m_randomFloats.insert(m_randomFloats.end(), values.begin(), values.end());
}

void FakeEngine::Random_Seed(int seed) { m_random.seed(static_cast<std::uint32_t>(seed)); }

int FakeEngine::Random_Int(int min, int max) {
  // Queued values come first and are returned whatever the range. After that, the draw is uniform
  // over min..max inclusive, with reversed bounds swapped.
  if (!m_randomInts.empty()) {
    const int v = m_randomInts.front();
    m_randomInts.pop_front();
    return v;
  }
  if (max < min) std::swap(min, max);
  return std::uniform_int_distribution<int>(min, max)(m_random);
}

float FakeEngine::Random_Float(float min, float max) {
  if (!m_randomFloats.empty()) {
    const float v = m_randomFloats.front();
    m_randomFloats.pop_front();
    return v;
  }
  if (max < min) std::swap(min, max);
  // Equal bounds return min directly, because uniform_real_distribution needs min below max.
  if (min == max) return min;
  return std::uniform_real_distribution<float>(min, max)(m_random);
}

// --- sound ---

FakeEngine::Channel* FakeEngine::FindChannel(HCHANNEL chn) {
  auto it = m_channels.find(chn);
  return it == m_channels.end() ? nullptr : &it->second;
}

const FakeEngine::Channel* FakeEngine::GetChannel(HCHANNEL chn) const {
  auto it = m_channels.find(chn);
  return it == m_channels.end() ? nullptr : &it->second;
}

HCHANNEL FakeEngine::StartChannel(std::uint32_t source, const std::string& name, int volume,
                                  int pan, float pitch, bool loop) {
  // Each start makes a new channel, which becomes m_lastChannel. It starts playing unless
  // Channel's defaults say otherwise.
  const HCHANNEL chn = m_nextHandle++;
  Channel& c = m_channels[chn];
  c.source = source;
  c.name = name;
  c.volume = volume;
  c.pan = pan;
  c.pitch = pitch;
  c.loop = loop;
  c.pos = 0.0f;
  m_lastChannel = chn;
  return chn;
}

void FakeEngine::SetChannelPlaying(HCHANNEL chn, bool playing) {
  if (Channel* c = FindChannel(chn)) {
    c->playing = playing;
    // A stopped channel is no longer paused either, so a later pause or resume starts from a clean
    // state.
    if (!playing) c->paused = false;
  }
}

void FakeEngine::SetChannelLength(HCHANNEL chn, float seconds) {
  if (Channel* c = FindChannel(chn)) c->length = seconds;
}

void FakeEngine::SetChannelPos(HCHANNEL chn, float seconds) {
  if (Channel* c = FindChannel(chn)) c->pos = seconds;
}

HEFFECT FakeEngine::Effect_Load(const char* filename, std::uint32_t size) {
  // A non-zero size means the data came from memory. That is recorded as "<memory>" and never
  // checked against files.
  std::string name = size ? std::string("<memory>") : std::string(filename ? filename : "");
  SoundCall call{"Effect_Load", 0, 0, name};
  // When soundFilesMustExist is set, a missing file is still recorded and returns handle 0.
  if (!size && soundFilesMustExist && !HasFile(name)) {
    RecordSound(call);
    return 0;
  }
  const HEFFECT eff = m_nextHandle++;
  m_effects[eff] = name;
  call.handle = eff;
  RecordSound(call);
  return eff;
}

void FakeEngine::Effect_Free(HEFFECT eff) {
  // Unknown handles are recorded too, with an empty name.
  SoundCall call{"Effect_Free", eff};
  auto it = m_effects.find(eff);
  if (it != m_effects.end()) {
    call.name = it->second;
    m_effects.erase(it);
  }
  RecordSound(call);
}

HCHANNEL FakeEngine::Effect_Play(HEFFECT eff) { return Effect_PlayEx(eff, 100, 0, 1.0f, false); }

HCHANNEL FakeEngine::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) {
  SoundCall call{"Effect_PlayEx", eff, 0, "", volume, pan, pitch, loop};
  auto it = m_effects.find(eff);
  if (it != m_effects.end()) {
    call.name = it->second;
    // A play of an unknown effect is recorded with channel 0 and starts nothing.
    call.channel = StartChannel(eff, it->second, volume, pan, pitch, loop);
  }
  RecordSound(call);
  return call.channel;
}

HMUSIC FakeEngine::Music_Load(const char* filename, std::uint32_t size) {
  std::string name = size ? std::string("<memory>") : std::string(filename ? filename : "");
  SoundCall call{"Music_Load", 0, 0, name};
  if (!size && soundFilesMustExist && !HasFile(name)) {
    RecordSound(call);
    return 0;
  }
  const HMUSIC mus = m_nextHandle++;
  m_music[mus] = name;
  call.handle = mus;
  RecordSound(call);
  return mus;
}

void FakeEngine::Music_Free(HMUSIC mus) {
  SoundCall call{"Music_Free", mus};
  auto it = m_music.find(mus);
  if (it != m_music.end()) {
    call.name = it->second;
    m_music.erase(it);
  }
  RecordSound(call);
}

void FakeEngine::Music_SetAmplification(HMUSIC music, int ampl) {
  SoundCall call{"Music_SetAmplification", music};
  // The amplification is carried in the call's time field.
  call.time = static_cast<float>(ampl);
  RecordSound(call);
}

HSTREAM FakeEngine::Stream_Load(const char* filename, std::uint32_t size) {
  std::string name = size ? std::string("<memory>") : std::string(filename ? filename : "");
  SoundCall call{"Stream_Load", 0, 0, name};
  if (!size && soundFilesMustExist && !HasFile(name)) {
    RecordSound(call);
    return 0;
  }
  const HSTREAM stream = m_nextHandle++;
  m_streams[stream] = name;
  call.handle = stream;
  RecordSound(call);
  return stream;
}

void FakeEngine::Stream_Free(HSTREAM stream) {
  SoundCall call{"Stream_Free", stream};
  auto it = m_streams.find(stream);
  if (it != m_streams.end()) {
    call.name = it->second;
    m_streams.erase(it);
    // Freeing a stream also drops its channel, so later queries on that channel see it as unknown.
    auto chn = m_streamChannels.find(stream);
    if (chn != m_streamChannels.end()) {
      m_channels.erase(chn->second);
      m_streamChannels.erase(chn);
    }
  }
  RecordSound(call);
}

HCHANNEL FakeEngine::Stream_Play(HSTREAM stream, bool loop, int volume) {
  SoundCall call{"Stream_Play", stream, 0, "", volume, 0, 1.0f, loop};
  auto it = m_streams.find(stream);
  if (it != m_streams.end()) {
    call.name = it->second;
    auto chn = m_streamChannels.find(stream);
    // The first play starts the stream's one channel and remembers it. Later plays reuse that
    // channel.
    if (chn == m_streamChannels.end()) {
      call.channel = StartChannel(stream, it->second, volume, 0, 1.0f, loop);
      m_streamChannels[stream] = call.channel;
    } else {
      // One channel per stream, restarted from the beginning.
      call.channel = chn->second;
      Channel& c = m_channels[call.channel];
      c.playing = true;
      c.paused = false;
      c.loop = loop;
      c.volume = volume;
      c.pos = 0.0f;
      m_lastChannel = call.channel;
    }
  }
  RecordSound(call);
  return call.channel;
}

void FakeEngine::Channel_Pause(HCHANNEL chn) {
  RecordSound(SoundCall{"Channel_Pause", 0, chn});
  if (Channel* c = FindChannel(chn)) {
    // Only a playing channel can be paused.
    if (c->playing) c->paused = true;
  }
}

void FakeEngine::Channel_Resume(HCHANNEL chn) {
  RecordSound(SoundCall{"Channel_Resume", 0, chn});
  if (Channel* c = FindChannel(chn)) c->paused = false;
}

void FakeEngine::Channel_Stop(HCHANNEL chn) {
  RecordSound(SoundCall{"Channel_Stop", 0, chn});
  SetChannelPlaying(chn, false);
}

void FakeEngine::Channel_PauseAll() {
  RecordSound(SoundCall{"Channel_PauseAll"});
  for (auto& entry : m_channels) {
    if (entry.second.playing) entry.second.paused = true;
  }
}

void FakeEngine::Channel_ResumeAll() {
  RecordSound(SoundCall{"Channel_ResumeAll"});
  for (auto& entry : m_channels) entry.second.paused = false;
}

void FakeEngine::Channel_StopAll() {
  RecordSound(SoundCall{"Channel_StopAll"});
  for (auto& entry : m_channels) {
    entry.second.playing = false;
    entry.second.paused = false;
  }
}

bool FakeEngine::Channel_IsPlaying(HCHANNEL chn) {
  const Channel* c = FindChannel(chn);
  // A channel counts as playing only while it plays and is not paused. Unknown channels are not
  // playing.
  return c && c->playing && !c->paused;
}

float FakeEngine::Channel_GetLength(HCHANNEL chn) {
  const Channel* c = FindChannel(chn);
  // Unknown channels report -1 for both length and position.
  return c ? c->length : -1.0f;
}

float FakeEngine::Channel_GetPos(HCHANNEL chn) {
  const Channel* c = FindChannel(chn);
  return c ? c->pos : -1.0f;
}

void FakeEngine::Channel_SetPos(HCHANNEL chn, float seconds) {
  SoundCall call{"Channel_SetPos", 0, chn};
  call.time = seconds;
  RecordSound(call);
  SetChannelPos(chn, seconds);
}

void FakeEngine::Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan,
                                 float pitch) {
  // A slide is only recorded. The channel's volume, pan and pitch stay as they were.
  SoundCall call{"Channel_SlideTo", 0, channel, "", volume, pan, pitch};
  call.time = time;
  if (const Channel* c = FindChannel(channel)) call.name = c->name;
  RecordSound(call);
}

// --- graphics ---

bool FakeEngine::Gfx_BeginScene(HTARGET target) {
  ++beginScenes;
  // Each scene starts unclipped. Target 0 is the screen, and an unknown target fails the scene.
  m_clipped = false;
  return target == 0 || m_targets.count(target) != 0;
}

void FakeEngine::Gfx_SetClipping(int x, int y, int w, int h) {
  clippings.push_back(Clipping{x, y, w, h});
  // A clipping of all zeros turns clipping off.
  m_clipped = x != 0 || y != 0 || w != 0 || h != 0;
  m_clip = Clipping{x, y, w, h};
}

void FakeEngine::Gfx_RenderLine(float x1, float y1, float x2, float y2, std::uint32_t color,
                                float z) {
  if (m_clipped) {
    // The part of the line inside the rectangle, by its parameter t in 0..1.
    const float dx = x2 - x1, dy = y2 - y1;
    // Clips the line to the rectangle using its parameter t. Each edge narrows t0 or t1, and a
    // line parallel to an edge is kept or dropped whole. For example, with clip (0, 0, 10, 10),
    // the line (5, -5)-(5, 5) gets t0 = 0.5 from the top edge and comes out as (5, 0)-(5, 5).
    float t0 = 0.0f, t1 = 1.0f;
    // A line along an edge is inside on the near edges only: a line at x
    // covers column x, and the right and lower edges are past the last
    // column and row inside.
    const auto inside = [&](float p, float q, bool farEdge = false) {
      // For a vertical line at x = 10 and a clip right edge at 10, q is 0 on the far edge, so the
      // line is dropped. At the left edge, 0 keeps it.
      if (p == 0.0f) return farEdge ? q > 0.0f : q >= 0.0f;
      const float t = q / p;
      if (p < 0.0f) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      return t0 <= t1;
    };
    const float left = static_cast<float>(m_clip.x), top = static_cast<float>(m_clip.y);
    const float right = left + static_cast<float>(m_clip.w);
    const float bottom = top + static_cast<float>(m_clip.h);
    // A clip of zero or negative size drops every line.
    if (m_clip.w <= 0 || m_clip.h <= 0 || !inside(-dx, x1 - left) ||
        !inside(dx, right - x1, true) || !inside(-dy, y1 - top) || !inside(dy, bottom - y1, true))
      return;
    const float ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
  }
  lines.push_back(Line{x1, y1, x2, y2, color, z});
}

void FakeEngine::Gfx_RenderQuad(const hgeQuad* quad) {
  if (!quad) return;
  if (!m_clipped) {
    quads.push_back(*quad);
    return;
  }
  const float left = static_cast<float>(m_clip.x), top = static_cast<float>(m_clip.y);
  const float right = left + static_cast<float>(m_clip.w);
  const float bottom = top + static_cast<float>(m_clip.h);
  const hgeVertex* v = quad->v;
  float x1 = v[0].x, x2 = v[0].x, y1 = v[0].y, y2 = v[0].y;
  for (int i = 1; i < 4; ++i) {
    x1 = std::min(x1, v[i].x);
    x2 = std::max(x2, v[i].x);
    y1 = std::min(y1, v[i].y);
    y2 = std::max(y2, v[i].y);
  }
  // The quad's bounding box must overlap the clip with area. Touching along an edge drops it.
  if (!(x1 < right && x2 > left && y1 < bottom && y2 > top)) return;
  // Corners 0 to 3 run clockwise from the top left, the texture's axes
  // along the quad's.
  const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x &&
                       v[1].x == v[2].x && v[0].x < v[1].x && v[0].y < v[3].y &&
                       v[0].ty == v[1].ty && v[2].ty == v[3].ty && v[0].tx == v[3].tx &&
                       v[1].tx == v[2].tx;
  // Turned, flipped or otherwise irregular quads are recorded whole and uncut.
  if (!upright) {
    quads.push_back(*quad);
    return;
  }
  // Cuts an upright quad to the clip and interpolates the texture coordinates linearly. For
  // example, x from 0 to 20 with tx from 0 to 1, clipped at right = 10, gives nx2 = 10 and u2 =
  // 0.5.
  hgeQuad cut = *quad;
  const float nx1 = std::max(x1, left), nx2 = std::min(x2, right);
  const float ny1 = std::max(y1, top), ny2 = std::min(y2, bottom);
  const auto along = [](float at, float from, float to, float a, float b) {
    return a + (b - a) * (at - from) / (to - from);
  };
  const float u1 = along(nx1, x1, x2, v[0].tx, v[1].tx), u2 = along(nx2, x1, x2, v[0].tx, v[1].tx);
  const float t1 = along(ny1, y1, y2, v[0].ty, v[3].ty), t2 = along(ny2, y1, y2, v[0].ty, v[3].ty);
  const float xs[4] = {nx1, nx2, nx2, nx1}, ys[4] = {ny1, ny1, ny2, ny2};
  const float us[4] = {u1, u2, u2, u1}, ts[4] = {t1, t1, t2, t2};
  for (int i = 0; i < 4; ++i) {
    cut.v[i].x = xs[i];
    cut.v[i].y = ys[i];
    cut.v[i].tx = us[i];
    cut.v[i].ty = ts[i];
  }
  quads.push_back(cut);
}

void FakeEngine::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                                  float vscale) {
  transforms.push_back(Transform{x, y, dx, dy, rot, hscale, vscale});
}

HTARGET FakeEngine::Target_Create(int width, int height, bool) {
  // A target is a texture plus a handle of its own. A non-positive size creates neither.
  const HTEXTURE tex = AddTextureObject("", width, height);
  if (!tex) return 0;
  const HTARGET target = m_nextHandle++;
  m_targets[target] = tex;
  return target;
}

void FakeEngine::Target_Free(HTARGET target) {
  auto it = m_targets.find(target);
  if (it == m_targets.end()) return;
  // Freeing a target also frees its texture.
  m_textures.erase(it->second);
  m_targets.erase(it);
}

HTEXTURE FakeEngine::Target_GetTexture(HTARGET target) {
  auto it = m_targets.find(target);
  return it == m_targets.end() ? 0 : it->second;
}

// --- textures ---

void FakeEngine::AddTexture(const std::string& name, int width, int height, std::uint32_t fill) {
  const std::string norm = Normalize(name);
  // Declarations are keyed by lowercased name. The file added with them lets ReadFile and the
  // enumeration calls see the texture.
  m_declaredTextures[Lower(norm)] = DeclaredTexture{width, height, fill};
  // Distinct bytes, so that a load from memory finds the declaration again.
  AddFile(norm, "fake texture: " + norm);
}

HTEXTURE FakeEngine::AddTextureObject(const std::string& name, int width, int height) {
  // A non-positive width or height gives handle 0.
  if (width <= 0 || height <= 0) return 0;
  const HTEXTURE tex = m_nextHandle++;
  Texture& t = m_textures[tex];
  t.name = name;
  t.width = width;
  t.height = height;
  // With padding on, the allocation grows to powers of two. Texels cover the allocated size, and
  // rows are allocWidth apart.
  t.allocWidth = m_padTextures ? NextPowerOfTwo(width) : width;
  t.allocHeight = m_padTextures ? NextPowerOfTwo(height) : height;
  t.texels.assign(static_cast<std::size_t>(t.allocWidth) * t.allocHeight, 0);
  return tex;
}

HTEXTURE FakeEngine::Texture_Create(int width, int height) {
  return AddTextureObject("", width, height);
}

HTEXTURE FakeEngine::Texture_CreateUncleared(int width, int height) {
  ++unclearedTextures;
  const HTEXTURE tex = AddTextureObject("", width, height);
  if (tex) {
    Texture& t = m_textures[tex];
    // Only the visible width x height area is filled, and the padding stays zero.
    for (int y = 0; y < t.height; ++y)
      std::fill_n(t.texels.begin() + static_cast<std::ptrdiff_t>(y) * t.allocWidth, t.width,
                  kUnclearedTexel);
  }
  return tex;
}

bool FakeEngine::DecodeImage(const std::vector<std::uint8_t>& bytes, const std::string& name,
                             HTEXTURE* tex) {
  // Decodes with SDL_image and converts to ARGB8888. Rows are copied one at a time by the surface
  // pitch, because the texture's rows are allocWidth apart.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return false;
  *tex = AddTextureObject(name, argb->w, argb->h);
  if (*tex) {
    Texture& t = m_textures[*tex];
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
      std::copy(row, row + argb->w, t.texels.begin() + static_cast<std::ptrdiff_t>(y) * t.allocWidth);
    }
  }
  SDL_FreeSurface(argb);
  return *tex != 0;
}

HTEXTURE FakeEngine::Texture_Load(const char* filename, std::uint32_t size, bool) {
  if (!filename) return 0;
  std::string name;
  std::vector<std::uint8_t> bytes;
  // A non-zero size means filename points at data. The name is recovered from a declared texture
  // whose file holds the same bytes, and AddTexture makes those bytes differ between names.
  if (size) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(filename);
    bytes.assign(data, data + size);
    for (const auto& entry : m_files) {
      if (entry.second == bytes && m_declaredTextures.count(Lower(entry.first))) {
        name = entry.first;
        break;
      }
    }
  } else {
    name = Normalize(filename);
    auto declared = m_declaredTextures.find(Lower(name));
    // A declared texture loads even with no readable file. Any other name needs its bytes.
    if (declared == m_declaredTextures.end() && !ReadFile(name, &bytes)) return 0;
  }
  auto declared = m_declaredTextures.find(Lower(name));
  // A declared texture takes its size from the declaration and its visible area is filled with the
  // declared colour. Anything else is decoded.
  if (declared != m_declaredTextures.end()) {
    const HTEXTURE tex = AddTextureObject(name, declared->second.width, declared->second.height);
    if (tex) {
      Texture& t = m_textures[tex];
      for (int y = 0; y < t.height; ++y) {
        std::fill_n(t.texels.begin() + static_cast<std::ptrdiff_t>(y) * t.allocWidth, t.width,
                    declared->second.fill);
      }
    }
    return tex;
  }
  HTEXTURE tex = 0;
  DecodeImage(bytes, name, &tex);
  return tex;
}

void FakeEngine::Texture_Free(HTEXTURE tex) {
  // A free after shutdown is recorded by name, or by "#" and the handle when the texture has no
  // name.
  if (m_shutDown) {
    std::string name = TextureName(tex);
    if (name.empty()) name = "#" + std::to_string(tex);
    texturesFreedAfterShutdown.push_back(name);
    // Told at once as well: a late free may come from an exit handler, when no
    // test is left to read the record.
    std::fprintf(stderr, "FakeEngine: Texture_Free after System_Shutdown: %s\n", name.c_str());
  }
  // Erasing an unknown handle does nothing.
  m_textures.erase(tex);
}

int FakeEngine::Texture_GetWidth(HTEXTURE tex, bool bOriginal) {
  auto it = m_textures.find(tex);
  if (it == m_textures.end()) return 0;
  // The allocated size is reported unless the original is asked for. Tests divide coordinates by
  // this size.
  return bOriginal ? it->second.width : it->second.allocWidth;
}

int FakeEngine::Texture_GetHeight(HTEXTURE tex, bool bOriginal) {
  auto it = m_textures.find(tex);
  if (it == m_textures.end()) return 0;
  return bOriginal ? it->second.height : it->second.allocHeight;
}

std::uint32_t* FakeEngine::Texture_Lock(HTEXTURE tex, bool, int left, int top, int width,
                                        int height) {
  auto it = m_textures.find(tex);
  if (it == m_textures.end()) return nullptr;
  Texture& t = it->second;
  // A zero width or height locks the whole allocated area.
  if (width == 0 || height == 0) {
    left = top = 0;
    width = t.allocWidth;
    height = t.allocHeight;
  }
  // Subtracted, as the engine does: a far edge past the int range would wrap.
  if (left < 0 || top < 0 || width < 0 || height < 0 || width > t.allocWidth - left ||
      height > t.allocHeight - top) {
    return nullptr;
  }
  // Locks are counted, and Unlock never takes the count below zero.
  ++t.locks;
  // The pointer is to the area's first texel. The caller steps allocWidth texels per row.
  return t.texels.data() + static_cast<std::ptrdiff_t>(top) * t.allocWidth + left;
}

void FakeEngine::Texture_Unlock(HTEXTURE tex) {
  auto it = m_textures.find(tex);
  if (it != m_textures.end() && it->second.locks > 0) --it->second.locks;
}

std::string FakeEngine::TextureName(HTEXTURE tex) const {
  auto it = m_textures.find(tex);
  return it == m_textures.end() ? std::string() : it->second.name;
}

std::uint32_t FakeEngine::Texel(HTEXTURE tex, int x, int y) const {
  auto it = m_textures.find(tex);
  if (it == m_textures.end()) return 0;
  const Texture& t = it->second;
  // Coordinates outside the allocation read as 0. Padding inside the allocation can be read.
  if (x < 0 || y < 0 || x >= t.allocWidth || y >= t.allocHeight) return 0;
  return t.texels[static_cast<std::size_t>(y) * t.allocWidth + x];
}

void FakeEngine::SetTexel(HTEXTURE tex, int x, int y, std::uint32_t argb) {
  auto it = m_textures.find(tex);
  if (it == m_textures.end()) return;
  Texture& t = it->second;
  // Writes outside the allocation are ignored.
  if (x < 0 || y < 0 || x >= t.allocWidth || y >= t.allocHeight) return;
  t.texels[static_cast<std::size_t>(y) * t.allocWidth + x] = argb;
}

bool FakeEngine::IsTextureLocked(HTEXTURE tex) const {
  auto it = m_textures.find(tex);
  return it != m_textures.end() && it->second.locks > 0;
}
