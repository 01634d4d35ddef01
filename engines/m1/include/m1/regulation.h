// Battle regulations (188-byte rule sets read by numbered parameters with
// upper limits) and the tournament block (save block 47): two tournament
// entries, each a regulation with card data and a checksum, and two teams.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// Keeps battle rules and tournament data as fixed-size byte records that are read and written
// through numbered fields. The save block holds two entries, each with a regulation, card data and
// a checksum, and two teams filled from a party. Callers get pointers into these records, so a
// change made through one alters the record itself.
struct QJL_StrBuf;
struct SaveControl;
struct VoskParty;

enum : u32 {
  REGULATION_SIZE = 188,
  REGULATION_SHOOTER_BYTES = 7,
  TOURNAMENT_ENTRY_SIZE = 352,
  // The first 350 of an entry's 352 bytes are checked, which leaves 2 bytes for the 16-bit
  // checksum. The regulation and card data take 188 + 146 = 334 of them.
  TOURNAMENT_ENTRY_CHECKED = 350,
  TOURNAMENT_CARD_SIZE = 146,
  TOURNAMENT_TEAM_SIZE = 30,
  TOURNAMENT_BLOCK_SIZE = 764,
  TOURNAMENT_TEAM_SLOTS = 6,
};

struct Regulation {
  u8 bytes[REGULATION_SIZE];
};
struct TournamentEntry {
  u8 bytes[TOURNAMENT_ENTRY_SIZE];
};
struct TournamentTeam {
  u16 species[TOURNAMENT_TEAM_SLOTS];
  u8 forms[TOURNAMENT_TEAM_SLOTS];
  // One byte has room for a bit for each of the six slots, with two bits to spare.
  u8 itemBits;
  u8 sexBits;
  u8 unused[10];
};
static_assert(sizeof(TournamentTeam) == TOURNAMENT_TEAM_SIZE, "a tournament team");
struct TournamentBlock {
  TournamentEntry entries[2];
  TournamentTeam teams[2];
};
// Two entries of 352 bytes and two teams of 30 make 704 + 60 = 764.
static_assert(sizeof(TournamentBlock) == TOURNAMENT_BLOCK_SIZE, "the tournament block");

u32 getSizeofTourneyBlock(void);
void clearTournamentBlock(void *block);
TournamentBlock *getTournamentBlockAddress(SaveControl *save);

Regulation *Regulation_Create(HeapID heap);
void Regulation_Copy(const Regulation *src, Regulation *dst);
s32 Regulation_GetParam(const Regulation *reg, u32 n);
void Regulation_SetParam(Regulation *reg, u32 n, s32 value);
BOOL Regulation_CheckParamBit(const Regulation *reg, u32 n, u32 bit);
void Regulation_GetShooterSettings(const Regulation *reg, u8 *out);
void loadBattleTypeTextToStrbuf(const Regulation *reg, QJL_StrBuf *strbuf);
QJL_StrBuf *makeStrbufLoadBattleTypeText(const Regulation *reg, HeapID heap);

TournamentEntry *TournamentBlock_GetEntry(TournamentBlock *block, u32 i);
void TournamentBlock_SetEntry(TournamentBlock *block, u32 i, const TournamentEntry *src);
Regulation *TournamentEntry_GetRegulation(TournamentEntry *entry);
u8 *TournamentEntry_GetCardData(TournamentEntry *entry);
s32 TournamentEntry_GetField(const TournamentEntry *entry, u32 n);
void TournamentEntry_SetField(TournamentEntry *entry, u32 n, s32 value);
u16 CRC16_350bytes(const TournamentEntry *entry);
BOOL TournamentEntry_CheckCRC(const TournamentEntry *entry);

TournamentTeam *TournamentBlock_GetTeam(TournamentBlock *block, u32 i);
void TournamentTeam_Clear(TournamentTeam *team);
u32 TournamentTeam_GetField(const TournamentTeam *team, u32 kind, u32 slot);
void TournamentTeam_SetField(TournamentTeam *team, u32 kind, u32 slot, u32 value);
s32 TournamentTeam_SetFromParty(TournamentTeam *team, VoskParty *party);

} // namespace QZ_NS
