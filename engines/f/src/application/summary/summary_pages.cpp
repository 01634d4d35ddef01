// What the summary's pages show: the creature as the screen keeps it, the
// fixed windows and each page's own, the experience and health bars, the
// move rows.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/app_util.h"
#include "f/bg_config.h"
#include "f/contest_effect.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/trainer_memo.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/voskel_summary.h"
#include "f/voskel_summary_screen.h"
#include "f/voskel_traits.h"
#include "f/window.h"
#include "f/window_frame.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {
constexpr u32 MESSAGE_ARCHIVE = 26, SUMMARY_BANK = 455, RIBBON_BANK = 535, MOVE_NAME_BANK = 647, ABILITY_BANK = 612,
              MOVE_ABOUT_BANK = 646, CONTEST_EFFECT_BANK = 210;
constexpr u32 FONT = 0, NAME_LENGTH = 12, OT_NAME_LENGTH = 8, FORMAT_LENGTH = 128, TEXT_LENGTH = 256;
// The low byte of each colour equals the value its window is filled with: 0 for the ordinary
// windows and 15, the same as FEED_FILL, for the message box. Change a fill and its colour
// together.
constexpr u32 TITLE = 15 << 16 | 14 << 8 | 0, BODY = 1 << 16 | 2 << 8 | 0, GENDER_0 = 3 << 16 | 4 << 8 | 0,
              GENDER_1 = 5 << 16 | 6 << 8 | 0, MESSAGE_BOX = 1 << 16 | 2 << 8 | 15;
// NO_FLAVOR is one past the last flavour index, so it can still be added to MSG_FLAVOR: 166 + 5
// picks message 171.
constexpr u32 LAST_MOVE = 467, LEVEL_CAP = 100, FLAVORS = 5, NO_FLAVOR = 5, CHARSET = 1;
constexpr u32 LEVEL_GLYPH = 1;
// The fixed windows with a role of their own.
enum : u32 {
  WINDOW_INFO_HEADING = 0,
  WINDOW_MEMO_HEADING = 1,
  WINDOW_SKILLS_HEADING = 2,
  WINDOW_CONDITION_HEADING = 3,
  WINDOW_BATTLE_HEADING = 4,
  WINDOW_CONTEST_HEADING = 5,
  WINDOW_INFO_FIRST_LABEL = 7,
  WINDOW_INFO_LAST = 14,
  WINDOW_SKILLS_FIRST_LABEL = 15,
  WINDOW_SKILLS_LAST_LABEL = 21,
  WINDOW_CONDITION_LABEL = 22,
  WINDOW_CANCEL = 24,
  WINDOW_EXIT = 28,
  WINDOW_RIBBONS_LABEL = 30,
  WINDOW_RIBBONS_HEADING = 31,
  WINDOW_HELD_ITEM = 32,
  WINDOW_LEVEL = 33,
  WINDOW_NAME = 34,
  WINDOW_PROMPT = 35,
};
// The messages the fixed windows print once: {window, message, alignment}.
enum : u8 { LEFT, CENTRED };
struct FixedText {
  u8 window;
  u8 align;
  u16 message;
  u32 colour;
};
// These texts are printed once, when the windows are added, and pages then only show or clear the
// windows. Window 24 has no row because its text needs a y offset, and 32 to 35 have none because
// their texts change with the creature or the prompt.
constexpr FixedText FIXED_TEXTS[] = {
    {0, LEFT, 7, TITLE},    {1, LEFT, 23, TITLE},   {2, LEFT, 109, TITLE},  {3, LEFT, 126, TITLE},
    {4, LEFT, 128, TITLE},  {5, LEFT, 157, TITLE},  {6, LEFT, 4, TITLE},    {7, LEFT, 8, TITLE},
    {8, LEFT, 10, TITLE},   {9, LEFT, 12, TITLE},   {10, LEFT, 13, TITLE},  {11, LEFT, 15, TITLE},
    {12, LEFT, 17, TITLE},  {13, LEFT, 19, TITLE},  {15, LEFT, 110, TITLE}, {16, LEFT, 111, TITLE},
    {17, LEFT, 112, TITLE}, {18, LEFT, 113, TITLE}, {19, LEFT, 114, TITLE}, {20, LEFT, 115, TITLE},
    {21, LEFT, 116, TITLE}, {22, LEFT, 127, TITLE}, {25, LEFT, 149, TITLE}, {26, LEFT, 147, TITLE},
    {27, LEFT, 148, TITLE}, {28, CENTRED, 162, TITLE}, {29, CENTRED, 160, BODY}, {30, LEFT, 182, BODY},
    {31, LEFT, 179, TITLE},
};
constexpr u16 CANCEL_MESSAGE = 146, CANCEL_Y = 2;
constexpr u32 WINDOW_FIRST_BATTLE_LABEL = 25, WINDOW_LAST_BATTLE_LABEL = 27,
              WINDOW_CONTEST_LABEL = 29;
constexpr u32 EXTRA_FEED = 2, FEED_FONT = 1, FEED_FILL = 15, FEED_NO_CHANGE = 254;
constexpr u32 MSG_FEED_NO_CHANGE = 177, MSG_FEED_REFUSED = 178;
// Indexed by contest stat, not in message order: stat 1 gives 174 but stat 4 gives 173.
constexpr u16 FEED_STAT_MESSAGES[SUMMARY_CONTEST_STATS] = {172, 174, 175, 176, 173};
constexpr u32 MSG_RIBBON_ORDINAL = 184, MSG_RIBBON_OF = 185, MSG_RIBBON_TOTAL = 186, RIBBON_INDEX_RIGHT = 56;
constexpr u32 EXTRA_RIBBON_INDEX = 1, EXTRA_RIBBON_NAME = 2, EXTRA_RIBBON_ABOUT = 3;
constexpr u32 WINDOW_ITEM_LABEL = 6;
// The appeal hearts on layer 2: six places of 2 x 2 cells.
constexpr u16 HEART_FULL = 300, HEART_EMPTY = 302;
constexpr u32 HEARTS = 6, HEART_FIRST_COLUMN = 2, HEART_ROW = 47, HEART_APPEAL_STEP = 10;
constexpr u32 MSG_POWER = 150, MSG_ACCURACY = 151, MSG_NO_VALUE = 154, MSG_HM_REFUSED = 156;
// The attributes' extra windows of the moves pages.
constexpr u32 EXTRA_POWER = 5, EXTRA_ACCURACY = 6, EXTRA_ABOUT = 7, EXTRA_CONTEST_ABOUT = 5;
// Some of these are the first of a run that code adds an index to: MSG_PP + row covers 136 to 140,
// MSG_MAX_PP + row covers 141 to 145, and MSG_FIRST_STAT + i covers 120 to 124.
constexpr u16 MSG_NICKNAME = 0, MSG_MALE = 1, MSG_FEMALE = 2, MSG_LEVEL = 3, MSG_ITEM = 5, MSG_NO_ITEM = 6,
              MSG_NUMBER = 9, MSG_SPECIES = 11, MSG_OT_NAME = 14, MSG_OT_ID = 16, MSG_EXP = 18, MSG_TO_NEXT = 21,
              MSG_NO_NUMBER = 22, MSG_SEPARATOR = 117, MSG_HP = 119, MSG_MAX_HP = 118, MSG_FIRST_STAT = 120,
              MSG_ABILITY = 125, MSG_PP_LABEL = 135, MSG_PP = 136, MSG_MAX_PP = 141, MSG_NO_MOVE = 153,
              MSG_FLAVOR_TITLE = 165, MSG_FLAVOR = 166, MSG_FEED_PROMPT = 163, MSG_RIBBON_COUNT = 183;
constexpr u16 PROMPT_MOVES = 129, PROMPT_LEARN = 155, PROMPT_CONTEST = 158, PROMPT_CONTEST_LEARN = 159,
              PROMPT_RIBBONS = 180, PROMPT_EXIT = 161;
// The bars on layer 3.
constexpr u32 EXP_BAR_PIXELS = 56, EXP_BAR_X = 23, EXP_BAR_Y = 23, HP_BAR_PIXELS = 48, HP_BAR_X = 24, HP_BAR_Y = 6;
// The full experience tile is the first plus 8, matching the eight pixels of a cell. The health
// values are whole map entries: the top four bits select palette 10 and the low bits the tile, so
// each colour has its own run.
constexpr u16 EXP_TILE_FIRST = 172, EXP_TILE_FULL = 180, HP_TILES_GREEN = 0xA0C0, HP_TILES_YELLOW = 0xA0E0,
              HP_TILES_RED = 0xA100;
constexpr u32 MOVE_ROW_PP_CENTRE = 60, MOVE_ROW_PP_Y = 16, MOVE_ROW_NAME_X = 1, MOVE_ROW_NAME_Y = 2, PP_LABEL_X = 16;
// The rectangle reaches the screen's edges: columns 14 to 31 and rows 2 to 23.
constexpr u32 CLEAR_X = 14, CLEAR_Y = 2, CLEAR_WIDTH = 18, CLEAR_HEIGHT = 22;
// Indexed by page. Each entry has to equal the length of the template array PageWindows returns
// for that page, since AddPageWindows reads that many templates from it.
constexpr u8 EXTRA_COUNTS[VOSKEL_SUMMARY_PAGES] = {6, 1, 8, 8, 3, 6, 4, 3};
}  // namespace

// Filled from the ROM: the fixed windows and each page's own (the condition
// and exit pages share theirs, made only while feeding).
QZ_MACHDATA static WindowTemplate sFixedWindows[SUMMARY_FIXED_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "summary_pages_sFixedWindows", sFixedWindows, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sInfoWindows[6];
QZ_ASSET(QZ_GAME_CODE, "summary_pages_sInfoWindows", sInfoWindows, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sMemoWindows[1];
QZ_ASSET(QZ_GAME_CODE, "summary_pages_sMemoWindows", sMemoWindows, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sSkillsWindows[8];
QZ_ASSET(QZ_GAME_CODE, "summary_pages_sSkillsWindows", sSkillsWindows, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sBattleMoveWindows[8];
QZ_ASSET(QZ_GAME_CODE, "summary_pages_sBattleMoveWindows", sBattleMoveWindows, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sContestMoveWindows[6];
QZ_ASSET(QZ_GAME_CODE, "summary_pages_sContestMoveWindows", sContestMoveWindows, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sRibbonWindows[4];
QZ_ASSET(QZ_GAME_CODE, "summary_pages_sRibbonWindows", sRibbonWindows, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sFeedingWindows[3];
QZ_ASSET(QZ_GAME_CODE, "summary_pages_sFeedingWindows", sFeedingWindows, "u8*6,u16")

namespace {

BOOL Feeding(const VoskelSummaryScreen *screen) {
  return screen->args->mode == SUMMARY_MODE_CHOOSE_FEEDING || screen->args->mode == SUMMARY_MODE_SHOW_FEEDING;
}

// For the condition and exit pages the count starts at 3 and is put back to 0 when not feeding, so
// a null result goes together with a count of 0.
const WindowTemplate *PageWindows(const VoskelSummaryScreen *screen, u32 *count) {
  *count = screen->page < VOSKEL_SUMMARY_PAGES ? EXTRA_COUNTS[screen->page] : 0;
  switch (screen->page) {
  case SUMMARY_PAGE_INFO: return sInfoWindows;
  case SUMMARY_PAGE_MEMO: return sMemoWindows;
  case SUMMARY_PAGE_SKILLS: return sSkillsWindows;
  case SUMMARY_PAGE_BATTLE_MOVES: return sBattleMoveWindows;
  case SUMMARY_PAGE_CONTEST_MOVES: return sContestMoveWindows;
  case SUMMARY_PAGE_RIBBONS: return sRibbonWindows;
  case SUMMARY_PAGE_CONDITION:
  case SUMMARY_PAGE_EXIT:
    if (Feeding(screen)) return sFeedingWindows;
    break;
  default: break;
  }
  *count = 0;
  return nullptr;
}

// A bank the image lacks reads as empty texts.
void Load(MessageLoader *loader, u32 message, String *dest) {
  if (loader) {
    MessageLoader_GetString(loader, message, dest);
  } else {
    String_Clear(dest);
  }
}
// The result belongs to the caller in both cases, so callers free it without asking whether the
// bank was there.
String *NewText(MessageLoader *loader, u32 message) {
  if (loader) return MessageLoader_GetNewString(loader, message);
  return String_Init(1, HEAP_SUMMARY);
}

Window *Fixed(VoskelSummaryScreen *screen, u32 w) { return &screen->fixedWindows[w]; }
// Returns null for an index the current page has no window for, and for any index while no page
// windows exist. The printing helpers below accept that null, so most callers pass the result
// straight on.
Window *Extra(VoskelSummaryScreen *screen, u32 w) {
  return w < screen->extraWindowCount ? &screen->extraWindows[w] : nullptr;
}

// The text is only drawn into the window's pixels here; showing the window or scheduling its copy
// is a separate step.
void Print(Window *window, const String *text, u32 x, u32 y, u32 colour) {
  if (window && text) Text_AddPrinterWithParamsAndColor(window, FONT, text, x, y, TEXT_SPEED_NO_TRANSFER, colour, nullptr);
}

u32 Width(const String *text) { return Font_CalcStringWidth(FONT, text, 0); }

void PrintAligned(Window *window, const String *text, u8 align, u32 colour) {
  if (!window) return;
  // Window widths are in cells of 8 pixels. A window of 10 cells with a text 50 pixels wide starts
  // at (80 - 50) / 2 = 15; a text that doesn't fit starts at 0, which also keeps the unsigned
  // subtraction from wrapping.
  const u32 room = window->width * 8u, width = Width(text);
  Print(window, text, align == CENTRED && width < room ? (room - width) / 2 : 0, 0, colour);
}

void PrintRight(Window *window, const String *text, u32 y, u32 colour) {
  if (!window) return;
  const u32 room = window->width * 8u, width = Width(text);
  Print(window, text, width < room ? room - width : 0, y, colour);
}

// A message of the summary's bank with the template's slots filled.
String *Expanded(VoskelSummaryScreen *screen, u32 message) {
  // The template's slots must be filled before this. The format string is shared by the whole
  // screen and overwritten on each call, while the returned text is new and the caller's to free.
  Load(screen->texts, message, screen->format);
  String *text = String_Init(TEXT_LENGTH, HEAP_SUMMARY);
  StringTemplate_Format(screen->strTemplate, text, screen->format);
  return text;
}

void PrintMessage(VoskelSummaryScreen *screen, Window *window, u32 message, u8 align, u32 colour) {
  String *text = Expanded(screen, message);
  PrintAligned(window, text, align, colour);
  String_Free(text);
}

void PrintNumber(VoskelSummaryScreen *screen, Window *window, u32 message, u32 value, u32 digits, u32 padding,
                 u8 align, u32 colour) {
  // Overwrites slot 0 of the shared template, so a value put there earlier is gone after this
  // call.
  StringTemplate_SetNumber(screen->strTemplate, 0, (s32)value, digits, padding, CHARSET);
  PrintMessage(screen, window, message, align, colour);
}

void Show(Window *window) {
  // Skips windows that don't exist or have no pixels, so callers can pass any Extra result or loop
  // over fixed windows without testing.
  if (window && window->pixels) {
    Window_PutToTilemap(window);
    Window_ScheduleCopyToVRAM(window);
  }
}

// Current over maximum around the centre x: the separator centred, the
// current value ending at its left, the maximum starting at its right.
void PrintOverMax(VoskelSummaryScreen *screen, Window *window, u32 centre, u32 y, u32 current, u32 currentMessage,
                  u32 max, u32 maxMessage, u32 digits) {
  if (!window) return;
  String *separator = NewText(screen->texts, MSG_SEPARATOR);
  // With centre 60 and a separator 6 wide, x is 57. A current value 12 wide then starts at 45 and
  // the maximum starts at 63, so the separator stays put however many digits either value has.
  const u32 sepWidth = Width(separator), x = centre > sepWidth / 2 ? centre - sepWidth / 2 : 0;
  Print(window, separator, x, y, BODY);
  String_Free(separator);
  StringTemplate_SetNumber(screen->strTemplate, 0, (s32)current, digits, PADDING_NONE, CHARSET);
  String *text = Expanded(screen, currentMessage);
  const u32 width = Width(text);
  Print(window, text, x > width ? x - width : 0, y, BODY);
  String_Free(text);
  // Slot 0 is used for both numbers, so the first text must be expanded before the second value is
  // set.
  StringTemplate_SetNumber(screen->strTemplate, 0, (s32)max, digits, PADDING_NONE, CHARSET);
  text = Expanded(screen, maxMessage);
  Print(window, text, x + sepWidth, y, BODY);
  String_Free(text);
}

BOOL IsMove(u32 move) { return move != 0 && move <= LAST_MOVE; }

}  // namespace

void VoskelSummaryScreen_PrintMoveRow(VoskelSummaryScreen *screen, u32 row) {
  // Page window n holds row n on both moves pages, with row 4 for the offered move.
  Window *window = Extra(screen, row);
  if (!window) return;
  // A row can be printed again without a redraw of the page, so the old text is wiped first.
  Window_FillTilemap(window, 0);
  const SummaryCreature &c = screen->creature;
  const u32 move = row < SUMMARY_MOVES ? c.moves[row] : screen->args->moveToLearn;
  if (!IsMove(move)) {
    String *text = NewText(screen->texts, MSG_NO_MOVE);
    const u32 width = Width(text);
    // An empty row has no name; its message is centred on the same x and line as the points.
    Print(window, text, MOVE_ROW_PP_CENTRE > width / 2 ? MOVE_ROW_PP_CENTRE - width / 2 : 0, MOVE_ROW_PP_Y, BODY);
    String_Free(text);
    Window_ScheduleCopyToVRAM(window);
    return;
  }
  String *name = NewText(screen->moveNames, move);
  Print(window, name, MOVE_ROW_NAME_X, MOVE_ROW_NAME_Y, TITLE);
  String_Free(name);
  String *label = NewText(screen->texts, MSG_PP_LABEL);
  Print(window, label, PP_LABEL_X, MOVE_ROW_PP_Y, BODY);
  String_Free(label);
  u32 pp, maxPp;
  if (row < SUMMARY_MOVES) {
    pp = c.pp[row], maxPp = c.maxPp[row];
  } else {
    // The offered move isn't in a slot yet and has no points of its own, so both values are its
    // maximum without any raises.
    pp = maxPp = MoveTable_CalcMaxPP(move, 0);
  }
  PrintOverMax(screen, window, MOVE_ROW_PP_CENTRE, MOVE_ROW_PP_Y, pp, MSG_PP + row, maxPp, MSG_MAX_PP + row, 2);
  Window_ScheduleCopyToVRAM(window);
}

namespace {

void PrintMoveRow(VoskelSummaryScreen *screen, u32 row) { VoskelSummaryScreen_PrintMoveRow(screen, row); }

void PrintPrompt(VoskelSummaryScreen *screen, u32 message) { VoskelSummaryScreen_PrintPrompt(screen, message); }

void PrintFlavor(VoskelSummaryScreen *screen) {
  Window *window = Extra(screen, 1);
  if (!window) return;
  PrintMessage(screen, window, MSG_FLAVOR_TITLE, LEFT, TITLE);
  String *text = NewText(screen->texts, MSG_FLAVOR + screen->creature.likedFlavor);
  Print(window, text, 0, 16, BODY);
  String_Free(text);
}

BOOL IsOwn(VoskelSummaryScreen *screen) {
  const SummaryCreature &c = screen->creature;
  const VoskelSummary *args = screen->args;
  // Id, gender and name must all match. Without a player name the creature counts as not the
  // player's own.
  return c.otId == args->playerId && c.otGender == args->playerGender && screen->playerName &&
         String_Compare(c.otName, screen->playerName) == 0;
}

void DrawInfo(VoskelSummaryScreen *screen) {
  const SummaryCreature &c = screen->creature;
  Show(Fixed(screen, WINDOW_INFO_HEADING));
  for (u32 w = WINDOW_INFO_FIRST_LABEL; w <= WINDOW_INFO_LAST; w++) Show(Fixed(screen, w));
  const u32 number = GetZuvNumber(screen->args->zuvMode, c.species);
  // A number of 0 means the species has none in this mode, and a separate message stands in for
  // it. The colour marks a shiny creature in both cases.
  if (number) {
    PrintNumber(screen, Extra(screen, 0), MSG_NUMBER, number, 3, PADDING_ZEROES, CENTRED, c.isShiny ? GENDER_1 : BODY);
  } else {
    PrintMessage(screen, Extra(screen, 0), MSG_NO_NUMBER, CENTRED, c.isShiny ? GENDER_1 : BODY);
  }
  PrintAligned(Extra(screen, 1), c.speciesName, CENTRED, BODY);
  PrintAligned(Extra(screen, 2), c.otName, CENTRED, c.otGender ? GENDER_1 : GENDER_0);
  // Only the low 16 bits are printed, which always fit five digits: an id of 65561 prints as
  // 00025.
  PrintNumber(screen, Extra(screen, 3), MSG_OT_ID, c.otId & 0xFFFF, 5, PADDING_ZEROES, CENTRED, BODY);
  PrintNumber(screen, Extra(screen, 4), MSG_EXP, c.exp, 7, PADDING_SPACES, CENTRED, BODY);
  // The tests keep the unsigned subtraction from wrapping; at level 100 and above the answer is 0.
  const u32 toNext = c.level < LEVEL_CAP && c.nextLevelExp > c.exp ? c.nextLevelExp - c.exp : 0;
  PrintNumber(screen, Extra(screen, 5), MSG_TO_NEXT, toNext, 7, PADDING_SPACES, CENTRED, BODY);
}

void DrawMemo(VoskelSummaryScreen *screen) {
  Show(Fixed(screen, WINDOW_MEMO_HEADING));
  Window *window = Extra(screen, 0);
  void *zuz = VoskelSummaryScreen_VrenData(screen);
  if (!window || !zuz) return;
  if (screen->args->dataType == SUMMARY_DATA_BOXED) {
    // PrintTrainerMemo is given a party record, so a boxed one is converted into a temporary copy
    // that is freed right after printing.
    Voskel *copy = Voskel_New(HEAP_SUMMARY);
    Voskel_FromBoxVoskel((BoxVoskel *)zuz, copy);
    PrintTrainerMemo(window, copy, IsOwn(screen));
    Heap_Free(copy);
  } else {
    PrintTrainerMemo(window, (Voskel *)zuz, IsOwn(screen));
  }
}

void DrawSkills(VoskelSummaryScreen *screen) {
  const SummaryCreature &c = screen->creature;
  Show(Fixed(screen, WINDOW_SKILLS_HEADING));
  for (u32 w = WINDOW_SKILLS_FIRST_LABEL; w <= WINDOW_SKILLS_LAST_LABEL; w++) Show(Fixed(screen, w));
  // Width times 4 is half the window in pixels, which puts the separator in the middle.
  if (Window *hp = Extra(screen, 0))
    PrintOverMax(screen, hp, hp->width * 4u, 0, c.hp, MSG_HP, c.maxHp, MSG_MAX_HP, 3);
  // The order matters twice: entry i is printed with message 120 + i into page window 1 + i.
  const u16 stats[5] = {c.attack, c.defense, c.spAttack, c.spDefense, c.speed};
  for (u32 i = 0; i < 5; i++) {
    StringTemplate_SetNumber(screen->strTemplate, 0, stats[i], 3, PADDING_NONE, CHARSET);
    String *text = Expanded(screen, MSG_FIRST_STAT + i);
    PrintRight(Extra(screen, 1 + i), text, 0, BODY);
    String_Free(text);
  }
  StringTemplate_SetAbilityName(screen->strTemplate, 0, c.ability);
  PrintMessage(screen, Extra(screen, 6), MSG_ABILITY, LEFT, BODY);
  // The bank's size is checked before the read, so an ability without a description leaves the
  // window blank.
  if (MessageBank_VARCEntryCount(MESSAGE_ARCHIVE, ABILITY_BANK) > c.ability) {
    String *about = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, ABILITY_BANK, c.ability, HEAP_SUMMARY);
    Print(Extra(screen, 7), about, 0, 0, BODY);
    String_Free(about);
  }
}

// Draws the four known moves and not the fifth row, which VoskelSummaryScreen_DrawFifthRow handles
// because it holds either the offered move or the cancel text.
void DrawMoves(VoskelSummaryScreen *screen, u32 heading, u32 prompt, u32 learnPrompt) {
  Show(Fixed(screen, heading));
  PrintPrompt(screen, screen->args->mode == SUMMARY_MODE_CHOOSE_MOVE ? learnPrompt : prompt);
  for (u32 row = 0; row < SUMMARY_MOVES; row++) PrintMoveRow(screen, row);
}

void DrawCondition(VoskelSummaryScreen *screen) {
  Show(Fixed(screen, WINDOW_CONDITION_HEADING));
  Show(Fixed(screen, WINDOW_CONDITION_LABEL));
  // This page has windows of its own only while feeding. The prompt and its button are further
  // limited to the mode where something is chosen.
  if (!Feeding(screen)) return;
  PrintFlavor(screen);
  if (screen->args->mode != SUMMARY_MODE_CHOOSE_FEEDING) return;
  PrintMessage(screen, Extra(screen, 0), MSG_FEED_PROMPT, LEFT, TITLE);
  VoskelSummaryScreen_PlaceAButton(screen, Extra(screen, 0));
}

void DrawRibbons(VoskelSummaryScreen *screen) {
  Show(Fixed(screen, WINDOW_RIBBONS_HEADING));
  Show(Fixed(screen, WINDOW_RIBBONS_LABEL));
  PrintNumber(screen, Extra(screen, 0), MSG_RIBBON_COUNT, screen->ribbonCount, 3, PADDING_NONE, LEFT, BODY);
  // With no ribbons there is nothing to select, so no prompt is offered.
  if (screen->ribbonCount) PrintPrompt(screen, PROMPT_RIBBONS);
}

void DrawExit(VoskelSummaryScreen *screen) {
  Show(Fixed(screen, WINDOW_EXIT));
  PrintPrompt(screen, PROMPT_EXIT);
  if (Feeding(screen)) PrintFlavor(screen);
}

// n < 8 pixels left give tile first + n, a full cell the full tile.
void FillBar(VoskelSummaryScreen *screen, u32 pixels, u32 cells, u8 x, u8 y, u16 first, u16 full) {
  // For 20 pixels on the experience bar, cells 0 and 1 get the full tile 180, cell 2 has 4 left
  // and gets 172 + 4 = 176, and the remaining cells get the empty tile 172. Every cell is
  // rewritten, so a shorter bar erases a longer one.
  for (u32 i = 0; i < cells; i++) {
    const u32 left = pixels > i * 8 ? pixels - i * 8 : 0;
    const u16 tile = left >= 8 ? full : (u16)(first + left);
    Bg_FillTilemapRect(screen->bgConfig, SUMMARY_LAYER_PAGE, tile, (u8)(x + i), y, 1, 1, BG_TILEMAP_FILL_VALUE);
  }
  Bg_ScheduleTilemapTransfer(screen->bgConfig, SUMMARY_LAYER_PAGE);
}

}  // namespace

// Must come before SetVrenData, AddFixedWindows and any printing, which use the template, the
// format string and the creature's name strings made here. A loader that comes back null is
// tolerated by Load and NewText.
void VoskelSummaryScreen_MakeTexts(VoskelSummaryScreen *screen) {
  screen->texts = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, MESSAGE_ARCHIVE, SUMMARY_BANK, HEAP_SUMMARY);
  screen->ribbonTexts = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, RIBBON_BANK, HEAP_SUMMARY);
  screen->moveNames = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, MESSAGE_ARCHIVE, MOVE_NAME_BANK, HEAP_SUMMARY);
  screen->levelMark = FontSpecialChars_Init(1, 2, 0, HEAP_SUMMARY);
  screen->strTemplate = StringTemplate_Default(HEAP_SUMMARY);
  screen->format = String_Init(FORMAT_LENGTH, HEAP_SUMMARY);
  SummaryCreature &c = screen->creature;
  c.speciesName = String_Init(NAME_LENGTH, HEAP_SUMMARY);
  c.nickname = String_Init(NAME_LENGTH, HEAP_SUMMARY);
  c.otName = String_Init(OT_NAME_LENGTH, HEAP_SUMMARY);
}

// Everything is tested before it is freed, so a partly finished set-up can be released. The
// pointers keep their old values, so nothing may print or free these texts afterwards.
void VoskelSummaryScreen_FreeTexts(VoskelSummaryScreen *screen) {
  SummaryCreature &c = screen->creature;
  for (String *s : {c.speciesName, c.nickname, c.otName})
    if (s) String_Free(s);
  if (screen->format) String_Free(screen->format);
  if (screen->strTemplate) StringTemplate_Free(screen->strTemplate);
  if (screen->levelMark) FontSpecialChars_Free(screen->levelMark);
  for (MessageLoader *l : {screen->texts, screen->ribbonTexts, screen->moveNames})
    if (l) MessageLoader_Free(l);
}

// The record's values, read with its scrambling lifted; a boxed record
// through a party copy. Moves past the table and items past the items'
// data read as none.
void VoskelSummaryScreen_SetVrenData(VoskelSummaryScreen *screen) {
  void *data = VoskelSummaryScreen_VrenData(screen);
  // Without a record the creature's previous values stay as they are.
  if (!data) return;
  Voskel *copy = nullptr, *zuz = (Voskel *)data;
  if (screen->args->dataType == SUMMARY_DATA_BOXED) {
    copy = Voskel_New(HEAP_SUMMARY);
    Voskel_FromBoxVoskel((BoxVoskel *)data, copy);
    zuz = copy;
  }
  // Whether this call opened the context is remembered and handed back on exit, so a caller that
  // already had it open isn't disturbed. All reads through get belong between the two calls.
  const BOOL entered = Voskel_EnterDecryptionContext(zuz);
  SummaryCreature &c = screen->creature;
  auto get = [zuz](u32 id) { return Voskel_GetValue(zuz, id, nullptr); };
  BoxVoskel *box = Voskel_GetBoxVoskel(zuz);
  // Each name goes through the same three steps with slot 0 and the shared format string, so a
  // name must be formatted into its own string before the next one is loaded.
  Load(screen->texts, MSG_SPECIES, screen->format);
  StringTemplate_SetSpeciesName(screen->strTemplate, 0, box);
  StringTemplate_Format(screen->strTemplate, c.speciesName, screen->format);
  Load(screen->texts, MSG_NICKNAME, screen->format);
  StringTemplate_SetNickname(screen->strTemplate, 0, box);
  StringTemplate_Format(screen->strTemplate, c.nickname, screen->format);
  Load(screen->texts, MSG_OT_NAME, screen->format);
  StringTemplate_SetOTName(screen->strTemplate, 0, box);
  StringTemplate_Format(screen->strTemplate, c.otName, screen->format);
  c.species = (u16)get(VOSKEL_VALUE_SPECIES);
  const u32 item = get(VOSKEL_VALUE_HELD_ITEM);
  c.heldItem = (u16)(item < ITEM_COUNT ? item : 0);
  c.type1 = (u8)get(VOSKEL_VALUE_TYPE1);
  c.type2 = (u8)get(VOSKEL_VALUE_TYPE2);
  const u32 level = get(VOSKEL_VALUE_LEVEL);
  c.level = (u8)(level & 0x7F);
  c.isEgg = get(VOSKEL_VALUE_IS_EGG) != 0;
  // An egg hides its gender whatever the record says.
  c.hideGender = get(VOSKEL_VALUE_SHOWS_GENDER) != 1 || c.isEgg;
  c.gender = (u8)(Voskel_GetGender(zuz) & 3);
  c.ball = (u8)(get(VOSKEL_VALUE_BALL) & 0x3F);
  c.otId = get(VOSKEL_VALUE_OT_ID);
  c.exp = get(VOSKEL_VALUE_EXPERIENCE);
  // The bar's bounds are the experience at this level and at the next: level 36 uses 36 and 37. At
  // 100 there is no next level, so both bounds are equal and the bar stays empty.
  const u32 barLevel = level < LEVEL_CAP ? level : LEVEL_CAP;
  c.levelExp = Voskel_GetSpeciesBaseExpAt(c.species, barLevel);
  c.nextLevelExp = barLevel < LEVEL_CAP ? Voskel_GetSpeciesBaseExpAt(c.species, barLevel + 1) : c.levelExp;
  c.hp = (u16)get(VOSKEL_VALUE_CURRENT_HP);
  c.maxHp = (u16)get(VOSKEL_VALUE_MAX_HP);
  c.attack = (u16)get(VOSKEL_VALUE_ATTACK);
  c.defense = (u16)get(VOSKEL_VALUE_DEFENSE);
  c.spAttack = (u16)get(VOSKEL_VALUE_SP_ATTACK);
  c.spDefense = (u16)get(VOSKEL_VALUE_SP_DEFENSE);
  c.speed = (u16)get(VOSKEL_VALUE_SPEED);
  c.ability = (u8)get(VOSKEL_VALUE_ABILITY);
  c.nature = Voskel_GetNature(zuz);
  for (u32 i = 0; i < SUMMARY_MOVES; i++) {
    const u32 move = get(VOSKEL_VALUE_MOVE1 + i);
    // An unknown move becomes 0, the same as an empty slot, and the line for the maximum points
    // then avoids looking it up.
    c.moves[i] = (u16)(move <= LAST_MOVE ? move : 0);
    c.pp[i] = (u8)get(VOSKEL_VALUE_PP1 + i);
    c.maxPp[i] = c.moves[i] ? MoveTable_CalcMaxPP(c.moves[i], (u8)get(VOSKEL_VALUE_PP_UPS1 + i)) : 0;
  }
  c.otGender = (u8)get(VOSKEL_VALUE_OT_GENDER);
  for (u32 i = 0; i < SUMMARY_CONTEST_STATS; i++) c.contestStats[i] = (u8)get(VOSKEL_VALUE_CONDITION1 + i);
  c.sheen = (u8)get(VOSKEL_VALUE_CONDITION6);
  // The first flavour with an affinity of 1 wins. A creature with no such flavour keeps NO_FLAVOR,
  // which has a message of its own.
  c.likedFlavor = NO_FLAVOR;
  for (u32 f = 0; f < FLAVORS; f++)
    if (Voskel_GetFlavorAffinity(zuz, f) == 1) {
      c.likedFlavor = (u8)f;
      break;
    }
  c.markings = (u16)get(VOSKEL_VALUE_MARKINGS);
  c.form = (u16)get(VOSKEL_VALUE_FORM);
  c.isShiny = Voskel_IsShiny(zuz) != 0;
  // The cured test comes first, so 2 means cured, 1 still infected and 0 neither.
  c.virus = Voskel_HasCuredVoskrus(zuz) ? 2 : Voskel_InfectedWithVoskrus(zuz) ? 1 : 0;
  u32 status = VoskelSummaryScreen_StatusIconAnimIdx(zuz);
  // The virus icon only fills an empty place; another status takes priority over it.
  if (c.virus == 1 && status == SUMMARY_STATUS_ICON_NONE) status = SUMMARY_STATUS_ICON_VIRUS;
  c.status = status;
  // The set and its count start empty because the loop only ever adds to them.
  std::memset(c.ribbons, 0, sizeof c.ribbons);
  screen->ribbonCount = 0;
  for (u32 r = 0; r < RIBBONS; r++) {
    const u32 param = Ribbon_GetData(r, RIBBON_DATA_PARAM);
    if (param >= VOSKEL_VALUE_COUNT || !get(param)) continue;
    // One bit per ribbon, 32 to a word: ribbon 37 is bit 5 of word 1. The count goes up with each
    // bit set, so the two agree.
    c.ribbons[r / 32] |= 1u << (r % 32);
    screen->ribbonCount++;
  }
  // The context is closed before the copy is freed, since zuz points at that copy for a boxed
  // record.
  Voskel_ExitDecryptionContext(zuz, entered);
  if (copy) Heap_Free(copy);
}

// Needs the texts to be loaded already. The labels are printed into their windows but not shown
// here; each page shows the ones it uses.
void VoskelSummaryScreen_AddFixedWindows(VoskelSummaryScreen *screen) {
  for (u32 w = 0; w < SUMMARY_FIXED_WINDOWS; w++) {
    Window_AddFromTemplate(screen->bgConfig, Fixed(screen, w), &sFixedWindows[w]);
    Window_FillTilemap(Fixed(screen, w), 0);
  }
  for (const FixedText &t : FIXED_TEXTS) PrintMessage(screen, Fixed(screen, t.window), t.message, t.align, t.colour);
  String *cancel = NewText(screen->texts, CANCEL_MESSAGE);
  Print(Fixed(screen, WINDOW_CANCEL), cancel, 0, CANCEL_Y, TITLE);
  String_Free(cancel);
}

void VoskelSummaryScreen_RemoveFixedWindows(VoskelSummaryScreen *screen) {
  for (Window &w : screen->fixedWindows)
    if (Window_IsInUse(&w)) Window_Remove(&w);
}

// The held item, the level and the name with its gender sign.
void VoskelSummaryScreen_PrintCreatureTexts(VoskelSummaryScreen *screen) {
  const SummaryCreature &c = screen->creature;
  Window *item = Fixed(screen, WINDOW_HELD_ITEM), *level = Fixed(screen, WINDOW_LEVEL), *name = Fixed(screen, WINDOW_NAME);
  // All three are wiped first, because an egg prints no level and some creatures no sign, and the
  // previous creature's would otherwise remain.
  for (Window *w : {item, level, name}) Window_FillTilemap(w, 0);
  if (c.heldItem) {
    StringTemplate_SetItemName(screen->strTemplate, 0, c.heldItem);
    PrintMessage(screen, item, MSG_ITEM, LEFT, BODY);
  } else {
    PrintMessage(screen, item, MSG_NO_ITEM, LEFT, BODY);
  }
  if (!c.isEgg) {
    // The level mark is drawn at x 0 and the number starts at 16 to leave room for it.
    FontSpecialChars_DrawPartyScreenLevelText(screen->levelMark, LEVEL_GLYPH, level, 0, 5);
    StringTemplate_SetNumber(screen->strTemplate, 0, c.level, 3, PADDING_NONE, CHARSET);
    String *text = Expanded(screen, MSG_LEVEL);
    Print(level, text, 16, 0, BODY);
    String_Free(text);
  }
  Print(name, c.nickname, 0, 0, TITLE);
  // Only genders 0 and 1 have a sign; other values print nothing even when the gender isn't
  // hidden.
  if (!c.hideGender && c.gender < 2) {
    String *sign = NewText(screen->texts, c.gender == 0 ? MSG_MALE : MSG_FEMALE);
    PrintRight(name, sign, 0, c.gender == 0 ? GENDER_0 : GENDER_1);
    String_Free(sign);
  }
  for (Window *w : {item, level, name}) Window_ScheduleCopyToVRAM(w);
}

void VoskelSummaryScreen_AddPageWindows(VoskelSummaryScreen *screen) {
  u32 count = 0;
  const WindowTemplate *templates = PageWindows(screen, &count);
  // The count stays 0 until every window is set up, so Extra gives null in the meantime. The
  // previous page's windows must have been removed before this, or their array would be lost when
  // the pointer is replaced.
  screen->extraWindowCount = 0;
  if (!count) return;
  screen->extraWindows = Window_New(HEAP_SUMMARY, (u8)count);
  for (u32 w = 0; w < count; w++) {
    Window_AddFromTemplate(screen->bgConfig, &screen->extraWindows[w], &templates[w]);
    Window_FillTilemap(&screen->extraWindows[w], 0);
  }
  screen->extraWindowCount = (u8)count;
}

void VoskelSummaryScreen_RemovePageWindows(VoskelSummaryScreen *screen) {
  if (!screen->extraWindows) return;
  Windows_Delete(screen->extraWindows, screen->extraWindowCount);
  screen->extraWindows = nullptr;
  // Resetting the count makes Extra return null again, so late printing calls do nothing.
  screen->extraWindowCount = 0;
}

// Layer 1's page area cleared (palettes kept), then the page's windows.
// The move under the cursor: the offered move on the fifth row.
static u32 CursorMove(const VoskelSummaryScreen *screen) {
  // Only the low four bits of the cursor hold the row. Any row past the four known moves means the
  // offered move, which is 0 when there is none and then fails IsMove.
  const u32 slot = screen->moveCursor & 0xF;
  return slot < SUMMARY_MOVES ? screen->creature.moves[slot] : screen->args->moveToLearn;
}

// The last index is included. Indexes the page has no window for are skipped.
static void ClearExtras(VoskelSummaryScreen *screen, u32 first, u32 last) {
  for (u32 w = first; w <= last; w++)
    if (Window *window = Extra(screen, w)) Window_ClearAndScheduleCopyToVRAM(window);
}

// A text of a bank read on demand, left at the window's top; nothing for
// an entry the bank lacks.
static void PrintFromBank(Window *window, u32 bank, u32 message, u32 colour = BODY) {
  if (!window || MessageBank_VARCEntryCount(MESSAGE_ARCHIVE, bank) <= message) return;
  String *text = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, bank, message, HEAP_SUMMARY);
  Print(window, text, 0, 0, colour);
  String_Free(text);
}

// Without a move to learn the row is the cancel choice, whose text was printed once when the fixed
// windows were added.
void VoskelSummaryScreen_DrawFifthRow(VoskelSummaryScreen *screen) {
  if (screen->args->moveToLearn == 0) return Show(Fixed(screen, WINDOW_CANCEL));
  PrintMoveRow(screen, SUMMARY_MOVES);
}

// Works for whichever moves page is open and can be called each time the cursor moves. An empty
// row or the cancel row gives no known move: labels are cleared, and the hearts or the category
// icon are set for move 0.
void VoskelSummaryScreen_DrawMoveAttributes(VoskelSummaryScreen *screen) {
  const u32 move = CursorMove(screen);
  const bool known = IsMove(move);
  if (screen->page == SUMMARY_PAGE_CONTEST_MOVES) {
    VoskelSummaryScreen_DrawAppealHearts(screen, known ? move : 0);
    ClearExtras(screen, EXTRA_CONTEST_ABOUT, EXTRA_CONTEST_ABOUT);
    if (!known) return Window_ClearAndScheduleCopyToVRAM(Fixed(screen, WINDOW_CONTEST_LABEL));
    Show(Fixed(screen, WINDOW_CONTEST_LABEL));
    const u32 effect = MoveTable_LoadParam(move, MOVEATTRIBUTE_CONTEST_EFFECT);
    PrintFromBank(Extra(screen, EXTRA_CONTEST_ABOUT), CONTEST_EFFECT_BANK, sub_0209577C(effect));
    return;
  }
  ClearExtras(screen, EXTRA_POWER, EXTRA_ABOUT);
  for (u32 w = WINDOW_FIRST_BATTLE_LABEL; w <= WINDOW_LAST_BATTLE_LABEL; w++) {
    if (known) {
      Show(Fixed(screen, w));
    } else {
      Window_ClearAndScheduleCopyToVRAM(Fixed(screen, w));
    }
  }
  VoskelSummaryScreen_SetCategoryIcon(screen, known ? move : 0);
  if (!known) return;
  const u32 power = MoveTable_LoadParam(move, MOVEATTRIBUTE_POWER);
  const u32 accuracy = MoveTable_LoadParam(move, MOVEATTRIBUTE_ACCURACY);
  // Powers 0 and 1 both print the "no value" message; the lowest power shown as a number is 2.
  if (power > 1) {
    PrintNumber(screen, Extra(screen, EXTRA_POWER), MSG_POWER, power, 3, PADDING_SPACES, CENTRED, BODY);
  } else {
    PrintMessage(screen, Extra(screen, EXTRA_POWER), MSG_NO_VALUE, CENTRED, BODY);
  }
  // Unlike power, only 0 counts as no value here, so an accuracy of 1 would print as a number.
  if (accuracy != 0) {
    PrintNumber(screen, Extra(screen, EXTRA_ACCURACY), MSG_ACCURACY, accuracy, 3, PADDING_SPACES, CENTRED, BODY);
  } else {
    PrintMessage(screen, Extra(screen, EXTRA_ACCURACY), MSG_NO_VALUE, CENTRED, BODY);
  }
  PrintFromBank(Extra(screen, EXTRA_ABOUT), MOVE_ABOUT_BANK, move);
}

// The prompt window is shared by all pages, so the old text is wiped before printing, and the
// button is placed against the window once the text is in.
void VoskelSummaryScreen_PrintPrompt(VoskelSummaryScreen *screen, u32 message) {
  Window *window = Fixed(screen, WINDOW_PROMPT);
  Window_FillTilemap(window, 0);
  PrintMessage(screen, window, message, LEFT, TITLE);
  Window_ScheduleCopyToVRAM(window);
  VoskelSummaryScreen_PlaceAButton(screen, window);
}

void VoskelSummaryScreen_ClearPrompt(VoskelSummaryScreen *screen) {
  Window_ClearAndScheduleCopyToVRAM(Fixed(screen, WINDOW_PROMPT));
  // Passes null where PrintPrompt passes the window, so the button is updated together with the
  // text.
  VoskelSummaryScreen_PlaceAButton(screen, nullptr);
}

// The fixed labels are not printed again before they are shown, so hiding and showing them this
// way relies on the clear leaving their pixels intact.
static void ShowOrClear(Window *window, BOOL shown) {
  if (!window) return;
  if (shown) return Show(window);
  Window_ClearAndScheduleCopyToVRAM(window);
}

void VoskelSummaryScreen_ShowCreatureLine(VoskelSummaryScreen *screen, BOOL shown) {
  for (u32 w : {(u32)WINDOW_LEVEL, WINDOW_ITEM_LABEL, (u32)WINDOW_HELD_ITEM}) ShowOrClear(Fixed(screen, w), shown);
}

// The cancel text goes on both moves pages; the rest depends on the page, as the battle labels and
// the contest label belong to different ones. The hearts and the category icon are not touched
// here.
void VoskelSummaryScreen_ClearMoveAttributes(VoskelSummaryScreen *screen) {
  Window_ClearAndScheduleCopyToVRAM(Fixed(screen, WINDOW_CANCEL));
  if (screen->page == SUMMARY_PAGE_CONTEST_MOVES) {
    Window_ClearAndScheduleCopyToVRAM(Fixed(screen, WINDOW_CONTEST_LABEL));
    return ClearExtras(screen, EXTRA_CONTEST_ABOUT, EXTRA_CONTEST_ABOUT);
  }
  for (u32 w = WINDOW_FIRST_BATTLE_LABEL; w <= WINDOW_LAST_BATTLE_LABEL; w++)
    Window_ClearAndScheduleCopyToVRAM(Fixed(screen, w));
  ClearExtras(screen, EXTRA_POWER, EXTRA_ABOUT);
}

// A full heart for each ten of the move's appeal, the rest empty; the
// cells keep their palettes.
void VoskelSummaryScreen_DrawAppealHearts(VoskelSummaryScreen *screen, u32 move) {
  // Move 0 skips the table and gives no full hearts, which leaves all six drawn empty.
  const u32 full = move ? sub_02095734(MoveTable_LoadParam(move, MOVEATTRIBUTE_CONTEST_EFFECT)) / HEART_APPEAL_STEP : 0;
  BgConfig *bg = screen->bgConfig;
  for (u32 i = 0; i < HEARTS; i++) {
    // Tiles are taken from a sheet 32 wide, so the lower half of a heart lies 32 further on: a
    // full heart uses 300 and 301 above 332 and 333.
    const u16 t = i < full ? HEART_FULL : HEART_EMPTY;
    const u8 x = (u8)(HEART_FIRST_COLUMN + 2 * i);
    for (u32 r = 0; r < 2; r++)
      for (u32 c = 0; c < 2; c++)
        Bg_FillTilemapRect(bg, SUMMARY_LAYER_DETAILS, (u16)(t + 32 * r + c), (u8)(x + c), (u8)(HEART_ROW + r), 1, 1,
                           BG_TILEMAP_FILL_KEEP_PALETTE);
  }
  Bg_ScheduleTilemapTransfer(bg, SUMMARY_LAYER_DETAILS);
}

void VoskelSummaryScreen_ShowRibbonWindows(VoskelSummaryScreen *screen, BOOL shown) {
  for (u32 w : {WINDOW_ITEM_LABEL, (u32)WINDOW_HELD_ITEM, (u32)WINDOW_RIBBONS_LABEL}) ShowOrClear(Fixed(screen, w), shown);
  ShowOrClear(Extra(screen, 0), shown);
}

// The name, the description and "n of count" ending at x 56.
void VoskelSummaryScreen_PrintRibbonTexts(VoskelSummaryScreen *screen) {
  // The old texts are wiped first, as ribbons with shorter names or descriptions would leave parts
  // of them behind.
  VoskelSummaryScreen_ClearRibbonTexts(screen);
  const u32 ribbon = screen->selectedRibbon;
  Window *name = Extra(screen, EXTRA_RIBBON_NAME), *about = Extra(screen, EXTRA_RIBBON_ABOUT);
  PrintFromBank(name, RIBBON_BANK, Ribbon_GetData(ribbon, RIBBON_DATA_NAME), TITLE);
  PrintFromBank(about, RIBBON_BANK, VoskelSummaryScreen_GetRibbonDescriptionID(screen->args->specialRibbons, ribbon));
  Window *index = Extra(screen, EXTRA_RIBBON_INDEX);
  if (index) {
    u32 x = RIBBON_INDEX_RIGHT;
    auto printLeftOf = [&](u32 message, s32 value) {
      // A negative value means the message takes no number, so the template is left as it was.
      if (value >= 0) StringTemplate_SetNumber(screen->strTemplate, 0, value, 3, PADDING_NONE, CHARSET);
      String *text = Expanded(screen, message);
      const u32 width = Width(text);
      x = x > width ? x - width : 0;
      Print(index, text, x, 0, BODY);
      String_Free(text);
    };
    // The pieces are printed from right to left, each ending where the last began, so the total
    // comes first and ends at x 56.
    printLeftOf(MSG_RIBBON_TOTAL, screen->ribbonCount);
    printLeftOf(MSG_RIBBON_OF, -1);
    // Four ribbons to a row, counted from 1: row 2 with cursor 1 is number 10.
    printLeftOf(MSG_RIBBON_ORDINAL, screen->ribbonRow * 4 + screen->ribbonCursor + 1);
  }
  for (Window *w : {index, name, about}) Show(w);
}

void VoskelSummaryScreen_ClearRibbonTexts(VoskelSummaryScreen *screen) {
  for (u32 w = EXTRA_RIBBON_INDEX; w <= EXTRA_RIBBON_ABOUT; w++) {
    Window *window = Extra(screen, w);
    if (!window) continue;
    // The pixels are wiped as well as the window cleared, so that the next text is not printed
    // over the old one.
    Window_FillTilemap(window, 0);
    Window_ClearAndScheduleCopyToVRAM(window);
  }
}

void VoskelSummaryScreen_PrintHMRefusal(VoskelSummaryScreen *screen) {
  // The refusal takes the place of the move's description, which sits in a different page window
  // on each moves page. On the battle page power and accuracy are cleared too.
  const bool contest = screen->page == SUMMARY_PAGE_CONTEST_MOVES;
  if (!contest) ClearExtras(screen, EXTRA_POWER, EXTRA_ABOUT);
  Window *window = Extra(screen, contest ? EXTRA_CONTEST_ABOUT : EXTRA_ABOUT);
  if (!window) return;
  Window_FillTilemap(window, 0);
  PrintMessage(screen, window, MSG_HM_REFUSED, LEFT, BODY);
  Window_ScheduleCopyToVRAM(window);
}

void VoskelSummaryScreen_PrintFeedMessage(VoskelSummaryScreen *screen, u32 result) {
  Window *window = Extra(screen, EXTRA_FEED);
  if (!window) return;
  // Results below the number of stats name the stat that rose, 254 means nothing changed, and any
  // other value reads as refused.
  const u32 message = result < SUMMARY_CONTEST_STATS ? FEED_STAT_MESSAGES[result]
                      : result == FEED_NO_CHANGE     ? MSG_FEED_NO_CHANGE
                                                     : MSG_FEED_REFUSED;
  Window_DrawMessageBoxWithScrollCursor(window, FALSE, SUMMARY_MESSAGE_BOX_TILE, SUMMARY_MESSAGE_BOX_PALETTE);
  // Filled with 15 to match the background in the MESSAGE_BOX colour.
  Window_FillTilemap(window, FEED_FILL);
  String *text = Expanded(screen, message);
  Text_AddPrinterWithParamsAndColor(window, FEED_FONT, text, 0, 0, TEXT_SPEED_NO_TRANSFER, MESSAGE_BOX, nullptr);
  String_Free(text);
  Window_ScheduleCopyToVRAM(window);
}

// The page's windows must have been added for the current page. The order counts: the layer is
// cleared, texts go into the wiped windows, then the windows are put on the layer, and the
// transfer comes last. Clearing later would remove the headings the page functions have just
// shown.
void VoskelSummaryScreen_DrawPage(VoskelSummaryScreen *screen) {
  BgConfig *bg = screen->bgConfig;
  Bg_FillTilemapRect(bg, SUMMARY_LAYER_TEXT, 0, 0, 0, 32, 2, BG_TILEMAP_FILL_KEEP_PALETTE);
  Bg_FillTilemapRect(bg, SUMMARY_LAYER_TEXT, 0, CLEAR_X, CLEAR_Y, CLEAR_WIDTH, CLEAR_HEIGHT, BG_TILEMAP_FILL_KEEP_PALETTE);
  for (u32 w = 0; w < screen->extraWindowCount; w++) Window_FillTilemap(&screen->extraWindows[w], 0);
  switch (screen->page) {
  case SUMMARY_PAGE_INFO: DrawInfo(screen); break;
  case SUMMARY_PAGE_MEMO: DrawMemo(screen); break;
  case SUMMARY_PAGE_SKILLS: DrawSkills(screen); break;
  case SUMMARY_PAGE_BATTLE_MOVES: DrawMoves(screen, WINDOW_BATTLE_HEADING, PROMPT_MOVES, PROMPT_LEARN); break;
  case SUMMARY_PAGE_CONDITION: DrawCondition(screen); break;
  case SUMMARY_PAGE_CONTEST_MOVES: DrawMoves(screen, WINDOW_CONTEST_HEADING, PROMPT_CONTEST, PROMPT_CONTEST_LEARN); break;
  case SUMMARY_PAGE_RIBBONS: DrawRibbons(screen); break;
  case SUMMARY_PAGE_EXIT: DrawExit(screen); break;
  default: break;
  }
  for (u32 w = 0; w < screen->extraWindowCount; w++) Show(&screen->extraWindows[w]);
  Bg_ScheduleTilemapTransfer(bg, SUMMARY_LAYER_TEXT);
}

u32 VoskelSummaryScreen_ExpBarPixels(const SummaryCreature *c) {
  // Besides leaving the bar empty at the top level, these tests keep both subtractions below from
  // wrapping and the range from being 0. With bounds 1000 and 1500 and 1250 experience, 250 of 500
  // is measured against 56 pixels.
  if (c->level >= LEVEL_CAP || c->nextLevelExp <= c->levelExp || c->exp < c->levelExp) return 0;
  return App_PixelCount(c->exp - c->levelExp, c->nextLevelExp - c->levelExp, (u8)EXP_BAR_PIXELS);
}

void VoskelSummaryScreen_DrawPageBars(VoskelSummaryScreen *screen) {
  const SummaryCreature &c = screen->creature;
  if (screen->page == SUMMARY_PAGE_INFO) {
    FillBar(screen, VoskelSummaryScreen_ExpBarPixels(&c), EXP_BAR_PIXELS / 8, EXP_BAR_X, EXP_BAR_Y, EXP_TILE_FIRST,
            EXP_TILE_FULL);
  } else if (screen->page == SUMMARY_PAGE_SKILLS) {
    // A maximum of 0 gives an empty bar instead of being passed on as the whole to measure
    // against.
    const u32 pixels = c.maxHp ? App_PixelCount(c.hp, c.maxHp, (u8)HP_BAR_PIXELS) : 0;
    u16 base = HP_TILES_GREEN;
    switch (HealthBar_Color(c.hp, c.maxHp, HP_BAR_PIXELS)) {
    case HEALTH_BAR_YELLOW: base = HP_TILES_YELLOW; break;
    case HEALTH_BAR_RED: base = HP_TILES_RED; break;
    default: break;
    }
    // Each colour's full tile lies 8 after its empty one, so choosing the base is enough: green
    // runs from 0xA0C0 to 0xA0C8.
    FillBar(screen, pixels, HP_BAR_PIXELS / 8, HP_BAR_X, HP_BAR_Y, base, (u16)(base + 8));
  }
}

}  // namespace QZ_NS
