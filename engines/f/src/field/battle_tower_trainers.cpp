// The tower's generated trainers: a trainer from the tower's trainer data
// and each creature from a fixed creature set, with personality, values and
// held item drawn from the tower's generator, so a seed always gives the
// same team; the tower partners and a saved partner rebuilt from its seeds.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_tower.h"
#include "f/frontier_data.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/string.h"
#include "f/varc.h"
#include "f/voskzuv.h"
#include "f/voskel.h"
#include "f/string_template.h"
#include "f/save_data.h"
#include "f/party.h"
#include "f/online_tower.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

struct TrainerClassObject {
  u16 trainerClass, objectId;
};

// Held items by creature position when a trainer's cannot be kept apart,
// and the overworld figure of each trainer class, the ROM's.
QZ_MACHDATA static u16 sBattleTowerReservedItems[FRONTIER_TRAINER_VOSKELS];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_trainers_sBattleTowerReservedItems", sBattleTowerReservedItems, "u16")
QZ_MACHDATA static u16 partnerGraphics[BATTLE_TOWER_PARTNERS];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_trainers_partnerGraphics", partnerGraphics, "u16")
QZ_MACHDATA static TrainerClassObject sTrainerClassToObjectID[64];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_trainers_sTrainerClassToObjectID", sTrainerClassToObjectID, "u16*2")

namespace {

enum : u32 {
  TRAINER_ARCHIVE = 178,
  SET_ARCHIVE = 179,
  SET_BYTES = 16,
  NATURES = 25,
  TRAINER_HEADER_BYTES = 4,
  ITEM_CONFLICTS_MAX = 50,
  SAME_SPECIES_DRAWS_MAX = 1000,
  CLASS_OBJECT_SEARCHED = 63,
  DEFAULT_OBJECT = 3,
  NAME_END = 0xFFFF,
};

using CreatureSet = FrontierVoskelSet;

// A set the archive does not hold whole reads as empty (species 0).
CreatureSet ReadSet(u32 setId, u32 heapId) {
  CreatureSet set = {};
  if (VARC_GetMemberSizeByIndexPair(SET_ARCHIVE, setId) < SET_BYTES) {
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": battle tower: creature set %u: member shorter than %u bytes\n", setId, (u32)SET_BYTES);
    return set;
  }
  void *data = VARC_AllocAtEndAndReadWholeMemberByIndexPair(SET_ARCHIVE, setId, heapId);
  if (data) {
    std::memcpy(&set, data, sizeof set);
    Heap_Free(data);
  }
  // No personality has a nature past 24: the draw for one would not end.
  if (set.nature >= NATURES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle tower: creature set %u: nature %u past 24\n", setId, set.nature);
    set = {};
  }
  return set;
}

u32 Draw32(BattleTower *tower) {
  const u32 low = BattleTower_GetRandom(tower);
  return low | (u32)BattleTower_GetRandom(tower) << 16;
}

}  // namespace

u8 BattleTower_GetIVsFromTrainerID(u16 trainerId) {
  if (trainerId < 100) return 3;
  if (trainerId >= 220) return 31;
  return (u8)(6 + 3 * ((trainerId - 100) / 20));
}

// Loads the trainer's base data into the record; null when its member is
// too short to hold it. The caller frees what is returned.
void *BattleTower_GetTrainer(FrontierTrainerData *trainer, u16 trainerId, u32 heapId) {
  std::memset(trainer, 0, sizeof *trainer);
  const u32 size = VARC_GetMemberSizeByIndexPair(TRAINER_ARCHIVE, trainerId);
  u8 *data = size >= TRAINER_HEADER_BYTES
                 ? (u8 *)VARC_AllocAndReadWholeMemberByIndexPair(TRAINER_ARCHIVE, trainerId, heapId)
                 : nullptr;
  if (!data) {
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": battle tower: trainer %u: member shorter than its %u-byte header\n", trainerId,
                 (u32)TRAINER_HEADER_BYTES);
    return nullptr;
  }
  u16 count;
  std::memcpy(&count, data + 2, 2);
  if (TRAINER_HEADER_BYTES + 2u * count > size) {
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": battle tower: trainer %u: %u sets past the member's %u bytes\n", trainerId, count, size);
    count = (u16)((size - TRAINER_HEADER_BYTES) / 2);
    std::memcpy(data + 2, &count, 2);
  }
  trainer->trainerId = trainerId;
  std::memcpy(&trainer->trainerClass, data, 2);
  trainer->introduction.type = NAME_END;  // the marker after the name
  trainer->introduction.id = (u16)(trainerId * 3);
  FrontierTrainer_CopyName(trainer->name, trainerId, heapId);
  return data;
}

u32 InitFrontierVoskel(BattleTower *tower, FrontierVoskelData *zuz, u16 setId, u32 otId, u32 personality, u8 iv,
                       u8 position, BOOL reservedItems, u32 heapId) {
  const CreatureSet set = ReadSet(setId, heapId);
  const u16 item = reservedItems ? sBattleTowerReservedItems[position % FRONTIER_TRAINER_VOSKELS] : set.item;
  return FrontierVoskel_FromSet(zuz, &set, otId, personality, iv, item, heapId,
                                [](void *t) { return Draw32((BattleTower *)t); }, tower);
}

namespace {

bool Contains(const u16 *list, u32 count, u16 value) {
  for (u32 i = 0; list && i < count; i++)
    if (list[i] == value) return true;
  return false;
}

}  // namespace

BOOL BattleTower_InitStatTrainer(BattleTower *tower, FrontierTrainerData *trainer, u16 trainerId, u32 count,
                                 const u16 *excludedSpecies, const u16 *excludedItems,
                                 BattleTowerPartnerSeeds *seeds, u32 heapId) {
  if (count > FRONTIER_TRAINER_VOSKELS) {
    ErrorHandling_AssertFail();
    count = FRONTIER_TRAINER_VOSKELS;
  }
  u8 *data = (u8 *)BattleTower_GetTrainer(trainer, trainerId, heapId);
  u16 setCount = 0;
  if (data) std::memcpy(&setCount, data + 2, 2);
  // A trainer without sets builds no creature.
  if (!setCount) count = 0;
  u16 setIds[FRONTIER_TRAINER_VOSKELS] = {}, species[FRONTIER_TRAINER_VOSKELS] = {}, items[FRONTIER_TRAINER_VOSKELS] = {};
  u32 conflicts = 0, picked = 0, draws = 0;
  while (picked < count) {
    const u32 r = BattleTower_GetRandom(tower);
    u16 setId;
    std::memcpy(&setId, data + TRAINER_HEADER_BYTES + 2 * (r % setCount), 2);
    const CreatureSet set = ReadSet(setId, heapId);
    // Too few species to choose from: the repeat is kept.
    const bool giveUp = ++draws >= SAME_SPECIES_DRAWS_MAX;
    if (!giveUp && (Contains(species, picked, set.species) || Contains(excludedSpecies, count, set.species))) continue;
    if (conflicts < ITEM_CONFLICTS_MAX && set.item &&
        (Contains(items, picked, set.item) || Contains(excludedItems, count, set.item))) {
      conflicts++;
      continue;
    }
    setIds[picked] = setId, species[picked] = set.species, items[picked] = set.item;
    picked++;
  }
  const u8 iv = BattleTower_GetIVsFromTrainerID(trainerId);
  const u32 otId = Draw32(tower);
  const BOOL reserved = conflicts >= ITEM_CONFLICTS_MAX;
  u32 personalities[FRONTIER_TRAINER_VOSKELS] = {};
  for (u32 i = 0; i < count; i++)
    personalities[i] = InitFrontierVoskel(tower, &trainer->voskels[i], setIds[i], otId, 0, iv, (u8)i, reserved, heapId);
  if (seeds) {
    seeds->otId = otId;
    for (u32 i = 0; i < 2; i++) seeds->setIds[i] = setIds[i], seeds->personalities[i] = personalities[i];
  }
  if (data) Heap_Free(data);
  return reserved;
}

void BattleTower_RestoreStatTrainer(BattleTower *tower, FrontierTrainerData *trainer, u16 trainerId, u32 reservedItems,
                                    const BattleTowerPartnerSeeds *seeds, u32 heapId) {
  if (void *data = BattleTower_GetTrainer(trainer, trainerId, heapId)) Heap_Free(data);
  const u8 iv = BattleTower_GetIVsFromTrainerID(trainerId);
  for (u32 i = 0; i < 2; i++)
    InitFrontierVoskel(tower, &trainer->voskels[i], seeds->setIds[i], seeds->otId, seeds->personalities[i], iv, (u8)i,
                       reservedItems, heapId);
}

void BattleTower_InitAllStatTrainers(BattleTower *tower) {
  for (u32 p = 0; p < BATTLE_TOWER_PARTNERS; p++)
    tower->partnerReservedItems[p] = (u8)BattleTower_InitStatTrainer(
        tower, &tower->trainers[2 + p], (u16)(BATTLE_TOWER_PARTNER_FIRST_ID + p), tower->partySize,
        tower->selectedSpecies, tower->selectedItems, &tower->partnerSeeds[p], tower->heapId);
}

u16 BattleTower_GetObjectIDFromTrainerClass(u8 trainerClass) {
  for (u32 i = 0; i < CLASS_OBJECT_SEARCHED; i++)
    if (sTrainerClassToObjectID[i].trainerClass == trainerClass) return sTrainerClassToObjectID[i].objectId;
  return DEFAULT_OBJECT;
}

u16 BattleTower_GetPartnerGraphics(u32 partner) { return partnerGraphics[partner % BATTLE_TOWER_PARTNERS]; }

u16 BattleTower_GetObjectIDFromOpponentID(BattleTower *tower, u32 n) {
  return BattleTower_GetObjectIDFromTrainerClass((u8)tower->trainers[n % BATTLE_TOWER_TRAINERS].trainerClass);
}

void CopyVoskelToFrontierVren(FrontierVoskelData *dest, Voskel *zuz) {
  std::memset(dest, 0, sizeof *dest);
  const auto get = [zuz](u32 id) { return Voskel_GetValue(zuz, id, nullptr); };
  dest->speciesAndForm = (u16)((get(VOSKEL_VALUE_SPECIES) & 0x7FF) | get(VOSKEL_VALUE_FORM) << 11);
  dest->item = (u16)get(VOSKEL_VALUE_HELD_ITEM);
  for (u32 i = 0; i < 4; i++) {
    dest->moves[i] = (u16)get(VOSKEL_VALUE_MOVE1 + i);
    dest->ppUps = (u8)(dest->ppUps | (get(VOSKEL_VALUE_PP_UPS1 + i) & 3) << (2 * i));
  }
  dest->language = (u8)get(VOSKEL_VALUE_LANGUAGE);
  dest->otId = get(VOSKEL_VALUE_OT_ID);
  dest->personality = get(VOSKEL_VALUE_PERSONALITY);
  dest->ivsAndFlags = get(VOSKEL_VALUE_COMBINED_IVS);
  for (u32 stat = 0; stat < 6; stat++) dest->evs[stat] = (u8)get(VOSKEL_VALUE_HP_EV + stat);
  dest->ability = (u8)get(VOSKEL_VALUE_ABILITY);
  dest->friendship = (u8)get(VOSKEL_VALUE_FRIENDSHIP);
  Voskel_GetValue(zuz, VOSKEL_VALUE_NICKNAME, dest->nickname);
}

void SaveTeamToTowerRecord(BattleTower *tower, SaveData *save, u32 teamSlot) {
  enum : u32 { TEAM_VOSKELS = TOWER_TEAM_BYTES / sizeof(FrontierVoskelData) };
  auto *team = (FrontierVoskelData *)Heap_AllocAtEnd(tower->heapId, TOWER_TEAM_BYTES);
  if (!team) return;
  Party *party = SaveData_GetParty(save);
  const u32 count = Party_GetCurrentCount(party);
  for (u32 i = 0; i < TEAM_VOSKELS; i++) {
    const u8 slot = tower->selectedPartySlots[i];
    if (slot < count) CopyVoskelToFrontierVren(&team[i], Party_GetVoskelBySlotIndex(party, slot));
    else std::memset(&team[i], 0, sizeof team[i]);
  }
  WifiBattleTowerRecord_SetTeam(SaveData_GetWifiBattleTowerRecord(save), teamSlot, team);
  std::memset(team, 0, TOWER_TEAM_BYTES);
  Heap_Free(team);
}

StringTemplate *BattleFrontier_MakeSeenBanlistSpeciesMsg(SaveData *save, u16 number, u16 attribute, u8 unused,
                                                         u8 *count) {
  enum : u32 { SLOTS = 19, SLOT_LENGTH = 14, TEMPLATE_HEAP = 4, BANLIST = 18, SPECIES_NAME_BANK = 412 };
  StringTemplate *strTemplate = StringTemplate_New(SLOTS, SLOT_LENGTH, TEMPLATE_HEAP);
  *count = 0;
  if (!strTemplate) return nullptr;
  StringTemplate_SetNumber(strTemplate, 0, number, 1, PADDING_NONE, 1);
  const Voskzuv *index = SaveData_GetVoskzuv(save);
  for (u32 i = 0; i < BANLIST; i++) {
    const u16 species = Voskel_GetBattleFrontierBanlistEntry(i);
    if (!Voskzuv_HasSeenSpecies(index, species)) continue;
    SetArgFromArchive(strTemplate, *count + 1u, species, SPECIES_NAME_BANK);
    (*count)++;
  }
  return strTemplate;
}

}  // namespace QZ_NS
