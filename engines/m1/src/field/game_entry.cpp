// The entry event a started game runs first. The continue road makes the
// saved zone current (or respawns at the next zone), starts its music,
// opens the field and plays the season's way in. The one-time work of a
// road runs in its creator, so it happens once however long the event runs.
#include "m1/adventure_data.h"
#include "m1/game_entry.h"

#include <cstring>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "mi/mi_memory.h"
#include "m1/actor_save.h"
#include "m1/ev_time.h"
#include "m1/event_work.h"
#include "m1/field_map_control.h"
#include "m1/field_snd.h"
#include "m1/field_snd_event.h"
#include "m1/field_status.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/play_time.h"
#include "m1/player_info.h"
#include "m1/rtc_cache.h"
#include "m1/weather.h"

namespace QZ_NS {

namespace {

enum : u32 {
  VRAM_EVERY_BANK = 0x1FF,
  WORK_CONTINUE_SCRIPT = 0x4041,
  SCRIPT_CONTINUE_AT_NEXT_ZONE = 2107,
  SCRIPT_HEAP = 21,
  WAY_IN_SEASON_BANNER = 3,
  MUSIC_FADE_IN = 60,
};

struct ContinueWork {
  GSYS *gsys;
  GameData *gd;
  u16 zone;
  u8 atNextZone;
};

// The saved zone leads the location the continue was started with.
u16 SavedZone(const GameSysProcData *param) {
  u16 zone;
  std::memcpy(&zone, param->location, sizeof zone);
  return zone;
}

GameEvent *SeasonWayIn(GSYS *gsys, GameData *gd) {
  const u32 season = GameData_GetSeason(gd);
  return CallFieldMapEntranceInTransition(gsys, GSYS_GetField(gsys), WAY_IN_SEASON_BANNER, 0, 0, season, season);
}

// The continue turned respawn: the next zone loaded with its people and
// the player placed as a warp would place him.
void RespawnAtNextZone(ContinueWork *w) {
  const auto *next = (const ZoneSpawnInfo *)GameData_GetNextZone(w->gd);
  w->zone = next->zone;
  FieldMapControl_DeleteAllActors(w->gsys);
  FieldMapControl_LoadZone(w->gsys, w->zone);
  GameData_UpdatePartyForTimeOfDay(w->gd);
  FieldMapControl_InitSpawn(w->gsys, next);
  GameBeacon_SetZone(w->zone, w->gd);
}

// The player and the people stay as the save holds them: no spawn.
void LoadSavedZone(ContinueWork *w) {
  FieldMapControl_LoadZone(w->gsys, w->zone);
  GameData_UpdatePartyForTimeOfDay(w->gd);
  EvTime_Update(w->gd);
  ZoneChange_OnGameStart(w->gd, w->zone);
  UpdateWeatherToDefault(w->gd, w->zone);
  FieldMapControl_LoadZoneModelCache(w->gd, w->zone);
}

int EventFieldContinue(GameEvent *event, int *step, void *work) {
  auto *w = (ContinueWork *)work;
  GSYS *gsys = w->gsys;
  GameData *gd = w->gd;
  switch (*step) {
    case 0:
      FieldStatus_SetContinueFlag(GameData_GetFieldStatus(gd), 1);
      if (w->atNextZone) RespawnAtNextZone(w);
      else LoadSavedZone(w);
      break;
    case 1:
      GameEvent_ChainNext(
          event, EventBGMChange_Create(gsys, GetMapBGMIDByPlayerState2(gd, w->zone, GameData_GetSeason(gd)), 0,
                                       MUSIC_FADE_IN));
      break;
    case 2:
      GameEvent_ChainNext(event, EventFieldOpen_Create(gsys));
      break;
    case 3:
      if (w->atNextZone && *EventWork_GetWkPtr(GameData_GetEventWork(gd), WORK_CONTINUE_SCRIPT) != 0)
        EventScriptCall_Start(event, SCRIPT_CONTINUE_AT_NEXT_ZONE, nullptr, 0, SCRIPT_HEAP);
      else
        GameEvent_ChainNext(event, SeasonWayIn(gsys, gd));
      break;
    default:
      return GAME_EVENT_FINISHED;
  }
  ++*step;
  return GAME_EVENT_CONTINUE;
}

}  // namespace

void ClearLCDCVram(void) {
  GX_SetBankForLCDC(VRAM_EVERY_BANK);
  // The banks' LCDC slots are not one run in the simulated window.
  for (u32 bank = 0; bank < GX_VRAM_BANK_COUNT; bank++)
    MI_CpuClearFast(s_HW_LCDC_VRAM + sSimVramLcdcOffset[bank], sSimVramSize[bank]);
  GX_DisableBankForLCDC();
}

GameEvent *CreateGameEntryPointEvent(GSYS *gsys, GameSysProcData *param) {
  switch (param->kind) {
    case GAMESYS_ENTRY_NEW_GAME:
      return EventGameOpening_Create(gsys, param);
    case GAMESYS_ENTRY_CONTINUE:
      return EventFieldContinue_Create(gsys, param);
    case GAMESYS_ENTRY_FIRST_FIELD:
      return EventFieldFirst_Create(gsys);
    default:
      return nullptr;
  }
}

GameEvent *EventFieldContinue_Create(GSYS *gsys, GameSysProcData *param) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventFieldContinue, sizeof(ContinueWork));
  GameData *gd = GSYS_GetGameData(gsys);
  EventWork *flags = GameData_GetEventWork(gd);
  // The flag is read once and cleared before the first frame.
  *(ContinueWork *)GameEvent_GetData(event) = {gsys, gd, SavedZone(param),
                                               (u8)(EventWork_FlagGet(flags, FLAG_CONTINUE_AT_NEXT_ZONE) ? 1 : 0)};
  EventWork_FlagReset(flags, FLAG_CONTINUE_AT_NEXT_ZONE);
  // Another console or a changed clock: the day-bound features wait a day.
  SaveControl *save = GameData_GetSaveControl(gd);
  void *adventure = getSaveAdventureDataBlk(save);
  if (!AdventureData_IsMacAddressMine(adventure) || !hasClockNotBeenTampered(adventure)) {
    setNewDayForCountdown(getSaveAdventureTimeBlock(save));
    VabaeloForm_RevertPartyAndRegister(gd, (VoskParty *)GameData_GetParty(gd));
    setSecondsCurrentTimeInTrainerCard(getTrainerGameInfoAddress(save), (u64)RTC_ConvertSecondsCached());
  }
  setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(adventure);
  TransformVsVoskPartyBySeason(gd, GameData_GetParty(gd), GameData_GetSeason(gd));
  EventFieldContinue_SetupCity(gsys);
  GameSystemTimer_Start();
  ClearLCDCVram();
  return event;
}

}  // namespace QZ_NS
