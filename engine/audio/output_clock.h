// The time that channels of the silent output and slides run on.
#pragma once

#include <chrono>

namespace engine::audio {

class OutputClock {
 public:
  virtual ~OutputClock() = default;
  virtual double Now() const = 0;  // seconds
};

class SteadyOutputClock final : public OutputClock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  }

 private:
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Moves only when told: tests step the whole system through time by hand.
class ManualOutputClock final : public OutputClock {
 public:
  double Now() const override { return m_now; }
  void Advance(double seconds) { m_now += seconds; }

 private:
  double m_now = 0.0;
};

}  // namespace engine::audio
