// The entry events of a field run. The opening shows the season banner and
// the intro demo and hands over to the first start; the first start places
// the player in the start town; continue resumes a saved game where it was
// saved, or at the respawn point.
#include "m2/game_start.h"

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "mi/mi_memory.h"

#include "m2/demo3d_event.h"
#include "m2/edition.h"
#include "m2/ev_time.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_events.h"
#include "m2/field_map_control.h"
#include "m2/field_player.h"
#include "m2/field_snd.h"
#include "m2/field_snd_event.h"
#include "m2/field_status.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/key_data_save.h"
#include "m2/misc_save.h"
#include "m2/ovl.h"
#include "m2/play_time.h"
#include "m2/rtc_cache.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/season.h"
#include "m2/services.h"
#include "m2/trainer_card.h"
#include "m2/weather.h"
#include "m2/zone_change.h"

namespace QZ_NS {

namespace {

enum : u32 {
  OVL_NEW_GAME = 279,
  NEW_GAME_HEAP = 1,
  INTRO_DEMO = 5,
  FLAG_RESPAWN_ON_CONTINUE = 2405,
  WORK_RESPAWN_SCRIPT = 16449,
  SCRIPT_FIRST_START = 29,
  SCRIPT_FIRST_START_END = 30,
  SCRIPT_RESPAWN_CONTINUE = 2107,
  PLAYER_ACTOR_FLAG_SHOWN = 4,
  ENTRANCE_FADE = 0,
  ENTRANCE_SEASON_BANNER = 3,
  BGM_FADE_IN = 60,
  CITY_KIND_SET = 1,
  VRAM_ALL_BANKS = 0x1FF,
};

// What the callbacks return: WAIT after a step that has more to follow, END once the sequence is
// done.
enum : BOOL { WAIT = 0, END = 1 };

void SetupCity(GameSystem *system) {
  GameData *gd = GSYS_GetGameData(system);
  u16 *city = GameData_GetMyCityState(gd);
  // The state is filled from the save first, because the version's zones are then applied to that
  // same state.
  CityState_InitFromSave(city, GetGameDataPlayerInfo(gd), GameData_GetSaveControl(gd));
  CityState_ApplyVersionZones(city);
}

GameEvent *ZoneMusic(GameSystem *system, GameData *gd, u32 zone) {
  return EventBGMChange_Create(system, GetMapBGMIDByPlayerState2(gd, zone, GameData_GetSeason(gd)), 0, BGM_FADE_IN);
}

GameEvent *SeasonBannerEntrance(GameSystem *system, GameData *gd) {
  const u32 season = GameData_GetSeason(gd);
  // The same season is passed as both start and end, so the banner shows the current one without a
  // change.
  return CallFieldMapEntranceInTransition(system, GSYS_GetField(system), ENTRANCE_SEASON_BANNER, 0, 0, season, season);
}

} // namespace

void ClearLCDCVram(void) {
  // The CPU can write to a video memory bank while it is mapped to the LCDC, so the nine banks
  // (0x1FF is nine set bits) are mapped for the clear and released afterwards.
  GX_SetBankForLCDC(VRAM_ALL_BANKS);
  // Bank by bank: the nine banks are the 0xA4000 bytes of the window.
  for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++) MI_CpuClearFast(s_HW_LCDC_VRAM + sSimVramLcdcOffset[b], sSimVramSize[b]);
  GX_DisableBankForLCDC();
}

void CityState_InitFromSave(u16 *cityState, PlayerInfo *, SaveControl *save) {
  const BOOL key = KeyInfo_GetCityKey(getKeyInfoSaveBlk(save)) != 0;
  cityState[0] = CITY_KIND_SET;
  // The key swaps the city. When kIsMorvane2 is set the value is 1 with the key and 0 without;
  // otherwise it is 0 with the key and 1 without.
  cityState[1] = kIsMorvane2 ? (key ? 1 : 0) : (key ? 0 : 1);
}

void EventFieldFirst_SetupCity(GameSystem *system) { SetupCity(system); }
void EventFieldContinue_SetupCity(GameSystem *system) { SetupCity(system); }

GameEvent *CreateGameEntryPointEvent(GameSystem *system, GameSysProcData *startParam) {
  // A mode with no entry event gives null, so the caller has to be ready for that.
  switch (startParam->mode) {
  case START_MODE_OPENING: return EventGameOpening_Create(system, startParam);
  case START_MODE_CONTINUE: return EventFieldContinue_Create(system, startParam);
  case START_MODE_FIRST: return EventFieldFirst_Create(system, startParam);
  default: return nullptr;
  }
}

// ---------------------------------------------------------------- opening

GameEvent *EventGameOpening_Create(GameSystem *system, GameSysProcData *startParam) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventGameOpening_Callback, sizeof(GameOpeningWork));
  auto *w = (GameOpeningWork *)GameEvent_GetData(event);
  w->system = system;
  w->startParam = startParam;
  return event;
}

// Runs one step per value of the counter: clear video memory, show the banner, play the demo, then
// hand over. A chained event has its turn before the next step is reached.
BOOL EventGameOpening_Callback(GameEvent *event, int *seq, void *work) {
  auto *w = (GameOpeningWork *)work;
  GameData *gd = GSYS_GetGameData(w->system);
  switch (*seq) {
  case 0:
    ClearLCDCVram();
    break;
  case 1: {
    // The season is taken from the real clock and stored in the game data before the banner, so
    // the field that follows starts in the season just shown.
    const u32 season = Season_GetRealTime();
    Season_Set(gd, season);
    GameEvent_ChainNext(event, EventSeasonBanner_CreateStandalone(w->system, season, season));
    break;
  }
  case 2:
    GameEvent_ChainNext(event, Event3DDemo_Create(w->system, event, INTRO_DEMO, 0, TRUE));
    break;
  default:
    // The first start takes this event's place; the mode still says opening.
    GameEvent_Replace(event, EventFieldFirst_Create(w->system, w->startParam));
    // The counter is left alone here, since the replacement runs its own sequence from the start.
    return WAIT;
  }
  ++*seq;
  return WAIT;
}

// ---------------------------------------------------------------- first start

GameEvent *EventFieldFirst_Create(GameSystem *system, GameSysProcData *startParam) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFieldFirst_Callback, sizeof(FieldFirstWork));
  auto *w = (FieldFirstWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->gameData = gd;
  // The start town's spawn is kept in the work area because the callback needs its zone and
  // position over several steps.
  LoadRoglifeCitySpawnInfo(&w->spawn);
  QJL_OvlLoad(OVL_NEW_GAME);
  InitSomnarRadarFlagSave(gd);
  QJL_OvlUnload(OVL_NEW_GAME);
  // The bag is filled when the run came through the opening, which passes its start parameters on
  // unchanged. A start in the plain first mode skips this and leaves the bag as it is.
  if (startParam->mode == START_MODE_OPENING) {
    QJL_OvlLoad(OVL_NEW_GAME);
    InitItemBag(gd, NEW_GAME_HEAP);
    QJL_OvlUnload(OVL_NEW_GAME);
  }
  EventFieldFirst_SetupCity(system);
  setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(getSaveAdventureDataBlk(GameData_GetSaveControl(gd)));
  GameSystemTimer_Start();
  ClearLCDCVram();
  return event;
}

BOOL EventFieldFirst_Callback(GameEvent *event, int *seq, void *work) {
  auto *w = (FieldFirstWork *)work;
  GameSystem *system = w->system;
  GameData *gd = w->gameData;
  switch (*seq) {
  case 0:
    // The player's setup script runs before the zone is loaded and the spawn is placed, and the
    // zone is then reported to the beacon.
    FieldScript_CallPlayerInitSetup(system);
    FieldMapControl_LoadZone(system, w->spawn.zone);
    FieldMapControl_InitSpawn(system, &w->spawn);
    GameBeacon_SetZone(w->spawn.zone, gd);
    break;
  case 1:
    // Music is started before the map opens, and both are chained as events of their own, so each
    // gets its own step.
    GameEvent_ChainNext(event, ZoneMusic(system, gd, w->spawn.zone));
    break;
  case 2:
    GameEvent_ChainNext(event, EventFieldOpen_Create(system));
    break;
  case 3: {
    // The field is fetched here and not earlier because the open event of the step before is what
    // brings it up. A missing player or actor just skips the flag.
    Field *field = GSYS_GetField(system);
    FieldPlayer *player = Field_GetPlayer(field);
    if (FieldActor *actor = player ? FieldPlayer_GetActor(player) : nullptr)
      SetActorFlag(actor, PLAYER_ACTOR_FLAG_SHOWN);
    EventScriptCall_Start(event, SCRIPT_FIRST_START, nullptr);
    break;
  }
  case 4:
    // The first script runs before the entrance fade and the second after it, so whatever the
    // first one arranges is in place when the picture appears.
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(system, GSYS_GetField(system), ENTRANCE_FADE, 0, 1, 0, 0));
    break;
  case 5:
    EventScriptCall_Start(event, SCRIPT_FIRST_START_END, nullptr);
    break;
  default:
    return END;
  }
  ++*seq;
  return WAIT;
}

// ---------------------------------------------------------------- continue

GameEvent *EventFieldContinue_Create(GameSystem *system, GameSysProcData *startParam) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFieldContinue_Callback, sizeof(FieldContinueWork));
  auto *w = (FieldContinueWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(system);
  SaveControl *save = GameData_GetSaveControl(gd);
  EventWork *ev = GameData_GetEventWork(gd);
  w->system = system;
  w->gameData = gd;
  w->zone = startParam->zone;
  // The flag is copied into the work area and then reset, so the respawn applies to this continue
  // alone. The callback must use the copy, as the saved flag is already gone by then.
  w->respawn = EventWork_FlagGet(ev, FLAG_RESPAWN_ON_CONTINUE) ? 1 : 0;
  EventWork_FlagReset(ev, FLAG_RESPAWN_ON_CONTINUE);
  AdventureData *adventure = getSaveAdventureDataBlk(save);
  // This branch is taken when the check returns zero, meaning the clock no longer agrees with the
  // save. The countdown day, the party's forms and the trainer card's time are then reset to the
  // present.
  if (!hasClockNotBeenTampered(adventure)) {
    setNewDayForCountdown(getSaveAdventureTimeBlock(save));
    VabaeloForm_RevertPartyAndRegister(gd, GameData_GetParty(gd));
    setSecondsCurrentTimeInTrainerCard(getTrainerGameInfoAddress(save), RTC_ConvertSecondsCached());
  }
  // The stored clock data is renewed after the check above. Doing it earlier would hand the check
  // fresh values and hide a changed clock.
  setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(adventure);
  // Seasonal forms are brought up to date on every continue, whether or not the clock check
  // passed.
  TransformVsVoskPartyBySeason(gd, GameData_GetParty(gd), GameData_GetSeason(gd));
  EventFieldContinue_SetupCity(system);
  GameSystemTimer_Start();
  ClearLCDCVram();
  return event;
}

BOOL EventFieldContinue_Callback(GameEvent *event, int *seq, void *work) {
  auto *w = (FieldContinueWork *)work;
  GameSystem *system = w->system;
  GameData *gd = w->gameData;
  switch (*seq) {
  case 0:
    FieldStatus_SetContinueFlag(GameData_GetFieldStatus(gd), 1);
    if (w->respawn) {
      const ZoneSpawnInfo *next = GameData_GetNextZone(gd);
      // The saved zone is overwritten with the respawn zone, so the music and place name of the
      // later steps follow the place the player really appears in.
      w->zone = next->zone;
      // Actors from the save belong to the old zone, so they are removed before the respawn zone
      // is loaded.
      DeleteAllActors(GameData_GetActorSystem(gd));
      FieldMapControl_LoadZone(system, w->zone);
      GameData_UpdatePartyForTimeOfDay(gd);
      FieldMapControl_InitSpawn(system, next);
      GameBeacon_SetZone(w->zone, gd);
    } else {
      // The player stays where the save put them: no spawn.
      FieldMapControl_LoadZone(system, w->zone);
      GameData_UpdatePartyForTimeOfDay(gd);
      // Time events, zone start work and weather are handled here because this path places no
      // spawn.
      EvTime_Update(gd);
      ZoneChange_OnGameStart(gd);
      UpdateWeatherToDefault(gd, w->zone);
      const u32 cache = GetZoneNPCInfoCacheIdx(w->zone);
      // A zone whose cache index is out of range has no models to preload, so the cache is emptied
      // instead of being left with an earlier zone's entries.
      if (cache < NPC_CACHE_COUNT) LoadMModelSystemInfoCache(GameData_GetActorSystem(gd), cache);
      else FldActSys_ClearCache(GameData_GetActorSystem(gd));
    }
    break;
  case 1:
    GameEvent_ChainNext(event, ZoneMusic(system, gd, w->zone));
    break;
  case 2:
    GameEvent_ChainNext(event, EventFieldOpen_Create(system));
    break;
  case 3:
    // The script needs both a respawn and a nonzero work value. In the other cases, including a
    // respawn with the value at 0, the field enters with the season banner.
    if (w->respawn && *EventWork_GetWkPtr(GameData_GetEventWork(gd), WORK_RESPAWN_SCRIPT) != 0)
      EventScriptCall_Start(event, SCRIPT_RESPAWN_CONTINUE, nullptr);
    else
      GameEvent_ChainNext(event, SeasonBannerEntrance(system, gd));
    break;
  default: {
    Field *field = GSYS_GetField(system);
    // The place name comes last, once the entrance or script is over, and is skipped if the field
    // has no name display.
    if (FieldPlaceName *name = Field_GetPlaceName(field)) BeginContinuePlaceNameDisp(name, w->zone);
    return END;
  }
  }
  ++*seq;
  return WAIT;
}

} // namespace QZ_NS
