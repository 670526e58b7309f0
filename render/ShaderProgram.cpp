/*
 * Puts a platform's version line before each GLSL body, compiles the two stages, links them and
 * keeps the resulting program's id. A failure leaves as a GlError carrying the driver's log, once
 * the shaders or program made so far are deleted. The lazy class holds sources until its first
 * get(), which builds the program, runs the preparation and gives the same object from then on. In
 * both classes an id of 0 means there is no program.
 */
#include "render/ShaderProgram.h"

#include <utility>
#include <vector>

namespace sg::render {

namespace {

std::string info_log(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length and reports 0 for no log. One zeroed char at
    // least keeps data() a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(const char* name, GLenum stage, const char* body) {
    const std::string source = glsl_source(body);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = info_log(shader, false);
        glDeleteShader(shader);
        throw GlError(std::string("the ") + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

std::string glsl_source(const char* body) {
#ifdef __EMSCRIPTEN__
    // GLSL ES has no default float precision in fragment shaders; high keeps the depth of a far
    // enemy and the fill of a bar as exact as on a desktop
    return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") + body;
#else
    return std::string("#version 330 core\n") + body;
#endif
}

ShaderProgram::ShaderProgram(const char* name, const char* vertex_source, const char* fragment_source) {
    GLuint vertex = compile(name, GL_VERTEX_SHADER, vertex_source);
    GLuint fragment = 0;
    try {
        fragment = compile(name, GL_FRAGMENT_SHADER, fragment_source);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the bare vertex handle is
        // released here.
        glDeleteShader(vertex);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // GL only marks an attached shader for deletion and frees it along with the program, so both
    // can go before the link status is read.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = info_log(id_, true);
        glDeleteProgram(id_);
        id_ = 0;
        throw GlError(std::string("the ") + name + " shaders do not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = other.id_;
        // Leaves one owner: the emptied source deletes nothing when it is destroyed.
        other.id_ = 0;
    }
    return *this;
}

LazyProgram::LazyProgram(const char* name, std::string vertex_source, std::string fragment_source,
                         std::function<void(const ShaderProgram&)> prepare)
    : name_(name),
      vertex_source_(std::move(vertex_source)),
      fragment_source_(std::move(fragment_source)),
      prepare_(std::move(prepare)) {}

const ShaderProgram& LazyProgram::get() {
    if (program_.id()) return program_;
    if (!failure_.empty()) throw GlError(failure_);
    try {
        // A throw comes before the assignment, so program_ keeps id 0 and the next call stops at
        // the stored failure.
        program_ = ShaderProgram(name_, vertex_source_.c_str(), fragment_source_.c_str());
    } catch (const GlError& error) {
        failure_ = error.what();
        throw;
    }
    if (prepare_) {
        // glUniform calls act on the program in use. Only this first call binds it; later ones
        // return it unbound.
        program_.use();
        prepare_(program_);
    }
    return program_;
}

}  // namespace sg::render
