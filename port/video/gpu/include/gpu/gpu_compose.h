// Pass C: both screens at the output scale, engine A's compositor redone
// per handheld pixel (the plan) and finished per output pixel with the 3D
// layer; display capture at N x; the 2D upscaling styles.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "gpu/gpu_gl.h"

struct vc_frame;
struct vc_line;
struct G07;
struct G07Pack;
struct G07Cap;

enum : uint32_t {
  G07_STAGE_BYTES = 786432,   // 192 x 256 texels of 16 bytes
  G07_LINES_BYTES = 196608,   // one engine's 192 x 256 words
  G07_PACK_DATA = 1179648,    // stage and both engines' lines
  G07_PACK_BYTES = 1179660,   // the data and three serials
  G07_RECORD_BYTES = 7688,    // one line record
  G07_RECORDS_BYTES = 1476096, // 192 line records
  G07_KEY_BYTES = 880,
};
enum { G07_MAX_SCALE = 8 };

// Pack (no GL; the bridge's worker).
G07Pack *g07_pack_create();
void g07_pack_destroy(G07Pack *pack);
// flags bit 0: engine A's 2D unchanged since prev; bit 1: engine B unchanged.
// Returns the engine-B serial.
uint32_t g07_pack_reuse(G07Pack *pack, vc_frame *vstate, const vc_line *lines, const G07Pack *prev, int flags);
uint32_t g07_pack(G07Pack *pack, vc_frame *vstate, const vc_line *lines);
int g07_pack_differs(const G07Pack *a, const G07Pack *b, const vc_frame *vstate, int which);
void g07_stage_build(vc_frame *vstate, vc_line *lines);
// The pack's bytes and its three serials (own, stage, engine B).
const uint8_t *g07_pack_data(const G07Pack *pack);
uint32_t g07_pack_serial(const G07Pack *pack, int which);

// The compositor (GL thread).
G07 *g07_create(int n, char *err, size_t errlen);
G07 *g07_create_metal(int n, char *err, size_t errlen);
void g07_destroy(G07 *obj);
GLuint g07_upload_3d(G07 *obj, const uint32_t *words, int s);
int g07_compose(G07 *obj, vc_frame *vstate, const vc_line *lines, GLuint tex3d, int s, GLuint smaa);
int g07_compose_packed(G07 *obj, const vc_frame *vstate, const G07Pack *pack, GLuint tex3d, int s, GLuint smaa);
GLuint g07_compose_capsrc(G07 *obj, const vc_frame *vstate, const G07Pack *pack, GLuint tex3d, int s, GLuint smaa);
void g07_set_hiprec(G07 *obj, int on);
void g07_set_reuse(G07 *obj, int mode); // 0 off, 1 on, 2 check
void g07_set_3d_id(G07 *obj, uint32_t id);
// The style index: 0 off, 1 identity, 2 scale2x, 3 mmpx. The host's Filter2D
// setting (0 off, 1 Scale2x, 2 MMPX) is not this index: map 1 to 2 and 2 to 3.
void g07_set_up2d(G07 *obj, int style);
void g07_set_capbg(G07 *obj, GLuint banktex, int bg, int ox, int oy, int y0, int y1, uint32_t count);
void g07_forget(G07 *obj);
uint64_t g07_out_gen(const G07 *obj);
// Composes with reuse on, that drew one screen, that drew none, screens
// compared in check mode, screens that differed.
void g07_reuse_counts(const G07 *obj, uint64_t out[5]);
GLuint g07_frame_tex(const G07 *obj);
int g07_read_frame(G07 *obj, uint8_t *dst);
double g07_gpu_ms();
int g07_up_inputs(G07 *obj, const vc_frame *vstate, const G07Pack *pack, int s, int have3d, int32_t info[7],
                  uint32_t *plan, uint32_t *lines);
int g07_up2d_parse(const char *text);

// Display capture at N x (GL thread).
G07Cap *g07cap_create(int n, char *err, size_t errlen);
G07Cap *g07cap_create_metal(int n, char *err, size_t errlen);
void g07cap_destroy(G07Cap *cap);
int g07cap_scale(const G07Cap *cap);
GLuint g07cap_bank(G07Cap *cap, int bank);
int g07cap_capture(G07Cap *cap, uint32_t dispcapcnt, uint32_t dispcnt, GLuint srcA, GLuint tex3d, int scale3d,
                   const uint16_t *bank1x, const uint32_t rows[8]);
int g07cap_show(G07Cap *cap, GLuint outtex, int atop, int bank, uint32_t bright, const uint32_t rows[8]);
