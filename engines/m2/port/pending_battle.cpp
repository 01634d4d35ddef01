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
#include "m2/btl_action.h"
#include "m2/btl_main.h"
#include "m2/btl_client_select.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/btlv_input.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_scd.h"
#include "m2/btlv_scu.h"
#include "m2/vsk_data.h"
#include "m2/random.h"
#include "m2/vsk.h"
#include "m2/player_info.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---- the battle effect system: idle at once, gauges set at once, no sprites

// What the view's operations asked of their neighbours, for the tests: the
// name and up to three arguments of each call, oldest first; calls past the
// log's end are dropped. The effect system is idle at once unless a case
// keeps it busy for some polls after each effect it starts.
enum : u32 { BTLV_CALL_LOG = 256 };
QZ_MACHBSS const char *gBtlvCalls[BTLV_CALL_LOG];
QZ_MACHBSS u32 gBtlvCallArgs[BTLV_CALL_LOG][3];
QZ_MACHBSS u32 gBtlvCallCount;
QZ_MACHBSS u32 gBtlvEffectBusyPolls;
QZ_MACHBSS u32 gBtlvEffectBusyLeft;
// The party list's answer: a party index, or none set (0) for the first
// living creature behind the front.
QZ_MACHBSS u8 gBtlvListPick;

// ---- the bag and the party list, as the cases script them, and the
// queues a case's lower-screen feed reads (pages 0-3). Each page answers its
// queue, first in first out: the bag an item | party index << 16 | cost <<
// 24; the party list a party index (6 takes no one). An answer of -2 holds
// the page open until the command timer runs out (the tests run it out).
// Without an answer the bag takes the item a case set, the party list the
// case's pick or the first living creature behind the front.
enum : u32 { BTLV_PAGE_COMMAND, BTLV_PAGE_MOVE, BTLV_PAGE_TARGET, BTLV_PAGE_YESNO, BTLV_PAGE_BAG, BTLV_PAGE_PARTY,
             BTLV_PAGES, BTLV_PAGE_ANSWERS = 64 };
enum : s32 { BTLV_ANSWER_BACK = -1, BTLV_ANSWER_HOLD = -2, BTLV_ANSWER_NONE = -3 };
QZ_MACHBSS s32 gBtlvPageAnswers[BTLV_PAGES][BTLV_PAGE_ANSWERS];
QZ_MACHBSS u8 gBtlvPageAnswerCount[BTLV_PAGES];
QZ_MACHBSS u8 gBtlvPageAnswerRead[BTLV_PAGES];
QZ_MACHBSS u32 gBtlvPageOpened[BTLV_PAGES];  // how often each page opened
// 1 + the party index the test bag's answer names for its item, 0 none.
QZ_MACHBSS u8 gBtlvBagTarget;
} // namespace QZ_NS
