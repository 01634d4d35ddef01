// Least forms of the battle party list's rules that its windows, buttons
// and actors read, one per operation, until the rules' own unit is built
// (its definitions then replace the entries here).

#include "base/machine_mem.h"

#include "m2/b_plist.h"

namespace QZ_NS {

// Stand in for the display order: the order table as it stands.
u8 BPlistMain_GetPartySlot(const BPlistWork *wk, u32 pos) { return wk->order[pos % BPLIST_SLOTS]; }
// Stand in for the partner test: slots 3-5 of a multi battle.
BOOL BPlistMain_IsPartnerSlot(const BPlistWork *wk, u32 slot) { return wk->setup->commMulti == 1 && slot >= 3; }
// Stand in for a position's kind: empty, in battle (below the battle count) or reserve.
u32 BPlistMain_CheckPos(const BPlistWork *wk, u32 pos) {
  const u8 slot = wk->order[pos % BPLIST_SLOTS];
  if (wk->slots[slot % BPLIST_SLOTS].species == 0) return 0;
  return slot < wk->setup->frontCount ? 1 : 2;
}
// Stand in for the switch rules: every switch is allowed.
u32 BPlistMain_GetSwitchError(const BPlistWork *) { return 0; }
// Stand in for the undo stack: the newest entry, taken out on request.
BOOL BPlistMain_PopSwap(BPlistWork *wk, u32 *target, u32 *origin, BOOL remove) {
  for (s32 i = 1; i >= 0; i--) {
    BPlistSwap &e = wk->swapStack[i];
    if (e.target == BPLIST_SWAP_EMPTY) continue;
    *target = e.target;
    *origin = e.origin;
    if (remove) e.target = e.origin = BPLIST_SWAP_EMPTY;
    return TRUE;
  }
  return FALSE;
}
// Stand in for the order swap: the two entries exchanged.
void BPlistMain_SwapOrder(BPlistWork *wk, u32 a, u32 b) {
  const u8 t = wk->order[a % BPLIST_SLOTS];
  wk->order[a % BPLIST_SLOTS] = wk->order[b % BPLIST_SLOTS];
  wk->order[b % BPLIST_SLOTS] = t;
}

} // namespace QZ_NS
