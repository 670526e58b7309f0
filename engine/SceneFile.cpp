/*
 * Turns JSON scene and template files into objects in a World, and reports mistakes with the file,
 * the object path and the field. Text goes through a parser that tracks where it is, then
 * SceneBuilder works in two passes: first the whole tree of objects and components, then the
 * component fields, so that a field can refer to an object written later in the file. The
 * catalogue gives scene numbers to files, and BackgroundLoad reads and counts one scene over
 * several frames for the loading bar without building it.
 */
#include "engine/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/AssetResources.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace sg {

namespace {

// Builds the document as nlohmann's own parser does, and keeps the path of the value being read,
// so that a number that does not fit ("1e999") is reported with the field that holds it.
class PathTrackingParser {
public:
    explicit PathTrackingParser(Json& root) : dom_(root, /*allow_exceptions=*/false) {}

    bool null() { return value(dom_.null()); }
    bool boolean(bool v) { return value(dom_.boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return value(dom_.number_integer(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(dom_.number_unsigned(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) { return value(dom_.number_float(v, text)); }
    bool string(Json::string_t& v) { return value(dom_.string(v)); }
    bool binary(Json::binary_t& v) { return value(dom_.binary(v)); }
    bool start_object(std::size_t n) {
        frames_.push_back({false, 0, {}});
        return dom_.start_object(n);
    }
    bool key(Json::string_t& k) {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        // The frame goes before value() runs, so that the finished object counts as one element of
        // the array around it.
        frames_.pop_back();
        return value(dom_.end_object());
    }
    bool start_array(std::size_t n) {
        frames_.push_back({true, 0, {}});
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return value(dom_.end_array());
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        position_ = position;
        token_ = token;
        error_ = error.what();
        // 406 is the library's error id for a number out of range; problem() words that case
        // itself.
        overflow_ = error.id == 406;
        where_ = path();
        // False makes sax_parse stop; the failure is then read through failed().
        return false;
    }

    bool failed() const { return !error_.empty(); }
    // "line 3: the number 1e999 at \"objects[0].position[1]\" is too large for a number"
    std::string problem(const std::string& text) const {
        const std::size_t end = std::min(position_, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
        const std::string at = where_.empty() ? std::string() : " at \"" + where_ + "\"";
        if (overflow_)
            return "line " + std::to_string(line) + ": the number " + token_ + at + " is too large to be read";
        return "not valid JSON: " + error_ + at;
    }

private:
    // One open object or array: index counts the finished elements of an array, key is the last
    // key read of an object.
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
    };
    // Called once a value is complete. In an array it moves the index on, so while a value is
    // being read the index is its own; a number that does not fit does not get here, and its index
    // stands for the error path.
    bool value(bool ok) {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return ok;
    }
    // Joins the open frames from the outside in: an object at key objects, an array at 0, an
    // object at key position and an array at 1 give objects[0].position[1]. A frame whose key is
    // not read yet adds nothing.
    std::string path() const {
        std::string text;
        for (const Frame& frame : frames_) {
            if (frame.array) text += "[" + std::to_string(frame.index) + "]";
            else if (!frame.key.empty()) text += (text.empty() ? "" : ".") + frame.key;
        }
        return text;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    std::size_t position_ = 0;
    std::string token_, error_, where_;
    bool overflow_ = false;
};

}  // namespace

// Failures come in two ways, both turned into SceneError with the label in front: those the parser
// records, and exceptions the library throws itself.
Json parse_json_text(const std::string& text, const std::string& label) {
    Json document;
    PathTrackingParser parser(document);
    try {
        Json::sax_parse(text, &parser);
    } catch (const Json::exception& error) {
        throw SceneError(label + ": not valid JSON: " + error.what());
    }
    if (parser.failed()) throw SceneError(label + ": " + parser.problem(text));
    return document;
}

// An empty file is not a failed read; it goes on as empty text, which is refused as JSON.
Json read_json_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file.string() + ": cannot be read (missing or not permitted)");
    std::stringstream text;
    text << in.rdbuf();
    return parse_json_text(text.str(), file.string());
}

// ---- Building -------------------------------------------------------------------------------

class SceneBuilder final : public FieldLoader {
public:
    SceneBuilder(World& world, std::string label, bool in_scene) : world_(world), label_(std::move(label)), in_scene_(in_scene) {}

    // Checks an entry, makes its object and recurses into the children. A root has an empty
    // parent_path, so its path is its bare name. Component fields are only noted for load_fields.
    Object* build_object(const Json& json, Object* parent, const std::string& parent_path) {
        if (!json.is_object()) fail(parent_path, "an object entry must be a JSON object, found " + describe_json_type(json));
        auto name_it = json.find("name");
        if (name_it == json.end() || !name_it->is_string() || name_it->get<std::string>().empty())
            fail(parent_path, "an object without a \"name\"" + (parent_path.empty() ? std::string() : " under it"));
        std::string name = name_it->get<std::string>();
        // The slash separates names in paths, so a name with one could not be found again.
        if (name.find('/') != std::string::npos) fail(parent_path, "object name \"" + name + "\" contains a '/'");
        std::string path = parent_path.empty() ? name : parent_path + "/" + name;

        // A misspelt key such as "postion" stops the build here instead of being left out quietly.
        for (const auto& [key, value] : json.items())
            if (key != "name" && key != "tag" && key != "active" && key != "position" && key != "rotation" &&
                key != "scale" && key != "components" && key != "children")
                fail(path, "unknown key \"" + key + "\" (known: name, tag, active, position, rotation, scale, components, children)");

        Object* object = world_.new_object(name, parent, in_scene_);
        // The first object built is the outermost one of a template, and template references start
        // from it.
        if (!root_) root_ = object;
        if (auto it = json.find("tag"); it != json.end()) {
            if (!it->is_string()) fail(path, "\"tag\" must be a text");
            object->set_tag(it->get<std::string>());
        }
        if (auto it = json.find("active"); it != json.end()) {
            if (!it->is_boolean()) fail(path, "\"active\" must be true or false");
            object->set_active(it->get<bool>());
        }
        // Defaults for keys that are left out: read_vec3 does not touch its target when the key is
        // missing.
        vec3 position{0}, rotation{0}, scale{1};
        read_vec3(json, "position", position, path);
        read_vec3(json, "rotation", rotation, path);
        read_vec3(json, "scale", scale, path);
        object->set_local_position(position);
        object->set_local_rotation(euler(rotation));
        object->set_local_scale(scale);

        if (auto it = json.find("components"); it != json.end()) {
            if (!it->is_array()) fail(path, "\"components\" must be an array");
            for (const Json& entry : *it) {
                if (!entry.is_object() || entry.size() != 1)
                    fail(path, "each component must be written {\"TypeName\": {fields}}, found " + entry.dump());
                const std::string& type_name = entry.begin().key();
                const TypeInfo* type = world_.registry().find(type_name);
                if (!type) fail(path, "unknown component \"" + type_name + "\"");
                if (!entry.begin().value().is_object())
                    fail(path, "component " + type_name + ": its fields must be a JSON object");
                Component& component = world_.add_component(*object, type->create(), *type);
                // Points into the document, which must stay alive and unchanged until load_fields
                // has run.
                pending_fields_.push_back({&component, &entry.begin().value(), path});
            }
        }
        if (auto it = json.find("children"); it != json.end()) {
            if (!it->is_array()) fail(path, "\"children\" must be an array");
            for (const Json& child : *it) build_object(child, object, path);
        }
        return object;
    }

    void load_fields() {
        for (const PendingFields& pending : pending_fields_) {
            const TypeInfo& type = pending.component->type();
            for (const auto& [key, value] : pending.fields->items()) {
                const FieldInfo* field = type.field(key);
                if (!field) {
                    std::string known;
                    for (const FieldInfo& f : type.fields) known += (known.empty() ? "" : ", ") + f.name;
                    fail(pending.path, "component " + type.name + ": unknown field \"" + key + "\"" +
                                           (known.empty() ? " (it has no fields)" : " (known: " + known + ")"));
                }
                try {
                    field->load(*pending.component, value, *this);
                } catch (const FieldError& error) {
                    // A FieldError tells what is wrong but not where; the object path, type and
                    // field are added here.
                    fail(pending.path, "component " + type.name + ": field \"" + key + "\": " + error.what());
                }
            }
        }
    }

    // FieldLoader
    Object* object(const std::string& path) override {
        // Scenes leave the path to the world; in a template it starts below the root: for Barrel
        // under the root Tower it is "Barrel", not "Tower/Barrel".
        Object* found = nullptr;
        if (in_scene_) {
            found = world_.find_any(path);
        } else if (path.empty() || path == ".") {
            found = root_;
        } else {
            found = root_->find_child(path);
        }
        if (!found)
            throw FieldError("no object \"" + path + "\"" + (in_scene_ ? " in this scene" : " in this template"));
        return found;
    }
    Object* template_resource(const std::string& path) override {
        Object* found = world_.asset_resources().load_template(path);
        if (!found) throw FieldError("no template resource \"" + path + "\" (" + world_.asset_resources().template_file(path).string() + ")");
        return found;
    }
    std::shared_ptr<const Resource> resource(const std::string& path, ResourceKind kind) override {
        auto found = world_.asset_resources().load(path, kind);
        if (!found) throw FieldError("no " + std::string(kind_name(kind)) + " resource \"" + path + "\"");
        return found;
    }

    Object* root() const { return root_; }

    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw SceneError(label_ + ": " + (path.empty() ? std::string() : "object \"" + path + "\": ") + what);
    }

private:
    void read_vec3(const Json& json, const char* key, vec3& out, const std::string& path) const {
        auto it = json.find(key);
        if (it == json.end()) return;
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
            fail(path, "\"" + std::string(key) + "\" must be an array of 3 numbers, found " + it->dump());
        out = vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        // A number such as 1e39 fits the parser's double but becomes infinite as a float, so it is
        // caught here rather than in the parser.
        if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
            fail(path, "\"" + std::string(key) + "\" holds a number too large, found " + it->dump());
    }
    struct PendingFields {
        Component* component;
        const Json* fields;
        std::string path;
    };
    World& world_;
    std::string label_;
    bool in_scene_;
    Object* root_ = nullptr;
    std::vector<PendingFields> pending_fields_;
};

// With validate_only the scene is built and its fields loaded, which brings out its errors, but
// begin_scene is not called. The label is used in error messages alone.
void build_scene(World& world, const Json& document, const std::string& label, int number, bool validate_only) {
    SceneBuilder builder(world, label, true);
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        builder.fail("", "a scene file is a JSON object with an \"objects\" array");
    for (const auto& [key, value] : document.items())
        if (key != "objects") builder.fail("", "unknown key \"" + key + "\" (a scene file has only \"objects\")");
    world.set_building(true);
    try {
        for (const Json& object : document["objects"]) builder.build_object(object, nullptr, "");
        builder.load_fields();
    } catch (...) {
        // The world must leave building mode on failure too, before the error goes on to the
        // caller.
        world.set_building(false);
        throw;
    }
    world.set_building(false);
    // Started only once the fields are loaded and building mode is off.
    if (!validate_only) world.begin_scene(number);
}

// Builds one object outside the scene and returns it; no scene is begun. The size test refuses
// further keys beside "object".
Object* build_template(World& world, const Json& document, const std::string& label) {
    SceneBuilder builder(world, label, false);
    if (!document.is_object() || document.size() != 1 || !document.contains("object"))
        builder.fail("", "a template file is a JSON object with one \"object\"");
    world.set_building(true);
    try {
        builder.build_object(document["object"], nullptr, "");
        builder.load_fields();
    } catch (...) {
        world.set_building(false);
        throw;
    }
    world.set_building(false);
    return builder.root();
}

// ---- Catalogue and background loads --------------------------------------------------------

namespace {

// A relative path of plain names: the index may sort scenes into subfolders, never point past the
// assets folder.
bool inside_folder(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    // act/one.json passes, ../one.json does not; a trailing slash leaves an empty last part and is
    // refused too.
    for (const auto& part : std::filesystem::path(name))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

}  // namespace

SceneCatalogue::SceneCatalogue(const std::filesystem::path& scenes_dir) : dir_(scenes_dir) {
    std::filesystem::path index = scenes_dir / "index.json";
    Json document = read_json_file(index);
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array())
        throw SceneError(index.string() + ": expected {\"scenes\": [\"file.json\", ...]}");
    // The place in the list is the scene's number, counted from 0, so reordering the index
    // renumbers the scenes.
    for (const Json& entry : document["scenes"]) {
        if (!entry.is_string()) throw SceneError(index.string() + ": every scene entry must be a file name");
        const std::string name = entry.get<std::string>();
        if (!inside_folder(name))
            throw SceneError(index.string() + ": scene entry \"" + name +
                             "\" must name a file inside the scenes folder (no \"..\", no absolute path)");
        files_.push_back(name);
    }
}

std::filesystem::path SceneCatalogue::file_of(int number) const {
    // Checked before the cast, which would turn a negative number into a huge index.
    if (!has(number))
        throw SceneError("there is no scene number " + std::to_string(number) + " (the game has " + std::to_string(count()) + ")");
    return dir_ / files_[static_cast<std::size_t>(number)];
}

BackgroundLoad::BackgroundLoad(const SceneCatalogue& scenes, int number)
    : file_(scenes.file_of(number)), label_(file_.string()), number_(number) {}

// Reading ends at 0.1 and counting off the objects fills the span up to 0.9: with 100 objects, 25
// taken off give 0.1 + 0.8 * 25 / 100 = 0.3. The last tenth waits for done_, and a scene with no
// objects avoids the division by zero.
float BackgroundLoad::progress() const {
    if (done_) return 1.0f;
    if (ready_) return 0.9f;
    switch (stage_) {
        case 0: return 0.0f;
        case 1: return 0.1f;
        default:
            return total_ == 0 ? 0.9f
                               : 0.1f + 0.8f * static_cast<float>(total_ - pending_.size()) / static_cast<float>(total_);
    }
}

// Does one step per call: read, count, take off a slice, or set ready_. A file of 60 objects takes
// 6 calls: one to read, one to count, three for slices of 25, 25 and 10, and one to become ready.
// Calls after that do nothing.
void BackgroundLoad::advance() {
    // The files were checked at start-up, so this only spreads the reading over frames and keeps
    // the loading bar honest about how far it is.
    constexpr std::size_t kObjectsPerFrame = 25;
    if (ready_ || done_) return;
    if (stage_ == 0) {
        document_ = read_json_file(file_);
        stage_ = 1;
        return;
    }
    if (stage_ == 1) {
        // every object of the file, counted before any is taken, so the bar only moves forward
        std::vector<const Json*> walk;
        if (document_.contains("objects"))
            for (const Json& object : document_["objects"]) walk.push_back(&object);
        while (!walk.empty()) {
            const Json* object = walk.back();
            walk.pop_back();
            // Points into document_, which must not change while pending_ is in use.
            pending_.push_back(object);
            if (auto it = object->find("children"); it != object->end() && it->is_array())
                for (const Json& child : *it) walk.push_back(&child);
        }
        total_ = pending_.size();
        stage_ = 2;
        return;
    }
    // the frame after the last slice: a full bar has been on screen for one frame before the switch,
    // which otherwise would come at the end of the very frame that reached it
    if (pending_.empty()) {
        ready_ = true;
        return;
    }
    // Taking an entry off just moves the count that progress() reads.
    for (std::size_t i = 0; i < kObjectsPerFrame && !pending_.empty(); ++i) pending_.pop_back();
}

}  // namespace sg
