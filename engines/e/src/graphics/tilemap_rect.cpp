// Movable tilemap rectangles. Each rectangle draws its own map into its
// layer's buffer, cut to its clip box, then the set's update action (none,
// commit now, or at the vertical blank) brings the layer to VRAM.
#include "e/tilemap_rect.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/gfx_loader.h"
#include "e/heap.h"

namespace QZ_NS {

// Shows, hides and moves small tile maps on background layers. A set owns its rectangles and their
// tile buffers; sub_020195F4 must set a rectangle up before its tiles are filled or drawn. Drawing
// stores the position, cuts the map to the clip box, copies what is left into the layer's buffer
// and runs the set's update action. Moves advance one step with each call of sub_02019934, by
// erasing at the old place and drawing at the new one. Callers must keep each index below the
// set's count.
typedef void (*UpdateAction)(BgConfig *bgConfig, u8 bgId);

// With this action the layer's buffer changes but nothing is sent, so the caller brings it to
// VRAM.
void sub_02019BA0(BgConfig *, u8) {}

// The order gives updateMode its meaning: 0 does nothing, 1 commits at once, 2 waits for the
// scheduled transfer.
QZ_MACHDATA static UpdateAction sUpdateActions[3] = {sub_02019BA0, BgCommitTilemapBufferToVram,
                                                     ScheduleBgTilemapBufferTransfer};

static void Update(TilemapRectSet *set, u8 bgId) {
  if (set->updateMode < 3) sUpdateActions[set->updateMode](set->bgConfig, bgId);
}

TilemapRectSet *sub_0201956C(BgConfig *bgConfig, u32 updateMode, u32 count, u32 heapId) {
  TilemapRectSet *set = (TilemapRectSet *)Heap_Alloc(heapId, sizeof *set);
  TilemapRect *rects = set ? (TilemapRect *)Heap_Alloc(heapId, (u32)(sizeof(TilemapRect) * (count ? count : 1))) : nullptr;
  if (!rects) {
    if (set) Heap_Free(set);
    return nullptr;
  }
  // Zeroed tiles pointers let sub_020195C0 skip rectangles that were never set up, and a zero
  // moveState keeps sub_02019934 off them.
  std::memset(rects, 0, sizeof(TilemapRect) * (count ? count : 1));
  set->bgConfig = bgConfig;
  set->rects = rects;
  set->count = (u16)count;
  set->updateMode = (u16)(updateMode & 0x7FFF);
  set->anyMoving = 0;
  set->heapId = heapId;
  return set;
}

void sub_020195C0(TilemapRectSet *set) {
  for (u32 i = 0; i < set->count; i++)
    if (set->rects[i].tiles) Heap_Free(set->rects[i].tiles);
  Heap_Free(set->rects);
  Heap_Free(set);
}

// Set each index up only once, since the tiles pointer is overwritten. The rectangle starts
// hidden, at rest and at 0, 0, with its tiles still unfilled.
TilemapRect *sub_020195F4(TilemapRectSet *set, u32 index, u8 bgId, u8 width, u8 height) {
  TilemapRect *r = &set->rects[index];
  const u32 bytes = (u32)width * height * 2;
  // Sized from the arguments before they are masked to 63, so the buffer is never smaller than the
  // stored map. An empty map still gets one entry.
  r->tiles = (u16 *)Heap_Alloc(set->heapId, bytes ? bytes : 2);
  r->width = width & 63;
  r->height = height & 63;
  r->hidden = 1;
  r->moveState = 0;
  r->bgId = bgId;
  r->x = r->y = 0;
  // The default box is the whole screen of 32 x 24 tiles; the right and bottom edges are
  // exclusive.
  r->clipLeft = 0, r->clipRight = 32, r->clipTop = 0, r->clipBottom = 24;
  return r;
}

static u32 MapBytes(const TilemapRect *r) { return (u32)r->width * r->height * 2; }

// The source must hold the whole map at two bytes an entry, so 80 bytes for a 10 x 4 rectangle.
void sub_02019668(TilemapRectSet *set, u32 index, const void *src) {
  TilemapRect *r = &set->rects[index];
  std::memcpy(r->tiles, src, MapBytes(r));
}

// The screen file's entries fill the map; what it lacks is blank.
static void FillFromScreen(TilemapRect *r, void *file, u32 member) {
  void *entries = nullptr;
  u32 bytes = 0;
  std::memset(r->tiles, 0, MapBytes(r));
  if (!file || !QjxGfxLoader_ScreenEntries(file, &entries, &bytes)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": panel screen member %u can't be read: the panel is blank\n",
                 (unsigned)member);
  } else {
    // Entries are copied in one run, without regard to rows, so the screen must be as wide as the
    // map. If 60 bytes are there for an 80-byte map, the last 10 entries keep the zeros set above.
    std::memcpy(r->tiles, entries, bytes < MapBytes(r) ? bytes : MapBytes(r));
  }
  if (file) Heap_Free(file);
}

void sub_02019688(TilemapRectSet *set, u32 index, u32 archiveId, u32 member, BOOL compressed) {
  // The loader wants a place for its screen pointer, but FillFromScreen works from the returned
  // file, which it also frees.
  void *screen = nullptr;
  FillFromScreen(&set->rects[index], QjxGfxLoader_GetScrnData(archiveId, member, compressed, &screen, set->heapId),
                 member);
}

void sub_020196B8(TilemapRectSet *set, u32 index, VARC *archive, u32 member, BOOL compressed) {
  void *screen = nullptr;
  FillFromScreen(&set->rects[index],
                 QjxGfxLoader_GetScrnDataFromOpenVarc(archive, member, compressed, &screen, set->heapId), member);
}

// Points the map at the window's own tiles, numbered row by row from baseTile, with the palette in
// the top four bits. For a window 4 wide with baseTile 16 and palette 3, row 1, column 2 becomes
// 0x3016. What falls outside the map is dropped.
void sub_02019A60(TilemapRectSet *set, u32 index, const Window *window) {
  TilemapRect *r = &set->rects[index];
  const u32 W = r->width, H = r->height;
  for (u32 row = 0; row < window->height; row++) {
    if (window->y + row >= H) break;
    for (u32 col = 0; col < window->width && window->x + col < W; col++)
      r->tiles[(window->y + row) * W + window->x + col] =
          (u16)(((window->paletteNum & 15) << 12) + window->baseTile + row * window->width + col);
  }
}

void sub_020199F4(TilemapRectSet *set, u32 index, u8 x, u8 y, u8 width, u8 height, u8 palette) {
  TilemapRect *r = &set->rects[index];
  for (u32 row = y; row < (u32)y + height; row++)
    for (u32 col = x; col < (u32)x + width; col++) {
      // Outside the map there is nothing to recolour.
      if (row >= r->height || col >= r->width) continue;
      u16 &e = r->tiles[row * r->width + col];
      // The low 12 bits, the tile number and flips, are kept: 0x1405 with palette 5 becomes
      // 0x5405.
      e = (u16)((palette << 12) | (e & 0x0FFF));
    }
}

// The visible part in tiles: dest is its place on the layer, src its offset within the rectangle's
// map.
struct Cut {
  s32 destX, destY, srcX, srcY, width, height;
};

// False when the rectangle at its stored place lies outside its clip box.
static bool CutOf(const TilemapRect *r, Cut *c) {
  const s32 x = r->x, y = r->y, w = r->width, h = r->height;
  // The left and top tests are strict, so a rectangle that ends exactly at clipLeft still passes,
  // with a width of 0.
  if (x >= r->clipRight || y >= r->clipBottom || x + w < r->clipLeft || y + h < r->clipTop) return false;
  c->destX = x > r->clipLeft ? x : r->clipLeft;
  c->srcX = x < r->clipLeft ? r->clipLeft - x : 0;
  // For a box from 0 to 32 and a width of 10, x = -3 gives destX 0, srcX 3 and width 7, while x =
  // 28 loses 6 columns on the right and keeps 4.
  c->width = w - c->srcX;
  if (x + w >= r->clipRight) c->width -= x + w - r->clipRight;
  c->destY = y > r->clipTop ? y : r->clipTop;
  c->srcY = y < r->clipTop ? r->clipTop - y : 0;
  c->height = h - c->srcY;
  if (y + h >= r->clipBottom) c->height -= y + h - r->clipBottom;
  // A box whose right edge lies left of its left edge can make this negative; the callers narrow
  // the sizes to u8, where -6 would become 250.
  if (c->width < 0) c->width = 0;
  if (c->height < 0) c->height = 0;
  return true;
}

// The position is stored before the cut, so a rectangle outside its box still moves. Nothing is
// drawn then, and its hidden flag stays as it was.
void sub_020196E8(TilemapRectSet *set, u32 index, s8 x, s8 y) {
  TilemapRect *r = &set->rects[index];
  r->x = x;
  r->y = y;
  Cut c;
  if (!CutOf(r, &c)) return;
  CopyToBgTilemapRect(set->bgConfig, r->bgId, (u8)c.destX, (u8)c.destY, (u8)c.width, (u8)c.height, r->tiles,
                      (u8)c.srcX, (u8)c.srcY, (u8)r->width, (u8)r->height);
  Update(set, r->bgId);
  r->hidden = 0;
}

void sub_020197F4(TilemapRectSet *set, u32 index) {
  TilemapRect *r = &set->rects[index];
  sub_020196E8(set, index, r->x, r->y);
}

// Erases at the stored position within the current clip box, so it must run before either changes,
// or the old tiles stay on the layer. The hidden flag is set even when there is nothing to erase.
void sub_0201980C(TilemapRectSet *set, u32 index) {
  TilemapRect *r = &set->rects[index];
  r->hidden = 1;
  Cut c;
  if (!CutOf(r, &c)) return;
  FillBgTilemapRect(set->bgConfig, r->bgId, 0, (u8)c.destX, (u8)c.destY, (u8)c.width, (u8)c.height, 16);
  Update(set, r->bgId);
}

// dx and dy are added once per step, frames times in all. frames must be at least 1, because the
// counter is lowered before it is tested.
void sub_020198FC(TilemapRectSet *set, u32 index, s8 dx, s8 dy, u8 frames) {
  TilemapRect *r = &set->rects[index];
  r->dx = dx;
  r->dy = dy;
  r->framesLeft = frames;
  r->moveState = 1;
  set->anyMoving = 1;
}

// Returns 1 while steps remain and 0 when at rest or just finished. From x = 0 with dx = 2 and
// three frames, the calls draw at 2, 4 and 6 and return 1, 1 and 0.
u32 sub_02019978(TilemapRectSet *set, u32 index) {
  TilemapRect *r = &set->rects[index];
  if (r->moveState == 0) return 0;
  sub_0201980C(set, index);
  sub_020196E8(set, index, (s8)(r->x + r->dx), (s8)(r->y + r->dy));
  r->framesLeft = (u8)(r->framesLeft - 1);
  if (r->framesLeft != 0) return 1;
  r->moveState = 0;
  return 0;
}

void sub_02019934(TilemapRectSet *set) {
  if (!set->anyMoving) return;
  set->anyMoving = 0;
  bool moving = false;
  // The step is called for every rectangle even after one has reported movement. The set's flag is
  // then raised again only if some rectangle has steps left, which makes later calls cheap once
  // all are at rest.
  for (u32 i = 0; i < set->count; i++) moving |= sub_02019978(set, i) == 1;
  if (moving) set->anyMoving = 1;
}

u32 sub_020199E4(const TilemapRectSet *set, u32 index) { return set->rects[index].moveState; }
u16 *sub_02019B08(const TilemapRectSet *set, u32 index) { return set->rects[index].tiles; }
u8 sub_02019B10(const TilemapRectSet *set, u32 index) { return set->rects[index].bgId; }

void sub_02019B1C(const TilemapRectSet *set, u32 index, s8 *x, s8 *y) {
  if (x) *x = set->rects[index].x;
  if (y) *y = set->rects[index].y;
}

void sub_02019B44(const TilemapRectSet *set, u32 index, u16 *width, u16 *height) {
  if (width) *width = set->rects[index].width;
  if (height) *height = set->rects[index].height;
}

// Changes just the box and draws nothing; to shrink it cleanly, hide the rectangle first and
// redraw it afterwards.
void sub_02019B70(TilemapRectSet *set, u32 index, s8 clipLeft, s8 clipRight, s8 clipTop, s8 clipBottom) {
  TilemapRect *r = &set->rects[index];
  r->clipLeft = clipLeft, r->clipRight = clipRight, r->clipTop = clipTop, r->clipBottom = clipBottom;
}

} // namespace QZ_NS
