#pragma once
// Templates and resource folders under assets/.
//
// A template file (assets/<path>.json) holds one object tree:
//   { "name": "Finish", "tag": "", "layer": 0, "active": true,
//     "position": [x, y], "rotation": deg, "scale": [sx, sy], "z": 0,
//     "components": [ { "type": "Finish", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ <object>, ... ] }
// A child may place another template: { "template": "Shared/Player", "name": ..., "position": ...,
//   "overrides": { "<path inside the template>": { <object props>, "components": [ {"type": "T",
//   "index": 0, <fields>} ], "children": [ <extra objects> ] } } }.
// References inside a file are paths from its root ({"ref": "Body/Head"}); a placed template's own
// references keep pointing inside the copy. A scene file (assets/Scenes/<name>.json) is
// { "objects": [ <object>, ... ] } and its references start with a root object's name.
//
// Loading never aborts: unknown component types or fields, wrong types, bad references and
// unreadable files give one error line "<file>: <json path>: <what>" and the safe fallback (the
// piece is skipped; a template that cannot be read at all is "not found": nullptr).
//
// This header brings in the whole JSON library (a template holds its data): include it in the
// .cpp files that load or build data, not in headers (forward-declare `struct Template;`).
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

// A loaded template: its expanded data (nested templates already merged in).
struct Template {
  std::string path;  // "StageLevel/Level_12"
  std::string file;  // for error lines
  Json data;
  std::size_t objects = 0;  // objects in `data`, nested templates included
};

class Assets {
 public:
  // The assets folder (the app's --assets flag sets it). Default: the installed assets next to
  // the binary (<prefix>/share/skyhook/assets for <prefix>/bin/skyhook) when they exist, else the
  // source tree's assets/ the build was made from.
  static const std::filesystem::path& Root();
  static void SetRoot(std::filesystem::path root);
  // Root()/assetPath. Every asset path from data goes through here and stays inside the folder: an
  // absolute path, a "..", or a backslash logs one error and gives an empty path (which opens
  // nothing), as does an empty asset path (silently).
  static std::filesystem::path Resolve(std::string_view assetPath);

  // Loads (and caches) "Folder/Name" from assets/Folder/Name.json; nullptr when not found or
  // unreadable (logged).
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  // Every template of a folder, sorted by name in natural order (Level_2 before Level_10).
  static std::vector<std::shared_ptr<const Template>> LoadAllTemplates(std::string_view folder);
  static void ClearCache();

  // Builds a copy of the template under `parent` (null = a root of the active scene); hooks run
  // after the whole copy exists. Returns the copy's root, or nullptr when `t` is null.
  static Object* Instantiate(const Template* t, Object* parent = nullptr);
  static Object* Instantiate(const std::shared_ptr<const Template>& t, Object* parent = nullptr) {
    return Instantiate(t.get(), parent);
  }
  // The same for a level (the level templates and everything they place): app components in it
  // are refused with an error naming file and path (see ComponentScope).
  static Object* InstantiateLevel(const Template* t, Object* parent = nullptr);
  static Object* InstantiateLevel(const std::shared_ptr<const Template>& t, Object* parent = nullptr) {
    return InstantiateLevel(t.get(), parent);
  }
  // Copies a live object (and its subtree) under `parent` (default: the original's parent).
  // References inside the copied tree point into the copy; references outside keep their target.
  static Object* Instantiate(const Object* original, Object* parent);
  static Object* Clone(const Object* original) { return Instantiate(original, original->Parent()); }

  // Builds objects from data without running hooks; used by scene loading and tests.
  // `data` is one object; the returned tree is parented under `parent` or made a root of `scene`.
  static Object* BuildTree(const Json& data, LoadContext& ctx, Object* parent, Scene* scene);
  // Writes a live object tree back to data.
  static Json Serialize(const Object* root, std::vector<Ref<Object>>* liveTargets);
  // Expands nested templates in `data` (from `file`), logging bad ones. References inside placed
  // templates are rewritten relative to `data`'s root.
  static Json Expand(const Json& data, LoadContext& ctx, int depth = 0);
  // The same for one root object of a scene file, whose references start with the root's name.
  static Json ExpandSceneObject(const Json& data, LoadContext& ctx, size_t index);
  // Reads a JSON file with a depth cap; false (logged) when unreadable or malformed.
  static bool ReadJsonFile(const std::filesystem::path& file, Json& out);
};

}  // namespace engine
