// The storage boxes. Boxes and slots come from callers and the active box
// from the save: each is bounded before it indexes the block.
#include "e/pc_storage.h"

#include <cstring>

#include "e/msg_data.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/voskel_moves.h"

namespace QZ_NS {

namespace {

// Names come from message bank 24 of archive 27, one entry per box from entry 6 on. Wallpaper ids
// have a gap between the 16 plain ones and the bonus ones at 32.
enum : u32 {
  HEAP_SYSTEM = 0,
  NAMES_ARCHIVE = 27,
  NAMES_BANK = 24,
  FIRST_NAME = 6,
  WALLPAPERS = 16,
  BONUS_WALLPAPER_FIRST = 32,
  BONUS_WALLPAPERS = 8,
};

// The box a caller names, -1 the active one; PC_NO_BOX when out of range.
u32 BoxOf(PCStorage *storage, s32 box) {
  // The active box is tested first because its marker is negative and would fail the range check
  // below.
  if (box == PC_ACTIVE_BOX) return PCStorage_GetActiveBox(storage);
  return box >= 0 && box < (s32)PC_BOXES ? (u32)box : PC_NO_BOX;
}

// As BoxOf, reporting a box out of range.
u32 CheckedBox(PCStorage *storage, s32 box) {
  const u32 b = BoxOf(storage, box);
  if (b == PC_NO_BOX) QJX_AssertFail();
  return b;
}

// Counting and searching ask for VREN_SPECIES_PRESENT, placing asks for BOX_VREN_SPECIES. Keep the
// two tests apart, as they need not agree on a damaged record.
bool SlotEmptyToCount(BoxVren *vren) { return GetBoxVrenData(vren, VREN_SPECIES_PRESENT, nullptr) == 0; }
// A damaged record reads the egg species here, so placing never overwrites it.
bool SlotEmptyToPlace(BoxVren *vren) { return GetBoxVrenData(vren, BOX_VREN_SPECIES, nullptr) == 0; }

// With eggs set, each occupied slot counts; without it, the egg field is read as well and eggs are
// left out. The box must already be in range.
u32 CountIn(PCStorage *storage, u32 box, bool eggs) {
  u32 n = 0;
  for (BoxVren &vren : storage->boxes[box].slots)
    if (!SlotEmptyToCount(&vren) && (eggs || !GetBoxVrenData(&vren, VREN_IS_EGG, nullptr))) n++;
  return n;
}

// Box and slot must be bounded by the caller, and whatever the slot holds is overwritten. The box
// is marked so that the change shows in the modified flags.
void Place(PCStorage *storage, u32 box, u32 slot, BoxVren *vren) {
  CopyBoxVoskelToBoxVoskel(vren, &storage->boxes[box].slots[slot]);
  PCStorage_SetBoxModified(storage, box);
}

} // namespace

u32 PCStorage_sizeof(void) { return PC_STORAGE_SIZE; }
u32 PCBox_sizeof(void) { return PC_BOX_SIZE; }
void PCStorage_Init(void *block) { PCStorage_InitializeBoxes(static_cast<PCStorage *>(block)); }

void PCStorage_InitializeBoxes(PCStorage *storage) {
  for (PCBox &box : storage->boxes)
    for (BoxVren &vren : box.slots) ZeroBoxVrenData(&vren);
  // Box 3 gets wallpaper 3; the ids start again from 0 after 16 boxes.
  for (u32 b = 0; b < PC_BOXES; b++) storage->wallpapers[b] = (u8)(b % WALLPAPERS);
  storage->bonusWallpapers = 0;
  // If the message bank cannot be loaded, the names stay as they were and the rest of the setup
  // still completes.
  if (MsgData *names = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, NAMES_ARCHIVE, NAMES_BANK, HEAP_SYSTEM)) {
    for (u32 b = 0; b < PC_BOXES; b++) ReadMsgDataIntoU16Array(names, FIRST_NAME + b, storage->names[b], PC_BOX_NAME_CODES);
    DestroyMsgData(names);
  }
  storage->activeBox = 0;
}

u32 PCStorage_ClearBoxTails(PCStorage *storage) {
  for (PCBox &box : storage->boxes)
    for (u8 &b : box.tail)
      if (b != 0) {
        // Each nonzero byte is reported separately before it is cleared. The return value is the
        // number of boxes, whatever was found.
        QJX_AssertFail();
        b = 0;
      }
  return PC_BOXES;
}

BOOL PCStorage_PlaceVrenInFirstEmptySlotInAnyBox(PCStorage *storage, BoxVren *vren) {
  RestoreBoxVrenPP(vren);
  const u32 first = PCStorage_GetActiveBox(storage);
  // The search begins at the active box and wraps round, so each box is tried once. With the last
  // box active, the second try is box 0.
  for (u32 i = 0; i < PC_BOXES; i++)
    if (PCStorage_PlaceVrenInBoxFirstEmptySlot(storage, (s32)((first + i) % PC_BOXES), vren)) return TRUE;
  return FALSE;
}

BOOL PCStorage_PlaceVrenInBoxFirstEmptySlot(PCStorage *storage, s32 box, BoxVren *vren) {
  // This works on the caller's own record and comes before the checks, so a record that finds no
  // place has been through it too.
  RestoreBoxVrenPP(vren);
  const u32 b = CheckedBox(storage, box);
  if (b == PC_NO_BOX) return FALSE;
  for (u32 s = 0; s < PC_BOX_SLOTS; s++)
    if (SlotEmptyToPlace(&storage->boxes[b].slots[s])) {
      Place(storage, b, s, vren);
      return TRUE;
    }
  return FALSE;
}

BOOL PCStorage_PlaceVrenInBoxByIndexPair(PCStorage *storage, s32 box, u32 slot, BoxVren *vren) {
  RestoreBoxVrenPP(vren);
  const u32 b = CheckedBox(storage, box);
  if (b == PC_NO_BOX) return FALSE;
  if (slot >= PC_BOX_SLOTS) {
    QJX_AssertFail();
    return FALSE;
  }
  // The slot is not tested for a creature; a caller who must keep the old one has to look first.
  Place(storage, b, slot, vren);
  return TRUE;
}

void PCStorage_SwapVrensInBoxByIndexPair(PCStorage *storage, u32 box, u32 a, u32 b) {
  // The box is unsigned here, so the active-box marker is not accepted and is reported like other
  // bad indices.
  if (box >= PC_BOXES || a >= PC_BOX_SLOTS || b >= PC_BOX_SLOTS) return QJX_AssertFail();
  BoxVren held;
  CopyBoxVoskelToBoxVoskel(&storage->boxes[box].slots[a], &held);
  CopyBoxVoskelToBoxVoskel(&storage->boxes[box].slots[b], &storage->boxes[box].slots[a]);
  CopyBoxVoskelToBoxVoskel(&held, &storage->boxes[box].slots[b]);
  PCStorage_SetBoxModified(storage, box);
}

void PCStorage_DeleteBoxVrenByIndexPair(PCStorage *storage, s32 box, u32 slot) {
  const u32 b = CheckedBox(storage, box);
  if (b == PC_NO_BOX) return;
  if (slot >= PC_BOX_SLOTS) return QJX_AssertFail();
  ZeroBoxVrenData(&storage->boxes[b].slots[slot]);
  PCStorage_SetBoxModified(storage, b);
}

void PCStorage_SetBoxModified(PCStorage *storage, u32 box) {
  const u8 b = (u8)box;
  if (b >= PC_BOXES) return QJX_AssertFail();
  // Bit b stands for box b, so box 5 sets 0x20. Placing, swapping and deleting records set these
  // bits; the setters for names, wallpapers and the active box do not.
  storage->modifiedFlags |= 1u << b;
}

void PCStorage_SetAllBoxesModified(PCStorage *storage) { storage->modifiedFlags = PC_ALL_BOXES; }
void PCStorage_ResetBoxModifiedFlags(PCStorage *storage) { storage->modifiedFlags = 0; }
u32 PCStorage_GetBoxModifiedFlags(PCStorage *storage) { return storage->modifiedFlags; }

// A saved box out of range reads as 0 while the stored value stays, so callers can index with the
// result directly.
u32 PCStorage_GetActiveBox(PCStorage *storage) { return storage->activeBox < PC_BOXES ? storage->activeBox : 0; }

void PCStorage_SetActiveBox(PCStorage *storage, u32 box) {
  if (box >= PC_BOXES) return QJX_AssertFail();
  storage->activeBox = box;
}

u32 PCStorage_FindFirstBoxWithEmptySlot(PCStorage *storage) {
  const u32 first = PCStorage_GetActiveBox(storage);
  for (u32 i = 0; i < PC_BOXES; i++) {
    const u32 b = (first + i) % PC_BOXES;
    // This uses the counting test, so a box found here can still refuse a placement if its free
    // slot fails the placing test.
    if (PCStorage_CountEmptySpotsInBox(storage, (s32)b) != 0) return b;
  }
  return PC_NO_BOX;
}

u32 PCStorage_FindFirstEmptySlot(PCStorage *storage, s32 *box, s32 *slot) {
  // The marker is replaced in the caller's variable at once, even if the slot then proves out of
  // range.
  if (*box == PC_ACTIVE_BOX) *box = (s32)PCStorage_GetActiveBox(storage);
  const u32 start = BoxOf(storage, *box);
  if (start == PC_NO_BOX || *slot < 0 || *slot >= (s32)PC_BOX_SLOTS) {
    QJX_AssertFail();
    return PC_NO_BOX;
  }
  u32 b = start, s = (u32)*slot;
  // The first box is searched from the given slot, the later ones from slot 0, until the walk
  // returns to its start. From box 2, slot 10, slots 0 to 9 of box 2 are not looked at. Success
  // returns 1, not a box number; the place found comes back through box and slot.
  do {
    for (; s < PC_BOX_SLOTS; s++)
      if (SlotEmptyToCount(&storage->boxes[b].slots[s])) {
        *box = (s32)b, *slot = (s32)s;
        return 1;
      }
    b = (b + 1) % PC_BOXES, s = 0;
  } while (b != start);
  return PC_NO_BOX;
}

u32 PCStorage_CountEmptySpotsInAllBoxes(PCStorage *storage) {
  u32 n = 0;
  for (u32 b = 0; b < PC_BOXES; b++) n += PCStorage_CountEmptySpotsInBox(storage, (s32)b);
  return n;
}

u32 PCStorage_CountEmptySpotsInBox(PCStorage *storage, s32 box) {
  const u32 b = CheckedBox(storage, box);
  if (b == PC_NO_BOX) return 0;
  u32 n = 0;
  for (BoxVren &vren : storage->boxes[b].slots) n += SlotEmptyToCount(&vren);
  return n;
}

u32 PCStorage_CountVrensAndEggsInBox(PCStorage *storage, s32 box) {
  const u32 b = CheckedBox(storage, box);
  return b == PC_NO_BOX ? 0 : CountIn(storage, b, true);
}

u32 PCStorage_CountVrensInBox(PCStorage *storage, s32 box) {
  const u32 b = CheckedBox(storage, box);
  return b == PC_NO_BOX ? 0 : CountIn(storage, b, false);
}

u32 PCStorage_CountVrensInAllBoxes(PCStorage *storage) {
  u32 n = 0;
  for (u32 b = 0; b < PC_BOXES; b++) n += PCStorage_CountVrensInBox(storage, (s32)b);
  return n;
}

BoxVren *PCStorage_GetVrenByIndexPair(PCStorage *storage, s32 box, u32 slot) {
  const u32 b = CheckedBox(storage, box);
  if (b == PC_NO_BOX) return nullptr;
  if (slot >= PC_BOX_SLOTS) {
    QJX_AssertFail();
    return nullptr;
  }
  // The pointer leads into the storage itself. A caller who writes through it must also call
  // PCStorage_SetBoxModified, or the change goes unmarked.
  return &storage->boxes[b].slots[slot];
}

u32 PCStorage_GetVrenDataByIndexPair(PCStorage *storage, s32 box, u32 slot, u32 field, void *out) {
  BoxVren *vren = PCStorage_GetVrenByIndexPair(storage, box, slot);
  // A bad place reads 0, the same as a field that holds 0.
  return vren ? GetBoxVrenData(vren, field, out) : 0;
}

u32 PCStorage_GetBoxWallpaper(PCStorage *storage, u32 box) {
  if (box >= PC_BOXES) {
    QJX_AssertFail();
    return 0;
  }
  return storage->wallpapers[box];
}

BOOL PCStorage_IsValidWallpaperId(u32 id) {
  // Ids 0 to 15 and 32 to 39 pass; 16 to 31 and 40 upwards do not. Whether a bonus wallpaper is
  // unlocked is not asked here.
  return id < WALLPAPERS || (id >= BONUS_WALLPAPER_FIRST && id < BONUS_WALLPAPER_FIRST + BONUS_WALLPAPERS);
}

void PCStorage_SetBoxWallpaper(PCStorage *storage, s32 box, u32 id) {
  const u32 b = CheckedBox(storage, box);
  if (b == PC_NO_BOX) return;
  if (!PCStorage_IsValidWallpaperId(id)) return QJX_AssertFail();
  // The highest valid id is 39, so the cast to a byte loses nothing.
  storage->wallpapers[b] = (u8)id;
}

void PCStorage_GetBoxName(PCStorage *storage, s32 box, String *name) {
  const u32 b = CheckedBox(storage, box);
  // For a bad box, the caller's string is left untouched.
  if (b == PC_NO_BOX) return;
  // A saved name without its end is read to its 20 codes.
  u16 codes[PC_BOX_NAME_CODES + 1];
  std::memcpy(codes, storage->names[b], sizeof storage->names[b]);
  codes[PC_BOX_NAME_CODES] = CHAR_END;
  CopyU16ArrayToString(name, codes);
}

void PCStorage_SetBoxName(PCStorage *storage, s32 box, const String *name) {
  // BoxOf rather than CheckedBox: a bad box is ignored here without a report.
  const u32 b = BoxOf(storage, box);
  if (b == PC_NO_BOX) return;
  CopyStringToU16Array(name, storage->names[b], PC_BOX_NAME_CODES);
}

void PCStorage_UnlockBonusWallpaper(PCStorage *storage, u32 bonus) {
  if (bonus >= BONUS_WALLPAPERS) return QJX_AssertFail();
  // One bit per bonus: bonus 3 sets 0x08. The bound of eight keeps the shifted bit inside the
  // byte.
  storage->bonusWallpapers = (u8)(storage->bonusWallpapers | 1u << bonus);
}

BOOL PCStorage_IsBonusWallpaperUnlocked(PCStorage *storage, u32 bonus) {
  if (bonus >= BONUS_WALLPAPERS) {
    QJX_AssertFail();
    return FALSE;
  }
  return storage->bonusWallpapers >> bonus & 1;
}

} // namespace QZ_NS
