// The GL tests' window: the settings they start it with, and its back
// buffer as the frame presents it (the tests wrap SDL_GL_SwapWindow and read
// just before each swap).
#pragma once
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/qz_types.h"
#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "frontend/gl_table.h"

void SIM_Config_LoadDefaults(SIM_Config *cfg);
extern int s_SIM_configNoSave;

namespace gltest {

// Called just before each swap when set (the swap wrapper of the GL program).
extern void (*sBeforeSwap)(SDL_Window *window);

// A hidden, windowed, vertical layout with the software renderer, no panel,
// no metrics and no menu bar, saving nothing; the caller then starts the window.
inline void WindowSettings() {
  setenv("QZPORT_HIDDEN", "1", 0);
  setenv("QZPORT_VPAD", "1", 0);  // a hidden window has no focus
  s_SIM_configNoSave = 1;
  SIM_Config_LoadDefaults(&s_SIM_config);
  s_SIM_config.ShowInputPanel = s_SIM_config.ShowMetrics = s_SIM_config.ShowMenuBar = 0;
  s_SIM_config.ScreenLayout = 0;
  s_SIM_config.SwapScreens = 0;
  s_SIM_config.Renderer = 1;  // vcore
  s_SIM_config.FullScreen = 0;
}

// Bottom row first, as GL reads it.
inline void ReadBackBuffer(SDL_Window *window, int *w, int *h, std::vector<u8> *dst) {
  SDL_GL_GetDrawableSize(window, w, h);
  dst->assign((size_t)*w * *h * 4, 0);
  simgl.Viewport(0, 0, *w, *h);
  simgl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  simgl.ReadPixels(0, 0, *w, *h, GL_RGBA, GL_UNSIGNED_BYTE, dst->data());
}

// The same pixels top row first, as a picture file wants them.
inline std::vector<u8> TopRowFirst(const std::vector<u8> &back, int w, int h) {
  std::vector<u8> rows(back.size());
  for (int y = 0; y < h; y++)
    std::memcpy(&rows[(size_t)y * w * 4], &back[(size_t)(h - 1 - y) * w * 4], (size_t)w * 4);
  return rows;
}

// Whether this display gives a 4.2 core context (benchmarks skip without
// one: the window code would end the process).
inline bool CanOpenCoreContext() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_Window *w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) return false;
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (c) SDL_GL_DeleteContext(c);
  SDL_DestroyWindow(w);
  return c != nullptr;
}

// One host frame as the game's loop runs it.
inline void Frame() {
  SIM_PreRenderVBlank();
  SIM_Render(nullptr);
  SIM_PostRenderVBlank();
}

// The back buffer of the frames run while set, read before each swap.
struct Grabbed {
  int w = 0, h = 0;
  std::vector<u8> back;
  bool on = false;
};
inline Grabbed sGrabbed;
inline void GrabBeforeSwap(SDL_Window *window) {
  if (sGrabbed.on) ReadBackBuffer(window, &sGrabbed.w, &sGrabbed.h, &sGrabbed.back);
}

}  // namespace gltest
