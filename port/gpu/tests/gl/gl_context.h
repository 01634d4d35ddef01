// A hidden window with an OpenGL 4.2 core context, for the renderer's GL tests.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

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
}  // namespace gputest
