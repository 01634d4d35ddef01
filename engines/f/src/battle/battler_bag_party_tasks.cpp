// The player's answers to the bag and party requests on the battle's bag
// and party screens: the battle fades, gives the lower screen to them,
// takes it back and replies; an item used on a creature in battle (or on
// the battler) is shown with its animation, health box and message first.
#include <cstring>

#include "f/battle_anim_system.h"
#include "f/battle_bag.h"
#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_message.h"
#include "f/battle_display.h"
#include "f/battle_party.h"
#include "f/battle_screen.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/battler_tasks.h"
#include "f/healthbox.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/intro.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// Runs two step-by-step tasks over heap-allocated requests: each call does the work of the
// request's current state and returns, so fades, screens, animations and messages are waited for
// by polling. Both tasks darken the battle, enter the sub menu, start a screen task on a context,
// poll its isFinished, leave the sub menu and brighten again. Only then do they emit the answer,
// clear the command, free the request and end themselves. The bag task can move back and forth
// between the bag and party screens, and it keeps both contexts until its reply, because the
// states that show an item's effect still read the chosen item and slot from them.
constexpr u32 kHeap = HEAP_BATTLE;
constexpr u8 kNone = BATTLE_PARTY_NONE, kSlots = BATTLE_PARTY_SLOTS;
constexpr u32 kNoAnswer = 255;
constexpr u16 kDimBuffers = 5, kDimPalettes = 0x0C00, kFadeBuffers = 10, kFadeAll = 0xFFFF;
constexpr s8 kFadeDelay = (s8)0xF8;
constexpr u8 kDim = 7, kBlack = 16;
constexpr u8 kPartnerType = 2, kSecondType = 4;
constexpr u32 kTypeMultiLink = 203;

// Here `in` means into the menu: the blend goes from 0 up to kDim or kBlack, and the reverse call
// brings it back to 0. Two fades start together because the two buffer groups darken to different
// depths, 7 and 16.
void Fades(BattleSystem *sys, bool in) {
  auto *palette = (PaletteData *)BattleSystem_GetPaletteData(sys);
  if (!palette) return;
  PaletteData_StartFade(palette, kDimBuffers, kDimPalettes, kFadeDelay, in ? 0 : kDim, in ? kDim : 0, 0);
  PaletteData_StartFade(palette, kFadeBuffers, kFadeAll, kFadeDelay, in ? 0 : kBlack, in ? kBlack : 0, 0);
}
bool FadesOver(BattleSystem *sys) {
  auto *palette = (PaletteData *)BattleSystem_GetPaletteData(sys);
  // Without palette data Fades starts nothing, so this must report the fades as over or the
  // calling state would wait for ever.
  return !palette || (PaletteData_GetSelectedBuffersMask(palette) & 0xFFFF) == 0;
}

void Pulse(BattleSystem *sys, bool paused) {
  if (SysTask *animator = BattleSystem_GetPaletteAnimator(sys)) sub_02015738(animator, paused ? 1 : 0);
}

// A payload's party index, a link's byte past the party taken as none.
u8 Index(u8 value) { return value < kSlots ? value : kNone; }

// Screen slot `slot` (already in the party) = the creature at party
// index `index` of `battler`; an index past the party leaves it empty.
void SetMember(BattleSystem *sys, BattlePartyContext *c, u32 battler, u32 slot, u8 index) {
  // The order entry is written even when no creature is found, so the later answer can see that
  // this slot holds no valid index.
  c->partyOrder[slot] = index;
  Voskel *v = index < BattleSystem_GetPartyCount(sys, battler) ? BattleSystem_GetPartyVoskel(sys, battler, index)
                                                               : nullptr;
  // The copy goes into a member that must already exist, which is why OpenScreen fills the party
  // with blanks first.
  Voskel *to = Party_GetVoskelBySlotIndex(c->party, (s32)slot);
  if (v && to) Voskel_Copy(v, to);
}

// A zeroed party screen context on `party` (emptied), or none.
BattlePartyContext *NewPartyContext(Party *party) {
  // Whatever `party` held is discarded here. On failure the party is not freed, so it stays with
  // the caller.
  if (!party) return nullptr;
  auto *c = (BattlePartyContext *)Heap_Alloc(kHeap, sizeof(BattlePartyContext));
  if (!c) return nullptr;
  std::memset(c, 0, sizeof *c);
  c->party = party;
  Party_InitWithCapacity(party, kSlots);
  return c;
}

// Builds the party screen on a party of its own, so the context and that party are both released
// by PartyMenuRequest_EndScreen. Returns null when either allocation fails, after freeing a party
// that was already made.
BattlePartyContext *OpenScreen(PartyMenuRequest *r) {
  BattleSystem *sys = r->battleSystem;
  const u32 b = r->battler, type = BattleSystem_GetBattleType(sys);
  Party *party = Party_New(kHeap);
  BattlePartyContext *c = NewPartyContext(party);
  if (!c) {
    if (party) Heap_Free(party);
    return nullptr;
  }
  // A shared list has all the slots, any other list only as many as the battler's party, capped at
  // kSlots. Type 203 needs its own test because its bits (128 + 64 + 8 + 2 + 1) do not include
  // 0x4.
  const u32 members = ((type & 0x4) && (type & 0x8)) || type == kTypeMultiLink
                          ? kSlots
                          : (BattleSystem_GetPartyCount(sys, b) < kSlots ? BattleSystem_GetPartyCount(sys, b) : kSlots);
  // One blank serves as the template for every member and is released once the list is filled.
  // SetMember then overwrites the slots that have a real creature.
  if (Voskel *empty = Voskel_New(kHeap)) {
    for (u32 i = 0; i < members; i++) Party_AddVoskel(c->party, empty);
    Heap_Free(empty);
  }
  const u8 battlerType = BattleSystem_GetBattlerType(sys, b);
  // In a shared list slot 1 is the first odd slot, so a battler of type kSecondType starts on its
  // own first creature.
  c->selectedPartyIndex = battlerType == kSecondType ? 1 : 0;
  if (((type & 0x4) && (type & 0x8)) || type == kTypeMultiLink) {
    // Two trainers share the list: one's creatures in the even slots,
    // the other's in the odd ones.
    const u32 partner = BattleSystem_GetPartner(sys, b);
    // The battler of type kPartnerType takes the even slots. If `b` is not that one, its partner
    // goes first and `b` gets the odd slots, which agrees with the starting selection above.
    const u32 first = battlerType == kPartnerType ? b : partner, second = first == b ? partner : b;
    for (u32 pass = 0; pass < 2; pass++) {
      const u32 owner = pass ? second : first, n = BattleSystem_GetPartyCount(sys, owner);
      // partyOrder holds six entries per battler, so owner 2 reads from entry 12. Each owner fills
      // at most three slots: in pass 1, i = 2 lands in slot 2 * 2 + 1 = 5.
      for (u32 i = 0; i < 3 && i < n; i++) SetMember(sys, c, owner, 2 * i + pass, r->partyOrder[(owner & 3) * 6 + i]);
    }
  } else {
    // With bit 0x2 set and 0x8 clear, the two battlers of a side share one party, so the order row
    // is picked by the low bit: battlers 0 and 2 both read row 0.
    const u32 owner = (type & 0x2) && !(type & 0x8) ? (b & 1) : b;
    for (u32 i = 0; i < members; i++) SetMember(sys, c, owner, i, r->partyOrder[(owner & 3) * 6 + i]);
  }
  c->battleSystem = sys;
  c->heapID = kHeap;
  c->isFinished = 0;
  // This field carries the trapped flag here, as 0 or 1, and not a move.
  c->moveToLearn = r->trapped ? 1 : 0;
  c->partnerChoice = Index(r->partnerChoice);
  c->mode = r->listMode;
  c->item = 0;
  c->battler = b;
  c->cursorVisible = r->savedCursor;
  const u32 partner = BattleSystem_GetPartner(sys, b);
  // The shift binds before the mask, so this tests the battler's own bit: battler 2 is absent when
  // absentBattlers has 4 set. An absent battler has no creature to mark in the list.
  c->battlerPartyIndex = (r->absentBattlers >> b & 1) ? kNone : Index(r->partySlots[b & 3]);
  // With bit 0x8 set the partner's slot is left as none even when the partner is present.
  c->partnerPartyIndex =
      (type & 0x8) || (r->absentBattlers >> partner & 1) ? kNone : Index(r->partySlots[partner & 3]);
  // Started last, since the screen task works from the context filled in above.
  BattlePartyTask_Start(c);
  return c;
}

}  // namespace

// Can be called at any stage: with no context it does nothing, and it clears the pointer so a
// second call returns at once. A screen still running is ended before its memory goes, and the
// party is freed first because only the context points to it.
void PartyMenuRequest_EndScreen(PartyMenuRequest *r) {
  if (!r->partyContext) return;
  if (!r->partyContext->isFinished) BattlePartyTask_EndForContext(r->partyContext);
  if (r->partyContext->party) Heap_Free(r->partyContext->party);
  Heap_Free(r->partyContext);
  r->partyContext = nullptr;
}

// Steps through fade out, open, wait and answer, one state per call. `param` must be a
// heap-allocated PartyMenuRequest, which this task frees when it ends.
void Task_PlayerShowPartyMenu(SysTask *task, void *param) {
  auto *r = (PartyMenuRequest *)param;
  BattleSystem *sys = r->battleSystem;
  switch (r->state) {
    case 0:
      if (Window *w = BattleSystem_GetWindow(sys, 0)) {
        Window_FillTilemap(w, 0xFF);
        Window_LoadTiles(w);
      }
      r->savedCursor = sys->touchScreen ? BattleSubscreen_GetSuppressActivationSFX(sys->touchScreen) : 0;
      Pulse(sys, true);
      Fades(sys, true);
      r->state = 1;
      return;
    case 1:
      if (!FadesOver(sys)) return;
      BattleSystem_EnterSubMenu(sys);
      // This may be null when memory runs out. State 2 then goes straight on to close, and the
      // answer stays kNoAnswer.
      r->partyContext = OpenScreen(r);
      r->state = 2;
      return;
    case 2:
      if (r->partyContext && !r->partyContext->isFinished) return;
      BattleSystem_ExitSubMenu(sys);
      // The screen may have changed the cursor setting, so its last value is taken over before
      // being handed back to the lower screen.
      if (r->partyContext) r->savedCursor = r->partyContext->cursorVisible;
      if (sys->touchScreen) BattleSubscreen_SetSuppressActivationSFX(sys->touchScreen, r->savedCursor);
      Fades(sys, false);
      r->state = 3;
      return;
    default: {
      if (!FadesOver(sys)) return;
      Pulse(sys, false);
      // A slot past the list, or a list entry past the party, is no answer.
      u32 answer = kNoAnswer;
      // selectedPartyIndex is a place on the screen, and partyOrder turns it into a party index.
      // The answer is one higher: slot 1 holding party index 3 gives 4, and party index 0 gives 1.
      if (BattlePartyContext *c = r->partyContext; c && c->selectedPartyIndex < kSlots &&
                                                      c->partyOrder[c->selectedPartyIndex] < kSlots)
        answer = c->partyOrder[c->selectedPartyIndex] + 1u;
      // Both messages read the request, so they must go out before it is freed.
      BattleController_EmitPartyMenuResult(sys, r->battler, answer);
      BattleController_EmitClearCommand(sys, r->battler, r->commandId);
      PartyMenuRequest_EndScreen(r);
      Heap_Free(r);
      SysTask_Done(task);
      return;
    }
  }
}

// ---------------------------------------------------------------- the bag

namespace {

// The order of these values matters. Each animation state is followed directly by its _RUN state,
// and each _RUN state by whatever comes after the animation, because Animate and the task move on
// by adding 1. A state inserted in between would break those steps.
enum : u8 {
  BAG_FADE_IN, BAG_OPEN, BAG_REOPEN, BAG_WAIT_BAG, BAG_OPEN_PARTY, BAG_WAIT_PARTY, BAG_CLOSE, BAG_FADED_BACK,
  BAG_REPLY, BAG_USE_MESSAGE, BAG_WAIT_USE_MESSAGE,
  BAG_ITEM_ANIM, BAG_ITEM_ANIM_RUN, BAG_ITEM_ANIM_2, BAG_ITEM_ANIM_2_RUN, BAG_ITEM_MESSAGE, BAG_WAIT_ITEM_MESSAGE,
  BAG_HP_ANIM, BAG_HP_ANIM_RUN, BAG_HP_ANIM_2, BAG_HP_ANIM_2_RUN, BAG_HP_BOX, BAG_HP_BAR, BAG_HP_MESSAGE,
  BAG_WAIT_HP_MESSAGE,
  BAG_CURE_ANIM, BAG_CURE_ANIM_RUN, BAG_CURE_ANIM_2, BAG_CURE_ANIM_2_RUN, BAG_CURE_BOX, BAG_WAIT_CURE_MESSAGE,
};

constexpr u16 kItemGuardSpec = 55, kItemDireHit = 56, kItemRevive = 28, kItemMaxRevive = 29, kItemPokeDoll = 63,
              kItemFluffyTail = 64;
constexpr u16 kSoundItem = 1516;
constexpr int kItemPan = -117;
constexpr u32 kEffectItem = 9, kEffectBattleItem = 12, kEffectHeal = 14, kMoveGuardSpec = 54, kMoveDireHit = 116;
// The wait is counted in calls of the task, not in time.
constexpr u32 kParamHealInBattle = 38, kParamCureFirst = 15, kWaitFrames = 30, kHPBarDone = (u32)-1;
constexpr u32 kTypeDoubleOwn = 3, kTypeDoubleMulti = 19;

bool Printing(BagMenuRequest *r) { return Text_IsPrinterActive(r->printerId); }

// Shows one message and arms the wait that MessageOver counts down. Arguments past the first two
// stay zero from the memset.
void Print(BagMenuRequest *r, u32 id, u32 tag, s32 a0, s32 a1 = 0) {
  BattleSystem *sys = r->battleSystem;
  BattleMessage m;
  std::memset(&m, 0, sizeof m);
  m.messageId = (u16)id, m.tagByte = (u8)tag;
  m.args[0] = a0, m.args[1] = a1;
  r->wait = kWaitFrames;
  r->printerId = sys->battleMessages ? BattleMessage_Print(sys, sys->battleMessages, &m, BattleSystem_GetTextSpeed(sys))
                                     : 0xFF;
}

// TRUE once the printer is done and the wait has run out.
bool MessageOver(BagMenuRequest *r) {
  // The wait does not start to count until the printer has finished, so the full text stays up for
  // the whole of it: with 30, the thirtieth call after printing ends returns true.
  if (Printing(r)) return false;
  if (r->wait) --r->wait;
  return r->wait == 0;
}

u16 Item(BagMenuRequest *r) { return r->bagContext->selectedItem; }
// The remainder keeps the result usable as an index into partyOrder. It needs a party context, so
// only states reached through the party screen may call it.
u8 Slot(BagMenuRequest *r) { return r->partyContext->selectedPartyIndex % BATTLE_PARTY_SLOTS; }
// Turns a screen slot into a battler number: slot 0 is battler 0 and slot 1 is battler 2. This
// holds only for slots that InBattle has accepted.
u32 Target(BagMenuRequest *r) { return 2u * Slot(r); }
// Packs the battler in the low byte and its party slot above it: battler 2 with party slot 1 gives
// 2 + 256 = 258.
s32 Named(BagMenuRequest *r, u32 battler) {
  return (s32)(battler | (u32)r->record->partySlots[battler & 3] << 8);
}

// Starts an effect (or the item's move) on `battler`: the next state, or
// the one after it when nothing starts.
u8 Animate(BagMenuRequest *r, u32 battler, u32 effect, u32 move, u8 run) {
  BattleSystem *sys = r->battleSystem;
  MoveAnimation anim;
  // With a move number the item borrows that move's animation, and the flag before `effect` is 0.
  // Without one the flag is 1 and `effect` selects what plays.
  BattleController_SetMoveAnimation(sys, nullptr, &anim, move ? 0 : 1, effect, battler, battler, move);
  return BattleDisplay_PlayMoveAnimation(sys, BattleSystem_GetBattlerData(sys, battler), sys->animSystem, &anim)
             ? run
             : (u8)(run + 1);
}
// This is more than a query: each call runs the script one step further, and the call that finds
// it finished frees the script data. Call it once per task step, and stop after it returns false.
bool AnimationRuns(BagMenuRequest *r) {
  BattleAnimSystem *anim = r->battleSystem->animSystem;
  if (!anim) return false;
  BattleAnimSystem_ExecuteScript(anim);
  if (BattleAnimSystem_IsMoveActive(anim)) return true;
  BattleAnimSystem_FreeScriptData(anim);
  return false;
}

// Slot 1 counts as in battle only in the two double types where the second creature out is taken
// from this same list.
bool InBattle(BagMenuRequest *r) {
  const u32 type = BattleSystem_GetBattleType(r->battleSystem);
  return Slot(r) == 0 || (Slot(r) == 1 && (type == kTypeDoubleOwn || type == kTypeDoubleMulti));
}

// What follows the faded-back bag: the reply, or the item's showing.
u8 AfterBag(BagMenuRequest *r) {
  // Chooses the first state of an item's showing. BAG_REPLY means nothing is shown, as for an item
  // used on a creature that is not out.
  BattleSystem *sys = r->battleSystem;
  const u16 item = Item(r);
  if (!item) return BAG_REPLY;
  const bool animations = BattleSystem_AreAnimationsOn(sys);
  // Both choices show the use message first, and afterMessage records where to go from there. With
  // animations off the sound is played here, and the animation states are skipped in favour of the
  // box or message state.
  auto animated = [&](u8 on, u8 off) {
    if (!animations) Sound_PlayPannedEffect(kSoundItem, kItemPan);
    r->afterMessage = animations ? on : off;
    return (u8)BAG_USE_MESSAGE;
  };
  switch (r->bagContext->selectedPocket) {
    case BATTLE_POCKET_RECOVER_HP:
      if (InBattle(r) && Item_LoadParam(item, kParamHealInBattle, HEAP_BATTLE))
        return animated(BAG_HP_ANIM, BAG_HP_BOX);
      return BAG_REPLY;
    case BATTLE_POCKET_RECOVER_STATUS:
      // Revives go straight to the reply, whichever slot was chosen.
      if (item == kItemRevive || item == kItemMaxRevive || !InBattle(r)) return BAG_REPLY;
      // Item 23 is in the status pocket but takes the HP route, whose box state also clears a
      // cured status.
      return item == 23 ? animated(BAG_HP_ANIM, BAG_HP_BOX) : animated(BAG_CURE_ANIM, BAG_CURE_BOX);
    case BATTLE_POCKET_BATTLE_ITEMS:
      if (item == kItemPokeDoll || item == kItemFluffyTail) return BAG_REPLY;
      // Guard Spec skips the general item animation and starts at the second one, which plays its
      // move. The other battle items run through both.
      return item == kItemGuardSpec ? animated(BAG_ITEM_ANIM_2, BAG_ITEM_MESSAGE)
                                    : animated(BAG_ITEM_ANIM, BAG_ITEM_MESSAGE);
    default: return BAG_REPLY;
  }
}

// Used for the first opening and for each return from the party screen. isFinished must be cleared
// before the task starts, or BAG_WAIT_BAG would take the old result as the new one.
void StartBag(BagMenuRequest *r) {
  r->bagContext->cursorVisible = r->savedCursor;
  r->bagContext->isFinished = 0;
  BattleBagTask_Start(r->bagContext);
}

BattleBagContext *NewBagContext(BagMenuRequest *r) {
  BattleSystem *sys = r->battleSystem;
  auto *c = (BattleBagContext *)Heap_Alloc(kHeap, sizeof(BattleBagContext));
  if (!c) return nullptr;
  std::memset(c, 0, sizeof *c);
  c->battleSystem = sys;
  c->trainerInfo = BattleSystem_GetTrainerInfo(sys, r->battler);
  c->bag = BattleSystem_GetBag(sys);
  c->heapID = kHeap;
  c->battler = r->battler;
  c->itemBlockTurns = r->itemBlockTurns[r->battler & 3];
  c->bothOpponentsPresent = r->bothOpponentsPresent;
  c->opponentSemiInvulnerable = r->opponentSemiInvulnerable;
  c->opponentBehindSubstitute = r->opponentBehindSubstitute;
  return c;
}

// The party screen in item mode on the owner's creatures in party order.
BattlePartyContext *NewItemParty(BagMenuRequest *r) {
  // The party comes from the request's record and is emptied and refilled on every opening.
  // Returns null without a record or party, and the caller then goes back to the bag.
  BattleSystem *sys = r->battleSystem;
  const u32 b = r->battler, type = BattleSystem_GetBattleType(sys);
  BattlePartyContext *c = NewPartyContext(r->record && r->record->party ? r->record->party->party : nullptr);
  if (!c) return nullptr;
  const u32 owner = (type & 0x2) && !(type & 0x8) ? (b & 1) : b, n = BattleSystem_GetPartyCount(sys, b);
  for (u32 i = 0; i < n && i < kSlots; i++) {
    const u8 index = Index(r->partyOrder[(owner & 3) * 6 + i]);
    c->partyOrder[i] = index;
    Voskel *v = index < kSlots ? BattleSystem_GetPartyVoskel(sys, owner, index) : nullptr;
    if (v) Party_AddVoskel(c->party, v);
    else if (Voskel *empty = Voskel_New(kHeap)) Party_AddVoskel(c->party, empty), Heap_Free(empty);
  }
  const u32 partner = BattleSystem_GetPartner(sys, b) & 3;
  c->battleSystem = sys;
  c->heapID = kHeap;
  c->mode = BATTLE_PARTY_MODE_USE_ITEM;
  c->item = r->bagContext->selectedItem;
  c->itemPocket = r->bagContext->selectedPocket;
  c->battler = b;
  c->cursorVisible = r->savedCursor;
  c->battlerPartyIndex = Index(r->record->partySlots[b & 3]);
  c->partnerPartyIndex = Index(r->record->partySlots[partner]);
  const bool second = BattleSystem_GetBattlerType(sys, b) == kSecondType;
  // Entry 0 is for the first battler of the pair and entry 1 for the second, whoever is choosing.
  // If battler 2 is the second and its partner is 0, entry 0 gets the turns of battler 0 and entry
  // 1 those of battler 2.
  c->itemBlockTurns[0] = r->itemBlockTurns[second ? partner : (b & 3)];
  c->itemBlockTurns[1] = r->itemBlockTurns[second ? (b & 3) : partner];
  BattlePartyTask_Start(c);
  return c;
}

Healthbox *TargetBox(BagMenuRequest *r) {
  BattlerData *data = BattleSystem_GetBattlerData(r->battleSystem, Target(r));
  return data ? BattlerData_GetHealthBox(data) : nullptr;
}
Voskel *TargetCreature(BagMenuRequest *r) {
  return BattleSystem_GetPartyVoskel(r->battleSystem, Target(r), r->partyContext->partyOrder[Slot(r)]);
}

// The cure's message by the one cure flag the item has, else the plain one.
u32 CureMessage(u16 item) {
  // Indexed by the offset from kParamCureFirst. An item with only parameter 17 set has which = 2
  // and gets message 1209, while none or several set give 1229.
  static const u16 kByFlag[7] = {1210, 1207, 1209, 1211, 1208, 1212, 1213};
  u32 flags = 0, which = 0;
  for (u32 k = 0; k < 7; k++)
    if (Item_LoadParam(item, kParamCureFirst + k, HEAP_BATTLE)) flags++, which = k;
  return flags == 1 ? kByFlag[which] : 1229;
}

// The order matters: the messages read the request, the party screen uses the record's party, and
// both hang off the request. So the screens go before the record, and the request goes last.
void Finish(SysTask *task, BagMenuRequest *r, u32 reply) {
  BattleController_EmitSelectedBagItem(r->battleSystem, r->battler, reply);
  BattleController_EmitClearCommand(r->battleSystem, r->battler, r->commandId);
  BagMenuRequest_EndScreens(r);
  BagMenuRequest_FreeRecord(r);
  Heap_Free(r);
  SysTask_Done(task);
}

}  // namespace

void BagMenuRequest_EndScreens(BagMenuRequest *r) {
  if (BattlePartyContext *p = r->partyContext) {
    if (!p->isFinished) BattlePartyTask_EndForContext(p);
    Heap_Free(p);  // its party is the request record's
    r->partyContext = nullptr;
  }
  if (BattleBagContext *b = r->bagContext) {
    if (!b->isFinished) BattleBagTask_EndForContext(b);
    Heap_Free(b);
    r->bagContext = nullptr;
  }
}

void Task_PlayerShowBagMenu(SysTask *task, void *param) {
  auto *r = (BagMenuRequest *)param;
  BattleSystem *sys = r->battleSystem;
  switch (r->state) {
    case BAG_FADE_IN:
      r->savedCursor = sys->touchScreen ? BattleSubscreen_GetSuppressActivationSFX(sys->touchScreen) : 0;
      Pulse(sys, true);
      Fades(sys, true);
      r->state = BAG_OPEN;
      return;
    case BAG_OPEN:
      if (!FadesOver(sys)) return;
      BattleSystem_EnterSubMenu(sys);
      r->bagContext = NewBagContext(r);
      if (!r->bagContext) {
        r->state = BAG_CLOSE;  // no room for the screen: nothing chosen
        return;
      }
      StartBag(r);
      r->state = BAG_WAIT_BAG;
      return;
    case BAG_REOPEN:
      StartBag(r);
      r->state = BAG_WAIT_BAG;
      // Falling through polls the restarted bag in the same call.
      [[fallthrough]];
    case BAG_WAIT_BAG: {
      BattleBagContext *c = r->bagContext;
      if (!c->isFinished) return;
      c->isFinished = 0;
      r->savedCursor = c->cursorVisible;
      // Only the HP and status pockets need a creature to be picked. Leaving without an item, or
      // with one from another pocket, closes the bag.
      r->state = c->selectedItem && c->selectedPocket <= BATTLE_POCKET_RECOVER_STATUS ? BAG_OPEN_PARTY : BAG_CLOSE;
      return;
    }
    case BAG_OPEN_PARTY:
      r->partyContext = NewItemParty(r);
      r->state = r->partyContext ? BAG_WAIT_PARTY : BAG_REOPEN;
      return;
    case BAG_WAIT_PARTY: {
      BattlePartyContext *c = r->partyContext;
      if (!c->isFinished) return;
      r->savedCursor = c->cursorVisible;
      c->isFinished = 0;
      // Backing out of the party screen returns to the bag. Only the context is freed, since the
      // next opening uses the record's party again.
      if (c->selectedPartyIndex == BATTLE_PARTY_NONE) {
        Heap_Free(c);
        r->partyContext = nullptr;
        r->state = BAG_REOPEN;
      } else {
        r->state = BAG_CLOSE;
      }
      return;
    }
    case BAG_CLOSE:
      BattleSystem_ExitSubMenu(sys);
      if (sys->touchScreen) BattleSubscreen_SetSuppressActivationSFX(sys->touchScreen, r->savedCursor);
      Fades(sys, false);
      r->state = BAG_FADED_BACK;
      return;
    case BAG_FADED_BACK:
      if (!FadesOver(sys)) return;
      Pulse(sys, false);
      // The bag context is missing if it could not be allocated, and there is then no item to look
      // at.
      r->state = r->bagContext ? AfterBag(r) : (u8)BAG_REPLY;
      // Overlay 0 is needed only when something will be shown. Each showing ends in one of the
      // message waits below, which load overlay 1 before the reply.
      if (r->state != BAG_REPLY) BattleSystem_LoadFightOverlay(sys, 0);
      return;
    case BAG_USE_MESSAGE:
      Print(r, 1206, 5, Item(r));
      r->state = BAG_WAIT_USE_MESSAGE;
      return;
    case BAG_WAIT_USE_MESSAGE:
      if (MessageOver(r)) r->state = r->afterMessage;
      return;
    case BAG_ITEM_ANIM:
      r->state = Animate(r, r->battler, kEffectItem, 0, BAG_ITEM_ANIM_RUN);
      return;
    case BAG_ITEM_ANIM_2: {
      const u16 item = Item(r);
      const u32 move = item == kItemGuardSpec ? kMoveGuardSpec : item == kItemDireHit ? kMoveDireHit : 0;
      r->state = Animate(r, r->battler, kEffectBattleItem, move, BAG_ITEM_ANIM_2_RUN);
      return;
    }
    case BAG_HP_ANIM:
    case BAG_CURE_ANIM:
      // The state passed on is the matching _RUN state, so HP and cure items can share this code.
      r->state = Animate(r, Target(r), kEffectItem, 0, (u8)(r->state + 1));
      return;
    case BAG_HP_ANIM_2:
    case BAG_CURE_ANIM_2:
      r->state = Animate(r, Target(r), kEffectHeal, 0, (u8)(r->state + 1));
      return;
    case BAG_ITEM_ANIM_RUN:
    case BAG_ITEM_ANIM_2_RUN:
    case BAG_HP_ANIM_RUN:
    case BAG_HP_ANIM_2_RUN:
    case BAG_CURE_ANIM_RUN:
    case BAG_CURE_ANIM_2_RUN:
      if (!AnimationRuns(r)) r->state++;
      return;
    case BAG_ITEM_MESSAGE: {
      const u16 item = Item(r);
      static const struct {
        u16 item;
        u8 n;
      } kBoosts[] = {{58, 2}, {59, 3}, {60, 6}, {61, 4}, {62, 5}};
      // An item not in the table keeps 1, while item 61, for example, gives 4.
      s32 n = 1;
      for (const auto &k : kBoosts)
        if (k.item == item) n = k.n;
      if (item == kItemGuardSpec) Print(r, 1204, 0, Named(r, r->battler));
      else if (item == kItemDireHit) Print(r, 1205, 2, Named(r, r->battler));
      else Print(r, 1203, 12, Named(r, r->battler), n);
      r->state = BAG_WAIT_ITEM_MESSAGE;
      return;
    }
    case BAG_HP_BOX: {
      Healthbox *box = TargetBox(r);
      Voskel *v = TargetCreature(r);
      const u16 gained = r->partyContext->hpRestored;
      if (box && v) {
        box->taskState = 0;
        box->kind = HealthBox_Type(BattleSystem_GetBattlerType(sys, Target(r)), BattleSystem_GetBattleType(sys));
        // The creature's HP already includes the gain, so the box starts from the value before it:
        // 70 HP after gaining 50 starts the bar at 20 with a change of 50.
        box->curHP = (s32)Voskel_GetValue(v, VOSKEL_VALUE_CURRENT_HP, nullptr) - gained;
        box->maxHP = (s32)Voskel_GetValue(v, VOSKEL_VALUE_MAX_HP, nullptr);
        box->hpChange = gained;
        if (!Voskel_GetValue(v, VOSKEL_VALUE_STATUS, nullptr)) box->status = 0;
        HealthBox_CalcHP(box, gained);
      }
      // Without a box or creature the bar is skipped, so BAG_HP_BAR can use the box without
      // testing it.
      r->state = box && v ? BAG_HP_BAR : BAG_HP_MESSAGE;
      return;
    }
    case BAG_HP_BAR: {
      Healthbox *box = TargetBox(r);
      // Each call draws one step of the bar, and the state holds until the drawing reports -1.
      if ((u32)Healthbox_DrawHPBar(box) != kHPBarDone) return;
      HealthBox_DrawInfo(box, 0, 256);
      r->state = BAG_HP_MESSAGE;
      return;
    }
    case BAG_HP_MESSAGE:
      // A gain of zero has its own message, which takes no amount.
      if (const u16 gained = r->partyContext->hpRestored) Print(r, 1214, 17, Named(r, Target(r)), gained);
      else Print(r, 1250, 2, Named(r, Target(r)));
      r->state = BAG_WAIT_HP_MESSAGE;
      return;
    case BAG_CURE_BOX: {
      Healthbox *box = TargetBox(r);
      Voskel *v = TargetCreature(r);
      if (box && v) {
        // The box's status is cleared only if the creature really has none left, so a condition
        // the item did not cure stays on display.
        if (!Voskel_GetValue(v, VOSKEL_VALUE_STATUS, nullptr)) box->status = 0;
        HealthBox_DrawInfo(box, (u32)box->curHP, 256);
      }
      Print(r, CureMessage(Item(r)), 2, Named(r, Target(r)));
      r->state = BAG_WAIT_CURE_MESSAGE;
      return;
    }
    case BAG_WAIT_ITEM_MESSAGE:
    case BAG_WAIT_HP_MESSAGE:
    case BAG_WAIT_CURE_MESSAGE:
      if (!MessageOver(r)) return;
      BattleSystem_LoadFightOverlay(sys, 1);
      r->state = BAG_REPLY;
      return;
    default: {
      // The item, its pocket and (for the first two) the party index + 1.
      const BattleBagContext *b = r->bagContext;
      const u32 item = b ? b->selectedItem : 0;
      // 255 is the reply when nothing was chosen.
      u32 reply = 255;
      if (item) {
        u32 slot = 0;
        if (b->selectedPocket <= BATTLE_POCKET_RECOVER_STATUS && r->partyContext) {
          const u8 index = r->partyContext->partyOrder[Slot(r)];
          slot = index < kSlots ? index + 1u : 0;
        }
        // The item fills the low 16 bits, the pocket starts at bit 16 and the slot at bit 24. Item
        // 23 used on party index 2 has 23 in the low half and 3 in the top byte, and a top byte of
        // 0 means no creature.
        reply = item | (u32)b->selectedPocket << 16 | slot << 24;
      }
      Finish(task, r, reply);
      return;
    }
  }
}

}  // namespace QZ_NS
