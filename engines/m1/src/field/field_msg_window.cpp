// The message window pieces the field's own events share.
#include "m1/field_msg_window.h"

#include "m1/app_task_menu.h"
#include "m1/key.h"
#include "m1/key_cursor.h"
#include "m1/msgdata.h"
#include "m1/print_stream.h"
#include "m1/snd.h"
#include "m1/strbuf.h"
#include "m1/tcb.h"
#include "m1/touch.h"

namespace QZ_NS {

namespace {

// Runs message text and a yes/no question for field events, a little per call and without
// blocking. FieldMsg_RunStream drives a text through FieldMsg_StepStream until that gives FALSE;
// the caller's stream pointer and keyed flag carry the state between calls. The question is opened
// with labels loaded beforehand, then polled until it gives an answer. A finished stream or menu
// is freed here and the caller's pointer set to null.
enum : u32 {
  LABEL_ARC = 2,
  LABEL_FILE = 168,
  LABEL_YES = 8,
  LABEL_NO = 9,
  LABEL_COLOUR = 14819,
  AB = 3,
};

BOOL ABPressed() { return (GCTX_HIDGetPressedKeys() & AB) != 0; }

} // namespace

QJL_MsgData *FieldMsg_LoadMessages(ARCID arc, u32 file, HeapID heap) {
  // A file number past the archive's end gives null, which FieldMsg_LoadText turns into an empty
  // text.
  return file < QJL_ArcSysGetDataMax(arc) ? QJL_MsgSysLoadData(MSG_LOAD_STREAMED, arc, file, heap) : nullptr;
}

void FieldMsg_LoadText(QJL_MsgData *messages, u32 id, QJL_StrBuf *text) {
  if (messages) QJL_MsgDataLoadStrbuf(messages, id, text);
  else QJL_StrBufClear(text);
}

// TRUE means the stream is still there; FALSE means there was none or it has just been deleted.
BOOL FieldMsg_StepStream(PrintStream **stream, BOOL *keyed, u16 keySound) {
  if (!*stream) return FALSE;
  const BOOL touched = QJL_HIDIsTouchPressed();
  switch (PrintStream_GetState(*stream)) {
    case STREAM_PRINTING:
      if (QJL_HIDIsTouchHeld() || (GCTX_HIDGetHeldKeys() & AB)) PrintStream_SkipWait(*stream, 0);
      *keyed = FALSE;
      return TRUE;
    case STREAM_WAITING:
      // Each press moves a waiting text on once.
      if (!*keyed && (touched || ABPressed())) {
        if (keySound) QJL_SndSEPlay(keySound);
        PrintStream_Continue(*stream);
        *keyed = TRUE;
      }
      return TRUE;
    default:
      PrintStream_Delete(*stream);
      *stream = nullptr;
      *keyed = FALSE;
      return FALSE;
  }
}

BOOL FieldMsg_RunStream(QJL_TCBExMgr *tasks, KeyCursor *cursor, BmpWin *window, PrintStream **stream, BOOL *keyed,
                        u16 keySound) {
  BOOL on = FALSE;
  // The second pass can see the same key press again; keyed keeps it from continuing one wait
  // twice.
  for (int pass = 0; pass < 2; pass++) {
    QJL_TCBExMgrUpdate(tasks);
    if (*stream) KeyCursor_Update(cursor, *stream, window);
    if (!(on = FieldMsg_StepStream(stream, keyed, keySound))) break;
  }
  return on;
}

void FieldMsg_LoadYesNoLabels(QJL_StrBuf *labels[2], u32 length, HeapID heap) {
  QJL_MsgData *messages = FieldMsg_LoadMessages(LABEL_ARC, LABEL_FILE, heap);
  for (u32 i = 0; i < 2; i++) {
    // The buffers are made even when the messages are missing; the labels are then empty texts.
    labels[i] = QJL_StrBufCreate(length, heap);
    FieldMsg_LoadText(messages, i == 0 ? LABEL_YES : LABEL_NO, labels[i]);
  }
  if (messages) QJL_MsgDataFree(messages);
}

void FieldMsg_FreeYesNoLabels(QJL_StrBuf *labels[2]) {
  for (u32 i = 0; i < 2; i++) {
    if (labels[i]) QJL_StrBufFree(labels[i]);
    labels[i] = nullptr;
  }
}

AppTaskMenu *FieldMsg_OpenYesNo(QJL_StrBuf *const labels[2], AppTaskMenuRes *res, HeapID heap) {
  const AppTaskMenuItem items[2] = {{labels[0], LABEL_COLOUR, 0}, {labels[1], LABEL_COLOUR, 0}};
  AppTaskMenuSetup setup{};
  setup.heap = heap;
  setup.count = 2;
  setup.items = items;
  setup.anchor = 1;
  setup.x = 32, setup.y = 12, setup.width = 8, setup.height = 3;
  return AppTaskMenu_CreateFastFlash(&setup, res);
}

// Gives -1 while the menu runs, 0 for the first label and 1 for the second; no menu at all also
// counts as 1.
s32 FieldMsg_UpdateYesNo(AppTaskMenu **menu) {
  if (!*menu) return 1;
  AppTaskMenu_Update(*menu);
  if (!AppTaskMenu_IsFlashFinished(*menu)) return -1;
  const s32 answer = AppTaskMenu_GetCursorPos(*menu) == 0 ? 0 : 1;
  AppTaskMenu_Free(*menu);
  *menu = nullptr;
  return answer;
}

} // namespace QZ_NS
