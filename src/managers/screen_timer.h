// Countdown timers of the music cycle.
#pragma once

class IScreenTimer {
 public:
  virtual bool Update(float dt) = 0;
  virtual void OnTime() = 0;
  virtual void Reset(float time) = 0;

 protected:
  ~IScreenTimer() = default;
};

// Counts a positive time down once; 0 or less never runs (-1.0 disarms).
class AScreenTimer : public IScreenTimer {
 public:
  explicit AScreenTimer(float time) : m_time(time) {}
  virtual ~AScreenTimer() = default;

  // True once the time has run out, until Reset.
  bool Update(float dt) override;
  void OnTime() override {}
  void Reset(float time) override;

 private:
  float m_time;
  bool m_fired = false;
};
