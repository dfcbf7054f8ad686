/*
 * Reads the command line in one pass from left to right, filling an Options field by field. Each
 * argument is compared whole with the known flags, and a flag that needs a value takes the next
 * argument. A repeated flag overwrites its earlier value, while --level and folder names add up.
 * The first bad argument ends the pass with false, leaving the fields set before it as they are.
 * Some flags switch others on or off, and no flag turns the golden comparison back on, so it stays
 * off whatever the order.
 */
#include "Options.h"

#include <cstdio>
#include <cstdlib>

namespace levelcheck {

bool ParseOptions(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures the loop's i by reference: taking the value moves i onto it, and the loop's own ++i
    // then steps past it. The value is not inspected, so "--assets --draw" takes "--draw" as the
    // folder.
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
      // Made absolute here, so the folder is fixed by the working directory at parse time.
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
      // atoi gives 0 for text that does not start with a number, so such text fails here as well.
      if (opt.probe < 1) {
        std::fprintf(stderr, "levelcheck: --probe needs a number of 1 or more, got '%s'\n", v.c_str());
        return false;
      }
    } else if (a == "--probe-seed" || a == "--probe-seeds") {
      if (!value(v)) return false;
      char* end = nullptr;
      const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      const bool seeds = a == "--probe-seeds";
      // An empty value needs its own test, since strtoull then leaves end on the terminating zero,
      // as after a good number. Trailing text, as in "10x", leaves end on the 'x'. A minus sign is
      // refused because strtoull would wrap the number round to a large unsigned one, and an
      // overflow returns the type's maximum, above both limits. Seed 0 is allowed, a count of 0
      // seeds is not.
      if (v.empty() || *end || v[0] == '-' || n > (seeds ? 1000ull : 0xffffffffull) || (seeds && n < 1)) {
        std::fprintf(stderr, "levelcheck: %s needs %s, got '%s'\n", a.c_str(),
                     seeds ? "a number of seeds from 1 to 1000" : "a seed from 0 to 4294967295", v.c_str());
        return false;
      }
      // Both casts fit after the range check. If both flags are given, PlanJobs uses the seeds
      // 1..N and ignores probeSeed, in whichever order they came.
      if (seeds)
        opt.probeSeeds = static_cast<int>(n);
      else
        opt.probeSeed = static_cast<uint32_t>(n);
    } else if (a == "--timing") {
      opt.timing = true;
    } else if (a == "--margin") {
      opt.margin = true;
    } else if (a == "--solve") {
      opt.solve = true;
    } else if (a == "--budget") {
      if (!value(v)) return false;
      opt.solveBudget = std::atoi(v.c_str());
      if (opt.solveBudget < 1) {
        std::fprintf(stderr, "levelcheck: --budget needs a number of attempts of 1 or more, got '%s'\n", v.c_str());
        return false;
      }
    } else if (a == "--write-solution" || a == "--report") {
      if (!value(v)) return false;
      (a == "--report" ? opt.reportDir : opt.writeSolution) = fs::absolute(v);
      // The file holds what the solver finds, so asking for it starts the search; --report alone
      // does not.
      if (a == "--write-solution") opt.solve = true;
    } else if (a == "--level" || a == "--jobs") {
      if (!value(v)) return false;
      int n = std::atoi(v.c_str());
      if (n < 1) {
        std::fprintf(stderr, "levelcheck: %s needs a number of 1 or more, got '%s'\n", a.c_str(), v.c_str());
        return false;
      }
      // levels is a set, so naming a level twice has no further effect.
      if (a == "--level")
        opt.levels.insert(n);
      else
        opt.jobs = n;
    } else if (a == "--finger-step") {
      if (!value(v)) return false;
      opt.fingerStep = std::strtof(v.c_str(), nullptr);
      // Written as a negated > so that NaN, which strtof reads from "nan", is refused too; a <= 0
      // test would let it through.
      if (!(opt.fingerStep > 0)) {
        std::fprintf(stderr, "levelcheck: --finger-step needs world units > 0, got '%s'\n", v.c_str());
        return false;
      }
      // Applies even when the given step equals the default 0.25.
      opt.golden = false;
    } else if (a == "--nudge") {
      if (!value(v)) return false;
      // Both numbers must convert: "0.1" alone returns 1 and is refused, with nudge.x already
      // written.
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
      // The text is a printf format, so a literal percent sign has to be doubled.
      std::printf(
          "usage: levelcheck [--assets DIR] [--render DIR] [--draw] [--update-golden] [--no-golden]\n"
          "                  [--level N] [--jobs N] [--verbose] [--finger-step UNITS] [--nudge DX,DY]\n"
          "                  [--probe N] [--probe-seed S | --probe-seeds N] [--timing] [--margin]\n"
          "                  [--solve [--budget N] [--write-solution DIR]] [--report DIR]\n"
          "                  [--data-dir DIR] [--saved-level DIR]\n"
          "                  [FOLDER...]\n"
          "                  (default FOLDER: StageLevel)\n"
          "  --level N       only level N (repeatable)\n"
          "  --probe N       N seeded random strokes per level; from Level_4 on none may win\n"
          "  --probe-seed S  the probe strokes' seed (default 17, CI's)\n"
          "  --probe-seeds N the probe strokes under each of the seeds 1..N (e.g. --probe 100\n"
          "                  --probe-seeds 10: 1,000 a level); from Level_4 on at most 1 in 1,000 may win\n"
          "  --timing        the solution pressed 0.5 to 6 s after drawing is allowed, every 0.25 s;\n"
          "                  from Level_4 on at least 80 %% of the press times must win\n"
          "  --margin        50 seeded perturbations of the solution (every point moved up to 0.15\n"
          "                  units); from Level_4 on at least 20 %% must win, from Level_13 on at most 90 %%\n"
          "  --solve         search every level for a winning stroke without its LevelSolution, from\n"
          "                  what a player sees (up to --budget attempts, default 300); a level whose\n"
          "                  solution is hidden is then checked by the solver alone\n"
          "  --write-solution DIR  DIR/Level_N.solution.json: the solver's first winning stroke\n"
          "  --report DIR    DIR/report.md (a table of every level's figures) and DIR/difficulty.png\n"
          "                  (a plot of them across the levels)\n"
          "  --data-dir DIR  play on a kept data folder (no golden check); with --jobs N above 1\n"
          "                  every replay has its own, DIR/level-N (one game per data folder)\n");
      // Ends the process with success at once; a bad argument before --help has already failed by
      // then.
      std::exit(0);
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "levelcheck: unknown flag '%s' (see --help)\n", a.c_str());
      return false;
    } else {
      while (a.size() > 1 && a.back() == '/') a.pop_back();
      // Trailing slashes are gone by now, so "StageLevel/" and "StageLevel" give the same name; a
      // lone "/" is kept.
      opt.folders.push_back(a);
    }
  }
  if (opt.folders.empty()) opt.folders.push_back(kLevelFolder);
  return true;
}

}  // namespace levelcheck
