// The creature picture window: a standard frame around a 10 x 10 tile
// inside, the picture's sprite centred on it, run by a main-queue task that
// plays the sprite's animation on request and takes it all down on close.
#include "e/voskel_pic_window.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "g2d/g2d_proxy.h"
#include "os/os_init.h"

#include "e/bg_config.h"
#include "e/character_sprite.h"
#include "e/heap.h"
#include "e/managed_sprite.h"
#include "e/voskel_pics.h"
#include "e/overlay_manager.h"
#include "e/qjx_gfx.h"
#include "e/rom_table.h"
#include "e/sprite_list.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/voskpic.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {
// Shows a creature's picture in a framed box and keeps it animated until it is told to close. Both
// entry points pick the picture's archive members and call Open, which creates a task holding the
// window, makes the sprite, loads the picture into the sprite's VRAM and draws the frame. The
// caller gets a pointer to the window's state byte and steers the task through it: one value plays
// the animation, another closes the window. That byte lives in the task's data, so the pointer
// must not be used once the close has been carried out.
enum : u32 {
  FRAME_ARCHIVE = 38,
  ANIM_MEMBER = 47,
  CELL_MEMBER = 48,
  CHAR_MEMBER = 49,
  PLTT_MEMBER = 50,
  RES_TAG = 89301,
  FRONT = 2,
  INSIDE = 10,
  FRAMES = 2,
  PLAYED_FRAME = 6,
  OBJ_PLANE = 16,
  FRAME_STEP = 4096,
};
} // namespace

// The picture sprite's description (its position is the box's centre) and
// the two frames cut from the picture.
QZ_MACHDATA static SpriteTemplate sPicSpriteTemplate;
VAZ_ROM_TABLE("voskel_pic_window_sPicSpriteTemplate", sPicSpriteTemplate, "s16*3,u16,s32*11");
QZ_MACHDATA static CharacterSpriteRect sPicFrameRects[FRAMES];
VAZ_ROM_TABLE("voskel_pic_window_sPicFrameRects", sPicFrameRects, "u32*4");
QZ_MACHDATA static u8 sPicResCounts[8];
VAZ_ROM_TABLE("voskel_pic_window_sPicResCounts", sPicResCounts, "u8");

// Null when the sprite couldn't be made; the window then runs on with its frame alone.
static Sprite *SpriteOf(CreaturePicWindow *w) { return w->sprite ? w->sprite->sprite : nullptr; }

static void Task_CreaturePicWindow(SysTask *task, void *data) {
  CreaturePicWindow *w = static_cast<CreaturePicWindow *>(data);
  if (w->state == VOSKEL_PIC_CLOSE) {
    // The 12 x 12 area, but for what lies left of column 0 or above row 0.
    const u8 left = w->x ? (u8)(w->x - 1) : 0, top = w->y ? (u8)(w->y - 1) : 0;
    // Covers the inside and its border. At x = 5 it starts at column 4 and is 12 wide; at x = 0
    // there is no left border, so it starts at 0 and is 11 wide.
    FillBgTilemapRect(w->bgConfig, w->layer, 0, left, top, (u8)(w->x + INSIDE + 1 - left), (u8)(w->y + INSIDE + 1 - top), 0);
    ScheduleBgTilemapBufferTransfer(w->bgConfig, w->layer);
    // The sprite goes before the manager whose resources it uses, and the task goes last because w
    // lies in its environment. Nothing may touch w after that, hence the return.
    if (w->sprite) Sprite_DeleteAndFreeResources(w->sprite);
    FieldSpriteManager_ReleaseWithoutResDat(&w->spriteManager);
    DestroySysTaskAndEnvironment(task);
    return;
  }
  Sprite *sprite = SpriteOf(w);
  if (w->state == VOSKEL_PIC_PLAY) {
    // Moving on to PLAYING at once makes the sequence start a single time and not on every run.
    w->state = VOSKEL_PIC_PLAYING;
    if (sprite) Sprite_SetAnimCtrlSeq(sprite, 1);
  } else if (w->state == VOSKEL_PIC_PLAYING) {
    // A missing sprite counts as finished, so a caller that waits for the shown state isn't left
    // waiting. The frame tested is the one reached by the previous run, as the animation advances
    // below.
    if (!sprite || Sprite_GetAnimationFrame(sprite) == PLAYED_FRAME) w->state = VOSKEL_PIC_SHOWN;
  }
  // FRAME_STEP is 1.0 in fixed point with 12 fraction bits, so the animation advances one frame
  // per run.
  if (sprite) Sprite_UpdateAnim(sprite, FRAME_STEP);
  if (w->spriteManager.spriteList) SpriteList_RenderAndAnimateSprites(w->spriteManager.spriteList);
}

// The resource lists must be set up and the four resources added before the sprite is created from
// them.
static void CreateSprite(CreaturePicWindow *w, u32 heapId) {
  FieldSpriteManager *m = &w->spriteManager;
  FieldSpriteManager_InitEmptyResLists(m, sPicResCounts, 1, heapId);
  FieldSpriteManager_AddPlttRes(m, FRAME_ARCHIVE, PLTT_MEMBER, FALSE, 1, G2D_VRAM_TYPE_2DMAIN, RES_TAG);
  FieldSpriteManager_AddCellRes(m, FRAME_ARCHIVE, CELL_MEMBER, FALSE, RES_TAG);
  FieldSpriteManager_AddAnimRes(m, FRAME_ARCHIVE, ANIM_MEMBER, FALSE, RES_TAG);
  FieldSpriteManager_AddCharRes(m, FRAME_ARCHIVE, CHAR_MEMBER, FALSE, G2D_VRAM_TYPE_2DMAIN, RES_TAG);
  // Works on a copy so that the shared template keeps its values for the next window.
  SpriteTemplate t = sPicSpriteTemplate;
  // The middle of the inside is 5 tiles from its corner, at 8 pixels a tile: x = 19 puts the
  // sprite at pixel 192.
  t.x = (s16)((w->x + 5) * 8);
  t.y = (s16)((w->y + 5) * 8);
  w->sprite = FieldSpriteManager_CreateManagedSprite(m, &t);
  if (m->spriteList) SpriteList_RenderAndAnimateSprites(m->spriteList);
  QjxGfx_EngineBTogglePlanes(OBJ_PLANE, 1);
}

// Both frames of the picture into the sprite's characters and its palette
// into the sprite's palette (when the sprite was made).
static void LoadPicture(CreaturePicWindow *w, const VoskpicTemplate *pic, u16 species, u32 heapId) {
  // The two frames lie back to back in one buffer, so a single load fills the sprite's characters.
  const u32 bytes = (u32)FRAMES * CHARACTER_SPRITE_BYTES;
  u8 *buf = static_cast<u8 *>(Heap_Alloc(heapId, bytes));
  if (!buf) {
    QJX_AssertFail();
    return;
  }
  std::memset(buf, 0, bytes);
  for (u32 f = 0; f < FRAMES; f++)
    sub_02014510(pic->archiveId, pic->charMember, heapId, &sPicFrameRects[f], buf + f * CHARACTER_SPRITE_BYTES,
                 pic->personality, TRUE, FRONT, species);
  Sprite *sprite = SpriteOf(w);
  if (sprite) {
    // The load reads main memory, not the CPU's cache, so the freshly written pixels must be
    // flushed out first; the colours below need the same.
    DC_FlushRange(buf, bytes);
    GX_LoadOBJ(buf, QVS_G2dGetImageLocation(Sprite_GetImageProxy(sprite), G2D_VRAM_TYPE_2DMAIN), bytes);
  }
  Heap_Free(buf);
  // The returned buffer belongs to this function, which frees it even when there is no sprite to
  // load it into. Only 32 bytes, 16 colours, are used.
  u16 *colours = sub_02014450(pic->archiveId, pic->plttMember, heapId);
  if (!colours) return;
  if (sprite) {
    DC_FlushRange(colours, 32);
    GX_LoadOBJPltt(colours, QVS_G2dGetImagePaletteLocation(Sprite_GetPaletteProxy(sprite), G2D_VRAM_TYPE_2DMAIN), 32);
  }
  Heap_Free(colours);
}

// The frame's nine pieces around the inside; pieces left of column 0 or
// above row 0 are not placed.
static void DrawFrame(BgConfig *bg, u8 layer, u8 x, u8 y, u8 palette, u16 tileBase) {
  // A tile offset from tileBase, a place relative to the inside's corner, and a size in tiles.
  struct Piece {
    u16 tile;
    int dx, dy;
    u8 w, h;
  };
  static constexpr Piece kPieces[9] = {
      {0, -1, -1, 1, 1}, {1, 0, -1, 10, 1}, {2, 10, -1, 1, 1}, {3, -1, 0, 1, 10}, {4, 0, 0, 10, 10},
      {5, 10, 0, 1, 10}, {6, -1, 10, 1, 1}, {7, 0, 10, 10, 1}, {8, 10, 10, 1, 1},
  };
  for (const Piece &p : kPieces) {
    // At x = 0 this leaves out pieces 0, 3 and 6. Without it, column -1 would be narrowed to 255.
    if (x + p.dx < 0 || y + p.dy < 0) continue;
    FillBgTilemapRect(bg, layer, (u16)(tileBase + p.tile), (u8)(x + p.dx), (u8)(y + p.dy), p.w, p.h, palette);
  }
  ScheduleBgTilemapBufferTransfer(bg, layer);
}

// The sprite must be created before the picture is loaded, because LoadPicture asks the sprite's
// proxies where in VRAM to write. pic is used only during this call and isn't kept in the window,
// so the callers can pass a local.
static u8 *Open(BgConfig *bg, u8 layer, u8 x, u8 y, u8 palette, u16 tileBase, const VoskpicTemplate *pic, u16 species,
                u32 heapId) {
  SysTask *task = CreateSysTaskAndEnvironment(Task_CreaturePicWindow, sizeof(CreaturePicWindow), 0, heapId);
  CreaturePicWindow *w = task ? static_cast<CreaturePicWindow *>(SysTask_GetData(task)) : nullptr;
  // Covers both a task that wasn't created and one without data; nothing has been drawn at this
  // point.
  if (!w) {
    QJX_AssertFail();
    return nullptr;
  }
  w->bgConfig = bg;
  w->layer = layer;
  w->x = x;
  w->y = y;
  w->state = VOSKEL_PIC_SHOWN;
  CreateSprite(w, heapId);
  LoadPicture(w, pic, species, heapId);
  DrawFrame(bg, layer, x, y, palette, tileBase);
  BgCommitTilemapBufferToVram(bg, layer);
  return &w->state;
}

u8 *DrawVoskelPicFromSpecies(BgConfig *bg, u8 layer, u8 x, u8 y, u8 palette, u16 tileBase, u16 species, u8 gender,
                             u32 heapId) {
  VoskpicTemplate pic;
  GetVrenSpriteCharAndPlttVarcIdsEx(&pic, species, gender, FRONT, 0, 0, 0);
  return Open(bg, layer, x, y, palette, tileBase, &pic, species, heapId);
}

// The species is read from the creature separately because LoadPicture needs it beside the
// template. A null creature is refused before anything is created.
u8 *DrawVoskelPicFromZuz(BgConfig *bg, u8 layer, u8 x, u8 y, u8 palette, u16 tileBase, Vren *creature, u32 heapId) {
  if (!creature) {
    QJX_AssertFail();
    return nullptr;
  }
  VoskpicTemplate pic;
  GetVoskelSpriteCharAndPlttVarcIds(&pic, creature, FRONT);
  return Open(bg, layer, x, y, palette, tileBase, &pic, (u16)GetVrenData(creature, BOX_VREN_SPECIES, nullptr), heapId);
}

} // namespace QZ_NS
