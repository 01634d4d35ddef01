// The fourth placeholder app, in an overlay of its own: the caption with the app id it runs under, drawn through a layer set-up of its own; it reacts to
// nothing but the exit.
#include "f/vosktch_unused_app.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/vosktch_system.h"

namespace QZ_NS {

QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "unused_app_4_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
// Ids come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sUnusedApp4Tasks[3] = {
    {VOSKTCH_TASK_END, VosktchUnusedApp_TaskDraw<bgTemplate, 0, true>, 0},
    {VOSKTCH_TASK_END, VosktchUnusedApp_TaskFree<>, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "unused_app_4_sUnusedApp4Tasks", sUnusedApp4Tasks, "u32,ptr,u32")

using Graphics4 = VosktchUnusedAppGraphics;

BOOL VosktchUnusedApp4Graphics_New(Graphics4 **slot, const u32 *shownValue) {
  return (*slot = VosktchUnusedApp_NewGraphics(shownValue, true)) != nullptr;
}
void VosktchUnusedApp4Graphics_Free(Graphics4 *g) { VosktchUnusedApp_FreeGraphics(g); }
void VosktchUnusedApp4Graphics_StartTask(Graphics4 *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sUnusedApp4Tasks, id, g->shownValue);
}
BOOL VosktchUnusedApp4Graphics_TaskIsNotActive(Graphics4 *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchUnusedApp4Graphics_NoActiveTasks(Graphics4 *g) { return VosktchAppGraphics_NoActiveTasks(g); }

QZ_MACHDATA static BOOL (*sStateFuncs[VOSKTCH_UNUSED_APP_STATE_COUNT])(VosktchUnusedApp *) = {
    VosktchUnusedApp_StateLoad<VosktchUnusedApp4Graphics_StartTask, VosktchUnusedApp4Graphics_TaskIsNotActive>,
    VosktchUnusedApp_StateUpdate<>,
    VosktchUnusedApp_StateUnload<VosktchUnusedApp4Graphics_StartTask, VosktchUnusedApp4Graphics_NoActiveTasks>};

VOSKTCH_APP_REGISTRATION(0130,
                         (VosktchApp_NewApp<VosktchUnusedApp, sStateFuncs,
                                            VosktchUnusedApp_Free<VosktchUnusedApp4Graphics_Free>,
                                            VosktchUnusedApp_Init<VosktchUnusedApp4Graphics_New, true>>),
                         VosktchApp_Exit<VosktchUnusedApp>)

}  // namespace QZ_NS
