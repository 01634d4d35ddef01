// The GPU-renderer bridge: the front end's GL frame renderer. Once per
// vertical blank it gathers the frame into one of two slots, runs the CPU
// half of that slot (geometry, 3D preparation, the 2D pack) on the video
// core's task worker while the GL half of the other slot (3D passes and
// composition) runs here, and returns the composed texture one frame
// behind. A returned 0 makes the front end draw with the software renderer.
#include <GL/glcorearb.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "bridge/diag_rec.h"

#include "gpu/gpu.h"
#include "gpu/gpu_compose.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_texdata.h"
#include "gpu_check.h"
#include "gpu_fail.h"
#include "frontend/sim_frontend.h"
#include "frontend/interp.h"
#include "frontend/pace.h"
#include "hw/g3sim.h"
#include "hw/vcap.h"
#include "vcore/vcore.h"
#include "vcore/vcore3d.h"
#include "vcore_slot.h"
#include "base/options.h"

using namespace gbridge;

namespace {

// Both screens in one picture, one above the other, each 256 x 192.
constexpr int kW = 256, kH = 384;
constexpr size_t kMsg = 2048;

// The entry points the bridge calls itself, in the order they are resolved.
#define BGL_FUNCS(X)                                                                                                   \
  X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                                                             \
  X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                                         \
  X(BindTexture, PFNGLBINDTEXTUREPROC)                                                                                 \
  X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                                                         \
  X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                                                           \
  X(Disable, PFNGLDISABLEPROC)                                                                                         \
  X(Enable, PFNGLENABLEPROC)                                                                                           \
  X(Finish, PFNGLFINISHPROC)                                                                                           \
  X(GenTextures, PFNGLGENTEXTURESPROC)                                                                                 \
  X(GetBooleanv, PFNGLGETBOOLEANVPROC)                                                                                 \
  X(GetError, PFNGLGETERRORPROC)                                                                                       \
  X(GetIntegerv, PFNGLGETINTEGERVPROC)                                                                                 \
  X(GetString, PFNGLGETSTRINGPROC)                                                                                     \
  X(IsEnabled, PFNGLISENABLEDPROC)                                                                                     \
  X(PixelStorei, PFNGLPIXELSTOREIPROC)                                                                                 \
  X(ColorMask, PFNGLCOLORMASKPROC)                                                                                     \
  X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                                                                   \
  X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                                                             \
  X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                                                             \
  X(UseProgram, PFNGLUSEPROGRAMPROC)                                                                                   \
  X(Viewport, PFNGLVIEWPORTPROC)

// The members come from the same list that ResolveGL walks, so an entry point added to BGL_FUNCS
// gets its pointer and its loading together.
struct Bgl {
#define BGL_SLOT(name, type) type name;
  BGL_FUNCS(BGL_SLOT)
#undef BGL_SLOT
} bgl;

// The prepared 3D of an in-between display slot: state 0 pending, 1 ready,
// 2 none, written under sMidM.
struct MidPrep {
  GpuPrep *prep;
  s32 state;
  s32 id3D;
};

// All that one frame carries from gathering through the CPU half to the GL half. The two slots
// alternate: while the worker fills one, the GL thread draws the other, so neither half may write
// into the slot the other works on.
struct GpuSlot {
  vcore *ctx;
  u32 wordCap;
  // capture1x sends the frame through the software core as a whole. stage2Done keeps the GL half
  // of a slot from running twice, since GpuFrame and NextPicture can both get to it.
  s32 gathered, capture1x, stage2Done, has3D, layer3D;
  u32 dispcapcnt;
  s32 capRefDrawn, captureId;
  // Per bank and row, the capture whose bytes the gathered memory still holds, or 0. RowIds fills
  // it for each gathered frame.
  s32 rowId[4][256];
  u32 frameNo;
  vc_line *stage;
  G07Pack *pack;
  s32 built2D, skipFlags;
  // The other slot's pack, compared with and reused from, or null. Packs belong to sPack, so a
  // slot does not free pack or prevPack.
  G07Pack *prevPack;
  // The engine A background that shows a capture (0: none, 2 or 3), its
  // bank, offsets and the screen lines reading those rows.
  s32 capBg, capBank, capX, capRow;
  u32 capLines[6];
  GpuPrep *prep;
  GpuTexData *texdata;
  s32 texdataBuilt, prepared3D;
  // The texture cache's frame of this picture, filled at most once a frame.
  GpuTcFrame *tcframe;
  s32 tcFilled;
  s32 id3D;
  s32 timing;
  double geometryMs, spansMs, twoDMs, stage1Ms;
  GpuOptions options;
  // In-between display slots 1..midCount - 1 (midCount: the slot's own
  // picture) and their pacing.
  s32 midCount;
  u64 paceOrigin, tickNs, tickPeriodNs;
  s64 slotNs[8], nextNs;
  MidPrep mids[8];
  // Nine entries because the index is the display slot, 1 to 8, with entry 0 unused.
  s64 showsNs[9];
  // The frame at 1x as RGBA bytes, both screens: what the software core drew, or the samples read
  // back for Check.
  u8 own[kW * kH * 4];
};

GpuSlot sSlot[2];
GpuSlot *sIpTick; // the slot whose in-betweens the front end asks for
std::mutex sMidM;
std::condition_variable sMidC;
// The slot the next GpuFrame gathers into. Between calls sCur ^ 1 is the slot gathered last, the
// one a running worker is filling.
int sCur;
Gpu *sCore;
G07 *sC7;
// sOut is the output scale N, sAA the anti-aliasing mode and sScale the scale the 3D is prepared
// at: 2 * N in mode 2, otherwise N.
int sOut, sAA, sScale;
G07Pack *sPack[2];
GpuTexCache *sTc;
// TCAB: pictures drawn with and without the texture cache, compared.
int sTcAB;
u32 *sTcA, *sTcB;
size_t sTcABn;
struct TcCounts {
  u32 pictures, mids, cached;
  u64 polys;
  u32 differ;
  u64 px;
} sTcN;
GLuint sTex1;
struct Picture {
  GLuint tex;
  int w, h;
} sPic;

FailState sFail;
int sInit, sLogged;
// sFastOk is -1 until Stage2Draw has asked the current renderer whether it supports the fast path.
int sFastWant, sFastOk = -1;
int sTcEnvRead;
GpuOptions sTcEnv;
int sReuseMode = -1;
int sSpanFrames, sSpanChecks; // pass S self-checks: frames with 3D, checks made
int sPipe = -1;
// sNextOk allows NextPicture to finish the slot gathered last. sInflight stays set from starting
// the worker until JoinWorker, even if the work is long done.
int sNextOk, sInflight;
vcore_task sThread;
u32 sFrameNo, sCalls, sCapFirst;
const char *sCheckDir;
u8 *sCheckBuf; // the composed frame read back above 1x

// Display capture at N x: the capture object and, per VRAM bank row, the id
// of the capture last written there (with the bytes it wrote) and the id the
// capture object's copy of the row holds.
constexpr u32 kBankBytes = 0x20000, kRowBytes = 512, kRows = 256;
G07Cap *sCap;
int sCapFailed;
// Two numbers per row are kept apart: this one for the capture last written to the bank, sGlSer
// for the one the GL copy holds. A row can be shown at N x where both agree and the bytes are
// unchanged.
s32 sCapNo[4][kRows];
u8 *sCapShadow;
vcore *sCapRef;
u32 sCapRefGxCap;
s32 sCapCount;
s32 sGlSer[4][kRows];
u32 sCapGen[4];

int sSkip = -1, sSkipCheck;
u32 sSkipN, sSkipA, sSkipB, sSkipCap, sSkipBad, sSkipFrame;

bool Starts(const char *name, char c) {
  const char *v = QzOptionText(name);
  return v && v[0] == c;
}
bool Set(const char *name) { return QzOptionFlag(name); }

double Ms(u64 from, u64 to) { return (double)(to - from) * 1e-6; }

void *GetProc(const char *name) { return SIM_GLGetProc(name); }

// --- 3D ids: an unchanged 3D picture is not drawn again ---------------------

int sR3 = -1;      // 0 off, 1 on, 2 check
int sR3Layer;      // the id the renderer's 3D layer holds, 0 unknown
u64 sR3Key, sR3KeyUsed, sR3Mid, sR3MidUsed, sR3Checked, sR3Differ;
// The worker numbers pictures while the GL thread reports them.
std::atomic<u64> sR3Pics, sR3Same, sR3Ns;
int sDrR3; // the last R3Reuse's answer

// All that decides a 3D picture besides vertices, polygons, order and textures. It is compared
// with memcmp, so it must be cleared before it is filled, or padding bytes would make equal keys
// differ.
struct R3KeyRec {
  GpuOptions options;
  s32 out, scale, aa;
  u8 state[150];
  u32 geo[2];
  u32 vertices, polygons;
  u8 overflow;
};
// A copy of the input of the picture numbered last. R3Id compares the next picture with it and
// gives the same id if nothing changed.
struct R3W {
  bool valid;
  R3KeyRec key;
  VC_Vertex *vtx;
  VC_Poly *poly;
  u16 *order;
  const GpuTexData *td;
  int tdSerial;
  int id = -1;
} sR3W;
std::vector<u32> sR3Ref, sR3Tmp;
int sR3RefId;

// A reuse mode read once: "0..." off, "check" 2 (each with its line), else 1.
void ReadMode(int *mode, const char *name, const char *checkText) {
  // A mode of 0 or more has been read already, so the option is looked up and its line printed
  // once.
  if (*mode >= 0) return;
  const char *v = QzOptionText(name);
  *mode = 1;
  if (v && v[0] == '0') {
    *mode = 0;
    Say("qzport: Renderer=gpu: %s=%s\n", name, "0: off");
  } else if (v && strcmp(v, "check") == 0) {
    *mode = 2;
    Say("qzport: Renderer=gpu: %s=%s\n", name, checkText);
  }
}
void ReadR3Mode() { ReadMode(&sR3, "QZPORT_3D_REUSE", "check: every picture drawn, the reuse compared"); }
void ReadReuseMode() {
  ReadMode(&sReuseMode, "QZPORT_COMPOSE_REUSE", "check: pass C drawn whole, the kept screens compared");
}

// Compares the listed members by value. A difference in anything else a VC_Vertex holds does not
// count as a change.
bool R3VtxSame(const VC_Vertex *a, const VC_Vertex *b, u32 n) {
  for (u32 i = 0; i < n; i++) {
    const VC_Vertex &p = a[i], &q = b[i];
    if (p.x != q.x || p.y != q.y || p.z != q.z || p.w != q.w || p.r != q.r || p.g != q.g || p.b != q.b ||
        p.s != q.s || p.t != q.t || p.sx != q.sx || p.sy != q.sy || p.depth != q.depth || p.clipped != q.clipped)
      return false;
  }
  return true;
}

// The 3D render state a picture depends on besides its geometry: the 3D
// display control, edge colours to the toon table, the 1-dot depth.
void R3State(const vcore *c, u8 *out) {
  // The three blocks fill the 150 bytes of the key's state: 4 + 144 + 2.
  memcpy(out, c->io + 0x060, 4);
  memcpy(out + 4, c->io + 0x330, 144);
  memcpy(out + 148, c->io + 0x610, 2);
}

// Numbers the picture that the slot's 3D would draw: the previous number if its input is the same,
// a new one if not, and 0 for a picture that must be drawn. The GL half compares the number with
// the one its layer holds.
int R3Id(GpuSlot &s) {
  ReadR3Mode();
  const u64 t0 = vbridge::now_ns();
  const vcore *c = s.ctx;
  // A picture the texture cache draws, or one compared with and without
  // it, is always drawn.
  if (!sR3 || !s.texdataBuilt || sTcAB || s.tcFilled) {
    // The stored copy is dropped but the number is kept, so the next picture gets a number that
    // the layer does not already stand for.
    sR3W.valid = false;
    return 0;
  }
  R3KeyRec k;
  memset(&k, 0, sizeof k);
  k.options = s.options;
  k.out = sOut, k.scale = sScale, k.aa = sAA;
  R3State(c, k.state);
  k.geo[0] = c->swapFlags, k.geo[1] = c->swapSeen;
  k.vertices = c->vertexCount, k.polygons = c->polygonCount;
  k.overflow = c->listOverflow;
  R3W &w = sR3W;
  // The key comes first because it holds the counts: the arrays are compared over k.polygons and
  // k.vertices entries only once these equal the stored ones.
  const bool same = w.valid && memcmp(&k, &w.key, sizeof k) == 0 &&
                    memcmp(c->polygons, w.poly, sizeof(VC_Poly) * k.polygons) == 0 &&
                    memcmp(c->order, w.order, sizeof(u16) * k.polygons) == 0 && R3VtxSame(c->vertices, w.vtx, k.vertices) &&
                    ((w.td == s.texdata && w.tdSerial == gpu_texdata_serial(s.texdata)) ||
                     (w.td != s.texdata && gpu_texdata_same(w.td, s.texdata)));
  if (same) {
    sR3Same++;
  } else {
    // Made once at the largest size and kept. ReleaseAll just marks the contents invalid.
    if (!w.vtx) {
      w.vtx = static_cast<VC_Vertex *>(malloc(sizeof(VC_Vertex) * VC_MAX_VERTICES));
      w.poly = static_cast<VC_Poly *>(malloc(sizeof(VC_Poly) * VC_MAX_POLYGONS));
      w.order = static_cast<u16 *>(malloc(sizeof(u16) * VC_MAX_POLYGONS));
    }
    if (!w.vtx || !w.poly || !w.order) {
      w.valid = false;
      return 0;
    }
    w.key = k;
    memcpy(w.vtx, c->vertices, sizeof(VC_Vertex) * k.vertices);
    memcpy(w.poly, c->polygons, sizeof(VC_Poly) * k.polygons);
    memcpy(w.order, c->order, sizeof(u16) * k.polygons);
    w.valid = true;
    // The first picture gets 1. Should the count come round to 0, it is moved on to 1, because 0
    // means that the picture has no number.
    w.id = w.id == -1 ? 1 : w.id + 1;
    if (w.id == 0) w.id = 1;
  }
  // The other slot rebuilds its own texture data: compare against the
  // newest object from now on.
  w.td = s.texdata;
  w.tdSerial = gpu_texdata_serial(s.texdata);
  sR3Pics++;
  sR3Ns += vbridge::now_ns() - t0;
  return w.id;
}

// True when the layer already holds this picture, so the caller can skip the draw. Ablation and
// pass timing need real draws and the check mode compares them, so all three turn the reuse off.
bool R3Reuse(int id, bool mid) {
  ReadR3Mode();
  const bool reuse = id != 0 && sR3 == 1 && id == sR3Layer && !SIM_Ablation() && !SIM_PassTiming();
  sDrR3 = reuse;
  (mid ? sR3Mid : sR3Key)++;
  (mid ? sR3MidUsed : sR3KeyUsed) += reuse;
  // Keyframes and in-betweens are counted together, and a line is printed at each 600th picture.
  if ((sR3Key + sR3Mid) % 600 == 0) {
    char tail[96] = "";
    if (sR3 == 2)
      snprintf(tail, sizeof tail, "; check: %llu compared, %llu differ", (unsigned long long)sR3Checked,
               (unsigned long long)sR3Differ);
    Say("qzport: Renderer=gpu: 3D reused for %llu of %llu keyframes, %llu of %llu in-betweens; the worker numbered "
        "%llu pictures, %llu as the one before, %.1f us each%s\n",
        (unsigned long long)sR3KeyUsed, (unsigned long long)sR3Key, (unsigned long long)sR3MidUsed,
        (unsigned long long)sR3Mid, (unsigned long long)sR3Pics.load(),
        (unsigned long long)sR3Same.load(), sR3Pics ? (double)sR3Ns.load() / (double)sR3Pics.load() / 1000.0 : 0.0,
        tail);
  }
  return reuse;
}

// Records which picture the layer holds after a draw. An error or a picture without a number
// leaves it unknown, so that the next one is drawn.
void R3Drawn(int id, int result) {
  if (result < 0 || id == 0 || SIM_Ablation()) {
    sR3Layer = 0;
    return;
  }
  if (sR3 == 2) {
    // 49152 is 256 x 192, one screen. At an output scale of 2 that makes 196608 pixels.
    const size_t n = (size_t)sOut * sOut * 49152;
    if (sR3Tmp.size() < n) {
      sR3Tmp.assign(n, 0);
      sR3Ref.assign(n, 0);
      sR3RefId = 0;
    }
    gpu_read_3d(sCore, sR3Tmp.data(), nullptr);
    // The check needs two draws of the same number in a row: the one kept in sR3Ref and the one
    // just made. They must be equal, or the number stood for two different pictures.
    if (id == sR3Layer && sR3RefId == id) {
      sR3Checked++;
      size_t px = 0;
      for (size_t i = 0; i < n; i++) px += sR3Tmp[i] != sR3Ref[i];
      if (px && ++sR3Differ <= 20)
        Say("qzport: Renderer=gpu: 3D REUSE check: picture %u drawn again differs (%zu px)\n", (unsigned)id, px);
    }
    sR3Ref.swap(sR3Tmp);
    sR3RefId = id;
  }
  sR3Layer = id;
}

// --- GL state around the bridge's work ---------------------------------------

struct SavedGL {
  GLint active, program, vao, drawFbo, readFbo, viewport[4], pack, unpack;
  GLint units;
  GLint tex[16];
  u8 enabled[6];
  GLboolean mask[4];
};
const GLenum kCaps[6] = {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DITHER};

// Reads the state that the bridge's passes change, so the front end's own drawing finds it as it
// was. The binding of a texture unit can be read only while that unit is active, hence the walk
// over the units and the return to the saved one.
void SaveGL(SavedGL &s) {
  memset(&s, 0, sizeof s);
  bgl.GetIntegerv(GL_ACTIVE_TEXTURE, &s.active);
  bgl.GetIntegerv(GL_CURRENT_PROGRAM, &s.program);
  bgl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vao);
  bgl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.drawFbo);
  bgl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.readFbo);
  bgl.GetIntegerv(GL_VIEWPORT, s.viewport);
  bgl.GetIntegerv(GL_PACK_ALIGNMENT, &s.pack);
  bgl.GetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpack);
  for (int i = 0; i < 6; i++) s.enabled[i] = bgl.IsEnabled(kCaps[i]);
  bgl.GetBooleanv(GL_COLOR_WRITEMASK, s.mask);
  GLint units = 0;
  bgl.GetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
  // Falls back to 8 units if the query gave nothing, and saves at most the 16 that tex has room
  // for.
  if (units <= 0) units = 8;
  s.units = units > 16 ? 16 : units;
  for (int i = 0; i < s.units; i++) {
    bgl.ActiveTexture(GL_TEXTURE0 + (GLenum)i);
    bgl.GetIntegerv(GL_TEXTURE_BINDING_2D, &s.tex[i]);
  }
  bgl.ActiveTexture((GLenum)s.active);
}

void RestoreGL(const SavedGL &s) {
  // Textures come first because binding them moves the active unit, which is set to the saved one
  // after the loop.
  for (int i = 0; i < s.units; i++) {
    bgl.ActiveTexture(GL_TEXTURE0 + (GLenum)i);
    bgl.BindTexture(GL_TEXTURE_2D, (GLuint)s.tex[i]);
  }
  bgl.ActiveTexture((GLenum)s.active);
  bgl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, (GLuint)s.drawFbo);
  bgl.BindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)s.readFbo);
  bgl.UseProgram((GLuint)s.program);
  bgl.BindVertexArray((GLuint)s.vao);
  bgl.Viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  bgl.PixelStorei(GL_PACK_ALIGNMENT, s.pack);
  bgl.PixelStorei(GL_UNPACK_ALIGNMENT, s.unpack);
  for (int i = 0; i < 6; i++) (s.enabled[i] ? bgl.Enable : bgl.Disable)(kCaps[i]);
  bgl.ColorMask(s.mask[0], s.mask[1], s.mask[2], s.mask[3]);
}

void DrainGLErrors() {
  // Errors left by earlier calls would otherwise be taken for the bridge's own. The limit of 16
  // ends the loop on a context that keeps reporting errors.
  for (int i = 0; i < 16 && bgl.GetError() != GL_NO_ERROR; i++) {
  }
}

// --- GPU timers: the renderer's passes timed by queries read five frames on

constexpr int kTqRing = 5, kTqMax = 32;
// The queries issued in one frame, each with the pass it timed. Names stay in place for reuse;
// count tells how many this frame used.
struct TqEntry {
  GLuint name[kTqMax];
  int tag[kTqMax];
  int count;
};
struct Tq {
  PFNGLGENQUERIESPROC Gen;
  PFNGLDELETEQUERIESPROC Delete;
  PFNGLBEGINQUERYPROC Begin;
  PFNGLENDQUERYPROC End;
  PFNGLGETQUERYOBJECTUIVPROC GetUiv;
  PFNGLGETQUERYOBJECTUI64VPROC GetUi64v;
  int state; // 0 unknown, 1 on, -1 not available
  TqEntry ring[kTqRing];
  u32 frame;
  int open;
} sTq;

// Called by the renderer at the start and end of a pass. GL allows one GL_TIME_ELAPSED query at a
// time, so a pass begun inside another is not timed, nor is one beyond the 32 entries.
void TqHook(int tag, int begin) {
  TqEntry &e = sTq.ring[sTq.frame % kTqRing];
  if (begin) {
    if (sTq.open || e.count >= kTqMax) return;
    GLuint &name = e.name[e.count];
    // A name is made on first use, or again after TqFrame deleted one that was not ready.
    if (!name) sTq.Gen(1, &name);
    sTq.Begin(GL_TIME_ELAPSED, name);
    e.tag[e.count++] = tag;
    sTq.open = 1;
  } else if (sTq.open) {
    sTq.End(GL_TIME_ELAPSED);
    sTq.open = 0;
  }
}

// Once a frame with timers wanted: the results of the entry issued five
// frames ago, and the hook set for this frame's passes.
void TqFrame() {
  if (!SIM_PerfOn() || !SIM_PerfGpuTimers()) {
    gpu_set_pass_hook(nullptr);
    return;
  }
  if (!sTq.state) {
    sTq.Gen = (PFNGLGENQUERIESPROC)GetProc("glGenQueries");
    sTq.Delete = (PFNGLDELETEQUERIESPROC)GetProc("glDeleteQueries");
    sTq.Begin = (PFNGLBEGINQUERYPROC)GetProc("glBeginQuery");
    sTq.End = (PFNGLENDQUERYPROC)GetProc("glEndQuery");
    sTq.GetUiv = (PFNGLGETQUERYOBJECTUIVPROC)GetProc("glGetQueryObjectuiv");
    sTq.GetUi64v = (PFNGLGETQUERYOBJECTUI64VPROC)GetProc("glGetQueryObjectui64v");
    sTq.state = sTq.Gen && sTq.Delete && sTq.Begin && sTq.End && sTq.GetUiv && sTq.GetUi64v ? 1 : -1;
  }
  if (sTq.state != 1) {
    gpu_set_pass_hook(nullptr);
    return;
  }
  // Moving on by one reaches the entry filled five frames before, whose results are most likely
  // there without waiting. After reading, the same entry takes this frame's queries.
  TqEntry &e = sTq.ring[++sTq.frame % kTqRing];
  double ms[5] = {};
  const int had = e.count;
  for (int i = 0; i < e.count; i++) {
    GLuint ready = 0;
    sTq.GetUiv(e.name[i], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready) {
      GLuint64 ns = 0;
      sTq.GetUi64v(e.name[i], GL_QUERY_RESULT, &ns);
      if (e.tag[i] >= 0 && e.tag[i] < 5) ms[e.tag[i]] += (double)ns * 1e-6;
    } else {
      // A query still pending is deleted, not reused, and its time is left out of the sum.
      sTq.Delete(1, &e.name[i]);
      e.name[i] = 0;
    }
  }
  e.count = 0;
  if (had) {
    static const char *const kNames[5] = {"uploads", "R: 3D raster", "E: edge map", "P: 3D post + resolve",
                                          "C: compose"};
    for (int i = 0; i < 5; i++) SIM_PerfStage(kNames[i], 3, ms[i]);
  }
  gpu_set_pass_hook(TqHook);
}

// Deletes the query names and clears the open mark, so that a pass cut short does not block timing
// later on. The entry points stay resolved.
void TqRelease() {
  gpu_set_pass_hook(nullptr);
  if (sTq.state == 1)
    for (TqEntry &e : sTq.ring) {
      for (GLuint &name : e.name)
        if (name) {
          sTq.Delete(1, &name);
          name = 0;
        }
      e.count = 0;
    }
  sTq.open = 0;
}

// --- Release and context loss --------------------------------------------

void JoinWorker();

// Frees the renderer, the composer, the capture object and the 1x texture, and forgets what they
// held: the layer's number and the rows of the GL copies go to 0, so nothing is reused from a
// renderer made later.
void Destroy() {
  g07_destroy(sC7);
  gpu_destroy(sCore);
  sC7 = nullptr;
  sCore = nullptr;
  if (sTex1 && bgl.DeleteTextures) bgl.DeleteTextures(1, &sTex1);
  sTex1 = 0;
  sPic = {};
  sR3Layer = 0;
  g07cap_destroy(sCap);
  sCap = nullptr;
  sCapFailed = 0;
  memset(sGlSer, 0, sizeof sGlSer);
  free(sCheckBuf);
  sCheckBuf = nullptr;
}

// Frees all that the slots and the renderer own. The worker is joined first, because it writes
// into a slot that is about to be freed.
void ReleaseAll() {
  if (sInflight) JoinWorker();
  sNextOk = 0;
  Destroy();
  sIpTick = nullptr;
  for (GpuSlot &s : sSlot) {
    for (MidPrep &m : s.mids) {
      gpu_prep_destroy(m.prep);
      m = {};
    }
    s.midCount = 0;
    gpu_prep_destroy(s.prep);
    vcore_destroy(s.ctx);
    free(s.stage);
    gpu_texdata_destroy(s.texdata);
    gpu_tcframe_destroy(s.tcframe);
    s.tcframe = nullptr;
    s.tcFilled = 0;
    s.prep = nullptr;
    s.ctx = nullptr;
    s.stage = nullptr;
    s.texdata = nullptr;
    s.wordCap = 0;
    s.gathered = s.texdataBuilt = s.built2D = s.stage2Done = s.prepared3D = 0;
    // Only the pointers are cleared here; the packs they point to are destroyed in the loop over
    // sPack.
    s.pack = s.prevPack = nullptr;
  }
  for (G07Pack *&p : sPack) {
    g07_pack_destroy(p);
    p = nullptr;
  }
  // The cache's layers went with the renderer.
  gpu_texcache_destroy(sTc);
  sTc = nullptr;
  free(sTcA);
  free(sTcB);
  sTcA = sTcB = nullptr;
  sTcABn = 0;
  sCur = sAA = sOut = sScale = 0;
  // The texture data that the copy refers to is gone, so the next picture must not be compared
  // with it.
  sR3W.valid = false;
}

void BridgeIdle() {
  // Before ResolveGL has run there is nothing to release and the GL entry points are still null.
  if (!sInit) return;
  ReleaseAll();
  TqRelease();
}

void APIENTRY LostDeleteN(GLsizei, const GLuint *) {}

// The old context's objects are gone with it: forget them, delete nothing.
void BridgeGLLost() {
  // The delete entry points are replaced by one that does nothing, so the usual release code can
  // run without passing old names to the new context. The texture one is put back afterwards.
  const PFNGLDELETETEXTURESPROC del = bgl.DeleteTextures;
  bgl.DeleteTextures = LostDeleteN;
  sTq.Delete = LostDeleteN;
  gpu_gl_lost_begin();
  ReleaseAll();
  TqRelease();
  gpu_gl_lost_end();
  bgl.DeleteTextures = del;
  sTq = {};
  sTex1 = 0;
  // Makes the next GpuFrame resolve all entry points again, for the context that is current then.
  sInit = 0;
  FailClear(sFail);
}

// --- Set-up --------------------------------------------------------------

bool ResolveGL() {
  sInit = 1;
  char msg[kMsg];
#define BGL_LOAD(name, type)                                                                                           \
  bgl.name = (type)GetProc("gl" #name);                                                                                \
  if (!bgl.name) {                                                                                                     \
    snprintf(msg, sizeof msg, "GL function gl%s missing", #name);                                                      \
    FailFatal(sFail, "qzport: Renderer=gpu: %s; vcore draws\n", msg);                                                  \
    return false;                                                                                                      \
  }
  // Loads each entry point in turn. The first one missing ends the set-up and leaves the frames to
  // the software renderer.
  BGL_FUNCS(BGL_LOAD)
#undef BGL_LOAD
  sPipe = !Starts("QZPORT_VCORE_PIPE", '0') && !Set("QZPORT_LSTEP");
  if (Starts("QZPORT_VCORE_THREADS", '0')) vc_threads = 0;
  sCheckDir = QzOptionText("QZPORT_GPU_CHECK");
  return true;
}

void LogGLOnce() {
  if (sLogged) return;
  sLogged = 1;
  GLint buffers = 0, attachments = 0, feedback = 0;
  bgl.GetIntegerv(GL_MAX_DRAW_BUFFERS, &buffers);
  bgl.GetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &attachments);
  bgl.GetIntegerv(GL_MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS, &feedback);
  const char *renderer = (const char *)bgl.GetString(GL_RENDERER);
  const char *version = (const char *)bgl.GetString(GL_VERSION);
  renderer = renderer ? renderer : "";
  Say("qzport: Renderer=gpu: %s, %s (draw buffers %d, colour attachments %d, transform feedback components %d)\n",
      renderer, version ? version : "", buffers, attachments, feedback);
  for (const char *soft : {"llvmpipe", "softpipe", "SwiftShader", "Basic Render"})
    if (strstr(renderer, soft)) {
      Say("qzport: Renderer=gpu on a software GL (%s): its passes run on the CPU, slower than vcore here "
          "(Renderer=auto picks vcore)\n",
          renderer);
      break;
    }
}

// The output scale and anti-aliasing in force, the renderer and composer
// made again when they change; false when the GPU path cannot start.
bool EnsureRenderer() {
  // The scale is held to 1 to 8. Wanted anti-aliasing of 2 or 3 becomes the mode of the same
  // number; anything else is mode 1, with 4 marked as smooth.
  const int n0 = SIM_RenderScale(), n = n0 < 1 ? 1 : n0 > 8 ? 8 : n0;
  const int want = SIM_AntialiasWanted();
  const int mode = want == 3 ? 3 : want == 2 ? 2 : 1;
  const bool smooth = want == 4;
  // Reports what really takes effect: the wishes 3 and 4 need a scale of 2 or more and are
  // reported as 1 below that.
  SIM_RendererAAUsed(mode == 3 ? (n >= 2 ? 3 : 1) : smooth ? (n >= 2 ? 4 : 1) : mode);
  // A change of scale or mode makes everything again. Switching to or from the smooth wish alone
  // does not, since that is an option of each frame.
  if (!sCore || n != sOut || mode != sAA) {
    // Mode 2 draws the 3D at twice the output scale: at 3x it is prepared at 6x.
    const int scale = mode == 2 ? 2 * n : n;
    // Also brings the worker to an end and frees the preparations made for the old scale.
    ReleaseAll();
    char msg[kMsg] = "";
    sCore = gpu_create(GetProc, 1, n, mode, msg, sizeof msg);
    if (!sCore) {
      FailFatal(sFail, "qzport: Renderer=gpu: %s; vcore draws\n", msg);
      return false;
    }
    sC7 = g07_create(n, msg, sizeof msg);
    if (!sC7) {
      FailFatal(sFail, "qzport: Renderer=gpu: pass C: %s; vcore draws\n", msg);
      Destroy();
      return false;
    }
    ReadReuseMode();
    g07_set_reuse(sC7, sReuseMode);
    // The textures were allocated just before, so running out of video memory shows up here.
    // Everything is released again and the software renderer takes over.
    if (bgl.GetError() == GL_OUT_OF_MEMORY) {
      snprintf(msg, sizeof msg, "out of memory for %dx", scale);
      FailFatal(sFail, "qzport: Renderer=gpu: %s; vcore draws\n", msg);
      ReleaseAll();
      return false;
    }
    sSpanFrames = sSpanChecks = 0;
    sScale = scale, sOut = n, sAA = mode;
    sFastOk = -1;
    if (mode == 3 && n >= 2 && !gpu_smaa_weights(sCore)) Say("qzport: Renderer=gpu: SMAA could not be set up; drawn without\n");
  }
  // Runs each frame because the report above has just claimed mode 3 again. Without the weights it
  // is corrected to 1.
  if (sAA == 3 && sOut >= 2 && !gpu_smaa_weights(sCore)) SIM_RendererAAUsed(1);
  return true;
}

// The renderer options of a slot, from the settings and, where the
// environment names them, the renderer's environment options.
void FillOptions(GpuSlot &s) {
  // The environment is read once and kept, while the settings below are read for each frame and
  // can change during play.
  if (!sTcEnvRead) {
    sTcEnvRead = 1;
    gpu_options_from_env(&sTcEnv);
    const char *ab = QzOptionText("QZPORT_GPU_TCAB");
    sTcAB = ab && *ab && strcmp(ab, "0") != 0;
  }
  GpuOptions &o = s.options;
  memset(&o, 0, sizeof o);
  o.dot_fine = SIM_GLRendererOption(0);
  o.line = SIM_GLRendererOption(1);
  o.edge = SIM_GLRendererOption(2);
  o.filter = SIM_GLRendererOption(3);
  o.aa = sAA;
  o.smooth_edges = SIM_AntialiasWanted() == 4;
  o.lite = sAA == 2 && SIM_AntialiasLite();
  o.exp = SIM_PerfExperiments() & 15;
  sFastWant = SIM_GLRendererOption(4) != 0;
  // Fast drawing needs both the wish and a support test that passed. The test runs in Stage2Draw,
  // so frames prepared before it go without.
  o.fast = sFastWant && sFastOk >= 1;
  o.texcache = sTcEnv.texcache;
  o.texmips = sTcEnv.texmips;
  o.aniso = sTcEnv.aniso;
  o.texmag = sTcEnv.texmag;
  o.texcache_mb = sTcEnv.texcache_mb;
  o.fog = Set("QZPORT_GPU_FOG") ? sTcEnv.fog : SIM_GLRendererOption(7);
  o.color = Set("QZPORT_GPU_COLOR") ? sTcEnv.color : SIM_GLRendererOption(8);
  if (Set("QZPORT_GPU_EXP")) o.exp = sTcEnv.exp;
  // This setting turns on the texture cache with its mipmaps and magnification at 2x and above.
  // Each value gives way if the environment names it, and the filter is switched off unless fast
  // drawing is on.
  if (sOut >= 2 && SIM_GLRendererOption(6) == 2) {
    if (!Set("QZPORT_GPU_TEXCACHE")) o.texcache = 2;
    if (!Set("QZPORT_GPU_TEXMIPS")) o.texmips = 1;
    if (!Set("QZPORT_GPU_TEXMAG")) o.texmag = 1;
    if (!o.fast) o.filter = 0;
  }
  const int f2d = SIM_GLRendererOption(5);
  // The environment wins over the setting. Otherwise 1 becomes 2, 2 becomes 3 and any other value
  // turns the 2D filter off.
  o.up2d = Set("QZPORT_FILTER2D") ? sTcEnv.up2d : f2d == 1 ? 2 : f2d == 2 ? 3 : 0;
  g07_set_up2d(sC7, o.up2d);
  g07_set_hiprec(sC7, o.color);
  // The cache is shared by both slots, its frame record belongs to one. Both are made when a frame
  // first wants them.
  if (o.texcache && !sTc) sTc = gpu_texcache_create(&o);
  if (o.texcache && !s.tcframe) s.tcframe = gpu_tcframe_create();
}

// --- Display capture at N x ------------------------------------------------

bool BankLcdc(const vcore *c, u32 bank) {
  // The bank is enabled by bit 7 and mapped for the display by a mode of 0 in the low three bits.
  // Captures are read from and written to a bank in this state only.
  const u8 cnt = c->io[VC_REG_VRAMCNT + bank];
  return (cnt & 7) == 0 && (cnt & 0x80);
}

// A capture's result written into the game's bank, its rows tagged with the
// capture's id (0: a 1x capture) and, with an id, their bytes kept.
void StoreCapture(const vcore *c, u32 dispcapcnt, s32 id) {
  const u32 bank = (dispcapcnt >> 16) & 3;
  // A bank mapped elsewhere takes no capture, so nothing is tagged or copied.
  if (!BankLcdc(c, bank)) return;
  if (id && !sCapShadow) sCapShadow = static_cast<u8 *>(calloc(4, kBankBytes));
  static const u32 kHeight[4] = {128, 64, 128, 192}, kWidth[4] = {128, 256, 256, 256};
  const u32 size = (dispcapcnt >> 20) & 3;
  // Rows are 512 bytes. Size 0 is 128 x 128 pixels of 2 bytes, so 64 rows; size 3 is 256 x 192, so
  // 192 rows. Each step of the offset field moves the start by 64 rows.
  const u32 rows = kWidth[size] * kHeight[size] * 2 / kRowBytes, first = ((dispcapcnt >> 18) & 3) * 0x8000 / kRowBytes;
  const u8 *src = c->vram + vc_bank_offset[bank];
  for (u32 i = 0; i < rows; i++) {
    // A capture that runs past the end of the bank goes on at its first row: one starting at row
    // 192 with 128 rows ends at row 63.
    const u32 r = (first + i) % kRows;
    // Without the shadow copy nobody could tell later whether the row was overwritten, so it gets
    // no id.
    sCapNo[bank][r] = sCapShadow || !id ? id : 0;
    if (id && sCapShadow) memcpy(sCapShadow + bank * kBankBytes + r * kRowBytes, src + r * kRowBytes, kRowBytes);
  }
  vbridge::CaptureBack(c);
}

// Which rows of each bank still hold the N x capture whose 1x data they hold.
void RowIds(GpuSlot &s) {
  // An id survives only while the row's bytes equal those the capture wrote. Once the game writes
  // something else there, the row counts as ordinary memory and the N x picture is not shown for
  // it.
  for (u32 b = 0; b < 4; b++)
    for (u32 r = 0; r < kRows; r++) {
      const s32 id = sCapNo[b][r];
      s.rowId[b][r] = id && sCapShadow &&
                              memcmp(s.ctx->vram + vc_bank_offset[b] + r * kRowBytes,
                                     sCapShadow + b * kBankBytes + r * kRowBytes, kRowBytes) == 0
                          ? id
                          : 0;
    }
}

// The rows of bank b whose N x copy is the capture their 1x data came from.
bool ValidRows(const GpuSlot &s, u32 b, u32 mask[8]) {
  // Sets one bit per row, 32 to a word: row 70 is bit 6 of word 2. Returns false when no row
  // qualifies.
  memset(mask, 0, 8 * sizeof *mask);
  bool any = false;
  for (u32 r = 0; r < kRows; r++)
    if (s.rowId[b][r] && s.rowId[b][r] == sGlSer[b][r]) {
      mask[r / 32] |= 1u << (r % 32);
      any = true;
    }
  return any;
}

// A capture frame at N >= 2 drawn on the GPU: its 1x result comes from a
// reference render; false leaves it to the software core at 1x.
bool CaptureByReference(GpuSlot &s) {
  const u32 cnt = s.dispcapcnt;
  // Only a capture at 2x or above of a size other than 0 into a bank mapped for the display goes
  // this way. The others keep capture1x and are drawn by the software core.
  if (!s.capture1x || sOut < 2 || sCapFailed || !((cnt >> 20) & 3) || !BankLcdc(s.ctx, (cnt >> 16) & 3)) return false;
  if (!sCapRef) sCapRef = vcore_create();
  if (!sCapRef || !gbridge::CopyFrame(sCapRef, s.ctx, &sCapRefGxCap)) return false;
  vcore_render(sCapRef);
  // Ids stay positive: after an overflow counting starts again at 1, since 0 marks a row without a
  // capture.
  if (++sCapCount <= 0) sCapCount = 1;
  StoreCapture(sCapRef, cnt, sCapCount);
  s.captureId = sCapCount;
  // With the 1x result stored, the frame takes the normal GPU path. capRefDrawn tells CaptureNx to
  // make the same capture at N x.
  s.capture1x = 0;
  s.capRefDrawn = 1;
  return true;
}

// Stage 2's capture step: the N x capture shown where the game displays the
// captured bank, and this frame's capture made at N x.
void CaptureNx(GpuSlot &s, GLuint tex, int scale3d, GLuint smaa) {
  if (sOut < 2) return;
  const vcore *c = s.ctx;
  const u32 disp = vcreg::reg32(c, 0, VC_REG_DISPCNT), b = (disp >> 18) & 3;
  // Display mode 2 shows a memory bank directly, here bank b. That and a capture of this frame are
  // the two cases in which there is something to do.
  const bool show = ((disp >> 16) & 3) == 2 && BankLcdc(c, b);
  if (!show && !s.capRefDrawn) return;
  if (sCap && g07cap_scale(sCap) != sOut) {
    g07cap_destroy(sCap);
    sCap = nullptr;
  }
  if (!sCap) {
    if (sCapFailed) return;
    // A new capture object holds no captures yet, so no row may match by an id left from the old
    // one.
    memset(sGlSer, 0, sizeof sGlSer);
    char msg[512] = "";
    sCap = g07cap_create(sOut, msg, sizeof msg);
    if (!sCap) {
      sCapFailed = 1;
      Say("qzport: Renderer=gpu: display capture at %dx: %s; captures stay 1x\n", sOut, msg);
      return;
    }
  }
  // The source is composed before the N x capture is drawn over the shown frame.
  const GLuint src = s.capRefDrawn ? g07_compose_capsrc(sC7, c, s.pack, tex, scale3d, smaa) : 0;
  u32 mask[8];
  if (show && ValidRows(s, b, mask)) {
    const bool atop = c->io[VC_REG_POWCNT + 1] & 0x80;
    g07cap_show(sCap, g07_frame_tex(sC7), atop, (int)b, vcreg::reg32(c, 0, VC_REG_MASTER_BRIGHT), mask);
    // The frame texture was just changed from outside the composer, so it must not keep a screen
    // from it for the next frame.
    g07_forget(sC7);
  }
  if (!s.capRefDrawn) return;
  const u32 cnt = s.dispcapcnt;
  // The second source is the bank's memory unless bit 25 of the capture control selects another or
  // the bank is mapped elsewhere; then it is null.
  const u16 *vramB = !(cnt & (1u << 25)) && BankLcdc(c, b)
                         ? reinterpret_cast<const u16 *>(c->vram + vc_bank_offset[b])
                         : nullptr;
  ValidRows(s, b, mask);
  const bool ok = src && g07cap_capture(sCap, cnt, disp, src, tex, tex ? scale3d : 0, vramB, mask) == 0;
  static const u32 kHeight[4] = {128, 64, 128, 192};
  const u32 dst = (cnt >> 16) & 3, first = ((cnt >> 18) & 3) * 64, count = kHeight[(cnt >> 20) & 3];
  // The rows now hold this frame's capture. After a failure they are set to 0, so ValidRows
  // refuses them and they are shown from the 1x data.
  for (u32 i = 0; i < count; i++) sGlSer[dst][(first + i) % kRows] = ok ? s.captureId : 0;
  // Passed to the composer with the background, so that new contents in the same bank texture can
  // be told from the old.
  sCapGen[dst]++;
}

// The composer told which background shows the N x capture: the longest
// run of lines whose bank rows still hold it.
void CapBgSet(const GpuSlot &s) {
  static int log = -1;
  static int last[4] = {-1, -1, -1, -1};
  if (log < 0) log = Set("QZPORT_CAPLOG");
  int first = 0, end = 0;
  const bool bg = s.capBg && sCap && g07cap_scale(sCap) == sOut;
  if (bg) {
    u32 mask[8];
    ValidRows(s, (u32)s.capBank, mask);
    int run = 0;
    // Runs one step past the last line so that a run reaching the bottom is closed as well.
    for (int j = 0; j <= (int)VC_H; j++) {
      const int row = j + s.capRow;
      const bool ok = j < (int)VC_H && (s.capLines[j / 32] >> (j % 32) & 1) && row >= 0 && row < (int)kRows &&
                      (mask[row / 32] >> (row % 32) & 1);
      if (ok) {
        run++;
        continue;
      }
      if (run > end - first) first = j - run, end = j;
      run = 0;
    }
  }
  if (end > first)
    g07_set_capbg(sC7, g07cap_bank(sCap, s.capBank), s.capBg, s.capX, s.capRow, first, end, sCapGen[s.capBank]);
  else
    g07_set_capbg(sC7, 0, 0, 0, 0, 0, 0, 0);
  if (!log) return;
  const int now[4] = {s.capBg, s.capBg ? s.capBank : -1, first, end};
  // The log gets a line only when the background, its bank or the range of lines changed.
  if (std::memcmp(now, last, sizeof now) == 0) return;
  std::memcpy(last, now, sizeof now);
  if (!s.capBg)
    Say("qzport: caplog f%u capbg none\n", s.frameNo);
  else if (end > first)
    Say("qzport: caplog f%u capbg BG%d bank %c offset %d %d, N x rows %d-%d\n", s.frameNo, s.capBg, 'A' + s.capBank,
        s.capX, s.capRow, first, end - 1);
  else
    Say("qzport: caplog f%u capbg BG%d bank %c: no N x rows (1x)\n", s.frameNo, s.capBg, 'A' + s.capBank);
}

// --- Stage 1: the CPU half -----------------------------------------------

// One engine A background as a capture background: a 256 x 256 direct-colour
// bitmap without rotation whose rows come from one bank at one offset.
bool CapBgTry(GpuSlot &s, int bg) {
  const vcore *c = s.ctx;
  const u32 o = bg == 2 ? 0x20 : 0x30, cntReg = VC_REG_BG0CNT + 2 * (u32)bg;
  const u16 cnt = vcreg::reg16(c, 0, cntReg);
  // The background must be switched on and have exactly this format in its control register; the
  // other control bits are free.
  if (!(vcreg::reg32(c, 0, VC_REG_DISPCNT) & (1u << (8 + bg))) || (cnt & 0xC0C4) != 0x4084) return false;
  const vc_vram_view *v = &c->views[VC_VIEW_BG_A];
  const u32 base = ((cnt >> 8) & 31) * 0x4000u;
  u32 lines[6] = {};
  int bank = -1, x0 = 0, rowOff = 0;
  for (int j = 0; j < (int)VC_H; j++) {
    // Each line is tested, because the registers may change between lines. 0x100 is a step of one
    // pixel with 8 fraction bits, so a scaled or rotated line rules the background out.
    if (vcreg::hreg16(c, 0, o, j) != 0x100 || vcreg::hreg16(c, 0, o + 4, j) != 0 ||
        vcreg::hreg16(c, 0, cntReg, j) != cnt)
      return false;
    const s32 X = vc_aff_ref(c, 0, j, o + 8, o + 2), Y = vc_aff_ref(c, 0, j, o + 12, o + 6) >> 8;
    // A line outside the bitmap reads no row. Its bit stays clear, but the background can still
    // qualify.
    if (Y < 0 || Y > 255) continue;
    const u32 a = base + (u32)Y * kRowBytes;
    const vc_vram_page &p = vcreg::vpage(v, a);
    // A page fed by more than one bank, or by none, cannot be traced to a single row.
    if (p.count != 1) return false;
    int b = -1;
    for (int k = 0; k < 4; k++)
      if (p.src[0] >= c->vram + vc_bank_offset[k] && p.src[0] < c->vram + vc_bank_offset[k] + kBankBytes) b = k;
    if (b < 0) return false;
    // The row within the bank: the page's start in the bank plus the offset within its 16 KB,
    // divided by 512.
    const int row = (int)((size_t)(p.src[0] - (c->vram + vc_bank_offset[b])) + (a & 0x3FFF)) / (int)kRowBytes;
    const int x = X >> 8;
    if (bank < 0) bank = b, x0 = x, rowOff = row - j;
    else if (b != bank || x != x0 || row - j != rowOff) return false;
    lines[j / 32] |= 1u << (j % 32);
  }
  if (bank < 0) return false;
  // Written only once every line has passed, so a failed attempt leaves the zeros set by
  // CapBgFind.
  s.capBg = bg, s.capBank = bank, s.capX = x0, s.capRow = rowOff;
  std::memcpy(s.capLines, lines, sizeof lines);
  return true;
}

void CapBgFind(GpuSlot &s) {
  s.capBg = s.capBank = s.capX = s.capRow = 0;
  std::memset(s.capLines, 0, sizeof s.capLines);
  if (sOut < 2) return;
  const vcore *c = s.ctx;
  const u32 disp = vcreg::reg32(c, 0, VC_REG_DISPCNT), mode = disp & 7;
  // Only the bitmap-capable background modes 3 to 5 in normal display can show a capture this way.
  // Background 2 is tried in mode 5 alone, and background 3 when that fails.
  if (mode < 3 || mode > 5 || ((disp >> 16) & 3) != 1 || !c->viewMapped[VC_VIEW_BG_A]) return;
  if (mode == 5 && CapBgTry(s, 2)) return;
  CapBgTry(s, 3);
}

void Build2D(GpuSlot &s) {
  // Neither engine changed, so the other slot's pack serves this frame too and nothing is drawn.
  // The check mode draws anyway, to have something to compare.
  if ((s.skipFlags & 3) == 3 && !sSkipCheck) {
    s.pack = s.prevPack;
    CapBgFind(s);
    s.built2D = 1;
    return;
  }
  // Takes the pack that the other slot is not using. The GL thread may be composing from that one
  // at this moment, so it must not be written.
  s.pack = sPack[0] != s.prevPack ? sPack[0] : sPack[1];
  const int flags = sSkipCheck ? 0 : s.skipFlags;
  // Bit 1 of the flags means engine B is unchanged, bit 0 engine A. Only an engine that changed is
  // drawn; the pack takes the rest from prevPack.
  if (!(flags & 2))
    for (int line = 0; line < (int)VC_H; line++) vc_render_line(s.ctx, 1, line);
  if (!(flags & 1)) g07_stage_build(s.ctx, s.stage);
  g07_pack_reuse(s.pack, s.ctx, s.stage, s.prevPack, flags);
  if (sSkipCheck && s.skipFlags && s.prevPack) {
    const int bad = g07_pack_differs(s.pack, s.prevPack, s.ctx, s.skipFlags);
    if (bad) {
      sSkipBad++;
      Say("qzport: Renderer=gpu: 2D SKIPCHECK mismatch, frame %u (drawn), engine %s: DISPCNT A %08x B %08x\n",
          sSkipFrame, bad == 3 ? "A and B" : bad == 1 ? "A" : "B", (unsigned)vcreg::reg32(s.ctx, 0, VC_REG_DISPCNT),
          (unsigned)vcreg::reg32(s.ctx, 1, VC_REG_DISPCNT));
    }
  }
  CapBgFind(s);
  s.built2D = 1;
}

// The texture cache's frame for the slot's picture, at most once a frame.
void TcFill(GpuSlot &s) {
  // Both halves of the in-between loop may ask for it, but the textures of a tick are the same for
  // all its pictures, so the first call does the work.
  if (s.tcFilled || !s.options.texcache || !sTc || !s.tcframe || !s.texdataBuilt) return;
  gpu_texcache_frame(sTc, s.texdata, s.ctx, s.tcframe);
  s.tcFilled = 1;
}

// The 3D of ctx prepared into prep, made again when the scale changed;
// false when it cannot be made.
bool PrepareInto(GpuSlot &s, GpuPrep *&prep) {
  // The options are set before each preparation, since they can change from frame to frame while
  // the object is kept.
  if (prep && gpu_prep_scale(prep) != sScale) {
    gpu_prep_destroy(prep);
    prep = nullptr;
  }
  if (!prep) prep = gpu_prep_create(sScale);
  if (!prep) return false;
  gpu_prep_set_options(prep, &s.options);
  gpu_prepare(prep, s.ctx);
  return true;
}

void MidStore(MidPrep &m, int state, int id) {
  {
    // The id is stored under the same lock as the state, so a thread that sees the slot ready also
    // sees its number. The waiter is woken after the lock is dropped and can take it at once.
    std::lock_guard<std::mutex> lock(sMidM);
    m.id3D = id;
    m.state = state;
  }
  sMidC.notify_all();
}

// Stage 1 with in-between slots: the keyframe analysis, then each slot's
// 3D geometry drawn again (blended for an in-between) and prepared, the
// in-betweens into their records for InterpTexture, the last into the
// slot's own picture.
void Stage1Mids(GpuSlot &s, u64 t0) {
  vcore *c = s.ctx;
  vbridge::IpCounters &ic = vbridge::IpStats();
  vc_vram_map(c);
  // The 2D pack and the texture data come before the first MidStore: as soon as a slot is ready,
  // InterpTexture on the GL thread draws and composes with both.
  Build2D(s);
  const u64 tb = vbridge::now_ns();
  gpu_texdata_build(s.texdata, c);
  s.texdataBuilt = 1;
  const u64 t1 = vbridge::now_ns();
  s.twoDMs = Ms(t0, t1);
  vbridge::IpSchedule plan;
  vbridge::IpAnalyse(c, s.paceOrigin, s.tickNs, s.tickPeriodNs, s.slotNs, s.nextNs, s.midCount, &plan);
  // Read once, so that the keyframe and the tick of this frame are recorded under the same answer.
  const bool rec = qzport_diagrec_state() == 2;
  if (rec && plan.outcome != 0) {
    const QzDiagVideo v{c->io, c->iob, c->pltt, c->oam, c->vram, c->gx, c->gxCount};
    qzport_diagrec_key(&v, s.frameNo, c->swapFlags, c->swapSeen, 0, plan.prevPresent ? 1 : 0);
  }
  // When each in-between's state was stored, from the loop's start
  // (negated for none).
  s64 storedUs[9] = {};
  const u64 loop = vbridge::now_ns();
  // Slots 1 to midCount - 1 are in-betweens and go to the GL thread through their records. The
  // last turn makes the slot's own picture.
  for (int i = 1; i <= s.midCount; i++) {
    s.showsNs[i] = plan.showsNs[i];
    const u64 a = vbridge::now_ns();
    if (plan.mid[i]) vbridge::IpApply(c, plan.w[i]);
    // The geometry is built again for a blended state and for the last turn. An in-between that
    // the plan left out is not built and counts as having no picture.
    const bool geo = (plan.mid[i] || i == s.midCount) && vcore_geometry_again(c) > 0;
    if (plan.mid[i]) vc_ip_apply_end(c);
    if (i < s.midCount) {
      MidPrep &m = s.mids[i];
      // State 2 releases a GL thread that waits for this slot; left pending, it would wait until
      // its time ran out.
      if (!geo) {
        MidStore(m, 2, 0);
        storedUs[i] = -(s64)((vbridge::now_ns() - loop) / 1000);
        continue;
      }
      TcFill(s);
      const bool ok = PrepareInto(s, m.prep);
      MidStore(m, ok ? 1 : 2, R3Id(s));
      const s64 us = (s64)((vbridge::now_ns() - loop) / 1000);
      // A slot that could not be prepared is logged with a negative time, like one without
      // geometry.
      storedUs[i] = ok ? us : -us;
      vbridge::IpAdd(ic.midsDrawn);
      vbridge::IpAdd(ic.midNs, vbridge::now_ns() - a);
      continue;
    }
    const u64 b = vbridge::now_ns();
    s.has3D = geo;
    if (geo) TcFill(s);
    s.id3D = geo ? R3Id(s) : 0;
    s.prepared3D = geo && PrepareInto(s, s.prep);
    s.geometryMs = Ms(a, b), s.spansMs = Ms(b, vbridge::now_ns());
    vbridge::IpAdd(plan.mid[i] ? ic.nextIn : ic.nextPlain);
    vbridge::IpAdd(plan.mid[i] ? ic.midNs : ic.plainNs, vbridge::now_ns() - a);
  }
  const u64 whole = vbridge::now_ns() - loop;
  vbridge::IpAdd(ic.wholeNs, vbridge::now_ns() - t1);
  if (rec) {
    QzDiagTick t{};
    t.nominalNs = s.tickNs;
    t.serial = s.frameNo;
    t.gapNs = (s64)plan.gapNs;
    t.workNs = (s64)plan.analysisNs;
    t.id = t.frame = s.frameNo;
    t.swaps = c->swapFlags;
    t.swapFrame = c->swapSeen;
    t.ipN = s.midCount < 8 ? s.midCount : 8;
    t.why = plan.outcome;
    t.nl = (s32)plan.lists;
    t.nv = (s32)plan.vertices;
    t.valid = plan.valid ? 1 : 0;
    for (int i = 1; i <= t.ipN; i++) {
      t.blend[i - 1] = (float)plan.d[i];
      // Bit i - 1 is set if in-between i was blended, so slots 1 and 3 alone give 5.
      if (plan.mid[i]) t.blendBits |= 1u << (i - 1);
    }
    qzport_diagrec_tick(&t);
  }
  if (SIM_PresentLogOn()) {
    char line[360];
    int n = snprintf(line, sizeof line, "I %lld %lld %d %u %u %d %d %lld %d %lld %lld %lld %d %d",
                     (long long)(s.tickNs / 1000), (long long)(s.tickPeriodNs / 1000), plan.outcome, plan.lists,
                     plan.vertices, plan.cutMeasure, plan.paired, (long long)(plan.gapNs / 1000), s.midCount,
                     (long long)((t1 - tb) / 1000), (long long)((tb - t0) / 1000),
                     (long long)(plan.analysisNs / 1000), plan.cut1, plan.cut2);
    // Each further number only while the line stays below 360 characters.
    const auto more = [&](long long v) {
      char item[24];
      const int k = snprintf(item, sizeof item, " %lld", v);
      // A number is added only with its whole text and the ending zero, so the line is not cut
      // within a number.
      if (n > 0 && k > 0 && n + k < (int)sizeof line) memcpy(line + n, item, (size_t)k + 1), n += k;
    };
    for (int i = 1; i < s.midCount; i++) more(storedUs[i]);
    more((long long)(whole / 1000));
    if (n > 0 && n < (int)sizeof line) SIM_PresentLogNote(line);
  }
}

// Stage 1's line in the present log.
void NoteStage1(const GpuSlot &s, u64 t0) {
  if (!SIM_PresentLogOn()) return;
  char line[96];
  snprintf(line, sizeof line, "W %lld %d %d %lld", (long long)(s.tickNs / 1000), s.layer3D, s.midCount,
           (long long)((vbridge::now_ns() - t0) / 1000));
  SIM_PresentLogNote(line);
}

void Stage1Timed(GpuSlot &s) {
  const u64 t0 = vbridge::now_ns();
  s.geometryMs = s.spansMs = s.twoDMs = 0;
  s.tcFilled = 0;
  vcore *c = s.ctx;
  // A 1x capture frame needs the software core's complete picture and has no parts for the GPU;
  // Stage2Draw uploads it from own.
  if (s.capture1x) {
    vcore_render(c);
    vcore_frame_rgba(c, s.own);
    s.stage1Ms = Ms(t0, vbridge::now_ns());
    return;
  }
  vc_reset_work(c);
  // Bit 3 of DISPCNT switches the 3D layer on. Without it no geometry is processed.
  s.layer3D = (vcreg::reg32(c, 0, VC_REG_DISPCNT) & 8) != 0;
  s.prepared3D = 0;
  // With pacing from Schedule the in-between path does all the rest, even for midCount 1, where
  // the loop makes just the slot's own picture.
  if (s.midCount >= 1 && s.layer3D) {
    Stage1Mids(s, t0);
    s.stage1Ms = Ms(t0, vbridge::now_ns());
    NoteStage1(s, t0);
    return;
  }
  if (s.layer3D) {
    s.has3D = vcore_geometry(c) > 0;
  } else {
    // The 2D drawing below reads video memory through the mapped views, so they are set up even
    // when there is no 3D.
    vc_vram_map(c);
    s.has3D = 0;
  }
  const u64 t1 = vbridge::now_ns();
  if (s.has3D) s.prepared3D = PrepareInto(s, s.prep);
  const u64 t2 = vbridge::now_ns();
  Build2D(s);
  if (s.has3D) {
    gpu_texdata_build(s.texdata, c);
    s.texdataBuilt = 1;
    TcFill(s);
  }
  // Comes after TcFill because a picture drawn from the texture cache gets no number.
  s.id3D = s.has3D ? R3Id(s) : 0;
  const u64 t3 = vbridge::now_ns();
  s.geometryMs = Ms(t0, t1), s.spansMs = Ms(t1, t2), s.twoDMs = Ms(t2, t3);
  s.stage1Ms = Ms(t0, t3);
  NoteStage1(s, t0);
}

void *Worker(void *arg) {
  Stage1Timed(*static_cast<GpuSlot *>(arg));
  return nullptr;
}

// Reports a finished stage 1 from the GL thread: after the join, or after a stage 1 that ran in
// the call. The worker itself only leaves the times in the slot.
void PerfReport1(GpuSlot &s) {
  if (!s.timing) return;
  if (!s.capture1x && s.has3D && SIM_PassTiming()) {
    SIM_PassCpu(s.geometryMs, s.spansMs, s.twoDMs);
    SIM_Pass2DSkip(s.skipFlags);
  }
  if (!SIM_PerfOn()) return;
  SIM_PerfStage("stage 1 (whole)", 2, s.stage1Ms);
  if (s.geometryMs > 0) SIM_PerfStage("3D geometry", 2, s.geometryMs);
  if (s.spansMs > 0) SIM_PerfStage("spans + bins", 2, s.spansMs);
  if (s.twoDMs > 0) SIM_PerfStage("2D (B lines, A layers)", 2, s.twoDMs);
}

void JoinWorker() {
  vcore_task_join(&sThread);
  sInflight = 0;
  // sCur was already switched when the worker's call ended, so the other slot is the one it
  // filled.
  PerfReport1(sSlot[sCur ^ 1]);
}

// --- Stage 2: the GL half ------------------------------------------------

// The slot's prepared 3D drawn with its texture-cache frame; with TCAB on,
// first without it, both read back and compared. 0 or a negated GL error.
int RenderTc(GpuSlot &s, const GpuPrep *prep, bool mid) {
  GpuTcFrame *tf = s.tcFilled ? s.tcframe : nullptr;
  GpuTexData *td = s.texdataBuilt ? s.texdata : nullptr;
  const size_t want = (size_t)sScale * sScale * kW * kH;
  if (sTcAB && tf && sTcABn < want) {
    free(sTcA);
    free(sTcB);
    sTcA = static_cast<u32 *>(malloc(want * 4));
    sTcB = static_cast<u32 *>(malloc(want * 4));
    // If either buffer is missing the size stays 0, and the picture is drawn once without a
    // comparison.
    sTcABn = sTcA && sTcB ? want : 0;
  }
  // The normal case: one draw with whatever texture data and cache frame the slot has; null stands
  // for none.
  if (!sTcAB || !tf || !sTcABn) {
    gpu_use_texdata(sCore, td);
    gpu_use_tcframe(sCore, sTc, tf);
    return gpu_render_prepared(sCore, s.ctx, prep);
  }
  gpu_use_texdata(sCore, td);
  gpu_use_tcframe(sCore, nullptr, nullptr);
  int r = gpu_render_prepared(sCore, s.ctx, prep);
  if (r != 0) return r;
  gpu_read_3d(sCore, sTcA, nullptr);
  // Texture data and cache frame are set again for the second draw, which is the one that stays in
  // the layer and is shown.
  gpu_use_texdata(sCore, td);
  gpu_use_tcframe(sCore, sTc, tf);
  r = gpu_render_prepared(sCore, s.ctx, prep);
  if (r != 0) return r;
  gpu_read_3d(sCore, sTcB, nullptr);
  // The 3D picture is one screen's: the rest of the buffers holds nothing read.
  const size_t n = (size_t)sOut * sOut * kW * (kH / 2);
  u64 px = 0;
  for (size_t i = 0; i < n; i++) px += sTcA[i] != sTcB[i];
  const int polys = gpu_tc_last_polys(sCore);
  sTcN.pictures++;
  if (mid) sTcN.mids++;
  if (polys > 0) sTcN.cached++, sTcN.polys += (u64)polys;
  if (px) sTcN.differ++, sTcN.px += px;
  // A summary at each 300th picture, and a line for each of the first five that differ.
  if (sTcN.pictures % 300 == 0 || (px && sTcN.differ < 6))
    Say("qzport: Renderer=gpu: TCAB: %u pictures (%u in-between) compared at %dx, %u drew %llu polygons from the "
        "cache, %u differ (%llu px)%s\n",
        sTcN.pictures, sTcN.mids, sOut, sTcN.cached, (unsigned long long)sTcN.polys, sTcN.differ,
        (unsigned long long)sTcN.px, px ? ": this one differs" : "");
  return 0;
}

void Upload1x(const u8 *pixels) {
  // The texture is made once with nearest filtering and no mipmaps; later frames replace only its
  // pixels.
  if (!sTex1) {
    bgl.GenTextures(1, &sTex1);
    bgl.BindTexture(GL_TEXTURE_2D, sTex1);
    bgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    bgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    bgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    bgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    bgl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  bgl.ActiveTexture(GL_TEXTURE0);
  bgl.BindTexture(GL_TEXTURE_2D, sTex1);
  bgl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  bgl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  sPic = {sTex1, kW, kH};
}

// The software core's whole frame, shown at 1x.
void Fallback1x(GpuSlot &s) {
  // Work left from a partly prepared frame is reset first, since stage 1 has already run on this
  // context.
  vc_reset_work(s.ctx);
  vcore_render(s.ctx);
  vcore_frame_rgba(s.ctx, s.own);
  Upload1x(s.own);
}

// How often pass C kept screens, every 600 composes.
void C7Report() {
  u64 c[5];
  g07_reuse_counts(sC7, c);
  // Runs after each compose, so the count passes each multiple of 600 once.
  if (!c[0] || c[0] % 600) return;
  ReadReuseMode();
  char tail[96] = "";
  if (sReuseMode == 2)
    snprintf(tail, sizeof tail, "; check: %llu screens compared, %llu differ", (unsigned long long)c[3],
             (unsigned long long)c[4]);
  Say("qzport: Renderer=gpu: pass C drew one screen in %llu of %llu composes, none in %llu%s\n",
      (unsigned long long)c[1], (unsigned long long)c[0], (unsigned long long)c[2], tail);
}

// The composed frame at 1x (the top-left sample of each N x N block)
// against the software core's.
void Check(GpuSlot &s, bool with3d) {
  if (sOut == 1) {
    if (g07_read_frame(sC7, s.own) != 0) return;
  } else {
    if (!sCheckBuf) sCheckBuf = static_cast<u8 *>(malloc((size_t)sOut * sOut * kW * kH * 4));
    if (!sCheckBuf || g07_read_frame(sC7, sCheckBuf) != 0) return;
    const size_t row = (size_t)kW * sOut * 4;
    // Copies one pixel from each block. At 2x a row has 2048 bytes, and the pixel at x 3, y 2
    // comes from 2 * 2 * 2048 + 3 * 2 * 4 = 8216.
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++)
        memcpy(&s.own[((size_t)y * kW + x) * 4], &sCheckBuf[(size_t)y * sOut * row + (size_t)x * sOut * 4], 4);
  }
  CheckFrame(sCheckDir, s.ctx, s.own, with3d ? sCore : nullptr);
}

void Stage2Draw(GpuSlot &s) {
  DrainGLErrors();
  if (s.capture1x) {
    Upload1x(s.own);
    ShotMaybe(s.frameNo, sCapFirst, s.own, sOut, sC7);
    return;
  }
  // Asked once per renderer and only when wanted; EnsureRenderer sets the answer back to unknown
  // when it makes a new one.
  if (sFastWant && sFastOk < 0) {
    sFastOk = gpu_fast_supported(sCore);
    SIM_Renderer3DFast(sFastOk, gpu_fast_how(sCore));
  }
  gpu_set_options(sCore, &s.options);
  const bool timing = SIM_PassTiming() && s.layer3D;
  // Waits for the work queued so far, so that it is not counted into the passes timed next.
  if (timing && s.has3D) bgl.Finish();
  gpu_set_timing(sCore, timing ? s.has3D : 0);
  GLuint tex = 0;
  int scale3d = 1;
  bool failed3D = false;
  if (s.layer3D && s.has3D && sSpanChecks < 3) {
    // Pass S's records checked against the CPU's at frames 30, 300 and
    // 1800; wrong ones turn pass S off for the run.
    const int at = ++sSpanFrames;
    if (at == 30 || at == 300 || at == 1800) {
      Say("qzport: Renderer=gpu: pass S self-check %d (frame %d):\n", ++sSpanChecks, at);
      const int wrong = gpu_spans_check(sCore, s.ctx, stderr);
      // The layer's number is forgotten after the check, so this frame draws its 3D again and does
      // not trust what the check left there.
      sR3Layer = 0;
      if (wrong > 0) {
        Say("qzport: Renderer=gpu: pass S's records are wrong on this GPU (%d integer fields differ): the CPU builds "
            "them from now on\n",
            wrong);
        gpu_pass_s_off(sCore);
        sSpanChecks = 3;
      }
      DrainGLErrors();
    }
  }
  if (s.layer3D && s.has3D) {
    DrainGLErrors();
    int r = 0;
    // Prepared data fits only the scale it was made for. Otherwise the renderer takes the frame
    // straight from the context, and the layer has no number afterwards.
    if (s.prepared3D && gpu_prep_scale(s.prep) == sScale) {
      if (!R3Reuse(s.id3D, false)) {
        r = RenderTc(s, s.prep, false);
        R3Drawn(s.id3D, r);
      }
    } else {
      gpu_use_texdata(sCore, s.texdataBuilt ? s.texdata : nullptr);
      r = gpu_render_3d(sCore, s.ctx);
      sR3Layer = 0;
    }
    if (r < 0) {
      char line[200];
      if (r == -1)
        snprintf(line, sizeof line, "qzport: Renderer=gpu: the GPU renderer refused a frame; vcore draws its 3D\n");
      else
        snprintf(line, sizeof line, "qzport: Renderer=gpu: GL error 0x%x in a frame; vcore draws its 3D\n", -r);
      FailCount(sFail, line);
      failed3D = true;
      // The software core draws this frame's 3D, which is composed at 1x with the 2D. The frame is
      // not lost, but the error counts towards giving up the GPU path.
      vc_3d_frame(s.ctx);
      tex = g07_upload_3d(sC7, s.ctx->f3.out, 1);
    } else {
      tex = gpu_3d_tex(sCore);
      scale3d = sScale;
    }
  }
  // The count above may just have reached its end; then the software core draws this frame whole.
  if (sFail.dead) {
    Fallback1x(s);
    return;
  }
  // True when the texture is at the renderer's scale. It lets the composer use the layer's number
  // and the smoothing weights.
  const bool atOut = tex && scale3d == sScale;
  g07_set_3d_id(sC7, atOut ? (u32)sR3Layer : 0);
  CapBgSet(s);
  const int m = g07_compose_packed(sC7, s.ctx, s.pack, tex, scale3d, atOut ? gpu_smaa_weights(sCore) : 0);
  C7Report();
  if (timing) {
    double up, raster, post;
    bgl.Finish();
    gpu_last_passes(sCore, &up, &raster, &post);
    gpu_set_timing(sCore, 0);
    if (m == 0) SIM_PassGpu(up, raster, post, gpu_last_smaa_ms(sCore), 0);
  }
  if (m == 0) {
    // Only a frame whose 3D the GPU drew ends a run of errors; one whose 3D
    // the software core drew after an error continues it.
    if (s.has3D && !failed3D) sFail.errors = 0;
    // Runs after the compose, because a displayed bank is drawn over the finished frame texture.
    CaptureNx(s, tex, scale3d, atOut ? gpu_smaa_weights(sCore) : 0);
    sPic = {g07_frame_tex(sC7), kW * sOut, kH * sOut};
    ShotMaybe(s.frameNo, sCapFirst, nullptr, sOut, sC7);
    if (sCheckDir) Check(s, atOut && sScale == 1 && s.layer3D && s.has3D);
    return;
  }
  char line[200];
  snprintf(line, sizeof line, "qzport: Renderer=gpu: GL error 0x%x in pass C; vcore draws the frame\n",
           (unsigned)(m < 0 ? -m : m));
  FailCount(sFail, line);
  Fallback1x(s);
}

void Stage2(GpuSlot &s) {
  // Set before drawing, so a frame that failed is not tried again by the next caller.
  s.stage2Done = 1;
  if (SIM_Ablation() & 0x20) return;
  const u64 t0 = vbridge::now_ns();
  Stage2Draw(s);
  if (SIM_PresentLogOn()) {
    char line[64];
    snprintf(line, sizeof line, "G %lld %lld", (long long)(s.tickNs / 1000),
             (long long)((vbridge::now_ns() - t0) / 1000));
    SIM_PresentLogNote(line);
  }
}

// For callers that have not saved the GL state themselves: the skipped frame and the early
// picture. GpuFrame saves it once around its whole work.
void Stage2Saved(GpuSlot &s) {
  SavedGL saved;
  SaveGL(saved);
  Stage2(s);
  RestoreGL(saved);
}

// --- The frame -----------------------------------------------------------

// The slot's objects, made on first use; false when one cannot be made.
bool SlotReady(GpuSlot &s) {
  // Each object is made if it is missing, so after a failure the next frame tries just for those.
  if (!s.ctx) s.ctx = vcore_create();
  if (!s.stage) s.stage = static_cast<vc_line *>(calloc(VC_H, sizeof(vc_line)));
  if (!s.texdata) s.texdata = gpu_texdata_create();
  for (G07Pack *&p : sPack)
    if (!p) p = g07_pack_create();
  return s.ctx && s.stage && s.texdata && sPack[0] && sPack[1];
}

// With QZPORT_CAPLOG, the registers that decide display capture whenever
// they change.
void CapLog(const vcore *c, u32 frame) {
  static const bool on = Set("QZPORT_CAPLOG");
  static bool any;
  static u32 last[10];
  if (!on) return;
  u32 v[10];
  v[0] = vcreg::reg32(c, 0, VC_REG_DISPCAPCNT);
  v[1] = vcreg::reg32(c, 0, VC_REG_DISPCNT);
  v[2] = vcreg::reg32(c, 1, VC_REG_DISPCNT);
  for (int i = 0; i < 4; i++) v[3 + i] = vcreg::reg16(c, 0, (u32)(VC_REG_BG0CNT + 2 * i));
  memcpy(&v[7], c->io + VC_REG_VRAMCNT, 4);
  v[8] = vcreg::reg16(c, 0, VC_REG_BLDCNT);
  v[9] = 0;
  // The first frame is logged in any case; after that a line appears when one of the values
  // differs from the last logged.
  if (any && memcmp(v, last, sizeof v) == 0) return;
  any = true;
  memcpy(last, v, sizeof v);
  Say("qzport: caplog f%u cap %08x dispA %08x dispB %08x bgcnt %04x %04x %04x %04x vramcnt %08x bldcnt %04x\n", frame,
      v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

// Which engines' 2D equal the other slot's, counted for the skip line.
void SkipTest(GpuSlot &r, GpuSlot &o) {
  if (sSkip < 0) {
    sSkip = !Starts("QZPORT_2D_SKIP", '0');
    sSkipCheck = Starts("QZPORT_2D_SKIPCHECK", '1');
    if (sSkipCheck) Say("qzport: Renderer=gpu: QZPORT_2D_SKIPCHECK: every frame drawn, the 2D skip's reuse compared\n");
  }
  sSkipFrame++;
  r.skipFlags = 0;
  // The other slot's pack can be reused only if it was built from a real frame. A capture frame
  // drawn by the software core leaves no pack.
  r.prevPack = o.gathered && !o.capture1x && o.built2D ? o.pack : nullptr;
  if (r.capture1x) {
    sSkipCap++;
    return;
  }
  if (r.prevPack && sSkip) {
    // The comparison needs the views of this frame, and stage 1 has not mapped them yet.
    vc_vram_map(r.ctx);
    // Bit 0 is set if engine A is unchanged, bit 1 for engine B, the layout Build2D expects.
    r.skipFlags = vc_2d_same(r.ctx, o.ctx, 0) + 2 * vc_2d_same(r.ctx, o.ctx, 1);
    sSkipA += r.skipFlags & 1;
    sSkipB += (r.skipFlags >> 1) & 1;
  }
  if (++sSkipN == 600) {
    const char *tail = !sSkipCheck ? "" : sSkipBad ? " (SKIPCHECK: mismatches, see above)" : " (SKIPCHECK: 0 mismatches)";
    // The counts cover 600 frames, so dividing by 6 gives percent: 450 become 75. Capture frames
    // return before the count and are listed apart.
    Say("qzport: Renderer=gpu: 2D skipped A %u%%, B %u%% of the last 600 frames (and %u capture frames)%s\n",
        sSkipA / 6, sSkipB / 6, sSkipCap, tail);
    sSkipN = sSkipA = sSkipB = sSkipCap = 0;
  }
}

// The tick's in-between slots, when smooth motion wants them and this frame
// can have them.
void Schedule(GpuSlot &r, const GpuSlot &o, bool refCapture) {
  r.midCount = 0;
  SIM_G3TagEnable(SIM_InterpWanted() && vc_ip_tags_on());
  const u32 dispcnt = vcreg::reg32(r.ctx, 0, VC_REG_DISPCNT);
  const bool vramShown = sOut >= 2 && ((dispcnt >> 16) & 3) == 2;
  // In-betweens need the pipeline, a previous frame and a 3D layer. Frames with a capture, or ones
  // that show a memory bank at 2x and above, get none.
  if (!o.gathered || !sPipe || r.capture1x || refCapture || vramShown || !(dispcnt & 8) || !SIM_InterpWanted()) return;
  s64 times[8];
  int n = SIM_InterpPace(&r.paceOrigin, &r.tickNs, &r.tickPeriodNs, 8, times, &r.nextNs);
  if (n > 8) n = 8;
  if (n <= 0) return;
  memcpy(r.slotNs, times, (size_t)n * sizeof *times);
  {
    // The states go back to pending before the worker starts, or the GL thread could take a result
    // left from an earlier tick.
    std::lock_guard<std::mutex> lock(sMidM);
    for (int i = 0; i < n; i++) r.mids[i].state = 0;
  }
  r.midCount = n;
  sIpTick = &r;
}

u64 ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (u64)t.tv_sec * 1000000000ull + (u64)t.tv_nsec;
}

// The front end's request for display slot i of the current tick, nsLeft
// before it shows: its in-between composed, or 0 (the front end keeps the
// picture it has).
u32 InterpTexture(int i, int *w, int *h, s64 nsLeft) {
  GpuSlot *r = sIpTick;
  // Slot midCount is the slot's own picture and comes through GpuFrame or NextPicture, so only
  // smaller numbers are answered here.
  if (!r || i < 1 || i >= r->midCount || !sCore || !sC7 || sFail.dead || sFail.fatal) return 0;
  if (SIM_Ablation() & 0x20) return 0;
  vbridge::IpCounters &ic = vbridge::IpStats();
  static u64 sW0, sC0;
  const u64 wall = vbridge::now_ns(), cpu = ThreadCpuNs();
  if (!sW0) sW0 = wall, sC0 = cpu;
  ic.wallNs.store(wall - sW0, std::memory_order_relaxed);
  ic.glCpuNs.store(cpu - sC0, std::memory_order_relaxed);
  MidPrep &m = r->mids[i];
  int state;
  {
    std::unique_lock<std::mutex> lock(sMidM);
    state = m.state;
    // Wait at most until 1.5 ms before the slot shows.
    const s64 wait = nsLeft - 1500000;
    if (state == 0 && wait > 0) {
      const u64 a = vbridge::now_ns(), ac = ThreadCpuNs();
      // The condition is checked again after each wake-up, since a notification may be for another
      // slot.
      sMidC.wait_for(lock, std::chrono::nanoseconds(wait), [&] { return m.state != 0; });
      state = m.state;
      const u64 took = vbridge::now_ns() - a;
      vbridge::IpAdd(ic.waits);
      vbridge::IpAdd(ic.waitNs, took);
      vbridge::IpAdd(ic.waitCpuNs, ThreadCpuNs() - ac);
      if (took > ic.longestWaitNs.load(std::memory_order_relaxed)) ic.longestWaitNs.store(took, std::memory_order_relaxed);
    }
  }
  // Still pending after the wait: the front end is told and keeps its picture. State 2 below means
  // there will be no in-between for this slot.
  if (state == 0) {
    vbridge::IpAdd(ic.late);
    SIM_InterpLate();
    return 0;
  }
  if (state != 1) {
    vbridge::IpAdd(ic.none);
    return 0;
  }
  const u64 g0 = vbridge::now_ns();
  sDrR3 = 0;
  SavedGL saved;
  SaveGL(saved);
  DrainGLErrors();
  gpu_set_options(sCore, &r->options);
  bool drawn = false;
  if (m.prep && gpu_prep_scale(m.prep) == sScale) {
    // A layer that already holds this picture counts as drawn, and only the compose is left to do.
    drawn = R3Reuse(m.id3D, true);
    if (!drawn) {
      const int res = RenderTc(*r, m.prep, true);
      R3Drawn(m.id3D, res);
      drawn = res == 0;
    }
  }
  if (drawn) {
    g07_set_3d_id(sC7, (u32)sR3Layer);
    CapBgSet(*r);
    if (g07_compose_packed(sC7, r->ctx, r->pack, gpu_3d_tex(sCore), sOut, gpu_smaa_weights(sCore)) == 0) {
      C7Report();
      sPic = {g07_frame_tex(sC7), kW * sOut, kH * sOut};
      *w = sPic.w, *h = sPic.h;
      // Tells the front end which moment the picture shows, taken from the plan for this slot.
      SIM_InterpShows(r->showsNs[i]);
      if (qzport_diagrec_state() == 2) qzport_diagrec_shows(r->frameNo, (u32)i, (u32)m.id3D, (u32)sDrR3);
      vbridge::IpAdd(ic.shown);
      vbridge::IpAdd(ic.glHalfNs, vbridge::now_ns() - g0);
      RestoreGL(saved);
      return sPic.tex;
    }
  }
  vbridge::IpAdd(ic.none);
  RestoreGL(saved);
  return 0;
}

// The call for each frame. It finishes the worker's last frame, gathers the new one, hands its CPU
// half to the worker and draws the GL half of the other slot meanwhile. The texture returned is
// therefore one frame behind, except for the first frame.
u32 GpuFrame(int *w, int *h) {
  if (!FailBegin(sFail, SIM_RendererSerial(), sCore != nullptr, &sInit)) return 0;
  if (!sInit && !ResolveGL()) return 0;
  if (++sCalls % 120 == 0) vbridge::IpReport();
  TqFrame();
  // While the front end skips frames nothing new is gathered. A worker that is already done still
  // gets its frame drawn, and one that is not done is not waited for.
  if (sPic.tex && sCore && SIM_FrameSkipping()) {
    GpuSlot &o = sSlot[sCur ^ 1];
    if (sInflight && vcore_task_done(&sThread)) {
      JoinWorker();
      if (o.gathered && !o.stage2Done) Stage2Saved(o);
    }
    *w = sPic.w, *h = sPic.h;
    return sPic.tex;
  }
  SavedGL saved;
  SaveGL(saved);
  DrainGLErrors();
  LogGLOnce();
  if (!EnsureRenderer()) {
    RestoreGL(saved);
    return 0;
  }
  GpuSlot &r = sSlot[sCur];
  GpuSlot &o = sSlot[sCur ^ 1];
  // The worker may still be filling the other slot's pack: join it before
  // this slot picks its own pack from the two.
  if (sInflight) JoinWorker();
  FillOptions(r);
  sNextOk = 0;
  if (!SlotReady(r)) {
    RestoreGL(saved);
    return 0;
  }
  // Marks the slot's 2D and texture data as old before the new frame comes in, so nothing takes
  // them for this frame's.
  r.built2D = r.texdataBuilt = 0;
  const u64 t0 = vbridge::now_ns();
  vbridge::Gather(r.ctx, &r.wordCap);
  r.dispcapcnt = vcreg::reg32(r.ctx, 0, VC_REG_DISPCAPCNT);
  r.frameNo = ++sFrameNo;
  CapLog(r.ctx, r.frameNo);
  r.gathered = 1;
  r.stage2Done = 0;
  r.capture1x = (r.dispcapcnt >> 31) & 1;
  r.capRefDrawn = r.captureId = 0;
  // Must run before CaptureByReference, which writes new ids to the bank. The slot's rows describe
  // the memory as gathered, before this frame's own capture.
  RowIds(r);
  if (r.capture1x && !sCapFirst) sCapFirst = r.frameNo;
  r.timing = SIM_PerfOn() || SIM_PassTiming();
  if (SIM_PerfOn()) SIM_PerfStage("gather", 1, Ms(t0, vbridge::now_ns()));
  const bool refCapture = CaptureByReference(r);
  // Comes after the capture step, which may have cleared capture1x; the skip test and the schedule
  // both depend on it.
  SkipTest(r, o);
  Schedule(r, o, refCapture);

  if (o.gathered && sPipe && !r.capture1x) {
    sNextOk = 1;
    sInflight = vcore_task_start(&sThread, Worker, &r);
    // If no worker could be started, stage 1 runs here and the frame goes on as if it had been
    // joined.
    if (!sInflight) {
      Stage1Timed(r);
      PerfReport1(r);
    }
    if (!o.stage2Done) Stage2(o);
  } else {
    // Without the pipeline, and for a 1x capture, both halves run in this call: first the frame
    // still waiting for its GL half, then stage 1 of the new one.
    if (o.gathered && !o.stage2Done) Stage2(o);
    const u64 t1 = vbridge::now_ns();
    Stage1Timed(r);
    if (SIM_PerfOn()) SIM_PerfStage("stage 1 (in the call)", 1, Ms(t1, vbridge::now_ns()));
    PerfReport1(r);
    // The capture must be back in the game's memory when this call returns, which is why such a
    // frame does not go to the worker. Id 0 marks its rows as 1x.
    if (r.capture1x) StoreCapture(r.ctx, r.dispcapcnt, 0);
    // The first frame after a release has no predecessor to show, so its own GL half runs at once.
    if (!o.gathered) Stage2(r);
  }
  // From here on the slot just gathered is sCur ^ 1, which JoinWorker and NextPicture rely on.
  sCur ^= 1;
  RestoreGL(saved);
  *w = sPic.w, *h = sPic.h;
  return sPic.tex;
}

// The front end's early picture: the frame handed to the worker last, once
// the worker has finished it.
u32 NextPicture(int *w, int *h) {
  if (!sNextOk) return 0;
  GpuSlot &o = sSlot[sCur ^ 1];
  if (!o.gathered || !sCore || !sC7 || sFail.dead || sFail.fatal || (SIM_Ablation() & 0x20)) return 0;
  if (!o.stage2Done) {
    // Returns 0 without waiting while the worker is busy, so the front end can ask again later.
    if (sInflight && !vcore_task_done(&sThread)) return 0;
    if (sInflight) JoinWorker();
    Stage2Saved(o);
  }
  if (!sPic.tex) return 0;
  *w = sPic.w, *h = sPic.h;
  return sPic.tex;
}

void BridgeInstall() {
  SIM_SetRendererIdle(2, BridgeIdle);
  SIM_SetGLLostHook(BridgeGLLost);
  SIM_SetFrameRendererGL(GpuFrame);
  SIM_SetNextTexture(NextPicture);
  SIM_SetInterpTexture(InterpTexture);
}

// The constructor of this static object registers the bridge with the front end before main runs.
struct Install {
  Install() { BridgeInstall(); }
} sInstall;

}  // namespace

extern "C" void qzport_gpu_fork_prepare(void) {
  // A forked child has only the thread that called fork, so a worker still running would be
  // missing there with its frame half done. Joining first leaves no work under way.
  if (sInflight) JoinWorker();
}
