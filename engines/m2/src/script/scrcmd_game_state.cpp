// Script commands that read and change the saved game's general state: the
// clock, the trainer card, flags, the creature index, where the next map
// change goes, start menu items, battle results and the soft-reset lock.
#include "os/os_system.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/box_save.h"
#include "m2/config.h"
#include "m2/edition.h"
#include "m2/ev_time.h"
#include "m2/event_data.h"
#include "m2/event_game_clear.h"
#include "m2/event_work.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/hall_of_fame.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/map_matrix.h"
#include "m2/player_info.h"
#include "m2/player_save.h"
#include "m2/respawn.h"
#include "m2/rtc_cache.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/save_control.h"
#include "m2/scrcmd_state.h"
#include "m2/services.h"
#include "m2/text_speed.h"
#include "m2/time_sig_save.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Each command takes its operands from the script, works on game data or save blocks reached
// through the script environment, and often writes an answer into a script variable. The short
// accessors below lead from the environment to the block a command needs, and the answer helpers
// read the target variable as the last operand. Operand order is part of each command's format, so
// the reads must not be moved around. Nearly all commands finish at once and continue; the defeat
// and LCD commands hand over an event and return SCRCMD_WAIT.
enum : u32 {
  SEASON_TRAINERS = 8,
  SOFT_RESET_GROUPS = 4,
  FLAG_HALL_OF_FAME = 2400,
  FLAG_RUNNING_SHOES = 2403,
  HOF_EXTRA_BLOCK = 8,
  NATIONAL_SPECIES_LAST = 649,
  WALLPAPER_UNLOCK_A = 1,
  WALLPAPER_UNLOCK_B = 2,
  START_MENU_UNLOCKED = 1,
  START_MENU_SELECTED = 3,
  BATTLE_KIND_WILD = 0,
  BATTLE_KIND_TRAINER = 1,
};

// Has as many entries as sSeasonTrainers, and both are indexed by a number from the script, 0 to
// 7. The contents come from the assets named below.
QZ_MACHDATA static u16 sSeasonTrainerObjCodes[SEASON_TRAINERS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_game_state_sSeasonTrainerObjCodes", sSeasonTrainerObjCodes, "u16")
QZ_MACHDATA static u16 sSeasonTrainers[SEASON_TRAINERS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_game_state_sSeasonTrainers", sSeasonTrainers, "u16")
QZ_MACHDATA static u32 sSystemUIFlags[SOFT_RESET_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_game_state_sSystemUIFlags", sSystemUIFlags, "u32")

static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static SaveControl *Save(FieldScriptEnv *env) { return GameData_GetSaveControl(GD(env)); }
// The trainer card data lives in the save, so this goes through the save control and not straight
// to the game data.
static TrainerGameInfo *Card(FieldScriptEnv *env) { return getTrainerCardData_wrapper(Save(env)); }
static EventWork *Events(FieldScriptEnv *env) { return GameData_GetEventWork(GD(env)); }
// Untyped, as the block is only passed on to the Config functions.
static void *Options(FieldScriptEnv *env) { return SaveControl_GetBlockPtr(Save(env), OPTIONS_BLOCK); }
static VoskZuvSave *Index(FieldScriptEnv *env) { return GameData_GetVoskzuv(GD(env)); }

// The answer goes into the variable the script names next.
static u32 Answer(VM *vm, FieldScriptEnv *env, u16 value) {
  *ScriptReadVar(vm, env) = value;
  // The value was worked out before this helper was entered, so operands the caller needs for it
  // are read ahead of the variable.
  return SCRCMD_CONTINUE;
}

// Two answers, into the two variables the script names next.
static u32 Answer2(VM *vm, FieldScriptEnv *env, u16 first, u16 second) {
  // Separate statements fix the order of the two reads. If a script names the same variable twice,
  // the second answer is the one that stays.
  u16 *a = ScriptReadVar(vm, env);
  u16 *b = ScriptReadVar(vm, env);
  *a = first;
  *b = second;
  return SCRCMD_CONTINUE;
}

// ---- battles

static u32 Lose(VM *vm, FieldScriptEnv *env) {
  // The defeat event is set to follow the script and the VM is halted, so no command after this
  // one runs. Scrcmd_GameState_FieldOpenRestoreLCD differs: it calls its event without halting the
  // VM.
  ScriptWork_SetPostEvent(FieldScriptEnv_GetScriptWork(env), EventBattleLose_Create(FieldScriptEnv_GetGameSystem(env)));
  VM_Halt(vm);
  return SCRCMD_WAIT;
}

u32 Scrcmd_GameState_CallTrainerLose(VM *vm, FieldScriptEnv *env) { return Lose(vm, env); }
u32 Scrcmd_GameState_CallWildLose(VM *vm, FieldScriptEnv *env) { return Lose(vm, env); }

// Answers 1 for any last result that the check does not count as a defeat for this kind of battle,
// not only for a clear win. Scrcmd_GameState_WildBattleGetResult gives scripts the finer result.
static u32 Victory(VM *vm, FieldScriptEnv *env, u32 kind) {
  u16 *var = ScriptReadVar(vm, env);
  *var = IsBattleResultDefeat(GameData_GetLastBattleResult(GD(env)), kind) ? 0 : 1;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_TrainerBattleIsVictory(VM *vm, FieldScriptEnv *env) { return Victory(vm, env, BATTLE_KIND_TRAINER); }
u32 Scrcmd_GameState_WildBattleIsVictory(VM *vm, FieldScriptEnv *env) { return Victory(vm, env, BATTLE_KIND_WILD); }

u32 Scrcmd_GameState_WildBattleGetResult(VM *vm, FieldScriptEnv *env) {
  // The stored battle result is translated first; the script does not get the raw value.
  return Answer(vm, env, (u16)GetWildBattleResultByCombined(GameData_GetLastBattleResult(GD(env))));
}

u32 Scrcmd_GameState_TrainerFlagSet(VM *vm, FieldScriptEnv *env) {
  setTrainerBattleFlag(Events(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_TrainerFlagReset(VM *vm, FieldScriptEnv *env) {
  clearTrainerBattleFlag(Events(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_TrainerFlagGet(VM *vm, FieldScriptEnv *env) {
  // Read in its own statement, ahead of the variable that Answer reads: the script names the
  // trainer first, then the variable.
  const u16 trainer = ScriptReadAny(vm, env);
  return Answer(vm, env, TrainerFlagGet(Events(env), trainer) ? 1 : 0);
}

// ---- options, chance and the clock

u32 Scrcmd_GameState_ConfigToggleKanji(VM *, FieldScriptEnv *env) {
  void *options = Options(env);
  const u32 mode = Config_GetKanji(options);
  // Flips 0 to 1 and 1 to 0. Any other stored value is left alone; without the test, 2 would turn
  // into 3.
  if (mode <= 1) Config_SetKanji(options, mode ^ 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_ConfigGetKanji(VM *vm, FieldScriptEnv *env) {
  return Answer(vm, env, (u16)Config_GetKanji(Options(env)));
}

u32 Scrcmd_GameState_Random(VM *vm, FieldScriptEnv *env) {
  // The variable comes before the limit in the script, so Answer, which reads its variable last,
  // does not fit here.
  u16 *var = ScriptReadVar(vm, env);
  const u16 limit = ScriptReadAny(vm, env);
  *var = (u16)QJL_RandomLC(limit);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_RTGetTextFile(VM *vm, FieldScriptEnv *env) {
  return Answer(vm, env, GetFieldScriptMsgFileNo(env));
}

u32 Scrcmd_GameState_RTCGetDayPart(VM *vm, FieldScriptEnv *env) {
  return Answer(vm, env, (u16)GameData_GetDayPeriod(GD(env)));
}

u32 Scrcmd_GameState_TrainerCardGetStars(VM *vm, FieldScriptEnv *env) {
  return Answer(vm, env, (u16)TrainerCard_CountStars(GD(env)));
}

u32 Scrcmd_GameState_RTCGetWeekDay(VM *vm, FieldScriptEnv *env) {
  return Answer(vm, env, (u16)getCurrentDayOfWeek(GD(env)));
}

u32 Scrcmd_GameState_RTCGetDate(VM *vm, FieldScriptEnv *env) {
  // Month first, then day: on 24 December the two variables get 12 and 24.
  return Answer2(vm, env, (u16)GameData_GetMonth(GD(env)), (u16)GameData_GetDay(GD(env)));
}

u32 Scrcmd_GameState_RTCGetTime(VM *vm, FieldScriptEnv *env) {
  // Hour first, then minute: at 18:05 the variables get 18 and 5.
  return Answer2(vm, env, (u16)getCurrentHour(GD(env)), (u16)getCurrentMinute(GD(env)));
}

u32 Scrcmd_GameState_RTCGetSeason(VM *vm, FieldScriptEnv *env) {
  // Only the low byte of the season reaches the script.
  return Answer(vm, env, (u16)(GameData_GetSeason(GD(env)) & 0xFF));
}

u32 Scrcmd_GameState_RTGetZoneID(VM *vm, FieldScriptEnv *env) { return Answer(vm, env, GetScriptEnvZoneID(env)); }

// ---- the trainer card

u32 Scrcmd_GameState_TrainerCardGetBirthDate(VM *vm, FieldScriptEnv *env) {
  // The birthday is the one in the console's owner settings, not a value from the save, so it
  // follows the console the game runs on.
  OS_OwnerInfoEx owner{};
  OS_GetOwnerInfoEx(&owner);
  return Answer2(vm, env, owner.birthdayMonth, owner.birthdayDay);
}

u32 Scrcmd_GameState_TrainerCardHasBadge(VM *vm, FieldScriptEnv *env) {
  // The variable is named before the badge here, the reverse of Scrcmd_GameState_TrainerFlagGet.
  u16 *var = ScriptReadVar(vm, env);
  const u16 badge = ScriptReadAny(vm, env);
  *var = isBadgeObtained(Card(env), badge) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

// A badge is recorded in two places: on the trainer card, and with the day it was won in the time
// block of the save. Code that grants a badge another way has to write both.
u32 Scrcmd_GameState_TrainerCardAddBadge(VM *vm, FieldScriptEnv *env) {
  const u16 badge = ScriptReadAny(vm, env);
  addBadge(Card(env), badge);
  RTC_Date date{};
  // Takes the cached date, which supplies all three parts of the record.
  RTC_GetCachedDate(&date);
  setBadgeGetSecondsTime(getTimeSigBlkAddress(Save(env)), badge, date.year, date.month, date.day);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_TrainerCardGetBadgeCount(VM *vm, FieldScriptEnv *env) {
  return Answer(vm, env, (u16)getBadgeCount(Card(env)));
}

u32 Scrcmd_GameState_TrainerCardGetSex(VM *vm, FieldScriptEnv *env) {
  return Answer(vm, env, getTrainerGender(GetGameDataPlayerInfo(GD(env))));
}

// Reports whether the union view is marked as changed, and its trainer class, then calls the
// setter for that mark. The question has to come before the setter, so that the answer describes
// the state the script found.
u32 Scrcmd_GameState_GetTrainerViewGroupAndMarkSeen(VM *vm, FieldScriptEnv *env) {
  u16 *changed = ScriptReadVar(vm, env);
  u16 *trainerClass = ScriptReadVar(vm, env);
  TimeSigSave *sig = getTimeSigBlkAddress(Save(env));
  *changed = TimeSigSave_IsUnionViewChanged(sig) ? 1 : 0;
  *trainerClass = UnionView_GetTrainerClass(PlayerInfo_GetUnionView(GetGameDataPlayerInfo(GD(env))));
  TimeSigSave_SetUnionViewChanged(sig);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_SetOneShotVZObtained(VM *vm, FieldScriptEnv *env) {
  const u16 gift = ScriptReadAny(vm, env);
  setOneShotVZObtained(Card(env), gift, GetGameDataPlayerInfo(GD(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_IsOneShotVZObtained_02F2(VM *vm, FieldScriptEnv *env) {
  const u16 gift = ScriptReadAny(vm, env);
  // The gift is read first and the variable last; the lookup takes the card and the player info
  // together, as the setting command does.
  return Answer(vm, env, isOneShotVZObtained(Card(env), gift, GetGameDataPlayerInfo(GD(env))) ? 1 : 0);
}

// ---- map replacements and where the next map change goes

u32 Scrcmd_GameState_MapReplaceIsEventSet(VM *vm, FieldScriptEnv *env) {
  const u16 event = ScriptReadAny(vm, env);
  return Answer(vm, env, GameData_IsMapReplaceEventSet(GD(env), event) ? 1 : 0);
}

u32 Scrcmd_GameState_FieldSetTeleportZone(VM *vm, FieldScriptEnv *env) {
  const u16 location = ScriptReadAny(vm, env);
  // A location outside the valid range is ignored without telling the script, and the former one
  // stays.
  if (RangeCheckTeleportZone(location)) SetCurrentTeleportOrDeathZone(GD(env), location);
  return SCRCMD_CONTINUE;
}

// Switches a map replacement on or off; any nonzero value means on. With reload 0 only the event
// is recorded, and the matrix already in memory is left as it is.
u32 Scrcmd_GameState_MapReplaceSetEvent(VM *vm, FieldScriptEnv *env) {
  const u16 event = ScriptReadAny(vm, env);
  const u16 on = ScriptReadAny(vm, env);
  const u16 reload = ScriptReadAny(vm, env);
  GameData *gd = GD(env);
  GameData_SetEventMapReplace(gd, event, on != 0);
  if (reload != 0) {
    const u16 zone = GameData_GetPlayerState(gd)->zoneId;
    MapMatrix *matrix = GameData_GetMMSys(gd);
    // The current zone's matrix is loaded again before it is patched, because the patch works on
    // what the load has put there. The event was set above, ahead of both.
    MapMatrix_Load(matrix, GetZoneMatrixId(zone), zone, FieldScriptEnv_GetHeapID(env));
    MapMatrix_Patch(matrix, FieldScriptEnv_GetGameSystem(env), FieldScriptEnv_GetHeapID(env));
  }
  return SCRCMD_CONTINUE;
}

// Makes the player's present zone, facing and position the target of the next map change. The
// position is already fixed-point and goes in without a shift.
u32 Scrcmd_GameState_FieldSetNextZoneHere(VM *, FieldScriptEnv *env) {
  GameData *gd = GD(env);
  PlayerState *player = GameData_GetPlayerState(gd);
  ZoneSpawnInfo next{};
  CreateZoneChangeData(&next, player->zoneId, (u16)PlayerState_CalcDirection(player), player->pos.x, player->pos.y,
                       player->pos.z);
  GameData_SetNextZone(gd, &next);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_FieldSetNextZone(VM *vm, FieldScriptEnv *env) {
  const u16 zone = ScriptReadAny(vm, env);
  const u16 direction = ScriptReadAny(vm, env);
  const u16 x = ScriptReadAny(vm, env);
  const u16 y = ScriptReadAny(vm, env);
  const u16 z = ScriptReadAny(vm, env);
  ZoneSpawnInfo next{};
  // Grid steps become fixed-point positions. With the 12 fraction bits of FX_fx32, one step is
  // 0x10000, or 16.0 units, so x = 5 gives 0x50000, or 80.0. The shift is done unsigned to avoid
  // signed overflow; 0xFFFF becomes 0xFFFF0000, one step below zero.
  CreateZoneChangeData(&next, zone, direction, (FX_fx32)((u32)x << 16), (FX_fx32)((u32)y << 16),
                       (FX_fx32)((u32)z << 16));
  GameData_SetNextZone(GD(env), &next);
  return SCRCMD_CONTINUE;
}

// An entity's id and grid position from the script, to one of the zone's lists.
static u32 PlaceEntity(VM *vm, FieldScriptEnv *env, void (*place)(EventData *, u32, s32, s32, s32)) {
  const u16 id = ScriptReadAny(vm, env);
  const u16 x = ScriptReadAny(vm, env);
  const u16 y = ScriptReadAny(vm, env);
  const u16 z = ScriptReadAny(vm, env);
  // The position is passed on as plain grid numbers from 0 to 65535, with no shift, unlike in
  // Scrcmd_GameState_FieldSetNextZone.
  place(GameData_GetEventData(GD(env)), id, x, y, z);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_ObjInitPointGPos(VM *vm, FieldScriptEnv *env) { return PlaceEntity(vm, env, SetBGEntityLocation); }
u32 Scrcmd_GameState_ObjInitWarpGPos(VM *vm, FieldScriptEnv *env) { return PlaceEntity(vm, env, SetZoneWarpLocation); }

u32 Scrcmd_GameState_ObjInitNPCGPos(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  const u16 direction = ScriptReadAny(vm, env);
  const u16 x = ScriptReadAny(vm, env);
  const u16 y = ScriptReadAny(vm, env);
  const u16 z = ScriptReadAny(vm, env);
  // Only y is turned into fixed-point, so 2 becomes 0x20000; x and z stay grid numbers. The
  // direction is an extra operand, which is why PlaceEntity is not used.
  SetZoneNPCLocation(GameData_GetEventData(GD(env)), id, direction, x, (s32)((u32)y << 16), z);
  return SCRCMD_CONTINUE;
}

// ---- the creature index

u32 Scrcmd_GameState_VoskZuvGetCount(VM *vm, FieldScriptEnv *env) {
  // Mode 0 asks for the seen count and mode 1 for the caught count, both without the national
  // ones; any other mode answers 0.
  const u16 mode = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  VoskZuvSave *index = Index(env);
  *var = mode == 0 ? (u16)VoskZuv_GetSeenNoNational(index) : mode == 1 ? (u16)VoskZuv_GetCaughtNoNational(index) : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_VoskZuvRegist(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  const u16 species = ScriptReadAny(vm, env);
  // Registration needs a whole creature, so a temporary one of this species is made on the
  // script's heap. It is made and freed for every mode, but only mode 0 registers it.
  PartyVsk *creature = VoskParty_NewTempVsk(species, 1, VSK_TID_NOT_RARE, FieldScriptEnv_GetHeapID(env));
  if (mode == 0) VoskZuv_RegistVsk(Index(env), VoskParty_GetBoxVsk(creature));
  // Freed only after the registration, which reads the box part belonging to this creature.
  QJL_HeapFree(creature);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_VoskZuvIsRegist(VM *vm, FieldScriptEnv *env) {
  // Uses the same modes as the count: 0 for seen, 1 for caught, and 0 as the answer for any other.
  const u16 mode = ScriptReadAny(vm, env);
  const u16 species = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  VoskZuvSave *index = Index(env);
  *var = mode == 0 ? VoskZuv_IsSeen(index, species) != 0 : mode == 1 ? VoskZuv_IsCaught(index, species) != 0 : 0;
  return SCRCMD_CONTINUE;
}

// Also turns on the habitat list, so a script that gives the national index needs no separate
// Scrcmd_GameState_VoskZuvEnableHabitatList.
u32 Scrcmd_GameState_VoskZuvGiveNational(VM *, FieldScriptEnv *env) {
  VoskZuv_EnableHabitatList(Index(env));
  VoskZuv_SetNationalObtained(Index(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_VoskZuvHaveNational(VM *vm, FieldScriptEnv *env) {
  return Answer(vm, env, VoskZuv_IsNationalObtained(Index(env)) ? 1 : 0);
}

u32 Scrcmd_GameState_VoskZuvEnable(VM *, FieldScriptEnv *env) {
  givePlayerVoskzuv(Index(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_VoskZuvEnableHabitatList(VM *, FieldScriptEnv *env) {
  VoskZuv_EnableHabitatList(Index(env));
  return SCRCMD_CONTINUE;
}

// ---- the edition, options and one-off records

u32 Scrcmd_GameState_GameGetVersion(VM *vm, FieldScriptEnv *env) { return Answer(vm, env, (u16)kEditionId); }

u32 Scrcmd_GameState_SaveDataCheckRequired(VM *vm, FieldScriptEnv *env) {
  // The answer is an option from the options block; the state of the save itself is not looked at.
  return Answer(vm, env, Config_GetSaveBeforeIR(Options(env)) ? 1 : 0);
}

u32 Scrcmd_GameState_GiveRunningShoes(VM *, FieldScriptEnv *env) {
  // Owning the shoes is just this event flag; no item is added here.
  EventWork_FlagSet(Events(env), FLAG_RUNNING_SHOES);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_BoxUnlockWallpapers(VM *vm, FieldScriptEnv *env) {
  const u16 flags = ScriptReadAny(vm, env);
  // Only exactly 1 or exactly 2 is accepted. A combined 3 does nothing, so a script that wants
  // both needs two calls.
  if (flags == WALLPAPER_UNLOCK_A || flags == WALLPAPER_UNLOCK_B)
    BoxSaveAccessor_SetFlags(GameData_GetBoxSaveAccessor(GD(env)), flags);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_StartMenuIsItemUnlocked(VM *vm, FieldScriptEnv *env) {
  const u16 item = ScriptReadAny(vm, env);
  // Masks the low bit, so a selected item, with flags 3, also counts as unlocked: 3 & 1 = 1.
  return Answer(vm, env, TrainerGameInfo_GetStartMenuItemFlags(Card(env), item) & START_MENU_UNLOCKED);
}

u32 Scrcmd_GameState_StartMenuUnlockItem(VM *vm, FieldScriptEnv *env) {
  TrainerGameInfo_AddStartMenuItemFlags(Card(env), ScriptReadAny(vm, env), START_MENU_UNLOCKED);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_StartMenuIsItemSelected(VM *vm, FieldScriptEnv *env) {
  const u16 item = ScriptReadAny(vm, env);
  // Compares the whole value, so all of 3 must be set: flags of 1, unlocked but not selected,
  // answer 0.
  return Answer(vm, env, TrainerGameInfo_GetStartMenuItemFlags(Card(env), item) == START_MENU_SELECTED ? 1 : 0);
}

// Answers 0 for no usable record, 1 for a record with at least one team, and 2 when the block's
// load result is none of 0, 1 or 2.
u32 Scrcmd_GameState_HOFCheckIntegrity(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  // Without the flag the extra block is never opened, so this early return has nothing to release.
  if (!EventWork_FlagGet(Events(env), FLAG_HALL_OF_FAME)) {
    *var = 0;
    return SCRCMD_CONTINUE;
  }
  SaveControl *save = Save(env);
  const u32 loaded = SaveControl_OpenExtraBlock(save, HOF_EXTRA_BLOCK, FieldScriptEnv_GetHeapID(env));
  if (loaded == 0) {
    *var = 0;
  } else if (loaded == 1 || loaded == 2) {
    // A missing block or one with no teams answers 0. The pointer is into the loaded block and
    // must not be used after the release below.
    const HallOfFameSave *records = (const HallOfFameSave *)getAddressOfExtraSaveBlk(save, HOF_EXTRA_BLOCK, 0);
    *var = records && HallOfFameSave_GetTeamCount(records) > 0 ? 1 : 0;
  } else {
    *var = 2;
  }
  // Runs after every load result, also the failed ones, so each opening is matched by one release.
  freeIntermediateSaveExtraBlksAfterLoad(save, HOF_EXTRA_BLOCK);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_SaveDataGetStatus(VM *vm, FieldScriptEnv *env) {
  u16 *exists = ScriptReadVar(vm, env);
  u16 *status = ScriptReadVar(vm, env);
  u16 *large = ScriptReadVar(vm, env);
  SaveControl *save = Save(env);
  u32 changed = 0, total = 0;
  // The third answer is 1 when at least a third of the save has changed. With a total of 300, 100
  // changed gives 300 >= 300 and so 1, while 99 gives 297 and so 0. The product is taken in 64
  // bits so that a large size cannot wrap around. If both sizes are 0, the answer is 1.
  SaveControl_GetChangedSize(save, &changed, &total);
  *exists = SaveControl_IsDataAlreadyPresent(save) ? 1 : 0;
  *status = (u16)SaveControl_GetStatus(save);
  *large = (u64)changed * 3 >= total ? 1 : 0;
  return SCRCMD_CONTINUE;
}

// ---- the season trainers and the soft-reset lock

u32 Scrcmd_GameState_SeasonTrainerGetObjCode(VM *vm, FieldScriptEnv *env) {
  const u16 index = ScriptReadAny(vm, env);
  // An index of 8 or more answers 0 without touching the table; the variable is still read and
  // written.
  return Answer(vm, env, index < SEASON_TRAINERS ? sSeasonTrainerObjCodes[index] : 0);
}

u32 Scrcmd_GameState_SeasonTrainerGetTrainerID(VM *vm, FieldScriptEnv *env) {
  const u16 index = ScriptReadAny(vm, env);
  // Same bounds rule as for the object codes: 0 stands for an index outside the table.
  return Answer(vm, env, index < SEASON_TRAINERS ? sSeasonTrainers[index] : 0);
}

u32 Scrcmd_GameState_SetSoftResetBlocked(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  const u16 group = ScriptReadAny(vm, env);
  // Checked after both operands are read, so an unknown group is skipped without upsetting the
  // script position.
  if (group >= SOFT_RESET_GROUPS) return SCRCMD_CONTINUE;
  // Entries are 32 bits wide, but only the low 8 bits are passed on.
  const u8 bits = (u8)sSystemUIFlags[group];
  // Mode 0 blocks and mode 1 unblocks the group's bits; any other mode changes nothing. A script
  // that blocks a group has to unblock the same group later.
  if (mode == 0) GCTX_HIDBlockSoftReset(bits);
  else if (mode == 1) GCTX_HIDUnblockSoftReset(bits);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_GameState_FieldOpenRestoreLCD(VM *, FieldScriptEnv *env) {
  // The event is called from within the script, and the wait result stops the commands after this
  // one from running in the same step.
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env),
                       EventFieldOpenRestoreLCD_Create(FieldScriptEnv_GetGameSystem(env)));
  return SCRCMD_WAIT;
}

} // namespace QZ_NS
