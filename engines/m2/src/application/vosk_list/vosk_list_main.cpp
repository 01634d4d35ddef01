// The party list's frame loop: each mode's opening, the state machine, the
// keys and touches of the selection states, the prompt and cursor, the
// dimming under a menu, messages and questions, the hit-point animation,
// the leaving sequence and the time-up of battle selections.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gx/gx_g2.h"

#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/regulation.h"
#include "m2/snd.h"
#include "m2/status_rcv.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace QZ_NS {

namespace {
// The places 6 and 7 continue the plate numbers 0 to 5, so one cursor value can stand on a plate
// or on a button. The effect, animation and message numbers index data held elsewhere and must
// match it.
enum : u32 {
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  SE_EXIT = 1366,
  SE_BUZZER = 1367,
  SE_HEAL = 1391,
  SE_SHORTCUT = 1606,
  LAYER_MSG = 0,
  GLOW_FLASH = 12,
  FLASH_FRAMES = 16,
  SYNC_LEAVE = 2,
  PARAM_FEWEST = 2,
  ANIM_BACK = 9,
  ANIM_EXIT = 8,
  // First of a pair of sequences: adding the registered flag gives 6 when it is off and 7 when it
  // is on.
  ANIM_SHORTCUT = 6,
  PLACE_CONFIRM = 6,
  PLACE_BACK = 7,
};
// Where Up lands from the buttons, indexed by party size minus one: the lowest filled plate of the
// right column, as plates run left to right in pairs. Four creatures give plate 3; five still give
// plate 3, because plate 4 is on the left. A lone creature gives plate 0.
const u8 kUpFromButtons[6] = {0, 1, 1, 3, 3, 5};
// The same for the left of two buttons, which leads to the left column: three or four creatures
// both give plate 2.
const u8 kUpFromButtonsTwo[6] = {0, 0, 2, 2, 4, 4};
} // namespace

static VoskListParam *P(VoskListWork *w) { return w->param; }
static BOOL Battle(const VoskListWork *w) { return VoskList_IsBattle(w); }
// Must agree with VoskList_InitMode, which creates the second button for ENTRY and TRIAL but not
// for BATTLE. Step, the keys and the touch areas all rely on this answer.
static BOOL TwoButtons(const VoskListWork *w) { return Battle(w) && w->param->mode != VOSK_LIST_MODE_BATTLE; }
static BOOL HasBack(const VoskListWork *w) { return !Battle(w) && w->param->mode != VOSK_LIST_MODE_SPIN_TRADE; }
static BOOL IsPlate(s32 place) { return place >= 0 && place < (s32)VOSK_LIST_PARTY_MAX; }
static void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}
static void Anim(ClActor *a, u16 seq) {
  if (a) ClActor_SetSequence(a, seq);
}
static VoskListButton *Button(VoskListWork *w, s32 place) {
  if (place == PLACE_CONFIRM) return w->buttons[0];
  if (place == PLACE_BACK) return w->buttons[1];
  return nullptr;
}
// A list without a party counts as empty, so callers need no check of their own before asking for
// the size.
static u32 PartyCount(VoskListWork *w) { return P(w)->party ? VoskParty_GetVskCount(P(w)->party) : 0; }

// ---------------------------------------------------------------- prompt and cursor

void VoskList_ShowCursor(VoskListWork *w, u32 place) {
  // A place past the plates leaves the cursor as it was; hiding it for a button is left to
  // Activate. The first plate has its own sequence, 0, and the others share 1.
  ClActor *a = w->cursorActor;
  if (!a || place >= VOSK_LIST_PARTY_MAX) return;
  s16 x, y;
  VoskListPlate_GetCursorPos(w->plates[place], &x, &y);
  ClActor_SetPos(a, x, y);
  ClActor_SetVisible(a, TRUE);
  ClActor_SetBgPriority(a, 3);
  ClActor_SetSequence(a, place == 0 ? 0 : 1);
}

void VoskList_ShowSecondCursor(VoskListWork *w, u32 place) {
  ClActor *a = w->secondCursorActor;
  if (!a || place >= VOSK_LIST_PARTY_MAX) return;
  s16 x, y;
  VoskListPlate_GetCursorPos(w->plates[place], &x, &y);
  ClActor_SetPos(a, x, y);
  ClActor_SetVisible(a, TRUE);
  ClActor_SetBgPriority(a, 2);
  // Sequences 2 and 3 are this cursor's pair, split between first plate and the rest just as 0 and
  // 1 are for the main one.
  ClActor_SetSequence(a, place == 0 ? 2 : 3);
}

// Gives a place its selected look without touching w->cursor, which the caller has to update. On a
// button the hand-style cursor is hidden, since the button shows its own active state.
static void Activate(VoskListWork *w, s32 place) {
  if (IsPlate(place)) {
    VoskList_ShowCursor(w, (u32)place);
    VoskListPlate_SetSelected(w, w->plates[place], TRUE);
  } else {
    VoskListMenu_SetButtonActive(w, Button(w, place), TRUE);
    Show(w->cursorActor, FALSE);
  }
}

static void Deactivate(VoskListWork *w, s32 place) {
  if (IsPlate(place)) VoskListPlate_SetSelected(w, w->plates[place], FALSE);
  else VoskListMenu_SetButtonActive(w, Button(w, place), FALSE);
}

// Restarts a selection state from param->position: subSeq 0 makes UpdateSelect clear the old pick,
// and the menu choice is forgotten. It reads usingTouch, seq and showFieldButtons, so those have
// to be right before the call.
void VoskList_RefreshCursor(VoskListWork *w) {
  w->cursor = (s32)P(w)->position;
  w->subSeq = 0;
  w->pickedItem = VOSK_LIST_MENU_NONE;
  if (Battle(w))
    for (VoskListButton *b : w->buttons) VoskListMenu_SetButtonActive(w, b, FALSE);
  if (w->usingTouch) {
    Show(w->cursorActor, FALSE);
    // Under touch the plate is not highlighted in the plain selection state 2; in states 3, 22 and
    // 23 it stays lit although the cursor is hidden.
    if (IsPlate(w->cursor))
      VoskListPlate_SetSelected(w, w->plates[w->cursor], w->seq == 3 || w->seq == 22 || w->seq == 23);
  } else {
    Activate(w, w->cursor);
  }
  Show(w->exitActor, w->showFieldButtons == 1);
  Show(w->shortcutActor, w->showFieldButtons == 1);
  Anim(w->shortcutActor, (u16)(ANIM_SHORTCUT + (P(w)->shortcutRegistered ? 1 : 0)));
  Show(w->backActor, HasBack(w));
}

static void Prompt(VoskListWork *w, u32 id) {
  VoskListMessage_Open(w, w->message, 0);
  VoskListMessage_Print(w, w->message, id);
}

// Sets the mode's prompt and flags and then refreshes the cursor. The refresh comes last because
// it shows or hides the exit and shortcut icons by the showFieldButtons value chosen in the
// switch.
void VoskList_ShowModeMessage(VoskListWork *w) {
  QJL_BGSysLoadScr(LAYER_MSG);
  switch (P(w)->mode) {
  case VOSK_LIST_MODE_FIELD: Prompt(w, 9), w->showFieldButtons = 1; break;
  case VOSK_LIST_MODE_BATTLE:
    VoskListBattle_ShowMessage(w);
    Show(w->backActor, FALSE);
    w->showFieldButtons = 0;
    break;
  case VOSK_LIST_MODE_ENTRY:
  case VOSK_LIST_MODE_TRIAL: w->showFieldButtons = 0; break;
  case VOSK_LIST_MODE_CHOOSE:
  case VOSK_LIST_MODE_MUSICAL: Prompt(w, 9), w->showFieldButtons = 0; break;
  case VOSK_LIST_MODE_USE_ITEM:
  // Clearing eggsSelectable makes Refused turn eggs away with the buzzer in this mode, as it does
  // for teaching and giving.
  case VOSK_LIST_MODE_EVOLVE: Prompt(w, 13), w->showFieldButtons = 0, w->eggsSelectable = 0; break;
  case VOSK_LIST_MODE_TEACH: Prompt(w, 14), w->showFieldButtons = 0, w->eggsSelectable = 0; break;
  case VOSK_LIST_MODE_GIVE:
  case VOSK_LIST_MODE_MAIL_BOX: Prompt(w, 12), w->showFieldButtons = 0, w->eggsSelectable = 0; break;
  case VOSK_LIST_MODE_DAYCARE: Prompt(w, 16), w->showFieldButtons = 0; break;
  case VOSK_LIST_MODE_SPIN_TRADE:
  case VOSK_LIST_MODE_SCRIPT:
    Prompt(w, 175);
    Show(w->backActor, FALSE);
    w->showFieldButtons = 0;
    break;
  default: break;
  }
  VoskList_RefreshCursor(w);
}

// ---------------------------------------------------------------- openings that act at once

// The creature `position` names, for the modes that open on one; a position
// past the party opens the list on its first creature.
static BOOL TakePosition(VoskListWork *w) {
  VoskListParam *p = P(w);
  const u32 n = PartyCount(w);
  // Position 7 in a party of 3 becomes 0, with a note on stderr. An empty party returns FALSE
  // before target is set, so callers must leave target alone in that case.
  if (p->position >= n) {
    std::fprintf(stderr, "qzport: the party list was opened on creature %u of %u; it starts on the first\n",
                 (unsigned)p->position, (unsigned)n);
    if (n == 0) return FALSE;
    p->position = 0;
  }
  w->cursor = (s32)p->position;
  w->target = VoskParty_GetVsk(p->party, p->position);
  return TRUE;
}

// Call this after VoskList_ShowMessage, which puts the list straight into state 7. Resetting seq
// to 0 lets the opening wipe run first, and state 1 then moves on to nextSeq, where the message is
// waited for.
static void MessageAtOpening(VoskListWork *w, u32 buttons) {
  w->nextSeq = 7;
  w->seq = 0;
  w->showFieldButtons = buttons;
  if (IsPlate(w->cursor)) VoskListPlate_SetSelected(w, w->plates[w->cursor], TRUE);
}

// Three ways to open: an item for the whole party acts at once on the target found, an item still
// in the bag asks for a creature, and an item no longer there gives message 191 and leaves.
static void InitUseItem(VoskListWork *w) {
  VoskListParam *p = P(w);
  if (VoskList_IsItemForParty(w, p->item)) {
    const s32 t = VoskList_FindItemTarget(w);
    // No target, or an effect without an outcome, ends in a message and the exit; nothing is taken
    // from the bag on this path.
    if (t < 0 || !VoskList_ItemEffectHasOutcome(VoskList_GetItemEffect(w, p->item))) {
      VoskList_ShowItemMessage(w, 0, VoskList_MessageDoneExit);
      w->nextSeq = 7, w->seq = 0;
      return;
    }
    w->cursor = t;
    w->target = VoskParty_GetVsk(p->party, (u32)t);
    VoskList_ShowItemResult(w, 0);
    StatusRcv_UseItem(w->target, p->item, 0, p->zoneId, (HeapID)w->heapId);
    VoskListPlate_Redraw(w, w->plates[t]);
    // The sound is held back until state 10, so it plays with the hit-point change and not under
    // the opening wipe.
    w->playHealSound = 1;
    // VoskList_ShowItemResult has already chosen the state to follow; it is saved here and resumed
    // after the wipe, so these two assignments cannot change places.
    w->nextSeq = w->seq;
    w->seq = 0;
    if (p->bag) BagSave_SubItem(p->bag, p->item, 1);
    return;
  }
  if (p->bag && BagSave_GetItemCountByID(p->bag, p->item) > 0) {
    VoskList_ShowModeMessage(w);
    w->nextSeq = 2;
    return;
  }
  p->result = VOSK_LIST_RESULT_ITEM_DONE;
  VoskList_SetWords(w);
  VoskListMessage_SetItemName(w, w->message, 0, p->item);
  VoskList_ShowMessage(w, 191, TRUE, VoskList_MessageDoneExit);
  w->nextSeq = 7, w->seq = 0;
}

static void InitLearn(VoskListWork *w) {
  VoskListParam *p = P(w);
  if (!TakePosition(w)) {
    VoskList_RefreshCursor(w), w->nextSeq = 2;
    return;
  }
  VoskList_SetWords(w);
  VoskListMessage_SetVskName(w, w->message, 0, w->target);
  // A slot from 0 to 3 names the move to be replaced: slot 2 reads parameter 56, the move now in
  // that slot, for the message. A higher value means no slot was chosen, so the player is asked
  // about forgetting one.
  if (p->moveSlot < 4) {
    VoskListMessage_SetMoveName(w, w->message, 1, VoskParty_GetParam(w->target, 54 + p->moveSlot, nullptr));
    VoskList_ShowMessage(w, 41, TRUE, VoskList_LearnInSlot);
  } else {
    VoskListMessage_SetMoveName(w, w->message, 1, p->move);
    VoskList_ShowMessage(w, 36, FALSE, VoskList_AskForgetMove);
  }
  MessageAtOpening(w, 0);
}

static void InitGiveReturned(VoskListWork *w) {
  VoskListParam *p = P(w);
  // With no creature or no item to give, the list falls back to an ordinary field list instead of
  // showing a message.
  if (!TakePosition(w) || p->item == 0) {
    p->mode = VOSK_LIST_MODE_FIELD;
    VoskList_ShowModeMessage(w);
    w->nextSeq = 2;
    return;
  }
  PartyVsk *t = w->target;
  const u32 held = VoskParty_GetParam(t, 6, nullptr);
  VoskList_SetWords(w);
  VoskListMessage_SetVskName(w, w->message, 0, t);
  // A free hand takes the item at once. If something is held already, nothing changes yet: the
  // question is put and VoskList_AskSwapItem carries on from the answer.
  if (held == 0) {
    VoskList_SetHeldItem(w, t, p->item);
    VoskListPlate_Redraw(w, w->plates[w->cursor]);
    VoskListMessage_SetItemName(w, w->message, 1, p->item);
    VoskList_UpdateForms(w, t);
    // A follow-up demo takes precedence over returning to the selection. Setting the mode to FIELD
    // below means that VoskList_MessageDoneSelect will open the field prompt, not this mode again.
    VoskListFunc next = VoskList_DemoFollowUp(w, t, TRUE, FALSE);
    VoskList_ShowMessage(w, 92, TRUE, next ? next : VoskList_MessageDoneSelect);
    p->mode = VOSK_LIST_MODE_FIELD;
  } else {
    VoskListMessage_SetItemTextName(w, w->message, 1, held);
    VoskList_ShowMessage(w, 59, FALSE, VoskList_AskSwapItem);
  }
  MessageAtOpening(w, 1);
}

static void InitGiveMail(VoskListWork *w) {
  VoskListParam *p = P(w);
  const BOOL leaves = p->mode == VOSK_LIST_MODE_MAIL_LEAVE;
  if (!TakePosition(w)) {
    VoskList_RefreshCursor(w), w->nextSeq = 2;
    return;
  }
  PartyVsk *t = w->target;
  // Read before VoskList_SetHeldItem overwrites it. It decides between message 65, which names the
  // old item and then the new one, and message 92, which names just the new one.
  const u32 held = VoskParty_GetParam(t, 6, nullptr);
  VoskList_SetWords(w);
  VoskListMessage_SetVskName(w, w->message, 0, t);
  u32 id = 92;
  if (held) {
    VoskListMessage_SetItemName(w, w->message, 1, held);
    VoskListMessage_SetItemName(w, w->message, 2, p->item);
    id = 65;
  } else {
    VoskListMessage_SetItemName(w, w->message, 1, p->item);
  }
  VoskList_SetHeldItem(w, t, p->item);
  VoskListPlate_Redraw(w, w->plates[w->cursor]);
  VoskList_UpdateForms(w, t);
  VoskListFunc next = VoskList_DemoFollowUp(w, t, FALSE, TRUE);
  if (!next) next = leaves ? VoskList_MessageDoneExit : VoskList_MessageDoneSelect;
  VoskList_ShowMessage(w, id, TRUE, next);
  // Leaving reports the item as done to the caller; staying turns the list into a field list, so
  // the message is followed by normal selection.
  if (leaves) p->result = VOSK_LIST_RESULT_ITEM_DONE;
  else p->mode = VOSK_LIST_MODE_FIELD;
  w->nextSeq = 7, w->seq = 0, w->showFieldButtons = 1;
}

// Prepares the first state but does not enter it: nextSeq holds it until the wipe of states 0 and
// 1 has finished.
void VoskList_InitMode(VoskListWork *w) {
  const u32 mode = P(w)->mode;
  switch (mode) {
  case VOSK_LIST_MODE_CHOOSE: w->showFieldButtons = 0; [[fallthrough]];
  case VOSK_LIST_MODE_FIELD:
  case VOSK_LIST_MODE_TEACH:
  case VOSK_LIST_MODE_GIVE:
  case VOSK_LIST_MODE_MAIL_BOX:
  case VOSK_LIST_MODE_EVOLVE:
  case VOSK_LIST_MODE_DAYCARE:
  case VOSK_LIST_MODE_SPIN_TRADE:
  case VOSK_LIST_MODE_MUSICAL:
  case VOSK_LIST_MODE_SCRIPT: VoskList_ShowModeMessage(w), w->nextSeq = 2; break;
  case VOSK_LIST_MODE_BATTLE:
    // Buttons are created before VoskList_ShowModeMessage because its refresh sets their active
    // state. Column 22 and row 21, at 8 dots a tile, are 176 and 168, the corner HandleTouch
    // tests.
    w->buttons[0] = VoskListMenu_CreateButton(w, w->menu, 0, 22, 21, FALSE);
    VoskList_ShowModeMessage(w);
    w->nextSeq = 2;
    break;
  case VOSK_LIST_MODE_ENTRY:
  case VOSK_LIST_MODE_TRIAL:
    // Column 12 is dot 96, so this button takes 96 to 176 in HandleTouch and the second one starts
    // at 176. Moving either here means changing those areas too.
    w->buttons[0] = VoskListMenu_CreateButton(w, w->menu, 0, 12, 21, FALSE);
    w->buttons[1] = VoskListMenu_CreateButton(w, w->menu, 1, 22, 21, TRUE);
    VoskList_ShowModeMessage(w);
    w->nextSeq = 2;
    break;
  case VOSK_LIST_MODE_USE_ITEM: InitUseItem(w); break;
  case VOSK_LIST_MODE_LEARN:
  case VOSK_LIST_MODE_LEARN_LEVEL: InitLearn(w); break;
  case VOSK_LIST_MODE_GIVE_RETURNED: InitGiveReturned(w); break;
  case VOSK_LIST_MODE_MAIL_LEAVE:
  case VOSK_LIST_MODE_MAIL_STAY: InitGiveMail(w); break;
  default: break;
  }
}

// ---------------------------------------------------------------- messages and questions

void VoskList_ShowMessage(VoskListWork *w, u32 id, BOOL waitKey, VoskListFunc followUp) {
  w->seq = 7;
  w->afterMessage = followUp;
  VoskListMessage_Open(w, w->message, 3);
  VoskListMessage_PrintStream(w, w->message, id, waitKey);
  Show(w->backActor, FALSE);
  Show(w->exitActor, FALSE);
  Show(w->shortcutActor, FALSE);
}

void VoskList_MessageDoneSelect(VoskListWork *w) {
  VoskListMessage_Close(w, w->message);
  w->seq = 2;
  VoskList_ShowModeMessage(w);
}

void VoskList_MessageDoneExit(VoskListWork *w) { w->seq = 19; }

void VoskList_OpenSubMenu(VoskListWork *w, VoskListAnswerFunc handler) {
  w->seq = 9;
  w->afterYesNo = handler;
  VoskListMenu_OpenYesNo(w, w->menu);
}

// Notes whether a key or a touch ended the message, so that the next refresh shows the cursor or
// keeps it hidden. The follow-up has to change seq, or it would be called again on the next frame.
static void WaitMessage(VoskListWork *w) {
  if (!VoskListMessage_IsDone(w, w->message)) return;
  if (GCTX_HIDGetPressedKeys() & KEY_A) w->usingTouch = 0;
  if (QJL_HIDIsTouchPressed()) w->usingTouch = 1;
  if (w->afterMessage) w->afterMessage(w);
}

static void UpdateSubMenu(VoskListWork *w) {
  VoskListMenu_Update(w, w->menu);
  const u32 picked = VoskListMenu_GetPicked(w, w->menu);
  if (picked == VOSK_LIST_MENU_NONE) return;
  VoskListAnswerFunc handler = w->afterYesNo;
  if (handler) handler(w, picked);
  // The close comes after the handler has returned, so a second question should be opened from a
  // later state, for example by a message's follow-up, and not by the handler itself.
  VoskListMenu_Close(w, w->menu);
}

// ---------------------------------------------------------------- menu screen

void VoskList_OpenMenuScreen(VoskListWork *w) {
  w->seq = 6;
  w->subSeq = 0;
  G2_SetBlendBrightness(PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 8);
  // The window takes the 24 by 24 dots of the back icon's corner out of the brightness effect,
  // while everything outside it is affected.
  G2_SetWnd0Position(224, 168, 248, 192);
  G2_SetWnd0InsidePlane(0x1F, FALSE);
  G2_SetWndOutsidePlane(0x1F, TRUE);
  w->menuDimmed = 1;
  for (ClActor *a : {w->exitActor, w->backActor, w->shortcutActor}) Show(a, FALSE);
  QJL_BGSysQueueScrLoad(LAYER_MSG);
  // Hands the current input style to the menu; VoskList_CloseMenu reads it back, so a switch
  // between keys and touch made in the menu carries over to the list.
  GCTX_HIDSetUsingTouch(w->usingTouch != 0);
}

void VoskList_CloseMenu(VoskListWork *w) {
  VoskListMenu_Close(w, w->menu);
  VoskListMessage_Close(w, w->message);
  Show(w->backActor, !Battle(w) && HasBack(w));
  // Items 4 and 5 keep the menu's blend and menuDimmed as they are; the others restore the list's
  // normal alpha blend.
  if (w->pickedItem != 4 && w->pickedItem != 5) {
    G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3 | PLANE_OBJ, 16, 10);
    w->menuDimmed = 0;
  }
  QJL_BGSysFillScr(LAYER_MSG, 0);
  w->usingTouch = GCTX_HIDIsUsingTouch() ? 1 : 0;
}

static void UpdateMenu(VoskListWork *w) {
  switch (w->subSeq) {
  case 0: VoskList_OpenMenuScreen(w), w->subSeq = 1; break;
  case 1: {
    VoskListMenu_Update(w, w->menu);
    const u32 picked = VoskListMenu_GetPicked(w, w->menu);
    // The choice is acted on in the next frame, when subSeq 2 reaches the default branch. Time
    // running out takes the same way even if nothing was picked.
    if (picked != VOSK_LIST_MENU_NONE) w->pickedItem = picked, w->subSeq = 2;
    if (P(w)->timeUp == 1) w->subSeq = 2;
    break;
  }
  default:
    VoskList_CloseMenu(w);
    VoskList_DoMenuItem(w);
    break;
  }
}

// ---------------------------------------------------------------- input

static BOOL Refused(VoskListWork *w, s32 place) {
  // State 22 also refuses the creature marked by the second cursor, so it cannot be chosen as its
  // own partner.
  return (VoskListPlate_IsEgg(w->plates[place]) && w->eggsSelectable == 0) || (w->seq == 22 && place == w->secondCursor);
}

static void PressA(VoskListWork *w) {
  if (w->cursor == PLACE_CONFIRM) w->pick = VOSK_LIST_PICK_CONFIRM;
  else if (w->cursor == PLACE_BACK) w->pick = VOSK_LIST_PICK_BACK;
  else if (Refused(w, w->cursor)) QJL_SndSEPlay(SE_BUZZER);
  else w->pick = VOSK_LIST_PICK_CREATURE;
}

static void ToggleShortcut(VoskListWork *w) {
  u8 &on = P(w)->shortcutRegistered;
  on = on ? 0 : 1;
  Anim(w->shortcutActor, (u16)(ANIM_SHORTCUT + on));
  QJL_SndSEPlay(SE_SHORTCUT);
}

// Finds the place reached by a step of 1 sideways or 2 up and down, wrapping at last, which is 5,
// 6 or 7 depending on the buttons. With last 5, Down from plate 4 gives 6 and wraps to 0, and Up
// from 0 gives 4.
static s32 Step(VoskListWork *w, s32 cursor, s32 step, s32 last) {
  const u32 n = PartyCount(w);
  if ((cursor == 6 || cursor == 7) && (step == -2 || step == 2)) {
    const u32 i = n == 0 ? 0 : (n > 6 ? 5 : n - 1);
    if (step == -2) return (cursor == 7 || !TwoButtons(w)) ? kUpFromButtons[i] : kUpFromButtonsTwo[i];
    // Down from the buttons wraps to the top row in the button's own column: plate 1 on the right,
    // if there is a second creature, and otherwise plate 0.
    if (cursor == 7 || !TwoButtons(w)) return n > 1 ? 1 : 0;
    return 0;
  }
  s32 c = cursor;
  for (u32 guard = 0; guard < 16; guard++) {
    s32 next = c + step;
    // With a single button, last is 6 and the columns do not divide evenly, so Down from plate 5
    // is sent to the button instead of wrapping from 7 to 0. Going below 0 lands on the button as
    // well.
    if (next > last) next = (last == 6 && step == 2 && c != 6) ? last : next - (last + 1);
    else if (next < 0) next = (last == 6 && step < 1) ? 6 : c + last + 1 + step;
    c = next;
    // Empty plates are stepped over in the same direction, while a button is accepted as it is.
    // With three creatures and last 5, Down from 2 skips plate 4 and stops on 0. The guard ends a
    // search that finds nothing.
    if (!IsPlate(c) || VoskListPlate_IsValid(w->plates[c])) return c;
  }
  return cursor;
}

static void ReadCursorKeys(VoskListWork *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  // After touch use, the first key just brings the cursor back where it was; Right does not also
  // move it. B and X alone skip this, as they act without a cursor.
  if (w->usingTouch && w->cursorActor && !ClActor_IsVisible(w->cursorActor) && (pressed & ~(KEY_B | KEY_X)) != 0 &&
      (pressed & (KEY_A | KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_Y | KEY_L | KEY_R | KEY_START | KEY_SELECT))) {
    Activate(w, w->cursor);
    QJL_SndSEPlay(SE_CURSOR);
    w->usingTouch = 0;
  } else {
    if (pressed) w->usingTouch = 0;
    s32 step = 0;
    if (typed & KEY_UP) step = -2;
    else if (typed & KEY_DOWN) step = 2;
    else if (typed & KEY_LEFT) step = -1;
    else if (typed & KEY_RIGHT) step = 1;
    // Movement uses the typed keys and A the newly pressed ones; a direction in the same frame
    // wins over A.
    if (step == 0) {
      if (pressed & KEY_A) PressA(w);
    } else {
      const s32 last = !Battle(w) ? 5 : TwoButtons(w) ? 7 : 6;
      const s32 next = Step(w, w->cursor, step, last);
      if (next != w->cursor) {
        Activate(w, next);
        Deactivate(w, w->cursor);
        w->cursor = next;
        w->glowTimer = GLOW_FLASH;
      }
      QJL_SndSEPlay(SE_CURSOR);
    }
  }
  // Checked after A, so B or X in the same frame replaces the pick A has made. In BATTLE mode B
  // does nothing.
  if (pressed & KEY_B) {
    if ((!Battle(w) || TwoButtons(w)) && (HasBack(w) || TwoButtons(w))) {
      w->pick = VOSK_LIST_PICK_BACK;
      w->leavingActor = w->backActor;
      Anim(w->backActor, ANIM_BACK);
      w->usingTouch = 0;
    }
  } else if (pressed & KEY_X) {
    if (w->showFieldButtons == 1) {
      w->pick = VOSK_LIST_PICK_EXIT;
      w->leavingActor = w->exitActor;
      Anim(w->exitActor, ANIM_EXIT);
      w->usingTouch = 0;
    }
  } else if (pressed & KEY_Y) {
    if (w->showFieldButtons == 1) ToggleShortcut(w), w->usingTouch = 0;
  }
}

static void HandleTouch(VoskListWork *w) {
  u8 rects[VOSK_LIST_PARTY_MAX + 1][4];
  s32 places[VOSK_LIST_PARTY_MAX];
  u32 n = 0;
  for (u32 i = 0; i < VOSK_LIST_PARTY_MAX; i++)
    if (VoskListPlate_IsValid(w->plates[i])) VoskListPlate_GetTouchRect(w->plates[i], rects[n]), places[n++] = (s32)i;
  rects[n][0] = 0xFF;
  const int hit = QJL_HIDGetTouchPressedRect(&rects[0][0]);
  if (hit >= 0 && hit < (int)n) {
    const s32 place = places[hit];
    w->usingTouch = 1;
    if (Refused(w, place)) {
      QJL_SndSEPlay(SE_BUZZER);
      return;
    }
    w->pick = VOSK_LIST_PICK_CREATURE;
    // The old place is cleared before the new one is lit; the other way round, touching the plate
    // already under the cursor would leave it unlit.
    Deactivate(w, w->cursor);
    w->cursor = place;
    VoskListPlate_SetSelected(w, w->plates[place], TRUE);
    w->glowTimer = GLOW_FLASH;
    return;
  }
  // Two areas at most are added, which leaves room for the end mark. Each row is top, bottom,
  // left, right.
  u8 buttons[4][4];
  s32 picks[3];
  u32 m = 0;
  auto add = [&](u8 top, u8 bottom, u8 left, u8 right, s32 pick) {
    buttons[m][0] = top, buttons[m][1] = bottom, buttons[m][2] = left, buttons[m][3] = right;
    picks[m++] = pick;
  };
  if (TwoButtons(w)) add(168, 191, 96, 176, 0), add(168, 191, 176, 255, 1);
  else if (Battle(w)) add(168, 191, 176, 255, 0);
  else {
    if (HasBack(w)) add(168, 191, 224, 248, 1);
    if (w->showFieldButtons == 1) add(168, 191, 208, 232, 2);
  }
  buttons[m][0] = 0xFF;
  const int b = m ? QJL_HIDGetTouchPressedRect(&buttons[0][0]) : -1;
  if (b >= 0 && b < (int)m) {
    w->pick = (u8)picks[b];
    w->usingTouch = 1;
    if (picks[b] == 1 && !Battle(w)) Anim(w->backActor, ANIM_BACK);
    return;
  }
  if (w->showFieldButtons == 1) {
    const u8 shortcut[2][4] = {{168, 191, 184, 208}, {0xFF, 0, 0, 0}};
    if (QJL_HIDGetTouchPressedRect(&shortcut[0][0]) == 0) ToggleShortcut(w), w->usingTouch = 1;
  }
}

static void FinishSelect(VoskListWork *w) {
  VoskListMessage_Close(w, w->message);
  VoskListParam *p = P(w);
  if (Battle(w)) {
    QJL_BGSysFillScrArea(LAYER_MSG, 0, 0, 21, 32, 3, 0);
    // Rebuilt from the plates on each pick in battle lists. Entries hold creature numbers from 1,
    // with 0 for a free slot: plate 3 entered first makes entryOrder[0] equal to 4.
    std::memset(p->entryOrder, 0, sizeof p->entryOrder);
    for (u32 i = 0; i < VOSK_LIST_PARTY_MAX; i++) {
      const u32 e = VoskListPlate_GetEntry(w->plates[i]);
      if (e < VOSK_LIST_PARTY_MAX) p->entryOrder[e] = (u8)(i + 1);
    }
  }
  auto unselect = [&] {
    if (IsPlate(w->cursor)) VoskListPlate_SetSelected(w, w->plates[w->cursor], FALSE), Show(w->cursorActor, FALSE);
  };
  switch (w->pick) {
  case VOSK_LIST_PICK_CONFIRM:
    if (Battle(w)) VoskList_ConfirmEntries(w);
    else w->seq = 19, p->position = VOSK_LIST_POS_CONFIRM, p->result = 0, QJL_SndSEPlay(SE_DECIDE);
    break;
  case VOSK_LIST_PICK_BACK:
    unselect();
    if (Battle(w)) {
      VoskListMenu_SetButtonActive(w, w->buttons[0], FALSE);
      VoskListMenu_SetButtonPressed(w, w->buttons[1], TRUE);
      // Battle lists go through the button flash of state 12 before leaving; other lists go to
      // state 19, which waits for the icon's animation.
      w->seq = 12;
      w->cursor = PLACE_BACK;
    } else {
      w->seq = 19;
      w->leavingActor = w->backActor;
      Anim(w->backActor, ANIM_BACK);
    }
    p->position = VOSK_LIST_POS_BACK;
    p->result = 0;
    QJL_SndSEPlay(SE_BACK);
    break;
  case VOSK_LIST_PICK_EXIT:
    unselect();
    w->seq = 19;
    p->position = VOSK_LIST_POS_EXIT;
    p->result = 0;
    QJL_SndSEPlay(SE_EXIT);
    w->leavingActor = w->exitActor;
    Anim(w->exitActor, ANIM_EXIT);
    break;
  default:
    Show(w->cursorActor, FALSE);
    // Target is set before VoskList_SelectVoskel runs, and is null when the cursor is not on a
    // plate or there is no party.
    w->target = IsPlate(w->cursor) && p->party ? VoskParty_GetVsk(p->party, (u32)w->cursor) : nullptr;
    p->position = (u32)w->cursor;
    QJL_SndSEPlay(SE_DECIDE);
    VoskList_SelectVoskel(w);
    break;
  }
}

// Shared by the five selection states: input is the same, and seq picks the function that
// finishes. A pick is finished in the frame it was made, and subSeq stays 2 until a refresh or the
// finishing code resets it.
static void UpdateSelect(VoskListWork *w) {
  switch (w->subSeq) {
  case 0: w->subSeq = 1, w->pick = VOSK_LIST_PICK_NONE; [[fallthrough]];
  case 1:
    ReadCursorKeys(w);
    if (w->pick == VOSK_LIST_PICK_NONE) HandleTouch(w);
    if (w->pick != VOSK_LIST_PICK_NONE) w->subSeq = 2;
    // Time running out overrides whatever was picked in this frame and ends the selection as a
    // back.
    if (P(w)->timeUp == 1) w->subSeq = 2, w->pick = VOSK_LIST_PICK_BACK;
    if (w->subSeq != 2) break;
    [[fallthrough]];
  default:
    switch (w->seq) {
    case 2: FinishSelect(w); break;
    case 3: VoskList_FinishSwapTarget(w); break;
    case 4: VoskList_FinishShareSelect(w); break;
    case 22: VoskList_FinishItemMoveSelect(w); break;
    case 23: VoskList_FinishFusionSelect(w); break;
    default: break;
    }
    break;
  }
}

// ---------------------------------------------------------------- leaving

static void FlashBeforeLeaving(VoskListWork *w) {
  // Counting from 0, the seventeenth call brings the counter to 17 and releases the button; the
  // call after that goes on to leave.
  if (w->flashFrames <= FLASH_FRAMES) {
    if (++w->flashFrames > FLASH_FRAMES) VoskListMenu_SetButtonPressed(w, w->buttons[0], FALSE);
    return;
  }
  if (!w->wasLinkMode) {
    w->seq = 19;
    return;
  }
  // A send that is not accepted is tried again on the next frame, since the state stays 12. Once
  // it succeeds, states 17 and 18 wait for the other side.
  if (!NetSync_Send(P(w), 0, 0)) return;
  w->seq = 17;
  // The pointers are cleared along with the buttons because VoskList_Main goes on updating both
  // slots while the list waits.
  for (VoskListButton *&b : w->buttons) VoskListMenu_FreeButton(w, b), b = nullptr;
  Prompt(w, 188);
  VoskListMessage_ShowWaitIcon(w, w->message);
}

void VoskList_TimeUp(VoskListWork *w) {
  if (w->timeUpHandled) return;
  const u8 seq = w->seq;
  // During the opening wipe the call returns without setting timeUpHandled, so a later call can
  // still take effect. In states 19 and 21 the list is already on its way out.
  if (seq == 0 || seq == 1 || seq == 19 || seq == 21) return;
  if (seq == 6) VoskList_CloseMenu(w);
  VoskListParam *p = P(w);
  w->timeUpHandled = 1;
  w->seq = 20;
  p->position = VOSK_LIST_POS_CONFIRM;
  p->result = 0;
  // An order the player has confirmed is kept; below this line the team is chosen for them.
  if (w->entriesConfirmed) return;
  std::memset(p->entryOrder, 0, sizeof p->entryOrder);
  if (p->regulation && VoskRegulation_PickTeam((Regulation *)p->regulation, p->party, p->entryOrder)) return;
  // Cleared again so that nothing from the failed pick remains. A regulation minimum of 3 then
  // gives 1, 2, 3, 0, 0, 0; without a regulation the order stays empty.
  std::memset(p->entryOrder, 0, sizeof p->entryOrder);
  u32 fewest = p->regulation ? Regulation_GetParam((Regulation *)p->regulation, PARAM_FEWEST) : 0;
  if (fewest > VOSK_LIST_PARTY_MAX) fewest = VOSK_LIST_PARTY_MAX;
  for (u32 i = 0; i < fewest; i++) p->entryOrder[i] = (u8)(i + 1);
}

// ---------------------------------------------------------------- the frame

BOOL VoskList_Main(VoskListWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  BOOL done = FALSE;
  switch (w->seq) {
  case 0: QJL_WipeSet(2, 1, 1, 0, 6, 1, heap), w->seq = 1; break;
  case 1:
    if (QJL_WipeIsFinished()) w->seq = w->nextSeq;
    break;
  case 2:
  case 3:
  case 4:
  case 22:
  case 23: UpdateSelect(w); break;
  case 5: VoskList_UpdateSwap(w); break;
  case 6: UpdateMenu(w); break;
  case 7: WaitMessage(w); break;
  case 9: UpdateSubMenu(w); break;
  case 10:
    VoskListPlate_StartHpChange(w, IsPlate(w->cursor) ? w->plates[w->cursor] : nullptr);
    // The flag is cleared as the sound starts, so a later hit-point change is silent unless it is
    // set again.
    if (w->playHealSound) w->playHealSound = 0, QJL_SndSEPlay(SE_HEAL);
    w->seq = 11;
    [[fallthrough]];
  case 11:
    if (VoskListPlate_UpdateHpChange(w, IsPlate(w->cursor) ? w->plates[w->cursor] : nullptr)) {
      if (w->afterHpChange) w->afterHpChange(w);
      else w->seq = 21;
    }
    break;
  case 12: FlashBeforeLeaving(w); break;
  case 13: VoskList_UpdateLevelUp(w); break;
  case 14: VoskListDemo_Start(w); break;
  case 15: VoskListDemo_Update(w); break;
  case 16: VoskListDemo_End(w); break;
  case 17: NetSync_StartTiming(SYNC_LEAVE), w->seq = 18; break;
  case 18:
    if (NetSync_IsTimingDone(P(w), SYNC_LEAVE)) w->seq = 19;
    break;
  case 19:
    // Holds the closing wipe until the pressed icon has finished its animation; with no icon set,
    // the wipe starts in this same frame.
    if (w->leavingActor && ClActor_IsAnimActive(w->leavingActor)) break;
    w->seq = 20;
    [[fallthrough]];
  case 20: QJL_WipeSet(0, 0, 0, 0, 6, 1, heap), w->seq = 21; break;
  case 21: done = QJL_WipeIsFinished(); break;
  default: break;
  }
  if (done) return TRUE;
  for (VoskListPlate *plate : w->plates) VoskListPlate_Update(w, plate);
  VoskListMessage_Update(w, w->message);
  VoskList_UpdateGlow(w);
  if (Battle(w)) {
    VoskListBattle_Update(w);
    for (VoskListButton *b : w->buttons) VoskListMenu_UpdateButton(w, b);
  }
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  ClActSys_Draw();
  return FALSE;
}

} // namespace QZ_NS
