// The flat Magic_ functions over the parser, the emitter simulation and the
// atlas packer: handle tables, files, folders, atlases and the current type.
#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

#include "file_read.h"
#include "particles/magic/runtime/atlas_packer.h"
#include "particles/magic/runtime/magic.h"
#include "particles/magic/runtime/particle_emitter.h"
#include "particles/magic/runtime/ptc_parser.h"

// Inside the runtime's namespace so that its names stay out of the files built
// after this one; the C functions keep their global C names.
namespace magic_runtime {

namespace {

// A parsed file and the index of its current folder, which starts at 0, the root. Find and
// LoadEmitter work in that folder.
struct OpenedFile {
  PtcFile data;
  int current_folder = 0;
};

// Owns the simulation. sub_handles holds one handle per declared sub-emitter, in declaration
// order, and stays empty otherwise.
struct EmitterRecord {
  explicit EmitterRecord(ParticleEmitter* e) : sim(e) {}
  std::unique_ptr<ParticleEmitter> sim;
  std::vector<HM_EMITTER> sub_handles;  // only for declared sub-emitters
};

struct SubRef {
  HM_EMITTER top;
  int sub;
};

// What a handle stands for.
struct Found {
  // Stays valid while the emitter is registered, because unordered_map elements keep their address
  // when the table rehashes.
  EmitterRecord* record = nullptr;  // of the top-level emitter
  HM_EMITTER top = 0;
  int sub = -1;  // declared sub-emitter, -1 for a top-level handle
};

// The one selection the per-type calls work on. state points into the emitter's own type state.
// next counts particles already handed out, counted from the store's first slot. The lock is reset
// on unlock, on every lock attempt, and when its top emitter is unloaded.
struct Lock {
  HM_EMITTER top = 0;
  ParticleEmitter* emitter = nullptr;
  const ParticlesTypeDef* def = nullptr;
  TypeState* state = nullptr;
  std::size_t next = 0;
  bool views = false;  // laid out, at the first walk under this lock
};

struct Runtime {
  std::map<HM_FILE, OpenedFile> files;
  // An emitter name may be open from only one file at a time.
  std::set<std::string> open_names;  // emitter names over the open files
  std::unordered_map<HM_EMITTER, EmitterRecord> emitters;
  std::unordered_map<HM_EMITTER, SubRef> subs;
  // Files, top-level emitters and sub-emitters all draw from this one counter, so no two handles
  // of any kind are ever equal.
  int next_handle = 1;
  // The id the next Magic_CreateAtlases gives its first atlas.
  int next_atlas = 0;
  // 5489 is std::mt19937's default seed. Each load or duplicate takes the next number, so the
  // order of loads decides every emitter's seed.
  std::mt19937 seeds{5489u};
  // Definitions loaded but not yet packed. The pointers are weak, so a definition no emitter or
  // file holds any more drops out.
  std::vector<std::weak_ptr<EmitterDef>> unpacked;
  Lock lock;
  // The handle found last: a frame asks about the same emitter many times in
  // a row. Emptied whenever an emitter goes.
  HM_EMITTER found_handle = 0;
  Found found;
  MAGIC_READ_FILE reader = nullptr;
  MAGIC_FREE_FILE release = nullptr;
  MAGIC_PICTURE_SIZE picture_size = nullptr;
  MAGIC_LOG log = nullptr;
};

Runtime& R() {
  static Runtime runtime;
  return runtime;
}

void Log(const std::string& message) {
  if (R().log) R().log(message.c_str());
}

int NewHandle() {
  return R().next_handle++;
}

// Views are laid out once per lock, at the first walk, and later walks reuse them.
MAGIC_PARTICLE* LockedViews(Lock* lock) {
  ParticleStore& ps = lock->state->particles;
  if (!lock->views) {
    ps.LayOutViews();
    lock->views = true;
  }
  return ps.views() + ps.first();
}

// Null for an unknown handle.
const Found* Find(HM_EMITTER h) {
  auto& rt = R();
  // found_handle 0 means the cache is empty, and handle 0 is never issued.
  if (h != 0 && h == rt.found_handle) return &rt.found;
  Found f;
  auto it = rt.emitters.find(h);
  if (it != rt.emitters.end()) {
    f.record = &it->second;
    f.top = h;
  } else {
    auto sub = rt.subs.find(h);
    if (sub == rt.subs.end()) return nullptr;
    // at cannot fail: unloading a top-level emitter erases its sub handles with it.
    f.record = &rt.emitters.at(sub->second.top);
    f.top = sub->second.top;
    f.sub = sub->second.sub;
  }
  rt.found_handle = h;
  rt.found = f;
  return &rt.found;
}

// A sub handle resolves to its top-level emitter, so the settings and timeline calls made through
// it act on the whole emitter.
ParticleEmitter* Top(HM_EMITTER h) {
  const Found* f = Find(h);
  return f ? f->record->sim.get() : nullptr;
}

// The sub-emitter a handle stands for: the implicit one of a top-level handle
// or a declared one; -1 for a top-level handle over declared sub-emitters.
int SubOf(HM_EMITTER h, ParticleEmitter** emitter) {
  const Found* f = Find(h);
  *emitter = f ? f->record->sim.get() : nullptr;
  if (!f) return -1;
  if (f->sub >= 0) return f->sub;
  // Emitters without declared sub-emitters have one implicit sub, index 0, reached through the
  // top-level handle.
  return (*emitter)->def().explicit_subs ? -1 : 0;
}

// Sub handles come straight after the top handle. For example, top 5 with three declared
// sub-emitters gets subs 6, 7 and 8.
HM_EMITTER Register(ParticleEmitter* sim) {
  auto& rt = R();
  const HM_EMITTER h = NewHandle();
  EmitterRecord& rec = rt.emitters.emplace(h, EmitterRecord(sim)).first->second;
  if (sim->def().explicit_subs) {
    for (int i = 0; i < sim->sub_count(); ++i) {
      const HM_EMITTER sh = NewHandle();
      rec.sub_handles.push_back(sh);
      rt.subs.emplace(sh, SubRef{h, i});
    }
  }
  return h;
}

bool ReadWholeFile(const char* path, std::string* out) {
  auto& rt = R();
  // An installed reader takes over all reading. Its buffer is copied and then given back through
  // release, when one is set.
  if (rt.reader) {
    unsigned size = 0;
    void* data = rt.reader(path, &size);
    if (!data) return false;
    out->assign(static_cast<const char*>(data), size);
    if (rt.release) rt.release(data);
    return true;
  }
  // On disk, backslashes become slashes before the read.
  std::string p(path);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  std::string failure;
  return ReadFileOfKind(p, FileKind::kParticles, out, &failure) == FileRead::kRead;
}

OpenedFile* File(HM_FILE file) {
  auto it = R().files.find(file);
  return it == R().files.end() ? nullptr : &it->second;
}

// fd is held by the caller and may name a closed file or a bad folder, so both are checked.
const PtcFolder* FolderOf(const MAGIC_FIND_DATA* fd, OpenedFile** file) {
  *file = File(fd->file);
  if (!*file || fd->folder < 0 || fd->folder >= static_cast<int>((*file)->data.folders.size())) {
    return nullptr;
  }
  return &(*file)->data.folders[static_cast<std::size_t>(fd->folder)];
}

// Folders first, then emitters, in file order.
const char* FindAt(MAGIC_FIND_DATA* fd) {
  OpenedFile* file = nullptr;
  const PtcFolder* folder = FolderOf(fd, &file);
  if (!folder) return nullptr;
  // Index space: folders first when MAGIC_FOLDER is asked for, then emitters. For example, with
  // both flags, 2 folders and 3 emitters, index 3 is emitter 1 of the folder.
  const int folders = (fd->flags & MAGIC_FOLDER) ? static_cast<int>(folder->folders.size()) : 0;
  const int emitters = (fd->flags & MAGIC_EMITTER) ? static_cast<int>(folder->emitters.size()) : 0;
  if (fd->index < 0 || fd->index >= folders + emitters) {
    fd->name = nullptr;
    return nullptr;
  }
  if (fd->index < folders) {
    fd->type = MAGIC_FOLDER;
    fd->name = file->data.folders[static_cast<std::size_t>(folder->folders[fd->index])].name.c_str();
  } else {
    fd->type = MAGIC_EMITTER;
    const int e = folder->emitters[static_cast<std::size_t>(fd->index - folders)];
    fd->name = file->data.emitters[static_cast<std::size_t>(e)]->name.c_str();
  }
  return fd->name;
}

// The cache lives for one Magic_CreateAtlases call. A picture whose size cannot be read is logged
// once and treated as 1 by 1.
std::pair<int, int> PictureSize(const std::string& path, std::map<std::string, std::pair<int, int>>* cache) {
  auto it = cache->find(path);
  if (it != cache->end()) return it->second;
  int w = 0, h = 0;
  if (!R().picture_size || !R().picture_size(path.c_str(), &w, &h) || w <= 0 || h <= 0) {
    Log("can't read the size of picture '" + path + "'");
    w = h = 1;
  }
  return (*cache)[path] = {w, h};
}

}  // namespace

extern "C" {

void Magic_SetFileReader(MAGIC_READ_FILE reader, MAGIC_FREE_FILE release) {
  R().reader = reader;
  R().release = release;
}

void Magic_SetPictureSizeReader(MAGIC_PICTURE_SIZE reader) { R().picture_size = reader; }

void Magic_SetLogCallback(MAGIC_LOG log) { R().log = log; }

void Magic_SetRandomSeed(unsigned seed) { R().seeds.seed(seed); }

int Magic_OpenFile(const char* path, HM_FILE* out) {
  if (!path || !out) return MAGIC_ERROR;
  std::string text;
  if (!ReadWholeFile(path, &text)) {
    Log(std::string(path) + ": can't read the file");
    return MAGIC_ERROR;
  }
  OpenedFile file;
  std::string error;
  // The error passed to Log comes from the parser.
  if (!ParsePtc(text, path, &file.data, &error)) {
    Log(error);
    return MAGIC_ERROR;
  }
  auto& rt = R();
  // Every name is checked before any is added, so a rejected file leaves open_names as it was.
  for (const auto& e : file.data.emitters) {
    if (rt.open_names.count(e->name)) {
      Log(std::string(path) + ": emitter '" + e->name + "' is already loaded from another file");
      return MAGIC_ERROR;
    }
  }
  for (const auto& e : file.data.emitters) rt.open_names.insert(e->name);
  *out = NewHandle();
  rt.files.emplace(*out, std::move(file));
  return MAGIC_SUCCESS;
}

// Loaded emitters keep running because they hold their own definitions. Names returned by find
// calls are no longer valid.
void Magic_CloseAllFiles() {
  R().files.clear();
  R().open_names.clear();
}

int Magic_SetCurrentFolder(HM_FILE handle, const char* path) {
  OpenedFile* file = File(handle);
  if (!file || !path) return MAGIC_ERROR;
  std::string p(path);
  int folder = file->current_folder;
  // A leading slash starts from the root, otherwise from the current folder. For example, "../b"
  // goes from the current folder to its parent and then into b.
  if (!p.empty() && (p[0] == '/' || p[0] == '\\')) folder = 0;
  std::size_t start = 0;
  while (start <= p.size()) {
    auto end = p.find_first_of("/\\", start);
    if (end == std::string::npos) end = p.size();
    const std::string part = p.substr(start, end - start);
    start = end + 1;
    // Empty parts, from doubled or trailing slashes, are skipped just like ".".
    if (part.empty() || part == ".") continue;
    const PtcFolder& f = file->data.folders[static_cast<std::size_t>(folder)];
    if (part == "..") {
      if (f.parent < 0) return MAGIC_ERROR;
      folder = f.parent;
      continue;
    }
    int found = -1;
    // No break, so among children with the same name the last one is chosen.
    for (int child : f.folders) {
      if (file->data.folders[static_cast<std::size_t>(child)].name == part) found = child;
    }
    if (found < 0) return MAGIC_ERROR;
    folder = found;
  }
  // An empty path selects the root.
  if (p.empty()) folder = 0;
  // Only reached on success; any failure above leaves the current folder unchanged.
  file->current_folder = folder;
  return MAGIC_SUCCESS;
}

const char* Magic_FindFirst(HM_FILE handle, MAGIC_FIND_DATA* fd, int flags) {
  OpenedFile* file = File(handle);
  if (!file || !fd) return nullptr;
  fd->file = handle;
  fd->folder = file->current_folder;
  fd->index = 0;
  fd->flags = flags;
  fd->name = nullptr;
  return FindAt(fd);
}

const char* Magic_FindNext(HM_FILE handle, MAGIC_FIND_DATA* fd) {
  // A find state started on another file is refused rather than read.
  if (!fd || fd->file != handle) return nullptr;
  ++fd->index;
  return FindAt(fd);
}

int Magic_LoadEmitter(HM_FILE handle, const char* name, HM_EMITTER* out) {
  OpenedFile* file = File(handle);
  if (!file || !name || !out) return MAGIC_ERROR;
  const PtcFolder& folder = file->data.folders[static_cast<std::size_t>(file->current_folder)];
  // Only the current folder is searched.
  for (int index : folder.emitters) {
    const auto& def = file->data.emitters[static_cast<std::size_t>(index)];
    if (def->name != name) continue;
    // Loading the same definition twice queues it twice; Magic_CreateAtlases packs it once because
    // it checks atlas_packed.
    if (!def->atlas_packed) R().unpacked.push_back(def);
    *out = Register(new ParticleEmitter(def, R().seeds()));
    return MAGIC_SUCCESS;
  }
  return MAGIC_ERROR;
}

int Magic_DuplicateEmitter(HM_EMITTER from, HM_EMITTER* out) {
  // Only top-level handles are searched; a sub handle cannot be duplicated.
  auto it = R().emitters.find(from);
  if (it == R().emitters.end() || !out) return MAGIC_ERROR;
  *out = Register(new ParticleEmitter(*it->second.sim, R().seeds()));
  return MAGIC_SUCCESS;
}

int Magic_UnloadEmitter(HM_EMITTER h) {
  auto& rt = R();
  auto it = rt.emitters.find(h);
  if (it == rt.emitters.end()) return MAGIC_ERROR;
  for (HM_EMITTER sh : it->second.sub_handles) rt.subs.erase(sh);
  // The lock's state points into this emitter and would dangle after the erase.
  if (rt.lock.top == h) rt.lock = Lock{};
  // The cache may hold this handle or one of its sub handles.
  rt.found_handle = 0;
  rt.emitters.erase(it);
  return MAGIC_SUCCESS;
}

const char* Magic_GetEmitterName(HM_EMITTER h) {
  const Found* f = Find(h);
  if (!f) return nullptr;
  const EmitterDef& def = f->record->sim->def();
  if (f->sub >= 0) return def.subs[static_cast<std::size_t>(f->sub)].name.c_str();
  return def.name.c_str();
}

// Declares e as the top-level emitter behind h, or returns fail for an unknown handle.
#define MAGIC_WITH_EMITTER(h, e, fail) \
  ParticleEmitter* e = Top(h);         \
  if (!e) return fail

int Magic_SetInterpolationMode(HM_EMITTER h, bool mode) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  e->interpolation = mode;
  return MAGIC_SUCCESS;
}

bool Magic_IsInterpolationMode(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, false);
  return e->interpolation;
}

int Magic_SetLoopMode(HM_EMITTER h, int mode) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  // Any nonzero mode is stored as 1.
  e->loop_mode = mode != 0 ? 1 : 0;
  return MAGIC_SUCCESS;
}

int Magic_GetLoopMode(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  return e->loop_mode;
}

int Magic_SetEmitterPositionMode(HM_EMITTER h, bool move_particles) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  e->position_mode = move_particles;
  return MAGIC_SUCCESS;
}

bool Magic_GetEmitterPositionMode(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, false);
  return e->position_mode;
}

int Magic_SetEmitterDirectionMode(HM_EMITTER h, bool rotate_particles) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  e->direction_mode = rotate_particles;
  return MAGIC_SUCCESS;
}

bool Magic_GetEmitterDirectionMode(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, false);
  return e->direction_mode;
}

int Magic_SetEmitterPosition(HM_EMITTER h, float x, float y) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  if (!std::isfinite(x) || !std::isfinite(y)) return MAGIC_ERROR;
  e->SetPosition(x, y);
  return MAGIC_SUCCESS;
}

int Magic_GetEmitterPosition(HM_EMITTER h, float* x, float* y) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  float px = 0.0f, py = 0.0f;
  e->GetPosition(&px, &py);
  if (x) *x = px;
  if (y) *y = py;
  return MAGIC_SUCCESS;
}

int Magic_SetEmitterDirection(HM_EMITTER h, float angle) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  if (!std::isfinite(angle)) return MAGIC_ERROR;
  e->SetDirection(angle);
  return MAGIC_SUCCESS;
}

int Magic_GetEmitterDirection(HM_EMITTER h, float* angle) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  if (angle) *angle = e->direction();
  return MAGIC_SUCCESS;
}

int Magic_SetScale(HM_EMITTER h, float scale) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  // Zero is allowed; negative and non-finite scales are refused.
  if (!std::isfinite(scale) || scale < 0.0f) return MAGIC_ERROR;
  e->scale = scale;
  return MAGIC_SUCCESS;
}

float Magic_GetScale(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, 0.0f);
  return e->scale;
}

bool Magic_Update(HM_EMITTER h, double time) {
  MAGIC_WITH_EMITTER(h, e, false);
  return e->Update(time);
}

double Magic_GetUpdateTime(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, 0.0);
  return e->def().step;
}

int Magic_SetInterrupt(HM_EMITTER h, bool interrupt) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  e->interrupt = interrupt;
  return MAGIC_SUCCESS;
}

bool Magic_IsInterrupt(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, false);
  return e->interrupt;
}

int Magic_Stop(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  e->Stop();
  return MAGIC_SUCCESS;
}

int Magic_Restart(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  e->Restart();
  return MAGIC_SUCCESS;
}

bool Magic_IsInterval1(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, false);
  return e->def().interval1 > 0.0;
}

double Magic_GetInterval1(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, 0.0);
  return e->def().interval1;
}

int Magic_EmitterToInterval1(HM_EMITTER h, const char*) {
  // No restore file is written: the warm-up is simulated again each time.
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  e->SimulateTo(e->def().interval1);
  return MAGIC_SUCCESS;
}

int Magic_SetPosition(HM_EMITTER h, double time) {
  MAGIC_WITH_EMITTER(h, e, MAGIC_ERROR);
  e->SimulateTo(time);
  return MAGIC_SUCCESS;
}

double Magic_GetPosition(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, 0.0);
  return e->time();
}

bool Magic_InInterval(HM_EMITTER h) {
  const Found* f = Find(h);
  if (!f) return false;
  ParticleEmitter* e = f->record->sim.get();
  // A top-level handle reports the whole emitter, a sub handle only its own sub-emitter.
  return f->sub < 0 ? e->InInterval() : e->SubInInterval(f->sub);
}

int Magic_GetParticleCount(HM_EMITTER h) {
  MAGIC_WITH_EMITTER(h, e, 0);
  return e->ParticleCount();
}

#undef MAGIC_WITH_EMITTER

int Magic_GetEmitterCount(HM_EMITTER h) {
  const Found* f = Find(h);
  if (!f) return 0;
  // A sub handle, or an emitter with only its implicit sub-emitter, counts as one, and that one is
  // the handle itself.
  if (f->sub >= 0 || !f->record->sim->def().explicit_subs) return 1;
  return static_cast<int>(f->record->sub_handles.size());
}

HM_EMITTER Magic_GetEmitter(HM_EMITTER h, int index) {
  const Found* f = Find(h);
  if (!f) return 0;
  if (f->sub >= 0 || !f->record->sim->def().explicit_subs) return index == 0 ? h : 0;
  const auto& subs = f->record->sub_handles;
  return index >= 0 && index < static_cast<int>(subs.size()) ? subs[static_cast<std::size_t>(index)] : 0;
}

int Magic_GetParticlesTypeCount(HM_EMITTER h) {
  ParticleEmitter* e = nullptr;
  const int sub = SubOf(h, &e);
  // A top-level handle over declared sub-emitters has no types of its own.
  if (!e || sub < 0) return 0;
  return static_cast<int>(e->def().subs[static_cast<std::size_t>(sub)].types.size());
}

int Magic_LockParticlesType(HM_EMITTER h, int index) {
  ParticleEmitter* e = nullptr;
  const int sub = SubOf(h, &e);
  // Cleared before any check, so a failed lock leaves nothing locked.
  R().lock = Lock{};
  if (!e || sub < 0) return MAGIC_ERROR;
  const auto& types = e->def().subs[static_cast<std::size_t>(sub)].types;
  if (index < 0 || index >= static_cast<int>(types.size())) return MAGIC_ERROR;
  Lock& lock = R().lock;
  // Find(h) hits the cache set by SubOf just above.
  lock.top = Find(h)->top;
  lock.emitter = e;
  lock.def = &types[static_cast<std::size_t>(index)];
  lock.state = &e->sub(sub).types[static_cast<std::size_t>(index)];
  return MAGIC_SUCCESS;
}

int Magic_UnlockParticlesType() {
  R().lock = Lock{};
  return MAGIC_SUCCESS;
}

int Magic_GetTextureID() {
  const Lock& lock = R().lock;
  // -1 means no type is locked.
  return lock.state ? lock.state->texture_id : -1;
}

int Magic_SetTextureID(int id) {
  Lock& lock = R().lock;
  if (!lock.state) return MAGIC_ERROR;
  lock.state->texture_id = id;
  return MAGIC_SUCCESS;
}

int Magic_GetTextureCount() {
  const Lock& lock = R().lock;
  return lock.def ? static_cast<int>(lock.def->textures.size()) : 0;
}

const MAGIC_TEXTURE_INFO* Magic_GetTexture(int index) {
  const Lock& lock = R().lock;
  if (!lock.def || index < 0 || index >= static_cast<int>(lock.def->textures.size())) return nullptr;
  return &lock.def->textures[static_cast<std::size_t>(index)];
}

bool Magic_IsIntensive() {
  const Lock& lock = R().lock;
  return lock.def && lock.def->intensive;
}

MAGIC_PARTICLE* Magic_GetNextParticle() {
  Lock& lock = R().lock;
  if (!lock.state || lock.next >= lock.state->particles.size()) return nullptr;
  return LockedViews(&lock) + lock.next++;
}

MAGIC_PARTICLE* Magic_GetParticles(int* count, int* stride) {
  Lock& lock = R().lock;
  *count = 0;
  *stride = static_cast<int>(sizeof(MAGIC_PARTICLE));
  if (!lock.state || lock.next >= lock.state->particles.size()) return nullptr;
  const std::size_t first = lock.next;
  // Marks everything as handed out, so Magic_GetNextParticle then returns null.
  lock.next = lock.state->particles.size();
  *count = static_cast<int>(lock.next - first);
  return LockedViews(&lock) + first;
}

int Magic_GetParticleQuads(const MAGIC_PARTICLE_VERTEXES** rects, const std::uint32_t** colors,
                           const int** frames) {
  const Lock& lock = R().lock;
  *rects = nullptr;
  *colors = nullptr;
  *frames = nullptr;
  // The arrays come from the last update or newborn shaping, not from the view layout, and next is
  // left alone.
  if (!lock.state || lock.state->particles.empty()) return 0;
  ParticleStore& ps = lock.state->particles;
  *rects = ps.rects() + ps.first();
  *colors = ps.colors() + ps.first();
  *frames = ps.frames() + ps.first();
  return static_cast<int>(ps.size());
}

void Magic_GetParticleRectangle(const MAGIC_PARTICLE* p, MAGIC_PARTICLE_VERTEXES* out) {
  if (!p || !out) return;
  MagicParticleCorners(*p, out);
}

int Magic_CreateAtlases(int width, int height, int step, float scale_step) {
  auto& rt = R();
  if (width <= 0 || height <= 0) return MAGIC_ERROR;
  std::vector<std::shared_ptr<EmitterDef>> defs;
  // A definition queued twice is packed once: the first copy sets atlas_packed and the second is
  // skipped.
  for (auto& weak : rt.unpacked) {
    auto def = weak.lock();
    if (def && !def->atlas_packed) {
      def->atlas_packed = true;
      defs.push_back(std::move(def));
    }
  }
  rt.unpacked.clear();
  // One slot per picture and logical size; mirrored frames share the slot.
  std::map<std::pair<std::string, std::pair<int, int>>, std::size_t> slot_of;
  std::vector<std::pair<int, int>> slots;
  std::map<std::string, std::pair<int, int>> sizes;
  struct Use {
    ParticlesTypeDef* type;
    std::size_t frame;
    std::size_t slot;
  };
  std::vector<Use> uses;
  for (auto& def : defs) {
    for (SubEmitterDef& sub : def->subs) {
      for (ParticlesTypeDef& type : sub.types) {
        for (std::size_t j = 0; j < type.frames.size(); ++j) {
          std::pair<int, int> size{type.frame_width, type.frame_height};
          // Types without a frame size use each picture's own size.
          if (size.first <= 0) size = PictureSize(type.frames[j].picture, &sizes);
          type.logical_width[j] = size.first;
          type.logical_height[j] = size.second;
          // Frames that share a picture and logical size share one slot. Mirrored frames differ
          // only in the swapped fractions below.
          auto key = std::make_pair(type.frames[j].picture, size);
          auto found = slot_of.find(key);
          if (found == slot_of.end()) {
            found = slot_of.emplace(key, slots.size()).first;
            slots.push_back(size);
          }
          uses.push_back({&type, j, found->second});
        }
      }
    }
  }
  const auto placed = PackShelves(slots, width, height, step, scale_step);
  const auto sizes_used = TrimmedAtlasSizes(placed, width, height);
  int used = 0;
  for (const Use& use : uses) {
    const PackPlacement& p = placed[use.slot];
    // used ends at the highest atlas index referenced, plus one.
    used = std::max(used, p.atlas + 1);
    MAGIC_TEXTURE_INFO& info = use.type->textures[use.frame];
    const FrameDef& frame = use.type->frames[use.frame];
    const auto [atlas_w, atlas_h] = sizes_used[static_cast<std::size_t>(p.atlas)];
    // Ids go on from earlier calls. For example, if a first call used atlases 0 and 1, the next
    // call's atlas 0 gets id 2.
    info.texture_id = rt.next_atlas + p.atlas;
    info.atlas_width = atlas_w;
    info.atlas_height = atlas_h;
    info.left = static_cast<float>(p.x) / atlas_w;
    info.top = static_cast<float>(p.y) / atlas_h;
    info.right = static_cast<float>(p.x + p.width) / atlas_w;
    info.bottom = static_cast<float>(p.y + p.height) / atlas_h;
    // Swapping the fractions makes right less than left, which marks the frame mirrored.
    if (frame.flip_x) std::swap(info.left, info.right);
    if (frame.flip_y) std::swap(info.top, info.bottom);
    info.frame_width = p.width;
    info.frame_height = p.height;
  }
  rt.next_atlas += used;
  return MAGIC_SUCCESS;
}

}  // extern "C"

}  // namespace magic_runtime
