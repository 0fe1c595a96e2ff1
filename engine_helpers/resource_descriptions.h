// Resource descriptions: one entry of a resource script per resource, with the
// parameters it was declared with and the object it loaded (typed storage:
// engine handles as ids, helper objects owned by the entry or shared).
#pragma once

#include <hge.h>

#include <cstdint>
#include <memory>
#include <string>

#include "hge_engine_ref.h"
#include "hgetexture_share.h"

class hgeResourceManager;
class ResourceParamReader;
class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;
class hgeDistortionMesh;
class hgeStringTable;

// List index of each kind; the order in which Precache walks them.
enum ResourceKind : int {
  RES_SCRIPT = 0,
  RES_RESOURCE = 1,
  RES_TEXTURE = 2,
  RES_EFFECT = 3,
  RES_MUSIC = 4,
  RES_STREAM = 5,
  RES_TARGET = 6,
  RES_SPRITE = 7,
  RES_ANIMATION = 8,
  RES_FONT = 9,
  RES_PARTICLE = 10,
  RES_DISTORT = 11,
  RES_STRTABLE = 12,
  RES_KIND_COUNT = 13,
};

class ResDesc {
 public:
  ResDesc(HGE* hge, std::string name) : m_hge(hge), m_name(std::move(name)) {}
  ResDesc(const ResDesc&) = delete;
  ResDesc& operator=(const ResDesc&) = delete;
  virtual ~ResDesc() = default;

  const std::string& name() const { return m_name; }

  // Loads on first use; true when the object is there (what Precache counts).
  virtual bool Load(hgeResourceManager* rm) = 0;
  // Releases the object; the next use loads it again.
  virtual void Free() = 0;
  // Reads one parameter of this kind; false when the kind has no such one.
  virtual bool ReadParameter(int token, ResourceParamReader& in);
  // A new entry with this entry's parameters (group included), nothing loaded.
  virtual std::unique_ptr<ResDesc> Derive(std::string name) const = 0;
  // A share of the loaded object that keeps it, and what it is made from,
  // alive after the entry lets go; null when nothing is loaded or the kind's
  // objects are not shared (sounds, music and targets).
  virtual std::shared_ptr<const void> Share() { return nullptr; }

  int resgroup = 0;

 protected:
  HGE* m_hge;

 private:
  std::string m_name;
};

template <class Self, class Params>
class ResDescOf : public ResDesc {
 public:
  using ResDesc::ResDesc;

  std::unique_ptr<ResDesc> Derive(std::string name) const override {
    auto copy = std::make_unique<Self>(m_hge, std::move(name));
    copy->params = params;
    copy->resgroup = resgroup;
    return copy;
  }

  Params params;
};

// What an entry loaded, shared: the entry holds it while its set keeps it
// loaded (until a purge, or the entry goes with its script), and whoever took
// a share holds it as long as they keep that. Let go by the entry but held
// elsewhere, it is the entry's again at the next use, not loaded twice.
template <class Loaded>
class SharedLoad {
 public:
  Loaded* Get() {
    if (!m_held) m_held = m_last.lock();
    return m_held.get();
  }
  void Set(std::shared_ptr<Loaded> loaded) {
    m_last = loaded;
    m_held = std::move(loaded);
  }
  void Drop() { m_held.reset(); }
  bool Alive() const { return m_held || !m_last.expired(); }
  std::shared_ptr<Loaded> Share() {
    Get();
    return m_held;
  }

 private:
  std::shared_ptr<Loaded> m_held;
  std::weak_ptr<Loaded> m_last;
};

// An engine file, freed when its last holder lets go; it keeps an engine
// reference of its own, as it may outlive the set that loaded it.
struct LoadedFile {
  explicit LoadedFile(void* loaded) : data(loaded) {}
  LoadedFile(const LoadedFile&) = delete;
  LoadedFile& operator=(const LoadedFile&) = delete;
  ~LoadedFile() { hge->Resource_Free(data); }
  hgeEngineRef hge;
  void* data;
};

// A stream, freed when its last holder lets go: the music playing it keeps
// it through a purge or a script change.
struct LoadedStream {
  explicit LoadedStream(HSTREAM loaded) : stream(loaded) {}
  LoadedStream(const LoadedStream&) = delete;
  LoadedStream& operator=(const LoadedStream&) = delete;
  ~LoadedStream() { hge->Stream_Free(stream); }
  hgeEngineRef hge;
  HSTREAM stream;
};

// A helper object and the share of what it draws with (a sprite's texture, a
// particle system's sprite), which goes after it.
template <class Object>
struct HelperObject {
  std::shared_ptr<const void> madeFrom;
  std::unique_ptr<Object> object;
};

struct FileParams {
  std::string filename;
};

struct TextureParams {
  std::string filename;
  bool mipmap = false;
};

struct MusicParams {
  std::string filename;
  int amplify = 50;
};

struct TargetParams {
  int width = 256;
  int height = 256;
  bool zbuffer = false;
};

struct SpriteParams {
  std::string texture;
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  float hotX = 0.0f, hotY = 0.0f;
  int blend = BLEND_DEFAULT;
  std::uint32_t color = 0xFFFFFFFF;
  float z = 0.5f;
  bool flipX = false, flipY = false;
};

struct AnimationParams : SpriteParams {
  int frames = 1;
  float fps = 12.0f;
  int mode = 4;  // forward, looping
};

struct FontParams {
  std::string filename;
  bool mipmap = false;
  int blend = BLEND_DEFAULT;
  std::uint32_t color = 0xFFFFFFFF;
  float z = 0.5f;
  float scale = 1.0f;
  float proportion = 1.0f;
  float rotation = 0.0f;
  float tracking = 0.0f;
  float spacing = 1.0f;
};

struct ParticleParams {
  std::string filename;
  std::string sprite;
};

struct DistortionParams {
  std::string texture;
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  int cols = 2, rows = 2;
  int blend = BLEND_DEFAULT;
  std::uint32_t color = 0xFFFFFFFF;
  float z = 0.5f;
};

// ---- kinds loaded by the engine core ----

class RResource : public ResDescOf<RResource, FileParams> {
 public:
  using ResDescOf::ResDescOf;
  void* Get(hgeResourceManager* rm);
  void Adopt(void* data);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override { m_data.Drop(); }
  bool ReadParameter(int token, ResourceParamReader& in) override;
  std::shared_ptr<const void> Share() override { return m_data.Share(); }

 private:
  SharedLoad<LoadedFile> m_data;
};

class RTexture : public ResDescOf<RTexture, TextureParams> {
 public:
  using ResDescOf::ResDescOf;
  HTEXTURE Get(hgeResourceManager* rm);
  void Adopt(HTEXTURE tex);
  // Loaded, or still held by what was made from it.
  bool Loaded() const { return m_tex.Alive(); }
  bool Load(hgeResourceManager* rm) override { return Get(rm) != 0; }
  void Free() override { m_tex.Drop(); }
  bool ReadParameter(int token, ResourceParamReader& in) override;
  std::shared_ptr<const void> Share() override { return m_tex.Share(); }
  // A share of the loaded texture (loading it first); null when it fails.
  hgeTextureShare ShareTexture(hgeResourceManager* rm);

 private:
  SharedLoad<hgeSharedTexture> m_tex;
};

class REffect : public ResDescOf<REffect, FileParams> {
 public:
  using ResDescOf::ResDescOf;
  ~REffect() override { Free(); }
  HEFFECT Get(hgeResourceManager* rm);
  void Adopt(HEFFECT eff) { m_eff = eff; }
  bool Load(hgeResourceManager* rm) override { return Get(rm) != 0; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;

 private:
  HEFFECT m_eff = 0;
};

class RMusic : public ResDescOf<RMusic, MusicParams> {
 public:
  using ResDescOf::ResDescOf;
  ~RMusic() override { Free(); }
  HMUSIC Get(hgeResourceManager* rm);
  void Adopt(HMUSIC mus) { m_mus = mus; }
  bool Load(hgeResourceManager* rm) override { return Get(rm) != 0; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;

 private:
  HMUSIC m_mus = 0;
};

class RStream : public ResDescOf<RStream, FileParams> {
 public:
  using ResDescOf::ResDescOf;
  HSTREAM Get(hgeResourceManager* rm);
  void Adopt(HSTREAM stream);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != 0; }
  void Free() override { m_stream.Drop(); }
  bool ReadParameter(int token, ResourceParamReader& in) override;
  std::shared_ptr<const void> Share() override { return m_stream.Share(); }
  // A share of the loaded stream (loading it first); null when it fails.
  std::shared_ptr<const LoadedStream> ShareStream(hgeResourceManager* rm);

 private:
  SharedLoad<LoadedStream> m_stream;
};

class RTarget : public ResDescOf<RTarget, TargetParams> {
 public:
  using ResDescOf::ResDescOf;
  ~RTarget() override { Free(); }
  HTARGET Get(hgeResourceManager* rm);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != 0; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;

 private:
  HTARGET m_target = 0;
};

// ---- kinds that are helper objects, shared by their entry ----

class RSprite : public ResDescOf<RSprite, SpriteParams> {
 public:
  using ResDescOf::ResDescOf;
  hgeSprite* Get(hgeResourceManager* rm);
  // Made, or still held by whoever it was handed to.
  bool Made() const { return m_sprite.Alive(); }
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override { m_sprite.Drop(); }
  bool ReadParameter(int token, ResourceParamReader& in) override;
  std::shared_ptr<const void> Share() override { return m_sprite.Share(); }

 private:
  SharedLoad<HelperObject<hgeSprite>> m_sprite;
};

class RAnimation : public ResDescOf<RAnimation, AnimationParams> {
 public:
  using ResDescOf::ResDescOf;
  hgeAnimation* Get(hgeResourceManager* rm);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override { m_anim.Drop(); }
  bool ReadParameter(int token, ResourceParamReader& in) override;
  std::shared_ptr<const void> Share() override { return m_anim.Share(); }

 private:
  SharedLoad<HelperObject<hgeAnimation>> m_anim;
};

class RFont : public ResDescOf<RFont, FontParams> {
 public:
  using ResDescOf::ResDescOf;
  hgeFont* Get(hgeResourceManager* rm);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override { m_font.Drop(); }
  bool ReadParameter(int token, ResourceParamReader& in) override;
  std::shared_ptr<const void> Share() override { return m_font.Share(); }

 private:
  SharedLoad<HelperObject<hgeFont>> m_font;
};

class RParticle : public ResDescOf<RParticle, ParticleParams> {
 public:
  using ResDescOf::ResDescOf;
  hgeParticleSystem* Get(hgeResourceManager* rm);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override { m_system.Drop(); }
  bool ReadParameter(int token, ResourceParamReader& in) override;
  std::shared_ptr<const void> Share() override { return m_system.Share(); }

 private:
  SharedLoad<HelperObject<hgeParticleSystem>> m_system;
};

class RDistort : public ResDescOf<RDistort, DistortionParams> {
 public:
  using ResDescOf::ResDescOf;
  hgeDistortionMesh* Get(hgeResourceManager* rm);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override { m_mesh.Drop(); }
  bool ReadParameter(int token, ResourceParamReader& in) override;
  std::shared_ptr<const void> Share() override { return m_mesh.Share(); }

 private:
  SharedLoad<HelperObject<hgeDistortionMesh>> m_mesh;
};

class RStringTable : public ResDescOf<RStringTable, FileParams> {
 public:
  using ResDescOf::ResDescOf;
  hgeStringTable* Get(hgeResourceManager* rm);
  void Adopt(std::unique_ptr<hgeStringTable> table);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override { m_table.Drop(); }
  bool ReadParameter(int token, ResourceParamReader& in) override;
  std::shared_ptr<const void> Share() override { return m_table.Share(); }

 private:
  SharedLoad<HelperObject<hgeStringTable>> m_table;
};

// A new entry of the kind with its defaults; null for RES_SCRIPT.
std::unique_ptr<ResDesc> MakeResourceDescription(int kind, HGE* hge, std::string name);
