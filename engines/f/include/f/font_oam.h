// Text sprites: a window's printed bitmap cut into hardware sprite shapes,
// its tiles copied into object character memory and shown as a group of
// sprites that move, hide and recolour together, optionally following an
// anchor sprite.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

#include "f/sprite.h"
#include "f/window.h"

namespace QZ_NS {

enum : u32 {
  // The hardware has three sprite shapes in four sizes each, hence twelve; the manager keeps one
  // cell bank and one file for each.
  FONT_OAM_SHAPES = 12,
  FONT_OAM_CELL_ARCHIVE = 35,
};

// The offsets keep a piece's place within the text, so the whole group can move by one position:
// with the text at x 40, a piece with xOffset 64 belongs at 104.
struct FontOAMCell {
  Sprite *sprite;
  s32 xOffset;
  s32 yOffset;
};

struct FontOAM {
  FontOAMCell *cells;  // null: a free slot
  s32 count;
  Sprite *anchor;
  s32 x;
  s32 y;
};

// A fixed pool of texts, sized once by the slotCount given to FontOAMManager_New.
struct FontOAMManager {
  G2dCellDataBank *cellBanks[FONT_OAM_SHAPES];
  void *cellFiles[FONT_OAM_SHAPES];
  FontOAM *slots;
  u32 slotCount;
};

struct FontOAMTemplate {
  FontOAMManager *manager;
  const Window *window;
  SpriteList *spriteList;
  G2dPaletteProxy *paletteProxy;
  Sprite *anchor;
  u32 charOffset;
  s32 x;
  s32 y;
  s32 bgPriority;
  s32 priority;
  s32 screen;
  s32 heapID;
};

struct FontOAMLayoutNode {
  u8 x;
  u8 y;
  u8 shape;
  FontOAMLayoutNode *prev;
  FontOAMLayoutNode *next;
};

// The sentinel holds no piece of the window; the first real one is head->next.
struct FontOAMLayout {
  FontOAMLayoutNode *head;  // the list's sentinel
  s32 count;
};

FontOAMManager *FontOAMManager_New(u32 slotCount, u32 heapID);
void FontOAMManager_Free(FontOAMManager *manager);
FontOAM *FontOAM_New(const FontOAMTemplate *tmpl);
void FontOAM_Delete(FontOAM *fontOAM);
FontOAMLayout *FontOAMLayout_New(const Window *window, u32 heapID);
void FontOAMLayout_Free(FontOAMLayout *layout);
u32 FontOAMLayout_CalcCharSize(const FontOAMLayout *layout, u32 screen);
// Takes a layout the caller has already cut, so texts from windows of the same size can share one.
FontOAM *FontOAM_NewFromLayout(const FontOAMTemplate *tmpl, const FontOAMLayout *layout);
void FontOAM_DeleteFromLayout(FontOAM *fontOAM);
// Works straight from a window and so needs a heap; with a layout at hand,
// FontOAMLayout_CalcCharSize needs none.
u32 FontOAM_CalcCharSize(const Window *window, u32 screen, u32 heapID);
// The sprites already exist, so the layout must be cut the same way as the one they were made
// from.
void FontOAM_Redraw(FontOAM *fontOAM, const FontOAMLayout *layout, const Window *window, u32 heapID);
void FontOAM_SetXY(FontOAM *fontOAM, s32 x, s32 y);
void FontOAM_GetXY(const FontOAM *fontOAM, s32 *x, s32 *y);
// Takes no coordinates, working from the stored position and the anchor; call it after the anchor
// sprite has moved.
void FontOAM_UpdatePosition(FontOAM *fontOAM);
void FontOAM_SetAnchorSprite(FontOAM *fontOAM, Sprite *sprite);
void FontOAM_SetDrawFlag(FontOAM *fontOAM, u8 flag);
void FontOAM_SetExplicitPriority(FontOAM *fontOAM, u8 priority);
void FontOAM_SetPriority(FontOAM *fontOAM, u32 priority);
void FontOAM_SetExplicitPalette(FontOAM *fontOAM, u32 palette);
void FontOAM_SetExplicitPaletteOffset(FontOAM *fontOAM, u32 offset);
void FontOAM_SetExplicitPaletteOffsetAutoAdjust(FontOAM *fontOAM, u32 offset);
void FontOAM_SetExplicitOAMMode(FontOAM *fontOAM, u32 mode);
// No size is passed for `dest`, which must hold width × height tiles: a 4 × 2 piece is 8 tiles, or
// 256 bytes at 4 bits a pixel.
void FontOAM_CopyWindowTiles(const Window *window, u32 width, u32 height, u32 tileX, u32 tileY, u8 *dest);

} // namespace QZ_NS
