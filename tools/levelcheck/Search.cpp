/*
 * Searches a level for winning strokes by trying them in replays. SolveLevel first runs a survey
 * replay, whose decoded Sight feeds the making of each attempt, then plays attempts in batches
 * until the budget or enough winners is reached. SearchText words the outcome, and WriteSolution
 * saves the first winning stroke, so it is meaningful only after a search that won.
 */
#include "Search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "Replay.h"

namespace levelcheck {

using engine::Vec2;

namespace {

void PrintSight(int level, const Sight& s) {
  std::printf("Level_%d as the solver sees it (# taken, x no-draw, S start, G goal):\n", level);
  int sx = -1, sy = -1, gx = -1, gy = -1;
  s.CellOf(s.start, sx, sy);
  s.CellOf(s.goal, gx, gy);
  // Rows run from the highest y down, so the level prints upright. The character lookup relies on
  // the cell values being 0, 1 and 2.
  for (int y = s.height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < s.width; ++x)
      row += x == sx && y == sy ? 'S' : x == gx && y == gy ? 'G' : ".#x"[static_cast<int>(s.At(x, y))];
    std::printf("  %s\n", row.c_str());
  }
}

}  // namespace

Search SolveLevel(const Options& opt, int level) {
  Search out;
  auto t0 = std::chrono::steady_clock::now();
  std::vector<Job> survey{{level, Stroke::Survey, {}, 0}};
  RunJobs(opt, survey);
  const Result& seen = survey[0].result;
  if (seen.outcome != "survey" || !Sight::Decode(seen.sight, out.sight)) {
    out.error = "the level could not be surveyed (" + seen.outcome + (seen.note.empty() ? "" : ": " + seen.note) + ")";
    return out;
  }
  if (opt.verbose) PrintSight(level, out.sight);
  std::vector<Attempt> winners;
  // With 4 jobs a batch is 16 attempts. The winner count is checked only between batches, so it
  // can pass kEnoughWinners.
  const int batch = std::max(8, opt.jobs * 4);
  while (out.tried < opt.solveBudget && static_cast<int>(winners.size()) < kEnoughWinners) {
    std::vector<Job> jobs;
    for (int i = 0; i < batch && out.tried + i < opt.solveBudget; ++i) {
      Job j{level, Stroke::Attempt, {}, 0, out.tried + i};
      j.tryStroke = MakeAttempt(out.sight, kSolveSeed, out.tried + i);
      jobs.push_back(std::move(j));
    }
    RunJobs(opt, jobs);
    for (const Job& j : jobs) {
      ++out.tried;
      if (j.result.outcome != "win") continue;
      // Jobs are scanned in attempt order, so this is the lowest-numbered win, whichever replay
      // finished first. It is stored counting from 1; -1 means no win.
      if (out.firstWin < 0) {
        out.firstWin = j.attempt + 1;
        out.first = j.tryStroke;
      }
      winners.push_back(j.tryStroke);
      out.heldWins += j.tryStroke.hold > 0;
    }
  }
  out.wins = static_cast<int>(winners.size());
  // Family numbers start at 0, so the highest plus one is the count: 0, 1, 0, 2 gives 3.
  for (int f : Families(winners, out.sight.start)) out.families = std::max(out.families, f + 1);
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return out;
}

std::string SearchText(const Search& s) {
  char buf[256];
  if (!s.error.empty()) return "solver: " + s.error + "  FAIL";
  if (s.firstWin < 0) {
    std::snprintf(buf, sizeof buf, "solver: no win in %d attempts  [%.1f s]  FAIL", s.tried, s.seconds);
    return buf;
  }
  std::snprintf(buf, sizeof buf,
                "solver: first win at attempt %d; %d of %d attempts won (%d held before the release), %d "
                "famil%s of winning strokes  [%.1f s]",
                s.firstWin, s.wins, s.tried, s.heldWins, s.families, s.families == 1 ? "y" : "ies", s.seconds);
  return buf;
}

bool WriteSolution(const fs::path& dir, int level, const Search& s) {
  std::error_code ec;
  // The error code is not examined; if the folder is missing, the file fails to open and the
  // function returns false.
  fs::create_directories(dir, ec);
  nlohmann::json points = nlohmann::json::array();
  // Rounds to thousandths: 1.23456 becomes 1.235.
  for (Vec2 p : s.first.points) points.push_back({std::round(p.x * 1000.0f) / 1000.0f, std::round(p.y * 1000.0f) / 1000.0f});
  const nlohmann::json data = {{"level", level}, {"attempt", s.firstWin}, {"hold", s.first.hold}, {"points", points}};
  std::ofstream out(dir / ("Level_" + std::to_string(level) + ".solution.json"), std::ios::trunc);
  out << data.dump(1) << "\n";
  return static_cast<bool>(out);
}

}  // namespace levelcheck
