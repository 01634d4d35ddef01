// Battle regulations and the tournament block. A regulation's parameters
// are stored at fixed places with inclusive upper limits; a set above its
// limit keeps the old value. Entries carry a checksum of their first 350
// bytes that only TournamentEntry_CheckCRC looks at.
#include "m1/regulation.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/save_control.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Reads and writes battle rules, tournament entries and tournament teams as fixed byte layouts.
// Parameter numbers go through lookup functions that give offset, width and limit, and multi-byte
// values are assembled byte by byte with the lowest first. A tournament entry begins with a
// regulation, so the regulation functions work directly on an entry's bytes. Teams are filled slot
// by slot from a party after being cleared.
enum : u32 {
  BLOCK_TOURNAMENT = 47,
  MSG_BATTLE_TYPES = 166,
  BATTLE_TYPE_CHARS = 26,
  ENTRY_FIELD1_AT = 188,
  ENTRY_CARD_AT = 192,
  ENTRY_FIELD2_AT = 338,
  ENTRY_BYTES_AT = 340,  // fields 3-12
  ENTRY_CRC_AT = 350,
  PARAM_SHOOTER = 13,
  PARAM_SHOOTER_BITS = 14,
};

QZ_MACHDATA char regulation_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "regulation_sFileName", regulation_sFileName, "u8")

// A parameter's place: offset, width in bytes (0: none), inclusive upper
// limit (-1: any value).
struct RegField {
  u8 at, width;
  s32 limit;
};
// Numbers 9, 10 and 14 are bit sets and fall to the default here; Bits places them. Width 0 makes
// the getter return 0 and the setter do nothing.
static RegField Field(u32 n) {
  switch (n) {
  case 0: return {0, 1, 6};
  case 1: return {1, 1, 5};
  case 2: return {2, 1, 5};
  case 3: return {3, 1, 5};
  case 4: return {4, 1, 100};
  case 5: return {5, 1, 6};
  case 6: return {6, 2, 600};
  case 7: return {8, 1, 1};
  case 8: return {9, 1, 1};
  case 11: return {168, 2, 650};
  case 12: return {170, 1, -1};
  case 13: return {171, 1, 1};
  case 15: return {179, 1, -1};
  case 16: return {180, 1, -1};
  case 17: return {181, 1, 1};
  case 18: return {182, 1, -1};
  case 19: return {184, 1, 1};
  case 20: return {185, 1, 99};
  case 21: return {186, 1, 5};
  case 22: return {187, 1, -1};
  default: return {0, 0, -1};
  }
}

// A bit set's place and size in bytes, or none.
struct RegBits {
  u8 at, size;
};
static RegBits Bits(u32 n) {
  switch (n) {
  case 9: return {10, 82};
  case 10: return {92, 76};
  case PARAM_SHOOTER_BITS: return {172, REGULATION_SHOOTER_BYTES};
  default: return {0, 0};
  }
}

// Independent of alignment and of the machine's byte order: the bytes 0x58, 0x02 give 0x0258, or
// 600.
static u32 Load(const u8 *p, u32 width) {
  u32 v = 0;
  for (u32 i = 0; i < width; i++) v |= (u32)p[i] << (8 * i);
  return v;
}
static void Store(u8 *p, u32 width, u32 v) {
  for (u32 i = 0; i < width; i++) p[i] = (u8)(v >> (8 * i));
}

Regulation *Regulation_Create(HeapID heap) {
  return (Regulation *)QJL_HeapAllocate(heap, REGULATION_SIZE, TRUE, regulation_sFileName, __LINE__);
}

void Regulation_Copy(const Regulation *src, Regulation *dst) { std::memcpy(dst, src, REGULATION_SIZE); }

s32 Regulation_GetParam(const Regulation *reg, u32 n) {
  const RegField f = Field(n);
  return f.width ? (s32)Load(reg->bytes + f.at, f.width) : 0;
}

void Regulation_SetParam(Regulation *reg, u32 n, s32 value) {
  const RegField f = Field(n);
  if (!f.width || (f.limit >= 0 && value > f.limit)) return;
  // Keeps the low bytes that fit the width: for parameter 12, which has no limit, 300 is stored as
  // 44.
  Store(reg->bytes + f.at, f.width, (u32)value);
}

BOOL Regulation_CheckParamBit(const Regulation *reg, u32 n, u32 bit) {
  const RegBits b = Bits(n);
  // Checks the byte index against the set's size. Set 9 has 82 bytes, so bits 0 to 655 are
  // accepted; a number that is no bit set has size 0 and always gives FALSE.
  if (bit / 8 >= b.size) return FALSE;
  return (reg->bytes[b.at + bit / 8] >> (bit % 8)) & 1;
}

// Writes one byte more than the bit set, so out must hold REGULATION_SHOOTER_BYTES + 1; the last
// byte is parameter 13 reduced to 0 or 1.
void Regulation_GetShooterSettings(const Regulation *reg, u8 *out) {
  const RegBits b = Bits(PARAM_SHOOTER_BITS);
  std::memcpy(out, reg->bytes + b.at, b.size);
  out[b.size] = Regulation_GetParam(reg, PARAM_SHOOTER) ? 1 : 0;
}

void loadBattleTypeTextToStrbuf(const Regulation *reg, QJL_StrBuf *strbuf) {
  // When the archive has no such message file, the string buffer is left as it was.
  if (MSG_BATTLE_TYPES >= QJL_ArcSysGetDataMax(ARC_MESSAGES)) return;
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, MSG_BATTLE_TYPES, (HeapID)HEAPID_TAIL);
  // Parameter 0 is itself the message index. The loaded data is only needed for this copy and is
  // released right after.
  QJL_MsgDataLoadStrbuf(m, (u32)Regulation_GetParam(reg, 0), strbuf);
  QJL_MsgDataFree(m);
}

// The caller owns the returned buffer. It comes back even when no text could be loaded into it.
QJL_StrBuf *makeStrbufLoadBattleTypeText(const Regulation *reg, HeapID heap) {
  QJL_StrBuf *b = QJL_StrBufCreate(BATTLE_TYPE_CHARS, heap);
  loadBattleTypeTextToStrbuf(reg, b);
  return b;
}

// ---------------------------------------------------------------- the tournament block

u32 getSizeofTourneyBlock(void) { return TOURNAMENT_BLOCK_SIZE; }
void clearTournamentBlock(void *block) { std::memset(block, 0, TOURNAMENT_BLOCK_SIZE); }
TournamentBlock *getTournamentBlockAddress(SaveControl *save) {
  return (TournamentBlock *)SaveControl_GetBlockPtr(save, BLOCK_TOURNAMENT);
}

// Points into the block, so writes through it change the save data; an index other than 0 or 1
// gives null.
TournamentEntry *TournamentBlock_GetEntry(TournamentBlock *block, u32 i) { return i < 2 ? &block->entries[i] : nullptr; }
void TournamentBlock_SetEntry(TournamentBlock *block, u32 i, const TournamentEntry *src) {
  if (i < 2) std::memcpy(&block->entries[i], src, TOURNAMENT_ENTRY_SIZE);
}

// No copy is made: the parameters end at byte 187, just before field 1 at 188. Setting one through
// this pointer changes bytes the checksum covers.
Regulation *TournamentEntry_GetRegulation(TournamentEntry *entry) { return (Regulation *)entry; }
u8 *TournamentEntry_GetCardData(TournamentEntry *entry) { return entry->bytes + ENTRY_CARD_AT; }

s32 TournamentEntry_GetField(const TournamentEntry *entry, u32 n) {
  if (n == 1) return (s32)Load(entry->bytes + ENTRY_FIELD1_AT, 4);
  // Sign-extended, unlike the unsigned byte fields: stored 0xFFFF reads as -1.
  if (n == 2) return (s16)Load(entry->bytes + ENTRY_FIELD2_AT, 2);
  // Field 3 is byte 340 and field 12 is byte 349, the last one before the checksum.
  if (n >= 3 && n <= 12) return entry->bytes[ENTRY_BYTES_AT + n - 3];
  return 0;
}

// Leaves the stored checksum alone, so TournamentEntry_CheckCRC compares the changed bytes with
// the old value.
void TournamentEntry_SetField(TournamentEntry *entry, u32 n, s32 value) {
  if (n == 1) Store(entry->bytes + ENTRY_FIELD1_AT, 4, (u32)value);
  else if (n == 2) Store(entry->bytes + ENTRY_FIELD2_AT, 2, (u32)value);
  else if (n >= 3 && n <= 12) entry->bytes[ENTRY_BYTES_AT + n - 3] = (u8)value;
}

u16 CRC16_350bytes(const TournamentEntry *entry) { return getCRC16(entry->bytes, TOURNAMENT_ENTRY_CHECKED); }

BOOL TournamentEntry_CheckCRC(const TournamentEntry *entry) {
  return Load(entry->bytes + ENTRY_CRC_AT, 2) == CRC16_350bytes(entry);
}

TournamentTeam *TournamentBlock_GetTeam(TournamentBlock *block, u32 i) { return i < 2 ? &block->teams[i] : nullptr; }
void TournamentTeam_Clear(TournamentTeam *team) { std::memset(team, 0, TOURNAMENT_TEAM_SIZE); }

u32 TournamentTeam_GetField(const TournamentTeam *team, u32 kind, u32 slot) {
  if (slot >= TOURNAMENT_TEAM_SLOTS) return 0;
  switch (kind) {
  case 0: return team->species[slot];
  case 1: return team->forms[slot];
  case 2: return (team->itemBits >> slot) & 1;
  case 3: return (team->sexBits >> slot) & 1;
  default: return 0;
  }
}

// Kinds 0 and 1 overwrite, but kinds 2 and 3 can only raise a bit, and only for a value of exactly
// 1. Slot 2 raises mask 4. Lowering a bit takes TournamentTeam_Clear.
void TournamentTeam_SetField(TournamentTeam *team, u32 kind, u32 slot, u32 value) {
  if (slot >= TOURNAMENT_TEAM_SLOTS) return;
  switch (kind) {
  case 0: team->species[slot] = (u16)value; break;
  case 1: team->forms[slot] = (u8)value; break;
  case 2: if (value == 1) team->itemBits |= (u8)(1u << slot); break;
  case 3: if (value == 1) team->sexBits |= (u8)(1u << slot); break;
  default: break;
  }
}

s32 TournamentTeam_SetFromParty(TournamentTeam *team, VoskParty *party) {
  // Needed because the bit kinds never lower a bit; bits of an earlier team would otherwise
  // remain.
  TournamentTeam_Clear(team);
  const s32 count = VoskParty_GetVskCount(party);
  for (s32 i = 0; i < count && i < (s32)TOURNAMENT_TEAM_SLOTS; i++) {
    PartyVsk *r = VoskParty_GetVsk(party, i);
    // A skipped member leaves its slot zeroed; later members keep their party positions instead of
    // moving up.
    if (!VoskParty_GetParam(r, 169, nullptr)) continue;
    TournamentTeam_SetField(team, 0, (u32)i, VoskParty_GetParam(r, 5, nullptr));
    TournamentTeam_SetField(team, 1, (u32)i, VoskParty_GetParam(r, 111, nullptr));
    // The comparison turns any nonzero value into 1. Passing 50 itself would not raise the bit.
    TournamentTeam_SetField(team, 2, (u32)i, VoskParty_GetParam(r, 6, nullptr) != 0);
    TournamentTeam_SetField(team, 3, (u32)i, VoskParty_GetParam(r, 110, nullptr) == 1);
  }
  // This is the party's count, including members that were skipped or did not fit.
  return count;
}

} // namespace QZ_NS
