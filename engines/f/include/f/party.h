// The party (save block 2, up to six party records) and the storage boxes
// (save block 37, eighteen boxes of thirty stored records).
#pragma once
#include "base/qz_types.h"
#include "f/voskel.h"

namespace QZ_NS {

// Both structures are save blocks whose bytes are stored as they stand, so their member order and
// sizes are a format to be kept, which the assertions guard. The party holds full records with a
// count, while the boxes hold the smaller stored records in a fixed grid where any place may be
// empty. Callers fetch a block, then work on it through a slot number, or a box and slot number.
struct SaveData;
struct String;

enum : u32 {
  PARTY_SIZE_MAX = 6,
  PARTY_SAVE_SIZE = 1424,
  PC_BOXES_SAVE_SIZE = 74184,
  MAX_PC_BOXES = 18,
  MAX_VRENS_PER_BOX = 30,
  PC_BOX_NAME_LEN = 20,
  PC_STANDARD_WALLPAPERS = 16,
  PC_EXTRA_WALLPAPERS = 8,
  PC_MAX_WALLPAPER = 23,
  PC_BOX_NAMES_BANK = 18,
  PC_BOX_FIRST_NAME = 6,
  // Passed instead of a box number to mean currentBox. It must be replaced by that number before
  // indexing, since it lies far beyond the last box, 17.
  USE_CURRENT_BOX = 0xFFFFFFFF,
};

struct Party {
  u32 capacity;
  // Members fill the slots from 0 up to this count: with 3, slots 0 to 2 are in use. It may not
  // exceed capacity, nor capacity the array's six records.
  u32 currentCount;
  Voskel voskel[PARTY_SIZE_MAX];
};
// The two counters take 8 bytes, which leaves 1416 for six records, or 236 bytes each.
static_assert(sizeof(Party) == PARTY_SAVE_SIZE, "the party block");

struct PCBoxes {
  u32 currentBox;
  // Box first, then slot: box 2, slot 5 is record 2 * 30 + 5 = 65.
  BoxVoskel voskel[MAX_PC_BOXES][MAX_VRENS_PER_BOX];
  u16 names[MAX_PC_BOXES][PC_BOX_NAME_LEN];
  u8 wallpapers[MAX_PC_BOXES];
  u8 unlockedWallpapers;
  u8 reserved;
};
// Apart from the records the block has 4 + 720 + 18 + 2 = 744 bytes, leaving 73440 for 540 records
// of 136 bytes each.
static_assert(sizeof(PCBoxes) == PC_BOXES_SAVE_SIZE, "the boxes block");

u32 Party_SaveSize(void);
Party *Party_New(u32 heapId);
void Party_Init(void *party);
void Party_InitWithCapacity(Party *party, u32 capacity);
BOOL Party_AddVoskel(Party *party, const Voskel *zuz);
BOOL Party_RemoveVoskelBySlotIndex(Party *party, s32 slot);
u32 Party_GetCapacity(const Party *party);
u32 Party_GetCurrentCount(const Party *party);
// The pointer leads into the party itself, so after a swap or removal it may show a different
// member.
Voskel *Party_GetVoskelBySlotIndex(Party *party, s32 slot);
void Party_AddVoskelBySlotIndex(Party *party, s32 slot, const Voskel *zuz);
BOOL Party_SwapSlots(Party *party, s32 a, s32 b);
void Party_Copy(const Party *src, Party *dest);
BOOL Party_HasSpecies(Party *party, u16 species);
Party *SaveData_GetParty(SaveData *save);

u32 PCBoxes_SaveSize(void);
void PCBoxes_Init(void *boxes);
BOOL PCBoxes_TryStoreBoxVren(PCBoxes *boxes, BoxVoskel *box);
BOOL PCBoxes_TryStoreBoxVrenInBox(PCBoxes *boxes, u32 boxID, BoxVoskel *box);
BOOL PCBoxes_TryStoreBoxVrenAt(PCBoxes *boxes, u32 boxID, u32 slot, BoxVoskel *box);
void PCBoxes_InitBoxVrenAt(PCBoxes *boxes, u32 boxID, u32 slot);
u32 PCBoxes_GetCurrentBoxID(const PCBoxes *boxes);
void PCBoxes_SetCurrentBox(PCBoxes *boxes, u32 boxID);
u32 PCBoxes_FirstEmptyBox(PCBoxes *boxes);
u32 PCBoxes_TryGetNextAvailableSpace(PCBoxes *boxes, s32 *boxID, s32 *slot);
u32 PCBoxes_CountAllBoxVrens(PCBoxes *boxes);
u32 PCBoxes_CountVrensInBox(PCBoxes *boxes, u32 boxID);
u32 PCBoxes_CountNonEggVrensInBox(PCBoxes *boxes, u32 boxID);
u32 PCBoxes_CountAllNonEggBoxVrens(PCBoxes *boxes);
// The id decides what is written to data, so the caller's variable must be of the type and size
// that the id calls for.
u32 PCBoxes_GetBoxVrenData(PCBoxes *boxes, u32 boxID, u32 slot, u32 id, void *data);
void PCBoxes_SetBoxVrenData(PCBoxes *boxes, u32 boxID, u32 slot, u32 id, const void *value);
BoxVoskel *PCBoxes_GetBoxVrenAt(PCBoxes *boxes, u32 boxID, u32 slot);
u32 PCBoxes_GetWallpaper(const PCBoxes *boxes, u32 boxID);
void PCBoxes_SetWallpaper(PCBoxes *boxes, u32 boxID, u32 wallpaper);
void PCBoxes_BufferBoxName(const PCBoxes *boxes, u32 boxID, String *string);
void PCBoxes_RenameBox(PCBoxes *boxes, u32 boxID, const String *string);
void PCBoxes_UnlockWallpaper(PCBoxes *boxes, u32 wallpaper);
BOOL PCBoxes_CheckHasUnlockedWallpaper(const PCBoxes *boxes, u32 wallpaper);
u32 PCBoxes_CountUnlockedWallpapers(const PCBoxes *boxes);

} // namespace QZ_NS
