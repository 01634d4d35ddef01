// The bug-catching contest's record, reachable from the field system while
// a contest runs, and the operations the field's commands ask of it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MessageFormat;
struct MsgData;
struct Party;
struct SaveData;
struct Vren;

enum : u32 { BUG_CONTEST_MINUTES = 20, BUG_CONTEST_SLOTS = 10, BUG_CONTESTANTS = 6, BUG_CONTEST_BALLS = 20 };
// The flag byte: a creature caught, the national index at the start, and
// the player's placing in bits 2-3 after judging (3: not placed).
enum : u8 { BUG_CONTEST_CAUGHT = 1 << 0, BUG_CONTEST_NATIONAL = 1 << 1, BUG_CONTEST_PLACING_SHIFT = 2 };

struct BugContestant {
  u8 id;
  u16 score;
  u8 record[8];
};
static_assert(sizeof(BugContestant) == 12);

struct BugContest {
  u32 heapId;
  SaveData *save;
  Party *partyBackup;
  Party *party;
  Vren *caught;
  u8 leadSlot, partyCount, day, flags;
  u16 sportBalls, prize;
  u32 elapsedMinutes;
  u8 encounters[BUG_CONTEST_SLOTS][8];
  BugContestant contestants[BUG_CONTESTANTS];
  u8 ranking[BUG_CONTESTANTS];
};

BugContest *BugContest_New(FieldSystem *fs, s32 dayOfWeek);
void BugContest_Delete(BugContest *contest);
void BugContest_Judge(BugContest *contest);
void BugContest_BufferContestWinnerNames(BugContest *contest, MsgData *bank, MessageFormat *format, u8 place);
BOOL BugContest_BufferCaughtVrenNick(BugContest *contest, MessageFormat *format, u8 slot);
BOOL BugContest_ContestantIsRegistered(BugContest *contest, s32 id);

} // namespace QZ_NS
