// Engine F's entry and frame loop, and the one-deep application queue.
#pragma once
#include "base/qz_types.h"

#include "f/application.h"

namespace QZ_NS {

struct SaveData;

// The argument record every application started from the queue receives.
struct ApplicationArgs {
  s32 bootError;
  s32 bootKind;  // 0 after a normal start, 1 restarted after an error
  SaveData *saveData;
};

// The first applications: the opening scene (overlay 77) and continuing
// from the save (overlay 57). Their overlay ids come from the ROM.
extern ApplicationManagerTemplate gOpeningCutsceneAppTemplate;
extern ApplicationManagerTemplate gGameStartLoadSaveAppTemplate;
// Set when the cartridge of the older handheld was pulled out: no wake-up
// on its removal any more.
extern u32 gIgnoreCartridgeForWake;

// Runs the engine: start-up, the first application, the frame loop; does
// not return.
[[noreturn]] void VantorMain(void);
// Its two halves: the start-up, which queues the first application, and
// one pass of the frame loop (two V-blanks).
void VantorStartUp(void);
void MainLoopPass(void);
// Queues the next application (one at most: a second replaces the first).
void EnqueueApplication(s32 overlayId, const ApplicationManagerTemplate *appTemplate);
// Seeds both random generators from the clock.
void InitRNG(void);
// A closed lid: sleep, or backlights off while sleeping is locked; returns
// with the lid open, or at once while locked.
void HandleConsoleFold(void);

// The loop's own steps, also taken by tests: the queue emptied, one
// application step, the communication layer's reset request checked, one
// frame waited outside the loop.
void InitApplication(void);
void RunApplication(void);
void CheckHeapCanary(void);
[[noreturn]] void HeapCanaryFailed(s32 resetParameter, u32 resetType);
[[noreturn]] void SoftReset(s32 resetParameter);
void TrySystemReset(s32 resetParameter);
void WaitFrame(void);

} // namespace QZ_NS
