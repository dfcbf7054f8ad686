#include "Options.h"

#include <cstdio>
#include <cstdlib>

namespace levelcheck {

bool ParseOptions(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "levelcheck: %s needs a value\n", a.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--assets") {
      if (!value(v)) return false;
      opt.assets = v;
    } else if (a == "--render") {
      if (!value(v)) return false;
      opt.renderDir = fs::absolute(v);
      opt.draw = true;
    } else if (a == "--draw") {
      opt.draw = true;
    } else if (a == "--update-golden") {
      opt.updateGolden = true;
    } else if (a == "--no-golden") {
      opt.golden = false;
    } else if (a == "--verbose") {
      opt.verbose = true;
    } else if (a == "--probe") {
      if (!value(v)) return false;
      opt.probe = std::atoi(v.c_str());
      if (opt.probe < 1) {
        std::fprintf(stderr, "levelcheck: --probe needs a number of 1 or more, got '%s'\n", v.c_str());
        return false;
      }
    } else if (a == "--level" || a == "--jobs") {
      if (!value(v)) return false;
      int n = std::atoi(v.c_str());
      if (n < 1) {
        std::fprintf(stderr, "levelcheck: %s needs a number of 1 or more, got '%s'\n", a.c_str(), v.c_str());
        return false;
      }
      (a == "--level" ? opt.onlyLevel : opt.jobs) = n;
    } else if (a == "--finger-step") {
      if (!value(v)) return false;
      opt.fingerStep = std::strtof(v.c_str(), nullptr);
      if (!(opt.fingerStep > 0)) {
        std::fprintf(stderr, "levelcheck: --finger-step needs world units > 0, got '%s'\n", v.c_str());
        return false;
      }
      opt.golden = false;
    } else if (a == "--nudge") {
      if (!value(v)) return false;
      if (std::sscanf(v.c_str(), "%f,%f", &opt.nudge.x, &opt.nudge.y) != 2) {
        std::fprintf(stderr, "levelcheck: --nudge needs DX,DY in world units, got '%s'\n", v.c_str());
        return false;
      }
      opt.golden = false;
    } else if (a == "--data-dir" || a == "--saved-level") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "levelcheck: %s needs a folder\n", a.c_str());
        return false;
      }
      (a == "--data-dir" ? opt.dataDir : opt.savedLevelOf) = argv[++i];
      if (a == "--data-dir") opt.golden = false;
    } else if (a == "--help" || a == "-h") {
      std::printf(
          "usage: levelcheck [--assets DIR] [--render DIR] [--draw] [--update-golden] [--no-golden]\n"
          "                  [--level N] [--jobs N] [--verbose] [--finger-step UNITS] [--nudge DX,DY]\n"
          "                  [--probe N] [--data-dir DIR] [--saved-level DIR]\n"
          "                  [FOLDER...]\n"
          "                  (default FOLDER: StageLevel)\n"
          "  --data-dir DIR  play on a kept data folder (no golden check); with --jobs N above 1\n"
          "                  every replay has its own, DIR/level-N (one game per data folder)\n");
      std::exit(0);
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "levelcheck: unknown flag '%s' (see --help)\n", a.c_str());
      return false;
    } else {
      while (a.size() > 1 && a.back() == '/') a.pop_back();
      opt.folders.push_back(a);
    }
  }
  if (opt.folders.empty()) opt.folders.push_back(kLevelFolder);
  return true;
}

}  // namespace levelcheck
