// The party screen's side of a bag item: which creature may take it, the
// battle applying it, the move a PP item restores, the HP or PP counted
// up on the screen, the item spent and the result message.
#include <cstring>

#include "f/bag.h"
#include "f/battle_item_use.h"
#include "f/battle_party.h"
#include "f/battle_system.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"

namespace QZ_NS {

namespace {

constexpr u16 kSoundPress = 1501, kSoundCount = 1516, kBlockingMove = 373;
// The cure parameters are seven in a row, 15 to 21, and are read as kParamCureFirst plus an index.
constexpr u32 kParamRevives = 23, kParamOneMovePP = 36, kParamAllMovesPP = 37, kParamCureFirst = 15;
// The PP screen's move buttons are 19 to 22, the same numbers
// BattlePartySprites_OffsetButtonSprites tests for.
constexpr u8 kButtonCancel = 6, kButtonPPMove = 19, kStatusNone = 7, kInBattle = 1;
constexpr u16 kKeptFirst = 65, kKeptLast = 67;

enum : u32 {
  MSG_NO_EFFECT = 81, MSG_HP = 82, MSG_PP = 87, MSG_REVIVED = 88, MSG_OTHER = 89, MSG_BLOCKED = 95,
};

// The count-up's sub-states.
enum : u8 { COUNT_START, COUNT_HP, COUNT_PP, COUNT_DONE, COUNT_FIRST_HP };

u8 Slot(BattleParty *bp) { return bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS; }
// This is the screen's own copy. It keeps the old HP and PP after the item is applied, until the
// count-up brings it level with Fresh.
BattlePartyVoskel &Member(BattleParty *bp) { return bp->members[Slot(bp)]; }
s32 Param(BattleParty *bp, u32 param) { return Item_LoadParam(bp->context->item, param, bp->context->heapID); }

// The slot's creature as the battle holds it.
Voskel *Fresh(BattleParty *bp) {
  // The order of slots on the screen can differ from the party's, so partyOrder translates the
  // slot before the battle is asked.
  BattlePartyContext *c = bp->context;
  return BattleSystem_GetPartyVoskel(c->battleSystem, c->battler, c->partyOrder[Slot(bp)]);
}
u32 Value(Voskel *v, u32 id) { return v ? Voskel_GetValue(v, id, nullptr) : 0; }

bool Apply(BattleParty *bp, u32 moveSlot) {
  // The battle's creature changes at once, while the screen's copy does not. False means that the
  // item had no effect.
  BattlePartyContext *c = bp->context;
  return BattleSystem_UseBagItem(c->battleSystem, c->battler, c->partyOrder[Slot(bp)], moveSlot, c->item);
}

// The item spent (but the three kept ones) and remembered as the last
// used in battle.
void UseBagItem(BattleSystem *sys, u16 item, u8 pocket, u32 heapID) {
  // Items 65 to 67, both ends included, stay in the bag but are still remembered below.
  if (item < kKeptFirst || item > kKeptLast) Bag_TryRemoveItem(BattleSystem_GetBag(sys), item, 1, heapID);
  if (sys->bagCursor) Bag_SetLastBattleItemUsed(sys->bagCursor, item, pocket);
}

void Format(BattleParty *bp, u32 id, bool named) {
  if (!bp->messageLoader || !bp->errorString) return;
  // Text without names, or with no template to fill them in, goes straight to errorString.
  // Otherwise the raw text is a new string that this function owns and frees after formatting.
  if (!named || !bp->stringTemplate) {
    MessageLoader_GetString(bp->messageLoader, id, bp->errorString);
    return;
  }
  String *src = MessageLoader_GetNewString(bp->messageLoader, id);
  if (!src) return;
  StringTemplate_Format(bp->stringTemplate, bp->errorString, src);
  String_Free(src);
}

void Name(BattleParty *bp, Voskel *v) {
  if (bp->stringTemplate && v) StringTemplate_SetNickname(bp->stringTemplate, 0, Voskel_GetBoxVoskel(v));
}

// The message shown, the screen then closed with nothing used.
u8 Fail(BattleParty *bp) {
  // The message is shown before the selection is cleared, since Slot no longer gives the chosen
  // creature afterwards. No item is spent on this path.
  BattlePartyText_DisplayErrorMessage(bp);
  bp->context->selectedPartyIndex = BATTLE_PARTY_NONE;
  bp->nextState = BATTLE_PARTY_STATE_EXIT;
  return BATTLE_PARTY_STATE_AWAITING_TEXT;
}

u8 Counted(BattleParty *bp, u8 next) {
  // Both count-ups start from sub-state 0, so it is reset here before the transition leads to the
  // next state.
  bp->itemUseState = 0;
  bp->nextState = next;
  return BATTLE_PARTY_STATE_SCREEN_TRANSITION;
}

// The item spent and its message shown; the screen closes after it.
u8 Finish(BattleParty *bp) {
  BattlePartyContext *c = bp->context;
  // On the counted paths the item leaves the bag only here, after the numbers have arrived,
  // although the battle applied it earlier.
  UseBagItem(c->battleSystem, c->item, c->itemPocket, c->heapID);
  BattlePartyText_DisplayErrorMessage(bp);
  bp->nextState = BATTLE_PARTY_STATE_EXIT;
  return BATTLE_PARTY_STATE_AWAITING_TEXT;
}

// One point toward `target`; TRUE once there.
bool Step(u16 *value, u16 target) {
  // Going from 20 to 23 takes three calls that return false, and the fourth returns true. A value
  // above the target drops to it in one call, which also returns false.
  if (*value == target) return true;
  *value = *value < target ? (u16)(*value + 1) : target;
  return false;
}
// The target must fit in a byte, because the result is stored back as one.
bool Step(u8 *value, u16 target) {
  u16 v = *value;
  const bool done = Step(&v, target);
  *value = (u8)v;
  return done;
}

}  // namespace

void BattlePartyText_PrintEmbargoPreventingItemUse(BattleParty *bp) {
  // The template's slot 0 takes the creature's name and slot 1 the move's.
  Name(bp, Fresh(bp));
  if (bp->stringTemplate) StringTemplate_SetMoveName(bp->stringTemplate, 1, kBlockingMove);
  Format(bp, MSG_BLOCKED, true);
}

void BattlePartyText_PrintUseItemEffect(BattleParty *bp) {
  // The message is chosen by comparing the copy's old HP with the battle's new HP, so this must
  // run before the count-up changes the copy.
  const BattlePartyVoskel &m = Member(bp);
  Voskel *v = Fresh(bp);
  const u32 hp = Value(v, VOSKEL_VALUE_CURRENT_HP);
  Name(bp, v);
  if (m.curHP == 0 && hp != 0) {
    Format(bp, MSG_REVIVED, true);
  } else if (hp == m.curHP) {
    // With HP unchanged the item restored PP or cured something; the PP message needs no name.
    if (Param(bp, kParamOneMovePP) || Param(bp, kParamAllMovesPP)) {
      Format(bp, MSG_PP, false);
      return;
    }
    // The entries follow parameters 15 to 21. An item with only parameter 17 set has index 2 and
    // message 85; with none or several set the general message is used.
    static const u16 kByFlag[7] = {92, 83, 85, 86, 84, 90, 91};
    u32 count = 0, which = 0;
    for (u32 k = 0; k < 7; k++)
      if (Param(bp, kParamCureFirst + k)) count++, which = k;
    Format(bp, count == 1 ? (u32)kByFlag[which] : (u32)MSG_OTHER, true);
  } else {
    // The gain is the difference, so 20 HP raised to 70 prints 50.
    if (bp->stringTemplate) StringTemplate_SetNumber(bp->stringTemplate, 1, (s32)(hp - m.curHP), 3, 0, 1);
    Format(bp, MSG_HP, true);
  }
}

u8 PartyUseItemScreen(BattleParty *bp) {
  BattlePartyContext *c = bp->context;
  const u8 slot = Slot(bp);
  // Block turns are looked up only for the first two slots.
  if (slot < 2 && c->itemBlockTurns[slot]) {
    BattlePartyText_PrintEmbargoPreventingItemUse(bp);
    return Fail(bp);
  }
  const bool allMoves = Param(bp, kParamAllMovesPP) != 0;
  // An item for one move is not applied yet, since the player must first pick the move. An egg
  // skips this and goes on to the general attempt below.
  if (Param(bp, kParamOneMovePP) && !allMoves && !Member(bp).isEgg) {
    bp->nextState = BATTLE_PARTY_STATE_SETUP_RESTORE_PP_SCREEN;
    return BATTLE_PARTY_STATE_SCREEN_TRANSITION;
  }
  // Move slot 0 is only a filler here, for items that need no chosen move.
  if (!Apply(bp, 0)) {
    Format(bp, MSG_NO_EFFECT, false);
    return Fail(bp);
  }
  // The PP are already restored in the battle; the next screen only counts them up.
  if (allMoves) return Counted(bp, BATTLE_PARTY_STATE_SETUP_RESTORE_PP_SCREEN);
  if (BattlePartyTask_CheckCanPartySlotBeSelected(bp, slot) != kInBattle || Param(bp, kParamRevives))
    return Counted(bp, BATTLE_PARTY_STATE_USE_RESTORATION_ITEM);
  // On the creature in battle the battle shows the change itself.
  UseBagItem(c->battleSystem, c->item, c->itemPocket, c->heapID);
  // The copy still holds the old HP, so 30 raised to 50 stores 20. This path ends without Finish,
  // which is why the item was spent just above.
  c->hpRestored = (u16)(Value(Fresh(bp), VOSKEL_VALUE_CURRENT_HP) - Member(bp).curHP);
  return Counted(bp, BATTLE_PARTY_STATE_EXIT);
}

u8 BattlePartyTask_SetupRestoreMovePPScreen(BattleParty *bp) {
  ChangeBattlePartyScreen(bp, BATTLE_PARTY_SCREEN_RESTORE_PP);
  // The same screen serves both kinds of item: an all-moves item goes straight to counting, the
  // other waits for a choice.
  return Param(bp, kParamAllMovesPP) ? BATTLE_PARTY_STATE_USE_ALL_PP_ITEM : BATTLE_PARTY_STATE_RESTORE_PP_SCREEN;
}

u8 BattlePartyTask_RestoreMovePPScreen(BattleParty *bp) {
  constexpr u8 stay = BATTLE_PARTY_STATE_RESTORE_PP_SCREEN;
  // Input 0 to 3 is a move, 4 is cancel, and anything else, or an empty move, leaves the state as
  // it is.
  const s32 in = BattlePartyTask_ReadInput(bp, BATTLE_PARTY_SCREEN_RESTORE_PP);
  if (in == 4) {
    Sound_PlayEffect(kSoundPress);
    BattlePartyButtons_PressButton(bp, kButtonCancel);
    bp->nextState = BATTLE_PARTY_STATE_SETUP_PARTY_SCREEN;
    return BATTLE_PARTY_STATE_SCREEN_TRANSITION;
  }
  if (in < 0 || in > 3 || !Member(bp).moves[in].move) return stay;
  // The count-up reads this slot to know which PP to raise.
  bp->context->selectedMoveSlot = (u8)in;
  Sound_PlayEffect(kSoundPress);
  BattlePartyButtons_PressButton(bp, (u8)(kButtonPPMove + in));
  if (Apply(bp, (u32)in)) return Counted(bp, BATTLE_PARTY_STATE_USE_RESTORATION_ITEM);
  Format(bp, MSG_NO_EFFECT, false);
  return Fail(bp);
}

u8 BattlePartyTask_UseRestorationItem(BattleParty *bp) {
  constexpr u8 stay = BATTLE_PARTY_STATE_USE_RESTORATION_ITEM;
  BattlePartyVoskel &m = Member(bp);
  // The slot can also stand for a move to learn, above 3, so the remainder keeps it within the
  // four moves.
  const u8 slot = Slot(bp), move = bp->context->selectedMoveSlot % 4;
  // Each call does one sub-state and one point at most, so the count is seen running on the
  // screen.
  switch (bp->itemUseState) {
    case COUNT_START: {
      Voskel *v = Fresh(bp);
      BattlePartyText_PrintUseItemEffect(bp);
      // The screen on show tells a PP count from an HP count.
      if (bp->screen == BATTLE_PARTY_SCREEN_RESTORE_PP) {
        bp->targetPP[move] = (u16)Value(v, VOSKEL_VALUE_PP1 + move);
        bp->itemUseState = COUNT_PP;
      } else {
        if (v) m.statusIcon = (u16)(VoskelSummaryScreen_StatusIconAnimIdx(v) & 0xF);
        // Once no status is left, the level is printed again.
        if (m.statusIcon == kStatusNone) BattlePartyText_PrintPartyVoskelLevel(bp, slot);
        bp->targetHP = (u16)Value(v, VOSKEL_VALUE_CURRENT_HP);
        bp->itemUseState = COUNT_FIRST_HP;
      }
      Sound_PlayEffect(kSoundCount);
      return stay;
    }
    // From 30 to 33 this step draws 31 and the next sub-state 32 and 33; one more call finds the
    // target reached, and the call after that finishes.
    case COUNT_FIRST_HP:
      // The first point also redraws the button (a revived creature's
      // loses its fainted colours).
      if (!Step(&m.curHP, bp->targetHP)) {
        BattlePartyText_RenderPartyVoskelStats(bp, slot);
        BattlePartyButtons_DrawSelectedPartyVoskelButton(bp);
      }
      bp->itemUseState = COUNT_HP;
      return stay;
    case COUNT_HP:
      if (Step(&m.curHP, bp->targetHP)) bp->itemUseState = COUNT_DONE;
      else BattlePartyText_RenderPartyVoskelStats(bp, slot);
      return stay;
    // Texts of the moves are numbered from 1, hence move + 1.
    case COUNT_PP:
      if (Step(&m.moves[move].curPP, bp->targetPP[move])) bp->itemUseState = COUNT_DONE;
      else BattlePartyText_PrintSelectedMoveCurrentPP(bp, (u8)(move + 1), move);
      return stay;
    default: return Finish(bp);
  }
}

u8 BattlePartyTask_UseAllMovePPRestorationItem(BattleParty *bp) {
  constexpr u8 stay = BATTLE_PARTY_STATE_USE_ALL_PP_ITEM;
  BattlePartyVoskel &m = Member(bp);
  switch (bp->itemUseState) {
    case 0: {
      Voskel *v = Fresh(bp);
      // Empty moves get no target; the count below skips them too.
      for (u32 i = 0; i < 4; i++)
        if (m.moves[i].move) bp->targetPP[i] = (u16)Value(v, VOSKEL_VALUE_PP1 + i);
      BattlePartyText_PrintUseItemEffect(bp);
      Sound_PlayEffect(kSoundCount);
      bp->itemUseState = 1;
      return stay;
    }
    case 1: {
      // All moves rise together, one point a call. With gaps of 3 and 10, ten calls still change
      // something and the eleventh finds all done.
      bool done = true;
      for (u8 i = 0; i < 4; i++) {
        if (!m.moves[i].move || Step(&m.moves[i].curPP, bp->targetPP[i])) continue;
        done = false;
        BattlePartyText_PrintSelectedMoveCurrentPP(bp, (u8)(i + 1), i);
      }
      if (done) bp->itemUseState = 2;
      return stay;
    }
    default: return Finish(bp);
  }
}

}  // namespace QZ_NS
