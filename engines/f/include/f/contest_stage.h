// What the contest stages share: the contest overlay's 3D pipeline, text
// printed into sprites, the judges' names, the stage sprites' resources, a
// group of six turning sprites, brightness flashes of the main screen, and
// the move categories' icons.
#pragma once
#include "base/qz_types.h"

#include "f/char_transfer.h"
#include "f/sprite_system.h"

namespace QZ_NS {

struct BgConfig;
struct FontOAM;
struct FontOAMManager;
struct G3DPipelineBuffers;
struct PaletteData;
struct String;
struct SysTask;

enum : u32 {
  CONTEST_GRAPHICS_ARCHIVE = 46,
  CONTEST_STAGE_ARCHIVE = 45,
  CONTEST_CATEGORIES_SHOWN = 5,
  CONTEST_SPINNERS = 6,
  CONTEST_JUDGE_NAME_BANK = 207,
  CONTEST_FLASH_ENDLESS = 255,
};

void ContestStage_Setup3D(void);
G3DPipelineBuffers *ContestStage_Create3D(u32 heapId);
void ContestStage_Free3D(G3DPipelineBuffers *pipeline);

struct ContestText {
  FontOAM *sprite;
  CharTransferAllocation range;
  s32 width;
};
void ContestText_CreateSprite(u32 heapId, BgConfig *bgConfig, SpriteManager *spriteManager,
                              FontOAMManager *textManager, ContestText *result, const String *string, u32 font,
                              u32 colour, u32 paletteOffset, s32 paletteResourceId, s32 x, s32 y, BOOL centre,
                              s32 bgPriority, s32 priority);
// A text sprite of a printed window at (x, y) on the screen of the VRAM
// type, `width` the text's pixels.
struct Window;
void ContestText_CreateSpriteFromWindow(u32 heapId, SpriteManager *spriteManager, FontOAMManager *textManager,
                                        ContestText *result, const Window *window, s32 width, u32 paletteOffset,
                                        s32 paletteResourceId, s32 x, s32 y, s32 bgPriority, s32 priority,
                                        u32 vramType);
void ContestText_DeleteSprite(ContestText *text);
void ContestText_SetPosition(ContestText *text, s32 x, s32 y, BOOL centre);

String *Contest_GetJudgeName(u32 judge, u32 heapId);

// A contestant's creature sprite in the manager's slot: frame 0 of its
// graphics into the record's tiles (when a record is given), at y plus the
// creature's own offset.
struct Voskel;
struct VoskelSprite;
struct VoskelSpriteData;
struct VoskelSpriteManager;
VoskelSprite *sub_02095484(VoskelSpriteManager *manager, u32 slot, Voskel *creature, u32 facing,
                           VoskelSpriteData *record, u32 heapId, s32 x, s32 y, s32 z);

// A resource id of -1 is skipped.
void ContestSprite_LoadResources(SpriteSystem *system, SpriteManager *manager, PaletteData *palettes, s32 charId,
                                 s32 plttId, s32 cellId, s32 animId);
void ContestSprite_UnloadResources(SpriteManager *manager, s32 charId, s32 plttId, s32 cellId, s32 animId);

// A row of the spinners' table.
struct ContestSpinnerRow {
  s16 x;
  s16 y;
  u16 angleStep;
  u16 anim;
};
// Six sprites, then the task that turns them.
struct ContestSpinners {
  ManagedSprite *sprites[CONTEST_SPINNERS];
  SysTask *task;
};
void ContestSpinners_Create(ContestSpinners *group, SpriteSystem *system, SpriteManager *manager, s32 charId,
                            s32 plttId, s32 cellId, s32 animId, s32 priority, s32 bgPriority, s32 vramType,
                            u32 taskPriority);
void ContestSpinners_Task(SysTask *task, void *param);
void ContestSpinners_Delete(ContestSpinners *group);

struct ContestFlash {
  SysTask *task;
  void *owner;
  s32 counter;
  const u16 *frames;
  u8 count;
  u8 current;
  u8 repeats;  // CONTEST_FLASH_ENDLESS never ends by itself
};
ContestFlash *ContestFlash_Start(u32 heapId, void *owner, const u16 *frames, u32 count, u32 repeats,
                                 u32 taskPriority);
void ContestFlash_Task(SysTask *task, void *param);
void ContestFlash_Delete(ContestFlash *flash);
BOOL ContestFlash_IsDone(void);

// The frame of four corner sprites (and a fifth) drawn around the lower
// screen's chosen button.
struct ContestCursor {
  ManagedSprite *sprites[5];
  SysTask *task;
};
void ContestCursor_LoadResources(SpriteSystem *system, SpriteManager *manager, PaletteData *palettes, s32 charId,
                                 s32 plttId, s32 cellId, s32 animId);
void ContestCursor_UnloadResources(SpriteManager *manager, s32 charId, s32 plttId, s32 cellId, s32 animId);
ContestCursor *ContestCursor_New(SpriteSystem *system, SpriteManager *manager, u32 heapId, s32 charId, s32 plttId,
                                 s32 cellId, s32 animId, s32 priority, s32 bgPriority);
void ContestCursor_SetCorners(ContestCursor *cursor, s32 x0, s32 y0, s32 x1, s32 y1, s32 x2, s32 y2, s32 x3, s32 y3,
                              s32 subScreenOffset);
void ContestCursor_SetRect(ContestCursor *cursor, s32 left, s32 right, s32 top, s32 bottom, s32 subScreenOffset);
void ContestCursor_Hide(ContestCursor *cursor);
void ContestCursor_Free(ContestCursor *cursor);
void ContestCursor_TickTask(SysTask *task, void *param);

// The move categories' icons (archive 46).
u32 Contest_GetContestGraphicsVarcID(void);
u32 ContestCategoryIcon_GetCharMember(u32 category);
u32 ContestCategoryIcon_GetCellMember(void);
u32 ContestCategoryIcon_GetAnimMember(void);
u32 ContestCategoryIcon_GetPaletteIndex(u32 category);
void ContestCategoryIcon_LoadChars(SpriteSystem *system, SpriteManager *manager, u32 vramType, u32 category,
                                   s32 id);
void ContestCategoryIcon_LoadCellsAndAnims(SpriteSystem *system, SpriteManager *manager, s32 cellId, s32 animId);
void ContestCategoryIcon_FreeChars(SpriteManager *manager, s32 id);
void ContestCategoryIcon_FreeCellsAndAnims(SpriteManager *manager, s32 cellId, s32 animId);
ManagedSprite *ContestCategoryIcon_CreateSprite(SpriteSystem *system, SpriteManager *manager, u32 category,
                                                const SpriteTemplate *tmpl);
void ContestCategoryIcon_DeleteSprite(ManagedSprite *sprite);

}  // namespace QZ_NS
