#include <cmath>
#include <string_view>

#include "platform/fields.h"
#include "platform/ui.h"

namespace sg {

namespace {

struct SplitOperation {
    std::string_view type_name;
    std::string_view operation;
};

// "GameManager.PauseButton" names a component type, then one of its operations.
bool split_operation(std::string_view full, SplitOperation& out) {
    std::size_t dot = full.find('.');
    if (dot == std::string_view::npos) return false;
    out = {full.substr(0, dot), full.substr(dot + 1)};
    return true;
}

Component* component_named(const Object& object, std::string_view type_name) {
    for (const auto& component : object.components())
        if (component->type().name == type_name) return component.get();
    return nullptr;
}

// &T::color is a `vec4 Graphic::*`; naming the member type lets it convert to the concrete table's.
template <class T>
void describe_graphic(Fields<T>& f) {
    f.template field<vec4>("color", &T::color);
    f.template field<bool>("raycast_target", &T::raycast_target);
}

}  // namespace

// Scene files write a binding as {"target": {"object": "Path"}, "operation": "Type.Operation"}, with
// "argument": "text" for an operation that takes a text. Loading checks the whole chain, so a
// renamed operation or a missing argument breaks the scene load and not a tap.
template <>
struct FieldTraits<Button::Binding> {
    static Json save(const Button::Binding& binding) {
        Json saved{{"target", save_object_reference(binding.target.get())}, {"operation", binding.operation}};
        if (!binding.argument.empty()) saved["argument"] = binding.argument;
        return saved;
    }

    static void load(Button::Binding& binding, const Json& json, FieldLoader& loader) {
        if (!json.is_object()) throw FieldError("expected a click binding, found " + describe_json_type(json));
        for (const auto& [key, value] : json.items())
            if (key != "target" && key != "operation" && key != "argument")
                throw FieldError("a click binding has no key \"" + key + "\"");
        if (!json.contains("target")) throw FieldError("a click binding needs a target");
        if (!json.contains("operation")) throw FieldError("a click binding needs an operation");
        Object* target = load_object_reference(json["target"], loader);
        if (!target) throw FieldError("a click binding needs a target");
        std::string operation;
        FieldTraits<std::string>::load(operation, json["operation"], loader);
        SplitOperation parts;
        if (!split_operation(operation, parts))
            throw FieldError("operation \"" + operation + "\" is not written Component.Operation");
        const Component* component = component_named(*target, parts.type_name);
        if (!component)
            throw FieldError("no component " + std::string(parts.type_name) + " on \"" + target->path() + "\"");
        const OperationInfo* called = component->type().operation(parts.operation);
        if (!called)
            throw FieldError(std::string(parts.type_name) + " has no operation \"" + std::string(parts.operation) + "\"");
        std::string argument;
        if (json.contains("argument")) {
            if (!called->takes_text()) throw FieldError("operation \"" + operation + "\" takes no argument");
            FieldTraits<std::string>::load(argument, json["argument"], loader);
        } else if (called->takes_text()) {
            throw FieldError("operation \"" + operation + "\" needs an argument");
        }
        binding.target = target;
        binding.operation = std::move(operation);
        binding.argument = std::move(argument);
    }

    static void remap(Button::Binding& binding, const RefRemap& map) { FieldTraits<ObjectRef>::remap(binding.target, map); }
};

// ---- Label ------------------------------------------------------------------------------------

void Label::describe(Fields<Label>& f) {
    describe_graphic(f);
    f.field("text", &Label::text);
    f.field("font_size", &Label::font_size);
    f.field("alignment", &Label::alignment);
}

SG_COMPONENT(Label)

// ---- Image ------------------------------------------------------------------------------------

void Image::describe(Fields<Image>& f) {
    describe_graphic(f);
    f.field("sprite", &Image::sprite);
    f.field("fill_method", &Image::fill_method);
    f.field("fill_amount", &Image::fill_amount);
}

// Written out instead of SG_COMPONENT: a fill amount read from a scene file goes through the same
// clamp as set_fill_amount, and the describe table has no hook for that.
const TypeInfo& Image::static_type() {
    static const TypeInfo info = [] {
        TypeInfo made = make_type_info<Image>("Image");
        for (FieldInfo& field : made.fields) {
            if (field.name != "fill_amount") continue;
            field.load = [plain = field.load](Component& component, const Json& json, FieldLoader& loader) {
                plain(component, json, loader);
                auto& image = static_cast<Image&>(component);
                image.set_fill_amount(image.fill_amount);
            };
        }
        return made;
    }();
    return info;
}

// ---- Picture ----------------------------------------------------------------------------------

const std::string& Picture::picture_name() const {
    static const std::string none;
    return texture ? texture->name : none;
}

void Picture::describe(Fields<Picture>& f) {
    describe_graphic(f);
    f.field("texture", &Picture::texture);
}

SG_COMPONENT(Picture)

// ---- Slider -----------------------------------------------------------------------------------

void Slider::set_value(float v) {
    // a slider set up with its ends swapped still keeps the value between them
    float low = min_value < max_value ? min_value : max_value;
    float high = min_value < max_value ? max_value : min_value;
    value = v < low ? low : (v > high ? high : v);
    if (whole_numbers) value = std::round(value);
}

void Slider::describe(Fields<Slider>& f) {
    f.field("min_value", &Slider::min_value);
    f.field("max_value", &Slider::max_value);
    f.field("value", &Slider::value);
    f.field("whole_numbers", &Slider::whole_numbers);
}

SG_COMPONENT(Slider)

// ---- Button -----------------------------------------------------------------------------------

bool Button::click() {
    if (!interactable) return false;
    // by index: an operation may add a binding to this very button
    for (std::size_t i = 0; i < on_click.size(); ++i) {
        Object* target = on_click[i].target.get();
        if (!target) continue;  // destroyed since the scene was loaded
        SplitOperation parts;
        if (!split_operation(on_click[i].operation, parts)) continue;
        Component* component = component_named(*target, parts.type_name);
        if (!component) continue;
        const OperationInfo* operation = component->type().operation(parts.operation);
        if (!operation) continue;
        if (operation->takes_text()) operation->call_with_text(*component, on_click[i].argument);
        else operation->call(*component);
    }
    return true;
}

void Button::describe(Fields<Button>& f) {
    f.field("interactable", &Button::interactable);
    f.field("on_click", &Button::on_click);
    f.field("normal_color", &Button::normal_color);
    f.field("pressed_color", &Button::pressed_color);
    f.field("disabled_color", &Button::disabled_color);
}

SG_COMPONENT(Button)

}  // namespace sg
