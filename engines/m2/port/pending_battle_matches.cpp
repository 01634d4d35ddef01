// Least forms of the services of the battle matches and the videos that the
// built units call, one per operation. Each does nothing, or the least its
// callers rely on, until its own subsystem is built (its definition there then
// replaces the entry here).

#include <cstdio>

#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/field_fest_mission.h"
#include "m2/field_save.h"
#include "m2/game_data.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/field_trade.h"
#include "m2/field_ui_events.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/app_params.h"
#include "m2/br_main.h"
#include "m2/battle_box.h"
#include "m2/regulation.h"
#include "m2/field_regulation.h"
#include "m2/field_daycare.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/scrcmd_gift.h"
#include "m2/calendar.h"
#include "m2/ev_time.h"
#include "m2/battle_proc.h"
#include "m2/event_irc.h"
#include "m2/btl_setup.h"
#include "m2/bsubway_comm.h"
#include "m2/quirrow.h"
#include "m2/gift_save.h"
#include "m2/traded_save.h"
#include "m2/halox_save.h"
#include "m2/game_sync_settings.h"
#include "m2/qdz_profile.h"
#include "m2/zuridovu.h"
#include "m2/resort_sys.h"
#include "m2/zuridovu_save.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/encount.h"
#include "m2/event_battle.h"
#include "m2/field_battle_setup.h"
#include "m2/zone_change.h"
#include "m2/event_wifi.h"
#include "m2/field_g3d_mapper.h"
#include "m2/fieldmap.h"
#include "m2/game_start.h"
#include "m2/field_seamless.h"
#include "m2/scrcmd.h"
#include "m2/respawn.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/field_move_event.h"
#include "m2/actor_event.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_script.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/symbol_map.h"
#include "m2/field_map_control.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/event_bsubway.h"
#include "m2/totusky_forest.h"
#include "m2/subscreen_events.h"
#include "m2/musical_event.h"
#include "m2/scrcmd_musical.h"
#include "m2/field_scene_area.h"
#include "m2/field_event_check.h"
#include "m2/field_transition.h"
#include "m2/zaln.h"
#include "m2/trainer_card_sys.h"
#include "m2/event_triar_record.h"
#include "m2/resort_field.h"
#include "m2/fldeff_leaves.h"
#include "m2/arc.h"
#include "m2/name_input_data.h"
#include "m2/name_input_graphic.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/tcb.h"
#include "m2/main.h"
#include "m2/strbuf.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/br_neighbours.h"
#include "m2/font.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/wordset.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- records' neighbours

// Stands in for BrCore.
QZ_MACHDATA PROC_FUNCTIONS BR_CORE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the match system's steps
// ---------------------------------------------------------------- the recorder's resources, fades, effects, buttons

// The least resources: the recorder's font, message file and word set, no
// graphics.
struct BrRes {
  QJL_Font *font;
  QJL_MsgData *msg;
  QJL_WordSet *words;
};
struct BrFade {
  u32 end;
};
struct BrBallEff {
  u32 end;
};
struct BrBtn {
  BrPoint pos;
  u32 width;
};

// Stands in for BrRes_Init.
BrRes *BrRes_Init(u32, u32, HeapID heap) {
  BrRes *res = (BrRes *)QJL_HeapAlloc(heap, sizeof(BrRes), TRUE);
  res->font = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, heap);
  res->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 8, heap);
  res->words = QJL_WordSetSystemCreate(8, 64, heap);
  return res;
}
// Stands in for BrRes_Exit.
void BrRes_Exit(BrRes *res) {
  QJL_WordSetSystemFree(res->words);
  if (res->msg) QJL_MsgDataFree(res->msg);
  if (res->font) QJL_FontFree(res->font);
  QJL_HeapFree(res);
}
// Stands in for BrRes_GetFont.
QJL_Font *BrRes_GetFont(BrRes *res) { return res->font; }
// Stands in for BrRes_GetMsgData.
QJL_MsgData *BrRes_GetMsgData(BrRes *res) { return res->msg; }
// Stands in for BrRes_GetWordSet.
QJL_WordSet *BrRes_GetWordSet(BrRes *res) { return res->words; }
// Stands in for BrRes_LoadBG.
void BrRes_LoadBG(BrRes *, u32, HeapID) {}
// Stands in for BrRes_UnloadBG.
void BrRes_UnloadBG(BrRes *, u32) {}
// Stands in for BrRes_LoadOBJ.
void BrRes_LoadOBJ(BrRes *, u32, HeapID) {}
// Stands in for BrRes_UnloadOBJ.
void BrRes_UnloadOBJ(BrRes *, u32) {}
// Stands in for BrRes_GetObjData.
BOOL BrRes_GetObjData(BrRes *, u32, BrResObjData *out) {
  *out = {};
  return FALSE;
}
// Stands in for BrFade_Init.
BrFade *BrFade_Init(HeapID heap) { return (BrFade *)QJL_HeapAlloc(heap, sizeof(BrFade), TRUE); }
// Stands in for BrFade_Exit.
void BrFade_Exit(BrFade *fade) { QJL_HeapFree(fade); }
// Stands in for BrFade_StartFade.
void BrFade_StartFade(BrFade *fade, u32, u32, u32) { fade->end = 1; }
// Stands in for BrFade_IsEnd.
BOOL BrFade_IsEnd(BrFade *) { return TRUE; }
// Stands in for BrBallEff_Init.
BrBallEff *BrBallEff_Init(ClActUnit *, BrRes *, u32, HeapID heap) {
  return (BrBallEff *)QJL_HeapAlloc(heap, sizeof(BrBallEff), TRUE);
}
// Stands in for BrBallEff_Exit.
void BrBallEff_Exit(BrBallEff *effect) { QJL_HeapFree(effect); }
// Stands in for BrBallEff_Start.
void BrBallEff_Start(BrBallEff *effect, u32, const BrPoint *) { effect->end = 1; }
// Stands in for BrBallEff_Main.
void BrBallEff_Main(BrBallEff *) {}
// Stands in for BrBallEff_IsEnd.
BOOL BrBallEff_IsEnd(BrBallEff *) { return TRUE; }
// Stands in for BrBtn_InitEx.
BrBtn *BrBtn_InitEx(const ClActorSetup *position, u32, u32 width, u32, ClActUnit *, BmpOam *, QJL_Font *, QJL_MsgData *,
                    const BrResObjData *, HeapID heap) {
  BrBtn *b = (BrBtn *)QJL_HeapAlloc(heap, sizeof(BrBtn), TRUE);
  b->pos = {position->x, position->y};
  b->width = width;
  return b;
}
// Stands in for BrBtn_Exit.
void BrBtn_Exit(BrBtn *button) { QJL_HeapFree(button); }
// Stands in for BrBtn_GetTrg.
BOOL BrBtn_GetTrg(BrBtn *button, u32 x, u32 y) {
  const BOOL hit = (u32)(x - (u32)button->pos.x) <= button->width && (u32)(y - (u32)(button->pos.y - 16)) <= 32;
  if (hit) QJL_SndSEPlay(1795);
  return hit;
}

// ---------------------------------------------------------------- the online events' neighbours

// Stands in for BATTLE_CHAMPIONSHIP_FLOW_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BATTLE_CHAMPIONSHIP_FLOW_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for WIFIBATTLEMATCH_LIST_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_LIST_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for WIFIBATTLEMATCH_EXCHANGE_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_EXCHANGE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};


} // namespace QZ_NS
