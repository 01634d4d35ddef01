// The frontier's opponents from its two archives: trainers (178, a class
// and a list of creature sets) and creature sets (179, 16 bytes each),
// turned into battle trainers and compact creature records, with the
// trainer figures, the partner's name and the castle's small sprite steps.
// Both archives are outside input: set counts are bounded by the member,
// and every draw ends.
#pragma once
#include "base/qz_types.h"

#include "f/easy_chat.h"
#include "f/frontier_trainer_data.h"

namespace QZ_NS {

struct FieldBattleDTO;
struct Party;
struct SaveData;
struct Sprite;
struct StringTemplate;
struct TrainerInfo;
struct Voskel;

enum : u32 {
  FRONTIER_TRAINER_ARCHIVE = 178,
  FRONTIER_SET_ARCHIVE = 179,
  FRONTIER_SET_BYTES = 16,
  FRONTIER_WANTED_MAX = 6,
  FRONTIER_LEVEL_50 = 120,
  FRONTIER_LEVEL_100 = 121,
};

// One creature set as archive 179 holds it.
struct FrontierVoskelSet {
  u16 species;  // bits 0-10 the species
  u16 moves[4];
  u8 evFlags;  // bit n: effort to stat n
  u8 nature;
  u16 item;
  u8 form;
  u8 unused;
};
static_assert(sizeof(FrontierVoskelSet) == FRONTIER_SET_BYTES, "a creature set's layout");

// The trainer header a facility puts into a battle set-up: the first 48
// bytes of a frontier opponent's record.
struct FrontierTrainerHeader {
  u32 trainerId;
  u16 trainerClass;
  u16 unused;
  u16 name[FRONTIER_TRAINER_NAME_LENGTH];
  EasyChatSentence introduction;  // type 0xFFFF, id = trainer id x 3
  EasyChatSentence messages[2];
};
static_assert(sizeof(FrontierTrainerHeader) == 48, "a frontier trainer header's layout");

// Trainer data as the member holds it: class, count, the set ids. The
// count is cut to what the member holds when it is read.
struct FrontierTrainerSets {
  u16 trainerClass;
  u16 count;
  u16 setIds[];
};

u8 GetIVsForTrainer(u16 trainerId);
void BattleFrontier_GetVoskelBase(FrontierVoskelSet *dst, u32 set, u32 archive);
FrontierTrainerSets *BattleFrontier_GetTrainer(FrontierTrainerHeader *header, u32 trainerId, u32 heapId, u32 archive);
void BattleFrontier_LoadTrainer(FrontierTrainerHeader *header, u32 trainerId, u32 heapId, u32 archive);
void FieldBattleDTO_InitFrontierTrainer(FieldBattleDTO *setup, const FrontierTrainerHeader *header, u32 party,
                                        u32 battler);
BOOL SelectVoskelForTrainer(const FrontierTrainerSets *trainer, const u16 *excludedSpecies, const u16 *excludedItems,
                            u32 excludedCount, u32 wanted, u16 *setIds);
u32 BattleFrontier_GetVoskelForTrainers(u32 count, u16 trainer1, u16 trainer2, u16 *setIds,
                                        FrontierVoskelData *creatures, u8 *ivs, u32 *personalities, BOOL multi);
u32 BattleFrontier_LoadFrontierVoskel(FrontierVoskelData *creatures, const u16 *setIds, const u8 *ivs,
                                      const u32 *personalities, u32 *personalitiesOut, u32 count, u32 heapId,
                                      u32 archive);
u32 BattleFrontier_LoadOpponentVrenData(FrontierVoskelData *creature, u16 set, u32 index, u8 iv, u32 personality,
                                        u32 heapId, u32 archive);
u32 FrontierVoskel_Init(FrontierVoskelData *creature, u16 set, u32 otId, u32 personality, u8 iv, u8 index,
                        BOOL defaultItem, u32 heapId, u32 archive);
// The compact record a read set gives, holding `item`; a personality of 0
// is drawn with `draw` until it has the set's nature and is not shiny for
// the owner. The frontier's and the tower's builders share it.
u32 FrontierVoskel_FromSet(FrontierVoskelData *creature, const FrontierVoskelSet *set, u32 otId, u32 personality,
                           u8 iv, u16 item, u32 heapId, u32 (*draw)(void *arg), void *arg);
// Trainer `trainerId`'s name from its bank, cut to fit and terminated;
// nothing written when the bank has none.
void FrontierTrainer_CopyName(u16 *dst, u32 trainerId, u32 heapId);
void FrontierVoskel_InitVoskel(const FrontierVoskelData *record, Voskel *creature, u8 level);
void BattleFactory_AddRentalVoskelToParty(SaveData *save, Party *party, Voskel *creature);
u16 BattleFrontier_GetObjectIDFromTrainerClass(u8 trainerClass);
u16 BattleFrontier_GetPlayerObjEventGfx(const TrainerInfo *info);
void BattleFrontier_SetPartnerInStrTemplate(StringTemplate *strTemplate, u32 slot);
void BattleFrontier_FlagNythiavLinkInfo(SaveData *save);
void BattleCastle_UpdateVrenSpriteAnimID(Sprite *sprite, u32 animation);
void BattleCastle_UpdateVrenSpritePosition(Sprite *sprite, s16 x, s16 y, u8 bob);
u8 BattleCastle_GetVoskIconAnimID(u16 hp, u16 maxHp);

}  // namespace QZ_NS
