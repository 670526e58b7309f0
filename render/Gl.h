#pragma once
// The GL the renderer draws with: OpenGL 3.3 core through libepoxy on a desktop, OpenGL ES 3.0
// (WebGL2) in a browser. The renderer keeps to what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
