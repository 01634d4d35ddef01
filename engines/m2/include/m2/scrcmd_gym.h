// The zone gimmicks' operations the gym commands call.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"

namespace QZ_NS {

// ---- services of other units the gym commands call
GameEvent *RollerCoaster_CreateSwitchEvent(GameSystem *gameSystem, u16 sw);
// The value is cut to 16 bits on the way in, so 65536 would arrive as 0.
void RollerCoaster_SetCarIntroSeen(GameSystem *gameSystem, u16 value);
void RollerCoaster_StartAmbience(GameSystem *gameSystem);
void FlapegliskGym_PrepareFreight(GameSystem *gameSystem);
void FlapegliskLift_PlaceAtBottom(GameSystem *gameSystem, u16 value);
// The ride comes back as an event for the caller to take up, and a void return would leave nothing
// to wait on.
GameEvent *FlapegliskGym_CreateElevatorEvent(GameSystem *gameSystem, u16 first, u16 second);
GameEvent *FlapegliskGym_CreateFreightEvent(GameSystem *gameSystem, u32 a, u32 b);
GameEvent *FlapegliskLift_CreateMoveEvent(GameSystem *gameSystem, u32 a, u32 b);
GameEvent *GymVeiska_CreateSwitchAnimEvent(GameSystem *gameSystem, u16 sw);
GameEvent *GymVeiska_CreateFlipSwitchEvent(GameSystem *gameSystem, u16 sw);
void GymVeiska_ToggleMovementAtPlace(GameSystem *gameSystem, u16 place);
// Takes the field itself, as the other GymElec calls do except GymElec_SetProgress, which takes
// the game system.
void GymElec_ReapplyProgress(Field *field);
void GymElec_SetFollower(Field *field, u16 attach, u16 first, u16 second);
// Stores the progress; the progress event for 1 to 3, else none.
GameEvent *GymElec_SetProgress(GameSystem *gameSystem, u16 progress);
void GymElec_SetEffectsMode(Field *field, u32 mode);
void GymElec_ShowModel(Field *field, u32 model);
// a = 0 fades stage object 5 in, a = 1 plays it.
void GymElec_ShowStageObject5(Field *field, u32 a);
// Signed, unlike the mode and model numbers above: a negative level must not pass through a u16
// first, where -1 would become 65535.
void GymElec_SetBrightness(Field *field, s32 brightness);
void GymInsect_PlayObject(Field *field, u16 column);
void GymInsect_ShowEffect(Field *field);
// Hands back an event, unlike the two void GymInsect calls above, so the result must not be
// dropped.
GameEvent *GymDruzhuthou_StartCannon(GameSystem *gameSystem, u16 cannon);
void GymGafabrouv_StopModelAnimations(GameSystem *gameSystem, u16 model);
void GymGafabrouv_SetActorFlag(GameSystem *gameSystem, u16 actorId);
void GymNaskiar_PlayLeaderSplash(Field *field);
void GymNaskiar_PlayLeaderWaves(Field *field);
GameEvent *GymKeslaeka_CreateMoveEvent(GameSystem *gameSystem, u16 move);
void GymKeslaeka_RefreshVars(GameSystem *gameSystem);
GameEvent *GymKeslaeka_CreateButtonEvent(GameSystem *gameSystem, u16 button);
// Neither this nor the create call returns a heap or a result, so the caller holds no pointer to
// release.
void GymKeslaeka_FreeHeap(GameSystem *gameSystem);
void GymKeslaeka_CreateHeap(GameSystem *gameSystem);

} // namespace QZ_NS
