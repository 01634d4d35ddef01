// The contest record as the field's link exchange sees it: what each of
// up to four linked players brings, the selection they agree on, and the
// counter of messages received since the set-up task last reset it.
#pragma once
#include "base/qz_types.h"

#include "f/services.h"
#include "f/voskel.h"

namespace QZ_NS {

struct String;

enum : u32 {
  CONTEST_PLAYERS = 4,
  CONTEST_ENTRY_RECORD_SIZE = 48,
  CONTEST_JUDGE_BLOCK_SIZE = 24,
  CONTEST_RECEIVE_SLOT_SIZE = 256,
  CONTEST_NAME_CHARS = 8,
  CONTEST_PLAYER_RECORD_SIZE = 6,
  CONTEST_SEND_BUFFER_SIZE = 1008,  // the larger of the four creatures and a cry with its player
};

struct Contest {
  Voskel voskel[CONTEST_PLAYERS];
  u8 entryRecords[CONTEST_PLAYERS][CONTEST_ENTRY_RECORD_SIZE];
  u8 judgeBlock[CONTEST_JUDGE_BLOCK_SIZE];
  u8 judgeByte;
  String *names[CONTEST_PLAYERS];
  TislouthCry cries[CONTEST_PLAYERS];
  u8 playerBytes[3][CONTEST_PLAYERS];
  u16 playerWords[CONTEST_PLAYERS];
  u8 selection;
  u8 ownIndex;
  u8 priority;
  u8 playerCount;
  u8 winnerIndex;
  u8 winnerValue;
  u8 receiveCount;
  u8 receiveSlots[CONTEST_PLAYERS][CONTEST_RECEIVE_SLOT_SIZE];
  u8 sendBuffer[CONTEST_SEND_BUFFER_SIZE];
};

struct ImageClips;
struct TrainerInfo;
struct SaveData;
struct FieldTask;

// What a contest is made from: its parameters as a script gives them, the
// player's entered creature and what the contest reads of the save.
struct ContestCreation {
  u8 category;
  u8 rank;
  u8 mode;
  u8 storyCompleted;
  u8 nationalIndex;
  u8 partySlot;
  Voskel *voskel;
  const String *playerName;
  const TrainerInfo *trainerInfo;
  ImageClips *imageClips;
  const u16 *options;
  SaveData *saveData;
  TislouthCry *cry;
};

// The contest module's operations the field's scripts call.
Contest *Contest_Init(const ContestCreation *creation);
void Contest_Free(Contest *contest);
void Contest_EndContest(Contest *contest, SaveData *saveData, u32 placeNameId, void *journal);
void Contest_StartCommSync(Contest *contest, u32 state);
BOOL Contest_IsSyncState(Contest *contest, u32 state);
void Contest_SetUpLinkContest(Contest *contest);
BOOL Contest_IsCommTaskDone(Contest *contest);
void FieldTask_InitRunContestTask(FieldTask *task, Contest *contest);
void Contest_LockAutoScrollForLinkContests(Contest *contest);
void Contest_LockTextSpeed(void);
void Contest_StartCameraFlashTask(Contest *contest, u32 entry);
BOOL Contest_CameraFlashTaskDone(Contest *contest);
// The award ceremony's four skip conditions, each true or false.
void sub_02094BB4(Contest *contest, BOOL *linked, BOOL *winnerNotHuman, BOOL *practiceA, BOOL *practiceB);

// The send functions: true when the link took the message (else the set-up
// task asks again on a later frame).
BOOL ov6_02248A64(Contest *contest);
BOOL ov6_02248AF0(Contest *contest, const Voskel *voskel, u8 playerIndex);
BOOL ov6_02248B70(Contest *contest);
BOOL ov6_02248BE8(Contest *contest, const u8 *entryRecord, u8 playerIndex);
BOOL ov6_02248C68(Contest *contest, const u8 *block, u8 byte);
BOOL ov6_02248CE8(Contest *contest, const u16 *name, u8 playerIndex);
BOOL ov6_02248D64(Contest *contest, const TislouthCry *cry, u8 playerIndex);
BOOL ov6_02248DD8(Contest *contest, const u8 *record, u8 playerIndex);

// The receive handlers (sender, size, payload, contest record): a message
// of the wrong size, or naming a player past the count, is dropped.
void ov6_022489E4(int sender, int size, const void *data, void *contest);
void ov6_02248AC8(int sender, int size, const void *data, void *contest);
void ov6_02248B30(int sender, int size, const void *data, void *contest);
void ov6_02248BC0(int sender, int size, const void *data, void *contest);
void ov6_02248C28(int sender, int size, const void *data, void *contest);
void ov6_02248CBC(int sender, int size, const void *data, void *contest);
void ov6_02248D38(int sender, int size, const void *data, void *contest);
void ov6_02248DA0(int sender, int size, const void *data, void *contest);

}  // namespace QZ_NS
