/*
 * Each helper binds or configures through the current binding and leaves it in place, so an
 * element array buffer lands in whichever vertex array object is bound at the call.
 */
#include "render/GlBuffers.h"

#include <algorithm>

namespace sg::render {

GLuint upload_buffer(GLenum target, const void* data, std::size_t bytes) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    return buffer;
}

void stream_buffer(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // With 100 bytes held, a need of 120 allocates 200 and a need of 500 allocates 500; the
        // null pointer reserves without filling.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void float_attribute(GLuint location, int size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace sg::render
