// One entry of the location's list of things to find, assembled from pieces
// on the scene. In image mode the entry shows its picture on a plate and the
// pieces land on it; in caption mode it shows its caption, struck through
// once complete.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "hgefont.h"
#include "hgerect.h"
#include "hgesprite.h"
#include "hgevector.h"
#include "items/item.h"
#include "items/piece.h"
#include "items/search_item_common_data.h"
#include "kept_quad.h"
#include "lua/lua_function.h"
#include "particles/magic/magic_particles.h"

class SearchItem final : public ItemEntity {
 public:
  enum : int { kWaiting = 0, kInPlay = 1, kComplete = 2, kGone = 3 };
  enum : int { kImageMode = 0, kCaptionMode = 1 };

  using CommonData = SearchItemCommonData;

  // With the settings in force.
  SearchItem(const std::string& id, hgeSprite* sprite);
  ~SearchItem() override;

  // Puts the item settings in force with the piece settings in force (those
  // are Piece::InitCommonData's); true when the item particles are named.
  static bool InitCommonData(const CommonData& data);
  // Reads the table on top of the stack (kept); throws when the piece or the
  // item settings are incomplete.
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // The piece settings of the set in force replaced (Piece::InitCommonData).
  static void PutPieceDataInForce(const CommonData& pieces);
  // Puts the program start values in force.
  static void ResetCommonData();

  // The class-wide settings the entry was built with.
  const CommonData& Common() const { return *m_common; }

  void AddPiece(const std::shared_ptr<Piece>& piece);
  // A piece found on an earlier visit leaves the item for good; the item's
  // hold on it is handed back (empty when it had no such piece). A piece that
  // had come in no longer counts as arrived: the item completes when the
  // pieces it keeps have all come in.
  std::shared_ptr<Piece> RemovePiece(const Piece* piece);
  const std::vector<std::shared_ptr<Piece>>& GetPieces() const { return m_pieces; }
  int GetPieceCount() const { return static_cast<int>(m_pieces.size()); }
  // Pieces clickable or flying.
  int GetPiecesInPlay() const;
  // Every piece clickable, the item in play.
  void ResetPieces();
  // State 0 also takes every piece out of play.
  void SetState(int state);

  int GetPrice() const { return m_price; }
  void SetPrice(int price) { m_price = price; }
  int GetDisplayMode() const { return m_displayMode; }
  void SetDisplayMode(int mode) {
    m_displayMode = mode;
    NoteChange();
  }
  bool IsCaptionMode() const { return m_displayMode == kCaptionMode; }
  const std::string& GetInteractiveLink() const { return m_interactiveLink; }
  // The links choose the plate.
  void SetInteractiveLink(const std::string& id) {
    m_interactiveLink = id;
    NoteChange();
  }
  const std::string& GetEvidenceLink() const { return m_evidenceLink; }
  void SetEvidenceLink(const std::string& id) {
    m_evidenceLink = id;
    NoteChange();
  }
  bool IsEnabled() const { return m_enabled; }
  // Only enabled entries are drawn on the panel.
  void SetEnabled(bool enabled) {
    m_enabled = enabled;
    NoteChange();
  }
  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  hgeFont* GetCustomFont() const { return m_customFont.get(); }
  void SetCustomFont(std::shared_ptr<hgeFont> font) { m_customFont = std::move(font); }
  const hgeVector& GetNameOffset() const { return m_nameOffset; }
  void SetNameOffset(const hgeVector& offset) { m_nameOffset = offset; }
  int GetArrivedCount() const { return m_arrivedCount; }
  float GetShiftTimer() const { return m_shiftTimer; }
  const MagicParticles& GetStrikeParticles() const { return m_strikeParticles; }
  const Entity& GetStrikeLine() const { return m_strikeLine; }

  // The name (the id when empty), with " x" and the count while more than
  // one piece is in play.
  std::string GetCaption() const;
  // The caption's size in the caption font.
  hgeVector GetCaptionSize() const;

  // Update would do nothing: every piece idle, and no strike-out burst
  // running. The location's walk passes such entries by.
  bool IsIdle() const {
    if (m_state == kWaiting || m_state == kInPlay) {
      for (const std::shared_ptr<Piece>& piece : m_pieces)
        if (!piece->IsIdle()) return false;
      return true;
    }
    return !(m_state == kComplete && IsCaptionMode() && m_strikeParticles.IsInitialized());
  }
  // True on the frame the entry finishes.
  bool Update(float dt) override;
  void Render() override;
  bool KeepDrawing(const HGE* engine, std::vector<hgeQuad>* quads) override;
  // Also moves the strike line.
  void SetPosition(float x, float y) override;

  void StrikeOut(bool withParticles);
  // The last piece in completes the entry and records it found.
  void OnPieceArrived(Piece* piece);
  void SaveFound();
  void HidePieces();
  void NotifyFound();
  // Adds the (negative) delta to the time left before the entry leaves the
  // list; when it runs out the entry is gone. Returns the time left.
  float UpdateShiftTimer(float negativeDt);

 private:
  hgeFont* CaptionFont() const;
  hgeFont* FoundFont() const;
  const std::shared_ptr<hgeSprite>& ChoosePlate() const;
  void RenderPlate(const hgeVector& at);
  // "x" and the pieces in play, when more than one.
  void RenderPieceCount(const hgeVector& at) const;
  void RenderCaptionMode();
  void Gone();

  // Read every frame, so first, next to the state.
  std::shared_ptr<const CommonData> m_common;
  int m_displayMode = kImageMode;
  bool m_enabled = true;
  int m_arrivedCount = 0;
  std::vector<std::shared_ptr<Piece>> m_pieces;
  std::string m_interactiveLink;
  std::string m_evidenceLink;
  MagicParticles m_strikeParticles;
  Entity m_strikeLine;
  float m_shiftTimer;
  int m_price = 0;
  std::string m_name;
  std::shared_ptr<hgeFont> m_customFont;
  hgeVector m_nameOffset{0.0f, 0.0f};
  // The plate drawn last, held while its quad is kept (see RenderPlate).
  std::shared_ptr<hgeSprite> m_plate;
  KeptQuad m_keptPlate;
};
