// The field task that adds the players of a local link to the save's
// friend roster: known players quietly, new ones quietly or, with the
// roster item in the bag, after a question, trading a listed friend for
// the newcomer when the roster is full.
#pragma once
#include "base/qz_types.h"

#include "f/window.h"

namespace QZ_NS {

struct FieldSystem;
struct ListMenu;
struct Menu;
struct MessageLoader;
struct SaveData;
struct String;
struct StringList;
struct StringTemplate;

enum : u32 {
  FRIEND_ROSTER_PLAYERS = 16,
  FRIEND_ROSTER_SLOTS = 32,
  FRIEND_ROSTER_ITEM = 437,
  FRIEND_ROSTER_BANK = 675,
  FRIEND_ROSTER_KNOWN = 0,
  FRIEND_ROSTER_KNOWN_BY_PROFILE = 1,
  FRIEND_ROSTER_NEW = 2,
};

struct FriendRosterTask {
  StringList *names;
  ListMenu *listMenu;
  String *scratch;
  String *message;
  Window messageWindow;
  Window listWindow;
  FieldSystem *fieldSystem;
  SaveData *saveData;
  StringTemplate *strTemplate;
  MessageLoader *loader;
  u8 printerId;
  u8 messageWindowUp;
  Menu *yesNo;
  u32 state;
  s32 statuses[FRIEND_ROSTER_PLAYERS];
  s32 current;
  s32 chosenSlot;
};

void ov5_021EAF50(FieldSystem *fieldSystem);

// The communication layer's roster services.
BOOL sub_020391DC(SaveData *saveData, s32 *statuses, u32 heapId);
void sub_02039298(SaveData *saveData, s32 netId, s32 slot, u32 heapId, u32 mode);

} // namespace QZ_NS
