// The script commands that open, wait on and close message windows, talk
// balloons and menus, and what they use of the field's message printer.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/field_msgbg_bgwin.h"
#include "m2/font.h"
#include "m2/msgdata.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/scrcmd.h"
#include "m2/script_work.h"
#include "m2/strbuf.h"
#include "m2/vm.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct GameEvent;
struct InfoSysWin;
struct PlainWin;
struct TalkMsgWinSlot;
struct MsgWin;
struct BgWin;
struct CheckerMsgWin;

// Sub-event kinds of the windows.
enum : u32 {
  SCRIPT_SE_SYSTEM_MSG = 1,
  SCRIPT_SE_ACTOR_MSG = 2,
  SCRIPT_SE_INFO_MSG = 3,
  SCRIPT_SE_SIGN = 4,
  SCRIPT_SE_MULTI_MSG = 5,
  SCRIPT_SE_CHECKER_MSG = 6,
};

enum : u32 {
  SCRIPT_MSG_OWN_FILE = 1024,  // the running script's message file
  SCRIPT_MSG_ARC = 3,
  PLAYER_ACTOR_ID = 255,
};

// A list menu request's counts, offsets and colours (its first nine bytes).
struct __attribute__((packed)) ListMenuRequestHead {
  u16 count;
  u16 lines;
  u8 labelX;
  u8 dataX;
  u8 cursorX;
  u8 colours[2];
};

// A list menu's request: the head, then spacing, paging, letter size and
// the window in tiles.
struct ListMenuRequest {
  ListMenuRequestHead head;
  u8 spacing;  // letter spacing bits 0-2, line spacing bits 3-6
  u16 paging;  // page-skip mode in bits 9-10
  u16 charWidth;
  u16 charHeight;
  u16 x;
  u16 y;
  u16 width;
  u16 height;
  BmpMenuListRowFn lineCallback;
};
static_assert(sizeof(ListMenuRequest) == 32, "list menu request");

// ---- text

// Message id of a file (1024: the script's own) through the word set into
// dest, which is returned; none in a run without text buffers.
QJL_StrBuf *setupFormattedTextBuffer(FieldScriptEnv *env, QJL_StrBuf *dest, u32 file, u32 id);
QJL_StrBuf *LoadFieldScriptMessage(FieldScriptEnv *env, u32 file, u32 id);

// ---- windows the commands open and close

void SystemMsgWin_Open(FieldScriptEnv *env, u16 position);
void SystemMsgWin_Close(FieldScriptEnv *env);
void InfoMsgWin_Close(FieldScriptEnv *env);
void NumberedMsgWins_CloseAll(FieldScriptEnv *env);
void SignMsgWin_Close(FieldScriptEnv *env);
void CheckerMsgWin_Close(FieldScriptEnv *env);
void ActorMsgWin_CloseImmediate(FieldScriptEnv *env);
u32 CallFieldActorMessageDisp(VM *vm, FieldScriptEnv *env, u16 file, u16 msg, u16 actor, u16 position, u16 type);
u32 CallFieldActorMessageDispSelect(VM *vm, FieldScriptEnv *env, BOOL selector);

int ScriptNative_SystemMsgWinWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_InfoMsgWinWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_SignMsgWinWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_CheckerMsgWinWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_ActorMsgWinWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_ActorMsgWinWaitClosed(VM *vm, FieldScriptEnv *env);

BOOL FieldScriptSubEventFinish_SystemMsg(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_ActorMsg(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_InfoMsg(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_Sign(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_MultiMsg(void *data, u32 *step);

// ---- the menus' events (the commands themselves are declared with the table)

GameEvent *ScrcmdMsgwin_CreateYesNoEvent(GameSystem *gameSystem, FieldScriptEnv *env, u16 *result);
BOOL ScrcmdMsgwin_YesNoEventMain(GameEvent *event, int *step, void *data);
GameEvent *CreateListMenuCallEvent(GameSystem *gameSystem, FieldScriptEnv *env, u32 flag);
BOOL ListMenuEvent_Callback(GameEvent *event, int *step, void *data);

// ---- the field's message printer

MsgBGPrinter *Field_GetMsgBGSys(Field *field);
QJL_Font *MsgBGPrinter_GetFont(MsgBGPrinter *printer);
MsgWin *Field_GetMoneyWin(Field *field);
void Field_SetMoneyWin(Field *field, MsgWin *window);

InfoSysWin *MsgBGPrinter_CreateInfoSysWin(MsgBGPrinter *printer, QJL_MsgData *msg, u16 y);
void MsgBGPrinter_InfoSysWinPrintStrNow(InfoSysWin *window, u16 x, u16 y, const QJL_StrBuf *string);
BOOL MsgBGPrinter_InfoSysWinMain(InfoSysWin *window);
void MsgBGPrinter_ClearInfoSysWin(InfoSysWin *window);
BmpWin *MsgBGPrinter_GetInfoSysWinBmpWin(InfoSysWin *window);
void MsgBGPrinter_DeleteInfoSysWin(InfoSysWin *window);

u32 loadMsgBox(VM *vm, FieldScriptEnv *env, const QJL_StrBuf *string, u32 style, u32 position);
BOOL MsgBGPrinter_PlainWinMain(PlainWin *window);
void MsgBGPrinter_DeletePlainWin(PlainWin *window);

void CalcMsgWindowDimensions(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 *width, u16 *height);
void MsgBGPrinter_AddSubMsgWinStr(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 number, u16 x, u16 y,
                                  u16 width, u16 height);
void MsgBGPrinter_DeleteSubMsgWin(MsgBGPrinter *printer, u16 number);
void MsgBGPrinter_DeleteAllSubMsgWin(MsgBGPrinter *printer);
BOOL MsgBGPrinter_ExistsSubMsgWin(MsgBGPrinter *printer);

MsgWin *FieldMsgBG_CreateMoneyWin(MsgBGPrinter *printer, QJL_MsgData *msg, u16 x, u16 y, u16 width, u16 height);
void MsgBGPrinter_MsgWinPrintStr(MsgWin *window, u16 x, u16 y, const QJL_StrBuf *string);
void MsgBGPrinter_ClearMsgWin(MsgWin *window);
BOOL MsgBGPrinter_IsMsgWinTransDone(MsgWin *window);
void MsgBGPrinter_QueueMsgWinScreen(MsgWin *window);
BmpWin *MsgBGPrinter_GetMsgWinBmpWin(MsgWin *window);
void MsgBGPrinter_DeleteMsgWin(MsgWin *window);

// Opens or reuses the speaker's talk window; FALSE when there is no such actor.
BOOL SetupActorMessageWindow(FieldScriptEnv *env, const QJL_StrBuf *string, u16 actor, u16 position, u16 type);
u8 ActorMsgWin_CalcWinPosAuto(FieldActor *player, const VEC_Vec *speaker);
void ActorMsgWin_CalcAttachmentPos(FieldScriptEnv *env, BOOL force);
void ActorMsgWin_CreateWindow(FieldScriptEnv *env, MsgBGPrinter *printer, u16 slot, const VEC_Vec *attach,
                              const QJL_StrBuf *string, u16 type, u16 tail);
// A talk window in the printer's slot, none when the slot is taken or past the three.
TalkMsgWinSlot *ActorMsgWin_CheckAndCreate(MsgBGPrinter *printer, u32 slot, const VEC_Vec *target, QJL_StrBuf *text,
                                           u32 style, u32 tail);
BOOL MsgBGPrinter_TalkWinMain(TalkMsgWinSlot *slot);
void MsgBGPrinter_TalkWinDrawCursor(TalkMsgWinSlot *slot);
void MsgBGPrinter_DeleteTalkWin(TalkMsgWinSlot *slot);
BOOL MsgBGPrinter_WaitTalkWinClose(TalkMsgWinSlot *slot);
void MsgBGPrinter_ClearTalkWin(TalkMsgWinSlot *slot);

ListMenuCore *InitListMenuOptionHeap(u32 capacity, HeapID heap);
void AppendListMenuOption(ListMenuCore *options, const QJL_StrBuf *string, s32 value, HeapID heap);
u32 ListMenuCore_GetOptionCount(const ListMenuCore *options);
u32 CalcListMenuWidth(MsgBGPrinter *printer, const ListMenuCore *options, u32 unused, u32 spacing);
u32 CalcListMenuHeight(u32 lines, u32 lineHeight, u32 lineSpacing, BOOL scrolls);
ListMenuUI *ListMenuUI_Create(MsgBGPrinter *printer, const ListMenuRequest *request, ListMenuCore *options,
                              BmpMenuListMoveFn cursorCallback, void *work, u16 listPos, u16 cursorPos,
                              BOOL cancelAllowed);
s32 ListMenuUI_Update(ListMenuUI *menu);
ListMenuUI *MsgBGPrinter_CreateYesNoMenu(MsgBGPrinter *printer, u32 cursorPos);
u32 MsgBGPrinter_YesNoMenuMain(ListMenuUI *menu);
void MsgBGPrinter_DeleteMenuFunc(ListMenuUI *menu);

u16 GetActorUID(FieldActor *actor);
u16 FldAct_GetSCRID(FieldActor *actor);

} // namespace QZ_NS
