// What the field events that keep their own message window share: message
// files that may be missing, a print stream the keys move on, and a yes/no
// task menu.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct KeyCursor;
struct PrintStream;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCBExMgr;

// A message file the archive lacks gives none, and its texts read empty.
QJL_MsgData *FieldMsg_LoadMessages(ARCID arc, u32 file, HeapID heap);
void FieldMsg_LoadText(QJL_MsgData *messages, u32 id, QJL_StrBuf *text);

// One step of a running stream: held A/B or a touch hurries it, the first
// press on a waiting stream moves it on (playing `keySound` unless 0).
// FALSE once the stream has ended and been deleted.
BOOL FieldMsg_StepStream(PrintStream **stream, BOOL *keyed, u16 keySound);
// The stream's frame: two passes of the tasks, the key cursor and a step,
// the second only while the first goes on. FALSE once it has ended.
BOOL FieldMsg_RunStream(QJL_TCBExMgr *tasks, KeyCursor *cursor, BmpWin *window, PrintStream **stream, BOOL *keyed,
                        u16 keySound);

// The yes/no labels (entries 8 and 9 of message file 168 of archive 2).
void FieldMsg_LoadYesNoLabels(QJL_StrBuf *labels[2], u32 length, HeapID heap);
void FieldMsg_FreeYesNoLabels(QJL_StrBuf *labels[2]);
// A fast-flash yes/no menu at the report's place (anchor 1, x 32, y 12,
// 8 by 3).
AppTaskMenu *FieldMsg_OpenYesNo(QJL_StrBuf *const labels[2], AppTaskMenuRes *res, HeapID heap);
// -1 until the choice has flashed; then the menu is freed and the answer
// is 0 for yes, 1 for no (also with no menu).
s32 FieldMsg_UpdateYesNo(AppTaskMenu **menu);

} // namespace QZ_NS
