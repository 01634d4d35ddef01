// A hidden window with an OpenGL 4.2 core context, for the renderer's GL tests.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "gpu/gpu_texdata.h"

namespace gputest {
inline void OpenWindow(const char *title, SDL_Window **win, SDL_GLContext *ctx) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  *win = SDL_CreateWindow(title, 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(*win, nullptr) << SDL_GetError();
  *ctx = SDL_GL_CreateContext(*win);
  ASSERT_NE(*ctx, nullptr) << SDL_GetError();
}

// The context goes: the process-wide GL state is forgotten with it.
inline void CloseWindow(SDL_Window *win, SDL_GLContext ctx) {
  gpu_gl_lost_begin();
  gpu_gl_programs_forget();
  gpu_gl_uniforms_forget();
  gpu_gl_unpack_release();
  gpu_g06_release();
  gpu_gl_lost_end();
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace gputest
