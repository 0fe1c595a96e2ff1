// Set once its owner is released (a screen taken from the registry, kept
// alive until the content running now ends). What may outlive the owner and
// must stop with it (an entity's extended animation listening to events)
// keeps a share of the mark and asks it, never the owner.
#pragma once

class ReleaseMark {
 public:
  bool IsSet() const { return m_set; }
  void Set() { m_set = true; }

 private:
  bool m_set = false;
};
