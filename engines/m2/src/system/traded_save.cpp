// The traded creatures and the trial house blocks.
#include "m2/traded_save.h"

#include <cstring>

#include "m2/msgdata.h"
#include "m2/save_blocks.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Keeps one record per traded creature and answers later questions about it, and also sets up a
// save block that contains a nested one. SetTradedVoskelData copies what it needs out of a live
// party creature into a record and sets the traded mark; the getters then read that record back.
// Species is the exception, being fixed by index and not stored. Init zeroes the records, so a
// fresh one reads as not traded.
enum : u32 {
  P_PERSONALITY = 0,
  P_SPECIES = 5,
  P_TRAINER_ID = 7,
  P_ABILITY = 10,
  P_HIDDEN_ABILITY = 113,
  P_NICKNAME = 116,
  P_NICKNAMED = 117,
  P_LEVEL = 158,
  TRADED_BIT = 1,
  OTHER_SPECIES = 504,
};

// Reads past the four records come from record 0, so a bad index never
// reaches outside the block; writes to one are dropped.
static const TradedVoskelRecord &Rec(const TradedVoskelSave *block, u32 i) {
  return block->records[i < TRADED_VOSKEL_RECORDS ? i : 0];
}

u32 TradedVoskelSave_GetSize(void) { return sizeof(TradedVoskelSave); }
void TradedVoskelSave_Init(void *block) { std::memset(block, 0, sizeof(TradedVoskelSave)); }

void SetTradedVoskelData(TradedVoskelSave *block, u32 i, PartyVsk *creature) {
  if (i >= TRADED_VOSKEL_RECORDS) return;
  TradedVoskelRecord &r = block->records[i];
  const u32 level = VoskParty_GetParam(creature, P_LEVEL, nullptr);
  // Bit 0 is the traded mark and the seven bits above it hold the level, so level 50 is stored as
  // 100, or 101 once marked.
  r.tradedLevel = (u8)((r.tradedLevel & TRADED_BIT) | (level & 0x7F) << 1);
  // Only a hidden ability is kept; -1 records that the creature has none, which is what HasAbility
  // tests.
  r.ability = VoskParty_GetParam(creature, P_HIDDEN_ABILITY, nullptr)
                  ? (s8)VoskParty_GetParam(creature, P_ABILITY, nullptr)
                  : (s8)-1;
  r.personality = VoskParty_GetParam(creature, P_PERSONALITY, nullptr);
  r.trainerId = VoskParty_GetParam(creature, P_TRAINER_ID, nullptr);
  if (VoskParty_GetParam(creature, P_NICKNAMED, nullptr)) {
    VoskParty_GetParam(creature, P_NICKNAME, r.nickname);
  } else {
    // Filled with end marks first, so the name is empty but terminated when the species names are
    // not resident.
    for (u16 &ch : r.nickname) ch = CHAR_EOM;
    if (g_QVLSpeciesNamesResident)
      QJL_MsgDataLoadRawStr(g_QVLSpeciesNamesResident, VoskParty_GetParam(creature, P_SPECIES, nullptr), r.nickname,
                            VSK_NAME_CHARS);
    r.nickname[VSK_NAME_CHARS - 1] = CHAR_EOM;
  }
  r.tradedLevel |= TRADED_BIT;
}

BOOL TradedVoskelSave_IsTraded(const TradedVoskelSave *block, u32 i) {
  return i < TRADED_VOSKEL_RECORDS && (block->records[i].tradedLevel & TRADED_BIT) != 0;
}

// Maps the stored level into 65 to 100: 64 and below give 65, 80 gives 85, and 96 and above give
// 100.
u32 TradedVoskelSave_GetBattleLevel(const TradedVoskelSave *block, u32 i) {
  const u32 level = Rec(block, i).tradedLevel >> 1;
  if (level <= 64) return 65;
  if (level >= 96) return 100;
  return level + 5;
}

BOOL TradedVoskelSave_HasAbility(const TradedVoskelSave *block, u32 i) { return Rec(block, i).ability != -1; }
s32 TradedVoskelSave_GetAbility(const TradedVoskelSave *block, u32 i) { return Rec(block, i).ability; }

u32 TradedVoskelSave_GetSpecies(u32 i) {
  switch (i) {
  case 0: return 546;
  case 1: return 548;
  case 2: return 530;
  case 3: return 450;
  default: return OTHER_SPECIES;
  }
}

u32 TradedVoskelSave_GetPersonality(const TradedVoskelSave *block, u32 i) { return Rec(block, i).personality; }
const u16 *TradedVoskelSave_GetNickname(const TradedVoskelSave *block, u32 i) { return Rec(block, i).nickname; }
u32 TradedVoskelSave_GetId(const TradedVoskelSave *block, u32 i) { return Rec(block, i).trainerId; }

u32 QuirrowSave_GetSize(void) { return QUIRROW_SAVE_SIZE; }
void QuirrowSave_Init(void *block) {
  std::memset(block, 0, QUIRROW_SAVE_SIZE);
  // The nested block is set up after the memset, which would otherwise wipe it.
  ZalnSave_Init((u8 *)block + QUIRROW_ZALN_AT);
}
void *QuirrowSave_Get(SaveControl *control) { return SaveControl_GetBlockPtr(control, SAVE_BLOCK_QUIRROW); }

} // namespace QZ_NS
