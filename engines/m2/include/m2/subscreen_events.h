// The applications the lower screen's hub and the egg hatch start in place
// of the field: the beacon log's detail and medal views, the pass powers,
// the egg demo, the video call and the research radar; and the choice of
// the pass powers a link level offers.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/medal_info.h"
#include "m2/proc.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct GameEvent;
struct GameSystem;
struct PartyVsk;
struct SaveControl;

enum : u32 {
  BEACON_DETAIL_OVERLAY = 308,
  MEDAL_INFO_OVERLAY = 187,
  GPOWER_APP_OVERLAY = 328,
  PASS_POWER_ACTIVATE_OVERLAY = 156,
  EGG_DEMO_APP_OVERLAY = 307,
  COMM_VRD_FIELD_OVERLAY = 198,
  COMM_VRD_OVERLAY = 257,
  RESEARCH_RADAR_OVERLAY = 310,
  HUB_APP_MUSIC = 1155,
  HUB_APP_FADE_OUT = 6,
  HUB_APP_FADE_IN = 60,
  PASS_POWER_APP_HEAP = 0x8004,
  PASS_POWER_ITEM = 575,
  PASS_POWER_STORED = 3,
  PASS_POWER_RUNNING_MAX = 10,
  PASS_POWER_EFFECT_KINDS = 16,
  PASS_POWER_ROWS = 224,
  PASS_POWER_CATEGORIES = 6,
  PASS_POWER_ROW_CHOOSABLE = 0x04,
  PASS_POWER_ANSWER_ACTIVATE = 1,
  PASS_POWER_ANSWER_HUB = 2,
  PASS_POWER_ANSWER_RESET = 3,
  SUBSCREEN_HUB_MODE = 0,
  P_EGG_FLAG = 76,
  P_EGG_KIND = 3,
};

// One row of the pass power chances.
struct PassPowerChance {
  u8 category;
  u8 minLevel;
  u8 chance;
  u8 flags;
};
static_assert(sizeof(PassPowerChance) == 4, "a pass power's chance");
extern PassPowerChance sProbabilities_raw[PASS_POWER_ROWS];

struct BeaconDetailParam {
  GameSystem *system;
  GameData *gameData;
  u8 entry;
  u8 top;
  u8 answer;
};

struct PassPowerRunning {
  u8 id;
  u16 seconds;
};
struct PassPowerAppParam {
  GameSystem *system;
  s32 request;
  u32 stored[PASS_POWER_STORED];
  u8 storedCount;
  u8 runningCount;
  u16 items;
  PassPowerRunning running[PASS_POWER_RUNNING_MAX];
  s32 answer;
  s32 chosen;
};

// The request the activation event is given: the pass power and 1.
struct PassPowerActivateRequest {
  u32 id;
  u32 one;
};

struct CommVrdCallParam {
  GameData *gameData;
  s32 mode;
  u8 address[6];
};
struct CommVrdWork {
  GameSystem *system;
  GameData *gameData;
  SaveControl *save;
  CommVrdCallParam call;
  u32 afterCall;
  s32 callFlag;
  u32 savedMusic;
  s32 deviceAnswer;
  void *returnPointer;
  u32 alert;
};

GameEvent *EventBeaconDetail_Create(GameSystem *system, void *request);
GameEvent *EventMedalInfoBeacon_Create(GameSystem *system, void *request);
BOOL EventBeaconDetail_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMedalInfoBeacon_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventPassPower_Create(GameSystem *system, void *request);
BOOL EventPassPower_Callback(GameEvent *event, int *seq, void *work);
void EventPassPower_SetupParam(PassPowerAppParam *param, s32 request, GameSystem *system, GameData *gd, HeapID heap);
GameEvent *EventEggDemo_Create(GameSystem *system, void *creature);
BOOL EventEggDemo_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventCommVrd_Create(GameSystem *system, void *unused);
BOOL EventCommVrd_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventResearchRadar_Create(GameSystem *system, void *field);
BOOL EventResearchRadar_Callback(GameEvent *event, int *seq, void *work);
void probabilityLoop(u8 *levels);
void insideProbabilityLoop(u8 *levels, u32 category);

// ---- services of other units these events call
extern PROC_FUNCTIONS BeaconDetail_ProcFunctions;
extern PROC_FUNCTIONS GPOWER_APP_PROC_FUNCTIONS;
extern PROC_FUNCTIONS EGG_DEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS COMM_VRD_FIELD_PROC_FUNCTIONS;
extern PROC_FUNCTIONS RESEARCH_RADAR_PROC_FUNCTIONS;
GameEvent *EventPassPowerActivate_Create(GameSystem *system, void *request);
void GameBeacon_BroadcastEggHatched(u32 species);

} // namespace QZ_NS
