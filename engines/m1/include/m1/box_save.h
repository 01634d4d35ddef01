// The storage boxes: the box header (save block 0) and the 24 trays of 30
// stored creature records (blocks 1-24), reached through an accessor.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// Gives access to stored creatures by box and slot number through a small accessor that holds
// nothing but the save pointer. Names, wallpapers and unlock state live in the header block, the
// records in the trays, so a call touches one or the other depending on what it asks for.
struct BoxVsk;
struct QJL_StrBuf;
struct SaveControl;

// A tray of 4080 bytes over 30 slots leaves 136 bytes a record. Boxes open in steps of 8, which
// divides 24 evenly.
enum : u32 {
  BOX_COUNT = 24,
  BOX_SLOTS = 30,
  BOX_NAME_CHARS = 20,
  BOX_OPEN_STEP = 8,
  BOX_HEADER_SIZE = 992,
  BOX_TRAY_SIZE = 4080,
};
// Box parameters are signed so that this value can stand for the box in currentBox.
constexpr s32 BOX_CURRENT = -1;

// The layout is the saved format: 4 bytes, 960 of names (24 x 20 x 2), 24 wallpapers, two single
// bytes and 2 reserved make 992.
struct BoxMainSave {
  u32 currentBox;
  u16 names[BOX_COUNT][BOX_NAME_CHARS];
  u8 wallpapers[BOX_COUNT];
  u8 unlockFlags;
  u8 openBoxes;
  u8 reserved[2];
};
// Catches a changed size or unexpected padding, but not two fields of equal size swapped.
static_assert(sizeof(BoxMainSave) == BOX_HEADER_SIZE, "the box header block");

struct BoxSaveAccessor {
  SaveControl *save;
};

u32 BoxMainSave_GetBlockSize(void);
void BoxMainSave_Init(void *block);
u32 getSizeofBox(void);
u32 getSizeofVoskBox(void);
void initFullBox(void *block);
BoxSaveAccessor *BoxSaveAccessor_Create(HeapID heap, SaveControl *save);
void BoxSaveAccessor_Free(BoxSaveAccessor *accessor);
BoxMainSave *BoxSaveAccessor_GetMainSave(BoxSaveAccessor *accessor);
BoxVsk *BoxSaveAccessor_GetBox(BoxSaveAccessor *accessor, s32 box);
BoxVsk *BoxSaveAccessor_GetVsk(BoxSaveAccessor *accessor, s32 box, s32 slot);
u32 BoxSaveAccessor_GetVskParam(BoxSaveAccessor *accessor, s32 box, s32 slot, u32 parameter, void *buffer);
BOOL BoxSaveAccessor_SetVsk(BoxSaveAccessor *accessor, s32 box, s32 slot, const BoxVsk *record);
BOOL BoxSaveAccessor_SwapVsks(BoxSaveAccessor *accessor, s32 boxA, s32 slotA, s32 boxB, s32 slotB);
void BoxSaveAccessor_ClearVsk(BoxSaveAccessor *accessor, s32 box, s32 slot);
// Takes no slot and returns only a BOOL, so the caller doesn't learn from it where the record
// went.
BOOL BoxSaveAccessor_InsertVsk(BoxSaveAccessor *accessor, const BoxVsk *record);
BOOL BoxSaveAccessor_InsertVskCore(BoxSaveAccessor *accessor, s32 box, const BoxVsk *record);
BOOL BoxSaveAccessor_GetNextFreeBoxSlot(BoxSaveAccessor *accessor, s32 *box, s32 *slot);
u32 BoxSaveAccessor_GetLastOpenedBox(BoxSaveAccessor *accessor);
void saveLastOpenedBoxIdx(BoxSaveAccessor *accessor, s32 box);
u32 BoxSaveAccessor_GetAvailableBoxCount(BoxSaveAccessor *accessor);
u32 BoxSaveAccessor_UnlockMoreBoxes(BoxSaveAccessor *accessor);
u32 getBoxNumFromIdx(BoxSaveAccessor *accessor, s32 box);
void BoxSaveAccessor_SetWallpaper(BoxSaveAccessor *accessor, s32 box, u32 wallpaper);
void loadBoxNameToStrbuf(BoxSaveAccessor *accessor, s32 box, QJL_StrBuf *buffer);
// The buffer is const, so the name goes from the buffer into the box, the reverse of
// loadBoxNameToStrbuf.
void getBoxNameFromStrbuf(BoxSaveAccessor *accessor, s32 box, const QJL_StrBuf *buffer);
void BoxSaveAccessor_SetFlags(BoxSaveAccessor *accessor, u32 bits);
BOOL BoxSaveAccessor_CheckFlags(BoxSaveAccessor *accessor, u32 bits);
u32 countEmptySlotsInBox(BoxSaveAccessor *accessor, s32 box);
u32 howManyVosksInGeneralAreInBox(BoxSaveAccessor *accessor, s32 box);
u32 howManyNormalVosksAreInBox(BoxSaveAccessor *accessor, s32 box);
u32 BoxSaveAccessor_CountEmptySlots(BoxSaveAccessor *accessor);
u32 howManyTotalVosksAreInBoxes(BoxSaveAccessor *accessor);
u32 howManyNormalVosksAreInAllBoxes(BoxSaveAccessor *accessor);

} // namespace QZ_NS
