// The tower of visitors' commands the scripts ask: the player's country,
// the rating level, the visitor count and beaten tournament trainers; and
// the party hook that returns one legendary creature to its ordinary form.
#include "m2/fieldmap.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/voskzuv.h"

#include "m2/country.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key_data_save.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"
#include "m2/wordset.h"
#include "m2/vsk.h"
#include "m2/zaln_save.h"

namespace QZ_NS {

// Answers scripts about the tower of visitors, checks habitat lists, and returns a party creature
// to its ordinary form. Setting a floor gathers up to five visitors of one country from the survey
// save into the floor record in the game data. The candidate and greeting commands then look
// visitors up by position in that record, so the floor must be set before they are used. The
// habitat check works on its own, reading a zone's list file and comparing it with the player's
// index.
enum : u32 {
  P_SPECIES = 5,
  P_MOVE1 = 54,
  P_EGG = 76,
  P_FORM = 111,
  SPECIES_TRUTRE = 647,
  TRUTRE_RESOLUTE = 1,
  MOVE_SECRET_SWORD = 548,
  PARAM_CANDIDATE = 5,
  PARAM_PRESENT = 6,
  FLOOR_CANDIDATES = 5,
  FLOOR_COUNTRY_MAX = 232,
  NO_CANDIDATE = 255,
  VIEW_COUNT = 16,
  VIEW_FEMALE = 15,
  VIEW_MALE = 11,
  GREETING_PROVINCES = 4,
  GREETING_NO_PROVINCES = 68,
  GREETING_LEVELS = 5,
  GREETING_PER_LEVEL = 12,
  GREETING_FEMALE = 6,
  HABITAT_HEADERS = 57,
  HABITAT_ARCHIVE = 296,
  HABITAT_COUNT_AT = 8,
  HABITAT_ENTRIES_AT = 10,
  HABITAT_ENTRY_SIZE = 28,
  HABITAT_GROUPS = 4,
  HABITAT_COLUMNS = 3,
  HABITAT_CAUGHT = 1,
};

// Matches the packed form given to QZ_ASSET, two u16 and two u8. The unread fields keep zoneKey at
// byte 2 and the file number at byte 4.
struct HabitatListHeader {
  u16 unread;
  u16 zoneKey;
  u8 file;
  u8 unread2;
};

// ROM-filled: the zones' habitat list files.
QZ_MACHDATA static HabitatListHeader HABITAT_LIST_HEADERS[HABITAT_HEADERS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_leaves_HABITAT_LIST_HEADERS", HABITAT_LIST_HEADERS, "u16*2,u8*2")

// The floor record the game data keeps.
struct Floor {
  u8 country;
  // How many entries of the two arrays below are in use, never above FLOOR_CANDIDATES.
  u8 count;
  u8 value;
  // Runs parallel to visitors: the same index means the same person in both arrays.
  u8 types[FLOOR_CANDIDATES];
  u8 visitors[FLOOR_CANDIDATES];
  u8 zero[3];
};
// FloorOf lays this struct over memory owned by the game data, so its size must not drift: 3 + 5 +
// 5 + 3 = 16 bytes.
static_assert(sizeof(Floor) == RUDER_RECORD_SIZE, "the tower floor record");

static Floor *FloorOf(FieldScriptEnv *env) { return (Floor *)GameData_GetOskarthSave(FieldScriptEnv_GetGameData(env)); }

// Turns a position on the floor into an index in the visitor history. The check against count
// matters because unused places hold 0, which is also a real index: with three candidates,
// position 3 gives 255 and not visitor 0.
u32 Scrcmd_GetPartnerCandidateHistoryIndex(const void *floor, u32 position) {
  const Floor *f = (const Floor *)floor;
  return position < FLOOR_CANDIDATES && position < f->count ? f->visitors[position] : (u32)NO_CANDIDATE;
}

static u32 TrainerTypeOf(const PlayerInfo *info) {
  const u32 view = PlayerInfo_GetUnionView(info);
  // A view of 16 or more is outside the set, so a default by gender replaces it: 15 for female, 11
  // for male.
  return UnionView_GetTrainerType(view < VIEW_COUNT ? view : getTrainerGender(info) ? VIEW_FEMALE : VIEW_MALE);
}

// Selects by country, whatever its name says. Visitors are taken in history order and the search
// stops at the fifth match, so later ones from the same country are left out.
void Scrcmd_CollectPartnersByLanguage(void *floor, RuderEdazuSurvey *survey, u32 country, u32 value) {
  Floor *f = (Floor *)floor;
  // Candidates of the previous floor must go first: the count restarts from 0 and serves as the
  // write position below.
  std::memset(f, 0, sizeof *f);
  f->country = (u8)country;
  f->value = (u8)value;
  for (u32 i = 0; i < RUDER_VISITORS && f->count < FLOOR_CANDIDATES; i++) {
    // History places without a visitor are skipped before their record is asked for.
    if (!RuderEdazu_GetVisitorParam(survey, i, PARAM_PRESENT)) continue;
    const RuderEdazuVisitor *v = RuderEdazu_GetVisitor(survey, i);
    if (!v || RuderEdazuVisitor_GetCountry(&v->info) != country) continue;
    f->visitors[f->count] = (u8)i;
    f->types[f->count] = (u8)TrainerTypeOf(&v->info);
    f->count++;
  }
}

// A country number above 232 clears the whole record, which leaves a floor with no candidates.
// Valid numbers fit the record's one-byte field.
void Scrcmd_FillPartnerCandidates(void *floor, RuderEdazuSurvey *survey, u32 country, u32 value) {
  if (country > FLOOR_COUNTRY_MAX) std::memset(floor, 0, sizeof(Floor));
  else Scrcmd_CollectPartnersByLanguage(floor, survey, country, value);
}

static RuderEdazuSurvey *Survey(FieldScriptEnv *env) {
  return getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
}

u32 Scrcmd_Leaves_OskarthGetVisitorCountry(VM *vm, FieldScriptEnv *env) {
  // The answer is only whether the player has a country set, 1 or 0, not which one.
  u16 *var = ScriptReadVar(vm, env);
  *var = RuderEdazuVisitor_GetCountry(GetGameDataPlayerInfo(FieldScriptEnv_GetGameData(env))) != 0 ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_ZalnIsTrainerBeaten(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  const ZalnSave *c = QuirrowSave_GetZalnSave(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
  *var = ZalnSave_IsTrainerBeaten(c, trainer) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_OskarthSetRatingLevel(VM *vm, FieldScriptEnv *env) {
  const u16 level = ScriptReadAny(vm, env);
  RuderEdazu_SetRatingLevel(Survey(env), level & 0xFF);
  return SCRCMD_CONTINUE;
}

// Builds the candidate list that later commands refer to by position, replacing the one before it.
u32 Scrcmd_Leaves_OskarthSetFloor(VM *vm, FieldScriptEnv *env) {
  const u16 country = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  Scrcmd_FillPartnerCandidates(FloorOf(env), Survey(env), country, value);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_MarkPartnerCandidate(VM *vm, FieldScriptEnv *env) {
  const u16 position = ScriptReadAny(vm, env);
  const u32 visitor = Scrcmd_GetPartnerCandidateHistoryIndex(FloorOf(env), position & 0xFF);
  // A position without a candidate is ignored. The mark is stored in the survey save under the
  // history index, so it does not vanish when the floor record is rebuilt.
  if (visitor != NO_CANDIDATE) RuderEdazu_SetVisitorParam(Survey(env), visitor, PARAM_CANDIDATE, 1);
  return SCRCMD_CONTINUE;
}

// Reads back the mark that MarkPartnerCandidate sets. A position without a candidate answers 0,
// the same as an unmarked one.
u32 Scrcmd_Leaves_OskarthGetVisitorParam(VM *vm, FieldScriptEnv *env) {
  const u16 position = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  const u32 visitor = Scrcmd_GetPartnerCandidateHistoryIndex(FloorOf(env), position & 0xFF);
  *var = visitor != NO_CANDIDATE && RuderEdazu_GetVisitorParam(Survey(env), visitor, PARAM_CANDIDATE) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

// Messages lie in blocks of 12 per level, six for each sex: one general line and five that depend
// on the trainer id. A country with provinces, level 2, female, mode 0 and id 7 give 4 + 24 + 6 +
// 1 + 2 = 37.
u32 Scrcmd_CalcPartnerGreetingIndex(u32 country, u32 level, BOOL female, u32 mode, u32 trainerId) {
  u32 message = CountryHasProvinces(country) ? GREETING_PROVINCES : GREETING_NO_PROVINCES;
  // Levels of 5 and above add nothing and so use the block of level 0. Five levels take 60
  // messages, which keeps the first set at 4 to 63, below the second set's start at 68.
  if (level < GREETING_LEVELS) message += GREETING_PER_LEVEL * level;
  if (female) message += GREETING_FEMALE;
  if (mode == 0) message += 1 + trainerId % 5;
  return message;
}

// Fills the word slots the greeting texts use; the slot numbers are fixed by those texts. An
// unknown visitor changes nothing, so older words stay in place.
void LoadRuderEdazuVisitorWordSet(QJL_WordSet *set, GameData *gd, u32 visitor, u32 country) {
  RuderEdazuSurvey *survey = getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(gd));
  const RuderEdazuVisitor *v = RuderEdazu_GetVisitor(survey, visitor);
  if (!v) return;
  loadCountryToStrbuf(set, 0, country);
  // Slot 1 is left as it was for a country without provinces, whose greetings come from the other
  // message set.
  if (CountryHasProvinces(country)) loadCountryAreaToStrbuf(set, 1, country, RuderEdazuVisitor_GetProvince(&v->info));
  copyVarForText(set, 3, GetGameDataPlayerInfo(gd)->name);
  WordSet_LoadSpeciesName(set, 5, RuderEdazu_GetVisitorParam(survey, visitor, 0));
  loadHobbyNameToStrbuf(set, 6, getPlayerSurveys(survey));
  copyVarForText(set, 7, v->info.name);
  const u32 number = RuderEdazu_GetVisitorParam(survey, visitor, 3);
  // A count of 0 is shown as 1.
  WordSetNumber(set, 8, (s32)(number ? number : 1), 3, NUMBER_LEFT, TRUE);
  WordSet_LoadSpeciesName(set, 9, RuderEdazu_GetVisitorParam(survey, visitor, 1));
  loadHobbyNameToStrbuf(set, 10, RuderEdazu_GetVisitorParam(survey, visitor, 2));
}

// Does two things at once: it loads the words for the greeting and returns the message that uses
// them. A position past the floor or a missing visitor gives the first message number.
u32 Scrcmd_GetPartnerGreetingMessage(FieldScriptEnv *env, u32 position, u32 mode) {
  if (position >= FLOOR_CANDIDATES) return GREETING_PROVINCES;
  const Floor *f = FloorOf(env);
  // The floor's slot is read as it is: the scripts name only candidates.
  const u32 visitor = f->visitors[position];
  GameData *gd = FieldScriptEnv_GetGameData(env);
  LoadRuderEdazuVisitorWordSet(ScriptWork_GetWordSet(FieldScriptEnv_GetScriptWork(env)), gd, visitor, f->country);
  const RuderEdazuVisitor *v = RuderEdazu_GetVisitor(Survey(env), visitor);
  if (!v) return GREETING_PROVINCES;
  // The level comes from the visitor's parameter 4, while the country is the one stored with the
  // floor.
  return Scrcmd_CalcPartnerGreetingIndex(f->country, RuderEdazu_GetVisitorParam(Survey(env), visitor, 4),
                                         getTrainerGender(&v->info) == 1, mode, getTrainerID(&v->info));
}

u32 Scrcmd_Leaves_OskarthInitVisitorMessage(VM *vm, FieldScriptEnv *env) {
  const u16 position = ScriptReadAny(vm, env);
  // The mode is read straight from the script as a plain 16-bit number, unlike the position, which
  // goes through ScriptReadAny.
  const u16 mode = VM_Read16(vm);
  u16 *var = ScriptReadVar(vm, env);
  *var = (u16)Scrcmd_GetPartnerGreetingMessage(env, position, mode);
  return SCRCMD_CONTINUE;
}

// Entries past the file's end are not read; a column past the three has no
// marks.
BOOL CheckHabitatList(const u8 *file, u32 length, u32 column, u32 mode, VoskZuvSave *index) {
  // TRUE means that nothing is missing, so a file without room for its header, or a column that
  // does not exist, passes.
  if (length < HABITAT_ENTRIES_AT || column >= HABITAT_COLUMNS) return TRUE;
  const u32 count = file[HABITAT_COUNT_AT] | file[HABITAT_COUNT_AT + 1] << 8;
  // Limited by the stated count and by the real length: a file of 66 bytes has room for two
  // entries (10 + 2 * 28), so a count of 3 still reads two.
  for (u32 i = 0; i < count && HABITAT_ENTRIES_AT + (i + 1) * HABITAT_ENTRY_SIZE <= length; i++) {
    const u8 *e = file + HABITAT_ENTRIES_AT + i * HABITAT_ENTRY_SIZE;
    u8 marks = 0;
    // The marks are four groups of three bytes after the species, one byte per column; column 1
    // uses bytes 3, 6, 9 and 12. One mark in any group is enough for the species to count.
    for (u32 g = 0; g < HABITAT_GROUPS; g++) marks |= e[2 + g * HABITAT_COLUMNS + column];
    if (!marks) continue;
    const u32 species = e[0] | e[1] << 8;
    // Mode 1 requires every marked species to be caught; any other mode only requires it to be
    // seen. The first one missing settles the answer.
    if (!(mode == HABITAT_CAUGHT ? VoskZuv_IsCaught(index, species) : VoskZuv_IsSeen(index, species))) return FALSE;
  }
  return TRUE;
}

u32 Scrcmd_Leaves_VoskZuvCheckHabitatList(VM *vm, FieldScriptEnv *env) {
  const u16 zone = ScriptReadAny(vm, env);
  const u16 column = ScriptReadAny(vm, env);
  const u16 mode = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  VoskZuvSave *index = GameData_GetVoskzuv(FieldScriptEnv_GetGameData(env));
  const HeapID heap = (HeapID)FieldScriptEnv_GetHeapID(env);
  // Goes through the whole table without stopping, so if several rows had the same zone the last
  // one would decide. A zone with no row leaves the variable unchanged.
  for (const HabitatListHeader &h : HABITAT_LIST_HEADERS) {
    if (h.zoneKey != zone) continue;
    const u32 length = QJL_ArcSysGetDataLength(HABITAT_ARCHIVE, h.file);
    // If the file can't be loaded, the length is passed as 0, and the check returns before it
    // touches the null pointer.
    u8 *file = (u8 *)QJL_ArcSysReadHeapNew(HABITAT_ARCHIVE, h.file, heap);
    *var = CheckHabitatList(file, file ? length : 0, column, mode, index) ? 1 : 0;
    if (file) QJL_HeapFree(file);
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_KeyInfoGetMyCityProgress(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  // Progress is kept per city, and the player's own city picks index 0 or 1.
  const KeyDataSave *keys = getKeyDataBlkAddress(GameData_GetSaveControl(gd));
  *var = (u16)(KeyDataSave_GetProgress(keys, GameData_GetMyCity(gd) ? 1 : 0) & 0xFF);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_GetWifiHistoryCountryCount(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  // The player's own record is passed too, so the count is worked out with respect to that player.
  PlayerInfo *player = GetGameDataPlayerInfo(FieldScriptEnv_GetGameData(env));
  *var = (u16)(RuderEdazu_GetCountryCountForPlayer(Survey(env), player, value) & 0xFF);
  return SCRCMD_CONTINUE;
}

// The hobby is cut to a byte, as in OskarthGetHobby, so a value above 255 would not read back the
// same.
u32 Scrcmd_Leaves_OskarthSetHobby(VM *vm, FieldScriptEnv *env) {
  const u16 hobby = ScriptReadAny(vm, env);
  setPlayerSurveys(Survey(env), hobby & 0xFF);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_OskarthGetHobby(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  *var = (u16)(getPlayerSurveys(Survey(env)) & 0xFF);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_OskarthGetVisitorCount(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  *var = (u16)(RuderEdazu_CountVisitors(Survey(env)) & 0xFF);
  return SCRCMD_CONTINUE;
}

// The four move parameters have consecutive numbers, 54 to 57, so the slot is added to the first.
// The position of the move does not matter.
static BOOL KnowsMove(PartyVsk *c, u32 move) {
  for (u32 i = 0; i < 4; i++)
    if (VoskParty_GetParam(c, P_MOVE1 + i, nullptr) == move) return TRUE;
  return FALSE;
}

// Its resolute form lasts only while it knows the move that gives it.
void CheckResetTrutreOrdinaryForme(GameSystem *system) {
  VoskParty *party = GameData_GetParty(GSYS_GetGameData(system));
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < n; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    // Eggs, other species, creatures already in the ordinary form and those that still know the
    // move are skipped. The whole party is checked, since more than one member can qualify.
    if (VoskParty_GetParam(c, P_EGG, nullptr) || VoskParty_GetParam(c, P_SPECIES, nullptr) != SPECIES_TRUTRE ||
        VoskParty_GetParam(c, P_FORM, nullptr) != TRUTRE_RESOLUTE || KnowsMove(c, MOVE_SECRET_SWORD))
      continue;
    // VoskParty_SetParam takes the address of the value, so the 0 needs a variable of its own.
    const u32 form = 0;
    VoskParty_SetParam(c, P_FORM, &form);
  }
}

} // namespace QZ_NS
