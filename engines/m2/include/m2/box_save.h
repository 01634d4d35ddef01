// The storage boxes: the header block (main save block 0) and 24 boxes of
// 30 stored creatures (blocks 1-24), reached through an accessor.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/services.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Fixes the saved layout of the storage boxes and the calls that work on it. A header block
// carries the current box, the names, the wallpapers, the flags and the open count, while the
// creatures lie in box blocks of their own. Calls on boxes take an accessor, which leads to the
// save control; a creature is addressed by a box and a slot number. The block size and init
// functions need no accessor, as they deal with a raw block.
enum : u32 {
  BOX_COUNT = 24,
  BOX_SLOTS = 30,
  BOX_NAME_CHARS = 20,
  BOX_OPEN_STEP = 8,
  BOX_MAIN_SIZE = 992,
  BOX_SIZE = 4080,
  BOX_CURRENT = 0xFFFFFFFF,
  BOX_WALLPAPERS = 16,
};

struct BoxMainSave {
  u32 current;
  // 24 names of 20 u16 characters take 960 bytes, so changing either count moves the fields that
  // follow.
  u16 names[BOX_COUNT][BOX_NAME_CHARS];
  u8 wallpapers[BOX_COUNT];
  u8 flags;
  u8 openCount;
  u8 unused[2];
};
// Stops the build if the saved layout shifts: 4 + 24 * 20 * 2 = 964 for the wallpapers, 24 bytes
// later the flags at 988, the open count at 989, and two unused bytes make 992.
static_assert(sizeof(BoxMainSave) == BOX_MAIN_SIZE && offsetof(BoxMainSave, wallpapers) == 964 &&
                  offsetof(BoxMainSave, openCount) == 989,
              "the box header block");

struct BoxSaveAccessor {
  SaveControl *save;
};

u32 BoxMainSave_GetBlockSize(void);
void BoxMainSave_InitBlock(void *block);
void BoxMainSave_Init(BoxMainSave *header);
u32 getSizeofBox(void);
u32 getSizeofVoskBox(void);
void initFullBox(void *block);

BoxSaveAccessor *BoxSaveAccessor_Create(SaveControl *save, HeapID heap);
void BoxSaveAccessor_Free(BoxSaveAccessor *accessor);

BOOL BoxSaveAccessor_InsertVsk(BoxSaveAccessor *a, BoxVsk *creature);
BOOL BoxSaveAccessor_InsertVskCore(BoxSaveAccessor *a, u32 box, BoxVsk *creature);
BOOL BoxSaveAccessor_SetVsk(BoxSaveAccessor *a, u32 box, u32 slot, BoxVsk *creature);
void BoxSaveAccessor_SwapVsks(BoxSaveAccessor *a, u32 boxA, u32 slotA, u32 boxB, u32 slotB);
void BoxSaveAccessor_ClearVsk(BoxSaveAccessor *a, u32 box, u32 slot);
// A place outside the boxes is reported and reads an emptied record.
BoxVsk *BoxSaveAccessor_GetVsk(BoxSaveAccessor *a, u32 box, u32 slot);
u32 BoxSaveAccessor_GetVskParam(BoxSaveAccessor *a, u32 box, u32 slot, u32 parameter, void *out);
// The copy is made on the given heap and belongs to the caller, who gives it back through
// BoxSaveAccessor_FreeVskCopy.
BoxVsk *copyBoxedVskToBuf(BoxSaveAccessor *a, u32 box, u32 slot, HeapID heap);
void BoxSaveAccessor_FreeVskCopy(BoxVsk *copy);
BOOL BoxSaveAccessor_GetNextFreeBoxSlot(BoxSaveAccessor *a, u32 *box, u32 *slot);

u32 BoxSaveAccessor_CountEmptySlots(BoxSaveAccessor *a);
u32 countEmptySlotsInBox(BoxSaveAccessor *a, u32 box);
u32 howManyVosksInGeneralAreInBox(BoxSaveAccessor *a, u32 box);
u32 howManyTotalVosksAreInBoxes(BoxSaveAccessor *a);
u32 howManyNormalVosksAreInBox(BoxSaveAccessor *a, u32 box);
u32 howManyNormalVosksAreInAllBoxes(BoxSaveAccessor *a);

u32 BoxSaveAccessor_GetLastOpenedBox(BoxSaveAccessor *a);
void saveLastOpenedBoxIdx(BoxSaveAccessor *a, u32 box);
u32 BoxSaveAccessor_GetAvailableBoxCount(BoxSaveAccessor *a);
u32 BoxSaveAccessor_UnlockMoreBoxes(BoxSaveAccessor *a);
u32 getBoxNumFromIdx(BoxSaveAccessor *a, u32 box);
void BoxSaveAccessor_SetWallpaper(BoxSaveAccessor *a, u32 box, u32 wallpaper);
// The box is signed here and in getBoxNameFromStrbuf, so BOX_CURRENT arrives as -1 rather than as
// a large index.
void loadBoxNameToStrbuf(BoxSaveAccessor *a, s32 box, QJL_StrBuf *buffer);
void getBoxNameFromStrbuf(BoxSaveAccessor *a, s32 box, const QJL_StrBuf *buffer);
void BoxSaveAccessor_SetFlags(BoxSaveAccessor *a, u32 bits);
BOOL BoxSaveAccessor_CheckFlags(BoxSaveAccessor *a, u32 bits);

} // namespace QZ_NS
