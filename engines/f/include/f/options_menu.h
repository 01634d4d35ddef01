#pragma once

// The options menu: the six settings of the options word listed with their
// choices, changed by left and right, previewed at once where they can be,
// and kept or undone by a question on leaving.
#include "base/qz_types.h"

#include "f/application.h"
#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct Menu;
struct MessageLoader;
struct String;
typedef u16 Options;

enum : u32 {
  HEAP_OPTIONS_MENU = 38,
  OPTIONS_MENU_ENTRIES = 7,
  OPTIONS_MENU_SETTINGS = 6,
  OPTIONS_MENU_CLOSE = 6,
  OPTIONS_MENU_MAX_CHOICES = 20,
  OPTIONS_MENU_LAYERS = 5,
};

enum OptionsMenuResult : u32 {
  OPTIONS_MENU_UNDECIDED = 0,
  OPTIONS_MENU_KEEP_NEW = 1,
  OPTIONS_MENU_KEEP_OLD = 2,
};

enum OptionsMenuState : int {
  OPTIONS_MENU_STATE_SETUP = 0,
  OPTIONS_MENU_STATE_FADE_IN = 1,
  OPTIONS_MENU_STATE_INPUT = 2,
  OPTIONS_MENU_STATE_ASK = 3,
  OPTIONS_MENU_STATE_WAIT_QUESTION = 4,
  OPTIONS_MENU_STATE_ANSWER = 5,
  OPTIONS_MENU_STATE_LEAVE = 6,
  OPTIONS_MENU_STATE_FADE_OUT = 7,
  OPTIONS_MENU_STATE_TEARDOWN = 8,
};

enum : u32 {
  OPTIONS_WINDOW_TITLE = 0,
  OPTIONS_WINDOW_ENTRIES = 1,
  OPTIONS_WINDOW_DESCRIPTION = 2,
  OPTIONS_WINDOWS = 3,
};

// The six settings as they were when the menu opened.
struct OptionsMenuSettings {
  u16 textSpeed : 4;
  u16 soundMode : 2;
  u16 battleScene : 1;
  u16 battleStyle : 1;
  u16 buttonMode : 2;
  u16 frame : 5;
};

struct OptionsMenuEntry {
  u16 choiceCount;
  u16 currentChoice;
  String *choices[OPTIONS_MENU_MAX_CHOICES];
};

struct OptionsMenu {
  u32 heapId;
  u32 state;
  u32 setupStep;
  u8 result : 2;
  u8 cursor : 3;
  u8 reloadFrame : 1;
  u8 pastChoices;  // bit e: entry e's saved value is past its choices
  BgConfig *bgConfig;
  OptionsMenuSettings packedOptions;
  Options *options;
  MessageLoader *messageLoader;
  void *cursorBarData;
  u16 *cursorBar;
  u8 cursorBarWidth;
  u8 cursorBarHeight;
  Window windows[OPTIONS_WINDOWS];
  Menu *confirmMenu;
  u8 printerId;
  String *description;  // what the description printer reads
  OptionsMenuEntry entries[OPTIONS_MENU_ENTRIES];
};

extern ApplicationManagerTemplate gOptionsMenuAppTemplate;

int OptionsMenu_Init(ApplicationManager *manager, int *state);
int OptionsMenu_Main(ApplicationManager *manager, int *state);
int OptionsMenu_Exit(ApplicationManager *manager, int *state);

}  // namespace QZ_NS
