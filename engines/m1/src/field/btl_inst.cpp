// The battle facilities' trainers and teams, made from the facility's set
// and trainer archives, and the set-up of a facility battle: the player's
// members at level 50 against full parties built from trainer records.
#include "m1/btl_inst.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/btl_setup.h"
#include "m1/field_encount.h"
#include "m1/font.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/main.h"
#include "m1/msgdata.h"
#include "m1/net_command.h"
#include "m1/personal.h"
#include "m1/strbuf.h"
#include "m1/trainer_battle_setup.h"
#include "m1/vsk.h"

namespace QZ_NS {

// The held item of each team position when items can't be kept apart.
QZ_MACHDATA static u16 sFixedItems[BTL_INST_FIXED_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "btl_inst_sFixedItems", sFixedItems, "u16")
// (trainer class, field appearance) pairs.
QZ_MACHDATA static u16 sClassObjCodes[BTL_INST_CLASS_CODES * 2];
QZ_ASSET(QZ_GAME_CODE, "btl_inst_sClassObjCodes", sClassObjCodes, "u16*2")

namespace {

constexpr u32 kMoveNoFriendship = 218, kEffortTotal = 510, kEffortMax = 255, kNoObjCode = 10;
// A trainer file starts with two 16-bit words, the class and the number of sets; the set numbers
// follow.
constexpr u32 kTrainerHeadWords = 2, kNameUnits = 8;

void *Alloc(HeapID heap, u32 size, BOOL clear) { return QJL_HeapAllocate(heap, size, clear, __FILE_NAME__, __LINE__); }

// The buffer is filled with terminators first, so a missing bank, a failed load or an entry past
// the bank leaves an empty name. The count must be at least 1.
void LoadRawName(u32 bank, u32 entry, u16 *out, u32 count, HeapID heap) {
  for (u32 i = 0; i < count; i++) out[i] = CHAR_EOM;
  if (bank >= QJL_ArcSysGetDataMax(ARC_MESSAGES)) return;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, bank, heap);
  if (!msg) return;
  if (entry < QJL_MsgDataGetLineCount(msg)) QJL_MsgDataLoadRawStr(msg, entry, out, count);
  // The last unit is overwritten with a terminator even after a good load, so a buffer of 8 holds
  // a name of at most 7.
  out[count - 1] = CHAR_EOM;
  QJL_MsgDataFree(msg);
}

// A trainer file's set list, cut to what the file holds.
struct SetList {
  u16 trainerClass;
  u32 count;
  // Points into the file's own buffer, so the list is good only until that buffer is freed.
  const u16 *sets;
};
// A 10-byte file has room for 5 words less the 2 of the head, so a stated count of 8 is cut to 3.
// A file without a whole head gives an empty list.
SetList ListOf(const void *file, u32 length) {
  const auto *w = (const u16 *)file;
  if (!file || length < kTrainerHeadWords * 2) return {0, 0, nullptr};
  const u32 room = length / 2 - kTrainerHeadWords;
  return {w[0], w[1] < room ? w[1] : room, w + kTrainerHeadWords};
}

void SetParam(PartyVsk *c, u32 id, u64 v) { VoskParty_SetParam(c, id, v); }

}  // namespace

// ---------------------------------------------------------------- trainers and teams

u16 BtlInst_Random16(void) { return (u16)(QJL_RandomLC(0xFFFFFFFFu) / 0xFFFFu); }

// The first bound above the number decides: 49 gives 3, 50 gives 6, and 200 or more gives 31. The
// partner rebuild in the subway code uses steps of its own.
u32 BtlInst_GetTrainerIV(u32 number) {
  static constexpr struct {
    u16 below;
    u8 iv;
  } kSteps[] = {{50, 3}, {70, 6}, {90, 9}, {110, 12}, {160, 15}, {180, 18}, {200, 21}};
  for (const auto &s : kSteps)
    if (number < s.below) return s.iv;
  return 31;
}

// The first pair with this class wins, and a class without a pair gets appearance 10.
u32 BtlInst_GetTrainerClassObjCode(u32 trainerClass) {
  for (u32 i = 0; i < BTL_INST_CLASS_CODES; i++)
    if (sClassObjCodes[2 * i] == trainerClass) return sClassObjCodes[2 * i + 1];
  return kNoObjCode;
}

// One nonzero word in either phrase is enough. SetupQuirrowBattle asks this before it copies the
// phrases into the battle.
BOOL BtlInst_TrainerHasWords(const BtlInstTrainer *record) {
  for (u32 i = 0; i < 4; i++)
    if (record->win[i] || record->lose[i]) return TRUE;
  return FALSE;
}

// Trainer numbers start at 0 but their files at member 1. The caller owns the returned buffer and
// frees it; a number past the archive returns null.
void *BtlInst_LoadTrainerData(u32 number, HeapID heap) {
  if (number + 1 >= QJL_ArcSysGetDataMax(BTL_INST_ARC_TRAINERS)) return nullptr;
  u32 length = 0;
  void *file = QJL_ArcSysReadHeapNewLZGetLen(BTL_INST_ARC_TRAINERS, number + 1, FALSE, heap, &length);
  // The team builder reads the count from the file: keep it inside it.
  if (file) {
    const SetList list = ListOf(file, length);
    // The cut count is written back into the buffer because BtlInst_MakeRomTeam gets no length and
    // takes the word as it stands.
    if (length >= kTrainerHeadWords * 2) ((u16 *)file)[1] = (u16)list.count;
  }
  return file;
}

void BtlInst_ReadVoskelData(BtlInstSet *out, u32 set) {
  std::memset(out, 0, sizeof *out);
  // A set past the archive or shorter than its record reads as zeros.
  if (set < QJL_ArcSysGetDataMax(BTL_INST_ARC_SETS) && QJL_ArcSysGetDataLength(BTL_INST_ARC_SETS, set) >= sizeof *out)
    QJL_ArcSysReadRange(out, BTL_INST_ARC_SETS, set, 0, sizeof *out);
}

// Fills everything in the record except the team and hands the file on for the team builder; the
// caller must free it. Without a file the record still gets its id and name, with class 0.
void *BtlInst_MakeRomTrainer(BtlInstTrainer *record, u32 number, HeapID heap) {
  std::memset(record, 0, sizeof *record);
  void *file = BtlInst_LoadTrainerData(number, heap);
  // The id is one above the trainer number, in step with the archive member.
  record->id = number + 1;
  record->intro[0] = BTL_INST_NO_PHRASE;
  // The second word moves by three for each trainer, so trainer 10 gets 30, cut to 16 bits.
  record->intro[1] = (u16)(number * 3);
  record->trainerClass = file ? ((const u16 *)file)[0] : 0;
  LoadRawName(BTL_INST_MSG_NAMES, number, record->name, kNameUnits, heap);
  return file;
}

// Draws no set itself: the same set, trainer id and nonzero personality give the same creature
// again, which is what a stored seed relies on. A personality of 0 asks for a new one, and the
// return value tells the caller which it became.
u32 BtlInst_MakeRomVoskel(BtlInstVoskel *out, u32 set, u32 trainerId, u32 personality, u32 iv, u32 position,
                          BOOL fixedItems, HeapID heap) {
  std::memset(out, 0, sizeof *out);
  BtlInstSet s;
  BtlInst_ReadVoskelData(&s, set);
  // The species takes the low 11 bits and the form the 5 above them, so species 25 in form 1 is
  // packed as 25 + 2048 = 2073.
  const u32 species = s.species & 0x7FF, form = s.form & 0x1F;
  out->speciesForm = (u16)(species | form << 11);
  // The fixed item goes by position, so members of one team keep different positions in the table.
  // A position past the table takes the first item.
  out->item = fixedItems ? sFixedItems[position < BTL_INST_FIXED_ITEMS ? position : 0] : s.item;
  // Friendship starts full and is set before the loop over the moves, where a single move 218
  // drops it to 0.
  out->friendship = (u8)kEffortMax;
  for (u32 m = 0; m < 4; m++) {
    out->moves[m] = s.moves[m];
    if (s.moves[m] == kMoveNoFriendship) out->friendship = 0;
  }
  out->trainerId = trainerId;
  out->personality = personality ? personality : QVL_GenPID(trainerId, species, form, 2, 2, 0);
  out->nature = s.nature;
  const u32 v = iv & 31;
  // All six values are equal and take 5 bits each. An iv of 31 fills the low 30 bits, giving
  // 0x3FFFFFFF, and the top two bits stay clear.
  out->ivs = v | v << 5 | v << 10 | v << 15 | v << 20 | v << 25;
  u32 flagged = 0;
  // The flags are counted before anything is shared out, because each share depends on how many
  // there are.
  for (u32 e = 0; e < 6; e++) flagged += s.effortFlags >> e & 1;
  // A set without a flag gives no effort at all.
  for (u32 e = 0; e < 6 && flagged; e++) {
    // Three flags give 170 each and two give 255. A single flag would give 510, which the cap
    // brings down to what the byte can hold.
    const u32 each = s.effortFlags >> e & 1 ? kEffortTotal / flagged : 0;
    out->effort[e] = (u8)(each > kEffortMax ? kEffortMax : each);
  }
  // A species without a second ability reads 0 here and keeps its first. Otherwise an odd
  // personality takes the second, so a rebuild with the same personality also gets the same
  // ability.
  const u32 second = QVL_PersonalGetParamSingle(species, 0, PERSONAL_ABILITY_2);
  out->ability = (u8)(second && (out->personality & 1) ? second
                                                       : QVL_PersonalGetParamSingle(species, 0, PERSONAL_ABILITY_1));
  LoadRawName(BTL_INST_MSG_SPECIES, species, out->nickname, VSK_NAME_CHARS, heap);
  return out->personality;
}

// Draws sets until the team is full, turning down repeated species and items for a limited number
// of tries, and only then builds the creatures. Building waits because the item choice for the
// whole team depends on how the draws went. The return value says whether the fixed items were
// used.
BOOL BtlInst_MakeRomTeam(const void *trainerFile, u32 number, BtlInstVoskel *out, u32 count, const u16 *avoidSpecies,
                         const u16 *avoidItems, BtlInstSeed *seed, HeapID heap) {
  if (count > BTL_INST_MEMBERS) count = BTL_INST_MEMBERS;
  const auto *w = (const u16 *)trainerFile;
  // No check against the file's size is made here; BtlInst_LoadTrainerData has already cut the
  // count.
  const SetList list = w ? SetList{w[0], w[1], w + kTrainerHeadWords} : SetList{0, 0, nullptr};
  u16 chosen[BTL_INST_MEMBERS] = {};
  BtlInstSet picked[BTL_INST_MEMBERS] = {};
  u32 n = 0, retries = 0, speciesRedraws = 0;
  // A trainer without sets would never fill the team, so an empty list ends the loop at once and
  // leaves n at 0.
  while (n < count && list.count) {
    // Only the low byte of the random value is used: 200 with 60 sets picks entry 200 % 60 = 20.
    // Entries past the first 256 of a list can't be drawn.
    const u32 set = list.sets[(u8)BtlInst_Random16() % list.count];
    BtlInstSet s;
    BtlInst_ReadVoskelData(&s, set);
    bool clash = false;
    for (u32 i = 0; i < n; i++) clash |= picked[i].species == s.species;
    // The avoid lists are read up to count, so the caller's arrays must be at least that long.
    for (u32 i = 0; avoidSpecies && i < count; i++) clash |= avoidSpecies[i] == s.species;
    // A list short of species would redraw for ever: after 50 redraws for
    // one creature its last draw stands.
    if (clash && speciesRedraws < BTL_INST_ITEM_RETRIES) {
      speciesRedraws++;
      continue;
    }
    // Item retries add up over the whole team and are never reset, unlike the species redraws.
    // Once they run out, items are no longer compared and the fixed ones take over below. A set
    // without an item can't clash.
    if (retries < BTL_INST_ITEM_RETRIES && s.item) {
      bool same = false;
      for (u32 i = 0; i < n; i++) same |= picked[i].item == s.item;
      // An entry of 0 in the list means no item and is passed over.
      for (u32 i = 0; avoidItems && i < count; i++) same |= avoidItems[i] && avoidItems[i] == s.item;
      if (same) {
        retries++;
        continue;
      }
    }
    chosen[n] = (u16)set;
    picked[n++] = s;
    // The next creature gets its full number of species redraws.
    speciesRedraws = 0;
  }
  const u32 iv = BtlInst_GetTrainerIV(number);
  // The low half is drawn in a statement of its own, since the order of two calls within one
  // expression isn't settled by the language.
  const u32 low = BtlInst_Random16();
  const u32 trainerId = low | (u32)BtlInst_Random16() << 16;
  // Applies to each member, including those picked before the retries ran out; otherwise a fixed
  // item could meet a drawn one.
  const BOOL fixed = retries >= BTL_INST_ITEM_RETRIES;
  u32 personality[BTL_INST_MEMBERS] = {};
  for (u32 i = 0; i < n; i++)
    personality[i] = BtlInst_MakeRomVoskel(&out[i], chosen[i], trainerId, 0, iv, i, fixed, heap);
  if (seed) {
    std::memset(seed, 0, sizeof *seed);
    seed->trainerId = trainerId;
    // Only the first two members are kept. In a smaller team the unused entries stay 0.
    for (u32 i = 0; i < 2; i++) {
      seed->sets[i] = chosen[i];
      seed->personality[i] = personality[i];
      seed->natures[i] = picked[i].nature;
    }
  }
  return fixed;
}

// The file must outlive the team builder, which reads the set list straight from it, and is freed
// here in either case.
BOOL BtlInst_MakeRomTrainerAndTeam(BtlInstTrainer *record, u32 number, u32 count, const u16 *avoidSpecies,
                                   const u16 *avoidItems, BtlInstSeed *seed, HeapID heap) {
  void *file = BtlInst_MakeRomTrainer(record, number, heap);
  const BOOL fixed = BtlInst_MakeRomTeam(file, number, record->members, count, avoidSpecies, avoidItems, seed, heap);
  if (file) QJL_HeapFree(file);
  return fixed;
}

// ---------------------------------------------------------------- creatures and set-ups

void genSubwayBtlInstituteVosk(const BtlInstVoskel *r, PartyVsk *out) {
  VoskParty_ClearVsk(out);
  // Species and form go in separately: the low 11 bits here, the rest as param 111 below.
  VoskParty_CreateVsk(out, r->speciesForm & 0x7FF, BTL_INST_LEVEL, VSK_TID_RANDOM, r->ivs & 0x3FFFFFFF, r->personality);
  SetParam(out, 111, r->speciesForm >> 11);
  SetParam(out, 6, r->item);
  for (u32 m = 0; m < 4; m++) {
    SetParam(out, 54 + m, r->moves[m]);
    // Each move has two bits of ppUps: a value of 9 gives 1 to the first move and 2 to the second.
    SetParam(out, 62 + m, r->ppUps >> (2 * m) & 3);
    // Param 66 + m is read back only after the move and its ups have been set, so the value stored
    // reflects both.
    SetParam(out, 58 + m, VoskParty_GetParam(out, 66 + m, nullptr));
  }
  SetParam(out, 7, r->trainerId);
  for (u32 e = 0; e < 6; e++) SetParam(out, 13 + e, r->effort[e]);
  SetParam(out, 10, r->ability);
  SetParam(out, 9, r->friendship);
  VoskParty_SetNature(out, r->nature);
  u16 units[VSK_NAME_CHARS];
  std::memcpy(units, r->nickname, sizeof units);
  // The copied name gets a terminator in its last unit, so loading the string can't run past the
  // local array.
  units[VSK_NAME_CHARS - 1] = CHAR_EOM;
  QJL_StrBuf *name = QJL_StrBufCreate(VSK_NAME_CHARS, BTL_INST_HEAP);
  QJL_StrBufLoadString(name, units);
  // The string goes in as a pointer carried in the 64-bit value, so it has to be alive during the
  // call.
  SetParam(out, 115, (u64)(uintptr_t)name);
  QJL_StrBufFree(name);
  SetParam(out, 12, r->param12);
  SetParam(out, 158, QVL_VskGetLevel(VoskParty_GetBoxVsk(out)));
}

namespace {

// Takes over a trainer or party the setup already has and creates what is lacking, so it works
// after any of the setup calls. With clearWords false the trainer's existing sentences stay.
void PutTrainer(BtlSetup *setup, u32 client, const BtlInstTrainer *record, u32 count, bool clearWords) {
  TrainerBattleSetup *t = setup->trainers[client];
  if (!t) t = setup->trainers[client] = TrainerBattleSetup_Create(BTL_INST_HEAP);
  t->trainerId = record->id;
  t->trainerClass = record->trainerClass;
  t->aiFlags = BTL_INST_AI;
  QJL_StrBufLoadFixedString(t->name, record->name, kNameUnits);
  if (clearWords) std::memset(t->sentences, 0, sizeof t->sentences);
  if (!setup->parties[client]) setup->parties[client] = VoskParty_Create(BTL_INST_HEAP);
  VoskParty *party = setup->parties[client];
  VoskParty_InitCore(party, PARTY_SLOTS);
  // One scratch creature serves the whole team; genSubwayBtlInstituteVosk clears it before each
  // member. It is taken from the heap's tail and freed once the party is filled.
  auto *c = (PartyVsk *)Alloc((HeapID)((u32)BTL_INST_HEAP | HEAPID_TAIL), sizeof(PartyVsk), TRUE);
  for (u32 i = 0; i < count && i < BTL_INST_MEMBERS; i++) {
    genSubwayBtlInstituteVosk(&record->members[i], c);
    VoskParty_AddVsk(party, c);
  }
  QJL_HeapFree(c);
}

}  // namespace

// Lays out the battle by mode first, then fills in the player's members and the trainers from
// their records. The player's party is only copied from, so the change of level never reaches the
// original. The caller receives the finished setup.
BtlSetup *SetupQuirrowBattle(GSYS *gsys, VoskParty *party, u32 mode, const BtlInstTrainer *opponents,
                             const BtlInstTrainer *partner, u32 count) {
  GameData *gd = GSYS_GetGameData(gsys);
  const HeapID heap = BTL_INST_HEAP;
  BtlFieldStatus field;
  SaveBtlFieldStatus(&field, gd, (Field *)GSYS_GetField(gsys));
  BtlSetup *setup = BtlSetup_Create(heap);
  // Trainer numbers are passed as 0 here because PutTrainer writes the real trainers afterwards.
  // Modes 0, 4 and 5 fall to the single battle.
  switch (mode) {
    case 1:
    case 6: BtlSetup_SetTrainer1v1Double(setup, gd, &field, 0, heap); break;
    case 2:
    case 7: BtlSetup_SetTrainer2v2(setup, gd, &field, 0, 0, 0, heap); break;
    case 3:
    case 8:
      // Net id 0 passes position 0 and other net ids pass 2, so the two sides of a link don't ask
      // for the same place.
      BtlSetup_SetNetMultiVsAI(setup, gd, NetHandle_GetOwn(), 1, NetSystem_GetNetId() != 0 ? 2 : 0, 0, 0, heap);
      break;
    default: BtlSetup_SetTrainer1v1Single(setup, gd, &field, 0, heap); break;
  }
  BtlSetup_AllocRecBuffer(setup, heap);
  setup->players[BTL_CLIENT_PLAYER] = (PlayerInfo *)GetGameDataPlayerInfo(gd);
  if (!setup->parties[BTL_CLIENT_PLAYER]) setup->parties[BTL_CLIENT_PLAYER] = VoskParty_Create(heap);
  VoskParty *own = setup->parties[BTL_CLIENT_PLAYER];
  VoskParty_InitCore(own, PARTY_SLOTS);
  auto *copy = (PartyVsk *)Alloc((HeapID)(heap | HEAPID_TAIL), sizeof(PartyVsk), TRUE);
  // A null party counts as empty, and a party shorter than count gives only what it has.
  const u32 have = party ? (u32)VoskParty_GetVskCount(party) : 0;
  for (u32 i = 0; i < count && i < have; i++) {
    copyPartyVsk(VoskParty_GetVsk(party, (s32)i), copy);
    // Works both ways: lower levels are raised and higher ones brought down.
    if (VoskParty_GetParam(copy, 158, nullptr) != BTL_INST_LEVEL) setLevel(copy, BTL_INST_LEVEL);
    VoskParty_AddVsk(own, copy);
  }
  QJL_HeapFree(copy);

  PutTrainer(setup, BTL_CLIENT_OPPONENT, &opponents[0], count, true);
  // PutTrainer has just cleared the sentences, so an opponent without words keeps them empty. Mode
  // 4 copies the phrases even when they are all zero.
  if (mode == 4 || BtlInst_TrainerHasWords(&opponents[0])) {
    TrainerBattleSetup *t = setup->trainers[BTL_CLIENT_OPPONENT];
    std::memcpy(&t->sentences[0], opponents[0].win, sizeof t->sentences[0]);
    std::memcpy(&t->sentences[1], opponents[0].lose, sizeof t->sentences[1]);
  }
  // The layout chosen above decides whether there is a second opponent; only then is opponents[1]
  // read, so single and double battles may pass one record.
  if (setup->multiMode != BTL_MULTI_NONE) PutTrainer(setup, BTL_CLIENT_OPPONENT2, &opponents[1], count, false);
  if (setup->multiMode == BTL_MULTI_PARTNER && partner) PutTrainer(setup, BTL_CLIENT_PARTNER, partner, count, true);
  BtlSetup_PostProcessQuirrow(setup);
  return setup;
}

}  // namespace QZ_NS
