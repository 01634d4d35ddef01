// The boot screens, the title with its 3D scene, and the start menu with its
// dialogues: the applications between power-on and the game.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

enum : u32 {
  BOOT_SCREENS_HEAP = 22,
  BOOT_SCREENS_HEAP_SIZE = 0x70000,
  TITLE_HEAP = 22,
  TITLE_HEAP_SIZE = 0x120000,
  START_MENU_HEAP = 11,
  START_MENU_HEAP_SIZE = 0x80000,
  TITLE_OVERLAY = 162,
  MIC_TEST_OVERLAY = 253,
  MYSTERY_GIFT_OVERLAY = 197,
  WIFIBATTLEMATCH_OVERLAY = 290,
  XNC_UTILITY_OVERLAY = 182,
  VELMORA_LINK_OVERLAY = 332,
  OUTSIDE_SAVE_OVERLAY = 331,
};

// The title's exit choices.
enum : s32 { TITLE_EXIT_START_MENU = 0, TITLE_EXIT_TIMEOUT = 1, TITLE_EXIT_DELETE_SAVE = 2, TITLE_EXIT_MIC_TEST = 3 };

// The start menu's entries; 9 is an empty slot, or the way back to the title.
enum : u8 {
  START_MENU_CONTINUE = 0,
  START_MENU_NEW_GAME = 1,
  START_MENU_MYSTERY_GIFT = 2,
  START_MENU_BATTLE_MATCH = 3,
  START_MENU_GAME_SYNC = 4,
  START_MENU_CONNECTION = 5,
  START_MENU_MIC_TEST = 6,
  START_MENU_KEY_LINK = 8,
  START_MENU_NONE = 9,
  START_MENU_SLOTS = 9,
};

// The start menu's states.
enum : s32 {
  START_MENU_STATE_SETUP = 0,
  START_MENU_STATE_FREE = 1,
  START_MENU_STATE_WAIT_WIPE = 2,
  START_MENU_STATE_BLINK = 3,
  START_MENU_STATE_WAIT_PRINT = 4,
  START_MENU_STATE_SELECT = 5,
  START_MENU_STATE_SCROLL = 6,
  START_MENU_STATE_CONTINUE = 7,
  START_MENU_STATE_NEW_GAME = 8,
  START_MENU_STATE_KEY_NOTICE = 9,
  START_MENU_STATE_CONNECTION = 10,
  START_MENU_STATE_BROKEN_SAVE = 11,
  START_MENU_STATE_LEAVE = 12,
  START_MENU_STATE_END = 13,
};

struct BootScreensWork {
  u16 state;
  s32 counter;
};

struct TitleWork;
struct StartMenuWork;

extern PROC_FUNCTIONS TITLE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS START_MENU_PROC_FUNCTIONS;

int BootScreens_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BootScreens_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BootScreens_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
int Title_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Title_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Title_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
int StartMenu_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int StartMenu_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int StartMenu_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// What the tests read of a running title and start menu.
u16 Title_GetState(const TitleWork *w);
s32 Title_GetPhase(const TitleWork *w);
s32 Title_GetExitChoice(const TitleWork *w);
u32 Title_GetFrameCount(const TitleWork *w);
void Title_SetFrameCount(TitleWork *w, u32 frames);
s32 Title_GetCurveFrame(const TitleWork *w);
s32 Title_GetBGScroll(const TitleWork *w);
s32 StartMenu_GetState(const StartMenuWork *w);
const u8 *StartMenu_GetItems(const StartMenuWork *w);
u8 StartMenu_GetCursor(const StartMenuWork *w);
s8 StartMenu_GetCursorRow(const StartMenuWork *w);
s32 StartMenu_GetScrollOffset(const StartMenuWork *w);
u8 StartMenu_GetExitChoice(const StartMenuWork *w);
u8 StartMenu_GetHaloxOff(const StartMenuWork *w);
u8 StartMenu_GetSubStep(const StartMenuWork *w);
u32 StartMenu_GetBrokenIndex(const StartMenuWork *w);
BOOL StartMenu_IsPrinting(const StartMenuWork *w);
BOOL StartMenu_IsYesNoOpen(const StartMenuWork *w);

// The dialogues' states, in the start menu's own unit.
s32 StartMenu_Continue(StartMenuWork *w);
s32 StartMenu_NewGame(StartMenuWork *w);
s32 StartMenu_KeyNotice(StartMenuWork *w);
s32 StartMenu_YTCSettings(StartMenuWork *w);
s32 StartMenu_BrokenSave(StartMenuWork *w);

// ---- services of other parts the start flow starts
extern PROC_FUNCTIONS DELETE_SAVE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MIC_TEST_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MYSTERY_GIFT_PROC_FUNCTIONS;
extern PROC_FUNCTIONS XNC_UTILITY_RESET_PROC_FUNCTIONS;
void GameStart_NewGame(void);
void GameStart_ContinueHaloxOff(void);
void GameStart_ContinueHaloxOn(void);

} // namespace QZ_NS
