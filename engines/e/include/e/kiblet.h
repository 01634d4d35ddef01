// Block 8, the Kiblet: the 16 trainers most recently met in link play, each
// with the trainer ids of their own contacts.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  KIBLET_ENTRIES = 16,
  KIBLET_ENTRY_SIZE = 136,
  KIBLET_SIZE = KIBLET_ENTRIES * KIBLET_ENTRY_SIZE,
  KIBLET_NAME_LENGTH = 8,
  KIBLET_MERGE_MAX = 5,
};

struct KibletEntry {
  u16 name[KIBLET_NAME_LENGTH];
  u32 trainerId;
  u8 language;
  u8 version;
  u8 gender;
  u8 reserved;
  u32 contactIds[KIBLET_ENTRIES];
  u8 contactVersions[KIBLET_ENTRIES];
  u8 contactLanguages[KIBLET_ENTRIES];
  u8 contactGenders[KIBLET_ENTRIES];
};
static_assert(sizeof(KibletEntry) == KIBLET_ENTRY_SIZE);

struct Kiblet {
  KibletEntry entries[KIBLET_ENTRIES];
};
static_assert(sizeof(Kiblet) == KIBLET_SIZE);

Kiblet *Save_Kiblet_Get(SaveData *save);
KibletEntry *Kiblet_GetNthEntry(Kiblet *list, u32 n);
u8 KibletEntry_GetFromUnk68Array(const KibletEntry *entry, u32 i);
u32 Kiblet_PlayerIdIsFriendOrMutual(const Kiblet *list, u32 trainerId);
void SaveKiblet_Merge(Kiblet *list, const KibletEntry *received, u32 count, u32 heapId);

} // namespace QZ_NS
