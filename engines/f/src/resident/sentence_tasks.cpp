// The field tasks that rewrite a sentence the save keeps: the editor runs
// over the field, the field map comes back and fades in, then the edited
// sentence is stored unless the player left it as it was.
#include "f/sentence_tasks.h"

#include <cstring>
#include <initializer_list>

#include "f/bag_context.h"
#include "f/easy_chat.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/colored_arrow.h"
#include "f/field_message.h"
#include "f/font.h"
#include "f/message_bank.h"
#include "f/misc_save_block.h"
#include "f/online_tower.h"
#include "f/save_data.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// Two field tasks share one shape: a Start function fills a zeroed environment and hands it to
// FieldTask_InitCall, and a Run function advances its state number, returning FALSE until the last
// state frees the environment and returns TRUE. The sentence travels from the save into the
// environment, through the EasyChatArgs into the editor, and back the same way if the editor
// cleared the unmodified flag. The frontier task wraps this in messages and menus and can go round
// again for another type. The intro task goes straight to the editor and reports 0 or 1 through
// the caller's pointer.
enum : u32 { INTRO_SENTENCE_TYPE = 4 };

// ---------------------------------------------------------------- the frontier sentences

// Bank 420's messages: 0 the question, 1-4 each type's, 5 nothing changed,
// 6 stored, 7 and 8 the closing ones, 9-13 the type menu, 14-15 the other.
enum : u32 { MESSAGE_ARCHIVE = 26, FRONTIER_BANK = 420, TEXT_CAPACITY = 400 };
enum : u32 { MSG_CHOOSE = 0, MSG_NOTHING_CHANGED = 5, MSG_STORED = 6, MSG_NO_WORD = 7, MSG_WORD = 8 };
// The type menu has one entry more than there are types: entries 0-3 pick a type, entry 4 leaves
// without one.
enum : u32 { MSG_TYPE_ENTRIES = 9, MSG_YES_NO_ENTRIES = 14, FRONTIER_TYPES = 4, TYPE_ENTRIES = 5, YES_NO_ENTRIES = 2 };
// Layer 3's windows, their frames and the arrow's column.
enum : u32 { LAYER = 3, MENU_PALETTE = 13, MENU_FRAME_TILE = 155, MENU_FRAME_PALETTE = 11 };
enum : u32 { MESSAGE_FRAME_TILE = 994, MESSAGE_FRAME_PALETTE = 10, ENTRY_HEIGHT = 16, ARROW_WIDTH = 12 };
enum : u32 { SOUND_CURSOR = 1500 };
constexpr u32 CLOSE_KEYS = PAD_BUTTON_A | PAD_BUTTON_B | PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT | PAD_KEY_RIGHT;
// Negative, because 0 is a real choice, the first entry.
constexpr s32 NO_CHOICE = -1;

// Run's whole state between calls. It owns the strings, template, loader, arrow, args and windows,
// and FreeFrontierTask gives them back. `raw` takes a message as loaded, `text` the one that is
// printed.
struct FrontierSentenceTask {
  FieldSystem *fieldSystem;
  String *raw;
  String *text;
  StringTemplate *strTemplate;
  MessageLoader *loader;
  ColoredArrow *arrow;
  EasyChatArgs *args;
  Window messageWindow, typeMenu, yesNoMenu;
  EasyChatSentence sentence;
  u8 type;
  u32 state;
  u8 printer;
  s32 cursor, entries;
  // Points at typeMenu or yesNoMenu in this same struct, whichever OpenMenu opened last, so it is
  // never freed on its own.
  Window *menu;
};

const Options *OptionsOf(const FrontierSentenceTask *t) {
  return (const Options *)SaveData_GetOptions(t->fieldSystem->saveData);
}

// Loads the entry into `raw`, moves it to `text` with or without filling in the template, and
// starts a printer. The states that follow poll t->printer before they go on.
void PrintMessage(FrontierSentenceTask *t, u32 entry, BOOL format) {
  MessageLoader_GetString(t->loader, entry, t->raw);
  if (format) {
    StringTemplate_Format(t->strTemplate, t->text, t->raw);
  } else {
    String_Copy(t->text, t->raw);
  }
  // A window still on screen is wiped and used again. The first message, and the first after the
  // editor, find none because state 5 removed it, and so add a new one.
  if (Window_IsInUse(&t->messageWindow)) {
    Window_FillTilemap(&t->messageWindow, 15);
    Window_DrawMessageBoxWithScrollCursor(&t->messageWindow, FALSE, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE);
  } else {
    FieldMessage_AddWindow(t->fieldSystem->bgConfig, &t->messageWindow, LAYER);
    FieldMessage_DrawWindow(&t->messageWindow, OptionsOf(t));
  }
  t->printer = FieldMessage_Print(&t->messageWindow, t->text, OptionsOf(t), TRUE);
}

void DrawArrow(FrontierSentenceTask *t) {
  // Wipes the arrow's whole column, so the old arrow goes without its row being known. Window
  // height counts 8-pixel tiles: the type menu's 10 give 80 pixels, five rows of 16, and cursor 2
  // puts the arrow at y 32.
  Window_FillRectWithColor(t->menu, 15, 0, 0, ARROW_WIDTH, (u16)(t->menu->height * 8));
  ColoredArrow_Print(t->arrow, t->menu, 0, (u32)(ENTRY_HEIGHT * t->cursor));
}

// `place` holds x, y, width, height and first tile. The labels and the arrow are drawn into the
// window first and reach the screen together in the one copy at the end.
void OpenMenu(FrontierSentenceTask *t, Window *w, const u8 (&place)[5], u32 firstEntry, s32 entries) {
  Window_Add(t->fieldSystem->bgConfig, w, LAYER, place[0], place[1], place[2], place[3], MENU_PALETTE, place[4]);
  Window_DrawStandardFrame(w, TRUE, MENU_FRAME_TILE, MENU_FRAME_PALETTE);
  Window_FillTilemap(w, 15);
  for (s32 i = 0; i < entries; i++) {
    String *label = MessageLoader_GetNewString(t->loader, firstEntry + (u32)i);
    // A label that could not be loaded leaves its row blank, but the row still counts as an entry
    // and can be chosen.
    if (!label) continue;
    Text_AddPrinterWithParams(w, FONT_SYSTEM, label, ARROW_WIDTH, (u32)(ENTRY_HEIGHT * i), TEXT_SPEED_NO_TRANSFER,
                              nullptr);
    String_Free(label);
  }
  // DrawArrow reads the menu and the cursor from the task, so both must be set before it is
  // called.
  t->menu = w, t->cursor = 0, t->entries = entries;
  DrawArrow(t);
  Window_CopyToVRAM(w);
}

// Type menu at (1, 1), 13 x 10, from tile 1; the two entries at (25, 13),
// 6 x 4, from tile 131.
void OpenTypeMenu(FrontierSentenceTask *t) {
  static constexpr u8 kPlace[5] = {1, 1, 13, 10, 1};
  OpenMenu(t, &t->typeMenu, kPlace, MSG_TYPE_ENTRIES, TYPE_ENTRIES);
}

void OpenYesNoMenu(FrontierSentenceTask *t) {
  // The type menu's 13 x 10 = 130 tiles fill 1-130, so this window starts at 131. Its 24 tiles end
  // at 154, just below the menu frame at 155; a larger menu would need these numbers moved
  // together.
  static constexpr u8 kPlace[5] = {25, 13, 6, 4, 131};
  OpenMenu(t, &t->yesNoMenu, kPlace, MSG_YES_NO_ENTRIES, YES_NO_ENTRIES);
}

void CloseMenu(Window *w) {
  // Lets FreeFrontierTask close both menus without knowing which, if either, is open.
  if (!Window_IsInUse(w)) return;
  Window_EraseStandardFrame(w, TRUE);
  Window_ClearAndCopyToVRAM(w);
  Window_Remove(w);
}

// Up and Down wrap only in a menu of three or more entries; B chooses the
// last entry.
s32 MenuInput(FrontierSentenceTask *t) {
  const u32 keys = gSystem.pressedKeys;
  // A direction is handled before A and B, so a frame with both moves the cursor and chooses
  // nothing; Up likewise wins over Down.
  if (keys & (PAD_KEY_UP | PAD_KEY_DOWN)) {
    const bool wraps = t->entries >= 3;
    if (keys & PAD_KEY_UP) {
      // With five entries, Up at 0 goes to 4; with two it stays at 0.
      t->cursor = t->cursor > 0 ? t->cursor - 1 : (wraps ? t->entries - 1 : 0);
    } else {
      t->cursor = t->cursor < t->entries - 1 ? t->cursor + 1 : (wraps ? 0 : t->entries - 1);
    }
    DrawArrow(t);
    Window_LoadTiles(t->menu);
    Sound_PlayEffect(SOUND_CURSOR);
    return NO_CHOICE;
  }
  if (keys & PAD_BUTTON_A) {
    Sound_PlayEffect(SOUND_CURSOR);
    return t->cursor;
  }
  if (keys & PAD_BUTTON_B) {
    Sound_PlayEffect(SOUND_CURSOR);
    // For the type menu this is 4, the entry without a type; for the other it is 1, which ends the
    // task's round.
    return t->entries - 1;
  }
  return NO_CHOICE;
}

// Also called by FrontierSentenceTask_Start when something could not be made, hence the check on
// each member.
void FreeFrontierTask(FrontierSentenceTask *t) {
  CloseMenu(&t->typeMenu);
  CloseMenu(&t->yesNoMenu);
  if (Window_IsInUse(&t->messageWindow)) Window_Remove(&t->messageWindow);
  if (t->arrow) ColoredArrow_Free(t->arrow);
  if (t->args) EasyChatArgs_Free(t->args);
  if (t->loader) MessageLoader_Free(t->loader);
  if (t->strTemplate) StringTemplate_Free(t->strTemplate);
  if (t->text) String_Free(t->text);
  if (t->raw) String_Free(t->raw);
  Heap_Free(t);
}

// Runs one state per call. The path is 0-10, then 12 and 13; leaving the type menu or the editor
// without a change goes through 11 to 12, and another round goes from 10 back to 2.
BOOL FrontierSentenceTask_Run(FieldTask *task) {
  auto *t = (FrontierSentenceTask *)FieldTask_GetEnv(task);
  FieldSystem *fs = t->fieldSystem;
  switch (t->state) {
    case 0:
      PrintMessage(t, MSG_CHOOSE, FALSE);
      t->state = 1;
      break;
    case 1:
      if (!FieldMessage_FinishedPrinting(t->printer)) break;
      OpenTypeMenu(t);
      t->state = 2;
      break;
    case 2: {
      const s32 choice = MenuInput(t);
      if (choice == NO_CHOICE) break;
      CloseMenu(&t->typeMenu);
      if (choice < (s32)FRONTIER_TYPES) {
        t->type = (u8)choice;
        // Works on a copy, so the save keeps its sentence until state 8 stores the new one.
        if (const EasyChatSentence *stored = FrontierEasyChatMessages_GetSentence(fs->saveData, t->type))
          t->sentence = *stored;
        t->state = 3;
      } else {
        t->state = 11;
      }
      break;
    }
    case 3:
      // Type 0 prints message 1, type 3 message 4.
      PrintMessage(t, t->type + 1u, FALSE);
      t->state = 4;
      break;
    case 4:
      if (!FieldMessage_FinishedPrinting(t->printer)) break;
      t->state = 5;
      FieldTransition_FadeOut(task);
      break;
    case 5:
      // The args serve every round, so the sentence and the unmodified flag are set afresh each
      // time; without that, state 8 would judge this round by the last one's flag.
      EasyChatArgs_SetSentence(t->args, &t->sentence);
      EasyChatArgs_FlagAsUnmodified(t->args);
      for (Window *w : {&t->messageWindow, &t->typeMenu, &t->yesNoMenu})
        if (Window_IsInUse(w)) Window_Remove(w);
      FieldSystem_OpenEasyChat(fs, t->args);
      t->state = 6;
      break;
    case 6:
      // The field map is started only once the editor has ended, and state 7 then waits for the
      // map to run before fading in.
      if (FieldSystem_IsRunningApplication(fs)) break;
      FieldSystem_StartFieldMap(fs);
      t->state = 7;
      break;
    case 7:
      if (!FieldSystem_IsRunningFieldMap(fs)) break;
      t->state = 8;
      FieldTransition_FadeIn(task);
      break;
    case 8:
      if (EasyChatArgs_IsUnmodified(t->args)) {
        t->state = 11;
        break;
      }
      EasyChatArgs_CopySentenceTo(t->args, &t->sentence);
      FrontierEasyChatMessages_SetSentence(fs->saveData, t->type, &t->sentence);
      PrintMessage(t, MSG_STORED, FALSE);
      t->state = 9;
      break;
    case 9:
      if (!FieldMessage_FinishedPrinting(t->printer)) break;
      OpenYesNoMenu(t);
      t->state = 10;
      break;
    case 10: {
      const s32 choice = MenuInput(t);
      if (choice == NO_CHOICE) break;
      CloseMenu(&t->yesNoMenu);
      // Goes back to the menu itself, not to state 0, so the question is not printed again.
      if (choice == 0) {
        OpenTypeMenu(t);
        t->state = 2;
        break;
      }
      // The closing message depends on the first word of the sentence just stored. The word must
      // be in the template's slot 0 before PrintMessage formats it, the one call here that asks
      // for formatting.
      const u16 word = EasyChatSentence_GetWord(&t->sentence, 0);
      if (word == EASY_CHAT_WORD_NONE) {
        PrintMessage(t, MSG_NO_WORD, FALSE);
      } else {
        StringTemplate_SetEasyChatWord(t->strTemplate, 0, word);
        PrintMessage(t, MSG_WORD, TRUE);
      }
      t->state = 12;
      break;
    }
    case 11:
      PrintMessage(t, MSG_NOTHING_CHANGED, FALSE);
      t->state = 12;
      break;
    case 12:
      // A key counts only once the text is complete; one pressed earlier does not close the
      // message.
      if (!FieldMessage_FinishedPrinting(t->printer) || !(gSystem.pressedKeys & CLOSE_KEYS)) break;
      Window_EraseMessageBox(&t->messageWindow, FALSE);
      t->state = 13;
      break;
    default:
      FreeFrontierTask(t);
      return TRUE;
  }
  return FALSE;
}

// `misc` points at the save's block and `result` at the caller's variable; of the pointers here,
// the task frees just `args`.
struct IntroSentenceTask {
  FieldSystem *fieldSystem;
  EasyChatSentence sentence;
  EasyChatArgs *args;
  MiscSaveBlock *misc;
  u32 state;
  u16 *result;
};

BOOL IntroSentenceTask_Run(FieldTask *task) {
  auto *t = (IntroSentenceTask *)FieldTask_GetEnv(task);
  FieldSystem *fs = t->fieldSystem;
  switch (t->state) {
    case 0:
      EasyChatArgs_SetSentence(t->args, &t->sentence);
      EasyChatArgs_FlagAsUnmodified(t->args);
      FieldSystem_OpenEasyChat(fs, t->args);
      t->state = 1;
      return FALSE;
    case 1:
      if (FieldSystem_IsRunningApplication(fs)) return FALSE;
      FieldSystem_StartFieldMap(fs);
      t->state = 2;
      return FALSE;
    case 2:
      if (!FieldSystem_IsRunningFieldMap(fs)) return FALSE;
      FieldTransition_FadeIn(task);
      t->state = 3;
      return FALSE;
    case 3:
      // The caller's result is written here and nowhere earlier, so it must stay valid until the
      // map is back.
      if (EasyChatArgs_IsUnmodified(t->args)) {
        *t->result = 0;
      } else {
        *t->result = 1;
        EasyChatArgs_CopySentenceTo(t->args, &t->sentence);
        MiscSaveBlock_SetIntroMsg(t->misc, &t->sentence);
      }
      t->state = 4;
      return FALSE;
    default:
      EasyChatArgs_Free(t->args);
      Heap_Free(t);
      return TRUE;
  }
}

}  // namespace

void FrontierSentenceTask_Start(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (FrontierSentenceTask *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(FrontierSentenceTask));
  if (!t) return;
  // Zeroing first is what lets FreeFrontierTask tell the members that were made from those that
  // were not.
  std::memset(t, 0, sizeof *t);
  t->fieldSystem = fs;
  t->raw = String_Init(TEXT_CAPACITY, HEAP_FIELD_TASKS);
  t->text = String_Init(TEXT_CAPACITY, HEAP_FIELD_TASKS);
  t->strTemplate = StringTemplate_Default(HEAP_FIELD_TASKS);
  t->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, FRONTIER_BANK, HEAP_FIELD_TASKS);
  t->arrow = ColoredArrow_New(HEAP_FIELD_TASKS);
  t->args = EasyChatArgs_New(EASY_CHAT_ARGS_SENTENCE, 0, fs->saveData, HEAP_FIELD_TASKS);
  // The windows are set up before the check below, because FreeFrontierTask asks each whether it
  // is in use.
  Window_Init(&t->messageWindow);
  Window_Init(&t->typeMenu);
  Window_Init(&t->yesNoMenu);
  EasyChatSentence_InitWithType(&t->sentence, 0);
  if (!t->raw || !t->text || !t->strTemplate || !t->loader || !t->arrow || !t->args) {
    FreeFrontierTask(t);
    return;
  }
  EasyChatArgs_EnableExitPrompt(t->args);
  // From here the environment belongs to Run, which frees it in its last state. On the early
  // returns above no task is called.
  FieldTask_InitCall(task, FrontierSentenceTask_Run, t);
}

void IntroSentenceTask_Start(FieldTask *task, u16 *result) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (IntroSentenceTask *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(IntroSentenceTask));
  if (!t) return;
  std::memset(t, 0, sizeof *t);
  t->fieldSystem = fs;
  t->result = result;
  t->misc = (MiscSaveBlock *)SaveData_MiscSaveBlock(fs->saveData);
  // Gives the sentence its type before the save's intro message is read into it.
  EasyChatSentence_InitWithType(&t->sentence, INTRO_SENTENCE_TYPE);
  MiscSaveBlock_IntroMsg(t->misc, &t->sentence);
  t->args = EasyChatArgs_New(EASY_CHAT_ARGS_SENTENCE, 0, fs->saveData, HEAP_FIELD_TASKS);
  if (!t->args) {
    Heap_Free(t);
    return;
  }
  EasyChatArgs_EnableExitPrompt(t->args);
  FieldTask_InitCall(task, IntroSentenceTask_Run, t);
}

}  // namespace QZ_NS
