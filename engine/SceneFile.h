#pragma once
// Scene files and template files (the format is in engine/docs/ENGINE.md, "Scene files").
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/scene_loading.h"

namespace sg {

class World;

// A broken scene or template file; the message names the file, the object path and the field.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads and parses a JSON file; throws SceneError naming the file and the place of a syntax error,
// or the field of a number too large to read.
Json read_json_file(const std::filesystem::path& file);
// The same for text already read; `label` names it in messages.
Json parse_json_text(const std::string& text, const std::string& label);

// Builds the objects of a scene file into an empty world and, unless `validate_only`, starts the
// scene (creation calls). Throws SceneError.
void build_scene(World& world, const Json& document, const std::string& label, int number, bool validate_only = false);
// Builds a template file's object tree, outside the scene. Throws SceneError.
Object* build_template(World& world, const Json& document, const std::string& label);

// The numbered scenes, from assets/scenes/index.json.
class SceneCatalogue {
public:
    // Throws SceneError when the index is missing or broken.
    explicit SceneCatalogue(const std::filesystem::path& scenes_dir);
    int count() const { return static_cast<int>(files_.size()); }
    bool has(int number) const { return number >= 0 && number < count(); }
    // Throws SceneError for a number outside the catalogue.
    std::filesystem::path file_of(int number) const;

private:
    std::filesystem::path dir_;
    std::vector<std::string> files_;
};

// A scene prepared over several frames (read, parsed, checked a slice of objects per frame) and
// switched in at the end of the frame in which it is ready.
class BackgroundLoad final : public SceneLoad {
public:
    BackgroundLoad(const SceneCatalogue& scenes, int number);
    float progress() const override;
    bool done() const override { return done_; }

    void advance();  // one frame's share of the work
    bool ready() const { return ready_; }
    void finish() { done_ = true; }
    int number() const { return number_; }
    const Json& document() const { return document_; }
    const std::string& label() const { return label_; }

private:
    std::filesystem::path file_;
    std::string label_;
    int number_;
    int stage_ = 0;
    Json document_;
    std::vector<const Json*> pending_;  // objects still to check
    std::size_t total_ = 0;
    bool ready_ = false;
    bool done_ = false;
};

}  // namespace sg
