// Pass C: packs of one frame's 2D input (built on the bridge's worker), the
// plan at 1x and the N x program on the GL thread, and screen reuse.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "gpu/gpu_data.h"
#include "gpu_compose_int.h"
#include "video/lines.h"

// Packs a frame's 2D layers and finished lines into one block on the CPU, then uploads it, draws a
// 1x plan from the layers and runs the N x program into outTex. Serial numbers in the pack tell
// the GL side what changed: the first decides the upload, the second the plan and engine A's
// screen, the third engine B's screen. The G07 object keeps the last serials and keys, and a
// screen whose key is unchanged is not drawn again. A pack has to be filled before it is composed,
// and Upload has to run before Plan, which samples the stage texture.
struct G07Pack {
  uint8_t b[G07_PACK_BYTES];
};

namespace {

static_assert(sizeof(vc_line) == G07_RECORD_BYTES, "a line record is the video core's line");
static_assert(sizeof(G07Pack) == G07_PACK_BYTES, "pack size");

// Layout: the stage, engine A's lines, engine B's lines, then three serial words. The serials lie
// past G07_PACK_DATA and so are not uploaded.
constexpr uint32_t kOffA = G07_STAGE_BYTES, kOffB = G07_STAGE_BYTES + G07_LINES_BYTES;
constexpr uint32_t kOffSerial = G07_PACK_DATA;

// Atomic because packs may be built away from the GL thread. Numbers start at 1, so a freshly
// allocated pack, whose serials are 0, does not look like a built one.
std::atomic<uint32_t> sSerial{0};
// Shared by all G07 objects, so two of them do not give out the same generation.
std::atomic<uint64_t> sGen{0};

// memcpy avoids alignment and aliasing trouble when reading words out of the byte array.
uint32_t Rd(const G07Pack *p, uint32_t off) {
  uint32_t v;
  memcpy(&v, p->b + off, 4);
  return v;
}
void Wr(G07Pack *p, uint32_t off, uint32_t v) { memcpy(p->b + off, &v, 4); }

uint32_t Io16(const vc_frame *c, uint32_t off) { return (uint32_t)(c->io[off] | c->io[off + 1] << 8); }
uint32_t Io32(const vc_frame *c, uint32_t off) { return Io16(c, off) | Io16(c, off + 2) << 16; }

// Engine A shows the compositor's picture: powered, display mode 1, not blanked.
bool Composed(const vc_frame *c) {
  const uint32_t disp = Io32(c, VC_REG_DISPCNT);
  return (Io16(c, VC_REG_POWCNT) & 2) && ((disp >> 16) & 3) == 1 && !(disp & 0x80);
}

// The factors are 5-bit fields, so 17..31 can occur and count as 16.
uint32_t Min16(uint32_t v) { return v > 16 ? 16 : v; }
// Spreads 5-bit channels over three bytes and doubles them to a 6-bit range: 0x7FFF becomes
// 0x3E3E3E, so full white is 62 and not 63.
uint32_t To6(uint32_t c) { return (c & 0x1F) << 1 | ((c >> 5) & 0x1F) << 9 | ((c >> 10) & 0x1F) << 17; }

void Uni(GpuU *u, const G07 *o, const vc_frame *c, GLuint tex3d, int s, GLuint smaa) {
  // Clears padding too: the struct is copied into the reuse keys and compared with memcmp, where
  // stray bytes would force redraws.
  memset(u, 0, sizeof *u);
  const uint32_t disp = Io32(c, VC_REG_DISPCNT);
  u->cScale = o->n;
  u->cScale3d = tex3d ? s : 0;
  u->cHave3d = tex3d ? 1 : 0;
  u->cSmaaOn = tex3d && smaa ? 1 : 0;
  u->cCompose = Composed(c) ? 1 : 0;
  u->cATop = (Io16(c, VC_REG_POWCNT) >> 15) & 1;
  u->cObjOn = (disp >> 12) & 1;
  uint32_t prios = 0;
  // Two bits per background, BG0 lowest: priorities 0, 1, 2, 3 give 0xE4.
  for (int n = 0; n < 4; n++) prios |= (Io16(c, VC_REG_BG0CNT + 2 * n) & 3) << (2 * n);
  u->cPrios = prios;
  u->cBld = Io16(c, VC_REG_BLDCNT);
  const uint32_t alpha = Io16(c, VC_REG_BLDALPHA);
  u->cEva = (int)Min16(alpha & 31);
  u->cEvb = (int)Min16((alpha >> 8) & 31);
  u->cEvy = (int)Min16(Io16(c, VC_REG_BLDY) & 31);
  u->cBackdrop = To6((uint32_t)(c->pltt[0] | c->pltt[1] << 8));
  u->cHofs = (int)(Io16(c, VC_REG_BG0HOFS) & 0x1FF);
  u->cBright = Io16(c, VC_REG_MASTER_BRIGHT);
  u->uHiPrec = o->hiprec && tex3d && s > 1 ? 2 : 0;
  // Without a capture background these fields stay 0, so they cannot make two equal frames look
  // different.
  if (o->capBg) {
    u->cCapBg = (uint32_t)o->capBg;
    u->cCapOx = o->capOx;
    u->cCapOy = o->capOy;
    u->cCapY0 = o->capY0;
    u->cCapY1 = o->capY1;
    u->cCapSer = o->capCount;
  }
}

// One stage line from its record: OBJ, BG0 | BG1, BG2 | BG3, window and flags.
void StageLine(const vc_line *lb, uint32_t *__restrict st) {
  // The line's flags go above the 8-bit window value and are repeated in every pixel, so a single
  // texel fetch gives both. Bits 8..11 are the drawn backgrounds, bit 12 is has3d.
  const uint32_t w0 = (uint32_t)(lb->drawn[0] ? 1 : 0) << 8 | (uint32_t)(lb->drawn[1] ? 1 : 0) << 9 |
                      (uint32_t)(lb->drawn[2] ? 1 : 0) << 10 | (uint32_t)(lb->drawn[3] ? 1 : 0) << 11 |
                      (uint32_t)(lb->has3d ? 1 : 0) << 12;
  const uint32_t *__restrict obj = lb->obj, *__restrict b0 = lb->bg[0], *__restrict b1 = lb->bg[1],
                             *__restrict b2 = lb->bg[2], *__restrict b3 = lb->bg[3];
  const uint8_t *__restrict win = lb->win;
  for (uint32_t x = 0; x < VC_W; x++) {
    st[4 * x] = obj[x];
    // Two 16-bit pixels share a word: BG0 0x8001 and BG1 0x7FFF give 0x7FFF8001.
    st[4 * x + 1] = (b0[x] & 0xFFFF) | b1[x] << 16;
    st[4 * x + 2] = (b2[x] & 0xFFFF) | b3[x] << 16;
    st[4 * x + 3] = win[x] | w0;
  }
}

// Holds the inputs that decide whether the plan is redrawn. A uniform the plan comes to depend on
// must be added here, or a stale plan is kept; scale, scroll and 3D changes do not trigger a
// redraw.
void PlanKey(const GpuU *u, uint32_t stageSerial, uint32_t out[10]) {
  const uint32_t k[10] = {stageSerial,   u->cObjOn,           u->cPrios,     u->cBld,   (uint32_t)u->cEva,
                          (uint32_t)u->cEvb, (uint32_t)u->cEvy, u->cBackdrop, u->cBright, u->cCapBg};
  memcpy(out, k, sizeof k);
}

// Writes eight head words followed by the whole uniform block. The compare covers G07_KEY_BYTES,
// so that size has to match what is written here.
void Key(uint8_t *dst, uint32_t which, uint32_t style, uint32_t s, uint32_t serial, uint32_t id, uint32_t tex3d,
         uint32_t smaa, const GpuU *u) {
  const uint32_t head[8] = {which, style, s, serial, 0, id, tex3d, smaa};
  memcpy(dst, head, sizeof head);
  memcpy(dst + sizeof head, u, sizeof *u);
}

// Serves the failure paths of g07_create as well as g07_destroy, so handles may still be 0.
// capBank is not deleted, because g07_set_capbg only borrows it from the caller.
void Release(G07 *o) {
  up_release(o);
  gpu_gl_program_done(o->progN);
  gpu_gl_program_done(o->progPlan);
  if (o->vao) gpu_gl.DeleteVertexArrays(1, &o->vao);
  g07_del_fbo(&o->outFbo);
  g07_del_fbo(&o->planFbo);
  g07_del_fbo(&o->capFbo);
  for (GLuint *t : {&o->outTex, &o->stageTex, &o->linesTex, &o->oneTex, &o->planTex, &o->capTex, &o->up3dTex})
    g07_del_tex(t);
  free(o->check[0]);
  free(o->check[1]);
  g07_pack_destroy(o->ownPack);
  free(o->ownLines);
  free(o);
}

void Bind(int unit, GLuint tex) {
  gpu_gl.ActiveTexture(GL_TEXTURE0 + (GLenum)unit);
  gpu_gl.BindTexture(GL_TEXTURE_2D, tex);
}

void Sampler(GLuint prog, const char *name, int unit) {
  const GLint at = gpu_gl_uniform(prog, name);
  if (at >= 0) gpu_gl.Uniform1i(at, unit);
}

// The pack's stage and lines into their textures, through an unpack buffer
// when it maps, else straight from the pack.
void Upload(G07 *o, const G07Pack *pack) {
  const uint32_t serial = Rd(pack, kOffSerial);
  // The textures already hold this pack, for example when g07_compose_capsrc ran on it just
  // before.
  if (o->uploadValid && o->uploaded == serial) return;
  gpu_pass(0, 1);
  const uint8_t *src = pack->b;
  // The GL upload calls read their pointer as an offset while an unpack buffer is bound, and as an
  // address otherwise. So base is 0 for the buffer and the pack's own address for the direct way.
  uintptr_t base = (uintptr_t)src;
  bool viaBuffer = false;
  if (void *m = gpu_gl_unpack_map(G07_PACK_DATA)) {
    memcpy(m, pack->b, G07_PACK_DATA);
    if (gpu_gl_unpack_unmap() == 0) {
      viaBuffer = true;
      base = 0;
    }
  } else {
    gpu_gl_unpack_done();
  }
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  gpu_gl.BindTexture(GL_TEXTURE_2D, o->stageTex);
  gpu_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 192, GL_RGBA_INTEGER, GL_UNSIGNED_INT, (const void *)base);
  gpu_gl.BindTexture(GL_TEXTURE_2D, o->linesTex);
  // A's and B's lines are adjacent in the pack, so one upload fills both: A in texture rows
  // 0..191, B in 192..383.
  gpu_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 384, GL_RED_INTEGER, GL_UNSIGNED_INT,
                       (const void *)(base + kOffA));
  // Has to follow both uploads, which take their data from the buffer.
  if (viaBuffer) gpu_gl_unpack_done();
  o->uploaded = serial;
  o->uploadValid = 1;
  gpu_pass(0, 0);
}

// Draws the plan when its key changed; returns 1 when it did.
int Plan(G07 *o, const GpuU *u, const G07Pack *pack) {
  // A frame that does not show the composed picture leaves the old plan and its key in place.
  if (!u->cCompose) return 0;
  uint32_t k[10];
  // Uses the stage serial and not the pack's own, so a pack in which only engine B's lines are new
  // keeps the plan.
  PlanKey(u, Rd(pack, kOffSerial + 4), k);
  if (o->planValid && memcmp(k, o->planKey, sizeof k) == 0) return 0;
  memcpy(o->planKey, k, sizeof k);
  o->planValid = 1;
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, o->planFbo);
  gpu_gl_invalidate(1);
  gpu_gl.Viewport(0, 0, 256, 192);
  gpu_gl.UseProgram(o->progPlan);
  Sampler(o->progPlan, "cStage", 0);
  Bind(0, o->stageTex);
  gpu_gl_uniforms(u);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  return 1;
}

// State for pass C's draws, the plan when its key changed and the style's
// analysis; gives the N x program.
GLuint Prepare(G07 *o, const GpuU *u, const G07Pack *pack) {
  gpu_gl.Disable(GL_DEPTH_TEST);
  gpu_gl.Disable(GL_BLEND);
  gpu_gl.Disable(GL_SCISSOR_TEST);
  gpu_gl.BindVertexArray(o->vao);
  const int planDrawn = Plan(o, u, pack);
  return up_prepare(o, u, Rd(pack, kOffSerial), planDrawn);
}

// The N x program over the bound framebuffer's viewport.
void DrawN(G07 *o, GLuint prog, const GpuU *u, GLuint tex3d, GLuint smaa) {
  gpu_gl.UseProgram(prog);
  // Samplers start out on unit 0, and GL rejects a draw in which samplers of different types share
  // a unit, so each gets its own.
  Sampler(prog, "cPlan", 0);
  Sampler(prog, "cSrc1x", 1);
  Sampler(prog, "c3d", 2);
  Sampler(prog, "cSmaa", 3);
  Sampler(prog, "cUpInfo", 4);
  Sampler(prog, "cCapBank", 5);
  Bind(0, o->planTex);
  Bind(1, o->linesTex);
  // Absent inputs are replaced with textures that exist anyway, so no unit is left without one.
  // The 3D slot falls back to an unsigned integer texture, the smaa slot to a normalized one.
  Bind(2, tex3d ? tex3d : o->stageTex);
  Bind(3, tex3d && smaa ? smaa : o->oneTex);
  Bind(4, o->infoTex ? o->infoTex : o->linesTex);
  Bind(5, o->capBank && o->capBg ? o->capBank : o->linesTex);
  gpu_gl_uniforms(u);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace

// Returns the first error and empties the queue, so the next check does not report this one again.
int g07_gl_error() {
  int err = 0;
  for (GLenum e; (e = gpu_gl.GetError()) != GL_NO_ERROR;)
    if (!err) err = (int)e;
  return err;
}

// Leaves the new texture bound on the active unit. Null data allocates storage with undefined
// contents, so such a texture must be filled before it is read.
GLuint g07_texture(GLenum ifmt, GLenum fmt, GLenum type, int w, int h, GLenum filter, const void *data) {
  GLuint t = 0;
  gpu_gl.GenTextures(1, &t);
  gpu_gl.BindTexture(GL_TEXTURE_2D, t);
  gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, (GLint)filter);
  gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, (GLint)filter);
  gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, (GLint)ifmt, w, h, 0, fmt, type, data);
  return t;
}

GLuint g07_target(GLenum ifmt, GLenum fmt, GLenum type, int w, int h) {
  // Nearest filtering is required here: integer textures are incomplete with linear filtering.
  return g07_texture(ifmt, fmt, type, w, h, GL_NEAREST, nullptr);
}

// Returns with the new framebuffer bound; callers depend on that when they check its status next.
GLuint g07_fbo(GLuint tex) {
  GLuint f = 0;
  gpu_gl.GenFramebuffers(1, &f);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, f);
  gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  return f;
}

// On failure both handles are back at 0, so a later call can simply try again. Framebuffer 0 is
// bound on return either way.
bool g07_target_fbo(GLuint *tex, GLuint *fbo, GLenum ifmt, GLenum fmt, GLenum type, int w, int h) {
  *tex = g07_target(ifmt, fmt, type, w, h);
  *fbo = g07_fbo(*tex);
  const GLenum st = gpu_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (st == GL_FRAMEBUFFER_COMPLETE) return true;
  g07_del_fbo(fbo);
  g07_del_tex(tex);
  return false;
}

void g07_del_tex(GLuint *t) {
  if (*t) gpu_gl.DeleteTextures(1, t);
  *t = 0;
}

void g07_del_fbo(GLuint *f) {
  if (*f) gpu_gl.DeleteFramebuffers(1, f);
  *f = 0;
}

G07Pack *g07_pack_create() { return static_cast<G07Pack *>(calloc(1, sizeof(G07Pack))); }
void g07_pack_destroy(G07Pack *pack) { free(pack); }
const uint8_t *g07_pack_data(const G07Pack *pack) { return pack->b; }
// which 0 is the pack's own serial, 1 the stage and engine A's, 2 engine B's.
uint32_t g07_pack_serial(const G07Pack *pack, int which) { return Rd(pack, kOffSerial + 4 * (uint32_t)which); }

void g07_stage_build(vc_frame *c, vc_line *lines) {
  for (int line = 0; line < (int)VC_H; line++) {
    vc_line *lb = &lines[line];
    // The records are reused from frame to frame, so each is cleared first. The window bytes start
    // as 0x3F, with all six low bits set, before the line functions run.
    memset(lb, 0, sizeof *lb);
    memset(lb->win, 0x3F, sizeof lb->win);
    vc_obj_line(c, 0, line, lb);
    for (int bg = 0; bg < 4; bg++) vc_bg_line(c, 0, bg, line, lb);
    vc_window_line(c, 0, line, lb);
  }
}

// Flag 1 takes the stage and engine A's lines from prev, flag 2 engine B's. With flag 1 set lines
// is not read, and if the frame is not composed prev must already hold A's finished lines. Returns
// the serial of B's part.
uint32_t g07_pack_reuse(G07Pack *pack, vc_frame *c, const vc_line *lines, const G07Pack *prev, int flags) {
  if (!prev) flags = 0;
  // A's finished lines are only needed when the picture is not composed from the stage. Otherwise
  // that part of the pack keeps whatever it held before.
  const bool needA = !Composed(c);
  if (flags & 1) {
    memcpy(pack->b, prev->b, G07_STAGE_BYTES);
    if (needA) memcpy(pack->b + kOffA, prev->b + kOffA, G07_LINES_BYTES);
  }
  if (flags & 2) memcpy(pack->b + kOffB, prev->b + kOffB, G07_LINES_BYTES);
  for (int line = 0; line < (int)VC_H; line++) {
    if (!(flags & 2)) memcpy(pack->b + kOffB + (uint32_t)line * 1024, &c->pic[1][line * VC_W], 1024);
    if (flags & 1) continue;
    const vc_line *lb = &lines[line];
    // A stage line is 256 pixels of four words, 4096 bytes; a finished line has one word per
    // pixel, 1024 bytes.
    StageLine(lb, reinterpret_cast<uint32_t *>(pack->b + (uint32_t)line * 4096));
    if (needA) vc_display_line(c, 0, line, lb, reinterpret_cast<uint32_t *>(pack->b + kOffA + (uint32_t)line * 1024));
  }
  const uint32_t own = sSerial.fetch_add(1) + 1;
  Wr(pack, kOffSerial, own);
  // A copied part keeps its old serial, which is how the GL side sees it is unchanged. If prev has
  // 7, 5, 7 and only B is reused, the next pack gets 8, 8, 7 and the call returns 7.
  Wr(pack, kOffSerial + 4, (flags & 1) ? Rd(prev, kOffSerial + 4) : own);
  const uint32_t b = (flags & 2) ? Rd(prev, kOffSerial + 8) : own;
  Wr(pack, kOffSerial + 8, b);
  return b;
}

uint32_t g07_pack(G07Pack *pack, vc_frame *c, const vc_line *lines) { return g07_pack_reuse(pack, c, lines, nullptr, 0); }

int g07_pack_differs(const G07Pack *a, const G07Pack *b, const vc_frame *c, int which) {
  int r = 0;
  // A's lines count only when the frame is not composed, since g07_pack_reuse leaves them
  // unwritten otherwise. The serials are not compared, as they differ even between equal packs.
  if ((which & 1) && (memcmp(a->b, b->b, G07_STAGE_BYTES) != 0 ||
                      (!Composed(c) && memcmp(a->b + kOffA, b->b + kOffA, G07_LINES_BYTES) != 0)))
    r |= 1;
  if ((which & 2) && memcmp(a->b + kOffB, b->b + kOffB, G07_LINES_BYTES) != 0) r |= 2;
  return r;
}

G07 *g07_create(int n, char *err, size_t errlen) {
  if (n < 1 || n > G07_MAX_SCALE) {
    snprintf(err, errlen, "scale %d: 1..%d", n, (int)G07_MAX_SCALE);
    return nullptr;
  }
  G07 *o = static_cast<G07 *>(calloc(1, sizeof(G07)));
  if (!o) {
    snprintf(err, errlen, "out of memory");
    return nullptr;
  }
  o->n = n;
  o->width = 256 * n;
  o->height = 384 * n;
  o->reuse = 1;
  o->progN = gpu_gl_program("g00_full.vert", "g07_compose.frag", err, errlen);
  if (o->progN) o->progPlan = gpu_gl_program("g00_full.vert", "g07_compose.frag#1+C_PLAN", err, errlen);
  if (!o->progN || !o->progPlan) {
    Release(o);
    return nullptr;
  }
  gpu_gl.GenVertexArrays(1, &o->vao);
  o->outTex = g07_target(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, o->width, o->height);
  o->stageTex = g07_target(GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 256, 192);
  o->linesTex = g07_target(GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 256, 384);
  o->oneTex = g07_target(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 1, 1);
  o->planTex = g07_target(GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT, 256, 192);
  o->outFbo = g07_fbo(o->outTex);
  // Checks the framebuffer that g07_fbo has just left bound; the plan's is made only if this one
  // is complete.
  GLenum st = gpu_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (st == GL_FRAMEBUFFER_COMPLETE) {
    o->planFbo = g07_fbo(o->planTex);
    st = gpu_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  }
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (st != GL_FRAMEBUFFER_COMPLETE) {
    snprintf(err, errlen, "G7 framebuffer incomplete (0x%x)", (unsigned)st);
    Release(o);
    return nullptr;
  }
  o->gen = ++sGen;
  return o;
}

G07 *g07_create_metal(int n, char *err, size_t errlen) {
  if (n < 1 || n > G07_MAX_SCALE) snprintf(err, errlen, "scale %d: 1..%d", n, (int)G07_MAX_SCALE);
  else snprintf(err, errlen, "no Metal core in this build");
  return nullptr;
}

void g07_destroy(G07 *o) {
  if (o) Release(o);
}

// words must hold 256s x 192s entries. The returned texture belongs to the object and is
// overwritten by the next call; 0 means a bad scale or no memory.
GLuint g07_upload_3d(G07 *o, const uint32_t *words, int s) {
  if (s < 1) return 0;
  const size_t count = (size_t)256 * s * 192 * s;
  uint8_t *px = static_cast<uint8_t *>(malloc(count * 4));
  if (!px) return 0;
  for (size_t i = 0; i < count; i++) {
    const uint32_t w = words[i];
    // Splits a word into three 6-bit channels and a 5-bit one: 0x1F3F2010 becomes 16, 32, 63, 31.
    px[4 * i] = (uint8_t)(w & 63);
    px[4 * i + 1] = (uint8_t)((w >> 8) & 63);
    px[4 * i + 2] = (uint8_t)((w >> 16) & 63);
    px[4 * i + 3] = (uint8_t)((w >> 24) & 31);
  }
  // Storage has a fixed size, so a new scale needs a new texture, while the same scale reuses the
  // old one.
  if (o->up3dTex && o->up3dS != s) g07_del_tex(&o->up3dTex);
  if (!o->up3dTex) {
    o->up3dTex = g07_target(GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, 256 * s, 192 * s);
    o->up3dS = s;
  }
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  gpu_gl.BindTexture(GL_TEXTURE_2D, o->up3dTex);
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gpu_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256 * s, 192 * s, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, px);
  free(px);
  return o->up3dTex;
}

// Builds the pack itself, and the line records too when lines is null, in buffers kept until
// destroy. Each pack gets fresh serials, so a call here redraws both screens; reuse needs
// g07_compose_packed with packs that carry serials over.
int g07_compose(G07 *o, vc_frame *c, const vc_line *lines, GLuint tex3d, int s, GLuint smaa) {
  if (!o->ownPack) o->ownPack = g07_pack_create();
  if (!o->ownPack) return -1;
  if (!lines) {
    if (!o->ownLines) o->ownLines = static_cast<vc_line *>(malloc(G07_RECORDS_BYTES));
    if (!o->ownLines) return -1;
    g07_stage_build(c, o->ownLines);
    lines = o->ownLines;
  }
  g07_pack(o->ownPack, c, lines);
  return g07_compose_packed(o, c, o->ownPack, tex3d, s, smaa);
}

// Returns 0 when outTex is up to date, drawn or not, and a negated GL error otherwise.
int g07_compose_packed(G07 *o, const vc_frame *c, const G07Pack *pack, GLuint tex3d, int s, GLuint smaa) {
  GpuU u;
  Uni(&u, o, c, tex3d, s, smaa);
  bool draw[2] = {true, true}; // top, bottom
  uint8_t keys[2][G07_KEY_BYTES];
  int valid[2] = {0, 0};
  const int style = o->style;
  if (o->reuse) {
    // Engine B's key has only the uniforms listed here, so changes to engine A's registers or the
    // 3D layer's id do not redraw B's screen.
    GpuU ub;
    memset(&ub, 0, sizeof ub);
    ub.cScale = u.cScale;
    ub.cATop = u.cATop;
    ub.uHiPrec = u.uHiPrec;
    // Index 0 is the top screen. With cATop set engine A takes index 0 and B index 1, otherwise
    // they swap.
    const int a = u.cATop ? 0 : 1, b = 1 - a;
    Key(keys[a], 0, (uint32_t)style, (uint32_t)s, Rd(pack, kOffSerial + 4), tex3d ? o->id3d : 0, tex3d,
        tex3d && smaa ? smaa : 0, &u);
    Key(keys[b], 1, (uint32_t)style, 0, Rd(pack, kOffSerial + 8), 0, 0, 0, &ub);
    valid[b] = 1;
    // A texture handle can stay the same while its pixels change, so a 3D layer without an id
    // cannot be compared and A's screen is drawn.
    valid[a] = !tex3d || o->id3d != 0;
    for (int i = 0; i < 2; i++)
      draw[i] = !valid[i] || !o->keyValid[i] || memcmp(keys[i], o->key[i], G07_KEY_BYTES) != 0;
    o->counts[0]++;
    if (draw[0] != draw[1]) o->counts[1]++;
    if (!draw[0] && !draw[1]) o->counts[2]++;
    // An id counts for one compose only, so g07_set_3d_id has to be called again before the next
    // one.
    o->id3d = 0;
    // Returns before the generation moves, which tells users of g07_out_gen that outTex is
    // unchanged.
    if (o->reuse == 1 && !draw[0] && !draw[1]) return 0;
  }
  // Remembers which screens would have been skipped before mode 2 forces both to be drawn; the
  // check below compares just those.
  const bool kept[2] = {!draw[0], !draw[1]};
  if (o->reuse == 2) draw[0] = draw[1] = true;
  o->gen = ++sGen;
  Upload(o, pack);
  gpu_pass(4, 1);
  const GLuint prog = Prepare(o, &u, pack);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, o->outFbo);
  gpu_gl.Viewport(0, 0, o->width, o->height);
  if (draw[0] && draw[1]) {
    gpu_gl_invalidate(1);
  } else {
    gpu_gl.Enable(GL_SCISSOR_TEST);
    // The viewport still spans both screens so coordinates stay the same; the scissor alone
    // protects the screen that is kept. At n = 2 the bottom one starts at row 384.
    gpu_gl.Scissor(0, draw[0] ? 0 : 192 * o->n, o->width, 192 * o->n);
  }
  DrawN(o, prog, &u, tex3d, smaa);
  gpu_gl.Disable(GL_SCISSOR_TEST);
  gpu_pass(4, 0);
  if (const int e = g07_gl_error()) {
    // After an error the contents of outTex are unknown, so both screens have to be drawn next
    // time.
    o->keyValid[0] = o->keyValid[1] = 0;
    return -e;
  }
  if (o->reuse == 2) {
    const size_t bytes = (size_t)o->width * o->height * 4, half = bytes / 2;
    for (uint8_t *&b : o->check)
      if (!b) b = static_cast<uint8_t *>(malloc(bytes));
    if (o->check[0] && o->check[1]) {
      // Two buffers take turns, so prev is the frame read back by the previous compose. A screen
      // that would have been kept has to match it byte for byte.
      uint8_t *cur = o->check[o->checkCur], *prev = o->check[o->checkCur ^ 1];
      g07_read_frame(o, cur);
      for (int i = 0; i < 2; i++) {
        if (!kept[i] || !o->keyValid[i]) continue;
        o->counts[3]++;
        if (memcmp(cur + i * half, prev + i * half, half) != 0) {
          // Differences go on being counted, but only the first 20 are printed.
          if (o->counts[4]++ < 20)
            fprintf(stderr, "gpu: pass C reuse check: the %s screen drawn again differs\n", i ? "bottom" : "top");
        }
      }
      o->checkCur ^= 1;
    }
  }
  if (o->reuse)
    for (int i = 0; i < 2; i++)
      if (draw[i]) {
        // Keys are stored only after a draw without errors. A screen that was skipped already has
        // an equal key.
        memcpy(o->key[i], keys[i], G07_KEY_BYTES);
        o->keyValid[i] = valid[i];
      }
  return 0;
}

// Draws engine A's picture alone into capTex, and returns 0 on failure. outTex, its keys and the
// generation are left alone.
GLuint g07_compose_capsrc(G07 *o, const vc_frame *c, const G07Pack *pack, GLuint tex3d, int s, GLuint smaa) {
  if (!o->capTex && !g07_target_fbo(&o->capTex, &o->capFbo, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, o->width, 192 * o->n))
    return 0;
  GpuU u;
  Uni(&u, o, c, tex3d, s, smaa);
  // Forces the composed picture, in the top position and without master brightness, whatever the
  // display registers say. cBright is part of the plan key, so a frame with brightness set can
  // redraw the plan here and again in the next compose.
  u.cCompose = 1;
  u.cATop = 1;
  u.cBright = 0;
  Upload(o, pack);
  const GLuint prog = Prepare(o, &u, pack);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, o->capFbo);
  gpu_gl_invalidate(1);
  gpu_gl.Viewport(0, 0, o->width, 192 * o->n);
  DrawN(o, prog, &u, tex3d, smaa);
  if (g07_gl_error()) return 0;
  return o->capTex;
}

void g07_set_hiprec(G07 *o, int on) { o->hiprec = on ? 1 : 0; }

// 0 turns reuse off, 2 draws everything and checks it, and other values mean 1. Dropping the keys
// also keeps mode 2 from comparing against a buffer that was not yet read back.
void g07_set_reuse(G07 *o, int mode) {
  o->reuse = mode == 0 || mode == 2 ? mode : 1;
  o->keyValid[0] = o->keyValid[1] = 0;
}

// The id has to change whenever the 3D pixels do, since an equal id lets the old screen stand; 0
// means not known.
void g07_set_3d_id(G07 *o, uint32_t id) { o->id3d = id; }

void g07_set_up2d(G07 *o, int style) { o->style = style >= 1 && style <= 3 ? style : 0; }

// The texture is borrowed and has to outlive its use here. count reaches engine A's key through
// the uniforms, so a new capture into the same texture still causes a redraw. Unusable arguments
// clear every field, leaving no old offsets behind in the key.
void g07_set_capbg(G07 *o, GLuint banktex, int bg, int ox, int oy, int y0, int y1, uint32_t count) {
  if ((bg != 2 && bg != 3) || y0 >= y1 || !banktex) {
    o->capBank = 0;
    o->capBg = o->capOx = o->capOy = o->capY0 = o->capY1 = 0;
    o->capCount = 0;
    return;
  }
  o->capBank = banktex;
  o->capBg = bg;
  o->capOx = ox;
  o->capOy = oy;
  o->capY0 = y0;
  o->capY1 = y1;
  o->capCount = count;
}

// Needed after something else has drawn into outTex, as g07cap_show does when given that texture:
// the keys would still match although the pixels no longer do.
void g07_forget(G07 *o) {
  o->keyValid[0] = o->keyValid[1] = 0;
  o->gen = ++sGen;
}

uint64_t g07_out_gen(const G07 *o) { return o->gen; }

void g07_reuse_counts(const G07 *o, uint64_t out[5]) { memcpy(out, o->counts, sizeof o->counts); }

GLuint g07_frame_tex(const G07 *o) { return o->outTex; }

// dst needs width x height x 4 bytes. Reading into client memory waits for the GPU to finish the
// frame.
int g07_read_frame(G07 *o, uint8_t *dst) {
  gpu_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, o->outFbo);
  gpu_gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gpu_gl.ReadPixels(0, 0, o->width, o->height, GL_RGBA, GL_UNSIGNED_BYTE, dst);
  gpu_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return g07_gl_error() ? -1 : 0;
}

double g07_gpu_ms() { return 0; }

int g07_up_inputs(G07 *o, const vc_frame *c, const G07Pack *pack, int s, int have3d, int32_t info[7], uint32_t *plan,
                  uint32_t *lines) {
  GpuU u;
  // Uni only tests the 3D handle for zero, so 1 serves as a marker and no texture is touched.
  Uni(&u, o, c, have3d ? 1 : 0, s, 0);
  u.cHave3d = have3d ? 1 : 0;
  info[0] = o->n;
  info[1] = (int32_t)u.cCompose;
  info[2] = (int32_t)u.cATop;
  info[3] = have3d ? 1 : 0;
  info[4] = u.cHofs;
  info[5] = u.cEvy;
  info[6] = (int32_t)u.cBright;
  // Copies A's lines and B's together; A's half is current only if the frame is not composed.
  memcpy(lines, pack->b + kOffA, 2 * G07_LINES_BYTES);
  memset(plan, 0, 256 * 192 * 8);
  if (!u.cCompose) return 0;
  Upload(o, pack);
  gpu_gl.BindVertexArray(o->vao);
  gpu_gl.Disable(GL_SCISSOR_TEST);
  // May draw nothing when the key still matches; planTex then already holds the plan that is read
  // back below.
  Plan(o, &u, pack);
  gpu_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, o->planFbo);
  gpu_gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gpu_gl.ReadPixels(0, 0, 256, 192, GL_RG_INTEGER, GL_UNSIGNED_INT, plan);
  gpu_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return g07_gl_error() ? -1 : 0;
}

// The index of the name is the style number g07_set_up2d takes. Null or an unknown name gives -1,
// and the match is case-sensitive.
int g07_up2d_parse(const char *text) {
  static const char *const kNames[4] = {"off", "identity", "scale2x", "mmpx"};
  if (!text) return -1;
  for (int i = 0; i < 4; i++)
    if (strcmp(text, kNames[i]) == 0) return i;
  return -1;
}
