// Reading the game's models: every committed model loads as whole triangles in the game's axes, and
// a file that is missing or broken in any of the ways a glTF binary can be is an error that names
// the file, never a crash or a read past the data.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "render/GltfModel.h"

namespace sg::render {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = SPIREGUARD_ASSET_DIR;

// A glTF binary: the 12-byte header, the JSON chunk (padded with spaces), the buffer chunk.
std::string glb(const std::string& json, const std::vector<unsigned char>& buffer) {
    std::string text = json;
    while (text.size() % 4) text += ' ';
    std::vector<unsigned char> bin = buffer;
    while (bin.size() % 4) bin.push_back(0);
    std::string out;
    auto u32 = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const auto total = static_cast<std::uint32_t>(12 + 8 + text.size() + (bin.empty() ? 0 : 8 + bin.size()));
    out += "glTF";
    u32(2);
    u32(total);
    u32(static_cast<std::uint32_t>(text.size()));
    out += "JSON";
    out += text;
    if (!bin.empty()) {
        u32(static_cast<std::uint32_t>(bin.size()));
        out += std::string("BIN\0", 4);
        out.append(reinterpret_cast<const char*>(bin.data()), bin.size());
    }
    return out;
}

// One triangle, (0,0,0) (1,0,0) (0,0,1), its positions as floats and its indices as shorts.
std::vector<unsigned char> triangle_buffer() {
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::uint16_t indices[3] = {0, 1, 2};
    std::vector<unsigned char> out(sizeof positions + sizeof indices);
    std::memcpy(out.data(), positions, sizeof positions);
    std::memcpy(out.data() + sizeof positions, indices, sizeof indices);
    return out;
}

// The triangle's file with parts of its JSON replaced, to break one thing at a time.
std::string triangle_json(const std::string& position_count = "3", const std::string& index_view = "1",
                          const std::string& mode = "4", const std::string& index_count = "3",
                          const std::string& node = R"({"mesh": 0})") {
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [)" + node + R"(],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "mode": )" + mode + R"(}]}],
        "buffers": [{"byteLength": 44}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": )" + position_count + R"(, "type": "VEC3", "min": [0, 0, 0], "max": [1, 0, 1]},
            {"bufferView": )" + index_view + R"(, "componentType": 5123, "count": )" + index_count + R"(, "type": "SCALAR"}]})";
}

struct GltfModelFiles : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("spireguard-models-" + std::to_string(::getpid()));
    GltfModelFiles() { fs::create_directories(folder); }
    ~GltfModelFiles() override { fs::remove_all(folder); }
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

TEST_F(GltfModelFiles, ATriangleComesInWithZTurnedToTheGamesAxesAndItsFrontKept) {
    const ModelLoad load = load_model(write("one.glb", glb(triangle_json(), triangle_buffer())));
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.data.vertices.size(), 3u);
    EXPECT_EQ(load.data.vertices[2].position, vec3(0, 0, -1));  // glTF's +z is the game's -z
    EXPECT_EQ(load.data.vertices[0].color, vec4(1));             // white where the file has no colours
    // the winding turns with the mirror, so the front faces the same way in the game
    EXPECT_EQ(load.data.indices, (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_GT(load.data.radius, 0.5f);
}

TEST_F(GltfModelFiles, AMissingOrBrokenFileIsAnErrorNamingIt) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        const char* says;
    };
    std::vector<unsigned char> short_buffer = triangle_buffer();
    short_buffer.resize(20);
    const std::vector<Case> cases = {
        {"no file", "", "no such model file"},
        {"not a glTF binary", "hello, this is text", "not a readable glTF binary"},
        {"cut short", glb(triangle_json(), triangle_buffer()).substr(0, 40), "not a readable glTF binary"},
        {"positions past the buffer", glb(triangle_json("300"), triangle_buffer()), ""},
        {"indices with no view", glb(triangle_json("3", "7"), triangle_buffer()), ""},
        {"lines, not triangles", glb(triangle_json("3", "1", "1"), triangle_buffer()), "not triangles"},
        {"an index naming no vertex", glb(triangle_json("2"), triangle_buffer()), ""},
        {"half a triangle", glb(triangle_json("3", "1", "4", "2"), triangle_buffer()), "whole triangles"},
        {"a buffer shorter than it says", glb(triangle_json(), short_buffer), ""},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / "broken.glb";
        fs::remove(file);
        if (!c.bytes.empty()) write("broken.glb", c.bytes);
        const ModelLoad load = load_model(file);
        EXPECT_FALSE(load.ok()) << c.what;
        EXPECT_NE(load.error.find(file.string()), std::string::npos) << c.what << ": " << load.error;
        EXPECT_NE(load.error.find(c.says), std::string::npos) << c.what << ": " << load.error;
        EXPECT_TRUE(load.data.vertices.empty() && load.data.indices.empty()) << c.what;
    }
}

// A model's node may name its far level and its shadow caster. The model loads whatever becomes of
// them; one that is missing, broken, outside the models folder or named with something other than a
// name is left out with a warning naming what is wrong, and the model stands in for it.
TEST_F(GltfModelFiles, AFarLevelOrAShadowCasterLoadsBesideItsModelOrIsLeftOutWithAWarning) {
    const fs::path models = folder / "models";
    fs::create_directories(models);
    struct Level {
        const char* key;
        std::optional<ModelData> ModelLevels::*loaded;
    };
    const auto naming = [](const char* key, const std::string& level) {
        return glb(triangle_json("3", "1", "4", "3", std::string(R"({"mesh": 0, "extras": {")") + key + R"(": )" + level + "}}"),
                   triangle_buffer());
    };
    struct Case {
        const char* what;
        std::string level;  // as it stands in the near file's JSON
        std::string bytes;  // the level's file models/level.glb; empty: none
        const char* warns;  // "" when the level loads
    };
    const std::vector<Case> cases = {
        {"one that loads", R"("level")", glb(triangle_json(), triangle_buffer()), ""},
        {"a missing one", R"("level")", "", "no such model file"},
        {"a broken one", R"("level")", "glTF, but not really", "not a readable glTF binary"},
        {"one with no triangles", R"("level")", glb(triangle_json("3", "1", "1"), triangle_buffer()), "not triangles"},
        {"one outside the folder", R"("../level")", glb(triangle_json(), triangle_buffer()), "not a path inside"},
        {"one that is a number", "7", glb(triangle_json(), triangle_buffer()), "not a model's name"},
        {"an empty name", R"("")", glb(triangle_json(), triangle_buffer()), "not a model's name"},
    };
    for (const Level& level : {Level{"far_level", &ModelLevels::far}, Level{"shadow_level", &ModelLevels::shadow}}) {
        const bool far = level.loaded == &ModelLevels::far;
        for (const Case& c : cases) {
            const std::string what = std::string(level.key) + ", " + c.what;
            fs::remove(models / "level.glb");
            if (!c.bytes.empty()) std::ofstream(models / "level.glb", std::ios::binary) << c.bytes;
            std::ofstream(models / "near.glb", std::ios::binary) << naming(level.key, c.level);
            const ModelLevels levels = load_model_levels(folder, "near");
            ASSERT_TRUE(levels.near.ok()) << what << ": " << levels.near.error;
            EXPECT_EQ(levels.near.data.indices.size(), 3u) << what;
            EXPECT_FALSE((levels.*(far ? &ModelLevels::shadow : &ModelLevels::far)).has_value()) << what << ": the other level";
            if (*c.warns == '\0') {
                EXPECT_TRUE((levels.*level.loaded).has_value()) << what;
                EXPECT_EQ(levels.warning, "") << what;
                continue;
            }
            EXPECT_FALSE((levels.*level.loaded).has_value()) << what;
            EXPECT_NE(levels.warning.find(c.warns), std::string::npos) << what << ": " << levels.warning;
            // the warning names the model and says what stands in for the level
            EXPECT_NE(levels.warning.find((models / "near.glb").string()), std::string::npos) << what << ": " << levels.warning;
            EXPECT_NE(levels.warning.find(far ? "full detail" : "its own shadow"), std::string::npos) << what << ": " << levels.warning;
        }
    }
    // both named and both broken: one warning for each
    std::ofstream(models / "near.glb", std::ios::binary)
        << glb(triangle_json("3", "1", "4", "3", R"({"mesh": 0, "extras": {"far_level": "gone", "shadow_level": 7}})"), triangle_buffer());
    const ModelLevels both = load_model_levels(folder, "near");
    EXPECT_TRUE(both.near.ok() && !both.far && !both.shadow);
    EXPECT_NE(both.warning.find("no such model file"), std::string::npos) << both.warning;
    EXPECT_NE(both.warning.find("shadow_level is not a model's name"), std::string::npos) << both.warning;
    // a model that names none has none, quietly; one that does not load is an error as before
    std::ofstream(models / "near.glb", std::ios::binary) << glb(triangle_json(), triangle_buffer());
    const ModelLevels plain = load_model_levels(folder, "near");
    EXPECT_TRUE(plain.near.ok() && !plain.far && !plain.shadow && plain.warning.empty());
    EXPECT_FALSE(load_model_levels(folder, "nothing_here").near.ok());
    EXPECT_FALSE(load_model_levels(folder, "../near").near.ok());
}

TEST(GltfModelNames, ANameStaysInsideTheModelsFolder) {
    EXPECT_EQ(model_file("/a", "towers/normal_top"), fs::path("/a/models/towers/normal_top.glb"));
    for (const char* name : {"", "/etc/passwd", "../secret", "towers/../../x", "towers//top", "a\\b", "./x"})
        EXPECT_TRUE(model_file("/a", name).empty()) << name;
}

// Every model the scene scripts name is committed, loads, and stands on its own ground: the enemies
// and towers rise from y = 0 rather than hang under it.
TEST(GltfModelAssets, EveryCommittedModelLoadsAsTriangles) {
    std::size_t seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "models")) {
        if (entry.path().extension() != ".glb") continue;
        ++seen;
        const ModelLoad load = load_model(entry.path());
        ASSERT_TRUE(load.ok()) << load.error;
        EXPECT_EQ(load.data.indices.size() % 3, 0u) << entry.path();
        // every part of a model is painted one colour: a triangle whose corners differ took its
        // colours from another part (but the thunder bolt's, which blend white into blue across it)
        const bool blended = entry.path().filename() == "thunder_bolt.glb";
        for (std::size_t i = 0; !blended && i < load.data.indices.size(); i += 3) {
            const vec4 first = load.data.vertices[load.data.indices[i]].color;
            if (load.data.vertices[load.data.indices[i + 1]].color != first ||
                load.data.vertices[load.data.indices[i + 2]].color != first) {
                ADD_FAILURE() << entry.path() << ": triangle " << i / 3 << " has corners of different colours";
                break;
            }
        }
        const std::string name = entry.path().filename().string();
        if (name.rfind("enemy_", 0) == 0 || name.find("_base_") != std::string::npos) {
            float lowest = 1e9f;
            for (const ModelVertex& v : load.data.vertices) lowest = std::min(lowest, v.position.y);
            EXPECT_NEAR(lowest, 0.0f, 0.15f) << entry.path();
        }
    }
    EXPECT_GT(seen, 0u);
    // a far level and a shadow caster are lighter copies of their own model: the same place and
    // size, fewer triangles (a caster fewer than the far level)
    std::size_t with_far = 0, with_caster = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "models")) {
        if (entry.path().extension() != ".glb") continue;
        const fs::path relative = fs::relative(entry.path(), kAssets / "models");
        const ModelLevels levels = load_model_levels(kAssets, (relative.parent_path() / relative.stem()).generic_string());
        ASSERT_TRUE(levels.near.ok()) << levels.near.error;
        EXPECT_EQ(levels.warning, "") << entry.path();
        const ModelData& near = levels.near.data;
        // `off`: how far its bounds may lie from the model's, over the model's radius (a caster's
        // coarse stones hold a lumpy rock a little off its middle)
        const auto expect_lighter_copy = [&](const ModelData& level, std::size_t below, float off, const char* what) {
            EXPECT_LT(level.indices.size(), below) << entry.path() << ": " << what;
            EXPECT_LT(glm::distance(level.centre, near.centre), off * near.radius) << entry.path() << ": " << what;
            EXPECT_NEAR(level.radius, near.radius, off * near.radius) << entry.path() << ": " << what;
        };
        if (levels.far) {
            ++with_far;
            expect_lighter_copy(*levels.far, near.indices.size(), 0.1f, "far level");
        }
        if (levels.shadow) {
            ++with_caster;
            expect_lighter_copy(*levels.shadow, (levels.far ? *levels.far : near).indices.size(), 0.2f, "shadow caster");
        }
    }
    EXPECT_GT(with_far, 0u);
    EXPECT_GT(with_caster, 0u);
    for (int kind = 0; kind < 23; ++kind)
        EXPECT_TRUE(fs::exists(kAssets / "models/enemies" / ("enemy_" + std::to_string(kind) + ".glb"))) << kind;
}

}  // namespace
}  // namespace sg::render
