// The world tournament's catalogue: the tournaments' rows and unlock rules,
// the battle styles, the trainer table and the shared name loaders.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/event_work.h"
#include "m2/field_helpers.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/zaln_save.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

// Answers questions about tournaments, styles and trainers from tables, and loads their names
// through one shared message loader. The opening rules work on win counts copied from the save
// into a local array, which lets ZalnTournament_WouldOpen ask the same question before and after
// an imagined win without touching the save. Trainer rows are read from an archive into one heap
// block that the caller keeps and frees. Out-of-range styles, trainer sets and appearances fall
// back to entry 0, while out-of-range trainer rows read as zeros.
enum : u32 {
  TOURNAMENT_TYPES = 2,
  TOURNAMENT_LAST = 15,
  TOURNAMENT_DEFAULT = 4,
  STYLE_NAME_HEAP = 21,
  FLAG_TOURNAMENT_5 = 2400,
  PARAM_TYPE_1 = 174,
  PARAM_TYPE_2 = 175,
  OPEN_AT_WINS = 10,
};

// ROM-filled: each trainer set's first archive, the styles, and the
// downloaded trainers' classes by appearance.
QZ_MACHDATA static u16 sTrainerArcs[ZALN_TRAINER_ARCS] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_tool_sTrainerArcs", sTrainerArcs, "u16")
QZ_MACHDATA static ZalnBattleStyle sBattleStyles[ZALN_STYLES] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_tool_sBattleStyles", sBattleStyles, "u16,u8*2,u32")
QZ_MACHDATA static u8 sDownloadedTrainerClasses[ZALN_DOWNLOADED_CLASSES] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_tool_sDownloadedTrainerClasses", sDownloadedTrainerClasses, "u8")

// ---------------------------------------------------------------- tournaments

u32 ZalnTournament_GetKind(u32 tournament) { return GetQWTTournamentInfo(tournament)->kind; }

BOOL ZalnTournament_IsInCategory(u32 tournament, u32 category) {
  return GetQWTTournamentInfo(tournament)->category == category;
}

u32 ZalnTournament_GetTrainerArc(u32 tournament) {
  // A set past the table reads the first: the row is the ROM's.
  const u32 set = GetQWTTournamentInfo(tournament)->trainerArc;
  return sTrainerArcs[set < ZALN_TRAINER_ARCS ? set : 0];
}

u32 ZalnTournament_GetBattlePoints(u32 tournament, u32 style) {
  return GetQWTTournamentInfo(tournament)->points[ZalnStyle_Clamp(style)];
}

// Tournament 2 keeps a separate record for each type, numbered by the type itself, so type 5 gives
// record 5. Other tournaments ignore the type and use their row's record.
u32 ZalnTournament_GetRecord(u32 tournament, u32 type) {
  if (tournament == TOURNAMENT_TYPES) return type;
  return GetQWTTournamentInfo(tournament)->record;
}

// Turns a record back into a tournament. Records below ZALN_TYPES all give tournament 2, which
// loses the type; the rest are searched from 1 to 15 and the first match wins. A record no row has
// gives tournament 4.
u32 ZalnTournament_FromRecord(u32 record) {
  if (record < ZALN_TYPES) return TOURNAMENT_TYPES;
  for (u32 t = 1; t <= TOURNAMENT_LAST; t++)
    if (GetQWTTournamentInfo(t)->record == record) return t;
  return TOURNAMENT_DEFAULT;
}

// The caller's array must hold ZALN_RECORDS entries; each count is narrowed to 16 bits.
void ZalnTournament_LoadWinCounts(GameData *gd, u16 *counts) {
  const ZalnSave *save = QuirrowSave_GetZalnSave(GameData_GetSaveControl(gd));
  for (u32 r = 0; r < ZALN_RECORDS; r++) counts[r] = (u16)ZalnSave_GetCount(save, r);
}

// Applies the opening rules to counts the caller supplies, so they may differ from the save. The
// array must reach at least index 27.
BOOL ZalnTournament_IsOpenByCounts(GameData *gd, u32 tournament, const u16 *c) {
  // One win in each of the five records 19 to 23 is needed; a single zero fails it.
  const BOOL all5 = c[19] && c[20] && c[21] && c[22] && c[23];
  switch (tournament) {
    // Nine wins keep it closed and the tenth opens it.
    case 1: return c[24] >= OPEN_AT_WINS;
    case 2: case 10: return all5;
    case 3: case 4: case 12: case 14: return c[18] != 0;
    // The one rule that reads an event flag instead of the counts, and the reason gd is needed
    // here.
    case 5: return EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_TOURNAMENT_5) ? TRUE : FALSE;
    case 6: case 7: case 8: case 9: return c[19] != 0;
    // The reverse of tournaments 3, 4, 12 and 14: a first win in record 18 closes this one as it
    // opens those.
    case 11: return c[18] == 0;
    case 13: return all5 && c[25] != 0;
    case 15: return all5 && c[27] != 0;
    default: return FALSE;
  }
}

BOOL ZalnTournament_IsOpen(GameData *gd, u32 tournament) {
  u16 counts[ZALN_RECORDS];
  ZalnTournament_LoadWinCounts(gd, counts);
  return ZalnTournament_IsOpenByCounts(gd, tournament, counts);
}

// Tells whether winning one tournament would open another. With record 24 at 9, a win counted
// there makes it 10, so tournament 1 goes from closed to open and the result is 1. One that is
// already open, or that the win closes, gives 0.
u32 ZalnTournament_WouldOpen(GameData *gd, u32 won, u32 other) {
  u16 counts[ZALN_RECORDS];
  ZalnTournament_LoadWinCounts(gd, counts);
  const BOOL before = ZalnTournament_IsOpenByCounts(gd, other, counts);
  // With type 0 passed, a win in tournament 2 is counted in record 0, which no opening rule reads.
  const u32 record = ZalnTournament_GetRecord(won, 0);
  // Only the local copy counts the win; a row's record past the counters
  // counts nothing.
  if (record < ZALN_RECORDS) counts[record]++;
  const BOOL after = ZalnTournament_IsOpenByCounts(gd, other, counts);
  return !before && after != before ? 1 : 0;
}

// ---------------------------------------------------------------- styles

u32 ZalnStyle_GetIndex(u32 style) { return style < ZALN_STYLES ? style : 0; }
// A style past the table becomes 0, not the last style.
u32 ZalnStyle_Clamp(u32 style) { return style < ZALN_STYLES ? style : 0; }
u32 ZalnStyle_GetVoskelCount(u32 style) { return sBattleStyles[ZalnStyle_Clamp(style)].count; }
u32 ZalnStyle_GetBattleMode(u32 style) { return sBattleStyles[ZalnStyle_Clamp(style)].battleMode; }

// If the message file can't be loaded, out keeps what it held, so callers get no sign of the
// failure.
static void LoadMessage(HeapID heap, u32 file, u32 n, QJL_StrBuf *out) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, QWT_NAME_ARCHIVE, file, heap);
  if (!msg) return;
  QJL_MsgDataLoadStrbuf(msg, n, out);
  QJL_MsgDataFree(msg);
}

void ZalnStyle_LoadName(u32 style, QJL_StrBuf *out) {
  // Names are loaded through a fixed heap, which is why this loader takes no heap from its caller.
  LoadMessage((HeapID)STYLE_NAME_HEAP, ZALN_MSG_TOURNAMENT, sBattleStyles[ZalnStyle_Clamp(style)].name, out);
}

// ---------------------------------------------------------------- the trainer table

ZalnTrainers *ZalnTrainers_Load(HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle((ARCID)ZALN_ARC_TRAINERS, (HeapID)(heap | HEAPID_TAIL));
  const u32 length = QJL_ArcToolGetDataLength(arc, 0);
  // Whole rows only: a tail shorter than a row is never read.
  const u32 count = length / ZALN_TRAINER_ROW;
  // The rows follow the count in a single block. An empty file still gives a table, with count 0
  // and room for one row, so the lookups need no special case.
  ZalnTrainers *t = (ZalnTrainers *)QJL_HeapAlloc(heap, sizeof(u32) + (count ? count : 1) * ZALN_TRAINER_ROW, TRUE);
  t->count = count;
  if (count) QJL_ArcToolReadRange(arc, 0, 0, count * ZALN_TRAINER_ROW, t->rows);
  QJL_ArcToolFree(arc);
  return t;
}

void ZalnTrainers_Free(ZalnTrainers *table) {
  if (table) QJL_HeapFree(table);
}

// Only the low byte of the row counts, so 256 is checked as row 0. Row masks the same way, and the
// two must agree.
BOOL ZalnTrainers_IsValid(ZalnTrainers *table, u32 row) { return table && (row & 0xFF) < table->count; }

// A row past the table reads as zeros.
static const ZalnTrainerRow *Row(ZalnTrainers *table, u32 row) {
  row &= 0xFF;
  return table && row < table->count ? &table->rows[row] : nullptr;
}

// Copies the row out, so the result stays usable after the table is freed.
void ZalnTrainers_Get(ZalnTrainers *table, u32 row, ZalnTrainerRow *out) {
  const ZalnTrainerRow *r = Row(table, row);
  if (r) *out = *r;
  else std::memset(out, 0, sizeof *out);
}

u32 ZalnTrainers_GetObjCode(ZalnTrainers *table, u32 row) {
  const ZalnTrainerRow *r = Row(table, row);
  return r ? r->objCode : 0;
}

u32 ZalnTrainers_GetRank(ZalnTrainers *table, u32 row) {
  const ZalnTrainerRow *r = Row(table, row);
  // The rank is the low three bits of the byte: 0x2B gives 3.
  return r ? r->rankIv & 7 : 0;
}

// ---------------------------------------------------------------- names and types

void ZalnTool_LoadTrainerName(HeapID heap, u32 n, QJL_StrBuf *out) { LoadMessage(heap, ZALN_MSG_TRAINER_NAMES, n, out); }

void ZalnTool_LoadTrainerClassName(HeapID heap, u32 n, QJL_StrBuf *out) {
  LoadMessage(heap, ZALN_MSG_CLASS_NAMES, n, out);
}

u32 ZalnTool_GetDownloadedTrainerClass(u32 appearance) {
  return sDownloadedTrainerClasses[appearance < ZALN_DOWNLOADED_CLASSES ? appearance : 0];
}

// Finds the type most of the party's creatures have and settles ties by a draw from the seed, so
// the same party and seed give the same answer. Creatures of types 3/3 and 3/7 make counts[3] 2
// and counts[7] 1, so only type 3 is listed and returned.
u32 ZalnTool_GetPartyMainType(VoskParty *party, u64 seed) {
  u32 counts[ZALN_TYPES] = {};
  const u32 n = party ? VoskParty_GetVskCount(party) : 0;
  for (u32 i = 0; i < n; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    const u32 a = VoskParty_GetParam(c, PARAM_TYPE_1, nullptr), b = VoskParty_GetParam(c, PARAM_TYPE_2, nullptr);
    if (a < ZALN_TYPES) counts[a]++;
    // A creature with one type reports it in both parameters; the comparison stops it from
    // counting twice.
    if (b != a && b < ZALN_TYPES) counts[b]++;
  }
  u32 best = 0;
  for (u32 count : counts) best = count > best ? count : best;
  u8 listed[ZALN_TYPES];
  u32 length = 0;
  // At least one type always equals the best count, so the list is never empty. For an empty party
  // the best is 0 and every type is listed.
  for (u32 t = 0; t < ZALN_TYPES; t++)
    if (counts[t] == best) listed[length++] = (u8)t;
  MATHRandContext32 rng;
  MATH_InitRand32(&rng, seed);
  return listed[MATH_Rand32(&rng, length)];
}

}  // namespace QZ_NS
