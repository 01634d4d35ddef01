// The sentence input's view: both screens, the command queue the controller
// drives, the category panel with its result list, the view's effect tasks
// and the operations of the edit area, menu buttons and word window it calls.
#pragma once
#include "base/qz_types.h"

#include "m2/app_task_menu.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/qms_input.h"
#include "m2/tcb.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// Draws the input on both engines and animates it in step with the controller. A posted command
// becomes a QMSIViewCmd worked by a task in one of four slots; its handler moves through steps,
// calling the Start and Wait pairs of the edit area, category panel, menu buttons and word window.
// The four parts hang off QMSIView and use its font, print queue and sprite resources, so they
// must be deleted while those still exist. They also read the controller's key mode through a
// shared pointer.
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_StrBuf;
struct PrintQueue;
struct QMSIVEditWork;
struct QMSIVMenuWork;
struct QMSIVWordWinWork;
struct QMSIVCategoryWork;

enum : u32 {
  // Sizes cmdTask, so at most four commands can be in progress at once.
  QMSIV_CMD_SLOTS = 4,
  QMSIV_ARCHIVE = 42,
  QMSIV_GUIDANCE = 6,
  QMSIV_ENGINE_MAIN = 0,
  QMSIV_ENGINE_SUB = 1,
};

// One engine's sprite resources by slot; -1 when not loaded.
struct QMSIViewObjRes {
  // Signed, so that -1 can stand apart from slot 0, which is a valid one.
  s32 pltt;
  s32 chars;
  s32 cellAnim;
};

struct QMSIView {
  QJL_TCB *mainTask;
  QJL_TCB *vblankTask;
  QJL_TCB *cmdTask[QMSIV_CMD_SLOTS];
  QMSInputWork *input;
  QMSIData *wordData;
  ClActUnit *actUnit;
  // Indexed by QMSIV_ENGINE_MAIN or QMSIV_ENGINE_SUB. Each engine has its own sprite memory, so a
  // resource loaded for one cannot be used by an actor on the other.
  QMSIViewObjRes objRes[2];
  QMSIViewObjRes objRes2[2];
  QMSIVEditWork *edit;
  QMSIVCategoryWork *category;
  QMSIVWordWinWork *wordWindow;
  QMSIVMenuWork *menu;
  u16 fixedColors[2];
  BmpWin *msgWin;
  // Set while the text of msgWin is still in the print queue; the window can be transferred only
  // once the queue has finished with it.
  u32 msgPending;
  u8 onButtons;
  // Points into QMSInputWork, as from QMSInput_GetKeyModePtr, so a switch between keys and touch
  // shows here without a call.
  u32 *keyMode;
  PrintQueue *printQueue;
  QJL_Font *font;
  QJL_ArcTool *arcHandle;
};

// The state of one running command. It carries the view, the controller and the word tables, so a
// handler needs no other argument.
struct QMSIViewCmd {
  QMSIView *view;
  QMSInputWork *input;
  QMSIData *wordData;
  s32 command;
  // The place in cmdTask that this command occupies, needed to free that place when the command is
  // deleted.
  s32 slot;
  u32 seq;
};

// ---------------------------------------------------------------- the view

void QMSIView_DeleteCommand(QMSIViewCmd *cmd);
void QMSIView_PrintMessage(QMSIViewCmd *cmd, u32 index);
QMSIVMenuWork *QMSIView_GetMenu(QMSIView *view);
ClActUnit *QMSIView_GetActUnit(QMSIView *view);
QJL_Font *QMSIView_GetFont(QMSIView *view);
PrintQueue *QMSIView_GetPrintQueue(QMSIView *view);
void QMSIView_GetObjRes(const QMSIView *view, QMSIViewObjRes *res, u32 engine);
void QMSIView_GetObjRes2(const QMSIView *view, QMSIViewObjRes *res, u32 engine);
ClActor *QMSIView_AddActor(QMSIView *view, const QMSIViewObjRes *res, s16 x, s16 y, u8 priority, u32 display);
QJL_TCB *QMSIView_AddVTask(QJL_TCBFunc fn, void *work, u32 priority);
void QMSIView_SetLowerScreen(QMSIView *view, u32 variant);

// ---------------------------------------------------------------- effect tasks

struct QMSIVToolScrollWork {
  u32 bgFrame;
  u32 moveMode;
  s32 current;
  s32 target;
  s32 step;
  // Narrower than the s32 steps argument of the setup, so a step count above 32767 does not fit.
  s16 remaining;
  u16 state;
  QJL_TCB *task;
};

// Serves blends and brightness changes alike; a brightness change has only one set of planes. One
// record follows one effect at a time.
struct QMSIVToolBlendWork {
  u32 planes1;
  u32 planes2;
  s32 current;
  s32 target;
  s32 step;
  s32 remaining;
  u32 state;
  QJL_TCB *task;
};

void QMSIVTool_SetupScrollWork(QMSIVToolScrollWork *work, u32 bgFrame, BOOL vertical, s32 distance, s32 steps);
BOOL QMSIVTool_WaitScroll(QMSIVToolScrollWork *work);
void QMSIVTool_SetupBlendWork(QMSIVToolBlendWork *work, u32 planes1, u32 planes2, s32 from, s32 to, s32 steps);
void QMSIVTool_SetupBrightWork(QMSIVToolBlendWork *work, u32 planes, s32 from, s32 to, s32 steps);
BOOL QMSIVTool_WaitBlend(QMSIVToolBlendWork *work);
BOOL QMSIVTool_WaitBright(QMSIVToolBlendWork *work);
// Takes back an effect still running (its record is about to go).
void QMSIVTool_StopScroll(QMSIVToolScrollWork *work);
// Takes the record shared by both kinds of effect, so it is also the one to use for a brightness
// change.
void QMSIVTool_StopBlend(QMSIVToolBlendWork *work);

// ---------------------------------------------------------------- category panel

enum : u32 { QMSIV_RESULT_ROWS_MAX = 22 };

// A window whose queued text is transferred once the print queue is done with it.
struct QMSIVPrintWindow {
  BmpWin *window;
  BOOL pending;
};

struct QMSIVCategoryWork {
  QMSIView *view;
  QMSInputWork *input;
  QMSIData *wordData;
  u32 disableStep;
  // The panel's only blend record, so wait for one brightness or fade effect to end before
  // starting the next.
  QMSIVToolBlendWork fade;
  QMSIVToolScrollWork scroll;
  ClActor *cursor;
  u32 cursorWasVisible;
  // The same shared pointer into the controller as QMSIView holds.
  u32 *keyMode;
  BmpWin *groupWin[QMSI_GROUPS];
  BmpWin *initialWin;
  BmpWin *searchWin;
  BmpWin *resultWin;
  // Pairs the result window with a pending flag, as text queued for it is not yet drawn when the
  // print call returns.
  QMSIVPrintWindow resultPrint;
};

QMSIVCategoryWork *QMSIVCategory_Create(QMSIView *view, QMSInputWork *input, QMSIData *wordData);
void QMSIVCategory_SetupGraphicDatas(QMSIVCategoryWork *cat, QJL_ArcTool *archive);
void QMSIVCategory_Delete(QMSIVCategoryWork *cat);
void QMSIVCategory_VisibleCursor(QMSIVCategoryWork *cat, BOOL visible);
void QMSIVCategory_MoveCursor(QMSIVCategoryWork *cat, u32 pos);
void QMSIVCategory_StartCursorDecide(QMSIVCategoryWork *cat, u32 pos);
BOOL QMSIVCategory_WaitCursorDecide(QMSIVCategoryWork *cat);
void QMSIVCategory_StartEnableBG(QMSIVCategoryWork *cat);
BOOL QMSIVCategory_WaitEnableBG(QMSIVCategoryWork *cat);
void QMSIVCategory_StartDisableBG(QMSIVCategoryWork *cat);
BOOL QMSIVCategory_WaitDisableBG(QMSIVCategoryWork *cat);
void QMSIVCategory_SetDisableBG(QMSIVCategoryWork *cat);
void QMSIVCategory_StartBrightDown(QMSIVCategoryWork *cat);
BOOL QMSIVCategory_WaitBrightDown(QMSIVCategoryWork *cat);
void QMSIVCategory_StartFadeOut(QMSIVCategoryWork *cat);
BOOL QMSIVCategory_WaitFadeOut(QMSIVCategoryWork *cat);
void QMSIVCategory_StartFadeIn(QMSIVCategoryWork *cat);
BOOL QMSIVCategory_WaitFadeIn(QMSIVCategoryWork *cat);
void QMSIVCategory_ChangeModeBG(QMSIVCategoryWork *cat);
void QMSIVCategory_ChangeModeScreen(QMSIVCategoryWork *cat);
BOOL QMSIVCategory_WaitModeChange(QMSIVCategoryWork *cat);
void QMSIVCategory_PrintSearchInput(QMSIVCategoryWork *cat);
// Pass the same show value to WaitResultList, which takes it again to know which of the two
// movements it is waiting for. A search can find up to 264 words while QMSIV_RESULT_ROWS_MAX is
// 22, so the list need not hold them all.
void QMSIVCategory_StartResultList(QMSIVCategoryWork *cat, BOOL show);
BOOL QMSIVCategory_WaitResultList(QMSIVCategoryWork *cat, BOOL show);

// ---------------------------------------------------------------- edit area

enum : u32 { QMSIV_EDIT_SLOTS = 2 };

// Walks the sentence's text: runs of text, word tags and line breaks.
struct QMSIVEditParser {
  QJL_StrBuf *text;
  u32 pos;
  u32 state;  // 0 text, 1 word tag, 2 line break, 3 end
  u16 param;  // of the last word tag
};

struct QMSIVEditWork {
  QMSIView *view;
  QMSInputWork *input;
  QMSIData *wordData;
  // One window for each engine, because the edit area appears on both screens and must be kept
  // alike on the two.
  BmpWin *window[2];  // by engine
  ClActor *cursorActor[2];
  ClActor *numberActor[QMSIV_EDIT_SLOTS][2];  // by slot, then engine
  QJL_StrBuf *wordStr;
  s16 wordPos[QMSIV_EDIT_SLOTS][2];  // box centre, window pixels
  // Turns a slot on screen into the word it stands for in the sentence, since the order of word
  // tags in the text need not be that of the stored words.
  u16 wordIndex[QMSIV_EDIT_SLOTS];
  // How many of the two slots the present sentence uses; entries of wordPos and wordIndex from
  // this number on do not belong to it.
  u32 wordCount;
  QMSIVEditParser parser;
  // Ten palettes of 16 colours, 160 entries or 320 bytes.
  u16 palettes[10 * 16];
  s16 scrollTotal;
  s16 subScrollY;
  u8 scrollCount;
  u8 scrollDir;
  u32 *keyMode;
  // A task of the edit area's own, to be removed before this record is freed.
  QJL_TCB *vblankTask;
  BGWinFrame *frame;
  u32 frameRedraw;
};

QMSIVEditWork *QMSIVEdit_Create(QMSIView *view, QMSInputWork *input, QMSIData *wordData);
void QMSIVEdit_SetupGraphicDatas(QMSIVEditWork *edit, QJL_ArcTool *archive);
void QMSIVEdit_Delete(QMSIVEditWork *edit);
void QMSIVEdit_UpdateEditArea(QMSIVEditWork *edit);
void QMSIVEdit_ScrollSet(QMSIVEditWork *edit, u32 dir);
BOOL QMSIVEdit_ScrollWait(QMSIVEditWork *edit);
void QMSIVEdit_MoveCursor(QMSIVEditWork *edit, u32 slot);
void QMSIVEdit_ActiveCursor(QMSIVEditWork *edit);
void QMSIVEdit_StopCursor(QMSIVEditWork *edit);
void QMSIVEdit_VisibleCursor(QMSIVEditWork *edit, BOOL visible);
void QMSIVEdit_ActiveArrow(QMSIVEditWork *edit);
void QMSIVEdit_StopArrow(QMSIVEditWork *edit);
u32 QMSIVEdit_GetWordCount(QMSIVEditWork *edit);
u32 QMSIVEdit_GetWordIndex(QMSIVEditWork *edit, u32 slot);
// Sides are u8 while wordPos is s16, so a box whose edge falls below 0 or above 255 would wrap
// here.
void QMSIVEdit_GetWordArea(QMSIVEditWork *edit, QMSIRect *rect, u32 slot);

// ---------------------------------------------------------------- menu buttons

enum : u32 {
  QMSIV_MENU_TEXT_BUTTONS = 3,
  QMSIV_MENU_BUTTONS = 10,  // 0 previous, 1-5 the types, 6 next, 7 the mode, 8-9 the arrows
  QMSIV_MENU_PULSE_COLOURS = 5,
};
// Which text button set is up.
enum : u32 { QMSIV_MENU_SET_NONE = 0, QMSIV_MENU_SET_EDIT = 1, QMSIV_MENU_SET_SEARCH = 2, QMSIV_MENU_SET_WORDS = 3 };
enum : u32 { QMSIV_RETURN_IDLE = 0, QMSIV_RETURN_STARTED = 1, QMSIV_RETURN_RUNNING = 2, QMSIV_RETURN_FINISHED = 3 };

struct QMSIVMenuWork {
  QMSIView *view;
  QMSInputWork *input;
  QMSIData *wordData;
  u32 *keyMode;
  // Because the palette belongs to the view, only the characters and cell animation are this
  // record's to release.
  QMSIViewObjRes buttonRes;  // its palette is the view's
  QMSIViewObjRes returnRes;
  ClActor *returnIcon;
  // Goes through the QMSIV_RETURN states from idle to finished; StartReturn begins the icon's
  // animation and WaitReturn reports on it.
  u32 returnState;
  QJL_MsgData *msgData;
  // This array, items and itemWin run in parallel: one index means the same text button in all
  // three.
  AppTaskMenuRes *menuRes[QMSIV_MENU_TEXT_BUTTONS];
  AppTaskMenuItem items[QMSIV_MENU_TEXT_BUTTONS];
  AppTaskMenuWin *itemWin[QMSIV_MENU_TEXT_BUTTONS];
  // One of the QMSIV_MENU_SET values. The three sets share the same three button places, so the
  // old set has to go before another is put up.
  u32 set;
  ClActor *buttons[QMSIV_MENU_BUTTONS];
  u16 pulseFrom[QMSIV_MENU_PULSE_COLOURS];
  u16 pulseTo[QMSIV_MENU_PULSE_COLOURS];
  // Mixed from pulseFrom and pulseTo by pulseAngle. The two ends stay unchanged, so each mix
  // starts afresh and rounding does not build up.
  u16 pulseNow[QMSIV_MENU_PULSE_COLOURS];
  u32 pulseAngle;
};

QMSIVMenuWork *QMSIVMenu_Create(QMSIView *view, QMSInputWork *input, QMSIData *wordData);
void QMSIVMenu_Delete(QMSIVMenuWork *menu);
void QMSIVMenu_Main(QMSIVMenuWork *menu);
void QMSIVMenu_SetupEditButtons(QMSIVMenuWork *menu);
void QMSIVMenu_UpdateEditButtons(QMSIVMenuWork *menu);
void QMSIVMenu_UpdateSentenceType(QMSIVMenuWork *menu);
void QMSIVMenu_SetupCategoryButtons(QMSIVMenuWork *menu);
void QMSIVMenu_UpdateSearchButtons(QMSIVMenuWork *menu);
void QMSIVMenu_SetupWordWinButtons(QMSIVMenuWork *menu);
void QMSIVMenu_SetCursor(QMSIVMenuWork *menu, u32 index, BOOL active);
void QMSIVMenu_FlashButton(QMSIVMenuWork *menu, u32 index, BOOL flashing);
BOOL QMSIVMenu_IsFlashFinished(QMSIVMenuWork *menu, u32 index);
void QMSIVMenu_SetEditButton(QMSIVMenuWork *menu, u32 which);
void QMSIVMenu_StartButton(QMSIVMenuWork *menu, u32 kind);
BOOL QMSIVMenu_WaitButton(QMSIVMenuWork *menu, u32 kind);
void QMSIVMenu_EndButton(QMSIVMenuWork *menu, u32 kind);
BOOL QMSIVMenu_StartReturn(QMSIVMenuWork *menu);
BOOL QMSIVMenu_WaitReturn(QMSIVMenuWork *menu);

// ---------------------------------------------------------------- word window

enum : u32 { QMSIV_NUMBER_ACTORS = 10 };

// The word list on main BG2: one tall window used as a ring of 256 lines,
// two words a row, scrolled by the layer's offset.
struct QMSIVWordWinWork {
  QMSIView *view;
  QMSInputWork *input;
  QMSIData *wordData;
  BmpWin *listWin;
  BmpWin *wrapWin;  // a row crossing the ring's end is drawn here first
  ClActor *cursor;
  u32 cursorWasVisible;
  ClActor *scrollKnob;
  ClActor *numberActor[QMSIV_NUMBER_ACTORS];
  QJL_StrBuf *wordStr;
  // One record for both fade directions, so a fade in must have ended before a fade out begins.
  QMSIVToolBlendWork fade;
  QMSIVToolScrollWork scroll;
  // Kept with savedVisibleWnd so that the display window settings from before the list was shown
  // can be put back.
  u32 savedOutsidePlane;
  u32 savedVisibleWnd;
  u32 topY;
  // A list entry and not a row: with two words a row, entry 7 is the second word of row 3,
  // counting rows from 0.
  u32 topEntry;
  u32 *keyMode;
};

QMSIVWordWinWork *QMSIVWordWin_Create(QMSIView *view, QMSInputWork *input, QMSIData *wordData);
void QMSIVWordWin_SetupGraphicDatas(QMSIVWordWinWork *win);
void QMSIVWordWin_Delete(QMSIVWordWinWork *win);
void QMSIVWordWin_SetupWords(QMSIVWordWinWork *win);
// Needed when the list jumps, as after a drag of the knob, because the ring then holds rows from
// the old place.
void QMSIVWordWin_RedrawWords(QMSIVWordWinWork *win, u32 topLine);
void QMSIVWordWin_StartFadeIn(QMSIVWordWinWork *win);
BOOL QMSIVWordWin_WaitFadeIn(QMSIVWordWinWork *win);
void QMSIVWordWin_StartFadeOut(QMSIVWordWinWork *win);
BOOL QMSIVWordWin_WaitFadeOut(QMSIVWordWinWork *win);
void QMSIVWordWin_VisibleCursor(QMSIVWordWinWork *win, BOOL visible);
void QMSIVWordWin_MoveCursor(QMSIVWordWinWork *win, s32 pos);
void QMSIVWordWin_StartCursorDecide(QMSIVWordWinWork *win, s32 pos);
BOOL QMSIVWordWin_WaitCursorDecide(QMSIVWordWinWork *win);
void QMSIVWordWin_StartScroll(QMSIVWordWinWork *win, s32 lines);
BOOL QMSIVWordWin_WaitScroll(QMSIVWordWinWork *win);
void QMSIVWordWin_SetScrollBar(QMSIVWordWinWork *win, u32 line, u32 lastLine);
// The knob's place as {x, y}; whether it is shown.
BOOL QMSIVWordWin_GetScrollBarPos(QMSIVWordWinWork *win, s16 *pos);
void QMSIVWordWin_SetScrollBarY(QMSIVWordWinWork *win, u32 y);
// The reverse of SetScrollBar: turns the knob's place back into a line, so lastLine must be the
// same value in both calls.
u32 QMSIVWordWin_GetScrollBarLine(QMSIVWordWinWork *win, u32 lastLine);
// Draws list entry `entry` at ring line ringY (0-255).
void QMSIVWordWin_PrintWord(QMSIVWordWinWork *win, u32 entry, u32 ringY);

} // namespace QZ_NS
