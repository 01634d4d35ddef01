// The battle facilities' trainers: the 288-byte trainer record with its
// 60-byte creature records, trainers and teams made from the facility's
// archives, the partner seed that rebuilds a partner, and the battle set-up
// both facilities start their battles from.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct BtlSetup;
struct GSYS;
struct PartyVsk;
struct VoskParty;

enum : u32 {
  BTL_INST_TRAINER_SIZE = 288,
  BTL_INST_VSK_SIZE = 60,
  BTL_INST_SEED_SIZE = 20,
  BTL_INST_MEMBERS = 4,
  BTL_INST_ARC_SETS = 214,
  BTL_INST_ARC_TRAINERS = 215,
  BTL_INST_MSG_NAMES = 11,
  BTL_INST_MSG_SPECIES = 70,
  BTL_INST_NO_PHRASE = 0xFFFF,
  BTL_INST_ONLINE_ID = 0xFFFF,
  BTL_INST_ITEM_RETRIES = 50,
  BTL_INST_CLASS_CODES = 53,
  BTL_INST_FIXED_ITEMS = 4,
  BTL_INST_AI = 135,
  BTL_INST_LEVEL = 50,
  BTL_INST_HEAP = 4,
};

struct BtlInstVoskel {
  u16 speciesForm;  // species in bits 0-10, form in 11-15
  u16 item;
  u16 moves[4];
  u32 trainerId;
  u32 personality;
  u32 ivs;  // six 5-bit fields
  u8 effort[6];
  u8 ppUps;  // two bits a move
  u8 param12;
  u8 ability;
  u8 friendship;
  u16 nickname[11];
  u8 nature;
  u8 zero[3];
};
static_assert(sizeof(BtlInstVoskel) == BTL_INST_VSK_SIZE && offsetof(BtlInstVoskel, nickname) == 34 &&
                  offsetof(BtlInstVoskel, nature) == 56,
              "the facility creature record");

struct BtlInstTrainer {
  u32 id;  // trainer number + 1, BTL_INST_ONLINE_ID for an online trainer
  u16 trainerClass;
  u16 zero;
  u16 name[8];
  u16 intro[4];  // intro[0] BTL_INST_NO_PHRASE: intro[1] is a message id
  u16 win[4];
  u16 lose[4];
  BtlInstVoskel members[BTL_INST_MEMBERS];
};
static_assert(sizeof(BtlInstTrainer) == BTL_INST_TRAINER_SIZE && offsetof(BtlInstTrainer, intro) == 24 &&
                  offsetof(BtlInstTrainer, members) == 48,
              "the facility trainer record");

// A creature set of archive 214.
struct BtlInstSet {
  u16 species;
  u16 moves[4];
  u8 effortFlags;
  u8 nature;
  u16 item;
  u16 form;
};
static_assert(sizeof(BtlInstSet) == 16, "a creature set");

// What rebuilds a partner's first two creatures (kept in the play data).
struct BtlInstSeed {
  u32 trainerId;
  u16 sets[2];
  u32 personality[2];
  u8 natures[2];
  u8 zero[2];
};
static_assert(sizeof(BtlInstSeed) == BTL_INST_SEED_SIZE && offsetof(BtlInstSeed, personality) == 8 &&
                  offsetof(BtlInstSeed, natures) == 16,
              "the partner seed");

u16 BtlInst_Random16(void);
u32 BtlInst_GetTrainerIV(u32 number);
u32 BtlInst_GetTrainerClassObjCode(u32 trainerClass);
BOOL BtlInst_TrainerHasWords(const BtlInstTrainer *record);
// The trainer file of `number`, none when it is missing; the caller frees it.
void *BtlInst_LoadTrainerData(u32 number, HeapID heap);
void BtlInst_ReadVoskelData(BtlInstSet *out, u32 set);
void *BtlInst_MakeRomTrainer(BtlInstTrainer *record, u32 number, HeapID heap);
u32 BtlInst_MakeRomVoskel(BtlInstVoskel *out, u32 set, u32 trainerId, u32 personality, u32 iv, u32 position,
                          BOOL fixedItems, HeapID heap);
BOOL BtlInst_MakeRomTeam(const void *trainerFile, u32 number, BtlInstVoskel *out, u32 count, const u16 *avoidSpecies,
                         const u16 *avoidItems, BtlInstSeed *seed, HeapID heap);
BOOL BtlInst_MakeRomTrainerAndTeam(BtlInstTrainer *record, u32 number, u32 count, const u16 *avoidSpecies,
                                   const u16 *avoidItems, BtlInstSeed *seed, HeapID heap);

void genSubwayBtlInstituteVosk(const BtlInstVoskel *record, PartyVsk *out);
BtlSetup *SetupQuirrowBattle(GSYS *gsys, VoskParty *party, u32 mode, const BtlInstTrainer *opponents,
                             const BtlInstTrainer *partner, u32 count);

}  // namespace QZ_NS
