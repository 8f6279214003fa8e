#include "bench/peer_ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace vorn_bench {
namespace {

// Hands every call on to the display reporter the flags chose (console,
// JSON or CSV) and keeps each benchmark's CPU seconds per iteration: the
// mean over repetitions where there are several, else the one run.
class TimeKeepingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit TimeKeepingReporter(benchmark::BenchmarkReporter* display) : display_(display) {}

  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool single = run.run_type == Run::RT_Iteration;
      const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
      if (single || mean) {
        seconds_[run.run_name.str()] =
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    display_->ReportRuns(runs);
  }

  void Finalize() override { display_->Finalize(); }

  // The CPU seconds per iteration of `name`, or a negative value when it did
  // not run.
  double Seconds(const char* name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? -1.0 : it->second;
  }
  bool AnyRan() const { return !seconds_.empty(); }

 private:
  benchmark::BenchmarkReporter* display_;
  std::map<std::string, double> seconds_;
};

void PrintRatios(std::FILE* out, const TimeKeepingReporter& times,
                 const std::vector<const char*>& notes, const std::vector<PeerRatio>& ratios) {
  std::fprintf(out, "\n");
  for (const char* note : notes) std::fprintf(out, "%s\n", note);
  std::fprintf(out, "Ratios of CPU time in this run (above 1: the library is faster):\n");
  int width = 0;
  for (const PeerRatio& r : ratios) width = std::max(width, static_cast<int>(std::strlen(r.what)));
  for (const PeerRatio& r : ratios) {
    const double peer = times.Seconds(r.peer);
    const double ours = times.Seconds(r.ours);
    if (peer <= 0.0 || ours <= 0.0) {
      std::fprintf(out, "  %-*s  not measured: %s did not run\n", width, r.what,
                   peer <= 0.0 ? r.peer : r.ours);
      continue;
    }
    constexpr double kNanosecondsPerSecond = 1e9;
    std::fprintf(out, "  %-*s  %9.2f ns / %9.2f ns = %5.2f\n", width, r.what,
                 peer * kNanosecondsPerSecond / r.items_per_call,
                 ours * kNanosecondsPerSecond / r.items_per_call, peer / ours);
  }
}

}  // namespace

int RunWithPeerRatios(int argc, char** argv, const std::vector<const char*>& notes,
                      const std::vector<PeerRatio>& ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The reporter --benchmark_format asks for; Google Benchmark owns it.
  benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
  TimeKeepingReporter times(display);
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  // Beside the console table on stdout; to stderr when stdout carries JSON or
  // CSV, which must stay parseable.
  if (times.AnyRan()) {
    const bool console = dynamic_cast<benchmark::ConsoleReporter*>(display) != nullptr;
    PrintRatios(console ? stdout : stderr, times, notes, ratios);
  }
  return 0;
}

}  // namespace vorn_bench
