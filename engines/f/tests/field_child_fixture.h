// What the cases of a screen opened over the field share: the continue
// road into the field, one field task started once the field stands idle
// (it opens the screen as the game would and reads the result back), and
// the frames run with the player's keys until the task says it has ended.
#pragma once
#include <functional>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/main.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "f_frames.h"
#include "font_fixture.h"

namespace ftest {

class FieldChildFixture : public FontFixture {
 protected:
  void TearDown() override {
    gFrameHook = nullptr;
    FontFixture::TearDown();
  }
  // `keys` is asked each frame; `afterFrame` runs after each frame.
  void PlayOverTheField(QZ_NS::FieldTaskFunc task, void *env, const bool *ended, const std::function<u32(u32)> &keys,
                        const std::function<void()> &afterFrame = nullptr, u32 maxFrames = 3000) {
    using namespace QZ_NS;
    VantorStartUp();
    InitApplication();
    EnqueueApplication(-1, &gFieldSystemContinueTemplate);
    gFrameHook = [](u32) {};
    u32 fieldFrames = 0;
    bool launched = false;
    for (u32 frame = 0; frame < maxFrames && !*ended; frame++) {
      if (sFieldSystem) fieldFrames++;
      if (!launched && sFieldSystem && fieldFrames > 2 && !sFieldSystem->task) {
        launched = true;
        FieldSystem_CreateTask(sFieldSystem, task, env);
      }
      Press(keys(frame));
      MainLoopPass();
      Press(0);
      if (afterFrame) afterFrame();
    }
    gFrameHook = nullptr;
  }
};

}  // namespace ftest
