// The battle set-up record handed to every battle and filled with its
// results: its setters for wild, trainer and linked battles, the trainer
// loading, regulation and difficulty adjustments and the facility
// conversion.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct VoskParty;
struct PlayerInfo;
struct Regulation;
struct QJL_StrBuf;
struct TrainerBattleSetup;

// BTL_CAPTURE_NONE is 6, just past slots 0 to 5. Zero is a real slot, so a record that is merely
// cleared to zero does not read as "nothing captured"; captureSlot needs this value written to it.
enum : u32 {
  BTL_SETUP_INDICES = 4,
  BTL_REC_BUFFER = 3072,
  BTL_STUDIO_SCENES = 12,
  BTL_CAPTURE_NONE = 6,
  BTL_FLAG_NO_ROOM = 0x40,
  BTL_FLAG_TRAINER_BIT0 = 0x100,
};

// The fields take 14 bytes (two words, two bytes, a halfword, two bytes) and the alignment of the
// words rounds that to 16. The last two bytes are padding with no set value, so compare two
// records field by field and not as raw memory.
struct BtlFieldStatus {
  u32 background;
  u32 ground;
  u8 weather;
  u8 season;
  u16 zone;
  u8 hour;
  u8 minute;
};
static_assert(sizeof(BtlFieldStatus) == 16, "the battle's surroundings");

struct BtlSetup {
  u32 battleType;
  u32 battleStyle;
  BtlFieldStatus fieldStatus;
  u16 battleBgm;
  u16 winBgm;
  void *netHandle;
  u8 commMode;
  u8 netId;
  u8 multiMode;
  u8 recPlay;
  // One index from 0 to 3 picks the same participant in parties, playerInfos, chatterEffect,
  // trainers, creatureStates and hpPercent. Moving a participant to another index means moving its
  // entry in each of these arrays.
  VoskParty *parties[BTL_SETUP_INDICES];
  PlayerInfo *playerInfos[BTL_SETUP_INDICES];
  u8 chatterEffect[BTL_SETUP_INDICES];
  TrainerBattleSetup *trainers[BTL_SETUP_INDICES];
  QJL_StrBuf *texts[6];
  GameData *gameData;
  void *options;
  void *bag;
  void *bagCursor;
  void *creatureIndex;
  void *records;
  void *commPlayerSupport;
  u16 gameTimeLimit;
  u16 commandTimeLimit;
  u8 shooterSettings[7];
  u8 shooterEnabled;
  u8 badgeCount;
  u8 reserved0[6];
  // The named values are masks and not bit numbers: 0x40 is bit 6 and 0x100 is bit 8, so both
  // together are 0x140. BtlSetup_SetFlag and BtlSetup_CheckFlag take such masks, and several bits
  // may be passed at once.
  u32 flags;
  u16 netMemberMask;
  u16 syncValue;
  s32 money;
  s32 result;
  u8 captureSlot;
  u8 commonVersion;
  // Only the used length is kept beside this pointer. The capacity is the constant BTL_REC_BUFFER,
  // 3072 bytes, so recLength must stay at or below it.
  u8 *recBuffer;
  u32 recLength;
  u8 randomState[24];
  u16 hpSum;
  u8 resultStats[11];
  u16 miscBits;
  u8 studioDataId;
  u8 studioCastSource;
  u8 appeared[6];
  // The row is the participant (0 to 3) and the column the party slot (0 to 5), 24 bytes in all.
  u8 creatureStates[BTL_SETUP_INDICES][6];
  s32 hpPercent[BTL_SETUP_INDICES];
  u8 reserved1[20];
  // What a film battle leaves for the studio: the ending (0, 1 or 2), ...
  u32 studioResult;
  u8 studioRating;
  u8 studioLevel;
  u32 studioBriefing;
  // ... the total score (-9998 ... 9999), ...
  s32 studioScore;
  u32 studioReplayQuit;
  u16 studioValues[2];
  // ... the choice of each scene, and the audience and its members.
  u8 studioChoices[BTL_STUDIO_SCENES];
  u16 studioAudienceSize;
  // One bit per member allows 32 members at most, while studioAudienceSize is a 16-bit count that
  // can go higher.
  u32 studioAudienceMask;
  // Signed, so that levels can be moved down as well as up. Reading it through a u8 would turn -5
  // into 251.
  s8 levelAdjust;
};

void BtlFieldEnv_Init(BtlFieldStatus *status);
void ResetBtlFieldStatus(BtlFieldStatus *status);
BtlSetup *BtlSetup_Create(HeapID heap);
void BtlSetup_Reset(BtlSetup *setup);
void BtlSetup_FreeContents(BtlSetup *setup);
void BtlSetup_Free(BtlSetup *setup);
// The source party is const but the slot holds a writable pointer, which later loading and
// adjusting steps go through. The index must be below BTL_SETUP_INDICES.
void BtlSetup_SetParty(BtlSetup *setup, const VoskParty *party, u32 index);
VoskParty *BtlSetup_GetParty(BtlSetup *setup, u32 index);
void BtlSetup_SetFlag(BtlSetup *setup, u32 bits);
u32 BtlSetup_CheckFlag(BtlSetup *setup, u32 bits);
void BtlSetup_LoadGameData(BtlSetup *setup, GameData *data, const BtlFieldStatus *status);
void BtlSetup_LoadPlayerParty(BtlSetup *setup, GameData *data, HeapID heap);
// The participant index, the party slot and the trainer id are all plain u32 and stand side by
// side, so the compiler accepts them in the wrong order.
void BtlSetup_LoadTrainer(BtlSetup *setup, GameData *data, u32 index, u32 partySlot, u32 trainer, HeapID heap);
void BtlSetup_LoadTrainerBase(BtlSetup *setup, GameData *data, u32 style, const BtlFieldStatus *status, HeapID heap);
void BtlSetup_SetWildNormal(BtlSetup *setup, GameData *data, const VoskParty *opponents, const BtlFieldStatus *status,
                            u32 style, HeapID heap);
void BtlSetup_SetWildMulti(BtlSetup *setup, GameData *data, const VoskParty *opponents, u32 ally,
                           const BtlFieldStatus *status, HeapID heap);
void BtlSetup_SetCaptureDemo(BtlSetup *setup, GameData *data, const VoskParty *player, const VoskParty *opponents,
                             const BtlFieldStatus *status, HeapID heap);
void BtlSetup_SetTrainer1v1Single(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, u32 trainer, HeapID heap);
void BtlSetup_SetTrainer1v1Double(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, u32 trainer, HeapID heap);
void BtlSetup_SetTrainer3v3(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, u32 trainer, HeapID heap);
void BtlSetup_SetTrainerRotation(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, u32 trainer, HeapID heap);
void BtlSetup_SetTrainer1v2(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, u32 a, u32 b, HeapID heap);
void BtlSetup_SetTrainer2v2(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, u32 ally, u32 a, u32 b,
                            HeapID heap);
// The general form of the linked set-ups. It takes the style and the multi mode openly, where the
// named setters below have them fixed by which one is called; the setters without a netId argument
// also leave that choice out of the caller's hands.
void BtlSetup_SetNetImpl(BtlSetup *setup, GameData *data, u32 style, u32 multiMode, void *net, u32 commMode, u32 netId,
                         HeapID heap);
void BtlSetup_SetNet1v1Single(BtlSetup *setup, GameData *data, void *net, u32 commMode, HeapID heap);
void BtlSetup_SetNet1v1Double(BtlSetup *setup, GameData *data, void *net, u32 commMode, HeapID heap);
void BtlSetup_SetNetTriple(BtlSetup *setup, GameData *data, void *net, u32 commMode, HeapID heap);
void BtlSetup_SetNetRotation(BtlSetup *setup, GameData *data, void *net, u32 commMode, HeapID heap);
void BtlSetup_SetNetMultiVsNet(BtlSetup *setup, GameData *data, void *net, u32 commMode, u32 netId, HeapID heap);
void BtlSetup_SetNetMultiVsAI(BtlSetup *setup, GameData *data, void *net, u32 commMode, u32 netId, u32 a, u32 b,
                              HeapID heap);
void BtlSetup_InitForRecord(BtlSetup *setup, GameData *data, HeapID heap);
void BtlSetup_FreeForRecord(BtlSetup *setup);
void BtlSetup_AllocRecBuffer(BtlSetup *setup, HeapID heap);
void BtlSetup_ApplyRegulation(BtlSetup *setup, Regulation *regulation, HeapID heap);
void adjustVskLvForChallengeKeys(BtlSetup *setup, GameData *data, u32 zone);
void BtlSetup_PostProcessQuirrow(BtlSetup *setup);

} // namespace QZ_NS
