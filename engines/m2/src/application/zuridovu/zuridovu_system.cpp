// The film studio's run-time system: the chosen movie, cast and slot, the
// take just filmed and what a filmed or watched movie leaves in the save
// (flags, best takes, level points, the last series, fame, medals and play
// records), the save event of a filmed movie and the screens' parameters.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/medal_box.h"
#include "m2/play_time.h"
#include "m2/misc_save.h"
#include "m2/record.h"
#include "m2/regulation.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/voskgra.h"
#include "m2/voskzuv.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vstatus.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

// Carries one studio session from the choice of a cast to the saved film. The list setup puts the
// movie's cast size into the shared ZuridovuSystem, the party list's answer fills the cast
// positions, ZuridovuSystem_CopyCast builds the acting party from them, and
// ZuridovuSystem_SetRecord takes score, cast and ending from the battle setup. The save event then
// runs Zuridovu_KeepMovieResults, which updates the save through the smaller helpers, and writes
// the film block to its slot over as many calls as the save layer needs. Movie, cast and slot must
// be in place before the event is created, since the later steps read them back from that one
// object.
enum : u32 {
  SERIES_COUNT = 13,
  SERIES_MOVIES = 5,
  SERIES_END = 255,
  ENDINGS = 3,
  MOVIE_DATA_ARC = 269,
  MOVIE_CAST_SIZE_AT = 6,
  REGULATION_STUDIO = 5,
  LIST_MODE_STUDIO = 22,
  LIST_POS_BACK = 7,
  LIST_POS_EXIT = 8,
  P_SPECIES = 5,
  P_SEX = 110,
  P_FORM = 111,
  P_FAME = 179,
  FAME_MAX = 255,
  STAR_FAME_LEVEL = 2,
  FLAG_UNLOCKED = 0,
  FLAG_FILMED = 1,
  FLAG_ENDING1 = 2,
  FLAG_ENDING2 = 4,
  FLAG_WATCHED = 5,
  FLAG_ENDING0 = 6,
  MEDAL_ALL_FILMED = 216,
  MEDAL_ALL_ENDING1 = 217,
  MEDAL_ENDING2 = 219,
  MEDAL_ALL_ENDING2 = 220,
  RECORD_BEST_SCORE = 51,
  RECORD_TOTAL_SCORE = 52,
  RECORD_TAKES = 131,
  SAVE_HEAP = 21,
  SAVE_FILM_DONE = 2,
  SAVE_FILM_FAILED = 3,
};

// Six bytes in the layout that the asset string "u8*6" spells out, so the two have to change
// together.
struct ZuridovuSeries {
  u8 movies[SERIES_MOVIES];  // ends at the first 255
  u8 medal;
};

// Values from the ROM image.
QZ_MACHDATA static ZuridovuSeries sSeries[SERIES_COUNT];
// Gives an index into sSeries for a movie number.
QZ_MACHDATA static u8 sMovieSeries[ZURIDOVU_FILMS];
QZ_MACHDATA static u32 sAmounts[ENDINGS];
// Signed, so an ending may lower the cast's fame as well as raise it.
QZ_MACHDATA static s32 sFameChanges[ENDINGS];
QZ_ASSET(QZ_GAME_CODE, "zuridovu_system_sSeries", sSeries, "u8*6")
QZ_ASSET(QZ_GAME_CODE, "zuridovu_system_sMovieSeries", sMovieSeries, "u8")
QZ_ASSET(QZ_GAME_CODE, "zuridovu_system_sAmounts", sAmounts, "u32")
QZ_ASSET(QZ_GAME_CODE, "zuridovu_system_sFameChanges", sFameChanges, "s32")

// ---------------------------------------------------------------- the movie files

// A field past the end of a short file reads 0.
static u32 ReadMovieU16(u32 movie, u32 at) {
  // The length is checked first so that both bytes lie inside the file: a field at 28 needs at
  // least 30 bytes.
  const u32 length = QJL_ArcSysGetDataLength((ARCID)MOVIE_DATA_ARC, movie);
  if (length < at + 2) return 0;
  u8 raw[2] = {};
  QJL_ArcSysReadRange(raw, (ARCID)MOVIE_DATA_ARC, movie, at, 2);
  // Low byte first: 0x34, 0x12 gives 0x1234.
  return (u32)(raw[0] | raw[1] << 8);
}

// Field numbers don't follow the file's order: field 3 sits at offset 4, before field 0 at 8. An
// unknown field gives 0, which a caller can't tell from a stored 0.
u32 Zuridovu_GetMovieField(u32 movie, u32 field) {
  u32 at;
  switch (field) {
    case 0: at = 8; break;
    case 1: at = 24; break;
    case 2: at = 28; break;
    case 3: at = 4; break;
    default: return 0;
  }
  return ReadMovieU16(movie, at);
}

void *Zuridovu_LoadMovie(HeapID heap, u32 movie) {
  // An empty entry gives nullptr instead of a block, so callers have to test the result.
  if (QJL_ArcSysGetDataLength((ARCID)MOVIE_DATA_ARC, movie) == 0) return nullptr;
  return QJL_ArcSysReadHeapNew((ARCID)MOVIE_DATA_ARC, movie, heap);
}

// ---------------------------------------------------------------- the system

ZuridovuSystem *ZuridovuSystem_Create(HeapID heap) {
  auto *sys = (ZuridovuSystem *)QJL_HeapAlloc(heap, sizeof(ZuridovuSystem), TRUE);
  // Kept because ZuridovuSystem_CopyCast later takes its work buffer from the same heap.
  sys->heapId = (u16)heap;
  sys->blk = QJL_HeapAlloc(heap, getSizeOfZuridovuBlock(), TRUE);
  return sys;
}

void ZuridovuSystem_Free(ZuridovuSystem *sys) {
  // The block goes first: its pointer is kept in the system, which is gone after the next line.
  QJL_HeapFree(sys->blk);
  QJL_HeapFree(sys);
}

void ZuridovuSystem_SetMovie(ZuridovuSystem *sys, u16 movie) { sys->movie = movie; }
u16 ZuridovuSystem_GetMovie(ZuridovuSystem *sys) { return sys->movie; }
void ZuridovuSystem_SetSaveSlot(ZuridovuSystem *sys, s16 slot) { sys->saveSlot = slot; }
s16 ZuridovuSystem_GetSaveSlot(ZuridovuSystem *sys) { return sys->saveSlot; }
void ZuridovuSystem_SetUsePlayerCast(ZuridovuSystem *sys, u16 value) { sys->usePlayerCast = value; }
u16 ZuridovuSystem_GetUsePlayerCast(ZuridovuSystem *sys) { return sys->usePlayerCast; }
// ZuridovuSystem_SetCastFromVoskList writes through this pointer later, so the variable must still
// exist then. With nullptr the write is skipped.
void ZuridovuSystem_SetResultVar(ZuridovuSystem *sys, u16 *var) { sys->resultVar = var; }
u16 *ZuridovuSystem_GetResultVar(ZuridovuSystem *sys) { return sys->resultVar; }
void *ZuridovuSystem_GetZuridovuBlk(ZuridovuSystem *sys) { return sys->blk; }
// Reads as many bytes as slotSeries holds, so the caller's array can't be shorter.
void ZuridovuSystem_SetSlotInfo(ZuridovuSystem *sys, const u8 *slots) {
  std::memcpy(sys->slotSeries, slots, sizeof sys->slotSeries);
}

// The cast positions hold six; a movie file asking for more acts six.
u32 ZuridovuSystem_GetCastSize(ZuridovuSystem *sys) {
  // The count comes from the regulation that ZuridovuSystem_SetupVoskList filled in, so that call
  // has to come first.
  const u32 n = sys->regulation.bytes[3];
  return n < ZURIDOVU_CAST_MAX ? n : ZURIDOVU_CAST_MAX;
}

// The list receives pointers to the regulation and the extra rule inside sys, so sys must outlive
// the list's use of them. The movie must already be set.
void ZuridovuSystem_SetupVoskList(ZuridovuSystem *sys, GameData *gd, VoskListParam *list) {
  VoskListParam_Setup(list, gd, LIST_MODE_STUDIO, GameData_GetParty(gd));
  VoskRegulation_Load(REGULATION_STUDIO, &sys->regulation);
  // The movie's own cast size replaces bytes 2 and 3 of the loaded regulation, so the load has to
  // come before this. A cast of four gives 4 and 4; a movie file too short for the field gives 0.
  const u8 cast = (u8)ReadMovieU16(sys->movie, MOVIE_CAST_SIZE_AT);
  sys->regulation.bytes[2] = cast;
  sys->regulation.bytes[3] = cast;
  sys->restriction = RegulationExtraRule{17, 1, 144};
  list->regulation = &sys->regulation;
  list->extraRule = &sys->restriction;
  list->battleKind = 0;
}

void ZuridovuSystem_SetupVStatus(ZuridovuSystem *, GameData *gd, VStatusParam *status) {
  // Fields not set below stay 0.
  std::memset(status, 0, sizeof *status);
  VoskParty *party = GameData_GetParty(gd);
  status->source = party;
  status->gameData = gd;
  status->sourceKind = VSTATUS_SOURCE_PARTY;
  status->count = (u8)VoskParty_GetVskCount(party);
  status->nationalDud = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd)) ? 1 : 0;
}

void ZuridovuSystem_SetCastFromVoskList(ZuridovuSystem *sys, VoskListParam *list) {
  static_assert(sizeof sys->cast <= sizeof list->entryOrder, "the cast positions");
  std::memcpy(sys->cast, list->entryOrder, sizeof sys->cast);
  sys->listReturnMode = (s16)list->position;
  sys->listEndFlag = (s16)list->result;
  // The cast counts as chosen only with result 0 and a position other than 7 or 8. The positions
  // were copied above in either case, so scripts must go by the variable and not by the cast.
  const BOOL chosen = sys->listEndFlag == 0 && sys->listReturnMode != (s16)LIST_POS_BACK &&
                      sys->listReturnMode != (s16)LIST_POS_EXIT;
  if (sys->resultVar) *sys->resultVar = chosen ? 1 : 0;
}

// The player's creature at a cast position; position 0 counts as 1, and a
// position past the party finds none.
static PartyVsk *CastCreature(ZuridovuSystem *sys, VoskParty *party, u32 i) {
  // Positions count from 1: position 3 reads party index 2, and both 0 and 1 read index 0.
  const u32 pos = sys->cast[i] ? sys->cast[i] - 1u : 0u;
  return pos < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, pos) : nullptr;
}

// A position that finds no creature is skipped and leaves no gap: positions 2, 9 and 1 in a party
// of three give a cast of two, so an index in the result need not match the cast position.
void ZuridovuSystem_CopyCast(ZuridovuSystem *sys, GameData *gd, VoskParty *party) {
  VoskParty *own = GameData_GetParty(gd);
  VoskParty_InitCore(party, ZURIDOVU_CAST_MAX);
  // Not cleared on allocation, because the copy below overwrites the whole buffer before it is
  // used.
  auto *buffer = (PartyVsk *)QJL_HeapAlloc((HeapID)((u32)sys->heapId | (u32)HEAPID_TAIL), sizeof(PartyVsk), FALSE);
  const u32 n = ZuridovuSystem_GetCastSize(sys);
  for (u32 i = 0; i < n; i++) {
    PartyVsk *c = CastCreature(sys, own, i);
    if (!c) continue;
    // This acts on the player's own creature before the copy is made, so the party member is
    // recovered as well as its copy.
    VoskParty_Recover(c);
    std::memcpy(buffer, c, sizeof *buffer);
    VoskParty_AddVsk(party, buffer);
  }
  QJL_HeapFree(buffer);
}

// Builds the take in a zeroed local and assigns it whole, so a smaller cast leaves no bytes of an
// earlier, larger one. Without a party the score and ending are still kept, with the cast bytes at
// 0.
void ZuridovuSystem_SetRecord(ZuridovuSystem *sys, BtlSetup *setup, u32) {
  ZuridovuRecord r{};
  r.score = setup->studioScore;
  if (VoskParty *party = BtlSetup_GetParty(setup, 0)) {
    const u32 n = VoskParty_GetVskCount(party);
    for (u32 i = 0; i < n && i < ZURIDOVU_CAST_MAX; i++) {
      PartyVsk *c = VoskParty_GetVsk(party, i);
      const u16 packed = VoskIcon_PackSpecies(VoskParty_GetParam(c, P_SPECIES, nullptr),
                                              VoskParty_GetParam(c, P_FORM, nullptr),
                                              VoskParty_GetParam(c, P_SEX, nullptr));
      // Two bytes a member, low byte first: 0x0123 for member 1 puts 0x23 in data[2] and 0x01 in
      // data[3].
      r.data[2 * i] = (u8)packed;
      r.data[2 * i + 1] = (u8)(packed >> 8);
      // One bit a member: if members 0 and 2 reach the level, tail[0] becomes 1 | 4 = 5.
      if (QVL_GetVoskstarFameLevel(VoskParty_GetParam(c, P_FAME, nullptr)) >= STAR_FAME_LEVEL)
        r.tail[0] = (u8)(r.tail[0] | 1u << i);
    }
  }
  sys->take = r;
  sys->ending = setup->studioResult;
}

// ---------------------------------------------------------------- results

void ZuridovuSystem_SetResultFlag(ZuridovuSystem *, GameData *gd, u32 movie, u32 ending) {
  ZuridovuSave *save = ZuridovuSave_Get(gd);
  switch (ending) {
    case 0: ZuridovuSave_SetFlag(save, FLAG_ENDING0, movie); break;
    case 1: ZuridovuSave_SetFlag(save, FLAG_ENDING1, movie); break;
    case 2: ZuridovuSave_SetFlag(save, FLAG_ENDING2, movie); break;
    default: break;
  }
}

void ZuridovuSystem_AddGradePoints(GameData *gd, ZuridovuSystem *, u32 ending, s32 slot) {
  ZuridovuSave *save = ZuridovuSave_Get(gd);
  // Points are paid only while the slot isn't marked watched. The mark isn't set here, so a caller
  // that wants one payment per film has to set it afterwards, not before.
  if (ending >= ENDINGS || slot < 0 || ZuridovuSave_IsSlotWatched(save, (u32)slot)) return;
  ZuridovuSave_AddLevelPoints(save, sAmounts[ending]);
}

// The completion test reads no more than the entry's five movie bytes.
BOOL Zuridovu_IsSeriesComplete(const ZuridovuSave *save, u32 series) {
  if (series >= SERIES_COUNT) return FALSE;
  for (u32 i = 0; i < SERIES_MOVIES; i++) {
    const u32 movie = sSeries[series].movies[i];
    // An entry of 3, 7, 255 needs only movies 3 and 7; one with five movies needs no end mark, as
    // the loop stops by itself.
    if (movie == SERIES_END) break;
    if (!ZuridovuSave_CheckFlag(save, FLAG_FILMED, movie)) return FALSE;
  }
  return TRUE;
}

static BOOL AllCarry(const ZuridovuSave *save, u32 list) {
  return ZuridovuSave_CountFlags(save, list) == ZURIDOVU_FILMS;
}

// Works everything out again from the flags on each call, so it must run after the flags it should
// count have been set.
void Zuridovu_CheckMedals(GameData *gd) {
  ZuridovuSave *save = ZuridovuSave_Get(gd);
  MedalBox *box = SaveControl_GetMedalBox(GameData_GetSaveControl(gd));
  for (u32 s = 0; s < SERIES_COUNT; s++)
    if (Zuridovu_IsSeriesComplete(save, s)) MedalBox_GiveMedal(box, sSeries[s].medal);
  if (AllCarry(save, FLAG_FILMED)) {
    MedalBox_GiveMedal(box, MEDAL_ALL_FILMED);
    // Discovery has an easier condition than the award: filming everything reveals this medal, but
    // giving it takes ending 2 on every film.
    MedalBox_DiscoverMedal(box, MEDAL_ALL_ENDING2);
  }
  if (AllCarry(save, FLAG_ENDING1)) MedalBox_GiveMedal(box, MEDAL_ALL_ENDING1);
  if (ZuridovuSave_GetLevelOfPoints((s32)ZuridovuSave_GetLevelPoints(save)) >= 2)
    MedalBox_DiscoverMedal(box, MEDAL_ALL_ENDING1);
  if (ZuridovuSave_CountFlags(save, FLAG_ENDING2) > 0) MedalBox_GiveMedal(box, MEDAL_ENDING2);
  if (AllCarry(save, FLAG_ENDING2)) MedalBox_GiveMedal(box, MEDAL_ALL_ENDING2);
}

void ZuridovuSystem_PushLastSeries(GameData *gd, ZuridovuSystem *sys, s32 slot) {
  if (sys->movie >= ZURIDOVU_FILMS) return;
  // The slot number itself serves as the count: slot 3 passes 3, while -1 or a slot past the last
  // passes ZURIDOVU_SLOTS.
  const u32 count = slot >= 0 && slot < (s32)ZURIDOVU_SLOTS ? (u32)slot : ZURIDOVU_SLOTS;
  // Series are stored counting from 1, so series 0 goes in as 1. The movie check above keeps the
  // table index in range.
  ZuridovuSave_PushLastSeries(ZuridovuSave_Get(gd), count, sMovieSeries[sys->movie] + 1u, sys->slotSeries);
}

void ZuridovuSystem_KeepBestRecord(GameData *gd, ZuridovuSystem *sys) {
  ZuridovuSave_UpdateRecord(ZuridovuSave_Get(gd), sys->movie, &sys->take);
}

void ZuridovuSystem_RecordScore(GameData *gd, ZuridovuSystem *sys) {
  // Keeps a negative score from the casts below, where -1 would become 4294967295 and stand as the
  // best score.
  if (sys->take.score <= 0) return;
  auto *records = (RecordBlock *)GameData_GetRecords(gd);
  RecordSetIfHigher(records, RECORD_BEST_SCORE, (u32)sys->take.score);
  RecordAdd(records, RECORD_TOTAL_SCORE, (u32)sys->take.score);
}

// Finds the creatures in the player's own party by cast position, so the party must not be
// reordered between choosing the cast and this call.
void ZuridovuSystem_UpdateCastFame(GameData *gd, ZuridovuSystem *sys) {
  if (!sys->usePlayerCast || sys->ending >= ENDINGS) return;
  VoskParty *own = GameData_GetParty(gd);
  const u32 n = ZuridovuSystem_GetCastSize(sys);
  for (u32 i = 0; i < n; i++) {
    PartyVsk *c = CastCreature(sys, own, i);
    if (!c) continue;
    // Summed as signed and then held to 0..255: 3 with a change of -5 gives 0 instead of wrapping,
    // and 250 with +10 gives 255.
    s32 fame = (s32)VoskParty_GetParam(c, P_FAME, nullptr) + sFameChanges[sys->ending];
    if (fame < 0) fame = 0;
    if (fame > (s32)FAME_MAX) fame = FAME_MAX;
    const u32 value = (u32)fame;
    VoskParty_SetParam(c, P_FAME, &value);
  }
}

// The filmed flag is set before the medal check so that this movie counts towards its series. The
// ending flag isn't set here, so the check sees only endings already recorded through
// ZuridovuSystem_SetResultFlag. Clearing the watched mark lets the new film in the slot pay level
// points again.
void Zuridovu_KeepMovieResults(ZuridovuSystem *sys, GameData *gd, ZuridovuSave *save, s32 slot) {
  ZuridovuSave_SetFlag(save, FLAG_FILMED, sys->movie);
  if (slot >= 0) ZuridovuSave_SetSlotWatched(save, (u32)slot, 0);
  ZuridovuSystem_PushLastSeries(gd, sys, slot);
  Zuridovu_CheckMedals(gd);
  ZuridovuSystem_KeepBestRecord(gd, sys);
  ZuridovuSystem_RecordScore(gd, sys);
  ZuridovuSystem_UpdateCastFame(gd, sys);
  RecordAddOne((RecordBlock *)GameData_GetRecords(gd), RECORD_TAKES);
}

// ---------------------------------------------------------------- the save event

namespace {

// Keeps the event's state between calls.
struct SaveWork {
  GameData *gd;
  ZuridovuSystem *sys;
  s16 slot;
  u16 step;
  s16 *result;
};

// Sequence 0 stores the results and fills the save buffer, 1 calls the save layer until it reports
// an end, and 2 finishes the event. The results of sequence 0 stay in the game data even if
// writing the film then fails.
BOOL RunZuridovuSave(GameEvent *, int *seq, void *work) {
  auto *w = (SaveWork *)work;
  switch (*seq) {
    case 0:
      Zuridovu_KeepMovieResults(w->sys, w->gd, ZuridovuSave_Get(w->gd), w->slot);
      // The save layer writes its own film buffer: the take goes there whole.
      std::memset(getZuridovuBlock(), 0, ZURIDOVU_BUFFER_SIZE);
      // The block must not be larger than ZURIDOVU_BUFFER_SIZE; if it is smaller, the rest of the
      // buffer stays 0.
      std::memcpy(getZuridovuBlock(), w->sys->blk, getSizeOfZuridovuBlock());
      w->step = 0;
      *seq = 1;
      [[fallthrough]];
    case 1: {
      // A slot outside the eight would land on another slot's film.
      if (w->slot < 0 || w->slot >= (s16)ZURIDOVU_SLOTS) {
        if (w->result) *w->result = 0;
        *seq = 2;
        return FALSE;
      }
      // The save layer wants a u32 to advance while the work holds a u16, so the step is copied
      // out and back.
      u32 step = w->step;
      const u32 r = Zuridovu_SaveDownloadedMovie(w->gd, (HeapID)SAVE_HEAP, (u32)w->slot, &step);
      w->step = (u16)step;
      // Anything but done or failed means the write is still under way, and the same sequence runs
      // again on the next call.
      if (r != SAVE_FILM_DONE && r != SAVE_FILM_FAILED) return FALSE;
      if (w->result) *w->result = r == SAVE_FILM_DONE ? 1 : 0;
      *seq = 2;
      return FALSE;
    }
    default:
      return TRUE;
  }
}

}  // namespace

// The system object must exist by now, as its slot is read at once; a later
// ZuridovuSystem_SetSaveSlot doesn't affect this event. A non-null result must stay valid until
// the event ends, when it holds 1 for a written film and 0 otherwise.
GameEvent *EventZuridovuSave_Create(GameSystem *system, s16 *result) {
  GameEvent *event = GameEvent_Create(system, nullptr, RunZuridovuSave, sizeof(SaveWork));
  auto *w = (SaveWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(system);
  w->gd = gd;
  w->sys = (ZuridovuSystem *)*GameData_GetZuridovuSystemPtr(gd);
  w->slot = ZuridovuSystem_GetSaveSlot(w->sys);
  w->step = 0;
  w->result = result;
  return event;
}

// ---------------------------------------------------------------- the screens' parameters

ZuridovuBookParam *ZuridovuSetup_CreateBookParam(HeapID heap, GameSystem *system, u16 *result) {
  GameData *gd = GSYS_GetGameData(system);
  auto *p = (ZuridovuBookParam *)QJL_HeapAlloc(heap, sizeof(ZuridovuBookParam), TRUE);
  p->player = GetGameDataPlayerInfo(gd);
  // Points at the save inside the game data, which is why freeing the parameters releases only the
  // block itself.
  p->save = ZuridovuSave_Get(gd);
  p->result = result;
  return p;
}

void ZuridovuSetup_FreeBookParam(ZuridovuBookParam *param) { QJL_HeapFree(param); }

ZuridovuMenuParam *ZuridovuSetup_CreateMenuParam(HeapID heap, GameSystem *system, u32 mode, u16 *result) {
  GameData *gd = GSYS_GetGameData(system);
  auto *p = (ZuridovuMenuParam *)QJL_HeapAlloc(heap, sizeof(ZuridovuMenuParam), TRUE);
  p->player = GetGameDataPlayerInfo(gd);
  p->saveControl = GameData_GetSaveControl(gd);
  p->result = result;
  p->save = ZuridovuSave_Get(gd);
  // Only the low 16 bits count: 0x10002 becomes 2.
  p->mode = mode & 0xFFFF;
  return p;
}

void ZuridovuSetup_FreeMenuParam(ZuridovuMenuParam *param) { QJL_HeapFree(param); }

ZuridovuRecordMonitorParam *ZuridovuSetup_CreateRecordMonitorParam(HeapID heap, GameSystem *system) {
  GameData *gd = GSYS_GetGameData(system);
  auto *p = (ZuridovuRecordMonitorParam *)QJL_HeapAlloc(heap, sizeof(ZuridovuRecordMonitorParam), TRUE);
  p->player = GetGameDataPlayerInfo(gd);
  p->save = ZuridovuSave_Get(gd);
  return p;
}

void ZuridovuSetup_FreeRecordMonitorParam(ZuridovuRecordMonitorParam *param) { QJL_HeapFree(param); }

}  // namespace QZ_NS
