// One 2D engine's display line from the frame record: backgrounds, objects,
// windows, composition with colour effects, display modes and master
// brightness. Both renderers build their 2D lines with these.
#pragma once
#include "video/frame.h"

// One display line of one 2D engine, layer by layer.
struct vc_line {
  u32 bg[4][VC_W];   // 0 or bit 15 | BGR555
  u32 layer3d[VC_W]; // 6-bit colour, alpha in bits 24-28; 0 = none
  u8 drawn[4];
  u8 has3d;          // background 0 is the 3D layer on this line
  u32 obj[VC_W];     // bit 15 | colour, 16-17 priority, 18 semi-transparent, 19 bitmap, 20 mosaic, 24-27 alpha
  u8 objwin[VC_W];
  u8 win[VC_W];      // bits 0-3 BGs, 4 objects, 5 effects
  u32 out[VC_W];     // composed, 6-bit screen format
};
static_assert(offsetof(vc_line, layer3d) == 4096 && offsetof(vc_line, drawn) == 5120 &&
                  offsetof(vc_line, has3d) == 5124 && offsetof(vc_line, obj) == 5128 &&
                  offsetof(vc_line, objwin) == 6152 && offsetof(vc_line, win) == 6408 &&
                  offsetof(vc_line, out) == 6664 && sizeof(vc_line) == 7688,
              "vc_line layout");

// Decoded OAM entry.
struct vc_obj {
  u16 attr0, attr1, attr2;
  u32 index;
  int x, y;
  int width, height;
  int affine, dbl, disabled;
  int mode;
  int mosaic;
  int c256;
  int hflip, vflip;
  int group;
  u32 tile;
  u32 prio;
  u32 pal;
};

extern const u8 kBgKind[8][4];
extern const u8 obj_dim[4][4][2];

extern "C" {
// Backgrounds. A background's line; 1 when background 0 is the 3D layer on the line
// (marked, its pixels left to the renderer's own 3D picture).
int vc_bg_line(vc_frame *frame, int engine, int bg, int line, vc_line *lb);
int vc_mosaic_bg_y(const vc_frame *frame, int engine, int bg, int line);
void vc_mosaic_bg_line(const vc_frame *frame, int engine, int bg, u32 *colors);
void vc_bg_text_line(vc_frame *frame, int engine, int bg, int line, vc_line *lb);
void vc_bg_affine_line(vc_frame *frame, int engine, int bg, int line, vc_line *lb);
void vc_bg_ext_line(vc_frame *frame, int engine, int bg, int line, vc_line *lb);
void vc_bg_large_line(vc_frame *frame, int engine, int line, vc_line *lb);
s32 vc_aff_ref(const vc_frame *frame, int engine, int line, u32 refReg, u32 stepReg);
void vc_bg_affine_pos(const vc_frame *frame, int engine, int bg, int x, int line, s32 *outX, s32 *outY);

// Objects.
void vc_obj_line(vc_frame *frame, int engine, int line, vc_line *lb);
void vc_obj_decode(const vc_frame *frame, int engine, u32 index, vc_obj *o);
u32 vc_obj_tile_texel(const vc_frame *frame, int engine, const vc_obj *o, int x, int y);
u32 vc_obj_bitmap_texel(const vc_frame *frame, int engine, const vc_obj *o, int x, int y);
int vc_obj_affine_uv(const vc_frame *frame, int engine, const vc_obj *o, int sx, int line, int *u, int *v);
void vc_obj_affine_line(vc_frame *frame, int engine, const vc_obj *o, int line, vc_line *lb);
void vc_obj_plot(const vc_frame *frame, int engine, const vc_obj *o, int sx, u32 color, vc_line *lb);
void vc_obj_window_plot(const vc_frame *frame, int engine, const vc_obj *o, int sx, vc_line *lb);
int vc_mosaic_obj_y(const vc_frame *frame, int engine, int line);
int vc_mosaic_obj_hsize(const vc_frame *frame, int engine);
int vc_mosaic_obj_x(const vc_frame *frame, int engine, int sx, int objX);
void vc_mosaic_obj_line(void);

// Windows, composition and colour effects.
void vc_window_line(vc_frame *frame, int engine, int line, vc_line *lb);
void vc_compose_line(vc_frame *frame, int engine, int line, vc_line *lb);
// Engine A's line composed over the 3D layer l3d (a line's worth) into out,
// lb left as it is; where l3d equals same3d (when given), the pixel is
// sameOut's, composed before over that layer.
void vc_compose_line_3d(vc_frame *frame, int line, const vc_line *lb, const u32 *l3d, const u32 *same3d,
                        const u32 *sameOut, u32 *out);
u32 vc_blend_alpha(u32 a, u32 b, u32 eva, u32 evb);
u32 vc_blend_bright(u32 c, u32 evy);
u32 vc_blend_dark(u32 c, u32 evy);
u32 vc_blend_3d(u32 a, u32 b, u32 alpha);

// Display modes and master brightness.
void vc_display_line(vc_frame *frame, int engine, int line, const vc_line *lb, u32 *row);
u32 vc_p10_bright(u32 c, u32 reg);
void vc_p10_vram_line(const u16 *pic, int line, u32 *row);
}
