// The running bug-catching contest's record, held in the field system's
// contest slot.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Party;
struct SaveData;
struct Vren;

enum : u32 { BUG_CONTEST_ENCOUNTER_SLOTS = 10, BUG_CONTESTANTS = 6 };
// Flag bit 0: the player has caught a creature.
enum : u8 { BUG_CONTEST_CAUGHT = 1 << 0, BUG_CONTEST_NATIONAL_INDEX = 1 << 1 };

struct BugContestant {
  u8 id;
  u16 score;
  u8 record[8];
};
static_assert(sizeof(BugContestant) == 12);

struct BugContest {
  u32 heapId;
  SaveData *saveData;
  Party *partyBackup;
  Party *party;
  Vren *caught;
  u8 leadSlot;
  u8 partyCount;
  u8 dayOfWeek;
  u8 flags;
  u16 sportBalls;
  u16 prize;
  u32 elapsedMinutes;
  u8 encounters[BUG_CONTEST_ENCOUNTER_SLOTS][8];
  BugContestant contestants[BUG_CONTESTANTS];
  u8 ranking[BUG_CONTESTANTS];
};

} // namespace QZ_NS
