// The contest record, alive for one visit to the contest hall: the four
// contestants (the player first), the judges and the dress-up theme drawn
// for the visit, and what each of up to four linked players brings to the
// link's exchange.
#pragma once
#include "base/qz_types.h"

#include "f/minor_save_blocks.h"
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
  CONTEST_JUDGES = 3,
  CONTEST_JUDGE_RECORD_SIZE = 8,
  CONTEST_DRESS_RECORD_SIZE = 84,
  CONTEST_DRESS_PLACEMENTS = 20,
  CONTEST_THEMES = 12,
  CONTEST_HEAP = 20,
  CONTEST_HEAP_SIZE = 0x4000,
  CONTEST_ARCHIVE = 90,
  CONTEST_NAME_BANK = 205,
  CONTEST_PROTOCOL_LEVEL = 110,
  CONTEST_LINK_CMDS = 16,      // commands 22-37
  CONTEST_LINK_BUFFER = 1024,  // a sender's buffer for the large messages
};

// Which of playerBytes a contestant's byte is.
enum : u32 { CONTEST_BYTE_GENDER, CONTEST_BYTE_FLASH_PATTERN, CONTEST_BYTE_FAME };

// The contest modes: real contests, then three practices of a stage each in
// its ordinary and fixed line-up forms.
enum : u8 {
  CONTEST_MODE_VISUAL_ACTING,
  CONTEST_MODE_VISUAL_DANCE,
  CONTEST_MODE_ALL_STAGES,
  CONTEST_MODE_VISUAL_PRACTICE,
  CONTEST_MODE_VISUAL_FIXED,
  CONTEST_MODE_DANCE_PRACTICE,
  CONTEST_MODE_DANCE_FIXED,
  CONTEST_MODE_ACTING_PRACTICE,
  CONTEST_MODE_ACTING_FIXED,
};

enum : u8 { CONTEST_RANK_NORMAL, CONTEST_RANK_GREAT, CONTEST_RANK_ULTRA, CONTEST_RANK_MASTER };

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct ContestCameraFlash;
struct ContestPhoto;
struct FashionCase;
struct VisualCompetitionAppArgs;
struct ImageClips;
struct Party;
struct SaveData;
struct SysTask;
struct TrainerInfo;

// A contestant's scores and place (0 = first).
struct ContestResult {
  s16 visualScore;
  s16 visualDressScore;
  s16 danceScore;
  s16 actingScore;
  u8 placement;
  u8 applicationBytes[3];
};
static_assert(sizeof(ContestResult) == 12, "a contestant's results");

// By contestant id: voskel the four creatures (0 a copy of the entered
// one), entryRecords the opponents' records of the contest archive (zero
// for a human), names the trainer names, cries the recorded cries,
// playerBytes each contestant's gender, flash pattern and fame, and
// playerWords their overworld graphics.
struct Contest {
  Voskel voskel[CONTEST_PLAYERS];
  u8 entryRecords[CONTEST_PLAYERS][CONTEST_ENTRY_RECORD_SIZE];
  u8 judgeBlock[CONTEST_JUDGE_BLOCK_SIZE];  // three 8-byte judges; the main judge at mainJudgeSlot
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

  ContestPhoto *photos[CONTEST_PLAYERS];
  u8 hostId;
  u8 hostLevel;
  u8 mainJudgeSlot;
  u8 category;
  u8 rank;
  u8 mode;
  u8 theme;
  u8 playerId;
  u8 netId;
  u8 protocolLevel;
  u8 computerCount;
  ContestResult results[CONTEST_PLAYERS];
  Party *party;
  void *stageWork;
  u8 stageKind;
  u8 isLink;
  u8 entryOrder[CONTEST_PLAYERS];
  u8 commState;
  u8 gameCode0Players;
  s32 commLoop;
  SysTask *commTask;
  const u16 *options;
  SaveData *saveData;
  Voskel *playerCreature;
  const TrainerInfo *trainerInfo;
  u8 partySlot;
  u8 allGameCompleted;
  u8 allHaveNationalIndex;
  ImageClips *imageClips;
  u8 hostValue[8];
  VisualCompetitionAppArgs *visualArgs;
  ContestCameraFlash *cameraFlash;
  u32 savedSeed;
  u8 sentBytes[CONTEST_PLAYERS];  // each player's byte of the visual stage
  u8 linkSummary[4];              // host, own net id, 1, players
  u8 receiveBuffers[CONTEST_PLAYERS][CONTEST_LINK_BUFFER];
  u8 computerLevels[CONTEST_PLAYERS];  // 1-3 for a computer contestant, 0 for a player
};

struct FieldTask;
struct CommCmdTable;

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

// The visit's set-up (each step is the one Contest_Init takes).
Contest *Contest_New(void);
void Contest_InternalFree(Contest *contest);
void Contest_SetLCRNGSeed(void);
u8 CalcVrenContestFame(Voskel *creature, u32 category);
u8 Contest_PickTheme(u32 rank, BOOL isLink);
void Contest_SetUpOpponents(Contest *contest, BOOL allGameCompleted, BOOL allHaveNationalIndex);
void Contest_PickOpponents(Contest *contest, u32 heapId, u32 count, u32 category, u32 rank, u32 mode,
                           BOOL allGameCompleted, BOOL allHaveNationalIndex);
void Contest_BuildOpponentVoskel(const u8 *opponent, Voskel *creature, u32 heapId);
void Contest_PickJudges(Contest *contest, u32 heapId, u32 mainJudgeSlot, u32 category, u32 rank);
void Contest_DressOpponents(Contest *contest, u32 heapId);
void Contest_ResetContestantPhotos(Contest *contest);
u16 Contest_GetRNGNext(void);
u16 Contest_GetSeededRNGNext(u32 seed, u32 *outSeed);
BOOL Contest_IsHost(const Contest *contest);
BOOL Contest_IsPracticeCompetition(u32 mode);
u32 Contest_ContestantIDToContestantEntryNum(u32 id);
u32 Contest_ContestantEntryNumToContestantID(u32 entry);
u32 Contest_CalcVisualConditionPoints(const Contest *contest, u32 id);
u32 Contest_CalcVisualDressPoints(const Contest *contest, u32 id);

// What the visual stage is given.
struct VisualCompetitionAppArgs {
  Voskel *creature;
  ContestPhoto *photo;
  u8 theme;
  u8 rank;  // 4 in a linked contest
  u8 mode;
  u8 category;
  FashionCase *fashionCase;
  u8 *hostValue;
  const u16 *options;
  const TrainerInfo *trainerInfo;
};
VisualCompetitionAppArgs *Contest_GetVisualCompetitionAppArgs(Contest *contest);
void Contest_VisualCompetitionAppArgsFree(Contest *contest);

// The award ceremony's camera flashes: the frames to wait before each
// flash, from the row of the rank and the contestant's pattern.
struct ContestCameraFlash {
  SysTask *task;
  const u8 *row;
  s16 counter;
  u8 index;
  u8 finished;
  u8 id;
  u8 rowLength;
};

// The field tasks' environment.
struct ContestFieldTaskEnv {
  Contest *contest;
  u32 step;
};

// The field tasks that run a visit's stages, and the message lookups and
// text locks the hall and the stages share.
BOOL FieldTask_RunContest(FieldTask *task);
BOOL FieldTask_RunPracticeCompetition(FieldTask *task);
u32 Contest_GetContestRankTitleMessageID(u32 rank, u32 mode, BOOL isLink);
u32 Contest_GetFullContestTypeMessageID(u32 category, u32 mode);
void SetLockTextWithAutoScroll(BOOL flag);
void LockTextSpeed(void);
u32 Contest_GetPlayerContestPlacement(const Contest *contest);
u32 Contest_GetWinningContestantEntryNum(const Contest *contest);
u32 Contest_GetPlayerContestantEntryNum(const Contest *contest);
u32 Contest_GetContestMode(const Contest *contest);
BOOL Contest_True(void);
struct StringTemplate;
void Contest_BufferJudgeName(Contest *contest, u32 judge, StringTemplate *strTemplate, u32 slot);
void Contest_BufferContestantTrainerName(Contest *contest, u32 entry, StringTemplate *strTemplate, u32 slot);
void Contest_BufferVrenNickname(Contest *contest, u32 entry, StringTemplate *strTemplate, u32 slot);
void Contest_BufferContestRank(Contest *contest, StringTemplate *strTemplate, u32 slot);
void Contest_BufferContestType(Contest *contest, StringTemplate *strTemplate, u32 slot);
void Contest_BufferWinningContestantTrainerName(Contest *contest, StringTemplate *strTemplate, u32 slot);
void Contest_BufferWinningContestantVrenName(Contest *contest, StringTemplate *strTemplate, u32 slot);
u32 Contest_GetContestantObjEventGFX(const Contest *contest, u32 entry);
u32 Contest_GetContestantVrenContestFame(const Contest *contest, u32 entry);
void Contest_GetContestInfo(const Contest *contest, u16 *outRank, u16 *outCategory, u16 *outMode, u16 *outPartySlot);
BOOL Contest_CheckPlayerVrenHasRibbon(Contest *contest);
u32 CalcVrenDataRibbon(u32 rank, u32 category);
u16 Contest_CalcFirstTimeVictoryAccessoryReward(Contest *contest);
void Contest_GetAwardCeremonyInfo(const Contest *contest, s32 *outWinnerEntry, BOOL *outIsLink, BOOL *outComputerWon,
                                  BOOL *outPractice, BOOL *outFixedLineUp);

// The contest stages (their applications) and the linked photo exchange.
extern ApplicationManagerTemplate VisualCompetitionAppTemplate;
extern ApplicationManagerTemplate VisualCompetitionScoringAppTemplate;
extern ApplicationManagerTemplate DanceCompetitionAppTemplate;
extern ApplicationManagerTemplate ActingCompetitionAppTemplate;
extern ApplicationManagerTemplate ContestFinalScoringAppTemplate;
void Contest_StartPhotoExchangeTask(Contest *contest);
int VisualCompetition_Init(ApplicationManager *manager, int *state);
int VisualCompetition_Main(ApplicationManager *manager, int *state);
int VisualCompetition_Exit(ApplicationManager *manager, int *state);
int VisualCompetitionScoring_Init(ApplicationManager *manager, int *state);
int VisualCompetitionScoring_Main(ApplicationManager *manager, int *state);
int VisualCompetitionScoring_Exit(ApplicationManager *manager, int *state);
int DanceCompetition_Init(ApplicationManager *manager, int *state);
int DanceCompetition_Main(ApplicationManager *manager, int *state);
int DanceCompetition_Exit(ApplicationManager *manager, int *state);
int ActingCompetition_Init(ApplicationManager *manager, int *state);
int ActingCompetition_Main(ApplicationManager *manager, int *state);
int ActingCompetition_Exit(ApplicationManager *manager, int *state);
int ContestFinalScoring_Init(ApplicationManager *manager, int *state);
int ContestFinalScoring_Main(ApplicationManager *manager, int *state);
int ContestFinalScoring_Exit(ApplicationManager *manager, int *state);
void Contest_EndContest(Contest *contest, SaveData *saveData, u32 placeNameId, void *journal);
void Contest_StartCommSync(Contest *contest, u32 state);
BOOL Contest_IsSyncState(Contest *contest, u32 state);
// False, changing nothing, without a link; else the set-up task runs.
BOOL Contest_SetUpLinkContest(Contest *contest);
BOOL Contest_IsCommTaskDone(Contest *contest);
// The linked contest's commands 22-37, registered with the contest.
const CommCmdTable *Contest_CommCommands(void);
void Contest_RegisterCommHandlers(Contest *contest);
// Gender, flash pattern, fame, 0 and the u16 graphics id of contestant `id`.
void Contest_BuildContestantLooks(const Contest *contest, u32 id, u8 *out);
BOOL Contest_SendOwnPhoto(Contest *contest, u32 id, const ContestPhoto *photo);
BOOL Contest_SendAllPhotos(Contest *contest, ContestPhoto *const *photos);
// What the visual stage's two link values use of the stage's work.
struct ContestVisualLink {
  u32 storedValue;
  u8 sendBuffer[8];
  u8 netId;
  u8 hostId;
  u8 linked;
};
// Linked, only the host sends its value (command 34); alone the value is
// kept. A player's byte goes to everyone (command 35), or is kept alone.
BOOL Contest_SendHostValue(ContestVisualLink *visualWork, u32 value);
BOOL Contest_SendPlayerByte(ContestVisualLink *visualWork, u8 value);
// The running stage's receivers of commands 24 and 25.
void ContestLink_Receive(int sender, int length, void *data, Contest *contest);
void ContestLink_ReceiveDanceStep(int sender, int length, void *data, Contest *contest);
void FieldTask_InitRunContestTask(FieldTask *task, Contest *contest);
void Contest_LockAutoScrollForLinkContests(Contest *contest);
void Contest_LockTextSpeed(Contest *contest);
void Contest_StartCameraFlashTask(Contest *contest, u32 entry);
BOOL Contest_CameraFlashTaskDone(Contest *contest);
// The award ceremony's four skip conditions, each true or false.
void sub_02094BB4(Contest *contest, BOOL *linked, BOOL *winnerNotHuman, BOOL *practiceA, BOOL *practiceB);

// A message from another console: its one line when dropped; the message
// when it has `expected` bytes from a player of the contest, else null
// after that line.
void ContestLink_DropMessage(u32 command, int sender, int size, const char *why);
const u8 *ContestLink_AcceptMessage(u32 command, int sender, int size, const void *data, const Contest *contest,
                                    u32 expected);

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
