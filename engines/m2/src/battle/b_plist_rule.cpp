// The battle party list's decisions that don't depend on the screen: which
// creature each plate shows, who may be switched in or placed where (with
// the refusal texts), the fainted replacement's undo stack, the summary's
// previous/next order and the bag item's target.

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/b_plist.h"
#include "m2/msgdata.h"
#include "m2/strbuf.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// A multi battle's plate order, one row per trainer index, and the order the
// summary's arrows step through there.
QZ_MACHDATA static u8 sMultiOrder[2][BPLIST_SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_rule_sMultiOrder", sMultiOrder, "u8")
QZ_MACHDATA static u8 sMultiScrollOrder[BPLIST_SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_rule_sMultiScrollOrder", sMultiScrollOrder, "u8")

namespace {

enum : u32 {
  MSG_IN_BATTLE = 86,
  MSG_FAINTED = 87,
  MSG_TRAPPED = 88,
  MSG_EGG = 89,
  MSG_PARTNER = 90,
  MSG_EGG_ITEM = 91,
  MSG_CHOSEN = 103,
  MSG_RESERVE = 106,
  MSG_WAS_IN_BATTLE = 107,
  ITEM_PARAM_PP_ONE = 39,
  ITEM_PARAM_PP_ALL = 40,
};

// Looks up a creature by display position. The result needs no range check because
// BPlistMain_InitOrder stores only values below BPLIST_SLOTS and BPlistMain_SwapOrder only
// exchanges them.
const BPlistSlot &SlotAt(const BPlistWork *wk, u32 pos) { return wk->slots[BPlistMain_GetPartySlot(wk, pos)]; }

BOOL IsEggSlot(const BPlistSlot &s) { return (s.flags & BPLIST_FLAG_EGG) != 0; }

// Expands a message into the string buffer, with a creature's name in slot 0.
void PrepareMessage(BPlistWork *wk, u32 id, PartyVsk *named) {
  // If any of the three objects is missing, the string buffer keeps its earlier text. The name has
  // to be registered before formatting; texts without a name pass null.
  if (!wk->msg || !wk->wordSet || !wk->strBuf) return;
  if (named) loadVoskelNicknameToStrbuf(wk->wordSet, 0, named);
  QJL_StrBuf *text = QJL_MsgDataLoadStrbufNew(wk->msg, id);
  QJL_WordSetFormatStrbuf(wk->wordSet, wk->strBuf, text);
  QJL_StrBufFree(text);
}

} // namespace

// Sets the starting order and also empties the results and the undo stack, so calling it again
// discards any choice made so far. Outside a multi battle, position and party slot start out
// equal.
void BPlistMain_InitOrder(BPlistWork *wk) {
  const BPlistSetup *s = wk->setup;
  for (u32 i = 0; i < BPLIST_SLOTS; i++) {
    u8 slot = (u8)i;
    // A row entry past the party's slots shows the plate's own slot.
    if (BPlistMain_IsMulti(wk) && sMultiOrder[s->multiTrainerIndex & 1][i] < BPLIST_SLOTS)
      slot = sMultiOrder[s->multiTrainerIndex & 1][i];
    wk->order[i] = slot;
  }
  BPlistMain_ClearChosen(wk);
  for (BPlistSwap &e : wk->swapStack) e = {BPLIST_SWAP_EMPTY, BPLIST_SWAP_EMPTY};
}

// Turns a display position into a party slot. Positions wrap, so 7 reads the same entry as 1.
u8 BPlistMain_GetPartySlot(const BPlistWork *wk, u32 pos) { return wk->order[pos % BPLIST_SLOTS]; }

BOOL BPlistMain_IsMulti(const BPlistWork *wk) { return wk->setup->commMulti != 0; }

// Takes a party slot, not a display position. In a multi battle slots 0-2 are the player's and 3-5
// the partner's.
BOOL BPlistMain_IsPartnerSlot(const BPlistWork *wk, u32 slot) { return BPlistMain_IsMulti(wk) && slot >= 3; }

// Judged by party slot, so a creature that started in battle still counts after its plate has been
// moved. BPlistMain_IsBattlePos asks about the position instead, and the two differ once the order
// has been swapped.
BOOL BPlistMain_IsInBattle(const BPlistWork *wk, u32 pos) {
  const u32 slot = BPlistMain_GetPartySlot(wk, pos);
  if (BPlistMain_IsMulti(wk)) return slot == 0 || slot == 3;
  return slot < wk->setup->frontCount;
}

// Returns 0 for an empty position, 1 for a creature in battle and 2 for a reserve.
u32 BPlistMain_CheckPos(const BPlistWork *wk, u32 pos) {
  if (SlotAt(wk, pos).species == 0) return 0;
  return BPlistMain_IsInBattle(wk, pos) ? 1 : 2;
}

BOOL BPlistMain_IsEgg(const BPlistWork *wk) { return IsEggSlot(SlotAt(wk, wk->setup->selectedIndex)); }

BOOL BPlistMain_IsBattlePos(const BPlistWork *wk, u32 number) { return number < wk->setup->frontCount; }

BOOL BPlistMain_IsSlotChosen(const BPlistWork *wk, u32 slot) {
  for (u8 r : wk->setup->results)
    if (r == slot) return TRUE;
  return FALSE;
}

// In a single battle nothing can be chosen twice, so the answer is FALSE there. Otherwise a slot
// counts if it was preselected or is already in the results.
BOOL BPlistMain_IsChosen(const BPlistWork *wk, u32 pos) {
  if (wk->setup->frontCount == 1) return FALSE;
  const u32 slot = BPlistMain_GetPartySlot(wk, pos);
  return slot == wk->setup->preselected[0] || slot == wk->setup->preselected[1] || BPlistMain_IsSlotChosen(wk, slot);
}

// Returns the first reason that applies, or 0 if the switch is allowed, so the order decides the
// text: a fainted creature still standing in battle gives 2, not 3. CanSwitch depends on these
// numbers.
u32 BPlistMain_GetSwitchError(const BPlistWork *wk) {
  const u32 pos = wk->setup->selectedIndex;
  const BPlistSlot &c = SlotAt(wk, pos);
  if (BPlistMain_IsPartnerSlot(wk, BPlistMain_GetPartySlot(wk, pos))) return 1;
  if (c.hp == 0) return 2;
  if (BPlistMain_IsInBattle(wk, pos)) return 3;
  if (IsEggSlot(c)) return 5;
  if (BPlistMain_IsChosen(wk, pos)) return 4;
  if (wk->setup->option != 0) return 6;
  return 0;
}

BOOL BPlistMain_CanSwitch(BPlistWork *wk) {
  PartyVsk *shown = SlotAt(wk, wk->setup->selectedIndex).creature;
  switch (BPlistMain_GetSwitchError(wk)) {
  case 0: return TRUE;
  case 1: PrepareMessage(wk, MSG_PARTNER, nullptr); break;
  case 2: PrepareMessage(wk, MSG_FAINTED, shown); break;
  case 3: PrepareMessage(wk, MSG_IN_BATTLE, shown); break;
  case 4: PrepareMessage(wk, MSG_CHOSEN, shown); break;
  case 5: PrepareMessage(wk, MSG_EGG, nullptr); break;
  // This text names the creature at firstCursor, taken directly as a party slot, rather than the
  // selected one.
  default: PrepareMessage(wk, MSG_TRAPPED, wk->slots[wk->setup->firstCursor % BPLIST_SLOTS].creature); break;
  }
  return FALSE;
}

// Checks the battle positions through the current order, so a fainted creature already swapped for
// a healthy one no longer counts.
BOOL BPlistMain_HasTwoFainted(const BPlistWork *wk) {
  if (BPlistMain_IsMulti(wk) || wk->setup->frontCount == 1) return FALSE;
  u32 fainted = 0;
  for (u32 i = 0; i < wk->setup->frontCount && i < BPLIST_SLOTS; i++)
    if (SlotAt(wk, i).hp == 0 && ++fainted >= 2) return TRUE;
  return FALSE;
}

// The index in results is the battle position to refill. With two in front, position 0 at 12 HP
// and position 1 at 0, choosing slot 3 sets results[1] to 3. If no front position has fainted,
// results stays unchanged.
void BPlistMain_ChooseFaintedPos(BPlistWork *wk) {
  BPlistSetup *s = wk->setup;
  const u8 chosen = BPlistMain_GetPartySlot(wk, s->selectedIndex);
  if (BPlistMain_IsMulti(wk)) {
    s->results[0] = chosen;
    return;
  }
  // Only a battle position takes the replacement, never a fainted reserve.
  for (u32 i = 0; i < BPLIST_RESULTS && i < s->frontCount; i++) {
    if (SlotAt(wk, i).hp != 0) continue;
    s->results[i] = chosen;
    return;
  }
}

// Accepts only a battle position whose creature has fainted and isn't chosen. On refusal the
// reason is left in the string buffer.
BOOL BPlistMain_CanPlace(BPlistWork *wk) {
  const u32 t = wk->setup->selectedIndex;
  const u32 slot = BPlistMain_GetPartySlot(wk, t);
  const BPlistSlot &c = SlotAt(wk, t);
  if (BPlistMain_IsPartnerSlot(wk, slot)) {
    PrepareMessage(wk, MSG_PARTNER, nullptr);
    return FALSE;
  }
  if (!BPlistMain_IsBattlePos(wk, t)) {
    // Tells a creature moved out of battle from a true reserve. With two in front, slot 1 now at
    // position 4 gets the first text, slot 4 there the second.
    PrepareMessage(wk, slot < wk->setup->frontCount ? MSG_WAS_IN_BATTLE : MSG_RESERVE, c.creature);
    return FALSE;
  }
  if (BPlistMain_IsChosen(wk, t) || c.hp != 0) {
    PrepareMessage(wk, MSG_IN_BATTLE, c.creature);
    return FALSE;
  }
  return TRUE;
}

// Fills the lowest free entry, which keeps the newest swap at the higher index for
// BPlistMain_PopSwap. If no entry is free the pair isn't recorded.
void BPlistMain_PushSwap(BPlistWork *wk, u32 target, u32 origin) {
  for (BPlistSwap &e : wk->swapStack) {
    if (e.target != BPLIST_SWAP_EMPTY) continue;
    e = {(u16)target, (u16)origin};
    return;
  }
}

// Searches from the top, so swaps come back newest first. With remove FALSE it only looks. On an
// empty stack it returns FALSE and leaves the outputs untouched.
BOOL BPlistMain_PopSwap(BPlistWork *wk, u32 *target, u32 *origin, BOOL remove) {
  for (s32 i = 1; i >= 0; i--) {
    BPlistSwap &e = wk->swapStack[i];
    if (e.target == BPLIST_SWAP_EMPTY) continue;
    if (target) *target = e.target;
    if (origin) *origin = e.origin;
    if (remove) e = {BPLIST_SWAP_EMPTY, BPLIST_SWAP_EMPTY};
    return TRUE;
  }
  return FALSE;
}

// Reads the order as it stands. With slot 4 at position 4, a call with target 1 and origin 4
// stores 4; after those positions are swapped it would store the slot that came from position 1.
void BPlistMain_SetChosenSlot(BPlistWork *wk, u32 target, u32 origin) {
  if (target < BPLIST_RESULTS) wk->setup->results[target] = BPlistMain_GetPartySlot(wk, origin);
}

// Repeating the call with the same positions undoes it, which suits the pairs kept on the undo
// stack.
void BPlistMain_SwapOrder(BPlistWork *wk, u32 a, u32 b) {
  const u8 t = wk->order[a % BPLIST_SLOTS];
  wk->order[a % BPLIST_SLOTS] = wk->order[b % BPLIST_SLOTS];
  wk->order[b % BPLIST_SLOTS] = t;
}

// Looks only behind the battle positions, in the current order, for a creature that is neither an
// egg nor fainted. Single and multi battles get FALSE even with healthy reserves.
BOOL BPlistMain_HasReserve(const BPlistWork *wk) {
  if (BPlistMain_IsMulti(wk) || wk->setup->frontCount == 1) return FALSE;
  for (u32 i = wk->setup->frontCount; i < BPLIST_SLOTS; i++) {
    const BPlistSlot &c = SlotAt(wk, i);
    if (c.species != 0 && !IsEggSlot(c) && c.hp != 0) return TRUE;
  }
  return FALSE;
}

// Steps to the nearest position with a creature that isn't an egg, wrapping at both ends; step
// should be 1 or -1. From 4 with step 1, an empty position 5 is passed over, 6 wraps to 0, and 0
// is returned if usable. A full round without a find gives BPLIST_RESULT_NONE.
u8 BPlistMain_GetNextPos(const BPlistWork *wk, u32 pos, s32 step) {
  const BOOL multi = BPlistMain_IsMulti(wk);
  s32 start = (s32)pos;
  if (multi) {
    start = -1;
    for (u32 i = 0; i < BPLIST_SLOTS; i++)
      if (sMultiScrollOrder[i] == pos) start = (s32)i;
    if (start < 0) return BPLIST_RESULT_NONE;
  }
  for (s32 q = start;;) {
    q += step;
    if (q < 0) q = BPLIST_SLOTS - 1;
    if (q >= (s32)BPLIST_SLOTS) q = 0;
    const u32 p = multi ? sMultiScrollOrder[q] : (u32)q;
    if (q == start || p == pos) return BPLIST_RESULT_NONE;
    if (p < BPLIST_SLOTS && BPlistMain_CheckPos(wk, p) != 0 && !IsEggSlot(SlotAt(wk, p))) return (u8)p;
  }
}

// Returns the state to run next. A refusal prints its text and then exits with selection and
// results cleared, so no target is reported.
u32 BPlistMain_SelectItemTarget(BPlistWork *wk) {
  BPlistSetup *s = wk->setup;
  const u8 slot = BPlistMain_GetPartySlot(wk, s->selectedIndex);
  BOOL refused = FALSE;
  if (IsEggSlot(wk->slots[slot])) {
    if (wk->msg && wk->strBuf) QJL_MsgDataLoadStrbuf(wk->msg, MSG_EGG_ITEM, wk->strBuf);
    refused = TRUE;
  } else if (s->noItem[slot]) {
    BPlistBmp_SetEmbargoMessage(wk);
    refused = TRUE;
  }
  if (refused) {
    BPlistBmp_OpenMessage(wk);
    s->selectedIndex = BPLIST_POS_NONE;
    BPlistMain_ClearChosen(wk);
    wk->nextState = BPLIST_ST_START_EXIT;
    return BPLIST_ST_PRINT_MSG;
  }
  // Only an item that restores PP but not to every move needs a move picked, so it goes on to the
  // move page with results still unset. Other items take the creature at once.
  if (GetItemParam(s->item, ITEM_PARAM_PP_ONE, s->heap) == 0 || GetItemParam(s->item, ITEM_PARAM_PP_ALL, s->heap) != 0) {
    s->results[0] = slot;
    return BPLIST_ST_START_EXIT;
  }
  wk->nextState = BPLIST_ST_TO_PAGE5;
  return BPLIST_ST_WAIT_BUTTON;
}

void BPlistMain_ClearChosen(BPlistWork *wk) {
  for (u8 &r : wk->setup->results) r = BPLIST_RESULT_NONE;
}

} // namespace QZ_NS
