// The party screen's windows and what they show: the prompt and message
// boxes live as long as the screen, each screen's own windows as long as
// it shows; every screen prints its texts at once, the message box at the
// battle's text speed.
#include <algorithm>

#include "base/machine_mem.h"

#include "f/app_util.h"
#include "f/battle_party.h"
#include "f/battle_sub_menu_messages.h"
#include "f/battle_system.h"
#include "f/bg_config.h"
#include "f/contest_effect.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/party.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/window.h"
#include "f/window_frame.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the prompt box and the message box, then each
// screen's windows (screens 6 and 8 share theirs).
QZ_MACHDATA static WindowTemplate sMessageBoxWindowTemplates[2];
// The format string gives the layout of one entry, six bytes and then a 16-bit value, so it has to
// stay in step with the fields of WindowTemplate. The same string serves the other template tables
// below.
QZ_ASSET(QZ_GAME_CODE, "battle_party_sMessageBoxWindowTemplates", sMessageBoxWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sPartyVoskelScreenWindowTemplates[6];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sPartyVoskelScreenWindowTemplates", sPartyVoskelScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sSelectVoskelScreenWindowTemplates[4];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sSelectVoskelScreenWindowTemplates", sSelectVoskelScreenWindowTemplates,
         "u8*6,u16")
QZ_MACHDATA static WindowTemplate sVoskelSummaryScreenWindowTemplates[35];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelSummaryScreenWindowTemplates", sVoskelSummaryScreenWindowTemplates,
         "u8*6,u16")
QZ_MACHDATA static WindowTemplate sVoskelMovesScreenWindowTemplates[11];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelMovesScreenWindowTemplates", sVoskelMovesScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sMoveSummaryScreenWindowTemplates[17];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sMoveSummaryScreenWindowTemplates", sMoveSummaryScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sRestoreMovePPScreenWindowTemplates[5];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sRestoreMovePPScreenWindowTemplates", sRestoreMovePPScreenWindowTemplates,
         "u8*6,u16")
QZ_MACHDATA static WindowTemplate sLearnMoveScreenWindowTemplates[6];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sLearnMoveScreenWindowTemplates", sLearnMoveScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sConfirmLearnMoveScreenWindowTemplates[12];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sConfirmLearnMoveScreenWindowTemplates", sConfirmLearnMoveScreenWindowTemplates,
         "u8*6,u16")
QZ_MACHDATA static WindowTemplate sConfirmLearnMoveContestStatsWindowTemplates[7];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sConfirmLearnMoveContestStatsWindowTemplates",
         sConfirmLearnMoveContestStatsWindowTemplates, "u8*6,u16")

// Filled from the ROM: the message formatting each slot's nickname, and
// each move slot's name (the fifth the move to learn).
QZ_MACHDATA static u32 sPartyVoskelNameTextIDs[BATTLE_PARTY_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sPartyVoskelNameTextIDs", sPartyVoskelNameTextIDs, "u32")
QZ_MACHDATA static u32 sMoveNameTextIDs[5];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sMoveNameTextIDs", sMoveNameTextIDs, "u32")

namespace {

// Pairs a template table with its length. The count has to match the declared size of the table,
// because BattlePartyText_InitializeScreenWindows walks the table by it and numWindows then bounds
// every lookup through At.
struct ScreenWindows {
  const WindowTemplate *templates;
  u8 count;
};

// Both learn-move screens use one table, while the two confirm screens have their own. An unknown
// screen yields a null table and a count of 0, which BattlePartyText_InitializeScreenWindows takes
// as nothing to build.
ScreenWindows WindowsOf(u8 screen) {
  switch (screen) {
    case BATTLE_PARTY_SCREEN_PARTY:
      return {sPartyVoskelScreenWindowTemplates, 6};
    case BATTLE_PARTY_SCREEN_SELECT:
      return {sSelectVoskelScreenWindowTemplates, 4};
    case BATTLE_PARTY_SCREEN_SUMMARY:
      return {sVoskelSummaryScreenWindowTemplates, 35};
    case BATTLE_PARTY_SCREEN_MOVES:
      return {sVoskelMovesScreenWindowTemplates, 11};
    case BATTLE_PARTY_SCREEN_MOVE_SUMMARY:
      return {sMoveSummaryScreenWindowTemplates, 17};
    case BATTLE_PARTY_SCREEN_RESTORE_PP:
      return {sRestoreMovePPScreenWindowTemplates, 5};
    case BATTLE_PARTY_SCREEN_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST:
      return {sLearnMoveScreenWindowTemplates, 6};
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE:
      return {sConfirmLearnMoveScreenWindowTemplates, 12};
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST:
      return {sConfirmLearnMoveContestStatsWindowTemplates, 7};
    default:
      return {nullptr, 0};
  }
}

}  // namespace

// The pointer doubles as the mark that the boxes exist, so a second call does nothing. A failed
// allocation leaves it null, and the functions that print into the boxes test for that.
void BattlePartyText_InitializeWindows(BattleParty *bp) {
  if (!bp->bgConfig || bp->messageBoxWindows) return;
  bp->messageBoxWindows = Window_New(bp->context->heapID, 2);
  if (!bp->messageBoxWindows) return;
  for (u32 i = 0; i < 2; i++)
    Window_AddFromTemplate(bp->bgConfig, &bp->messageBoxWindows[i], &sMessageBoxWindowTemplates[i]);
}

// Does nothing while another screen's windows are still held, so
// BattlePartyText_ClearScreenWindows has to run before the next screen's windows can be built.
// Otherwise the new screen would print into the old layout.
void BattlePartyText_InitializeScreenWindows(BattleParty *bp, u8 screen) {
  const ScreenWindows w = WindowsOf(screen);
  if (!bp->bgConfig || !w.count || bp->windows) return;
  bp->windows = Window_New(bp->context->heapID, w.count);
  if (!bp->windows) return;
  // Set only once the array exists, so that At never accepts an index without an array behind it.
  bp->numWindows = w.count;
  for (u32 i = 0; i < w.count; i++) Window_AddFromTemplate(bp->bgConfig, &bp->windows[i], &w.templates[i]);
}

// Resetting both the pointer and the count makes At return null for any index, and lets
// BattlePartyText_InitializeScreenWindows build again.
void BattlePartyText_ClearScreenWindows(BattleParty *bp) {
  Windows_Delete(bp->windows, bp->numWindows);
  bp->windows = nullptr;
  bp->numWindows = 0;
}

void BattlePartyText_ClearWindows(BattleParty *bp) {
  BattlePartyText_ClearScreenWindows(bp);
  if (!bp->messageBoxWindows) return;
  // Each box is removed while the array holding it still exists; the array itself goes afterwards.
  for (u32 i = 0; i < 2; i++) Window_Remove(&bp->messageBoxWindows[i]);
  Windows_Delete(bp->messageBoxWindows, 2);
  bp->messageBoxWindows = nullptr;
}


// ---------------------------------------------------------------- texts

namespace {

constexpr u32 kArchive = 26, kAbilityTextBank = 612, kMoveTextBank = 646, kContestTextBank = 210;
// Text printed at kInstant is drawn into the window's pixels but not sent to the screen, which is
// why the printing functions end with Show. kNoPrinter is the value of textPrinterId while no
// message is being printed.
constexpr u8 kInstant = TEXT_SPEED_NO_TRANSFER, kNoPrinter = 0xFF;
constexpr u8 kFrameTile = 1, kFramePalette = 14, kBoxFill = 15;
constexpr u8 kPromptBox = 0, kMessageBox = 1;
constexpr u32 kMaxLevel = 100, kHPBarPixels = 48, kCategoryWidth = 56, kConfirmWidth = 96, kGenderGap = 8;
constexpr u32 kBasePPParam = 5, kAccuracyParam = 4, kPowerParam = 2, kCategoryParam = 1, kContestEffectParam = 10;
// kMoveToLearn is the slot number just past the four known moves 0 to 3; MoveOf, MoveName and the
// confirm button all test against it.
constexpr u32 kNameChars = 64, kScreenTextChars = 512, kAllMovesPPParam = 37, kStatusNone = 7, kMoveToLearn = 4;
constexpr u8 kSlashGlyph = 0, kLevelGlyph = 1, kLeftAligned = 0, kRightAligned = 1;

// Packs three palette indices into one value, a byte each: Colour(7, 8, 9) gives 0x070809. An
// index above 255 would spill into its neighbour.
constexpr u32 Colour(u32 letter, u32 shadow, u32 background) { return letter << 16 | shadow << 8 | background; }
constexpr u32 kButtonColour = Colour(7, 8, 9), kListColour = Colour(15, 14, 0), kDataColour = Colour(1, 2, 0);

// The bank's messages the screens print.
enum : u32 {
  // Some messages are reached by arithmetic or by literal number, not by name: the category names
  // are MSG_CATEGORY plus 0 to 2, and the stat labels and values alternate from 32 to 41.
  // Renumbering one of them means checking those tables too.
  MSG_ABILITY = 8, MSG_HELD_ITEM = 9, MSG_PP_LABEL = 14, MSG_SHIFT = 15, MSG_MALE = 16, MSG_FEMALE = 17,
  MSG_SUMMARY = 18, MSG_CHECK_MOVES = 19, MSG_NOTHING_HELD = 20, MSG_LEVEL_LABEL = 23, MSG_LEVEL = 24,
  MSG_NEXT_LABEL = 25, MSG_NEXT = 26, MSG_HP_LABEL = 28, MSG_HP = 29, MSG_MAX_HP = 30, MSG_HP_SLASH = 31,
  MSG_STAT_FIRST = 33, MSG_MOVE_PP_LABEL = 43, MSG_MOVE_PP = 44, MSG_MOVE_MAX_PP = 45, MSG_MOVE_SLASH = 46,
  MSG_POWER_LABEL = 48, MSG_POWER = 49, MSG_NO_VALUE = 50, MSG_ACCURACY_LABEL = 51, MSG_ACCURACY = 52,
  MSG_CATEGORY_LABEL = 53, MSG_CATEGORY = 54, MSG_APPEAL_LABEL = 57, MSG_FORGET = 58, MSG_GIVE_UP = 59,
  MSG_HM_KEPT = 60, MSG_PROMPT = 6, MSG_PROMPT_ITEM = 7, MSG_RESTORE_PP_PROMPT = 94,
};

// The screen's windows of one set, and where the other set starts.
u32 SetOffset(const BattleParty *bp, u8 screen) {
  // The summary table holds 13 windows of set one (0 to 12), nine shared ones (13 to 21) and 13 of
  // set two (22 to 34). The moves table splits into 0 to 4, 5 and 6 to 10, and the move summary
  // table into 0 to 5, 6 to 10 and 11 to 16. The offsets must follow any change to those tables.
  if (!bp->windowSet) return 0;
  switch (screen) {
    case BATTLE_PARTY_SCREEN_SUMMARY: return 22;
    case BATTLE_PARTY_SCREEN_MOVES: return 6;
    case BATTLE_PARTY_SCREEN_MOVE_SUMMARY: return 11;
    default: return 0;
  }
}

// The bounds test lets callers name a window that the current screen lacks: they get null and skip
// it. PrintMoveData relies on this when it is handed ~0u.
Window *At(BattleParty *bp, u32 window) { return bp->windows && window < bp->numWindows ? &bp->windows[window] : nullptr; }
// The width in pixels, as a window's own width is counted in tiles of 8.
u32 WidthOf(const Window *w) { return (u32)Window_GetWidth(w) * 8; }

// The remainder keeps the index inside the member array even when the selection holds a value past
// the last slot.
BattlePartyVoskel &Chosen(BattleParty *bp) { return bp->members[bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS]; }

// Message `id` formatted for a screen text (the message box may still be
// printing `errorString`).
String *Message(BattleParty *bp, u32 id) {
  // The result is the shared screenText, not a new string: callers must not free it, and the next
  // call overwrites it. A text has to be printed or copied before another message is fetched. Null
  // comes back when the loader or the buffer is absent.
  if (!bp->messageLoader || !bp->screenText) return nullptr;
  String *src = MessageLoader_GetNewString(bp->messageLoader, id);
  if (!src) return nullptr;
  // Formatting fills in whatever the template's arguments hold at this moment, so names and
  // numbers must be set before the call. Without a template the message is copied as it stands.
  if (bp->stringTemplate) StringTemplate_Format(bp->stringTemplate, bp->screenText, src);
  else String_Copy(bp->screenText, src);
  String_Free(src);
  return bp->screenText;
}

// The value goes into argument 0, the same one the name setters use, so each number or name must
// be formatted before the next is set.
String *Number(BattleParty *bp, u32 id, u32 value, u32 digits) {
  if (bp->stringTemplate) StringTemplate_SetNumber(bp->stringTemplate, 0, (s32)value, digits, PADDING_NONE, 1);
  return Message(bp, id);
}

u32 TextWidth(u32 font, const String *s) { return s ? Font_CalcStringWidth(font, s, 0) : 0; }

void Print(Window *w, u32 font, const String *s, u32 x, u32 y, u32 colour) {
  // Accepting a null window or string lets callers pass the result of Message straight in without
  // testing it.
  if (w && s) Text_AddPrinterWithParamsAndColor(w, font, s, x, y, kInstant, colour, nullptr);
}
// Ending at x `right`.
void PrintRight(Window *w, u32 font, const String *s, u32 right, u32 y, u32 colour) {
  // A text wider than `right` starts at 0 instead of wrapping below zero in unsigned arithmetic.
  // With `right` 80 and a text 12 pixels wide, printing starts at 68.
  const u32 width = TextWidth(font, s);
  Print(w, font, s, right > width ? right - width : 0, y, colour);
}
void PrintCentred(Window *w, u32 font, const String *s, u32 width, u32 y, u32 colour) {
  // Half of the spare width goes to the left: a 40-pixel text in a width of 96 starts at 28. A
  // text too wide to fit starts at 0.
  const u32 text = TextWidth(font, s);
  Print(w, font, s, width > text ? (width - text) / 2 : 0, y, colour);
}

void Show(Window *w) {
  if (w) Window_ScheduleCopyToVRAM(w);
}

// A whole message in a window, then shown.
void Label(BattleParty *bp, u32 window, u32 id, u32 font, u32 colour, bool centred = false) {
  Window *w = At(bp, window);
  if (!w) return;
  String *s = Message(bp, id);
  if (centred) PrintCentred(w, font, s, WidthOf(w), 0, colour);
  else Print(w, font, s, 0, 0, colour);
  Show(w);
}

void PrintButtonText(BattleParty *bp, u32 window, u32 id) {
  Window *w = At(bp, window);
  if (!w) return;
  PrintCentred(w, 2, Message(bp, id), WidthOf(w), 6, kButtonColour);
  Show(w);
}

// The mark of gender 0 or 1, or null.
String *GenderMark(BattleParty *bp, const BattlePartyVoskel &m) {
  // Eggs, members with the mark hidden and gender values above 1 get no mark. The result lives in
  // screenText, so a name fetched earlier must already be printed or copied.
  if (m.hideGender || m.isEgg || m.gender > 1) return nullptr;
  return Message(bp, m.gender ? MSG_FEMALE : MSG_MALE);
}
// Callers ask only after GenderMark has returned a mark, so gender is 0 or 1 here. Font 2 goes
// with the button colours and takes a different set of palette entries from the other fonts.
u32 GenderColour(const BattlePartyVoskel &m, u32 font) {
  if (m.gender) return font == 2 ? Colour(12, 13, 0) : Colour(3, 4, 0);
  return font == 2 ? Colour(10, 11, 0) : Colour(7, 8, 0);
}

// The slot indexes both the members and the message table without a check, so callers must keep it
// below BATTLE_PARTY_SLOTS.
String *Nickname(BattleParty *bp, u32 slot) {
  const BattlePartyVoskel &m = bp->members[slot];
  if (bp->stringTemplate && m.creature)
    StringTemplate_SetNickname(bp->stringTemplate, 0, Voskel_GetBoxVoskel(m.creature));
  return Message(bp, sPartyVoskelNameTextIDs[slot]);
}

void PrintVoskelNameHeader(BattleParty *bp, u32 window, u32 font, u32 slot, u32 x, u32 y) {
  Window *w = At(bp, window);
  if (!w || slot >= BATTLE_PARTY_SLOTS) return;
  const BattlePartyVoskel &m = bp->members[slot];
  // The name has to be drawn before GenderMark runs, since both texts pass through screenText. The
  // mark then goes at the right edge of the window on the same line.
  Print(w, font, Nickname(bp, slot), x, y, font == 2 ? kButtonColour : kListColour);
  if (String *mark = GenderMark(bp, m)) PrintRight(w, 0, mark, WidthOf(w), y, GenderColour(m, font));
  Show(w);
}

// Screen 1's name and mark, centred together.
void PrintSelectedVoskelName(BattleParty *bp, u32 window) {
  Window *w = At(bp, window);
  const u32 slot = bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS;
  if (!w) return;
  const BattlePartyVoskel &m = bp->members[slot];
  // Centring needs the widths of the name and the mark before either is drawn, but fetching the
  // mark overwrites screenText. The name is therefore kept in a string of its own, freed at the
  // end.
  String *name = String_Init(kNameChars, bp->context->heapID);
  if (!name) return;
  if (String *s = Nickname(bp, slot)) String_Copy(name, s);
  const u32 nameWidth = TextWidth(2, name);
  String *mark = GenderMark(bp, m);
  // A 60-pixel name and a 6-pixel mark make 60 + 8 + 6 = 74. In a 128-pixel window the name starts
  // at 27 and the mark at 95. Without a mark the gap is dropped too, so the name alone is centred.
  const u32 total = nameWidth + (mark ? kGenderGap + TextWidth(0, mark) : 0);
  const u32 x = WidthOf(w) > total ? (WidthOf(w) - total) / 2 : 0;
  Print(w, 2, name, x, 8, kButtonColour);
  if (mark) Print(w, 0, mark, x + nameWidth + kGenderGap, 8, GenderColour(m, 2));
  String_Free(name);
  Show(w);
}

// A move of the chosen creature, or the move to learn.
struct MoveData {
  u32 move, curPP, maxPP, accuracy, power, category;
};
// Slots 0 to 3 come from the chosen member's stored moves. Slot 4 and above stand for the move to
// learn, which belongs to no member yet, so its data is loaded from the move table and its base PP
// serves as both current and maximum.
MoveData MoveOf(BattleParty *bp, u32 moveSlot) {
  if (moveSlot >= kMoveToLearn) {
    const u32 move = bp->context->moveToLearn;
    const u32 pp = (u32)MoveTable_LoadParam(move, kBasePPParam);
    return {move, pp, pp, (u32)MoveTable_LoadParam(move, kAccuracyParam), (u32)MoveTable_LoadParam(move, kPowerParam),
            (u32)MoveTable_LoadParam(move, kCategoryParam)};
  }
  const BattlePartyMove &mv = Chosen(bp).moves[moveSlot];
  return {mv.move, mv.curPP, mv.maxPP, mv.accuracy, mv.power, mv.category};
}

// The move name goes into argument 0 and is formatted by the slot's own message. Slots past 4 are
// clamped to 4, the last entry of the table.
String *MoveName(BattleParty *bp, u32 moveSlot, u32 move) {
  if (bp->stringTemplate) StringTemplate_SetMoveName(bp->stringTemplate, 0, move);
  return Message(bp, sMoveNameTextIDs[std::min(moveSlot, kMoveToLearn)]);
}

// The name on top, the PP line below it.
void PrintMoveButton(BattleParty *bp, u32 window, u32 moveSlot) {
  Window *w = At(bp, window);
  const MoveData d = MoveOf(bp, moveSlot);
  // An empty move slot (move 0) leaves its window untouched.
  if (!w || !d.move) return;
  PrintCentred(w, 2, MoveName(bp, moveSlot, d.move), WidthOf(w), 8, kButtonColour);
  Print(w, 0, Message(bp, MSG_MOVE_PP_LABEL), 40, 24, kListColour);
  PrintRight(w, 0, Number(bp, MSG_MOVE_PP, d.curPP, 2), 80, 24, kListColour);
  // This call also leaves the separator in screenText, which the next line prints from there. It
  // has to follow the current PP and precede the maximum, as Number overwrites the buffer. The
  // current value ends at x 80, the separator starts there and the maximum follows it.
  const u32 slash = TextWidth(0, Message(bp, MSG_MOVE_SLASH));
  Print(w, 0, bp->screenText, 80, 24, kListColour);
  Print(w, 0, Number(bp, MSG_MOVE_MAX_PP, d.maxPP, 2), 80 + slash, 24, kListColour);
  Show(w);
}

// "current / maximum" (three digits each) with the separator centred in
// the window, the current value ending where it starts.
struct FractionTexts {
  // The ids of the three messages PrintFraction needs, so that the same layout serves both PP and
  // HP.
  u32 separator, current, maximum;
};
void PrintFraction(BattleParty *bp, Window *w, FractionTexts ids, u32 current, u32 maximum, u32 colour) {
  if (!w) return;
  // Measuring the separator also leaves it in screenText, so it is printed before the two numbers
  // replace it. In a 64-pixel window with a 6-pixel separator, the separator starts at 29, the
  // current value ends at 29 and the maximum starts at 35.
  const u32 width = WidthOf(w), separator = TextWidth(0, Message(bp, ids.separator));
  const u32 x = width > separator ? (width - separator) / 2 : 0;
  Print(w, 0, bp->screenText, x, 0, colour);
  PrintRight(w, 0, Number(bp, ids.current, current, 3), x, 0, colour);
  Print(w, 0, Number(bp, ids.maximum, maximum, 3), x + separator, 0, colour);
  Show(w);
}

// Move data windows: name, PP, accuracy, power, description, category.
struct MoveWindows {
  // Holds window indices, not pointers. An index outside the current screen's windows, such as
  // ~0u, makes PrintMoveData leave that part out.
  u32 name, pp, accuracy, power, description, category;
};

void PrintMoveData(BattleParty *bp, const MoveWindows &at, u32 moveSlot) {
  const MoveData d = MoveOf(bp, moveSlot);
  // With no move in the slot, none of the windows is drawn or shown.
  if (!d.move) return;
  if (Window *w = At(bp, at.name)) Print(w, 0, MoveName(bp, moveSlot, d.move), 0, 0, kListColour), Show(w);
  PrintFraction(bp, At(bp, at.pp), {MSG_MOVE_SLASH, MSG_MOVE_PP, MSG_MOVE_MAX_PP}, d.curPP, d.maxPP, kListColour);
  if (Window *w = At(bp, at.accuracy)) {
    // An accuracy of 0 stands for a move without one and prints the no-value text.
    PrintRight(w, 0, d.accuracy ? Number(bp, MSG_ACCURACY, d.accuracy, 3) : Message(bp, MSG_NO_VALUE), WidthOf(w), 0,
               kDataColour);
    Show(w);
  }
  if (Window *w = At(bp, at.power)) {
    // Power 0 and power 1 both print the no-value text; 2 is the lowest power shown as a number.
    PrintRight(w, 0, d.power > 1 ? Number(bp, MSG_POWER, d.power, 3) : Message(bp, MSG_NO_VALUE), WidthOf(w), 0,
               kDataColour);
    Show(w);
  }
  if (Window *w = At(bp, at.description)) {
    // Unlike the result of Message, this string is newly allocated and has to be freed here. The
    // move number is also the number of its entry in the description bank.
    if (String *s = MessageBank_GetNewStringFromVARC(kArchive, kMoveTextBank, d.move, bp->context->heapID)) {
      Print(w, 0, s, 0, 0, kDataColour);
      String_Free(s);
    }
    Show(w);
  }
  if (Window *w = At(bp, at.category)) {
    // The category messages are in a different order from the category values, so 1 and 2 are
    // swapped: category 1 prints message 56 and category 2 message 55. A value of 3 or more falls
    // back to message 54.
    static const u8 kByCategory[3] = {0, 2, 1};
    const u32 id = MSG_CATEGORY + (d.category < 3 ? kByCategory[d.category] : 0);
    // Centred within a fixed 56 pixels, not the window's own width.
    PrintCentred(w, 0, Message(bp, id), kCategoryWidth, 0, kDataColour);
    Show(w);
  }
}

void PrintConfirmButton(BattleParty *bp, u32 window) {
  Window *w = At(bp, window);
  if (!w) return;
  // Choosing the new move itself means not learning it, so the button offers to give up; for one
  // of the known moves it offers to forget that move.
  const u32 id = bp->context->selectedMoveSlot == kMoveToLearn ? MSG_GIVE_UP : MSG_FORGET;
  PrintCentred(w, 2, Message(bp, id), kConfirmWidth, 6, kButtonColour);
  Show(w);
}

void PrintSelectOptionText(BattleParty *bp, u32 id) {
  if (!bp->messageBoxWindows) return;
  Window *w = &bp->messageBoxWindows[kPromptBox];
  Window_DrawMessageBoxWithScrollCursor(w, FALSE, kFrameTile, kFramePalette);
  // The fill wipes the previous prompt and so must come before the print.
  Window_FillTilemap(w, kBoxFill);
  Print(w, 1, Message(bp, id), 0, 0, kDataColour);
  Show(w);
}

// The four rows of the HP bar, by how much is left.
void DrawVoskelHealthBar(Window *w, const BattlePartyVoskel &m, u32 x, u32 y) {
  // `colour` is the first of two neighbouring palette entries: the two middle rows use it, and the
  // single rows above and below use the next one. A green bar at y 24 has entry 2 on row 25, entry
  // 1 on rows 26 and 27, and entry 2 on row 28.
  u8 colour = 0;
  switch (HealthBar_Color(m.curHP, m.maxHP, kHPBarPixels)) {
    case HEALTH_BAR_FULL:
    case HEALTH_BAR_GREEN: colour = 1; break;
    case HEALTH_BAR_YELLOW: colour = 3; break;
    case HEALTH_BAR_RED: colour = 5; break;
    // Any other result, such as an empty bar, draws nothing. Pixels already in the window stay, so
    // a caller that redraws must clear the area first.
    default: return;
  }
  // The current HP scaled to a bar of 48 pixels, the same length that is passed when the colour is
  // chosen.
  const u16 length = App_PixelCount(m.curHP, m.maxHP, kHPBarPixels);
  Window_FillRectWithColor(w, (u8)(colour + 1), (u16)x, (u16)(y + 1), length, 1);
  Window_FillRectWithColor(w, colour, (u16)x, (u16)(y + 2), length, 2);
  Window_FillRectWithColor(w, (u8)(colour + 1), (u16)x, (u16)(y + 4), length, 1);
}

void RenderPartyScreen(BattleParty *bp) {
  // Without a party the count is 0 and only the prompt is printed.
  const u32 count = bp->context->party ? Party_GetCurrentCount(bp->context->party) : 0;
  for (u8 slot = 0; slot < BATTLE_PARTY_SLOTS && slot < count; slot++) {
    const BattlePartyVoskel &m = bp->members[slot];
    if (!m.species) continue;
    PrintVoskelNameHeader(bp, slot, 2, slot, 32, 8);
    // An egg shows its name but no HP, bar or level.
    if (m.isEgg) continue;
    BattlePartyText_RenderPartyVoskelStats(bp, slot);
    // The level is printed only while the member has no status to show.
    if (m.statusIcon == kStatusNone) BattlePartyText_PrintPartyVoskelLevel(bp, slot);
  }
  PrintSelectOptionText(bp, bp->context->mode == BATTLE_PARTY_MODE_USE_ITEM ? MSG_PROMPT_ITEM : MSG_PROMPT);
}

void RenderSelectScreen(BattleParty *bp) {
  PrintSelectedVoskelName(bp, 0);
  PrintButtonText(bp, 1, MSG_SHIFT);
  // For an egg the buttons for the summary and the moves stay blank; only the shift button is
  // labelled.
  if (Chosen(bp).isEgg) return;
  PrintButtonText(bp, 2, MSG_SUMMARY);
  PrintButtonText(bp, 3, MSG_CHECK_MOVES);
}

void RenderSummaryScreen(BattleParty *bp, u32 s) {
  // The order is HP, attack, defense, speed, special attack, special defense, which is why the ids
  // are not ascending. The labels go to windows 13 to 18, which both window sets share; everything
  // placed relative to `s` belongs to one set.
  static const u8 kLabels[6] = {MSG_HP_LABEL, 32, 34, 40, 36, 38};
  for (u32 i = 0; i < 6; i++) Label(bp, 13 + i, kLabels[i], 0, kDataColour);
  Label(bp, 19, MSG_LEVEL_LABEL, 0, kDataColour);
  Label(bp, 20, MSG_NEXT_LABEL, 0, kDataColour);
  PrintButtonText(bp, 21, MSG_CHECK_MOVES);
  const u32 slot = bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS;
  const BattlePartyVoskel &m = bp->members[slot];
  PrintVoskelNameHeader(bp, s, 0, slot, 0, 0);
  // The ability name must be in argument 0 before the label is formatted, because the item name
  // set further down replaces it.
  if (bp->stringTemplate) StringTemplate_SetAbilityName(bp->stringTemplate, 0, m.ability);
  Label(bp, s + 1, MSG_ABILITY, 0, kDataColour);
  if (Window *w = At(bp, s + 2)) {
    if (String *d = MessageBank_GetNewStringFromVARC(kArchive, kAbilityTextBank, m.ability, bp->context->heapID)) {
      Print(w, 0, d, 0, 0, kDataColour);
      String_Free(d);
    }
    Show(w);
  }
  // Only a held item needs its name in the template, as the other message is chosen when heldItem
  // is 0.
  if (m.heldItem && bp->stringTemplate) StringTemplate_SetItemName(bp->stringTemplate, 0, m.heldItem);
  Label(bp, s + 3, m.heldItem ? MSG_HELD_ITEM : MSG_NOTHING_HELD, 0, kDataColour);
  PrintFraction(bp, At(bp, s + 4), {MSG_HP_SLASH, MSG_HP, MSG_MAX_HP}, m.curHP, m.maxHP, kDataColour);
  // Attack, defense, speed, special attack, special defense.
  static const u8 kStats[5] = {MSG_STAT_FIRST, 35, 41, 37, 39};
  // Must keep the order of kStats, since one index picks the message, the value and the window: i
  // = 2 prints the speed with message 41 in window s + 7.
  const u16 values[5] = {m.attack, m.defense, m.speed, m.spAttack, m.spDefense};
  for (u32 i = 0; i < 5; i++)
    if (Window *w = At(bp, s + 5 + i)) PrintRight(w, 0, Number(bp, kStats[i], values[i], 3), WidthOf(w), 0, kDataColour), Show(w);
  if (Window *w = At(bp, s + 10)) DrawVoskelHealthBar(w, m, 0, 0), Show(w);
  if (Window *w = At(bp, s + 11)) Print(w, 0, Number(bp, MSG_LEVEL, m.level, 3), 0, 0, kDataColour), Show(w);
  if (Window *w = At(bp, s + 12)) {
    // At level 100, or when the experience already reaches the next threshold, the result is 0;
    // the comparison also keeps the unsigned subtraction from wrapping. With 940 experience and a
    // threshold of 1000 it prints 60.
    const u32 next = m.level < kMaxLevel && m.nextLevelExp > m.exp ? m.nextLevelExp - m.exp : 0;
    PrintRight(w, 0, Number(bp, MSG_NEXT, next, 6), WidthOf(w), 0, kDataColour);
    Show(w);
  }
}

// Window 5 is the button both sets share. The header takes window `s` and the moves the four after
// it, so set two uses 6 for the name and 7 to 10 for the moves.
void RenderMovesScreen(BattleParty *bp, u32 s) {
  PrintButtonText(bp, 5, MSG_SUMMARY);
  PrintVoskelNameHeader(bp, s, 0, bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS, 0, 0);
  for (u32 i = 0; i < 4; i++) PrintMoveButton(bp, s + 1 + i, i);
}

void RenderMoveSummaryScreen(BattleParty *bp, u32 s) {
  PrintVoskelNameHeader(bp, 6, 0, bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS, 0, 0);
  Label(bp, 7, MSG_PP_LABEL, 0, kDataColour);
  Label(bp, 8, MSG_ACCURACY_LABEL, 0, kDataColour);
  Label(bp, 9, MSG_POWER_LABEL, 0, kDataColour);
  Label(bp, 10, MSG_CATEGORY_LABEL, 0, kDataColour, true);
  // The six data windows start at `s`, while the labels in 7 to 10 are shared. The clamp to 3
  // keeps this screen on the known moves, since a slot of 4 would make MoveOf load the move to
  // learn.
  PrintMoveData(bp, {s, s + 1, s + 2, s + 3, s + 4, s + 5}, std::min<u32>(bp->context->selectedMoveSlot, 3));
}

void RenderMoveButtonsScreen(BattleParty *bp, bool withNewMove) {
  PrintVoskelNameHeader(bp, 0, 0, bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS, 0, 0);
  for (u32 i = 0; i < 4; i++) PrintMoveButton(bp, 1 + i, i);
  // Only the learn-move table has a sixth window; the PP screen's table ends at window 4.
  if (withNewMove) PrintMoveButton(bp, 5, kMoveToLearn);
}

void RenderConfirmScreen(BattleParty *bp) {
  PrintVoskelNameHeader(bp, 0, 0, bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS, 0, 0);
  Label(bp, 2, MSG_PP_LABEL, 0, kDataColour);
  Label(bp, 4, MSG_ACCURACY_LABEL, 0, kDataColour);
  Label(bp, 5, MSG_POWER_LABEL, 0, kDataColour);
  Label(bp, 9, MSG_CATEGORY_LABEL, 0, kDataColour, true);
  // The indices follow the fields of MoveWindows: name, PP, accuracy, power, description,
  // category. The clamp to 4 lets this screen show the move to learn as well as the known ones.
  PrintMoveData(bp, {1, 3, 6, 7, 8, 10}, std::min<u32>(bp->context->selectedMoveSlot, kMoveToLearn));
  PrintConfirmButton(bp, 11);
}

void RenderConfirmContestScreen(BattleParty *bp) {
  PrintVoskelNameHeader(bp, 0, 0, bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS, 0, 0);
  Label(bp, 2, MSG_PP_LABEL, 0, kDataColour);
  if (Window *w = At(bp, 4)) PrintCentred(w, 0, Message(bp, MSG_APPEAL_LABEL), kConfirmWidth, 0, kDataColour), Show(w);
  const u32 moveSlot = std::min<u32>(bp->context->selectedMoveSlot, kMoveToLearn);
  // Only the name and the PP are drawn here; the four ~0u entries make At return null for the
  // remaining parts.
  PrintMoveData(bp, {1, 3, ~0u, ~0u, ~0u, ~0u}, moveSlot);
  if (Window *w = At(bp, 5)) {
    // The move's contest effect is turned into an entry number by sub_0209577C, and that entry is
    // the text printed. The string is owned here and freed after printing.
    const u32 effect = (u32)MoveTable_LoadParam(MoveOf(bp, moveSlot).move, kContestEffectParam);
    if (String *t = MessageBank_GetNewStringFromVARC(kArchive, kContestTextBank, sub_0209577C(effect),
                                                     bp->context->heapID)) {
      Print(w, 0, t, 0, 0, kDataColour);
      String_Free(t);
    }
    Show(w);
  }
  PrintConfirmButton(bp, 6);
}

}  // namespace

// Has to run before anything is rendered: without the loader and screenText, Message returns null
// and the texts stay blank. screenText is a buffer apart from errorString so that drawing a screen
// cannot change a message still being printed.
void InitializeMessageLoader(BattleParty *bp) {
  BattleSubMenu_OpenMessages(3, bp->context->heapID, &bp->messageLoader, &bp->stringTemplate, &bp->errorString);
  bp->screenText = String_Init(kScreenTextChars, bp->context->heapID);
  // The special glyphs use the same three palette entries as kListColour.
  bp->fontSpecialChars = FontSpecialChars_Init(15, 14, 0, bp->context->heapID);
  bp->textPrinterId = kNoPrinter;
}

void CleanupMessageLoader(BattleParty *bp) {
  BattleSubMenu_CloseMessages(&bp->messageLoader, &bp->stringTemplate, &bp->errorString);
  if (bp->fontSpecialChars) FontSpecialChars_Free(bp->fontSpecialChars);
  if (bp->screenText) String_Free(bp->screenText);
  // With screenText null, Message returns null, and with fontSpecialChars null the HP and level
  // functions return early, so a late call draws no text.
  bp->fontSpecialChars = nullptr;
  bp->screenText = nullptr;
}

void BattlePartyText_ChangeScreen(BattleParty *bp, u8 screen) {
  // Taken before windowSet flips at the end. The first summary render with windowSet 0 draws into
  // windows 0 to 12, the next one into 22 to 34. The screen's windows must already be built, or At
  // returns null and nothing appears.
  const u32 s = SetOffset(bp, screen);
  switch (screen) {
    case BATTLE_PARTY_SCREEN_PARTY: RenderPartyScreen(bp); break;
    case BATTLE_PARTY_SCREEN_SELECT: RenderSelectScreen(bp); break;
    case BATTLE_PARTY_SCREEN_SUMMARY: RenderSummaryScreen(bp, s); break;
    case BATTLE_PARTY_SCREEN_MOVES: RenderMovesScreen(bp, s); break;
    case BATTLE_PARTY_SCREEN_MOVE_SUMMARY: RenderMoveSummaryScreen(bp, s); break;
    case BATTLE_PARTY_SCREEN_RESTORE_PP:
      RenderMoveButtonsScreen(bp, false);
      // The prompt to choose a move appears only when the item's parameter is 0; an item that
      // restores all moves needs no choice.
      if (!Item_LoadParam(bp->context->item, kAllMovesPPParam, bp->context->heapID))
        PrintSelectOptionText(bp, MSG_RESTORE_PP_PROMPT);
      break;
    case BATTLE_PARTY_SCREEN_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST: RenderMoveButtonsScreen(bp, true); break;
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE: RenderConfirmScreen(bp); break;
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST: RenderConfirmContestScreen(bp); break;
    default: return;
  }
  // The next render of a two-set screen draws the other set, so a press
  // scrolls the set on show.
  if (screen >= BATTLE_PARTY_SCREEN_SUMMARY && screen <= BATTLE_PARTY_SCREEN_MOVE_SUMMARY) bp->windowSet ^= 1;
}

void BattlePartyText_DisplayErrorMessage(BattleParty *bp) {
  // Reset first, so that an early return leaves no stale printer id behind for a caller that waits
  // on it.
  bp->textPrinterId = kNoPrinter;
  if (!bp->messageBoxWindows || !bp->errorString) return;
  Window *w = &bp->messageBoxWindows[kMessageBox];
  Window_DrawMessageBoxWithScrollCursor(w, FALSE, kFrameTile, kFramePalette);
  Window_FillTilemap(w, kBoxFill);
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  // Without a battle system to ask, the speed falls back to 1.
  const u32 speed = bp->context->battleSystem ? BattleSystem_GetTextSpeed(bp->context->battleSystem) : 1;
  // The text may still be printing after this returns, so the caller has to fill errorString
  // beforehand and leave it unchanged until the printer is done.
  bp->textPrinterId = Text_AddPrinterWithParams(w, 1, bp->errorString, 0, 0, speed, nullptr);
  Show(w);
}

void BattlePartyText_PrintHMMovesCantBeForgottenText(BattleParty *bp) {
  // These are the windows that hold the effect text on the contest screen and the move description
  // on the other confirm screen. The notice takes the place of that text, so the window is wiped
  // first.
  Window *w = At(bp, bp->screen == BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST ? 5 : 8);
  if (!w) return;
  Window_FillTilemap(w, 0);
  Print(w, 0, Message(bp, MSG_HM_KEPT), 0, 0, kDataColour);
  Show(w);
}

void ClearMoveStats(BattleParty *bp) {
  BattlePartySprites_HideCategoryIcon(bp);
  // The category, accuracy and power windows as RenderConfirmScreen lays them out. Name, PP and
  // description are left alone.
  for (u32 window : {10u, 6u, 7u})
    if (Window *w = At(bp, window)) {
      Window_FillTilemap(w, 0);
      Show(w);
    }
}

void BattlePartyText_RenderPartyVoskelStats(BattleParty *bp, u8 slot) {
  Window *w = slot < BATTLE_PARTY_SLOTS ? At(bp, slot) : nullptr;
  if (!w || !bp->fontSpecialChars) return;
  const BattlePartyVoskel &m = bp->members[slot];
  // The current HP and the bar are wiped so the function can be called again after HP changes;
  // otherwise a shorter bar would leave the end of the longer one visible. The first area covers x
  // 56 to 79, where the three digits go, and the second x 64 to 127, which holds the 48-pixel bar.
  Window_FillRectWithColor(w, 0, 56, 32, 24, 8);
  Window_FillRectWithColor(w, 0, 64, 24, 64, 8);
  // The current HP is right-aligned so that it ends against the slash at x 80, and the maximum is
  // left-aligned from 88, just after it.
  FontSpecialChars_DrawPartyScreenHPText(bp->fontSpecialChars, m.curHP, 3, kRightAligned, w, 56, 32);
  FontSpecialChars_DrawPartyScreenLevelText(bp->fontSpecialChars, kSlashGlyph, w, 80, 32);
  FontSpecialChars_DrawPartyScreenHPText(bp->fontSpecialChars, m.maxHP, 3, kLeftAligned, w, 88, 32);
  DrawVoskelHealthBar(w, m, 64, 24);
  Show(w);
}

void BattlePartyText_PrintPartyVoskelLevel(BattleParty *bp, u8 slot) {
  Window *w = slot < BATTLE_PARTY_SLOTS ? At(bp, slot) : nullptr;
  // The egg test is repeated here because the function can be called apart from RenderPartyScreen,
  // which skips eggs itself.
  if (!w || !bp->fontSpecialChars || bp->members[slot].isEgg) return;
  FontSpecialChars_DrawPartyScreenText(bp->fontSpecialChars, kLevelGlyph, bp->members[slot].level, 3, kLeftAligned, w,
                                       8, 32);
  Show(w);
}

void BattlePartyText_PrintSelectedMoveCurrentPP(BattleParty *bp, u8 window, u8 moveSlot) {
  Window *w = At(bp, window);
  // Only slots 0 to 3 index the member's moves, so the move to learn is refused.
  if (!w || moveSlot >= 4) return;
  // Finds where the label that PrintMoveButton drew at x 40 ends, so only the number between it
  // and the separator at 80 is wiped. With a 16-pixel label, 24 pixels from x 56 are cleared, and
  // the label, separator and maximum stay as they are.
  const u32 from = 40 + TextWidth(0, Message(bp, MSG_MOVE_PP_LABEL));
  if (from < 80) Window_FillRectWithColor(w, 0, (u16)from, 24, (u16)(80 - from), 16);
  PrintRight(w, 0, Number(bp, MSG_MOVE_PP, Chosen(bp).moves[moveSlot].curPP, 2), 80, 24, kListColour);
  Show(w);
}

}  // namespace QZ_NS
