#pragma once
// The solver's search on one level, played through the game: a survey of what a player sees, then
// seeded attempts (MakeAttempt) in batches, side by side with --jobs, until the budget is spent or
// enough of them have won to count their families.
#include <string>

#include "Options.h"
#include "Solver.h"

namespace levelcheck {

constexpr uint32_t kSolveSeed = 1;
constexpr int kEnoughWinners = 12;

struct Search {
  std::string error;  // the survey failed: why
  int tried = 0;      // attempts played
  int firstWin = -1;  // the attempt (counted from 1) of the first win, -1 without one
  int wins = 0, families = 0, heldWins = 0;
  Attempt first;  // the first winning stroke
  Sight sight;
  double seconds = 0;
};

// With opt.verbose it prints what the solver sees first.
Search SolveLevel(const Options& opt, int level);
// The search's line under the level's ("solver: first win at attempt 3; ..."), "  FAIL" ending it
// when the survey failed or nothing won.
std::string SearchText(const Search& s);
// DIR/Level_<n>.solution.json: the first winning stroke, its points after the start point in level
// units and its hold, for the level kit's level() (solution=...; a hold becomes a release window
// by hand).
bool WriteSolution(const fs::path& dir, int level, const Search& s);

}  // namespace levelcheck
