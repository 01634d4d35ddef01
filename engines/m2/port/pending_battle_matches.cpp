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
#include "m2/br_core.h"
#include "m2/br_seq.h"
#include "m2/br_ui.h"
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
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- records' neighbours

// Stands in for BrSeq_Init.
BrSeq *BrSeq_Init(void *work, BrSeqFunc first, HeapID heap) {
  BrSeq *seq = (BrSeq *)QJL_HeapAlloc(heap, sizeof(BrSeq), TRUE);
  seq->func = first;
  seq->seqNo = 0;
  seq->work = work;
  return seq;
}
// Stands in for BrSeq_Exit.
void BrSeq_Exit(BrSeq *seq) { QJL_HeapFree(seq); }
// Stands in for BrSeq_Main.
void BrSeq_Main(BrSeq *seq) {
  if (seq->func) seq->func(seq, &seq->seqNo, seq->work);
}
// Stands in for BrSeq_IsEnd.
BOOL BrSeq_IsEnd(const BrSeq *seq) { return seq->func ? FALSE : TRUE; }
// Stands in for BrSeq_SetNext.
void BrSeq_SetNext(BrSeq *seq, BrSeqFunc func) {
  seq->func = func;
  seq->seqNo = 0;
}
// Stands in for BrSeq_End.
void BrSeq_End(BrSeq *seq) { BrSeq_SetNext(seq, nullptr); }
// Stands in for BrSeq_IsComp.
BOOL BrSeq_IsComp(const BrSeq *seq, BrSeqFunc func) { return seq->func == func ? TRUE : FALSE; }

// A window with nothing drawn: it exists, so its owner's steps run as usual.
static void *BrPendingToken(HeapID heap) { return QJL_HeapAlloc(heap, 4, TRUE); }

// Stands in for BrMsgWin_Init.
BrMsgWin *BrMsgWin_Init(u16, u16, u16, u16, u16, u16, PrintQueue *, HeapID heap) {
  return (BrMsgWin *)BrPendingToken(heap);
}
// Stands in for BrMsgWin_Exit.
void BrMsgWin_Exit(BrMsgWin *win) { QJL_HeapFree(win); }
// Stands in for BrMsgWin_Print.
void BrMsgWin_Print(BrMsgWin *, QJL_MsgData *, u32, QJL_Font *, u16) {}
// Stands in for BrMsgWin_Main.
BOOL BrMsgWin_Main(BrMsgWin *) { return TRUE; }
// Stands in for BrText_Init.
BrMsgWin *BrText_Init(BrRes *, PrintQueue *, HeapID heap) { return (BrMsgWin *)BrPendingToken(heap); }
// Stands in for BrText_Exit.
void BrText_Exit(BrMsgWin *win, BrRes *) { QJL_HeapFree(win); }
// Stands in for BrText_Print.
void BrText_Print(BrMsgWin *, BrRes *, u32) {}
// Stands in for BrText_Main.
void BrText_Main(BrMsgWin *) {}

// Stands in for BrSidebar_Init.
BrSidebar *BrSidebar_Init(ClActUnit *, BrFade *, BrRes *, HeapID heap) { return (BrSidebar *)BrPendingToken(heap); }
// Stands in for BrSidebar_Exit.
void BrSidebar_Exit(BrSidebar *bar, BrRes *) { QJL_HeapFree(bar); }
// Stands in for BrSidebar_Main.
void BrSidebar_Main(BrSidebar *) {}
// Stands in for BrSidebar_StartOpen.
void BrSidebar_StartOpen(BrSidebar *) {}
// Stands in for BrSidebar_StartBound.
void BrSidebar_StartBound(BrSidebar *) {}
// Stands in for BrSidebar_StartClose.
void BrSidebar_StartClose(BrSidebar *) {}
// Stands in for BrSidebar_SetEndPos.
void BrSidebar_SetEndPos(BrSidebar *) {}

// Stands in for BrNet_Init.
BrNet *BrNet_Init(GameData *, u32, HeapID heap) { return (BrNet *)BrPendingToken(heap); }
// Stands in for BrNet_Exit.
void BrNet_Exit(BrNet *net) { QJL_HeapFree(net); }
// Stands in for BrNet_Main.
void BrNet_Main(BrNet *) {}
// Stands in for BrNet_IsFailed.
BOOL BrNet_IsFailed(const BrNet *) { return FALSE; }

// The recorder's screens not built yet go back to the screen below them at
// once, so the stack never restarts them for ever.
template <typename Param>
static int BrPendingScreenBack(QJL_Proc *, int *, void *param, void *) {
  BrProcSys_Pop(((Param *)param)->procSys);
  return 1;
}

// Stands in for BR_RECORD_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_RECORD_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrRecordParam>, StepEnds};
// Stands in for BR_BTLSUBWAY_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_BTLSUBWAY_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrBtlSubwayParam>, StepEnds};
// Stands in for BR_RNDMATCH_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_RNDMATCH_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrRndMatchParam>, StepEnds};
// Stands in for BR_BVRANK_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_BVRANK_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrBvRankParam>, StepEnds};
// Stands in for BR_BVSEARCH_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_BVSEARCH_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrBvSearchParam>, StepEnds};
// Stands in for BR_CODEIN_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_CODEIN_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrCodeInProcParam>, StepEnds};
// Stands in for BR_BVSEND_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_BVSEND_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrBvSendParam>, StepEnds};
// Stands in for BR_BVDELETE_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_BVDELETE_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrBvDeleteParam>, StepEnds};
// Stands in for BR_BVSAVE_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_BVSAVE_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrBvSaveParam>, StepEnds};
// Stands in for BR_MUSICAL_LOOK_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_MUSICAL_LOOK_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrMusicalLookParam>,
                                                             StepEnds};
// Stands in for BR_MUSICAL_SEND_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS BR_MUSICAL_SEND_PROC_FUNCTIONS = {StepEnds, BrPendingScreenBack<BrMusicalSendParam>,
                                                             StepEnds};

// ---------------------------------------------------------------- the online events' neighbours

// Stand in for the online battle match, the trade station and the tournament
// download: each ends at once.
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};


} // namespace QZ_NS
