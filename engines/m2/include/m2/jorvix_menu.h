// The game sync menu: game sync, the Wi-Fi settings or back, a save asked
// for and made before either of the first two.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Drives a three-button menu as a chain of state functions that share one JorvixMenu. A touch
// reaches the touch callback with a button index, the press animation plays, and yes/no questions
// then lead through the save steps or to the fade. The choice is left in result, while message
// windows, button graphics and saved screen data stay in the struct until the process exits.
struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct ClActor;
struct ClActUnit;
struct GameData;
struct GameSystem;
struct GameSyncEventWork;
struct KeyCursor;
struct PrintQueue;
struct PrintStream;
struct QJL_BMN;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_Proc;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct WaitIcon;

enum : u32 {
  JORVIX_MENU_HEAP = 31,
  JORVIX_MENU_HEAP_SIZE = 0x18000,
  JORVIX_MENU_BUTTONS = 3,
  JORVIX_MENU_LABELS = 4,
};

// These are results, not button indexes: with three buttons the indexes run 0 to 2, while the
// values here are 0, 2 and 3. An index has to be mapped before it is stored in result.
enum : s32 { JORVIX_MENU_BACK = 0, JORVIX_MENU_SYNC = 2, JORVIX_MENU_SETTINGS = 3 };

struct JorvixMenu;
typedef void (*JorvixMenuState)(JorvixMenu *w);

struct JorvixMenu {
  JorvixMenuState state;
  void (*touch)(JorvixMenu *w, u32 index);
  s32 result;
  u16 heap;
  BmpWin *labels[JORVIX_MENU_LABELS];
  QJL_BMN *buttons;
  QJL_MsgData *messages;
  QJL_MsgData *notices;
  QJL_Font *font;
  QJL_StrBuf *text;
  u32 frameChars;
  u32 charArea;
  BmpWin *window;
  PrintStream *stream;
  KeyCursor *cursor;
  QJL_TCBExMgr *tasks;
  PrintQueue *printQueue;
  QJL_StrBuf *items[2];
  u16 itemColours[2];
  AppTaskMenu *yesNo;
  AppTaskMenuRes *menuRes;
  GameSyncEventWork *event;
  u32 labelCount;
  GameData *gameData;
  GameSystem *system;
  s32 scroll;
  u32 touched;
  // The previous signal level is kept beside the new one so that a change can be noticed.
  // Restarting the icon's sequence on every frame would hold it at its first picture.
  u32 status, lastStatus;
  u8 *savedObj;
  u8 *savedBg;
  WaitIcon *waitIcon;
  u8 leaving;
  u8 saving;
  u8 pressed;
  u8 dimmed;
  ClActor *actors[JORVIX_MENU_BUTTONS];
  s32 plttRes, charRes, cellRes;
  ClActUnit *unit;
  QJL_TCB *vblankTask;
  u8 advance[8];
  // The offset keeps two message files apart in one number: message 5 of file 439 is stored as
  // 1005, so it never equals message 5 of the other file.
  s32 shown;  // the message in the window, -1 none (file 439's plus 1000)
};

// Sixteen bytes have room for three rectangles of four bytes, one per button, and four more to end
// the table. The touch lookups take no length, so the end has to be marked in the data.
extern u8 jorvix_menu_sTouchRects[16];

int JorvixMenu_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int JorvixMenu_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int JorvixMenu_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
void JorvixMenu_SetState(JorvixMenu *w, JorvixMenuState state);
void JorvixMenu_ChangeState(JorvixMenu *w, JorvixMenuState state);
u32 JorvixMenu_SignalSequence(u32 status);

void JorvixMenu_StateShowButtons(JorvixMenu *w);
void JorvixMenu_StateSelect(JorvixMenu *w);
void JorvixMenu_StatePressButton(JorvixMenu *w);
void JorvixMenu_StateWaitButtonAnim(JorvixMenu *w);
void JorvixMenu_StateWifiSettingsYesNo(JorvixMenu *w);
void JorvixMenu_StateWifiSettingsAnswer(JorvixMenu *w);
void JorvixMenu_StateSaveAsk(JorvixMenu *w);
void JorvixMenu_StateSaveYesNo(JorvixMenu *w);
void JorvixMenu_StateSaveAnswer(JorvixMenu *w);
void JorvixMenu_StateStartSave(JorvixMenu *w);
void JorvixMenu_StateWaitSave(JorvixMenu *w);
void JorvixMenu_StateWaitMessageTouch(JorvixMenu *w);
void JorvixMenu_StateFadeOut(JorvixMenu *w);
void JorvixMenu_StateWaitFadeOut(JorvixMenu *w);
void JorvixMenu_OnTouch(JorvixMenu *w, u32 index);
void JorvixMenu_OnButtonAnimEnd(JorvixMenu *w);

} // namespace QZ_NS
