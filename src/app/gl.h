#pragma once
// The one place the OpenGL 3.3 core API is included from. Desktop Mesa's libGL exports every
// entry point, so no loader is needed here; an Android shell would include GLES 3 instead.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
