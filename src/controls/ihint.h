// What a control asks of its tooltip: the mouse came in, or it left (or the
// control was hidden).
#pragma once

class IHint {
 public:
  virtual ~IHint() = default;
  virtual void StartShow() = 0;
  virtual void StartHide() = 0;
};
