// One draw pass over a list of entities, kept between frames. A walk records
// the quads of every entity whose drawing stays the same until a reported
// change (Entity::KeepDrawing), and where each of the others is drawn. While
// no kept entity or sprite reports a change, the next passes send the kept
// quads as they are and call only the others. The owner calls Forget
// whenever the list's order or content changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "entities/entity.h"
#include "hgesprite.h"

class KeptEntityDrawing {
 public:
  // Draws each entity of the list that `draws` accepts, in order.
  template <class List, class Draws>
  void Draw(HGE* engine, const List& list, Draws draws) {
    std::size_t i = Holds(list) ? Replay(engine, list) : Record(engine, list, draws);
    for (; i < list.size(); ++i)
      if (draws(*list[i])) list[i]->Render();
  }
  void Forget() { m_kept = false; }

 private:
  struct Marks {
    std::uint32_t entities;
    std::uint32_t sprites;
    bool operator==(const Marks& o) const { return entities == o.entities && sprites == o.sprites; }
  };
  struct LiveDraw {
    std::size_t quadsBefore;
    std::size_t index;
  };

  static Marks Now() { return {Entity::KeptDrawingChanges(), hgeSprite::ReportedChanges()}; }
  // The size too: a list changed without Forget must not be replayed.
  template <class List>
  bool Holds(const List& list) const {
    return m_kept && list.size() == m_size && Now() == m_at;
  }

  // Each returns the index from which the rest is drawn entity by entity:
  // something changed while the pass drew.
  template <class List, class Draws>
  std::size_t Record(HGE* engine, const List& list, Draws draws) {
    m_kept = false;
    m_quads.clear();
    m_live.clear();
    const Marks at = Now();
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto& entity = *list[i];
      if (!draws(entity)) continue;
      entity.Render();
      if (!(Now() == at)) return i + 1;
      if (!entity.KeepDrawing(engine, &m_quads)) m_live.push_back({m_quads.size(), i});
    }
    m_kept = true;
    m_at = at;
    m_size = list.size();
    return list.size();
  }

  template <class List>
  std::size_t Replay(HGE* engine, const List& list) {
    const hgeQuad* quad = m_quads.data();
    for (const LiveDraw& live : m_live) {
      const hgeQuad* const upTo = m_quads.data() + live.quadsBefore;
      if (engine)
        for (; quad != upTo; ++quad) engine->Gfx_RenderQuad(quad);
      quad = upTo;
      list[live.index]->Render();
      if (!(Now() == m_at)) {
        m_kept = false;
        return live.index + 1;
      }
    }
    const hgeQuad* const end = m_quads.data() + m_quads.size();
    if (engine)
      for (; quad != end; ++quad) engine->Gfx_RenderQuad(quad);
    return list.size();
  }

  bool m_kept = false;
  Marks m_at{0, 0};
  std::size_t m_size = 0;
  std::vector<hgeQuad> m_quads;
  std::vector<LiveDraw> m_live;
};
