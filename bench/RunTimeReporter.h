// The console report of Google Benchmark that also keeps each benchmark's time per iteration (in the unit
// the benchmark was registered with), so that a program can print ratios after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vt::bench {

class TRunTimeReporter : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> Times;

  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) Times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }

  // For programs whose benchmarks come in pairs "<topic>/ours" and "<topic>/reference": prints the heading,
  // then reference time / our time for each complete pair, topics in name order and padded to topicWidth.
  // A ratio rather than two times, so that a noisy machine does not change the verdict.
  void PrintPairRatios(const char* heading, int topicWidth) const
  {
    std::map<std::string, std::map<std::string, double>> pairs;  // topic -> side -> time
    for (const auto& [name, time] : Times) {
      const size_t slash = name.find('/');
      if (slash != std::string::npos) pairs[name.substr(0, slash)][name.substr(slash + 1)] = time;
    }
    std::printf("\n%s\n", heading);
    for (const auto& [topic, sides] : pairs)
      if (sides.count("ours") && sides.count("reference"))
        std::printf("  %-*s %.2f\n", topicWidth, topic.c_str(), sides.at("reference") / sides.at("ours"));
  }
};

} // namespace vt::bench
