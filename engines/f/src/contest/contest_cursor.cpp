// The lower screen's cursor: four corner sprites around the chosen button,
// animated while they show, and a fifth sprite beside them.
#include <cstring>

#include "f/contest_stage.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sys_task.h"

#include "base/machine_mem.h"
#include "g2d/g2d_proxy.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the cursor's sprite template.
QZ_MACHDATA static SpriteTemplate sContestCursorTemplate;
// Three s16, one u16 and eleven s32, in the order of SpriteTemplate's fields: a change to that
// struct has to be matched here.
QZ_ASSET(QZ_GAME_CODE, "contest_cursor_sContestCursorTemplate", sContestCursorTemplate, "s16*3,u16,s32*11")

namespace {

enum : u32 {
  ARCHIVE = 27,
  PLTT_MEMBER = 80,
  CHAR_MEMBER = 250,
  CELL_MEMBER = 251,
  ANIM_MEMBER = 252,
  // The corners are sprites 0 to 3 of the cursor; the sprite beside them is number 4.
  CORNERS = 4,
  TASK_PRIORITY = 40000,
};

// Accepts null, because a sprite that could not be created leaves an empty slot.
void Show(ManagedSprite *s, BOOL show) {
  if (s) ManagedSprite_SetDrawFlag(s, show);
}

}  // namespace

// The four ids are the caller's choice. The same ones must go to ContestCursor_New and later to
// ContestCursor_UnloadResources.
void ContestCursor_LoadResources(SpriteSystem *system, SpriteManager *manager, PaletteData *palettes, s32 charId,
                                 s32 plttId, s32 cellId, s32 animId) {
  SpriteSystem_LoadPaletteBuffer(palettes, PLTTBUF_SUB_OBJ, system, manager, ARCHIVE, PLTT_MEMBER, FALSE, 1,
                                 G2D_VRAM_TYPE_2DSUB, plttId);
  SpriteSystem_LoadCharResObj(system, manager, ARCHIVE, CHAR_MEMBER, TRUE, G2D_VRAM_TYPE_2DSUB, charId);
  SpriteSystem_LoadCellResObj(system, manager, ARCHIVE, CELL_MEMBER, TRUE, cellId);
  SpriteSystem_LoadAnimResObj(system, manager, ARCHIVE, ANIM_MEMBER, TRUE, animId);
}

void ContestCursor_UnloadResources(SpriteManager *manager, s32 charId, s32 plttId, s32 cellId, s32 animId) {
  SpriteManager_UnloadCharObjById(manager, charId);
  SpriteManager_UnloadPlttObjById(manager, plttId);
  SpriteManager_UnloadCellObjById(manager, cellId);
  SpriteManager_UnloadAnimObjById(manager, animId);
}

ContestCursor *ContestCursor_New(SpriteSystem *system, SpriteManager *manager, u32 heapId, s32 charId, s32 plttId,
                                 s32 cellId, s32 animId, s32 priority, s32 bgPriority) {
  ContestCursor *cursor = (ContestCursor *)Heap_Alloc(heapId, sizeof(ContestCursor));
  if (!cursor) return nullptr;
  std::memset(cursor, 0, sizeof *cursor);
  SpriteTemplate t = sContestCursorTemplate;
  // The last two resource kinds are not used and are marked with -1.
  const s32 ids[SPRITE_RESOURCE_MAX] = {charId, plttId, cellId, animId, -1, -1};
  std::memcpy(t.resources, ids, sizeof ids);
  t.priority = priority, t.bgPriority = bgPriority;
  for (ManagedSprite *&s : cursor->sprites) {
    s = SpriteSystem_NewSprite(system, manager, &t);
    // Missing resources leave a record without a sprite: drop it.
    if (s && !s->sprite) Sprite_DeleteAndFreeResources(s), s = nullptr;
    // Everything starts hidden; ContestCursor_SetCorners shows the corners once they have a place.
    Show(s, FALSE);
  }
  // The task keeps the bare pointer, so the cursor may only go away through ContestCursor_Free,
  // which ends the task too.
  cursor->task = SysTask_Start(ContestCursor_TickTask, cursor, TASK_PRIORITY);
  return cursor;
}

void ContestCursor_SetCorners(ContestCursor *cursor, s32 x0, s32 y0, s32 x1, s32 y1, s32 x2, s32 y2, s32 x3, s32 y3,
                              s32 subScreenOffset) {
  const s32 at[CORNERS][2] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
  for (u32 i = 0; i < CORNERS; i++) {
    ManagedSprite *s = cursor->sprites[i];
    if (!s) continue;
    ManagedSprite_SetPositionXYWithSubscreenOffset(s, (s16)at[i][0], (s16)at[i][1], subScreenOffset);
    // Corner i plays animation i, so the order of the points matters: top left, top right, bottom
    // left, bottom right, as ContestCursor_SetRect passes them. The fifth sprite is left alone.
    ManagedSprite_SetAnim(s, i);
    Show(s, TRUE);
  }
}

void ContestCursor_SetRect(ContestCursor *cursor, s32 left, s32 right, s32 top, s32 bottom, s32 subScreenOffset) {
  // Left 10, right 50, top 20 and bottom 40 give the corners (10,20), (50,20), (10,40) and
  // (50,40).
  ContestCursor_SetCorners(cursor, left, top, right, top, left, bottom, right, bottom, subScreenOffset);
}

void ContestCursor_Hide(ContestCursor *cursor) {
  // Covers the fifth sprite as well, although ContestCursor_SetCorners does not bring it back.
  for (ManagedSprite *s : cursor->sprites) Show(s, FALSE);
}

void ContestCursor_Free(ContestCursor *cursor) {
  for (ManagedSprite *s : cursor->sprites)
    if (s) Sprite_DeleteAndFreeResources(s);
  // The task ends before the memory goes, or it would tick a freed cursor.
  if (cursor->task) SysTask_Done(cursor->task);
  Heap_Free(cursor);
}

void ContestCursor_TickTask(SysTask *, void *param) {
  ContestCursor *cursor = (ContestCursor *)param;
  // The first corner stands for the whole cursor: while it is missing or hidden nothing is
  // animated, the fifth sprite included.
  if (!cursor->sprites[0] || !ManagedSprite_GetDrawFlag(cursor->sprites[0])) return;
  for (u32 i = 0; i < CORNERS; i++)
    if (cursor->sprites[i]) ManagedSprite_TickFrame(cursor->sprites[i]);
  if (cursor->sprites[4] && ManagedSprite_GetDrawFlag(cursor->sprites[4])) ManagedSprite_TickFrame(cursor->sprites[4]);
}

}  // namespace QZ_NS
