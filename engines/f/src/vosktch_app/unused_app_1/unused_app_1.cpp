// The first placeholder app, in an overlay of its own: the caption with the number 12; it reacts to
// nothing but the exit.
#include "f/vosktch_unused_app.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/vosktch_system.h"

namespace QZ_NS {

// Builds a placeholder app by filling shared templates with this app's own layer template, task
// table and the number 12. The wrappers below tie the shared graphics functions to that table, the
// state table runs them, and the registration joins it all into one app.
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "unused_app_1_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
// Ids come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sUnusedApp1Tasks[3] = {
    {VOSKTCH_TASK_END, VosktchUnusedApp_TaskDraw<bgTemplate, 12>, 0},
    {VOSKTCH_TASK_END, VosktchUnusedApp_TaskFree<>, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
// The rows hold the draw task, the free task and an end row with no function.
QZ_ASSET(QZ_GAME_CODE, "unused_app_1_sUnusedApp1Tasks", sUnusedApp1Tasks, "u32,ptr,u32")

using Graphics1 = VosktchUnusedAppGraphics;

// Writes *slot even on failure, so the caller then finds null there along with a false result.
BOOL VosktchUnusedApp1Graphics_New(Graphics1 **slot, const u32 *shownValue) {
  return (*slot = VosktchUnusedApp_NewGraphics(shownValue, false)) != nullptr;
}
void VosktchUnusedApp1Graphics_Free(Graphics1 *g) { VosktchUnusedApp_FreeGraphics(g); }
// The tasks get the shownValue pointer as their constant data.
void VosktchUnusedApp1Graphics_StartTask(Graphics1 *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sUnusedApp1Tasks, id, g->shownValue);
}
BOOL VosktchUnusedApp1Graphics_TaskIsNotActive(Graphics1 *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchUnusedApp1Graphics_NoActiveTasks(Graphics1 *g) { return VosktchAppGraphics_NoActiveTasks(g); }

// The order is load, update, unload, and has to match the state numbers.
QZ_MACHDATA static BOOL (*sStateFuncs[VOSKTCH_UNUSED_APP_STATE_COUNT])(VosktchUnusedApp *) = {
    VosktchUnusedApp_StateLoad<VosktchUnusedApp1Graphics_StartTask, VosktchUnusedApp1Graphics_TaskIsNotActive>,
    VosktchUnusedApp_StateUpdate<>,
    VosktchUnusedApp_StateUnload<VosktchUnusedApp1Graphics_StartTask, VosktchUnusedApp1Graphics_NoActiveTasks>};

VOSKTCH_APP_REGISTRATION(0127,
                         (VosktchApp_NewApp<VosktchUnusedApp, sStateFuncs,
                                            VosktchUnusedApp_Free<VosktchUnusedApp1Graphics_Free>,
                                            VosktchUnusedApp_Init<VosktchUnusedApp1Graphics_New, false>>),
                         VosktchApp_Exit<VosktchUnusedApp>)

}  // namespace QZ_NS
