// The pedometer's screen: the counter's push button and digits over the
// pedometer's own layer, five digits from x 80.
#include "base/machine_mem.h"

#include "f/counter.h"

#include "host/asset.h"

namespace QZ_NS {

// Ids, the layer and the sprites' places come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sPedometerGraphicsTasks[5] = {
    {VOSKTCH_TASK_END, VosktchTally_Task_DrawBackground, 0},
    {VOSKTCH_TASK_END, VosktchTally_Task_FreeBackground, 0},
    {VOSKTCH_TASK_END, VosktchTally_Task_UpdateButtonSprite, 0},
    {VOSKTCH_TASK_END, VosktchTally_Task_UpdateValue, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
// The three fields of the layout string follow the template's own: a u32, the task function and
// another u32. A change to the struct needs the same change here.
QZ_ASSET(QZ_GAME_CODE, "pedometer_graphics_sPedometerGraphicsTasks", sPedometerGraphicsTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "pedometer_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData buttonAnimData;
QZ_ASSET(QZ_GAME_CODE, "pedometer_graphics_buttonAnimData", buttonAnimData, "s32*2,u16,u8*6")
QZ_MACHDATA static VosktchAnimationAnimData digitsAnimData;
QZ_ASSET(QZ_GAME_CODE, "pedometer_graphics_digitsAnimData", digitsAnimData, "s32*2,u16,u8*6")

namespace {
// This record holds all that sets the pedometer apart from the shared tally code: its layer,
// sprites, digit count, the digits' x of 80 and the task table. The values are matched to fields
// by position, so their order must not change.
QZ_MACHDATA VosktchTallyLook kPedometerLook = {49,
                                         48,
                                         50,
                                         51,
                                         52,
                                         VOSKTCH_PEDOMETER_DIGITS,
                                         80,
                                         &bgTemplate,
                                         &buttonAnimData,
                                         &digitsAnimData,
                                         sPedometerGraphicsTasks};
}  // namespace

// The caller's shown record is handed on by pointer. The app changes a field in it first and then
// starts the task that draws that field, so the record has to live as long as the graphics.
BOOL VosktchPedometerGraphics_New(VosktchTallyGraphics **slot, const VosktchTallyShown *constData) {
  return VosktchTallyGraphics_New(slot, constData, &kPedometerLook);
}
void VosktchPedometerGraphics_Free(VosktchTallyGraphics *g) { VosktchTallyGraphics_Free(g); }
// The look is not passed again here, since only VosktchTallyGraphics_New takes it. The pedometer
// app starts the button and value tasks this way.
void VosktchPedometerGraphics_StartTask(VosktchTallyGraphics *g, u32 id) { VosktchTallyGraphics_StartTask(g, id); }
BOOL VosktchPedometerGraphics_TaskIsNotActive(VosktchTallyGraphics *g, u32 id) {
  return VosktchTallyGraphics_TaskIsNotActive(g, id);
}
BOOL VosktchPedometerGraphics_NoActiveTasks(VosktchTallyGraphics *g) { return VosktchTallyGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
