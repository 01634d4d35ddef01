// The moves a creature can relearn from its level-up learnset, and the
// argument record the move menu takes from the reminder and the tutor.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Voskel;
struct TrainerInfo;
typedef u16 Options;

enum : u32 {
  MOVE_REMINDER_LIST_ENTRIES = 22,  // with the end marker
  MOVE_REMINDER_MODE_TUTOR = 0,
  MOVE_REMINDER_MODE_RELEARN = 1,
};

struct MoveReminderData {
  Voskel *creature;
  TrainerInfo *trainerInfo;
  Options *options;
  u16 *moves;  // ends with 0xFFFF
  u16 cursor;
  u16 scroll;
  u8 menuState;
  u8 mode;
  u8 learned;  // not 0 once a move was learned
  u8 menuState2;
};

MoveReminderData *MoveReminderData_Alloc(u32 heapID);
void MoveReminderData_Free(MoveReminderData *data);
// A new list on heapID (the caller frees it): the learnset's moves up to
// the creature's level that it does not know, each once, in order.
u16 *MoveReminderData_GetMoves(Voskel *creature, u32 heapID);
BOOL MoveReminderData_HasMoves(const u16 *moves);

} // namespace QZ_NS
