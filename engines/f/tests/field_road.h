// The road of a screen the field opens: the game started through the
// engine's own start and loop on the continue application, and a field
// task pushed once the field's map load has ended; each frame the keys
// come from the case's player.
#pragma once
#include <functional>

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/main.h"

#include "f_frames.h"

namespace ftest {

// Runs up to `frames` frames or until `ended`; `launched` tells whether
// the task was pushed. `press` holds the keys `answer` gives for a frame.
inline void RunOverTheField(QZ_NS::FieldTaskFunc task, void *env, u32 frames, const bool &ended, bool &launched,
                            const std::function<u32(u32 frame)> &answer, void (*press)(u32 keys)) {
  using namespace QZ_NS;
  VantorStartUp();
  InitApplication();
  EnqueueApplication(-1, &gFieldSystemContinueTemplate);
  gFrameHook = [](u32) {};
  u32 fieldFrames = 0;
  for (u32 frame = 0; frame < frames && !ended; frame++) {
    if (sFieldSystem) fieldFrames++;
    if (!launched && sFieldSystem && fieldFrames > 2 && !sFieldSystem->task) {
      launched = true;
      FieldSystem_CreateTask(sFieldSystem, task, env);
    }
    press(answer(frame));
    MainLoopPass();
    press(0);
  }
  gFrameHook = nullptr;
}

}  // namespace ftest
