// The switch test: renderer, resolution and antialiasing combinations a
// number of frames each, each checked for a drawn, lit picture and for
// render time, GL objects, texture and process memory that grew since the
// same combination ran; the report ends the program with its verdict.
#include "switchtest.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "frontend/gl_table.h"
#include "frontend/pace.h"
#include "base/options.h"

namespace simfe {
// What the leak aid allocated, kept where no compiler can drop it.
u8 *volatile sSwLeak;
}  // namespace simfe

namespace {
struct SwStep {
  int renderer, resolution, aa;
};
// The resident memory after each finished step, kept so that later steps of the same or a smaller
// scale can be compared with it.
struct SwHist {
  int renderer, scale;
  double residentMB;
};
// What a combination measured the first time it ran; later runs of the same combination are
// compared with this.
struct SwSeen {
  double ms, residentMB, texMB;
  int objects;
};
struct Census {
  int textures, fbo, buffers, programs, vao, rbo;
  double texMB;
};

std::vector<SwStep> sSwSteps;
// sSwIdx is also the state: -2 before the options are read, -3 when the test is off, -1 during the
// starting wait, and from 0 on the running step.
int sSwIdx = -2, sSwStart = 60, sSwFrames = 90, sSwFrame;
int sSwN;
double sSwCost;
int sSwActive, sSwW, sSwH;
bool sSwMeanWanted;
// -1 means no measurement. sSwRefMean takes the first mean that a step yields and keeps it as the
// brightness reference for the whole run.
double sSwMean = -1, sSwRefMean = -1, sSwPrevCost;
int sSwFails;
std::vector<SwHist> sSwHist;
std::map<int, SwSeen> sSwSeen;

void SwOut(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void SwOut(const char *fmt, ...) {
  char line[400];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  std::fputs(line, stderr);
  std::fflush(stderr);
  // The file is opened and closed for each line, so the lines already reported are kept if a later
  // step brings the program down.
  if (FILE *f = std::fopen("switch_test.txt", "a")) {
    std::fputs(line, f);
    std::fclose(f);
  }
}

void SwApply(int i) {
  SIM_Config &c = *SIM_GetConfigPtr();
  const SwStep &s = sSwSteps[(size_t)i];
  c.Renderer = (u8)s.renderer;
  c.Resolution = (u8)s.resolution;
  c.Antialiasing = (u8)s.aa;
  if (const char *leak = QzOptionText("QZPORT_SWITCH_LEAK")) {
    const long mb = std::strtol(leak, nullptr, 10);
    if (mb > 0) {
      // A test aid: memory that is never given back, for the check to find.
      if (u8 *p = (u8 *)std::malloc((size_t)mb << 20)) {
        // Writing one byte in each 4096 makes the system back the pages with real memory;
        // untouched pages would not show up in the resident size.
        for (size_t at = 0; at < ((size_t)mb << 20); at += 4096) p[at] = 1;
        simfe::sSwLeak = p;
      }
    }
  }
  // Starts the step's measurements afresh, so nothing measured under the previous settings counts
  // for this one.
  sSwFrame = sSwN = 0;
  sSwCost = 0;
  sSwMean = -1;
}

void Setup() {
  // Off is set first, so each early return below leaves the test disabled; only a list with at
  // least one step moves on to -1.
  sSwIdx = -3;
  const char *v = QzOptionText("QZPORT_SWITCH_TEST");
  if (!v || !*v) return;
  std::string all = v;
  const size_t slash = all.rfind('/');
  if (slash != std::string::npos) {
    const int n = std::atoi(all.c_str() + slash + 1);
    // The number after the last slash is the frames per step: "gpu:2a4,vcore:1/120" runs two steps
    // of 120 frames. Counts of 6 or less fall back to 90.
    sSwFrames = n > 6 ? n : 90;
    all.resize(slash);
  }
  size_t at = 0;
  while (at <= all.size() && !all.empty()) {
    const size_t comma = std::min(all.find(',', at), all.size());
    const std::string w = all.substr(at, comma - at);
    at = comma + 1;
    if (w.empty()) continue;
    // Words that start with neither gpu nor vcore select renderer 0, the automatic choice. Without
    // a colon the resolution and antialiasing both stay 1.
    SwStep s{w.rfind("gpu", 0) == 0 ? 2 : w.rfind("vcore", 0) == 0 ? 1 : 0, 1, 1};
    const size_t colon = w.find(':');
    if (colon != std::string::npos) {
      s.resolution = std::clamp(std::atoi(w.c_str() + colon + 1), 1, 8);
      const size_t a = w.find('a', colon);
      if (a != std::string::npos) {
        const int n = std::atoi(w.c_str() + a + 1);
        // Rounds down to a supported level: 4 and above give 4, 2 and 3 give 2, anything less
        // gives 1.
        s.aa = n > 3 ? 4 : n < 2 ? 1 : 2;
      }
    }
    sSwSteps.push_back(s);
  }
  const char *start = QzOptionText("QZPORT_SWITCH_START");
  if (start && std::atoi(start) > 0) sSwStart = std::atoi(start);
  if (sSwSteps.empty()) return;
  std::remove("switch_test.txt");
  sSwIdx = -1;
  SwOut("switch-test: %d steps of %d frames\n", (int)sSwSteps.size(), sSwFrames);
}

// Resident and total size from the kernel's page counts.
void Memory(double *residentMB, double *virtualMB) {
  *residentMB = *virtualMB = 0;
  FILE *f = std::fopen("/proc/self/statm", "r");
  if (!f) return;
  unsigned long long size = 0, resident = 0;
  if (std::fscanf(f, "%llu %llu", &size, &resident) == 2) {
    const double page = (double)sysconf(_SC_PAGESIZE);
    *residentMB = resident * page / 1048576.0;
    *virtualMB = size * page / 1048576.0;
  }
  std::fclose(f);
}

template <class F>
F Gl(const char *name) {
  return (F)SDL_GL_GetProcAddress(name);
}

// Counts GL objects by asking about the names 1 to 8191 in turn, so higher names are not counted.
// It needs a current GL context, and returns zeros if one of the functions can't be found.
Census GlCensus() {
  Census c{};
  using IsFn = GLboolean(APIENTRY *)(GLuint);
  using LevelFn = void(APIENTRY *)(GLenum, GLint, GLenum, GLint *);
  static const IsFn isTex = Gl<IsFn>("glIsTexture"), isFbo = Gl<IsFn>("glIsFramebuffer"),
                    isBuf = Gl<IsFn>("glIsBuffer"), isProg = Gl<IsFn>("glIsProgram"),
                    isVao = Gl<IsFn>("glIsVertexArray"), isRbo = Gl<IsFn>("glIsRenderbuffer");
  static const LevelFn level = Gl<LevelFn>("glGetTexLevelParameteriv");
  if (!isTex || !isFbo || !isBuf || !isProg || !isVao || !isRbo || !level || !simgl.GetError) return c;
  while (simgl.GetError() != GL_NO_ERROR) {
  }
  GLint bound = 0;
  simgl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  for (GLuint n = 1; n < 8192; n++) {
    if (isTex(n)) {
      c.textures++;
      simgl.BindTexture(GL_TEXTURE_2D, n);
      GLint w = 0, h = 0, bits = 0;
      level(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
      level(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
      for (GLenum q : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE,
                       GL_TEXTURE_DEPTH_SIZE, GL_TEXTURE_STENCIL_SIZE}) {
        GLint b = 0;
        level(GL_TEXTURE_2D, 0, q, &b);
        bits += b;
      }
      // Size of level 0 only, from the bits of all channels: 1024x1024 at 32 bits adds 4 MB.
      // Smaller mipmap levels are left out.
      c.texMB += (double)w * h * bits / 8 / 1048576.0;
    }
    c.fbo += isFbo(n) ? 1 : 0;
    c.buffers += isBuf(n) ? 1 : 0;
    c.programs += isProg(n) ? 1 : 0;
    c.vao += isVao(n) ? 1 : 0;
    c.rbo += isRbo(n) ? 1 : 0;
  }
  // Puts back the texture that was bound before the loop, since the drawing code may rely on it.
  // The errors the probing raised are then drained so that they don't turn up in a later check.
  simgl.BindTexture(GL_TEXTURE_2D, (GLuint)bound);
  while (simgl.GetError() != GL_NO_ERROR) {
  }
  return c;
}

const char *RName(int r) { return r == 2 ? "gpu" : r == 1 ? "vcore" : "auto"; }

void StepEnd() {
  const SwStep &s = sSwSteps[(size_t)sSwIdx];
  // For the automatic choice, the renderer expected is the one SIM_RendererWanted reports, reduced
  // to 1 or 2.
  const int W = s.renderer ? (s.renderer == 2 ? 2 : 1) : (SIM_RendererWanted() == 2 ? 2 : 1);
  const bool doubling = W == 1 && s.aa > 1;
  const double g = sSwN ? sSwCost / sSwN : 0;
  const int wantW = s.resolution * 256, wantH = s.resolution * 384;
  const bool drawn = sSwActive == W && sSwW == wantW && sSwH == wantH && g > 0;
  double res = 0, virt = 0;
  Memory(&res, &virt);
  const Census gl = GlCensus();
  const int objects = gl.textures + gl.fbo + gl.buffers + gl.programs + gl.vao + gl.rbo;
  bool ok = true;
  char note[160] = "";
  // Resolution is 1 to 8 and antialiasing 1 to 4, so each fits its own four bits and no two
  // combinations share a key: gpu:2a4 gives 512 + 32 + 4 = 548.
  const int key = s.renderer * 256 + s.resolution * 16 + s.aa;
  const auto seen = sSwSeen.find(key);
  if (!drawn) ok = false;
  if (sSwRefMean == -1 && sSwMean >= 0) sSwRefMean = sSwMean;
  // A mean below 1 counts as black. So does one below a quarter of the reference, provided the
  // reference is at least 10: with 40 as the reference, 9 fails and 12 passes.
  if (drawn && sSwMean >= 0 && (sSwMean < 1 || (sSwRefMean >= 10 && sSwMean < sSwRefMean / 4))) {
    ok = false;
    std::snprintf(note, sizeof note, " (BLACK picture, mean %.2f, the first step's %.2f)", sSwMean, sSwRefMean);
  } else if (ok && seen != sSwSeen.end()) {
    const SwSeen &f = seen->second;
    // The allowance is twice the first time plus 2 ms, so 3 ms may grow to 8 ms. The fixed part
    // keeps tiny times from failing on noise.
    if (g > 2 * f.ms + 2) ok = false, std::snprintf(note, sizeof note, " (DRIFT: %.2f ms, first time %.2f)", g, f.ms);
    else if (objects > f.objects + 2)
      ok = false, std::snprintf(note, sizeof note, " (DRIFT: %d GL objects, first time %d)", objects, f.objects);
    else if (gl.texMB > f.texMB + 8)
      ok = false, std::snprintf(note, sizeof note, " (DRIFT: %.0f MB of textures, first time %.0f)", gl.texMB, f.texMB);
  }
  // With antialiasing on, renderer 1 is compared as if at twice the resolution: 2 counts as 4.
  // Where doubling would pass 8, as with 5, the plain resolution is used.
  const int scale = doubling && s.resolution * 2 <= 8 ? s.resolution * 2 : s.resolution;
  if (ok) {
    bool same = false;
    double G = -1;
    for (const SwHist &h : sSwHist)
      if (h.scale >= scale) {
        same = same || h.renderer == W;
        G = std::max(G, h.residentMB);
      }
    // Compared with the largest resident size of earlier steps at this scale or above, and only if
    // one of them used the same renderer. The margin is 64 MB plus a tenth: after 400 MB, more
    // than 504 fails.
    if (same && G >= 0 && res > G + 64 + 0.1 * G) {
      ok = false;
      std::snprintf(note, sizeof note, " (DRIFT: %.0f MB resident, no earlier step at %dx or more held over %.0f)", res,
                    scale, G);
    }
  }
  // Added after the comparison, so a step is not measured against itself. Failed steps are added
  // too.
  sSwHist.push_back({W, scale, res});
  if (seen == sSwSeen.end()) sSwSeen[key] = SwSeen{g, res, gl.texMB, objects};
  if (!ok) sSwFails++;
  SwOut("switch-test step %d: %s:%d%s -> %s drew %dx%d (want %dx%d), render %.2f ms (was %.2f): %s\n", sSwIdx,
        RName(s.renderer), s.resolution, s.aa == 4 ? "a4" : s.aa == 2 ? "a2" : "",
        sSwActive == 2 ? "gpu" : sSwActive == 1 ? "vcore" : "nothing", sSwW, sSwH, wantW, wantH, g, sSwPrevCost,
        ok ? "ok" : "FAIL");
  SwOut("    mem %.0f MB resident %.0f MB virtual; GL: %d textures (%.1f MB) %d fbo %d buffers %d programs %d vao %d "
        "rbo; picture mean %.1f%s\n", res, virt, gl.textures, gl.texMB, gl.fbo, gl.buffers, gl.programs, gl.vao, gl.rbo,
        sSwMean, note);
  sSwPrevCost = g;
  if ((size_t)sSwIdx + 1 < sSwSteps.size()) {
    SwApply(++sSwIdx);
    return;
  }
  SwOut("switch-test: %s\n", sSwFails ? "FAIL" : "PASS");
  // _exit runs no exit handlers and flushes no streams, so buffered output has to be written here.
  // The exit code tells the caller the verdict.
  std::fflush(nullptr);
  _exit(sSwFails ? 1 : 0);
}
}  // namespace

namespace simfe {
bool SwMeanWanted() { return sSwMeanWanted; }

void SwMeanRgba(const u8 *pixels, int w, int h) {
  const long long n = (long long)w * h;
  // A missing or empty picture counts as mean 0, which StepEnd judges as black, rather than as not
  // measured.
  if (!pixels || n <= 0) {
    sSwMean = 0;
    return;
  }
  double sum = 0;
  long long i = 0;
  for (; i < n; i += 3) sum += pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2];
  // Each sample adds three channels and moves i on by three, so dividing by i gives the mean per
  // channel: 300 pixels with all channels at 50 sum to 15000, and 15000 / 300 is 50.
  sSwMean = sum / (double)i;
}

void SwMeanTex(u32 texture, int w, int h) {
  std::vector<u8> px;
  // If the texture can't be read, the previous mean stays as it was.
  if (ReadTexture(texture, w, h, &px)) SwMeanRgba(px.data(), w, h);
}

double SwMeanNow() { return sSwMean; }
}  // namespace simfe

extern "C" void SIM_SwitchTest(void) {
  if (sSwIdx == -2) Setup();
  if (sSwIdx == -3) return;
  sSwFrame++;
  if (sSwIdx == -1) {
    if (sSwFrame >= sSwStart) {
      sSwIdx = 0;
      SwApply(0);
    }
    return;
  }
  // Asks for the brightness near the end of the step, when the new settings have had time to
  // settle; with 90 frames the flag is raised from frame 88.
  sSwMeanWanted = sSwFrame >= sSwFrames - 2;
  // The first third of a step is left out as settling time after the switch: of 90 frames, 31 to
  // 90 are averaged.
  if (sSwFrame > sSwFrames / 3) {
    sSwN++;
    sSwCost += SIM_GetRenderWorkTime() / 1e6;
    sSwActive = SIM_RendererActive();
    SIM_RendererPicture(&sSwW, &sSwH);
  }
  if (sSwFrame >= sSwFrames) StepEnd();
}
