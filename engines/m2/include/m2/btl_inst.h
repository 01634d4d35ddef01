// The battle facilities' trainers: the 288-byte trainer record and its
// 60-byte creature records, teams built for ROM trainers, and the battle
// set-ups of the subway, the trial house, rental battles and the endless
// dungeon.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/random.h"

namespace QZ_NS {

// Carries a facility trainer from archive data to a battle set-up. A BtlInstCandidate read from
// the creature archive supplies species, moves, item and nature for a BtlInstVoskel, and up to
// four of those sit in one BtlInstTrainer. The party functions then turn such records into
// PartyVsk or VoskParty data at a level the caller gives, and the set-up functions return or fill
// a BtlSetup. Random choices in BtlInst_MakeRomTeam draw on a generator passed in by the caller,
// so its state carries on between calls.
struct BtlFieldStatus;
struct BtlSetup;
struct GameSystem;
struct PartyVsk;
struct TrainerBattleSetup;
struct VoskParty;

enum : u32 {
  BTL_INST_TRAINER_SIZE = 288,
  BTL_INST_VSK_SIZE = 60,
  BTL_INST_MEMBERS = 4,
  BTL_INST_ARC_VOSKELS = 211,
  BTL_INST_ARC_TRAINERS = 212,
  BTL_INST_MSG_NAMES = 15,
  BTL_INST_ROM_MARKER = 0xFFFF,
  BTL_INST_DOWNLOADED_ID = 0xFFFF,
  BTL_INST_ITEM_TRIES = 50,
  BTL_INST_CLASS_OBJ_CODES = 53,
  BTL_INST_RENTAL_ITEMS = 4,
  BTL_INST_AI = 135,
  BTL_INST_LEVEL = 50,
};

struct BtlInstVoskel {
  // Species 25 in form 2 is stored as 2 * 2048 + 25 = 4121. The split leaves room for species up
  // to 2047 and forms up to 31, so mask before using either part.
  u16 speciesForm;  // bits 0-10 species, 11-15 form
  u16 item;
  u16 moves[4];
  u32 trainerId;
  u32 pid;
  // Six fields of 5 bits fill 30 of the 32 bits, and each holds 0 to 31. Speed comes fourth,
  // before both special stats, so an index into a differently ordered stat list would pick the
  // wrong field.
  u32 ivs;  // 5 bits each: hit points, attack, defence, speed, special attack, special defence
  u8 effort[6];
  u8 ppRaises;
  u8 language;
  u8 ability;
  u8 friendship;
  u16 nickname[11];
  u8 nature;
  u8 unused[3];
};
// The first six halfwords end at 12, the three words at 24, the effort bytes and four single bytes
// at 34, and the eleven name units at 56. A new field has to come out of the unused bytes, or the
// checks here fail.
static_assert(sizeof(BtlInstVoskel) == BTL_INST_VSK_SIZE && offsetof(BtlInstVoskel, nickname) == 34 &&
                  offsetof(BtlInstVoskel, nature) == 56,
              "the facility creature record");

struct BtlInstTrainer {
  u32 id;
  u16 trainerClass;
  u16 unused;
  u16 name[8];
  u16 sentences[3][4];  // ROM trainers: first word the marker, the next their message number
  BtlInstVoskel members[BTL_INST_MEMBERS];
};
// The header and name take 4 + 2 + 2 + 16 = 24 bytes, the sentences another 24, and four creatures
// of 60 bytes bring the total to 288. Changing the creature record or the member count therefore
// changes this size too.
static_assert(sizeof(BtlInstTrainer) == BTL_INST_TRAINER_SIZE && offsetof(BtlInstTrainer, sentences) == 24 &&
                  offsetof(BtlInstTrainer, members) == 48,
              "the facility trainer record");

// A candidate of the creature archive.
struct BtlInstCandidate {
  u16 species;
  u16 moves[4];
  u8 effortMask;
  u8 nature;
  u16 item;
  u16 form;
};
static_assert(sizeof(BtlInstCandidate) == 16, "the facility candidate");

struct BtlInstTeamInfo {
  u32 trainerId;
  u16 candidates[2];
  // Only 16 bits wide, so an entry cannot hold the whole of a creature's 32-bit pid.
  u16 pids[2];
  u8 natures[2];
  u8 pad[2];
};

u16 BtlInst_Random16(MATHRandContext32 *rng);
u32 BtlInst_GetTrainerIV(u32 index);
void *BtlInst_LoadTrainerData(u32 archive, u32 index, HeapID heap);
void *BtlInst_MakeRomTrainer(BtlInstTrainer *out, u32 archive, u32 index, u32 messageBank, HeapID heap);
BOOL BtlInst_MakeRomTeam(const void *trainerMember, u32 index, BtlInstVoskel *out, u32 count, u32 archive,
                         const u16 *excludedSpecies, const u16 *excludedItems, BtlInstTeamInfo *info,
                         MATHRandContext32 *rng, u32 iv, HeapID heap);
BOOL BtlInst_MakeRomTrainerAndTeam(BtlInstTrainer *out, u32 index, u32 count, const u16 *excludedSpecies,
                                   const u16 *excludedItems, BtlInstTeamInfo *info, HeapID heap);
// A candidate has no pid or individual values of its own, so both come in as arguments here.
u32 BtlInst_MakeRomVoskel(BtlInstVoskel *out, u32 archive, u32 candidate, u32 trainerId, u32 pid, u32 iv,
                          u32 position, BOOL tableItem, HeapID heap);
void BtlInst_ReadVoskelData(u32 archive, BtlInstCandidate *out, u32 candidate);
u32 BtlInst_GetRomTrainerClass(u32 archive, u32 index, HeapID heap);
u32 BtlInst_GetRomTrainerObjCode(u32 archive, u32 index, HeapID heap);
u32 BtlInst_GetTrainerClassObjCode(u32 trainerClass);
void genSubwayBtlInstituteVosk(const BtlInstVoskel *record, PartyVsk *out, u32 level);
void BtlInst_MakeParty(VoskParty *party, const BtlInstVoskel *records, u32 level, u32 count, HeapID heap);
void LoadQuirrowParty(const BtlInstTrainer *trainer, VoskParty *party, u32 level, u32 count, HeapID heap);
void BtlInst_SetSetupTrainer(u32 mode, u32 trainerId, const BtlInstTrainer *record, TrainerBattleSetup *trainer,
                             u32 ai, BOOL clearWords, BOOL copyWords);
BOOL BtlInst_TrainerHasWords(const BtlInstTrainer *record);
void RestrictPlayerParty(VoskParty *party, VoskParty *out, u32 count, u32 level, HeapID heap);
BtlSetup *BtlSetup_SetTrainerQuirrow(GameSystem *system, u32 mode, BtlFieldStatus *fs, u32 recordFlag, HeapID heap);
void BtlSetup_SetQuirrowParty(BtlSetup *setup, const BtlInstTrainer *record, u32 index, u32 mode, u32 count,
                              HeapID heap);
void SetQuirrowTrainer(BtlSetup *setup, u32 index, const BtlInstTrainer *record, u32 idBase);
BtlSetup *SetupQuirrowBattle(GameSystem *system, VoskParty *playerParty, u32 mode, const BtlInstTrainer *records,
                             const BtlInstTrainer *ally, u32 count);
// The upper level comes before the lower one. Both are u32, so swapped arguments still compile.
BtlSetup *SetupInfinityDungeonBattle(GameSystem *system, VoskParty *playerParty, u32 memberCount, u32 reserved,
                                     u32 enemyCount, const BtlInstTrainer *record, u32 idBase, u32 maxLevel,
                                     u32 minLevel, u32 version, u32 background, void *field, MATHRandContext32 *rng);
BtlSetup *BtlSetup_SetTrainerRental(GameSystem *system, VoskParty *party, u32 style);

} // namespace QZ_NS
