// The watch's shared toolkits on the lower screen: graphics jobs started
// by id from a task table, a pool of cell-animated sprites turned into OAM
// entries every frame, palettes in the watch's screen colours, touch
// buttons with hold and repeat events, and places on the watch's map.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_oam.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/touch_screen.h"

namespace QZ_NS {

// ---- tasks ----
enum : u32 {
  // The table's end mark and the free slot share this value, so no task may use it as its id: it
  // would cut the table short and its slot would look empty.
  VOSKTCH_TASK_END = 0xFFFFFFFF,
  VOSKTCH_TASK_FREE_SLOT = 0xFFFFFFFF,
  VOSKTCH_TASK_LIST_CHECK = 0x12345678,
};

struct VosktchTask;
// `param` is the VosktchTask itself, not the data given at the start; a task reaches that through
// VosktchTask_GetTaskData.
typedef void (*VosktchTaskFunc)(SysTask *task, void *param);

struct VosktchTaskTemplate {
  u32 taskID;
  VosktchTaskFunc func;
  u32 extraDataSize;
};

struct VosktchActiveTaskList {
  u32 capacity;
  u32 check;
  // sizeof counts a single slot, so size the memory with VosktchTask_ActiveTaskListSize: four ids
  // need 8 + 4 x 4 = 24 bytes.
  u32 slots[1];  // `capacity` of them
};

struct VosktchTask {
  u32 taskID;
  // Zero is a task's first step; freeing tasks rely on it to send their stop request once and then
  // move on to waiting.
  u32 state;
  void *taskData;
  void *extraData;
  const void *constTaskData;
  SysTask *sysTask;
};

// Bytes of a list with room for `capacity` ids.
constexpr u32 VosktchTask_ActiveTaskListSize(u32 capacity) { return 8 + 4 * capacity; }

// Needed even on zeroed memory, since a free slot is 0xFFFFFFFF and a zero would read as task 0
// running. `capacity` must not exceed the slots the memory has room for.
void VosktchTask_InitActiveTaskList(VosktchActiveTaskList *list, u32 capacity);
// Gives no result, so a caller follows the task through the active list. `taskData` is shared with
// the starter and must stay valid until the task has ended.
void VosktchTask_Start(const VosktchTaskTemplate *taskTable, u32 taskID, void *taskData, const void *constTaskData,
                       VosktchActiveTaskList *activeList, u32 priority, u32 heapID);
// Called from the task's own function when its work is over, with the same list it was started on;
// otherwise its id would stay listed and a state waiting for it would never go on.
void VosktchTask_EndTask(VosktchActiveTaskList *activeList, VosktchTask *task);
// TRUE both for a task that has ended and for one that never started, so it tells of completion
// just after a start.
BOOL VosktchTask_TaskIsNotActive(const VosktchActiveTaskList *activeList, u32 taskID);
// An app's unloading state waits for this before the graphics object is freed, because running
// tasks still point at that object.
BOOL VosktchTask_NoActiveTasks(const VosktchActiveTaskList *activeList);
void *VosktchTask_GetTaskData(VosktchTask *task);
const void *VosktchTask_GetConstTaskData(VosktchTask *task);
void *VosktchTask_GetExtraData(VosktchTask *task);
u32 VosktchTask_GetState(VosktchTask *task);
void VosktchTask_IncrementState(VosktchTask *task);
void VosktchTask_SetState(VosktchTask *task, u32 state);

// ---- sprites ----
struct VosktchAnimatedSprite {
  // The banks belong to the VosktchSpriteData the sprite was made from, so remove the sprites
  // before freeing that data.
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  G2dCellAnimation cellAnimation;
  VosktchAnimatedSprite *next;
  VosktchAnimatedSprite *previous;
  // Fixed point with 12 fraction bits: 8 is stored as 8 x 4096 = 32768.
  FX_fx32 x, y;
  MTX_Mtx22 *matrix;
  MTX_Mtx22 affineMatrix;
  u16 sortPriority;
  u16 oamPriority;
  u16 paletteOffset;
  u8 hidden;
  u8 affine;
  u16 charOffset;
  u8 hFlip, vFlip;
  u16 rotation;
  u8 mosaic;
};

struct VosktchAnimation {
  G2dOamManager *oamManager;
  VosktchAnimatedSprite **freeSprites;
  VosktchAnimatedSprite *sortedHead;
  VosktchAnimatedSprite *sprites;
  u16 capacity;
  u16 usedCount;
  GXOamAttr *oamBuffer;
  u32 heapID;
};

// The ROM's layout of a sprite template.
struct VosktchAnimationAnimData {
  // Field order and sizes must stay as they are, since the data is read in place: 4 + 4 + 2 + 1 +
  // 1 + 1 + 1 + 2 = 16 bytes a template.
  FX_fx32 x, y;
  u16 sequence;
  u8 flip;  // bit 0 horizontal, bit 1 vertical
  u8 oamPriority;
  u8 sortPriority;
  u8 affine;
  u8 padding[2];
};

struct VosktchSpriteData {
  void *cellFile;
  void *animFile;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  u32 heapID;
};

VosktchAnimation *VosktchAnimation_SetupAnimationManager(G2dOamManager *oamManager, u32 heapID);
void VosktchAnimation_FreeAnimationManager(VosktchAnimation *manager);
void VosktchAnimation_UpdateAnimations(VosktchAnimation *manager);
BOOL VosktchAnimation_LoadSpriteFromVARC(VosktchSpriteData *spriteData, u32 archiveID, u32 cellMember, u32 animMember,
                                         u32 heapID);
// Must accept a set whose loading failed: VosktchAppGraphics_LoadSpriteData frees its first set
// whichever of the two loads went wrong.
void VosktchAnimation_FreeSpriteData(VosktchSpriteData *spriteData);
// Can give null, so the app helpers test a sprite's pointer before they use it.
VosktchAnimatedSprite *VosktchAnimation_SetupNewAnimatedSprite(VosktchAnimation *manager,
                                                               const VosktchAnimationAnimData *animData,
                                                               const VosktchSpriteData *spriteData);
// The caller's pointer is not cleared here; set it to null afterwards, as
// VosktchAppGraphics_UnloadDigitSprites does.
void VosktchAnimation_RemoveAnimatedSprite(VosktchAnimation *manager, VosktchAnimatedSprite *sprite);
void VosktchAnimation_UpdateAnimationIdx(VosktchAnimatedSprite *sprite, u32 sequence);
BOOL VosktchAnimation_AnimationInactive(VosktchAnimatedSprite *sprite);
void VosktchAnimation_TranslateSprite(VosktchAnimatedSprite *sprite, FX_fx32 dx, FX_fx32 dy);
void VosktchAnimation_SetSpritePosition(VosktchAnimatedSprite *sprite, FX_fx32 x, FX_fx32 y);
void VosktchAnimation_GetSpritePosition(VosktchAnimatedSprite *sprite, FX_fx32 *x, FX_fx32 *y);
void VosktchAnimation_HideSprite(VosktchAnimatedSprite *sprite, BOOL hidden);
// Takes the manager, unlike the other setters, because the sprites are kept in sorted order;
// writing the field directly would leave the sprite at its old place.
void VosktchAnimation_SetSpritePrority(VosktchAnimation *manager, VosktchAnimatedSprite *sprite, u32 sortPriority);
void VosktchAnimation_SetCParam(VosktchAnimatedSprite *sprite, u32 paletteOffset);
// Counted in 32-byte characters and matched to where the tiles were loaded: tiles at byte 80 x 32
// = 2560 need an offset of 80.
void VosktchAnimation_SetSpriteCharNo(VosktchAnimatedSprite *sprite, u32 charOffset);
void VosktchAnimation_SetMosaic(VosktchAnimatedSprite *sprite, BOOL mosaic);
void VosktchAnimation_SetSpriteRotation(VosktchAnimatedSprite *sprite, u16 rotation);

// ---- palettes and icons ----
void VosktchTask_MapToActivePaletteFromLuminance(u16 *colours, u32 count);
void VosktchTask_FillPaletteFromActivePaletteSlot(u32 colourIndex, u32 objPalette);
void VosktchTask_LoadVoskelIconLuminancePalette(u32 objPalette);
void VosktchTask_LoadVoskelIcons(u32 charBase, const u32 *members, u32 count, u32 sizeIndex);
void VosktchTask_UpdateTilemap2x2(u16 *tilemap, u32 x, u32 y, u32 width, u32 tile, u32 sheetWidth, u32 palette);
void Vosktch_ShowUnusedDummyText(BgConfig *bgConfig, u32 value, u32 layer);

// ---- buttons ----
enum : u32 {
  VOSKTCH_BUTTON_EVENT_NONE = 0,
  VOSKTCH_BUTTON_EVENT_PRESSED = 1,
  VOSKTCH_BUTTON_EVENT_SLID_OFF = 2,
  VOSKTCH_BUTTON_EVENT_RELEASED = 3,
  // The numbering skips 4, so a table indexed by event needs eight entries, not seven.
  VOSKTCH_BUTTON_EVENT_HELD_FIRST = 5,
  VOSKTCH_BUTTON_EVENT_HELD_SECOND = 6,
  VOSKTCH_BUTTON_EVENT_REPEAT = 7,
  // Touch changes are a separate numbering passed beside the event: a 1 here is a touch gained,
  // while a 1 as an event is a press.
  VOSKTCH_BUTTON_TOUCH_LOST = 0,
  VOSKTCH_BUTTON_TOUCH_GOT = 1,
  VOSKTCH_BUTTON_TOUCH_SAME = 2,
};

// `userData` is the pointer given to VosktchButtonManager_New. An app using
// VosktchApp_ButtonCallback keeps one button and event, so a later call overwrites an earlier one
// it has not yet read.
typedef void (*VosktchButtonCallback)(u32 button, u32 event, u32 touchChange, void *userData);

struct VosktchButton {
  u8 state;
  u8 touching;
  u8 wasTouching;
  u16 timer;
  // The waits for the first and second held events, in frames; being 16 bits wide, they hold at
  // most 65535.
  u16 holdTimes[2];
  u16 repeatTime;
};

struct VosktchButtonManager {
  // Held by pointer, so the table must live as long as the manager.
  const TouchScreenHitTable *hitTable;
  VosktchButtonCallback callback;
  u32 heapID;
  u32 count;
  void *userData;
  VosktchButton *buttons;
};

// Null on failure, upon which VosktchApp_NewButtons gives back the graphics made before it.
VosktchButtonManager *VosktchButtonManager_New(const TouchScreenHitTable *hitTable, u32 count,
                                               VosktchButtonCallback callback, void *userData, u32 heapID);
void VosktchButtonManager_Free(VosktchButtonManager *manager);
void VosktchButtonManager_Update(VosktchButtonManager *manager);
void VosktchButtonManager_SetButtonTimer(VosktchButtonManager *manager, u32 button, u32 which, u32 frames);
void VosktchButtonManager_SetRepeatTime(VosktchButtonManager *manager, u32 button, u32 frames);
void VosktchButtonManager_ResetButtonState(VosktchButtonManager *manager, u32 button);

// ---- map positions ----
enum : u32 {
  VOSKTCH_MAP_COLUMNS = 30,
  VOSKTCH_MAP_ROWS = 33,
  VOSKTCH_MAP_HIDDEN_LOCATIONS = 4,
  VOSKTCH_MAP_ID_POSITIONS = 29,
};

struct VosktchMapIDPosition {
  u16 mapID;
  u8 x, y;
};

void VosktchMap_GetPositionOnMap(u32 column, u32 row, u32 *x, u32 *y);
void VosktchMap_GetHiddenLocationPosition(u32 index, u32 *x, u32 *y);
// Check the result before reading x and y, as not every map id need have a position.
BOOL VosktchMap_GetPositionFromMapID(u32 mapID, u32 *x, u32 *y);

} // namespace QZ_NS
