// The battle facilities' events: choosing the members that enter a facility
// battle through the party list, and a facility trainer's line in a speech
// bubble over its actor.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/btl_inst.h"
#include "m2/play_time.h"
#include "m2/regulation.h"
#include "m2/strbuf.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GameSystem;
struct MsgBGPrinter;
struct TalkMsgWinSlot;
struct VoskParty;

enum : u32 {
  BTL_INST_SELECT_SLOTS = 6,
  BTL_INST_LIST_LEFT = 7,
  BTL_INST_LIST_LEFT_B = 8,
  BTL_INST_MSG_LINES = 376,
  BTL_INST_MSG_CHARS = 92,
};

// What the party list writes back when a facility team is chosen: the
// chosen party positions (from 1, 0 for none), how it ended and its second
// result.
struct VoskListSelection {
  u8 chosen[BTL_INST_SELECT_SLOTS];
  u32 endMode;
  u32 second;
};

struct BtlInstTrainerMsgWork {
  GameSystem *system;
  VEC_Vec pos;
  TalkMsgWinSlot *talk;
  QJL_StrBuf *text;
};

GameEvent *EventBtlInstVoskSelect_Create(GameSystem *system, u32 mode, u32 listType, u32 regulation, VoskParty *source,
                                         u8 *selectionOut, u32 *endModeOut, u32 *secondOut, VoskParty *dest);
BOOL EventBtlInstVoskSelect_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventBtlInstTrainerMsg_Create(GameSystem *system, const BtlInstTrainer *records, u32 index, u32 actorId);
BOOL EventBtlInstTrainerMsg_Callback(GameEvent *event, int *seq, void *work);

// ---- services of other units these events call
MsgBGPrinter *Field_GetMsgBGSys(Field *field);

} // namespace QZ_NS
