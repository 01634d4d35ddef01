// The world tournament's draw: seven opponents picked from the trainer
// table by the tournament's rule, made into entrants and placed in the
// bracket around the player; and the entrance desk's services over the
// same records (points, downloads, the party entered and its screens).
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/battle_box.h"
#include "m2/btl_inst.h"
#include "m2/event_bsubway.h"
#include "m2/extra_blocks.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vosk_list.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vstatus.h"
#include "m2/zaln_save.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

// Draws a bracket in three passes: a list of row numbers, then full entrant records, then the same
// records reordered into bracket positions. The picking pass marks rows of the trainer table in
// temporary status arrays, and the two later passes write straight into the entrants of
// ZalnSystem. Picking and placing each start a new generator from the system's seed, so equal
// input repeats them, except in tournament 3, whose shuffle uses a shared generator. A download
// must be loaded before the draw, because its slot list and trainer records are read from the
// system's copy. The remaining functions work on the same system: they choose the party entered,
// fill the parameters of its screens and take the player's choice back.
enum : u32 {
  OPPONENTS = 7,
  PICK_PLAYER = 255,
  PICK_SLOT_FIRST = 241,
  DOWNLOAD_SLOTS = 4,
  DOWNLOAD_SLOT_LIST = 4596,
  DOWNLOAD_TRAINERS = 628,
  DOWNLOAD_TRAINER_BYTES = 992,
  DOWNLOADED_NAME = 312,
  DOWNLOADED_NAME_CHARS = 14,
  DOWNLOADED_CLASS_NAME = 344,
  DOWNLOADED_CLASS_CHARS = 22,
  DOWNLOADED_CLASS = 980,
  DOWNLOADED_BEHAVIOUR = 988,
  RESERVED_FIRST = 68,
  RESERVED_SECOND = 78,
  RESERVED_SHUFFLE = 10,
  TRACKED_TRAINERS = 64,
  RIVAL_ID = 55,
  PLAYER_RANK_COUNTER = 17,
  PLAYER_OBJ_MALE = 231,
  PLAYER_OBJ_FEMALE = 240,
  DOWNLOAD_BLOCK_BASE = 16,
  DOWNLOAD_HEAP = 4,
  FIRST_DOWNLOAD = 1,
  LAST_DOWNLOAD = 3,
  MAX_ROWS = 256,
  LIST_MODE_TOURNAMENT = 22,
  NO_ROW = 0xFFFF,
};

// ROM-filled: for each bracket position of the player, the first of the
// positions the three highest-ranked opponents are drawn into.
QZ_MACHDATA static u8 sFirstPlace[ZALN_ENTRANTS] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_make_match_sFirstPlace", sFirstPlace, "u8")
QZ_MACHDATA static u8 sSecondPlace[ZALN_ENTRANTS] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_make_match_sSecondPlace", sSecondPlace, "u8")
QZ_MACHDATA static u8 sThirdPlace[ZALN_ENTRANTS] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_make_match_sThirdPlace", sThirdPlace, "u8")

struct ZalnSlot {
  u8 kind;
  u8 rank;
  u16 value;
};

// Input of one draw. The rows and slots pointers are borrowed from the system: the draw reads
// through them and never frees them, so both must outlive it.
struct ZalnDrawParams {
  u16 heapId;
  u32 tournament;
  u8 type;
  u16 rowCount;
  const ZalnTrainerRow *rows;
  u64 seed;
  const u8 *slots;  // the download's slot list, or none
};

// Scratch data of one draw, with one state byte and one fresh byte per table row. A row starts as
// 0 or 1 in state, goes from 1 to 2 when picked, and from 1 to 0 when its rank is finished.
struct ZalnDrawWork {
  ZalnDrawParams params;
  MATHRandContext32 rng;
  u8 *state;  // 0 not available, 1 candidate, 2 picked
  u8 *fresh;  // 0 a candidate not beaten yet
};

// One pair per entrant, decoded by ZalnMakeMatch_SetEntrants. A second byte of 255 is the player
// and 241 to 244 name a download slot; with another second byte the first byte is a table row. In
// the download case a first byte of 0 takes the download's own trainer record, and any other value
// is a table row plus one, so 1 means row 0.
struct ZalnPickList {
  u8 pairs[ZALN_ENTRANTS][2];
};

// ---------------------------------------------------------------- entrant writers

struct EntrantValues {
  // The writers below fill these by position, so inserting or moving a field shifts the meaning of
  // every value after it in their initializers.
  u32 kind, trainerId, sex, rank, iv, slot, special, type, objCode, trainerClass, behaviour;
};

// Packs the plain values into the entrant's narrow fields. A value too large is cut, not refused:
// a behaviour of 0x13 is stored as 3. The two names are not touched here, so a writer has to load
// them separately.
static void ZalnEntrant_Set(ZalnEntrant *e, const EntrantValues &v) {
  e->kind = v.kind & 7;
  e->trainerId = (u8)v.trainerId;
  e->sex = v.sex & 1;
  e->rank = v.rank & 7;
  e->iv = v.iv & 0x3F;
  e->downloadIndex = v.slot & 3;
  e->hasSpecial = v.special ? 1 : 0;
  e->type = (u8)v.type;
  e->objCode = (u16)v.objCode;
  e->trainerClass = v.trainerClass & 0xFFF;
  e->battleFlags = v.behaviour & 0xF;
}

// The row packs two values in one number, the rank in the low three bits and the iv above them:
// 251 is rank 3 with iv 31.
static u8 RowRank(const ZalnTrainerRow &r) { return r.rankIv & 7; }
static u8 RowIv(const ZalnTrainerRow &r) { return r.rankIv >> 3; }

// A fixed-length name of outside data: at most `chars` characters, ended.
static void LoadFixedName(QJL_StrBuf *out, const u8 *bytes, u32 chars) {
  // The local array holds the longest name in use, 22 characters, plus the end mark, so chars must
  // not be greater than that. The end mark is added because a name that fills its field may carry
  // none of its own.
  u16 name[DOWNLOADED_CLASS_CHARS + 1];
  std::memcpy(name, bytes, chars * sizeof(u16));
  name[chars] = CHAR_EOM;
  // The length handed over includes the end mark and is held to the destination's capacity: 14
  // characters ask for 15 units, or fewer if the buffer is smaller.
  const u32 room = out->capacity < chars + 1 ? out->capacity : chars + 1;
  QJL_StrBufLoadFixedString(out, name, room);
}

// The player's rank is 4 once save counter 17 is above zero and 3 before that. The type comes from
// the party and the seed, so playerParty must be filled before the draw. The class number is
// simply 0 or 1 by gender.
static void ZalnEntrant_SetPlayer(ZalnSystem *s, ZalnEntrant *e, GameData *gd) {
  PlayerInfo *info = GetGameDataPlayerInfo(gd);
  const ZalnSave *save = QuirrowSave_GetZalnSave(GameData_GetSaveControl(gd));
  const u32 female = getTrainerGender(info) == 1;
  ZalnEntrant_Set(e, {ZALN_KIND_PLAYER, 0, female, ZalnSave_GetCount(save, PLAYER_RANK_COUNTER) ? 4u : 3u, 0, 0, 0,
                      ZalnTool_GetPartyMainType(s->playerParty, s->seed),
                      female ? (u32)PLAYER_OBJ_FEMALE : (u32)PLAYER_OBJ_MALE, female, 1});
  LoadFixedName(e->name, (const u8 *)GetPlayerName(info), PLAYER_NAME_CHARS);
}

// Builds the entrant from the download's record alone, with no table row behind it. This is the
// writer that also loads the class name, so its caller must not load one afterwards.
static void ZalnEntrant_SetDownloaded(ZalnEntrant *e, const u8 *record, u32 slot, u32 rank) {
  const u32 trainerClass = ZalnTool_GetDownloadedTrainerClass(record[DOWNLOADED_CLASS]);
  // The behaviour is two bytes, low byte first, joined by hand so that the record needs no
  // alignment. ZalnEntrant_Set then keeps only the lowest four bits.
  const u32 behaviour = record[DOWNLOADED_BEHAVIOUR] | record[DOWNLOADED_BEHAVIOUR + 1] << 8;
  ZalnEntrant_Set(e, {1, 0, TrainerClass_GetSex(trainerClass), rank, 0, slot, 0, ZALN_TYPE_NONE,
                      BtlInst_GetTrainerClassObjCode(trainerClass), trainerClass, behaviour});
  LoadFixedName(e->name, record + DOWNLOADED_NAME, DOWNLOADED_NAME_CHARS);
  LoadFixedName(e->className, record + DOWNLOADED_CLASS_NAME, DOWNLOADED_CLASS_CHARS);
}

// A table trainer standing in a download slot: kind 2 and the slot number tell it from an ordinary
// table entrant, and the row's special mark is dropped.
static void ZalnEntrant_SetTableForDownloaded(ZalnEntrant *e, ZalnSystem *s, u32 id, u32 slot) {
  ZalnTrainerRow r;
  ZalnTrainers_Get(s->trainers, id, &r);
  ZalnEntrant_Set(e, {2, id, r.sex, RowRank(r), RowIv(r), slot, 0, r.type, r.objCode, r.trainerClass, 15});
  ZalnTool_LoadTrainerName((HeapID)s->heapId, id, e->name);
}

// An ordinary table entrant has kind 0 and keeps the row's special mark. Its behaviour is fixed at
// 15, all four stored bits set.
static void ZalnEntrant_SetFromTable(ZalnSystem *s, HeapID heap, ZalnEntrant *e, u32 id) {
  ZalnTrainerRow r;
  ZalnTrainers_Get(s->trainers, id, &r);
  ZalnEntrant_Set(e, {0, id, r.sex, RowRank(r), RowIv(r), 0, r.special, r.type, r.objCode, r.trainerClass, 15});
  ZalnTool_LoadTrainerName(heap, id, e->name);
}

// ---------------------------------------------------------------- candidates

static ZalnDrawWork *ZalnMakeMatch_Create(const ZalnDrawParams &p) {
  const HeapID tail = (HeapID)(p.heapId | HEAPID_TAIL);
  ZalnDrawWork *w = (ZalnDrawWork *)QJL_HeapAlloc(tail, sizeof(ZalnDrawWork), TRUE);
  w->params = p;
  MATH_InitRand32(&w->rng, p.seed);
  // At least one byte is requested, so that an empty trainer table still gives two real blocks for
  // ZalnMakeMatch_Free to release.
  const u32 n = p.rowCount ? p.rowCount : 1;
  w->state = (u8 *)QJL_HeapAlloc(tail, n, TRUE);
  w->fresh = (u8 *)QJL_HeapAlloc(tail, n, TRUE);
  return w;
}

static void ZalnMakeMatch_Free(ZalnDrawWork *w) {
  QJL_HeapFree(w->fresh);
  QJL_HeapFree(w->state);
  QJL_HeapFree(w);
}

// Decides whether a row may enter this tournament. Tournaments 1 and 5 to 9 compare the row's own
// number, the type tournament accepts the chosen type or no type, and most others test one bit of
// members. A row with members 0x0A has bits 1 and 3 set and so may enter tournaments 4 and 12. An
// unknown tournament accepts no row.
static BOOL ZalnMakeMatch_IsEligible(const ZalnDrawParams &p, const ZalnTrainerRow &r) {
  switch (p.tournament) {
    case 1: case 5: case 6: case 7: case 8: case 9: return r.tournament == p.tournament;
    case 2: return r.typeOfTypeTournament == p.type || r.typeOfTypeTournament == ZALN_TYPE_NONE;
    case 3: return TRUE;
    case 4: return (r.members >> 1) & 1;
    case 10: return (r.members >> 2) & 1;
    case 11: return r.members & 1;
    case 12: return (r.members >> 3) & 1;
    case 13: return (r.members >> 5) & 1;
    case 14: return (r.members >> 4) & 1;
    case 15: return (r.members >> 6) & 1;
    default: return FALSE;
  }
}

// Mind the sense of fresh: 0 marks the preferred rows. It is given only to eligible rows among the
// first 64 whose trainer is not yet beaten, so later rows always count as 1 and get no preference.
static void ZalnMakeMatch_InitStatus(ZalnDrawWork *w, const ZalnSave *save) {
  for (u32 i = 0; i < w->params.rowCount; i++) {
    w->state[i] = 0;
    w->fresh[i] = 1;
    if (!ZalnMakeMatch_IsEligible(w->params, w->params.rows[i])) continue;
    w->state[i] = 1;
    if (i < TRACKED_TRAINERS && !ZalnSave_IsTrainerBeaten(save, i)) w->fresh[i] = 0;
  }
}

// Two values act as wildcards: rank 0 accepts every rank and fresh 2 accepts both states. Rank 3
// with fresh 0 therefore means unbeaten trainers of rank 3.
static BOOL Matches(const ZalnDrawWork *w, u32 i, u32 rank, u32 fresh) {
  return (rank == 0 || RowRank(w->params.rows[i]) == rank) && (fresh == 2 || w->fresh[i] == fresh);
}

static u32 ZalnMakeMatch_CountCandidates(const ZalnDrawWork *w, u32 state, u32 rank, u32 fresh) {
  u32 n = 0;
  for (u32 i = 0; i < w->params.rowCount; i++) n += w->state[i] == state && Matches(w, i, rank, fresh);
  return n;
}

// Here n counts from 1, so callers add one to a random number that starts at 0. If fewer than n
// rows match, the answer is NO_ROW.
static u32 ZalnMakeMatch_FindCandidate(const ZalnDrawWork *w, u32 rank, u32 fresh, u32 n) {
  for (u32 i = 0; i < w->params.rowCount; i++)
    if (w->state[i] == 1 && Matches(w, i, rank, fresh) && --n == 0) return i;
  return NO_ROW;
}

// Picks up to count rows of one rank, unbeaten trainers first, and marks them as picked. With five
// candidates, one of them unbeaten, and a count of 2, the first pick is the unbeaten one and the
// second is drawn from the remaining four. Random numbers are used only where there is a real
// choice, so the number of candidates also affects later draws from the same generator.
static u32 ZalnMakeMatch_PickRank(ZalnDrawWork *w, u32 rank, u32 count) {
  count &= 0xFF;
  u32 available = ZalnMakeMatch_CountCandidates(w, 1, rank, 2);
  u32 unbeaten = ZalnMakeMatch_CountCandidates(w, 1, rank, 0);
  while (count > 0) {
    // No draw for a rank without candidates: the shortfall goes back.
    if (available == 0) return count;
    u32 row;
    if (available == 1) row = ZalnMakeMatch_FindCandidate(w, rank, 2, 1);
    else if (unbeaten == 0) row = ZalnMakeMatch_FindCandidate(w, rank, 2, MATH_Rand32(&w->rng, available) + 1);
    else if (unbeaten == 1) row = ZalnMakeMatch_FindCandidate(w, rank, 0, 1);
    else row = ZalnMakeMatch_FindCandidate(w, rank, 0, MATH_Rand32(&w->rng, unbeaten) + 1);
    if (row == NO_ROW) return count;
    // The row has to be marked before unbeaten is counted again below, or the trainer just picked
    // would still be in the count and could be drawn twice.
    w->state[row] = 2;
    available--;
    unbeaten = ZalnMakeMatch_CountCandidates(w, 1, rank, 0);
    count--;
  }
  // A rank is drawn from once per bracket.
  for (u32 i = 0; i < w->params.rowCount; i++)
    if (w->state[i] == 1 && Matches(w, i, rank, 2)) w->state[i] = 0;
  return 0;
}

// Turns the marked rows into pairs, in table order and not in the order they were drawn. The
// player always takes pair 0. Pairs without a pick keep what the caller put there, which is zero
// from ZalnMakeMatch_Make.
static void ZalnMakeMatch_GetPicks(const ZalnDrawWork *w, ZalnPickList *list) {
  list->pairs[0][0] = 0;
  list->pairs[0][1] = PICK_PLAYER;
  u32 pair = 1;
  // Picks past the seventh never enter the bracket.
  for (u32 i = 0; i < w->params.rowCount && pair <= OPPONENTS; i++)
    if (w->state[i] == 2) {
      list->pairs[pair][0] = (u8)i;
      list->pairs[pair][1] = 0;
      pair++;
    }
}

// ---------------------------------------------------------------- pick rules

struct RankCount {
  u32 rank, count;
};

// The picks are collected once, after all ranks are done, because collecting rewrites the list
// from pair 1. The order of the ranks matters too: they share one generator, so swapping two
// entries changes the result for the same seed.
static void PickRanks(ZalnDrawWork *w, ZalnPickList *list, std::initializer_list<RankCount> ranks) {
  for (const RankCount &r : ranks) ZalnMakeMatch_PickRank(w, r.rank, r.count);
  ZalnMakeMatch_GetPicks(w, list);
}

// No chance is involved here: the first seven rows of tournament 1 enter as they stand in the
// table, whether beaten or not. The seed decides only their places later.
static void ZalnMakeMatch_PickTournament1(ZalnDrawWork *w, ZalnPickList *list) {
  list->pairs[0][0] = 0;
  list->pairs[0][1] = PICK_PLAYER;
  u32 pair = 1;
  for (u32 i = 0; i < w->params.rowCount && pair <= OPPONENTS; i++)
    if (w->params.rows[i].tournament == 1) {
      list->pairs[pair][0] = (u8)i;
      list->pairs[pair][1] = 0;
      pair++;
    }
}

// Takes every candidate of ranks 3 and 2, then fills up with rank 1: with two of rank 3 and one of
// rank 2, four of rank 1 follow.
static void ZalnMakeMatch_PickTypeExpert(ZalnDrawWork *w, ZalnPickList *list) {
  const u32 a = ZalnMakeMatch_CountCandidates(w, 1, 3, 2);
  ZalnMakeMatch_PickRank(w, 3, a);
  const u32 b = ZalnMakeMatch_CountCandidates(w, 1, 2, 2);
  ZalnMakeMatch_PickRank(w, 2, b);
  // Over seven specialists the count wraps as a byte: every rank-1
  // candidate is taken, and only the first seven picks enter.
  ZalnMakeMatch_PickRank(w, 1, (OPPONENTS - a - b) & 0xFF);
  ZalnMakeMatch_GetPicks(w, list);
}

// Fills the seven opponents from the download's slot list, four bytes per slot: the first byte
// chooses the case and the third is its value. Slots that name no trainer get a reserve row from
// 68 to 77 or 78 to 87. Without a list all slots read as zero and take the first group.
static void ZalnMakeMatch_PickDownloaded(ZalnDrawWork *w, ZalnPickList *list) {
  u8 order[RESERVED_SHUFFLE];
  for (u32 i = 0; i < RESERVED_SHUFFLE; i++) order[i] = (u8)i;
  for (u32 n = RESERVED_SHUFFLE; n >= 1; n--) {
    // This is not the generator seeded for the draw, so the reserve rows are not repeated by using
    // the same seed.
    const u32 j = QJL_RandomLCAlt(n);
    const u8 t = order[n - 1];
    order[n - 1] = order[j];
    order[j] = t;
  }
  std::memset(list, 0, sizeof *list);
  list->pairs[0][1] = PICK_PLAYER;
  static const u8 kNoSlots[OPPONENTS * 4] = {};
  const u8 *slots = w->params.slots ? w->params.slots : kNoSlots;
  u32 k = 0;
  for (u32 i = 1; i <= OPPONENTS; i++) {
    const u8 *slot = slots + 4 * (i - 1);
    const u8 value = slot[2];
    switch (slot[0]) {
      case 1:
        // Both reserve groups take offsets from one shuffled order through the same k, so no
        // offset is used twice. If the order starts 7, 2, a case 1 slot gets row 85 and a default
        // slot after it gets row 70. Seven slots at most stay within the ten offsets.
        list->pairs[i][0] = (u8)(RESERVED_SECOND + order[k++]);
        break;
      case 2:
        list->pairs[i][0] = value;
        list->pairs[i][1] = (u8)(PICK_SLOT_FIRST + i - 1);
        break;
      case 3: list->pairs[i][0] = value; break;
      default:
        list->pairs[i][0] = (u8)(RESERVED_FIRST + order[k++]);
        break;
    }
  }
}

// The rank quotas in each list add up to seven, the number of opponents; a changed quota has to
// keep that sum. The status arrays live only for this call, and the pick list is all that remains.
static void ZalnMakeMatch_PickBracket(const ZalnDrawParams &p, const ZalnSave *save, ZalnPickList *list) {
  ZalnDrawWork *w = ZalnMakeMatch_Create(p);
  ZalnMakeMatch_InitStatus(w, save);
  switch (p.tournament) {
    case 1: ZalnMakeMatch_PickTournament1(w, list); break;
    case 2: ZalnMakeMatch_PickTypeExpert(w, list); break;
    case 3: ZalnMakeMatch_PickDownloaded(w, list); break;
    case 5: case 6: case 7: case 8: case 9: case 10: case 13: case 15: PickRanks(w, list, {{3, 7}}); break;
    case 11: PickRanks(w, list, {{5, 1}, {4, 1}, {3, 1}, {1, 4}}); break;
    case 12: case 14: PickRanks(w, list, {{3, 2}, {2, 2}, {1, 3}}); break;
    default: PickRanks(w, list, {{3, 2}, {2, 1}, {1, 4}}); break;
  }
  ZalnMakeMatch_Free(w);
}

// ---------------------------------------------------------------- entrants and placement

static void ZalnMakeMatch_SetEntrants(ZalnSystem *s, GameData *gd, const ZalnPickList *list) {
  const HeapID heap = (HeapID)s->heapId;
  for (u32 j = 0; j < ZALN_ENTRANTS; j++) {
    ZalnEntrant *e = &s->entrants[j];
    const u32 first = list->pairs[j][0], second = list->pairs[j][1];
    if (second >= PICK_SLOT_FIRST && second < PICK_SLOT_FIRST + DOWNLOAD_SLOTS) {
      const u32 slot = second - PICK_SLOT_FIRST;
      // Trainer records lie one after another, 992 bytes each, starting at byte 628: slot 2 begins
      // at 628 + 1984 = 2612.
      const u8 *record = s->download.bytes + DOWNLOAD_TRAINERS + DOWNLOAD_TRAINER_BYTES * slot;
      if (first == 0) {
        ZalnEntrant_SetDownloaded(e, record, slot, 3);
      } else {
        ZalnEntrant_SetTableForDownloaded(e, s, first - 1, slot);
        ZalnTool_LoadTrainerClassName(heap, first - 1, e->className);
      }
    } else if (second == PICK_PLAYER) {
      ZalnEntrant_SetPlayer(s, e, gd);
      ZalnTool_LoadTrainerClassName(heap, 0, e->className);
    } else {
      ZalnEntrant_SetFromTable(s, heap, e, first);
      // This one trainer takes its name from the save, replacing the table name loaded just
      // before. If the save block is not found, the table name stays.
      if (first == RIVAL_ID) {
        MiscBlock *misc = (MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd));
        if (misc) LoadFixedName(e->name, (const u8 *)getPtrToRivalName(misc), VSK_TRAINER_CHARS);
      }
      ZalnTool_LoadTrainerClassName(heap, first, e->className);
    }
  }
  if (s->tournament == ZALN_TOURNAMENT_DOWNLOAD) {
    const u8 *slots = s->download.bytes + DOWNLOAD_SLOT_LIST;
    // The slot list's second byte replaces the rank from the table or the writer. Ranks decide the
    // placement, so this must be done before ZalnMakeMatch_PlaceEntrants sorts by them.
    for (u32 j = 1; j < ZALN_ENTRANTS; j++)
      if (s->entrants[j].kind != ZALN_KIND_PLAYER) s->entrants[j].rank = slots[4 * (j - 1) + 1] & 7;
  }
  if (s->tournament >= 12 && s->tournament <= 15)
    for (ZalnEntrant &e : s->entrants) e.type = ZALN_TYPE_NONE;
}

// Shuffles from the end down, swapping each position with a random one at or before it. The last
// round, with n at 1, can only swap an entry with itself but still uses a random number; dropping
// it would change every later result for the same seed.
static void ZalnMakeMatch_ShuffleEntrants(ZalnEntrant **list, u32 count, MATHRandContext32 *rng) {
  for (u32 n = count; n >= 1; n--) {
    const u32 j = MATH_Rand32(rng, n);
    ZalnEntrant *t = list[n - 1];
    list[n - 1] = list[j];
    list[j] = t;
  }
}

static void ZalnMakeMatch_SwapEntrants(ZalnEntrant **a, ZalnEntrant **b) {
  ZalnEntrant *t = *a;
  *a = *b;
  *b = t;
}

// The placement tables are the ROM's: a position past the bracket or one
// already taken gives the opponent the first free position instead.
static void Place(ZalnEntrant **bracket, u32 position, ZalnEntrant *e, const char *table) {
  position &= 0xFF;
  if (position < ZALN_ENTRANTS && !bracket[position]) {
    bracket[position] = e;
    return;
  }
  std::fprintf(stderr, "qzport: tournament draw: %s names position %u, which is not free\n", table,
               (unsigned)position);
  // At most three entrants are placed when this is reached, the player and two opponents, so a
  // free position is always found.
  for (u32 i = 0; i < ZALN_ENTRANTS; i++)
    if (!bracket[i]) {
      bracket[i] = e;
      return;
    }
}

// The shuffle decides the player's position, and the three highest-ranked opponents are placed
// relative to it. The other four fill the gaps at random. Every random call belongs to one fixed
// sequence, so adding or moving one changes the brackets that a seed gives.
static void ZalnMakeMatch_PlaceEntrants(ZalnEntrant *entrants, u64 seed, HeapID heap) {
  MATHRandContext32 rng;
  MATH_InitRand32(&rng, seed);
  ZalnEntrant *list[ZALN_ENTRANTS];
  for (u32 i = 0; i < ZALN_ENTRANTS; i++) list[i] = &entrants[i];
  ZalnMakeMatch_ShuffleEntrants(list, ZALN_ENTRANTS, &rng);
  u32 p = 0;
  while (p < ZALN_ENTRANTS - 1 && list[p]->kind != ZALN_KIND_PLAYER) p++;
  ZalnEntrant *bracket[ZALN_ENTRANTS] = {};
  bracket[p] = list[p];
  ZalnEntrant *opponents[OPPONENTS];
  for (u32 i = 0, o = 0; i < ZALN_ENTRANTS; i++)
    if (i != p) opponents[o++] = list[i];
  // Sorts by falling rank, so the first three entries are the strongest. Only a strictly lower
  // rank is swapped, and the earlier shuffle varies who leads among equals.
  for (u32 a = 0; a < OPPONENTS - 1; a++)
    for (u32 b = a + 1; b < OPPONENTS; b++)
      if (opponents[a]->rank < opponents[b]->rank) ZalnMakeMatch_SwapEntrants(&opponents[a], &opponents[b]);
  // The table gives the start of a range of four positions: an entry of 4 would allow 4 to 7. The
  // second table covers two positions and the third names exactly one.
  Place(bracket, sFirstPlace[p] + MATH_Rand32(&rng, 4), opponents[0], "the first placement table");
  Place(bracket, sSecondPlace[p] + MATH_Rand32(&rng, 2), opponents[1], "the second placement table");
  Place(bracket, sThirdPlace[p], opponents[2], "the third placement table");
  ZalnMakeMatch_ShuffleEntrants(opponents + 3, 4, &rng);
  u32 next = 3;
  for (u32 i = 0; i < ZALN_ENTRANTS && next < OPPONENTS; i++)
    if (!bracket[i]) bracket[i] = opponents[next++];
  // The bracket holds pointers into the very array being rewritten, so the records are first
  // gathered in a separate block. Copying them directly would overwrite entrants that are still to
  // be read.
  ZalnEntrant *block = (ZalnEntrant *)QJL_HeapAlloc((HeapID)(heap | HEAPID_TAIL), sizeof(ZalnEntrant) * ZALN_ENTRANTS,
                                                    FALSE);
  for (u32 i = 0; i < ZALN_ENTRANTS; i++) block[i] = *bracket[i];
  std::memcpy(entrants, block, sizeof(ZalnEntrant) * ZALN_ENTRANTS);
  QJL_HeapFree(block);
}

// ---------------------------------------------------------------- the draw

void ZalnMakeMatch_Make(ZalnSystem *s, GameData *gd) {
  ZalnPickList list;
  std::memset(&list, 0, sizeof list);
  const u32 count = s->trainers ? s->trainers->count : 0;
  // An entrant holds a one-byte trainer id: later rows cannot be drawn.
  if (count > MAX_ROWS)
    std::fprintf(stderr, "qzport: tournament draw: the trainer table's %u rows are drawn from its first %u\n",
                 (unsigned)count, (unsigned)MAX_ROWS);
  ZalnDrawParams p;
  p.heapId = s->heapId;
  p.tournament = s->tournament;
  p.type = s->type;
  p.rowCount = (u16)(count > MAX_ROWS ? MAX_ROWS : count);
  p.rows = s->trainers ? s->trainers->rows : nullptr;
  p.seed = s->seed;
  p.slots = s->downloadValid ? s->download.bytes + DOWNLOAD_SLOT_LIST : nullptr;
  ZalnMakeMatch_PickBracket(p, QuirrowSave_GetZalnSave(GameData_GetSaveControl(gd)), &list);
  ZalnMakeMatch_SetEntrants(s, gd, &list);
  ZalnMakeMatch_PlaceEntrants(s->entrants, s->seed, (HeapID)s->heapId);
}

// For tournaments 1 and 10 the points are the sum of the three roundRemaining values, kept to one
// byte; the rest depend on the tournament and the battle style.
u32 ZalnMakeMatch_GetBattlePoints(ZalnSystem *s) {
  if (s->tournament == 1 || s->tournament == 10)
    return (u8)(s->roundRemaining[0] + s->roundRemaining[1] + s->roundRemaining[2]);
  return ZalnTournament_GetBattlePoints(s->tournament, s->style);
}

// ---------------------------------------------------------------- downloads

static BOOL ZalnMakeMatch_IsDownloadValid(GameData *gd, u32 n, u8 *copy) {
  SaveControl *save = GameData_GetSaveControl(gd);
  const u32 block = DOWNLOAD_BLOCK_BASE + n;
  const u32 got = SaveControl_OpenExtraBlock(save, block, (HeapID)DOWNLOAD_HEAP);
  const u8 *data = got == 1 ? (const u8 *)getAddressOfExtraSaveBlk(save, block, 0) : nullptr;
  const BOOL valid = data && ZalnDownloadData_IsCRCValid(data);
  if (valid && copy) std::memcpy(copy, data, ZALN_DOWNLOAD_BYTES);
  freeIntermediateSaveExtraBlksAfterLoad(save, block);
  return valid;
}

static void ZalnMakeMatch_ClearDownload(ZalnSystem *s) {
  std::memset(s->download.bytes, 0, sizeof s->download.bytes);
  s->downloadValid = 0;
}

u32 ZalnMakeMatch_CountDownloads(ZalnSystem *, GameData *gd) {
  u32 n = 0;
  for (u32 slot = FIRST_DOWNLOAD; slot <= LAST_DOWNLOAD; slot++) n += ZalnMakeMatch_IsDownloadValid(gd, slot, nullptr);
  return n;
}

// Clearing comes first so that a slot outside 1 to 3 or a bad block leaves no earlier download
// behind. Success also replaces the system's battle style with the download's own, held to the
// valid range, so screens and points that depend on style must be set up after this.
void ZalnMakeMatch_LoadDownload(ZalnSystem *s, GameData *gd) {
  ZalnMakeMatch_ClearDownload(s);
  const u32 slot = s->downloadSlot;
  if (slot < FIRST_DOWNLOAD || slot > LAST_DOWNLOAD) return;
  if (!ZalnMakeMatch_IsDownloadValid(gd, slot, s->download.bytes)) {
    ZalnMakeMatch_ClearDownload(s);
    return;
  }
  s->style = ZalnStyle_Clamp(s->download.bytes[ZALN_DOWNLOAD_STYLE]);
  s->downloadValid = 1;
}

// ---------------------------------------------------------------- the party entered

VoskParty *ZalnMakeMatch_GetParty(ZalnSystem *s, GameData *gd) {
  if (s->tournament == 12 || s->tournament == 13) return s->entryParty;
  if (s->useBattleBox && s->battleBoxParty) return s->battleBoxParty;
  return GameData_GetParty(gd);
}

// Fills only the party pointer. The party is not used until useBattleBox is set as well, and an
// empty box leaves the pointer unchanged.
void ZalnMakeMatch_LoadBattleBoxParty(ZalnSystem *s, GameData *gd) {
  BattleBoxSave *box = getBattleBox(GameData_GetSaveControl(gd));
  if (box && BattleBoxSave_HasVsk(box)) s->battleBoxParty = convertBoxedVoskSetToParty(box, (HeapID)s->heapId);
}

void ZalnMakeMatch_SetupVoskList(ZalnSystem *s, GameData *gd, VoskListParam *list) {
  VoskListParam_Setup(list, gd, LIST_MODE_TOURNAMENT, ZalnMakeMatch_GetParty(s, gd));
  list->regulation = ZalnSystem_GetRegulation(s);
  list->extraRule = ZalnSystem_GetExtraRule(s);
  // The list has its own numbering for battle kinds: styles 1, 2 and 3 become 1, 3 and 4, and any
  // other style becomes 0.
  switch (s->style) {
    case 1: list->battleKind = 1; break;
    case 2: list->battleKind = 3; break;
    case 3: list->battleKind = 4; break;
    default: list->battleKind = 0; break;
  }
}

void ZalnMakeMatch_SetupVStatus(ZalnSystem *s, GameData *gd, VStatusParam *status) {
  std::memset(status, 0, sizeof *status);
  VoskParty *party = ZalnMakeMatch_GetParty(s, gd);
  status->source = party;
  status->gameData = gd;
  status->sourceKind = 1;
  status->mode = 0;
  // A missing party is shown as having no members, which keeps the count from being read through a
  // null pointer.
  status->count = (u8)(party ? VoskParty_GetVskCount(party) : 0);
  status->startPage = 0;
  status->nationalDud = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd)) ? 1 : 0;
}

// Copies the choice and the raw result even when the player backed out, so callers must look at
// the outcome before using the picks. It counts as confirmed only with result 0 and a position
// other than 7 or 8. The script variable is optional.
void ZalnMakeMatch_ReadPick(ZalnSystem *s, VoskListParam *list) {
  static_assert(sizeof s->picks <= sizeof list->entryOrder, "the tournament's picks");
  std::memcpy(s->picks, list->entryOrder, sizeof s->picks);
  s->pickResult[0] = (u16)list->position;
  s->pickResult[1] = (u16)list->result;
  const BOOL confirmed = list->result == 0 && list->position != 7 && list->position != 8;
  if (s->resultVar) *s->resultVar = confirmed ? 1 : 0;
}

}  // namespace QZ_NS
