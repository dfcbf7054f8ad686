/*
 * Turns JSON asset files into object trees and copies live trees by way of the same JSON. Data
 * passes through two stages: ExpandNode replaces template placements by patched copies of cached
 * templates and rewrites their references, then BuildNode makes objects and components from the
 * plain nodes. References are resolved once the whole tree stands, and activation follows, so
 * hooks meet complete trees. The assets root and the template cache are shared state, and SetRoot
 * clears the cache along with the change. Bad data is reported through the LoadContext or the log,
 * and the rest of the load goes on where it can.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <map>

#include "engine/base/File.h"
#include "engine/base/Limits.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

// Reaches into Object and Component for the builder below. The raw setters change only the flag
// and run no hook; Engine::ActivateTree reads the flags later and calls OnEnable then.
struct ObjectAccess {
  // The parent's children_ or, without a parent, the scene's roots_ owns the new object, so
  // `scene` may be null only when a parent is given. A child takes its parent's scene whatever was
  // passed. The raw pointer stays valid after the push because only the ownership moves.
  static Object* NewChild(Object* parent, Scene* scene) {
    auto o = std::unique_ptr<Object>(new Object());
    Object* raw = o.get();
    raw->parent_ = parent;
    raw->scene_ = parent ? parent->scene_ : scene;
    (parent ? parent->children_ : scene->roots_).push_back(std::move(o));
    return raw;
  }
  static void SetEnabledRaw(Component* c, bool e) { c->enabled_ = e; }
  static void SetActiveRaw(Object* o, bool a) { o->activeSelf_ = a; }
};

namespace {
// The installed layout keeps the assets at SKYHOOK_INSTALLED_ASSETS, relative to the folder of
// the binary; a binary in the build tree finds none there and uses the source tree's.
std::filesystem::path DefaultRoot() {
  std::error_code ec;
  // On Linux this link names the running binary, so the result does not depend on the working
  // directory.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = exe.parent_path() / SKYHOOK_INSTALLED_ASSETS;
    if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal();
  }
  return SKYHOOK_DEFAULT_ASSETS;
}
// DefaultRoot runs once, at the first call. Later changes go through the returned reference, as in
// SetRoot.
std::filesystem::path& RootPath() {
  static std::filesystem::path root = DefaultRoot();
  return root;
}
// Loaded templates by path, owned by the engine (Engine::ContextOrProcess).
struct TemplateCache {
  // std::less<> allows a lookup by string_view without building a string. A null value is a valid
  // entry: it marks a template that failed to load or is still being loaded.
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
};
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& Cache() {
  return Engine::ContextOrProcess<TemplateCache>().templates;
}
// Limits how deep one file can drive the recursive walks over its JSON, such as PrefixRefs,
// ExpandNode and BuildNode.
constexpr int kMaxJsonDepth = 128;
// Counts placements, not levels of children: depth rises by one only at a child that has a
// "template" key.
constexpr int kMaxTemplateNesting = 16;

// Asset paths come from data files: keep them inside the assets folder.
bool SafeAssetPath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string_view part =
        p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Only a whole part equal to ".." is refused, so "a/../b" fails while "a..b/c" passes.
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// Measures nesting on the raw text, so that a file which nests too deeply is refused before it is
// parsed. Brackets inside strings do not count, and an escaped quote does not end a string:
// {"a":["]"]} gives 2.
int JsonDepth(const std::string& text) {
  int depth = 0, maxDepth = 0;
  bool inString = false, escape = false;
  for (char c : text) {
    if (inString) {
      if (escape)
        escape = false;
      else if (c == '\\')
        escape = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[')
      maxDepth = std::max(maxDepth, ++depth);
    else if (c == '}' || c == ']')
      --depth;
  }
  return maxDepth;
}

// A text member of a data object, or "" when absent or not text.
std::string TextOf(const Json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An empty side adds no slash, so joining "Ship" with an empty path gives "Ship" and not "Ship/".
std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "/" + b;
}

// Turns references counted from a template's own root into references counted from the root of the
// data that places it: with the prefix "Fleet/Ship", "Gun" becomes "Fleet/Ship/Gun". Run it once
// on each fresh copy, because a second run would add the prefix again.
void PrefixRefs(Json& j, const std::string& prefix) {
  if (prefix.empty()) return;
  if (j.is_object()) {
    auto it = j.find("ref");
    if (it != j.end() && it->is_string()) *it = JoinPath(prefix, it->get<std::string>());
    for (auto& [k, v] : j.items())
      if (k != "ref") PrefixRefs(v, prefix);
  } else if (j.is_array()) {
    for (auto& v : j) PrefixRefs(v, prefix);
  }
}

// Follows child names down from `root`, taking the first child of that name at each level; null
// when a part has no match. An empty path gives `root` itself, so an override with an empty key
// patches the template's root. The pointer leads into the tree and holds only until the arrays
// around it change.
Json* FindNode(Json& root, std::string_view path) {
  Json* cur = &root;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string part(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    Json* next = nullptr;
    // contains() comes first because operator[] on a non-const Json would insert a null
    // "children".
    if (cur->contains("children") && (*cur)["children"].is_array())
      for (auto& ch : (*cur)["children"])
        if (ch.is_object() && TextOf(ch, "name") == part) {
          next = &ch;
          break;
        }
    if (!next) return nullptr;
    cur = next;
  }
  return cur;
}

// The object properties a patch can replace. ApplyPatch reads these, "components" and "children",
// and passes over any other key.
const char* kObjectProps[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "z"};

using Budget = LoadContext::ObjectBudget;

Json ExpandNode(const Json& data, LoadContext& ctx, const std::string& prefix, const std::string& where,
                int depth, Budget& budget);

// Name under which a child's references are prefixed: its own, or the placed template's.
std::string ChildName(const Json& ch) {
  // The order matches what ApplyPatch does with a placement, where the entry's own name replaces
  // the template's. The two must agree, since references are later looked up by the final object
  // names.
  std::string name = TextOf(ch, "name");
  if (name.empty() && ch.is_object() && ch.contains("template") && ch["template"].is_string())
    if (auto t = Assets::LoadTemplate(ch["template"].get<std::string>())) name = TextOf(t->data, "name");
  return name;
}

// Applies a patch (object props, component field overrides or additions, extra children) to a
// node whose references are prefixed with `prefix`. Added children are expanded here, so the
// result needs no second walk.
void ApplyPatch(Json& node, const Json& patch, LoadContext& ctx, const std::string& where,
                const std::string& prefix, int depth, Budget& budget) {
  if (!patch.is_object()) {
    ctx.Error(where, "an override must be an object");
    return;
  }
  // Each value is replaced whole, not merged with the one from the template.
  for (const char* p : kObjectProps)
    if (patch.contains(p)) node[p] = patch[p];
  if (patch.contains("components")) {
    if (node.contains("components") && !node["components"].is_array()) {
      ctx.Error(where + "/components", "the patched object's components are not a list");
    } else if (!patch["components"].is_array()) {
      ctx.Error(where + "/components", "must be a list");
    } else {
      if (!node.contains("components")) node["components"] = Json::array();
      for (auto& pc : patch["components"]) {
        if (!pc.is_object() || !pc.contains("type") || !pc["type"].is_string()) {
          ctx.Error(where + "/components", "each component needs a \"type\" text");
          continue;
        }
        std::string type = pc["type"].get<std::string>();
        // Counts from 0 among the components of the same type only: with types A, B, A, the type A
        // and index 1 select the third component. Without an "index" the first one is meant.
        int index = 0;
        if (pc.contains("index") && !JsonToInt(pc["index"], index)) {
          ctx.Error(where + "/components", "\"index\" must be a whole number");
          continue;
        }
        Json* target = nullptr;
        int seen = 0;
        for (auto& c : node["components"])
          if (TextOf(c, "type") == type && seen++ == index) {
            target = &c;
            break;
          }
        if (!target) {
          // No component matched, so the patch adds one. "index" only serves the selection and is
          // removed, or BuildNode would look it up as a field.
          Json copy = pc;
          copy.erase("index");
          node["components"].push_back(copy);
        } else {
          // References in the patch already count from the placing file's root, so they are copied
          // without a prefix.
          for (auto& [k, v] : pc.items())
            if (k != "type" && k != "index") (*target)[k] = v;
        }
      }
    }
  }
  if (patch.contains("children")) {
    if (node.contains("children") && !node["children"].is_array()) {
      ctx.Error(where + "/children", "the patched object's children are not a list");
    } else if (!patch["children"].is_array()) {
      ctx.Error(where + "/children", "must be a list");
    } else {
      if (!node.contains("children")) node["children"] = Json::array();
      const Json& added = patch["children"];
      // Added children go after those of the template. The index in the error path is the position
      // in the patch, where the author of the data can find it, not the position in the merged
      // list.
      for (size_t i = 0; i < added.size(); ++i) {
        const Json& ch = added[i];
        const bool places = ch.is_object() && ch.contains("template");
        node["children"].push_back(ExpandNode(ch, ctx, JoinPath(prefix, ChildName(ch)),
                                              where + "/children/" + std::to_string(i),
                                              depth + (places ? 1 : 0), budget));
      }
    }
  }
}

// Normalised object path ("a//b/" -> "a/b") for reference prefixes.
std::string CleanPath(std::string_view path) {
  // Skips empty parts just as FindNode does, so the prefix built from an override's path names the
  // object that FindNode found.
  std::string out;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    if (!out.empty()) out.push_back('/');
    out.append(part);
  }
  return out;
}

// Expands nested templates once: a placed template comes from the cache already expanded (its
// object count known), so the work is linear in the objects made, and the load stops placing once
// kMaxObjectsPerLoad would be passed.
Json ExpandNode(const Json& data, LoadContext& ctx, const std::string& prefix, const std::string& where,
                int depth, Budget& budget) {
  // Even a bad entry yields a node, so the entries after it keep their index and BuildNode's error
  // paths still fit the data.
  if (!data.is_object()) {
    ctx.Error(where, "an object entry must be a JSON object");
    return Json::object({{"name", "(bad entry)"}, {"active", false}});
  }
  if (data.contains("template")) {
    std::string problem, problemAt = where;
    std::shared_ptr<const Template> t;
    if (depth >= kMaxTemplateNesting) {
      problem = "templates nest too deeply (does a template place itself?)";
    } else if (!data["template"].is_string()) {
      problem = "must be a template path text";
      problemAt = where + "/template";
    } else if (!(t = Assets::LoadTemplate(data["template"].get<std::string>()))) {
      problem = "template '" + data["template"].get<std::string>() + "' not found";
      problemAt = where + "/template";
    } else if (budget.exceeded || budget.used + t->objects > kMaxObjectsPerLoad) {
      // Landing exactly on the limit is allowed: with a limit of 100 and 60 used, a template of 40
      // objects is placed and one of 41 is not. The flag makes this a single message; later
      // placements in the same load quietly become plain objects.
      if (!budget.exceeded)
        problem = "placing '" + t->path + "' (" + std::to_string(t->objects) +
                  " objects) would make more than " + std::to_string(kMaxObjectsPerLoad) +
                  " objects in one load; not placed";
      budget.exceeded = true;
      t = nullptr;
    }
    if (t) {
      // The count includes what the template places itself: a root with one plain child and one
      // child placing a template of 5 objects adds 1 + 1 + 5 = 7.
      budget.used += t->objects;
      // The cached template is shared, so the changes go to a copy. References are prefixed before
      // any patch is applied, because those inside patches already count from the placing file and
      // must not get the prefix.
      Json inst = t->data;
      PrefixRefs(inst, prefix);
      if (data.contains("overrides")) {
        if (!data["overrides"].is_object())
          ctx.Error(where + "/overrides", "must be an object of path: patch");
        else
          for (auto& [path, patch] : data["overrides"].items()) {
            Json* target = FindNode(inst, path);
            if (!target) {
              ctx.Error(where + "/overrides/" + path,
                        "no object '" + path + "' in template '" + t->path + "'");
              continue;
            }
            ApplyPatch(*target, patch, ctx, where + "/overrides/" + path, JoinPath(prefix, CleanPath(path)),
                       depth, budget);
          }
      }
      // What remains of the entry patches the template's root last, so it wins over an override
      // that sets the same property of the root.
      Json own = data;
      own.erase("template");
      own.erase("overrides");
      ApplyPatch(inst, own, ctx, where, prefix, depth, budget);
      return inst;
    }
    if (!problem.empty()) ctx.Error(problemAt, problem);
    // A placement that failed still keeps the entry's own name, components and children. With
    // "template" erased the call below takes the plain branch, so this recursion happens once.
    Json node = data;
    node.erase("template");
    node.erase("overrides");
    // The rest of the entry is built as a plain object.
    return ExpandNode(node, ctx, prefix, where, depth, budget);
  }
  // At the limit each further plain entry becomes a small inactive object and its children are not
  // visited, which keeps the remaining walk short.
  if (budget.used >= kMaxObjectsPerLoad) {
    if (!budget.exceeded)
      ctx.Error(where, "more than " + std::to_string(kMaxObjectsPerLoad) +
                           " objects in one load; the rest is left out");
    budget.exceeded = true;
    return Json::object({{"name", "(left out)"}, {"active", false}});
  }
  ++budget.used;
  Json node = Json::object();
  // Other keys are copied as they are, even unknown ones; BuildNode reports those.
  for (auto& [k, v] : data.items())
    if (k != "children") node[k] = v;
  auto ch = data.find("children");
  if (ch != data.end()) {
    if (!ch->is_array()) {
      node["children"] = *ch;  // BuildNode reports it
    } else {
      Json children = Json::array();
      for (size_t i = 0; i < ch->size(); ++i) {
        const Json& c = (*ch)[i];
        const bool places = c.is_object() && c.contains("template");
        children.push_back(ExpandNode(c, ctx, JoinPath(prefix, ChildName(c)),
                                      where + "/children/" + std::to_string(i), depth + (places ? 1 : 0),
                                      budget));
      }
      node["children"] = std::move(children);
    }
  }
  return node;
}

// Makes the object before it checks the entry, so a bad entry still leaves an object in its place.
// A bad property, field or component is reported and skipped while the rest is built. Resolving
// references and activating the tree are left to the caller.
Object* BuildNode(const Json& j, LoadContext& ctx, Object* parent, Scene* scene, const std::string& where) {
  Object* o = ObjectAccess::NewChild(parent, scene);
  // While a node from another template is built, errors name that template's file. The destructor
  // puts the old name back on every way out, so the next sibling is reported against the outer
  // file again.
  struct FileScope {
    LoadContext& c;
    std::string saved;
    ~FileScope() { c.SetFile(saved); }
  } fileScope{ctx, ctx.File()};
  if (j.is_object() && j.contains("$file") && j["$file"].is_string())
    ctx.SetFile(j["$file"].get<std::string>());
  if (!j.is_object()) {
    ctx.Error(where, "an object entry must be a JSON object");
    o->name = "(bad entry)";
    return o;
  }
  // True only when the key is present and was read, so the caller leaves the object's default
  // alone otherwise. The type of `value` selects the codec.
  auto readProp = [&](const char* key, auto& value) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    using V = std::remove_reference_t<decltype(value)>;
    if (!FieldCodec<V>::Read(*it, value, ctx, where + "/" + key)) {
      ctx.Error(where + "/" + key, std::string("wrong type for '") + key + "'");
      return false;
    }
    return true;
  };
  readProp("name", o->name);
  readProp("tag", o->tag);
  int layer = 0;
  if (readProp("layer", layer)) o->SetLayer(layer);
  bool active = true;
  if (readProp("active", active)) ObjectAccess::SetActiveRaw(o, active);
  Vec3 pos;
  if (readProp("position", pos)) {
    o->transform.SetLocalPosition(pos.XY());
    o->transform.SetLocalZ(pos.z);
  }
  // Read after "position", so a separate "z" wins over the third number there.
  float z = 0;
  if (readProp("z", z)) o->transform.SetLocalZ(z);
  float rot = 0;
  if (readProp("rotation", rot)) o->transform.SetLocalRotation(rot);
  auto scaleIt = j.find("scale");
  // A single number scales both axes, so 2 gives {2, 2}; anything else is read as a pair.
  if (scaleIt != j.end() && scaleIt->is_number()) {
    float s = 1;
    if (JsonToFloat(*scaleIt, s))
      o->transform.SetLocalScale({s, s});
    else
      ctx.Error(where + "/scale", "scale out of range");
  } else {
    Vec2 s{1, 1};
    if (readProp("scale", s)) o->transform.SetLocalScale(s);
  }
  for (auto& [k, v] : j.items()) {
    static const char* known[] = {"name",     "tag",       "layer", "active",     "position",
                                  "rotation", "scale",     "z",     "components", "children",
                                  "template", "overrides", "$file"};
    bool ok = false;
    for (const char* kk : known) ok = ok || k == kk;
    if (!ok) ctx.Error(where + "/" + k, "unknown object property '" + k + "'");
    (void)v;
  }
  if (j.contains("components")) {
    const Json& comps = j["components"];
    if (!comps.is_array())
      ctx.Error(where + "/components", "must be a list");
    else
      for (size_t i = 0; i < comps.size(); ++i) {
        std::string cw = where + "/components/" + std::to_string(i);
        const Json& cj = comps[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          ctx.Error(cw, "a component needs a \"type\" text");
          continue;
        }
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        if (!info || !info->add) {
          ctx.Error(cw, "unknown component type '" + type + "'");
          continue;
        }
        // Checked before add, so a refused component never gets onto the object.
        if (ctx.levelContent && info->scope == ComponentScope::App) {
          ctx.Error(cw, "'" + type + "' is an app component; a level may place only level components");
          continue;
        }
        Component* c = info->add(*o);
        for (auto& [k, v] : cj.items()) {
          if (k == "type") continue;
          // Handled before FindField because the flag belongs to Component itself, not to the
          // fields of its type.
          if (k == "enabled") {
            if (v.is_boolean())
              ObjectAccess::SetEnabledRaw(c, v.get<bool>());
            else
              ctx.Error(cw + "/enabled", "must be true or false");
            continue;
          }
          const FieldInfo* f = info->FindField(k);
          if (!f) {
            ctx.Error(cw + "/" + k, "unknown field '" + k + "' of " + type);
            continue;
          }
          if (!f->read(*c, v, ctx, cw + "/" + k))
            ctx.Error(cw + "/" + k, "wrong type for field '" + k + "' of " + type);
        }
      }
  }
  if (j.contains("children")) {
    const Json& ch = j["children"];
    if (!ch.is_array())
      ctx.Error(where + "/children", "must be a list");
    else
      for (size_t i = 0; i < ch.size(); ++i)
        BuildNode(ch[i], ctx, o, scene, where + "/children/" + std::to_string(i));
  }
  return o;
}

// Writes a node without any template placement, so BuildNode can read it with no expansion in
// between. An empty tag, layer 0 and the active and enabled states are left out, as they are what
// a new object starts with. Components and children waiting to be destroyed are not copied.
Json SerializeNode(const Object* o, SaveContext& sc) {
  Json j = Json::object();
  j["name"] = o->name;
  if (!o->tag.empty()) j["tag"] = o->tag;
  if (o->Layer()) j["layer"] = o->Layer();
  if (!o->ActiveSelf()) j["active"] = false;
  Vec2 p = o->transform.LocalPosition();
  j["position"] = Json::array({p.x, p.y, o->transform.LocalZ()});
  j["rotation"] = o->transform.LocalRotation();
  Vec2 s = o->transform.LocalScale();
  j["scale"] = Json::array({s.x, s.y});
  Json comps = Json::array();
  for (auto& c : o->Components()) {
    if (!c->IsAlive() || c->IsPendingDestroy()) continue;
    const TypeInfo* info = c->Type();
    if (!info) {
      LogError("copy of '" + o->name + "': a component of an unregistered type is not copied");
      continue;
    }
    Json cj = Json::object();
    cj["type"] = info->name;
    if (!c->Enabled()) cj["enabled"] = false;
    for (auto& f : info->fields) f.write(*c, cj[f.name], sc);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  Json children = Json::array();
  for (size_t i = 0; i < o->ChildCount(); ++i)
    if (!o->Child(i)->IsPendingDestroy()) children.push_back(SerializeNode(o->Child(i), sc));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

// Compares runs of digits by value and other characters one by one, so "level2" comes before
// "level10". Leading zeros do not matter: "a01" and "a1" rank equal.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, k = 0;
  while (i < a.size() && k < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[k]))) {
      size_t i2 = i, k2 = k;
      while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
      while (k2 < b.size() && std::isdigit(static_cast<unsigned char>(b[k2]))) ++k2;
      // 18 digits always fit an unsigned long long, so stoull cannot throw for a long run of
      // digits.
      unsigned long long x = std::stoull(a.substr(i, std::min<size_t>(i2 - i, 18)));
      unsigned long long y = std::stoull(b.substr(k, std::min<size_t>(k2 - k, 18)));
      if (x != y) return x < y;
      i = i2;
      k = k2;
    } else {
      if (a[i] != b[k]) return a[i] < b[k];
      ++i;
      ++k;
    }
  }
  // One name has run out here, and the one with less left comes first: "a" before "a1".
  return a.size() - i < b.size() - k;
}
}  // namespace

const std::filesystem::path& Assets::Root() {
  return RootPath();
}
// Cached templates were read from the old folder, so they go together with it.
void Assets::SetRoot(std::filesystem::path root) {
  RootPath() = std::move(root);
  ClearCache();
}
// An empty result stands for a refused path, and callers have to test for it before they use the
// file.
std::filesystem::path Assets::Resolve(std::string_view assetPath) {
  if (assetPath.empty()) return {};
  if (!SafeAssetPath(assetPath)) {
    LogError("asset path '" + std::string(assetPath) + "' leaves the assets folder; refused");
    return {};
  }
  std::filesystem::path file = RootPath() / std::string(assetPath);
  // A link inside the folder may point elsewhere inside it, never out of it.
  if (!StaysInside(file, RootPath())) {
    LogError("asset path '" + std::string(assetPath) + "' leaves the assets folder through a link; refused");
    return {};
  }
  return file;
}
void Assets::ClearCache() {
  Cache().clear();
}

// The size limit applies while reading and the depth limit before parsing. `out` is assigned only
// after the parse has succeeded, so it keeps its old value on failure.
bool Assets::ReadJsonFile(const std::filesystem::path& file, Json& out) {
  std::string text, error;
  if (!ReadFileText(file, text, error, kMaxJsonAssetBytes)) {
    LogError(file.string() + ": cannot be read (" + error + ")");
    return false;
  }
  if (JsonDepth(text) > kMaxJsonDepth) {
    LogError(file.string() + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return false;
  }
  try {
    out = Json::parse(text);
  } catch (const std::exception& e) {
    LogError(file.string() + ": malformed JSON: " + e.what());
    return false;
  }
  return true;
}

// Failures are cached too: a later call for the same path returns null without reading the file
// again, until ClearCache runs. Nested placements come back here through ExpandNode, so inner
// templates are finished and cached before the outer one.
std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view path) {
  auto it = Cache().find(path);
  if (it != Cache().end()) return it->second;
  std::shared_ptr<const Template> result;
  std::filesystem::path file = Resolve(std::string(path) + ".json");
  if (!file.empty()) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      LogInfo("template '" + std::string(path) + "' not found (" + file.string() + ")");
    } else {
      Json data;
      if (ReadJsonFile(file, data)) {
        // A context of its own gives this template its own object budget, so `objects` below
        // counts this template alone and not the load that asked for it.
        LoadContext ctx(file.string());
        if (!data.is_object()) {
          ctx.Error("", "a template file must hold one object");
        } else {
          // Insert a placeholder first so a template that places itself ends instead of recursing.
          Cache()[std::string(path)] = nullptr;
          auto t = std::make_shared<Template>();
          t->path = std::string(path);
          t->file = file.string();
          // The checks above and below catch what they know; this net catches the rest, so nothing
          // a file holds can throw out of the loader.
          try {
            t->data = ExpandNode(data, ctx, "", "", 0, ctx.objectBudget);
            // The mark stays on the node when the template is placed elsewhere, and BuildNode uses
            // it to name the right file in errors.
            t->data["$file"] = t->file;
            t->objects = ctx.objectBudget.used;
            result = t;
          } catch (const std::exception& e) {
            ctx.Error("", std::string("cannot be loaded: ") + e.what());
          }
        }
      }
    }
  }
  // Replaces the placeholder with the finished template, or leaves null when loading failed.
  Cache()[std::string(path)] = result;
  return result;
}

// Looks at the folder itself, not at its subfolders. Names are sorted because directory order is
// unspecified, and templates that fail to load are left out, so the result can be shorter than the
// list of files.
std::vector<std::shared_ptr<const Template>> Assets::LoadAllTemplates(std::string_view folder) {
  std::vector<std::shared_ptr<const Template>> out;
  std::filesystem::path dir = Resolve(folder);
  if (dir.empty()) return out;
  std::error_code ec;
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end(), NaturalLess);
  for (auto& n : names)
    if (auto t = LoadTemplate(std::string(folder) + "/" + n)) out.push_back(t);
  return out;
}

// Adds no prefix, so references keep counting from the root of `data`. Calls that share a ctx also
// share its object budget.
Json Assets::Expand(const Json& data, LoadContext& ctx, int depth) {
  return ExpandNode(data, ctx, "", "", depth, ctx.objectBudget);
}

// Scene references are looked up with Scene::Find, whose paths start with the root's name. The
// name is therefore the prefix: "Gun" inside a template placed as the root "Ship" becomes
// "Ship/Gun".
Json Assets::ExpandSceneObject(const Json& data, LoadContext& ctx, size_t index) {
  std::string name = TextOf(data, "name");
  if (name.empty() && data.is_object() && data.contains("template") && data["template"].is_string())
    if (auto t = LoadTemplate(data["template"].get<std::string>())) name = TextOf(t->data, "name");
  return ExpandNode(data, ctx, name, "/objects/" + std::to_string(index),
                    data.is_object() && data.contains("template") ? 1 : 0, ctx.objectBudget);
}

// Neither resolves references nor activates objects; BuildScene does both after all roots exist.
Object* Assets::BuildTree(const Json& data, LoadContext& ctx, Object* parent, Scene* scene) {
  return BuildNode(data, ctx, parent, scene ? scene : Engine::Get().ActiveScene(), "");
}

Json Assets::Serialize(const Object* root, std::vector<Ref<Object>>* liveTargets) {
  SaveContext sc{root, liveTargets};
  return SerializeNode(root, sc);
}

namespace {
// Builds inside a batch, then resolves references from the copy's root, once all of its objects
// exist and can be found. If resolving throws, `root` is already set, so the copy is still
// activated and returned.
Object* InstantiateData(const Json& data, LoadContext& ctx, Object* parent) {
  Engine& e = Engine::Get();
  e.BeginBatch();
  Object* root = nullptr;
  try {
    root = BuildNode(data, ctx, parent, parent ? parent->GetScene() : e.ActiveScene(), "");
    ctx.ResolveAll([root](std::string_view path) { return root->Find(path); });
  } catch (const std::exception& ex) {
    ctx.Error("", std::string("copy not finished: ") + ex.what());
  }
  // Stands after the try block so the batch is closed even when an exception was caught.
  e.EndBatch();
  if (!root) return nullptr;
  // Inside an outer batch the activation is left to whoever opened it, as BuildScene activates its
  // roots after its own EndBatch.
  if (!e.InBatch()) e.ActivateTree(root);
  return root;
}
}  // namespace

Object* Assets::Instantiate(const Template* t, Object* parent) {
  if (!t) return nullptr;
  LoadContext ctx(t->file);
  return InstantiateData(t->data, ctx, parent);
}

// Same as Instantiate, but BuildNode then refuses components of app scope.
Object* Assets::InstantiateLevel(const Template* t, Object* parent) {
  if (!t) return nullptr;
  LoadContext ctx(t->file);
  ctx.levelContent = true;
  return InstantiateData(t->data, ctx, parent);
}

// Copies a live tree by writing it to JSON and building that; no template or file is involved. The
// list given to the save goes on to the load, and it must be in ctx before building starts because
// the field readers receive ctx.
Object* Assets::Instantiate(const Object* original, Object* parent) {
  if (!original) return nullptr;
  std::vector<Ref<Object>> live;
  Json data = Serialize(original, &live);
  LoadContext ctx("copy of '" + original->name + "'");
  ctx.liveTargets = std::move(live);
  return InstantiateData(data, ctx, parent);
}

}  // namespace engine
