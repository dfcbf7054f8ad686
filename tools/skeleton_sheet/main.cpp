// skeleton_sheet [--assets DIR] [--out FILE.png] [--only NAME] [--cell PIXELS] [--frames N]
//                [--focus X,Y,SIZE] [--rows TEXT]
// Renders every skeleton of DIR/skeletons/*.json: one row of skins (setup pose), one row per slot
// that has several attachments in the default skin (the face pictures), and one row per animation
// with N frames spread over its duration. Each skeleton uses one scale for all its cells, so sizes
// compare; --focus frames the world square of side SIZE centred on (X, Y) instead (close-ups), and
// --rows keeps only rows whose label starts with one of the comma-separated words. Exit code 1 when a
// skeleton fails to load.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonCanvas.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Font.h"

using namespace engine;

namespace {

// One picture of the sheet. pose runs on a skeleton already reset to the setup pose with the
// default skin, so it applies only what makes this cell differ. It is called twice, once to
// measure and once to draw, and must give the same result both times.
struct Cell {
  std::string caption;
  std::function<void(Skeleton&)> pose;
};
struct Row {
  std::string label;
  std::vector<Cell> cells;
};
// Filled by the loading pass in main and read by the drawing pass. All sheets are gathered first
// because the image size depends on the row and cell counts of every one.
struct Sheet {
  std::string name;
  std::shared_ptr<const SkeletonData> data;
  std::vector<Row> rows;
  Rect bounds;  // world units, y up, over every cell
};

std::vector<Row> RowsFor(const SkeletonData& data, int frames) {
  std::vector<Row> rows;
  Row skins{"skins", {}};
  for (const Skin& s : data.skins) {
    std::string name = s.name;
    // Captures are by value because these functions run long after the loop variables are gone.
    skins.cells.push_back({name, [name](Skeleton& sk) { sk.SetSkin(name); }});
  }
  if (data.skins.empty()) skins.cells.push_back({"setup", [](Skeleton&) {}});
  rows.push_back(std::move(skins));

  if (const Skin* def = data.DefaultSkin()) {
    // Regroups the default skin's attachments, keyed by slot index and name, into one list of
    // names per slot.
    std::map<int, std::vector<std::string>> bySlot;
    for (const auto& [key, att] : def->attachments) bySlot[key.first].push_back(key.second);
    for (auto& [slot, names] : bySlot) {
      // A slot with a single attachment has no alternatives to compare, so it gets no row.
      if (names.size() < 2) continue;
      // Keep the file's order where the setup attachment comes first.
      Row r{"slot " + data.slots[slot].name, {}};
      std::string slotName = data.slots[slot].name;
      for (const std::string& n : names)
        r.cells.push_back({n, [slotName, n](Skeleton& sk) { sk.SetAttachment(slotName, n); }});
      rows.push_back(std::move(r));
    }
  }

  for (const Animation& a : data.animations) {
    // to_string writes six decimals and the cut keeps four characters: 1.25 becomes "1.250000",
    // then "1.25".
    Row r{a.name + " (" + std::to_string(a.duration).substr(0, 4) + " s)", {}};
    std::string anim = a.name;
    for (int f = 0; f < frames; ++f) {
      // Dividing by frames - 1 puts the first cell at 0 and the last at the full duration: 5
      // frames of a 2 s animation fall at 0, 0.5, 1, 1.5 and 2. A single frame shows time 0 and
      // avoids a division by zero.
      float t = frames > 1 ? a.duration * float(f) / float(frames - 1) : 0.0f;
      char caption[32];
      std::snprintf(caption, sizeof caption, "t=%.2f", t);
      r.cells.push_back({caption, [anim, t](Skeleton& sk) {
                           // A new state for each call, so no track or time carries over from the
                           // cell before.
                           AnimationState st(sk.DataPtr());
                           TrackEntry* e = st.SetAnimation(0, anim, false);
                           // With no track entry the cell keeps the pose it was reset to.
                           if (!e) return;
                           e->trackTime = t;
                           st.Apply(sk);
                         }});
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

// Extends r to hold the square of half-side pad around p. With r = {0, 0, 2, 2}, p = (3, 1) and
// pad = 0.5, the square is {2.5, 0.5, 1, 1} and r becomes {0, 0, 3.5, 2}.
void Grow(Rect& r, bool& any, Vec2 p, float pad) {
  Rect q{p.x - pad, p.y - pad, 2 * pad, 2 * pad};
  // The first point replaces r outright; merging with the initial rectangle would pull the world
  // origin into the bounds.
  if (!any) {
    r = q;
    any = true;
    return;
  }
  float x0 = std::min(r.x, q.x), y0 = std::min(r.y, q.y);
  float x1 = std::max(r.Right(), q.Right()), y1 = std::max(r.Bottom(), q.Bottom());
  r = {x0, y0, x1 - x0, y1 - y0};
}

// Both passes go through here, so what is measured is what is drawn. One skeleton serves many
// cells, so the reset must come before cell.pose or a skin or attachment chosen by an earlier cell
// could remain.
void Pose(const Cell& cell, Skeleton& sk, DrawList& list) {
  sk.SetToSetupPose();
  sk.SetSkin("default");
  cell.pose(sk);
  sk.BuildDrawList(list);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = Assets::Root(), out = "skeleton_sheet.png";
  std::string only, rowsFilter;
  bool focus = false;
  Rect focusRect;
  int cellSize = 150, frames = 5;
  // Options are read as name and value pairs, hence the step of two.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--assets")
      assets = v;
    else if (k == "--out")
      out = v;
    else if (k == "--only")
      only = v;
    else if (k == "--cell")
      cellSize = std::max(40, std::stoi(v));
    else if (k == "--focus") {
      float fx = 0, fy = 0, fs = 1;
      // All three numbers and a positive size are needed; otherwise the measured bounds stay in
      // use. "10,20,4" gives the square {8, 18, 4, 4}.
      if (std::sscanf(v.c_str(), "%f,%f,%f", &fx, &fy, &fs) == 3 && fs > 0) {
        focus = true;
        focusRect = {fx - fs / 2, fy - fs / 2, fs, fs};
      }
    } else if (k == "--rows")
      rowsFilter = "," + v + ",";
    else if (k == "--frames")
      frames = std::clamp(std::stoi(v), 1, 12);
    else {
      std::fprintf(stderr, "unknown option %s\n", k.c_str());
      return 2;
    }
  }
  Assets::SetRoot(assets);

  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(assets / "skeletons"))
    if (e.path().extension() == ".json" && (only.empty() || e.path().stem() == only))
      files.push_back(e.path());
  // Directory iteration has no specified order; sorting keeps the sheet's layout stable between
  // runs.
  std::sort(files.begin(), files.end());

  int failures = 0;
  std::vector<Sheet> sheets;
  for (const auto& f : files) {
    auto data = LoadSkeletonData(f);
    if (!data) {
      // A failed skeleton is only counted, so the others still get rendered and the exit code
      // reports it at the end.
      ++failures;
      continue;
    }
    Sheet s{f.stem().string(), data, RowsFor(*data, frames), {}};
    if (!rowsFilter.empty()) {
      std::vector<Row> kept;
      for (Row& r : s.rows) {
        // Only the label's first word is compared, so "slot" keeps every slot row and "walk (1.20
        // s)" is matched by "walk". The commas around both strings force whole-word matches:
        // "skin" does not select "skins".
        std::string word = r.label.substr(0, r.label.find(' '));
        if (rowsFilter.find("," + word + ",") != std::string::npos) kept.push_back(std::move(r));
      }
      s.rows = std::move(kept);
    }
    Skeleton sk(data);
    DrawList list;
    bool any = false;
    // Measures after the row filter, so dropped rows do not affect the scale. Half the item's
    // width is added around each point because a stroke reaches that far to either side.
    for (const Row& r : s.rows)
      for (const Cell& c : r.cells) {
        Pose(c, sk, list);
        for (const DrawItem& item : list)
          for (Vec2 p : item.points) Grow(s.bounds, any, p, item.width * 0.5f);
      }
    // Nothing to draw still needs a non-zero size, since the scale below divides by it.
    if (!any) s.bounds = {-1, -1, 2, 2};
    if (focus) s.bounds = focusRect;
    sheets.push_back(std::move(s));
  }

  const int label = 230, header = 44, caption = 18, pad = 8;
  // These sums must match how x and y advance in the drawing loop. With 150 pixel cells, one
  // skeleton with two rows is 8 + 44 + 2 * 176 = 404 high, and five columns make it 230 + 5 * 158
  // + 8 = 1028 wide.
  int columns = 1, height = pad;
  for (const Sheet& s : sheets) {
    height += header;
    for (const Row& r : s.rows) {
      columns = std::max<int>(columns, int(r.cells.size()));
      height += cellSize + caption + pad;
    }
  }
  int width = label + columns * (cellSize + pad) + pad;
  Image image(width, std::max(height, 64), Rgba8::From(Color::FromRGBA8(236, 232, 224)));
  Canvas canvas(image);
  auto font = Font::Load(assets / "fonts" / "DejaVuSans.ttf");
  auto bold = Font::Load(assets / "fonts" / "DejaVuSans-Bold.ttf");
  const Color ink = Color::FromRGBA8(60, 64, 80), paper = Color::FromRGBA8(250, 247, 241);

  int y = pad;
  for (const Sheet& s : sheets) {
    canvas.DrawText(*bold,
                    s.name + "  (" + std::to_string(s.data->bones.size()) + " bones, " +
                        std::to_string(s.data->slots.size()) + " slots)",
                    {float(pad), float(y + 10)}, {.size = 24, .color = ink});
    y += header;
    // Pixels per world unit: the longer side of the bounds fills 90% of the cell. For 150 pixel
    // cells and a longer side of 3 units, that is 135 / 3 = 45.
    float ppu = 0.9f * float(cellSize) / std::max(s.bounds.w, s.bounds.h);
    Skeleton sk(s.data);
    DrawList list;
    for (const Row& r : s.rows) {
      canvas.DrawText(*font, r.label, {float(pad), float(y + cellSize / 2 - 10)},
                      {.size = 17, .color = ink, .maxWidth = float(label - 2 * pad)});
      int x = label;
      for (const Cell& c : r.cells) {
        Rect cell{float(x), float(y), float(cellSize), float(cellSize)};
        canvas.FillSoftRoundedRect({cell.x + 2, cell.y + 3, cell.w, cell.h}, 10, 6, {0, 0, 0, 0.12f});
        canvas.FillRoundedRect(cell, 10, paper);
        Pose(c, sk, list);
        canvas.Save();
        // The clip is given in image pixels, so it is set before the world transform. It matters
        // most with --focus, where parts of the skeleton can lie outside the framed square.
        canvas.IntersectClip(cell);
        canvas.SetTransform(Affine2D::WorldToPixels(s.bounds.Center(), ppu, cell.Center()));
        DrawSkeleton(canvas, list);
        // Drops the clip and transform, as the caption sits below the cell and is placed in
        // pixels.
        canvas.Restore();
        canvas.DrawText(*font, c.caption, {cell.Center().x, float(y + cellSize + 1)},
                        {.size = 14, .color = ink, .align = TextAlign::Center, .maxWidth = float(cellSize)});
        x += cellSize + pad;
      }
      y += cellSize + caption + pad;
    }
  }
  if (!image.SavePng(out)) return 1;
  std::printf("%s: %d skeletons, %dx%d\n", out.string().c_str(), int(sheets.size()), width, height);
  return failures > 0 ? 1 : 0;
}
