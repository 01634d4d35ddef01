// Pictures on the dress-up overlay's background layers: a template's
// screen goes into the layer's tilemap at once, its tiles and palette
// after the next vertical blank. A screen is copied within the layer's
// tilemap only, however large the member says it is.
#include <cstring>

#include "gx/gx_load.h"
#include "os/os_init.h"

#include "f/dress_up.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// Puts a template's picture on a background layer and keeps it changeable afterwards.
// BgTilemap_Load queues one upload task for the tiles and one for the palette, each owning its
// record and file, then draws the screen. BgTilemap_Show also records where and how the picture
// was drawn; BgAlternation_Step and BgAlternation_End redraw from that record, so it must outlive
// them. A slide scrolls a displaced copy into place and then hands over to BgTilemap_Show.
enum : u32 { UPLOAD_PRIORITY = 128, SLIDE_HEAP = 13, SLIDE_DRAW_HEAP = 14, SLIDE_CHAR_OFFSET = 128, SLIDE_PALETTE = 5 };

struct TileUpload {
  void *file;
  G2dCharacterData *chars;
  BgConfig *bgConfig;
  u32 layer;
  u32 firstTile;
};

struct PaletteUpload {
  void *file;
  G2dPaletteData *palette;
  u32 layer;
  u32 offset;
  u32 size;
};

// Keeps its own copy of the template, because BgTilemap_StartSlide rewrites the caller's; tilemap
// and done are borrowed and must outlive the task.
struct Slide {
  BgTilemap *tilemap;
  BgTilemapTemplate tmpl;
  BOOL *done;
  s32 framesLeft;
  s32 stepX, stepY;
  s32 startX, startY;
};

void UploadTiles(SysTask *task, void *param) {
  auto *u = (TileUpload *)param;
  if (u->chars && u->chars->szByte) {
    DC_FlushRange(u->chars->pRawData, u->chars->szByte);
    Bg_LoadTiles(u->bgConfig, (u8)u->layer, u->chars->pRawData, u->chars->szByte, u->firstTile);
  }
  SysTask_Done(task);
  Heap_Free(u->file);
  Heap_Free(u);
}

void UploadPalette(SysTask *task, void *param) {
  auto *u = (PaletteUpload *)param;
  if (u->palette) {
    // Takes the smaller size: two slots ask for 64 bytes, but a 32-byte palette gives only 32.
    const u32 size = u->size < u->palette->szByte ? u->size : u->palette->szByte;
    DC_FlushRange(u->palette->pRawData, size);
    if (u->layer < BG_LAYER_SUB_0) GX_LoadBGPltt(u->palette->pRawData, u->offset, size);
    else GXS_LoadBGPltt(u->palette->pRawData, u->offset, size);
  }
  SysTask_Done(task);
  Heap_Free(u->file);
  Heap_Free(u);
}

void QueueTiles(const BgTilemapTemplate *t) {
  auto *u = (TileUpload *)Heap_Alloc(t->heapID, sizeof(TileUpload));
  if (!u) return;
  *u = {};
  u->file = Graphics_GetCharData(t->archive, t->tileMember, FALSE, &u->chars, t->heapID);
  // The task is queued even after a failed load, since it is what frees the record.
  if (!u->file) u->chars = nullptr;
  u->bgConfig = t->bgConfig;
  u->layer = t->layer;
  u->firstTile = t->charOffset;
  SysTask_ExecuteAfterVBlank(UploadTiles, u, UPLOAD_PRIORITY);
}

void QueuePalette(const BgTilemapTemplate *t) {
  auto *u = (PaletteUpload *)Heap_Alloc(t->heapID, sizeof(PaletteUpload));
  if (!u) return;
  *u = {};
  u->file = Graphics_GetPlttData(t->archive, t->paletteMember, &u->palette, t->heapID);
  if (!u->file) u->palette = nullptr;
  u->layer = t->layer;
  // A slot is 16 colours of 2 bytes, so slot 5 starts at byte 160.
  u->offset = t->paletteSlot * 32;
  u->size = t->paletteCount * 32;
  SysTask_ExecuteAfterVBlank(UploadPalette, u, UPLOAD_PRIORITY);
}

// The screen member with `charOffset` added to every entry, copied to
// tile (x, y) of the layer with the palette slot; its size in tiles.
void DrawScreen(BgConfig *bg, u32 layer, u32 archive, u32 member, s32 x, s32 y, u32 paletteSlot, u32 charOffset,
                u32 heapID, u32 *width, u32 *height) {
  void *screen = nullptr;
  void *file = Graphics_GetScrnData(archive, member, FALSE, &screen, heapID);
  u8 w = 0, h = 0;
  u16 *entries = file ? Graphics_GetScreenEntries(screen, &w, &h) : nullptr;
  if (entries) {
    // The tile number is the low 10 bits of an entry, so tile 5 becomes 133 with an offset of 128;
    // flip and palette bits survive only while the sum stays below 1024.
    for (u32 i = 0; i < (u32)w * h; i++) entries[i] = (u16)(entries[i] + charOffset);
    Bg_LoadToTilemapRect(bg, (u8)layer, entries, (u8)x, (u8)y, w, h);
    // This follows the copy because the copied entries bring the member's own palette bits.
    Bg_ChangeTilemapRectPalette(bg, (u8)layer, (u8)x, (u8)y, w, h, (u8)paletteSlot);
    Bg_ScheduleTilemapTransfer(bg, (u8)layer);
  }
  if (file) Heap_Free(file);
  if (width) *width = w;
  if (height) *height = h;
}

void RunSlide(SysTask *task, void *param) {
  auto *s = (Slide *)param;
  // The layer slid is the template's: the record may not be drawn yet.
  BgConfig *bg = s->tmpl.bgConfig;
  const u8 layer = (u8)s->tmpl.layer;
  // With framesLeft at 8, eight calls scroll and the ninth finishes; at 0 the first call finishes.
  if (--s->framesLeft >= 0) {
    Bg_ScheduleScroll(bg, layer, BG_OP_SUB_X, s->stepX);
    Bg_ScheduleScroll(bg, layer, BG_OP_SUB_Y, s->stepY);
    return;
  }
  // The picture was drawn dx and dy short of its place, so the scroll goes back to its start in
  // the same step as the redraw at the template's own position.
  Bg_ScheduleScroll(bg, layer, BG_OP_SET_X, s->startX);
  Bg_ScheduleScroll(bg, layer, BG_OP_SET_Y, s->startY);
  BgTilemap_Show(s->tilemap, &s->tmpl);
  if (s->done) *s->done = TRUE;
  SysTask_Done(task);
  Heap_Free(s);
}

}  // namespace

// x and y are pixels in the template and whole tiles from here on: 84 / 8 gives column 10.
void BgTilemap_Load(const BgTilemapTemplate *tmpl, u32 *outWidth, u32 *outHeight) {
  QueueTiles(tmpl);
  QueuePalette(tmpl);
  DrawScreen(tmpl->bgConfig, tmpl->layer, tmpl->archive, tmpl->screenMember, tmpl->x / 8, tmpl->y / 8,
             tmpl->paletteSlot, tmpl->charOffset, tmpl->heapID, outWidth, outHeight);
}

void BgTilemap_Show(BgTilemap *tilemap, const BgTilemapTemplate *tmpl) {
  tilemap->bgConfig = tmpl->bgConfig;
  tilemap->x = tmpl->x / 8;
  tilemap->y = tmpl->y / 8;
  tilemap->layer = tmpl->layer;
  tilemap->paletteSlot = tmpl->paletteSlot;
  tilemap->paletteCount = tmpl->paletteCount;
  tilemap->charOffset = tmpl->charOffset;
  tilemap->archive = tmpl->archive;
  tilemap->screenMember = tmpl->screenMember;
  BgTilemap_Load(tmpl, &tilemap->width, &tilemap->height);
}

// Zeroing the record at the end makes a second call leave the layer alone.
void BgTilemap_Clear(BgTilemap *tilemap) {
  if (tilemap->bgConfig) {
    Bg_ClearTilemap(tilemap->bgConfig, (u8)tilemap->layer);
    Bg_CopyTilemapBufferToVRAM(tilemap->bgConfig, (u8)tilemap->layer);
  }
  std::memset(tilemap, 0, sizeof *tilemap);
}

void BgTilemap_StartSlide(BgTilemap *tilemap, BgTilemapTemplate *tmpl, s32 dx, s32 dy, s32 frames, BOOL *done) {
  auto *s = (Slide *)Heap_Alloc(SLIDE_HEAP, sizeof(Slide));
  if (!s) return;
  *s = {};
  s->tilemap = tilemap;
  s->tmpl = *tmpl;
  s->done = done;
  s->framesLeft = frames;
  if (frames != 0) {
    // Division drops the remainder: 100 pixels over 8 frames move 12 each, 96 in all, and
    // RunSlide's final redraw covers the other 4.
    s->stepX = dx / frames;
    s->stepY = dy / frames;
  }
  s->startX = Bg_GetXOffset(tmpl->bgConfig, (u8)tmpl->layer);
  s->startY = Bg_GetYOffset(tmpl->bgConfig, (u8)tmpl->layer);
  SysTask_Start(RunSlide, s, 0);
  // From here the caller's template describes the sliding picture; the copy taken above keeps the
  // original values for the end.
  tmpl->charOffset = SLIDE_CHAR_OFFSET;
  tmpl->paletteSlot = SLIDE_PALETTE;
  tmpl->x -= dx;
  tmpl->y -= dy;
  tmpl->heapID = SLIDE_DRAW_HEAP;
  BgTilemap_Load(tmpl, nullptr, nullptr);
}

void BgAlternation_Init(BgAlternation *alt, const BgAlternationSettings *settings) {
  alt->tilemap = settings->tilemap;
  alt->altScreenMember = settings->altScreenMember;
  alt->period = settings->period;
  alt->heapID = settings->heapID;
  alt->counter = 0;
  alt->altShown = 0;
}

void BgAlternation_Step(BgAlternation *alt, s32 frames) {
  alt->counter += frames;
  // The swap needs the count to pass the period: with a period of 30 and steps of 1 it comes on
  // the 31st call.
  if (alt->counter <= alt->period) return;
  alt->counter = 0;
  const BgTilemap *r = alt->tilemap;
  const u32 member = alt->altShown ? r->screenMember : alt->altScreenMember;
  alt->altShown = alt->altShown ? 0 : 1;
  DrawScreen(r->bgConfig, r->layer, r->archive, member, r->x, r->y, r->paletteSlot, r->charOffset, alt->heapID,
             nullptr, nullptr);
}

void BgAlternation_End(BgAlternation *alt) {
  const BgTilemap *r = alt->tilemap;
  if (r && r->bgConfig)
    DrawScreen(r->bgConfig, r->layer, r->archive, r->screenMember, r->x, r->y, r->paletteSlot, r->charOffset,
               alt->heapID, nullptr, nullptr);
  std::memset(alt, 0, sizeof *alt);
}

}  // namespace QZ_NS
