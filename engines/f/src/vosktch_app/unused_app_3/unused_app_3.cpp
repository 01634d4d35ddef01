// The third placeholder app, in an overlay of its own: the caption with the number 26; it reacts to
// nothing but the exit.
#include "f/vosktch_unused_app.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/vosktch_system.h"

namespace QZ_NS {

// Builds an app wholly from the shared placeholder templates, giving them a background, the number
// 26 and its own graphics functions. The state functions start tasks by id through
// VosktchUnusedApp3Graphics_StartTask, which looks them up in sUnusedApp3Tasks.
QZ_MACHDATA static BgTemplate bgTemplate;
// The template is also a template argument of the draw task below, so it must keep static storage
// and be declared ahead of the task table.
QZ_ASSET(QZ_GAME_CODE, "unused_app_3_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
// Ids come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sUnusedApp3Tasks[3] = {
    {VOSKTCH_TASK_END, VosktchUnusedApp_TaskDraw<bgTemplate, 26>, 0},
    {VOSKTCH_TASK_END, VosktchUnusedApp_TaskFree<>, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "unused_app_3_sUnusedApp3Tasks", sUnusedApp3Tasks, "u32,ptr,u32")

using Graphics3 = VosktchUnusedAppGraphics;

BOOL VosktchUnusedApp3Graphics_New(Graphics3 **slot, const u32 *shownValue) {
  // The result is stored before it is tested, so a failed allocation leaves *slot null and returns
  // FALSE.
  return (*slot = VosktchUnusedApp_NewGraphics(shownValue, false)) != nullptr;
}
void VosktchUnusedApp3Graphics_Free(Graphics3 *g) { VosktchUnusedApp_FreeGraphics(g); }
void VosktchUnusedApp3Graphics_StartTask(Graphics3 *g, u32 id) {
  // The tasks are handed the same shownValue pointer that was given at creation.
  VosktchAppGraphics_StartTask(g, sUnusedApp3Tasks, id, g->shownValue);
}
BOOL VosktchUnusedApp3Graphics_TaskIsNotActive(Graphics3 *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchUnusedApp3Graphics_NoActiveTasks(Graphics3 *g) { return VosktchAppGraphics_NoActiveTasks(g); }

// The graphics functions are bound at compile time, so their signatures must match what the
// templates expect.
QZ_MACHDATA static BOOL (*sStateFuncs[VOSKTCH_UNUSED_APP_STATE_COUNT])(VosktchUnusedApp *) = {
    VosktchUnusedApp_StateLoad<VosktchUnusedApp3Graphics_StartTask, VosktchUnusedApp3Graphics_TaskIsNotActive>,
    VosktchUnusedApp_StateUpdate<>,
    VosktchUnusedApp_StateUnload<VosktchUnusedApp3Graphics_StartTask, VosktchUnusedApp3Graphics_NoActiveTasks>};

VOSKTCH_APP_REGISTRATION(0129,
                         (VosktchApp_NewApp<VosktchUnusedApp, sStateFuncs,
                                            VosktchUnusedApp_Free<VosktchUnusedApp3Graphics_Free>,
                                            VosktchUnusedApp_Init<VosktchUnusedApp3Graphics_New, false>>),
                         VosktchApp_Exit<VosktchUnusedApp>)

}  // namespace QZ_NS
