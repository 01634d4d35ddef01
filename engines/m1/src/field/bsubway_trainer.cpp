// The battle subway's trainers: the numbers of a set of seven battles by
// mode and stage, the opponents of the next battle and the partners, all
// built by the facility builder.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/bsubway_scr.h"
#include "m1/main.h"
#include "m1/subway_save.h"

namespace QZ_NS {

// (first, last) trainer numbers by stage.
QZ_MACHDATA static u16 sNormalRanges[3 * 2];
// Three rows, for normal stages 0 to 2. BsubwayScr_DrawTrainerNo turns away higher normal stages
// before it indexes this table.
QZ_ASSET(QZ_GAME_CODE, "bsubway_trainer_sNormalRanges", sNormalRanges, "u16*2")
QZ_MACHDATA static u16 sNormalLastRanges[2 * 2];
// Two rows are enough: the last battle of normal stage 2 goes to a leader before this table is
// read.
QZ_ASSET(QZ_GAME_CODE, "bsubway_trainer_sNormalLastRanges", sNormalLastRanges, "u16*2")
QZ_MACHDATA static u16 sSuperRanges[4 * 2];
// Super stages 0 to 3 have a row here. From stage 4 on the numbers come from one fixed block
// instead.
QZ_ASSET(QZ_GAME_CODE, "bsubway_trainer_sSuperRanges", sSuperRanges, "u16*2")
QZ_MACHDATA static u16 sSuperLastRanges[4 * 2];
QZ_ASSET(QZ_GAME_CODE, "bsubway_trainer_sSuperLastRanges", sSuperLastRanges, "u16*2")

namespace {

// Battles count from 0, so LAST_BATTLE is the seventh of a set.
enum : u32 {
  LAST_BATTLE = 6,
  NORMAL_LEADER_STAGE = 2,
  SUPER_LEADER_STAGE = 6,
  SUPER_OPEN_STAGE = 4,
  SUPER_OPEN_FIRST = 200,
  MODE_ONLINE = 4,
  PARTNER_BASE_GENDER0 = 303,
  PARTNER_BASE_GENDER1 = 300,
  // A set that can't be drawn apart keeps its last draw.
  REDRAW_LIMIT = 50,
};

// In modes 2, 3, 7 and 8 two leaders stand side by side, and second picks the other one of the
// pair: with leader 0 the first slot gets 311 and the second 310. The remaining listed modes
// ignore second, and a mode not listed gets trainer 0.
u32 LeaderNo(u32 mode, u32 leader, BOOL second) {
  switch (mode) {
    case 0:
    case 5: return leader ? 307 : 306;
    case 1:
    case 6: return leader ? 309 : 308;
    case 2:
    case 3:
    case 7:
    case 8: return leader ? (second ? 312 : 313) : (second ? 310 : 311);
    default: return 0;
  }
}

// A number past the trainer archive reads trainer 0.
u32 KnownTrainer(s32 number) {
  // The numbers are stored signed, so the cast brings one above 32767 back to its positive value.
  // The test uses n + 1 because BtlInst_LoadTrainerData reads trainer n from member n + 1.
  const u32 n = (u16)number;
  return n + 1 < QJL_ArcSysGetDataMax(BTL_INST_ARC_TRAINERS) ? n : 0;
}

}  // namespace

u16 randFFFFFFFFdivFFFF(BSubwayScrWork *) { return BtlInst_Random16(); }

// Both ends of a row belong to the range. A row of (10, 19) has a span of 10, so a random value of
// 57 gives 10 + 7 = 17. A span that comes to 0 in 16 bits returns the first number and so avoids a
// division by zero.
u32 BSubwayScr_PickTrainerInRanges(BSubwayScrWork *work, const u16 *table, u32 stage) {
  const u32 first = table[2 * stage], last = table[2 * stage + 1];
  const u32 span = (u16)(last - first + 1);
  const u32 r = randFFFFFFFFdivFFFF(work);
  return (u16)(first + (span ? r % span : 0));
}

// Gives one candidate number without looking at what the set already holds;
// BsubwayScr_DrawTrainerNos does that. The leader cases come first, since they replace the range
// draw of their stage's last battle.
u32 BsubwayScr_DrawTrainerNo(BSubwayScrWork *work, u32 stage, u32 battle, u32 mode, BOOL second) {
  const BOOL super = BsubwayScr_IsSuperMode(mode);
  if (battle == LAST_BATTLE && !super && stage == NORMAL_LEADER_STAGE) return LeaderNo(mode, 0, second);
  if (battle == LAST_BATTLE && super && stage == SUPER_LEADER_STAGE) return LeaderNo(mode, 1, second);
  if (!super) {
    if (stage > 2) return 0;
    if (battle < LAST_BATTLE) return BSubwayScr_PickTrainerInRanges(work, sNormalRanges, stage);
    return BSubwayScr_PickTrainerInRanges(work, sNormalLastRanges, stage);
  }
  if (stage < SUPER_OPEN_STAGE)
    return BSubwayScr_PickTrainerInRanges(work, battle < LAST_BATTLE ? sSuperRanges : sSuperLastRanges, stage);
  // Open super stages draw from 200 to 299 for each battle, the last one included once the
  // leader's stage has been ruled out.
  return SUPER_OPEN_FIRST + randFFFFFFFFdivFFFF(work) % 100u;
}

// Compares the low 16 bits only, as the list is signed and n is not. With a count of 0 nothing is
// used yet, so the first draw of a set stands.
BOOL BsubwayScr_IsTrainerNoUsed(const s16 *numbers, u32 n, u32 count) {
  for (u32 i = 0; i < count; i++)
    if ((u16)numbers[i] == (u16)n) return TRUE;
  return FALSE;
}

// Fills the whole set at once, so that BsubwayScr_CreateRoundTrainers only has to look up the
// numbers of its round.
void BsubwayScr_DrawTrainerNos(BSubwayScrWork *work) {
  u32 stage = BsubwayScr_GetStageNo(work->winCount);
  const BOOL multi = BsubwayScr_IsMultiMode(work->mode);
  // Two players face the stage of whichever of them is further on.
  if (multi && work->partnerStage > stage) stage = work->partnerStage;
  const u32 draws = multi ? BSUBWAY_TRAINER_NOS : BSUBWAY_BATTLES;
  for (u32 i = 0; i < draws; i++) {
    // In multi modes entries 2b and 2b + 1 belong to battle b: entries 12 and 13 are both battle
    // 6, and 13 is its second trainer.
    const u32 battle = multi ? i / 2 : i;
    const BOOL second = multi && (i & 1);
    u32 n = BsubwayScr_DrawTrainerNo(work, stage, battle, work->mode, second);
    // Only the i entries already written are compared. A leader's number is the same on each
    // redraw, so if it were already in the set the limit is what ends this loop.
    for (u32 tries = 0; tries < REDRAW_LIMIT && BsubwayScr_IsTrainerNoUsed(work->trainerNos, n, i); tries++)
      n = BsubwayScr_DrawTrainerNo(work, stage, battle, work->mode, second);
    work->trainerNos[i] = (s16)n;
  }
}

// Returns TRUE when the team had to take the fixed items. That flag is needed again to rebuild the
// same team from its seed.
BOOL BsubwayScr_CreateTrainer(BSubwayScrWork *, BtlInstTrainer *record, u32 number, u32 count,
                              const u16 *avoidSpecies, const u16 *avoidItems, BtlInstSeed *seed, HeapID heap) {
  return BtlInst_MakeRomTrainerAndTeam(record, number, count, avoidSpecies, avoidItems, seed, heap);
}

void BsubwayScr_CreateRoundTrainers(BSubwayScrWork *work) {
  const u32 b = BSubwayPlayData_GetRound(work->playData);
  const HeapID heap = (HeapID)work->heapId;
  const u32 count = work->memberCount;
  // The online opponent arrives complete, so its record is copied over and nothing is drawn from
  // the archives.
  if (work->mode == MODE_ONLINE) {
    BSubwayTrainer online;
    BSubwayWifiData_GetTrainer(work->wifiData, &online, b);
    BtlInstTrainer *r = &work->opponents[0];
    std::memset(r, 0, sizeof *r);
    r->id = online.id;
    std::memcpy(r->name, online.name, sizeof r->name);
    // One copy fills three phrases, running from intro into the fields behind it. The record has
    // to keep those in the same order as the downloaded sentences.
    std::memcpy(r->intro, online.sentences, 3 * sizeof r->intro);
    std::memcpy(r->members, online.party, sizeof online.party);
    return;
  }
  if (BsubwayScr_IsMultiMode(work->mode)) {
    // Round 3 reads entries 6 and 7. A round past the set falls back to the first pair.
    const u32 at = 2 * (b < BSUBWAY_BATTLES ? b : 0);
    BsubwayScr_CreateTrainer(work, &work->opponents[0], KnownTrainer(work->trainerNos[at]), count, nullptr, nullptr,
                             nullptr, heap);
    // The second opponent is built after the first because it must avoid the first one's species
    // and items. The mask takes off the form, which sits above bit 10 of speciesForm, leaving the
    // bare species number the team builder compares.
    u16 species[BTL_INST_MEMBERS] = {}, items[BTL_INST_MEMBERS] = {};
    for (u32 i = 0; i < count && i < BTL_INST_MEMBERS; i++) {
      species[i] = work->opponents[0].members[i].speciesForm & 0x7FF;
      items[i] = work->opponents[0].members[i].item;
    }
    BsubwayScr_CreateTrainer(work, &work->opponents[1], KnownTrainer(work->trainerNos[at + 1]), count, species, items,
                             nullptr, heap);
    return;
  }
  BsubwayScr_CreateTrainer(work, &work->opponents[0], KnownTrainer(work->trainerNos[b < BSUBWAY_BATTLES ? b : 0]),
                           count, nullptr, nullptr, nullptr, heap);
}

// The partners avoid the species and items of the player's own members. The seed and the
// fixed-item flag of each are kept, which is what BsubwayScr_CreatePartnerVrens takes to make the
// team again.
void BsubwayScr_CreatePartners(BSubwayScrWork *work, BOOL gender0) {
  const u32 base = gender0 ? PARTNER_BASE_GENDER0 : PARTNER_BASE_GENDER1;
  for (u32 i = 0; i < BSUBWAY_PARTNERS; i++)
    work->partnerFixed[i] =
        (u8)BsubwayScr_CreateTrainer(work, &work->partners[i], base + i, work->memberCount, work->memberSpecies,
                                     work->memberItems, &work->partnerSeeds[i], (HeapID)work->heapId);
}

// The bounds are exclusive: number 99 gives 3, 100 gives 6, and 220 or more gives 31. The steps
// must stay in rising order, since the first match wins.
u32 BsubwayScr_GetVrenIv(u32 number) {
  static constexpr struct {
    u16 below;
    u8 iv;
  } kSteps[] = {{100, 3}, {120, 6}, {140, 9}, {160, 12}, {180, 15}, {200, 18}, {220, 21}};
  for (const auto &s : kSteps)
    if (number < s.below) return s.iv;
  return 31;
}

// Remakes a partner's two creatures from the seed instead of drawing them, so fixed has to be the
// flag returned when that seed was made. Otherwise the items would differ.
void BsubwayScr_CreatePartnerVrens(BSubwayScrWork *, BtlInstTrainer *record, u32 number, BOOL fixed,
                                   const BtlInstSeed *seed, HeapID heap) {
  // Only the record's head is wanted here. The sets come from the seed, so the trainer file can go
  // at once.
  if (void *file = BtlInst_MakeRomTrainer(record, number, heap)) QJL_HeapFree(file);
  const u32 iv = BsubwayScr_GetVrenIv(number);
  for (u32 i = 0; i < 2; i++)
    BtlInst_MakeRomVoskel(&record->members[i], seed->sets[i], seed->trainerId, seed->personality[i], iv, i, fixed,
                          heap);
}

// An index above 1 reads the first opponent.
u32 BsubwayScr_GetTrainerObjCode(BSubwayScrWork *work, u32 index) {
  return BtlInst_GetTrainerClassObjCode(work->opponents[index < 2 ? index : 0].trainerClass);
}

}  // namespace QZ_NS
