#pragma once
// What levelcheck prints and draws: one line per level, the run's summary, the contact sheets.
#include <map>
#include <string>
#include <vector>

#include "Options.h"
#include "Replay.h"
#include "Verdict.h"

namespace levelcheck {

// The hazard component types a level places (nested templates included), in a fixed order, or
// "none".
std::string HazardKinds(int level);
// The level's line (outcome, step, hash, the verdict's parts, speed), its hazards and the error
// lines logged during its replay.
void PrintLevel(const std::vector<Job>& jobs, int level, const Verdict& verdict);
// The run's last line: replays, wall time, simulated seconds and how much faster than real time.
void PrintSummary(const std::vector<Job>& jobs, double wallSeconds, bool drawn);
// Contact sheets of the rendered frames: DIR/sheet_<kind>.png, six levels a row at a third of the
// size, each with its label (level number and difficulty) underneath when there is one.
void WriteSheets(const fs::path& dir, const std::vector<int>& levels,
                 const std::map<int, std::string>& labels);

}  // namespace levelcheck
