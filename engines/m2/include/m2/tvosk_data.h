// The field creature object table: which field sprite (object code) a
// creature walks as, and whether that sprite is a huge billboard.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;

enum : u32 {
  ARC_TVOSK_TABLE = 208,
  ARC_OBJ_CODE_RECORDS = 47,
  TVOSK_NONE = 0xFFFF,
};

struct TVoskEntry {
  u16 species;
  u16 sex;  // 2: either sex
  u16 form;
  u16 objCode;
};
static_assert(sizeof(TVoskEntry) == 8, "a field creature entry");

struct TVoskData {
  TVoskEntry *entries;
  u8 *objCodeFile;
  u8 *firstRecord;
  u16 count;
  u16 records;
};

TVoskData *LoadTVoskData(HeapID heap);
void FreeTVoskData(TVoskData *table);
u32 GetFieldVoskelActorLUTIndex_(TVoskData *table, u32 species, u32 sex, u32 form);
u16 GetVoskelFieldOBJCODE(TVoskData *table, u32 species, u32 sex, u32 form);
BOOL IsFieldVoskelSpriteHugeBillboard(GameData *gd, TVoskData *table, u32 species, u32 sex, u32 form);

} // namespace QZ_NS
