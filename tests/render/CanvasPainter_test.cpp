// The canvas painted for real: plain colours (once their program is built, opaque ones drawn
// without blending and see-through ones blended), pictures and their tint, each over what was
// painted before it, in the list's order whatever look each one is drawn with.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "render/CanvasPainter.h"
#include "render/GlRenderer.h"
#include "tests/desktop/OffscreenGl.h"

namespace sg::render {
namespace {

constexpr int kWidth = 64, kHeight = 32;

struct DrawnCanvas : ::testing::Test {
    DrawnCanvas() : textures(warnings), texts(TextCache::default_font(), warnings), painter(textures, texts), target(kWidth, kHeight) {}

    static CanvasItem plain(vec2 low, vec2 high, vec4 color) {
        CanvasItem item;
        item.low = low;
        item.high = high;
        item.color = color;
        return item;
    }
    // Paints `items` over a black screen; the picture's rows top first.
    std::vector<unsigned char> paint(const std::vector<CanvasItem>& items) {
        target.bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        FrameStats stats;
        painter.paint(items, vec2(kWidth, kHeight), stats);
        return target.read_rgb();
    }
    // x, y from the bottom-left, as the canvas counts them
    static glm::ivec3 at(const std::vector<unsigned char>& rgb, int x, int y) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 3];
        return {p[0], p[1], p[2]};
    }

    desktop::testing::OffscreenGl gl{kWidth, kHeight};
    std::ostringstream warnings;
    TextureCache textures;
    TextCache texts;
    CanvasPainter painter;
    OffscreenTarget target;
};

void expect_colour(glm::ivec3 got, glm::ivec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 2) << what;
    EXPECT_NEAR(got.y, want.y, 2) << what;
    EXPECT_NEAR(got.z, want.z, 2) << what;
}

TEST_F(DrawnCanvas, EachQuadCoversOrBlendsWithWhatWasPaintedBeforeItInTheListsOrder) {
    const vec4 red(1, 0, 0, 1), half_blue(0, 0, 1, 0.5f), green(0, 1, 0, 1);
    Texture picture;  // a file that is not there: a white picture, with a warning
    picture.file = "no/such/picture.png";
    CanvasItem tinted = plain({40, 0}, {48, 32}, vec4(1, 1, 0, 1));
    tinted.texture = &picture;
    const std::vector<CanvasItem> items = {
        plain({0, 0}, {32, 32}, red),         // opaque, over the black screen
        plain({8, 0}, {24, 32}, half_blue),   // see-through, over the red
        plain({16, 0}, {20, 32}, green),      // opaque again, over the blend
        tinted,                               // a picture, its tint
        plain({44, 0}, {48, 32}, half_blue),  // see-through, over the picture
    };
    // the first frames paint plain colours as white pictures; after the warm-up, through their own
    // program: the same picture either way
    const auto before = paint(items);
    EXPECT_EQ(painter.programs_waiting(), 2u);
    while (painter.warm_up_one()) {
    }
    EXPECT_EQ(painter.programs_waiting(), 0u);
    const auto after = paint(items);
    for (const auto* rgb : {&before, &after}) {
        const std::string when = rgb == &before ? "before the warm-up: " : "after it: ";
        expect_colour(at(*rgb, 2, 16), {255, 0, 0}, when + "red alone");
        expect_colour(at(*rgb, 10, 16), {128, 0, 128}, when + "half blue over red");
        expect_colour(at(*rgb, 18, 16), {0, 255, 0}, when + "green over the blend hides it");
        expect_colour(at(*rgb, 30, 16), {255, 0, 0}, when + "red past the blue");
        expect_colour(at(*rgb, 34, 16), {0, 0, 0}, when + "the screen where nothing is painted");
        expect_colour(at(*rgb, 42, 16), {255, 255, 0}, when + "the picture in its tint");
        expect_colour(at(*rgb, 46, 16), {128, 128, 128}, when + "half blue over the picture");
    }
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace sg::render
