// Least forms of the services of the other applications that the built units
// call, one per operation. Each does nothing, or the least its callers rely on,
// until its own subsystem is built (its definition there then replaces the
// entry here).

#include <cstring>

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/save_control.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/field_ui_events.h"
#include "m2/scrcmd_gift.h"
#include "m2/quirrow.h"
#include "m2/gift_save.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_game_clear.h"
#include "m2/event_wifi.h"
#include "m2/fieldmap.h"
#include "m2/field_move.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_script.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/research_radar.h"
#include "m2/event_bsubway.h"
#include "m2/totusky_forest.h"
#include "m2/subscreen_events.h"
#include "m2/field_scene_area.h"
#include "m2/field_transition.h"
#include "m2/fldeff_leaves.h"
#include "m2/monolith_mission.h"
#include "m2/new_game.h"
#include "m2/key_system.h"
#include "pending_procs.h"

namespace QZ_NS {


} // namespace QZ_NS
