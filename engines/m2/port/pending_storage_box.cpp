// Least forms of the services of the storage box applications that the built
// units call, one per operation. Each does nothing, or the least its callers
// rely on, until its own subsystem is built (its definition there then replaces
// the entry here).

#include "base/machine_mem.h"

#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/vsk.h"
#include "m2/snd.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_wifi.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the flows' steps

// The main step of the mode as the box started it.
static u32 LeastHome(Box2SysWork *sys) { return sys->app ? sys->app->homeStep : (u32)BOX2_STEPS; }

// The home step of the mode, as the start chooses it.
static u32 LeastStartHome(Box2SysWork *sys) {
  static const u8 kHome[6] = {59, 54, 17, 67, 45, 85};
  const u32 mode = sys->param->mode < 6 ? sys->param->mode : 2;
  if (mode == BOX2_MODE_BATTLE_BOX && VoskParty_GetVskCount(sys->param->party) != 0) return 49;
  return kHome[mode];
}

// Ends back at the mode's main step.
u32 Box2Seq_CallVoskStatus(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_CallBoxSearch(Box2SysWork *sys) { return LeastHome(sys); }

// The screen comes back in the mode's first view.
u32 Box2Seq_SummaryReturn(Box2SysWork *sys) {
  sys->app->homeStep = LeastStartHome(sys);
  return Box2Seq_Goto(sys, BOX2_STEP_START_WAIT);
}

// The screen comes back in the mode's first view.
u32 Box2Seq_NameInputReturn(Box2SysWork *sys) {
  sys->app->homeStep = LeastStartHome(sys);
  return Box2Seq_Goto(sys, BOX2_STEP_START_WAIT);
}

// The screen comes back in the mode's first view.
u32 Box2Seq_BagReturn(Box2SysWork *sys) {
  sys->app->homeStep = LeastStartHome(sys);
  return Box2Seq_Goto(sys, BOX2_STEP_START_WAIT);
}

// The screen comes back in the mode's first view.
u32 Box2Seq_BoxSearchReturn(Box2SysWork *sys) {
  sys->app->homeStep = LeastStartHome(sys);
  return Box2Seq_Goto(sys, BOX2_STEP_START_WAIT);
}

// Ends back at the mode's main step.
u32 Box2Seq_CallNameInput(Box2SysWork *sys) { return LeastHome(sys); }

// Starts a sub-application; until the calls are built the menu comes back.
u32 Box2Seq_WipeOutCallSubProc(Box2SysWork *sys, u32 row) {
  (void)row;
  return Box2Seq_Goto(sys, BOX2_STEP_OPEN_MENU);
}

// ---------------------------------------------------------------- applications and events the script commands start

} // namespace QZ_NS
