#pragma once
// levelcheck's command line and the fixed figures every part of it shares.
#include <filesystem>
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
  int onlyLevel = 0;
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
};

// Reads the command line into `opt` (FOLDER defaults to the level folder). False, with one line on
// stderr, for a flag it does not know or a bad value; --help prints the usage and exits.
bool ParseOptions(int argc, char** argv, Options& opt);

}  // namespace levelcheck
