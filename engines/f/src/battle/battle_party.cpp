// The battle's party screen: one task over ten screens that picks a
// creature to send in, the target of a bag item, or the move to forget
// for a new one. The caller fills the context and polls `isFinished`;
// the screen never frees the context.
#include "f/battle_party.h"

#include <cstring>
#include <iterator>

#include "base/machine_mem.h"
#include "f/battle_sub_menu_cursor.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/sound_effects.h"
#include "f/species_data.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "f/voskel_traits.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each screen's touch rectangles in its buttons'
// order, a top of 0xFF closing the list, and the slot order the
// previous/next walk follows when two trainers share the list.
QZ_MACHDATA static TouchScreenHitTable sPartyVoskelScreenTouchRects[8];
// The declared sizes count the closing entry too: this screen has seven buttons, six creatures and
// cancel, in eight rectangles.
QZ_ASSET(QZ_GAME_CODE, "battle_party_sPartyVoskelScreenTouchRects", sPartyVoskelScreenTouchRects, "u8")
QZ_MACHDATA static TouchScreenHitTable sSelectVoskelScreenTouchRects[5];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sSelectVoskelScreenTouchRects", sSelectVoskelScreenTouchRects, "u8")
QZ_MACHDATA static TouchScreenHitTable sVoskelSummaryScreenTouchRects[5];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelSummaryScreenTouchRects", sVoskelSummaryScreenTouchRects, "u8")
QZ_MACHDATA static TouchScreenHitTable sVoskelMovesScreenTouchRects[9];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelMovesScreenTouchRects", sVoskelMovesScreenTouchRects, "u8")
QZ_MACHDATA static TouchScreenHitTable sMoveSummaryScreenTouchRects[6];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sMoveSummaryScreenTouchRects", sMoveSummaryScreenTouchRects, "u8")
QZ_MACHDATA static TouchScreenHitTable sRestoreMovePPScreenTouchRects[6];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sRestoreMovePPScreenTouchRects", sRestoreMovePPScreenTouchRects, "u8")
QZ_MACHDATA static TouchScreenHitTable sLearnMoveScreenTouchRects[8];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sLearnMoveScreenTouchRects", sLearnMoveScreenTouchRects, "u8")
QZ_MACHDATA static TouchScreenHitTable sConfirmLearnMoveScreenTouchRects[4];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sConfirmLearnMoveScreenTouchRects", sConfirmLearnMoveScreenTouchRects, "u8")
QZ_MACHDATA static u8 sPartnerBattleSlotOrder[BATTLE_PARTY_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sPartnerBattleSlotOrder", sPartnerBattleSlotOrder, "u8")

namespace {

constexpr u16 kSoundPress = 1501;
constexpr u32 kFont = 2;
constexpr u16 kFadeBuffers = 10, kFadeAll = 0xFFFF;
constexpr s8 kFadeDelay = -8;
constexpr u8 kFadeBlack = 16;
constexpr u32 kMaxLevel = 100;
constexpr u8 kBattleTypeWildAIPartner = 74, kBattleTypePartnerWild = 75;
constexpr u8 kLayerText = 4, kLayerBack = 5;

// Messages of the refused switch and of the move that stays.
enum : u32 {
  MSG_NO_HP = 77, MSG_IN_BATTLE = 76, MSG_EGG = 79, MSG_PARTNERS = 80, MSG_TRAPPED = 78, MSG_CHOSEN = 93,
};

// Buttons of the press animation.
enum : u8 {
  // Buttons 0 to 5 are the party slots and are passed as plain numbers. BUTTON_MOVE and
  // BUTTON_LEARN_MOVE are the first of a row, with the slot added: move slot 2 is 14 + 2 = 16.
  BUTTON_CANCEL = 6, BUTTON_SHIFT = 7, BUTTON_SUMMARY_SELECT = 8, BUTTON_SUMMARY_MOVES = 9,
  BUTTON_MOVES_SELECT = 10, BUTTON_MOVES_SUMMARY = 11, BUTTON_PREVIOUS = 12, BUTTON_NEXT = 13,
  BUTTON_MOVE = 14, BUTTON_TOGGLE = 18, BUTTON_LEARN_MOVE = 23, BUTTON_CONFIRM = 28, BUTTON_CONFIRM_CONTEST = 29,
};

// Each screen's cancel button, where B lands.
const u8 kCancelIndex[BATTLE_PARTY_SCREEN_COUNT] = {6, 3, 3, 7, 4, 4, 6, 2, 6, 2};

const TouchScreenHitTable *TouchRects(u8 screen) {
  switch (screen) {
    case BATTLE_PARTY_SCREEN_PARTY: return sPartyVoskelScreenTouchRects;
    case BATTLE_PARTY_SCREEN_SELECT: return sSelectVoskelScreenTouchRects;
    case BATTLE_PARTY_SCREEN_SUMMARY: return sVoskelSummaryScreenTouchRects;
    case BATTLE_PARTY_SCREEN_MOVES: return sVoskelMovesScreenTouchRects;
    case BATTLE_PARTY_SCREEN_MOVE_SUMMARY: return sMoveSummaryScreenTouchRects;
    case BATTLE_PARTY_SCREEN_RESTORE_PP: return sRestoreMovePPScreenTouchRects;
    case BATTLE_PARTY_SCREEN_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST: return sLearnMoveScreenTouchRects;
    // Both confirm screens, plain and contest, come here.
    default: return sConfirmLearnMoveScreenTouchRects;
  }
}

// The modulo keeps the lookup inside the array even if the index holds a value past the slots.
BattlePartyVoskel &Chosen(BattleParty *bp) { return bp->members[bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS]; }

u32 BattleType(BattleParty *bp) { return BattleSystem_GetBattleType(bp->context->battleSystem); }
// 74 is 64 + 8 + 2 and 75 is one more, so both would pass the bit tests for a partner and for a
// shared battle below. They are compared whole and ruled out first.
bool WholeTypeExcluded(u32 type) { return type == kBattleTypeWildAIPartner || type == kBattleTypePartnerWild; }

}  // namespace

// This frame's button of the screen: a touch (which hides the key
// cursor), else the cursor's confirmed position, B as the cancel button.
s32 BattlePartyTask_ReadInput(BattleParty *bp, u8 screen) {
  // Touch goes before keys. A touched button returns before the cursor is ticked, so a key press
  // in the same frame is not read here.
  const s32 touched = TouchScreen_CheckRectanglePressed(TouchRects(screen));
  if (touched >= 0) {
    BattlePartySprites_DisableCursor(bp);
    return touched;
  }
  if (!bp->cursor) return BATTLE_SUB_MENU_NONE;
  const s32 key = BattleSubMenuCursorTick(bp->cursor);
  // B comes back as the index of the cancel button, so the screens handle keys and touch in one
  // switch.
  return key == BATTLE_SUB_MENU_BACK ? kCancelIndex[screen] : key;
}

namespace {

s32 ReadInput(BattleParty *bp, u8 screen) { return BattlePartyTask_ReadInput(bp, screen); }

void Press(BattleParty *bp, u8 button) {
  Sound_PlayEffect(kSoundPress);
  BattlePartyButtons_PressButton(bp, button);
}

u8 Transition(BattleParty *bp, u8 button, u8 next) {
  // The next state is only stored here. ScreenTransition waits until the button is done and then
  // goes there, so a handler must not change nextState afterwards.
  Press(bp, button);
  bp->nextState = next;
  return BATTLE_PARTY_STATE_SCREEN_TRANSITION;
}

// Copies what the screens show into `members`, so drawing and the checks work from this record. It
// is taken once at set-up; slots that are skipped stay zeroed.
void TakeSnapshot(BattleParty *bp) {
  BattlePartyContext *c = bp->context;
  const u32 count = c->party ? Party_GetCurrentCount(c->party) : 0;
  for (u32 slot = 0; slot < BATTLE_PARTY_SLOTS && slot < count; slot++) {
    // A list entry past the party (a link's) leaves the slot empty.
    if (c->partyOrder[slot] >= BATTLE_PARTY_SLOTS) continue;
    BattlePartyVoskel &m = bp->members[slot];
    Voskel *v = Party_GetVoskelBySlotIndex(c->party, (s32)slot);
    if (!v) continue;
    m.creature = v;
    m.species = (u16)Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr);
    // A species of 0 marks the slot as empty; CheckCanPartySlotBeSelected refuses it by the same
    // test.
    if (!m.species) continue;
    // HP, then the five stats, in the order of their values.
    u16 *const numbers[] = {&m.curHP, &m.maxHP, &m.attack, &m.defense, &m.speed, &m.spAttack, &m.spDefense};
    // The value numbers are consecutive from the current HP, so the pointer list must keep their
    // order: k = 4 is speed, ahead of the special stats.
    for (u32 k = 0; k < std::size(numbers); k++)
      *numbers[k] = (u16)Voskel_GetValue(v, VOSKEL_VALUE_CURRENT_HP + k, nullptr);
    m.type1 = (u8)Voskel_GetValue(v, VOSKEL_VALUE_TYPE1, nullptr);
    m.type2 = (u8)Voskel_GetValue(v, VOSKEL_VALUE_TYPE2, nullptr);
    const u32 level = Voskel_GetValue(v, VOSKEL_VALUE_LEVEL, nullptr);
    m.level = (u16)(level & 0x7F);
    m.hideGender = Voskel_GetValue(v, VOSKEL_VALUE_SHOWS_GENDER, nullptr) != 1;
    m.gender = (u16)(Voskel_GetGender(v) & 7);
    m.statusIcon = (u16)(VoskelSummaryScreen_StatusIconAnimIdx(v) & 0xF);
    m.isEgg = Voskel_GetValue(v, VOSKEL_VALUE_IS_EGG, nullptr) ? 1 : 0;
    m.ability = (u16)Voskel_GetValue(v, VOSKEL_VALUE_ABILITY, nullptr);
    m.heldItem = (u16)Voskel_GetValue(v, VOSKEL_VALUE_HELD_ITEM, nullptr);
    m.exp = Voskel_GetValue(v, VOSKEL_VALUE_EXPERIENCE, nullptr);
    m.curLevelExp = Voskel_GetSpeciesBaseExpAt(m.species, level);
    // At the highest level there is no next one, so both bounds are equal. At level 36 they would
    // be the experience for 36 and for 37.
    m.nextLevelExp = level >= kMaxLevel ? m.curLevelExp : Voskel_GetSpeciesBaseExpAt(m.species, level + 1);
    for (u32 k = 0; k < 5; k++) m.contestStats[k] = (u8)Voskel_GetValue(v, VOSKEL_VALUE_CONDITION1 + k, nullptr);
    m.ballCapsuleID = (u8)Voskel_GetValue(v, VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr);
    m.form = (u8)Voskel_GetValue(v, VOSKEL_VALUE_FORM, nullptr);
    for (u32 i = 0; i < 4; i++) {
      BattlePartyMove &mv = m.moves[i];
      mv.move = (u16)Voskel_GetValue(v, VOSKEL_VALUE_MOVE1 + i, nullptr);
      // An empty move slot keeps its zeros, and move 0 is what the screens test for.
      if (!mv.move) continue;
      mv.curPP = (u8)Voskel_GetValue(v, VOSKEL_VALUE_PP1 + i, nullptr);
      // The maximum is not read from the creature but worked out from the move and the PP Ups used
      // on it.
      mv.maxPP = MoveTable_CalcMaxPP(mv.move, (u8)Voskel_GetValue(v, VOSKEL_VALUE_PP_UPS1 + i, nullptr));
      // The second argument picks a field of the move's table entry: 1 is the category, 2 power, 3
      // type and 4 accuracy.
      mv.type = (u8)MoveTable_LoadParam(mv.move, 3);
      mv.category = (u8)MoveTable_LoadParam(mv.move, 1);
      mv.accuracy = (u8)MoveTable_LoadParam(mv.move, 4);
      mv.power = (u8)MoveTable_LoadParam(mv.move, 2);
    }
  }
}

}  // namespace

// Switches everything to another screen. The old windows are cleared before the new ones are set
// up, and the text is drawn only after that. Buttons and their palettes come last.
void ChangeBattlePartyScreen(BattleParty *bp, u8 screen) {
  DrawScreenBackground(bp, screen);
  // The background configuration may be null here, and then there are no tilemaps to clear.
  if (bp->bgConfig) {
    Bg_ClearTilemap(bp->bgConfig, kLayerText);
    Bg_ClearTilemap(bp->bgConfig, kLayerBack);
  }
  BattlePartySprites_SetupScreen(bp, screen);
  BattlePartyText_ClearScreenWindows(bp);
  BattlePartyText_InitializeScreenWindows(bp, screen);
  BattlePartyText_ChangeScreen(bp, screen);
  DrawXPBar(bp, screen);
  if (screen == BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST) DrawMoveContestStats(bp, screen);
  // From here on the input and redraw states that go by `bp->screen` work on the new screen.
  bp->screen = screen;
  BattlePartySprites_SetupCursor(bp, screen);
  BattlePartyButtons_InitializeButtons(bp, screen);
  BattlePartyButtons_LoadScreenPaletteData(bp, screen);
}

namespace {

void ChangeScreen(BattleParty *bp, u8 screen) { ChangeBattlePartyScreen(bp, screen); }

// `errorString` = message `id` of the screen's bank, slot 0 the creature's
// nickname or (for the partner's creatures) the partner's trainer.
void FormatError(BattleParty *bp, u32 id, Voskel *named, bool partner) {
  if (!bp->messageLoader || !bp->errorString) return;
  // Without a template or a name to put in, the message is taken as it stands.
  if (!bp->stringTemplate || (!named && !partner)) {
    MessageLoader_GetString(bp->messageLoader, id, bp->errorString);
    return;
  }
  BattleSystem *sys = bp->context->battleSystem;
  // For the partner's creatures slot 0 gets the trainer's name, so `named` is not used and may be
  // null.
  if (partner)
    StringTemplate_SetTrainerNameBattle(bp->stringTemplate, 0,
                                        BattleSystem_GetTrainer(sys, BattleSystem_GetPartner(sys, bp->context->battler)));
  else
    StringTemplate_SetNickname(bp->stringTemplate, 0, Voskel_GetBoxVoskel(named));
  // The raw message is a string of its own that must be freed after formatting. If it cannot be
  // made, errorString keeps its old text.
  String *src = MessageLoader_GetNewString(bp->messageLoader, id);
  if (!src) return;
  StringTemplate_Format(bp->stringTemplate, bp->errorString, src);
  String_Free(src);
}

// Whether the chosen creature may come in; else its message is ready.
bool CheckCanSwitchVoskel(BattleParty *bp) {
  BattlePartyContext *c = bp->context;
  // `slot` is the place in the shown list and `index` the place in the party. With partyOrder[3] =
  // 1, the creature in the fourth row is compared as number 1 below.
  const u8 slot = c->selectedPartyIndex % BATTLE_PARTY_SLOTS;
  BattlePartyVoskel &m = bp->members[slot];
  const u8 index = c->partyOrder[slot];
  // The order of the tests decides which message is shown when several apply. The partner's
  // creatures come first, so their HP is never commented on.
  if (BattlePartyTask_CheckIfSwitchingWithPartnersVoskel(bp, slot)) {
    FormatError(bp, MSG_PARTNERS, nullptr, true);
    return false;
  }
  if (m.curHP == 0) {
    FormatError(bp, MSG_NO_HP, m.creature, false);
    return false;
  }
  if (index == c->battlerPartyIndex || index == c->partnerPartyIndex) {
    FormatError(bp, MSG_IN_BATTLE, m.creature, false);
    return false;
  }
  if (m.isEgg) {
    FormatError(bp, MSG_EGG, nullptr, false);
    return false;
  }
  // In a double battle the other battler may already have picked this creature to come in.
  if (c->partnerChoice != BATTLE_PARTY_NONE && index == c->partnerChoice) {
    FormatError(bp, MSG_CHOSEN, m.creature, false);
    return false;
  }
  // On this path a nonzero moveToLearn refuses the switch altogether. The message names the
  // creature that was selected when the screen opened, not the one just chosen.
  if (c->moveToLearn) {
    FormatError(bp, MSG_TRAPPED, bp->members[bp->initialSlot % BATTLE_PARTY_SLOTS].creature, false);
    return false;
  }
  return true;
}

// The next creature from `slot` by `direction` that can be shown: not
// empty, not an egg; the start slot itself when none is.
u8 UpdateSelectedPartyIndex(BattleParty *bp, u8 slot, s32 direction) {
  const bool partners = BattlePartyTask_CheckIf2V2Battle(bp);
  u32 pos = slot;
  // When two trainers share the list, the walk follows the places in the order table, so the slot
  // is first turned into its place there.
  if (partners)
    for (u32 i = 0; i < BATTLE_PARTY_SLOTS; i++)
      if (sPartnerBattleSlotOrder[i] == slot) pos = i;
  for (u32 steps = 0; steps < BATTLE_PARTY_SLOTS; steps++) {
    // Adding the slot count first keeps the unsigned sum from dropping below zero: from place 0
    // with direction -1 the walk goes to the last place.
    pos = (pos + BATTLE_PARTY_SLOTS + (u32)direction) % BATTLE_PARTY_SLOTS;
    const u8 at = partners ? sPartnerBattleSlotOrder[pos] : (u8)pos;
    // Back at the start, nothing else can be shown, and the caller takes the unchanged slot as a
    // sign to do nothing.
    if (at == slot) break;
    if (at >= BATTLE_PARTY_SLOTS) continue;
    if (BattlePartyTask_CheckCanPartySlotBeSelected(bp, at) && !bp->members[at].isEgg) return at;
  }
  return slot;
}

// Previous or next on the summary and moves screens.
u8 Walk(BattleParty *bp, s32 direction, u8 stay) {
  const u8 from = bp->context->selectedPartyIndex;
  const u8 found = UpdateSelectedPartyIndex(bp, from, direction);
  // With no other creature to show, there is neither a sound nor a button animation.
  if (found == from) return stay;
  // The selection changes at once, but the screen is redrawn only by the refresh state after the
  // button has finished.
  bp->context->selectedPartyIndex = found;
  return Transition(bp, direction < 0 ? BUTTON_PREVIOUS : BUTTON_NEXT, BATTLE_PARTY_STATE_REFRESH_DETAILS);
}

// Without palette data no fade can run, so states that wait for one go on at once.
bool FadeRuns(BattleParty *bp) { return bp->paletteData && PaletteData_GetSelectedBuffersMask(bp->paletteData) != 0; }
void Fade(BattleParty *bp, u8 from, u8 to) {
  if (bp->paletteData) PaletteData_StartFade(bp->paletteData, kFadeBuffers, kFadeAll, kFadeDelay, from, to, 0);
}

// ---------------------------------------------------------------- states

u8 BattlePartyTask_Initialize(BattleParty *bp) {
  // Runs as the first state, on the first tick and not in Start. The snapshot must be ready before
  // anything is drawn, and the fade from black starts only when the screen is complete.
  BattlePartyContext *c = bp->context;
  G2S_BlendNone();
  const u8 start = c->mode == BATTLE_PARTY_MODE_LEARN_MOVE ? BATTLE_PARTY_SCREEN_LEARN_MOVE : BATTLE_PARTY_SCREEN_PARTY;
  bp->cursor = MakeBattleSubMenuCursor(c->heapID);
  TakeSnapshot(bp);
  InitializeBackground(bp);
  LoadGraphicsData(bp);
  InitializeMessageLoader(bp);
  Font_InitManager(kFont, c->heapID);
  DrawScreenBackground(bp, start);
  BattlePartyButtons_InitializeButtons(bp, start);
  BattlePartyButtons_LoadScreenPaletteData(bp, start);
  BattlePartySprites_InitializeSprites(bp);
  BattlePartySprites_SetupScreen(bp, start);
  BattlePartyText_InitializeWindows(bp);
  BattlePartyText_InitializeScreenWindows(bp, start);
  BattlePartyText_ChangeScreen(bp, start);
  bp->screen = start;
  // The cursor's visibility is carried over from the last time through the context; TearDown
  // writes it back.
  if (c->cursorVisible && bp->cursor) SetBattleSubMenuCursorVisibility(bp->cursor, 1);
  // If slot 0 belongs to the partner, the selection moves to slot 1, which is the player's own.
  // This has to happen before the cursor is placed.
  if (start == BATTLE_PARTY_SCREEN_PARTY && BattlePartyTask_CheckIfSwitchingWithPartnersVoskel(bp, 0))
    c->selectedPartyIndex = 1;
  BattlePartySprites_SetupCursor(bp, start);
  DrawXPBar(bp, start);
  Fade(bp, kFadeBlack, 0);
  return start == BATTLE_PARTY_SCREEN_LEARN_MOVE ? BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN
                                                  : BATTLE_PARTY_STATE_PARTY_SCREEN;
}

u8 BattlePartyTask_PartyVoskelScreen(BattleParty *bp) {
  constexpr u8 stay = BATTLE_PARTY_STATE_PARTY_SCREEN;
  // Input is ignored until the opening fade has ended.
  if (FadeRuns(bp)) return stay;
  BattlePartyContext *c = bp->context;
  const s32 in = ReadInput(bp, BATTLE_PARTY_SCREEN_PARTY);
  if (in < 0) return stay;
  if (in < BATTLE_PARTY_SLOTS) {
    if (!BattlePartyTask_CheckCanPartySlotBeSelected(bp, in)) return stay;
    c->selectedPartyIndex = (u8)in;
    // With an item there is no options screen: the press is shown, and PartyUseItemScreen decides
    // which state follows.
    if (c->mode == BATTLE_PARTY_MODE_USE_ITEM) {
      Press(bp, (u8)in);
      return PartyUseItemScreen(bp);
    }
    return Transition(bp, (u8)in, BATTLE_PARTY_STATE_SETUP_SELECT_SCREEN);
  }
  // A forced switch has to end with a creature, so cancel does nothing there.
  if (in != kCancelIndex[BATTLE_PARTY_SCREEN_PARTY] || c->mode == BATTLE_PARTY_MODE_FORCED_SWITCH) return stay;
  // Tells the caller that nobody was picked.
  c->selectedPartyIndex = BATTLE_PARTY_NONE;
  Press(bp, BUTTON_CANCEL);
  return BATTLE_PARTY_STATE_EXIT;
}

u8 BattlePartyTask_SelectVoskelScreen(BattleParty *bp) {
  constexpr u8 stay = BATTLE_PARTY_STATE_SELECT_SCREEN;
  const bool egg = Chosen(bp).isEgg;
  switch (ReadInput(bp, BATTLE_PARTY_SCREEN_SELECT)) {
    case 0:
      Press(bp, BUTTON_SHIFT);
      // On success the selected index stays in the context as the answer. Otherwise errorString
      // has been filled, and the message is shown once the button is done.
      if (CheckCanSwitchVoskel(bp)) return BATTLE_PARTY_STATE_EXIT;
      bp->nextState = BATTLE_PARTY_STATE_CANT_SWITCH_MESSAGE;
      return BATTLE_PARTY_STATE_SCREEN_TRANSITION;
    // An egg shows neither its summary nor its moves, so these two buttons do nothing for it.
    case 1: return egg ? stay : Transition(bp, BUTTON_SUMMARY_SELECT, BATTLE_PARTY_STATE_SETUP_SUMMARY_SCREEN);
    case 2: return egg ? stay : Transition(bp, BUTTON_MOVES_SELECT, BATTLE_PARTY_STATE_SETUP_MOVES_SCREEN);
    case 3: return Transition(bp, BUTTON_CANCEL, BATTLE_PARTY_STATE_SETUP_PARTY_SCREEN);
    default: return stay;
  }
}

// Previous, next, the other details screen and back to the creature's
// options, the last buttons of the summary and moves screens.
u8 DetailsInput(BattleParty *bp, s32 button, u8 stay, u8 otherButton, u8 otherState, u8 backTo) {
  // The buttons are numbered from 0 here, so a screen with buttons ahead of these must subtract
  // them first.
  switch (button) {
    case 0: return Walk(bp, -1, stay);
    case 1: return Walk(bp, 1, stay);
    case 2: return Transition(bp, otherButton, otherState);
    // backTo is the button of the options screen this one was opened from, 1 for the summary and 2
    // for the moves, and the cursor returns to it.
    case 3: bp->selectCursorPos = backTo; return Transition(bp, BUTTON_CANCEL, BATTLE_PARTY_STATE_SETUP_SELECT_SCREEN);
    default: return stay;
  }
}

u8 BattlePartyTask_VoskelSummaryScreen(BattleParty *bp) {
  return DetailsInput(bp, ReadInput(bp, BATTLE_PARTY_SCREEN_SUMMARY), BATTLE_PARTY_STATE_SUMMARY_SCREEN,
                      BUTTON_MOVES_SUMMARY, BATTLE_PARTY_STATE_SETUP_MOVES_SCREEN, 1);
}

u8 BattlePartyTask_VoskelMovesScreen(BattleParty *bp) {
  constexpr u8 stay = BATTLE_PARTY_STATE_MOVES_SCREEN;
  const s32 in = ReadInput(bp, BATTLE_PARTY_SCREEN_MOVES);
  if (in >= 0 && in < 4) {
    if (!Chosen(bp).moves[in].move) return stay;
    bp->context->selectedMoveSlot = (u8)in;
    return Transition(bp, (u8)(BUTTON_MOVE + in), BATTLE_PARTY_STATE_SETUP_MOVE_SUMMARY_SCREEN);
  }
  // The four moves come first, so 4 to 7 become 0 to 3: previous, next, summary and cancel. A
  // negative value, meaning no input, is passed on unchanged.
  return DetailsInput(bp, in < 0 ? in : in - 4, stay, BUTTON_SUMMARY_MOVES, BATTLE_PARTY_STATE_SETUP_SUMMARY_SCREEN, 2);
}

u8 BattlePartyTask_MoveSummaryScreen(BattleParty *bp) {
  constexpr u8 stay = BATTLE_PARTY_STATE_MOVE_SUMMARY_SCREEN;
  BattlePartyContext *c = bp->context;
  const s32 in = ReadInput(bp, BATTLE_PARTY_SCREEN_MOVE_SUMMARY);
  if (in >= 0 && in < 4) {
    // An empty slot is refused unless it is the one already shown.
    if (in != c->selectedMoveSlot && !Chosen(bp).moves[in].move) return stay;
    Sound_PlayEffect(kSoundPress);
    c->selectedMoveSlot = (u8)in;
    // Goes to the set-up directly, without a button animation; the same screen is drawn again for
    // the new move.
    return BATTLE_PARTY_STATE_SETUP_MOVE_SUMMARY_SCREEN;
  }
  if (in == 4) return Transition(bp, BUTTON_CANCEL, BATTLE_PARTY_STATE_SETUP_MOVES_SCREEN);
  return stay;
}

u8 Setup(BattleParty *bp, u8 screen, u8 next) {
  ChangeScreen(bp, screen);
  return next;
}
// States 6-10: to the party list, the options, the summary, the moves
// and a move's details.
template <u8 screen, u8 next>
u8 SetupScreen(BattleParty *bp) {
  return Setup(bp, screen, next);
}
u8 BattlePartyTask_SetupLearnMoveScreen(BattleParty *bp) {
  // The contest view is a screen of its own but returns to the same state, which finds out from
  // `bp->screen` which one is up.
  return Setup(bp, bp->contestView ? BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST : BATTLE_PARTY_SCREEN_LEARN_MOVE,
               BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN);
}
u8 BattlePartyTask_SetupConfirmLearnMoveScreen(BattleParty *bp) {
  BattlePartySprites_DrawMovesSprites(bp);
  return Setup(bp,
               bp->contestView ? BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST
                               : BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE,
               BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN);
}

u8 BattlePartyTask_RefreshVoskelDetailsScreens(BattleParty *bp) {
  // Used after previous or next: the screen stays the same, so only what depends on the creature
  // is drawn again, and background, windows and cursor remain.
  BattlePartySprites_SetupScreen(bp, bp->screen);
  BattlePartyText_ChangeScreen(bp, bp->screen);
  BattlePartyButtons_InitializeButtons(bp, bp->screen);
  DrawXPBar(bp, bp->screen);
  return bp->screen == BATTLE_PARTY_SCREEN_SUMMARY ? BATTLE_PARTY_STATE_SUMMARY_SCREEN
                                                   : BATTLE_PARTY_STATE_MOVES_SCREEN;
}

u8 BattlePartyTask_DisplayCantSwitchMessage(BattleParty *bp) {
  BattlePartyText_DisplayErrorMessage(bp);
  // nextState is used again here: the message first waits for its text, then for a key or a tap,
  // and AwaitingInput then goes to the stored state.
  bp->nextState = BATTLE_PARTY_STATE_CLEAR_ERROR_MESSAGE;
  return BATTLE_PARTY_STATE_AWAITING_TEXT;
}

u8 BattlePartyTask_ClearErrorMessage(BattleParty *bp) {
  // The message did not change `bp->screen`, so the options screen can be rebuilt from it and
  // takes input again.
  BattlePartyText_ClearScreenWindows(bp);
  BattlePartyText_InitializeScreenWindows(bp, bp->screen);
  BattlePartyText_ChangeScreen(bp, bp->screen);
  return BATTLE_PARTY_STATE_SELECT_SCREEN;
}

u8 BattlePartyTask_AwaitingTextFinish(BattleParty *bp) {
  return Text_IsPrinterActive(bp->textPrinterId) ? (u8)BATTLE_PARTY_STATE_AWAITING_TEXT : (u8)BATTLE_PARTY_STATE_AWAITING_INPUT;
}

u8 BattlePartyTask_AwaitingInput(BattleParty *bp) {
  if ((gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) || TouchScreen_Tapped()) return bp->nextState;
  return BATTLE_PARTY_STATE_AWAITING_INPUT;
}

u8 BattlePartyTask_LearnMoveScreen(BattleParty *bp) {
  constexpr u8 stay = BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN;
  BattlePartyContext *c = bp->context;
  const s32 in = ReadInput(bp, bp->screen);
  // 0 to 3 are the known moves and 4 is the new one, so choosing 4 means giving up the new move.
  if (in >= 0 && in <= 4) {
    c->selectedMoveSlot = (u8)in;
    bp->learnCursorPos = (u8)in;
    return Transition(bp, (u8)(BUTTON_LEARN_MOVE + in), BATTLE_PARTY_STATE_SETUP_CONFIRM_LEARN_MOVE_SCREEN);
  }
  if (in == 5) {
    // The contest view can be opened only by a player who has been to the contest hall.
    if (!bp->visitedContestHall) return stay;
    bp->contestView ^= 1;
    // The cursor position is remembered so that it is still on the toggle after the other view has
    // been set up.
    bp->learnCursorPos = 5;
    return Transition(bp, BUTTON_TOGGLE, BATTLE_PARTY_STATE_SETUP_LEARN_MOVE_SCREEN);
  }
  if (in == 6) {
    // A value of its own tells the caller that no move was chosen to be forgotten.
    c->selectedMoveSlot = BATTLE_PARTY_KEEP_MOVES;
    return Transition(bp, BUTTON_CANCEL, BATTLE_PARTY_STATE_EXIT);
  }
  return stay;
}

u8 BattlePartyTask_ConfirmLearnMoveScreen(BattleParty *bp) {
  constexpr u8 stay = BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN;
  BattlePartyContext *c = bp->context;
  switch (ReadInput(bp, bp->screen)) {
    case 0: {
      Press(bp, bp->contestView ? BUTTON_CONFIRM_CONTEST : BUTTON_CONFIRM);
      const u8 slot = c->selectedMoveSlot;
      // Slot 4 is the new move, which is not in the creature's list and comes from the context.
      const u16 move = slot >= 4 ? c->moveToLearn : Chosen(bp).moves[slot].move;
      if (Item_IsHMMove(move)) {
        // An HM move is not given up: the text takes the place of the move's data, and the state
        // comes back to this screen. Otherwise the screen ends with selectedMoveSlot as the
        // answer.
        BattlePartyText_PrintHMMovesCantBeForgottenText(bp);
        if (bp->contestView) ClearMoveContestStats(bp);
        else ClearMoveStats(bp);
        bp->nextState = stay;
      } else {
        bp->nextState = BATTLE_PARTY_STATE_EXIT;
      }
      return BATTLE_PARTY_STATE_SCREEN_TRANSITION;
    }
    case 1:
      if (!bp->visitedContestHall) return stay;
      Press(bp, BUTTON_TOGGLE);
      bp->contestView ^= 1;
      // Keeps the cursor on the toggle; going back with cancel resets it to the first button.
      bp->confirmCursorPos = 1;
      bp->nextState = BATTLE_PARTY_STATE_SETUP_CONFIRM_LEARN_MOVE_SCREEN;
      return BATTLE_PARTY_STATE_SCREEN_TRANSITION;
    case 2: bp->confirmCursorPos = 0; return Transition(bp, BUTTON_CANCEL, BATTLE_PARTY_STATE_SETUP_LEARN_MOVE_SCREEN);
    default: return stay;
  }
}

u8 BattlePartyTask_ScreenTransition(BattleParty *bp) {
  // Tick runs the buttons after the state, so the animation goes on while this state keeps
  // returning itself.
  return bp->buttonBusy ? (u8)BATTLE_PARTY_STATE_SCREEN_TRANSITION : bp->nextState;
}

u8 BattlePartyTask_Exit(BattleParty *bp) {
  // Only starts the fade. Everything is still drawn while it runs, and FinishTask takes the screen
  // down afterwards.
  Fade(bp, 0, kFadeBlack);
  return BATTLE_PARTY_STATE_FINISH;
}

void TearDown(SysTask *task, BattleParty *bp) {
  // The context is kept in a local because the record is freed before the last line needs it.
  BattlePartyContext *c = bp->context;
  CleanupMessageLoader(bp);
  BattlePartySprites_CleanupSprites(bp);
  BattlePartyText_ClearWindows(bp);
  CleanupBackground(bp->bgConfig);
  if (bp->cursor) {
    // Saved before the cursor is deleted, so the next screen can open with the same visibility.
    c->cursorVisible = IsBattleSubMenuCursorVisible(bp->cursor);
    DeleteBattleSubMenuCursor(bp->cursor);
  }
  Font_Free(kFont);
  SysTask_Done(task);
  Heap_Free(bp);
  // This must stay last: the caller polls it and may take the context away once it is set.
  c->isFinished = 1;
}

// The tear-down once the fade is over; TRUE when the record is gone.
bool BattlePartyTask_FinishTask(SysTask *task, BattleParty *bp) {
  // FALSE keeps the task alive for another tick of the fade.
  if (FadeRuns(bp)) return false;
  TearDown(task, bp);
  return true;
}

using State = u8 (*)(BattleParty *);
// Indexed by the state number, so the entries must stay in the order of the states.
// BATTLE_PARTY_STATE_FINISH has no entry; Tick handles it apart, because it needs the task and
// frees the record.
QZ_MACHDATA State kStates[BATTLE_PARTY_STATE_FINISH] = {
    BattlePartyTask_Initialize,
    BattlePartyTask_PartyVoskelScreen,
    BattlePartyTask_SelectVoskelScreen,
    BattlePartyTask_VoskelSummaryScreen,
    BattlePartyTask_VoskelMovesScreen,
    BattlePartyTask_MoveSummaryScreen,
    SetupScreen<BATTLE_PARTY_SCREEN_PARTY, BATTLE_PARTY_STATE_PARTY_SCREEN>,
    SetupScreen<BATTLE_PARTY_SCREEN_SELECT, BATTLE_PARTY_STATE_SELECT_SCREEN>,
    SetupScreen<BATTLE_PARTY_SCREEN_SUMMARY, BATTLE_PARTY_STATE_SUMMARY_SCREEN>,
    SetupScreen<BATTLE_PARTY_SCREEN_MOVES, BATTLE_PARTY_STATE_MOVES_SCREEN>,
    SetupScreen<BATTLE_PARTY_SCREEN_MOVE_SUMMARY, BATTLE_PARTY_STATE_MOVE_SUMMARY_SCREEN>,
    BattlePartyTask_SetupLearnMoveScreen,
    BattlePartyTask_SetupConfirmLearnMoveScreen,
    BattlePartyTask_SetupRestoreMovePPScreen,
    BattlePartyTask_RefreshVoskelDetailsScreens,
    BattlePartyTask_DisplayCantSwitchMessage,
    BattlePartyTask_ClearErrorMessage,
    BattlePartyTask_AwaitingTextFinish,
    BattlePartyTask_AwaitingInput,
    BattlePartyTask_LearnMoveScreen,
    BattlePartyTask_ConfirmLearnMoveScreen,
    BattlePartyTask_RestoreMovePPScreen,
    BattlePartyTask_ScreenTransition,
    BattlePartyTask_UseRestorationItem,
    BattlePartyTask_UseAllMovePPRestorationItem,
    BattlePartyTask_Exit,
};

}  // namespace

void BattlePartyTask_Tick(SysTask *task, void *param) {
  auto *bp = (BattleParty *)param;
  // A state past the last is the last.
  if (bp->state >= BATTLE_PARTY_STATE_FINISH) {
    // The record is gone after TRUE, so nothing below may touch it.
    if (BattlePartyTask_FinishTask(task, bp)) return;
  } else {
    bp->state = kStates[bp->state](bp);
  }
  // Drawing follows the state in every tick, also during fades and while a message waits.
  BattlePartySprites_TickPartyVoskelSpriteAnimations(bp);
  if (bp->spriteManager) SpriteSystem_DrawSprites(bp->spriteManager);
  BattlePartyButtons_Tick(bp);
}

BattleParty *BattlePartyTask_Start(BattlePartyContext *context) {
  // An index past the list, such as the one left by a cancelled screen, starts at the first slot.
  if (context->selectedPartyIndex >= BATTLE_PARTY_SLOTS) context->selectedPartyIndex = 0;
  auto *bp = (BattleParty *)Heap_Alloc(context->heapID, sizeof(BattleParty));
  SysTask *task = bp ? SysTask_Start(BattlePartyTask_Tick, bp, 0) : nullptr;
  if (!task) {
    // With no room for the screen nothing is chosen, and the caller
    // is not left waiting.
    if (bp) Heap_Free(bp);
    context->selectedPartyIndex = BATTLE_PARTY_NONE;
    context->selectedMoveSlot = BATTLE_PARTY_KEEP_MOVES;
    context->isFinished = 1;
    return nullptr;
  }
  // The zeros matter: they mean empty slots, no cursor, no sprites and the plain view, and many
  // functions here test for null.
  std::memset(bp, 0, sizeof *bp);
  BattleSystem *sys = context->battleSystem;
  bp->context = context;
  bp->bgConfig = BattleSystem_GetBgConfig(sys);
  bp->paletteData = (PaletteData *)BattleSystem_GetPaletteData(sys);
  bp->state = BATTLE_PARTY_STATE_INITIALIZE;
  // The selection changes while the player moves about, so the first one is kept for the message
  // of a trapped creature.
  bp->initialSlot = context->selectedPartyIndex;
  bp->visitedContestHall = BattleSystem_GetVisitedContestHall(sys) ? 1 : 0;
  bp->battlerType = BattleSystem_GetBattlerType(sys, context->battler);
  return bp;
}

void BattlePartyTask_EndForContext(BattlePartyContext *context) {
  SysTaskManager *man = gSystem.mainTaskMgr;
  // The tasks form a ring that closes at the sentinel, so reaching it ends the search; no task
  // manager means nothing to end.
  for (SysTask *t = man ? man->sentinel.next : nullptr; t && t != &man->sentinel; t = t->next) {
    // The callback is compared first, since only then is the parameter known to be a BattleParty.
    if (t->callback != BattlePartyTask_Tick || ((BattleParty *)t->param)->context != context) continue;
    auto *bp = (BattleParty *)t->param;
    // Set-up not run yet leaves nothing but the record.
    if (bp->state == BATTLE_PARTY_STATE_INITIALIZE) {
      SysTask_Done(t);
      Heap_Free(bp);
      context->isFinished = 1;
    } else {
      // Ends the screen at once, without waiting for a fade. The return below matters too, as the
      // task has just been ended and its `next` must not be followed.
      TearDown(t, bp);
    }
    return;
  }
}

u8 BattlePartyTask_CheckCanPartySlotBeSelected(BattleParty *battleParty, s32 slot) {
  // 0 means that the slot is empty or outside the list, 1 that it belongs to a creature in the
  // front places, and 2 one of the rest. Callers here only ask whether it is nonzero.
  if (slot < 0 || slot >= BATTLE_PARTY_SLOTS || !battleParty->members[slot].species) return 0;
  if (slot == 0) return 1;
  // The second slot is a front place only if two battlers stand on this side.
  if (slot == 1 && (BattlePartyTask_CheckIfPartnerBattle(battleParty) || BattlePartyTask_CheckIf2V2Battle(battleParty)))
    return 1;
  return 2;
}

BOOL BattlePartyTask_CheckIfPartnerBattle(BattleParty *battleParty) {
  const u32 type = BattleType(battleParty);
  // Either of the bits 0x10 and 0x02 is enough.
  return !WholeTypeExcluded(type) && (type & 0x12);
}

BOOL BattlePartyTask_CheckIf2V2Battle(BattleParty *battleParty) {
  const u32 type = BattleType(battleParty);
  return !WholeTypeExcluded(type) && (type & 0x08);
}

BOOL BattlePartyTask_CheckIfSwitchingWithPartnersVoskel(BattleParty *battleParty, s32 slot) {
  if (!BattlePartyTask_CheckIf2V2Battle(battleParty)) return FALSE;
  const bool odd = slot & 1;
  // The slots alternate between the two trainers. For battler type 2 the odd ones are the
  // partner's, for other types the even ones; so slot 0 is the partner's unless the type is 2.
  return battleParty->battlerType == 2 ? odd : !odd;
}

}  // namespace QZ_NS
