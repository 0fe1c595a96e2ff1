// What every item kind shares: a small integer state that panels, list
// renderers, the location and the script read and write without knowing the
// class, and the id of a linked panel entry where the kind has one.
#pragma once

#include <string>

#include "entities/entity.h"

class Item {
 public:
  virtual ~Item() = default;

  // The meaning of the number is the kind's own.
  virtual int GetItemState() const = 0;
  // Writes the number only; a kind's SetState adds the side effects.
  virtual void SetItemState(int state) = 0;
  // The panel entry that the item stands for or is opened by; "" when none.
  virtual const std::string& GetLinkedId() const;
};

// An item's state number. The kinds write it in many places, so every write
// reports itself here: it stirs the entities (a new state may set a resting
// item going) and, once the item's drawing is kept, changes that drawing.
class ItemStateNumber {
 public:
  ItemStateNumber& operator=(int state) {
    m_value = state;
    Entity::Stir();
    if (m_reportsDrawing) Entity::NoteKeptDrawingChange();
    return *this;
  }
  operator int() const { return m_value; }
  void ReportDrawingChanges() { m_reportsDrawing = true; }

 private:
  int m_value = 0;
  bool m_reportsDrawing = false;
};

// The base of the item kinds drawn and clicked on a location.
class ItemEntity : public Entity, public Item {
 public:
  int GetItemState() const override { return m_state; }
  void SetItemState(int state) override { m_state = state; }

 protected:
  // The state too is part of what an item draws.
  void ReportDrawingChanges() {
    Entity::ReportDrawingChanges();
    m_state.ReportDrawingChanges();
  }

  ItemStateNumber m_state;
};

// The item part of an entity, or null for a plain entity.
Item* AsItem(Entity* entity);
