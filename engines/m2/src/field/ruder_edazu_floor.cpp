// The ruder edazu's floor selection, the town map's marks and the
// building-entry zoom.
#include "m2/ruder_edazu_floor.h"

#include "fx/fx_mtx.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/edition.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/trainer_card.h"
#include "m2/zone_data.h"
#include "m2/key_data_save.h"

namespace QZ_NS {

enum : u32 {
  ZONE_NEXT_ZONE_PARENT = 422,
  ZONE_STORY_PARENT = 552,
  ZONE_HOLLOW_PARENT = 518,
  ZONE_FAR_CITY_PARENT = 478,
  ZONE_FAR_CITY = 424,
  ONE_SHOT_KIND = 1,
  ZOOM_CENTER_X = 128,
  ZOOM_CENTER_Y = 92,
};

QZ_MACHDATA static float sScaleStep;
QZ_ASSET(QZ_GAME_CODE, "ruder_edazu_floor_sScaleStep", sScaleStep, "u32")
QZ_MACHBSS static float sZoomScale;

// ---------------------------------------------------------------- ruder edazu

u32 RuderEdazuState_GetParam(const u8 *state, u32 kind) {
  switch (kind) {
  case 0: return state[1];
  case 1: return state[0];
  case 2: return state[2];
  default: return 0;
  }
}

// The classes run to the end of the 16-byte record.
u32 RuderEdazuState_GetTrainerClass(const u8 *state, u32 index) {
  if (index >= state[1] || 3 + index >= 16) return RUDER_NO_TRAINER_CLASS;
  return state[3 + index];
}

u32 Scrcmd_RuderEdazu_RuderEdazuGetStateParam(VM *vm, FieldScriptEnv *env) {
  const u8 *state = (const u8 *)GameData_GetOskarthSave(FieldScriptEnv_GetGameData(env));
  const u16 kind = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  if (var) *var = (u8)RuderEdazuState_GetParam(state, kind);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_RuderEdazu_RuderEdazuCallFloorSelect(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  u16 *valueVar = ScriptReadVar(vm, env);
  u16 *secondVar = ScriptReadVar(vm, env);
  u16 *decidedVar = ScriptReadVar(vm, env);
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env),
                       EventRuderEdazuFloorSelect_Create(system, (u8)mode, valueVar, secondVar, decidedVar));
  return SCRCMD_WAIT;
}

GameEvent *EventRuderEdazuFloorSelect_Create(GameSystem *system, u8 mode, u16 *valueVar, u16 *secondVar, u16 *decidedVar) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventRuderEdazuFloorSelect_Callback, 312);
  RuderEdazuFloorSelectWork *w = (RuderEdazuFloorSelectWork *)GameEvent_GetData(event);
  w->mode = mode;
  w->valueVar = valueVar;
  w->secondVar = secondVar;
  w->decidedVar = decidedVar;
  RuderEdazuSurvey *survey = getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(GSYS_GetGameData(system)));
  for (u32 c = 1; c <= RUDER_FLOOR_COUNTRIES; c++) w->metCountries[c - 1] = RuderEdazu_HasMetCountry(survey, c) ? 1 : 0;
  u32 count = RuderEdazu_CountVisitors(survey);
  if (count > RUDER_FLOOR_VISITORS) count = RUDER_FLOOR_VISITORS;
  for (u32 i = 0; i < count; i++) {
    // A visitor's record starts with his trainer record.
    const PlayerInfo *visitor = (const PlayerInfo *)RuderEdazu_GetVisitor(survey, i);
    w->visitorCountries[i] = visitor ? RuderEdazuVisitor_GetCountry(visitor) : 0;
  }
  return event;
}

static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

BOOL EventRuderEdazuFloorSelect_Callback(GameEvent *event, int *seq, void *work) {
  QZ_MACHDATA static PROC_FUNCTIONS sUnSelect = {UnSelect_Init, UnSelect_Main, UnSelect_Exit};
  RuderEdazuFloorSelectWork *w = (RuderEdazuFloorSelectWork *)work;
  switch (*seq) {
  case 0:
    GSYS_QueueProcAsEvent(event, OVL_UN_SELECT, &sUnSelect, w);
    *seq = 1;
    return FALSE;
  default: {
    const bool chose = w->decided == 1;
    Store(w->decidedVar, chose ? 1 : 0);
    Store(w->valueVar, chose ? w->value : 0);
    Store(w->secondVar, chose ? w->secondValue : 0);
    return TRUE;
  }
  }
}

// ---------------------------------------------------------------- town map

static u16 StoryWork(GameData *gd) {
  const u16 *wk = EventWork_GetWkPtr(GameData_GetEventWork(gd), TOWNMAP_STORY_WORK);
  return wk ? *wk : 0;
}

u32 TownMap_GetMapZone(GameData *gd, u32 zone) {
  const u32 parent = GetZoneParentZone(zone);
  if (parent == ZONE_NEXT_ZONE_PARENT) return GetZoneParentZone(GameData_GetNextZone(gd)->zone);
  if (parent == ZONE_STORY_PARENT) {
    switch (StoryWork(gd)) {
    case 1: return 463;
    case 2: return 230;
    case 3: return 552;
    default: return 191;
    }
  }
  if (parent == ZONE_HOLLOW_PARENT) {
    const MiscBlock *misc = (const MiscBlock *)SaveControl_GetBlockPtr(GameData_GetSaveControl(gd), SAVE_BLOCK_MISC);
    return GetZoneParentZone(GetDazozaDodeveEntranceParam(getHollowNum(misc), 0));
  }
  if (parent == ZONE_FAR_CITY_PARENT || IsZoneMorvaneCityOrLunvaneForestLobby(parent)) {
    const bool key = KeyInfo_GetCityKey(getKeyInfoSaveBlk(GameData_GetSaveControl(gd))) != 0;
    if (kIsMorvane2) return key ? (u32)ZONE_FAR_CITY : 0u;
    return key ? 0u : (u32)ZONE_FAR_CITY;
  }
  return parent;
}

BOOL TownMap_CheckFlag(GameData *gd, u32 flag) {
  SaveControl *save = GameData_GetSaveControl(gd);
  switch (flag) {
  case TOWNMAP_FLAG_ONE_SHOT:
    return isOneShotVZObtained(getTrainerCardData_wrapper(save), ONE_SHOT_KIND, GetGameDataPlayerInfo(gd)) ? TRUE : FALSE;
  case TOWNMAP_FLAG_COUNTRY_MET:
    return RuderEdazu_GetCountryCountForPlayer(getRuderEdazu_SurveySaveBlkAddrress(save), GetGameDataPlayerInfo(gd), FALSE) > 0;
  case TOWNMAP_FLAG_STORY_WORK: return StoryWork(gd) == 3;
  default: return EventWork_FlagGet(GameData_GetEventWork(gd), flag);
  }
}

// ---------------------------------------------------------------- building-entry zoom

static void SetZoom(float scale) {
  MTX_Mtx22 m;
  const float inv = 4096.0f / scale;
  const FX_fx32 v = (FX_fx32)(inv > 0 ? inv + 0.5f : inv - 0.5f);
  m.m[0][0] = v;
  m.m[0][1] = 0;
  m.m[1][0] = 0;
  m.m[1][1] = v;
  G2_SetBG2Affine(&m, ZOOM_CENTER_X, ZOOM_CENTER_Y, 0, 0);
}

void setBuildingEnterVBlankCallback(void) {
  sZoomScale = 1.0f;
  QJL_VBlankSetCallback(buildingEnterVBlankCallback, nullptr);
}

void buildingEnterVBlankCallback(void *) {
  if (!(GXi_Reg16(GX_REG_DISPSTAT) & 1)) return;
  sZoomScale += sScaleStep;
  SetZoom(sZoomScale);
}

void resetBuildingEnterVBlankCallback(void) {
  SetZoom(1.0f);
  QJL_VBlankResetCallback();
}

} // namespace QZ_NS
