// The battle set-up record every battle starts from and writes its results
// back into: who fights under which rule on what field, the parties and
// trainers of the four clients, the regulation's limits and the game-data
// pieces the battle reads or updates.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct NetHandle;
struct PlayerInfo;
struct Regulation;
struct TrainerBattleSetup;
struct VoskParty;

enum : u32 {
  BTL_CLIENTS = 4,
  BTL_CLIENT_PLAYER = 0,
  BTL_CLIENT_OPPONENT = 1,
  BTL_CLIENT_PARTNER = 2,
  BTL_CLIENT_OPPONENT2 = 3,
  BTL_REC_BUFFER_SIZE = 3072,
  BTL_COMPETITOR_WILD = 0,
  BTL_COMPETITOR_TRAINER = 1,
  BTL_COMPETITOR_QUIRROW = 2,
  BTL_COMPETITOR_LINK = 3,
  BTL_COMPETITOR_CAPTURE_DEMO = 4,
  BTL_RULE_SINGLE = 0,
  BTL_RULE_DOUBLE = 1,
  BTL_RULE_TRIPLE = 2,
  BTL_RULE_ROTATION = 3,
  BTL_MULTI_NONE = 0,
  BTL_MULTI_LINKED_FOUR = 1,
  BTL_MULTI_LINKED_VS_AI = 2,
  BTL_MULTI_PARTNER = 3,
  BTL_MULTI_VS_TWO = 4,
  BTL_FLAG_EVENT = 0x2,
  BTL_FLAG_WILD_KIND = 0x8,
  BTL_FLAG_ROAMER = 0x20,
  BTL_FLAG_NO_ROOM = 0x40,
  BTL_FLAG_REGULATION_A = 0x400,
  BTL_FLAG_REGULATION_B = 0x800,
  BTL_BGM_BATTLE = 1128,
  BTL_BGM_CLASS = 1148,
};

struct BtlFieldStatus {
  u32 background;
  u32 ground;
  u8 weather;
  u8 season;
  u16 zone;
  u8 hour;
  u8 minute;
  u8 reserved[2];
};
static_assert(sizeof(BtlFieldStatus) == 16, "the battle's field status");

struct BtlSetup {
  u32 competitor;
  u32 rule;
  BtlFieldStatus field;
  u16 battleBgm;
  u16 classBgm;
  NetHandle *link;
  u8 linkMode;
  u8 ownId;
  u8 multiMode;
  u8 playback;
  VoskParty *parties[BTL_CLIENTS];
  PlayerInfo *players[BTL_CLIENTS];
  u8 clientBytes[BTL_CLIENTS];
  TrainerBattleSetup *trainers[BTL_CLIENTS];
  GameData *gameData;
  void *options;
  void *bag;
  void *bagCursor;
  void *creatureIndex;
  void *records;
  void *linkSupport;
  u16 timeLimitA;
  u16 timeLimitB;
  u8 shooter[7];
  u8 recorded;
  u8 badges;
  u16 flags;
  u16 clientMask;
  u16 recordedValue;
  u32 result;
  u8 *recBuffer;
  u32 recLength;
  u8 recordedData[24];
  u16 resultCount;
  u8 resultByte;
  u8 resultFlags;
  u8 cleared[6];
  u8 battleResults[32];
};

// The field status as a set-up starts it (hour 10) and as a link resets it
// (background 9).
void BtlFieldEnv_Init(BtlFieldStatus *status);
void ResetBtlFieldStatus(BtlFieldStatus *status);

// The record: made reset, freed with all it holds but the game data's
// player record; parties by client and the flags.
BtlSetup *BtlSetup_Create(HeapID heap);
void BtlSetup_Free(BtlSetup *setup);
void BtlSetup_FreeContents(BtlSetup *setup);
void BtlSetup_Reset(BtlSetup *setup);
VoskParty *BtlSetup_GetParty(BtlSetup *setup, u32 client);
void BtlSetup_SetParty(BtlSetup *setup, const VoskParty *party, u32 client);
u32 BtlSetup_CheckFlag(const BtlSetup *setup, u32 bits);
void BtlSetup_SetFlag(BtlSetup *setup, u32 bits);
void BtlSetup_ApplyRegulation(BtlSetup *setup, const Regulation *regulation, HeapID heap);

// Wild battles and the capture demo.
void BtlSetup_SetWildNormal(BtlSetup *setup, GameData *gd, const VoskParty *wild, const BtlFieldStatus *field, u32 rule,
                            HeapID heap);
void BtlSetup_SetCaptureDemo(BtlSetup *setup, GameData *gd, const VoskParty *player, const VoskParty *opponent,
                             const BtlFieldStatus *field, HeapID heap);

// Trainer battles: one trainer by rule, one against two, a tag battle.
void BtlSetup_SetTrainer1v1Single(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainer, HeapID heap);
void BtlSetup_SetTrainer1v1Double(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainer, HeapID heap);
void BtlSetup_SetTrainer3v3(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainer, HeapID heap);
void BtlSetup_SetTrainerRotation(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainer, HeapID heap);
void BtlSetup_SetTrainer1v2(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainerA, u32 trainerB,
                            HeapID heap);
void BtlSetup_SetTrainer2v2(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 partner, u32 trainerA,
                            u32 trainerB, HeapID heap);

// Link battles: the own id from the handle, or the caller's for the multis.
void BtlSetup_SetNet1v1Single(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, HeapID heap);
void BtlSetup_SetNet1v1Double(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, HeapID heap);
void BtlSetup_SetNetTriple(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, HeapID heap);
void BtlSetup_SetNetRotation(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, HeapID heap);
void BtlSetup_SetNetMultiVsNet(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, u32 ownId, HeapID heap);
void BtlSetup_SetNetMultiVsAI(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, u32 ownId, u32 trainerA,
                              u32 trainerB, HeapID heap);

// Playback of a recording, and the trainer battles' facility variant.
void BtlSetup_InitForRecord(BtlSetup *setup, GameData *gd, HeapID heap);
void BtlSetup_AllocRecBuffer(BtlSetup *setup, HeapID heap);
void BtlSetup_FreeForRecord(BtlSetup *setup);
void BtlSetup_PostProcessQuirrow(BtlSetup *setup);

// The constructors' building blocks.
void BtlSetup_LoadGameData(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field);
void BtlSetup_LoadPlayerParty(BtlSetup *setup, GameData *gd, HeapID heap);
void BtlSetup_LoadTrainerBase(BtlSetup *setup, GameData *gd, u32 rule, const BtlFieldStatus *field, HeapID heap);
void BtlSetup_LoadTrainer(BtlSetup *setup, GameData *gd, u32 client, u32 slot, u32 trainer, HeapID heap);
void BtlSetup_SetNetImpl(BtlSetup *setup, GameData *gd, u32 rule, u32 multiMode, NetHandle *handle, u32 linkMode,
                         u32 ownId, HeapID heap);

} // namespace QZ_NS
