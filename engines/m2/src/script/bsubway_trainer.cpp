// The battle subway's trainers: the numbers drawn for a stage, the round's
// opponents and the partners built by the facility builder, and the battle
// set-up of a round.
#include "m2/bsubway_scr.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include <cstring>

#include "m2/btl_inst.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Both ends are included, so a range of a single trainer has first equal to last.
struct TrainerRange {
  u16 first;
  u16 last;
};

// Indexed by stage, 0 to 2, for the rounds before the last. The last round has its own table with
// two stages, because the boss takes that round in stage 2.
QZ_MACHDATA static TrainerRange sNormalTrainerRanges[3];
QZ_ASSET(QZ_GAME_CODE, "bsubway_trainer_sNormalTrainerRanges", sNormalTrainerRanges, "u16*2")
QZ_MACHDATA static TrainerRange sNormalLastTrainerRanges[2];
QZ_ASSET(QZ_GAME_CODE, "bsubway_trainer_sNormalLastTrainerRanges", sNormalLastTrainerRanges, "u16*2")
QZ_MACHDATA static TrainerRange sSuperTrainerRanges[4];
QZ_ASSET(QZ_GAME_CODE, "bsubway_trainer_sSuperTrainerRanges", sSuperTrainerRanges, "u16*2")
QZ_MACHDATA static TrainerRange sSuperLastTrainerRanges[4];
QZ_ASSET(QZ_GAME_CODE, "bsubway_trainer_sSuperLastTrainerRanges", sSuperLastTrainerRanges, "u16*2")

static_assert(sizeof(BtlInstTeamInfo) <= BSUBWAY_PARTNER_SUMMARY, "a partner's team summary");

enum : u32 {
  // Rounds count from 0, so this is the seventh.
  LAST_ROUND = 6,
  NORMAL_BOSS_STAGE = 2,
  SUPER_BOSS_STAGE = 6,
  SUPER_OPEN_STAGE = 4,
  SUPER_OPEN_FIRST = 200,
  PARTNER_MALE = 303,
  PARTNER_FEMALE = 300,
  // Past stage 2 a normal line has only its boss: every other draw is 0.
  // After this many redraws a repeated number is taken.
  REDRAW_LIMIT = 50,
};

// The cast keeps the low 16 bits of the quotient: 0xFFFF0000 divides to 0x10000 and comes out as
// 0.
u16 randFFFFFFFFdivFFFF(BSubwayScrWork *) { return (u16)(QJL_RandomLC(0xFFFFFFFFu) / 0xFFFFu); }

static u32 FromRange(BSubwayScrWork *work, const TrainerRange &r) {
  // For 10 to 14 the span is 5, and a random 13 gives 10 + 13 % 5 = 13. A range of 0 to 0xFFFF
  // wraps the span to 0; the test below then returns first instead of dividing by zero.
  const u32 span = (u32)(u16)(r.last - r.first + 1);
  const u32 v = randFFFFFFFFdivFFFF(work);
  return (u32)(u16)(r.first + (span ? v % span : 0));
}

// Fixed trainer for the last round of the boss stage. In the multi modes second picks between the
// pair: in mode 2 the first opponent is 311 and the second 310.
static u32 BossNo(u32 mode, u32 second) {
  switch (mode) {
  case 0: return 306;
  case 5: return 307;
  case 1: return 308;
  case 6: return 309;
  case 2: case 3: return second ? 310 : 311;
  case 7: case 8: return second ? 312 : 313;
  default: return 0;
  }
}

u32 BsubwayScr_DrawTrainerNo(BSubwayScrWork *work, u32 stage, u32 round, u32 mode, u32 second) {
  const bool super = BsubwayScr_IsSuperMode(mode);
  // Online opponents are read from the wifi data by BsubwayScr_CreateRoundTrainers, so no number
  // is drawn.
  if (mode == 4) return 0;
  // Tested ahead of the ranges: super stage 6 would otherwise get an open draw in its last round,
  // and normal stage 2 would get 0.
  if (round == LAST_ROUND && stage == (super ? SUPER_BOSS_STAGE : NORMAL_BOSS_STAGE)) return BossNo(mode, second);
  if (!super) {
    if (stage <= 2 && round < LAST_ROUND) return FromRange(work, sNormalTrainerRanges[stage]);
    if (stage <= 1 && round == LAST_ROUND) return FromRange(work, sNormalLastTrainerRanges[stage]);
    return 0;
  }
  if (stage < SUPER_OPEN_STAGE)
    return FromRange(work, round < LAST_ROUND ? sSuperTrainerRanges[stage] : sSuperLastTrainerRanges[stage]);
  // Super stages from 4 on draw from 200 to 299: a random 345 gives 245.
  return SUPER_OPEN_FIRST + randFFFFFFFFdivFFFF(work) % 100u;
}

// Both sides are compared as 16 bits, since the numbers are stored signed but drawn unsigned.
// Entries from count on are not looked at.
u32 BsubwayScr_IsTrainerNoUsed(const s16 *numbers, u32 number, u32 count) {
  for (u32 i = 0; i < count; i++)
    if ((u16)numbers[i] == (u16)number) return 1;
  return 0;
}

// Fills trainerNos for a whole stage. Multi modes store two numbers a round side by side, so i = 5
// is the second opponent of round 2, and they use the higher of the player's and the partner's
// stage.
void BsubwayScr_DrawTrainerNos(BSubwayScrWork *work) {
  u32 stage = BsubwayScr_GetStageNo(work->winCount);
  const bool multi = BsubwayScr_IsMultiMode(work->mode);
  if (multi && work->partnerStage > stage) stage = work->partnerStage;
  const u32 draws = multi ? BSUBWAY_TRAINER_NOS : BSUBWAY_ROUNDS;
  for (u32 i = 0; i < draws; i++) {
    const u32 round = multi ? i / 2 : i;
    const u32 second = multi ? i & 1 : 0;
    u32 n = BsubwayScr_DrawTrainerNo(work, stage, round, work->mode, second);
    // Checks just the i numbers drawn so far. The limit is what ends the loop when a draw can't
    // vary, as in normal stage 3, where each one is 0.
    for (u32 tries = 0; tries < REDRAW_LIMIT && BsubwayScr_IsTrainerNoUsed(work->trainerNos, n, i); tries++)
      n = BsubwayScr_DrawTrainerNo(work, stage, round, work->mode, second);
    work->trainerNos[i] = (s16)n;
  }
}

// Builds a trainer and team into record. A summary, when given, receives the whole BtlInstTeamInfo
// and needs room for it; the partner path keeps it so the same team can be rebuilt later. Null
// exclusion lists are passed by callers with nothing to rule out.
u32 BsubwayScr_CreateTrainer(BSubwayScrWork *, BtlInstTrainer *record, u32 trainerNo, u32 count,
                             const u16 *excludedSpecies, const u16 *excludedItems, u8 *summary, HeapID heap) {
  BtlInstTeamInfo info{};
  const BOOL relaxed =
      BtlInst_MakeRomTrainerAndTeam(record, trainerNo, count, excludedSpecies, excludedItems, &info, heap);
  if (summary) std::memcpy(summary, &info, sizeof info);
  return relaxed ? 1 : 0;
}

void BsubwayScr_CreateRoundTrainers(BSubwayScrWork *work) {
  const u32 round = BSubwayPlayData_GetRound(work->playData);
  const HeapID heap = (HeapID)work->heapId;
  if (work->mode == 4) {
    BSubwayWifiData_GetTrainer(work->wifiData, &work->opponents[0], round);
  } else if (BsubwayScr_IsMultiMode(work->mode)) {
    // Start of the round's pair: round 3 uses entries 6 and 7. A round past the end falls back to
    // the first pair, which keeps the index inside trainerNos.
    const u32 at = 2 * (round < BSUBWAY_ROUNDS ? round : 0);
    BsubwayScr_CreateTrainer(work, &work->opponents[0], (u16)work->trainerNos[at], work->memberNum, nullptr, nullptr,
                             nullptr, heap);
    // The second opponent is built with the first one's species and items excluded, so the first
    // has to exist already. The mask drops the form bits and leaves the species.
    u16 species[BTL_INST_MEMBERS] = {}, items[BTL_INST_MEMBERS] = {};
    for (u32 i = 0; i < work->memberNum && i < BTL_INST_MEMBERS; i++) {
      species[i] = work->opponents[0].members[i].speciesForm & 0x7FF;
      items[i] = work->opponents[0].members[i].item;
    }
    BsubwayScr_CreateTrainer(work, &work->opponents[1], (u16)work->trainerNos[at + 1], work->memberNum, species, items,
                             nullptr, heap);
  } else {
    BsubwayScr_CreateTrainer(work, &work->opponents[0], (u16)work->trainerNos[round < BSUBWAY_ROUNDS ? round : 0],
                             work->memberNum, nullptr, nullptr, nullptr, heap);
  }
}

u32 BsubwayScr_GetTrainerObjCode(BSubwayScrWork *work, u32 index) {
  return BtlInst_GetTrainerClassObjCode(work->opponents[index < 2 ? index : 0].trainerClass);
}

// Builds all the partner candidates, ruling out the player's own species and items.
// BsubwayScr_SetSelectedMembers or BsubwayScr_LoadMembers must have filled those caches
// beforehand.
void BsubwayScr_CreatePartners(BSubwayScrWork *work, u32 male) {
  const u32 base = male ? PARTNER_MALE : PARTNER_FEMALE;
  for (u32 i = 0; i < BSUBWAY_PARTNERS; i++)
    work->partnerRelaxed[i] =
        (u8)BsubwayScr_CreateTrainer(work, &work->partners[i], base + i, work->memberNum, work->memberSpecies,
                                     work->memberItems, work->partnerSummaries[i], (HeapID)work->heapId);
}

u32 BsubwayScr_GetVrenIv(u32 trainerNo) {
  // 3 below 100, then 3 more for every 20 numbers up to 21, and 31 from 220.
  if (trainerNo < 100) return 3;
  // The division rounds down: 150 gives 3 * (2 + 2) = 12, and 219 gives 3 * (5 + 2) = 21.
  if (trainerNo < 220) return 3 * ((trainerNo - 100) / 20 + 2);
  return 31;
}

// Rebuilds a partner from its saved summary: candidates, trainer id and pids come from there, so
// the team matches the one first offered. The relaxed flag must be the one saved with it.
void BsubwayScr_CreatePartnerVrens(BSubwayScrWork *, BtlInstTrainer *record, u32 trainerNo, u32 relaxed,
                                   const u8 *summary, HeapID heap) {
  BtlInstTeamInfo info;
  // Copied out because summary is a plain byte array with no promise of alignment for the struct.
  std::memcpy(&info, summary, sizeof info);
  std::memset(record, 0, sizeof *record);
  if (void *member = BtlInst_MakeRomTrainer(record, BTL_INST_ARC_TRAINERS, trainerNo, BTL_INST_MSG_NAMES, heap))
    QJL_HeapFree(member);
  const u32 iv = BsubwayScr_GetVrenIv(trainerNo);
  for (u32 i = 0; i < 2; i++)
    BtlInst_MakeRomVoskel(&record->members[i], BTL_INST_ARC_VOSKELS, info.candidates[i], info.trainerId,
                          info.pids[i], iv, i, relaxed, heap);
}

// Gathers the chosen members into a temporary party, in slot order and skipping empty slots, then
// makes the set-up. The result is returned, not stored in work->setup, the field
// BsubwayScr_DeleteWork frees.
BtlSetup *BsubwayScr_CreateBtlSetup(BSubwayScrWork *work, GameSystem *system) {
  VoskParty *source = BsubwayScr_GetParty(work);
  VoskParty *party = VoskParty_Create((HeapID)work->heapId);
  for (u32 i = 0; i < work->memberNum; i++) {
    const u32 pos = work->memberPos[i];
    if (source && pos < PARTY_SLOTS) VoskParty_AddVsk(party, VoskParty_GetVsk(source, pos));
  }
  const BtlInstTrainer *ally = BsubwayScr_IsPartnerMode(work->mode) ? &work->partners[BSubwayWork_PartnerIndex(work)] : nullptr;
  BtlSetup *setup = SetupQuirrowBattle(system, party, work->mode, work->opponents, ally, work->memberNum);
  // The temporary party ends here, so the set-up must not hold on to it.
  QJL_HeapFree(party);
  return setup;
}

} // namespace QZ_NS
