// Least forms of the services of the battle server that the built units call,
// one per operation. Each does nothing, or the least its callers rely on, until
// its own subsystem is built (its definition there then replaces the entry
// here).

#include <cstring>

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/battle_proc.h"
#include "m2/quirrow.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_battle.h"
#include "m2/fieldmap.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/field_scene_area.h"
#include "m2/field_transition.h"
#include "m2/fldeff_leaves.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/btlv_input.h"
#include "m2/vsk_data.h"
#include "m2/random.h"
#include "m2/vsk.h"
#include "m2/player_info.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/btlv_effect.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the linked battle's neighbours

QZ_MACHDATA PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the rule lists and recorder

// Stand in for the recorder: reads nothing of the recording.
void BtlRecReader_Init(BtlRecReader *reader, const u8 *buffer, u32 length) {
  reader->data = buffer;
  reader->length = length;
  for (u32 &at : reader->readPos) at = 0;
}
// Stand in for the recorder: a client has read everything.
BOOL BtlRecReader_IsReadComplete(const BtlRecReader *, u32) { return TRUE; }

// ---------------------------------------------------------------- the battle server, clients, view and network


// Stand in for the view: nothing to start.
void BtlvCore_InitSystem(HeapID) {}
// Stand in for the view: nothing to stop.
void BtlvCore_ExitSystem(void) {}
// Stand in for the view: no graphics to reset.
void BtlvCore_ResetGraphics(HeapID) {}
// Stand in for the view: none.
BtlvCore *BtlvCore_Create(BtlMainWork *, BattleClient *, VoskCon *, BOOL, HeapID) { return nullptr; }
// Stand in for the view: nothing to delete.
void BtlvCore_Delete(BtlvCore *) {}
// Stand in for the view: nothing to draw.
void BtlvCore_Update(BtlvCore *) {}
// Stand in for the effect system: no palette fade of its own yet.
PaletteFade *BtlvEffect_GetPaletteFade(void) { return nullptr; }
// Stand in for the effect system: the move animation ends at once.
void BtlvEffect_StartMove(const BtlvMoveRequest *) {}
// Stand in for the effect system: idle at once.
BOOL BtlvEffect_IsBusy(void) { return FALSE; }
// Stand in for the effect system: no gauge to show.
void BtlvEffect_AddGauge(BtlMainWork *, BattleVren *, u32) {}
// Stand in for the effect system: no gauge to remove.
void BtlvEffect_DelGauge(u32) {}
// Stand in for the effect system: the gauge is set at once.
void BtlvEffect_CalcGaugeHP(u32, s32) {}
// Stand in for the effect system: the gauge is set at once.
void BtlvEffect_CalcGaugeHPAtOnce(u32, s32) {}
// Stand in for the effect system: no gauge runs.
BOOL BtlvEffect_CheckExecuteGauge(void) { return FALSE; }
// Stand in for the effect system: no music to keep.
void BtlvEffect_SetNoPinchBgm(u32) {}
// Stand in for the effect system: no sprites.
void BtlvEffect_AddVoskel(PartyVsk *, u32) {}
// Stand in for the effect system: no sprites.
void BtlvEffect_DelVoskel(u32) {}
// Stand in for the effect system: no sprites.
void BtlvEffect_ChangeSprite(PartyVsk *, u32) {}
// Stand in for the effect system: no sprites, so no change to animate.
void BtlvEffect_StartChangeSprite(PartyVsk *, u32) {}
// Stand in for the effect system: the blink ends at once.
void BtlvEffect_StartDamage(u32, u16) {}
// Stand in for the effect system: the fainting ends at once.
void BtlvEffect_StartEffect23B(u32) {}
// Stand in for the effect system: the script ends at once.
void BtlvEffect_StartPos(u32, u32) {}
// Stand in for the effect system: nothing remembered.
void BtlvEffect_ClearVoices(void) {}
// Stand in for the effect system: nothing recorded.
void BtlvEffect_SetAbility(u32, u16) {}
// Stand in for the effect system: no timer.
void BtlvEffect_SetTimerVisible(u32, BOOL, u32) {}
// Stand in for the effect system: no task manager of its own yet.
QJL_TCBMgr *BtlvEffect_GetTCBManager(void) { return nullptr; }
// Stand in for the effect system: not created yet.
void *BtlvEffect_GetWork(void) { return nullptr; }
// Stand in for the effect system: its state is kept, nothing reads it.
QZ_MACHBSS static u8 sBtlvEffectState;
u8 BtlvEffect_GetState(void) { return sBtlvEffectState; }
// Stand in for the effect system: keeps the state for its reader.
void BtlvEffect_SetState(u8 state) { sBtlvEffectState = state; }
// Stand in for the effect system: it does not know the battle yet.
BOOL BtlvEffect_IsBagEnabled(void) { return FALSE; }
// Stand in for the effect system: it does not know the battle yet.
BOOL BtlvEffect_IsShooterEnabled(void) { return FALSE; }
// Stand in for the effect system: no idle animation.
void BtlvEffect_SetIdleEffectMode(u32) {}
// Stand in for the effect system: no idle animation.
void BtlvEffect_RestartIdleEffect(u32) {}
// Stand in for the effect system: no idle animation.
void BtlvEffect_StopIdleEffect(void) {}
// Stand in for the effect system: no camera.
void BtlvEffect_ZoomCamera(u32, u32, u32, u32, u32) {}
// Stand in for the effect system: no gauges.
void BtlvEffect_SetGaugeFlag(void) {}
// Stand in for the effect system: no gauges.
BtlvGauge *BtlvEffect_GetGauge(void) { return nullptr; }
// Stand in for the effect system: no sprites.
BtlvMcss *BtlvEffect_GetMcss(void) { return nullptr; }
// Stand in for the gauges: nothing changed.
BOOL BtlvGauge_CheckChanged(BtlvGauge *, u32) { return FALSE; }
// Stand in for the sprites: nothing changed.
BOOL BtlvMcss_CheckChanged(BtlvMcss *, u32) { return FALSE; }
// Stand in for the demo finger: none.
BtlvFingerCursor *BtlvFingerCursor_Create(PaletteFade *, u32, HeapID) { return nullptr; }
// Stand in for the demo finger: started at once.
BOOL BtlvFingerCursor_Start(BtlvFingerCursor *, s32, s32, u32, u32, u32) { return TRUE; }
// Stand in for the demo finger: it has touched.
u32 BtlvFingerCursor_IsTouched(BtlvFingerCursor *) { return 1; }
// Stand in for the demo finger: nothing to delete.
void BtlvFingerCursor_Delete(BtlvFingerCursor *) {}
// Stand in for the communication icon: no icon to move.
void QJL_NetSetIconScreen(u32, HeapID) {}
// Stand in for the studio cut-in: none.
ZuridovuCutin *ZuridovuCutin_Create(HeapID) { return nullptr; }
// Stand in for the studio cut-in: nothing to delete.
void ZuridovuCutin_Delete(ZuridovuCutin *) {}

} // namespace QZ_NS
