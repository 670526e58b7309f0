#pragma once
// The few buffer chores the scene and the canvas share.
#include "render/Gl.h"

#include <cstddef>

namespace sg::render {

// A new buffer holding `bytes` of `data`, bound to `target`, that is never written again.
GLuint upload_buffer(GLenum target, const void* data, std::size_t bytes);

// Replaces a buffer's contents with this frame's data, growing it (to at least twice) when the data
// does not fit. The store is kept rather than orphaned each frame: the frame before is drawn by
// the time the next one is written, and a software driver would otherwise allocate and fault in
// a fresh store every frame.
void stream_buffer(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);

// Float vertex attribute `location` of `size` components at `offset` in records of `stride` bytes
// of the bound array buffer.
void float_attribute(GLuint location, int size, std::size_t stride, std::size_t offset);

}  // namespace sg::render
