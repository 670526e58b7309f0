// Resources by path: templates, materials, pictures and clips, and paths that must not resolve.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "platform/rendering.h"
#include "platform/sound.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Lays out a throwaway resource tree for one test and removes it again when the test ends. The
// process id in the folder's name keeps two test programs running at once from deleting each
// other's files. ITEM is made before anything is written, because opening a stream for output does
// not create missing folders.
struct ResourceFolder {
    ResourceFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-resources-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "ITEM");
        write("coin.template.json", R"js({"object": {"name": "coin", "tag": "Coin", "children": [{"name": "Shine"}],
                                          "components": [{"Renderer": {"material": "mat0"}}]}})js");
        write("mat0.material.json", R"js({"color": [0.2, 0.4, 0.6, 1], "texture": "ITEM/ad"})js");
        // The key is spelled colour where the good material above has color, so this is valid JSON
        // that still fails to load as a material.
        write("broken.material.json", R"js({"colour": [1, 1, 1, 1]})js");
        // a PNG header is enough: headless runs read only the size
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x20", 24);
        write("ITEM/ad.png", png);
        // Sits in the root so that a path climbing two levels from ITEM/sub would reach a real
        // picture; a null result there means the path was refused, not that nothing was found.
        write("secret.png", png);
        // one second of 8 kHz mono 8-bit sound
        std::string wav = "RIFF";
        // Spells a number as four bytes, lowest first, as RIFF wants: 8000 is 0x1F40 and becomes
        // 40 1F 00 00.
        auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of format chunk, 8 of data
        // header and 8000 samples, so 36 + 8000. The strings with zeros inside carry an explicit
        // length, or they would end at the first zero.
        wav += le32(36 + 8000) + "WAVEfmt " + le32(16) + std::string("\x01\0\x01\0", 4) + le32(8000) + le32(8000) +
               std::string("\x01\0\x08\0", 4) + "data" + le32(8000) + std::string(8000, '\x80');
        write("drop.wav", wav);
    }
    ~ResourceFolder() { std::filesystem::remove_all(root); }
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before a test reads them.
    void write(const std::string& name, const std::string& bytes) { std::ofstream(root / name, std::ios::binary) << bytes; }
    std::filesystem::path root;
};

TEST(AssetResources, LoadsTemplatesMaterialsPicturesAndClipsByPath) {
    ResourceFolder folder;
    TestWorld tw(folder.root);
    Object* coin = tw.resources.load_template("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->in_scene());
    EXPECT_EQ(tw.world->find("coin"), nullptr) << "a template is never found";
    EXPECT_EQ(tw.resources.load_template("coin"), coin) << "built once";

    Object* copy = tw.world->spawn(*coin, {1, 2, 3}, quat(1, 0, 0, 0));
    EXPECT_EQ(copy->name(), "coin(Clone)");
    EXPECT_EQ(copy->child(0)->name(), "Shine");
    // The template carries the same tag, so getting the copy shows that tag searches pass over
    // templates too.
    EXPECT_EQ(tw.world->find_with_tag("Coin"), copy);

    auto material = tw.resources.load<Material>("mat0");
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->color.y, 0.4f);
    ASSERT_NE(material->texture, nullptr);
    EXPECT_EQ(material->texture->name, "ad") << "a picture's own name is the last part of its path";
    EXPECT_EQ(material->texture->width, 64);
    // Pointer equality: the template's renderer and the direct load share one material.
    EXPECT_EQ(copy->get<Renderer>()->material, material);

    auto clip = tw.resources.load<AudioClip>("drop");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, 1.0f, 1e-6);
}

TEST(AssetResources, MissingBrokenAndEscapingPathsGiveNothing) {
    ResourceFolder folder;
    std::filesystem::create_directories(folder.root / "ITEM" / "sub");
    TestWorld tw(folder.root / "ITEM" / "sub");  // "../../secret" would climb out of it
    EXPECT_EQ(tw.resources.load<Texture>("../../secret"), nullptr);
    EXPECT_EQ(tw.resources.load<Texture>("/etc/passwd"), nullptr);
    EXPECT_EQ(tw.resources.load<Texture>(""), nullptr);

    TestWorld plain(folder.root);
    EXPECT_EQ(plain.resources.load<Texture>("ITEM/nothing"), nullptr);
    EXPECT_EQ(plain.resources.load_template("ITEM/../coin"), nullptr);
    EXPECT_EQ(plain.resources.load<Material>("broken"), nullptr) << "a broken file shows nothing at run time";
    // One line for three failed calls: the missing picture and the dotted path stay silent, and
    // only the broken material is reported.
    ASSERT_EQ(plain.log.lines.size(), 1u);
    EXPECT_NE(plain.log.lines[0].find("broken.material.json"), std::string::npos);
    EXPECT_THROW(plain.resources.read("broken", ResourceKind::material), SceneError) << "and stops start-up";
}

TEST(StdRandom, IntegersLeaveOutTheUpperEndAndRealsKeepBothEnds) {
    StdRandom random(42);
    int low_seen = 0, high_seen = 0;
    for (int i = 0; i < 10000; ++i) {
        int value = random.range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        low_seen += value == 0;
        high_seen += value == 2;
        float real = random.range(-0.2f, 0.2f);
        ASSERT_GE(real, -0.2f);
        ASSERT_LE(real, 0.2f);
    }
    // Three equally likely values in 10000 draws give about 3333 of each, so 3000 leaves room for
    // chance; the fixed seed makes the outcome repeatable.
    EXPECT_GT(low_seen, 3000);
    EXPECT_GT(high_seen, 3000);
    EXPECT_EQ(random.range(5, 5), 5) << "an empty range gives its low end";
    EXPECT_EQ(random.range(7, 2), 7);
    StdRandom again(42);
    StdRandom same(42);
    EXPECT_EQ(again.range(0, 1000000), same.range(0, 1000000)) << "a seed repeats its numbers";
}

}  // namespace
}  // namespace sg::testing
