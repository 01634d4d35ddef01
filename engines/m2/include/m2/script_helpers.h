// Small helpers scripts, events and applications share: the name entry
// parameter's result, the move reminder's list, the pass power unlock test,
// and the grove rival's and the town gimmick's script commands.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_StrBuf;
struct PartyVsk;
struct PassPowerData;
struct GameSystem;
struct GameEvent;
struct Field;
struct SaveControlIntr;

// The name entry's parameter (96 bytes on the caller's heap).
struct NameEntryParam {
  u32 mode;
  u16 number;
  u16 formAndGender;
  PartyVsk *creature;
  void *defaultText;
  void *extraData;
  u32 extraValue;
  u32 maxLength;
  QJL_StrBuf *name;
  void *gameInfo;
  u32 flags;
  s32 cancelled;
  SaveControlIntr *saveIntr;  // the new game's first save, resumed and paused around the entry
  void *unused;
  const u16 *hubName;  // the communication hub's name record
  u32 chosenPreset;    // written: 1 greeting, 2 thanks, 3 hub name
};
static_assert(sizeof(NameEntryParam) <= 96, "the name entry parameter");

void NameEntryParam_Free(NameEntryParam *param);
void NameEntryParam_GetName(NameEntryParam *param, QJL_StrBuf *out);
s32 NameEntryParam_IsCanceled(NameEntryParam *param);
s32 NameEntryParam_CompareName(NameEntryParam *param, QJL_StrBuf *string);

// The move tutor's data (cleared). `moves` is the caller's: the tutor reads
// at most `movesLength` entries of it, up to the end mark 0xFFFF.
struct MoveReminderProcessData {
  PartyVsk *creature;
  void *playerInfo;
  void *summaryArg;
  GameSystem *gameSystem;
  u16 *moves;
  u16 movesLength;
  u16 cursorRow;
  u16 scroll;
  u8 msgSet;
  u8 cancelled;
  u8 slot;
};
// The remembered moves' list holds 26 entries (the learnset's length).
enum : u32 { MOVE_REMINDER_PARAM_SIZE = 56, MOVE_REMINDER_LIST_LENGTH = 26 };
static_assert(sizeof(MoveReminderProcessData) <= MOVE_REMINDER_PARAM_SIZE, "the move tutor data");
MoveReminderProcessData *MoveReminderProcessData_Create(HeapID heap);
void MoveReminderProcessData_Free(MoveReminderProcessData *data);

enum : u32 { PASS_POWER_AVAILABLE = 0, PASS_POWER_CLOSE = 1, PASS_POWER_UNAVAILABLE = 2, PASS_POWER_TABLE_ROWS = 64 };
u32 CheckPassPowerUnlocked(const PassPowerData *table, u32 index, const u8 *levels, u16 specialFlags);
u32 GetUnlockedPassPowerCount(const PassPowerData *table, const u8 *levels, u16 specialFlags);

void StezhoGimmick_SetVisible(void *gimmickState);
void GimmickStezho_PlayModel(Field *field);
GameEvent *GimmickStezho_CreateWaitEvent(GameSystem *system);

} // namespace QZ_NS
