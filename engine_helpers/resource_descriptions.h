// Resource descriptions: one entry of a resource script per resource, with the
// parameters it was declared with and the object it loaded (typed storage:
// engine handles as ids, helper objects owned by the entry).
#pragma once

#include <hge.h>

#include <cstdint>
#include <memory>
#include <string>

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

  // The entry of the same set that this one's object is made from and keeps
  // using (a sprite's texture, a particle system's sprite); kind -1 for none.
  struct Use {
    int kind = -1;
    const std::string* name = nullptr;
  };
  virtual Use Uses() const { return {}; }

  int resgroup = 0;
  // A getter handed the object out as a pointer. Its holder may keep it, or
  // copies that draw with its texture, for as long as the set lives: a purge
  // leaves it, and what it uses, loaded.
  bool handedOut = false;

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
  ~RResource() override { Free(); }
  void* Get(hgeResourceManager* rm);
  void Adopt(void* data) { m_data = data; }
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;

 private:
  void* m_data = nullptr;
};

class RTexture : public ResDescOf<RTexture, TextureParams> {
 public:
  using ResDescOf::ResDescOf;
  ~RTexture() override { Free(); }
  HTEXTURE Get(hgeResourceManager* rm);
  void Adopt(HTEXTURE tex) { m_tex = tex; }
  bool Loaded() const { return m_tex != 0; }
  bool Load(hgeResourceManager* rm) override { return Get(rm) != 0; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;

 private:
  HTEXTURE m_tex = 0;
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
  ~RStream() override { Free(); }
  HSTREAM Get(hgeResourceManager* rm);
  void Adopt(HSTREAM stream) { m_stream = stream; }
  bool Load(hgeResourceManager* rm) override { return Get(rm) != 0; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;

 private:
  HSTREAM m_stream = 0;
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

// ---- kinds that are helper objects owned by their entry ----

class RSprite : public ResDescOf<RSprite, SpriteParams> {
 public:
  RSprite(HGE* hge, std::string name);
  ~RSprite() override;
  hgeSprite* Get(hgeResourceManager* rm);
  bool Made() const { return m_sprite != nullptr; }
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;
  Use Uses() const override { return {RES_TEXTURE, &params.texture}; }

 private:
  std::unique_ptr<hgeSprite> m_sprite;
};

class RAnimation : public ResDescOf<RAnimation, AnimationParams> {
 public:
  RAnimation(HGE* hge, std::string name);
  ~RAnimation() override;
  hgeAnimation* Get(hgeResourceManager* rm);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;
  Use Uses() const override { return {RES_TEXTURE, &params.texture}; }

 private:
  std::unique_ptr<hgeAnimation> m_anim;
};

class RFont : public ResDescOf<RFont, FontParams> {
 public:
  RFont(HGE* hge, std::string name);
  ~RFont() override;
  hgeFont* Get(hgeResourceManager* rm);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;

 private:
  std::unique_ptr<hgeFont> m_font;
};

class RParticle : public ResDescOf<RParticle, ParticleParams> {
 public:
  RParticle(HGE* hge, std::string name);
  ~RParticle() override;
  hgeParticleSystem* Get(hgeResourceManager* rm);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;
  Use Uses() const override { return {RES_SPRITE, &params.sprite}; }

 private:
  std::unique_ptr<hgeParticleSystem> m_system;
};

class RDistort : public ResDescOf<RDistort, DistortionParams> {
 public:
  RDistort(HGE* hge, std::string name);
  ~RDistort() override;
  hgeDistortionMesh* Get(hgeResourceManager* rm);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;
  Use Uses() const override { return {RES_TEXTURE, &params.texture}; }

 private:
  std::unique_ptr<hgeDistortionMesh> m_mesh;
};

class RStringTable : public ResDescOf<RStringTable, FileParams> {
 public:
  RStringTable(HGE* hge, std::string name);
  ~RStringTable() override;
  hgeStringTable* Get(hgeResourceManager* rm);
  void Adopt(std::unique_ptr<hgeStringTable> table);
  bool Load(hgeResourceManager* rm) override { return Get(rm) != nullptr; }
  void Free() override;
  bool ReadParameter(int token, ResourceParamReader& in) override;

 private:
  std::unique_ptr<hgeStringTable> m_table;
};

// A new entry of the kind with its defaults; null for RES_SCRIPT.
std::unique_ptr<ResDesc> MakeResourceDescription(int kind, HGE* hge, std::string name);
