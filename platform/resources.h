#pragma once
// Resources loaded by path from the game's assets: templates to spawn copies of, materials,
// pictures (textures) and sound clips. A path names a file under assets/resources without its
// extension; the kind decides the extension (see engine/docs/ENGINE.md, "Resources").
#include <memory>
#include <string>
#include <string_view>

namespace sg {

class Object;

enum class ResourceKind { material, texture, clip };

struct Resource {
    virtual ~Resource() = default;
    std::string path;  // as asked for, e.g. "ITEM/ad"
    std::string name;  // the last part of the path, e.g. "ad": a picture's own name is its item code
};

class Resources {
public:
    virtual ~Resources() = default;
    // A template object (not in the scene: it never runs and is never found), or null if none.
    virtual Object* load_template(std::string_view path) = 0;
    // A shared resource, or null if there is none of that kind at that path.
    virtual std::shared_ptr<const Resource> load(std::string_view path, ResourceKind kind) = 0;

    template <class T>
    std::shared_ptr<const T> load(std::string_view path) {
        return std::static_pointer_cast<const T>(load(path, T::kind));
    }
};

}  // namespace sg
