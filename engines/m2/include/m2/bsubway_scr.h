// The battle subway's challenge work: the record one ride keeps while the
// scripts drive it, its creation for a new or a resumed ride, and the
// bookkeeping of streaks, stages, rewards and the online rank.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_inst.h"
#include "m2/subway_save.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct VoskParty;
struct PartyVsk;
struct BtlSetup;
struct PlayerInfo;
struct FieldScriptEnv;
struct CommEntryMenu;

enum : u32 {
  BSUBWAY_WORK_CHECK = 0x12345678,
  BSUBWAY_WORK_HEAP = 4,
  BSUBWAY_ROUNDS = 7,
  BSUBWAY_TRAINER_NOS = 14,
  BSUBWAY_MEMBER_SLOTS = 4,
  BSUBWAY_WIN_SATURATED = 0xFFFF,
  BSUBWAY_PACKED_VREN = 60,
  BSUBWAY_PARTNERS = 3,
  BSUBWAY_PARTNER_SUMMARY = 20,
  BSUBWAY_LINK_BUFFER = 70,
  BSUBWAY_IR_PARAM = 72,
  BSUBWAY_VIEWER_PARAM = 32,
  BSUBWAY_NAME_INPUT_WORK = 64,
  BSUBWAY_PLAYER_INFO = 32,
  BSUBWAY_REWARD_ROWS = 7,
  BSUBWAY_REWARD_COLUMNS = 10,
};

// The work's state bits.
enum : u16 {
  BSWSTATE_STAGE_LATCH = 0x0001,
  BSWSTATE_REWARD_MASK = 0x0006,
  BSWSTATE_REWARD_SHIFT = 1,
  BSWSTATE_RETIRE = 0x0008,
  BSWSTATE_PARTNER_MASK = 0x00E0,
  BSWSTATE_PARTNER_SHIFT = 5,
  BSWSTATE_FREE8 = 0x0100,
  BSWSTATE_LINK_COMMANDS = 0x0200,
  BSWSTATE_REC_MASK = 0x0C00,
  BSWSTATE_REC_SHIFT = 10,
  BSWSTATE_FREE12 = 0x1000,
};

struct BSubwayScrWork {
  u32 check;
  u32 heapId;
  u8 memberNum;
  u8 mode;
  u8 playerSex;
  u16 flags;  // the state bits above
  u16 winCount;
  u16 recValue;
  u16 pendingCommand;
  u16 partnerStage;
  u8 memberPos[BSUBWAY_MEMBER_SLOTS];
  u16 memberSpecies[BSUBWAY_MEMBER_SLOTS];
  u16 memberItems[BSUBWAY_MEMBER_SLOTS];
  union {
    s16 trainerNos[BSUBWAY_TRAINER_NOS];
    u8 trainers[BSUBWAY_TRAINER_NOS * 2];  // as the link sends them
  };
  GameData *gameData;
  BSubwayPlayData *playData;
  BSubwayScoreData *scoreData;
  BSubwayWifiData *wifiData;
  u8 listChosen[6];
  u16 listEndCode;
  u16 listCancel;
  BtlInstTrainer opponents[2];
  BtlInstTrainer partners[BSUBWAY_PARTNERS];
  u8 partnerSummaries[BSUBWAY_PARTNERS][BSUBWAY_PARTNER_SUMMARY];
  u8 partnerRelaxed[BSUBWAY_PARTNERS];
  // the link area
  u8 sendBuffer[BSUBWAY_LINK_BUFFER];
  u8 recvBuffer[BSUBWAY_LINK_BUFFER];
  CommEntryMenu *entryMenu;
  u16 *entryResult;
  u8 recvCount;
  u8 recvMode;
  u8 timingNo;
  u16 recvResult;
  u16 resultVarId;
  u8 partnerInfo[BSUBWAY_PLAYER_INFO];
  u16 partnerSex;
  u16 partnerSpecies[2];
  u16 beaconTag;
  u8 beacon[40];
  u8 nameInputWork[BSUBWAY_NAME_INPUT_WORK];
  u8 irParam[BSUBWAY_IR_PARAM];
  VoskParty *partyCopy;
  BtlSetup *setup;
  u8 viewerParam[BSUBWAY_VIEWER_PARAM];
  u16 recSaveWords[2];
};

// The chosen partner: a saved index has three bits, only three partners exist.
inline u32 BSubwayWork_PartnerIndex(const BSubwayScrWork *work) {
  const u32 i = (work->flags & BSWSTATE_PARTNER_MASK) >> BSWSTATE_PARTNER_SHIFT;
  return i < BSUBWAY_PARTNERS ? i : 0;
}

BSubwayScrWork *BsubwayScr_CreateWork(GameSystem *system, u32 resume, u32 mode);
void BsubwayScr_DeleteWork(GameSystem *system, BSubwayScrWork *work);
void BsubwayScr_ClearWorkPtr(GameSystem *system);
u32 BsubwayScr_GetMemberNum(u32 mode);
VoskParty *BsubwayScr_GetParty(BSubwayScrWork *work);
void BsubwayScr_LoadPartyCopy(BSubwayScrWork *work);
void BsubwayScr_LoadMembers(BSubwayScrWork *work);
u32 BsubwayScr_SetSelectedMembers(BSubwayScrWork *work);
void BsubwayScr_SaveRestPlayData(BSubwayScrWork *work);
void BsubwayScr_SavePlayDataMembers(BSubwayScrWork *work);
u32 BsubwayScr_ResetSavedPlay(GameSystem *system);
void BsubwayScr_ChangeCommMultiMode(BSubwayScrWork *work);
void BsubwayScr_SetWinCount(BSubwayScrWork *work, u32 count);
void BsubwayScr_ClearWinCount(BSubwayScrWork *work);
u32 BsubwayScr_GetWinCount(BSubwayScrWork *work);
void BsubwayScr_IncWinCount(BSubwayScrWork *work);
void BsubwayScr_SetWinCountFromRound(BSubwayScrWork *work, u32 stage, u32 round);
u32 BsubwayScr_GetStageNo(u32 winCount);
u32 BsubwayScr_IsWinMax(BSubwayScrWork *work);
void BsubwayScr_ClearStateBits(BSubwayScrWork *work);
void BsubwayScr_SetLoseScore(GameSystem *system, BSubwayScrWork *work);
void BsubwayScr_SetClearScore(BSubwayScrWork *work, GameSystem *system);
void BsubwayScr_SaveRecordParty(BSubwayScrWork *work);
void BsubwayScr_PackBattleVren(PartyVsk *creature, u8 *out);
u32 BsubwayScr_AddBattlePoints(BSubwayScrWork *work);
u32 BsubwayScr_UpdateStageRank(BSubwayScoreData *score, GameSystem *system, u32 kind);
void *BsubwayScr_GetNameInputEncounterWork(BSubwayScrWork *work);

// Modes: multi lines have two trainers a round, partner lines a trainer of
// the facility beside the player, link lines a second player.
BOOL BsubwayScr_IsMultiMode(u32 mode);
BOOL BsubwayScr_IsPartnerMode(u32 mode);
BOOL BsubwayScr_IsSuperMode(u32 mode);

// The line of the player's zone, and a line's regulation.
u32 BSubway_GetZonePlayMode(GameData *gd);
u32 BSubway_GetModeRegulation(u32 mode);
struct FldActSys;
struct Field;
void BSubway_PlacePassengers(BSubwayScrWork *work, GameData *gd, FldActSys *actors, Field *field);
struct GameEvent;
GameEvent *EventBSubwayCommEnd_Create(GameSystem *system, BSubwayScrWork *work);
// The field model code of a linked player.
u32 BSubway_GetPlayerObjCode(const PlayerInfo *info);

// ---- the trainers of the ride
void BsubwayScr_DrawTrainerNos(BSubwayScrWork *work);
void BsubwayScr_CreateRoundTrainers(BSubwayScrWork *work);
u32 BsubwayScr_GetTrainerObjCode(BSubwayScrWork *work, u32 index);
void BsubwayScr_CreatePartners(BSubwayScrWork *work, u32 male);
BtlSetup *BsubwayScr_CreateBtlSetup(BSubwayScrWork *work, GameSystem *system);
u32 BsubwayScr_DrawTrainerNo(BSubwayScrWork *work, u32 stage, u32 round, u32 mode, u32 second);
u32 BsubwayScr_IsTrainerNoUsed(const s16 *numbers, u32 number, u32 count);
u16 randFFFFFFFFdivFFFF(BSubwayScrWork *work);
u32 BsubwayScr_CreateTrainer(BSubwayScrWork *work, BtlInstTrainer *record, u32 trainerNo, u32 count,
                             const u16 *excludedSpecies, const u16 *excludedItems, u8 *summary, HeapID heap);
void BsubwayScr_CreatePartnerVrens(BSubwayScrWork *work, BtlInstTrainer *record, u32 trainerNo, u32 relaxed,
                                   const u8 *summary, HeapID heap);
u32 BsubwayScr_GetVrenIv(u32 trainerNo);

// The value each line hands the recording viewer.
extern u16 sTable7008[BSUBWAY_MODES];

// ---- services of other units the ride's commands call
struct FldeffBtrain;
GameEvent *EventBSubwayVoskSelect_Create(BSubwayScrWork *work, GameSystem *system, u32 fromBattleBox);
GameEvent *EventBSubwayLeaderMsg_Create(GameSystem *system, u32 leaderIndex, u32 actorId);
GameEvent *EventBSubwayRecords_Create(GameSystem *system);
GameEvent *EventBSubwayMsgWindow_Create(GameSystem *system, FieldScriptEnv *env, u32 option, u16 *result);
void FieldGimmickBSubway_StartTrainEffect(Field *field, u32 kind, const void *param);
FldeffBtrain *FieldGimmickBSubway_GetTrainEffect(Field *field);
void FieldGimmickBSubway_StopShake(Field *field);
void FldeffBtrain_SetAnime(FldeffBtrain *effect, u32 anime);
void FldeffBtrain_SetHidden(FldeffBtrain *effect, u32 hidden);

} // namespace QZ_NS
