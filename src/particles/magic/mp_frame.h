// Frames of a particles type and the lists that hold them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hgesprite.h"
#include "particles/magic/runtime/magic.h"

class MP_Manager;

class MP_Frame {
 public:
  virtual ~MP_Frame() = default;
  // Stores the frame information and has the manager create or fill its atlas.
  virtual void Create(const MAGIC_TEXTURE_INFO* info) { m_info = *info; }
  virtual void BeginDraw() {}
  virtual void EndDraw() {}
  virtual void Draw(const MAGIC_PARTICLE* particle) = 0;
  virtual void SetIntensive(bool intensive) = 0;

  const MAGIC_TEXTURE_INFO& GetInfo() const { return m_info; }

 protected:
  MAGIC_TEXTURE_INFO m_info{};
};

// A frame drawn as an engine sprite over its atlas.
class MP_Frame_WRAP final : public MP_Frame {
 public:
  explicit MP_Frame_WRAP(MP_Manager* manager) : m_manager(manager) {}

  void Create(const MAGIC_TEXTURE_INFO* info) override;
  void Draw(const MAGIC_PARTICLE* particle) override;
  void SetIntensive(bool intensive) override;

  // Draw without the virtual call, for walks over many particles: the
  // rectangle and colour the runtime laid out for a particle.
  void DrawQuad(const MAGIC_PARTICLE_VERTEXES& v, std::uint32_t color) {
    if (!m_sprite) return;
    m_sprite->SetColor(color);
    m_sprite->Render4V(v.x1, v.y1, v.x2, v.y2, v.x3, v.y3, v.x4, v.y4);
  }

  // Null when the frame has no atlas.
  hgeSprite* GetSprite() const { return m_sprite.get(); }

 private:
  MP_Manager* m_manager;
  std::unique_ptr<hgeSprite> m_sprite;
};

// The frames of one particles type; its index in the manager is the type's
// texture id.
class MP_FrameList {
 public:
  explicit MP_FrameList(MP_Manager* manager) : m_manager(manager) {}
  MP_FrameList(const MP_FrameList&) = delete;
  MP_FrameList& operator=(const MP_FrameList&) = delete;
  virtual ~MP_FrameList() = default;

  void AddFrame(std::unique_ptr<MP_Frame> frame) {
    m_allWrap = m_allWrap && dynamic_cast<MP_Frame_WRAP*>(frame.get()) != nullptr;
    m_frames.push_back(std::move(frame));
  }
  int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
  // Every frame is an MP_Frame_WRAP: the draw loop may call it directly.
  bool AllWrap() const { return m_allWrap; }
  // Null outside 0..count-1.
  MP_Frame* GetFrame(int index) const {
    if (index < 0 || index >= static_cast<int>(m_frames.size())) return nullptr;
    return m_frames[static_cast<std::size_t>(index)].get();
  }
  int GetTextureId() const { return m_textureId; }
  void SetTextureId(int id) { m_textureId = id; }
  MP_Manager* GetManager() const { return m_manager; }

 private:
  MP_Manager* m_manager;
  std::vector<std::unique_ptr<MP_Frame>> m_frames;
  int m_textureId = -1;
  bool m_allWrap = true;
};
