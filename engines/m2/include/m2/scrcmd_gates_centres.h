// What the badge gate, frigate and centre plug-ins use of the gates'
// and frigate's gimmicks and the frigate's word entry.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldScriptEnv;
struct GameEvent;
struct GameSystem;
struct PlayerInfo;

GameEvent *BadgeGate_CreateCheckEvent(GameSystem *system, u16 gate);
GameEvent *BadgeGate_CreateLastGateEvent(GameSystem *system);
GameEvent *GimmickCorvixFrigate_CallSwitchEvent(GameSystem *system, u16 sw);
void GimmickCorvixFrigate_SetLightsState(GameSystem *system, u16 lights, BOOL on);
void GimmickCorvixFrigate_CallPlayGroupASecond(GameSystem *system, u16 value);
void GimmickCorvixFrigate_CallPlayGroupBSecond(GameSystem *system, u16 value);
void CorvixFrigateLights_ShowSwitchState(GameSystem *system, u16 sw, BOOL on);
void CorvixFrigateLights_PlaySwitchAnim(GameSystem *system, u16 sw);
void CorvixFrigateLights_PlayLightAnim(GameSystem *system, u16 light);
GameEvent *CorvixFrigate_CreatePasswordEvent(GameSystem *system, u16 *result);
u32 CorvixFrigate_GetPasswordIndex(PlayerInfo *info);

// The first medal of status 3 among 0-254, or -1.
s32 VoskelCenter_FindEarnedMedal(FieldScriptEnv *env);

}  // namespace QZ_NS
