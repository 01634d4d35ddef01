// Who may enter: a contest by its ribbons and moves, a battle by the
// regulation, the frontier's list, the level and the chosen order; and
// the chosen entrants entered, removed and checked on confirming.
#include "f/battle_regulation.h"
#include "f/field_app_launchers.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/regulation_checks.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// The ribbon values are read as five runs of four in a row, one run for each contest type.
constexpr u8 CONTEST_CATEGORIES = 5, RIBBONS_PER_CATEGORY = 4, MOVES = 4, CONTEST_MOVES_NEEDED = 2;
constexpr u16 SE_SELECT = 1500, SE_REFUSED = 1522;
constexpr s32 MSG_CHOOSE = 29, MSG_SELECT = 34, MSG_TOTAL_LEVEL = 184, MSG_SAME_SPECIES = 182, MSG_SAME_ITEM = 183,
              MSG_NOT_ONE_SPECIES = 201;
constexpr u32 COMMENT_ELIGIBLE = 167, COMMENT_NOT_ELIGIBLE = 168, COMMENT_FIRST_POSITION = 169;
constexpr u32 MEMBER_FONT = 0, MEMBER_TEXT = 15 << 16 | 14 << 8 | 0, TOTAL_LEVEL_DIGITS = 3;

// The high four bits hold the most entrants allowed. With selectionCounts 0x63 this gives 6 and
// RequiredCount gives 3. The cap keeps every loop over selectionOrder within the party's slots,
// since four bits could say 15.
u8 MaxCount(const PartyMenuArgs *args) {
  const u8 max = args->selectionCounts >> 4;
  return max < PARTY_MENU_SLOTS ? max : (u8)PARTY_MENU_SLOTS;
}
u8 RequiredCount(const PartyMenuArgs *args) {
  const u8 required = args->selectionCounts & 0x0F;
  return required < PARTY_MENU_SLOTS ? required : (u8)PARTY_MENU_SLOTS;
}

// The slot's place among the first maximum-count positions, -1 if not chosen.
s32 ChosenPosition(const PartyMenuApplication *app, u8 slot) {
  // Entries hold the slot plus one, so that 0 can mean an empty place: slot 0 is found as entry 1.
  // Places past the maximum are not looked at.
  const u8 max = MaxCount(app->args);
  for (u8 i = 0; i < max; i++)
    if (app->args->selectionOrder[i] == slot + 1) return i;
  return -1;
}

BOOL Banned(const PartyMenuMember &m) { return Voskel_IsOnBattleFrontierBanlist(m.species); }

// The chosen slot at a filled position, or none past the party.
const PartyMenuMember *ChosenMember(const PartyMenuApplication *app, u8 position) {
  // The entry is tested before it is used as an index, because an empty place would otherwise read
  // members[-1].
  const u8 entry = app->args->selectionOrder[position];
  if (entry == 0 || entry > PARTY_MENU_SLOTS || !app->members[entry - 1].loaded) return nullptr;
  return &app->members[entry - 1];
}

// The first refusal of a pair of chosen members, pairs taken in choice
// order; -1 for none.
s32 FirstPair(const PartyMenuApplication *app, s32 (*refuse)(const PartyMenuMember &, const PartyMenuMember &)) {
  // With slots chosen in the order 3, 1, 5 the pairs tried are 3-1, 3-5, then 1-5, and the first
  // message found hides those of later pairs. Empty places are skipped rather than ending the
  // walk, so fewer than two entrants give -1.
  for (u8 i = 0; i < PARTY_MENU_SLOTS; i++) {
    const PartyMenuMember *a = ChosenMember(app, i);
    if (!a) continue;
    for (u8 j = (u8)(i + 1); j < PARTY_MENU_SLOTS; j++) {
      const PartyMenuMember *b = ChosenMember(app, j);
      const s32 refusal = b ? refuse(*a, *b) : -1;
      if (refusal >= 0) return refusal;
    }
  }
  return -1;
}
// The frontier's: the same species, then the same item.
s32 FrontierPair(const PartyMenuMember &a, const PartyMenuMember &b) {
  if (a.species == b.species) return MSG_SAME_SPECIES;
  // Item 0 is no item, so two members with empty hands do not count as sharing one.
  return a.heldItem != 0 && a.heldItem == b.heldItem ? MSG_SAME_ITEM : -1;
}
// The opposite of the other two rules: here the entrants must all be of one species, so a
// differing pair is refused.
s32 HallPair(const PartyMenuMember &a, const PartyMenuMember &b) {
  return a.species != b.species ? MSG_NOT_ONE_SPECIES : -1;
}
s32 CastlePair(const PartyMenuMember &a, const PartyMenuMember &b) {
  return a.species == b.species ? MSG_SAME_SPECIES : -1;
}

// Tables are indexed by the maximum count less one. A zero in the table means that this count has
// no message of its own, and the caller's fallback is used, as it is for a maximum of 0.
s32 CountMessage(u8 max, const s32 (&messages)[PARTY_MENU_SLOTS], s32 otherwise) {
  return max >= 1 && max <= PARTY_MENU_SLOTS && messages[max - 1] ? messages[max - 1] : otherwise;
}

// What confirming refuses, -1 for nothing; the regulation's total level
// goes into slot 0 for its message.
s32 ConfirmRefusal(PartyMenuApplication *app) {
  const PartyMenuArgs *args = app->args;
  static constexpr s32 kTooFew[PARTY_MENU_SLOTS] = {0, 107, 119, 120, 121, 122};
  // A maximum of 3 picks message 119, while a maximum of 1 has a zero entry and falls back to
  // MSG_CHOOSE.
  const s32 tooFew = CountMessage(MaxCount(args), kTooFew, MSG_CHOOSE);
  // Looking at the first required places is enough to count the entrants, because entering fills
  // the first empty place and removing closes the gap.
  for (u8 i = 0; i < RequiredCount(args); i++)
    if (args->selectionOrder[i] == 0) return tooFew;
  // The regulation is asked before the mode's own pair rule. A pass only leaves this switch, so
  // the mode's rule below still applies.
  if (args->regulation) {
    const BattleRegulation *regulation = (const BattleRegulation *)args->regulation;
    switch (BattleRegulation_ValidatePartySelection(regulation, args->party, app->heightWeight,
                                                    args->selectionOrder)) {
    case REGULATION_OK: break;
    case REGULATION_TOTAL_LEVEL:
      // The number has to be in the template before Refuse formats the message with it.
      StringTemplate_SetNumber(app->strTemplate, 0,
                               BattleRegulation_GetRuleValue(regulation, REGULATION_RULE_MAX_TOTAL_LEVEL),
                               TOTAL_LEVEL_DIGITS, PADDING_NONE, 1);
      return MSG_TOTAL_LEVEL;
    case REGULATION_SAME_SPECIES: return MSG_SAME_SPECIES;
    case REGULATION_SAME_ITEM: return MSG_SAME_ITEM;
    // A team the regulation counts wrong, or with a member it refuses,
    // is not let through as if it passed.
    default: return tooFew;
    }
  }
  switch (args->mode) {
  case PARTY_MENU_MODE_FRONTIER_SELECTION: return FirstPair(app, FrontierPair);
  case PARTY_MENU_MODE_HALL_SELECTION: return FirstPair(app, HallPair);
  case PARTY_MENU_MODE_CASTLE_SELECTION: return FirstPair(app, CastlePair);
  default: return -1;
  }
}

// A refusal's long message, read before the member choice comes back.
u32 Refuse(PartyMenuApplication *app, s32 message) {
  // The raw text goes into scratch and the formatted text into app->message, which the long
  // message is printed from. The state returned waits for the reader; nextState holds the one to
  // follow it.
  MessageLoader_GetString(app->messageLoader, (u32)message, app->scratch);
  StringTemplate_Format(app->strTemplate, app->message, app->scratch);
  PartyMenu_PrintLongMessage(app, -1, TRUE);
  app->nextState = PARTY_MENU_STATE_AFTER_SELECTION_MESSAGE;
  return PARTY_MENU_STATE_MESSAGE_WAIT;
}

// The hall's and the castle's rule: the frontier's list, the order, eggs;
// the hall's level limit is a least one, the castle has none.
u8 FacilityEligibility(PartyMenuApplication *app, u8 slot, BOOL levelLimit) {
  if (slot >= PARTY_MENU_SLOTS) return PARTY_NOT_ELIGIBLE;
  const PartyMenuMember &m = app->members[slot];
  // The list is tested before the choice, so a banned member never reports as chosen. The level
  // comes after the choice, so a chosen member can still be removed whatever its level. With a
  // limit of 30, level 29 is refused and level 30 passes.
  if (Banned(m)) return PARTY_NOT_ELIGIBLE;
  if (ChosenPosition(app, slot) >= 0) return PARTY_CHOSEN;
  if (m.isEgg || (levelLimit && m.level < app->args->levelLimit)) return PARTY_NOT_ELIGIBLE;
  return PARTY_ELIGIBLE;
}

}  // namespace

void CheckContestEligibility(PartyMenuApplication *app, u8 slot) {
  if (app->args->mode != PARTY_MENU_MODE_CONTEST || slot >= PARTY_MENU_SLOTS) return;
  PartyMenuMember &m = app->members[slot];
  // The bit is cleared first, so each early return below leaves the member not eligible even if an
  // older check had set it.
  m.statusBits &= (u16)~PARTY_MEMBER_CONTEST_ELIGIBLE;
  if (m.isEgg || m.curHP == 0) return;
  Voskel *zuz = Party_GetVoskelBySlotIndex(app->args->party, slot);
  // Contest type 2 adds up the values 8 to 11 past the first ribbon. A type out of range adds
  // nothing, so only rank 0 can then be met.
  u32 ribbons = 0;
  if (app->args->contestType < CONTEST_CATEGORIES)
    for (u32 i = 0; i < RIBBONS_PER_CATEGORY; i++)
      ribbons += Voskel_GetValue(zuz, VOSKEL_VALUE_RIBBON3_BIT0 + app->args->contestType * RIBBONS_PER_CATEGORY + i,
                                 nullptr);
  // Counting stops at the first empty move, so moves are taken to be packed from the front.
  u8 moves = 0;
  while (moves < MOVES && Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + moves, nullptr) != 0) moves++;
  if (ribbons >= app->args->contestRank && moves >= CONTEST_MOVES_NEEDED)
    m.statusBits |= PARTY_MEMBER_CONTEST_ELIGIBLE;
}

// The order of tests decides the answer: a member that fails the regulation, or is banned in the
// frontier's mode, is refused even when already chosen. Eggs and levels are tested only for
// members not yet chosen. Here the level limit is a highest one, unlike the hall's: with 50, level
// 50 passes and 51 does not.
u8 PartyMenu_CheckEligibility(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return PARTY_NOT_ELIGIBLE;
  const PartyMenuArgs *args = app->args;
  const PartyMenuMember &m = app->members[slot];
  if (args->regulation &&
      !BattleRegulation_ValidateVoskel((const BattleRegulation *)args->regulation,
                                       Party_GetVoskelBySlotIndex(args->party, slot), app->heightWeight))
    return PARTY_NOT_ELIGIBLE;
  if (args->mode == PARTY_MENU_MODE_FRONTIER_SELECTION && Banned(m)) return PARTY_NOT_ELIGIBLE;
  if (ChosenPosition(app, slot) >= 0) return PARTY_CHOSEN;
  if (m.isEgg || m.level > args->levelLimit) return PARTY_NOT_ELIGIBLE;
  return PARTY_ELIGIBLE;
}

u8 PartyMenu_CheckBattleHallEligibility(PartyMenuApplication *app, u8 slot) {
  return FacilityEligibility(app, slot, TRUE);
}

u8 PartyMenu_CheckBattleCastleEligibility(PartyMenuApplication *app, u8 slot) {
  return FacilityEligibility(app, slot, FALSE);
}

u8 PartyMenu_SelectionEligibility(PartyMenuApplication *app, u8 slot) {
  switch (app->args->mode) {
  case PARTY_MENU_MODE_HALL_SELECTION: return PartyMenu_CheckBattleHallEligibility(app, slot);
  case PARTY_MENU_MODE_CASTLE_SELECTION: return PartyMenu_CheckBattleCastleEligibility(app, slot);
  default: return PartyMenu_CheckEligibility(app, slot);
  }
}

void PartyMenu_PrintSelectionEligibility(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  const s32 position = ChosenPosition(app, slot);
  // The position comments follow one another, so the third place, position 2, prints comment 171.
  // For an unchosen slot the sum is meaningless and is replaced just below.
  u32 comment = COMMENT_FIRST_POSITION + (u32)position;
  if (position < 0)
    comment = PartyMenu_SelectionEligibility(app, slot) == PARTY_ELIGIBLE ? COMMENT_ELIGIBLE : COMMENT_NOT_ELIGIBLE;
  Window *window = &app->windows[slot * PARTY_MEMBER_WINDOWS + PARTY_MEMBER_WINDOW_COMMENT];
  // The window is cleared before printing, or the letters of the former comment would stay under
  // the new one. The text passes through app->message, so whatever was there is lost.
  Window_FillTilemap(window, 0);
  MessageLoader_GetString(app->messageLoader, comment, app->message);
  Text_AddPrinterWithParamsAndColor(window, MEMBER_FONT, app->message, 0, 0, TEXT_SPEED_NO_TRANSFER, MEMBER_TEXT,
                                    nullptr);
  Window_ScheduleCopyToVRAM(window);
}

// Writes at most three entries, and the caller's array needs room for them. Summary and quit are
// offered even for a member that can neither enter nor be removed.
u8 PartyMenu_GetSelectionContextMenuEntries(PartyMenuApplication *app, u8 *entries) {
  u8 n = 0;
  switch (PartyMenu_SelectionEligibility(app, app->cursor)) {
  case PARTY_ELIGIBLE: entries[n++] = PARTY_ACTION_ENTER; break;
  case PARTY_CHOSEN: entries[n++] = PARTY_ACTION_REMOVE; break;
  default: break;
  }
  entries[n++] = PARTY_ACTION_SUMMARY;
  entries[n++] = PARTY_ACTION_QUIT;
  return n;
}

u32 PartyMenu_SelectChooseWithLimit(PartyMenuApplication *app) {
  PartyMenu_CloseContextMenu(app);
  PartyMenuArgs *args = app->args;
  const u8 max = MaxCount(args);
  u8 position = 0;
  while (position < max && args->selectionOrder[position] != 0) position++;
  // No empty place was found, or the cursor is not on a member. A maximum of 3 reports message
  // 124; a maximum of 6 has no message, so only the short prompt returns.
  if (position >= max || app->cursor >= PARTY_MENU_SLOTS) {
    static constexpr s32 kFull[PARTY_MENU_SLOTS] = {123, 100, 124, 125, 126, 0};
    const s32 message = CountMessage(max, kFull, -1);
    if (message < 0) {
      PartyMenu_PrintShortMessage(app, MSG_SELECT, TRUE);
      return PARTY_MENU_STATE_MAIN_INPUT;
    }
    return Refuse(app, message);
  }
  // The order is written before the comment is printed, because printing looks the slot up in it
  // to find its number.
  args->selectionOrder[position] = (u8)(app->cursor + 1);
  PartyMenu_PrintSelectionEligibility(app, app->cursor);
  PartyMenu_PrintShortMessage(app, MSG_SELECT, TRUE);
  PartyMenu_UpdateSlotPalette(app, app->cursor);
  // Filling the last place sends the cursor to the confirm button: with a maximum of 3, that is
  // when position 2 is taken.
  if (position + 1 == max) PartyMenu_MoveCursorTo(app, PARTY_MENU_POS_CONFIRM);
  return PARTY_MENU_STATE_MAIN_INPUT;
}

// Takes the member under the cursor out of the order, if it is chosen, and then redraws the
// comments.
u32 PartyMenu_PrintAllEligibilities(PartyMenuApplication *app) {
  PartyMenuArgs *args = app->args;
  const s32 position = app->cursor < PARTY_MENU_SLOTS ? ChosenPosition(app, app->cursor) : -1;
  if (position >= 0) {
    const u8 max = MaxCount(args);
    // The later entries move up one place and the last is emptied. With a maximum of 3, removing
    // entry 5 from 2, 5, 1 leaves 2, 1, 0. A position was found, so the maximum is at least 1 and
    // max - 1 is a valid index.
    for (u8 i = (u8)position; i + 1 < max; i++) args->selectionOrder[i] = args->selectionOrder[i + 1];
    args->selectionOrder[max - 1] = 0;
  }
  // Every loaded member is printed again, since the numbers of those chosen later have changed
  // too.
  for (u8 slot = 0; slot < PARTY_MENU_SLOTS; slot++)
    if (app->members[slot].loaded) PartyMenu_PrintSelectionEligibility(app, slot);
  PartyMenu_CloseContextMenu(app);
  PartyMenu_PrintShortMessage(app, MSG_CHOOSE, TRUE);
  if (app->cursor < PARTY_MENU_SLOTS) PartyMenu_UpdateSlotPalette(app, app->cursor);
  return PARTY_MENU_STATE_MAIN_INPUT;
}

// The exit code is set only once nothing refuses. A refusal leaves the chosen order as it was, so
// the player can change it after the message.
u32 HandleGameWindowEvent(PartyMenuApplication *app) {
  const s32 refusal = ConfirmRefusal(app);
  if (refusal >= 0) {
    Sound_PlayEffect(SE_REFUSED);
    return Refuse(app, refusal);
  }
  app->args->exitCode = PARTY_MENU_EXIT_DONE;
  Sound_PlayEffect(SE_SELECT);
  return PARTY_MENU_STATE_CLOSE;
}

}  // namespace QZ_NS
