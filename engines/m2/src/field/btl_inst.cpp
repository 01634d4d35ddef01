// The battle facilities' trainers and teams, and the set-ups of their
// battles (run as facility battles: no experience, bag or index entries).
#include "m2/btl_inst.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/battle_proc.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Builds opponents for facility battles from archive data and turns them into battle set-ups. A
// trainer's member lists candidate numbers; BtlInst_MakeRomTeam draws from them, keeping species
// and items distinct within a limited number of tries, and writes compact records.
// genSubwayBtlInstituteVosk later expands such a record into a party creature at the wanted level.
// The set-up functions first create a BtlSetup for the battle style and then fill its trainers and
// parties by index, with the player at 0.
enum : u32 {
  MSG_ARCHIVE_TEXT = 2,
  MSG_SPECIES_NAMES = 90,
  MOVE_NO_FRIENDSHIP = 218,
  EFFORT_TOTAL = 510,
  EFFORT_MAX = 255,
  OBJ_CODE_NONE = 10,
  DUNGEON_VERSION_M2 = 23,
  GROUND_DUNGEON_M2 = 0x12,
  GROUND_DUNGEON_L2 = 0x13,
  BATTLE_TYPE_TRAINER = 1,
  BATTLE_TYPE_FACILITY = 2,
  TRAINER_HEADER_WORDS = 2,
};

// Two 16-bit values in this order, matching the "u16*2" layout of the asset that fills the table.
struct ClassObjCode {
  u16 trainerClass;
  u16 objCode;
};

// One item for each team position, used for the whole team when BtlInst_MakeRomTeam runs out of
// item tries.
QZ_MACHDATA static u16 sRentalItems[BTL_INST_RENTAL_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "btl_inst_sRentalItems", sRentalItems, "u16")
QZ_MACHDATA static ClassObjCode sTrainerClassObjCodes[BTL_INST_CLASS_OBJ_CODES];
QZ_ASSET(QZ_GAME_CODE, "btl_inst_sTrainerClassObjCodes", sTrainerClassObjCodes, "u16*2")

namespace {

// The engine's division: by zero it gives the dividend and remainder 0.
u32 Mod(u32 a, u32 b) { return b ? a % b : 0; }

// A ROM trainer member: class, candidate count, candidates; the count is
// cut to what the member holds.
struct TrainerMember {
  u16 trainerClass;
  u16 count;
  // Points into the loaded member, so it is valid only until that member is freed.
  const u16 *candidates;
};

TrainerMember ReadMember(const void *member, u32 length) {
  const u16 *w = (const u16 *)member;
  TrainerMember m{0, 0, nullptr};
  // A missing member or one without a full header gives class 0, count 0 and no candidates.
  if (!member || length < TRAINER_HEADER_WORDS * 2) return m;
  m.trainerClass = w[0];
  // A member of 10 bytes holds 5 words, 3 of them candidates, so a stated count of 8 is cut to 3.
  m.count = (u16)(w[1] <= length / 2 - TRAINER_HEADER_WORDS ? w[1] : length / 2 - TRAINER_HEADER_WORDS);
  m.candidates = w + TRAINER_HEADER_WORDS;
  return m;
}

void LoadName(u32 bank, u32 entry, u16 *out, u32 count, HeapID heap) {
  // Filled with terminators first, so a text bank that cannot be loaded leaves an empty name
  // instead of stray characters.
  for (u32 i = 0; i < count; i++) out[i] = CHAR_EOM;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE_TEXT, bank, heap);
  if (!msg) return;
  QJL_MsgDataLoadRawStr(msg, entry, out, count);
  QJL_MsgDataFree(msg);
}

void SetP(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

// Creates the trainer on first use and returns the existing one afterwards; the heap matters only
// for the first call. PartyOf works the same way.
TrainerBattleSetup *TrainerOf(BtlSetup *setup, u32 index, HeapID heap) {
  if (!setup->trainers[index]) setup->trainers[index] = TrainerBattleSetup_Create(heap);
  return setup->trainers[index];
}

VoskParty *PartyOf(BtlSetup *setup, u32 index, HeapID heap) {
  if (!setup->parties[index]) setup->parties[index] = VoskParty_Create(heap);
  return setup->parties[index];
}

} // namespace

// ---------------------------------------------------------------- ROM trainers

u16 BtlInst_Random16(MATHRandContext32 *rng) {
  const u32 r = rng ? MATH_Rand32(rng, 0xFFFFFFFFu) : QJL_RandomLC(0xFFFFFFFFu);
  return (u16)(r / 0xFFFF);
}

u32 BtlInst_GetTrainerIV(u32 index) {
  static const struct {
    u16 below;
    u8 iv;
  } kSteps[] = {{50, 3}, {70, 6}, {90, 9}, {110, 12}, {160, 15}, {180, 18}, {200, 21}};
  // The first limit above the index decides, so the steps have to stay in rising order: 49 gives
  // 3, 50 gives 6, 199 gives 21, and from 200 on it is 31.
  for (const auto &s : kSteps)
    if (index < s.below) return s.iv;
  return 31;
}

void *BtlInst_LoadTrainerData(u32 archive, u32 index, HeapID heap) {
  // Trainers are numbered from 0 but their members from 1. The caller frees the returned block.
  return QJL_ArcSysReadHeapNewLZ((ARCID)archive, index + 1, TRUE, heap);
}

// The class and count are copied into m, but its candidates point into the returned member, which
// the caller has to free.
static void *LoadTrainer(u32 archive, u32 index, HeapID heap, TrainerMember *m) {
  u32 length = 0;
  void *member = QJL_ArcSysReadHeapNewLZGetLen((ARCID)archive, index + 1, TRUE, heap, &length);
  *m = ReadMember(member, length);
  return member;
}

// Fills in everything but the team. The returned member is still needed for BtlInst_MakeRomTeam,
// and the caller frees it after that.
void *BtlInst_MakeRomTrainer(BtlInstTrainer *out, u32 archive, u32 index, u32 messageBank, HeapID heap) {
  std::memset(out, 0, sizeof *out);
  TrainerMember m;
  void *member = LoadTrainer(archive, index, heap, &m);
  // The team builder reads the count from the member: keep it inside it.
  if (member && m.candidates) ((u16 *)member)[1] = m.count;
  // The id counts from 1, in line with the member number; SetQuirrowTrainer takes the 1 off again.
  out->id = index + 1;
  out->sentences[0][0] = BTL_INST_ROM_MARKER;
  out->sentences[0][1] = (u16)(index * 3);
  out->trainerClass = m.trainerClass;
  LoadName(messageBank, index, out->name, 8, heap);
  return member;
}

// A member shorter than the record is not read at all, which leaves the record zeroed.
void BtlInst_ReadVoskelData(u32 archive, BtlInstCandidate *out, u32 candidate) {
  std::memset(out, 0, sizeof *out);
  // The record only: a longer member must not run past it.
  if (QJL_ArcSysGetDataLength((ARCID)archive, candidate) >= sizeof *out)
    QJL_ArcSysReadRange(out, (ARCID)archive, candidate, 0, sizeof *out);
}

u32 BtlInst_MakeRomVoskel(BtlInstVoskel *out, u32 archive, u32 candidate, u32 trainerId, u32 pid, u32 iv,
                          u32 position, BOOL tableItem, HeapID heap) {
  BtlInstCandidate c;
  BtlInst_ReadVoskelData(archive, &c, candidate);
  std::memset(out, 0, sizeof *out);
  const u32 species = c.species & 0x7FF;
  const u32 form = c.form & 0x1F;
  // Species in the low 11 bits, form in the 5 above: species 25 with form 1 gives 25 + 2048 =
  // 2073. genSubwayBtlInstituteVosk splits it the same way.
  out->speciesForm = (u16)(species | form << 11);
  // A position beyond the table falls back to its first item.
  out->item = tableItem ? sRentalItems[position < BTL_INST_RENTAL_ITEMS ? position : 0] : c.item;
  out->friendship = EFFORT_MAX;
  for (u32 i = 0; i < 4; i++) {
    out->moves[i] = c.moves[i];
    // One such move in any of the four places takes the friendship from 255 to 0.
    if (c.moves[i] == MOVE_NO_FRIENDSHIP) out->friendship = 0;
  }
  out->trainerId = trainerId;
  // A pid of 0 asks for a new one; any other value is kept, so a known creature can be built
  // again.
  out->pid = pid ? pid : QVL_GenPID(trainerId, species, form, 2, 2, 0);
  out->nature = c.nature;
  const u32 v = iv & 31;
  // The same five bits are repeated for all six stats: 31 gives 0x3FFFFFFF.
  out->ivs = v | v << 5 | v << 10 | v << 15 | v << 20 | v << 25;
  u32 bits = 0;
  for (u32 i = 0; i < 6; i++) bits += (c.effortMask >> i) & 1;
  for (u32 i = 0; i < 6; i++) {
    // The total is shared evenly among the marked stats: three get 170 each, while a single one
    // would get 510 and is cut to 255. With no stat marked the division is never reached, so bits
    // is not used as a zero divisor.
    u32 e = (c.effortMask >> i) & 1 ? EFFORT_TOTAL / bits : 0;
    out->effort[i] = (u8)(e > EFFORT_MAX ? EFFORT_MAX : e);
  }
  const u32 second = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_2);
  // The second ability needs both a species that has one and an odd pid; otherwise the first is
  // used.
  out->ability = (u8)(second && (out->pid & 1) ? second : QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_1));
  LoadName(MSG_SPECIES_NAMES, species, out->nickname, VSK_NAME_CHARS, heap);
  return out->pid;
}

// Draws the team first and builds the records afterwards, because whether the items come from the
// table is known only when the drawing is over. Each rejected draw uses up a species or an item
// try, so the loop ends after at most count plus twice BTL_INST_ITEM_TRIES draws. The exclusion
// lists may be null; otherwise they must hold as many entries as the team has members.
BOOL BtlInst_MakeRomTeam(const void *trainerMember, u32 index, BtlInstVoskel *out, u32 count, u32 archive,
                         const u16 *excludedSpecies, const u16 *excludedItems, BtlInstTeamInfo *info,
                         MATHRandContext32 *rng, u32 iv, HeapID heap) {
  // Cut before anything is drawn, as the local arrays have room for BTL_INST_MEMBERS.
  if (count > BTL_INST_MEMBERS) count = BTL_INST_MEMBERS;
  const u16 *w = (const u16 *)trainerMember;
  // The count is taken as it stands, since no length is passed here. A member therefore has to
  // come from BtlInst_MakeRomTrainer, which has already cut it. A null member gives an empty team.
  const TrainerMember m{w ? w[0] : (u16)0, w ? w[1] : (u16)0, w ? w + TRAINER_HEADER_WORDS : nullptr};
  u16 chosen[BTL_INST_MEMBERS] = {};
  BtlInstCandidate picked[BTL_INST_MEMBERS];
  u32 n = 0, itemTries = 0, speciesTries = 0;
  while (n < count && m.count) {
    const u32 candidate = m.candidates[Mod(BtlInst_Random16(rng), m.count)];
    BtlInstCandidate c;
    BtlInst_ReadVoskelData(archive, &c, candidate);
    // A list with fewer species than the team would draw for ever: after
    // as many draws as the item rule allows, species may repeat.
    BOOL clash = FALSE;
    for (u32 i = 0; i < n; i++) clash |= picked[i].species == c.species;
    if (excludedSpecies)
      for (u32 i = 0; i < count; i++) clash |= excludedSpecies[i] == c.species;
    if (clash && speciesTries < BTL_INST_ITEM_TRIES) {
      speciesTries++;
      continue;
    }
    // Creatures without an item never clash. Once the tries are used up equal items are let
    // through, because the table then replaces them all.
    if (itemTries < BTL_INST_ITEM_TRIES && c.item) {
      BOOL same = FALSE;
      for (u32 i = 0; i < n; i++) same |= picked[i].item == c.item;
      // An excluded item of 0 stands for no item and is passed over.
      if (excludedItems)
        for (u32 i = 0; i < count; i++) same |= excludedItems[i] && excludedItems[i] == c.item;
      if (same) {
        itemTries++;
        continue;
      }
    }
    chosen[n] = (u16)candidate;
    picked[n++] = c;
  }
  // The low half is drawn before the high half in a statement of its own; with a seeded generator,
  // swapping them would give another trainer id.
  const u32 low = BtlInst_Random16(rng);
  const u32 trainerId = low | (u32)BtlInst_Random16(rng) << 16;
  const BOOL dropped = itemTries >= BTL_INST_ITEM_TRIES;
  u32 pids[BTL_INST_MEMBERS] = {};
  for (u32 i = 0; i < n; i++)
    pids[i] = BtlInst_MakeRomVoskel(&out[i], archive, chosen[i], trainerId, 0, iv, i, dropped, heap);
  if (info) {
    info->trainerId = trainerId;
    for (u32 i = 0; i < 2; i++) {
      // Positions that were not filled give 0 here, as both arrays start zeroed.
      info->candidates[i] = chosen[i];
      info->pids[i] = (u16)pids[i];
      // The picked records are not cleared beforehand, hence the check against n.
      info->natures[i] = i < n ? picked[i].nature : 0;
    }
  }
  return dropped;
}

BOOL BtlInst_MakeRomTrainerAndTeam(BtlInstTrainer *out, u32 index, u32 count, const u16 *excludedSpecies,
                                   const u16 *excludedItems, BtlInstTeamInfo *info, HeapID heap) {
  // The member is kept between the two calls, since the team is drawn from the candidates inside
  // it.
  void *member = BtlInst_MakeRomTrainer(out, BTL_INST_ARC_TRAINERS, index, BTL_INST_MSG_NAMES, heap);
  const BOOL dropped = BtlInst_MakeRomTeam(member, index, out->members, count, BTL_INST_ARC_VOSKELS, excludedSpecies,
                                           excludedItems, info, nullptr, BtlInst_GetTrainerIV(index), heap);
  QJL_HeapFree(member);
  return dropped;
}

u32 BtlInst_GetRomTrainerClass(u32 archive, u32 index, HeapID heap) {
  TrainerMember m;
  void *member = LoadTrainer(archive, index, heap, &m);
  // The class was copied out by value, so it outlasts the member.
  QJL_HeapFree(member);
  return m.trainerClass;
}

u32 BtlInst_GetTrainerClassObjCode(u32 trainerClass) {
  // The first matching row wins; a class that is not listed gets code 10.
  for (const ClassObjCode &e : sTrainerClassObjCodes)
    if (e.trainerClass == trainerClass) return e.objCode;
  return OBJ_CODE_NONE;
}

u32 BtlInst_GetRomTrainerObjCode(u32 archive, u32 index, HeapID heap) {
  return BtlInst_GetTrainerClassObjCode(BtlInst_GetRomTrainerClass(archive, index, heap));
}

// ---------------------------------------------------------------- creatures and parties

void genSubwayBtlInstituteVosk(const BtlInstVoskel *r, PartyVsk *out, u32 level) {
  VoskParty_ClearVsk(out);
  const u32 species = r->speciesForm & 0x7FF;
  // Six values of five bits make 30 bits, so the top two are masked off.
  VoskParty_CreateVsk(out, (u16)species, (u16)level, r->trainerId, r->ivs & 0x3FFFFFFF, r->pid);
  SetP(out, 111, r->speciesForm >> 11);
  SetP(out, 6, r->item);
  for (u32 i = 0; i < 4; i++) {
    SetP(out, 54 + i, r->moves[i]);
    // Two bits for each move, lowest first: 0xE4 gives 0, 1, 2 and 3.
    SetP(out, 62 + i, (r->ppRaises >> (2 * i)) & 3);
    // Read back only after the move and its raises are set, so that the value copied fits both.
    SetP(out, 58 + i, VoskParty_GetParam(out, 66 + i, nullptr));
  }
  SetP(out, 7, r->trainerId);
  for (u32 i = 0; i < 6; i++) SetP(out, 13 + i, r->effort[i]);
  SetP(out, 10, r->ability);
  SetP(out, 9, r->friendship);
  VoskParty_SetNature(out, r->nature);
  u16 name[VSK_NAME_CHARS];
  std::memcpy(name, r->nickname, sizeof name);
  // The name is copied so that its last place can be made a terminator without changing the
  // record, even if the nickname fills its array.
  name[VSK_NAME_CHARS - 1] = CHAR_EOM;
  VoskParty_SetParam(out, 116, name);
  SetP(out, 12, r->language);
  // Worked out last, from the creature as it now stands.
  SetP(out, 158, QVL_VskGetLevel(VoskParty_GetBoxVsk(out)));
}

void BtlInst_MakeParty(VoskParty *party, const BtlInstVoskel *records, u32 level, u32 count, HeapID heap) {
  VoskParty_InitCore(party, PARTY_SLOTS);
  // One scratch creature serves all the records and is freed at the end, so this relies on
  // VoskParty_AddVsk taking a copy.
  PartyVsk *c = (PartyVsk *)QJL_HeapAlloc(heap, sizeof(PartyVsk), FALSE);
  for (u32 i = 0; i < count && i < BTL_INST_MEMBERS; i++) {
    genSubwayBtlInstituteVosk(&records[i], c, level);
    VoskParty_AddVsk(party, c);
  }
  QJL_HeapFree(c);
}

void LoadQuirrowParty(const BtlInstTrainer *trainer, VoskParty *party, u32 level, u32 count, HeapID heap) {
  BtlInst_MakeParty(party, trainer->members, level, count, heap);
}

// Words count as present when one of the first 16 bytes of the second sentence is not 0.
BOOL BtlInst_TrainerHasWords(const BtlInstTrainer *record) {
  const u8 *b = (const u8 *)record->sentences[1];
  for (u32 i = 0; i < 16; i++)
    if (b[i]) return TRUE;
  return FALSE;
}

void BtlInst_SetSetupTrainer(u32 mode, u32 trainerId, const BtlInstTrainer *record, TrainerBattleSetup *trainer,
                             u32 ai, BOOL clearWords, BOOL copyWords) {
  trainer->trainerId = trainerId;
  trainer->trainerClass = record->trainerClass;
  trainer->aiFlags = ai;
  QJL_StrBufLoadFixedString(trainer->name, record->name, 8);
  // Clearing comes before copying: with both asked for, a record without words leaves zeros. With
  // neither, the trainer keeps the words it had.
  if (clearWords) std::memset(trainer->sentences, 0, sizeof trainer->sentences);
  // Mode 4 copies the words even when they are all zero.
  if (copyWords && (mode == 4 || BtlInst_TrainerHasWords(record)))
    std::memcpy(trainer->sentences, record->sentences[1], sizeof trainer->sentences);
}

// Builds a party from the first creatures of another, as many as count and the source allow. A
// level of 0 leaves the levels alone.
void RestrictPlayerParty(VoskParty *party, VoskParty *out, u32 count, u32 level, HeapID heap) {
  VoskParty_InitCore(out, PARTY_SLOTS);
  PartyVsk *copy = (PartyVsk *)QJL_HeapAlloc(heap, sizeof(PartyVsk), FALSE);
  const u32 have = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < count && i < have; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (level && VoskParty_GetLevel(c) != level) {
      // The level is changed on a copy, so the player's own creature keeps its level after the
      // battle.
      copyPartyVsk(c, copy);
      setLevel(copy, level);
      VoskParty_AddVsk(out, copy);
    } else {
      VoskParty_AddVsk(out, c);
    }
  }
  QJL_HeapFree(copy);
}

// ---------------------------------------------------------------- set-ups

BtlSetup *BtlSetup_SetTrainerQuirrow(GameSystem *system, u32 mode, BtlFieldStatus *fs, u32 recordFlag, HeapID heap) {
  GameData *gd = GSYS_GetGameData(system);
  // The field status is filled in before the switch, because most of the battle styles below take
  // it.
  SaveBtlFieldStatus(fs, gd, GSYS_GetField(system));
  BtlSetup *setup = BtlSetup_Create(heap);
  switch (mode) {
  case 1: case 6: BtlSetup_SetTrainer1v1Double(setup, gd, fs, 0, heap); break;
  case 2: case 7: BtlSetup_SetTrainer2v2(setup, gd, fs, 0, 0, 0, heap); break;
  case 3: case 8:
    // The player's position follows the net id: 0 for the parent, 2 for the other console.
    BtlSetup_SetNetMultiVsAI(setup, gd, NetHandle_GetOwn(), 1, NetSystem_GetNetId() ? 2 : 0, 0, 0, heap);
    break;
  case 0: case 4: case 5: BtlSetup_SetTrainer1v1Single(setup, gd, fs, 0, heap); break;
  // An unknown mode returns the set-up as it was created, without a battle style.
  default: break;
  }
  if (recordFlag == 1) BtlSetup_AllocRecBuffer(setup, heap);
  return setup;
}

void BtlSetup_SetQuirrowParty(BtlSetup *setup, const BtlInstTrainer *record, u32 index, u32 mode, u32 count,
                              HeapID heap) {
  // An index out of range changes nothing; otherwise a missing trainer or party is created on the
  // way.
  if (index >= BTL_SETUP_INDICES) return;
  // The trainer at 1 has its old words cleared and gets the record's, the one at 2 is only
  // cleared, and the one at 3 keeps what it had.
  BtlInst_SetSetupTrainer(mode, record->id, record, TrainerOf(setup, index, heap), BTL_INST_AI,
                          index == 1 || index == 2, index == 1);
  LoadQuirrowParty(record, PartyOf(setup, index, heap), BTL_INST_LEVEL, count, heap);
}

void SetQuirrowTrainer(BtlSetup *setup, u32 index, const BtlInstTrainer *record, u32 idBase) {
  // Unlike BtlSetup_SetQuirrowParty this creates no trainer: an index without one is passed over.
  if (index >= BTL_SETUP_INDICES || !setup->trainers[index]) return;
  // Record ids count from 1, so idBase is the id of the first trainer: base 100 and record id 5
  // give 104. The words are cleared and not replaced.
  BtlInst_SetSetupTrainer(0, idBase + record->id - 1, record, setup->trainers[index], BTL_INST_AI, TRUE, FALSE);
}

BtlSetup *SetupQuirrowBattle(GameSystem *system, VoskParty *playerParty, u32 mode, const BtlInstTrainer *records,
                             const BtlInstTrainer *ally, u32 count) {
  const HeapID heap = (HeapID)GAMESYS_EVENT_HEAP;
  BtlFieldStatus fs;
  BtlSetup *setup = BtlSetup_SetTrainerQuirrow(system, mode, &fs, 1, heap);
  setup->playerInfos[0] = GetGameDataPlayerInfo(GSYS_GetGameData(system));
  // The player's creatures are set to the same level as the opponents'. The caller's party is only
  // read from.
  RestrictPlayerParty(playerParty, PartyOf(setup, 0, heap), count, BTL_INST_LEVEL, heap);
  BtlSetup_SetQuirrowParty(setup, &records[0], 1, mode, count, heap);
  // In multi battles the second opponent goes to 3, so records must then hold two entries. The
  // ally goes to 2, and only with multi mode 3.
  if (setup->multiMode != 0) BtlSetup_SetQuirrowParty(setup, &records[1], 3, mode, count, heap);
  if (setup->multiMode == 3 && ally) BtlSetup_SetQuirrowParty(setup, ally, 2, mode, count, heap);
  // Called once all trainers and parties are in place.
  BtlSetup_PostProcessQuirrow(setup);
  return setup;
}

BtlSetup *SetupInfinityDungeonBattle(GameSystem *system, VoskParty *playerParty, u32 memberCount, u32 reserved,
                                     u32 enemyCount, const BtlInstTrainer *record, u32 idBase, u32 maxLevel,
                                     u32 minLevel, u32 version, u32 background, void *field, MATHRandContext32 *rng) {
  const HeapID heap = (HeapID)GAMESYS_EVENT_HEAP;
  GameData *gd = GSYS_GetGameData(system);
  BtlFieldStatus fs;
  BtlSetup *setup = BtlSetup_SetTrainerQuirrow(system, 0, &fs, 0, heap);
  setup->playerInfos[0] = GetGameDataPlayerInfo(gd);
  // Level 0 lets the player's creatures keep their own levels; only the opponents get a drawn one.
  RestrictPlayerParty(playerParty, PartyOf(setup, 0, heap), memberCount, 0, heap);
  SetQuirrowTrainer(setup, 1, record, idBase);
  // Both ends are included: with 50 to 52 there are three levels, and a draw of 7 gives 7 % 3 + 50
  // = 51. If the span comes to 0, Mod returns 0 and the level is minLevel.
  const u32 level = Mod(BtlInst_Random16(rng), maxLevel - minLevel + 1) + minLevel;
  LoadQuirrowParty(record, PartyOf(setup, 1, heap), level, enemyCount, heap);
  // The dungeon's own background and ground replace those saved from the field when the set-up was
  // made.
  setup->fieldStatus.background = background;
  setup->fieldStatus.ground = version == DUNGEON_VERSION_M2 ? GROUND_DUNGEON_M2 : GROUND_DUNGEON_L2;
  // Comes after both parties are filled, since it works on the set-up as a whole.
  adjustVskLvForChallengeKeys(setup, gd, GSYS_GetPlayerState(system)->zoneId);
  return setup;
}

// Fills only the player's side, with the party as it is given: no level is changed and no opponent
// is set. An unknown style becomes a single battle.
BtlSetup *BtlSetup_SetTrainerRental(GameSystem *system, VoskParty *party, u32 style) {
  const HeapID heap = (HeapID)GAMESYS_EVENT_HEAP;
  GameData *gd = GSYS_GetGameData(system);
  BtlFieldStatus fs;
  SaveBtlFieldStatus(&fs, gd, GSYS_GetField(system));
  BtlSetup *setup = BtlSetup_Create(heap);
  switch (style) {
  case 1: BtlSetup_SetTrainer1v1Double(setup, gd, &fs, 0, heap); break;
  case 2: BtlSetup_SetTrainer3v3(setup, gd, &fs, 0, heap); break;
  case 3: BtlSetup_SetTrainerRotation(setup, gd, &fs, 0, heap); break;
  default: BtlSetup_SetTrainer1v1Single(setup, gd, &fs, 0, heap); break;
  }
  setup->playerInfos[0] = GetGameDataPlayerInfo(gd);
  BtlSetup_SetParty(setup, party, 0);
  // Only the plain trainer type is turned into a facility battle; another type set by the style
  // stays.
  if (setup->battleType == BATTLE_TYPE_TRAINER) setup->battleType = BATTLE_TYPE_FACILITY;
  return setup;
}

} // namespace QZ_NS
