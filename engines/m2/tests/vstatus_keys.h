// The status screen as another process opens it, found on the game system
// and answered with keys once it takes input.
#pragma once
#include "m2/game_system.h"
#include "m2/proc.h"
#include "m2/vsta_skill.h"
#include "m2/vstatus.h"

namespace m2test {

// The archives the status screen reads.
inline constexpr const char *kStatusScreenArchives[] = {"a/0/7/7", "a/0/8/2", "a/0/0/7", "a/0/0/2", "a/0/2/3"};

// The status screen running under the game system's processes, or null.
inline QZ_NS::VStatusWork *StatusScreen(QZ_NS::GameSystem *sys) {
  using namespace QZ_NS;
  for (QJL_Proc *p = sys->procMgr ? sys->procMgr->current : nullptr; p; p = p->child)
    if (p->funcs.main == VSTATUS_PROC_FUNCTIONS.main && p->work && p->state == PROC_STATE_MAIN)
      return (VStatusWork *)p->work;
  return nullptr;
}

// The screen when it takes a key now: not opening, redrawing, drawing its
// page or blinking out.
inline QZ_NS::VStatusWork *StatusScreenReady(QZ_NS::GameSystem *sys) {
  using namespace QZ_NS;
  VStatusWork *s = StatusScreen(sys);
  if (!s || s->state != VSTATUS_STATE_RUNNING || s->redrawing) return nullptr;
  const VStaSkillWork *k = s->skill;
  if (k && (k->statsPending || k->detailPending || k->swapPending || k->finishing)) return nullptr;
  return s;
}

}  // namespace m2test
