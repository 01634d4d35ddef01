// What the cases of a screen opened over the field share: the continue
// road into the field, one field task started once the field stands idle
// (it opens the screen as the game would and reads the result back), and
// the frames run with the player's keys until the task says it has ended.
#pragma once
#include <functional>
#include <vector>

#include "f/application.h"

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/main.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "tp/tp.h"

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
  // The screen started with `init` while its main step runs: its record and
  // state, null before and after.
  template <typename App>
  static App *RunningChild(int (*init)(QZ_NS::ApplicationManager *, int *), int **state) {
    using namespace QZ_NS;
    if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
    ApplicationManager *child = sFieldSystem->processManager->child;
    if (!child || child->appTemplate.init != init || child->state != 2 || !child->data) return nullptr;
    *state = &child->subState;
    return (App *)child->data;
  }
  // As PlayOverTheField, the screen's keys from `player` (one press at a
  // time, a frame without keys between two) and its touch from `finger`
  // (every frame) while it runs; the states it stood in, in order, into
  // `states`.
  template <typename App>
  void PlayChild(int (*init)(QZ_NS::ApplicationManager *, int *), QZ_NS::FieldTaskFunc task, const bool *ended,
                 const std::function<u32(App *, u32)> &player,
                 const std::function<void(App *, u32, TP_Point *)> &finger, std::vector<u32> *states) {
    bool released = true;
    PlayOverTheField(
        task, nullptr, ended,
        [&](u32) -> u32 {
          int *state = nullptr;
          App *app = RunningChild<App>(init, &state);
          if (!app) return 0;
          if (states->empty() || states->back() != (u32)*state) states->push_back((u32)*state);
          const u32 keys = released ? player(app, (u32)*state) : 0;
          released = keys == 0;
          if (finger) finger(app, (u32)*state, &s_tpData);
          return keys;
        },
        [] { s_tpData = {}; });
  }
};

}  // namespace ftest
