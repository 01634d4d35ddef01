// Least forms of the services of the field scripts that the built units call,
// one per operation. Each does nothing, or the least its callers rely on, until
// its own subsystem is built (its definition there then replaces the entry
// here).

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/field_fest_mission.h"
#include "m2/field_save.h"
#include "m2/leaf_pile.h"
#include "m2/game_system.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/scrcmd_other.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/field_trade.h"
#include "m2/field_ui_events.h"
#include "m2/field_cruise_ruins.h"
#include "m2/scrcmd_camera.h"
#include "m2/field_regulation.h"
#include "m2/field_daycare.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/scrcmd_gift.h"
#include "m2/scrcmd_shop.h"
#include "m2/calendar.h"
#include "m2/battle_proc.h"
#include "m2/infinity_dungeon.h"
#include "m2/colosseum_battle.h"
#include "m2/event_irc.h"
#include "m2/quirrow.h"
#include "m2/zuridovu.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/hidden_grove.h"
#include "m2/field_vosk_disp.h"
#include "m2/trainer_eye.h"
#include "m2/event_battle.h"
#include "m2/field_battle_setup.h"
#include "m2/event_wifi.h"
#include "m2/fieldmap.h"
#include "m2/field_gimmick_league.h"
#include "m2/scrcmd.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/field_move_event.h"
#include "m2/demo3d_event.h"
#include "m2/actor_event.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_player.h"
#include "m2/field_billboard_actor.h"
#include "m2/rail_actor_anim.h"
#include "m2/field_script.h"
#include "m2/demo3d.h"
#include "m2/pleasure_boat.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/symbol_map.h"
#include "m2/field_map_control.h"
#include "m2/halox_power_event.h"
#include "m2/comm_player.h"
#include "m2/field_rail.h"
#include "m2/btl_inst_event.h"
#include "m2/event_bsubway.h"
#include "m2/totusky_forest.h"
#include "m2/subscreen_events.h"
#include "m2/musical_event.h"
#include "m2/scrcmd_musical.h"
#include "m2/field_scene_area.h"
#include "m2/scrcmd_actor.h"
#include "m2/field_event_check.h"
#include "m2/field_transition.h"
#include "m2/zaln.h"
#include "m2/league_lift.h"
#include "m2/event_triar_record.h"
#include "m2/resort_field.h"
#include "m2/scrcmd_avenue.h"
#include "m2/fldeff_leaves.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- field application calls' neighbours


// ---------------------------------------------------------------- what battle calls and trainer sight ask of the encounter system

void ZalnBattle_MakeOpponentParty(ZalnSystem *, GameSystem *, ZalnEntrant *) {}

// Stands in for the record of the companion radar game's one-time gifts:
// none was received.
BOOL isOneShotDRObtained(void *, u32, PlayerInfo *) { return FALSE; }

} // namespace QZ_NS
