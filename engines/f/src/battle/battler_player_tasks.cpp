// The player's own answers to the command, move, target and yes/no
// requests: each task puts its menu on the lower screen, waits for the
// answer, tidies the screens, replies and reports the request done. The
// move and target tasks reply before the button's press has finished and
// report done after it.
#include <cstdio>
#include <cstring>

#include "f/battle_command_selection.h"
#include "f/battle_message.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/battler_tasks.h"
#include "f/healthbox.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Runs each menu as a state machine that is called again and again with the same request record,
// whose state field remembers the step. A break means "try again on the next call", while a
// fallthrough goes on in the same call. Show draws a menu from a byte record, the input is polled
// until it is not kNoAnswer, and the reply goes out through the battle controller. Finish comes
// last because it frees the record. BattleDisplay_EndPlayerMenus ends the same tasks early, with
// no reply.
constexpr s32 kNoAnswer = -1;
constexpr u32 kBack = 255;
constexpr u32 kTutorial = 0x400, kSafari = 0x20, kVidAroz = 0x200, kDouble = 0x2, kTwoTrainers = 0x8;
constexpr u32 kFirstBattle = 0x1;
constexpr u32 kArchiveScreens = 7, kArchiveSprites = 27;

BattleSubscreen *Screen(BattleSystem *sys) { return sys->touchScreen; }
// A missing screen counts as not ready, so a caller simply waits.
BOOL Ready(BattleSystem *sys) { return Screen(sys) && BattleSubscreen_IsReady(Screen(sys)); }
BattlerData *Data(BattleSystem *sys, u32 battler) { return BattleSystem_GetBattlerData(sys, battler); }

// Both archives are open only for the setup call. The records passed in are locals of the calling
// step, so they are gone soon after this returns.
void Show(BattleSystem *sys, int menuId, const void *record) {
  VARC *a7 = VARC_ctor(kArchiveScreens, HEAP_BATTLE), *a27 = VARC_ctor(kArchiveSprites, HEAP_BATTLE);
  BattleSubscreen_SetupBackground(a7, a27, Screen(sys), menuId, 0, record);
  if (a27) VARC_dtor(a27);
  if (a7) VARC_dtor(a7);
}

// Fields not set here stay zero. The returned printer number is what Text_IsPrinterActive takes,
// and callers that do not wait for the text drop it.
u8 Print(BattleSystem *sys, u32 id, u32 tag, s32 param, u32 speed) {
  BattleMessage m;
  std::memset(&m, 0, sizeof m);
  m.messageId = (u16)id;
  m.tagByte = (u8)tag;
  m.args[0] = param;
  return BattleMessage_Print(sys, sys->battleMessages, &m, speed);
}

// The health box goes quiet and the creature stops bouncing.
void Quiet(BattleSystem *sys, Healthbox *box, u32 battler) {
  Healthbox_Deactivate(box);
  BattlerData_StopIdleBounceAnim(Data(sys, battler));
}

// The clear command reads the request's fields, so it must go out before the free. A caller must
// not touch the request after this returns.
template <typename Request>
void Finish(SysTask *task, Request *r) {
  BattleController_EmitClearCommand(r->battleSystem, r->battler, r->commandId);
  Heap_Free(r);
  SysTask_Done(task);
}

// The order of the tests decides when several flags are set: first battle, then vid-aroz, then
// safari. The first showing takes the sliding menus, later ones the still menus.
int CommandMenu(BattleSystem *sys, const CommandSelectionRequest &r, bool shownBefore) {
  const u32 type = BattleSystem_GetBattleType(sys);
  if (shownBefore) {
    if (BattleSystem_GetBattleStatusMask(sys) & kFirstBattle) return BATTLE_MENU_FIRST_BATTLE;
    if (type & kVidAroz) return BATTLE_MENU_VID_AROZ;
    if (type & kSafari) return BATTLE_MENU_SAFARI;
    // The two-trainer exception holds only here. With battlerType 4 and the 0x8 bit set, the first
    // showing is ACTION_SLIDE_RIGHT and later ones are ACTION.
    if (r.battlerType == 4 && !(type & kTwoTrainers)) return BATTLE_MENU_ACTION_RIGHT;
    return BATTLE_MENU_ACTION;
  }
  if (BattleSystem_GetBattleStatusMask(sys) & kFirstBattle) return BATTLE_MENU_FIRST_BATTLE_SLIDE;
  if (type & kVidAroz) return BATTLE_MENU_VID_AROZ_SLIDE;
  if (type & kSafari) return BATTLE_MENU_SAFARI_SLIDE;
  if (r.battlerType == 4) return BATTLE_MENU_ACTION_SLIDE_RIGHT;
  return BATTLE_MENU_ACTION_SLIDE;
}

}  // namespace

void Task_PlayerSetCommandSelection(SysTask *task, void *param) {
  CommandSelectionRequest &r = *(CommandSelectionRequest *)param;
  BattleSystem *sys = r.battleSystem;
  const u32 type = BattleSystem_GetBattleType(sys);
  // Before the battle screen is made there is no menu to show.
  if (!Screen(sys)) return;
  switch (r.state) {
    case 0: {
      u16 info[12];
      // Three groups of four, widened to 16 bits: slot 2 puts its move in info[2], its PP in
      // info[6] and its maximum PP in info[10].
      for (u32 i = 0; i < 4; i++) info[i] = r.moves[i], info[4 + i] = r.pp[i], info[8 + i] = r.maxPP[i];
      BattleSubscreen_UpdateMoveDisplay(Screen(sys), r.battlerType, info);
      r.state = 1;
      [[fallthrough]];
    }
    case 1: {
      if (type & kTutorial) {
        // A value of 1 prints the tutorial line and waits for it in state 2. Any other nonzero
        // value leaves the state at 1, so the task holds here until the value changes. Zero goes
        // on to the usual prompt.
        const u8 low = BattleSystem_GetCatchingTutorialLowHP(sys);
        if (low == 1) {
          r.printer =
              Print(sys, 1226 + BattleSystem_GetTrainerGender(sys, 0), 0, 0, BattleSystem_GetTextSpeed(sys));
          r.state = 2;
          break;
        }
        if (low) break;
      }
      // These prompts are not waited for: the printer is not kept and the state skips 2. The usual
      // one packs the battler below the party slot, so battler 2 with slot 3 gives 0x302.
      if (type & kSafari) Print(sys, 922, 8, Battler_GetTrainerID(sys, r.battler), 0);
      else if (type & kVidAroz) Print(sys, 1222, 8, Battler_GetTrainerID(sys, r.battler), 0);
      else Print(sys, 921, 2, (s32)(r.battler | r.partySlot << 8), 0);
      r.state = 3;
      break;
    }
    case 2:
      if (Text_IsPrinterActive(r.printer)) break;
      r.state = 3;
      break;
    case 3:
      // Kept apart from state 4 so that waiting for the screen does not start the box and the
      // bounce again on each call.
      Healthbox_Activate(r.healthBox);
      BattlerData_StartIdleBounceAnim(Data(sys, r.battler), sys);
      r.state = 4;
      [[fallthrough]];
    case 4: {
      if (!Ready(sys)) break;
      BattlerData *data = Data(sys, r.battler);
      u8 record[SUBSCREEN_MENU_DATA] = {};  // the screen copies its whole menu record
      // Bytes 0 to 3 are single values, 4 and 5 hold the HP, 6 and 7 the maximum HP, and 8 the
      // partner flag. The order must match what the screen reads for the command menus.
      record[0] = r.battlerType, record[1] = r.battler, record[2] = r.partySlot, record[3] = r.conditionKind;
      std::memcpy(record + 4, &r.hp, 2);
      std::memcpy(record + 6, &r.maxHP, 2);
      record[8] = (u8)BattleSystem_IsSlot2WaitingForPartner(sys, r.battler, r.disabledBattlers);
      // Read before the flag is set below, or even the first showing would count as a repeat and
      // lose its slide.
      const bool before = data->menuShownBefore;
      Show(sys, CommandMenu(sys, r, before), record);
      if (before) BattleSystem_SetCommandSelectionFlags(sys, 1);
      data->menuShownBefore = 1;
      BattleSubscreen_SetExpPercents(Screen(sys), r.expPercent);
      BattleSubscreen_SetBallStatus(Screen(sys), r.ownBallStatus, r.opponentBallStatus);
      BattleSubscreen_ShowBallSprites(Screen(sys));
      r.state = 5;
      break;
    }
    case 5: {
      // START switches every health box's HP display and does not count as an answer; the menu is
      // still polled in the same call.
      if (gSystem.pressedKeys & PAD_BUTTON_START)
        for (s32 b = 0; b < BattleSystem_GetMaxBattlers(sys); b++)
          Healthbox_ToggleHPDisplayMode(BattlerData_GetHealthBox(Data(sys, (u32)b)));
      RodeReved4_BattleMenu(0, 0);
      const s32 answer = BattleSystem_MenuInput(Screen(sys));
      if (answer == kNoAnswer) break;
      r.answer = answer;
      r.step = 10;
      Sound_PlayEffect(SUBSCREEN_ANSWER_SOUND);
      r.state = 6;
      break;
    }
    case 6:
      // Fight (1) need not wait, since it draws nothing here; the move task waits for the screen
      // itself before drawing its menu.
      if (r.answer != 1 && !Ready(sys)) break;
      switch (r.answer) {
        case 2:
        case 3:
          Show(sys, BATTLE_MENU_NONE, nullptr);
          Quiet(sys, r.healthBox, r.battler);
          break;
        case 4:
          // Asked before Show replaces the menu. The reply then becomes 255 instead of 4.
          if (BattleSubscreen_IsWaitingForPartner(Screen(sys)) == 1) r.answer = kBack;
          Show(sys, BATTLE_MENU_NONE, nullptr);
          break;
        case 1: break;
        default:
          // A menu row answering what no command is; taken as Fight.
          std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: the command menu answered %d\n", r.battler,
                       r.answer);
          ErrorHandling_AssertFail();
          r.answer = 1;
          break;
      }
      BattleSubscreen_HideBallSprites(Screen(sys));
      r.state = 8;
      [[fallthrough]];
    case 8:
      // State 8 is already stored, so a wait here resumes at this check and does not repeat the
      // screen changes. Both the reply and the end of the task come after it.
      if (!useless_0226BCD0(Screen(sys))) break;
      BattleController_EmitSelectedCommand(sys, r.battler, (u32)r.answer);
      Finish(task, &r);
      break;
    default: break;
  }
}

void Task_PlayerShowMoveSelectMenu(SysTask *task, void *param) {
  MoveSelectRequest &r = *(MoveSelectRequest *)param;
  BattleSystem *sys = r.battleSystem;
  if (!Screen(sys)) return;
  switch (r.state) {
    case 0: {
      if (!Ready(sys)) break;
      Print(sys, 921, 2, (s32)(r.battler | r.partySlot << 8), 0);
      BattleSubscreen_HideBallSprites(Screen(sys));
      u8 record[SUBSCREEN_MENU_DATA] = {};
      // Four 16-bit moves fill bytes 0 to 7, the PP bytes 8 to 11, the maximum PP bytes 12 to 15,
      // and the battler type follows at 16.
      std::memcpy(record, r.moves, 8);
      std::memcpy(record + 8, r.pp, 4);
      std::memcpy(record + 12, r.maxPP, 4);
      record[16] = r.battlerType;
      Show(sys, BATTLE_MENU_MOVES, record);
      r.state = 1;
      break;
    }
    case 1: {
      RodeReved4_BattleMenu(1, 0);
      const s32 answer = BattleSystem_MenuInput(Screen(sys));
      if (answer == kNoAnswer) break;
      // The button is not sent as it stands: this call sees the moves, PP and invalid mask, and
      // its result is the reply.
      r.answer = RodeReved4_BattleMove(sys, r.battler, answer, r.moves, r.pp, r.invalidMoves);
      Sound_PlayEffect(SUBSCREEN_ANSWER_SOUND);
      r.state = 2;
      break;
    }
    case 2:
      // In a double battle a target may still have to be chosen, so the box stays active and the
      // target task quiets it. Backing out leaves it active too.
      if ((u32)r.answer != kBack && !(BattleSystem_GetBattleType(sys) & kDouble))
        Quiet(sys, r.healthBox, r.battler);
      // Sent in a state of its own, so waiting in state 4 cannot send the move twice.
      BattleController_EmitSelectedMove(sys, r.battler, (u32)r.answer);
      r.state = 3;
      break;
    case 3:
      r.state = 4;
      [[fallthrough]];
    case 4:
      if (!useless_0226BCD0(Screen(sys))) break;
      // Set after every move menu, but the command task looks at it only in a tutorial battle.
      BattleSystem_SetCatchingTutorialLowHP(sys, 1);
      Finish(task, &r);
      break;
    default: break;
  }
}

void Task_PlayerShowTargetSelectMenu(SysTask *task, void *param) {
  TargetSelectRequest &r = *(TargetSelectRequest *)param;
  BattleSystem *sys = r.battleSystem;
  if (!Screen(sys)) return;
  switch (r.state) {
    case 0: {
      if (!Ready(sys)) break;
      u8 record[SUBSCREEN_MENU_DATA] = {};
      // The entries must fit in 32 bytes, because the next two writes use bytes 32 and 33.
      std::memcpy(record, r.entries, sizeof r.entries);
      record[32] = r.battlerType;
      record[33] = GetTargetSelectLayout(r.range, r.battlerType);
      Show(sys, BATTLE_MENU_TARGETS, record);
      r.state = 1;
      break;
    }
    case 1: {
      const s32 answer = BattleSystem_MenuInput(Screen(sys));
      if (answer == kNoAnswer) break;
      r.answer = answer;
      Sound_PlayEffect(SUBSCREEN_ANSWER_SOUND);
      r.state = 2;
      break;
    }
    case 2:
      if ((u32)r.answer != kBack) Quiet(sys, r.healthBox, r.battler);
      r.state = 3;
      break;
    case 3:
      r.state = 4;
      [[fallthrough]];
    case 4: {
      // The target is worked out, sent and reported done in one call once this check passes.
      if (!useless_0226BCD0(Screen(sys))) break;
      u32 answer = (u32)r.answer;
      if (answer != kBack) {
        // Types no battler has stay "none".
        u8 byType[6];
        std::memset(byType, 0xFF, sizeof byType);
        BattleSystem_SetBattlersByType(sys, byType);
        // The double bit is worth 2, so it doubles as the offset. In a double battle button 3
        // gives index 2 + 3 - 1 = 4; in a single battle button 1 gives 0. Button 0 could wrap
        // below zero, so the range tests come before the table is read.
        const u32 i = (BattleSystem_GetBattleType(sys) & kDouble) + answer - 1;
        // The lower screen answers only a button over a battler; any
        // other would name a battler none is.
        if (answer < 1 || answer > 4 || i >= 6 || byType[i] >= 4) {
          std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: target button %u is over no battler\n",
                       r.battler, answer);
          answer = kBack;
        } else {
          // Replies count battlers from 1, so battler 1 is sent as 2.
          answer = byType[i] + 1u;
        }
      }
      BattleController_EmitSelectedTarget(sys, r.battler, answer);
      Finish(task, &r);
      break;
    }
    default: break;
  }
}

void Task_PlayerShowYesNoMenu(SysTask *task, void *param) {
  YesNoMenuRequest &r = *(YesNoMenuRequest *)param;
  BattleSystem *sys = r.battleSystem;
  if (!Screen(sys)) return;
  // Indexed by menuType. Types 0 and 5 share a menu; 5 differs in its prompt, which takes tag 130
  // and param2.
  static constexpr s8 kMenus[6] = {BATTLE_MENU_YES_NO,   BATTLE_MENU_FORGET_MOVE, BATTLE_MENU_GIVE_UP_MOVE,
                                   BATTLE_MENU_USE_NEXT, BATTLE_MENU_SWITCH,      BATTLE_MENU_YES_NO};
  switch (r.state) {
    case 0:
      if (!Ready(sys)) break;
      if (r.promptMessage)
        r.printer = Print(sys, r.promptMessage, r.menuType == 5 ? 130 : 0, r.menuType == 5 ? r.param2 : 0,
                                BattleSystem_GetTextSpeed(sys));
      r.state = 1;
      break;
    case 1: {
      // Without a prompt no printer was started, so the stored number must not be asked about.
      if (r.promptMessage && Text_IsPrinterActive(r.printer)) break;
      BattleSubscreen_HideBallSprites(Screen(sys));
      u32 kind = r.menuType;
      // Keeps the index inside the six menus; a larger type falls back to the plain yes/no menu.
      if (kind > 5) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: yes/no menu type %u is none\n", r.battler, kind);
        ErrorHandling_AssertFail();
        kind = 0;
      }
      u8 record[SUBSCREEN_MENU_DATA] = {};
      std::memcpy(record, &r.param, sizeof r.param);
      Show(sys, kMenus[kind], record);
      r.state = 2;
      break;
    }
    case 2: {
      RodeReved4_BattleMenu(2, r.menuType);
      const s32 answer = BattleSystem_MenuInput(Screen(sys));
      if (answer == kNoAnswer) break;
      r.answer = answer;
      RodeReved4_BattleMenu(-1, answer);
      Sound_PlayEffect(SUBSCREEN_ANSWER_SOUND);
      r.state = 3;
      break;
    }
    case 3:
      if (!Ready(sys)) break;
      // Done for either answer, unlike the move and target tasks, which skip it on a back answer.
      Quiet(sys, r.healthBox, r.battler);
      BattleSubscreen_HideBallSprites(Screen(sys));
      Show(sys, BATTLE_MENU_NONE, nullptr);
      r.state = 4;
      break;
    case 4:
      if (!useless_0226BCD0(Screen(sys))) break;
      BattleController_EmitSelectedCommand(sys, r.battler, (u32)r.answer);
      Finish(task, &r);
      break;
    default: break;
  }
}

// A battle ended while a menu waited (a link's forced end) leaves no task
// to run on the battle's freed memory: each is ended with its context.
void BattleDisplay_EndPlayerMenus(BattleSystem *sys) {
  SysTaskManager *man = gSystem.mainTaskMgr;
  if (!man) return;
  for (SysTask *task = man->sentinel.next, *next; task && task != &man->sentinel; task = next) {
    // The link is read first because the body may end this task.
    next = task->next;
    const SysTaskFunc f = task->callback;
    // The callback is the only sign of what param points to, so it is checked before param is
    // read. A new player menu task must be added to this list.
    if (f != Task_PlayerSetCommandSelection && f != Task_PlayerShowMoveSelectMenu &&
        f != Task_PlayerShowTargetSelectMenu && f != Task_PlayerShowYesNoMenu && f != Task_PlayerShowBagMenu &&
        f != Task_PlayerShowPartyMenu)
      continue;
    // Every request record starts with its battle.
    if (*(BattleSystem **)task->param != sys) continue;
    if (f == Task_PlayerShowBagMenu) {
      // The screens and the nested record hang off the request, so they go before the request
      // itself is freed.
      BagMenuRequest_EndScreens((BagMenuRequest *)task->param);
      BagMenuRequest_FreeRecord((BagMenuRequest *)task->param);
    }
    if (f == Task_PlayerShowPartyMenu) PartyMenuRequest_EndScreen((PartyMenuRequest *)task->param);
    Heap_Free(task->param);
    SysTask_Done(task);
  }
}

}  // namespace QZ_NS
