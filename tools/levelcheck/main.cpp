// levelcheck [--assets DIR] [--render DIR] [--draw] [--update-golden] [--no-golden] [--level N]
//            [--jobs N] [--probe N] [--probe-seed S | --probe-seeds N] [--timing] [--margin]
//            [--solve [--budget N] [--write-solution DIR]] [--report DIR] [--verbose] [FOLDER...]
//
// Checks level data and plays every level's solution through the game as the binary runs it.
//
// 1. Validation: every template of each FOLDER (asset folders such as "StageLevel" or "Shared",
//    default "StageLevel") is loaded and built without running its hooks; each error line logged
//    while doing so counts, and so does every collider polygon the physics could not take.
// 2. Replay, for the "Level_<n>" templates of the folder the level controller reads ("StageLevel"):
//    the game boots headless through the splash scene with --level n in a fresh data folder; once
//    the stage controller has allowed drawing, the finger goes down on the start point, moves along
//    the level's LevelSolution at 0.25 world units per frame and lifts. The run ends at the first
//    win or loss, or times out 15 game seconds after the release. From Level_4 on a second run
//    draws one straight stroke from the start point to the goal, which must not win.
//
// One line per level: outcome, the physics step of the win (counted from the step in which drawing
// was allowed), the FNV-1a hash of every body pose of the level at that moment, and the golden
// verdict, and how many times faster than real time the run went (all of it, and the play alone from
// drawing allowed to the outcome). Replays simulate without drawing
// frames (the game's --no-render) unless --render or --draw asks for every frame to be drawn; the
// outcome, step and hash are the same either way. levelcheck.golden next to the levels keeps each level's
// step and hash; --update-golden rewrites it from this run. --render DIR writes DIR/Level_<n>_first.png (the
// level as it appears), DIR/Level_<n>_release.png (the stroke drawn), DIR/Level_<n>_end.png (1.2 s after the
// outcome; Level_<n>_straight_end.png for the straight stroke) and contact sheets DIR/sheet_<kind>.png.
// --finger-step UNITS and --nudge DX,DY replay at another finger speed or with every solution point
// moved, to see that a solution keeps a margin (no golden comparison then). Exit status 1 when a
// template has errors, a level does not win, a straight stroke wins, a level cannot be reached in the
// game (its number is past the stage controller's LevelLimit), or (unless --no-golden) a step or
// hash differs from golden or the golden file holds a level that has no template any more
// (--update-golden drops such an entry).
//
// --probe N plays N seeded random strokes per level besides the solution (a third short flicks, a
// third straight lines, a third random walks staying within 3 units of the start), simulated without
// drawing, each ending at its outcome or 10 s after the release. The report gives each level's
// random win rate and its difficulty, 100 × (1 − the mean closeness of the attempts to the goal),
// closeness being e^(−d / 3) for the nearest any body of the character came to the goal (1 for a
// win); from Level_4 on a random win fails the check. Each level's line also lists the hazard kinds
// it uses; the contact sheets carry the difficulty under each level. --probe-seed S plays the
// strokes of another seed (default 17, CI's); --probe-seeds N plays N strokes under each of the
// seeds 1..N instead, and from Level_4 on at most one in 1,000 of all of them may win.
//
// A solution whose LevelSolution has a release condition is held at its end, the finger down, until
// the level's rhythm comes round to its window, and released then, as a player watching the
// hazard would (see LevelSolution.h); every replay of the solution does the same. --timing replays
// the solution pressed 0.5, 0.75, ... 6 s after drawing is allowed (23 times): from Level_4 on at
// least 0.8 of them must win. --margin replays 50 seeded perturbations of the solution (every
// point moved up to 0.15 units, each kept 0.15 from the one before so the drawer keeps it): from
// Level_4 on at least 0.2 must win, from Level_13 on at most 0.9.
//
// --solve searches each level for a winning stroke without its LevelSolution (Solver.h, Search.h):
// it looks at the level once when drawing is allowed, then plays up to --budget seeded attempts
// (default 300) until 12 have won, and gives the attempt of the first win and the families of
// the winning strokes; from Level_1 on a level it cannot win fails. A level without a LevelSolution
// is then left to the solver. --write-solution DIR stores the first winning stroke. --report DIR
// writes DIR/report.md (every level's figures) and DIR/difficulty.png (a plot of them).
//
// Every replay also watches the ragdoll in every physics step from the first press until a win
// freezes it, following a lost character's fall for 3 s more: the two anchor points of each hinge
// joint between its bodies must stay within 0.25 units of each other in the solution's replays and
// within 0.5 in any stroke (the line gives the widest gap and how many replays went past 0.25), and
// nothing solid may sit more than 0.05 units deep in the character's core for more than 3 steps
// (pairs told to ignore each other and the walk back to the start excepted).
//
// A level whose creature opens with an attack of its own (a TarvoTrap with isHasAction) is also
// begun from the home screen, as a player begins it: the saved progress stands at that level and
// the finger taps Play. That attack only comes when the level is begun that way (or replayed), so
// this run checks that it plays and changes the scene 0.8 s after Play (the figure attacking
// then, its lsDisable objects going off and its lsEnable objects on just at that moment), and that
// the solution still wins. (Its step and hash are not golden: the level has stood behind the home
// screen for a while, so bodies that move from the level's creation, such as a balancing gate,
// are met in another pose.)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
//
// The parts: Options (the command line), Validation, Replay (one replay in the game, the plan and
// the child processes), RagdollWatch, Probe (random strokes), Golden (the golden file), Verdict
// (whether a level passes, from its results alone) and Report (the lines and contact sheets).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "FairnessReport.h"
#include "Golden.h"
#include "Options.h"
#include "Replay.h"
#include "Report.h"
#include "Search.h"
#include "Validation.h"
#include "Verdict.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/audio/AudioModule.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"

using namespace levelcheck;

namespace {

// Validates every folder with every component type registered, as the running game has them.
bool ValidateFolders(const std::vector<std::string>& folders) {
  bool ok = true;
  engine::Engine scratch;
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterAudioTypes();
  engine::RegisterUiTypes();
  engine::RegisterAnimComponents();
  engine::log::SetQuiet(true);
  for (const std::string& folder : folders) {
    Validation v = ValidateFolder(folder);
    std::printf("%s: %d template%s, %d error%s\n", folder.c_str(), v.templates, v.templates == 1 ? "" : "s",
                v.errors, v.errors == 1 ? "" : "s");
    ok = ok && v.errors == 0;
  }
  engine::log::SetQuiet(false);
  return ok;
}

GoldenMode ModeOf(const Options& opt) {
  if (opt.updateGolden) return GoldenMode::Update;
  return opt.golden ? GoldenMode::Check : GoldenMode::Off;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseOptions(argc, argv, opt)) return 2;
  if (!opt.savedLevelOf.empty()) return PrintSavedLevel(opt.savedLevelOf);
  if (!opt.assets.empty()) engine::Assets::SetRoot(opt.assets);
  if (!opt.renderDir.empty()) fs::create_directories(opt.renderDir);
  bool ok = ValidateFolders(opt.folders);
  if (std::find(opt.folders.begin(), opt.folders.end(), kLevelFolder) == opt.folders.end()) return ok ? 0 : 1;

  const std::vector<int> levels = LevelNumbers();
  std::vector<Job> jobs = PlanJobs(opt, levels);
  if (jobs.empty()) {
    std::printf("no level templates to replay\n");
    return 1;
  }
  auto t0 = std::chrono::steady_clock::now();
  RunJobs(opt, jobs);
  std::map<int, Search> searches;
  if (opt.solve)
    for (const Job& j : jobs)
      if (j.stroke == Stroke::Solution && j.result.outcome != "skipped") searches[j.level] = SolveLevel(opt, j.level);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  const GoldenMode mode = ModeOf(opt);
  const fs::path goldenFile = engine::Assets::Resolve(std::string(kLevelFolder) + "/" + kGoldenFile);
  const std::map<std::string, Golden> golden = ReadGolden(goldenFile);
  std::map<std::string, Golden> fresh = golden;
  int skipped = 0;
  std::map<int, std::string> sheetLabels;
  std::vector<ReportRow> report;
  // Levels whose cannon warning the top bar covers: warned, not failed, while they are reworked.
  std::string underBar;
  for (const Job& j : jobs) {
    if (j.stroke != Stroke::Solution) continue;
    const std::string name = "Level_" + std::to_string(j.level);
    if (!j.result.underTopBar.empty()) underBar += (underBar.empty() ? "" : ", ") + name;
    auto g = golden.find(name);
    const Verdict v = Judge(jobs, j.level, mode, g == golden.end() ? nullptr : &g->second, opt.solve);
    PrintLevel(jobs, j.level, v);
    ReportRow& row = report.emplace_back();
    row.level = j.level;
    row.hazards = HazardKinds(j.level);
    row.timing = v.timingFraction;
    row.margin = v.marginFraction;
    if (v.probes.attempts > 0) {
      row.probeWins = v.probes.wins;
      row.probeAttempts = v.probes.attempts;
      row.probeSeeds = static_cast<int>(v.probes.seeds.size());
      row.difficulty = v.probes.difficulty;
    }
    if (auto it = searches.find(j.level); it != searches.end()) {
      const Search& s = it->second;
      std::printf("          %s\n", SearchText(s).c_str());
      ok = ok && s.firstWin > 0;
      row.solverFirst = std::max(0, s.firstWin);
      row.solverTried = s.tried;
      row.solverWins = s.wins;
      row.solverFamilies = s.families;
      if (s.firstWin > 0 && !opt.writeSolution.empty() && !WriteSolution(opt.writeSolution, j.level, s)) {
        std::printf("          cannot write the solution into %s\n", opt.writeSolution.string().c_str());
        ok = false;
      }
    }
    if (v.skipped) ++skipped;
    if (j.result.outcome == "win") fresh[name] = {j.result.step, j.result.hash};
    if (v.probes.attempts > 0) {
      char label[64];
      std::snprintf(label, sizeof label, "%d  difficulty %.0f", j.level, v.probes.difficulty);
      sheetLabels[j.level] = label;
    }
    ok = ok && v.pass;
  }
  PrintSummary(jobs, total, opt.draw);
  if (!underBar.empty())
    std::printf("WARNING: the top bar covers part of a cannon's range or aim when drawing begins in %s\n",
                underBar.c_str());
  if (skipped) {
    std::printf(
        "FAIL: %d level%s cannot be reached in the game: raise LevelLimit in Scenes/Game.json to the "
        "number of level templates\n",
        skipped, skipped == 1 ? "" : "s");
    ok = false;
  }
  // A golden value whose level is gone (removed or renumbered) would stand for a level nobody plays.
  if (mode != GoldenMode::Off)
    for (const std::string& name : StaleEntries(golden, levels)) {
      if (mode == GoldenMode::Update) {
        fresh.erase(name);
        std::printf("%s: dropped %s, which has no level template\n", kGoldenFile, name.c_str());
      } else {
        std::printf("FAIL: %s holds %s, which has no level template (levelcheck --update-golden drops it)\n",
                    kGoldenFile, name.c_str());
        ok = false;
      }
    }
  if (!opt.renderDir.empty()) {
    std::vector<int> rendered;
    for (const Job& j : jobs)
      if (j.stroke == Stroke::Solution) rendered.push_back(j.level);
    WriteSheets(opt.renderDir, rendered, sheetLabels);
  }
  if (!opt.reportDir.empty()) {
    if (WriteReport(opt.reportDir, report, opt.solveBudget, engine::Assets::Resolve("fonts/DejaVuSans-Bold.ttf")))
      std::printf("wrote %s and %s\n", (opt.reportDir / "report.md").string().c_str(),
                  (opt.reportDir / "difficulty.png").string().c_str());
    else {
      std::printf("cannot write the report into %s\n", opt.reportDir.string().c_str());
      ok = false;
    }
  }
  if (opt.updateGolden) {
    if (WriteGolden(goldenFile, fresh))
      std::printf("wrote %s\n", goldenFile.string().c_str());
    else {
      std::printf("cannot write %s\n", goldenFile.string().c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
