// Least forms of the services of the communication base and the wireless
// applications that the built units call, one per operation. Each does nothing,
// or the least its callers rely on, until its own subsystem is built (its
// definition there then replaces the entry here).
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "base/machine_mem.h"
#include "m2/net_whpipe.h"

#include "m2/btlv_gauge.h"
#include "m2/edition.h"
#include "m2/main.h"
#include "m2/medal_box_app.h"
#include "m2/medal_info.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/random.h"
#include "m2/g3d_sys.h"
#include "m2/event_data.h"
#include "m2/evolution_demo_proc.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/field_fest_mission.h"
#include "m2/field_save.h"
#include "m2/leaf_pile.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/player_save.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/scrcmd_other.h"
#include "m2/field_async_proc.h"
#include "m2/mystery_net.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/field_trade.h"
#include "m2/field_ui_events.h"
#include "m2/field_cruise_ruins.h"
#include "m2/vsk_util.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wifi_p2p_match.h"
#include "m2/strbuf.h"
#include "m2/script_msg.h"
#include "m2/snd.h"
#include "m2/app_params.h"
#include "m2/battle_box.h"
#include "m2/scrcmd_camera.h"
#include "m2/field_actor_task.h"
#include "m2/regulation.h"
#include "m2/field_regulation.h"
#include "m2/field_daycare.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/scrcmd_gift.h"
#include "m2/scrcmd_shop.h"
#include "m2/somnar_world.h"
#include "m2/bag_save.h"
#include "m2/daycare_save.h"
#include "m2/calendar.h"
#include "m2/ev_time.h"
#include "m2/battle_proc.h"
#include "m2/infinity_dungeon.h"
#include "m2/colosseum_battle.h"
#include "m2/event_irc.h"
#include "m2/btl_setup.h"
#include "m2/bsubway_comm.h"
#include "m2/delivery.h"
#include "m2/quirrow.h"
#include "m2/gift_save.h"
#include "m2/traded_save.h"
#include "m2/halox_save.h"
#include "m2/pass_power.h"
#include "m2/game_sync_settings.h"
#include "m2/qdz_profile.h"
#include "m2/zuridovu.h"
#include "m2/resort_sys.h"
#include "m2/zuridovu_save.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_fldeff.h"
#include "m2/scrcmd_proc.h"
#include "m2/field_waterfall.h"
#include "m2/hidden_grove.h"
#include "m2/field_vosk_disp.h"
#include "m2/event_game_clear.h"
#include "m2/field_menu.h"
#include "m2/encount.h"
#include "m2/trainer_eye.h"
#include "m2/event_battle.h"
#include "m2/field_battle_setup.h"
#include "m2/zone_change.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/wifi_mcr.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_p2p_match_menu.h"
#include "m2/wifi_p2p_match_view.h"
#include "m2/wifi_status.h"
#include "m2/field_g3d_mapper.h"
#include "m2/fieldmap.h"
#include "m2/game_start.h"
#include "m2/field_seamless.h"
#include "m2/field_gimmick_league.h"
#include "m2/scrcmd.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/respawn.h"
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
#include "m2/field_actor_grid.h"
#include "m2/field_acmd.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_script.h"
#include "m2/demo3d.h"
#include "m2/pleasure_boat.h"
#include "m2/scrcmd_plugin_places.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/symbol_map.h"
#include "m2/musical_program.h"
#include "m2/field_map_control.h"
#include "m2/halox_power_event.h"
#include "m2/comm_player.h"
#include "m2/field_rail.h"
#include "m2/fld_act_mat_color.h"
#include "m2/btl_inst_event.h"
#include "m2/event_bsubway.h"
#include "m2/totusky_forest.h"
#include "m2/subscreen_events.h"
#include "m2/musical_event.h"
#include "m2/scrcmd_musical.h"
#include "m2/field_scene_area.h"
#include "m2/entrance_camera.h"
#include "m2/scrcmd_actor.h"
#include "m2/field_event_check.h"
#include "m2/field_transition.h"
#include "m2/event_mapchange.h"
#include "m2/field_warp_effect.h"
#include "m2/zaln.h"
#include "m2/trainer_card_sys.h"
#include "m2/league_lift.h"
#include "m2/event_triar_record.h"
#include "m2/resort_field.h"
#include "m2/scrcmd_avenue.h"
#include "m2/field_effect_cutin.h"
#include "m2/fldeff_leaves.h"
#include "m2/monolith_mission.h"
#include "m2/title.h"
#include "pending_procs.h"
#include "m2/xnc_rap_common.h"
#include "m2/xnc_rap.h"
#include "m2/wifi_p2p_match_proc.h"
#include "pending_procs.h"
#include "pending_net_link.h"
#include "m2/irc_compatible.h"

namespace QZ_NS {

// ---------------------------------------------------------------- save layer

// Stands in for the running play time: an 8-byte record, zeroed.
void *PlayTime_Create(HeapID heap) { return QJL_HeapAlloc(heap, 8, TRUE); }
// Stands in for freeing the running play time.
void PlayTime_Free(void *record) { QJL_HeapFree(record); }

// Stands in for pausing the online connection: none runs.
void WihVud_Pause(WifiList *) {}
// Stands in for resuming the online connection: none runs.
void WihVud_Resume(WifiList *) {}

// ---------------------------------------------------------------- battle set-up's neighbours

QZ_MACHBSS NetLink gNetLink;

// ---------------------------------------------------------------- communication

// The wireless hub: not running.
u32 WihVud_GetStatus(WifiList *) { return 0; }
// Stands in for the beacon scan monitor's creation: none is made.
WifiList *WihVud_Create(u32, HeapID) { return nullptr; }
// Stands in for destroying the beacon scan monitor.
void WihVud_Destroy(WifiList *) {}
// Stands in for the beacon scan monitor's timers.
void WihVud_TickTimers(WifiList *) {}

// ---------------------------------------------------------------- records' neighbours

// The survey rank in the beacon: nothing sent yet.
// The own survey answers in the beacon: nothing sent yet.
// Whether a beacon announces a festival mission: its kind at 48 is 60-103.
// Whether a beacon carries mission information: its kind at 48 is 60-102.

// ---------------------------------------------------------------- the linked battle's neighbours

// Stands in for the online library's user notice: the substitute never asks for it.
void YTCUserInfoWarning_Show(void) {}

// ---------------------------------------------------------------- what the field's event checks ask of later parts

// Stands in for keeping the beacon status greeting: nothing kept.
void BeaconStatus_SetGreeting(BeaconStatus *, const QJL_StrBuf *) {}

} // namespace QZ_NS
