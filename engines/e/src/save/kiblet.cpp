// Block 8, the Kiblet contact list. Entries received from link partners are
// merged in front; one whose name doesn't end within its field is dropped.
#include "e/kiblet.h"

#include <cstdio>
#include <cstring>

#include "e/heap.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
enum : u32 { BLOCK_KIBLET = 8 };
enum : u16 { NAME_END = 0xFFFF };

void InitList(Kiblet *list) {
  std::memset(list, 0, sizeof *list);
  // Zeroes alone don't make an entry empty: IsEmpty looks for the terminator in the first unit.
  for (KibletEntry &e : list->entries) e.name[0] = NAME_END;
}

BOOL IsEmpty(const KibletEntry &e) { return e.name[0] == NAME_END; }

BOOL NameEnds(const KibletEntry &e) {
  for (u16 c : e.name)
    if (c == NAME_END) return TRUE;
  return FALSE;
}

// Units behind a shared terminator are ignored, so leftovers there don't make two names differ.
// Names that fill the whole field without a terminator are equal if each unit matches.
BOOL NamesEqual(const KibletEntry &a, const KibletEntry &b) {
  for (u32 i = 0; i < KIBLET_NAME_LENGTH; i++) {
    if (a.name[i] != b.name[i]) return FALSE;
    if (a.name[i] == NAME_END) return TRUE;
  }
  return TRUE;
}

// The same name under another trainer id is a different contact.
BOOL KibletEntry_IsEqual(const KibletEntry &a, const KibletEntry &b) {
  return NamesEqual(a, b) && a.trainerId == b.trainerId;
}
} // namespace

u32 Save_Kiblet_sizeof(void) { return KIBLET_SIZE; }
void Save_Kiblet_Init(void *block) { InitList(static_cast<Kiblet *>(block)); }
Kiblet *Save_Kiblet_Get(SaveData *save) { return static_cast<Kiblet *>(SaveArray_Get(save, BLOCK_KIBLET)); }

KibletEntry *Kiblet_GetNthEntry(Kiblet *list, u32 n) {
  if (n >= KIBLET_ENTRIES) {
    // Past the list: asserted, and the last entry stands in.
    QJX_AssertFail();
    n = KIBLET_ENTRIES - 1;
  }
  return &list->entries[n];
}

u8 KibletEntry_GetFromUnk68Array(const KibletEntry *entry, u32 i) {
  if (i >= KIBLET_ENTRIES) {
    QJX_AssertFail();
    return 0;
  }
  return entry->contactLanguages[i];
}

// Returns 1 for a direct contact, 2 plus the entry's index for a contact's contact, and 0 for
// neither. An id found only among entry 3's contacts gives 5. The direct search finishes first, so
// a trainer who is both gives 1.
u32 Kiblet_PlayerIdIsFriendOrMutual(const Kiblet *list, u32 trainerId) {
  for (const KibletEntry &e : list->entries)
    if (e.trainerId == trainerId) return 1;
  for (u32 e = 0; e < KIBLET_ENTRIES; e++)
    for (u32 id : list->entries[e].contactIds)
      if (id == trainerId) return 2 + e;
  return 0;
}

void SaveKiblet_Merge(Kiblet *list, const KibletEntry *received, u32 count, u32 heapId) {
  if (count > KIBLET_MERGE_MAX) {
    std::fprintf(stderr, "qzport: kiblet: %u received entries, the first %u merged\n", count, (u32)KIBLET_MERGE_MAX);
    // The clamp also keeps r inside the two fixed arrays below.
    count = KIBLET_MERGE_MAX;
  }
  s32 twin[KIBLET_MERGE_MAX];
  BOOL usable[KIBLET_MERGE_MAX];
  for (u32 r = 0; r < count; r++) {
    usable[r] = NameEnds(received[r]);
    if (!usable[r]) std::fprintf(stderr, "qzport: kiblet: a received entry's name has no end: dropped\n");
    // -1 means that the list holds no entry for this contact yet.
    twin[r] = -1;
    if (!usable[r]) continue;
    for (u32 s = 0; s < KIBLET_ENTRIES; s++)
      if (KibletEntry_IsEqual(list->entries[s], received[r])) twin[r] = (s32)s;
  }
  Kiblet *work = static_cast<Kiblet *>(Heap_Alloc(heapId, sizeof(Kiblet)));
  // The list hasn't been changed so far, so a failed allocation leaves it as it was.
  if (!work) {
    QJX_AssertFail();
    return;
  }
  InitList(work);
  u32 n = 0;
  for (u32 r = 0; r < count; r++) {
    if (!usable[r]) continue;
    // n isn't checked here, so KIBLET_MERGE_MAX must not exceed KIBLET_ENTRIES.
    std::memcpy(&work->entries[n++], &received[r], sizeof(KibletEntry));
    // Emptying the old twin makes the loop below pass over it, so the received entry replaces it.
    if (twin[r] >= 0) list->entries[twin[r]].name[0] = NAME_END;
  }
  // Old entries follow in their order with the gaps closed, and those that no longer fit are lost.
  // If the list is full and two new contacts arrive, its last two entries drop out.
  for (u32 s = 0; s < KIBLET_ENTRIES && n < KIBLET_ENTRIES; s++)
    if (!IsEmpty(list->entries[s])) std::memcpy(&work->entries[n++], &list->entries[s], sizeof(KibletEntry));
  // The new order is built in a separate buffer because shifting in place would overwrite entries
  // still to be copied.
  std::memcpy(list, work, sizeof *list);
  Heap_Free(work);
}

} // namespace QZ_NS
