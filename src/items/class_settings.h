// The class-wide settings of an item kind: the set its last load read. A
// load never changes a set in place; it puts a new one in force, read over
// the program start values (a key its table leaves out takes its start
// value, never another table's). Items take the set in force when they are
// built and hold it, and a screen keeps the sets its load read
// (ItemCommonData), so what another screen reads later changes nothing that
// a loaded screen shows.
#pragma once

#include <memory>
#include <utility>

template <class Data>
class ClassSettings {
 public:
  explicit ClassSettings(Data start = Data())
      : m_start(std::move(start)), m_inForce(std::make_shared<const Data>(m_start)) {}

  const std::shared_ptr<const Data>& InForce() const { return m_inForce; }
  void PutInForce(Data data) { m_inForce = std::make_shared<const Data>(std::move(data)); }
  // Program start values.
  const Data& Start() const { return m_start; }
  void Reset() { PutInForce(m_start); }

 private:
  Data m_start;
  std::shared_ptr<const Data> m_inForce;
};
