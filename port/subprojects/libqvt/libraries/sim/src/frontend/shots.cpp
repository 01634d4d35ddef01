// Screenshots asked for by name: the next presented picture, read from the
// back buffer just before the swap, as "<folder>/<name>.png".
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/sim_frontend.h"
#include "sim/src/frontend/gl_table.h"
#include "sim/src/vcore/vcore.h"

namespace {
char sCfgShot[64];

// The first comma-separated field of QZPORT_SHOTS, else the working folder.
void ShotFolder(char *out, size_t size) {
  const char *s = std::getenv("QZPORT_SHOTS");
  if (!s || !*s || *s == ',') {
    std::snprintf(out, size, ".");
    return;
  }
  const size_t n = std::strcspn(s, ",");
  std::snprintf(out, size, "%.*s", (int)n, s);
}
}  // namespace

extern "C" void SIM_ShotRequest(const char *name) { std::snprintf(sCfgShot, sizeof sCfgShot, "%s", name ? name : ""); }

void SIM_ShotMaybe(SDL_Window *window) {
  if (!sCfgShot[0] || !window || !simgl.ReadPixels) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w <= 0 || h <= 0) return;
  std::vector<u8> back((size_t)w * h * 4), rows(back.size());
  simgl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  simgl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
  for (int y = 0; y < h; y++) std::memcpy(&rows[(size_t)y * w * 4], &back[(size_t)(h - 1 - y) * w * 4], (size_t)w * 4);
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  char folder[512], path[640];
  ShotFolder(folder, sizeof folder);
  std::snprintf(path, sizeof path, "%s/%s.png", folder, sCfgShot);
  sCfgShot[0] = 0;
  vcore_write_png(path, rows.data(), w, h);
}
