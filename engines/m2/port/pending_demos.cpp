// Least forms of the services of the demo scenes that the built units call, one
// per operation. Each does nothing, or the least its callers rely on, until its
// own subsystem is built (its definition there then replaces the entry here).

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/bapp_tool.h"
#include "m2/bmpwin.h"
#include "m2/print_queue.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/field_save.h"
#include "m2/game_system.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/field_ui_events.h"
#include "m2/app_params.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/battle_proc.h"
#include "m2/event_irc.h"
#include "m2/start_menu.h"
#include "m2/new_game.h"
#include "m2/btl_setup.h"
#include "m2/quirrow.h"
#include "m2/game_sync_settings.h"
#include "m2/zuridovu.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/event_battle_return.h"
#include "m2/scrcmd_fldeff.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/fieldmap.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/demo3d.h"
#include "m2/pleasure_boat.h"
#include "m2/rtc_cache.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/subscreen_events.h"
#include "m2/scrcmd_musical.h"
#include "m2/field_scene_area.h"
#include "m2/entrance_camera.h"
#include "m2/field_transition.h"
#include "m2/trainer_card_sys.h"
#include "m2/field_effect_cutin.h"
#include "m2/fldeff_leaves.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- game system's neighbours


// ---------------------------------------------------------------- the linked battle's neighbours


// ---------------------------------------------------------------- the script machine and the ship


// ---------------------------------------------------------------- what the field's event checks ask of later parts


// ---------------------------------------------------------------- what battle calls and trainer sight ask of the encounter system


} // namespace QZ_NS
