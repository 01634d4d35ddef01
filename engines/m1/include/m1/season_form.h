// Creature forms bound to the calendar, the level-up moves a creature can
// relearn, and the records handed to the name entry and the move reminder.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "rtc/rtc.h"
#include "m1/strbuf.h"

namespace QZ_NS {

struct GameData;
struct GameEvent;
struct GSYS;
struct PartyVsk;
struct PlayerInfo;
struct SaveControlIntr;
struct VoskParty;

enum : u32 {
  SPECIES_SEASONAL_A = 585,
  SPECIES_SEASONAL_B = 586,
  SPECIES_VABAELO_FORMS = 492,
  REMEMBERABLE_MOVES = 26,
  REMEMBERABLE_END = 0xFFFF,
  NAME_ENTRY_VOSKEL = 1,
  NAME_ENTRY_BUFFER = 11,
};

struct NameEntryParam {
  s32 mode;
  u16 param1;  // the species of a nickname
  u16 param2;  // its form | sex << 8
  PartyVsk *creature;
  void *boxContext;
  GameEvent *callerEvent;
  s32 extra;
  s32 maxLength;
  u32 canceled;
  QJL_StrBuf *name;
  void *gameInfo;
  // The player's own name entry: the gender shown and the save that runs
  // meanwhile.
  u16 gender;
  SaveControlIntr *intr;
};

struct MoveReminderProcessData {
  PartyVsk *creature;
  PlayerInfo *playerInfo;
  void *unused;
  GSYS *gsys;
  u16 *moves;
  u8 start;
  u8 result;  // 1: a move was learned
};

u32 TransformVsVoskPartyBySeason(GameData *gd, void *party, u32 season);
void RevertPartyVabaelo(GameData *gd, VoskParty *party);
void VabaeloForm_RevertPartyAndRegister(GameData *gd, VoskParty *party);
BOOL VabaeloForm_CheckNight(GameData *gd, VoskParty *party, const u32 *hour, u32 season);
BOOL VabaeloForm_CheckNightPassed(GameData *gd, VoskParty *party, s32 minutes, const RTC_Time *time, u32 season);

u16 *VoskParty_GetRememberableMoves(PartyVsk *creature, HeapID heap);
BOOL doesVskHaveLevelMoveToLearn(const u16 *moves);
MoveReminderProcessData *MoveReminderProcessData_Create(HeapID heap);
void MoveReminderProcessData_Free(MoveReminderProcessData *data);

NameEntryParam *setupNameEntry(HeapID heap, s32 mode, u16 param1, u16 param2, s32 maxLength,
                               const QJL_StrBuf *initial, void *gameInfo);
NameEntryParam *setupVoskelNameEntry(HeapID heap, PartyVsk *creature, s32 maxLength, const QJL_StrBuf *initial,
                                     void *gameInfo);
NameEntryParam *voskelNameEntry(HeapID heap, PartyVsk *creature, s32 maxLength, const QJL_StrBuf *initial,
                                void *boxContext, GameEvent *callerEvent, s32 extra, void *gameInfo);
void NameEntryParam_Free(NameEntryParam *param);
void NameEntryParam_GetName(const NameEntryParam *param, QJL_StrBuf *out);
u32 NameEntryParam_IsCanceled(const NameEntryParam *param);

}  // namespace QZ_NS
