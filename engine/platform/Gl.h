#pragma once

// The GL entry points: OpenGL 3.3 core through epoxy on the desktop, OpenGL ES 3.0
// (WebGL 2) in a browser. The renderer uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
