// The player's answer to the party request on the battle party screen:
// the battle fades, gives the lower screen to the screen, takes it back
// and replies with the party index chosen.
#include <cstring>

#include "f/battle_context.h"
#include "f/battle_display.h"
#include "f/battle_party.h"
#include "f/battle_screen.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/battler_tasks.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/sys_task.h"
#include "f/voskel.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

constexpr u32 kHeap = HEAP_BATTLE;
constexpr u8 kNone = BATTLE_PARTY_NONE, kSlots = BATTLE_PARTY_SLOTS;
constexpr u32 kNoAnswer = 255;
constexpr u16 kDimBuffers = 5, kDimPalettes = 0x0C00, kFadeBuffers = 10, kFadeAll = 0xFFFF;
constexpr s8 kFadeDelay = (s8)0xF8;
constexpr u8 kDim = 7, kBlack = 16;
constexpr u8 kPartnerType = 2, kSecondType = 4;
constexpr u32 kTypeMultiLink = 203;

void Fades(BattleSystem *sys, bool in) {
  auto *palette = (PaletteData *)BattleSystem_GetPaletteData(sys);
  if (!palette) return;
  PaletteData_StartFade(palette, kDimBuffers, kDimPalettes, kFadeDelay, in ? 0 : kDim, in ? kDim : 0, 0);
  PaletteData_StartFade(palette, kFadeBuffers, kFadeAll, kFadeDelay, in ? 0 : kBlack, in ? kBlack : 0, 0);
}
bool FadesOver(BattleSystem *sys) {
  auto *palette = (PaletteData *)BattleSystem_GetPaletteData(sys);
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
  c->partyOrder[slot] = index;
  Voskel *v = index < BattleSystem_GetPartyCount(sys, battler) ? BattleSystem_GetPartyVoskel(sys, battler, index)
                                                               : nullptr;
  Voskel *to = Party_GetVoskelBySlotIndex(c->party, (s32)slot);
  if (v && to) Voskel_Copy(v, to);
}

BattlePartyContext *OpenScreen(PartyMenuRequest *r) {
  BattleSystem *sys = r->battleSystem;
  const u32 b = r->battler, type = BattleSystem_GetBattleType(sys);
  auto *c = (BattlePartyContext *)Heap_Alloc(kHeap, sizeof(BattlePartyContext));
  if (!c) return nullptr;
  std::memset(c, 0, sizeof *c);
  c->party = Party_New(kHeap);
  if (!c->party) {
    Heap_Free(c);
    return nullptr;
  }
  Party_InitWithCapacity(c->party, kSlots);
  const u32 members = ((type & 0x4) && (type & 0x8)) || type == kTypeMultiLink
                          ? kSlots
                          : (BattleSystem_GetPartyCount(sys, b) < kSlots ? BattleSystem_GetPartyCount(sys, b) : kSlots);
  if (Voskel *empty = Voskel_New(kHeap)) {
    for (u32 i = 0; i < members; i++) Party_AddVoskel(c->party, empty);
    Heap_Free(empty);
  }
  const u8 battlerType = BattleSystem_GetBattlerType(sys, b);
  c->selectedPartyIndex = battlerType == kSecondType ? 1 : 0;
  if (((type & 0x4) && (type & 0x8)) || type == kTypeMultiLink) {
    // Two trainers share the list: one's creatures in the even slots,
    // the other's in the odd ones.
    const u32 partner = BattleSystem_GetPartner(sys, b);
    const u32 first = battlerType == kPartnerType ? b : partner, second = first == b ? partner : b;
    for (u32 pass = 0; pass < 2; pass++) {
      const u32 owner = pass ? second : first, n = BattleSystem_GetPartyCount(sys, owner);
      for (u32 i = 0; i < 3 && i < n; i++) SetMember(sys, c, owner, 2 * i + pass, r->partyOrder[(owner & 3) * 6 + i]);
    }
  } else {
    const u32 owner = (type & 0x2) && !(type & 0x8) ? (b & 1) : b;
    for (u32 i = 0; i < members; i++) SetMember(sys, c, owner, i, r->partyOrder[(owner & 3) * 6 + i]);
  }
  c->battleSystem = sys;
  c->heapID = kHeap;
  c->isFinished = 0;
  c->moveToLearn = r->trapped ? 1 : 0;
  c->partnerChoice = Index(r->partnerChoice);
  c->mode = r->listMode;
  c->item = 0;
  c->battler = b;
  c->cursorVisible = r->savedCursor;
  const u32 partner = BattleSystem_GetPartner(sys, b);
  c->battlerPartyIndex = (r->absentBattlers >> b & 1) ? kNone : Index(r->partySlots[b & 3]);
  c->partnerPartyIndex =
      (type & 0x8) || (r->absentBattlers >> partner & 1) ? kNone : Index(r->partySlots[partner & 3]);
  BattlePartyTask_Start(c);
  return c;
}

}  // namespace

void PartyMenuRequest_EndScreen(PartyMenuRequest *r) {
  if (!r->partyContext) return;
  if (!r->partyContext->isFinished) BattlePartyTask_EndForContext(r->partyContext);
  if (r->partyContext->party) Heap_Free(r->partyContext->party);
  Heap_Free(r->partyContext);
  r->partyContext = nullptr;
}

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
      r->partyContext = OpenScreen(r);
      r->state = 2;
      return;
    case 2:
      if (r->partyContext && !r->partyContext->isFinished) return;
      BattleSystem_ExitSubMenu(sys);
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
      if (BattlePartyContext *c = r->partyContext; c && c->selectedPartyIndex < kSlots &&
                                                      c->partyOrder[c->selectedPartyIndex] < kSlots)
        answer = c->partyOrder[c->selectedPartyIndex] + 1u;
      BattleController_EmitPartyMenuResult(sys, r->battler, answer);
      BattleController_EmitClearCommand(sys, r->battler, r->commandId);
      PartyMenuRequest_EndScreen(r);
      Heap_Free(r);
      SysTask_Done(task);
      return;
    }
  }
}

}  // namespace QZ_NS
