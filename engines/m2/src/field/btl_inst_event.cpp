// The battle facilities' member selection and trainer line events.
#include "m2/btl_inst_event.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/actor_event.h"
#include "m2/field_events.h"
#include "m2/field_move.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/qms_data.h"
#include "m2/save_control.h"
#include "m2/script_msg.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

// Two events for the battle facilities, each driven by its step counter. The selection event
// closes the field, runs the member list, reopens the field, then copies the choice to the
// caller's pointers and fills the destination party. The trainer event opens a talk window over an
// actor and lives until the window has closed. Each creator clears and fills the event's work, and
// the callback then reads everything from there, so pointers given to the selection creator must
// stay valid until its last step.
enum : BOOL { WAIT = 0, END = 1 };
enum : u32 { MSG_ARCHIVE_TEXT = 2, BUBBLE_SLOT = 1 };

namespace {

// The list event is handed the addresses of list and status, and list.regulation points at
// regulation in this same struct, so the work must stay in place while the event runs. The out
// pointers and both parties belong to the caller.
struct SelectWork {
  GameSystem *system;
  Field *field;
  VoskListParam list;
  Regulation regulation;
  VoskListSelection results;
  VStatusParam status;
  u8 *selectionOut;
  u32 *endModeOut;
  u32 *secondOut;
  VoskParty *source;
  VoskParty *dest;
};

// A null sub-event chains nothing; the caller's step still advances, so that stage is simply
// passed over.
void Call(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

// The list's results go to the caller; unless the list was left, the chosen
// members join the destination party in their order.
void TakeSelection(SelectWork *w) {
  // The whole order is kept in results, but only BTL_INST_SELECT_SLOTS bytes go to the caller,
  // whose buffer must hold that many.
  std::memcpy(w->results.chosen, w->list.entryOrder, sizeof w->results.chosen);
  w->results.endMode = w->list.position;
  w->results.second = w->list.result;
  std::memcpy(w->selectionOut, w->results.chosen, BTL_INST_SELECT_SLOTS);
  *w->endModeOut = w->results.endMode;
  *w->secondOut = w->results.second;
  // The three outputs are already written here, so a caller without a destination party still
  // learns the choice and how the list ended.
  if (w->results.endMode == BTL_INST_LIST_LEFT || w->results.endMode == BTL_INST_LIST_LEFT_B || !w->dest) return;
  const s32 capacity = VoskParty_GetCapacity(w->dest);
  const u32 count = VoskParty_GetVskCount(w->source);
  // Entries count members from 1, and 0 means none. With room for three and the entries 3, 1, 0
  // from a party of three, the members at indexes 2 and 0 join in that order and the third slot
  // adds nothing.
  for (s32 i = 0; i < capacity && i < (s32)BTL_INST_SELECT_SLOTS; i++) {
    u32 p = w->selectionOut[i];
    // An entry above the slot count becomes 1, and the caller's buffer is changed with it, so the
    // buffer and the party agree.
    if (p > BTL_INST_SELECT_SLOTS) w->selectionOut[i] = (u8)(p = 1);
    // No member chosen for this slot, or a position the party lacks: nothing joins.
    if (p == 0 || p > count) continue;
    VoskParty_AddVsk(w->dest, VoskParty_GetVsk(w->source, p - 1));
  }
}

} // namespace

// Each call performs one step and chains at most one sub-event. The order matters: the field is
// closed before the list opens and open again before the entrance transition is made.
BOOL EventBtlInstVoskSelect_Callback(GameEvent *event, int *seq, void *work) {
  SelectWork *w = (SelectWork *)work;
  switch (*seq) {
  case 0:
    Call(event, CallFieldMapEntranceOutTransitionDefault(w->system, w->field, 0, 0));
    break;
  case 1:
    Call(event, CreateFieldCloseEvent(w->system, w->field));
    break;
  case 2:
    Call(event, EventVoskList_Create(w->system, w->field, &w->list, &w->status));
    break;
  case 3:
    Call(event, EventFieldOpen_Create(w->system));
    break;
  case 4:
    // The field is fetched anew, because the pointer taken at creation dates from before step 1
    // closed the field.
    w->field = GSYS_GetField(w->system);
    Call(event, CallFieldMapEntranceInTransition(w->system, w->field, 0, 0, 1, 0, 0));
    TakeSelection(w);
    break;
  default:
    return END;
  }
  // Even the last step returns WAIT, so the event ends one call later, through the default case.
  ++*seq;
  return WAIT;
}

// Nothing is shown yet; only the work is prepared. The selection outputs are written without a
// null test in step 4, while dest may be null.
GameEvent *EventBtlInstVoskSelect_Create(GameSystem *system, u32 mode, u32 listType, u32 regulation, VoskParty *source,
                                         u8 *selectionOut, u32 *endModeOut, u32 *secondOut, VoskParty *dest) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventBtlInstVoskSelect_Callback, sizeof(SelectWork));
  SelectWork *w = (SelectWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->field = GSYS_GetField(system);
  VoskListParam_Setup(&w->list, gd, listType, source);
  // The regulation is loaded into the event's work and not into a local, since the list first
  // opens in step 2, long after this function has returned.
  VoskRegulation_Load(regulation, &w->regulation);
  w->list.regulation = &w->regulation;
  w->list.battleKind = mode;
  w->status.source = source;
  w->status.sourceKind = VSTATUS_SOURCE_PARTY;
  w->status.count = (u8)VoskParty_GetVskCount(source);
  w->status.gameData = gd;
  w->status.nationalDud = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd)) ? 1 : 0;
  w->selectionOut = selectionOut;
  w->endModeOut = endModeOut;
  w->secondOut = secondOut;
  w->source = source;
  w->dest = dest;
  return event;
}

// Step 0 runs the window until it reports 1, step 1 waits for A or B, and the last step polls
// until the window has closed.
BOOL EventBtlInstTrainerMsg_Callback(GameEvent *, int *seq, void *work) {
  BtlInstTrainerMsgWork *w = (BtlInstTrainerMsgWork *)work;
  switch (*seq) {
  case 0:
    if (MsgBGPrinter_TalkWinMain(w->talk) == 1) *seq = 1;
    return WAIT;
  case 1:
    if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
      MsgBGPrinter_DeleteTalkWin(w->talk);
      *seq = 2;
    }
    return WAIT;
  default:
    if (!MsgBGPrinter_WaitTalkWinClose(w->talk)) return WAIT;
    // The window was created with this string, so it is freed only after the close has finished.
    QJL_StrBufFree(w->text);
    return END;
  }
}

GameEvent *EventBtlInstTrainerMsg_Create(GameSystem *system, const BtlInstTrainer *records, u32 index, u32 actorId) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventBtlInstTrainerMsg_Callback, sizeof(BtlInstTrainerMsgWork));
  BtlInstTrainerMsgWork *w = (BtlInstTrainerMsgWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->system = system;
  Field *field = GSYS_GetField(system);
  const HeapID heap = GAMESYS_EVENT_HEAP;
  const BtlInstTrainer *record = &records[index];
  // The marker in the first word means the text is in the message archive, with the second word as
  // its line number. Otherwise the record holds a composed sentence, which is turned into a
  // string. Either way the event owns the text.
  if (record->sentences[0][0] == BTL_INST_ROM_MARKER) {
    w->text = QJL_StrBufCreate(BTL_INST_MSG_CHARS, heap);
    QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE_TEXT, BTL_INST_MSG_LINES, heap);
    // If the message file can't be loaded, text remains the buffer just created, so the window and
    // the later free still have a string.
    if (msg) {
      QJL_MsgDataLoadStrbuf(msg, record->sentences[0][1], w->text);
      QJL_MsgDataFree(msg);
    }
  } else {
    QMSData sentence;
    std::memcpy(&sentence, record->sentences[0], sizeof sentence);
    w->text = QMSData_ToString(&sentence, heap);
  }
  // When the actor isn't found, pos keeps the zeros from the memset and the window is placed from
  // those.
  if (FieldActor *actor = FindFieldActor(Field_GetActorSystem(field), actorId)) CopyActorWPos(actor, &w->pos);
  w->talk = ActorMsgWin_CheckAndCreate(Field_GetMsgBGSys(field), BUBBLE_SLOT, &w->pos, w->text, 0, 0);
  return event;
}

} // namespace QZ_NS
