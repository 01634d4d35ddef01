// The regulation record's parameters and the tournament block: two
// competition entries guarded by their own checksum, and two line-ups.
#include <cstring>

#include "m2/msgdata.h"
#include "m2/random.h"
#include "m2/regulation.h"
#include "m2/save_blocks.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Reads and writes packed byte blocks through offset tables instead of struct members. Numbered
// regulation parameters go through sParams, bit lists through Regulation_CheckParamBit and
// numbered tournament fields through sEntryFields, with Read and Write moving the bytes. A
// tournament entry starts with a regulation, so the regulation calls work on an entry too, and its
// checksum covers the bytes in front of it. Teams are filled from a party and then read by kind
// and slot.
enum : u32 {
  BATTLE_TYPE_MSG_FILE = 357,
  BATTLE_TYPE_CHARS = 26,
  SHOOTER_BYTES = 7,
  ENTRY_CARD_AT = 192,
};

// Where each numbered parameter lives, its width, and the largest value a
// set accepts (NO_LIMIT: any; BITS: bit access only).
enum : u16 { NO_LIMIT = 0xFFFF, BITS = 0xFFFE };
struct ParamField {
  u8 offset;
  u8 width;
  u16 max;
};
// The row number is the parameter number. Width 0 marks a bit list, which the plain get and set
// refuse.
constexpr ParamField sParams[REGULATION_PARAMS] = {
    {0, 1, 6},   {1, 1, 5},   {2, 1, 5},          {3, 1, 5},          {4, 1, 100},        {5, 1, 6},
    {6, 2, 600}, {8, 1, 1},   {9, 1, 1},          {10, 0, BITS},      {92, 0, BITS},      {168, 2, 685},
    {170, 1, NO_LIMIT},       {171, 1, 1},        {172, 0, BITS},     {179, 1, NO_LIMIT}, {180, 1, NO_LIMIT},
    {181, 1, 1}, {182, 1, NO_LIMIT}, {184, 1, 1}, {185, 1, 99},       {186, 1, 5},        {187, 1, NO_LIMIT},
};

u32 Read(const u8 *p, u32 width) {
  u32 v = 0;
  // Fills the low bytes of v on a little-endian machine and leaves the rest 0; width must not
  // exceed 4.
  std::memcpy(&v, p, width);
  return v;
}

void Write(u8 *p, u32 width, u32 v) { std::memcpy(p, &v, width); }

// Tournament entry fields 1-12: offset and width, signed when negative.
struct EntryField {
  u16 offset;
  s8 width;
};
constexpr EntryField sEntryFields[13] = {{0, 0},    {188, 4},  {338, -2}, {340, -1}, {341, -1},
                                           {342, -1}, {343, -1}, {344, -1}, {345, -1}, {346, -1},
                                           {347, -1}, {348, 1},  {349, 1}};

} // namespace

Regulation *Regulation_Create(HeapID heap) { return (Regulation *)QJL_HeapAlloc(heap, REGULATION_SIZE, TRUE); }

void Regulation_Copy(const Regulation *source, Regulation *destination) {
  std::memcpy(destination, source, REGULATION_SIZE);
}

u32 Regulation_GetParam(Regulation *regulation, u32 parameter) {
  if (!regulation || parameter >= REGULATION_PARAMS) return 0;
  const ParamField &f = sParams[parameter];
  if (f.width == 0) return 0;
  return Read(regulation->bytes + f.offset, f.width);
}

void Regulation_SetParam(Regulation *regulation, u32 parameter, u32 value) {
  if (!regulation || parameter >= REGULATION_PARAMS) return;
  const ParamField &f = sParams[parameter];
  // Too large a value is ignored, not capped: parameter 6 takes 600 and keeps its old value on
  // 601. A one-byte NO_LIMIT parameter is cut to its low byte instead, so 300 is stored as 44.
  if (f.width == 0 || (f.max != NO_LIMIT && value > f.max)) return;
  Write(regulation->bytes + f.offset, f.width, value);
}

BOOL Regulation_CheckParamBit(Regulation *regulation, u32 parameter, u32 index) {
  if (!regulation) return FALSE;
  u32 at, size;
  switch (parameter) {
  case REG_BANNED_SPECIES: at = 10, size = 82; break;
  case REG_BANNED_ITEMS: at = 92, size = 76; break;
  case REG_SHOOTER_ITEMS: at = 172, size = SHOOTER_BYTES; break;
  default: return FALSE;
  }
  // The 82 bytes of species hold bits 0 to 655, so index 656 is refused before the read could run
  // into the banned items at 92.
  if (index / 8 >= size) return FALSE;
  // Lowest bit first: index 10 is bit 2 of the list's second byte.
  return (regulation->bytes[at + index / 8] >> (index % 8)) & 1;
}

// Writes eight bytes, so out needs room for them: seven of item bits, then the shooter switch
// reduced to 0 or 1.
void Regulation_GetShooterSettings(Regulation *regulation, u8 *out) {
  if (!regulation) {
    std::memset(out, 0, SHOOTER_BYTES + 1);
    return;
  }
  std::memcpy(out, regulation->bytes + 172, SHOOTER_BYTES);
  const u32 on = Regulation_GetParam(regulation, REG_SHOOTER);
  out[SHOOTER_BYTES] = (u8)(on > 1 ? 1 : on);
}

QJL_StrBuf *makeStrbufLoadBattleTypeText(Regulation *regulation, HeapID heap) {
  QJL_StrBuf *text = QJL_StrBufCreate(BATTLE_TYPE_CHARS, heap);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, BATTLE_TYPE_MSG_FILE, heap);
  // A null regulation reads as rule set 0 and so asks for message 0. The caller owns the returned
  // buffer.
  QJL_MsgDataLoadStrbuf(msg, Regulation_GetParam(regulation, REG_RULE_SET), text);
  QJL_MsgDataFree(msg);
  return text;
}

// ---------------------------------------------------------------- tournament

Regulation *TournamentEntry_GetRegulation(TournamentEntry *entry) { return (Regulation *)entry->bytes; }

u32 TournamentEntry_GetField(TournamentEntry *entry, u32 field) {
  if (field < 1 || field > 12) return 0;
  const EntryField &f = sEntryFields[field];
  const u8 *p = entry->bytes + f.offset;
  switch (f.width) {
  case 4: return Read(p, 4);
  case 1: return *p;
  // The sign is extended to 32 bits: a stored 0xFF comes back as 0xFFFFFFFF, which is -1 once cast
  // to s32.
  case -1: return (u32)(s32)(s8)*p;
  default: return (u32)(s32)(s16)Read(p, 2);
  }
}

void TournamentEntry_SetField(TournamentEntry *entry, u32 field, u32 value) {
  if (field < 1 || field > 12) return;
  const EntryField &f = sEntryFields[field];
  // The sign matters only when reading; here just the low bytes are stored. The entry's checksum
  // isn't updated, so it still describes the earlier bytes.
  Write(entry->bytes + f.offset, (u32)(f.width < 0 ? -f.width : f.width), value);
}

void *TournamentEntry_GetCardData(TournamentEntry *entry) { return entry->bytes + ENTRY_CARD_AT; }

u16 CRC16_350bytes(const TournamentEntry *entry) { return getCRC16(entry->bytes, TOURNAMENT_ENTRY_CRC_AT); }

BOOL TournamentEntry_CheckCRC(const TournamentEntry *entry) {
  return CRC16_350bytes(entry) == (u16)Read(entry->bytes + TOURNAMENT_ENTRY_CRC_AT, 2);
}

void clearTournamentBlock(void *block) { std::memset(block, 0, sizeof(TournamentBlock)); }

TournamentBlock *getTournamentBlockAddress(SaveControl *save) {
  return (TournamentBlock *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_TOURNAMENT);
}

TournamentEntry *TournamentBlock_GetEntry(TournamentBlock *block, u32 n) {
  return n < TOURNAMENT_ENTRIES ? &block->entries[n] : nullptr;
}

void TournamentBlock_SetEntry(TournamentBlock *block, u32 n, const TournamentEntry *entry) {
  if (n < TOURNAMENT_ENTRIES) std::memcpy(&block->entries[n], entry, TOURNAMENT_ENTRY_SIZE);
}

TournamentTeam *TournamentBlock_GetTeam(TournamentBlock *block, u32 n) {
  return n < TOURNAMENT_ENTRIES ? &block->teams[n] : nullptr;
}

void TournamentTeam_Clear(TournamentTeam *team) { std::memset(team, 0, TOURNAMENT_TEAM_SIZE); }

void TournamentTeam_SetFromParty(TournamentTeam *team, VoskParty *party) {
  // Clearing first matters because the masks in bytes 18 and 19 are built by OR and empty slots
  // are skipped.
  TournamentTeam_Clear(team);
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 s = 0; s < n && s < 6; s++) {
    PartyVsk *c = VoskParty_GetVsk(party, s);
    const u32 species = VoskParty_GetParam(c, 5, nullptr);
    if (species == 0) continue;
    // Slot 2 puts its species in bytes 4-5, its param 111 in byte 14 and its flags in bit 2 (0x04)
    // of bytes 18 and 19. A skipped slot stays zero, so the slot numbers keep matching the
    // party's.
    Write(team->bytes + 2 * s, 2, species);
    team->bytes[12 + s] = (u8)VoskParty_GetParam(c, 111, nullptr);
    if (VoskParty_GetParam(c, 6, nullptr) != 0) team->bytes[18] |= (u8)(1u << s);
    if (VoskParty_GetParam(c, 110, nullptr) == 1) team->bytes[19] |= (u8)(1u << s);
  }
}

u32 TournamentTeam_GetField(const TournamentTeam *team, u32 kind, u32 slot) {
  if (slot >= 6) return 0;
  switch (kind) {
  case 0: return Read(team->bytes + 2 * slot, 2);
  case 1: return team->bytes[12 + slot];
  case 2: return (team->bytes[18] >> slot) & 1;
  case 3: return (team->bytes[19] >> slot) & 1;
  default: return 0;
  }
}

} // namespace QZ_NS
