// The party and the storage boxes. Indexes are checked before any record
// is touched: a bad one is reported and reads null or does nothing.
#include "f/party.h"

#include <cstring>

#include "f/heap.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/string.h"
#include "f/voskel_form.h"
#include "f/voskel_moves.h"

namespace QZ_NS {

namespace {
// Holds creatures in two containers: a party of up to six records packed from slot 0 behind a
// count, and boxes whose slots may be empty anywhere. Party slot access goes through SlotOK, which
// ties a usable slot to the current count, while many box calls go through BoxOK, which also turns
// USE_CURRENT_BOX into a real box number. Records are copied in, so the caller keeps its own.
// Functions here that change the boxes mark a full save as required; the party functions don't.
enum : u32 { HEAP_SYSTEM = 0, SAVE_BLOCK_PARTY = 2, VARC_MESSAGES = 26, LOAD_ON_DEMAND = 1, BOX_BYTES = 4080 };
} // namespace

// ---------------------------------------------------------------- the party

u32 Party_SaveSize(void) { return PARTY_SAVE_SIZE; }

// Null when the heap has no room. Otherwise the caller owns the block, which is already emptied
// and set to the full capacity.
Party *Party_New(u32 heapId) {
  Party *party = (Party *)Heap_Alloc(heapId, sizeof(Party));
  if (party) Party_InitWithCapacity(party, PARTY_SIZE_MAX);
  return party;
}

void Party_Init(void *party) { Party_InitWithCapacity((Party *)party, PARTY_SIZE_MAX); }

void Party_InitWithCapacity(Party *party, u32 capacity) {
  // A capacity past six would count slots the block doesn't have.
  if (capacity > PARTY_SIZE_MAX) {
    // A bad capacity is reported but not fatal: 8 is cut to 6 and the set-up goes on.
    ErrorHandling_AssertFail();
    capacity = PARTY_SIZE_MAX;
  }
  std::memset(party, 0, sizeof *party);
  party->currentCount = 0;
  party->capacity = capacity;
  // Covers the whole array, not just the slots within the capacity, so slots past a smaller
  // capacity hold initialised records too.
  for (Voskel &zuz : party->voskel) Voskel_Init(&zuz);
}

// The count doubles as the index of the first free record: with three creatures the new one goes
// to slot 3 and the count becomes 4. A full party is an ordinary FALSE with no report.
BOOL Party_AddVoskel(Party *party, const Voskel *zuz) {
  // The second bound matters when a loaded party holds a capacity larger than the array; without
  // it the copy would land past the last record.
  if (party->currentCount >= party->capacity || party->currentCount >= PARTY_SIZE_MAX) return FALSE;
  Voskel_Copy(zuz, &party->voskel[party->currentCount]);
  party->currentCount++;
  return TRUE;
}

// Each failed condition is reported on its own; true when the slot holds
// one of the occupied records.
static bool SlotOK(const Party *party, s32 slot) {
  // The tests don't stop at the first failure, so one bad slot can be reported more than once. The
  // closing comparison guards the array itself: if count and capacity both read 9, slot 7 passes
  // the earlier tests and is still refused, without a report.
  bool ok = true;
  if (slot < 0) ErrorHandling_AssertFail(), ok = false;
  if (slot >= (s32)party->currentCount) ErrorHandling_AssertFail(), ok = false;
  if (slot >= (s32)party->capacity) ErrorHandling_AssertFail(), ok = false;
  return ok && slot < (s32)PARTY_SIZE_MAX;
}

// Closes the gap by moving the later creatures down one, so slot numbers and pointers past the
// removed slot mean a different creature afterwards.
BOOL Party_RemoveVoskelBySlotIndex(Party *party, s32 slot) {
  const bool ok = SlotOK(party, slot);
  if (party->currentCount == 0) ErrorHandling_AssertFail();
  if (!ok || party->currentCount == 0) return FALSE;
  // With four creatures and slot 1 removed, last is 3: record 2 goes to 1, record 3 to 2, then
  // record 3 is blanked and the count becomes 3.
  const u32 last = party->currentCount - 1;
  // Must run upward, so that each record is read before the next pass overwrites it.
  for (u32 i = (u32)slot; i < last; i++) Voskel_Copy(&party->voskel[i + 1], &party->voskel[i]);
  Voskel_Init(&party->voskel[last]);
  party->currentCount--;
  return TRUE;
}

u32 Party_GetCapacity(const Party *party) { return party->capacity; }
// A count from a damaged save past the party's slots reads as the slots
// there are: every caller walks that many records.
u32 Party_GetCurrentCount(const Party *party) {
  const u32 room = party->capacity < PARTY_SIZE_MAX ? party->capacity : PARTY_SIZE_MAX;
  return party->currentCount > room ? room : party->currentCount;
}

// The pointer leads into the party itself. It stays with the same creature only until a removal,
// swap or replacement touches that slot.
Voskel *Party_GetVoskelBySlotIndex(Party *party, s32 slot) {
  if (!SlotOK(party, slot)) return nullptr;
  return &party->voskel[slot];
}

// Replaces the creature in an occupied slot; it can't append, because SlotOK refuses a slot at or
// past the count.
void Party_AddVoskelBySlotIndex(Party *party, s32 slot, const Voskel *zuz) {
  if (!SlotOK(party, slot)) return;
  Voskel *old = &party->voskel[slot];
  // Must be read before the slot is overwritten, since the count is corrected by the difference
  // between old and new.
  const s32 before = (s32)Voskel_GetValue(old, VOSKEL_VALUE_SPECIES_EXISTS, nullptr);
  // Voskel_GetValue takes a record it may write to, and the source is const, so the value is read
  // from a local copy.
  Voskel copy;
  Voskel_Copy(zuz, &copy);
  const s32 after = (s32)Voskel_GetValue(&copy, VOSKEL_VALUE_SPECIES_EXISTS, nullptr);
  Voskel_Copy(zuz, old);
  // Putting one existing creature over another adds 1 - 1 and leaves the count alone; putting a
  // blank record over a creature adds 0 - 1.
  party->currentCount = (u32)((s32)party->currentCount + after - before);
}

BOOL Party_SwapSlots(Party *party, s32 a, s32 b) {
  // Both slots are checked before the decision, so a bad pair has both its slots reported.
  const bool okA = SlotOK(party, a);
  const bool okB = SlotOK(party, b);
  if (!okA || !okB) return FALSE;
  // The spare record comes from the system heap. When that fails the party is still untouched, as
  // nothing has been copied yet.
  Voskel *tmp = (Voskel *)Heap_Alloc(HEAP_SYSTEM, sizeof(Voskel));
  if (!tmp) return FALSE;
  Voskel_Copy(&party->voskel[a], tmp);
  Voskel_Copy(&party->voskel[b], &party->voskel[a]);
  Voskel_Copy(tmp, &party->voskel[b]);
  Heap_Free(tmp);
  return TRUE;
}

// Takes the count and capacity along with the records. The two parties must not overlap, as memcpy
// requires.
void Party_Copy(const Party *src, Party *dest) { std::memcpy(dest, src, sizeof *dest); }

BOOL Party_HasSpecies(Party *party, u16 species) {
  // Clamped to the array so that a damaged count can't lead the walk past the last record.
  const u32 count = party->currentCount < PARTY_SIZE_MAX ? party->currentCount : PARTY_SIZE_MAX;
  for (u32 i = 0; i < count; i++)
    if (Voskel_GetValue(&party->voskel[i], VOSKEL_VALUE_SPECIES, nullptr) == species) return TRUE;
  return FALSE;
}

// The block is viewed as a party as it stands: count and capacity aren't checked here, which is
// why the functions above bound them.
Party *SaveData_GetParty(SaveData *save) { return (Party *)SaveData_SaveTable(save, SAVE_BLOCK_PARTY); }

// ---------------------------------------------------------------- the boxes

u32 PCBoxes_SaveSize(void) { return PC_BOXES_SAVE_SIZE; }

// Puts the boxes in their starting state. The names come from the message archive; if its loader
// can't be made, the names keep whatever bytes the block had, and the rest is still set.
void PCBoxes_Init(void *block) {
  PCBoxes *boxes = (PCBoxes *)block;
  for (auto &box : boxes->voskel)
    for (BoxVoskel &slot : box) BoxVoskel_Init(&slot);
  // Deals the standard wallpapers out in turn, starting again from 0 when there are more boxes
  // than wallpapers.
  for (u32 i = 0; i < MAX_PC_BOXES; i++) boxes->wallpapers[i] = (u8)(i % PC_STANDARD_WALLPAPERS);
  boxes->unlockedWallpapers = 0;
  MessageLoader *names = MessageLoader_Init(LOAD_ON_DEMAND, VARC_MESSAGES, PC_BOX_NAMES_BANK, HEAP_SYSTEM);
  if (names) {
    for (u32 i = 0; i < MAX_PC_BOXES; i++) {
      // A message longer than the field is cut at it, still ended.
      u16 codes[256];
      // Filling with end marks first means a short name is followed by end marks and not by stray
      // stack contents, which would otherwise be saved.
      for (u16 &c : codes) c = CHAR_EOS;
      MessageLoader_Get(names, PC_BOX_FIRST_NAME + i, codes, 256);
      codes[PC_BOX_NAME_LEN - 1] = CHAR_EOS;
      std::memcpy(boxes->names[i], codes, sizeof boxes->names[i]);
    }
    MessageLoader_Free(names);
  }
  boxes->currentBox = 0;
  SaveData_SetFullSaveRequired();
}

static bool BoxOK(const PCBoxes *boxes, u32 *boxID) {
  // The number is replaced through the pointer, so callers index with the resolved box. The range
  // test comes after, so a damaged current box is caught as well.
  if (*boxID == USE_CURRENT_BOX) *boxID = boxes->currentBox;
  if (*boxID < MAX_PC_BOXES) return true;
  ErrorHandling_AssertFail();
  return false;
}

static bool BoxAndSlotOK(const PCBoxes *boxes, u32 *boxID, u32 slot) {
  // The box is resolved even when the slot is bad, and each of the two faults gets its own report.
  const bool box = BoxOK(boxes, boxID);
  if (slot >= MAX_VRENS_PER_BOX) ErrorHandling_AssertFail();
  return box && slot < MAX_VRENS_PER_BOX;
}

// Run on the caller's record, not on the stored copy, so the caller sees the restored PP and the
// form set to 0.
static void Prepare(BoxVoskel *box) {
  BoxVoskel_RestorePP(box);
  BoxVoskel_SetVabaeloForm(box, 0);
}

// Tries the current box first, then the following ones, wrapping to box 0, until one takes the
// creature. A current box out of range starts the search at 0. FALSE means no box had room.
BOOL PCBoxes_TryStoreBoxVren(PCBoxes *boxes, BoxVoskel *box) {
  const u32 start = boxes->currentBox < MAX_PC_BOXES ? boxes->currentBox : 0;
  u32 b = start;
  do {
    BoxVoskel_RestorePP(box);
    if (PCBoxes_TryStoreBoxVrenInBox(boxes, b, box)) {
      SaveData_SetFullSaveRequired();
      return TRUE;
    }
    b = (b + 1) % MAX_PC_BOXES;
  } while (b != start);
  return FALSE;
}

BOOL PCBoxes_TryStoreBoxVrenInBox(PCBoxes *boxes, u32 boxID, BoxVoskel *box) {
  if (!BoxOK(boxes, &boxID)) return FALSE;
  Prepare(box);
  for (u32 slot = 0; slot < MAX_VRENS_PER_BOX; slot++) {
    BoxVoskel *dest = &boxes->voskel[boxID][slot];
    // The first slot whose species reads 0 is taken, so gaps are filled from the front.
    if (BoxVoskel_GetValue(dest, VOSKEL_VALUE_SPECIES, nullptr) != 0) continue;
    BoxVoskel_Copy(box, dest);
    SaveData_SetFullSaveRequired();
    return TRUE;
  }
  return FALSE;
}

// Writes over whatever the slot holds, with no test for an occupant. The record is prepared before
// the indexes are checked, so it is changed even when FALSE comes back.
BOOL PCBoxes_TryStoreBoxVrenAt(PCBoxes *boxes, u32 boxID, u32 slot, BoxVoskel *box) {
  Prepare(box);
  if (!BoxAndSlotOK(boxes, &boxID, slot)) return FALSE;
  BoxVoskel_Copy(box, &boxes->voskel[boxID][slot]);
  SaveData_SetFullSaveRequired();
  return TRUE;
}

void PCBoxes_InitBoxVrenAt(PCBoxes *boxes, u32 boxID, u32 slot) {
  if (!BoxAndSlotOK(boxes, &boxID, slot)) return;
  BoxVoskel_Init(&boxes->voskel[boxID][slot]);
  SaveData_SetFullSaveRequired();
}

u32 PCBoxes_GetCurrentBoxID(const PCBoxes *boxes) { return boxes->currentBox; }

void PCBoxes_SetCurrentBox(PCBoxes *boxes, u32 boxID) {
  if (boxID >= MAX_PC_BOXES) {
    ErrorHandling_AssertFail();
    return;
  }
  boxes->currentBox = boxID;
  SaveData_SetFullSaveRequired();
}

static bool Occupied(BoxVoskel *box) { return BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES_EXISTS, nullptr) != 0; }

// Finds the first box with at least one free slot, not one that is wholly empty. MAX_PC_BOXES,
// which is no valid box, means all are full.
u32 PCBoxes_FirstEmptyBox(PCBoxes *boxes) {
  const u32 start = boxes->currentBox < MAX_PC_BOXES ? boxes->currentBox : 0;
  u32 b = start;
  do {
    for (u32 slot = 0; slot < MAX_VRENS_PER_BOX; slot++)
      if (!Occupied(&boxes->voskel[b][slot])) return b;
    b = (b + 1) % MAX_PC_BOXES;
  } while (b != start);
  return MAX_PC_BOXES;
}

// Both positions are input and output: the search begins at them, and they receive the free place.
// Success returns 1 and failure MAX_PC_BOXES, so the result must not be tested as a plain truth
// value.
u32 PCBoxes_TryGetNextAvailableSpace(PCBoxes *boxes, s32 *boxID, s32 *slot) {
  if (*boxID == -1) *boxID = (s32)boxes->currentBox;
  if (*boxID < 0 || *boxID >= (s32)MAX_PC_BOXES || *slot < 0 || *slot >= (s32)MAX_VRENS_PER_BOX) {
    ErrorHandling_AssertFail();
    return MAX_PC_BOXES;
  }
  const u32 start = (u32)*boxID;
  u32 b = start, s = (u32)*slot;
  do {
    for (; s < MAX_VRENS_PER_BOX; s++) {
      if (!Occupied(&boxes->voskel[b][s])) {
        *boxID = (s32)b;
        *slot = (s32)s;
        return 1;
      }
    }
    // Only the first box starts at the given slot; the following ones are searched from slot 0.
    s = 0;
    b = (b + 1) % MAX_PC_BOXES;
  } while (b != start);
  return MAX_PC_BOXES;
}

u32 PCBoxes_CountVrensInBox(PCBoxes *boxes, u32 boxID) {
  if (boxID >= MAX_PC_BOXES) {
    ErrorHandling_AssertFail();
    return 0;
  }
  u32 n = 0;
  for (BoxVoskel &slot : boxes->voskel[boxID]) n += Occupied(&slot);
  return n;
}

u32 PCBoxes_CountAllBoxVrens(PCBoxes *boxes) {
  u32 n = 0;
  for (u32 b = 0; b < MAX_PC_BOXES; b++) n += PCBoxes_CountVrensInBox(boxes, b);
  return n;
}

u32 PCBoxes_CountNonEggVrensInBox(PCBoxes *boxes, u32 boxID) {
  if (boxID >= MAX_PC_BOXES) {
    ErrorHandling_AssertFail();
    return 0;
  }
  u32 n = 0;
  for (BoxVoskel &slot : boxes->voskel[boxID])
    n += Occupied(&slot) && BoxVoskel_GetValue(&slot, VOSKEL_VALUE_IS_EGG, nullptr) == 0;
  return n;
}

u32 PCBoxes_CountAllNonEggBoxVrens(PCBoxes *boxes) {
  u32 n = 0;
  for (u32 b = 0; b < MAX_PC_BOXES; b++) n += PCBoxes_CountNonEggVrensInBox(boxes, b);
  return n;
}

u32 PCBoxes_GetBoxVrenData(PCBoxes *boxes, u32 boxID, u32 slot, u32 id, void *data) {
  if (!BoxAndSlotOK(boxes, &boxID, slot)) return 0;
  return BoxVoskel_GetValue(&boxes->voskel[boxID][slot], id, data);
}

void PCBoxes_SetBoxVrenData(PCBoxes *boxes, u32 boxID, u32 slot, u32 id, const void *value) {
  if (!BoxAndSlotOK(boxes, &boxID, slot)) return;
  BoxVoskel_SetValue(&boxes->voskel[boxID][slot], id, value);
  SaveData_SetFullSaveRequired();
}

// Changes made through this pointer don't mark the save; that is left to the caller.
BoxVoskel *PCBoxes_GetBoxVrenAt(PCBoxes *boxes, u32 boxID, u32 slot) {
  if (!BoxAndSlotOK(boxes, &boxID, slot)) return nullptr;
  return &boxes->voskel[boxID][slot];
}

u32 PCBoxes_GetWallpaper(const PCBoxes *boxes, u32 boxID) {
  if (boxID >= MAX_PC_BOXES) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return boxes->wallpapers[boxID];
}

void PCBoxes_SetWallpaper(PCBoxes *boxes, u32 boxID, u32 wallpaper) {
  if (boxID == USE_CURRENT_BOX) boxID = boxes->currentBox;
  if (boxID >= MAX_PC_BOXES || wallpaper > PC_MAX_WALLPAPER) {
    ErrorHandling_AssertFail();
    return;
  }
  // Numbers from PC_STANDARD_WALLPAPERS up are stored moved on by PC_EXTRA_WALLPAPERS, and
  // PCBoxes_GetWallpaper returns the stored number without undoing this.
  boxes->wallpapers[boxID] = (u8)(wallpaper >= PC_STANDARD_WALLPAPERS ? wallpaper + PC_EXTRA_WALLPAPERS : wallpaper);
  SaveData_SetFullSaveRequired();
}

void PCBoxes_BufferBoxName(const PCBoxes *boxes, u32 boxID, String *string) {
  if (!BoxOK(boxes, &boxID)) return;
  // A stored name without its end mark stops at the field's end.
  u16 codes[PC_BOX_NAME_LEN + 1];
  std::memcpy(codes, boxes->names[boxID], sizeof boxes->names[boxID]);
  codes[PC_BOX_NAME_LEN] = CHAR_EOS;
  String_CopyChars(string, codes);
}

void PCBoxes_RenameBox(PCBoxes *boxes, u32 boxID, const String *string) {
  if (boxID == USE_CURRENT_BOX) boxID = boxes->currentBox;
  if (boxID >= MAX_PC_BOXES) return;
  String_ToChars(string, boxes->names[boxID], PC_BOX_NAME_LEN);
  SaveData_SetFullSaveRequired();
}

void PCBoxes_UnlockWallpaper(PCBoxes *boxes, u32 wallpaper) {
  if (wallpaper >= PC_EXTRA_WALLPAPERS) {
    ErrorHandling_AssertFail();
    return;
  }
  // Wallpaper n owns bit n, counted from 0 among the extra ones, so unlocking one twice changes
  // nothing.
  boxes->unlockedWallpapers |= (u8)(1u << wallpaper);
  SaveData_SetFullSaveRequired();
}

BOOL PCBoxes_CheckHasUnlockedWallpaper(const PCBoxes *boxes, u32 wallpaper) {
  if (wallpaper >= PC_EXTRA_WALLPAPERS) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return (boxes->unlockedWallpapers >> wallpaper) & 1;
}

u32 PCBoxes_CountUnlockedWallpapers(const PCBoxes *boxes) {
  u32 n = 0;
  for (u32 i = 0; i < PC_EXTRA_WALLPAPERS; i++) n += (boxes->unlockedWallpapers >> i) & 1;
  return n;
}

} // namespace QZ_NS
