// The online friend roster (block 25): the own online user data, 32 slots
// of friend data and friend records. The game works on one resident copy,
// taken at a load and given back before a write.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Lays the roster out as one flat image of its save block and declares the calls that work on it.
// A slot number indexes two parallel arrays, the raw friend data and the readable friend record,
// so the two entries at one index belong together. Callers get the roster from sub_0202C6F4 and
// hand it to the other calls, most of which also take a slot.
struct SaveData;
struct String;

enum : u32 {
  ROSTER_SIZE = 2240,
  ROSTER_SLOTS = 32,
  ROSTER_USER_DATA_SIZE = 64,
  ROSTER_FRIEND_DATA_SIZE = 12,
  ROSTER_NAME_UNITS = 8,
  ROSTER_COUNTER_MAX = 9999,
};

struct RosterFriend {
  u16 groupName[ROSTER_NAME_UNITS];
  u16 rosterName[ROSTER_NAME_UNITS];
  u32 trainerId;
  u16 won;
  u16 lost;
  u16 trades;
  u16 year;
  u8 month;
  u8 day;
  u8 gender;
  u8 trainerClass;
  u16 records;
  u16 minigames[3];
};
static_assert(sizeof(RosterFriend) == 56);

struct FriendRoster {
  u8 userData[ROSTER_USER_DATA_SIZE];
  u8 friendData[ROSTER_SLOTS][ROSTER_FRIEND_DATA_SIZE];
  RosterFriend friends[ROSTER_SLOTS];
};
// 64 + 32 * 12 + 32 * 56 = 2240. Slot 3, for example, has its friend data at 64 + 36 = 100 and its
// record at 448 + 168 = 616.
static_assert(sizeof(FriendRoster) == ROSTER_SIZE);

FriendRoster *sub_0202C6F4(SaveData *save);
void *sub_0202C08C(FriendRoster *roster);
u8 *sub_0202C23C(FriendRoster *roster, s32 slot);
RosterFriend *sub_0202C298(FriendRoster *roster, s32 slot);
u16 *sub_0202C254(FriendRoster *roster, s32 slot);
void sub_0202C2B4(FriendRoster *roster, s32 slot, const String *name);
void sub_0202C270(FriendRoster *roster, s32 slot, const String *name);
u32 sub_0202C090(FriendRoster *roster, s32 slot, u32 attribute);
void sub_0202C190(FriendRoster *roster, s32 slot, u32 attribute, u32 value);
BOOL sub_0202C2DC(FriendRoster *roster, s32 slot);
u32 sub_0202C2F8(FriendRoster *roster);
u32 sub_0202C318(FriendRoster *roster);
void sub_0202C4B0(FriendRoster *roster, s32 slot);
void sub_0202C4F0(FriendRoster *roster, s32 slot, u32 won, u32 lost, u32 trades);
void sub_0202C554(FriendRoster *roster, s32 slot, u32 amount);
void sub_0202C584(FriendRoster *roster, s32 slot, u32 amount);
void sub_0202C5B4(FriendRoster *roster, s32 slot, u32 amount);
void sub_0202C338(FriendRoster *roster, s32 slot);
// The destination comes first here, while sub_0202C5E4 takes the source first. Both are s32, so
// swapped slots compile.
void sub_0202C3E8(FriendRoster *roster, s32 to, s32 from);
void sub_0202C46C(FriendRoster *roster);
void sub_0202C5E4(FriendRoster *roster, s32 from, s32 into);

} // namespace QZ_NS
