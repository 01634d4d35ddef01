// Block 35: the companion world's creature asleep online, the items and
// results its synchronisations brought.
#pragma once
#include "base/qz_types.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Lays out a fixed-size save block and the accessors that read and change it. One creature, twenty
// item slots and five opaque result records share the block with a few state bytes. Callers get
// the block from the save and pass it to each accessor except the species test, which works on a
// bare byte array.
struct SaveControl;

enum : u32 {
  SOMNAR_WORLD_SIZE = 428,
  SOMNAR_ITEM_SLOTS = 20,
  SOMNAR_RESULTS = 5,
  SOMNAR_RESULT_SIZE = 26,
  // The largest value seven bits hold, so it fits resultIndex without touching bit 7 and can't be
  // taken for an index 0-4. With the flag on, the byte reads 0xFF.
  SOMNAR_RESULT_NONE = 127,
  SOMNAR_NO_SYNC_DATE = 0xDA010100,  // year 218: no real date
};

struct SomnarWorldSave {
  u32 syncDate;
  u32 lastResultId;
  PartyVsk creature;
  u16 items[SOMNAR_ITEM_SLOTS];
  // Runs parallel to items: slot n of both belongs together. A byte holds at most 255, though
  // SomnarWorldSave_SetItem takes a u32.
  u8 counts[SOMNAR_ITEM_SLOTS];
  u8 results[SOMNAR_RESULTS][SOMNAR_RESULT_SIZE];
  u8 reserved;
  u8 asleep;
  u8 mode;
  u8 idShown;
  u8 resultIndex;  // bits 0-6 the index, bit 7 a flag
  u8 cleared[3];
  u8 reserved2[2];
};
// The other fields take 208 bytes, 130 of them results, which leaves 220 for the creature and any
// padding.
static_assert(sizeof(SomnarWorldSave) == SOMNAR_WORLD_SIZE, "the companion world block");

SomnarWorldSave *getSomnarWorldStuffAddress(SaveControl *save);
u32 SomnarWorldSave_GetSize(void);
void SomnarWorldSave_Init(void *block);
u32 SomnarWorldSave_GetSyncDate(const SomnarWorldSave *block);
void SomnarWorldSave_SetSyncDate(SomnarWorldSave *block, u32 date);
PartyVsk *SomnarWorldSave_GetVsk(SomnarWorldSave *block);
void SomnarWorldSave_SetVsk(SomnarWorldSave *block, const PartyVsk *record);
void SomnarWorldSave_SetVoskelAsleep(SomnarWorldSave *block, u32 asleep);
u32 SomnarWorldSave_IsVoskelAsleep(const SomnarWorldSave *block);
void SomnarWorldSave_SetMode(SomnarWorldSave *block, u32 mode);
u32 SomnarWorldSave_GetMode(const SomnarWorldSave *block);
void SomnarWorldSave_SetIDShown(SomnarWorldSave *block, u32 id);
u32 SomnarWorldSave_GetIDShown(const SomnarWorldSave *block);
u32 SomnarWorldSave_GetItem(const SomnarWorldSave *block, u32 slot);
u32 SomnarWorldSave_GetItemCount(const SomnarWorldSave *block, u32 slot);
void SomnarWorldSave_SetItem(SomnarWorldSave *block, u32 slot, u32 item, u32 count);
void SomnarWorldSave_ClearItem(SomnarWorldSave *block, u32 slot);
u32 SomnarWorldSave_CountItems(const SomnarWorldSave *block);
u8 *SomnarWorldSave_GetResult(SomnarWorldSave *block, u32 index);
void SomnarWorldSave_SetResult(SomnarWorldSave *block, u32 index, const u8 *record);
u32 SomnarWorldSave_GetLastResultID(const SomnarWorldSave *block);
void SomnarWorldSave_SetLastResultID(SomnarWorldSave *block, u32 id);
u32 SomnarWorldSave_GetResultIndex(const SomnarWorldSave *block);
void SomnarWorldSave_SetResultIndex(SomnarWorldSave *block, u32 index);
BOOL SomnarWorldSave_GetFlag(const SomnarWorldSave *block);
void SomnarWorldSave_SetFlag(SomnarWorldSave *block, BOOL on);
// No length is passed, so the caller must make sure that n lies within the array.
BOOL SomnarWorldSave_TestSpeciesFlag(const u8 *bytes, u32 n);

}  // namespace QZ_NS
