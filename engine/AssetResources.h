#pragma once
// Resources from files under assets/resources: "<path>.template.json" (templates),
// "<path>.material.json" (materials), "<path>.png" (pictures) and "<path>.wav" (sound clips).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace sg {

class World;

class AssetResources final : public Resources {
public:
    explicit AssetResources(std::filesystem::path root);

    // Templates are built into this world (as objects outside the scene).
    void attach(World& world) { world_ = &world; }

    Object* load_template(std::string_view path) override;
    std::shared_ptr<const Resource> load(std::string_view path, ResourceKind kind) override;
    using Resources::load;

    // A scene switch ends every object, templates included; they are built again when asked for.
    void forget_templates() { templates_.clear(); }

    std::filesystem::path template_file(std::string_view path) const;
    std::filesystem::path file_of(std::string_view path, ResourceKind kind) const;
    // Every template path under the root, for the start-up check.
    std::vector<std::string> template_paths() const;
    // Every material path under the root, for the start-up check.
    std::vector<std::string> material_paths() const;
    const std::filesystem::path& root() const { return root_; }

    // Reads a resource file; throws SceneError for a broken one (the start-up check uses this).
    std::shared_ptr<const Resource> read(const std::string& path, ResourceKind kind);

private:
    bool safe_path(std::string_view path) const;

    std::filesystem::path root_;
    World* world_ = nullptr;
    std::map<std::string, Object*, std::less<>> templates_;
    std::map<std::pair<int, std::string>, std::shared_ptr<const Resource>> cache_;  // null: known missing
};

const char* kind_name(ResourceKind kind);

}  // namespace sg
