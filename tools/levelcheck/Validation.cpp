/*
 * Loads each JSON template under a folder, builds it in a scene of its own and counts what goes
 * wrong. The log is the channel between the parts: loading, building and the two checks report
 * errors there, and ValidateFolder captures the lines for one template at a time. The capture must
 * therefore be in place before the load and removed before the results are printed.
 */
#include "Validation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Options.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Geometry.h"

namespace levelcheck {
namespace {

// Logs each refused polygon; the caller counts the lines it captures.
void CheckPolygons(const engine::Object& root, const std::string& file) {
  for (auto* poly : root.GetComponentsInChildren<engine::PolygonCollider2D>(true)) {
    auto pieces = engine::geometry::DecomposePolygon(poly->points);
    if (pieces.error == engine::geometry::PolygonError::None) continue;
    engine::LogError(file + ": " + poly->GetObject()->Path() + ": the collider polygon is refused (" +
                     std::string(engine::geometry::ToString(pieces.error)) + ")");
  }
}

// Transforms must be finite everywhere in the tree (a huge value times a parent's scale is not),
// and collider sizes positive: the physics would take either as a body nobody can see or reach.
int CheckTransformsAndSizes(const engine::Object& root, const std::string& file) {
  int bad = 0;
  auto finite = [](engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
  auto report = [&](const engine::Object& o, const std::string& what) {
    engine::LogError(file + ": " + o.Path() + ": " + what);
    ++bad;
  };
  // An explicit stack instead of recursion, so the depth of the tree does not matter; each object
  // pushes its children.
  std::vector<const engine::Object*> stack{&root};
  while (!stack.empty()) {
    const engine::Object* o = stack.back();
    stack.pop_back();
    const engine::Transform& t = o->transform;
    // Local and world values are both tested, since each local one can be finite while their
    // product is not: a scale of 1e30 under a parent scaled 1e30 overflows a float to infinity.
    if (!finite(t.LocalPosition()) || !std::isfinite(t.LocalRotation()) || !finite(t.LocalScale()) ||
        !std::isfinite(t.LocalZ()) || !finite(t.Position()) || !std::isfinite(t.Rotation()) ||
        !finite(t.LossyScale()))
      report(*o, "the transform is not finite");
    for (size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
  }
  // The size tests here and below are negated so that a NaN is reported as well.
  for (auto* box : root.GetComponentsInChildren<engine::BoxCollider2D>(true))
    if (!(box->size.x > 0 && box->size.y > 0))
      report(*box->GetObject(), "the box collider's size is not positive");
  for (auto* circle : root.GetComponentsInChildren<engine::CircleCollider2D>(true))
    if (!(circle->radius > 0)) report(*circle->GetObject(), "the circle collider's radius is not positive");
  for (auto* capsule : root.GetComponentsInChildren<engine::CapsuleCollider2D>(true))
    if (!(capsule->size.x > 0 && capsule->size.y > 0))
      report(*capsule->GetObject(), "the capsule collider's size is not positive");
  // ValidateFolder does not add this count: it already counts the logged lines, and using both
  // would count each finding twice.
  return bad;
}

}  // namespace

Validation ValidateFolder(const std::string& folder) {
  Validation v;
  fs::path dir = engine::Assets::Resolve(folder);
  std::vector<std::string> paths;
  std::error_code ec;
  for (auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    fs::path rel = fs::relative(entry.path(), dir);
    // Builds the asset path without the extension and with forward slashes: Ui/Button.json in the
    // folder Shared becomes Shared/Ui/Button.
    paths.push_back((fs::path(folder) / rel.parent_path() / rel.stem()).generic_string());
  }
  if (ec) {
    engine::LogError(dir.string() + ": the folder cannot be read: " + ec.message());
    ++v.errors;
    return v;
  }
  // Directory iteration has no defined order; sorting gives the same report each time.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    int errors = 0;
    std::vector<std::string> lines;  // the first few, printed under the template's line
    // Holds references to `errors` and `lines`, which live for one pass of the loop, so it must be
    // removed before the pass ends. Each error is counted, but only the first 8 are copied for
    // printing.
    engine::log::SetCapture([&](engine::LogLevel l, std::string_view line) {
      if (l != engine::LogLevel::Error) return;
      if (errors++ < 8) lines.emplace_back(line);
    });
    engine::Assets::ClearCache();
    auto t = engine::Assets::LoadTemplate(path);
    if (!t) {
      // Counted on top of what the load logged, so a template that fails silently still shows an
      // error.
      ++errors;
    } else {
      // Destroyed at the end of this branch, while the capture is still on, so errors logged
      // during its teardown count as well.
      engine::Scene scratch("levelcheck");
      engine::LoadContext ctx(t->file);
      ctx.levelContent = folder == kLevelFolder;  // levels may place only level components
      engine::Object* root = engine::Assets::BuildTree(t->data, ctx, nullptr, &scratch);
      if (root) {
        ctx.ResolveAll([root](std::string_view p) { return root->Find(p); });
        // Both log their findings as errors, which the capture counts.
        CheckPolygons(*root, t->file);
        CheckTransformsAndSizes(*root, t->file);
      }
    }
    engine::log::SetCapture(nullptr);
    ++v.templates;
    v.errors += errors;
    if (errors) std::printf("  %s: %d error%s\n", path.c_str(), errors, errors == 1 ? "" : "s");
    for (const std::string& line : lines) std::printf("    %s\n", line.c_str());
  }
  return v;
}

}  // namespace levelcheck
