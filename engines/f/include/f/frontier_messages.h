// The frontier's message window at the bottom of the screen, an opponent's
// intro (a bank's message or a fixed-phrase sentence), and the menu
// manager: a cursor menu or a scrolling list of bank messages, placed by
// an anchor corner, the entry under the cursor described in the message
// window, run as a task that writes the choice into a script variable.
#pragma once
#include "base/qz_types.h"

#include "f/char_code.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/window.h"

namespace QZ_NS {

struct EasyChatSentence;
struct FrontierScriptContext;
struct FrontierScriptManager;
struct MessageLoader;
struct StringTemplate;
struct SysTask;

enum : u32 {
  FRONTIER_MENU_ENTRIES = 28,
  FRONTIER_NO_DESCRIPTION = 255,
  FRONTIER_MENU_BANK = 361,
  FRONTIER_TRAINER_MESSAGE_BANK = 614,
};

// What a menu's result variable holds besides a chosen value.
enum : u16 {
  FRONTIER_MENU_WAITING = 0xEEEE,
  FRONTIER_MENU_CANCELLED = 0xFFFE,
  FRONTIER_MENU_CLOSED = 0xEEDD,  // written from outside: the menu ends unanswered
};

enum : u8 {
  FRONTIER_MENU_B_CANCELS = 1 << 0,
  FRONTIER_MENU_OWN_LOADER = 1 << 1,
  FRONTIER_MENU_RIGHT = 1 << 6,
  FRONTIER_MENU_BOTTOM = 1 << 7,
};

struct FrontierMenuManager {
  FrontierScriptManager *scriptManager;
  SysTask *task;
  Window window;
  Window *descriptionWindow;
  String *entryStrings[FRONTIER_MENU_ENTRIES];
  MessageLoader *loader;
  StringTemplate *strTemplate;
  u8 startDelay;
  u8 initialCursor;
  u8 flags;
  u8 x;
  u8 y;
  u8 count;
  u16 *result;
  MenuTemplate menuTemplate;
  Menu *menu;
  StringList menuEntries[FRONTIER_MENU_ENTRIES];
  ListMenuTemplate listTemplate;
  ListMenu *listMenu;
  u16 descriptionCursor;
  StringList listEntries[FRONTIER_MENU_ENTRIES];
  u16 descriptions[FRONTIER_MENU_ENTRIES];
  u16 soundCursor;
};

// Print settings: text speed, auto-scroll flags, font; null for the
// player's speed in font 1.
void FrontierShowMessage(FrontierScriptManager *manager, MessageLoader *loader, u16 id, u8 canSpeedUp,
                         const u8 *printSettings);
void Frontier_CloseMessage(FrontierScriptManager *manager);
// The record is a trainer's message: kind 0xFFFF a message of `bank`,
// otherwise a fixed-phrase sentence; the context waits for its printing.
void BattleFrontier_PrintNormalTrainerMessage(FrontierScriptContext *ctx, const EasyChatSentence *record);
void BattleFrontier_PrintTrainerMessage(FrontierScriptContext *ctx, const EasyChatSentence *record, u32 bank);

FrontierMenuManager *FrontierMenuManager_New(FrontierScriptManager *manager, u8 x, u8 y, u8 cursor, u8 bCancels,
                                             u16 *result, StringTemplate *strTemplate, MessageLoader *loader);
FrontierMenuManager *FrontierMenuManager_New2(FrontierScriptManager *manager, u8 x, u8 y, u8 cursor, u8 bCancels,
                                              u16 *result, StringTemplate *strTemplate, MessageLoader *loader);
void FrontierMenuManager_AddMenuEntry(FrontierMenuManager *menu, u32 message, u32 description, u32 value);
void FrontierMenuManager_AddListMenuEntry(FrontierMenuManager *menu, u32 message, u32 description, u32 value);
void FrontierMenuManager_SetHorizontalAnchor(FrontierMenuManager *menu, u8 anchor);
void FrontierMenuManager_SetVerticalAnchor(FrontierMenuManager *menu, u8 anchor);
void FrontierMenuManager_ShowMenu(FrontierMenuManager *menu);
void FrontierMenuManager_ShowListMenu(FrontierMenuManager *menu);
void FrontierMenuManager_FreeListMenu(FrontierMenuManager *menu);

// A menu taken down and freed, shown or not, no answer written.
void FrontierMenuManager_Release(FrontierMenuManager *menu);
// The screen going (a scene's end or change, a sub-application) with a
// menu, a yes/no box, the wait dial or the message window still up: each
// taken down while its layers exist; a menu waited for reads as cancelled,
// a yes/no box as no.
void FrontierScriptManager_FreeWindows(FrontierScriptManager *manager);

// Message `species` of the species-name bank, new from the heap; the caller
// frees it.
String *GetSpeciesNameString(u32 species, u32 heapId);

}  // namespace QZ_NS
