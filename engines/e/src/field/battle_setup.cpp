// The battle setup: a new request with its owned copies, the player's side
// filled from the save and the field, the results written back, and the
// battle's opening transition and music from the ROM's tables. A battler
// past 3 asserts and is left alone; a parameter past 44 asserts and reads
// row 0.
#include "e/bag.h"
#include "e/battle_setup_make.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/game_stats.h"
#include "e/kiblet.h"
#include "e/save_data.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/msg_data.h"
#include "e/field_clock.h"
#include "e/string_util.h"
#include "e/voskel_create.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/qjx_rtc.h"
#include "e/recorded_voice.h"
#include "e/rom_table.h"
#include "e/encounter_intro.h"
#include "e/services.h"
#include "e/walking_companion.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskgear_save.h"
#include "e/voskzuv.h"
#include "e/wifi_history.h"

namespace QZ_NS {

// Column 0 is the transition, where 0xFFFF asks for one worked out from the setup, and column 1 is
// the music.
QZ_MACHDATA u16 sBattleStartTransitionAndMusic[BATTLE_TRANSITION_PARAMS][2];
VAZ_ROM_TABLE("battle_setup_sBattleStartTransitionAndMusic", sBattleStartTransitionAndMusic, "u16")
QZ_MACHDATA u16 sTrainerClassIntroParams[32];
VAZ_ROM_TABLE("battle_setup_sTrainerClassIntroParams", sTrainerClassIntroParams, "u16")
QZ_MACHDATA u16 sWildSpeciesIntroParams[11];
VAZ_ROM_TABLE("battle_setup_sWildSpeciesIntroParams", sWildSpeciesIntroParams, "u16")

namespace {

constexpr u32 BATTLE_WORK_SIZE = 36, SAVINGS_GET = 0, SAVINGS_ADD = 2, SAVINGS_CAP = 999998;
constexpr u32 WILD_PARAM_NONE = 42, WILD_PARAM_DOUBLE = 38, TRAINER_PARAM_NONE = 41, MAP_ALWAYS_WILD_42 = 109;
// The class and the name are reached by byte offset in the raw trainer record. The name takes 8
// codes of 16 bits.
constexpr u32 TRAINER_CLASS_BYTE = 1, TRAINER_NAME_BYTE = 20, TRAINER_NAME_CODES = 8;
constexpr u32 BG_DARK_FIRST = 9, BG_DARK_LAST = 11, TIME_OF_DAY_NIGHT = 3, TERRAIN_NO_FIELD = 9;
constexpr u32 FLYPOINT_REGION_MUSIC = 5;
constexpr u32 TUTORIAL_NAMES_ARCHIVE = 27, TUTORIAL_NAMES_BANK = 445, TUTORIAL_BALL = 4, TUTORIAL_BALLS = 20;
constexpr u32 TUTORIAL_OWN_SPECIES = 183, TUTORIAL_OWN_LEVEL = 5, TUTORIAL_WILD_SPECIES = 19, TUTORIAL_WILD_LEVEL = 2;

bool BattlerOk(u32 battler) {
  if (battler < BATTLE_SETUP_BATTLERS) return true;
  QJX_AssertFail();
  return false;
}

Party *NewParty(u32 heapId) { return SaveArray_Party_Alloc(heapId); }

// Each entry packs the key in its low 10 bits and the parameter in the 6 above: 29721 is key 25
// with parameter 29. The first match wins, and a key above 1023 never matches.
u32 TableParam(const u16 *table, u32 count, u32 key, u32 none) {
  for (u32 i = 0; i < count; i++)
    if ((table[i] & 0x3FF) == key) return table[i] >> 10;
  return none;
}

// Compares the money still in the save with the money in the setup's profile, so it must run
// before that profile is copied back.
void ApplyMomsSavingsShare(BattleSetup *setup, SaveData *save) {
  if (!setup->momsSavingsFlag) return;
  const u32 before = PlayerProfile_GetMoney(Save_PlayerData_GetProfile(save));
  const u32 after = PlayerProfile_GetMoney(setup->profile[0]);
  // A quarter of the winnings, rounded down: from 1000 to 1800 the share is 200. A loss or a gain
  // below 4 moves nothing.
  s32 gain = ((s32)after - (s32)before) / 4;
  if (gain <= 0) return;
  PhoneCallPersistentState *phone = SaveData_GetPhoneCallPersistentState(save);
  const u32 balance = PhoneCallPersistentState_MomSavings_BalanceAction(phone, SAVINGS_GET, 0);
  // Near the cap only the room left up to MOM_SAVINGS_MAX is moved, and the rest stays with the
  // player.
  if ((u32)gain + balance > SAVINGS_CAP) gain = (s32)(MOM_SAVINGS_MAX - balance);
  // The same amount is taken from the player and added to the savings, so the sum of the two
  // doesn't change.
  PlayerProfile_SubMoney(setup->profile[0], (u32)gain);
  PhoneCallPersistentState_MomSavings_BalanceAction(phone, SAVINGS_ADD, (u32)gain);
}

// On water the battle is fought on the water background.
void SetBgAndTerrainFromField(BattleSetup *s, FieldSystem *fs, u32 mapId) {
  const u32 bg = MapHeader_GetBattleBg(mapId);
  s->battleBg = PlayerAvatar_GetState(FieldSystem_GetPlayerAvatar(fs)) == PLAYER_STATE_SURFING ? 1 : bg;
  // Uses the background just chosen, so a battle on water gets its terrain from background 1 and
  // not from the map's own.
  s->terrain = FieldSystem_GetTerrainFromStandingTile(fs, s->battleBg);
}

// A creature of the tutorial's: random values, no shiny ids.
void AddTutorialVren(BattleSetup *s, u32 heapId, u32 species, u32 level, u32 battler) {
  Vren *v = AllocVrenZeroed(heapId);
  CreateVren(v, species, level, IVS_RANDOM, FALSE, 0, OT_ID_RANDOM_NOT_SHINY, 0);
  BattleSetup_AddVrenToParty(s, v, battler);
  // Freed right after it was added, so this relies on the party keeping its own copy.
  Heap_Free(v);
}

} // namespace

// Allocates all the parts that BattleSetup_Delete frees; a part added here needs its free there.
// The parties, bag and profiles stay unfilled until one of the init functions or setters runs.
BattleSetup *BattleSetup_New(u32 heapId, u32 battleType) {
  auto *s = (BattleSetup *)Heap_Alloc(heapId, sizeof(BattleSetup));
  *s = BattleSetup{};
  // Slot 0 is a real party slot, so zeroed memory can't stand for no companion.
  std::memset(s->companionSlot, PARTY_SLOT_NONE, sizeof s->companionSlot);
  s->battleType = battleType, s->terrain = BATTLE_TERRAIN_DEFAULT, s->evolutionOption = s->metGrusna = 1;
  // The parts the battle may change are the setup's own copies.
  for (u32 i = 0; i < BATTLE_SETUP_BATTLERS; i++)
    s->party[i] = NewParty(heapId), s->profile[i] = PlayerProfile_New(heapId), s->voiceClip[i] = Tislouth_New(heapId);
  s->bag = (Bag *)Save_Bag_New(heapId);
  s->index = Voskzuv_New(heapId);
  s->options = Options_New(heapId);
  s->battleWork = Heap_Alloc(heapId, BATTLE_WORK_SIZE);
  std::memset(s->battleWork, 0, BATTLE_WORK_SIZE);
  s->contestVren = AllocVrenZeroed(heapId);
  RTC_Date date;
  RTC_Time time;
  QJX_RTC_CopyDateTime(&date, &time);
  // Month 3, day 4, 10:30:15 adds 12 << 24, 10 << 16 and 45 << 24. The year and the frame counter
  // go into the low bits, so two setups made within the same second can still differ.
  s->randomSeed = date.year + date.month * date.day * (1u << 24) + time.hour * (1u << 16) +
                  (time.minute + time.second) * (1u << 24) + gSystem.frameCounter;
  if (sub_02037474()) {
    // Stops at the number of battlers even if sub_02037454 gives more, as linkPlayerOrder is
    // filled by battler.
    for (u32 i = 0; i < sub_02037454() && i < BATTLE_SETUP_BATTLERS; i++) s->linkPlayerOrder[i] = sub_020378AC(i);
    s->linkSelfId = (u16)sub_0203769C();
  }
  return s;
}

BattleSetup *BattleSetup_New_SafariZone(u32 heapId, u32 balls) {
  BattleSetup *s = BattleSetup_New(heapId, BATTLE_TYPE_SAFARI);
  // BattleSetup_WriteBackToSave later stores what is left of these balls in the save; for the
  // other battle types it doesn't.
  s->ballCount = balls;
  return s;
}

BattleSetup *BattleSetup_New_BugContest(u32 heapId, u32 balls, Vren *creature) {
  BattleSetup *s = BattleSetup_New(heapId, BATTLE_TYPE_BUG_CONTEST);
  s->ballCount = balls;
  // The creature's bytes are copied, so the caller keeps its own. With null, contestVren stays as
  // New made it.
  if (creature) std::memcpy(s->contestVren, creature, sizeof(Vren));
  return s;
}

BattleSetup *BattleSetup_New_Oskabel(u32 heapId, u32 balls) {
  BattleSetup *s = BattleSetup_New(heapId, BATTLE_TYPE_OSKABEL);
  s->ballCount = balls;
  return s;
}

// The catching tutorial is fought by the character of the other gender,
// with balls to throw and a weak creature to throw them at.
BattleSetup *BattleSetup_New_Tutorial(u32 heapId, FieldSystem *fs) {
  // Doesn't go through BattleSetup_InitFromSaveData: the party, the bag and the profile hold only
  // what is put in here, not the player's own.
  BattleSetup *s = BattleSetup_New(heapId, BATTLE_TYPE_TUTORIAL);
  SaveData *save = fs->saveData;
  s->saveData = save;
  // The flip turns 0 into 1 and 1 into 0. The result also picks the message that holds the name.
  const u32 gender = PlayerProfile_GetTrainerGender(Save_PlayerData_GetProfile(save)) ^ 1;
  String *name = ReadMsgData_NewVarc_NewString(TUTORIAL_NAMES_ARCHIVE, TUTORIAL_NAMES_BANK, gender, heapId);
  PlayerName_StringToFlat(s->profile[0]->name, name);
  String_Delete(name);
  PlayerProfile_SetTrainerGender(s->profile[0], gender);
  const u32 mapId = (u32)fs->location->mapId;
  SetBgAndTerrainFromField(s, fs, mapId);
  Options_Copy(Save_PlayerData_GetOptionsAddr(save), s->options);
  s->timeOfDay = Field_GetTimeOfDay(fs);
  // The balls go into the setup's own bag, so the player's bag in the save isn't touched.
  Bag_AddItem(s->bag, TUTORIAL_BALL, TUTORIAL_BALLS, heapId);
  AddTutorialVren(s, heapId, TUTORIAL_OWN_SPECIES, TUTORIAL_OWN_LEVEL, 0);
  // Battler 0 is the side that the player controls and battler 1 the wild creature.
  AddTutorialVren(s, heapId, TUTORIAL_WILD_SPECIES, TUTORIAL_WILD_LEVEL, 1);
  s->companionSlot[0] = 0;
  // The storage and the game stats are the save's own and not copies, so a change made through
  // them reaches the save without a write-back.
  s->storage = (PCStorage *)SaveArray_PCStorage_Get(save);
  s->bagCursor = fs->bagCursor;
  s->gameStats = Save_GameStats_Get(save);
  s->mapId = mapId;
  s->menuMemory = nullptr;
  // Must come after the name and the gender are set, since it copies both from profile 0.
  BattleSetup_SetAllySideBattlersToPlayer(s);
  return s;
}

// Works with or without a field. Without one, the background comes from the map alone, the terrain
// is fixed at 9 and the time of day comes from the clock's hour.
void BattleSetup_InitFromSaveData(BattleSetup *s, FieldSystem *fs, SaveData *save, u32 mapId, void *bagCursor,
                                  u8 *menuMemory) {
  VarsFlags *flags = Save_VarsFlags_Get(save);
  if (fs) {
    const u32 bg = MapHeader_GetBattleBg(mapId);
    SetBgAndTerrainFromField(s, fs, mapId);
    // Tests the map's own background and not the one that water may have replaced, so maps with
    // backgrounds 9 to 11 are night at any hour, on water too.
    s->timeOfDay = bg >= BG_DARK_FIRST && bg <= BG_DARK_LAST ? TIME_OF_DAY_NIGHT : QJX_RTC_GetTimeOfDay();
    if (FollowVren_IsActive(fs))
      s->companionSlot[0] = (u8)GetIdxOfFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(save));
  } else {
    s->battleBg = MapHeader_GetBattleBg(mapId);
    s->terrain = TERRAIN_NO_FIELD;
    RTC_Time time;
    QJX_RTC_CopyTime(&time);
    s->timeOfDay = QJX_RTC_GetTimeOfDayByHour(time.hour);
  }
  PlayerProfile_Copy(Save_PlayerData_GetProfile(save), s->profile[0]);
  Party *saved = SaveArray_Party_Get(save);
  if (s->battleType & BATTLE_TYPE_BUG_CONTEST) {
    // The contest is fought with the first party creature alone, in a party with room for one. An
    // empty saved party leaves it empty.
    Party_InitWithMaxSize(s->party[0], 1);
    if (Party_GetCount(saved) > 0) Party_AddVren(s->party[0], Party_GetVrenByIndex(saved, 0));
  } else {
    Party_Copy(saved, s->party[0]);
  }
  Save_Bag_Copy(Save_Bag_Get(save), s->bag);
  Voskzuv_Copy(Save_Voskzuv_Get(save), s->index);
  Options_Copy(Save_PlayerData_GetOptionsAddr(save), s->options);
  // This copy takes its destination first, while the profile, party, bag, index and options copies
  // take their source first.
  Tislouth_Copy(s->voiceClip[0], Save_Tislouth_Get(save));
  // The storage here and the history, stats and kiblet below belong to the save. They must outlive
  // the setup, and BattleSetup_Delete leaves them alone.
  s->storage = (PCStorage *)SaveArray_PCStorage_Get(save);
  s->mapSection = MapHeader_GetMapSec(mapId);
  s->mapEvolutionMethod = MapHeader_GetMapEvolutionMethod(mapId);
  s->evolutionOption = 1;
  s->metGrusna = CheckMetGrusna(flags);
  const u32 balance =
      PhoneCallPersistentState_MomSavings_BalanceAction(SaveData_GetPhoneCallPersistentState(save), SAVINGS_GET, 0);
  // With the savings already above 999998 the share is switched off for this battle, whatever the
  // save's flag says.
  s->momsSavingsFlag = balance > SAVINGS_CAP ? FALSE : Save_VarsFlags_MomsSavingsFlagCheck(flags);
  s->weather = LocalFieldData_GetWeatherType(Save_LocalFieldData_Get(save));
  s->bagCursor = bagCursor;
  s->menuMemory = menuMemory;
  s->wifiHistory = Save_WiFiHistory_Get(save);
  s->gameStats = Save_GameStats_Get(save);
  s->kiblet = Save_Kiblet_Get(save);
  s->mapId = mapId;
  s->saveData = save;
}

void BattleSetup_InitFromFieldSystem(BattleSetup *s, FieldSystem *fs) {
  BattleSetup_InitFromSaveData(s, fs, fs->saveData, (u32)fs->location->mapId, fs->bagCursor, nullptr);
  // Has to follow the init, which fills the profile that the trainer records are made from.
  BattleSetup_SetAllySideBattlersToPlayer(s);
}

// Fills trainer records 0 and 2, both on the player's side, from profile 0. Record 2 is a full
// copy of record 0, so anything it held before is lost. Call it again if the profile changes.
void BattleSetup_SetAllySideBattlersToPlayer(BattleSetup *s) {
  u8 *t = s->trainer[0];
  t[TRAINER_CLASS_BYTE] = (u8)PlayerProfile_GetTrainerGender(s->profile[0]);
  std::memcpy(t + TRAINER_NAME_BYTE, PlayerProfile_GetNamePtr(s->profile[0]), TRAINER_NAME_CODES * sizeof(u16));
  std::memcpy(s->trainer[2], t, BATTLE_SETUP_TRAINER_SIZE);
}

void BattleSetup_SetProfile(BattleSetup *s, const PlayerProfile *profile, u32 battler) {
  if (BattlerOk(battler)) PlayerProfile_Copy(profile, s->profile[battler]);
}

void BattleSetup_SetParty(BattleSetup *s, const Party *party, u32 battler) {
  if (BattlerOk(battler)) Party_Copy(party, s->party[battler]);
}

void BattleSetup_SetTislouthVoiceClip(BattleSetup *s, const void *clip, u32 battler) {
  if (BattlerOk(battler)) Tislouth_Copy(s->voiceClip[battler], clip);
}

void BattleSetup_AddVrenToParty(BattleSetup *s, Vren *creature, u32 battler) {
  // A party that refuses the creature asserts here. A wrong battler has already asserted in
  // BattlerOk and doesn't assert twice.
  if (BattlerOk(battler) && !Party_AddVren(s->party[battler], creature)) QJX_AssertFail();
}

void BattleSetup_SetFishing(BattleSetup *s) {
  // Call this after the setup is filled from the field, which would overwrite the terrain again.
  s->terrain = 7;
  s->fishing = 1;
}

// Frees only what BattleSetup_New allocated. The save, the bag cursor and the menu memory are
// borrowed and stay.
void BattleSetup_Delete(BattleSetup *s) {
  for (u32 i = 0; i < BATTLE_SETUP_BATTLERS; i++) {
    if (s->party[i]) Heap_Free(s->party[i]);
    else QJX_AssertFail();
    Heap_Free(s->profile[i]);
    Heap_Free(s->voiceClip[i]);
  }
  Heap_Free(s->bag);
  Heap_Free(s->index);
  Heap_Free(s->options);
  Heap_Free(s->battleWork);
  Heap_Free(s->contestVren);
  Heap_Free(s);
}

void BattleSetup_WriteBackToSave(BattleSetup *s, FieldSystem *fs) {
  SaveData *save = fs->saveData;
  // First of all the steps: the next line overwrites the old money that the share is worked out
  // from.
  ApplyMomsSavingsShare(s, save);
  PlayerProfile_Copy(s->profile[0], Save_PlayerData_GetProfile(save));
  Party_Copy(s->party[0], SaveArray_Party_Get(save));
  Save_Bag_Copy(s->bag, Save_Bag_Get(save));
  Voskzuv_Copy(s->index, Save_Voskzuv_Get(save));
  // Only a safari battle has its ball count saved, cut to 16 bits.
  if (s->battleType & BATTLE_TYPE_SAFARI) *LocalFieldData_GetSafariBallsCounter(Save_LocalFieldData_Get(save)) = (u16)s->ballCount;
}

// Saves the index alone; the money, party and bag of the battle are left out.
void BattleSetup_CopyIndexToSave(BattleSetup *s, FieldSystem *fs) { Voskzuv_Copy(s->index, Save_Voskzuv_Get(fs->saveData)); }

// Any result but a loss or a draw counts, so a caught creature is a win here too.
BOOL IsBattleResultWin(u32 result) { return result != BATTLE_RESULT_LOST && result != BATTLE_RESULT_DRAWN; }
BOOL IsBattleResultStaticWildWin(u32 result) { return result != BATTLE_RESULT_WON && result != BATTLE_RESULT_CAUGHT; }
BOOL IsBattleResultBaesiaCaught(u32 result) { return result != BATTLE_RESULT_CAUGHT; }

// A class that isn't in the table gets the general trainer parameter, 41.
u32 NPCTrainerGetBattleIntroAndMusicParam(u32 trainerClass) {
  return TableParam(sTrainerClassIntroParams, 32, trainerClass, TRAINER_PARAM_NONE);
}

u32 WildVoskelGetBattleIntroAndMusicParam(Party *party, u32 mapId) {
  // This map returns before the party is looked at. For other maps the party needs a creature that
  // is still alive.
  if (mapId == MAP_ALWAYS_WILD_42) return WILD_PARAM_NONE;
  const u32 species = GetVrenData(GetFirstAliveVrenInParty_CrashIfNone(party), BOX_VREN_SPECIES, nullptr);
  return TableParam(sWildSpeciesIntroParams, 11, species, WILD_PARAM_NONE);
}

// Picks the row for BattleStartGetTransition and BattleStartGetMusic, so that both come from the
// same choice.
u32 BattleSetup_GetTransitionAndMusicParam(const BattleSetup *s) {
  const bool isDouble = (s->battleType & BATTLE_TYPE_DOUBLE) != 0;
  if (!(s->battleType & BATTLE_TYPE_TRAINER)) {
    const u32 p = WildVoskelGetBattleIntroAndMusicParam(s->party[1], s->mapId);
    // Only the general parameter gives way to the double battle's 38; a species with a lower one
    // of its own keeps it in a double battle.
    return p >= WILD_PARAM_NONE && isDouble ? WILD_PARAM_DOUBLE : p;
  }
  const u32 p = NPCTrainerGetBattleIntroAndMusicParam(s->trainer[1][TRAINER_CLASS_BYTE]);
  // In a facility battle only 39 survives; any other class gets 37 in a double battle and 35 in a
  // single one.
  if (s->battleType & BATTLE_TYPE_FACILITY) return p == 39 ? p : isDouble ? 37 : 35;
  // These classes keep their own opening even in double and link battles: 30 stays 30, while 41
  // becomes 37 in a double battle and 36 in a single link battle.
  if ((p >= 29 && p <= 34) || p == 43 || p == 44) return p;
  if (isDouble) return 37;
  return s->battleType & BATTLE_TYPE_LINK ? 36 : p;
}

u32 BattleStartGetTransition(u32 param, const BattleSetup *s) {
  if (param >= BATTLE_TRANSITION_PARAMS) {
    QJX_AssertFail();
    param = 0;
  }
  const u16 t = sBattleStartTransitionAndMusic[param][0];
  // 0xFFFF is not a transition number; for such rows the choice is made from the setup.
  return t == 0xFFFF ? ov01_021F0D20(s) : t;
}

u32 BattleStartGetMusic(u32 param, const BattleSetup *) {
  if (param >= BATTLE_TRANSITION_PARAMS) {
    QJX_AssertFail();
    param = 0;
  }
  return sBattleStartTransitionAndMusic[param][1];
}

// Trainer battles can use this as well, since the parameter is chosen by battle type.
u32 BattleSetup_GetWildTransitionEffect(const BattleSetup *s) {
  return BattleStartGetTransition(BattleSetup_GetTransitionAndMusicParam(s), s);
}

u32 BattleSetup_GetWildBattleMusic(const BattleSetup *s) {
  u32 m = BattleStartGetMusic(BattleSetup_GetTransitionAndMusicParam(s), s);
  // A setup that was never given a save skips the check and keeps the table's music.
  if (s->saveData && Save_VarsFlags_FlypointFlagAction(Save_VarsFlags_Get(s->saveData), FLAG_ACTION_CHECK, FLYPOINT_REGION_MUSIC) &&
      MapHeader_GetRegionNo(s->mapId) != 0) {
    // With the flag set and the map outside region 0, these two tracks are swapped for their
    // counterparts: 1116 becomes 1125 and 1117 becomes 1126. Other music is unchanged.
    if (m == 1116) m = 1125;
    else if (m == 1117) m = 1126;
  }
  return m;
}

} // namespace QZ_NS
