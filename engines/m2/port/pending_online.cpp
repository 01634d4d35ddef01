// Least forms of the services of the online applications that the built units
// call, one per operation. Each does nothing, or the least its callers rely on,
// until its own subsystem is built (its definition there then replaces the
// entry here).
#include <cstring>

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
#include "m2/game_system.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/field_ui_events.h"
#include "m2/app_params.h"
#include "m2/regulation.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/scrcmd_gift.h"
#include "m2/somnar_world.h"
#include "m2/battle_proc.h"
#include "m2/event_irc.h"
#include "m2/btl_setup.h"
#include "m2/quirrow.h"
#include "m2/game_sync_settings.h"
#include "m2/wifi_bsubway.h"
#include "m2/zuridovu.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_fldeff.h"
#include "m2/scrcmd_proc.h"
#include "m2/field_vosk_disp.h"
#include "m2/event_game_clear.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/fieldmap.h"
#include "m2/field_move.h"
#include "m2/field_move_event.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_script.h"
#include "m2/demo3d.h"
#include "m2/pleasure_boat.h"
#include "m2/rtc_cache.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/halox_power_event.h"
#include "m2/comm_player.h"
#include "m2/field_rail.h"
#include "m2/subscreen_events.h"
#include "m2/musical_event.h"
#include "m2/scrcmd_musical.h"
#include "m2/field_scene_area.h"
#include "m2/entrance_camera.h"
#include "m2/field_transition.h"
#include "m2/field_warp_effect.h"
#include "m2/trainer_card_sys.h"
#include "m2/field_effect_cutin.h"
#include "m2/fldeff_leaves.h"
#include "m2/title.h"
#include "m2/wifi_login.h"
#include "m2/mystery_effect.h"
#include "pending_procs.h"

namespace QZ_NS {


// ---------------------------------------------------------------- the online login's neighbours


// ---------------------------------------------------------------- the online events' neighbours


// ---------------------------------------------------------------- the linked players' actors


} // namespace QZ_NS
