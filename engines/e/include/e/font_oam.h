// Text in sprites: a window's printed tiles cut into sprite cells of the
// hardware sizes, copied into sprite character VRAM and shown as a group
// of sprites that move, hide and recolour together, optionally following
// an anchor sprite.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

namespace QZ_NS {

struct Sprite;
struct SpriteList;
struct Window;

enum : u32 { FONT_OAM_SIZES = 12, FONT_OAM_CELL_ARCHIVE = 35 };

struct FontOAMCell {
  Sprite *sprite;
  s32 x, y;  // pixels from the text sprite's position
};

struct FontOAM {
  FontOAMCell *cells;  // null: a free slot
  s32 count;
  Sprite *anchor;
  s32 x, y;
  u32 value;  // the online screens' number, kept for them
};

struct FontSystem {
  void *cellFiles[FONT_OAM_SIZES];
  G2dCellDataBank *cellBanks[FONT_OAM_SIZES];
  FontOAM *slots;
  u32 slotCount;
};

struct FontOAMParams {
  FontSystem *system;
  const Window *window;
  SpriteList *spriteList;
  G2dPaletteProxy *paletteProxy;
  Sprite *anchor;
  u32 charOffset;
  s32 x, y;
  s32 bgPriority;
  s32 listPriority;
  u32 screen;  // 1 main, 2 sub
  u32 heapId;
};

struct FontOAMCellNode {
  u8 x, y, size;
  FontOAMCellNode *prev, *next;
};

struct FontOAMLayout {
  FontOAMCellNode head;  // the ring's head
  s32 count;
};

FontSystem *FontSystem_NewInit(u32 slotCount, u32 heapId);
void sub_020135AC(FontSystem *system);
FontOAM *sub_020135D8(const FontOAMParams *params);
void FontOAM_Delete(FontOAM *fontOAM);
u32 sub_02013688(const Window *window, u32 screen, u32 heapId);
void sub_020136B4(FontOAM *fontOAM, s32 x, s32 y);
void sub_02013728(FontOAM *fontOAM);
void sub_02013794(const FontOAM *fontOAM, s32 *x, s32 *y);
void TextOBJ_SetSpritesDrawFlag(FontOAM *fontOAM, BOOL draw);
void sub_020137F0(FontOAM *fontOAM, u32 bgPriority);
void sub_02013820(FontOAM *fontOAM, u32 listPriority);
void TextOBJ_SetPaletteNum(FontOAM *fontOAM, u32 palette);
void sub_02013880(FontOAM *fontOAM, u32 offset);
void sub_020138B0(FontOAM *fontOAM, u32 offset);
void sub_020138E0(FontOAM *fontOAM, u32 mode);
FontOAMLayout *sub_02013910(const Window *window, u32 heapId);
void sub_02013938(FontOAMLayout *layout);
u32 sub_02013948(const FontOAMLayout *layout, u32 screen);
FontOAM *TextOBJ_Create(const FontOAMParams *params, const FontOAMLayout *layout);
void TextOBJ_CopyFromBGWindow(FontOAM *fontOAM, const FontOAMLayout *layout, const Window *window, u32 heapId);
void TextOBJ_Destroy(FontOAM *fontOAM);
void sub_02013FD0(FontOAM *fontOAM, u32 value);

} // namespace QZ_NS
