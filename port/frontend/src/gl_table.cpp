/*
 * Fills the shared table of GL entry points through SDL and counts the names that did not resolve.
 */
#include "frontend/gl_table.h"

#include <SDL.h>

SimGL simgl;

int SimGLLoad(void) {
  int missing = 0;
#define SIMGL_LOAD(ret, name, args)                                             \
  simgl.name = (ret(APIENTRY *) args)SDL_GL_GetProcAddress("gl" #name);        \
  if (!simgl.name) missing++;
  SIMGL_FUNCS(SIMGL_LOAD)
#undef SIMGL_LOAD
  return missing;
}
