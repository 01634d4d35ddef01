// The battle regulation menu of the wireless club: the player picks one of
// the saved regulations, reads its rules or confirms it, and the party is
// checked against it. The choice stays in the field system for the club.
#include "f/battle_regulation_menu.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_regulation.h"
#include "f/bg_config.h"
#include "f/char_code.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/list_menu.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/regulation_checks.h"
#include "f/save_data.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/voskel_icon.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// A row of the confirm list: the message it shows and the value the list answers with. The asset
// is read as two u32 per entry, so the fields must keep that order and size.
struct BattleRegulationConfirmEntry {
  u32 message;
  u32 value;
};

// Filled from the ROM.
QZ_MACHDATA static ListMenuTemplateValues sListMenuTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_regulation_menu_sListMenuTemplate", sListMenuTemplate, "u16,u8*12")
QZ_MACHDATA static BattleRegulationConfirmEntry sConfirmMenuEntries[3];
QZ_ASSET(QZ_GAME_CODE, "battle_regulation_menu_sConfirmMenuEntries", sConfirmMenuEntries, "u32*2")
QZ_MACHDATA static u32 sBattleRegulationRules[9];
// Runs in step with sBattleRegulationValueMessages: entry i of each describes line i of the rules
// window, whose label is message MSG_RULES_LABEL + i.
QZ_ASSET(QZ_GAME_CODE, "battle_regulation_menu_sBattleRegulationRules", sBattleRegulationRules, "u32")
QZ_MACHDATA static u32 sBattleRegulationValueMessages[9];
QZ_ASSET(QZ_GAME_CODE, "battle_regulation_menu_sBattleRegulationValueMessages", sBattleRegulationValueMessages, "u32")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  BANK = 221,
  STRING_LENGTH = 180,
  TEXT_HEAP = 4,
  LAYER = 3,
  FRAME_TILE = 985,
  FRAME_PALETTE = 11,
  SE_DECIDE = 1500,
  SE_REFUSED = 1523,
  MSG_PROMPT = 106,
  MSG_TOO_FEW = 107,
  MSG_ROW = 113,
  MSG_CANCEL = 114,
  MSG_OVER_TOTAL = 121,
  MSG_FIRST_ROW = 123,
  // The first row's value lies outside the regulation indices, which reach 5 at most, so it cannot
  // be taken for one of them.
  FIRST_ROW_VALUE = 12,
  FAILURE_TOO_FEW = 4,
  RULE_COUNT = 1,
  RULE_TOTAL = 3,
  CHARSET = 1,
  RULES_BANK = 353,
  MSG_RULES_LABEL = 75,
  MSG_RULES_TITLE = 95,
  MSG_NO_LIMIT = 96,
};

// Written to the caller's variable as the menu ends. RESULT_NONE stands for the first row, which
// leaves no regulation set, and RESULT_CANCELLED for leaving by cancel.
enum : u16 { RESULT_CHOSEN = 1, RESULT_CANCELLED = 2, RESULT_NONE = 3 };

}  // namespace

// Everything the task keeps between frames. The chosen regulation itself is held in the field
// system, so it outlasts this struct.
struct BattleRegulationMenu {
  ListMenu *regulationList;
  ListMenu *confirmList;
  StringList *regulationStrings;
  StringList *confirmStrings;
  FieldSystem *fieldSystem;
  String *message;
  String *formatted;
  String *name;
  String *row;
  Window rulesWindow;
  Window regulationWindow;
  Window confirmWindow;
  Window messageWindow;
  StringTemplate *strTemplate;
  MessageLoader *loader;
  HeightWeightData *heightWeight;
  // Belongs to the caller and is written just before the closing state, so it must stay valid
  // until the task ends.
  u16 *result;
  u8 printer;
  // Cursor rows outlive their lists: a rebuilt list starts on the row it was left on, and the
  // regulation row minus 1 gives the regulation's index.
  u16 regulationRow;
  u16 confirmRow;
  u32 state;
  // The true rows seen on the previous frame, compared in RunList to notice a cursor move.
  u16 regulationTrueRow;
  u16 confirmTrueRow;
};

namespace {

const Options *OptionsOf(BattleRegulationMenu *m) {
  return (const Options *)SaveData_GetOptions(m->fieldSystem->saveData);
}

// Opens the message box if needed, otherwise wipes and reuses it. The printer number it stores is
// what Printed polls, and the template slots must be filled before the call.
void PrintMessage(BattleRegulationMenu *m, u32 id) {
  if (Window_IsInUse(&m->messageWindow)) {
    Window_FillTilemap(&m->messageWindow, 15);
  } else {
    FieldMessage_AddWindow(m->fieldSystem->bgConfig, &m->messageWindow, LAYER);
    FieldMessage_DrawWindow(&m->messageWindow, OptionsOf(m));
  }
  MessageLoader_GetString(m->loader, id, m->message);
  StringTemplate_Format(m->strTemplate, m->formatted, m->message);
  m->printer = FieldMessage_Print(&m->messageWindow, m->formatted, OptionsOf(m), TRUE);
}

// With erase FALSE the window is released but its picture is left on the layer. Nothing happens
// when no box is open.
void RemoveMsgBox(BattleRegulationMenu *m, BOOL erase) {
  if (!Window_IsInUse(&m->messageWindow)) return;
  if (erase) {
    Window_EraseMessageBox(&m->messageWindow, FALSE);
    Window_ClearAndCopyToVRAM(&m->messageWindow);
  }
  Window_Remove(&m->messageWindow);
}

// Five regulations are listed in any case, and a sixth when slot 0 of the save data holds one.
u32 RegulationCount(BattleRegulationMenu *m) {
  return BattleRegulation_Load(m->fieldSystem->saveData, 0) ? 6 : 5;
}

// Puts the name into template slot 0, replacing what was there.
void SetRegulationName(BattleRegulationMenu *m, u32 index) {
  BattleRegulation_GetNameByIndex(m->fieldSystem->saveData, index, m->name, TEXT_HEAP);
  StringTemplate_SetString(m->strTemplate, 0, m->name);
}

// Builds the list as the first row, the regulations, then cancel. An open window means the list is
// still there, and it is kept.
void ShowListMenuRegulations(BattleRegulationMenu *m) {
  if (Window_IsInUse(&m->regulationWindow)) return;
  const u32 count = RegulationCount(m);
  // Each row is two tiles high: 5 regulations make 7 rows and 14 tiles, 6 make 8 rows and 16
  // tiles. The tiles start at 1 like those of the rules window, so the two must not be open
  // together.
  Window_Add(m->fieldSystem->bgConfig, &m->regulationWindow, LAYER, 1, 1, 16, (u8)(2 * (count + 2)), 13, 1);
  Window_DrawStandardFrame(&m->regulationWindow, FALSE, FRAME_TILE, FRAME_PALETTE);
  m->regulationStrings = StringList_New(count + 2, TEXT_HEAP);
  StringList_AddFromMessageBank(m->regulationStrings, m->loader, MSG_FIRST_ROW, FIRST_ROW_VALUE);
  for (u32 i = 0; i < count; i++) {
    SetRegulationName(m, i);
    MessageLoader_GetString(m->loader, MSG_ROW, m->message);
    StringTemplate_Format(m->strTemplate, m->row, m->message);
    // The entry's value is the regulation index, which BattleRegulation_GetByIndex takes back
    // later.
    StringList_AddFromString(m->regulationStrings, m->row, i);
  }
  // Gives the cancel row the same answer as cancelling the list, so one test covers both.
  StringList_AddFromMessageBank(m->regulationStrings, m->loader, MSG_CANCEL, (u32)LIST_CANCEL);
  ListMenuTemplate t = ListMenu_TemplateFromValues(&sListMenuTemplate);
  t.choices = m->regulationStrings;
  t.window = &m->regulationWindow;
  // All rows are shown at once, so the list does not scroll and the cursor row is also the row in
  // the list: regulation 2 sits on row 3.
  t.count = t.maxDisplay = (u16)(count + 2);
  t.parent = m;
  m->regulationList = ListMenu_New(&t, 0, m->regulationRow, TEXT_HEAP);
}

// The list pointer doubles as the open flag, so a second call does nothing and Free can call this
// at any exit. The list is freed before the strings and window it was built on.
void RemoveListMenuRegulations(BattleRegulationMenu *m) {
  if (!m->regulationList) return;
  ListMenu_Free(m->regulationList, nullptr, nullptr);
  m->regulationList = nullptr;
  Window_EraseStandardFrame(&m->regulationWindow, FALSE);
  Bg_ScheduleTilemapTransfer(m->fieldSystem->bgConfig, LAYER);
  Window_Remove(&m->regulationWindow);
  StringList_Free(m->regulationStrings);
  m->regulationStrings = nullptr;
}

// A list's input: its cursor row kept, the move sound when the true row
// changed, the decision sound with an answer.
s32 RunList(ListMenu *list, u16 *row, u16 *lastTrueRow) {
  const s32 answer = ListMenu_ProcessInput(list);
  u16 listPos = 0, trueRow = 0;
  // Stores the cursor row in the caller's field each frame, so it is still known after the list
  // has been freed.
  ListMenu_GetListAndCursorPos(list, &listPos, row);
  ListMenu_CalcTrueCursorPos(list, &trueRow);
  if (trueRow != *lastTrueRow) Sound_PlayEffect(SE_DECIDE);
  *lastTrueRow = trueRow;
  if (answer != LIST_NOTHING_CHOSEN) Sound_PlayEffect(SE_DECIDE);
  return answer;
}

// 1 a regulation, 2 the first row, -1 cancel, 0 no answer.
s32 ProcessListMenuInputRegulations(BattleRegulationMenu *m) {
  const s32 answer = RunList(m->regulationList, &m->regulationRow, &m->regulationTrueRow);
  if (answer == LIST_NOTHING_CHOSEN) return 0;
  if (answer == (s32)FIRST_ROW_VALUE || answer == LIST_CANCEL) {
    // Neither the first row nor cancel picks a regulation, so one picked earlier in this menu is
    // dropped too.
    m->fieldSystem->battleRegulation = nullptr;
    RemoveListMenuRegulations(m);
    return answer == LIST_CANCEL ? -1 : 2;
  }
  // The list is left open here; it stays on screen beside the confirm list and is ready again if
  // the player backs out.
  m->fieldSystem->battleRegulation = BattleRegulation_GetByIndex(m->fieldSystem->saveData, (u32)answer);
  return 1;
}

void ShowListMenuConfirm(BattleRegulationMenu *m) {
  // The base works out to 513, and 9 by 6 tiles end at 566. The regulation list uses at most tiles
  // 1 to 256, so both can be open at once.
  Window_Add(m->fieldSystem->bgConfig, &m->confirmWindow, LAYER, 22, 10, 9, 6, 13, 567 - 9 * 3 * 2);
  Window_DrawStandardFrame(&m->confirmWindow, FALSE, FRAME_TILE, FRAME_PALETTE);
  m->confirmStrings = StringList_New(3, TEXT_HEAP);
  for (const BattleRegulationConfirmEntry &e : sConfirmMenuEntries)
    StringList_AddFromMessageBank(m->confirmStrings, m->loader, e.message, e.value);
  ListMenuTemplate t = ListMenu_TemplateFromValues(&sListMenuTemplate);
  t.choices = m->confirmStrings;
  t.window = &m->confirmWindow;
  t.count = t.maxDisplay = 3;
  t.parent = m;
  m->confirmList = ListMenu_New(&t, 0, m->confirmRow, TEXT_HEAP);
}

// Returns 0 while nothing is chosen, -1 for cancel, or else the entry's value, which the task
// reads as 1 to confirm and 2 for the rules. Any answer closes the confirm list.
s32 ProcessListMenuInputConfirm(BattleRegulationMenu *m) {
  const s32 answer = RunList(m->confirmList, &m->confirmRow, &m->confirmTrueRow);
  if (answer == LIST_NOTHING_CHOSEN) return 0;
  ListMenu_Free(m->confirmList, nullptr, nullptr);
  m->confirmList = nullptr;
  StringList_Free(m->confirmStrings);
  m->confirmStrings = nullptr;
  Window_EraseStandardFrame(&m->confirmWindow, FALSE);
  Window_ClearAndCopyToVRAM(&m->confirmWindow);
  Window_Remove(&m->confirmWindow);
  // On cancel the regulation list must survive, because the task goes straight back to reading its
  // input.
  if (answer == LIST_CANCEL) return -1;
  RemoveListMenuRegulations(m);
  return answer;
}

// TRUE when the party meets the chosen regulation; else the reason printed.
BOOL HandleBattleRegulationValidationResult(BattleRegulationMenu *m) {
  const BattleRegulation *regulation = (const BattleRegulation *)m->fieldSystem->battleRegulation;
  const int failure =
      BattleRegulation_SelectValidVoskel(regulation, SaveData_GetParty(m->fieldSystem->saveData), m->heightWeight);
  if (failure == 0) return TRUE;
  Sound_PlayEffect(SE_REFUSED);
  // Row 0 is the entry without a regulation, so row 3 means index 2. The list is already gone, but
  // its cursor row was kept.
  SetRegulationName(m, (u32)(m->regulationRow - 1));
  // Too few members quotes the required count as one digit; any other failure quotes the allowed
  // total with up to three.
  if (failure == FAILURE_TOO_FEW) {
    StringTemplate_SetNumber(m->strTemplate, 1, BattleRegulation_GetRuleValue(regulation, RULE_COUNT), 1,
                             PADDING_SPACES, CHARSET);
    PrintMessage(m, MSG_TOO_FEW);
  } else {
    StringTemplate_SetNumber(m->strTemplate, 1, BattleRegulation_GetRuleValue(regulation, RULE_TOTAL), 3,
                             PADDING_NONE, CHARSET);
    PrintMessage(m, MSG_OVER_TOTAL);
  }
  return FALSE;
}

// One rule's value line: its message and slots, by the rule.
u32 RuleLine(BattleRegulationMenu *m, u32 rule, u32 message, s32 v) {
  // Fills one template slot. The slots belong to the message id that RuleLine returns, so the
  // caller has to format that message before asking for the next rule.
  auto number = [&](u32 slot, s32 value, u32 digits, u32 padding) {
    StringTemplate_SetNumber(m->strTemplate, slot, value, digits, padding, CHARSET);
  };
  switch (rule) {
    case 1:
      number(0, v, 1, PADDING_SPACES);
      return message;
    case 2:
      number(0, v, 3, PADDING_NONE);
      return message;
    case 3:
      // Zero means the rule sets no bound, so a fixed message replaces the number.
      if (v == 0) return MSG_NO_LIMIT;
      number(0, v, 3, PADDING_NONE);
      return message;
    // These rules have no number to show; their messages come in pairs, with the second one used
    // for 0.
    case 4: case 9: case 10: case 11:
      return v == 0 ? message + 1 : message;
    case 5: {
      const s32 a = v < 0 ? -v : v;
      // Turns tenths of a metre into inches, rounded: 15 gives 150000 / 254 = 590, then 595 / 10 =
      // 59, shown as 4 feet 11 inches. The sign is not part of the size; it picks the message
      // below.
      const s32 n = (a * 10000 / 254 + 5) / 10;
      if (n == 0) return MSG_NO_LIMIT;
      number(0, n / 12, 2, PADDING_NONE);
      // Inches are padded with a zero to two digits, so 5 feet 3 shows as 5 and 03.
      number(1, n % 12, 2, PADDING_ZEROES);
      return v > 0 ? message + 1 : message;
    }
    case 7: {
      const s64 a = v < 0 ? -(s64)v : v;
      // Turns kilograms into pounds, rounded: 45 gives 9920790 + 50000 = 9970790, divided down to
      // 99. The product passes 32 bits from 9741 on, hence the 64-bit working value.
      const s32 n = (s32)((a * 220462 + 50000) / 100000);
      if (n == 0) return MSG_NO_LIMIT;
      number(0, n, 3, PADDING_NONE);
      // A positive value takes the second message of the pair, a negative one the first.
      return v > 0 ? message + 1 : message;
    }
    default:
      return message;
  }
}

// Draws the title and nine lines, label on the left and value on the right. With no regulation
// set, each value is read as 0.
void BattleRegulationMenu_ShowRules(BattleRegulationMenu *m) {
  const BattleRegulation *regulation = (const BattleRegulation *)m->fieldSystem->battleRegulation;
  // The rules have their own message bank, opened for this one drawing and freed at its end.
  MessageLoader *rules = MessageLoader_Init(0, MESSAGE_ARCHIVE, RULES_BANK, TEXT_HEAP);
  Window *w = &m->rulesWindow;
  Window_Add(m->fieldSystem->bgConfig, w, LAYER, 4, 2, 24, 19, 13, 1);
  Window_DrawStandardFrame(w, FALSE, FRAME_TILE, FRAME_PALETTE);
  Window_FillTilemap(w, 15);
  // The name goes into slot 0, which RuleLine reuses for numbers, so the title has to be printed
  // before the first rule.
  SetRegulationName(m, (u32)(m->regulationRow - 1));
  auto print = [&](u32 id, u32 x, u32 y, bool right) {
    MessageLoader_GetString(rules, id, m->message);
    StringTemplate_Format(m->strTemplate, m->formatted, m->message);
    const u32 width = Font_CalcStringWidth(FONT_SYSTEM, m->formatted, 0);
    // For right-aligned text x is the right edge: a value 40 pixels wide starts at 191 - 40 = 151.
    // Text wider than x starts at 0, as the unsigned subtraction would wrap.
    if (right) x = x > width ? x - width : 0;
    Text_AddPrinterWithParams(w, FONT_SYSTEM, m->formatted, x, y, TEXT_SPEED_INSTANT, nullptr);
  };
  print(MSG_RULES_TITLE, 57, 0, false);
  for (u32 i = 0; i < 9; i++) {
    // Lines start at 16, below the title, and follow every 15 pixels; the ninth is at 136, inside
    // the 152 pixel height.
    const u32 y = 15 * i + 16;
    print(MSG_RULES_LABEL + i, 2, y, false);
    const u32 rule = sBattleRegulationRules[i];
    const s32 v = regulation ? BattleRegulation_GetRuleValue(regulation, rule) : 0;
    // RuleLine runs as the argument, so the slots are filled before print formats the message.
    print(RuleLine(m, rule, sBattleRegulationValueMessages[i], v), 191, y, true);
  }
  Window_ScheduleCopyToVRAM(w);
  MessageLoader_Free(rules);
}

void BattleRegulationMenu_RemoveRules(BattleRegulationMenu *m) {
  Window_EraseStandardFrame(&m->rulesWindow, FALSE);
  Bg_ScheduleTilemapTransfer(m->fieldSystem->bgConfig, LAYER);
  Window_Remove(&m->rulesWindow);
}

// Releases the lists, message box and everything made in NewBattleRegulationMenu. The confirm and
// rules windows are not handled, since they are closed before the task reaches its last state.
void Free(BattleRegulationMenu *m) {
  RemoveListMenuRegulations(m);
  RemoveMsgBox(m, FALSE);
  StringTemplate_Free(m->strTemplate);
  MessageLoader_Free(m->loader);
  String_Free(m->message);
  String_Free(m->formatted);
  String_Free(m->name);
  String_Free(m->row);
  HeightWeightData_Free(m->heightWeight);
  Heap_Free(m);
}

BOOL Printed(const BattleRegulationMenu *m) { return FieldMessage_FinishedPrinting(m->printer); }
bool AorB() { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

BattleRegulationMenu *NewBattleRegulationMenu(FieldSystem *fs) {
  auto *m = (BattleRegulationMenu *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(BattleRegulationMenu));
  if (!m) return nullptr;
  // Zeroing starts the task in state 0 with both cursors on the first row, and marks the lists as
  // not built.
  std::memset(m, 0, sizeof *m);
  m->fieldSystem = fs;
  // Drops any choice from an earlier visit, so a regulation found here afterwards was picked in
  // this menu.
  fs->battleRegulation = nullptr;
  m->message = String_Init(STRING_LENGTH, TEXT_HEAP);
  m->formatted = String_Init(STRING_LENGTH, TEXT_HEAP);
  m->name = String_Init(STRING_LENGTH, TEXT_HEAP);
  m->row = String_Init(STRING_LENGTH, TEXT_HEAP);
  for (Window *w : {&m->rulesWindow, &m->regulationWindow, &m->confirmWindow, &m->messageWindow}) Window_Init(w);
  m->strTemplate = StringTemplate_Default(TEXT_HEAP);
  m->loader = MessageLoader_Init(0, MESSAGE_ARCHIVE, BANK, TEXT_HEAP);
  m->heightWeight = HeightWeightData_Load(HEAP_FIELD);
  return m;
}

// Runs one state per frame: prompt (0, 1), pick (2), confirm (3, 4), then either the party check
// (5, 6) or the rules (7 to 9), and close (11). Returning TRUE ends the task.
BOOL FieldTask_BattleRegulationMenu(FieldTask *task) {
  auto *m = (BattleRegulationMenu *)FieldTask_GetEnv(task);
  switch (m->state) {
    case 0:
      PrintMessage(m, MSG_PROMPT);
      m->state = 1;
      break;
    case 1:
      if (!Printed(m)) break;
      ShowListMenuRegulations(m);
      m->state = 2;
      break;
    case 2:
      switch (ProcessListMenuInputRegulations(m)) {
        case 1: m->state = 3; break;
        case 2: *m->result = RESULT_NONE, m->state = 11; break;
        case -1: *m->result = RESULT_CANCELLED, m->state = 11; break;
        default: break;
      }
      break;
    case 3:
      ShowListMenuConfirm(m);
      m->state = 4;
      break;
    case 4:
      switch (ProcessListMenuInputConfirm(m)) {
        case 1: m->state = 5; break;
        case 2: m->state = 7; break;
        // The regulation list is still open, so picking resumes without building it again.
        case -1: m->state = 2; break;
        default: break;
      }
      break;
    // The lists are already closed. A refused party leads through state 6 back to the prompt,
    // where the list is rebuilt on the same row.
    case 5:
      if (HandleBattleRegulationValidationResult(m)) {
        *m->result = RESULT_CHOSEN;
        m->state = 11;
      } else {
        m->state = 6;
      }
      break;
    case 6:
      if (Printed(m) && AorB()) m->state = 0;
      break;
    // The message box is removed first, leaving the layer to the rules window.
    case 7:
      RemoveMsgBox(m, TRUE);
      BattleRegulationMenu_ShowRules(m);
      m->state = 8;
      break;
    case 8:
      if (!AorB()) break;
      // Must come before the list is shown again, because both windows draw from tiles starting at
      // 1.
      BattleRegulationMenu_RemoveRules(m);
      PrintMessage(m, MSG_PROMPT);
      ShowListMenuRegulations(m);
      m->state = 9;
      break;
    case 9:
      // Goes to the confirm list and not to picking: the regulation whose rules were read is still
      // set, so the player can confirm it at once.
      if (Printed(m)) m->state = 3;
      break;
    case 11:
      // The menu is gone after this call, so the result has to be written in an earlier state.
      Free(m);
      return TRUE;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

void OpenBattleRegulationMenu(FieldTask *task, u16 *resultVariable) {
  BattleRegulationMenu *m = NewBattleRegulationMenu(FieldTask_GetFieldSystem(task));
  // Without memory no task is started; the caller finds a cancelled result and goes on at once.
  if (!m) {
    *resultVariable = RESULT_CANCELLED;
    return;
  }
  // Set before the task is started, since the task writes through this pointer.
  m->result = resultVariable;
  FieldTask_InitCall(task, FieldTask_BattleRegulationMenu, m);
}

} // namespace QZ_NS
