// Message window and talk balloon commands: which window opens where, with
// which text, how long the script waits and how the window is closed again.
#include "m2/fes_gimmick.h"
#include "m2/fieldmap.h"
#include "m2/script_msg.h"

#include "m2/actor_event.h"
#include "m2/edition.h"
#include "m2/field_move.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/text_speed.h"
#include "m2/trainer_card.h"
#include "m2/trainer_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Opens, updates and closes the script's text windows: system, information, numbered, money, sign,
// checker and talk windows. A command reads its operands, gives up when the run has no text
// buffers, builds the message and opens the window; where the script has to wait, it also sets a
// native callback that is polled until the window is done. System, information, sign, checker and
// talk windows share one pointer in the script environment, so the registered sub-event tells
// which kind it belongs to. Closing clears the pointer and the registration together. The numbered
// windows live in the printer and the money window in the field.
enum : u32 {
  MULTI_MSG_LENGTH = 64,
  SCREEN_RIGHT_TILE = 31,
  SCREEN_ROWS = 24,
  MULTI_MSG_FALLBACK_ROW = 4,
  MULTI_MSG_FALLBACK_HEIGHT = 4,
  MONEY_MSG_FILE = 208,
  MONEY_MSG_ID = 1,
  MONEY_BUF_LENGTH = 128,
  MONEY_WORD_SLOT = 2,
  MONEY_DIGITS = 7,
  MONEY_WIN_WIDTH = 9,
  MONEY_WIN_HEIGHT = 2,
  CHECKER_MARGIN = 4,
  SIGN_FONT_ARC = 23,
  SIGN_FONT_FILE = 4,
  WAIT_ICON_FILL = 15,
  WAIT_ICON_FRAMES_WAIT = 16,
  TRAINER_ALT_SCRID = 10745,
  TRAINER_ALT_OFFSET = 1280,
  SALESMAN_ACTOR_WK = 0x8011,
  TALK_SLOT_TOP = 0,
  TALK_SLOT_BOTTOM = 1,
  ACTOR_MSG_POS_TOP = 1,
};

static ScriptWork *WorkOf(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }

// The main buffer, or none in a run without text buffers.
static QJL_StrBuf *MainBuf(FieldScriptEnv *env) {
  // The word set serves as the sign that text buffers exist, which is why commands test MainBuf
  // before using either.
  ScriptWork *w = WorkOf(env);
  return w && ScriptWork_GetWordSet(w) ? ScriptWork_GetMainStrBuf(w) : nullptr;
}

static Field *FieldOf(FieldScriptEnv *env) {
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  return gs ? GSYS_GetField(gs) : nullptr;
}

static HeapID FieldHeap(FieldScriptEnv *env) { return Field_GetHeapID(FieldOf(env)); }

// The close functions ask this before they cast the shared pointer, so closing a kind that isn't
// open does nothing and leaves another kind's window alone.
static BOOL IsOpen(u32 kind) { return FieldScriptSubEvent_IsRegistered(kind); }

// ---- text

QJL_StrBuf *setupFormattedTextBuffer(FieldScriptEnv *env, QJL_StrBuf *dest, u32 file, u32 id) {
  // Works in two stages: the raw message goes into the alternate buffer, then the word set's
  // entries are filled in on the way to dest. The alternate buffer's earlier content is lost.
  ScriptWork *w = WorkOf(env);
  QJL_WordSet *words = w ? ScriptWork_GetWordSet(w) : nullptr;
  QJL_StrBuf *raw = w ? ScriptWork_GetAltStrBuf(w) : nullptr;
  // With any of the three missing, dest is returned with its content unchanged.
  if (dest == nullptr || words == nullptr || raw == nullptr) return dest;
  // If the message data can't be had, the format step works on empty text rather than on the
  // message loaded before.
  QJL_StrBufClear(raw);
  if (file == SCRIPT_MSG_OWN_FILE) {
    // The script's own message data is borrowed and stays loaded; a file opened by number in the
    // other branch is freed again right away.
    if (QJL_MsgData *msg = GetFieldScriptMsgData(env)) QJL_MsgDataLoadStrbuf(msg, id, raw);
  } else if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)SCRIPT_MSG_ARC, file,
                                                    FieldScriptEnv_GetHeapID(env))) {
    QJL_MsgDataLoadStrbuf(msg, id, raw);
    QJL_MsgDataFree(msg);
  }
  QJL_WordSetFormatStrbuf(words, dest, raw);
  return dest;
}

// ---- system window

void SystemMsgWin_Close(FieldScriptEnv *env) {
  if (!IsOpen(SCRIPT_SE_SYSTEM_MSG)) return;
  MsgBGPrinter_DeleteInfoSysWin((InfoSysWin *)getMapDisplayInfoPtr(env));
  if (WaitIcon *icon = (WaitIcon *)GetSpecialMessageIconPtr(env)) WaitIcon_Free(icon);
  // Cleared together with the window pointer so that a later window doesn't find an icon that has
  // been freed.
  SetSpecialMessageIconPtr(env, nullptr);
  setMapDisplayInfoPtr(env, nullptr);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_SYSTEM_MSG);
}

int ScriptNative_SystemMsgWinWait(VM *, FieldScriptEnv *env) {
  // Returns 1 to end the wait once the window reports it is finished, and 0 to be called again.
  return MsgBGPrinter_InfoSysWinMain((InfoSysWin *)getMapDisplayInfoPtr(env)) == 1;
}

u32 Scrcmd_Msg_SystemMsgAsync(VM *vm, FieldScriptEnv *env) {
  const u16 msg = ScriptReadAny(vm, env);
  const u16 position = VM_Read16(vm);
  if (MainBuf(env) == nullptr) return 0;
  SystemMsgWin_Open(env, position);
  QJL_StrBuf *text = LoadFieldScriptMessage(env, SCRIPT_MSG_OWN_FILE, msg);
  InfoSysWin *window = (InfoSysWin *)getMapDisplayInfoPtr(env);
  MsgBGPrinter_ClearInfoSysWin(window);
  // Prints the whole text at once and sets no callback, so the script runs on while the window
  // stays open until it is closed.
  MsgBGPrinter_InfoSysWinPrintStrNow(window, 0, 0, text);
  return 0;
}

u32 Scrcmd_Msg_SystemMsgClose(VM *, FieldScriptEnv *env) {
  SystemMsgWin_Close(env);
  return 0;
}

u32 Scrcmd_Msg_MsgSetLoadingSpinner(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  if (!IsOpen(SCRIPT_SE_SYSTEM_MSG)) return 0;
  // An icon already showing is freed for any mode, so repeated calls with mode 0 don't pile up
  // icons.
  if (WaitIcon *icon = (WaitIcon *)GetSpecialMessageIconPtr(env)) WaitIcon_Free(icon);
  SetSpecialMessageIconPtr(env, nullptr);
  // Mode 0 asks for the icon; any other value just removes it.
  if (mode != 0) return 0;
  // A window without a bitmap has nowhere to show the icon.
  if (BmpWin *bitmap = MsgBGPrinter_GetInfoSysWinBmpWin((InfoSysWin *)getMapDisplayInfoPtr(env)))
    SetSpecialMessageIconPtr(env, WaitIcon_Create(QJL_VBlankGetTCBMgr(), bitmap, WAIT_ICON_FILL,
                                                  WAIT_ICON_FRAMES_WAIT, FieldHeap(env)));
  return 0;
}

// ---- information window

static u32 displayText(VM *vm, FieldScriptEnv *env, u16 msg, u32 style, u8 position) {
  // Both callers have read their operands by now, so stopping here keeps the script in step.
  if (MainBuf(env) == nullptr) return 0;
  QJL_StrBuf *text = LoadFieldScriptMessage(env, SCRIPT_MSG_OWN_FILE, msg);
  return loadMsgBox(vm, env, text, style, position);
}

int ScriptNative_InfoMsgWinWait(VM *, FieldScriptEnv *env) {
  return MsgBGPrinter_PlainWinMain((PlainWin *)getMapDisplayInfoPtr(env)) == 1;
}

void InfoMsgWin_Close(FieldScriptEnv *env) {
  if (!IsOpen(SCRIPT_SE_INFO_MSG)) return;
  MsgBGPrinter_DeletePlainWin((PlainWin *)getMapDisplayInfoPtr(env));
  setMapDisplayInfoPtr(env, nullptr);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_INFO_MSG);
}

u32 Scrcmd_Msg_InfoMsg(VM *vm, FieldScriptEnv *env) {
  const u16 msg = ScriptReadAny(vm, env);
  const u8 position = VM_Read8(vm);
  return displayText(vm, env, msg, 0, position);
}

u32 Scrcmd_Msg_ScreamMsg(VM *vm, FieldScriptEnv *env) {
  const u16 msg = ScriptReadAny(vm, env);
  const u8 position = VM_Read8(vm);
  // Same path as InfoMsg with style 1 in place of 0; InfoMsgClose closes either.
  return displayText(vm, env, msg, 1, position);
}

u32 Scrcmd_Msg_InfoMsgClose(VM *, FieldScriptEnv *env) {
  InfoMsgWin_Close(env);
  return 0;
}

// ---- numbered windows

u32 Scrcmd_Msg_MultiMsg(VM *vm, FieldScriptEnv *env) {
  const u16 msg = ScriptReadAny(vm, env);
  u16 x = ScriptReadAny(vm, env);
  u16 y = ScriptReadAny(vm, env);
  const u16 number = ScriptReadAny(vm, env);
  if (MainBuf(env) == nullptr) return 0;
  MsgBGPrinter *printer = FieldScriptEnv_GetMsgBGSys(env);
  // Uses a buffer of its own, so the main buffer's text is left alone; the alternate buffer still
  // serves as working space.
  QJL_StrBuf *text = QJL_StrBufCreate(MULTI_MSG_LENGTH, FieldScriptEnv_GetHeapID(env));
  setupFormattedTextBuffer(env, text, SCRIPT_MSG_OWN_FILE, msg);
  u16 width = 0, height = 2;
  // Sets the width and height used to keep the window on screen. With x 25 and width 10 the right
  // edge would be 35, beyond 31, so x moves to 21.
  CalcMsgWindowDimensions(printer, text, &width, &height);
  // A text wider than the screen starts at its left edge.
  if (x + width > SCREEN_RIGHT_TILE) x = width < SCREEN_RIGHT_TILE ? (u16)(SCREEN_RIGHT_TILE - width) : 0;
  // A window reaching below row 24 is not moved up by the overshoot but gets a fixed place and
  // size: y 20 with height 6 becomes row 4 with height 4.
  if (y + height > SCREEN_ROWS) {
    y = MULTI_MSG_FALLBACK_ROW;
    height = MULTI_MSG_FALLBACK_HEIGHT;
  }
  MsgBGPrinter_AddSubMsgWinStr(printer, text, number, x, y, width, height);
  QJL_StrBufFree(text);
  // One registration stands for all numbered windows together.
  FieldScriptSubEvent_Register(SCRIPT_SE_MULTI_MSG);
  return 0;
}

u32 Scrcmd_Msg_MsgWinCloseNo(VM *vm, FieldScriptEnv *env) {
  const u16 number = VM_Read16(vm);
  MsgBGPrinter *printer = FieldScriptEnv_GetMsgBGSys(env);
  MsgBGPrinter_DeleteSubMsgWin(printer, number);
  // The registration goes away just when the last numbered window has gone; otherwise the
  // remaining ones would be missed by NumberedMsgWins_CloseAll.
  if (!MsgBGPrinter_ExistsSubMsgWin(printer)) FieldScriptSubEvent_Unregister(SCRIPT_SE_MULTI_MSG);
  return 0;
}

void NumberedMsgWins_CloseAll(FieldScriptEnv *env) {
  if (!IsOpen(SCRIPT_SE_MULTI_MSG)) return;
  MsgBGPrinter_DeleteAllSubMsgWin(FieldScriptEnv_GetMsgBGSys(env));
  FieldScriptSubEvent_Unregister(SCRIPT_SE_MULTI_MSG);
}

// ---- money window

static void PrintMoney(FieldScriptEnv *env, MsgWin *window, QJL_MsgData *msg, QJL_StrBuf *text) {
  ScriptWork *w = WorkOf(env);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  // Without game data the amount shown is 0.
  const u32 money = gd ? getCash(getTrainerCardData_wrapper(GameData_GetSaveControl(gd))) : 0;
  QJL_WordSet *words = ScriptWork_GetWordSet(w);
  QJL_StrBuf *raw = ScriptWork_GetAltStrBuf(w);
  // Slot 2 is the one filled for the money message. The number is padded with spaces to seven
  // digits, so its width stays the same as the amount changes.
  WordSetNumber(words, MONEY_WORD_SLOT, (s32)money, MONEY_DIGITS, NUMBER_SPACES, TRUE);
  // Clearing first means that a message file that failed to load prints as empty text.
  QJL_StrBufClear(raw);
  if (msg) QJL_MsgDataLoadStrbuf(msg, MONEY_MSG_ID, raw);
  QJL_WordSetFormatStrbuf(words, text, raw);
  MsgBGPrinter_MsgWinPrintStr(window, 0, 0, text);
}

// Prints the money into a new window at `at` (x, y) or, without one, into
// the open window after clearing it.
static void ShowMoney(FieldScriptEnv *env, const u16 *at) {
  Field *field = FieldOf(env);
  MsgWin *window = Field_GetMoneyWin(field);
  const HeapID heap = FieldHeap(env);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)SCRIPT_MSG_ARC, MONEY_MSG_FILE, heap);
  QJL_StrBuf *text = QJL_StrBufCreate(MONEY_BUF_LENGTH, heap);
  if (at) {
    // The old window goes first, as the field keeps a single money window pointer.
    if (window) MsgBGPrinter_DeleteMsgWin(window);
    // x is the window's right edge; one too near the left starts at column 0.
    const u16 left = at[0] > MONEY_WIN_WIDTH ? (u16)(at[0] - MONEY_WIN_WIDTH) : 0;
    // With x 31 the nine-column window starts at column 22; with x 9 or less it starts at 0.
    window = FieldMsgBG_CreateMoneyWin(FieldScriptEnv_GetMsgBGSys(env), msg, left, at[1], MONEY_WIN_WIDTH,
                                       MONEY_WIN_HEIGHT);
    // Stored in the field, where MoneyWinUpdate and MoneyWinClose look for it.
    Field_SetMoneyWin(field, window);
  } else {
    MsgBGPrinter_ClearMsgWin(window);
  }
  PrintMoney(env, window, msg, text);
  QJL_StrBufFree(text);
  if (msg) QJL_MsgDataFree(msg);
}

u32 Scrcmd_Msg_MoneyWinDisp(VM *vm, FieldScriptEnv *env) {
  u16 at[2];
  at[0] = ScriptReadAny(vm, env);
  at[1] = ScriptReadAny(vm, env);
  if (MainBuf(env) != nullptr) ShowMoney(env, at);
  return 0;
}

// Without a money window there is nothing to reprint.
u32 Scrcmd_Msg_MoneyWinUpdate(VM *, FieldScriptEnv *env) {
  // ShowMoney with a null position clears the existing window, so it must not be reached without
  // one.
  if (Field_GetMoneyWin(FieldOf(env)) != nullptr && MainBuf(env) != nullptr) ShowMoney(env, nullptr);
  return 0;
}

u32 Scrcmd_Msg_MoneyWinClose(VM *, FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  if (MsgWin *window = Field_GetMoneyWin(field)) {
    MsgBGPrinter_DeleteMsgWin(window);
    // Cleared so that a later update or close doesn't use the deleted window.
    Field_SetMoneyWin(field, nullptr);
  }
  return 0;
}

// ---- sign window

int ScriptNative_SignMsgWinWait(VM *, FieldScriptEnv *env) {
  // The window is handed the main buffer on each poll, so that buffer must keep the sign's text
  // until the wait is over.
  return MsgBGPrinter_BgWinMain((BgWin *)getMapDisplayInfoPtr(env), ScriptWork_GetMainStrBuf(WorkOf(env))) == 1;
}

static u32 OpenSign(VM *vm, FieldScriptEnv *env, u16 msg, BgWin *window) {
  // The callback set below finds the window through this pointer, so it has to be stored before
  // the script starts waiting.
  setMapDisplayInfoPtr(env, window);
  LoadFieldScriptMessage(env, SCRIPT_MSG_OWN_FILE, msg);
  VM_SetNativeCallback(vm, ScriptNative_SignMsgWinWait);
  FieldScriptSubEvent_Register(SCRIPT_SE_SIGN);
  return 1;
}

u32 Scrcmd_Msg_MsgPlaceSign(VM *vm, FieldScriptEnv *env) {
  const u16 msg = ScriptReadAny(vm, env);
  const u16 style = VM_Read16(vm);
  if (MainBuf(env) == nullptr) return 0;
  return OpenSign(vm, env, msg, MsgBGPrinter_CreateBgWin(FieldScriptEnv_GetMsgBGSys(env), style));
}

u32 Scrcmd_Msg_MsgPlaceSignFont4(VM *vm, FieldScriptEnv *env) {
  const u16 msg = ScriptReadAny(vm, env);
  const u16 style = VM_Read16(vm);
  if (MainBuf(env) == nullptr) return 0;
  QJL_Font *font = QJL_FontCreate((ARCID)SIGN_FONT_ARC, SIGN_FONT_FILE, 0, 0, FieldHeap(env));
  // Kept in the script work because the font must outlive this command; SignMsgWin_Close frees it.
  ScriptWork_SetSignFont(WorkOf(env), font);
  return OpenSign(vm, env, msg, MsgBGPrinter_CreateBgWinFont(FieldScriptEnv_GetMsgBGSys(env), style, font));
}

void SignMsgWin_Close(FieldScriptEnv *env) {
  if (!IsOpen(SCRIPT_SE_SIGN)) return;
  // The window goes before the font, since it may have been created with that font.
  MsgBGPrinter_DeleteBgWin((BgWin *)getMapDisplayInfoPtr(env));
  ScriptWork *w = WorkOf(env);
  QJL_Font *font = (QJL_Font *)ScriptWork_GetSignFont(w);
  ScriptWork_SetSignFont(w, nullptr);
  // A sign opened by MsgPlaceSign sets no font, so null is an ordinary case here.
  if (font) QJL_FontFree(font);
  setMapDisplayInfoPtr(env, nullptr);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_SIGN);
}

u32 Scrcmd_Msg_MsgPlaceSignClose(VM *, FieldScriptEnv *env) {
  SignMsgWin_Close(env);
  return 0;
}

// ---- checker window

int ScriptNative_CheckerMsgWinWait(VM *, FieldScriptEnv *env) {
  return CheckerMsgWin_Update((CheckerMsgWin *)getMapDisplayInfoPtr(env)) == 1;
}

u32 Scrcmd_Msg_CheckerMsg(VM *vm, FieldScriptEnv *env) {
  // All four operands are plain values in the script; none goes through ScriptReadAny.
  const u16 msg = VM_Read16(vm);
  const u8 x = VM_Read8(vm);
  const u8 y = VM_Read8(vm);
  const u16 frame = VM_Read16(vm);
  if (MainBuf(env) == nullptr) return 0;
  MsgBGPrinter *printer = FieldScriptEnv_GetMsgBGSys(env);
  QJL_StrBuf *text = LoadFieldScriptMessage(env, SCRIPT_MSG_OWN_FILE, msg);
  // The window is sized from the text plus the same margin of 4 at which the text is printed
  // below, so the two have to change together.
  const u16 width = CheckerMsgWin_CalcWidth(printer, text, CHECKER_MARGIN);
  const u16 height = CheckerMsgWin_CalcHeight(printer, text, CHECKER_MARGIN);
  CheckerMsgWin *window = CheckerMsgWin_Create(printer, frame, x, y, width, height);
  setMapDisplayInfoPtr(env, window);
  CheckerMsgWin_PrintStrBuf(window, CHECKER_MARGIN, CHECKER_MARGIN, text);
  FieldScriptSubEvent_Register(SCRIPT_SE_CHECKER_MSG);
  VM_SetNativeCallback(vm, ScriptNative_CheckerMsgWinWait);
  return 1;
}

void CheckerMsgWin_Close(FieldScriptEnv *env) {
  // The checker window shares the display pointer too, so the free below relies on this test
  // having confirmed its kind.
  if (!IsOpen(SCRIPT_SE_CHECKER_MSG)) return;
  CheckerMsgWin_Free((CheckerMsgWin *)getMapDisplayInfoPtr(env));
  setMapDisplayInfoPtr(env, nullptr);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_CHECKER_MSG);
}

u32 Scrcmd_Msg_CheckerMsgClose(VM *, FieldScriptEnv *env) {
  CheckerMsgWin_Close(env);
  return 0;
}

// ---- talk windows

int ScriptNative_ActorMsgWinWait(VM *, FieldScriptEnv *env) {
  ActorMsgWin_CalcAttachmentPos(env, FALSE);  // the balloon follows its speaker
  return MsgBGPrinter_TalkWinMain((TalkMsgWinSlot *)getMapDisplayInfoPtr(env)) == 1;
}

int ScriptNative_ActorMsgWinWaitClosed(VM *, FieldScriptEnv *env) {
  // Pointer and registration stay in place while the window is still closing, because this wait
  // needs the pointer on its next poll.
  if (!MsgBGPrinter_WaitTalkWinClose((TalkMsgWinSlot *)getMapDisplayInfoPtr(env))) return 0;
  setMapDisplayInfoPtr(env, nullptr);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_ACTOR_MSG);
  return 1;
}

void ActorMsgWin_CloseImmediate(FieldScriptEnv *env) {
  if (!IsOpen(SCRIPT_SE_ACTOR_MSG)) return;
  // Removes the window in one go, for callers that can't poll ScriptNative_ActorMsgWinWaitClosed
  // as ActorMsgClose does.
  MsgBGPrinter_ClearTalkWin((TalkMsgWinSlot *)getMapDisplayInfoPtr(env));
  setMapDisplayInfoPtr(env, nullptr);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_ACTOR_MSG);
}

u32 CallFieldActorMessageDisp(VM *vm, FieldScriptEnv *env, u16 file, u16 msg, u16 actor, u16 position, u16 type) {
  if (MainBuf(env) == nullptr) return 0;
  QJL_StrBuf *text = LoadFieldScriptMessage(env, file, msg);
  // When the window can't be set up, 0 is returned and no callback is set, so the script doesn't
  // wait for a window that isn't there.
  if (!SetupActorMessageWindow(env, text, actor, position, type)) return 0;
  VM_SetNativeCallback(vm, ScriptNative_ActorMsgWinWait);
  return 1;
}

u32 CallFieldActorMessageDispSelect(VM *vm, FieldScriptEnv *env, BOOL selector) {
  // The first operand is read and dropped: the message always comes from the script's own file,
  // but the read is needed to reach the operands after it.
  ScriptReadAny(vm, env);
  const u16 msgA = ScriptReadAny(vm, env);
  const u16 msgB = ScriptReadAny(vm, env);
  const u16 actor = ScriptReadAny(vm, env);
  const u16 position = ScriptReadAny(vm, env);
  const u16 type = ScriptReadAny(vm, env);
  // FALSE picks the first message and TRUE the second; both numbers were read, whichever is used.
  return CallFieldActorMessageDisp(vm, env, SCRIPT_MSG_OWN_FILE, selector ? msgB : msgA, actor, position, type);
}

u32 Scrcmd_Msg_ActorMsg(VM *vm, FieldScriptEnv *env) {
  const u16 file = ScriptReadAny(vm, env);
  const u16 msg = ScriptReadAny(vm, env);
  const u16 actor = ScriptReadAny(vm, env);
  const u16 position = ScriptReadAny(vm, env);
  const u16 type = ScriptReadAny(vm, env);
  return CallFieldActorMessageDisp(vm, env, file, msg, actor, position, type);
}

u32 Scrcmd_Msg_ParentActorMsg(VM *vm, FieldScriptEnv *env) {
  const u16 file = ScriptReadAny(vm, env);
  const u16 msg = ScriptReadAny(vm, env);
  const u16 position = ScriptReadAny(vm, env);
  const u16 type = ScriptReadAny(vm, env);
  FieldActor *parent = (FieldActor *)ScriptWork_GetParentActor(WorkOf(env));
  // With no parent actor nothing is shown and no callback is set.
  if (parent == nullptr) return 1;
  // The actor id is cut to its low 8 bits: 0x1B0 would be passed as 0xB0.
  return CallFieldActorMessageDisp(vm, env, file, msg, (u16)(GetActorUID(parent) & 0xFF), position, type);
}

u32 Scrcmd_Msg_ActorMsgClose(VM *vm, FieldScriptEnv *env) {
  if (IsOpen(SCRIPT_SE_ACTOR_MSG)) {
    // Starts the closing; the callback set next clears the pointer and the registration when the
    // window reports it is gone.
    MsgBGPrinter_DeleteTalkWin((TalkMsgWinSlot *)getMapDisplayInfoPtr(env));
    VM_SetNativeCallback(vm, ScriptNative_ActorMsgWinWaitClosed);
  }
  return 1;
}

u32 Scrcmd_Msg_ActorMsgGendered(VM *vm, FieldScriptEnv *env) {
  GameData *gd = FieldScriptEnv_GetGameData(env);
  // Without game data the first message is used, as for gender 0.
  const BOOL female = gd && getTrainerGender(GetGameDataPlayerInfo(gd)) != 0;
  return CallFieldActorMessageDispSelect(vm, env, female);
}

u32 Scrcmd_Msg_ActorMsgVersioned(VM *vm, FieldScriptEnv *env) {
  // The choice is fixed by the edition: the second message when kIsMorvane2 is set, otherwise the
  // first.
  return CallFieldActorMessageDispSelect(vm, env, kIsMorvane2 ? TRUE : FALSE);
}

u32 Scrcmd_Msg_TrainerSayMessage(VM *vm, FieldScriptEnv *env) {
  u16 trainer = ScriptReadAny(vm, env);
  const u16 kind = ScriptReadAny(vm, env);
  u16 actor = ScriptReadAny(vm, env);
  ScriptWork *w = WorkOf(env);
  FieldActor *parent = (FieldActor *)ScriptWork_GetParentActor(w);
  // For a parent with script id 10745 the trainer number moves up by 1280, so trainer 5 loads the
  // text of 1285. This has to happen before TrainerMsg_Load.
  if (parent && FldAct_GetSCRID(parent) == TRAINER_ALT_SCRID) trainer = (u16)(trainer + TRAINER_ALT_OFFSET);
  // An open talk window is left as it is and no second one is created over the shared pointer.
  if (IsOpen(SCRIPT_SE_ACTOR_MSG)) return 1;
  QJL_StrBuf *text = MainBuf(env);
  if (text == nullptr) return 0;
  TrainerMsg_Load(trainer, kind, text, FieldScriptEnv_GetHeapID(env));
  FldActSys *actors = GetScrEnvActorSys(env);
  FieldActor *speaker = FindFieldActor(actors, actor);
  // When the actor isn't found the player speaks instead. The id is replaced as well, so that the
  // balloon work below refers to the same actor as the position.
  if (speaker == nullptr) {
    actor = PLAYER_ACTOR_ID;
    speaker = FindFieldActor(actors, actor);
  }
  ActorMsgWinWork *talk = GetFieldScriptActorWk(env);
  *talk = ActorMsgWinWork{};
  talk->actorId = actor;
  // Stays at the origin if even the player's actor is missing.
  VEC_Vec where{0, 0, 0};
  if (speaker) CopyActorWPos(speaker, &where);
  // The position is worked out from the player's actor and the speaker's place in the world, not
  // from an operand.
  const u8 position = ActorMsgWin_CalcWinPosAuto(FindFieldActor(actors, PLAYER_ACTOR_ID), &where);
  // Position 1 takes the top slot, 0; any other position takes the bottom slot, 1.
  talk->slot = position == ACTOR_MSG_POS_TOP ? TALK_SLOT_TOP : TALK_SLOT_BOTTOM;
  // Comes before the window is created because talk->attach is passed to it, and after actorId and
  // slot are set.
  ActorMsgWin_CalcAttachmentPos(env, TRUE);
  ActorMsgWin_CreateWindow(env, FieldScriptEnv_GetMsgBGSys(env), talk->slot, &talk->attach, text, 0, 0);
  ActorMsgWin_SetPosActual(env, position);
  VM_SetNativeCallback(vm, ScriptNative_ActorMsgWinWait);
  return 1;
}

u32 Scrcmd_Msg_RotadaDispSalesmanMessage(VM *vm, FieldScriptEnv *env) {
  u16 msg = ScriptReadAny(vm, env);
  const u16 saleOffset = ScriptReadAny(vm, env);
  const u16 position = ScriptReadAny(vm, env);
  ScriptWork *w = WorkOf(env);
  // The speaker's id comes from the script's local work 0x8011 rather than from an operand;
  // without a script work it is 0.
  const u16 actor = w ? *ScriptWork_GetLocalWork(w, SALESMAN_ACTOR_WK) : 0;
  // During a sale the offset selects the sale version of the line: message 12 with offset 3
  // becomes 15.
  if (FesGimmick_IsOnSale(FieldOf(env) ? Field_GetFesGimmick(FieldOf(env)) : nullptr)) msg = (u16)(msg + saleOffset);
  return CallFieldActorMessageDisp(vm, env, SCRIPT_MSG_OWN_FILE, msg, actor, position, 0);
}

// ---- closing what a script left open; each is done at once

static FieldScriptEnv *FinishEnv(void *data) { return ((FieldScriptSubEventFinishWork *)data)->env; }

// Like the finish functions after it, this is done in its first call and returns TRUE. The close
// function tests the registration, so a window the script has already closed is no problem.
BOOL FieldScriptSubEventFinish_SystemMsg(void *data, u32 *) {
  SystemMsgWin_Close(FinishEnv(data));
  return TRUE;
}
BOOL FieldScriptSubEventFinish_ActorMsg(void *data, u32 *) {
  // Uses the immediate close, since the polled one depends on a native callback in the script's VM
  // and none is at hand here.
  ActorMsgWin_CloseImmediate(FinishEnv(data));
  return TRUE;
}
BOOL FieldScriptSubEventFinish_InfoMsg(void *data, u32 *) {
  InfoMsgWin_Close(FinishEnv(data));
  return TRUE;
}
BOOL FieldScriptSubEventFinish_Sign(void *data, u32 *) {
  SignMsgWin_Close(FinishEnv(data));
  return TRUE;
}
BOOL FieldScriptSubEventFinish_MultiMsg(void *data, u32 *) {
  // Removes all the numbered windows at once, however many the script left open.
  NumberedMsgWins_CloseAll(FinishEnv(data));
  return TRUE;
}

} // namespace QZ_NS
