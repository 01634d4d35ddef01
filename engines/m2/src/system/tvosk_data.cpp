// The field creature object table. Both files are read whole; an object
// code whose record the file doesn't hold is no huge billboard.
#include "m2/tvosk_data.h"

#include "m2/actor_save.h"
#include "m2/arc.h"

namespace QZ_NS {

enum : u32 {
  OBJ_HEADER = 4,
  OBJ_RECORD_SIZE = 28,
  OBJ_BILLBOARD_SIZE = 7,
  BILLBOARD_HUGE = 2,
  SEX_EITHER = 2,
};

TVoskData *LoadTVoskData(HeapID heap) {
  TVoskData *t = (TVoskData *)QJL_HeapAlloc(heap, sizeof(TVoskData), TRUE);
  u32 length = 0;
  t->entries = (TVoskEntry *)QJL_ArcSysReadHeapNewLZGetLen(ARC_TVOSK_TABLE, 0, FALSE, heap, &length);
  t->count = (u16)(length / sizeof(TVoskEntry) > 0xFFFF ? 0xFFFF : length / sizeof(TVoskEntry));
  length = 0;
  t->objCodeFile = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_OBJ_CODE_RECORDS, 0, FALSE, heap, &length);
  t->firstRecord = t->objCodeFile + OBJ_HEADER;
  const u32 records = length > OBJ_HEADER ? (length - OBJ_HEADER) / OBJ_RECORD_SIZE : 0;
  t->records = (u16)(records > 0xFFFF ? 0xFFFF : records);
  return t;
}

void FreeTVoskData(TVoskData *t) {
  QJL_HeapFree(t->entries);
  QJL_HeapFree(t->objCodeFile);
  QJL_HeapFree(t);
}

u32 GetFieldVoskelActorLUTIndex_(TVoskData *t, u32 species, u32 sex, u32 form) {
  for (u32 i = 0; i < t->count; i++) {
    const TVoskEntry &e = t->entries[i];
    if (e.species == species && (e.sex == SEX_EITHER || e.sex == sex) && e.form == form) return i;
  }
  return TVOSK_NONE;
}

// The entry of a creature, entry 0 when it has none; none at all in an
// empty table.
static const TVoskEntry *EntryOf(TVoskData *t, u32 species, u32 sex, u32 form) {
  u32 i = GetFieldVoskelActorLUTIndex_(t, species, sex, form);
  if (i == TVOSK_NONE) i = 0;
  return i < t->count ? &t->entries[i] : nullptr;
}

u16 GetVoskelFieldOBJCODE(TVoskData *t, u32 species, u32 sex, u32 form) {
  const TVoskEntry *e = EntryOf(t, species, sex, form);
  return e ? e->objCode : 0;
}

BOOL IsFieldVoskelSpriteHugeBillboard(GameData *, TVoskData *t, u32 species, u32 sex, u32 form) {
  const TVoskEntry *e = EntryOf(t, species, sex, form);
  if (!e) return FALSE;
  const u32 index = GetIndexOfObjID(e->objCode);
  return index < t->records && t->firstRecord[index * OBJ_RECORD_SIZE + OBJ_BILLBOARD_SIZE] == BILLBOARD_HUGE;
}

} // namespace QZ_NS
