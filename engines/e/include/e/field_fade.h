#pragma once

#include "base/qz_types.h"

namespace QZ_NS {

// Leaving and restoring the overworld and the field's screen fades: field
// sub-tasks that end when their condition holds.
struct TaskManager;

void CallTask_LeaveOverworld(TaskManager *task);
void CallTask_RestoreOverworld(TaskManager *task);
void PaletteFadeUntilFinished(TaskManager *task);
void CallTask_FadeFromBlack(TaskManager *task);
void CallTask_FadeOutAndLeaveOverworld(TaskManager *task);
void CallTask_RestoreOverworldAndFadeIn(TaskManager *task);
void NewFieldFadeEnvironment(TaskManager *task, u32 mode, u32 mainType, u32 subType, u16 color, s32 steps,
                             s32 framesPerStep, u32 heapId);

} // namespace QZ_NS
