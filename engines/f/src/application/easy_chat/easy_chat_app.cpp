// The sentence editor's application: the working copy of the caller's
// words or sentence, the frame's keys and touch buttons, the modal tasks
// (fade in, mode switch, quit and confirm questions) and the entry states
// for one word, two words and a sentence, the button row and the finish.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "f/easy_chat_editor.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "host/asset.h"

namespace QZ_NS {

// Init builds the records and then waits for the display's setup, Main runs one frame of the
// current task or state, and Exit frees everything. Init and Main return 0 to be called again and
// 1 when finished. Keys and touches change the fields of the one app record, and a command then
// tells the display to redraw from them.
QZ_MACHDATA ApplicationManagerTemplate gEasyChatAppTemplate = {EasyChat_Init, EasyChat_Main, EasyChat_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "easy_chat_gEasyChatAppTemplate", gEasyChatAppTemplate, "ptr*3,u32")

// The group and letter mode buttons, the word list's arrows and a
// rectangle whose events change nothing.
QZ_MACHDATA static TouchScreenHitTable rects[5];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_EasyChatApp_New.rects", rects, "u8*4")

namespace {

// YES and NO equal the cursor rows of a question, which lets YesNoInput return the cursor as the
// answer. The other results start at 2 so that they cannot be taken for a row.
enum : u32 {
  SOUND_SELECT = 1500,
  SOUND_SWITCH = 1508,
  SOUND_SCENE = 62,
  APP_HEAP_SIZE = 0x8000,
  DISPLAY_HEAP_SIZE = 0x28000,
  // A sentence passed in that names no sentence starts as a new one of this type.
  NEW_SENTENCE_TYPE = 3,
  YES = 0,
  NO = 1,
  YES_NO_NONE = 2,
  YES_NO_CANCEL = 3,
  YES_NO_MOVED = 4,
};

enum : u16 {
  KEY_A = 0x1,
  KEY_B = 0x2,
  KEY_SELECT = 0x4,
  KEY_START = 0x8,
  KEY_RIGHT = 0x10,
  KEY_LEFT = 0x20,
  KEY_UP = 0x40,
  KEY_DOWN = 0x80,
};

// The state counter handed to a main function is `mainState` itself, so this restarts it too. A
// main function that calls this must not write through its `state` afterwards, or the next
// function would start in the wrong step.
void SetMainFunc(EasyChatApp *app, EasyChatStateFunc f) {
  app->mainFunc = f;
  app->mainState = 0;
}

// The task counter is separate from the main one, so a main state can set its own next step and
// start a task in the same frame.
void SetTaskFunc(EasyChatApp *app, EasyChatStateFunc f) {
  app->taskFunc = f;
  app->taskState = 0;
}

void ClearTaskFunc(EasyChatApp *app) { app->taskFunc = nullptr; }

void Command(EasyChatApp *app, u32 command) { EasyChatDisplay_StartCommand(app->display, command); }
BOOL Idle(const EasyChatApp *app) { return EasyChatDisplay_IsIdle(app->display); }

// Button 0 counts only in letter mode and button 1 only in group mode, so touching the button of
// the current mode does nothing. This also stops a finger resting on a button from switching back,
// because the mode no longer matches after the switch. SELECT switches either way.
BOOL AsksModeSwitch(const EasyChatApp *app) {
  return (app->touchedButton == 0 && app->mode == EASY_CHAT_MODE_LETTER) ||
         (app->touchedButton == 1 && app->mode == EASY_CHAT_MODE_GROUP) || (app->pressedKeys & KEY_SELECT);
}

// A move past the first or last row gives YES_NO_NONE, so it makes no sound and no redraw. Up and
// down are tested before A, so a move in the same frame wins over an answer.
u32 YesNoInput(EasyChatApp *app) {
  EasyChatYesNo *y = &app->yesNo;
  if (app->pressedKeys & KEY_UP) {
    if (y->cursor == 0) return YES_NO_NONE;
    y->cursor--;
    return YES_NO_MOVED;
  }
  if (app->pressedKeys & KEY_DOWN) {
    if (y->cursor >= y->lastRow) return YES_NO_NONE;
    y->cursor++;
    return YES_NO_MOVED;
  }
  if (app->pressedKeys & KEY_A) return y->cursor;
  if (app->pressedKeys & KEY_B) return YES_NO_CANCEL;
  return YES_NO_NONE;
}

BOOL IsEntryComplete(const EasyChatApp *app) {
  switch (app->type) {
  case EASY_CHAT_TYPE_ONE_WORD: return app->words[0] != EASY_CHAT_WORD_NONE;
  case EASY_CHAT_TYPE_TWO_WORDS: return app->words[0] != EASY_CHAT_WORD_NONE && app->words[1] != EASY_CHAT_WORD_NONE;
  default: return EasyChatSentence_IsComplete(&app->sentence);
  }
}

// ---------------------------------------------------------------- tasks

int Task_FadeIn(EasyChatApp *app, u32 *state) {
  // The tasks share this pattern: the first frame issues a command, and later frames wait until
  // the display is idle before clearing the task, which hands the frames back to the main state.
  if (*state == 0) {
    Command(app, EC_CMD_FADE_IN);
    (*state)++;
  } else if (Idle(app)) {
    ClearTaskFunc(app);
  }
  return 0;
}

int Task_ToggleMode(EasyChatApp *app, u32 *state) {
  if (*state == 0) {
    Sound_PlayEffect(SOUND_SWITCH);
    // The mode must be 0 or 1 for this to toggle it. It changes before the command because the
    // category panel picks its slide direction from the new mode.
    app->mode = (u8)(1 - app->mode);
    Command(app, EC_CMD_SWITCH_MODE);
    (*state)++;
  } else if (Idle(app)) {
    ClearTaskFunc(app);
  }
  return 0;
}

int Main_Finish(EasyChatApp *app, u32 *state);

// A question's answer once no cursor move is drawing: yes runs `onYes`
// and goes on to `next`, no or B closes the question and goes on to
// `next`, a move redraws the arrow.
void AnswerQuestion(EasyChatApp *app, u32 *state, u32 next, void (*onYes)(EasyChatApp *)) {
  // Keys pressed while the arrow is still being redrawn are dropped, so the cursor and its picture
  // stay in step.
  if (!EasyChatDisplay_IsCommandDone(app->display, EC_CMD_MOVE_YES_NO_CURSOR)) return;
  const u32 answer = YesNoInput(app);
  if (answer == YES_NO_NONE) return;
  Sound_PlayEffect(SOUND_SELECT);
  if (answer == YES_NO_MOVED) {
    Command(app, EC_CMD_MOVE_YES_NO_CURSOR);
    return;
  }
  // Both NO and the B key take the other branch. A yes leaves the question open, since the
  // callback moves the editor on to its finish.
  if (answer == YES)
    onYes(app);
  else
    Command(app, EC_CMD_CLOSE_YES_NO);
  *state = next;
}

// Changes only the main function. Main_Finish starts once the asking task has cleared itself, and
// the caller's arguments are not written on this path.
void Quit(EasyChatApp *app) { SetMainFunc(app, Main_Finish); }

// This is where the entry goes back to the caller. Words the sentence's template has no use for
// are cleared before the copy, so they are not handed over with it.
void Confirm(EasyChatApp *app) {
  if (app->type == EASY_CHAT_TYPE_SENTENCE) EasyChatSentence_ClearUnusedWords(&app->sentence);
  EasyChatArgs_UpdateContent(app->args, app->words, &app->sentence);
  SetMainFunc(app, Main_Finish);
}

int Task_AskQuit(EasyChatApp *app, u32 *state) {
  switch (*state) {
  case 0:
    // The quit question starts on No, so pressing A straight away keeps the entry. The confirm
    // question starts on Yes.
    app->yesNo = {NO, 1};
    Command(app, EC_CMD_ASK_QUIT);
    *state = 1;
    break;
  case 1: AnswerQuestion(app, state, 2, Quit); break;
  default:
    if (Idle(app)) ClearTaskFunc(app);
    break;
  }
  return 0;
}

// Step 0 picks one of three ways: the confirm question, the notice that the entry is incomplete,
// or the quit question in place of a confirmation. Step 1 reads the answer, step 2 waits for a key
// to dismiss the notice, and step 3 waits for the display and ends the task.
int Task_Confirm(EasyChatApp *app, u32 *state) {
  switch (*state) {
  case 0:
    // The quit question is asked only if Compare gives nonzero and the arguments do not ask for
    // unchanged entries to be confirmed.
    if (!EasyChatArgs_Compare(app->args, app->words, &app->sentence) || EasyChatArgs_ConfirmUnchanged(app->args)) {
      if (IsEntryComplete(app)) {
        app->yesNo = {YES, 1};
        Command(app, EC_CMD_ASK_CONFIRM);
        *state = 1;
      } else {
        Command(app, EC_CMD_SHOW_INCOMPLETE);
        *state = 2;
      }
    } else {
      // This also resets the counter that `state` points to, so nothing may be written to it after
      // this call. The quit task begins at its step 0 on the next frame.
      SetTaskFunc(app, Task_AskQuit);
    }
    break;
  case 1: AnswerQuestion(app, state, 3, Confirm); break;
  case 2:
    // START and SELECT do not dismiss the notice.
    if (app->pressedKeys & (KEY_A | KEY_B | KEY_RIGHT | KEY_LEFT | KEY_UP | KEY_DOWN)) {
      Command(app, EC_CMD_SHOW_INSTRUCTION);
      *state = 3;
    }
    break;
  default:
    if (Idle(app)) ClearTaskFunc(app);
    break;
  }
  return 0;
}

// ---------------------------------------------------------------- main states

int Main_ButtonRow(EasyChatApp *app, u32 *state);

// The cursor is set before the command because the display reads it back through the app's
// getters. The caller's `next` step should wait for idle before it changes the main function.
void OpenButtonRow(EasyChatApp *app, u32 *state, u32 next) {
  Sound_PlayEffect(SOUND_SELECT);
  app->buttonCursor = 0;
  Command(app, EC_CMD_OPEN_BUTTON_ROW);
  *state = next;
}

void OpenCategories(EasyChatApp *app, u32 *state, u32 next) {
  Sound_PlayEffect(SOUND_SELECT);
  app->categoryCursor = 0;
  Command(app, EC_CMD_OPEN_CATEGORIES);
  *state = next;
}

// Does no range check: callers pass a slot that exists for the current entry type.
void MoveSlot(EasyChatApp *app, u32 slot) {
  Sound_PlayEffect(SOUND_SELECT);
  app->wordSlot = (u16)slot;
  Command(app, EC_CMD_MOVE_SLOT_CURSOR);
}

// One word and two words.
int Main_Words(EasyChatApp *app, u32 *state) {
  const u16 keys = app->pressedKeys;
  const BOOL two = app->type == EASY_CHAT_TYPE_TWO_WORDS;
  switch (*state) {
  // The order of the tests sets which key wins when several are pressed in one frame, with a mode
  // switch first. Steps 1 and 2 only wait for the panel opened here to finish drawing.
  case 0:
    if (AsksModeSwitch(app)) {
      SetTaskFunc(app, Task_ToggleMode);
    } else if (keys & (KEY_START | KEY_DOWN)) {
      OpenButtonRow(app, state, 1);
    } else if (two && (keys & KEY_LEFT)) {
      // The inner test keeps a left press on the first word from reaching the branches below, so
      // it is used up without a sound or a redraw.
      if (app->wordSlot == 1) MoveSlot(app, 0);
    } else if (two && (keys & KEY_RIGHT)) {
      if (app->wordSlot == 0) MoveSlot(app, 1);
    } else if (keys & KEY_B) {
      Sound_PlayEffect(SOUND_SELECT);
      SetTaskFunc(app, Task_AskQuit);
    } else if (keys & KEY_A) {
      OpenCategories(app, state, 2);
    }
    break;
  case 1:
    if (Idle(app)) SetMainFunc(app, Main_ButtonRow);
    break;
  case 2:
    if (Idle(app)) SetMainFunc(app, EasyChat_Main_SelectCategory);
    break;
  default: break;
  }
  return 0;
}

void StoreTemplate(EasyChatApp *app) {
  EasyChatSentence_SetTypeAndID(&app->sentence, (u32)app->templateCursor.type, (u32)app->templateCursor.id);
}

// Going past the last template of a type moves to template 0 of the next type, and after the last
// type to type 0. With a count of 20, id 19 becomes 20 and wraps. The count is fetched again
// because it belongs to the type.
void NextTemplate(EasyChatApp *app) {
  EasyChatTemplateCursor *c = &app->templateCursor;
  if (++c->id >= c->count) {
    c->id = 0;
    c->type = (s16)((c->type + 1) % EASY_CHAT_TYPES);
    c->count = (s8)EasyChatSentence_GetBankEntryCountForType((u32)c->type);
  }
  StoreTemplate(app);
}

void PrevTemplate(EasyChatApp *app) {
  EasyChatTemplateCursor *c = &app->templateCursor;
  // This relies on the id being signed: from 0 it becomes -1, which selects the last template of
  // the previous type. The new count must be read before the id is derived from it.
  if (--c->id < 0) {
    c->type = (s16)(c->type == 0 ? EASY_CHAT_TYPES - 1 : c->type - 1);
    c->count = (s8)EasyChatSentence_GetBankEntryCountForType((u32)c->type);
    c->id = (s8)(c->count - 1);
  }
  StoreTemplate(app);
}

int Main_Sentence(EasyChatApp *app, u32 *state) {
  const u16 keys = app->pressedKeys, repeat = app->repeatKeys;
  switch (*state) {
  case 0:
    // The number of word slots depends on the template, so it is read again whenever this step is
    // entered. The step then falls through, and keys are handled in the same frame.
    app->wordSlotCount = (u8)EasyChatDisplay_GetWordSlotCount(app->display);
    *state = 1;
    [[fallthrough]];
  case 1:
    if (AsksModeSwitch(app)) {
      SetTaskFunc(app, Task_ToggleMode);
      break;
    }
    if (keys & KEY_UP) {
      if (app->wordSlotCount && app->wordSlot > 0) MoveSlot(app, app->wordSlot - 1u);
      break;
    }
    if (keys & KEY_DOWN) {
      Sound_PlayEffect(SOUND_SELECT);
      // Moving down from the last slot leaves the sentence for the button row. With 2 slots, slot
      // 1 gives 1 + 1 >= 2. A template without slots goes there at once.
      if (!app->wordSlotCount || app->wordSlot + 1u >= app->wordSlotCount) {
        app->buttonCursor = 0;
        Command(app, EC_CMD_OPEN_BUTTON_ROW);
        *state = 3;
        break;
      }
      app->wordSlot++;
      Command(app, EC_CMD_MOVE_SLOT_CURSOR);
    }
    // Without a slot there is no word to choose, so A opens the button row instead of the
    // categories.
    if ((keys & KEY_START) || ((keys & KEY_A) && !app->wordSlotCount)) {
      OpenButtonRow(app, state, 3);
    } else if (repeat & (KEY_LEFT | KEY_RIGHT)) {
      Sound_PlayEffect(SOUND_SELECT);
      // The new template may have fewer slots than the old one, so the cursor goes back to the
      // first. The repeat keys let a held direction page through the templates.
      app->wordSlot = 0;
      if (repeat & KEY_LEFT)
        PrevTemplate(app);
      else
        NextTemplate(app);
      Command(app, EC_CMD_REDRAW_ENTRY);
      *state = 2;
    } else if (keys & KEY_B) {
      Sound_PlayEffect(SOUND_SELECT);
      SetTaskFunc(app, Task_AskQuit);
    } else if (keys & KEY_A) {
      OpenCategories(app, state, 4);
    }
    break;
  case 2:
    // Going back to step 0, not step 1, makes the slot count follow the new template once it has
    // been drawn.
    if (EasyChatDisplay_IsCommandDone(app->display, EC_CMD_REDRAW_ENTRY)) *state = 0;
    break;
  case 3:
    if (Idle(app)) SetMainFunc(app, Main_ButtonRow);
    break;
  case 4:
    if (Idle(app)) SetMainFunc(app, EasyChat_Main_SelectCategory);
    break;
  default: break;
  }
  return 0;
}

// Button 0 leads to the confirm task and button 1 to the quit task. Steps 1 and 2 start those
// tasks, steps 3 and 4 resume after them, and step 5 waits for the row to close.
int Main_ButtonRow(EasyChatApp *app, u32 *state) {
  const u16 keys = app->pressedKeys;
  switch (*state) {
  case 0:
    // The display may still be busy, so keys are ignored until it is idle.
    if (!Idle(app)) break;
    if (AsksModeSwitch(app)) {
      SetTaskFunc(app, Task_ToggleMode);
    } else if (keys & (KEY_LEFT | KEY_RIGHT)) {
      Sound_PlayEffect(SOUND_SELECT);
      app->buttonCursor = (u16)(1 - app->buttonCursor);
      Command(app, EC_CMD_MOVE_BUTTON_CURSOR);
    } else if (keys & KEY_START) {
      Sound_PlayEffect(SOUND_SELECT);
      app->buttonCursor = 0;
      Command(app, EC_CMD_MOVE_BUTTON_CURSOR);
    } else if (keys & KEY_UP) {
      Sound_PlayEffect(SOUND_SELECT);
      Command(app, EC_CMD_CLOSE_BUTTON_ROW);
      *state = 5;
    } else if (keys & KEY_A) {
      Sound_PlayEffect(SOUND_SELECT);
      *state = app->buttonCursor == 0 ? 1 : 2;
    } else if (keys & KEY_B) {
      Sound_PlayEffect(SOUND_SELECT);
      *state = 2;
    }
    break;
  case 1:
    *state = 3;
    // The next step is stored before the task starts. If the answer is yes, the task replaces the
    // main function and its counter, so step 3 is reached only when the editor goes on.
    SetTaskFunc(app, Task_Confirm);
    break;
  case 2:
    *state = 4;
    SetTaskFunc(app, Task_AskQuit);
    break;
  case 3:
  case 4: *state = 0; break;
  case 5:
    if (Idle(app)) SetMainFunc(app, EasyChat_Main_Initial);
    break;
  default: break;
  }
  return 0;
}

// The nonzero result is what ends EasyChat_Main, and it is held back until the display has
// finished its fade and freeing.
int Main_Finish(EasyChatApp *app, u32 *state) {
  if (*state == 0) {
    Command(app, EC_CMD_FADE_OUT_AND_FREE);
    *state = 1;
    return 0;
  }
  return Idle(app) ? 1 : 0;
}

// Runs inside TouchScreenActions_HandleAction, before the frame's task or state, so
// `touchedButton` is current when they read it.
void TouchButtonCallback(u32 button, u32 event, void *userData) {
  EasyChatApp *app = (EasyChatApp *)userData;
  enum : u32 { PRESSED = 0, RELEASED = 1, HELD = 2, SLID_OFF = 3 };
  switch (event) {
  case PRESSED:
    app->touchedButton = button;
    if (button == 2) Command(app, EC_CMD_PRESS_UP_ARROW);
    if (button == 3) Command(app, EC_CMD_PRESS_DOWN_ARROW);
    break;
  case HELD:
    // Holding renews the touch for the two arrows alone; the mode buttons act on the press.
    if (button == 2 || button == 3) app->touchedButton = button;
    break;
  case RELEASED:
  case SLID_OFF:
    if (button == 2) Command(app, EC_CMD_RELEASE_UP_ARROW);
    if (button == 3) Command(app, EC_CMD_RELEASE_DOWN_ARROW);
    app->touchedButton = EASY_CHAT_TOUCH_NONE;
    break;
  default: break;
  }
}

// A sentence from the caller that names no type or template of the
// editor's starts as a new one; its words are kept by nothing.
void TakeSentence(EasyChatApp *app) {
  EasyChatSentence *s = &app->sentence;
  // Both numbers must be within the editor's range, because they become the template cursor and
  // the key for the bank entry count.
  if (s->type < EASY_CHAT_TYPES && s->id < EASY_CHAT_TEMPLATES) return;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": sentence editor: sentence type %u template %u unknown; a new one\n",
               s->type, s->id);
  EasyChatSentence_InitWithType(s, NEW_SENTENCE_TYPE);
}

void InitApp(EasyChatApp *app, EasyChatArgs *args) {
  std::memset(app, 0, sizeof *app);
  app->args = args;
  app->type = EasyChatArgs_GetType(args);
  // These are the values of an entry the arguments do not fill: an empty word slot must read as
  // EASY_CHAT_WORD_NONE, not as the zero left by the memset.
  app->words[0] = app->words[1] = EASY_CHAT_WORD_NONE;
  EasyChatSentence_Init(&app->sentence);
  EasyChatArgs_GetContent(args, app->words, &app->sentence);
  if (app->type == EASY_CHAT_TYPE_SENTENCE) {
    TakeSentence(app);
    app->templateCursor.type = (s16)app->sentence.type;
    app->templateCursor.id = (s8)app->sentence.id;
    // NextTemplate and PrevTemplate wrap against this cached count, so it must match the type from
    // the start.
    app->templateCursor.count = (s8)EasyChatSentence_GetBankEntryCountForType(app->sentence.type);
  }
  app->touchedButton = EASY_CHAT_TOUCH_NONE;
  // The word list comes before the display, which is given it. Failures of the three constructors
  // are not handled here; EasyChat_Init tests the pointers after this returns.
  app->wordList = EasyChatWordList_New(EASY_CHAT_HEAP_APP, args);
  app->display = EasyChatDisplay_New(app, app->wordList);
  app->touchHandler = TouchScreenActions_RegisterHandler(rects, 5, TouchButtonCallback, app, EASY_CHAT_HEAP_APP);
  app->mode = EASY_CHAT_MODE_GROUP;
  ClearTaskFunc(app);
  SetMainFunc(app, EasyChat_Main_Initial);
  app->wordSlot = 0;
  // The main function is set already but does not run until this task clears itself, so input has
  // no effect on the entry during the fade.
  SetTaskFunc(app, Task_FadeIn);
}

}  // namespace

// Each frame to the entry state of the type.
int EasyChat_Main_Initial(EasyChatApp *app, u32 *state) {
  // The counter is passed straight on, so it belongs to whichever entry function the type selects.
  // The type is not changed after InitApp, so the steps cannot get mixed up.
  switch (app->type) {
  case EASY_CHAT_TYPE_ONE_WORD:
  case EASY_CHAT_TYPE_TWO_WORDS: return Main_Words(app, state);
  default: return Main_Sentence(app, state);
  }
}
void EasyChat_SetMainFunc(EasyChatApp *app, EasyChatStateFunc f) { SetMainFunc(app, f); }
void EasyChat_PlaySound(u32 sound) { Sound_PlayEffect((u16)sound); }
BOOL EasyChat_AsksModeSwitch(const EasyChatApp *app) { return AsksModeSwitch(app); }

int EasyChat_Init(ApplicationManager *manager, int *state) {
  if (*state == 0) {
    Sound_SetSceneAndPlayBGM(SOUND_SCENE, 0, 0);
    Heap_Create(3, EASY_CHAT_HEAP_APP, APP_HEAP_SIZE);
    Heap_Create(3, EASY_CHAT_HEAP_DISPLAY, DISPLAY_HEAP_SIZE);
    EasyChatArgs *args = (EasyChatArgs *)ApplicationManager_Args(manager);
    // Missing arguments leave `app` null and take the same failure path as a failed allocation.
    EasyChatApp *app =
        args ? (EasyChatApp *)ApplicationManager_NewData(manager, sizeof(EasyChatApp), EASY_CHAT_HEAP_APP) : nullptr;
    if (app) InitApp(app, args);
    if (!app || !app->display || !app->wordList || !app->touchHandler) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": sentence editor not opened: %s\n",
                   args ? "no room for its records" : "no arguments");
      if (app) {
        EasyChatDisplay_Free(app->display);
        EasyChatWordList_Free(app->wordList);
        if (app->touchHandler) TouchScreenActions_Free(app->touchHandler);
        ApplicationManager_FreeData(manager);
      }
      // The heaps go last, after the records made in them. Returning 1 ends Init, and Main and
      // Exit then find no data and return at once, so nothing is destroyed twice.
      Heap_Destroy(EASY_CHAT_HEAP_DISPLAY);
      Heap_Destroy(EASY_CHAT_HEAP_APP);
      return 1;
    }
    EasyChatDisplay_StartCommand(app->display, EC_CMD_SETUP);
    *state = 1;
    return 0;
  }
  EasyChatApp *app = (EasyChatApp *)ApplicationManager_Data(manager);
  if (!EasyChatDisplay_IsIdle(app->display)) return 0;
  // The slot count comes from the display, so it is read only after the setup command has
  // finished. Entries of words keep 0 here and do not use it.
  app->wordSlotCount = (u8)(app->type == EASY_CHAT_TYPE_SENTENCE ? EasyChatDisplay_GetWordSlotCount(app->display) : 0);
  return 1;
}

int EasyChat_Main(ApplicationManager *manager, int *) {
  EasyChatApp *app = (EasyChatApp *)ApplicationManager_Data(manager);
  // An editor that could not open ends at once, leaving the arguments as they were.
  if (!app) return 1;
  // The keys are copied once per frame, so the task and main functions work on the same input
  // throughout.
  app->pressedKeys = (u16)gSystem.pressedKeys;
  app->repeatKeys = (u16)gSystem.repeatKeys;
  TouchScreenActions_HandleAction(app->touchHandler);
  // A task takes the whole frame: its result is ignored and the main function waits. Touches are
  // still handled above, so a release during a task is not missed.
  if (app->taskFunc) {
    app->taskFunc(app, &app->taskState);
    return 0;
  }
  return app->mainFunc(app, &app->mainState);
}

int EasyChat_Exit(ApplicationManager *manager, int *) {
  EasyChatApp *app = (EasyChatApp *)ApplicationManager_Data(manager);
  // Without data Init has already destroyed the heaps, so they must not be destroyed again here.
  if (!app) return 1;
  TouchScreenActions_Free(app->touchHandler);
  EasyChatDisplay_Free(app->display);
  EasyChatWordList_Free(app->wordList);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(EASY_CHAT_HEAP_DISPLAY);
  Heap_Destroy(EASY_CHAT_HEAP_APP);
  return 1;
}

// ---------------------------------------------------------------- getters

u32 EasyChat_GetType(const EasyChatApp *app) { return app->type; }
u32 EasyChat_GetInstructionBankEntry(const EasyChatApp *app) { return EasyChatArgs_GetInstructionBankEntry(app->args); }
u32 EasyChat_GetFrame(const EasyChatApp *app) { return EasyChatArgs_GetFrame(app->args); }
u32 EasyChat_GetMode(const EasyChatApp *app) { return app->mode; }
u32 EasyChat_GetSentenceType(const EasyChatApp *app) { return EasyChatSentence_GetType(&app->sentence); }
// For the word types, a slot beyond the two stored words reads as empty and not past the array.
u16 EasyChat_GetWordAtSlot(const EasyChatApp *app, u32 slot) {
  if (app->type == EASY_CHAT_TYPE_SENTENCE) return EasyChatSentence_GetWord(&app->sentence, slot);
  return slot < 2 ? app->words[slot] : (u16)EASY_CHAT_WORD_NONE;
}
String *EasyChat_GetTemplateString(const EasyChatApp *app, u32 heapId) {
  return EasyChatSentence_GetTemplateString(&app->sentence, heapId);
}
u32 EasyChat_GetCurrentWordSlot(const EasyChatApp *app) { return app->wordSlot; }
u32 EasyChat_GetButtonCursorPos(const EasyChatApp *app) { return app->buttonCursor; }
u32 EasyChat_GetCategoryCursorPos(const EasyChatApp *app) { return app->categoryCursor; }
u32 EasyChat_GetYesNoCursorPos(const EasyChatApp *app) { return app->yesNo.cursor; }

}  // namespace QZ_NS
