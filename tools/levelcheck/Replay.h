#pragma once
// One replay: the game booted headless at a level, a stroke drawn with the finger, watched to its
// outcome; and a plan of replays run one after another or side by side in child processes.
#include <cstdint>
#include <string>
#include <vector>

#include "Options.h"
#include "Solver.h"

namespace levelcheck {

// Timing: the solution pressed a while after drawing is allowed; Margin: the solution with every
// point moved a little (Perturb); Survey: looks at the level when drawing is allowed, as a player
// would, and hands back what it sees (Sight); Attempt: one of the solver's strokes.
enum class Stroke { Solution, Straight, Probe, FromHome, Timing, Margin, Survey, Attempt };

// The solution's stroke, as the replay plays it: held at its end until the release condition allows.
inline bool PlaysTheSolution(Stroke s) {
  return s == Stroke::Solution || s == Stroke::FromHome || s == Stroke::Timing || s == Stroke::Margin;
}

constexpr const char* kNoSolution = "the level carries no LevelSolution";
// The margin check: this many perturbations of the solution, drawn from this seed.
constexpr int kMarginTrials = 50;
constexpr uint32_t kMarginSeed = 1;

struct Result {
  std::string outcome = "error";  // win, lose, timeout, error, skipped (level past the LevelLimit)
  long step = -1;                 // physics steps from the step drawing was allowed to the outcome
  uint64_t hash = 0;
  double gameSeconds = 0;   // simulated seconds of the run, boot included
  double playSeconds = 0;   // simulated seconds from drawing allowed to the outcome
  double playWall = 0;      // wall-clock seconds of the same span
  float closest = -1;       // probe: nearest distance of the character to the goal (0 on a win)
  int errors = 0;           // error lines logged during the run
  std::string firstErrors;  // up to three distinct ones
  std::string note;
  float jointGap = 0;       // widest hinge joint gap of the ragdoll over the run
  std::string gapAt;        // which joint and when, for the widest gap
  std::string passThrough;  // the first thing that sat in the core too deep for too long, or ""
  std::string sight;        // a survey: Sight::Encode() of the level
  std::string underTopBar;  // what of a cannon's warning the top bar covers when drawing begins, or ""
};

struct Job {
  int level = 0;
  Stroke stroke = Stroke::Solution;
  Result result;
  double seconds = 0;  // wall-clock seconds of the whole replay
  int attempt = 0;     // the random stroke's, perturbation's, press time's or solver attempt's number
  uint32_t seed = 17;  // of a random stroke (17: CI's)
  float pressDelay = 0;  // of a timing trial: game seconds from drawing allowed to the press
  Attempt tryStroke{};   // of a solver attempt
};

// The replays of a run over `levels` (those of --level only): each level's solution and, from
// kFirstStraightLevel on, its straight stroke side by side; then runs from the home screen for the
// levels that open with an attack, then opt.probe random strokes a level (under opt.probeSeed, or
// under each of the seeds 1..opt.probeSeeds), the timing trials and the perturbed solutions asked
// for. A kept data folder plays the solutions alone (and the random strokes asked for).
std::vector<Job> PlanJobs(const Options& opt, const std::vector<int>& levels);
// Plays one replay in this process.
Result RunLevel(const Options& opt, const Job& job);
// Plays every job, opt.jobs at a time (each in a child process of its own above 1), filling in
// its result and wall-clock seconds.
void RunJobs(const Options& opt, std::vector<Job>& jobs);

// Level numbers of the "Level_<n>" templates of the level folder, ascending.
std::vector<int> LevelNumbers();
// The level places a creature that opens it with an attack of its own.
bool OpensWithAnAttack(int level);
// Prints the level saved in a data folder's store (0 when nothing is saved), read without
// writing. Returns the exit status: 3 when the store cannot be read.
int PrintSavedLevel(const fs::path& dir);

// The result as one text line (a child process hands it back this way) and back.
std::string Encode(const Job& j);
void Decode(const std::string& line, Job& j);

}  // namespace levelcheck
