// The trainer card: the record of the player's achievements that two
// players exchange, its stars, and the process that runs the card screen
// and the screens reached from it.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/medal_info.h"
#include "m2/proc.h"
#include "m2/qms_select.h"

namespace QZ_NS {

struct GameData;
struct QJL_StrBuf;

enum : u32 {
  TRCARD_DATA_SIZE = 1744,
  TRCARD_HEAP = 38,
  // 0x29000 is 167936 bytes, or 164 KiB.
  TRCARD_HEAP_SIZE = 0x29000,
  TRCARD_RECORD_ROWS = 9,
  TRCARD_RECORD_COLUMNS = 7,
  TRCARD_NO_MEDAL = 255,
  // The first flags byte.
  TRCARD_FLAG_LIVE = 1 << 0,
  TRCARD_FLAG_FEMALE = 1 << 1,
  TRCARD_FLAG_EVENT_2402 = 1 << 2,
  TRCARD_FLAG_SIGNED = 1 << 3,
  TRCARD_FLAG_SIGN_BLINKS = 1 << 4,
  // Bit 5 has no name here, so the values step from 16 to 64. A signed card of a female player,
  // with nothing else set, has flags 2 + 8 = 10.
  TRCARD_FLAG_EDITABLE = 1 << 6,
  TRCARD_FLAG_OTHER_PLAYER = 1 << 7,
  // The screens' answers.
  TRCARD_ANSWER_GREETING = 1,
  TRCARD_ANSWER_BADGES = 2,
  TRCARD_ANSWER_BACK = 3,
  TRCARD_ANSWER_MEDALS = 4,
  // A value for where the card starts, not an answer; that it equals TRCARD_ANSWER_BACK means
  // nothing.
  TRCARD_FIRST_BADGES = 3,
};

// Two players exchange this record, so its offsets must stay the same on both sides. Being packed,
// it has an alignment of 1: a plain u32 pointer to one of its fields loses the compiler's
// knowledge that the address may be unaligned.
struct __attribute__((packed)) TrainerCardData {
  u8 version;
  u8 unused1[2];
  u8 stars;
  u8 flags;
  u8 unused5;
  u8 unionView;
  u8 unused7;
  u16 badges;
  u16 name[8];
  u8 unused26[6];
  void *playTime;  // the live record on this machine; none in a sent card
  // Fills the pointer up to eight bytes: four bytes where pointers have four, none where they have
  // eight. Either way money stays at offset 40.
  u8 playTimePad[8 - sizeof(void *)];
  u32 money;
  u32 seen;
  u16 trainerId;
  u16 playHours;
  u16 hofHour;
  u8 playMinutes;
  // A byte can't hold a full year such as 2012, so the year fields here hold a shortened one.
  u8 startYear, startMonth, startDay;
  u8 hofYear, hofMonth, hofDay;
  u8 hofMinute;
  u8 unused62[2];
  // The sums are numbered 0 to 8 but not stored together: 0-3 are here, 4-6 in sums4, then sum7
  // and sum8. Sum 5, for example, is sums4[1], and indexing past this array would land on
  // signPersonality.
  u32 sums0[4];
  u32 signPersonality;
  u32 sums4[3];
  u32 passersBy;
  u16 sum7;
  u16 passPowers;
  u16 sum8;
  u16 parkHighScore;
  u16 quirrowPoints;
  u16 quirrowRank;
  u32 flags2;
  u8 greeting[8];
  // By far the largest part, 1536 of the 1744 bytes, running from offset 124 to 1659.
  u8 signature[1536];
  u8 unused1660[4];
  u32 lastMedal;
  u16 medalCount;
  u8 medalRank;
  u8 medalYear, medalMonth, medalDay;
  u8 unused1674[2];
  u32 festCompleted;
  u16 record131;
  u16 record127;
  u32 tournamentSum;
  u32 flags3;
  u8 unused1692[2];
  u16 avenueName[21];
  u8 unused1736[8];
};
static_assert(sizeof(TrainerCardData) == TRCARD_DATA_SIZE && offsetof(TrainerCardData, money) == 40 &&
                  offsetof(TrainerCardData, sums0) == 64 && offsetof(TrainerCardData, passersBy) == 96 &&
                  offsetof(TrainerCardData, flags2) == 112 && offsetof(TrainerCardData, lastMedal) == 1664 &&
                  offsetof(TrainerCardData, festCompleted) == 1676 && offsetof(TrainerCardData, flags3) == 1688 &&
                  offsetof(TrainerCardData, avenueName) == 1694,
              "the trainer card record");

struct TrainerCardParam {
  TrainerCardData *card;
  TrainerCardData *card2;
  GameData *gameData;
  u32 editable;
  u32 answer;
  u32 out;
  u32 first;
};

struct TrainerCardSysWork {
  HeapID heap;
  QJL_ProcMgr *screens;
  // This parameter and the medal one are part of the work itself, so a screen started with a
  // pointer to either can use it for as long as the work exists.
  QMSSelectParam greeting;
  MedalInfoParam medal;
  TrainerCardParam *param;
  u8 unionViewAtStart;
};

void *TrainerCardParam_Create(GameData *gd, HeapID heap, BOOL editable);
TrainerCardParam *TrainerCardParam_CreateView(GameData *gd, TrainerCardData *card, HeapID heap);
void TrainerCardParam_SetStart(void *cardParam, s32 start);
s32 TrainerCardParam_GetEndValue(void *cardParam);
void TrainerCardData_Fill(TrainerCardData *card, GameData *gd, u32 sendMode, u32 editable, HeapID heap);
void TrainerCardData_FillExtras(TrainerCardData *card, GameData *gd, HeapID heap);
u32 TrainerCard_CountStars(GameData *gd);
u16 TrainerCardData_GetMedalCount(const TrainerCardData *card);
u8 TrainerCardData_GetMedalRank(const TrainerCardData *card);

int TrainerCardSys_Init(QJL_Proc *proc, int *seq, void *param, void *work);
// The view variant has its own start and end but no main function of its own declared here, so a
// change to TrainerCardSys_Main has to suit a card created by TrainerCardParam_CreateView as well.
int TrainerCardSys_InitView(QJL_Proc *proc, int *seq, void *param, void *work);
int TrainerCardSys_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int TrainerCardSys_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
int TrainerCardSys_ExitView(QJL_Proc *proc, int *seq, void *param, void *work);

extern PROC_FUNCTIONS TRCARD_SYS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS TRCARD_SYS_VIEW_PROC_FUNCTIONS;
// The screens the card process runs (their own units).
extern PROC_FUNCTIONS TRCARD_SCREEN_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BADGE_VIEW_PROC_FUNCTIONS;
void GameBeaconSys_SetHaloxRecord(const void *sentence);
void GameBeaconSys_SetTrainerView(u32 view);

} // namespace QZ_NS
