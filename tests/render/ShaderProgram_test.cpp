// A program built on first need: not before it is asked for, then once, its preparation run once;
// one that does not build says which program and why, and says so again without building again.
#include <gtest/gtest.h>

#include <string>

#include "render/ShaderProgram.h"
#include "tests/desktop/OffscreenGl.h"

namespace sg::render {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
void main() { gl_Position = vec4(a_position, 1.0); }
)";

const char* kFragment = R"(
precision mediump float;
uniform float u_level;
out vec4 o_color;
void main() { o_color = vec4(u_level); }
)";

TEST(LazyProgram, IsBuiltOnceWhenFirstAskedForAndPreparedOnce) {
    desktop::testing::OffscreenGl gl;
    int prepared = 0;
    LazyProgram program("test", kVertex, kFragment, [&](const ShaderProgram& built) {
        ++prepared;
        glUniform1f(built.uniform("u_level"), 0.5f);
    });
    EXPECT_FALSE(program.built());
    EXPECT_EQ(prepared, 0);
    const GLuint id = program.get().id();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(program.built());
    EXPECT_EQ(program.get().id(), id);
    EXPECT_EQ(prepared, 1);
    GLfloat level = 0;
    glGetUniformfv(id, program.get().uniform("u_level"), &level);
    EXPECT_FLOAT_EQ(level, 0.5f);  // the preparation ran with the program in use
}

TEST(LazyProgram, OneThatDoesNotBuildSaysWhichAndWhyEachTimeItIsAskedFor) {
    desktop::testing::OffscreenGl gl;
    int prepared = 0;
    LazyProgram program("particle", kVertex, "out vec4 o_color;\nvoid main() { o_color = no_such_colour; }\n",
                        [&](const ShaderProgram&) { ++prepared; });
    std::string first, second;
    try {
        program.get();
    } catch (const GlError& error) {
        first = error.what();
    }
    EXPECT_NE(first.find("the particle fragment shader does not compile"), std::string::npos) << first;
    EXPECT_NE(first.find("no_such_colour"), std::string::npos) << first;  // the compiler's own log
    try {
        program.get();
    } catch (const GlError& error) {
        second = error.what();
    }
    EXPECT_EQ(second, first);
    EXPECT_FALSE(program.built());
    EXPECT_EQ(prepared, 0);
}

}  // namespace
}  // namespace sg::render
