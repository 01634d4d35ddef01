// The creature being dressed: one creature sprite, its hit rectangle and
// the transparent margins of its picture, and pixel tests on the picture.
// After a reported fault (no sprite made, no picture) the operations
// answer none and touch nothing through the missing object.
#include <cstdio>
#include <cstring>

#include "g2d/g2d_data.h"

#include "f/dress_up.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {

// FACING goes to both the sprite template and the y offset, so the two describe the same picture.
enum : s32 { SIZE = (s32)DRESS_UP_CREATURE_SIZE, HALF = SIZE / 2, FACING = 2 };

// Rows of the picture are 8W pixels of four bits, two to a byte.
BOOL Opaque(const G2dCharacterData *p, s32 x, s32 y) { return CharacterData_PixelEquals(p, x, y, 0) == 0; }

}  // namespace

// Answers 1 for a match, 0 for another colour and DRESS_UP_PIXEL_OUTSIDE where there is no pixel.
// Opaque looks for exactly 0 against colour 0, so the outside value must differ from 0 or missing
// pixels would count as solid.
u32 CharacterData_PixelEquals(const G2dCharacterData *data, s32 x, s32 y, u32 colour) {
  if (!data || !data->pRawData) return DRESS_UP_PIXEL_OUTSIDE;
  // W and H count tiles of 8 pixels.
  const s32 w = data->W * 8, h = data->H * 8;
  if (x < 0 || y < 0 || x >= w || y >= h) return DRESS_UP_PIXEL_OUTSIDE;
  const u32 n = (u32)x + (u32)y * (u32)w;
  // A picture whose header claims more pixels than it holds reads none.
  if (n / 2 >= data->szByte) return DRESS_UP_PIXEL_OUTSIDE;
  const u8 b = ((const u8 *)data->pRawData)[n / 2];
  // The even pixel is in the low half of the byte. In a picture 160 wide, pixel (5, 1) is number
  // 165: byte 82, high half.
  return (u32)((b >> (4 * (n & 1))) & 0xF) == colour ? 1 : 0;
}

// Starts at half the size and shrinks with each opaque pixel, so no margin exceeds HALF, and a
// blank or null picture gives HALF on all sides. Right and bottom are measured as SIZE minus the
// coordinate: a pixel in the last column gives 1, one in the first column gives left 0.
DressUpCreatureMargins DressUpCreature_MeasureOpaqueBox(const G2dCharacterData *picture) {
  DressUpCreatureMargins m = {HALF, HALF, HALF, HALF};
  for (s32 y = 0; y < SIZE; y++)
    for (s32 x = 0; x < SIZE; x++) {
      if (!Opaque(picture, x, y)) continue;
      if (x < m.left) m.left = (u8)x;
      if (SIZE - x < m.right) m.right = (u8)(SIZE - x);
      if (y < m.top) m.top = (u8)y;
      if (SIZE - y < m.bottom) m.bottom = (u8)(SIZE - y);
    }
  return m;
}

// Goes down each column in turn, so the first hit is the leftmost; SIZE means no opaque pixel, as
// with a null picture.
u32 DressUpCreature_FindFirstOpaqueColumn(const G2dCharacterData *picture) {
  for (s32 x = 0; x < SIZE; x++)
    for (s32 y = 0; y < SIZE; y++)
      if (Opaque(picture, x, y)) return (u32)x;
  return (u32)SIZE;
}

// Clamps before narrowing to u8, which would otherwise wrap: y 20 with half height 40 gives top
// -20, stored as 0, and bottom 60.
void DressUpCreature_SetHitRect(TouchScreenHitTable *rect, s32 x, s32 y, s32 halfWidth, s32 halfHeight) {
  const s32 top = y - halfHeight, bottom = y + halfHeight, left = x - halfWidth, right = x + halfWidth;
  rect->rect.top = (u8)(top < 0 ? 0 : top);
  rect->rect.bottom = (u8)(bottom >= 192 ? 191 : bottom);
  rect->rect.left = (u8)(left < 0 ? 0 : left);
  rect->rect.right = (u8)(right >= 256 ? 255 : right);
}

// Fills tmpl as well as the record; LoadPixels needs that filled template to find the same
// picture. The copy loaded here serves to measure margins and is freed again.
void DressUpCreature_Create(DressUpCreature *record, VoskelSpriteManager *manager, Voskel *creature,
                            VoskelSpriteTemplate *tmpl, u32 heapID, u32 marginMode) {
  Voskel_BuildSpriteTemplateQK(tmpl, creature, FACING);
  record->sprite = VoskelSpriteManager_CreateSprite(manager, tmpl, DRESS_UP_CREATURE_X, DRESS_UP_CREATURE_Y, 0, 0,
                                                    nullptr, nullptr);
  DressUpCreature_SetHitRect(&record->hitRect, DRESS_UP_CREATURE_X, DRESS_UP_CREATURE_Y, HALF, HALF);
  const u8 yOffset = Voskel_QKSpriteYOffset(creature, FACING);
  G2dCharacterData *picture = nullptr;
  void *file = Graphics_GetCharData(tmpl->archive, tmpl->character, FALSE, &picture, heapID);
  // The size is tested before the decryption, which works on the data in place.
  if (file && picture && picture->pRawData && picture->szByte >= VOSKEL_PICTURE_BYTES) {
    VoskelSprite_Decrypt((u8 *)picture->pRawData, tmpl->archive);
  } else {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u member %u is no creature picture\n", tmpl->archive,
                 tmpl->character);
    picture = nullptr;
  }
  // The symmetric mode uses the left gap for the right side too and the creature's y offset for
  // top and bottom, without looking at those edges of the picture.
  if (marginMode == DRESS_UP_MARGINS_SYMMETRIC) {
    const u8 c = (u8)DressUpCreature_FindFirstOpaqueColumn(picture);
    record->margins = {c, c, yOffset, yOffset};
  } else {
    record->margins = DressUpCreature_MeasureOpaqueBox(picture);
  }
  // picture points into file, so the file goes after the margins are taken.
  if (file) Heap_Free(file);
  record->creature = creature;
}

void DressUpCreature_LoadPixels(DressUpGraphics *gfx, const VoskelSpriteTemplate *tmpl) {
  void *file = LoadMemberFromVARC(tmpl->archive, tmpl->character, FALSE, DRESS_UP_HEAP, FALSE);
  // From here gfx owns the file. A null file is handled there as well and comes back as a null
  // picture.
  G2dCharacterData *picture = DressUpGraphics_AddCharacterData(gfx, file, DRESS_UP_PICTURE_CREATURE);
  if (picture && picture->pRawData && picture->szByte >= VOSKEL_PICTURE_BYTES) {
    VoskelSprite_Decrypt((u8 *)picture->pRawData, tmpl->archive);
    return;
  }
  // A short picture is left out: every pixel test then answers outside.
  ErrorHandling_AssertFail();
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u member %u is no creature picture\n", tmpl->archive,
               tmpl->character);
  // Clears just the pointer; a file that was added stays in pictureFiles.
  gfx->pictures[DRESS_UP_PICTURE_CREATURE] = nullptr;
}

// The zeroed record has no sprite, so later calls on it fall into their null branches. The
// creature itself is not freed.
void DressUpCreature_Delete(DressUpCreature *record) {
  if (record->sprite) VoskelSprite_Delete(record->sprite);
  std::memset(record, 0, sizeof *record);
}

void DressUpCreature_SetPosition(DressUpCreature *record, s32 x, s32 y) {
  if (record->sprite) {
    VoskelSprite_SetAttribute(record->sprite, VOSKEL_SPRITE_ATTR_X, x);
    VoskelSprite_SetAttribute(record->sprite, VOSKEL_SPRITE_ATTR_Y, y);
  }
  // The rectangle follows even when there is no sprite to move.
  DressUpCreature_SetHitRect(&record->hitRect, x, y, HALF, HALF);
}

void DressUpCreature_GetPosition(const DressUpCreature *record, s32 *x, s32 *y) {
  *x = record->sprite ? VoskelSprite_GetAttribute(record->sprite, VOSKEL_SPRITE_ATTR_X) : 0;
  *y = record->sprite ? VoskelSprite_GetAttribute(record->sprite, VOSKEL_SPRITE_ATTR_Y) : 0;
}

void DressUpCreature_SetPriority(DressUpCreature *record, s32 priority) {
  if (record->sprite) VoskelSprite_SetAttribute(record->sprite, VOSKEL_SPRITE_ATTR_Z, priority);
}

s32 DressUpCreature_GetPriority(const DressUpCreature *record) {
  return record->sprite ? VoskelSprite_GetAttribute(record->sprite, VOSKEL_SPRITE_ATTR_Z) : 0;
}

void DressUpCreature_GetSize(s32 *width, s32 *height) {
  *width = SIZE;
  *height = SIZE;
}

DressUpCreatureMargins DressUpCreature_GetMargins(const DressUpCreature *record) { return record->margins; }

BOOL DressUpCreature_IsTouchHeld(const DressUpCreature *record) { return TouchScreen_LocationHeld(&record->hitRect); }

// Negative coordinates are refused before the cast, which would turn them into huge unsigned
// values.
BOOL DressUpCreature_ContainsPoint(const DressUpCreature *record, s32 x, s32 y) {
  return x >= 0 && y >= 0 && TouchScreen_IsTouchInHitTable(&record->hitRect, (u32)x, (u32)y);
}

// Tries the cheap rectangle first, then the pixel. The sprite's position is its centre, so a point
// on the centre reads pixel (HALF, HALF).
BOOL DressUpCreature_HitsPoint(const DressUpCreature *record, s32 x, s32 y, const G2dCharacterData *picture) {
  if (!DressUpCreature_ContainsPoint(record, x, y)) return FALSE;
  s32 cx, cy;
  DressUpCreature_GetPosition(record, &cx, &cy);
  return Opaque(picture, x - (cx - HALF), y - (cy - HALF));
}

// Once the touch is inside the rectangle the offsets are written, measured from the picture's top
// left corner, even if the pixel proves transparent and the answer is FALSE. Without such a touch
// they are left as they were.
BOOL DressUpCreature_CheckTouch(const DressUpCreature *record, s32 *xOffset, s32 *yOffset,
                                const G2dCharacterData *picture) {
  if (!DressUpCreature_IsTouchHeld(record)) return FALSE;
  u32 tx = 0, ty = 0;
  TouchScreen_GetHoldState(&tx, &ty);
  s32 cx, cy;
  DressUpCreature_GetPosition(record, &cx, &cy);
  *xOffset = (s32)tx - (cx - HALF);
  *yOffset = (s32)ty - (cy - HALF);
  return Opaque(picture, *xOffset, *yOffset);
}

}  // namespace QZ_NS
