#pragma once
// The fairness report over every level: one row a level (random wins, the solver's effort, timing,
// margin, hazards) as a Markdown table, and a plot of the level's difficulty figures across the
// levels (PNG, drawn with the engine's own canvas).
#include <filesystem>
#include <string>
#include <vector>

namespace levelcheck {

struct ReportRow {
  int level = 0;
  std::string hazards;
  int probeWins = -1, probeAttempts = 0, probeSeeds = 0;  // -1: not probed
  double difficulty = -1;                                 // the probe's, 0..100
  int solverFirst = -1, solverTried = 0, solverWins = 0, solverFamilies = 0;  // first -1: not solved, 0: no win
  double timing = -1, margin = -1;                        // shares that won, -1: not measured
};

// Writes DIR/report.md and DIR/difficulty.png; false when either cannot be written. `budget` is
// the solver's attempts per level (the top of its scale); `font` a TrueType file for the labels.
bool WriteReport(const std::filesystem::path& dir, const std::vector<ReportRow>& rows, int budget,
                 const std::filesystem::path& font);

// Each figure as the plot shows it, 0 (easy) to 1 (hard), or -1 when it was not measured:
// the margin's tightness (1 - margin), the missed press times (1 - timing), the solver's effort
// (log of the attempt of its first win over log of the budget; 1 without a win) and the probe's
// difficulty / 100.
struct PlotPoint {
  double tightness = -1, missedTiming = -1, solverEffort = -1, probeDifficulty = -1;
};
PlotPoint PlotOf(const ReportRow& row, int budget);

}  // namespace levelcheck
