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
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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
  // Set while building level content: App components are refused (see ComponentScope).
  bool levelContent = false;
  // Objects this load's template expansion has made, against kMaxObjectsPerLoad.
  struct ObjectBudget {
    std::size_t used = 0;
    bool exceeded = false;
  } objectBudget;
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

// Numbers from data, range-checked: false when the value is not a number or does not fit (a
// fraction or 1e19 for an int, 1e39 for a float, anything non-finite), so no conversion is ever
// undefined.
bool JsonToInt(const Json& j, int& out);
bool JsonToDouble(const Json& j, double& out);
bool JsonToFloat(const Json& j, float& out);

bool ParseColor(const Json& j, Color& out);
Json ColorToJson(Color c);

// ---- field codecs ----
// A field kind is readable and writable when FieldCodec<T> has
//   static bool Read(const Json& j, T& v, LoadContext& ctx, const std::string& path);  // false: wrong type
//   static void Write(const T& v, Json& out, SaveContext& ctx);
// Json is only forward-declared here: codecs that look inside a value define their bodies in a
// .cpp that includes <nlohmann/json.hpp>; the templates below hand the value on to such functions.
template <class T, class = void>
struct FieldCodec;  // specialisations below

template <class S>
class StructBuilder;

namespace detail {
bool ReadInteger(const Json& j, long long& v);  // an integer, or a number with no fraction
void WriteSigned(Json& out, long long v);
void WriteUnsigned(Json& out, unsigned long long v);
bool ReadNumber(const Json& j, double& v);
void WriteNumber(Json& out, double v);
bool ReadEnum(const Json& j, std::type_index type, int& v);  // a registered name or a number
void WriteEnum(Json& out, std::type_index type, int v);
// A list: resize(n), then readElement(i, element, path) for each element (a wrong-typed element
// is logged and keeps its default). False when `j` is not a list.
bool ReadList(const Json& j, LoadContext& ctx, const std::string& path,
              const std::function<void(size_t)>& resize,
              const std::function<bool(size_t, const Json&, const std::string&)>& readElement);
void WriteList(Json& out, size_t count, const std::function<void(size_t, Json&)>& writeElement);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& v, LoadContext&, const std::string&);  // true/false or 0/1
  static void Write(const bool& v, Json& out, SaveContext&);
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, LoadContext&, const std::string&) {
    long long x = 0;
    if (!detail::ReadInteger(j, x)) return false;
    if constexpr (std::is_signed_v<T>) {
      if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
          x > static_cast<long long>(std::numeric_limits<T>::max()))
        return false;
    } else {
      if (x < 0 || static_cast<unsigned long long>(x) > std::numeric_limits<T>::max()) return false;
    }
    v = static_cast<T>(x);
    return true;
  }
  static void Write(const T& v, Json& out, SaveContext&) {
    if constexpr (std::is_signed_v<T>)
      detail::WriteSigned(out, v);
    else
      detail::WriteUnsigned(out, v);
  }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const Json& j, T& v, LoadContext&, const std::string&) {
    double d = 0;
    if (!detail::ReadNumber(j, d)) return false;  // finite
    // A float takes what rounds to a finite float (the largest float's shortest text is a bit above it).
    if (std::is_same_v<T, float> && !(d < 0x1.ffffffp+127 && d > -0x1.ffffffp+127)) return false;
    v = static_cast<T>(d);
    return true;
  }
  static void Write(const T& v, Json& out, SaveContext&) { detail::WriteNumber(out, v); }
};
template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& v, LoadContext&, const std::string&);
  static void Write(const std::string& v, Json& out, SaveContext&);
};
template <>
struct FieldCodec<Vec2> {
  static bool Read(const Json& j, Vec2& v, LoadContext&, const std::string&);  // [x, y] or {"x", "y"}
  static void Write(const Vec2& v, Json& out, SaveContext&);
};
template <>
struct FieldCodec<Vec3> {
  static bool Read(const Json& j, Vec3& v, LoadContext&, const std::string&);  // [x, y] or [x, y, z]
  static void Write(const Vec3& v, Json& out, SaveContext&);
};
template <>
struct FieldCodec<Color> {
  static bool Read(const Json& j, Color& v, LoadContext&, const std::string&);
  static void Write(const Color& v, Json& out, SaveContext&);
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& j, E& v, LoadContext&, const std::string&) {
    int i = 0;
    if (!detail::ReadEnum(j, typeid(E), i)) return false;
    v = static_cast<E>(i);
    return true;
  }
  static void Write(const E& v, Json& out, SaveContext&) {
    detail::WriteEnum(out, typeid(E), static_cast<int>(v));
  }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& v, LoadContext& ctx, const std::string& path) {
    return detail::ReadList(
        j, ctx, path,
        [&v](size_t n) {
          v.clear();
          v.resize(n);
        },
        [&v, &ctx](size_t i, const Json& e, const std::string& p) {
          return FieldCodec<T>::Read(e, v[i], ctx, p);
        });
  }
  static void Write(const std::vector<T>& v, Json& out, SaveContext& ctx) {
    detail::WriteList(out, v.size(), [&v, &ctx](size_t i, Json& e) { FieldCodec<T>::Write(v[i], e, ctx); });
  }
};

namespace detail {
Object* ResolveRefObject(const Json& j, const LoadContext::Resolver& r, LoadContext& ctx,
                         const std::string& path);
Component* FindComponentByTypeName(Object* o, std::string_view typeName);
// Reads {"ref": path[, "component": type]} or {"live": index}; null clears at once with
// assign(nullptr, nullptr). Otherwise the target is resolved once the whole tree exists: an object
// reference (no findDefault) gets assign(object, nullptr); a component reference gets the
// component named by "component", else findDefault(object), and assign returning false (not of the
// referenced type) is logged.
bool ReadRef(const Json& j, LoadContext& ctx, const std::string& path,
             std::function<Component*(Object&)> findDefault, std::function<bool(Object*, Component*)> assign);
// Writes a reference to `target` (and its `component`), or null when target is null or cannot be
// named from the saved tree.
void WriteRef(const Object* target, const Component* component, SaveContext& ctx, Json& out);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  // The reference is resolved after the whole tree exists; the member's address must stay stable
  // (it does: components live on the heap).
  static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx, const std::string& path) {
    Ref<T>* target = &v;
    if constexpr (std::is_same_v<T, Object>) {
      return detail::ReadRef(j, ctx, path, nullptr, [target](Object* o, Component*) {
        target->Reset(o);
        return true;
      });
    } else {
      return detail::ReadRef(
          j, ctx, path, [](Object& o) -> Component* { return o.GetComponent<T>(); },
          [target](Object*, Component* c) {
            T* comp = dynamic_cast<T*>(c);
            target->Reset(comp);
            return comp != nullptr;
          });
    }
  }
  static void Write(const Ref<T>& v, Json& out, SaveContext& ctx) {
    T* t = v.Get();
    if constexpr (std::is_same_v<T, Object>)
      detail::WriteRef(t, nullptr, ctx, out);
    else
      detail::WriteRef(t ? t->GetObject() : nullptr, t, ctx, out);
  }
};

// ---- fields of plain structs (nested data inside components) ----
struct StructField {
  std::string name;
  std::function<bool(void* s, const Json&, LoadContext&, const std::string&)> read;
  std::function<void(const void* s, Json&, SaveContext&)> write;
};
namespace detail {
// Reads the listed fields of a JSON object into *s; unknown keys and wrong-typed fields are
// logged. False when `j` is not an object.
bool ReadStruct(const Json& j, void* s, const std::vector<StructField>& fields, LoadContext& ctx,
                const std::string& path);
void WriteStruct(const void* s, const std::vector<StructField>& fields, Json& out, SaveContext& ctx);
}  // namespace detail

template <class S>
struct StructFields {
  std::vector<StructField> fields;
};
template <class S>
class StructBuilder {
 public:
  explicit StructBuilder(StructFields<S>& f) : f_(f) {}
  template <class M>
  StructBuilder& Field(std::string name, M S::*member) {
    f_.fields.push_back({name,
                         [member](void* s, const Json& j, LoadContext& c, const std::string& p) {
                           return FieldCodec<M>::Read(j, static_cast<S*>(s)->*member, c, p);
                         },
                         [member](const void* s, Json& out, SaveContext& c) {
                           FieldCodec<M>::Write(static_cast<const S*>(s)->*member, out, c);
                         }});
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
concept ReflectedStruct = std::is_class_v<S> && requires(StructBuilder<S>& b) {
  S::Reflect(b);
};
template <ReflectedStruct S>
struct FieldCodec<S> {
  static bool Read(const Json& j, S& v, LoadContext& ctx, const std::string& path) {
    return detail::ReadStruct(j, &v, GetStructFields<S>().fields, ctx, path);
  }
  static void Write(const S& v, Json& out, SaveContext& ctx) {
    detail::WriteStruct(&v, GetStructFields<S>().fields, out, ctx);
  }
};

// ---- component types ----
using OpArg = std::variant<std::monostate, int, bool, float, std::string>;

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, LoadContext&, const std::string&)> read;
  std::function<void(const Component&, Json&, SaveContext&)> write;
};
struct OperationInfo {
  std::string name;
  int argIndex = 0;  // index into OpArg of the parameter type (0 = none)
  std::function<void(Component&, const OpArg&)> call;
};

// Where data may place a component type. Level content (a template copied in at run time: the
// levels and everything they place) may hold only Level components; App components (services,
// stage flow, saved progress) belong to the scenes, so a level can never start a second data
// controller on another key or a second stage flow.
enum class ComponentScope { Level, App };

struct TypeInfo {
  std::string name;
  ComponentScope scope = ComponentScope::Level;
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
                            [member](const Component& c, Json& out, SaveContext& ctx) {
                              FieldCodec<M>::Write(static_cast<const T&>(c).*member, out, ctx);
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
    // CallOperation has checked the argument's type; a whole number for a float is widened.
    info_.operations.push_back({name, idx, [fn](Component& c, const OpArg& a) {
                                  if (auto* v = std::get_if<P>(&a)) {
                                    (static_cast<T&>(c).*fn)(*v);
                                  } else if constexpr (std::is_same_v<P, float>) {
                                    if (auto* i = std::get_if<int>(&a))
                                      (static_cast<T&>(c).*fn)(static_cast<float>(*i));
                                  }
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
const TypeInfo& RegisterType(std::string name, ComponentScope scope = ComponentScope::Level) {
  TypeInfo& info = TypeRegistry::Get().Add(std::move(name), typeid(T));
  info.scope = scope;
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
// The same for a service or app component, which only scenes may place (see ComponentScope).
#define SKYHOOK_REGISTER_APP_COMPONENT(Type)   \
  static const bool skyhookRegistered_##Type = \
      (::engine::RegisterType<Type>(#Type, ::engine::ComponentScope::App), true)

// Calls a named operation on a component; false (with an error line, and nothing called) when it
// is unknown or `arg` is not of its parameter's type (a whole number is accepted for a float; an
// operation without a parameter ignores the argument).
bool CallOperation(Component& c, std::string_view name, const OpArg& arg = {});
// Reads an operation argument from data: a number, bool or text.
OpArg OpArgFromJson(const Json& j);

}  // namespace engine
