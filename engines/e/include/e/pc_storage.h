// The storage boxes (save block 41): 18 boxes of 30 stored creatures, the
// active box, the boxes changed since the last save, names and wallpapers.
#pragma once
#include "base/qz_types.h"
#include "e/voskel.h"

namespace QZ_NS {

struct String;

// The literals below must agree with the two structs, and the static_asserts after them stop the
// build when a count or a size is changed alone.
enum : u32 {
  PC_STORAGE_SIZE = 74492,
  PC_BOX_SIZE = 4096,
  PC_BOXES = 18,
  PC_BOX_SLOTS = 30,
  // With 30 slots in 4096 bytes, these 16 bytes leave 4080 for the creatures, which is 136 for
  // each BoxVren.
  PC_BOX_TAIL = 16,
  PC_BOX_NAME_CODES = 20,
  // Eighteen ones, (1 << 18) - 1, one bit for each box. A change to PC_BOXES has to change this
  // mask too.
  PC_ALL_BOXES = 0x3FFFF,
  // One past the last index, 17, so it must be ruled out before it is used to index boxes, names
  // or wallpapers.
  PC_NO_BOX = 18,
};
// The active box, where an operation takes a box.
constexpr s32 PC_ACTIVE_BOX = -1;

struct PCBox {
  BoxVren slots[PC_BOX_SLOTS];
  u8 tail[PC_BOX_TAIL];
};
static_assert(sizeof(PCBox) == PC_BOX_SIZE);

struct PCStorage {
  PCBox boxes[PC_BOXES];
  u32 activeBox;
  // One bit per box, with PC_ALL_BOXES standing for the full set.
  u32 modifiedFlags;
  u16 names[PC_BOXES][PC_BOX_NAME_CODES];
  u8 wallpapers[PC_BOXES];
  u8 bonusWallpapers;
  u8 unused[17];
};
// 18 x 4096 for the boxes, 8 for the two words, 720 for the names, 18 for the wallpapers, 1 and 17
// make 74492.
static_assert(sizeof(PCStorage) == PC_STORAGE_SIZE);

u32 PCStorage_sizeof(void);
u32 PCBox_sizeof(void);
void PCStorage_Init(void *block);
void PCStorage_InitializeBoxes(PCStorage *storage);
u32 PCStorage_ClearBoxTails(PCStorage *storage);
BOOL PCStorage_PlaceVrenInFirstEmptySlotInAnyBox(PCStorage *storage, BoxVren *vren);
// Operations with a signed box can be given PC_ACTIVE_BOX. Those with an unsigned one need a real
// index, because -1 would reach them as 4294967295.
BOOL PCStorage_PlaceVrenInBoxFirstEmptySlot(PCStorage *storage, s32 box, BoxVren *vren);
BOOL PCStorage_PlaceVrenInBoxByIndexPair(PCStorage *storage, s32 box, u32 slot, BoxVren *vren);
void PCStorage_SwapVrensInBoxByIndexPair(PCStorage *storage, u32 box, u32 a, u32 b);
void PCStorage_DeleteBoxVrenByIndexPair(PCStorage *storage, s32 box, u32 slot);
void PCStorage_SetBoxModified(PCStorage *storage, u32 box);
void PCStorage_SetAllBoxesModified(PCStorage *storage);
void PCStorage_ResetBoxModifiedFlags(PCStorage *storage);
u32 PCStorage_GetBoxModifiedFlags(PCStorage *storage);
// The saved active box; one past the 18 reads 0.
u32 PCStorage_GetActiveBox(PCStorage *storage);
void PCStorage_SetActiveBox(PCStorage *storage, u32 box);
u32 PCStorage_FindFirstBoxWithEmptySlot(PCStorage *storage);
u32 PCStorage_FindFirstEmptySlot(PCStorage *storage, s32 *box, s32 *slot);
u32 PCStorage_CountEmptySpotsInAllBoxes(PCStorage *storage);
u32 PCStorage_CountEmptySpotsInBox(PCStorage *storage, s32 box);
u32 PCStorage_CountVrensAndEggsInBox(PCStorage *storage, s32 box);
u32 PCStorage_CountVrensInBox(PCStorage *storage, s32 box);
u32 PCStorage_CountVrensInAllBoxes(PCStorage *storage);
u32 PCStorage_GetVrenDataByIndexPair(PCStorage *storage, s32 box, u32 slot, u32 field, void *out);
// Null for a box or slot out of range.
BoxVren *PCStorage_GetVrenByIndexPair(PCStorage *storage, s32 box, u32 slot);
u32 PCStorage_GetBoxWallpaper(PCStorage *storage, u32 box);
BOOL PCStorage_IsValidWallpaperId(u32 id);
void PCStorage_SetBoxWallpaper(PCStorage *storage, s32 box, u32 id);
void PCStorage_GetBoxName(PCStorage *storage, s32 box, String *name);
void PCStorage_SetBoxName(PCStorage *storage, s32 box, const String *name);
void PCStorage_UnlockBonusWallpaper(PCStorage *storage, u32 bonus);
BOOL PCStorage_IsBonusWallpaperUnlocked(PCStorage *storage, u32 bonus);

} // namespace QZ_NS
