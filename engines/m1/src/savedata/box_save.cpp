// The storage boxes. Box numbers past the 24 boxes and slots past the 30
// of a tray reach no record: getters answer an emptied record and 0,
// setters change nothing; a damaged header's current box reads as box 0
// and its open count stays within 8-24.
#include "m1/box_save.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"

namespace QZ_NS {

enum : u32 { BLOCK_BOX_HEADER = 0, MSG_BOX_NAMES = 9, BOX_NAME_FIRST = 6, WALLPAPERS = 16 };

QZ_MACHDATA char box_save_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "box_save_sFileName", box_save_sFileName, "u8")

// What a box or slot number past the boxes reads; emptied on every read.
QZ_MACHBSS static BoxVsk sNoRecord;

u32 BoxMainSave_GetBlockSize(void) { return BOX_HEADER_SIZE; }
u32 getSizeofBox(void) { return BOX_TRAY_SIZE; }
u32 getSizeofVoskBox(void) { return BOX_TRAY_SIZE; }

// Sets up the header only; the trays have their own initialiser.
void BoxMainSave_Init(void *block) {
  auto *h = (BoxMainSave *)block;
  // Wallpapers repeat after 16, so box 17 starts with wallpaper 1.
  for (u32 b = 0; b < BOX_COUNT; b++) h->wallpapers[b] = (u8)(b % WALLPAPERS);
  h->unlockFlags = 0;
  QJL_MsgData *names = MSG_BOX_NAMES < QJL_ArcSysGetDataMax(ARC_MESSAGES)
                           ? QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, MSG_BOX_NAMES, 0)
                           : nullptr;
  // Without the message file the names are left untouched, while the remaining fields are still
  // set.
  if (names) {
    const u32 lines = QJL_MsgDataGetLineCount(names);
    QJL_StrBuf *buf = QJL_StrBufCreate(BOX_NAME_CHARS, 0);
    for (u32 b = 0; b < BOX_COUNT; b++) {
      if (BOX_NAME_FIRST + b >= lines) break;
      QJL_MsgDataLoadStrbuf(names, BOX_NAME_FIRST + b, buf);
      QJL_StrBufStoreString(buf, h->names[b], BOX_NAME_CHARS);
    }
    QJL_StrBufFree(buf);
    QJL_MsgDataFree(names);
  }
  h->currentBox = 0;
  h->openBoxes = BOX_OPEN_STEP;
}

// The block must have room for all 30 records of a tray.
void initFullBox(void *block) {
  for (u32 s = 0; s < BOX_SLOTS; s++) QVL_VskInit((BoxVsk *)block + s);
}

// The accessor keeps nothing but the save pointer, so the save must outlive it and several
// accessors see the same boxes.
BoxSaveAccessor *BoxSaveAccessor_Create(HeapID heap, SaveControl *save) {
  auto *a = (BoxSaveAccessor *)QJL_HeapAllocate(heap, sizeof(BoxSaveAccessor), TRUE, box_save_sFileName, __LINE__);
  a->save = save;
  return a;
}

void BoxSaveAccessor_Free(BoxSaveAccessor *accessor) {
  if (accessor) QJL_HeapFree(accessor);
}

BoxMainSave *BoxSaveAccessor_GetMainSave(BoxSaveAccessor *a) {
  return (BoxMainSave *)SaveControl_GetBlockPtr(a->save, BLOCK_BOX_HEADER);
}

u32 BoxSaveAccessor_GetLastOpenedBox(BoxSaveAccessor *a) {
  const u32 box = BoxSaveAccessor_GetMainSave(a)->currentBox;
  return box < BOX_COUNT ? box : 0;
}

// A stored 0 reads as 8 and 30 reads as 24, so the result can be used as a divisor and never leads
// past the last box.
u32 BoxSaveAccessor_GetAvailableBoxCount(BoxSaveAccessor *a) {
  const u32 n = BoxSaveAccessor_GetMainSave(a)->openBoxes;
  return n < BOX_OPEN_STEP ? BOX_OPEN_STEP : n > BOX_COUNT ? BOX_COUNT : n;
}

// -1 is the current box; anything else outside 0-23 is no box (-2).
static s32 Resolve(BoxSaveAccessor *a, s32 box) {
  // Callers only test for a negative result. The current box is itself brought into range, so
  // asking for it always finds a box.
  if (box == BOX_CURRENT) return (s32)BoxSaveAccessor_GetLastOpenedBox(a);
  return box >= 0 && box < (s32)BOX_COUNT ? box : -2;
}
static BOOL SlotOk(s32 slot) { return slot >= 0 && slot < (s32)BOX_SLOTS; }

BoxVsk *BoxSaveAccessor_GetBox(BoxSaveAccessor *a, s32 box) {
  const s32 b = Resolve(a, box);
  // Block 0 is the header, so box 0 lives in block 1 and box 23 in block 24.
  return b < 0 ? nullptr : (BoxVsk *)SaveControl_GetBlockPtr(a->save, (u32)b + 1);
}

// Null for a bad box or slot. Whether the box is open yet is not asked here; storing checks that
// separately.
static BoxVsk *Record(BoxSaveAccessor *a, s32 box, s32 slot) {
  BoxVsk *tray = BoxSaveAccessor_GetBox(a, box);
  return tray && SlotOk(slot) ? tray + slot : nullptr;
}

// On a miss every caller gets the same static record, which is emptied again on the next miss.
// Anything written to it is lost, so don't keep the pointer.
BoxVsk *BoxSaveAccessor_GetVsk(BoxSaveAccessor *a, s32 box, s32 slot) {
  if (BoxVsk *r = Record(a, box, slot)) return r;
  QVL_VskInit(&sNoRecord);
  return &sNoRecord;
}

u32 BoxSaveAccessor_GetVskParam(BoxSaveAccessor *a, s32 box, s32 slot, u32 parameter, void *buffer) {
  BoxVsk *r = Record(a, box, slot);
  return r ? QVL_VskGetParam(r, parameter, buffer) : 0;
}

// Stores only into an open box and a valid slot; FALSE means nothing was written.
BOOL BoxSaveAccessor_SetVsk(BoxSaveAccessor *a, s32 box, s32 slot, const BoxVsk *record) {
  const s32 b = Resolve(a, box);
  if (b < 0 || (u32)b >= BoxSaveAccessor_GetAvailableBoxCount(a) || !SlotOk(slot)) return FALSE;
  BoxVsk *r = Record(a, b, slot);
  // memmove allows the source to overlap the slot, as when a record is stored back over itself.
  std::memmove(r, record, BOXVSK_SIZE);
  // Runs on the stored copy, so the slot can differ from the record passed in, which is const and
  // stays as it was.
  QVL_VskPPRecover(r);
  return TRUE;
}

BOOL BoxSaveAccessor_SwapVsks(BoxSaveAccessor *a, s32 boxA, s32 slotA, s32 boxB, s32 slotB) {
  // Both places are found before anything is copied, so one bad number leaves both records as they
  // were.
  BoxVsk *x = Record(a, boxA, slotA), *y = Record(a, boxB, slotB);
  if (!x || !y) return FALSE;
  BoxVsk tmp;
  std::memcpy(&tmp, x, BOXVSK_SIZE);
  std::memcpy(x, y, BOXVSK_SIZE);
  std::memcpy(y, &tmp, BOXVSK_SIZE);
  return TRUE;
}

void BoxSaveAccessor_ClearVsk(BoxSaveAccessor *a, s32 box, s32 slot) {
  if (BoxVsk *r = Record(a, box, slot)) QVL_VskInit(r);
}

static BOOL Occupied(BoxVsk *r) { return QVL_VskGetParam(r, 169, nullptr) != 0; }

// Takes the first slot whose parameter 5 reads 0. FALSE when the box is full, not open or not a
// box.
BOOL BoxSaveAccessor_InsertVskCore(BoxSaveAccessor *a, s32 box, const BoxVsk *record) {
  const s32 b = Resolve(a, box);
  if (b < 0 || (u32)b >= BoxSaveAccessor_GetAvailableBoxCount(a)) return FALSE;
  for (s32 s = 0; s < (s32)BOX_SLOTS; s++)
    if (QVL_VskGetParam(Record(a, b, s), 5, nullptr) == 0) return BoxSaveAccessor_SetVsk(a, b, s, record);
  return FALSE;
}

// Opens eight more boxes; the first of them.
static u32 OpenMore(BoxSaveAccessor *a) {
  // The caller must make sure the count is below 24 first. The old count is also the number of the
  // first new box: with 8 open it stores 16 and returns 8.
  const u32 n = BoxSaveAccessor_GetAvailableBoxCount(a);
  BoxSaveAccessor_GetMainSave(a)->openBoxes = (u8)(n + BOX_OPEN_STEP);
  return n;
}

BOOL BoxSaveAccessor_InsertVsk(BoxSaveAccessor *a, const BoxVsk *record) {
  // The current box may lie beyond the open ones, so it is folded into range: box 20 with 8 open
  // starts at box 4.
  const u32 open = BoxSaveAccessor_GetAvailableBoxCount(a), start = BoxSaveAccessor_GetLastOpenedBox(a) % open;
  u32 b = start;
  // Goes once round the open boxes, wrapping from the last to box 0, and ends on returning to the
  // start.
  do {
    if (BoxSaveAccessor_InsertVskCore(a, (s32)b, record)) return TRUE;
    b = (b + 1) % open;
  } while (b != start);
  if (open >= BOX_COUNT) return FALSE;
  // Only when every open box is full are more opened, and the record goes into the first new one.
  return BoxSaveAccessor_InsertVskCore(a, (s32)OpenMore(a), record);
}

// Box and slot are both the starting point and the answer, and stay unchanged on FALSE. Calling
// this may open more boxes, so it is not a plain query.
BOOL BoxSaveAccessor_GetNextFreeBoxSlot(BoxSaveAccessor *a, s32 *box, s32 *slot) {
  const u32 open = BoxSaveAccessor_GetAvailableBoxCount(a);
  s32 start = Resolve(a, *box);
  if (start < 0) start = 0;
  u32 b = (u32)start % open;
  // Applies to the starting box only; the slots before it there are not looked at, even at the end
  // of the round.
  s32 from = SlotOk(*slot) ? *slot : 0;
  for (u32 n = 0; n < open; n++) {
    for (s32 s = from; s < (s32)BOX_SLOTS; s++)
      if (!Occupied(Record(a, (s32)b, s))) {
        *box = (s32)b;
        *slot = s;
        return TRUE;
      }
    b = (b + 1) % open;
    // Later boxes are searched from their first slot.
    from = 0;
  }
  if (open >= BOX_COUNT) return FALSE;
  *box = (s32)OpenMore(a);
  *slot = 0;
  return TRUE;
}

// Takes real box numbers only; -1 for the current box is ignored here.
void saveLastOpenedBoxIdx(BoxSaveAccessor *a, s32 box) {
  if (box >= 0 && box < (s32)BOX_COUNT) BoxSaveAccessor_GetMainSave(a)->currentBox = (u32)box;
}

// Goes from 8 to 16 to 24 and then stays; returns the count after opening.
u32 BoxSaveAccessor_UnlockMoreBoxes(BoxSaveAccessor *a) {
  if (BoxSaveAccessor_GetAvailableBoxCount(a) < BOX_COUNT) OpenMore(a);
  return BoxSaveAccessor_GetAvailableBoxCount(a);
}

// No box reads 0, which is also a valid wallpaper number.
u32 getBoxNumFromIdx(BoxSaveAccessor *a, s32 box) {
  const s32 b = Resolve(a, box);
  return b < 0 ? 0 : BoxSaveAccessor_GetMainSave(a)->wallpapers[b];
}

void BoxSaveAccessor_SetWallpaper(BoxSaveAccessor *a, s32 box, u32 wallpaper) {
  const s32 b = Resolve(a, box);
  if (b >= 0) BoxSaveAccessor_GetMainSave(a)->wallpapers[b] = (u8)wallpaper;
}

// The buffer is emptied for a bad box number, so no earlier text is shown as its name.
void loadBoxNameToStrbuf(BoxSaveAccessor *a, s32 box, QJL_StrBuf *buffer) {
  const s32 b = Resolve(a, box);
  if (b < 0) {
    QJL_StrBufClear(buffer);
    return;
  }
  QJL_StrBufLoadFixedString(buffer, BoxSaveAccessor_GetMainSave(a)->names[b], BOX_NAME_CHARS);
}

void getBoxNameFromStrbuf(BoxSaveAccessor *a, s32 box, const QJL_StrBuf *buffer) {
  const s32 b = Resolve(a, box);
  if (b >= 0) QJL_StrBufStoreString(buffer, BoxSaveAccessor_GetMainSave(a)->names[b], BOX_NAME_CHARS);
}

// Only the low eight bits can be kept. Checking answers true when any one of the bits is set.
void BoxSaveAccessor_SetFlags(BoxSaveAccessor *a, u32 bits) { BoxSaveAccessor_GetMainSave(a)->unlockFlags |= (u8)bits; }
BOOL BoxSaveAccessor_CheckFlags(BoxSaveAccessor *a, u32 bits) {
  return (BoxSaveAccessor_GetMainSave(a)->unlockFlags & bits) != 0;
}

// A bad box number finds no records and so counts 0 for every test, empty slots included.
static u32 CountIn(BoxSaveAccessor *a, s32 box, BOOL (*test)(BoxVsk *)) {
  u32 n = 0;
  for (s32 s = 0; s < (s32)BOX_SLOTS; s++)
    if (BoxVsk *r = Record(a, box, s)) n += test(r) ? 1 : 0;
  return n;
}
static BOOL Empty(BoxVsk *r) { return !Occupied(r); }
// An occupied slot counts only when parameter 76 reads 0.
static BOOL Normal(BoxVsk *r) { return Occupied(r) && QVL_VskGetParam(r, 76, nullptr) == 0; }
static u32 CountAll(BoxSaveAccessor *a, BOOL (*test)(BoxVsk *)) {
  u32 n = 0;
  // Runs over all 24 boxes, opened or not, so the empty total also includes slots in boxes still
  // closed: 720 when nothing is stored.
  for (s32 b = 0; b < (s32)BOX_COUNT; b++) n += CountIn(a, b, test);
  return n;
}

u32 countEmptySlotsInBox(BoxSaveAccessor *a, s32 box) { return CountIn(a, box, Empty); }
u32 howManyVosksInGeneralAreInBox(BoxSaveAccessor *a, s32 box) { return CountIn(a, box, Occupied); }
u32 howManyNormalVosksAreInBox(BoxSaveAccessor *a, s32 box) { return CountIn(a, box, Normal); }
u32 BoxSaveAccessor_CountEmptySlots(BoxSaveAccessor *a) { return CountAll(a, Empty); }
u32 howManyTotalVosksAreInBoxes(BoxSaveAccessor *a) { return CountAll(a, Occupied); }
u32 howManyNormalVosksAreInAllBoxes(BoxSaveAccessor *a) { return CountAll(a, Normal); }

} // namespace QZ_NS
