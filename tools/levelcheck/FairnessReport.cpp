/*
 * Turns the measurements of each level into a Markdown table and a PNG plot. WriteReport makes the
 * folder and then calls the two writers, which share nothing but the rows. The table prints the
 * measurements nearly as they come, while the plot first passes each row through PlotOf to get
 * figures on one common scale. A negative value means "not measured" all the way through: it
 * becomes a dash in the table and a break in the plotted line.
 */
#include "FairnessReport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "engine/gfx/Canvas.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Image.h"

namespace levelcheck {

using engine::Color;
using engine::Vec2;

// Each figure keeps its default of -1 unless its source was measured. A margin of 0.75, for
// example, gives a tightness of 0.25.
PlotPoint PlotOf(const ReportRow& row, int budget) {
  PlotPoint p;
  if (row.margin >= 0) p.tightness = 1.0 - row.margin;
  if (row.timing >= 0) p.missedTiming = 1.0 - row.timing;
  // Zero means the solver tried and never won, so it is the hardest case and is kept away from the
  // logarithm. With a budget of 100, a first win at attempt 1 gives 0, at 10 gives 0.5 and at 100
  // gives 1; a later one is capped at 1. A budget of 1 has a logarithm of 0 and would divide by
  // zero, hence the separate 0.0.
  if (row.solverFirst == 0)
    p.solverEffort = 1.0;
  else if (row.solverFirst > 0)
    p.solverEffort = budget > 1 ? std::min(1.0, std::log(static_cast<double>(row.solverFirst)) /
                                                    std::log(static_cast<double>(budget)))
                                : 0.0;
  if (row.difficulty >= 0) p.probeDifficulty = row.difficulty / 100.0;
  return p;
}

namespace {

std::string Share(double v) {
  if (v < 0) return "-";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

bool WriteTable(const std::filesystem::path& file, const std::vector<ReportRow>& rows) {
  std::ofstream out(file, std::ios::trunc);
  out << "| level | random wins (CI's seed) | solver: first win / attempts, families | timing | margin | "
         "probe difficulty | hazards |\n";
  out << "|---|---|---|---|---|---|---|\n";
  for (const ReportRow& r : rows) {
    std::string probe = "-";
    if (r.probeWins >= 0)
      probe = std::to_string(r.probeWins) + "/" + std::to_string(r.probeAttempts) +
              (r.probeSeeds > 1 ? " over " + std::to_string(r.probeSeeds) + " seeds" : "");
    // Reads like "12 / 200, 3": first winning attempt, attempts made, families. It stays a dash
    // when the solver was not run.
    std::string solver = "-";
    if (r.solverFirst == 0)
      solver = "no win in " + std::to_string(r.solverTried);
    else if (r.solverFirst > 0)
      solver = std::to_string(r.solverFirst) + " / " + std::to_string(r.solverTried) + ", " +
               std::to_string(r.solverFamilies);
    char difficulty[16] = "-";
    if (r.difficulty >= 0) std::snprintf(difficulty, sizeof difficulty, "%.0f", r.difficulty);
    out << "| " << r.level << " | " << probe << " | " << solver << " | " << Share(r.timing) << " | "
        << Share(r.margin) << " | " << difficulty << " | " << r.hazards << " |\n";
  }
  // A file that failed to open leaves the stream failed and turns the writes above into no-ops, so
  // one check at the end covers it.
  return static_cast<bool>(out);
}

bool WritePlot(const std::filesystem::path& file, const std::vector<ReportRow>& rows, int budget,
               const std::filesystem::path& fontFile) {
  constexpr int kW = 1400, kH = 640;
  constexpr float kLeft = 70, kRight = 30, kTop = 60, kBottom = 90;
  engine::Image image(kW, kH);
  engine::Canvas canvas(image);
  canvas.Clear(Color::FromRGBA8(250, 250, 247));
  // A null font only costs the labels: `text` returns early and the lines and shading are still
  // drawn.
  std::shared_ptr<engine::Font> font = engine::Font::Load(fontFile);
  const float plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
  const size_t n = rows.size();
  // Places a row at the middle of its column, by its position in `rows` and not by its level
  // number. The plot is 1300 pixels wide, so 26 rows get 50 each and the first sits at 70 + 25 =
  // 95. The maximum with 1 avoids dividing by zero when there are no rows.
  auto xAt = [&](size_t i) { return kLeft + plotW * (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max<size_t>(n, 1)); };
  // Pixel rows grow downwards, so the value is flipped: 1 lands at 60, the top, and 0 at 550.
  auto yAt = [&](double v) { return kTop + plotH * (1.0f - static_cast<float>(v)); };
  auto text = [&](const std::string& s, Vec2 at, float size, Color c, engine::TextAlign align) {
    if (!font) return;
    engine::TextStyle style;
    style.size = size;
    style.color = c;
    style.align = align;
    canvas.DrawText(*font, s, at, style);
  };
  const Color ink = Color::FromRGBA8(60, 64, 72);
  // Chapters of twelve levels, in alternate shades.
  for (size_t i = 0; i < n; ++i) {
    // The minus one keeps level 12 in the first chapter: levels 1 to 12 give 0, 13 to 24 give 1
    // and are shaded. This has to come before the grid and the series, which are painted over it.
    const int chapter = (rows[i].level - 1) / 12;
    if (chapter % 2 == 1) {
      const float w = plotW / static_cast<float>(n);
      canvas.FillRect({xAt(i) - w / 2, kTop, w, plotH}, Color::FromRGBA8(232, 236, 242));
    }
  }
  for (int g = 0; g <= 4; ++g) {
    const float y = yAt(g / 4.0);
    const Vec2 line[2] = {{kLeft, y}, {kW - kRight, y}};
    canvas.StrokePolyline(line, 1.0f, Color::FromRGBA8(200, 204, 210));
    char label[8];
    std::snprintf(label, sizeof label, "%.2f", g / 4.0);
    text(label, {kLeft - 8, y - 9}, 15, ink, engine::TextAlign::Right);
  }
  // Past 30 rows the labels would crowd, so only odd levels and the last row get one.
  for (size_t i = 0; i < n; ++i)
    if (n <= 30 || rows[i].level % 2 == 1 || i + 1 == n)
      text(std::to_string(rows[i].level), {xAt(i), kTop + plotH + 8}, 14, ink, engine::TextAlign::Center);
  text("level", {kLeft + plotW / 2, kTop + plotH + 30}, 16, ink, engine::TextAlign::Center);
  text("Difficulty across the levels (0 easy, 1 hard; shaded: every other chapter of twelve)", {kLeft, 18}, 20,
       ink, engine::TextAlign::Left);
  // The member pointer lets one loop draw all four figures.
  struct Series {
    const char* name;
    Color color;
    double PlotPoint::*field;
  };
  const Series series[] = {
      {"tightness: 1 - margin", Color::FromRGBA8(214, 69, 65), &PlotPoint::tightness},
      {"missed press times: 1 - timing", Color::FromRGBA8(235, 150, 40), &PlotPoint::missedTiming},
      {"solver effort: log(first win) / log(budget)", Color::FromRGBA8(52, 110, 200), &PlotPoint::solverEffort},
      {"probe difficulty / 100", Color::FromRGBA8(120, 124, 130), &PlotPoint::probeDifficulty},
  };
  float legendX = kLeft;
  for (const Series& s : series) {
    std::vector<Vec2> run;
    // Draws the points gathered so far as one line. A lone point between two gaps makes no line
    // and shows as its dot alone.
    auto flush = [&] {
      if (run.size() > 1) canvas.StrokePolyline(run, 2.5f, s.color);
      run.clear();
    };
    for (size_t i = 0; i < n; ++i) {
      const double v = PlotOf(rows[i], budget).*s.field;
      // An unmeasured level ends the line here, so that it does not run straight across the gap.
      if (v < 0) {
        flush();
        continue;
      }
      run.push_back({xAt(i), yAt(v)});
      canvas.FillCircle({xAt(i), yAt(v)}, 3.5f, s.color);
    }
    // The last run has no gap after it to end it.
    flush();
    canvas.FillRect({legendX, kH - 28, 22, 6}, s.color);
    text(s.name, {legendX + 28, kH - 36}, 15, ink, engine::TextAlign::Left);
    legendX += 330;
  }
  return image.SavePng(file);
}

}  // namespace

bool WriteReport(const std::filesystem::path& dir, const std::vector<ReportRow>& rows, int budget,
                 const std::filesystem::path& font) {
  std::error_code ec;
  // The error code keeps this from throwing. If the folder cannot be made, opening the files in it
  // fails and the result is false.
  std::filesystem::create_directories(dir, ec);
  // Both results are taken before they are combined, so a failed table does not keep the plot from
  // being written.
  const bool table = WriteTable(dir / "report.md", rows);
  const bool plot = WritePlot(dir / "difficulty.png", rows, budget, font);
  return table && plot;
}

}  // namespace levelcheck
