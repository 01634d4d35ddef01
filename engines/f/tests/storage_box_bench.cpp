// The storage box scrolling between two full boxes: one frame of the
// running game while 30 icons slide out and 30 in, against one update of
// the box's sprite list holding them, its in-run peer. The engine takes
// the continue road into the field and a field task opens the box, as the
// game does; R goes on to the next box each time. The box starts the engine of its own, so
// these run in a process of their own.
#include <benchmark/benchmark.h>

#include <string>

#include "card/card.h"
#include "host/machine.h"
#include "hw/sim_hw.h"

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/system.h"
#include "f/voskel_create.h"
#include "f_continue_bench.h"

using namespace QZ_NS;

namespace f_storage_box_bench {

BoxAppArgs gArgs;

void Press(u32 keys) {
  SIM_Write<u16>(s_ioreg9, SIM_REG_KEYINPUT, (u16)(~keys & 0x3FF));
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)(0x7C00 & ~(keys & 0xC00)));
}

// Every box filled with the kit's creatures, box 0 shown, then the box
// opened in move mode; the task stays until the box closes.
BOOL OpenBoxTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
    for (u32 b = 0; b < BOX_COUNT; b++)
      for (u32 slot = 0; slot < BOX_SLOTS; slot++) {
        BoxVoskel box;
        BoxVoskel_InitWith(&box, 1 + slot % 7, 12, 0, TRUE, 0x1234 + slot, 0, 0);
        PCBoxes_TryStoreBoxVrenAt(boxes, b, slot, &box);
      }
    PCBoxes_SetCurrentBox(boxes, 0);
    gArgs.saveData = fs->saveData;
    gArgs.boxMode = BOX_MODE_MOVE;
    FieldSystem_OpenVoskelStorage(fs, &gArgs);
    *state = 1;
    return FALSE;
  }
  return !FieldSystem_IsRunningApplication(fs);
}

BoxAppMan *Running() {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  if (!child || child->appTemplate.init != BoxAppMan_Init || child->state != 2 || !child->data) return nullptr;
  return (BoxAppMan *)child->data;
}

// The icons the shown page holds.
u32 Icons(BoxAppMan *app) {
  BoxView *view = &app->graphics->boxView;
  u32 icons = 0;
  for (u32 n = 0; n < BOX_SLOTS; n++) icons += view->icons[view->page][n].sprite != nullptr;
  return icons;
}

// Whether the box stands idle: logged in, no action, every graphics task done.
bool Idle(BoxAppMan *app) {
  return app && !app->action && app->graphics && BoxGraphics_CheckAllTasksDone(app->graphics);
}

// The kit's saved game continued into the field and the box opened, idle.
BoxAppMan *OpenBox() {
  static BoxAppMan *app = nullptr;
  if (app) return app;
  Press(0);
  if (!ftest::ContinueIntoField(OpenBoxTask, [] { return Idle(Running()); })) std::abort();
  app = Running();
  return app;
}

// One frame with the view scrolling; the next scroll started, untimed,
// whenever one ends.
void BM_BoxScrollFrameOf30Icons(benchmark::State &state) {
  BoxAppMan *app = OpenBox();
  BoxView *view = &app->graphics->boxView;
  u32 frames = 0, scrolling = 0;
  for (auto _ : state) {
    if (view->scrollDone || Idle(app)) {
      state.PauseTiming();
      while (!Idle(app)) MainLoopPass();
      Press(PAD_BUTTON_R);
      MainLoopPass();
      Press(0);
      for (u32 n = 0; n < 10 && view->scrollDone; n++) MainLoopPass();
      state.ResumeTiming();
    }
    if (!view->scrollDone) scrolling++;
    MainLoopPass();
    frames++;
  }
  state.counters["icons"] = (double)Icons(app);
  state.counters["scrolling"] = frames ? (double)scrolling / frames : 0;
  if (!scrolling) state.SkipWithError("no scroll ran");
}
BENCHMARK(BM_BoxScrollFrameOf30Icons);

void BM_BoxSpriteListUpdate(benchmark::State &state) {
  BoxAppMan *app = OpenBox();
  while (!Idle(app)) MainLoopPass();
  for (auto _ : state) SpriteList_Update(app->graphics->spriteList);
  state.counters["icons"] = (double)Icons(app);
}
BENCHMARK(BM_BoxSpriteListUpdate);

}  // namespace f_storage_box_bench
