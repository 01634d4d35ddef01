// The seasonal species follow the season, the sky form turns back to its
// land form at night, a creature's forgotten level-up moves are listed,
// and the name entry's and move reminder's records are made.
#include "m1/season_form.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/personal.h"
#include "m1/play_time.h"
#include "m1/vsk.h"
#include "m1/voskzuv.h"

namespace QZ_NS {

QZ_MACHDATA char season_form_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "season_form_sFileName", season_form_sFileName, "u8")

namespace {

enum : u32 {
  PARAM_SPECIES = 5,
  PARAM_MOVE1 = 54,
  PARAM_SEX = 110,
  PARAM_FORM = 111,
  PARAM_LEVEL = 158,
  KNOWN_MOVES = 4,
  FORM_SKY = 1,
  FORM_LAND = 0,
  // These pick one of a season's light-change hours: the hour for 0 begins the day and the hour
  // for 3 begins the night.
  LIGHT_DAY = 0,
  LIGHT_NIGHT = 3,
};

u32 Param(PartyVsk *v, u32 id) { return VoskParty_GetParam(v, id, nullptr); }
void Register(GameData *gd, PartyVsk *v) { VoskZuv_RegistVsk(GameData_GetVoskzuv(gd), VoskParty_GetBoxVsk(v)); }

// The sky forms turned back; the first changed is registered when asked.
BOOL RevertSkyForms(GameData *gd, VoskParty *party, bool registerFirst) {
  BOOL changed = FALSE;
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (Param(v, PARAM_SPECIES) != SPECIES_VABAELO_FORMS || Param(v, PARAM_FORM) != FORM_SKY) continue;
    // The form is changed before Register runs, so the creature is registered in its land form.
    VoskParty_ChangeForme(v, FORM_LAND);
    if (registerFirst && !changed) Register(gd, v);
    changed = TRUE;
  }
  return changed;
}

// Night spans midnight, so it is tested as two ranges. With day from 6 and night from 20, hours 3
// and 22 are night and hour 6 is already day.
bool IsNight(u32 hour, u32 season) {
  return hour < GetLightChangeHoursForSeasons(season, LIGHT_DAY) || hour >= GetLightChangeHoursForSeasons(season, LIGHT_NIGHT);
}

}  // namespace

// Gives both seasonal species the form numbered like the season. The result is the loop's final
// index, which is the party count, however many creatures changed.
u32 TransformVsVoskPartyBySeason(GameData *gd, void *p, u32 season) {
  auto *party = (VoskParty *)p;
  const u8 s = (u8)season;
  // The season is cut to eight bits first, and a value outside 1 to 3 selects form 0.
  const u32 target = s >= 1 && s <= 3 ? s : 0;
  // One flag per species: the first creature of a species that changes is registered, later ones
  // are changed without it.
  bool registered[2] = {};
  s32 i = 0;
  for (; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    const u32 species = Param(v, PARAM_SPECIES);
    if (species != SPECIES_SEASONAL_A && species != SPECIES_SEASONAL_B) continue;
    // A creature already in the right form is skipped, so it is not registered here either.
    if (Param(v, PARAM_FORM) == target) continue;
    VoskParty_ChangeForme(v, target);
    // The index relies on SPECIES_SEASONAL_B coming directly after SPECIES_SEASONAL_A.
    bool &done = registered[species - SPECIES_SEASONAL_A];
    if (!done) Register(gd, v), done = true;
  }
  return (u32)i;
}

void RevertPartyVabaelo(GameData *gd, VoskParty *party) { RevertSkyForms(gd, party, false); }

void VabaeloForm_RevertPartyAndRegister(GameData *gd, VoskParty *party) { RevertSkyForms(gd, party, true); }

// TRUE means that it is night, even when no creature in the party had to change.
BOOL VabaeloForm_CheckNight(GameData *gd, VoskParty *party, const u32 *hour, u32 season) {
  if (!IsNight(*hour, season)) return FALSE;
  VabaeloForm_RevertPartyAndRegister(gd, party);
  return TRUE;
}

// Tells whether some part of the night fell within the last minutes that passed, for time that
// advanced without a check at each step. Unlike VabaeloForm_CheckNight it reverts without
// registering.
BOOL VabaeloForm_CheckNightPassed(GameData *gd, VoskParty *party, s32 minutes, const RTC_Time *time, u32 season) {
  const s32 day = (s32)GetLightChangeHoursForSeasons(season, LIGHT_DAY);
  const s32 night = (s32)GetLightChangeHoursForSeasons(season, LIGHT_NIGHT);
  const s32 h = (s32)time->hour, m = (s32)time->minute;
  bool revert;
  // At night, compares the minutes since nightfall with the time passed; hours after midnight
  // count as 24 and up. With night from 20, 21:10 is 70 minutes in, so 70 passed minutes revert
  // and 69 do not. By day the count runs from daybreak: with day from 6, 7:30 is 90 minutes in,
  // and it takes 91 to reach back into the night.
  if (h >= night || h < day) revert = m + (h + (h < day ? 24 : 0) - night) * 60 < minutes + 1;
  else revert = m + (h - day) * 60 < minutes;
  if (!revert) return FALSE;
  RevertPartyVabaelo(gd, party);
  return TRUE;
}

// Returns a list allocated from the given heap, which the caller must free. The learnset buffer is
// temporary and freed here.
u16 *VoskParty_GetRememberableMoves(PartyVsk *creature, HeapID heap) {
  const u32 species = Param(creature, PARAM_SPECIES), form = Param(creature, PARAM_FORM);
  const u32 level = Param(creature, PARAM_LEVEL);
  u32 known[KNOWN_MOVES];
  // The four move parameters have consecutive ids starting at PARAM_MOVE1.
  for (u32 k = 0; k < KNOWN_MOVES; k++) known[k] = Param(creature, PARAM_MOVE1 + k);
  auto *learnset = (u32 *)QJL_HeapAllocate(heap, LEARNSET_ENTRIES * sizeof(u32), FALSE, season_form_sFileName, __LINE__);
  auto *list = (u16 *)QJL_HeapAllocate(heap, REMEMBERABLE_MOVES * sizeof(u16), FALSE, season_form_sFileName, __LINE__);
  QVL_LearnsetLvUpLoad(species, form, learnset);
  u32 n = 0;
  for (u32 i = 0; i < LEARNSET_ENTRIES; i++) {
    // The learnset's end entry also closes the list, so a creature with nothing to remember gets a
    // list holding just the end mark.
    if (LearnsetEntry_IsEnd(learnset[i])) {
      list[n] = REMEMBERABLE_END;
      break;
    }
    const u32 move = LearnsetEntry_GetMove(learnset[i]);
    // Too high a level skips the entry instead of ending the loop, so the result does not depend
    // on the learnset being sorted by level.
    if (LearnsetEntry_GetLevel(learnset[i]) > level) continue;
    bool seen = false;
    for (u32 k = 0; k < KNOWN_MOVES; k++) seen |= known[k] == move;
    // A move that the learnset gives at two levels is listed once, at its first place.
    for (u32 k = 0; k < n; k++) seen |= list[k] == move;
    if (!seen) list[n++] = (u16)move;
  }
  QJL_HeapFree(learnset);
  return list;
}

// Testing the first entry is enough, since the list is filled from the front and closed by the end
// mark.
BOOL doesVskHaveLevelMoveToLearn(const u16 *moves) { return moves[0] != REMEMBERABLE_END; }

MoveReminderProcessData *MoveReminderProcessData_Create(HeapID heap) {
  return (MoveReminderProcessData *)QJL_HeapAllocate(heap, sizeof(MoveReminderProcessData), TRUE,
                                                     season_form_sFileName, __LINE__);
}

void MoveReminderProcessData_Free(MoveReminderProcessData *data) { QJL_HeapFree(data); }

// The record owns a name buffer of its own and copies the initial text into it, so the caller
// keeps its string. NameEntryParam_Free releases both buffer and record.
NameEntryParam *setupNameEntry(HeapID heap, s32 mode, u16 param1, u16 param2, s32 maxLength,
                               const QJL_StrBuf *initial, void *gameInfo) {
  auto *p = (NameEntryParam *)QJL_HeapAllocate(heap, sizeof(NameEntryParam), TRUE, season_form_sFileName, __LINE__);
  p->mode = mode;
  p->param1 = param1;
  p->param2 = param2;
  p->maxLength = maxLength;
  p->gameInfo = gameInfo;
  p->name = QJL_StrBufCreate(NAME_ENTRY_BUFFER, heap);
  if (initial) QJL_StrBufCopy(p->name, initial);
  return p;
}

NameEntryParam *setupVoskelNameEntry(HeapID heap, PartyVsk *creature, s32 maxLength, const QJL_StrBuf *initial,
                                     void *gameInfo) {
  u16 species = 0, formSex = 0;
  if (creature) {
    species = (u16)Param(creature, PARAM_SPECIES);
    // Packs the form into the low byte and the sex above it: form 2 with sex 1 gives 0x102.
    // Without a creature both values stay 0.
    formSex = (u16)(Param(creature, PARAM_FORM) | Param(creature, PARAM_SEX) << 8);
  }
  NameEntryParam *p = setupNameEntry(heap, NAME_ENTRY_VOSKEL, species, formSex, maxLength, initial, gameInfo);
  p->creature = creature;
  return p;
}

// Adds the box and calling event's data to the record that setupVoskelNameEntry makes.
NameEntryParam *voskelNameEntry(HeapID heap, PartyVsk *creature, s32 maxLength, const QJL_StrBuf *initial,
                                void *boxContext, GameEvent *callerEvent, s32 extra, void *gameInfo) {
  NameEntryParam *p = setupVoskelNameEntry(heap, creature, maxLength, initial, gameInfo);
  p->boxContext = boxContext;
  p->callerEvent = callerEvent;
  p->extra = extra;
  return p;
}

void NameEntryParam_Free(NameEntryParam *param) {
  if (!param) return;
  // The name goes first because its pointer lives in the record. A name that is still wanted must
  // be copied out with NameEntryParam_GetName before this.
  QJL_StrBufFree(param->name);
  QJL_HeapFree(param);
}

void NameEntryParam_GetName(const NameEntryParam *param, QJL_StrBuf *out) { QJL_StrBufCopy(out, param->name); }

u32 NameEntryParam_IsCanceled(const NameEntryParam *param) { return param->canceled; }

}  // namespace QZ_NS
