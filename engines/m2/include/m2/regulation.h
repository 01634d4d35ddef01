// Battle regulations: the 188-byte rule record with its numbered
// parameters, the checks of creatures, parties and teams against it, and
// the tournament block with its two entries and registered line-ups.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"

namespace QZ_NS {

// Holds a battle's rules as a packed byte record read and written by parameter number, and tests
// creatures, parties and picked teams against it. Checks describe what is wrong as a set of
// problem bits or as a single result code. The tournament block stores two entries, each closed by
// a checksum, along with one registered team for each entry.
struct SaveControl;
struct VoskParty;
struct PartyVsk;
struct QJL_StrBuf;
struct QJL_MsgData;
struct QJL_WordSet;

enum : u32 {
  REGULATION_SIZE = 188,
  REGULATION_PARAMS = 23,
  REG_RULE_SET = 0,
  REG_MIN_COUNT = 2,
  REG_LINEUP = 3,
  REG_LEVEL = 4,
  REG_LEVEL_RULE = 5,
  REG_LEVEL_SUM = 6,
  REG_SAME_SPECIES = 7,
  REG_SAME_ITEM = 8,
  REG_BANNED_SPECIES = 9,
  REG_BANNED_ITEMS = 10,
  REG_REQUIRED_SPECIES = 11,
  REG_REQUIRED_FORM = 12,
  REG_SHOOTER = 13,
  REG_SHOOTER_ITEMS = 14,
  REG_NICKNAMES = 17,
  REGULATION_ARC = 106,
  TOURNAMENT_ENTRY_SIZE = 352,
  TOURNAMENT_ENTRY_CRC_AT = 350,
  TOURNAMENT_TEAM_SIZE = 30,
  TOURNAMENT_ENTRIES = 2,
  SAVE_BLOCK_TOURNAMENT = 47,
  REG_PRINT_LINES = 6,
};

// Problem bits of a creature or a team.
enum : u32 {
  // Each problem has its own bit, so several can be reported together: a repeated species and a
  // repeated item give 0x8 | 0x10 = 0x18.
  REGP_COUNT = 0x1,
  REGP_LEVEL = 0x2,
  REGP_SPECIES = 0x4,
  REGP_SAME_SPECIES = 0x8,
  REGP_SAME_ITEM = 0x10,
  REGP_EGG = 0x20,
  REGP_ITEM = 0x40,
  REGP_REQUIRED = 0x80,
  REGP_LEVEL_SUM = 0x100,
  REGP_MOVE = 0x200,
  REGP_TYPE = 0x400,
};

// Result codes of party and team checks.
enum : u32 {
  // These are plain numbers, not bits, and must be compared whole. Success is zero, so a nonzero
  // result means refusal, the opposite sense to the functions that return BOOL. The value 6 is not
  // assigned.
  REGR_OK = 0,
  REGR_NO_TEAM = 1,
  REGR_SAME_SPECIES = 2,
  REGR_SAME_ITEM = 3,
  REGR_TOO_FEW = 4,
  REGR_CREATURE = 5,
  REGR_REQUIRED = 7,
};

struct Regulation {
  // Plain bytes keep the record at exactly 188 with an alignment of 1, so it can lie at any
  // offset; the parameters are reached through Regulation_GetParam and Regulation_SetParam.
  u8 bytes[REGULATION_SIZE];
};
static_assert(sizeof(Regulation) == REGULATION_SIZE, "the regulation record");

struct TournamentEntry {
  u8 bytes[TOURNAMENT_ENTRY_SIZE];
};
struct TournamentTeam {
  u8 bytes[TOURNAMENT_TEAM_SIZE];
};
struct TournamentBlock {
  TournamentEntry entries[TOURNAMENT_ENTRIES];
  TournamentTeam teams[TOURNAMENT_ENTRIES];
};
// Two entries of 352 bytes and two teams of 30 make 704 + 60 = 764, so the teams start at offset
// 704.
static_assert(sizeof(TournamentBlock) == 764, "the tournament block");

// The extra rule of some facilities: a required type and banned moves.
struct RegulationExtraRule {
  u8 type;
  u8 banListedMoves;
  u16 bannedMove;
};

// The rules written out for the screens: six titles and six texts.
struct RegulationPrintMsg {
  QJL_MsgData *msg;
  QJL_StrBuf *titles[REG_PRINT_LINES];
  QJL_StrBuf *texts[REG_PRINT_LINES];
  u8 mode;
};
// With 8-byte pointers, one message pointer and twelve string pointers take 104 bytes; the mode
// byte and 7 bytes of padding bring it to 112.
static_assert(sizeof(RegulationPrintMsg) == 112, "the printed rules record");

Regulation *Regulation_Create(HeapID heap);
void Regulation_Copy(const Regulation *source, Regulation *destination);
u32 Regulation_GetParam(Regulation *regulation, u32 parameter);
void Regulation_SetParam(Regulation *regulation, u32 parameter, u32 value);
// Tests one index of a parameter, which suits lists with more entries than the single u32 from
// Regulation_GetParam has bits.
BOOL Regulation_CheckParamBit(Regulation *regulation, u32 parameter, u32 index);
void Regulation_GetShooterSettings(Regulation *regulation, u8 *out);
QJL_StrBuf *makeStrbufLoadBattleTypeText(Regulation *regulation, HeapID heap);

Regulation *TournamentEntry_GetRegulation(TournamentEntry *entry);
u32 TournamentEntry_GetField(TournamentEntry *entry, u32 field);
void TournamentEntry_SetField(TournamentEntry *entry, u32 field, u32 value);
void *TournamentEntry_GetCardData(TournamentEntry *entry);
BOOL TournamentEntry_CheckCRC(const TournamentEntry *entry);
// The sum covers the 350 bytes before TOURNAMENT_ENTRY_CRC_AT, so the stored checksum in the last
// two bytes is not part of its own input.
u16 CRC16_350bytes(const TournamentEntry *entry);
TournamentBlock *getTournamentBlockAddress(SaveControl *save);
TournamentEntry *TournamentBlock_GetEntry(TournamentBlock *block, u32 n);
void TournamentBlock_SetEntry(TournamentBlock *block, u32 n, const TournamentEntry *entry);
TournamentTeam *TournamentBlock_GetTeam(TournamentBlock *block, u32 n);
void TournamentTeam_Clear(TournamentTeam *team);
void TournamentTeam_SetFromParty(TournamentTeam *team, VoskParty *party);
u32 TournamentTeam_GetField(const TournamentTeam *team, u32 kind, u32 slot);

Regulation *VoskRegulation_LoadNew(u32 id, HeapID heap);
// Fills a record the caller already has, where VoskRegulation_LoadNew takes a heap and returns a
// new one.
void VoskRegulation_Load(u32 id, Regulation *buffer);
u32 checkVoskel(Regulation *regulation, PartyVsk *creature);
u32 checkVoskelFlags(Regulation *regulation, PartyVsk *creature, u32 *problems);
u32 VoskRegulation_CheckVoskelExtraRule(Regulation *regulation, const RegulationExtraRule *rule, PartyVsk *creature);
u32 VoskRegulation_CheckParty(Regulation *regulation, VoskParty *party, u32 *problems);
u32 VoskRegulation_CheckPartyCanEnter(Regulation *regulation, VoskParty *party);
// Writes the picked team into order, which the caller provides; VoskRegulation_CheckPicked reads
// an order of the same form.
BOOL VoskRegulation_PickTeam(Regulation *regulation, VoskParty *party, u8 *order);
u32 VoskRegulation_CheckPicked(Regulation *regulation, VoskParty *party, const u8 *order);
void VoskRegulation_ApplyLevelToParty(Regulation *regulation, VoskParty *party);
u32 getLevel(Regulation *regulation, u32 level);
u32 VoskRegulation_ApplyNicknamesToParty(Regulation *regulation, VoskParty *party);
BOOL VoskRegulation_PartyHasEgg(Regulation *regulation, VoskParty *party);
BOOL QVL_VskIsLegendNational(u32 species);
RegulationPrintMsg *VoskRegulation_CreatePrintMsg(Regulation *regulation, QJL_WordSet *words, HeapID heap, u32 mode);
// Counterpart of VoskRegulation_CreatePrintMsg, whose record holds the message data and twelve
// strings besides itself.
void VoskRegulation_FreePrintMsg(RegulationPrintMsg *printed);

} // namespace QZ_NS
