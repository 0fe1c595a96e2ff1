// Runs the benchmarks of a program as usual, then prints each measured one's
// time as a ratio against the floor's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

inline int RunWithRatios(int argc, char** argv, const char* floorName,
                         std::initializer_list<const char*> measured, const char* goal) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto floor = reporter.times.find(floorName);
  if (floor != reporter.times.end() && floor->second > 0) {
    for (const char* name : measured) {
      const auto it = reporter.times.find(name);
      if (it != reporter.times.end())
        std::printf("%s / %s: %.2fx (%s)\n", name, floorName, it->second / floor->second, goal);
    }
  }
  benchmark::Shutdown();
  return 0;
}
