// Reads our JSON skeleton format. Layout (every number in world units, seconds or degrees):
//   { "skeleton": {"name": "player"},
//     "bones": [ {"name": "root"}, {"name": "hip", "parent": "root", "x": 0, "y": 1, "rotation": 0,
//                 "scaleX": 1, "scaleY": 1, "length": 0.5}, ... ],          parents come first
//     "slots": [ {"name": "body", "bone": "hip", "color": "#RRGGBB[AA]", "attachment": "body"}, ... ],
//                                                                           back to front
//     "skins": { "default": { "<slot>": { "<attachment>": <attachment> } }, "Hat_Cat": {...} },
//     "animations": { "Idle": { "duration": 2,
//         "bones": { "<bone>": { "rotate": [{"time": 0, "angle": 5, "curve": "stepped"}],
//                                "translate": [{"time": 0, "x": 0, "y": 0}],
//                                "scale": [{"time": 0, "x": 1, "y": 1}] } },
//         "slots": { "<slot>": { "color": [{"time": 0, "color": "#ffffff"}],
//                                "attachment": [{"time": 0, "name": "Normal"}] } } } },
//     "mix": { "default": 0.1, "pairs": [{"from": "Idle", "to": "Happy", "duration": 0.2}] } }
// An attachment is one shape object, an array of shapes, or {"type": "group", "shapes": [...]}:
//   polygon  {"points": [x0, y0, x1, y1, ...]}                        at least 3 points
//   circle   {"x", "y", "radius", "radiusY"?}                          an ellipse when radiusY is given
//   rect     {"x", "y", "width", "height", "rotation"?, "radius"?}     centred; radius rounds corners
//   polyline {"points": [...], "width", "closed"?}                     at least 2 points
//   picture  {"path", "x", "y", "width", "height", "rotation"?}        centred quad
// each with "color" (default white; a picture's tint).
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/anim/SkeletonData.h"
#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Trig.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Nesting limit for the parse callback in ParseSkeletonData. The layout above needs fewer than ten
// levels even for points inside a group of a skin.
constexpr int kMaxDepth = 64;

// Thrown inside the loader only, caught at the level of the piece it invalidates.
struct BadData {
  // Place in the document, built with Join, such as "/bones/3/parent"; an empty path means the
  // root.
  std::string path;
  std::string what;
};

// An empty path is a valid start: Join("", "slots") gives "/slots".
std::string Join(const std::string& path, std::string_view key) {
  return path + "/" + std::string(key);
}
std::string Join(const std::string& path, size_t index) {
  return path + "/" + std::to_string(index);
}

// An absent key gives the fallback, but a key that is present with null or text throws, so a typo
// in a value is not mistaken for a default.
float GetFloat(const json& obj, const char* key, float fallback, const std::string& path) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_number()) throw BadData{Join(path, key), "expected a number"};
  float v = it->get<float>();
  // JSON allows numbers that fit a double but not a float, such as 1e39. They turn infinite in the
  // conversion and would spread through later arithmetic.
  if (!std::isfinite(v)) throw BadData{Join(path, key), "number is not finite"};
  return v;
}

float GetPositive(const json& obj, const char* key, const std::string& path) {
  // GetFloat would turn a missing key into 0 and report "must be greater than 0"; checking first
  // gives the clearer "missing".
  if (!obj.contains(key)) throw BadData{Join(path, key), "missing"};
  float v = GetFloat(obj, key, 0.0f, path);
  if (v <= 0.0f) throw BadData{Join(path, key), "must be greater than 0"};
  return v;
}

// Null counts as absent here, unlike in GetFloat. Optional keys come back as an empty string,
// which callers read as "not given"; `required` tests for presence, not for non-empty text.
std::string GetString(const json& obj, const char* key, const std::string& path, bool required) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) {
    if (required) throw BadData{Join(path, key), "missing"};
    return {};
  }
  if (!it->is_string()) throw BadData{Join(path, key), "expected a string"};
  return it->get<std::string>();
}

bool GetBool(const json& obj, const char* key, bool fallback, const std::string& path) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_boolean()) throw BadData{Join(path, key), "expected true or false"};
  return it->get<bool>();
}

// Returns -1 for a character that is not a hex digit, so callers must test for a negative result
// before combining digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color ParseHexColor(const std::string& text, const std::string& path) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    throw BadData{path, "colour '" + text + "' is not #RRGGBB or #RRGGBBAA"};
  // Alpha starts at 255, so the six-digit form is opaque: "#FF8000" gives 255, 128, 0, 255.
  uint8_t c[4] = {0, 0, 0, 255};
  // Starts after the '#' and takes two digits per channel. The length check above guarantees that
  // text[i + 1] exists and that k stays below 4.
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw BadData{path, "colour '" + text + "' has a non-hex digit"};
    c[k] = uint8_t(hi * 16 + lo);
  }
  return Color::FromRGBA8(c[0], c[1], c[2], c[3]);
}

// A missing, null or empty colour gives the fallback; any other text must parse, or the piece
// being read is rejected.
Color GetColor(const json& obj, const char* key, Color fallback, const std::string& path) {
  std::string s = GetString(obj, key, path, false);
  return s.empty() ? fallback : ParseHexColor(s, Join(path, key));
}

// Hands back the same reference, so a check can be wrapped around an expression; nothing is
// copied.
const json& RequireObject(const json& j, const std::string& path) {
  if (!j.is_object()) throw BadData{path, "expected an object"};
  return j;
}

std::vector<Vec2> GetPoints(const json& obj, const std::string& path, size_t minPoints) {
  auto it = obj.find("points");
  std::string p = Join(path, "points");
  if (it == obj.end()) throw BadData{p, "missing"};
  // The even count is what lets the loop below read (*it)[i + 1] without a bounds check. An empty
  // list passes here and is caught by the minimum count at the end.
  if (!it->is_array() || it->size() % 2 != 0)
    throw BadData{p, "expected an even list of numbers x0, y0, x1, y1..."};
  std::vector<Vec2> pts;
  for (size_t i = 0; i < it->size(); i += 2) {
    const json &x = (*it)[i], &y = (*it)[i + 1];
    // Errors name the index of the pair's x in the flat list, so a bad second point is reported at
    // "points/2" whichever of its two numbers is wrong.
    if (!x.is_number() || !y.is_number()) throw BadData{Join(p, i), "expected a number"};
    pts.push_back({x.get<float>(), y.get<float>()});
    if (!std::isfinite(pts.back().x) || !std::isfinite(pts.back().y)) throw BadData{Join(p, i), "not finite"};
  }
  if (pts.size() < minPoints)
    throw BadData{
        p, "needs at least " + std::to_string(minPoints) + " points, has " + std::to_string(pts.size())};
  return pts;
}

// Local placement of a centred shape: offset (x, y) and rotation in degrees.
Vec2 Place(Vec2 p, Vec2 offset, float rotation) {
  // Turns about the shape's own centre before moving it; adding the offset first would swing the
  // shape around the origin instead.
  return Vec2::Rotate(p, rotation) + offset;
}

int SegmentsFor(float radius) {
  // Radius 0.25 gives 40 segments, 0.1 is raised from 16 to 24, and 0.5 is cut from 80 to 64.
  // ClampToInt does the conversion because a plain cast of a float beyond int's range is
  // undefined.
  return std::clamp(engine::math::ClampToInt<int>(std::ceil(radius * 160.0f)), 24, 64);
}

// Bakes the placement into the points: circles, rects and pictures come out already rotated and
// offset. Polygons and polylines take their points as written, so x, y and rotation do not move
// them, though values of the wrong type there are still rejected.
Shape ParseShape(const json& j, const std::string& path) {
  RequireObject(j, path);
  Shape s;
  std::string type = GetString(j, "type", path, true);
  Vec2 offset{GetFloat(j, "x", 0.0f, path), GetFloat(j, "y", 0.0f, path)};
  float rotation = GetFloat(j, "rotation", 0.0f, path);
  if (type == "polygon") {
    s.kind = AttachmentShape::Polygon;
    s.points = GetPoints(j, path, 3);
  } else if (type == "circle") {
    s.kind = AttachmentShape::Circle;
    float rx = GetPositive(j, "radius", path);
    float ry = j.contains("radiusY") ? GetPositive(j, "radiusY", path) : rx;
    // An ellipse takes its segment count from the larger radius, so the long side does not get too
    // few points.
    int n = SegmentsFor(std::max(rx, ry));
    // Stops before i == n because that angle is a full turn and would repeat the first point.
    for (int i = 0; i < n; ++i) {
      float t = 2.0f * kPi * float(i) / float(n);
      s.points.push_back(Place({rx * engine::Cos(t), ry * engine::Sin(t)}, offset, rotation));
    }
  } else if (type == "rect") {
    s.kind = AttachmentShape::Rect;
    float hw = GetPositive(j, "width", path) * 0.5f, hh = GetPositive(j, "height", path) * 0.5f;
    // The radius cannot exceed half the shorter side, or the corner centres would cross. For width
    // 2, height 1 and radius 5 it becomes 0.5, which makes both short ends half circles.
    float r = std::clamp(GetFloat(j, "radius", 0.0f, path), 0.0f, std::min(hw, hh));
    // A zero or negative radius ends up here as 0 and gives four plain corners, counter-clockwise
    // from the bottom-left.
    if (r <= 0.0f) {
      for (Vec2 c : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}})
        s.points.push_back(Place(c, offset, rotation));
    } else {
      // Corner centres counter-clockwise from bottom-right, each with a quarter arc.
      const Vec2 centres[4] = {{hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
      // Six steps of 15 degrees per corner. Both ends of the arc are included, so a corner has 7
      // points and the whole outline 28.
      constexpr int kArc = 6;
      for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kArc; ++i) {
          // Each corner starts 90 degrees after the previous one: corner 0 covers -90 to 0, corner
          // 3 covers 180 to 270. For c = 1, i = 3 the angle is -90 + 90 + 45 = 45 degrees, the
          // middle of the top-right corner.
          float t = (-90.0f + 90.0f * float(c) + 90.0f * float(i) / kArc) * kDeg2Rad;
          s.points.push_back(
              Place(centres[c] + Vec2{r * engine::Cos(t), r * engine::Sin(t)}, offset, rotation));
        }
      }
    }
  } else if (type == "polyline") {
    s.kind = AttachmentShape::Polyline;
    s.points = GetPoints(j, path, 2);
    // The line width has no default: a polyline without "width" is rejected, while "closed" may be
    // left out and then means open.
    s.lineWidth = GetPositive(j, "width", path);
    s.closed = GetBool(j, "closed", false, path);
  } else if (type == "picture") {
    s.kind = AttachmentShape::Picture;
    s.picture = GetString(j, "path", path, true);
    float hw = GetPositive(j, "width", path) * 0.5f, hh = GetPositive(j, "height", path) * 0.5f;
    for (Vec2 c : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}})
      s.points.push_back(Place(c, offset, rotation));
  } else {
    throw BadData{Join(path, "type"), "unknown shape type '" + type + "'"};
  }
  s.color = GetColor(j, "color", Color::White(), path);
  return s;
}

// Normalises the three accepted forms to one list of shapes that is never empty on return. A shape
// that throws BadData rejects the whole attachment, so a group is not kept half built.
Attachment ParseAttachment(const json& j, const std::string& name, const std::string& path) {
  Attachment a;
  a.name = name;
  const json* list = nullptr;
  std::string listPath = path;
  if (j.is_array()) {
    list = &j;
  } else if (j.is_object() && j.value("type", "") == "group") {
    auto it = j.find("shapes");
    // The path gains "/shapes" before the check, so errors in a group's elements point to where
    // they stand in the file; a bare array keeps the attachment's own path.
    listPath = Join(path, "shapes");
    if (it == j.end() || !it->is_array()) throw BadData{listPath, "expected a list of shapes"};
    // Points into the parsed document and copies nothing, so it is valid only while that document
    // lives.
    list = &*it;
  }
  if (list) {
    for (size_t i = 0; i < list->size(); ++i) a.shapes.push_back(ParseShape((*list)[i], Join(listPath, i)));
    if (a.shapes.empty()) throw BadData{listPath, "group has no shapes"};
  } else {
    a.shapes.push_back(ParseShape(j, path));
  }
  return a;
}

CurveType GetCurve(const json& key, const std::string& path) {
  // No "curve" key means linear; an unknown name throws and does not silently fall back to linear.
  std::string c = GetString(key, "curve", path, false);
  if (c.empty() || c == "linear") return CurveType::Linear;
  if (c == "stepped") return CurveType::Stepped;
  throw BadData{Join(path, "curve"), "unknown curve '" + c + "' (linear or stepped)"};
}

// Non-empty is a promise to ParseAnimation, which calls back() on the keys of each finished
// timeline to find its last time.
const json& RequireKeys(const json& j, const std::string& path) {
  if (!j.is_array() || j.empty()) throw BadData{path, "expected a non-empty list of keys"};
  return j;
}

// Reads "time" and checks keys are in time order.
float GetKeyTime(const json& key, const std::string& path, float previous) {
  RequireObject(key, path);
  // A missing time reads as 0, which suits a first key but fails the order check after a key with
  // a later time.
  float t = GetFloat(key, "time", 0.0f, path);
  if (t < 0.0f) throw BadData{Join(path, "time"), "must not be negative"};
  // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5, 0.4 throws. Callers start `previous`
  // at 0.
  if (t < previous) throw BadData{Join(path, "time"), "keys are out of time order"};
  return t;
}

BoneTimeline ParseBoneTimeline(const json& j, BoneTimeline::Type type, int bone, const std::string& path) {
  BoneTimeline tl;
  tl.type = type;
  tl.bone = bone;
  float last = 0.0f;
  // RequireKeys sits in the loop condition, so a wrong type or an empty list throws before the
  // first key is read; on later rounds it just returns the list.
  for (size_t i = 0; i < RequireKeys(j, path).size(); ++i) {
    std::string kp = Join(path, i);
    BoneKey k;
    k.time = last = GetKeyTime(j[i], kp, last);
    k.curve = GetCurve(j[i], kp);
    // Left-out values mean "no change" for their kind: 0 for an angle or an offset, but 1 for
    // scale, where 0 would collapse the bone. A rotation keeps its angle in the first component
    // and leaves the second at 0.
    if (type == BoneTimeline::Type::Rotate)
      k.value = {GetFloat(j[i], "angle", 0.0f, kp), 0.0f};
    else if (type == BoneTimeline::Type::Translate)
      k.value = {GetFloat(j[i], "x", 0.0f, kp), GetFloat(j[i], "y", 0.0f, kp)};
    else
      k.value = {GetFloat(j[i], "x", 1.0f, kp), GetFloat(j[i], "y", 1.0f, kp)};
    tl.keys.push_back(k);
  }
  return tl;
}

// Builds one SkeletonData from a parsed document and decides how much a fault costs. Bad bones or
// a bad "skeleton" header end the load; further down, a BadData is caught and logged at the
// nearest slot, attachment, timeline, animation or mix pair, and the rest is kept. So a non-null
// result may still lack pieces that were logged.
class Loader {
 public:
  explicit Loader(std::string source) : source_(std::move(source)) {}

  // Gives lines such as "player.json: /bones/2/parent: unknown bone ...", with "/" standing for
  // the root.
  void Error(const std::string& path, const std::string& what) {
    LogError(source_ + ": " + (path.empty() ? "/" : path) + ": " + what);
  }

  std::shared_ptr<const SkeletonData> Load(const json& root) {
    auto data = std::make_shared<SkeletonData>();
    data->file = source_;
    try {
      RequireObject(root, "");
      // The file name without its extension is the default name, replaced below when the header
      // gives a non-empty one.
      data->name = std::filesystem::path(source_).stem().string();
      if (auto it = root.find("skeleton"); it != root.end()) {
        RequireObject(*it, "/skeleton");
        std::string n = GetString(*it, "name", "/skeleton", false);
        if (!n.empty()) data->name = n;
      }
      ParseBones(root, *data);
    } catch (const BadData& e) {
      Error(e.path, e.what);
      return nullptr;
    }
    // The order of the sections matters because names become indices as they are read: slots look
    // up bones, skins look up slots, animations look up both, and the mix table looks up
    // animations. Moving one earlier would make its names unknown.
    Each(root, "slots", true,
         [&](const json& j, const std::string& p, const std::string&) { ParseSlot(j, p, *data); });
    Each(root, "skins", false,
         [&](const json& j, const std::string& p, const std::string& name) { ParseSkin(j, name, p, *data); });
    Each(root, "animations", false, [&](const json& j, const std::string& p, const std::string& name) {
      ParseAnimation(j, name, p, *data);
    });
    ParseMix(root, *data);
    // Runs after all lists are filled, since the skeleton is handed out as const from here on.
    data->Finish();
    return data;
  }

 private:
  // Runs `fn` on each element of root[key] (a list when `list`, else an object by name); an element
  // that throws is logged and skipped.
  template <typename Fn>
  void Each(const json& root, const char* key, bool list, Fn fn) {
    auto it = root.find(key);
    // These sections are optional, so an absent one is not an error; one of the wrong type is
    // logged and skipped as a whole.
    if (it == root.end()) return;
    std::string path = Join("", key);
    if (list ? !it->is_array() : !it->is_object()) {
      Error(path, list ? "expected a list" : "expected an object by name");
      return;
    }
    size_t i = 0;
    // The same iterator walks lists and objects. Lists keep file order, which gives slots their
    // back-to-front order; objects come sorted by name because nlohmann::json stores them in a
    // sorted map. The index also counts skipped elements, so logged paths match the file.
    for (auto e = it->begin(); e != it->end(); ++e, ++i) {
      // key() throws on an array iterator, so it is asked for only when walking an object.
      std::string name = list ? std::string() : e.key();
      std::string p = list ? Join(path, i) : Join(path, name);
      try {
        fn(*e, p, name);
      } catch (const BadData& bad) {
        Error(bad.path, bad.what);
      }
    }
  }

  // Throws on the first fault and skips nothing, because children and slots refer to bones by
  // index and a dropped bone would leave them without a parent. Load turns the exception into a
  // null result.
  static void ParseBones(const json& root, SkeletonData& data) {
    auto it = root.find("bones");
    if (it == root.end() || !it->is_array() || it->empty())
      throw BadData{"/bones", "expected a non-empty list"};
    for (size_t i = 0; i < it->size(); ++i) {
      std::string p = Join("/bones", i);
      const json& j = RequireObject((*it)[i], p);
      BoneData b;
      b.name = GetString(j, "name", p, true);
      if (data.FindBone(b.name) >= 0) throw BadData{Join(p, "name"), "duplicate bone '" + b.name + "'"};
      std::string parent = GetString(j, "parent", p, false);
      if (!parent.empty()) {
        // Searches only the bones already added, so a parent's index is always smaller than its
        // child's. This also rules out cycles and a bone that names itself.
        b.parent = data.FindBone(parent);
        if (b.parent < 0)
          throw BadData{Join(p, "parent"), "unknown bone '" + parent + "' (parents come first)"};
      } else if (i > 0) {
        // The first bone must have no parent and all others need one, which makes the skeleton a
        // single tree with its root at index 0.
        throw BadData{Join(p, "parent"), "only the first bone may be a root"};
      }
      b.x = GetFloat(j, "x", 0.0f, p);
      b.y = GetFloat(j, "y", 0.0f, p);
      b.rotation = GetFloat(j, "rotation", 0.0f, p);
      b.scaleX = GetFloat(j, "scaleX", 1.0f, p);
      b.scaleY = GetFloat(j, "scaleY", 1.0f, p);
      b.length = GetFloat(j, "length", 0.0f, p);
      data.bones.push_back(std::move(b));
    }
  }

  static void ParseSlot(const json& j, const std::string& p, SkeletonData& data) {
    RequireObject(j, p);
    SlotData s;
    s.name = GetString(j, "name", p, true);
    // Names must be unique because skins and animations find slots by name. The throw comes before
    // push_back, so a rejected slot leaves the data untouched.
    if (data.FindSlot(s.name) >= 0) throw BadData{Join(p, "name"), "duplicate slot '" + s.name + "'"};
    std::string bone = GetString(j, "bone", p, true);
    s.bone = data.FindBone(bone);
    if (s.bone < 0) throw BadData{Join(p, "bone"), "unknown bone '" + bone + "'"};
    s.color = GetColor(j, "color", Color::White(), p);
    // The name is stored unchecked, since skins are read after the slots.
    s.attachment = GetString(j, "attachment", p, false);
    data.slots.push_back(std::move(s));
  }

  // Handles faults below the skin itself: an unknown slot or a bad attachment is logged and left
  // out, and the skin is added with what remains, even when that is nothing.
  void ParseSkin(const json& j, const std::string& name, const std::string& p, SkeletonData& data) {
    RequireObject(j, p);
    Skin skin;
    skin.name = name;
    for (auto s = j.begin(); s != j.end(); ++s) {
      std::string sp = Join(p, s.key());
      int slot = data.FindSlot(s.key());
      if (slot < 0) {
        Error(sp, "unknown slot '" + s.key() + "'");
        continue;
      }
      if (!s->is_object()) {
        Error(sp, "expected attachments by name");
        continue;
      }
      for (auto a = s->begin(); a != s->end(); ++a) {
        try {
          // Attachments are keyed by slot index and name together, so two slots may use the same
          // attachment name. Parsing happens before the insertion, so a throw adds no entry.
          skin.attachments.emplace(std::pair(slot, a.key()), ParseAttachment(*a, a.key(), Join(sp, a.key())));
        } catch (const BadData& bad) {
          Error(bad.path, bad.what);
        }
      }
    }
    // Puts "default" at index 0 whatever its place in the sorted order; "Hat_Cat", for example,
    // sorts before it because capitals come first.
    if (name == "default")
      data.skins.insert(data.skins.begin(), std::move(skin));
    else
      data.skins.push_back(std::move(skin));
  }

  // Faults inside a timeline cost that timeline. A "bones" or "slots" value that is not an object,
  // or a bad duration, throws out to Each and drops the whole animation, since it is added to the
  // data on the last line.
  void ParseAnimation(const json& j, const std::string& name, const std::string& p, SkeletonData& data) {
    RequireObject(j, p);
    Animation anim;
    anim.name = name;
    float lastKey = 0.0f;
    // Keys are in time order, so the last key of a timeline holds its latest time.
    auto timelineEnd = [&](auto& keys) { lastKey = std::max(lastKey, keys.back().time); };
    if (auto bones = j.find("bones"); bones != j.end()) {
      RequireObject(*bones, Join(p, "bones"));
      for (auto b = bones->begin(); b != bones->end(); ++b) {
        std::string bp = Join(Join(p, "bones"), b.key());
        int bone = data.FindBone(b.key());
        if (bone < 0 || !b->is_object()) {
          Error(bp, bone < 0 ? "unknown bone '" + b.key() + "'" : "expected timelines by name");
          continue;
        }
        for (auto t = b->begin(); t != b->end(); ++t) {
          std::string tp = Join(bp, t.key());
          try {
            BoneTimeline::Type type;
            if (t.key() == "rotate")
              type = BoneTimeline::Type::Rotate;
            else if (t.key() == "translate")
              type = BoneTimeline::Type::Translate;
            else if (t.key() == "scale")
              type = BoneTimeline::Type::Scale;
            else
              throw BadData{tp, "unknown bone timeline (rotate, translate or scale)"};
            anim.boneTimelines.push_back(ParseBoneTimeline(*t, type, bone, tp));
            // Called after the timeline has been accepted, so a rejected one does not lengthen the
            // animation.
            timelineEnd(anim.boneTimelines.back().keys);
          } catch (const BadData& bad) {
            Error(bad.path, bad.what);
          }
        }
      }
    }
    if (auto slots = j.find("slots"); slots != j.end()) {
      RequireObject(*slots, Join(p, "slots"));
      for (auto s = slots->begin(); s != slots->end(); ++s) {
        std::string sp = Join(Join(p, "slots"), s.key());
        int slot = data.FindSlot(s.key());
        if (slot < 0 || !s->is_object()) {
          Error(sp, slot < 0 ? "unknown slot '" + s.key() + "'" : "expected timelines by name");
          continue;
        }
        for (auto t = s->begin(); t != s->end(); ++t) {
          std::string tp = Join(sp, t.key());
          try {
            if (t.key() == "color") {
              ColorTimeline tl;
              tl.slot = slot;
              float last = 0.0f;
              for (size_t i = 0; i < RequireKeys(*t, tp).size(); ++i) {
                std::string kp = Join(tp, i);
                ColorKey k;
                k.time = last = GetKeyTime((*t)[i], kp, last);
                k.curve = GetCurve((*t)[i], kp);
                // The colour is required and has no fallback here, unlike a slot's or a shape's
                // colour: a key without one rejects the timeline.
                k.color = ParseHexColor(GetString((*t)[i], "color", kp, true), Join(kp, "color"));
                tl.keys.push_back(k);
              }
              anim.colorTimelines.push_back(std::move(tl));
              timelineEnd(anim.colorTimelines.back().keys);
            } else if (t.key() == "attachment") {
              AttachmentTimeline tl;
              tl.slot = slot;
              float last = 0.0f;
              for (size_t i = 0; i < RequireKeys(*t, tp).size(); ++i) {
                std::string kp = Join(tp, i);
                // Attachment keys have a time and a name but no curve; a "curve" written here is
                // not read.
                AttachmentKey k;
                k.time = last = GetKeyTime((*t)[i], kp, last);
                // A missing or null name is accepted and stored as an empty name, so the key
                // itself stays in the timeline.
                k.name = GetString((*t)[i], "name", kp, false);
                tl.keys.push_back(std::move(k));
              }
              anim.attachmentTimelines.push_back(std::move(tl));
              timelineEnd(anim.attachmentTimelines.back().keys);
            } else {
              throw BadData{tp, "unknown slot timeline (color or attachment)"};
            }
          } catch (const BadData& bad) {
            Error(bad.path, bad.what);
          }
        }
      }
    }
    // A written duration wins even when it is shorter or longer than the keys. Without one,
    // timelines ending at 0.5 and 1.2 give 1.2, and an animation without keys gets 0.
    anim.duration = j.contains("duration") ? GetFloat(j, "duration", 0.0f, p) : lastKey;
    if (anim.duration < 0.0f) throw BadData{Join(p, "duration"), "must not be negative"};
    data.animations.push_back(std::move(anim));
  }

  void ParseMix(const json& root, SkeletonData& data) {
    auto it = root.find("mix");
    if (it == root.end()) return;
    try {
      RequireObject(*it, "/mix");
      // A negative default is raised to 0, whereas a negative pair duration below is an error. A
      // default of the wrong type leaves the function, so the pairs are not read either.
      data.defaultMix = std::max(0.0f, GetFloat(*it, "default", 0.0f, "/mix"));
    } catch (const BadData& bad) {
      Error(bad.path, bad.what);
      return;
    }
    auto pairs = it->find("pairs");
    if (pairs == it->end()) return;
    if (!pairs->is_array()) {
      Error("/mix/pairs", "expected a list");
      return;
    }
    for (size_t i = 0; i < pairs->size(); ++i) {
      std::string p = Join("/mix/pairs", i);
      try {
        const json& j = RequireObject((*pairs)[i], p);
        std::string from = GetString(j, "from", p, true), to = GetString(j, "to", p, true);
        // Checks both ends with one test and keeps the key name for the error path. An animation
        // that was rejected earlier counts as unknown here.
        for (const auto& [key, n] : {std::pair{"from", &from}, std::pair{"to", &to}})
          if (!data.FindAnimation(*n)) throw BadData{Join(p, key), "unknown animation '" + *n + "'"};
        float d = GetFloat(j, "duration", 0.0f, p);
        if (d < 0.0f) throw BadData{Join(p, "duration"), "must not be negative"};
        // The key is directional: Idle to Happy says nothing about Happy to Idle. A repeated pair
        // replaces the earlier one, and a pair without a duration is stored as 0.
        data.mixes[{from, to}] = d;
      } catch (const BadData& bad) {
        Error(bad.path, bad.what);
      }
    }
  }

  // Prefix of the log messages, and also the origin of `file` and the default name.
  std::string source_;
};

}  // namespace

// Does not throw for bad content: syntax errors, too much nesting and exceptions from the loader
// are each logged and returned as null. `source` need not be an existing file; it is used for
// messages and naming.
std::shared_ptr<const SkeletonData> ParseSkeletonData(std::string_view text, std::string_view source) {
  Loader loader{std::string(source)};
  json root;
  bool tooDeep = false;
  try {
    root = json::parse(text, [&](int depth, json::parse_event_t, json&) {
      // Once the limit is passed the flag stays set, and returning false makes the parser discard
      // what follows, so the deep tree is not built up in memory.
      if (depth > kMaxDepth) tooDeep = true;
      return !tooDeep;
    });
  } catch (const json::exception& e) {
    loader.Error("", std::string("not valid JSON: ") + e.what());
    return nullptr;
  }
  // Must be tested before `root` is used: the parse itself succeeded, but the document has had
  // values dropped.
  if (tooDeep) {
    loader.Error("", "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  // The loader checks what it reads; this net catches whatever a hostile file still finds.
  try {
    return loader.Load(root);
  } catch (const std::exception& e) {
    loader.Error("", std::string("cannot be loaded: ") + e.what());
    return nullptr;
  }
}

// A file that cannot be read is logged and gives null, like one that cannot be parsed.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::filesystem::path& file) {
  std::string text, error;
  if (!ReadFileText(file, text, error, kMaxJsonAssetBytes)) {
    LogError(file.string() + ": cannot open skeleton file (" + error + ")");
    return nullptr;
  }
  return ParseSkeletonData(text, file.string());
}

namespace {
// Loaded skeletons by path, owned by the engine (Engine::ContextOrProcess).
struct SkeletonCache {
  // A null value records a load that failed, so a present key does not mean a usable skeleton.
  std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> skeletons;
};
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
  return Engine::ContextOrProcess<SkeletonCache>().skeletons;
}
}  // namespace

// Loads each path once and shares the result. The key is the text as passed in, so two spellings
// of one file are loaded separately.
std::shared_ptr<const SkeletonData> GetSkeletonData(const std::string& path) {
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  const std::filesystem::path file = Assets::Resolve(path);  // empty (logged) when refused
  auto data = file.empty() ? nullptr : LoadSkeletonData(file);
  // Null is stored too: a broken or refused path is logged once and not tried again on each call,
  // until ClearSkeletonDataCache empties the map.
  cache.emplace(path, data);
  return data;
}

void ClearSkeletonDataCache() {
  // Drops the cache's references only; a skeleton still held elsewhere stays alive through its
  // shared_ptr, and the next GetSkeletonData reads the file again into a separate object.
  Cache().clear();
}

}  // namespace engine
