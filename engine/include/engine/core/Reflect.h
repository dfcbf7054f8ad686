#pragma once
// Reflection of component types for scene and template data, and named operations for delayed
// calls and button bindings.
//
//   struct Finish : Component {
//     float delay = 1;  bool isEnded = false;  Ref<Object> body;
//     void Win();
//     static void Reflect(TypeBuilder<Finish>& t) {
//       t.Field("delay", &Finish::delay).Field("isEnded", &Finish::isEnded).Field("body", &Finish::body);
//       t.Op("Win", &Finish::Win);
//     }
//   };
//   RegisterType<Finish>("Finish");   // once, from the module's registration function
//
// Field kinds: bool, int, float, double, text, Vec2, Vec3, Color ("#RRGGBB[AA]" or [r,g,b,a]),
// enums (by registered name or number), std::vector of these, Ref<Object> and Ref<SomeComponent>
// ({"ref": "path/inside/file", "component": "Type"}, path "" = the file's root), and nested plain
// structs that have their own static Reflect(StructBuilder<S>&).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::json;

// Context of one data load: where we are (for error lines) and the references to resolve once the
// whole tree exists.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  // Logs "<file>: <path>: <message>" and counts the error.
  void Error(const std::string& jsonPath, const std::string& message);
  int Errors() const { return errors_; }
  const std::string& File() const { return file_; }
  void SetFile(std::string file) { file_ = std::move(file); }

  using Resolver = std::function<Object*(std::string_view path)>;
  using Fixup = std::function<void(const Resolver&, LoadContext&)>;
  void AddFixup(Fixup f) { fixups_.push_back(std::move(f)); }
  void ResolveAll(const Resolver& resolver);

  // For copies of live objects: references to objects outside the copied tree are kept as
  // pointers in a side table ({"live": index}).
  std::vector<Ref<Object>> liveTargets;

 private:
  std::string file_;
  int errors_ = 0;
  std::vector<Fixup> fixups_;
};

// Context of writing a live tree back to data (copying a live object).
struct SaveContext {
  const Object* root = nullptr;
  std::vector<Ref<Object>>* liveTargets = nullptr;
  // Path of `target` relative to root, or empty optional when outside.
  bool RelativePath(const Object* target, std::string& out) const;
};

// ---- enums ----
class EnumRegistry {
 public:
  static void Register(std::type_index type, std::vector<std::pair<std::string, int>> names);
  static bool FromName(std::type_index type, std::string_view name, int& out);
  static std::string ToName(std::type_index type, int value);
};
template <class E>
void RegisterEnum(std::vector<std::pair<std::string, E>> names) {
  std::vector<std::pair<std::string, int>> v;
  for (auto& [n, e] : names) v.emplace_back(n, static_cast<int>(e));
  EnumRegistry::Register(typeid(E), std::move(v));
}

bool ParseColor(const Json& j, Color& out);
Json ColorToJson(Color c);

// ---- field codecs ----
template <class T, class = void>
struct FieldCodec;  // specialisations below

template <class S>
class StructBuilder;

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, LoadContext&, const std::string&) {
    if (j.is_boolean()) {
      v = j.get<bool>();
      return true;
    }
    if (j.is_number_integer()) {
      v = j.get<int>() != 0;
      return true;
    }
    return false;
  }
  static Json Write(const T& v, SaveContext&) { return v; }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, LoadContext&, const std::string&) {
    if (j.is_number_integer()) {
      v = j.get<T>();
      return true;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (d == static_cast<double>(static_cast<long long>(d))) {
        v = static_cast<T>(d);
        return true;
      }
    }
    return false;
  }
  static Json Write(const T& v, SaveContext&) { return v; }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const Json& j, T& v, LoadContext&, const std::string&) {
    if (!j.is_number()) return false;
    v = j.get<T>();
    return true;
  }
  static Json Write(const T& v, SaveContext&) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& v, LoadContext&, const std::string&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, SaveContext&) { return v; }
};
template <>
struct FieldCodec<Vec2> {
  static bool Read(const Json& j, Vec2& v, LoadContext&, const std::string&);
  static Json Write(const Vec2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static bool Read(const Json& j, Vec3& v, LoadContext&, const std::string&);
  static Json Write(const Vec3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
  static bool Read(const Json& j, Color& v, LoadContext&, const std::string&) { return ParseColor(j, v); }
  static Json Write(const Color& v, SaveContext&) { return ColorToJson(v); }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& j, E& v, LoadContext&, const std::string&) {
    int i = 0;
    if (j.is_number_integer())
      i = j.get<int>();
    else if (!j.is_string() || !EnumRegistry::FromName(typeid(E), j.get<std::string>(), i))
      return false;
    v = static_cast<E>(i);
    return true;
  }
  static Json Write(const E& v, SaveContext&) {
    std::string n = EnumRegistry::ToName(typeid(E), static_cast<int>(v));
    return n.empty() ? Json(static_cast<int>(v)) : Json(n);
  }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& v, LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) return false;
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string p = path + "/" + std::to_string(i);
      if (!FieldCodec<T>::Read(j[i], v[i], ctx, p)) ctx.Error(p, "wrong type of list element");
    }
    return true;
  }
  static Json Write(const std::vector<T>& v, SaveContext& ctx) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
    return a;
  }
};

namespace detail {
Object* ResolveRefObject(const Json& j, const LoadContext::Resolver& r, LoadContext& ctx,
                         const std::string& path);
Component* FindComponentByTypeName(Object* o, std::string_view typeName);
Json WriteRef(const Object* target, const Component* component, SaveContext& ctx);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  // The reference is resolved after the whole tree exists; the member's address must stay stable
  // (it does: components live on the heap).
  static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      v.Reset();
      return true;
    }
    if (!j.is_object() || (!j.contains("ref") && !j.contains("live"))) return false;
    Ref<T>* target = &v;
    ctx.AddFixup([target, j, path](const LoadContext::Resolver& r, LoadContext& c) {
      Object* o = detail::ResolveRefObject(j, r, c, path);
      if (!o) return;
      if constexpr (std::is_same_v<T, Object>) {
        target->Reset(o);
      } else {
        T* comp = nullptr;
        if (j.contains("component") && j["component"].is_string()) {
          comp = dynamic_cast<T*>(detail::FindComponentByTypeName(o, j["component"].get<std::string>()));
        } else {
          comp = o->GetComponent<T>();
        }
        if (!comp) c.Error(path, "object '" + o->name + "' has no component of the referenced type");
        target->Reset(comp);
      }
    });
    return true;
  }
  static Json Write(const Ref<T>& v, SaveContext& ctx) {
    T* t = v.Get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
      return detail::WriteRef(t, nullptr, ctx);
    else
      return detail::WriteRef(t->GetObject(), t, ctx);
  }
};

// ---- fields of plain structs (nested data inside components) ----
template <class S>
struct StructFields {
  struct F {
    std::string name;
    std::function<bool(S&, const Json&, LoadContext&, const std::string&)> read;
    std::function<Json(const S&, SaveContext&)> write;
  };
  std::vector<F> fields;
};
template <class S>
class StructBuilder {
 public:
  explicit StructBuilder(StructFields<S>& f) : f_(f) {}
  template <class M>
  StructBuilder& Field(std::string name, M S::*member) {
    f_.fields.push_back(
        {name,
         [member](S& s, const Json& j, LoadContext& c, const std::string& p) {
           return FieldCodec<M>::Read(j, s.*member, c, p);
         },
         [member](const S& s, SaveContext& c) { return FieldCodec<M>::Write(s.*member, c); }});
    return *this;
  }

 private:
  StructFields<S>& f_;
};
template <class S>
const StructFields<S>& GetStructFields() {
  static const StructFields<S> fields = [] {
    StructFields<S> f;
    StructBuilder<S> b(f);
    S::Reflect(b);
    return f;
  }();
  return fields;
}
template <class S>
    struct FieldCodec < S,
    std::enable_if_t < std::is_class_v<S>&& requires(StructBuilder<S>& b) {
  S::Reflect(b);
} >> {static bool Read(const Json& j, S& v, LoadContext& ctx,
                       const std::string& path){if (!j.is_object()) return false;
for (auto& f : GetStructFields<S>().fields) {
  auto it = j.find(f.name);
  if (it == j.end()) continue;
  std::string p = path + "/" + f.name;
  if (!f.read(v, *it, ctx, p)) ctx.Error(p, "wrong type for field '" + f.name + "'");
}
for (auto it = j.begin(); it != j.end(); ++it) {
  bool known = false;
  for (auto& f : GetStructFields<S>().fields) known = known || f.name == it.key();
  if (!known) ctx.Error(path + "/" + it.key(), "unknown field '" + it.key() + "'");
}
return true;
}  // namespace engine
static Json Write(const S& v, SaveContext& ctx) {
  Json o = Json::object();
  for (auto& f : GetStructFields<S>().fields) o[f.name] = f.write(v, ctx);
  return o;
}
}
;

// ---- component types ----
using OpArg = std::variant<std::monostate, int, bool, float, std::string>;

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, LoadContext&, const std::string&)> read;
  std::function<Json(const Component&, SaveContext&)> write;
};
struct OperationInfo {
  std::string name;
  int argIndex = 0;  // index into OpArg of the parameter type (0 = none)
  std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component*(Object&)> add;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back({name,
                            [member](Component& c, const Json& j, LoadContext& ctx, const std::string& p) {
                              return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, p);
                            },
                            [member](const Component& c, SaveContext& ctx) {
                              return FieldCodec<M>::Write(static_cast<const T&>(c).*member, ctx);
                            }});
    return *this;
  }
  template <class C>
  TypeBuilder& Op(std::string name, void (C::*fn)()) {
    info_.operations.push_back({name, 0, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class C, class A>
  TypeBuilder& Op(std::string name, void (C::*fn)(A)) {
    using P = std::remove_cvref_t<A>;
    constexpr int idx = std::is_same_v<P, int>     ? 1
                        : std::is_same_v<P, bool>  ? 2
                        : std::is_same_v<P, float> ? 3
                                                   : 4;
    static_assert(std::is_same_v<P, int> || std::is_same_v<P, bool> || std::is_same_v<P, float> ||
                      std::is_same_v<P, std::string>,
                  "operations take no argument or one int, bool, float or text");
    info_.operations.push_back({name, idx, [fn](Component& c, const OpArg& a) {
                                  if (auto* v = std::get_if<P>(&a))
                                    (static_cast<T&>(c).*fn)(*v);
                                  else
                                    (static_cast<T&>(c).*fn)(P{});
                                }});
    return *this;
  }
  // Copies the fields and operations of an already registered base type.
  template <class B>
  TypeBuilder& Base();

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  TypeInfo& Add(std::string name, std::type_index type);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T>
const TypeInfo& RegisterType(std::string name) {
  TypeInfo& info = TypeRegistry::Get().Add(std::move(name), typeid(T));
  info.fields.clear();
  info.operations.clear();
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info.add = [](Object& o) -> Component* { return o.AddComponent<T>(); };
  TypeBuilder<T> b(info);
  if constexpr (requires(TypeBuilder<T> & tb) { T::Reflect(tb); }) T::Reflect(b);
  return info;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>);
  const TypeInfo* base = TypeRegistry::Get().Find(typeid(B));
  if (!base) base = &RegisterType<B>(typeid(B).name());
  for (auto& f : base->fields) info_.fields.push_back(f);
  for (auto& o : base->operations) info_.operations.push_back(o);
  return *this;
}

// Registers a component type at program start under its class name. Use it in the type's .cpp of
// code built as an object library (the game): static libraries may drop such files at link time,
// so engine modules register their types from an explicit function instead.
#define SKYHOOK_REGISTER_COMPONENT(Type) \
  static const bool skyhookRegistered_##Type = (::engine::RegisterType<Type>(#Type), true)

// Calls a named operation on a component; false (with an error line) when unknown.
bool CallOperation(Component& c, std::string_view name, const OpArg& arg = {});
// Reads an operation argument from data: a number, bool or text.
OpArg OpArgFromJson(const Json& j);

}  // namespace engine
