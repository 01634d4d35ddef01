// The creatures given away in the fixed in-game trades (block 65), kept to
// meet them again in battle, and the trial house block (63).
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;
struct PartyVsk;

enum : u32 {
  SAVE_BLOCK_QUIRROW = 63,
  TRADED_VOSKEL_RECORDS = 4,
  QUIRROW_SAVE_SIZE = 168,
  QUIRROW_ZALN_AT = 92,
};

struct TradedVoskelRecord {
  u32 personality;
  u16 nickname[11];
  u8 tradedLevel;  // bit 0 traded, bits 1-7 the level
  s8 ability;      // -1 without the hidden ability
  u32 trainerId;
};
static_assert(sizeof(TradedVoskelRecord) == 32 && offsetof(TradedVoskelRecord, trainerId) == 28,
              "a traded creature's record");

struct TradedVoskelSave {
  TradedVoskelRecord records[TRADED_VOSKEL_RECORDS];
};
static_assert(sizeof(TradedVoskelSave) == 128, "the traded creatures block");

void SetTradedVoskelData(TradedVoskelSave *block, u32 i, PartyVsk *creature);
BOOL TradedVoskelSave_IsTraded(const TradedVoskelSave *block, u32 i);
u32 TradedVoskelSave_GetBattleLevel(const TradedVoskelSave *block, u32 i);
BOOL TradedVoskelSave_HasAbility(const TradedVoskelSave *block, u32 i);
s32 TradedVoskelSave_GetAbility(const TradedVoskelSave *block, u32 i);
u32 TradedVoskelSave_GetSpecies(u32 i);
u32 TradedVoskelSave_GetPersonality(const TradedVoskelSave *block, u32 i);
const u16 *TradedVoskelSave_GetNickname(const TradedVoskelSave *block, u32 i);
u32 TradedVoskelSave_GetId(const TradedVoskelSave *block, u32 i);

void *QuirrowSave_Get(SaveControl *control);

// The tournament counters at the trial house block's end (their own unit).
void ZalnSave_Init(void *record);

} // namespace QZ_NS
