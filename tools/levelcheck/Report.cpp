/*
 * Turns finished replays into console text and contact sheets. The print functions only read the
 * job list, so the replays must have run first: PrintLevel picks one level's jobs out of the flat
 * list and sets them beside that level's verdict, while PrintSummary adds up the whole list.
 * WriteSheets takes no jobs; it finds its frames by file name in the given folder, so the PNGs
 * must be on disk before the call.
 */
#include "Report.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>

#include "Golden.h"
#include "engine/core/Assets.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Image.h"

namespace levelcheck {

std::string HazardKinds(int level) {
  static const char* kKinds[] = {
      "SawBlade",         "Trap",          "RotatePingpong", "RotateAroundPoint", "SwingingBall",
      "Movement",         "Balance",       "HeatWaves",      "Umbrela",           "IgnoreCollisions",
      "CheckEnvironment", "CannonManager", "Bomb",           "ExplosionForce",    "Laze",
      "IceCatapult_Trap", "Bird",          "GreenBird",      "TarvoTrap",         "ZorbikTrap",
      "HandleNotDraw",    "Fail"};
  auto t = engine::Assets::LoadTemplate(std::string(kLevelFolder) + "/Level_" + std::to_string(level));
  if (!t) return "(the template cannot be read)";
  std::set<std::string> seen;
  // The lambda calls itself, so it needs a named type and a capture by reference. It gathers
  // string "type" values at any depth, hazard or not.
  std::function<void(const engine::Json&)> walk = [&](const engine::Json& node) {
    if (node.is_object()) {
      if (node.contains("type") && node["type"].is_string()) seen.insert(node["type"].get<std::string>());
      for (auto& [k, v] : node.items()) walk(v);
    } else if (node.is_array()) {
      for (auto& v : node) walk(v);
    }
  };
  walk(t->data);
  std::string out;
  // Walking the table instead of the set keeps the table's order and drops types not listed there:
  // Trap, Foo and SawBlade in a template give "SawBlade, Trap".
  for (const char* k : kKinds)
    if (seen.count(k)) out += (out.empty() ? "" : ", ") + std::string(k);
  return out.empty() ? "none" : out;
}

void PrintLevel(const std::vector<Job>& jobs, int level, const Verdict& v) {
  const std::string name = "Level_" + std::to_string(level);
  const Job* solution = nullptr;
  double seconds = 0, simulated = 0, play = 0, playWall = 0;
  for (const Job& j : jobs) {
    // Trials, perturbed solutions, random strokes, surveys and solver attempts stay out of the
    // level's times.
    if (j.level != level || (j.stroke != Stroke::Solution && j.stroke != Stroke::Straight && j.stroke != Stroke::FromHome))
      continue;
    if (j.stroke == Stroke::Solution && !solution) solution = &j;
    seconds += j.seconds;
    simulated += j.result.gameSeconds;
    if (j.stroke != Stroke::FromHome) {  // the home screen's run counts no play span
      play += j.result.playSeconds;
      playWall += j.result.playWall;
    }
  }
  // Without a solution replay of this level nothing is printed, even if other strokes of it ran.
  if (!solution) return;
  const Result& r = solution->result;
  if (v.skipped) {
    std::printf("%-9s skipped  %s  FAIL\n", name.c_str(), r.note.c_str());
    return;
  }
  const std::string bar = r.underTopBar.empty() ? "" : " (WARNING: under the top bar: " + r.underTopBar + ")";
  // The joined strings are temporaries whose c_str() is valid only until this full expression
  // ends, so those pointers can't be stored beforehand. Both speeds read 0 when their divisor is
  // 0.
  std::printf("%-9s %-7s step %5ld  hash %s  %s%s%s%s  [%.2f s, %.0fx real time, play %.0fx]%s%s\n",
              name.c_str(), v.hidden ? "hidden" : r.outcome.c_str(), r.step, Hex(r.hash).c_str(), v.golden.c_str(),
              (v.straight + v.home).c_str(), v.probe.c_str(), (v.ragdoll + bar).c_str(), seconds,
              seconds > 0 ? simulated / seconds : 0.0, playWall > 0 ? play / playWall : 0.0,
              v.hidden         ? "  no LevelSolution: the solver alone checks the level"
              : r.note.empty() ? ""
                               : ("  " + r.note).c_str(),
              v.pass ? "" : "  FAIL");
  std::printf("          hazards: %s\n", HazardKinds(level).c_str());
  // Two spaces and an opening bracket inside a timing or margin text mark it as failed, so the
  // wording of those texts matters here.
  for (const std::string* line : {&v.timing, &v.margin})
    if (!line->empty()) std::printf("          %s%s\n", line->c_str(), line->find("  (") != std::string::npos ? "  FAIL" : "");
  if (r.errors > 0)
    std::printf("    %d error line%s logged during the replay:%s\n", r.errors, r.errors == 1 ? "" : "s",
                r.firstErrors.c_str());
}

void PrintSummary(const std::vector<Job>& jobs, double wallSeconds, bool drawn) {
  double busy = 0, simulated = 0, play = 0, playWall = 0;
  for (const Job& j : jobs) {
    // Sums each replay's own wall time, which can exceed wallSeconds when replays overlap: two
    // side by side, 10 s each and simulating 150 s apiece, give 300 / 20 = 15x.
    busy += j.seconds;
    simulated += j.result.gameSeconds;
    play += j.result.playSeconds;
    playWall += j.result.playWall;
  }
  std::printf(
      "%zu replays in %.1f s (%.0f simulated seconds at %.0fx real time, from drawing allowed to the outcome "
      "%.0fx; %s)\n",
      jobs.size(), wallSeconds, simulated, busy > 0 ? simulated / busy : 0.0,
      playWall > 0 ? play / playWall : 0.0, drawn ? "drawn" : "not drawn");
}

void WriteSheets(const fs::path& dir, const std::vector<int>& levels,
                 const std::map<int, std::string>& labels) {
  constexpr int kCols = 6, kW = 180, kH = 320, kPad = 6, kLabel = 22;
  std::shared_ptr<engine::Font> font =
      engine::Font::Load(engine::Assets::Resolve("fonts/DejaVuSans-Bold.ttf"));
  for (const char* kind : {"first", "release", "end", "straight_end"}) {
    std::vector<engine::Image> shots;
    std::vector<std::string> names;
    for (int n : levels) {
      fs::path file = dir / ("Level_" + std::to_string(n) + "_" + kind + ".png");
      // A level without this frame leaves no gap, so names must grow in step with shots.
      if (!fs::exists(file)) continue;
      shots.push_back(engine::Image::LoadPng(file));
      auto l = labels.find(n);
      names.push_back(l != labels.end() ? l->second : std::to_string(n));
    }
    if (shots.empty()) continue;
    const int cols = std::min<int>(kCols, static_cast<int>(shots.size()));
    // Rounds up: 8 shots give 6 columns and (8 + 5) / 6 = 2 rows, on a sheet of 6 * 186 + 6 = 1122
    // by 2 * 348 + 6 = 702 pixels.
    const int rows = (static_cast<int>(shots.size()) + kCols - 1) / kCols;
    const int cellH = kH + kLabel;
    engine::Image sheet(cols * (kW + kPad) + kPad, rows * (cellH + kPad) + kPad);
    engine::Canvas canvas(sheet);
    canvas.Clear(engine::Color::FromRGBA8(52, 58, 74));
    for (size_t i = 0; i < shots.size(); ++i) {
      const float x = static_cast<float>(kPad + static_cast<int>(i % kCols) * (kW + kPad));
      const float y = static_cast<float>(kPad + static_cast<int>(i / kCols) * (cellH + kPad));
      canvas.DrawImage(shots[i], engine::Rect{x, y, kW, kH});
      // Without a font the sheet is still written, unlabelled.
      if (font) {
        engine::TextStyle style;
        style.size = 15;
        style.color = engine::Color::FromRGBA8(255, 255, 255);
        canvas.DrawText(*font, "Level " + names[i], {x + 4, y + kH + 3}, style);
      }
    }
    sheet.SavePng(dir / (std::string("sheet_") + kind + ".png"));
  }
}

}  // namespace levelcheck
