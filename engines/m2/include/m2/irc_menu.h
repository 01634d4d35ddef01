// The infrared menu: the infrared activities, a battle's follow-up
// questions and the save before linking; the choice goes back to the
// infrared event.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct QJL_BMN;
struct GameData;
struct GameSystem;
struct IrcEventWork;
struct IrcMenuWork;

typedef void (*IrcMenuState)(IrcMenuWork *work);
typedef void (*IrcMenuTouch)(IrcMenuWork *work, u32 rect);

enum : u32 {
  IRC_MENU_HEAP = 31,
  IRC_MENU_HEAP_SIZE = 0x18000,
  IRC_MENU_BOX_PARTY = 0,
  IRC_MENU_BOX_BOX = 1,
  IRC_MENU_BOX_BACK = 2,
};

struct IrcMenuWork {
  IrcMenuState state;  // none: the menu is over
  IrcMenuTouch touch;
  s32 mode;
  s32 battleBox;
  HeapID heapId;
  QJL_BMN *buttons;
  const u8 *touchTable;
  GameData *gameData;
  IrcEventWork *event;
  GameSystem *system;
  u32 msgId;  // the message shown; none 0
  IrcMenuState afterMessage;  // where a touch on a shown message leads
  IrcMenuState afterAnimation;
  u8 choice;  // of the yes/no menu: 1 yes, 2 no
  u8 dimmed;
  u8 exiting;
  u8 saving;
  u8 pressed;  // a press this frame, on lastButton
  s32 scroll;
  u32 lastButton;
};

// The ROM's: the menus' touch areas and the menu's message ids.
extern u8 sTouchRectsA[36];
extern u8 sTouchRects2[16];
extern u8 sTouchRects3[24];
extern u8 sBattleBoxTouchRects[16];
extern u8 sIrcMenuYesNoTouchRects[12];
extern u16 sIrcMenuSaveFailedMessage[1];

extern PROC_FUNCTIONS IRC_MENU_PROC;
int IrcMenu_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcMenu_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcMenu_End(QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
