// The player at the battle's lower screen, for the cases that fight
// through the game: whenever one of the player's command, move, target or
// yes/no menus waits for its answer, the button of the case's next queued
// answer for that battler is touched (else the plain one: Fight, the first
// move with PP, the first foe with HP, No), one touch and then a frame
// without. A target is queued as the battler answered plus one, as the
// reply carries it. On the party screen the creature answered (its party
// index + 1, else the first reserve able to fight) is touched, then
// Shift; learning a move, the move slot + 1 answered and then Confirm,
// else (or for 255) the new move is given up. In the bag the answer is
// the reply's (item | pocket << 16 | party index + 1 << 24): its pocket,
// its page and slot, Use, then on the party screen that creature (none:
// the battler's own); with no answer the bag is left. A newly caught
// species' index entry is tapped once it has shown its creature and cried.
#pragma once
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "f/bag.h"
#include "f/battle_bag.h"
#include "f/battle_catch.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_party.h"
#include "f/battler_data.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/screen_fade.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_tasks.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_moves.h"
#include "f/voskzuv_catch_entry.h"

#include "fkit.h"
#include "tp/tp.h"

namespace ftest {

// The answers a case queues for the player's menus, per battler, taken
// first to last before the plain ones.
enum : u32 { kMenuAnswers = 32 };
inline u32 gMenuAnswers[4][kMenuAnswers];
inline u32 gMenuAnswerCount[4];

class BattleMenuPlayer {
 public:
  // This frame's touch into *touch: a press on the wanted button, or none.
  static void Play(TP_Point *touch) {
    using namespace QZ_NS;
    *touch = TP_Point{};
    if (holding_) return;
    if (PlayCatchEntry(touch) || PlayBag(touch) || PlayParty(touch)) return;
    Waiting w = Find();
    if (!w.sys || w.request == last_) {
      last_ = w.request;
      return;
    }
    const BattleMenuConfig *row = BattleSubscreen_MenuConfig(w.sys->touchScreen->currentMenu);
    if (!row || !row->touchRects || !row->buttonResults) return;
    const s32 result = ButtonResult(w, Next(w));
    for (u32 i = 0; i < row->buttons; i++) {
      if (row->buttonResults[i] != result) continue;
      const u8 *r = row->touchRects + 4 * i;  // top, bottom, left, right
      *touch = TP_Point{(u16)((r[2] + r[3]) / 2), (u16)((r[0] + r[1]) / 2), 1, TP_VALIDITY_VALID};
      last_ = w.request;
      return;
    }
    // The case then waits at the menu until its frames run out.
    std::fprintf(stderr, "battle menu player: menu %d has no button answering %d\n",
                 (int)w.sys->touchScreen->currentMenu, (int)result);
    last_ = w.request;
  }
  // Whether one of the player's menu tasks is running.
  static bool Waits() {
    using namespace QZ_NS;
    SysTaskManager *man = gSystem.mainTaskMgr;
    if (!man) return false;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next)
      if (t->callback == Task_PlayerSetCommandSelection || t->callback == Task_PlayerShowMoveSelectMenu ||
          t->callback == Task_PlayerShowTargetSelectMenu || t->callback == Task_PlayerShowYesNoMenu ||
          t->callback == Task_PlayerShowPartyMenu || t->callback == Task_PlayerShowBagMenu)
        return true;
    return false;
  }
  // Whether the battle's party screen is open.
  static bool PartyScreenOpen() {
    using namespace QZ_NS;
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man ? man->sentinel.next : nullptr; t && t != &man->sentinel; t = t->next)
      if (t->callback == BattlePartyTask_Tick) return true;
    return false;
  }
  // While held, the menus wait unanswered.
  static void Hold(bool hold) { holding_ = hold; }
  // While fleeing, the plain command is Run instead of Fight.
  static void Flee(bool flee) { flee_ = flee; }
  // A case's start: nothing queued, nothing held, nothing being played.
  static void Reset() {
    for (u32 &n : gMenuAnswerCount) n = 0;
    last_ = nullptr, lastParty_ = lastBag_ = lastEntry_ = nullptr;
    lastPartyState_ = lastBagState_ = lastBagPage_ = bagAnswer_ = 0;
    touching_ = holding_ = flee_ = false;
  }
  // The same into the touch screen the next frame's input reads, for the
  // cases that run the game's main loop: left alone unless a menu is
  // touched or released.
  static void PlayTouch() {
    TP_Point t;
    Play(&t);
    if (!t.touch && !touching_) return;
    s_tpData = t;
    touching_ = t.touch;
  }
  // The same, straight into the system's touch state, for the cases that
  // step the frame themselves: left alone unless a menu is touched or
  // released.
  static void PlayDirect() {
    using namespace QZ_NS;
    TP_Point t;
    Play(&t);
    if (!t.touch && !touching_) return;
    gSystem.touchPressed = gSystem.touchHeld = t.touch;
    if (t.touch) gSystem.touchX = t.x, gSystem.touchY = t.y;
    touching_ = t.touch;
  }

 private:
  enum Kind { COMMAND, MOVE, TARGET, YES_NO };
  struct Waiting {
    QZ_NS::BattleSystem *sys = nullptr;
    void *request = nullptr;
    Kind kind = COMMAND;
    u32 battler = 0;
  };
  static inline void *last_ = nullptr;
  static inline const void *lastParty_ = nullptr, *lastBag_ = nullptr;
  static inline u32 lastPartyState_ = 0, lastBagState_ = 0, lastBagPage_ = 0;
  static inline u32 bagAnswer_ = 0;  // the bag's answer being played; its creature on the party screen

  static void TouchBag(TP_Point *touch, u32 screen, u32 button) {
    const std::vector<fkit::KitRect> rects = fkit::KitBagScreenRects(screen);
    if (button >= rects.size()) return;
    const fkit::KitRect &r = rects[button];
    *touch = TP_Point{(u16)((r.left + r.right) / 2), (u16)((r.top + r.bottom) / 2), 1, TP_VALIDITY_VALID};
  }
  // The bag screen's answer this frame; false when no bag screen waits.
  static bool PlayBag(TP_Point *touch) {
    using namespace QZ_NS;
    SysTaskManager *man = gSystem.mainTaskMgr;
    if (!man) return false;
    BattleBag *bb = nullptr;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next)
      if (t->callback == BattleBagTask_Tick) bb = (BattleBag *)t->param;
    if (!bb) {
      lastBag_ = nullptr;
      return false;
    }
    BattleBagContext *c = bb->context;
    auto *palette = (PaletteData *)BattleSystem_GetPaletteData(c->battleSystem);
    if (palette && PaletteData_GetSelectedBuffersMask(palette)) return true;
    const u32 pocket = bb->currentPocket % BATTLE_POCKET_COUNT;
    if (bb == lastBag_ && bb->state == lastBagState_ && c->pocketPage[pocket] == lastBagPage_) return true;
    const u32 b = c->battler & 3;
    switch (bb->state) {
      case BATTLE_BAG_STATE_MENU_SCREEN:
        bagAnswer_ = gMenuAnswerCount[b] ? Take(b) : 0;
        TouchBag(touch, BATTLE_BAG_SCREEN_MENU, bagAnswer_ ? (bagAnswer_ >> 16 & 0xFF) % 4 : 5u);
        break;
      case BATTLE_BAG_STATE_POCKET_SCREEN: {
        s32 slot = -1;
        for (u32 i = 0; i < BATTLE_BAG_ITEMS_PER_PAGE && slot < 0; i++)
          if (BattleBag_GetItem(bb, i) == (bagAnswer_ & 0xFFFF)) slot = (s32)i;
        // Not on this page: the next one, until the pages come round.
        if (slot < 0 && bb->pocketMaxPage[pocket] && c->pocketPage[pocket] < bb->pocketMaxPage[pocket])
          TouchBag(touch, BATTLE_BAG_SCREEN_POCKET, 7);
        else
          TouchBag(touch, BATTLE_BAG_SCREEN_POCKET, slot < 0 ? 8u : (u32)slot);
        if (slot < 0 && !(bb->pocketMaxPage[pocket] && c->pocketPage[pocket] < bb->pocketMaxPage[pocket]))
          bagAnswer_ = 0;
        break;
      }
      case BATTLE_BAG_STATE_USE_ITEM_SCREEN: TouchBag(touch, BATTLE_BAG_SCREEN_USE_ITEM, 0); break;
      case BATTLE_BAG_STATE_AWAITING_INPUT: TouchBag(touch, BATTLE_BAG_SCREEN_USE_ITEM, 0); break;
      default: return true;
    }
    lastBag_ = bb, lastBagState_ = bb->state, lastBagPage_ = c->pocketPage[pocket];
    return true;
  }
  static inline bool touching_ = false, holding_ = false, flee_ = false;
  static inline const void *lastEntry_ = nullptr;

  // A newly caught species' index entry, once it has shown its creature,
  // is tapped once.
  static bool PlayCatchEntry(TP_Point *touch) {
    using namespace QZ_NS;
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man ? man->sentinel.next : nullptr; t && t != &man->sentinel; t = t->next) {
      if (t->callback != BattleScript_CatchVrenTask) continue;
      auto *w = (BattleScriptTask *)t->param;
      if (w->state != BATTLE_CATCH_STATE_ENTRY_SHOWN) return false;
      auto *entry = (VoskzuvCatchEntry *)w->panelTextManager;
      if (entry == lastEntry_ || (entry && !VoskzuvCatchEntry_IsDone(entry))) return true;
      *touch = TP_Point{128, 96, 1, TP_VALIDITY_VALID};
      lastEntry_ = entry;
      return true;
    }
    return false;
  }

  static void Touch(TP_Point *touch, u32 screen, u32 button) {
    const std::vector<fkit::KitRect> rects = fkit::KitPartyScreenRects(screen > 7 ? screen - 2 : screen);
    if (button >= rects.size()) return;
    const fkit::KitRect &r = rects[button];
    *touch = TP_Point{(u16)((r.left + r.right) / 2), (u16)((r.top + r.bottom) / 2), 1, TP_VALIDITY_VALID};
  }
  // The party screen's answer this frame; false when no screen waits.
  static bool PlayParty(TP_Point *touch) {
    using namespace QZ_NS;
    SysTaskManager *man = gSystem.mainTaskMgr;
    if (!man) return false;
    BattleParty *bp = nullptr;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next)
      if (t->callback == BattlePartyTask_Tick) bp = (BattleParty *)t->param;
    if (!bp) {
      lastParty_ = nullptr;  // the next screen may get this one's record
      return false;
    }
    BattlePartyContext *c = bp->context;
    auto *palette = (PaletteData *)BattleSystem_GetPaletteData(c->battleSystem);
    if (palette && PaletteData_GetSelectedBuffersMask(palette)) return true;
    if (bp == lastParty_ && bp->state == lastPartyState_) return true;
    const u32 b = c->battler & 3;
    switch (bp->state) {
      case BATTLE_PARTY_STATE_PARTY_SCREEN: {
        u32 wanted = 0;
        // An item with no creature answered goes to the battler's own.
        if (c->mode == BATTLE_PARTY_MODE_USE_ITEM) wanted = bagAnswer_ >> 24 ? bagAnswer_ >> 24 : c->battlerPartyIndex + 1u;
        else if (gMenuAnswerCount[b]) wanted = Take(b);
        s32 slot = -1;
        for (u32 s = 0; s < BATTLE_PARTY_SLOTS && slot < 0; s++) {
          const BattlePartyVoskel &m = bp->members[s];
          if (!m.species) continue;
          if (wanted ? c->partyOrder[s] + 1u == wanted
                     : m.curHP && !m.isEgg && c->partyOrder[s] != c->battlerPartyIndex &&
                           c->partyOrder[s] != c->partnerPartyIndex)
            slot = (s32)s;
        }
        Touch(touch, BATTLE_PARTY_SCREEN_PARTY, slot < 0 ? 6u : (u32)slot);
        break;
      }
      case BATTLE_PARTY_STATE_SELECT_SCREEN: Touch(touch, BATTLE_PARTY_SCREEN_SELECT, 0); break;
      case BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN: {
        const u32 wanted = gMenuAnswerCount[b] ? Take(b) : 255;
        Touch(touch, bp->screen, wanted >= 1 && wanted <= 4 ? wanted - 1 : 6u);
        break;
      }
      case BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN: Touch(touch, bp->screen, 0); break;
      case BATTLE_PARTY_STATE_AWAITING_INPUT: Touch(touch, BATTLE_PARTY_SCREEN_PARTY, 0); break;
      default: return true;
    }
    lastParty_ = bp, lastPartyState_ = bp->state;
    return true;
  }
  static u32 Take(u32 b) {
    using namespace QZ_NS;
    const u32 a = gMenuAnswers[b][0];
    gMenuAnswerCount[b]--;
    std::memmove(gMenuAnswers[b], gMenuAnswers[b] + 1, sizeof(u32) * gMenuAnswerCount[b]);
    return a;
  }

  // The player's task standing at its menu's input, the screen ready.
  static Waiting Find() {
    using namespace QZ_NS;
    SysTaskManager *man = gSystem.mainTaskMgr;
    if (!man) return {};
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next) {
      Waiting w;
      u32 state = 0, input = 0;
      if (t->callback == Task_PlayerSetCommandSelection) {
        auto *r = (CommandSelectionRequest *)t->param;
        w = {r->battleSystem, r, COMMAND, r->battler}, state = r->state, input = 5;
      } else if (t->callback == Task_PlayerShowMoveSelectMenu) {
        auto *r = (MoveSelectRequest *)t->param;
        w = {r->battleSystem, r, MOVE, r->battler}, state = r->state, input = 1;
      } else if (t->callback == Task_PlayerShowTargetSelectMenu) {
        auto *r = (TargetSelectRequest *)t->param;
        w = {r->battleSystem, r, TARGET, r->battler}, state = r->state, input = 1;
      } else if (t->callback == Task_PlayerShowYesNoMenu) {
        auto *r = (YesNoMenuRequest *)t->param;
        w = {r->battleSystem, r, YES_NO, r->battler}, state = r->state, input = 2;
      } else {
        continue;
      }
      BattleSubscreen *s = w.sys ? w.sys->touchScreen : nullptr;
      if (state != input || !s || !BattleSubscreen_IsReady(s) || s->slideInActive == 1) return {};
      return w;
    }
    return {};
  }
  // The case's next answer for the battler, else the plain one.
  static u32 Next(const Waiting &w) {
    using namespace QZ_NS;
    const u32 b = w.battler & 3;
    if (gMenuAnswerCount[b]) return Take(b);
    switch (w.kind) {
      case COMMAND: return flee_ ? 4 : 1;
      case MOVE: {
        const BattleVren &v = w.sys->battleCtx->battlers[b];
        u32 slot = 0;
        while (slot < 3 && !(v.moves[slot] && v.pp[slot])) slot++;
        return slot + 1;
      }
      case TARGET: {
        const u32 side = BattleSystem_GetBattlerSide(w.sys, b);
        u32 foe = BATTLE_NO_BATTLER;
        for (u32 o = 0; o < (u32)w.sys->maxBattlers && o < BATTLERS_MAX; o++) {
          if (BattleSystem_GetBattlerSide(w.sys, o) == side) continue;
          if (foe == BATTLE_NO_BATTLER || w.sys->battleCtx->battlers[o].curHP) foe = o;
          if (w.sys->battleCtx->battlers[o].curHP) break;
        }
        return foe == BATTLE_NO_BATTLER ? (b ^ 1) + 1 : foe + 1;
      }
      case YES_NO: return 255;
    }
    return 255;
  }
  // The button's answer that gives the wanted reply: back to the partner's
  // choice is the bottom button, a target's button by the battler's type.
  static s32 ButtonResult(const Waiting &w, u32 wanted) {
    using namespace QZ_NS;
    if (w.kind == COMMAND && wanted == 255) return 4;
    if (w.kind != TARGET || wanted == 255) return (s32)wanted;
    u8 byType[6];
    std::memset(byType, 0xFF, sizeof byType);
    BattleSystem_SetBattlersByType(w.sys, byType);
    const u32 base = BattleSystem_GetBattleType(w.sys) & 0x2;
    for (u32 a = 1; a <= 4 && base + a - 1 < 6; a++)
      if (byType[base + a - 1] + 1u == wanted) return (s32)a;
    return -2;
  }
};

// The kit's battle scripts: the moves', the subscripts', the effects'.
inline constexpr const char *kKitBattleScriptFiles[3] = {"a/0/0/0", "a/0/0/1", "a/0/3/0"};
// Each able creature of the party made to win the kit's battles in a few
// turns: 300 HP, Attack 200, the fastest, the twice-striking move in its
// first slot, which the player's menus choose.
inline void MakePartyStrong(QZ_NS::Party *party) {
  using namespace QZ_NS;
  for (u32 i = 0; i < Party_GetCurrentCount(party); i++) {
    Voskel *z = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (!Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr)) continue;
    Voskel_SetMoveSlot(z, (u16)fkit::kKitTwiceStrikingMove, 0);
    for (auto [value, v] : {std::pair<int, u32>{VOSKEL_VALUE_MAX_HP, 300}, {VOSKEL_VALUE_CURRENT_HP, 300},
                            {VOSKEL_VALUE_ATTACK, 200}, {VOSKEL_VALUE_SPEED, 99}})
      Voskel_SetValue(z, value, &v);
  }
}

// Each creature of the party made to lose the kit's battles at the foe's
// first hit: 1 HP, the slowest, the Attack-lowering move (no damage) in its
// first slot.
inline void MakePartyWeak(QZ_NS::Party *party) {
  using namespace QZ_NS;
  for (u32 i = 0; i < Party_GetCurrentCount(party); i++) {
    Voskel *z = Party_GetVoskelBySlotIndex(party, (s32)i);
    Voskel_SetMoveSlot(z, (u16)fkit::kKitAttackLoweringMove, 0);
    for (auto [value, v] : {std::pair<int, u32>{VOSKEL_VALUE_CURRENT_HP, 1}, {VOSKEL_VALUE_SPEED, 1}})
      Voskel_SetValue(z, value, &v);
  }
}

// A battle whose first look is all a case wants, where it can't be run
// from: it ends where the controller ends a battle.
inline void EndBattleAfterLook(QZ_NS::BattleContext *ctx) {
  // A fade the case started (a playback's stop) works in the battle's
  // heap, which the end frees.
  if (!QZ_NS::IsScreenFadeDone()) QZ_NS::FinishScreenFade();
  ctx->resultHandled = 1, ctx->controlState = QZ_NS::BCS_END_FIGHT;
}

// A battle the case lets run and answers: the answers queued for the
// player's battler, none left when the case ends.
struct RunningBattleAnswers {
  explicit RunningBattleAnswers(std::initializer_list<u32> answers) {
    for (u32 &n : gMenuAnswerCount) n = 0;
    for (u32 a : answers) gMenuAnswers[0][gMenuAnswerCount[0]++] = a;
  }
  ~RunningBattleAnswers() {
    for (u32 &n : gMenuAnswerCount) n = 0;
  }
};

}  // namespace ftest
