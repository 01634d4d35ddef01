// The festival mission view's side of the mission logs: the pending queue
// it takes entries from, the ring of shown entries it lists newest first,
// and the pass powers it offers.
#include "m2/fmission_view.h"

#include <cstddef>
#include <cstring>

#include "m2/strbuf.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

namespace {

// Works on fixed arrays of FestMissionLogEntry used in two ways. A pending log is a plain queue,
// popped at slot 0 by shifting the rest down; the view's log is a ring whose newest slot is kept
// in zero. An entry popped from the first is pushed into the second and then looked up by
// position, 0 being the newest. The pass-power list keeps slot 0 apart from a two-slot queue
// behind it. The remaining functions unpack an entry's bits and turn its kind and value into words
// for a message.
enum : u32 {
  FLAG_OWN = 1,
  FLAG_FEMALE = 2,
  LOOK_SHIFT = 2,
  FEMALE_LOOKS = 8,
  WORD_CHARS = 11,
  HEAP_BLOCK_HEADER = 32,
};

enum : u32 {
  CATEGORY_ITEM = 1,
  CATEGORY_PLACE = 2,
  CATEGORY_MOVE = 3,
  CATEGORY_TEXT = 4,
  CATEGORY_PASS_POWER = 5,
  CATEGORY_SPECIES = 6,
};

void LoadName(QJL_StrBuf *buf, const u16 *chars, u32 count) { QJL_StrBufLoadFixedString(buf, chars, count); }

} // namespace

u32 FMissionLogFV_GetCount(const FestMissionLog *log) { return log->count; }
u32 FMissionLogFV_GetTop(const FestMissionLog *log) { return log->zero2; }
void FMissionLogFV_SetTop(FestMissionLog *log, u32 top) { log->zero2 = (u8)top; }

FestMissionLogEntry *FMissionLogFV_AllocEntry(HeapID heap) {
  return (FestMissionLogEntry *)QJL_HeapAlloc(heap, sizeof(FestMissionLogEntry), TRUE);
}

BOOL FMissionLogFV_PopEntry(FestMissionLog *pending, FestMissionLogEntry *out) {
  // Kind 0 marks an empty slot. Popping keeps the entries packed towards slot 0, so an empty first
  // slot is read as an empty queue, whatever count says.
  if (pending->entries[0].kind == 0) return FALSE;
  *out = pending->entries[0];
  std::memmove(&pending->entries[0], &pending->entries[1], sizeof(FestMissionLogEntry) * (FEST_LOG_ENTRIES - 1));
  FestMissionLogEntry_Clear(&pending->entries[FEST_LOG_ENTRIES - 1]);
  if (pending->count > 0) pending->count--;
  return TRUE;
}

// The remainder keeps the sign of the sum, so a negative one is lifted back into the ring: with
// zero at 0, position -1 becomes the last slot.
u32 FMissionLogFV_GetIndex(const FestMissionLog *log, s32 position) {
  s32 i = (position + (s32)log->zero) % (s32)FEST_LOG_ENTRIES;
  if (i < 0) i += FEST_LOG_ENTRIES;
  return (u32)i;
}

// Steps the head back by one slot, which makes the new entry position 0 and the former newest
// position 1. In a full ring that slot holds the oldest entry, which is overwritten while count
// stays put.
u32 FMissionLogFV_PushEntry(FestMissionLog *view, const FestMissionLogEntry *entry) {
  u32 head = FMissionLogFV_GetIndex(view, -1);
  view->entries[head] = *entry;
  view->zero = (u8)head;
  if (view->count < FEST_LOG_ENTRIES) view->count++;
  return 0;
}

// A position past the ring wraps instead of failing. On an empty slot the result is FALSE and out
// is left untouched.
BOOL FMissionLogFV_GetEntry(const FestMissionLog *view, FestMissionLogEntry *out, s32 position) {
  const FestMissionLogEntry &e = view->entries[FMissionLogFV_GetIndex(view, position)];
  if (e.kind == 0) return FALSE;
  *out = e;
  return TRUE;
}

// Slot 0 goes before the queue. When nothing is listed, name and slotWord are not written, so
// check the returned id first.
u32 FMissionLogFV_GetPassPower(const FestMissionPassPowers *list, u16 *name, u16 *slotWord) {
  const FestMissionPassPower *p = nullptr;
  if (list->entries[0].id != FEST_PASS_NONE) {
    p = &list->entries[0];
  } else if (list->count != 0) {
    p = &list->entries[1];
  }
  if (!p) return FEST_PASS_NONE;
  std::memcpy(name, p->name, sizeof p->name);
  *slotWord = p->source;
  return p->id;
}

void FMissionLogFV_RemovePassPower(FestMissionPassPowers *list, u32 slotWord) {
  // Slot word 0 means slot 0; any other value drops the front of the queue, without comparing it
  // with that entry's source.
  if (slotWord == 0) {
    FestMissionPassPower_Clear(&list->entries[0]);
    return;
  }
  if (list->count == 0) return;
  list->entries[1] = list->entries[2];
  FestMissionPassPower_Clear(&list->entries[2]);
  list->count--;
}

void FMissionLogEntryFV_GetText(const FestMissionLogEntry *entry, QJL_StrBuf *buffer) {
  LoadName(buffer, entry->text, sizeof entry->text / sizeof entry->text[0]);
}

u32 FMissionLogEntryFV_GetLook(const FestMissionLogEntry *entry) {
  // Female looks follow the first eight: bits 14 has the female flag set, so 14 >> 2 = 3 becomes 3
  // + 8 = 11.
  return (u32)(entry->bits >> LOOK_SHIFT) + ((entry->bits & FLAG_FEMALE) ? (u32)FEMALE_LOOKS : 0u);
}
u32 FMissionLogEntryFV_GetGender(const FestMissionLogEntry *entry) { return (entry->bits & FLAG_FEMALE) ? 1 : 0; }
BOOL FMissionLogEntryFV_IsOwn(const FestMissionLogEntry *entry) { return (entry->bits & FLAG_OWN) != 0; }
u32 FMissionLogEntryFV_GetKind(const FestMissionLogEntry *entry) { return entry->kind; }
u32 FMissionLogEntryFV_GetValue(const FestMissionLogEntry *entry) { return entry->value; }
u32 FMissionLogEntryFV_GetScore(const FestMissionLogEntry *entry) { return entry->callerValue; }

void FMissionLogEntryFV_SetWords(const FestMissionLogEntry *entry, QJL_WordSet *words, HeapID heap) {
  QJL_WordSetClearAll(words);
  u32 bytes = (u32)offsetof(QJL_StrBuf, chars) + (WORD_CHARS + 1) * 2 + HEAP_BLOCK_HEADER;
  // Too little heap ends the call here with the words already cleared, so a message shows no
  // leftover names.
  if (QJL_HeapGetHighestAllocatableSize(heap & HEAPID_MASK) < bytes) return;
  QJL_StrBuf *buf = QJL_StrBufCreate(WORD_CHARS, (HeapID)(heap | HEAPID_TAIL));
  u32 gender = FMissionLogEntryFV_GetGender(entry);
  switch (FestMission_GetLogCategory(entry->kind)) {
    case CATEGORY_ITEM: loadItemNameToStrbuf(words, 0, entry->value); break;
    case CATEGORY_PLACE: loadLocationNameToStrbuf(words, 0, ZoneData_GetPlaceNameID(entry->value)); break;
    case CATEGORY_MOVE: loadMoveNameToStrbuf(words, 0, entry->value); break;
    case CATEGORY_TEXT:
      FMissionLogEntryFV_GetText(entry, buf);
      QJL_WordSetSetStrbuf(words, 0, buf, gender, TRUE);
      break;
    // The giver goes in word 0 and the power in word 1, the same places the view's own offer uses.
    case CATEGORY_PASS_POWER:
      LoadName(buf, entry->name, FEST_NAME_CHARS);
      QJL_WordSetSetStrbuf(words, 0, buf, gender, TRUE);
      loadPassPowerToStrbuf(words, 1, entry->value);
      break;
    case CATEGORY_SPECIES: WordSet_LoadSpeciesName(words, 0, entry->value); break;
    default: break;
  }
  QJL_StrBufFree(buf);
}

} // namespace QZ_NS
