// Runs the benchmarks of a program as usual, then prints each measured one's
// time as a ratio against the floor's: the median of each one's repetitions
// (--benchmark_repetitions), so one noisy repetition does not make the figure.
// The times are the benchmark thread's processor time: on a machine others
// share, time spent waiting for a core says nothing of the code.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        repetitions[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
        for (const auto& [counter, value] : run.counters)
          counters[run.benchmark_name() + " " + counter].push_back(value.value);
      }
      else if (run.aggregate_name == "median")  // all there is with aggregates only
        medians[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
  }

  // The median of the repetitions' times; 0 when the benchmark did not run.
  double Median(const std::string& name) const {
    const auto it = repetitions.find(name);
    if (it == repetitions.end() || it->second.empty()) {
      const auto median = medians.find(name);
      return median == medians.end() ? 0.0 : median->second;
    }
    return MedianOf(it->second);
  }
  // The same for one of its counters.
  double CounterMedian(const std::string& name, const std::string& counter) const {
    const auto it = counters.find(name + " " + counter);
    return it == counters.end() || it->second.empty() ? 0.0 : MedianOf(it->second);
  }

  std::map<std::string, std::vector<double>> repetitions;
  std::map<std::string, double> medians;
  std::map<std::string, std::vector<double>> counters;  // "name counter"

 private:
  static double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  }
};

inline int RunWithRatios(int argc, char** argv, const char* floorName,
                         std::initializer_list<const char*> measured, const char* goal) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double floor = reporter.Median(floorName);
  if (floor > 0) {
    for (const char* name : measured) {
      const double time = reporter.Median(name);
      if (time > 0) std::printf("%s / %s: %.2fx (%s)\n", name, floorName, time / floor, goal);
    }
  }
  benchmark::Shutdown();
  return 0;
}

// A ratio a benchmark measures itself, as one of its counters.
struct CounterRatio {
  const char* counter;
  const char* what;
  const char* goal;
};

// For benchmarks that measure their own ratios: prints the median over the
// repetitions of each one's counters.
inline int RunWithCounterRatios(int argc, char** argv, std::initializer_list<const char*> names,
                                std::initializer_list<CounterRatio> ratios) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name : names) {
    for (const CounterRatio& ratio : ratios) {
      const double value = reporter.CounterMedian(name, ratio.counter);
      if (value > 0) std::printf("%s %s: %.2fx (%s)\n", name, ratio.what, value, ratio.goal);
    }
  }
  benchmark::Shutdown();
  return 0;
}
