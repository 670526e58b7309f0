/*
 * Looks up a type's fields and operations by name, names JSON kinds for error messages, and turns
 * object references from and to JSON. A lookup answers null for an unknown name, and a badly
 * shaped reference throws FieldError.
 */
#include "platform/fields.h"

namespace sg {

// The answer points into `fields`, so it holds as long as that list is unchanged.
const FieldInfo* TypeInfo::field(std::string_view field_name) const {
    for (const FieldInfo& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view operation_name) const {
    for (const OperationInfo& op : operations)
        if (op.name == operation_name) return &op;
    return nullptr;
}

std::string describe_json_type(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// The size must be exactly 1, so {"object": "A", "resource": "B"} is refused rather than one key
// winning. Finding the target is left to the loader, which knows whether it is filling a scene or
// a template.
Object* load_object_reference(const Json& json, FieldLoader& loader) {
    if (json.is_null()) return nullptr;
    if (json.is_object() && json.size() == 1) {
        if (auto it = json.find("object"); it != json.end() && it->is_string()) return loader.object(it->get<std::string>());
        if (auto it = json.find("resource"); it != json.end() && it->is_string())
            return loader.template_resource(it->get<std::string>());
    }
    throw FieldError("expected {\"object\": \"path\"}, {\"resource\": \"path\"} or null, found " + json.dump());
}

Json save_object_reference(const Object* object) {
    if (!object) return nullptr;
    if (!object->in_scene()) return Json{{"resource", object->name()}};
    return object->path();
}

}  // namespace sg
