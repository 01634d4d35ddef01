// The field-effect commands' events and the services they start.
#pragma once
#include "base/qz_types.h"
#include "m2/field_camera_task.h"
#include "m2/field_effect_cutin.h"
#include "m2/field_task.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct Fld3DCi;

enum : u32 { COUNT_TRAINERS_IDS = 50 };

// The count-trainers event's work.
struct CountTrainersWork {
  u32 playerId;
  u32 boxesDone;
  u16 *result;
  u32 count;
  u32 ids[COUNT_TRAINERS_IDS];
};

// The camera-shake event's work.
struct CameraShakeEventWork {
  FieldTask *task;  // the task manager's once added
  FieldTaskFunc callback;
  FieldCameraShakeParam param;
};

BOOL CountTrainersEvent_Callback(GameEvent *event, int *seq, void *data);
// Clears the caller's delay and mode first: a scripted shake starts at once.
GameEvent *EventEvCameraShake_Create(GameSystem *gameSystem, FieldCameraShakeParam *param);
BOOL EventEvCameraShake_Callback(GameEvent *event, int *seq, void *data);

// ---- services of other units these commands call
GameEvent *EventPassPowerFlash_Create(GameSystem *gameSystem);
void GameBeacon_BroadcastFoundItem(u16 item);
void GameBeacon_BroadcastUnionRoomReception(void);
void GameBeacon_BroadcastBattleInstituteChallenge(void);
void GameBeacon_BroadcastBattleInstituteRank(u16 rank);
void GameBeacon_BroadcastVoskTransfer(void);
void GameBeacon_BroadcastBattleSubwayChallenge(void);
void GameBeacon_BroadcastBattleSubwayWinStreak(u16 streak);
void GameBeacon_BroadcastBattleSubwayTrophy(void);
void GameBeacon_BroadcastTournamentChallenge(u16 a);
void GameBeacon_BroadcastTournamentWin(u16 a, u16 b);
void GameBeacon_BroadcastTournamentLoss(u16 a, u16 b);
void GameBeacon_BroadcastAreaChallenge(u16 a, u16 zone);
void GameBeacon_BroadcastAreaCleared(u16 a, u16 zone);
void GameBeacon_BroadcastVoskstarShooting(u16 a);

} // namespace QZ_NS
