// One reference on the program-wide engine, taken with hgeCreate and given back
// with Release when its holder goes. A copy takes a reference of its own, so
// helper classes holding one stay copyable with the default members.
#pragma once

#include <hge.h>

class hgeEngineRef {
 public:
  hgeEngineRef() : hge_(hgeCreate(HGE_VERSION)) {}
  hgeEngineRef(const hgeEngineRef&) : hgeEngineRef() {}
  hgeEngineRef& operator=(const hgeEngineRef&) { return *this; }
  ~hgeEngineRef() {
    if (hge_) hge_->Release();
  }

  HGE* operator->() const { return hge_; }
  explicit operator bool() const { return hge_ != nullptr; }

 private:
  HGE* hge_;
};
