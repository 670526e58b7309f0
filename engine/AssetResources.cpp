/*
 * Finds resources by path and kind, reads or builds them, and remembers the result. Both loaders
 * ask their cache first, then check the path, then go to the disk, and they keep a failed attempt
 * as null so that it is not repeated. Pictures and sounds are not decoded here: only a size or a
 * playing time is taken from their headers. A broken file raises SceneError, which the loaders
 * turn into a log line while read passes it on to its caller. Templates also need the world given
 * to attach.
 */
#include "engine/AssetResources.h"

#include <fstream>

#include "engine/SceneFile.h"
#include "engine/World.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/sound.h"

namespace sg {

namespace {

// PNG order, highest byte first: 00 00 01 00 gives 256. Each byte is widened before its shift,
// since 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t big_endian32(const unsigned char* bytes) {
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
}
// WAV order, lowest byte first: 00 01 00 00 gives 256.
std::uint32_t little_endian32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
}

// Width and height from a PNG's header, without decoding it (headless runs draw nothing).
bool png_size(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20.
    // A shorter file fails the read.
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) return false;
    width = static_cast<int>(big_endian32(header + 16));
    height = static_cast<int>(big_endian32(header + 20));
    return true;
}

// The playing time of a PCM WAV file, from its chunks.
bool wav_length(const std::filesystem::path& file, float& seconds) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::string(riff, riff + 4) != "RIFF" ||
        std::string(riff + 8, riff + 12) != "WAVE")
        return false;
    // Stays 0 until a "fmt " chunk has been read, which is how the "data" branch knows whether the
    // format came first.
    std::uint32_t byte_rate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        std::uint32_t size = little_endian32(chunk + 4);
        std::string id(chunk, chunk + 4);
        if (id == "fmt ") {
            unsigned char format[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(format), 16)) return false;
            // Bytes per second sit at offset 8 of the format, after the format tag, the channel
            // count and the sample rate.
            byte_rate = little_endian32(format + 8);
            // Skips what is left of the chunk, plus the pad byte that follows an odd size: 16
            // skips nothing, 18 skips 2.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            if (byte_rate == 0) return false;
            // 352800 bytes at 176400 bytes per second (44.1 kHz, stereo, 16 bit) give 2 seconds.
            // The samples themselves are not read.
            seconds = static_cast<float>(size) / static_cast<float>(byte_rate);
            return true;
        } else {
            // Other chunks are stepped over with their padding: one of 27 bytes moves the file on
            // by 28.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return false;
}

const char* extension(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::material: return ".material.json";
        case ResourceKind::texture: return ".png";
        case ResourceKind::clip: return ".wav";
    }
    return "";
}

// "enemies/Bat" gives "Bat"; a path without a slash comes back whole.
std::string last_part(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Lists resource paths in the form the loaders take: relative to the root, with forward slashes
// and without the suffix. A missing folder gives an empty list, not an error.
std::vector<std::string> paths_with_suffix(const std::filesystem::path& root, const std::string& suffix) {
    std::vector<std::string> out;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error); !error && it != std::filesystem::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::string relative = std::filesystem::relative(it->path(), root).generic_string();
        if (relative.size() > suffix.size() && relative.ends_with(suffix))
            out.push_back(relative.substr(0, relative.size() - suffix.size()));
    }
    // Directory order is unspecified; sorting makes the order of the results the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

const char* kind_name(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::material: return "material";
        case ResourceKind::texture: return "picture";
        case ResourceKind::clip: return "sound clip";
    }
    return "resource";
}

AssetResources::AssetResources(std::filesystem::path root) : root_(std::move(root)) {}

// Resource paths come from scene data and the game's own codes (an item code read back from the
// save); none may leave the resources folder.
bool AssetResources::safe_path(std::string_view path) const {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes the end of the path, so that a trailing slash leaves one more, empty part
    // to refuse: "a/" fails just as "a//b" does.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Only joins strings: the path is not checked and the file need not exist. load_template calls
// safe_path before it comes here.
std::filesystem::path AssetResources::template_file(std::string_view path) const {
    return root_ / (std::string(path) + ".template.json");
}

std::filesystem::path AssetResources::file_of(std::string_view path, ResourceKind kind) const {
    return root_ / (std::string(path) + extension(kind));
}

std::vector<std::string> AssetResources::template_paths() const { return paths_with_suffix(root_, ".template.json"); }
std::vector<std::string> AssetResources::material_paths() const { return paths_with_suffix(root_, ".material.json"); }

// The returned object belongs to the attached world, and the cache holds a bare pointer to it.
// forget_templates must therefore run when that world's objects end, or a later call would return
// a dead object.
Object* AssetResources::load_template(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    // This refusal is not cached, so a template asked for before attach can still be built
    // afterwards.
    if (!world_ || !safe_path(path)) return nullptr;
    std::filesystem::path file = template_file(path);
    std::error_code error;
    Object* built = nullptr;
    if (std::filesystem::is_regular_file(file, error)) {
        try {
            built = build_template(*world_, read_json_file(file), file.string());
        } catch (const SceneError& failure) {
            // every template was checked at start-up; a file changed since is reported, not fatal
            if (world_->services().log) world_->log().line(failure.what());
            built = nullptr;
        }
    }
    // Null is stored as well: a missing or broken template is tried and reported once, until
    // forget_templates.
    templates_.emplace(std::string(path), built);
    return built;
}

std::shared_ptr<const Resource> AssetResources::load(std::string_view path, ResourceKind kind) {
    // The kind is part of the key, since one path may name a picture, a material and a sound at
    // once.
    auto key = std::make_pair(static_cast<int>(kind), std::string(path));
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::shared_ptr<const Resource> loaded;
    try {
        if (safe_path(path)) loaded = read(key.second, kind);
    } catch (const SceneError& failure) {
        // a broken picture or sound shows nothing and plays nothing; the game goes on
        if (world_ && world_->services().log) world_->log().line(failure.what());
    }
    // A null result is kept for the life of this object, as forget_templates leaves this cache
    // alone. A file added later under a path that already failed is not noticed.
    cache_.emplace(std::move(key), loaded);
    return loaded;
}

// Goes to the disk on each call and does not store its own result; load does that. Null means
// there is no such file, while a file that is there but broken throws.
std::shared_ptr<const Resource> AssetResources::read(const std::string& path, ResourceKind kind) {
    std::filesystem::path file = file_of(path, kind);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    switch (kind) {
        case ResourceKind::texture: {
            auto texture = std::make_shared<Texture>();
            texture->path = path;
            texture->name = last_part(path);
            texture->file = file.string();
            if (!png_size(file, texture->width, texture->height))
                throw SceneError(file.string() + ": not a PNG picture");
            return texture;
        }
        case ResourceKind::clip: {
            auto clip = std::make_shared<AudioClip>();
            clip->path = path;
            clip->name = last_part(path);
            clip->file = file.string();
            if (!wav_length(file, clip->length)) throw SceneError(file.string() + ": not a PCM WAV sound");
            return clip;
        }
        case ResourceKind::material: {
            Json json = read_json_file(file);
            auto material = std::make_shared<Material>();
            material->path = path;
            material->name = last_part(path);
            // Does not return: the lines after each check rely on the throw, and the half-filled
            // material is dropped with it.
            auto fail = [&](const std::string& what) -> void { throw SceneError(file.string() + ": " + what); };
            if (!json.is_object()) fail("a material is a JSON object");
            // No key is required, so an empty object gives a material with its default values.
            for (const auto& [key, value] : json.items()) {
                if (key == "color") {
                    if (!value.is_array() || value.size() != 4) fail("\"color\" must be [r, g, b, a]");
                    for (int i = 0; i < 4; ++i) {
                        if (!value[static_cast<std::size_t>(i)].is_number()) fail("\"color\" must be [r, g, b, a]");
                        material->color[i] = value[static_cast<std::size_t>(i)].get<float>();
                    }
                } else if (key == "texture") {
                    if (!value.is_string()) fail("\"texture\" must be a picture path");
                    // Goes through load, so that materials naming the same picture share one
                    // Texture. The cast holds because the cache key includes the kind, and read
                    // returns a Texture for that kind.
                    material->texture = std::static_pointer_cast<const Texture>(load(value.get<std::string>(), ResourceKind::texture));
                    // Missing and broken pictures both arrive here as null, and either one fails
                    // the whole material.
                    if (!material->texture) fail("no picture \"" + value.get<std::string>() + "\"");
                } else if (key == "unlit" || key == "transparent") {
                    if (!value.is_boolean()) fail("\"" + key + "\" must be true or false");
                    (key == "unlit" ? material->unlit : material->transparent) = value.get<bool>();
                } else {
                    fail("unknown key \"" + key + "\" (known: color, texture, unlit, transparent)");
                }
            }
            return material;
        }
    }
    return nullptr;
}

}  // namespace sg
