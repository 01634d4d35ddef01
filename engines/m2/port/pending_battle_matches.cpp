// Least forms of the services of the battle matches and the videos that the
// built units call, one per operation. Each does nothing, or the least its
// callers rely on, until its own subsystem is built (its definition there then
// replaces the entry here).

#include <cstdio>
#include <cstring>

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
#include "m2/wifibattlematch_view.h"
#include "m2/vsk_data.h"
#include "m2/app_params.h"
#include "m2/br_main.h"
#include "m2/br_core.h"
#include "m2/br_util.h"
#include "m2/br_sidebar.h"
#include "m2/mus_shot_photo.h"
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
#include "m2/wifibattlematch_link.h"
#include "m2/font.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/wordset.h"
#include "pending_procs.h"

namespace QZ_NS {

// Stands in for MusShotPhoto_Create.
MusShotPhoto *MusShotPhoto_Create(const MusicalShot *, HeapID) { return nullptr; }
// Stands in for MusShotPhoto_Main.
void MusShotPhoto_Main(MusShotPhoto *) {}
// Stands in for MusShotPhoto_Delete.
void MusShotPhoto_Delete(MusShotPhoto *) {}

// ---------------------------------------------------------------- the online events' neighbours

// Stands in for WIFIBATTLEMATCH_LINK_COMPETITION_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_LINK_COMPETITION_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for WIFIBATTLEMATCH_LIST_PROC_FUNCTIONS.
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_LIST_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

} // namespace QZ_NS
