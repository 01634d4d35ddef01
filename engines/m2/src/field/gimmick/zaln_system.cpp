// The world tournament's run record: its settings and seed, the bracket's
// entrants, the regulation and extra rule that apply, the player's
// opponent in each round and the party he entered.
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_helpers.h"
#include "m2/main.h"
#include "m2/random.h"
#include "m2/regulation.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

// Keeps the state of one tournament run. ZalnSystem_Create draws the seed and season and allocates
// the strings and parties; the setters then record tournament, style, type and round, and later
// calls work from those fields. The regulation and extra rule are rebuilt at each call into
// storage inside the record, and the opponent's seat follows from the round and the match results.
// Values from a downloaded tournament are read out of its raw bytes and bounded where they index a
// table. Entrant, regulation and extra rule pointers handed out point into the record, so they end
// with ZalnSystem_Free.
enum : u32 {
  STYLE_UNSET = 4,
  SEASONS = 4,
  ENTRANT_NAME_CHARS = 16,
  ENTRANT_CLASS_CHARS = 22,
  ENTRANT_OBJ_CODE = 231,
  TOURNAMENT_LEVEL_25 = 11,
  TOURNAMENT_LEVEL_25_TOO = 4,
  REGULATION_OF_11 = 37,
  LEVEL_25 = 25,
  BANNED_MOVE = 507,
  REG_PARAM_BYTES = 2,
  REG_SPECIES_BYTES = 10,
  REG_ITEM_BYTES = 92,
  REG_STYLE_BYTE = 186,
  SPECIES_BAN_LEN = 82,
  ITEM_BAN_LEN = 76,
};

// ROM-filled: the regulation of each style, for single and double kinds,
// and who the player meets from each seat.
QZ_MACHDATA static u8 sRegulations[ZALN_STYLES] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_system_sRegulations", sRegulations, "u8")
QZ_MACHDATA static u8 sDoubleRegulations[ZALN_STYLES] = {};
// Read in place of sRegulations when the tournament's kind is 1 or 2.
QZ_ASSET(QZ_GAME_CODE, "zaln_system_sDoubleRegulations", sDoubleRegulations, "u8")
QZ_MACHDATA static u32 sFirstOpponents[ZALN_ENTRANTS] = {};
// Indexed by the player's seat; each value is itself a seat.
QZ_ASSET(QZ_GAME_CODE, "zaln_system_sFirstOpponents", sFirstOpponents, "u32")
QZ_MACHDATA static u32 sSecondMatches[ZALN_ENTRANTS] = {};
// Indexed by the player's seat, but each value is a match number from 0 to 3, whose winner is the
// opponent.
QZ_ASSET(QZ_GAME_CODE, "zaln_system_sSecondMatches", sSecondMatches, "u32")
QZ_MACHDATA static u32 sThirdMatches[ZALN_ENTRANTS] = {};
// Indexed by the player's seat; each value is 0 or 1, standing for match 4 or 5.
QZ_ASSET(QZ_GAME_CODE, "zaln_system_sThirdMatches", sThirdMatches, "u32")

// ---------------------------------------------------------------- entrants

void ZalnEntrant_Init(ZalnEntrant *e, HeapID heap) {
  // The wipe also clears name and className, so an entrant that already owns strings must go
  // through ZalnEntrant_Free first.
  std::memset(e, 0, sizeof *e);
  e->rank = 1;
  e->objCode = ENTRANT_OBJ_CODE;
  e->battleFlags = 1;
  e->name = QJL_StrBufCreate(ENTRANT_NAME_CHARS, heap);
  e->className = QJL_StrBufCreate(ENTRANT_CLASS_CHARS, heap);
}

void ZalnEntrant_Free(ZalnEntrant *e) {
  if (e->name) QJL_StrBufFree(e->name);
  if (e->className) QJL_StrBufFree(e->className);
  // With the pointers cleared, a second call frees nothing.
  e->name = e->className = nullptr;
}

u32 ZalnEntrant_GetKind(ZalnEntrant *e) { return e->kind; }
u32 ZalnEntrant_GetRank(ZalnEntrant *e) { return e->rank; }
u32 ZalnEntrant_GetIv(ZalnEntrant *e) { return e->iv; }
u32 ZalnEntrant_GetDownloadIndex(ZalnEntrant *e) { return e->downloadIndex; }
u32 ZalnEntrant_GetTrainerId(ZalnEntrant *e) { return e->trainerId; }
u32 ZalnEntrant_GetTrainerClass(ZalnEntrant *e) { return e->trainerClass; }
BOOL ZalnEntrant_HasSpecialVoskel(ZalnEntrant *e) { return e->hasSpecial; }
void ZalnEntrant_GetName(ZalnEntrant *e, QJL_StrBuf *out) { QJL_StrBufCopy(out, e->name); }

// ---------------------------------------------------------------- the record

ZalnSystem *ZalnSystem_Create(HeapID heap, u32 clearRoundSlots) {
  ZalnSystem *s = (ZalnSystem *)QJL_HeapAlloc(heap, sizeof(ZalnSystem), TRUE);
  s->heapId = (u16)heap;
  s->clearRoundSlots = clearRoundSlots;
  s->tournament = 0;
  s->style = STYLE_UNSET;
  s->round = 0;
  const u32 high = QJL_RandomMT();
  const u32 low = QJL_RandomMT();
  // The cast comes before the shift because a 32-bit value can't be shifted by 32. With high 1 and
  // low 2 the seed is 0x100000002. Drawing the halves in separate statements fixes which draw
  // lands on top.
  s->seed = (u64)high << 32 | low;
  s->season = (u8)QJL_RandomLC(SEASONS);
  for (ZalnEntrant &e : s->entrants) ZalnEntrant_Init(&e, heap);
  s->playerParty = VoskParty_Create(heap);
  s->opponentParty = VoskParty_Create(heap);
  s->entryParty = VoskParty_Create(heap);
  // No battle box party is made here, and ZalnSystem_Free skips a null one.
  s->battleBoxParty = nullptr;
  s->trainers = ZalnTrainers_Load(heap);
  return s;
}

void ZalnSystem_Free(ZalnSystem *s) {
  if (!s) return;
  ZalnTrainers_Free(s->trainers);
  // The battle box party belongs to the record too once it is set, so it is freed here with the
  // other three.
  for (VoskParty *p : {s->entryParty, s->playerParty, s->opponentParty, s->battleBoxParty})
    if (p) QJL_HeapFree(p);
  // The entrants lie inside the record, so their strings have to go before the record's own block.
  for (ZalnEntrant &e : s->entrants) ZalnEntrant_Free(&e);
  QJL_HeapFree(s);
}

void ZalnSystem_SetTournament(ZalnSystem *s, u32 v) { s->tournament = v; }
u32 ZalnSystem_GetTournament(ZalnSystem *s) { return s->tournament; }
// The style is stored unchecked; readers bound it through ZalnStyle_Clamp.
void ZalnSystem_SetStyle(ZalnSystem *s, u32 v) { s->style = v; }
u32 ZalnSystem_GetStyle(ZalnSystem *s) { return s->style; }
// Only the low byte is kept, so 256 would be stored as 0.
void ZalnSystem_SetType(ZalnSystem *s, u32 v) { s->type = (u8)v; }
u32 ZalnSystem_GetType(ZalnSystem *s) { return s->type; }
void ZalnSystem_SetCategory(ZalnSystem *s, u32 v) { s->category = v; }
u32 ZalnSystem_GetCategory(ZalnSystem *s) { return s->category; }
void ZalnSystem_SetRound(ZalnSystem *s, u32 v) { s->round = v; }
u32 ZalnSystem_GetRound(ZalnSystem *s) { return s->round; }
void ZalnSystem_SetDownloadSlot(ZalnSystem *s, u32 v) { s->downloadSlot = (u8)v; }
u32 ZalnSystem_GetDownloadSlot(ZalnSystem *s) { return s->downloadSlot; }
// The record only borrows this pointer: ZalnSystem_Free leaves it alone, as it does the party
// list.
void ZalnSystem_SetResultVar(ZalnSystem *s, u16 *var) { s->resultVar = var; }
u16 *ZalnSystem_GetResultVar(ZalnSystem *s) { return s->resultVar; }
void ZalnSystem_SetUseBattleBox(ZalnSystem *s, BOOL flag) { s->useBattleBox = flag ? 1 : 0; }
void ZalnSystem_SetPartyList(ZalnSystem *s, ZalnPartyList *list) { s->partyList = list; }
ZalnPartyList *ZalnSystem_GetPartyList(ZalnSystem *s) { return s->partyList; }
void ZalnSystem_SetRentalMode(ZalnSystem *s, u32 mode) { s->rentalMode = mode; }
u64 ZalnSystem_GetSeed(ZalnSystem *s) { return s->seed; }
VoskParty *ZalnSystem_GetPlayerParty(ZalnSystem *s) { return s->playerParty; }
VoskParty *ZalnSystem_GetOpponentParty(ZalnSystem *s) { return s->opponentParty; }

// A seat past the entrants gives entrant 0, so the result is never null.
ZalnEntrant *ZalnSystem_GetEntrant(ZalnSystem *s, u32 seat) { return &s->entrants[seat < ZALN_ENTRANTS ? seat : 0]; }

// Finds the first entrant of the player's kind. With none it gives seat 0, so callers can index
// with the result unchecked.
static u32 PlayerSeat(ZalnSystem *s) {
  for (u32 i = 0; i < ZALN_ENTRANTS; i++)
    if (s->entrants[i].kind == ZALN_KIND_PLAYER) return i;
  return 0;
}

ZalnEntrant *ZalnSystem_GetPlayerEntrant(ZalnSystem *s) { return &s->entrants[PlayerSeat(s)]; }

u32 ZalnSystem_GetEntryCount(ZalnSystem *s) { return ZalnStyle_GetVoskelCount(s->style) & 0xFF; }

void ZalnSystem_LoadTournamentName(ZalnSystem *s, u32 tournament, QJL_StrBuf *out) {
  if (tournament == ZALN_TOURNAMENT_DOWNLOAD) {
    // The download's name is outside data: at most its 37 characters.
    u16 name[ZALN_DOWNLOAD_NAME_CHARS + 1];
    std::memcpy(name, s->download.bytes + ZALN_DOWNLOAD_NAME, ZALN_DOWNLOAD_NAME_CHARS * sizeof(u16));
    // The last place is reserved for the terminator, so a name that uses all its characters still
    // ends.
    name[ZALN_DOWNLOAD_NAME_CHARS] = QJL_StrBufGetTerminator();
    // Takes the smaller of the buffer's capacity and the name with its terminator: a capacity of
    // 16 gives 16, one of 64 gives 38.
    const u32 room = out->capacity < ZALN_DOWNLOAD_NAME_CHARS + 1 ? out->capacity : ZALN_DOWNLOAD_NAME_CHARS + 1;
    QJL_StrBufLoadFixedString(out, name, room);
    return;
  }
  LoadQWTTournamentTypeText((HeapID)s->heapId, tournament, out);
}

u32 ZalnSystem_GetRegulationId(ZalnSystem *s) {
  // This tournament skips both tables, so its regulation is 37 whatever the style.
  if (s->tournament == TOURNAMENT_LEVEL_25) return REGULATION_OF_11;
  const u32 style = ZalnStyle_Clamp(s->style);
  const u32 kind = ZalnTournament_GetKind(s->tournament);
  return kind == 1 || kind == 2 ? sDoubleRegulations[style] : sRegulations[style];
}

// Returns the record's own regulation, which the next call overwrites; a caller that needs the old
// one must copy it.
Regulation *ZalnSystem_GetRegulation(ZalnSystem *s) {
  Regulation *r = &s->regulation;
  if (s->tournament == ZALN_TOURNAMENT_DOWNLOAD) {
    const u8 *d = s->download.bytes;
    // Bytes the download doesn't supply must read as zero rather than keep what an earlier call
    // left.
    std::memset(r, 0, sizeof *r);
    // The three copied ranges adjoin without overlapping: 2 + 8 = 10, 10 + 82 = 92 and 92 + 76 =
    // 168, which leaves the style's byte 186 clear of them.
    std::memcpy(r->bytes + REG_PARAM_BYTES, d + ZALN_DOWNLOAD_REG_PARAMS, 8);
    std::memcpy(r->bytes + REG_SPECIES_BYTES, d + ZALN_DOWNLOAD_BANNED_SPECIES, SPECIES_BAN_LEN);
    std::memcpy(r->bytes + REG_ITEM_BYTES, d + ZALN_DOWNLOAD_BANNED_ITEMS, ITEM_BAN_LEN);
    // The download's style is outside data: a style past the table is 0.
    r->bytes[REG_STYLE_BYTE] = (u8)ZalnStyle_Clamp(d[ZALN_DOWNLOAD_STYLE]);
    return r;
  }
  VoskRegulation_Load(ZalnSystem_GetRegulationId(s), r);
  // The level is set after the load, which would otherwise replace it.
  if (s->tournament == TOURNAMENT_LEVEL_25 || s->tournament == TOURNAMENT_LEVEL_25_TOO)
    Regulation_SetParam(r, REG_LEVEL, LEVEL_25);
  return r;
}

// Resets all three fields on each call, so kinds without a case below end with no type and no
// banned move, whatever the last call left.
ZalnExtraRule *ZalnSystem_GetExtraRule(ZalnSystem *s) {
  ZalnExtraRule *x = &s->extraRule;
  x->type = ZALN_TYPE_NONE;
  x->flag = 0;
  x->bannedMove = 0;
  switch (ZalnTournament_GetKind(s->tournament)) {
    case 1: x->bannedMove = BANNED_MOVE; break;
    case 2:
      x->type = s->type;
      x->bannedMove = BANNED_MOVE;
      break;
    case 4: {
      const u8 *d = s->download.bytes;
      // A required type past the types reads as any type.
      const u8 type = d[ZALN_DOWNLOAD_TYPE];
      x->type = type < ZALN_TYPE_NONE ? type : (u8)ZALN_TYPE_NONE;
      // The move is stored low byte first: bytes 0xFB and 0x01 give 0x01FB, which is 507.
      x->bannedMove = (u16)(d[ZALN_DOWNLOAD_MOVE] | d[ZALN_DOWNLOAD_MOVE + 1] << 8);
      break;
    }
    default: break;
  }
  return x;
}

// Works out who won the earlier matches, then picks the seat the player faces in the current
// round. Match m of the first four is between seats 2m and 2m + 1, so match 1 yields seat 2 if its
// first entrant won and seat 3 otherwise. Matches 4 and 5 choose between those winners in pairs. A
// firstWon other than 1 counts as the second entrant's win, so the results must be filled in
// before rounds 3 and 4 are asked for.
u32 ZalnSystem_GetOpponentSeat(ZalnSystem *s) {
  u32 first[4], second[2];
  for (u32 m = 0; m < 4; m++) first[m] = s->matches[m].firstWon == 1 ? 2 * m : 2 * m + 1;
  for (u32 k = 0; k < 2; k++) second[k] = s->matches[4 + k].firstWon == 1 ? first[2 * k] : first[2 * k + 1];
  const u32 seat = PlayerSeat(s);
  // The tables are the ROM's: an entry past its matches reads match 0.
  switch (s->round) {
    case 1:
    // Rounds 1 and 2 share the first opponent, and no match result is used.
    case 2: {
      const u32 o = sFirstOpponents[seat];
      return o < ZALN_ENTRANTS ? o : 0;
    }
    case 3: {
      const u32 m = sSecondMatches[seat];
      return first[m < 4 ? m : 0];
    }
    case 4: {
      const u32 m = sThirdMatches[seat];
      return second[m < 2 ? m : 0];
    }
    default: return 0;
  }
}

// Builds the picked party in temporary storage, then copies it over both the player's party and
// the entry party. Picks count from one: pick 3 takes slot 2, and an empty pick takes slot 0.
void ZalnSystem_SetPickedParty(ZalnSystem *s, GameData *gd) {
  const HeapID temp = (HeapID)(s->heapId | HEAPID_TAIL);
  VoskParty *party = VoskParty_Create(temp);
  PartyVsk *c = (PartyVsk *)QJL_HeapAlloc(temp, VoskParty_GetVskRawSize(), TRUE);
  VoskParty *source = ZalnMakeMatch_GetParty(s, gd);
  u32 n = ZalnSystem_GetEntryCount(s);
  // For kind 4 the size comes from the number of nonzero picks, not from the style.
  if (ZalnTournament_GetKind(s->tournament) == 4) {
    n = 0;
    for (u8 p : s->picks) n += p != 0;
  }
  // The loop indexes picks with i, so the count must not exceed that array.
  if (n > ZALN_PICKS) n = ZALN_PICKS;
  // With no source party every slot is out of range, and both parties receive an empty one.
  const u32 have = source ? VoskParty_GetVskCount(source) : 0;
  for (u32 i = 0; i < n; i++) {
    const u32 slot = s->picks[i] ? s->picks[i] - 1u : 0u;
    // A pick past the source party names no creature.
    if (slot >= have) continue;
    copyPartyVsk(VoskParty_GetVsk(source, slot), c);
    VoskParty_AddVsk(party, c);
  }
  // The source is the first argument and the destination the second.
  VoskParty_Copy(party, s->playerParty);
  VoskParty_Copy(party, s->entryParty);
  QJL_HeapFree(c);
  QJL_HeapFree(party);
}

u32 GetQWTSeason(void *tournament) { return tournament ? ((ZalnSystem *)tournament)->season : 0; }

}  // namespace QZ_NS
