// The online friend roster: friends' records and counters, the date of
// the last meeting, deletion, packing and the merge of a duplicate.
#include "e/friend_roster.h"

#include <cstring>

#include "base/machine_mem.h"
#include "rtc/rtc.h"
#include "xnc/xnc_offline.h"

#include "e/qjx_rtc.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Works on a resident copy of the online friend roster, which is loaded from the save block and
// written back by two separate calls, so changes reach the save block just when it is stored. Each
// slot spans two parallel arrays, the game's own record and the network library's friend data, and
// the latter decides whether the slot is in use. Moving or deleting a friend must therefore treat
// both arrays alike. Counters stop at a common maximum, and adding to them through the slot
// functions also sets the date of the last meeting.
enum : u32 { BLOCK_ROSTER = 25, GENDER_NONE = 2, YEAR_BASE = 2000 };
enum : u16 { NAME_END = 0xFFFF };

BOOL IsSlot(s32 slot) { return slot >= 0 && slot < (s32)ROSTER_SLOTS; }

// A slot past the roster is reported and reaches nothing.
BOOL Checked(s32 slot) {
  if (IsSlot(slot)) return TRUE;
  QJX_AssertFail();
  return FALSE;
}

void Empty(RosterFriend *f) {
  std::memset(f, 0, sizeof *f);
  f->groupName[0] = f->rosterName[0] = NAME_END;
  f->gender = GENDER_NONE;
}

// The sum arrives as u32 and is limited before it is narrowed, so a full counter stays at the
// maximum instead of wrapping to a small number.
u16 Capped(u32 sum) { return (u16)(sum > ROSTER_COUNTER_MAX ? ROSTER_COUNTER_MAX : sum); }

void CopyName(u16 *dest, const String *name) {
  CopyStringToU16Array(name, dest, ROSTER_NAME_UNITS);
  dest[ROSTER_NAME_UNITS - 1] = NAME_END;
}

// The game index is not checked and must be 0 to 2. Even an amount of 0 updates the date.
void AddMinigame(FriendRoster *r, s32 slot, u32 game, u32 amount) {
  if (!IsSlot(slot)) return;
  r->friends[slot].minigames[game] = Capped(r->friends[slot].minigames[game] + amount);
  sub_0202C4B0(r, slot);
}
} // namespace

QZ_MACHBSS static FriendRoster sResidentRoster;

u32 sub_0202C034(void) { return sizeof(FriendRoster); }

void sub_0202C03C(void *block) {
  FriendRoster *r = static_cast<FriendRoster *>(block);
  std::memset(r, 0, sizeof *r);
  for (RosterFriend &f : r->friends) Empty(&f);
  XNC_CreateUserData(r->userData);
  // Cleared after the creation, so that the new user data does not start out flagged as changed.
  XNC_ClearDirtyFlag(r->userData);
  // Without this the resident copy would go on showing the roster from before.
  std::memcpy(&sResidentRoster, r, sizeof sResidentRoster);
}

// The save argument is not used: all callers share the one resident roster.
FriendRoster *sub_0202C6F4(SaveData *) { return &sResidentRoster; }
void sub_0202C6FC(SaveData *save) { std::memcpy(&sResidentRoster, SaveArray_Get(save, BLOCK_ROSTER), sizeof sResidentRoster); }
void sub_0202C714(SaveData *save) { std::memcpy(SaveArray_Get(save, BLOCK_ROSTER), &sResidentRoster, sizeof sResidentRoster); }

void *sub_0202C08C(FriendRoster *r) { return r->userData; }
u8 *sub_0202C23C(FriendRoster *r, s32 slot) { return Checked(slot) ? r->friendData[slot] : nullptr; }
RosterFriend *sub_0202C298(FriendRoster *r, s32 slot) { return Checked(slot) ? &r->friends[slot] : nullptr; }
u16 *sub_0202C254(FriendRoster *r, s32 slot) { return Checked(slot) ? r->friends[slot].rosterName : nullptr; }
void sub_0202C2B4(FriendRoster *r, s32 slot, const String *name) {
  if (Checked(slot)) CopyName(r->friends[slot].groupName, name);
}
void sub_0202C270(FriendRoster *r, s32 slot, const String *name) {
  if (Checked(slot)) CopyName(r->friends[slot].rosterName, name);
}

u32 sub_0202C090(FriendRoster *r, s32 slot, u32 attribute) {
  if (!Checked(slot)) return 0;
  const RosterFriend &f = r->friends[slot];
  switch (attribute) {
    case 0: return f.trainerId;
    case 1: return f.won;
    case 2: return f.lost;
    case 3: return f.trades;
    case 4: return f.year;
    case 5: return f.month;
    case 6: return f.day;
    case 7: return f.trainerClass;
    case 8: return f.gender;
    case 9: return f.records;
    case 10:
    case 11:
    // Attributes 10 to 12 map to minigame counters 0 to 2.
    case 12: return f.minigames[attribute - 10];
    default: return 0;
  }
}

void sub_0202C190(FriendRoster *r, s32 slot, u32 attribute, u32 value) {
  if (!Checked(slot)) return;
  RosterFriend &f = r->friends[slot];
  switch (attribute) {
    case 0: f.trainerId = value; break;
    case 4: f.year = (u16)value; break;
    case 5: f.month = (u8)value; break;
    case 6: f.day = (u8)value; break;
    case 7: f.trainerClass = (u8)value; break;
    case 8: f.gender = (u8)value; break;
    case 1:
    case 2:
    case 3:
    // The counters cannot be set outright; wins, losses and trades are added through sub_0202C4F0,
    // which keeps them within the maximum.
    case 9: QJX_AssertFail(); break;
    default: break;
  }
}

BOOL sub_0202C2DC(FriendRoster *r, s32 slot) { return Checked(slot) && XNC_IsValidFriendData(r->friendData[slot]); }

u32 sub_0202C2F8(FriendRoster *r) {
  u32 n = 0;
  for (s32 s = 0; s < (s32)ROSTER_SLOTS; s++) n += sub_0202C2DC(r, s) ? 1 : 0;
  return n;
}

// Gives one past the last used slot, not the number of friends: with slots 0 and 4 in use it
// returns 5, where sub_0202C2F8 returns 2.
u32 sub_0202C318(FriendRoster *r) {
  for (s32 s = ROSTER_SLOTS - 1; s >= 0; s--)
    if (sub_0202C2DC(r, s)) return (u32)s + 1;
  return 0;
}

void sub_0202C4B0(FriendRoster *r, s32 slot) {
  if (!IsSlot(slot)) return;
  RTC_Date today;
  QJX_RTC_CopyDate(&today);
  // The clock counts years from 2000, so 24 is stored as 2024.
  r->friends[slot].year = (u16)(YEAR_BASE + today.year);
  r->friends[slot].month = (u8)today.month;
  r->friends[slot].day = (u8)today.day;
}

void sub_0202C4F0(FriendRoster *r, s32 slot, u32 won, u32 lost, u32 trades) {
  if (!IsSlot(slot)) return;
  RosterFriend &f = r->friends[slot];
  f.won = Capped(f.won + won);
  f.lost = Capped(f.lost + lost);
  f.trades = Capped(f.trades + trades);
  sub_0202C4B0(r, slot);
}

void sub_0202C554(FriendRoster *r, s32 slot, u32 amount) { AddMinigame(r, slot, 0, amount); }
void sub_0202C584(FriendRoster *r, s32 slot, u32 amount) { AddMinigame(r, slot, 1, amount); }
void sub_0202C5B4(FriendRoster *r, s32 slot, u32 amount) { AddMinigame(r, slot, 2, amount); }

// Later friends each move down by one, so slot numbers above the deleted one are out of date
// afterwards. The loop stops one short because it reads slot s + 1.
void sub_0202C338(FriendRoster *r, s32 slot) {
  if (!IsSlot(slot)) return;
  for (s32 s = slot; s < (s32)ROSTER_SLOTS - 1; s++) {
    r->friends[s] = r->friends[s + 1];
    std::memcpy(r->friendData[s], r->friendData[s + 1], ROSTER_FRIEND_DATA_SIZE);
  }
  Empty(&r->friends[ROSTER_SLOTS - 1]);
  std::memset(r->friendData[ROSTER_SLOTS - 1], 0, ROSTER_FRIEND_DATA_SIZE);
}

// The two slots must differ: with the same slot twice, the final clearing would erase the friend.
void sub_0202C3E8(FriendRoster *r, s32 to, s32 from) {
  if (!IsSlot(to) || !IsSlot(from)) return;
  r->friends[to] = r->friends[from];
  std::memcpy(r->friendData[to], r->friendData[from], ROSTER_FRIEND_DATA_SIZE);
  Empty(&r->friends[from]);
  std::memset(r->friendData[from], 0, ROSTER_FRIEND_DATA_SIZE);
}

void sub_0202C46C(FriendRoster *r) {
  s32 free = -1;
  for (s32 i = 0; i < (s32)ROSTER_SLOTS; i++) {
    if (!sub_0202C2DC(r, i)) {
      if (free < 0) free = i;
    } else if (free >= 0) {
      sub_0202C3E8(r, free, i);
      free = -1;
      // Starts over from slot 0 after each move. With friends in 1 and 2, the first pass moves 1
      // to 0 and the second moves 2 to 1, so their order is kept. It ends when no friend lies
      // behind a free slot.
      i = -1;
    }
  }
}

// Adds the counters of from to into, which takes over the group name but keeps its own roster
// name, trainer id and date. The slots must differ, or the merged record would be emptied at the
// end.
void sub_0202C5E4(FriendRoster *r, s32 from, s32 into) {
  if (!IsSlot(from) || !IsSlot(into)) return;
  RosterFriend &a = r->friends[from], &b = r->friends[into];
  b.won = Capped(b.won + a.won);
  b.lost = Capped(b.lost + a.lost);
  b.trades = Capped(b.trades + a.trades);
  b.records = Capped(b.records + a.records);
  for (u32 g = 0; g < 3; g++) b.minigames[g] = Capped(b.minigames[g] + a.minigames[g]);
  std::memcpy(b.groupName, a.groupName, sizeof b.groupName);
  Empty(&a);
}

} // namespace QZ_NS
