// The ruder edazu's state commands and floor selection, where the town map
// marks the player and which of its marks are open, and the zoom of the
// screen as the player walks into a building.
#pragma once
#include "base/qz_types.h"
#include "m2/field_script.h"
#include "m2/proc.h"

namespace QZ_NS {

struct GameSystem;
struct GameData;
struct GameEvent;
struct PlayerInfo;
struct SaveControl;
struct RuderEdazuSurvey;
struct RuderEdazuVisitor;
struct TrainerGameInfo;

enum : u32 {
  RUDER_FLOOR_VISITORS = 20,
  RUDER_FLOOR_COUNTRIES = 232,
  RUDER_NO_TRAINER_CLASS = 11,
  OVL_UN_SELECT = 311,
  TOWNMAP_FLAG_ONE_SHOT = 0xF000,
  TOWNMAP_FLAG_COUNTRY_MET = 0xF001,
  TOWNMAP_FLAG_STORY_WORK = 0xF002,
  TOWNMAP_STORY_WORK = 16452,
};

// The selection screen writes its choice into the work.
struct RuderEdazuFloorSelectWork {
  u8 mode;
  u8 value;
  u16 secondValue;
  u32 decided;
  u8 visitorCountries[RUDER_FLOOR_VISITORS];
  u8 metCountries[RUDER_FLOOR_COUNTRIES];
  u16 *valueVar;
  u16 *secondVar;
  u16 *decidedVar;
};
static_assert(sizeof(RuderEdazuFloorSelectWork) <= 312, "the floor selection's work");

u32 RuderEdazuState_GetParam(const u8 *state, u32 kind);
u32 RuderEdazuState_GetTrainerClass(const u8 *state, u32 index);
u32 Scrcmd_RuderEdazu_RuderEdazuGetStateParam(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_RuderEdazu_RuderEdazuCallFloorSelect(VM *vm, FieldScriptEnv *env);
GameEvent *EventRuderEdazuFloorSelect_Create(GameSystem *system, u8 mode, u16 *valueVar, u16 *secondVar, u16 *decidedVar);
BOOL EventRuderEdazuFloorSelect_Callback(GameEvent *event, int *seq, void *work);
u32 TownMap_GetMapZone(GameData *gd, u32 zone);
BOOL TownMap_CheckFlag(GameData *gd, u32 flag);
void setBuildingEnterVBlankCallback(void);
void buildingEnterVBlankCallback(void *work);
void resetBuildingEnterVBlankCallback(void);

// ---- services of other units
RuderEdazuSurvey *getRuderEdazu_SurveySaveBlkAddrress(SaveControl *control);
BOOL RuderEdazu_HasMetCountry(const RuderEdazuSurvey *survey, u32 country);
u32 RuderEdazu_GetCountryCountForPlayer(const RuderEdazuSurvey *survey, const PlayerInfo *player, BOOL all);
u32 RuderEdazu_CountVisitors(const RuderEdazuSurvey *survey);
RuderEdazuVisitor *RuderEdazu_GetVisitor(RuderEdazuSurvey *survey, u32 i);
BOOL isOneShotVZObtained(TrainerGameInfo *info, u32 kind, const PlayerInfo *player);
u32 GetDazozaDodeveEntranceParam(u32 hollow, u32 kind);
int UnSelect_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int UnSelect_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int UnSelect_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
