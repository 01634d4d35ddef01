// The storage boxes' header and boxes, and the accessor every other part
// stores and reads creatures through.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/assert.h"
#include "m2/box_save.h"
#include "m2/msgdata.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Stores the boxes directly in save memory: block 0 is the header, and box n is block n + 1. The
// accessor holds just the SaveControl pointer and looks blocks up again on each call, so there is
// no cached copy to write back. Box numbers mostly pass through Box, which turns BOX_CURRENT into
// the header's current box, and are then checked before Slot computes an address. Boxes open in
// steps: when the open ones are full, an insert or a free-slot search raises the header's open
// count.
enum : u32 {
  BLOCK_HEADER = 0,
  MSG_ARCHIVE = 2,
  MSG_BOX_NAMES = 13,
  BOX_NAME_FIRST_STRING = 6,
  NAMES_HEAP = 1,
  PARAM_SPECIES = 5,
  PARAM_IS_EGG = 76,
  PARAM_HAS_SPECIES = 169,
};

// What a place outside the boxes reads.
QZ_MACHBSS static BoxVsk sEmptied;

u32 BoxMainSave_GetBlockSize(void) { return BOX_MAIN_SIZE; }
u32 getSizeofBox(void) { return BOX_SIZE; }
u32 getSizeofVoskBox(void) { return BOX_SIZE; }

void BoxMainSave_Init(BoxMainSave *h) {
  // Wallpapers repeat once they run out: box BOX_WALLPAPERS starts again at 0.
  for (u32 n = 0; n < BOX_COUNT; n++) h->wallpapers[n] = (u8)(n % BOX_WALLPAPERS);
  h->flags = 0;
  const u16 eom = QJL_StrBufGetTerminator();
  // Filling the names with terminators first means that whatever the loaded text does not cover
  // still ends the string.
  for (auto &name : h->names)
    for (u16 &c : name) c = eom;
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_BOX_NAMES, NAMES_HEAP);
  // Box n takes string 6 + n, so box 2 gets string 8.
  for (u32 n = 0; n < BOX_COUNT; n++) QJL_MsgDataLoadRawStr(m, BOX_NAME_FIRST_STRING + n, h->names[n], BOX_NAME_CHARS);
  QJL_MsgDataFree(m);
  h->current = 0;
  h->openCount = BOX_OPEN_STEP;
}

void BoxMainSave_InitBlock(void *block) { BoxMainSave_Init((BoxMainSave *)block); }

// The block is BOX_SLOTS records in a row, the layout Slot relies on.
void initFullBox(void *block) {
  for (u32 s = 0; s < BOX_SLOTS; s++) QVL_VskInit((BoxVsk *)block + s);
}

// The accessor borrows the save; freeing it leaves the save alone.
BoxSaveAccessor *BoxSaveAccessor_Create(SaveControl *save, HeapID heap) {
  BoxSaveAccessor *a = (BoxSaveAccessor *)QJL_HeapAlloc(heap, sizeof(BoxSaveAccessor), TRUE);
  a->save = save;
  return a;
}

void BoxSaveAccessor_Free(BoxSaveAccessor *a) {
  if (a) QJL_HeapFree(a);
}

static BoxMainSave *Header(BoxSaveAccessor *a) { return (BoxMainSave *)SaveControl_GetBlockPtr(a->save, BLOCK_HEADER); }

// The current box for BOX_CURRENT.
static u32 Box(BoxSaveAccessor *a, u32 box) { return box == BOX_CURRENT ? Header(a)->current : box; }

// A damaged header never opens more than all the boxes.
static u32 OpenCount(BoxSaveAccessor *a) {
  // The functions that open boxes store the sum uncapped, so the limit also matters if a step does
  // not land exactly on BOX_COUNT.
  u32 n = Header(a)->openCount;
  return n > BOX_COUNT ? (u32)BOX_COUNT : n;
}

// Does no range check, so callers must resolve BOX_CURRENT and check the numbers first. Box 0 is
// block 1 because the header takes block 0.
static BoxVsk *Slot(BoxSaveAccessor *a, u32 box, u32 slot) {
  return (BoxVsk *)SaveControl_GetBlockPtr(a->save, box + 1) + slot;
}

// Tests against all boxes, open or not. The numbers are unsigned, so a negative one arrives as a
// large value and fails.
static BOOL Valid(u32 box, u32 slot) { return box < BOX_COUNT && slot < BOX_SLOTS; }

// QVL_VskPPRecover runs on the stored copy, so the caller's record is unchanged.
static void Store(BoxVsk *to, const BoxVsk *from) {
  std::memcpy(to, from, sizeof(BoxVsk));
  QVL_VskPPRecover(to);
}

static BOOL Occupied(BoxVsk *c) { return QVL_VskGetParam(c, PARAM_HAS_SPECIES, nullptr) != 0; }

static BOOL StoreInFirstEmpty(BoxSaveAccessor *a, u32 box, BoxVsk *creature) {
  for (u32 s = 0; s < BOX_SLOTS; s++) {
    BoxVsk *c = Slot(a, box, s);
    if (QVL_VskGetParam(c, PARAM_SPECIES, nullptr) == 0) {
      Store(c, creature);
      return TRUE;
    }
  }
  return FALSE;
}

// Tries the one box only; unlike BoxSaveAccessor_InsertVsk it neither moves on to another box nor
// opens new ones.
BOOL BoxSaveAccessor_InsertVskCore(BoxSaveAccessor *a, u32 box, BoxVsk *creature) {
  box = Box(a, box);
  QJL_ASSERT(box < OpenCount(a));
  if (box >= BOX_COUNT) return FALSE;
  return StoreInFirstEmpty(a, box, creature);
}

BOOL BoxSaveAccessor_InsertVsk(BoxSaveAccessor *a, BoxVsk *creature) {
  const u32 open = OpenCount(a);
  // The loop wraps at open, so a start at or past it would never be met again and full boxes would
  // keep the loop running for ever.
  const u32 first = Header(a)->current < open ? Header(a)->current : 0;
  u32 b = first;
  do {
    if (StoreInFirstEmpty(a, b, creature)) return TRUE;
    // With 8 boxes open and box 6 current, the order is 6, 7, then 0 to 5.
    if (++b >= open) b = 0;
  } while (b != first);
  if (open >= BOX_COUNT) return FALSE;
  Header(a)->openCount = (u8)(open + BOX_OPEN_STEP);
  // The old count is the index of the first newly opened box: after 8 open boxes, that is box 8.
  return StoreInFirstEmpty(a, open, creature);
}

// Overwrites whatever is in the slot, and accepts open boxes only.
BOOL BoxSaveAccessor_SetVsk(BoxSaveAccessor *a, u32 box, u32 slot, BoxVsk *creature) {
  box = Box(a, box);
  const BOOL ok = box < OpenCount(a) && slot < BOX_SLOTS;
  QJL_ASSERT(ok);
  if (!ok) return FALSE;
  Store(Slot(a, box, slot), creature);
  return TRUE;
}

// Places outside the boxes change nothing.
void BoxSaveAccessor_SwapVsks(BoxSaveAccessor *a, u32 boxA, u32 slotA, u32 boxB, u32 slotB) {
  if (!Valid(boxA, slotA) || !Valid(boxB, slotB)) return;
  BoxVsk t;
  // Whole records are copied without Store, so a swap does not recover PP.
  std::memcpy(&t, Slot(a, boxA, slotA), sizeof t);
  std::memcpy(Slot(a, boxA, slotA), Slot(a, boxB, slotB), sizeof t);
  std::memcpy(Slot(a, boxB, slotB), &t, sizeof t);
}

void BoxSaveAccessor_ClearVsk(BoxSaveAccessor *a, u32 box, u32 slot) {
  box = Box(a, box);
  if (Valid(box, slot)) QVL_VskInit(Slot(a, box, slot));
}

// The result points into save memory, so writing through it changes the box.
BoxVsk *BoxSaveAccessor_GetVsk(BoxSaveAccessor *a, u32 box, u32 slot) {
  box = Box(a, box);
  QJL_ASSERT(Valid(box, slot));
  if (Valid(box, slot)) return Slot(a, box, slot);
  // The spare record is shared and may have been written to by an earlier caller, so it is blanked
  // again before each use.
  QVL_VskInit(&sEmptied);
  return &sEmptied;
}

u32 BoxSaveAccessor_GetVskParam(BoxSaveAccessor *a, u32 box, u32 slot, u32 parameter, void *out) {
  box = Box(a, box);
  QJL_ASSERT(Valid(box, slot));
  return Valid(box, slot) ? QVL_VskGetParam(Slot(a, box, slot), parameter, out) : 0;
}

// The caller owns the copy and releases it with BoxSaveAccessor_FreeVskCopy. A place outside the
// boxes gives a copy of the blank record.
BoxVsk *copyBoxedVskToBuf(BoxSaveAccessor *a, u32 box, u32 slot, HeapID heap) {
  BoxVsk *copy = (BoxVsk *)QJL_HeapAlloc(heap, sizeof(BoxVsk), FALSE);
  std::memcpy(copy, BoxSaveAccessor_GetVsk(a, box, slot), sizeof(BoxVsk));
  return copy;
}

void BoxSaveAccessor_FreeVskCopy(BoxVsk *copy) { QJL_HeapFree(copy); }

// The box and slot are both the starting point and the result; they stay unchanged when FALSE is
// returned. This is more than a query, as it can open boxes in the save.
BOOL BoxSaveAccessor_GetNextFreeBoxSlot(BoxSaveAccessor *a, u32 *box, u32 *slot) {
  const u32 open = OpenCount(a);
  u32 start = Box(a, *box);
  if (start >= open) start = 0;
  u32 b = start, s = *slot;
  do {
    for (; s < BOX_SLOTS; s++)
      if (!Occupied(Slot(a, b, s))) {
        *box = b;
        *slot = s;
        return TRUE;
      }
    // The caller's slot applies to the starting box; later boxes are searched from their first
    // slot.
    s = 0;
    if (++b >= open) b = 0;
  } while (b != start);
  if (open >= BOX_COUNT) return FALSE;
  *box = open;
  *slot = 0;
  Header(a)->openCount = (u8)(open + BOX_OPEN_STEP);
  return TRUE;
}

// ---------------------------------------------------------------- counting

static u32 CountIn(BoxSaveAccessor *a, u32 box, BOOL empty, BOOL eggs) {
  u32 n = 0;
  for (u32 s = 0; s < BOX_SLOTS; s++) {
    BoxVsk *c = Slot(a, box, s);
    const BOOL used = Occupied(c);
    // When counting empty slots the eggs argument has no effect; otherwise an egg counts only if
    // eggs is set.
    if (empty ? !used : used && (eggs || !QVL_VskGetParam(c, PARAM_IS_EGG, nullptr))) n++;
  }
  return n;
}

// Resolves BOX_CURRENT in the caller's own variable, so the callers can use it as a plain index
// once this returns TRUE.
static BOOL CheckedBox(BoxSaveAccessor *a, u32 *box) {
  *box = Box(a, *box);
  QJL_ASSERT(*box < BOX_COUNT);
  return *box < BOX_COUNT;
}

u32 BoxSaveAccessor_CountEmptySlots(BoxSaveAccessor *a) {
  u32 n = 0;
  // Boxes not yet opened count too, so this can exceed the room in the open ones.
  for (u32 b = 0; b < BOX_COUNT; b++) n += CountIn(a, b, TRUE, TRUE);
  return n;
}

u32 countEmptySlotsInBox(BoxSaveAccessor *a, u32 box) { return CheckedBox(a, &box) ? CountIn(a, box, TRUE, TRUE) : 0; }

u32 howManyVosksInGeneralAreInBox(BoxSaveAccessor *a, u32 box) {
  return CheckedBox(a, &box) ? CountIn(a, box, FALSE, TRUE) : 0;
}

u32 howManyTotalVosksAreInBoxes(BoxSaveAccessor *a) {
  u32 n = 0;
  for (u32 b = 0; b < BOX_COUNT; b++) n += CountIn(a, b, FALSE, TRUE);
  return n;
}

u32 howManyNormalVosksAreInBox(BoxSaveAccessor *a, u32 box) {
  return CheckedBox(a, &box) ? CountIn(a, box, FALSE, FALSE) : 0;
}

u32 howManyNormalVosksAreInAllBoxes(BoxSaveAccessor *a) {
  u32 n = 0;
  for (u32 b = 0; b < BOX_COUNT; b++) n += CountIn(a, b, FALSE, FALSE);
  return n;
}

// ---------------------------------------------------------------- header

u32 BoxSaveAccessor_GetLastOpenedBox(BoxSaveAccessor *a) { return Header(a)->current; }

void saveLastOpenedBoxIdx(BoxSaveAccessor *a, u32 box) {
  if (box < BOX_COUNT) Header(a)->current = box;
}

u32 BoxSaveAccessor_GetAvailableBoxCount(BoxSaveAccessor *a) { return OpenCount(a); }

u32 BoxSaveAccessor_UnlockMoreBoxes(BoxSaveAccessor *a) {
  const u32 open = OpenCount(a);
  if (open < BOX_COUNT) Header(a)->openCount = (u8)(open + BOX_OPEN_STEP);
  // Read again so the caller gets the new count, capped at BOX_COUNT.
  return OpenCount(a);
}

// Returns the box's wallpaper, or 0 for a box out of range.
u32 getBoxNumFromIdx(BoxSaveAccessor *a, u32 box) {
  box = Box(a, box);
  return box < BOX_COUNT ? Header(a)->wallpapers[box] : 0;
}

void BoxSaveAccessor_SetWallpaper(BoxSaveAccessor *a, u32 box, u32 wallpaper) {
  box = Box(a, box);
  if (box < BOX_COUNT) Header(a)->wallpapers[box] = (u8)wallpaper;
}

void loadBoxNameToStrbuf(BoxSaveAccessor *a, s32 box, QJL_StrBuf *buffer) {
  u32 b = (u32)box;
  if (!CheckedBox(a, &b)) return;
  QJL_StrBufLoadFixedString(buffer, Header(a)->names[b], BOX_NAME_CHARS);
}

void getBoxNameFromStrbuf(BoxSaveAccessor *a, s32 box, const QJL_StrBuf *buffer) {
  u32 b = Box(a, (u32)box);
  if (b >= BOX_COUNT) return;
  // Writes into the header in save memory, with BOX_NAME_CHARS as the room available.
  QJL_StrBufStoreString(buffer, Header(a)->names[b], BOX_NAME_CHARS);
}

// Bits are only added here, and the field keeps the low eight.
void BoxSaveAccessor_SetFlags(BoxSaveAccessor *a, u32 bits) { Header(a)->flags |= (u8)bits; }
BOOL BoxSaveAccessor_CheckFlags(BoxSaveAccessor *a, u32 bits) { return (Header(a)->flags & bits) != 0; }

} // namespace QZ_NS
