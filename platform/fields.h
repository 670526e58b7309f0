#pragma once
// Reflection: one table per component binds the names used in scene files and dumps to fields and
// operations, with member pointers in declaration order.
//
//   void KuleHit::describe(Fields<KuleHit>& f) {
//       f.field("Range", &KuleHit::Range);
//       f.field("PlatformUst", &KuleHit::PlatformUst);
//       f.operation("Process", &KuleHit::Process);
//   }
//   SG_COMPONENT(KuleHit)
//
// Include this header only in .cpp files: it brings in the JSON library.
#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/resources.h"
#include "platform/scene.h"

namespace sg {

using Json = nlohmann::json;
// Which object of a spawned copy stands for which object of its original. Filled while the copy
// is built, then sorted once for the lookups of the reference fields; it keeps its room for the
// next spawn.
class RefRemap {
public:
    using value_type = std::pair<const Object*, Object*>;
    using const_iterator = std::vector<value_type>::const_iterator;
    void clear() { pairs_.clear(); }
    void add(const Object* from, Object* to) { pairs_.emplace_back(from, to); }
    void sort() {
        std::sort(pairs_.begin(), pairs_.end(),
                  [](const value_type& a, const value_type& b) { return std::less<const Object*>{}(a.first, b.first); });
    }
    const_iterator find(const Object* from) const {
        auto at = std::lower_bound(pairs_.begin(), pairs_.end(), from, [](const value_type& pair, const Object* key) {
            return std::less<const Object*>{}(pair.first, key);
        });
        return at != pairs_.end() && at->first == from ? at : pairs_.end();
    }
    const_iterator begin() const { return pairs_.begin(); }
    const_iterator end() const { return pairs_.end(); }

private:
    std::vector<value_type> pairs_;
};

// A field value that does not fit its field; the scene loader adds the file, object and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the scene loader offers a field while it reads a value.
class FieldLoader {
public:
    virtual ~FieldLoader() = default;
    // The object at a path of the file being read (shown or hidden); throws FieldError if none.
    virtual Object* object(const std::string& path) = 0;
    // A template resource ("coin", "ItemSlotPrefab/ad"); throws FieldError if none.
    virtual Object* template_resource(const std::string& path) = 0;
    virtual std::shared_ptr<const Resource> resource(const std::string& path, ResourceKind kind) = 0;
};

struct FieldInfo {
    std::string name;
    std::function<Json(const Component&)> save;
    std::function<void(Component&, const Json&, FieldLoader&)> load;
    std::function<void(Component&, const RefRemap&)> remap;  // only for fields holding references
};

// An operation a button may call: without arguments, or with the one text its binding carries
// (a tower's name, say). Exactly one of the two calls is set.
struct OperationInfo {
    std::string name;
    std::function<void(Component&)> call;
    std::function<void(Component&, const std::string&)> call_with_text;

    bool takes_text() const { return static_cast<bool>(call_with_text); }
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    // Makes a spent component of this type a copy of another, in place: set only for types that
    // declare `kReusable`, whose destruction does nothing a player could notice, so a spawn may
    // take a spent one instead of a new one.
    std::function<void(Component&, const Component&)> assign;
    // False for a type that keeps the base's empty per-frame call: the frame loop passes it by.
    bool has_frame_call = true;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view field_name) const;
    const OperationInfo* operation(std::string_view operation_name) const;
};

// ---- How each kind of field value is read, written and remapped ----------------------------

template <class T, class = void>
struct FieldTraits;  // a member type without traits is a compile error at its describe line

std::string describe_json_type(const Json& value);

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static Json save(const T& value) { return value; }
    static void load(T& value, const Json& json, FieldLoader&) {
        if (!json.is_number()) throw FieldError("expected a number, found " + describe_json_type(json));
        if constexpr (std::is_integral_v<T>) {
            if (!json.is_number_integer()) throw FieldError("expected a whole number, found " + json.dump());
            if (json.is_number_unsigned()) {
                auto raw = json.get<std::uint64_t>();
                if (raw > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    throw FieldError("number out of range: " + json.dump());
                value = static_cast<T>(raw);
            } else {
                auto raw = json.get<std::int64_t>();
                if (raw < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    raw > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    throw FieldError("number out of range: " + json.dump());
                value = static_cast<T>(raw);
            }
        } else {
            value = json.get<T>();
            // a number past the range of a float would turn into infinity
            if (!std::isfinite(value)) throw FieldError("number too large: " + json.dump());
        }
    }
};

template <>
struct FieldTraits<bool> {
    static Json save(bool value) { return value; }
    static void load(bool& value, const Json& json, FieldLoader&) {
        if (!json.is_boolean()) throw FieldError("expected true or false, found " + describe_json_type(json));
        value = json.get<bool>();
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json save(T value) { return static_cast<std::underlying_type_t<T>>(value); }
    static void load(T& value, const Json& json, FieldLoader& loader) {
        std::underlying_type_t<T> raw{};
        FieldTraits<std::underlying_type_t<T>>::load(raw, json, loader);
        value = static_cast<T>(raw);
    }
};

template <>
struct FieldTraits<std::string> {
    static Json save(const std::string& value) { return value; }
    static void load(std::string& value, const Json& json, FieldLoader&) {
        if (!json.is_string()) throw FieldError("expected a text, found " + describe_json_type(json));
        value = json.get<std::string>();
    }
};

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static Json save(const V& value) {
        Json out = Json::array();
        for (int i = 0; i < N; ++i) out.push_back(value[i]);
        return out;
    }
    static void load(V& value, const Json& json, FieldLoader&) {
        if (!json.is_array() || json.size() != static_cast<std::size_t>(N))
            throw FieldError("expected an array of " + std::to_string(N) + " numbers, found " + json.dump());
        for (int i = 0; i < N; ++i) {
            if (!json[static_cast<std::size_t>(i)].is_number())
                throw FieldError("expected an array of " + std::to_string(N) + " numbers, found " + json.dump());
            value[i] = json[static_cast<std::size_t>(i)].get<float>();
            if (!std::isfinite(value[i])) throw FieldError("number too large: " + json.dump());
        }
    }
};

// Object references are written {"object": "A/B"} (an object of the same file) or
// {"resource": "coin"} (a template resource); null means none.
Object* load_object_reference(const Json& json, FieldLoader& loader);
Json save_object_reference(const Object* object);

template <>
struct FieldTraits<ObjectRef> {
    static Json save(const ObjectRef& ref) { return save_object_reference(ref.get()); }
    static void load(ObjectRef& ref, const Json& json, FieldLoader& loader) { ref = load_object_reference(json, loader); }
    static void remap(ObjectRef& ref, const RefRemap& map) {
        if (auto it = map.find(ref.get()); it != map.end()) ref = it->second;
    }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static Json save(const Ref<T>& ref) { return save_object_reference(ref.object()); }
    static void load(Ref<T>& ref, const Json& json, FieldLoader& loader) {
        Object* object = load_object_reference(json, loader);
        if (!object) {
            ref = nullptr;
            return;
        }
        T* component = object->get<T>();
        if (!component) throw FieldError("the object \"" + object->path() + "\" has no " + T::static_type().name);
        ref = component;
    }
    static void remap(Ref<T>& ref, const RefRemap& map) {
        Object* from = ref.object();
        auto it = map.find(from);
        if (it == map.end()) return;
        // the copy of a component sits at the same place in the copied object's list
        const auto& source = from->components();
        for (std::size_t i = 0; i < source.size(); ++i)
            if (source[i].get() == static_cast<Component*>(ref.get())) {
                ref = static_cast<T*>(it->second->components()[i].get());
                return;
            }
    }
};

template <class T>
struct FieldTraits<std::shared_ptr<const T>, std::enable_if_t<std::is_base_of_v<Resource, T>>> {
    static Json save(const std::shared_ptr<const T>& value) { return value ? Json(value->path) : Json(); }
    static void load(std::shared_ptr<const T>& value, const Json& json, FieldLoader& loader) {
        if (json.is_null()) {
            value = nullptr;
            return;
        }
        const Json* path = &json;
        if (json.is_object() && json.contains("resource")) path = &json["resource"];
        if (!path->is_string())
            throw FieldError("expected a resource path, found " + describe_json_type(json));
        value = std::static_pointer_cast<const T>(loader.resource(path->get<std::string>(), T::kind));
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static Json save(const std::vector<T>& values) {
        Json out = Json::array();
        for (const T& value : values) out.push_back(FieldTraits<T>::save(value));
        return out;
    }
    static void load(std::vector<T>& values, const Json& json, FieldLoader& loader) {
        if (!json.is_array()) throw FieldError("expected an array, found " + describe_json_type(json));
        values.assign(json.size(), T{});
        for (std::size_t i = 0; i < json.size(); ++i) {
            try {
                FieldTraits<T>::load(values[i], json[i], loader);
            } catch (const FieldError& error) {
                throw FieldError("entry " + std::to_string(i) + ": " + error.what());
            }
        }
    }
    static constexpr bool has_refs = requires(T& value, const RefRemap& map) { FieldTraits<T>::remap(value, map); };
    static void remap(std::vector<T>& values, const RefRemap& map)
        requires has_refs
    {
        for (T& value : values) FieldTraits<T>::remap(value, map);
    }
};

template <>
struct FieldTraits<std::vector<bool>> {
    static Json save(const std::vector<bool>& values) {
        Json out = Json::array();
        for (bool value : values) out.push_back(value);
        return out;
    }
    static void load(std::vector<bool>& values, const Json& json, FieldLoader&) {
        if (!json.is_array()) throw FieldError("expected an array, found " + describe_json_type(json));
        values.assign(json.size(), false);
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (!json[i].is_boolean()) throw FieldError("entry " + std::to_string(i) + ": expected true or false");
            values[i] = json[i].get<bool>();
        }
    }
};

// ---- The describe table -----------------------------------------------------------------------

template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class M>
    Fields& field(const char* name, M T::*member) {
        FieldInfo field;
        field.name = name;
        field.save = [member](const Component& c) { return FieldTraits<M>::save(static_cast<const T&>(c).*member); };
        field.load = [member](Component& c, const Json& json, FieldLoader& loader) {
            FieldTraits<M>::load(static_cast<T&>(c).*member, json, loader);
        };
        if constexpr (requires(M& value, const RefRemap& map) { FieldTraits<M>::remap(value, map); })
            field.remap = [member](Component& c, const RefRemap& map) { FieldTraits<M>::remap(static_cast<T&>(c).*member, map); };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    Fields& operation(const char* name, void (T::*method)()) {
        info_.operations.push_back({name, [method](Component& c) { (static_cast<T&>(c).*method)(); }, {}});
        return *this;
    }
    Fields& operation(const char* name, void (T::*method)(const std::string&)) {
        info_.operations.push_back(
            {name, {}, [method](Component& c, const std::string& text) { (static_cast<T&>(c).*method)(text); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
TypeInfo make_type_info(const char* name) {
    TypeInfo info;
    info.name = name;
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.clone = [](const Component& c) { return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c))); };
    if constexpr (requires { T::kReusable; } && std::is_copy_assignable_v<T>) {
        if (T::kReusable) info.assign = [](Component& to, const Component& from) { static_cast<T&>(to) = static_cast<const T&>(from); };
    }
    // &T::on_frame names the class that declares the call T gets
    info.has_frame_call = !std::is_same_v<decltype(&T::on_frame), void (Component::*)()>;
    Fields<T> fields(info);
    T::describe(fields);
    return info;
}

}  // namespace sg

// Defines T::static_type() from T::describe; put it in the component's .cpp file.
#define SG_COMPONENT(T)                                                   \
    const ::sg::TypeInfo& T::static_type() {                              \
        static const ::sg::TypeInfo info = ::sg::make_type_info<T>(#T);   \
        return info;                                                      \
    }
