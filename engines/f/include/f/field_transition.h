// The small sub-tasks every map change, menu and battle entry is made of:
// stop or start the field map and wait, fade out or in and wait, their two
// combinations, and the encounter animation into a battle; and the map
// history, the last six matrix cells the player has been in.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldTask;
struct OverworldMapHistory;
struct EncounterEffect;
typedef BOOL (*FieldTaskFunc)(FieldTask *task);

// Each calls its wait task over the running task; a program error (no
// field map to stop or fade, or one already running) calls nothing.
void FieldTransition_FinishMap(FieldTask *task);
void FieldTransition_StartMap(FieldTask *task);
void FieldTransition_FadeOut(FieldTask *task);
void FieldTransition_FadeIn(FieldTask *task);
void FieldTransition_FadeOutAndFinishMap(FieldTask *task);
void FieldTransition_StartMapAndFadeIn(FieldTask *task);
void FieldTransition_StartEncounterEffect(FieldTask *task, s32 effectId, s32 musicId);

BOOL FieldTask_WaitUntilMapFinished(FieldTask *task);
BOOL FieldTask_WaitUntilMapStarted(FieldTask *task);
BOOL FieldTask_WaitUntilScreenTransitionDone(FieldTask *task);
BOOL FieldTask_FadeOutAndFinishMap(FieldTask *task);
BOOL FieldTask_StartMapAndFadeIn(FieldTask *task);
// Whether the step is one of the two combined fades (the speed hook's).
BOOL PortSpeed4_IsFadeTask(FieldTaskFunc func);

void OverworldMapHistory_Clear(OverworldMapHistory *history);
// A cell walked into; nothing when it is the last one.
void OverworldMapHistory_Push(OverworldMapHistory *history, u32 cellX, u32 cellZ, u32 faceDirection);
// A warp's tile; compared with the last cell but leaves it as it was.
void OverworldMapHistory_PushViaWarp(OverworldMapHistory *history, u32 tileX, u32 tileZ);

}  // namespace QZ_NS
