#pragma once
// levelcheck's command line and the fixed figures every part of it shares.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace levelcheck {

namespace fs = std::filesystem;

constexpr const char* kLevelFolder = "StageLevel";
// Not a .json file, so the game never takes it for a level template.
constexpr const char* kGoldenFile = "levelcheck.golden";
constexpr float kFingerStep = 0.25f;    // world units per frame
constexpr int kFirstStraightLevel = 4;  // from here on no straight or random stroke may win

struct Options {
  fs::path assets;
  fs::path renderDir;
  bool updateGolden = false;
  bool golden = true;
  bool verbose = false;
  bool draw = false;  // draw every frame (--draw, --render)
  std::set<int> levels;  // --level N, repeatable: only these (all when empty)
  int jobs = 1;
  // --data-dir: the game's data folder, kept between runs (the kill test plays on in it); golden
  // values are not compared then.
  fs::path dataDir;
  // --saved-level DIR: print the level saved in that data folder and exit.
  fs::path savedLevelOf;
  std::vector<std::string> folders;
  // Robustness trials: a different finger speed, or every solution point moved by `nudge`. Either
  // turns the golden comparison off.
  float fingerStep = kFingerStep;
  engine::Vec2 nudge;
  int probe = 0;  // random strokes per level
  uint32_t probeSeed = 17;  // --probe-seed S: the probe strokes' seed (17 is CI's)
  int probeSeeds = 0;       // --probe-seeds N: the probe strokes under each of the seeds 1..N instead
  bool timing = false;      // --timing: the solution pressed at each of PressDelays()
  bool margin = false;      // --margin: kMarginTrials perturbations of the solution
  bool solve = false;       // --solve: search each level for a winning stroke without its solution
  int solveBudget = 300;    // --budget N: the solver's attempts per level
  fs::path writeSolution;   // --write-solution DIR: DIR/Level_<n>.solution.json of the first win
  fs::path reportDir;       // --report DIR: DIR/report.md and DIR/difficulty.png
};

// Reads the command line into `opt` (FOLDER defaults to the level folder). False, with one line on
// stderr, for a flag it does not know or a bad value; --help prints the usage and exits.
bool ParseOptions(int argc, char** argv, Options& opt);

}  // namespace levelcheck
