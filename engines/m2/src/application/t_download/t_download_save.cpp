// The downloaded tournaments' three save slots and the records a download
// brings. A received record is outside input: it is used only when its
// checksum, id, edition kind and state hold and its species lie within the
// game's table; a move outside the table only lists no move. Each record
// dropped says why in one line.
#include "m2/t_download.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/text_speed.h"
#include "m2/voskzuv.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

enum : u32 {
  KIND_LUNVANE = 0,
  KIND_MORVANE = 1,
  KIND_BOTH = 2,
  WAIT_ICON_WINDOW = 8,
  WAIT_ICON_FILL = 15,
  WAIT_ICON_WAIT = 16,
  HEAP_FROM_END = 0x8000,
};

// The open, write and free calls take only the block; the part serves just to pick the record's
// address once the block is open.
struct TDownloadSaveBlock {
  u32 block;
  u32 part;
};
QZ_MACHDATA static TDownloadSaveBlock sTDownloadSaveBlocks[TOURNAMENT_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "t_download_save_sTDownloadSaveBlocks", sTDownloadSaveBlocks, "u32*2")

static u16 U16At(const u8 *p, u32 at) {
  u16 v;
  std::memcpy(&v, p + at, 2);
  return v;
}
static u32 U32At(const u8 *p, u32 at) {
  u32 v;
  std::memcpy(&v, p + at, 4);
  return v;
}
// Read as signed: a stored 0xFFFF becomes -1 and so falls below the lowest move that MovePresent
// accepts.
static s16 MoveOf(const u8 *record) { return (s16)U16At(record, TOURNAMENT_MOVE_AT); }

static GameData *Data(TDownloadWork *w) { return GSYS_GetGameData(w->param->gameSystem); }
static SaveControl *Save(TDownloadWork *w) { return GameData_GetSaveControl(Data(w)); }
// Record buffers are allocated with bit 0x8000 set in the heap id, while the save calls get the
// plain w->heap.
static HeapID EndHeap(TDownloadWork *w) { return (HeapID)(w->heap | HEAP_FROM_END); }

BOOL TDownloadSave_IsKindUsable(u32 kind) {
  if (kind == KIND_BOTH) return TRUE;
  // The kind must equal the one number of this edition, so a number above 2 is refused as well.
  return kind == (kIsMorvane2 ? KIND_MORVANE : KIND_LUNVANE);
}

// Why a record is not usable, or nullptr.
static const char *Fault(const u8 *r) {
  // The checksum covers the bytes before its own field. It is compared as a 32-bit word, so a set
  // bit in the stored upper half also fails the record.
  if (U32At(r, TOURNAMENT_CRC_AT) != getCRC16(r, TOURNAMENT_CRC_AT)) return "its checksum fails";
  if (U16At(r, 8) == 0) return "its tournament id is 0";
  if (!TDownloadSave_IsKindUsable(U32At(r, 0))) return "its edition kind is not this edition's";
  if (r[7] != TOURNAMENT_STATE_USABLE) return "its state is not 2";
  // One bit per species number, lowest bit first: species 10 is bit 2 of byte 1. The scan starts
  // just past the last species and runs to the end of the set, so one stray bit there refuses the
  // record.
  for (u32 s = TOURNAMENT_SPECIES_LAST + 1; s < TOURNAMENT_SPECIES_BYTES * 8; s++)
    if (r[TOURNAMENT_SPECIES_AT + s / 8] >> (s % 8) & 1) return "its species set names a species past the table";
  return nullptr;
}

BOOL TDownloadSave_IsValid(const u8 *record) { return Fault(record) == nullptr; }

static void MarkOccupied(TDownloadWork *w, u32 slot) {
  w->slotFlags |= 1u << (TDOWNLOAD_SLOT_OCCUPIED_SHIFT + slot);
  // Highest slot and count are rebuilt from the flags, not adjusted, so storing over an occupied
  // slot does not count it twice. With slots 0 and 2 occupied they become 2 and 2.
  w->highestSlot = -1;
  w->storedCount = 0;
  for (u32 s = 0; s < TOURNAMENT_SLOTS; s++)
    if (w->slotFlags >> (TDOWNLOAD_SLOT_OCCUPIED_SHIFT + s) & 1) {
      w->highestSlot = (s32)s;
      w->storedCount++;
    }
}
static BOOL Occupied(const TDownloadWork *w, s32 slot) {
  return slot >= 0 && slot < (s32)TOURNAMENT_SLOTS && (w->slotFlags >> (TDOWNLOAD_SLOT_OCCUPIED_SHIFT + slot) & 1);
}

// The buffer is kept and zeroed even when the load fails, so a non-null pointer does not mean a
// stored tournament. The occupied bit in slotFlags tells that.
static BOOL TDownloadSave_LoadSlot(TDownloadWork *w, u32 slot) {
  if (!w->tournaments[slot]) w->tournaments[slot] = (u8 *)QJL_HeapAlloc(EndHeap(w), TOURNAMENT_RECORD_SIZE, TRUE);
  std::memset(w->tournaments[slot], 0, TOURNAMENT_RECORD_SIZE);
  const TDownloadSaveBlock &b = sTDownloadSaveBlocks[slot];
  SaveControl *save = Save(w);
  BOOL loaded = SaveControl_OpenExtraBlock(save, b.block, w->heap) == 1;
  if (loaded) std::memcpy(w->tournaments[slot], getAddressOfExtraSaveBlk(save, b.block, b.part), TOURNAMENT_RECORD_SIZE);
  // Runs after either outcome, and only after the copy, since the copy reads from the opened
  // block.
  freeIntermediateSaveExtraBlksAfterLoad(save, b.block);
  return loaded;
}

u32 TDownloadSave_LoadSaved(TDownloadWork *w) {
  u32 count = 0;
  for (u32 slot = 0; slot < TOURNAMENT_SLOTS; slot++)
    if (TDownloadSave_LoadSlot(w, slot)) {
      w->slotFlags |= 1u << (TDOWNLOAD_SLOT_OCCUPIED_SHIFT + slot);
      w->highestSlot = (s32)slot;
      count++;
    }
  w->storedCount = count;
  return count;
}

void TDownloadSave_FreeSaved(TDownloadWork *w) {
  // Frees only the save slots' buffers and leaves slotFlags alone, which is why IsSaved tests the
  // pointer besides the occupied bit.
  for (u32 slot = 0; slot < TOURNAMENT_SLOTS; slot++)
    if (w->tournaments[slot]) {
      QJL_HeapFree(w->tournaments[slot]);
      w->tournaments[slot] = nullptr;
    }
}

// Usable records are packed together: if file places 0 and 2 pass and 1 fails, they become
// received 0 and 1. Indexes given to IsSaved and StartSave count in this packed order, not by
// place in the file.
static u32 TDownloadSave_LoadReceived(TDownloadWork *w) {
  u32 count = 0;
  const u8 *file = w->param ? w->param->received : nullptr;
  if (!file) return 0;
  for (u32 i = 0; i < TOURNAMENT_FILE_RECORDS; i++) {
    const u8 *r = file + i * TOURNAMENT_RECORD_SIZE;
    if (const char *why = Fault(r)) {
      // An empty place in the file is no fault worth a line.
      bool empty = true;
      // Only the first 16 bytes decide. An all-zero place is refused by Fault at the latest for
      // its id 0, and is then passed over silently.
      for (u32 at = 0; at < 16 && empty; at++) empty = r[at] == 0;
      if (!empty)
        std::fprintf(stderr, "qzport: downloaded tournament %u: %s; skipped\n", (unsigned)i, why);
      continue;
    }
    u8 *copy = (u8 *)QJL_HeapAlloc(EndHeap(w), TOURNAMENT_RECORD_SIZE, TRUE);
    std::memcpy(copy, r, TOURNAMENT_RECORD_SIZE);
    w->tournaments[TDOWNLOAD_RECEIVED_AT + count++] = copy;
  }
  return count;
}

u32 TDownloadSave_LoadDownloaded(TDownloadWork *w) { return TDownloadSave_LoadReceived(w); }

void TDownloadSave_LoadString(TDownloadWork *, const u8 *record, u32 which, QJL_StrBuf *out) {
  // An unknown string number leaves out as it was.
  if (which >= 3) return;
  const u32 at = which == 0 ? TOURNAMENT_TITLE_AT : which == 1 ? TOURNAMENT_SHORT_AT : TOURNAMENT_LONG_AT;
  const u32 chars = which == 0 ? TOURNAMENT_TITLE_CHARS : which == 1 ? TOURNAMENT_SHORT_CHARS : TOURNAMENT_LONG_CHARS;
  // Sized for the long text, so the title and short lengths must not exceed it. Characters are 16
  // bits wide, hence chars * 2 bytes below.
  u16 text[TOURNAMENT_LONG_CHARS];
  std::memcpy(text, record + at, chars * 2);
  QJL_StrBufLoadFixedString(out, text, chars);
}

static BOOL TDownloadSave_IsCaught(TDownloadWork *w, u32 species) {
  return VoskZuv_IsCaught(GameData_GetVoskzuv(Data(w)), species);
}

static BOOL MovePresent(const u8 *record) {
  const s16 move = MoveOf(record);
  return move >= 1 && move <= (s16)TOURNAMENT_MOVE_LAST;
}

// Calls take(number) for each entry the kind counts, in ascending order,
// until it answers false.
template <class Take> static void EachEntry(TDownloadWork *w, const u8 *r, u32 kind, Take take) {
  if (kind == TDOWNLOAD_ENTRY_SPECIES) {
    // A species is passed on only if it is both in the record's set and caught by the player, so
    // counts and entries change with the game data. Items have no such filter.
    for (u32 s = 0; s < TOURNAMENT_SPECIES_BYTES * 8; s++)
      if (r[TOURNAMENT_SPECIES_AT + s / 8] >> (s % 8) & 1 && TDownloadSave_IsCaught(w, s) && !take(s)) return;
  } else if (kind == TDOWNLOAD_ENTRY_ITEMS) {
    for (u32 i = 0; i < TOURNAMENT_ITEMS_BYTES * 8; i++)
      if (r[TOURNAMENT_ITEMS_AT + i / 8] >> (i % 8) & 1 && !take(i)) return;
  } else if (kind == TDOWNLOAD_ENTRY_MOVE && MovePresent(r)) {
    take((u32)MoveOf(r));
  }
}

u32 TDownloadSave_CountEntries(TDownloadWork *w, const u8 *record, u32 kind) {
  u32 n = 0;
  EachEntry(w, record, kind, [&](u32) {
    n++;
    return true;
  });
  return n;
}

// For species and items, n counts from 1: with items 3, 9 and 20 set, n = 2 gives 9. An n of 0 or
// past the end gives 0. A move is a single entry, so n is ignored there.
u32 TDownloadSave_GetEntry(TDownloadWork *w, const u8 *record, u32 kind, u32 n) {
  if (kind == TDOWNLOAD_ENTRY_MOVE) return MovePresent(record) ? (u32)MoveOf(record) : 0;
  u32 seen = 0, found = 0;
  EachEntry(w, record, kind, [&](u32 v) {
    if (++seen != n) return true;
    found = v;
    return false;
  });
  return found;
}

BOOL TDownloadSave_IsSaved(TDownloadWork *w, s32 index) {
  if (index < 0 || index >= (s32)TOURNAMENT_FILE_RECORDS) return FALSE;
  const u8 *r = w->tournaments[TDOWNLOAD_RECEIVED_AT + index];
  if (!r) return FALSE;
  // Tournaments are matched by the id at offset 8 alone. With no slot occupied highestSlot is -1
  // and the loop does not run.
  for (s32 slot = 0; slot <= w->highestSlot && slot < (s32)TOURNAMENT_SLOTS; slot++)
    if (Occupied(w, slot) && w->tournaments[slot] && U16At(w->tournaments[slot], 8) == U16At(r, 8)) return TRUE;
  return FALSE;
}

s32 TDownloadSave_FindSlot(TDownloadWork *w, BOOL free) {
  for (s32 slot = 0; slot < (s32)TOURNAMENT_SLOTS; slot++)
    if (Occupied(w, slot) != (free ? TRUE : FALSE)) return slot;
  return -1;
}

s32 TDownloadSave_FindFreeSlot(TDownloadWork *w) { return TDownloadSave_FindSlot(w, TRUE); }

// Moves to the nearest occupied slot without wrapping, and stays put if there is none. With slots
// 0 and 2 occupied, down from 0 gives 2 and down from 2 gives 2.
s32 TDownloadSave_NextSlot(TDownloadWork *w, BOOL down, s32 slot) {
  if (slot < 0 || slot > 2) return slot;
  if (down) {
    for (s32 s = slot + 1; s <= 2; s++)
      if (Occupied(w, s)) return s;
  } else {
    for (s32 s = slot - 1; s >= 0; s--)
      if (Occupied(w, s)) return s;
  }
  return slot;
}

// Only starts the write; UpdateSave must then be called until it returns FALSE. Until then the
// received record must stay allocated, because the slot's copy in memory is made from it at the
// end.
void TDownloadSave_StartSave(TDownloadWork *w, s32 index, s32 slot) {
  if (w->slotFlags & TDOWNLOAD_SLOT_SAVING) return;
  // Nothing to store, or nowhere to: the store does not start.
  if (index < 0 || index >= (s32)TOURNAMENT_FILE_RECORDS || slot < 0 || slot >= (s32)TOURNAMENT_SLOTS ||
      !w->tournaments[TDOWNLOAD_RECEIVED_AT + index])
    return;
  w->savingIndex = index;
  w->savingSlot = slot;
  const TDownloadSaveBlock &b = sTDownloadSaveBlocks[slot];
  SaveControl *save = Save(w);
  SaveControl_OpenExtraBlock(save, b.block, w->heap);
  std::memcpy(getAddressOfExtraSaveBlk(save, b.block, b.part), w->tournaments[TDOWNLOAD_RECEIVED_AT + index],
              TOURNAMENT_RECORD_SIZE);
  GameData_StartSaveBlock(Data(w), b.block);
  w->slotFlags |= TDOWNLOAD_SLOT_SAVING;
}

static void TDownloadSave_CopyToSlot(TDownloadWork *w) {
  const u32 slot = (u32)w->savingSlot;
  if (!w->tournaments[slot]) w->tournaments[slot] = (u8 *)QJL_HeapAlloc(EndHeap(w), TOURNAMENT_RECORD_SIZE, TRUE);
  std::memcpy(w->tournaments[slot], w->tournaments[TDOWNLOAD_RECEIVED_AT + w->savingIndex], TOURNAMENT_RECORD_SIZE);
  MarkOccupied(w, slot);
}

// TRUE means the write is still running. FALSE covers idle, stored and failed alike, so the
// outcome has to be read from saveFailed, which changes only when a write ends.
BOOL TDownloadSave_UpdateSave(TDownloadWork *w) {
  if (!(w->slotFlags & TDOWNLOAD_SLOT_SAVING)) return FALSE;
  const TDownloadSaveBlock &b = sTDownloadSaveBlocks[w->savingSlot];
  const u32 r = GameData_UpdateSaveBlock(Data(w), b.block);
  if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return TRUE;
  // The block opened by StartSave is released here, on success and on failure, and not before the
  // last step has finished with it.
  freeIntermediateSaveExtraBlksAfterLoad(Save(w), b.block);
  w->slotFlags &= ~(u32)TDOWNLOAD_SLOT_SAVING;
  // A failed write is not a stored tournament: the slot stays as it was and
  // the application hears of it.
  w->saveFailed = r == SAVE_STEP_FAILED ? 1 : 0;
  if (r == SAVE_STEP_FAILED)
    std::fprintf(stderr, "qzport: the tournament could not be stored in slot %d\n", (int)w->savingSlot);
  else
    TDownloadSave_CopyToSlot(w);
  return FALSE;
}

// Overwrites the pointer, so an earlier icon must go through FreeWaitIcon first.
void TDownloadSave_CreateWaitIcon(TDownloadWork *w) {
  w->waitIcon =
      WaitIcon_CreateTCBEx(w->tasks, w->windows[WAIT_ICON_WINDOW].window, WAIT_ICON_FILL, WAIT_ICON_WAIT, w->heap);
}
void TDownloadSave_UpdateWaitIcon(TDownloadWork *w) {
  if (w->waitIcon) WaitIcon_Main(w->waitIcon);
}
void TDownloadSave_FreeWaitIcon(TDownloadWork *w) {
  if (w->waitIcon) {
    WaitIcon_Free(w->waitIcon);
    // Clearing the pointer turns later update and free calls into no-ops.
    w->waitIcon = nullptr;
  }
}

} // namespace QZ_NS
