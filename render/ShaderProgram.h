#pragma once
// A linked GLSL program. The sources are written in GLSL 3.30 using only what GLSL ES 3.00 also
// has (no implicit int to float), so the browser's WebGL2 takes them with another first line.
#include "render/Gl.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace sg::render {

struct GlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ShaderProgram {
public:
    ShaderProgram() = default;
    // Throws GlError with the compiler's log when a stage does not compile or the program does not link.
    ShaderProgram(const char* name, const char* vertex_source, const char* fragment_source);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

// A program built the first time it is drawn with, so that a first frame that does not draw with
// it (the menu draws no line strip, particle or radial fill) does not wait for it. One that does
// not build throws its GlError then, and the same error each time it is asked for again, without
// compiling again.
class LazyProgram {
public:
    // `prepare` runs once, on the built program in use (to point its samplers at their units).
    LazyProgram(const char* name, std::string vertex_source, std::string fragment_source,
                std::function<void(const ShaderProgram&)> prepare = {});

    const ShaderProgram& get();
    bool built() const { return program_.id() != 0; }

private:
    const char* name_;
    std::string vertex_source_, fragment_source_;
    std::function<void(const ShaderProgram&)> prepare_;
    ShaderProgram program_;
    std::string failure_;
};

// Prefixes the version line the shaders are written for.
std::string glsl_source(const char* body);

}  // namespace sg::render
