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

QZ_MACHDATA PROC_FUNCTIONS CDEMO_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};

// Stand in for the introduction: each part accepts the names at once. The
// first part starts the new game's first save, then pauses it and waits
// until it is paused or done; the last resumes it and waits until it is done.
static int StandInIntroMain(QJL_Proc *, int *seq, void *param, void *) {
  IntroParam *p = (IntroParam *)param;
  SaveControlIntr *save = p->saveIntr;
  switch (p->introMode) {
  case INTRO_MODE_FIRST:
    if (*seq == 0) {
      SaveControlIntr_Start(save);
      SaveControlIntr_Pause(save);
      *seq = 1;
    }
    return SaveControlIntr_IsPausedOrDone(save) ? 1 : 0;
  case INTRO_MODE_AFTER_PLAYER: p->introResult = INTRO_RESULT_PLAYER_ACCEPTED; return 1;
  default:
    if (*seq == 0) {
      SaveControlIntr_Resume(save);
      SaveControlIntr_Nop(save);
      *seq = 1;
    }
    p->introResult = INTRO_RESULT_RIVAL_ACCEPTED;
    return SaveControlIntr_IsDone(save) ? 1 : 0;
  }
}
QZ_MACHDATA PROC_FUNCTIONS INTRO_PROC_FUNCTIONS = {StandInEnds, StandInIntroMain, StandInEnds};

// ---------------------------------------------------------------- the linked battle's neighbours

// Stands in for the linked battle's demos, the partners' party screen, the
// battle itself and the recording choice: each ends at once, changing nothing.
QZ_MACHDATA PROC_FUNCTIONS CommBtlDemoProc = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- field application calls' neighbours

QZ_MACHDATA PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

// ---------------------------------------------------------------- the script machine and the ship


// ---------------------------------------------------------------- what the field's event checks ask of later parts

// Stand in for the name entry application: it ends at once, its text
// unchanged and not cancelled. Around a new game's first save it resumes
// that save when it starts and, when it finishes, pauses it and waits
// until it is paused or done.
int NameEntry_ProcInit(QJL_Proc *, int *, void *param, void *) {
  NameEntryParam *p = (NameEntryParam *)param;
  if (p && p->saveIntr) SaveControlIntr_Resume(p->saveIntr);
  return 1;
}
int NameEntry_ProcMain(QJL_Proc *, int *, void *param, void *) {
  NameEntryParam *p = (NameEntryParam *)param;
  if (!p || !p->saveIntr) return 1;
  SaveControlIntr_Pause(p->saveIntr);
  return SaveControlIntr_IsPausedOrDone(p->saveIntr) ? 1 : 0;
}
int NameEntry_ProcExit(QJL_Proc *, int *, void *, void *) { return 1; }
// The name entry application as the battle return queues it.
QZ_MACHDATA PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS = {NameEntry_ProcInit, NameEntry_ProcMain, NameEntry_ProcExit};

// ---------------------------------------------------------------- what battle calls and trainer sight ask of the encounter system

QZ_MACHDATA PROC_FUNCTIONS EGG_DEMO_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};


} // namespace QZ_NS
