// The battle factory's record: a challenge started or resumed, the round's
// trainers, rentals and opponents, the trade after a won battle, the saves
// that carry a challenge to a later visit, the battle points of a round and
// the link messages that keep a multi challenge's two games in step. Those
// messages come from another console: one too short, from a sender past the
// two players, with an IV setting past 31 or reaching another facility's
// record is dropped whole with one line.
#include "f/battle_factory.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_frontier.h"
#include "f/frontier_link.h"
#include "f/frontier_stats.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

namespace QZ_NS {

// Battle points per completed round, the last entry for eight and more: the
// ROM's.
QZ_MACHDATA static u8 sBPPerRoundSolo[FACTORY_ROUNDS_MAX + 1];
QZ_ASSET(QZ_GAME_CODE, "battle_factory_BattleFactory_GetEarnedBP.sBPPerRoundSolo", sBPPerRoundSolo, "u8")
QZ_MACHDATA static u8 sBPPerRoundWifi[FACTORY_ROUNDS_MAX + 1];
QZ_ASSET(QZ_GAME_CODE, "battle_factory_BattleFactory_GetEarnedBP.sBPPerRoundWifi", sBPPerRoundWifi, "u8")

QZ_MACHBSS static BattleFactory *sBattleFactory;

namespace {

// The commands count up from 22 to 28. Both consoles must agree on them, so one put in the middle
// would shift those after it.
enum : u32 {
  CMD_RECORDS = 22,
  CMD_TRAINERS,
  CMD_RENTALS,
  CMD_OPPONENTS,
  CMD_VALUE_A,
  CMD_VALUE_B,
  CMD_CHOSEN,
  STREAK_FLAG = 10,
  RECORD_TRADES = 64,
  STAT_ONLINE_ROUND_50 = 102,
  STAT_ONLINE_ROUND_OPEN = 104,
  IV_MAX = 31,
  LEADER_BP = 20,
};

BattleFrontier *Frontier(BattleFactory *f) { return SaveData_GetBattleFrontier(f->saveData); }

// The host or friend index is derived from the id here and in SetStat alike, so a value is read
// back from the place it was written to.
u16 GetStat(BattleFactory *f, u32 id) {
  return BattleFrontierSave_GetStat(Frontier(f), id, BattleFrontierStats_GetHostFriendIdx(id));
}
void SetStat(BattleFactory *f, u32 id, u32 value) {
  BattleFrontierSave_SetStat(Frontier(f), id, BattleFrontierStats_GetHostFriendIdx(id), value);
}

// One bit for each pair of level mode and challenge type: mode 1 with type 2 gives bit 6. The
// types must stay below 4 or the two modes would overlap.
u32 StreakBit(const BattleFactory *f) { return f->levelMode * 4u + f->challengeType; }

// A creature made from a record at the factory's level, at the party's end.
void AddCreature(BattleFactory *f, Party *party, const FrontierVoskelData *record) {
  // The creature is a temporary owned here and freed after the add. Its level comes from
  // levelMode, which must be set before any creature is made.
  Voskel *creature = Voskel_New(FACTORY_HEAP);
  FrontierVoskel_InitVoskel(record, creature, BattleFactory_GetVoskelLevel(f));
  BattleFactory_AddRentalVoskelToParty(f->saveData, party, creature);
  Heap_Free(creature);
}

// Restores one side's four creatures from the challenge block's members.
void RestoreSide(BattleFactory *f, Party *party, u32 setMember, u16 *setIds) {
  u16 ids[FACTORY_CHOSEN];
  u8 ivs[FACTORY_CHOSEN];
  u32 personalities[FACTORY_CHOSEN];
  FrontierVoskelData records[FACTORY_CHOSEN];
  for (u32 j = 0; j < FACTORY_CHOSEN; j++) {
    // A side takes three members in a row: set ids, IVs and personalities. They are 4 to 6 for the
    // player and 7 to 9 for the opponent, the same numbers BattleFactory_Save writes.
    ids[j] = (u16)BattleFactorySave_GetMember(f->challenge, setMember, j);
    ivs[j] = (u8)BattleFactorySave_GetMember(f->challenge, setMember + 1, j);
    personalities[j] = BattleFactorySave_GetMember(f->challenge, setMember + 2, j);
    if (setIds) setIds[j] = ids[j];
  }
  BattleFrontier_LoadFrontierVoskel(records, ids, ivs, personalities, nullptr, FACTORY_CHOSEN, FACTORY_HEAP,
                                    FRONTIER_SET_ARCHIVE);
  for (u32 j = 0; j < FACTORY_CHOSEN; j++) AddCreature(f, party, &records[j]);
}

// Reads back what BattleFactory_Save wrote. The parties are added to, not cleared, so they must be
// empty, as they are after BattleFactory_Init.
void LoadTrainersAndVrensFromSave(BattleFactory *f) {
  for (u32 i = 0; i < FACTORY_TRAINERS; i++) f->trainerIds[i] = (u16)BattleFactorySave_GetMember(f->challenge, 3, i);
  RestoreSide(f, f->playerParty, 4, f->chosenSetIds);
  RestoreSide(f, f->opponentParty, 7, nullptr);
}

// Moves the option at `index` to a random place among the six.
void SwapVrenIndices(BattleFactory *f, u32 index, BOOL partner) {
  // The four arrays describe the same option at the same index, so all four are swapped with one
  // random r. If r is the index itself, nothing changes.
  u16 *ids = partner ? f->partnerSetIds : f->optionSetIds;
  u8 *ivs = partner ? f->partnerIVs : f->optionIVs;
  u32 *personalities = partner ? f->partnerPersonalities : f->optionPersonalities;
  FrontierVoskelData *records = partner ? f->partnerOptionVoskels : f->optionVoskels;
  const u32 r = LCRNG_Next() % FACTORY_OPTIONS;
  u16 id = ids[index];
  ids[index] = ids[r], ids[r] = id;
  u8 iv = ivs[index];
  ivs[index] = ivs[r], ivs[r] = iv;
  u32 p = personalities[index];
  personalities[index] = personalities[r], personalities[r] = p;
  FrontierVoskelData record = records[index];
  records[index] = records[r], records[r] = record;
}

// The order matters: the round sets the choice of trainers and options, and the opponents come
// last because they are picked against the options already given out.
void SetupTrainersAndInitialRentalOptions(BattleFactory *f) {
  const u16 round = BattleFactory_GetCurrentRound(f);
  BattleFactory_PickOpponentTrainers(f->challengeType, round, f->trainerIds, FACTORY_TRAINERS);
  BattleFactory_SelectInitialRentalOptions(round, f->levelMode, f->optionSetIds, f->optionVoskels, f->optionIVs,
                                           f->optionPersonalities, f->tradeCount, nullptr, nullptr);
  // Slots 4 and 5 each change places with a random one of the six, so what the selection put last
  // can end up anywhere.
  SwapVrenIndices(f, 4, FALSE);
  SwapVrenIndices(f, 5, FALSE);
  // Room for both players' six options. A challenge without a partner fills just the first half,
  // and excludedCount says how much holds data.
  FrontierVoskelData excluded[FACTORY_OPTIONS * 2];
  std::memcpy(excluded, f->optionVoskels, sizeof f->optionVoskels);
  u32 excludedCount = FACTORY_OPTIONS;
  if (BattleFactory_IsMultiplayerChallenge(f->challengeType)) {
    // The player's species and items are handed to the partner's selection. The species is the low
    // 11 bits of a word that also holds the form, hence the mask.
    u16 species[FACTORY_OPTIONS], items[FACTORY_OPTIONS];
    for (u32 i = 0; i < FACTORY_OPTIONS; i++)
      species[i] = f->optionVoskels[i].speciesAndForm & 0x7FF, items[i] = f->optionVoskels[i].item;
    BattleFactory_SelectInitialRentalOptions(round, f->levelMode, f->partnerSetIds, f->partnerOptionVoskels,
                                             f->partnerIVs, f->partnerPersonalities, f->partnerTradeCount, species,
                                             items);
    SwapVrenIndices(f, 4, TRUE);
    SwapVrenIndices(f, 5, TRUE);
    std::memcpy(excluded + FACTORY_OPTIONS, f->partnerOptionVoskels, sizeof f->partnerOptionVoskels);
    excludedCount += FACTORY_OPTIONS;
  }
  BattleFactory_SelectInitialOpponentVrens(BattleFactory_GetOpponentPartySize(f->challengeType, TRUE),
                                           f->trainerIds[f->currentBattle], f->levelMode, excluded,
                                           f->opponentSetIds, f->opponentVoskels, f->opponentIVs,
                                           f->opponentPersonalities, (u8)excludedCount);
  // The party holds all six options for now; BattleFactory_AddSelectedRentalsToParty later empties
  // it and adds the chosen ones.
  for (u32 i = 0; i < FACTORY_OPTIONS; i++) AddCreature(f, f->playerParty, &f->optionVoskels[i]);
}

// The result of the factory's screen at `index`.
u16 GetBattleFactoryAppSelectedIndices(const BattleFactoryAppArgs *args, u32 index) {
  if (index >= FACTORY_SELECTION) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return args->result[index];
}

// Stops at the maximum rather than wrapping round to zero.
u16 CountUp(u16 value) { return value < FACTORY_COUNT_MAX ? (u16)(value + 1) : value; }

// ---------------------------------------------------------------- link

void Drop(u32 command, int sender, int size, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": factory link: command %u from %d (%d bytes) dropped: %s\n",
               (unsigned)command, sender, size, why);
}

// `index` counts 16-bit words, not bytes. The copy avoids reading a word through a pointer that
// may not be aligned.
u16 Word(const u8 *m, u32 index) {
  u16 v;
  std::memcpy(&v, m + index * 2, 2);
  return v;
}

// The partner's payload of a message counted; null for the own echo or a
// bad message (not counted).
const u8 *Receive(u32 command, int sender, int size, const void *data, void *context, u32 ivFrom = 0,
                  u32 ivCount = 0) {
  // The frontier's table reaches every facility's record: only the live
  // factory's takes a factory message.
  if (!context || context != sBattleFactory) {
    Drop(command, sender, size, "no factory record is installed");
    return nullptr;
  }
  // The length is tested before any word is read, as the handlers read at fixed places. The sign
  // is tested first, since a negative size would pass as a huge unsigned one.
  if (size < 0 || (u32)size < FACTORY_SEND_BYTES || !data) {
    Drop(command, sender, size, "shorter than the message");
    return nullptr;
  }
  if (sender < 0 || (u32)sender >= FRONTIER_LINK_PLAYERS) {
    Drop(command, sender, size, "the sender is not one of the players");
    return nullptr;
  }
  const u8 *m = (const u8 *)data;
  // The range is in words. All IVs are tested before the caller stores anything, so a bad one
  // can't leave a record half changed.
  for (u32 i = ivFrom; i < ivFrom + ivCount; i++)
    if (Word(m, i) > IV_MAX) {
      Drop(command, sender, size, "an IV setting past 31");
      return nullptr;
    }
  auto *f = (BattleFactory *)context;
  // Counted before the sender is compared with the own id, so the own echo raises the count as
  // well.
  f->messagesReceived++;
  return sender == CommSys_CurNetId() ? nullptr : m;
}

// Net id 0 is the parent, whose picks hold for both. The trainers, rentals and opponents are taken
// just by the other console.
bool IsChild() { return CommSys_CurNetId() != 0; }

// Set ids, IVs, then the personalities' low and high halves.
void TakeTriples(const u8 *m, u32 n, u16 *ids, u8 *ivs, u32 *personalities) {
  // The message is four blocks of n words. With n = 6 the ids are words 0 to 5, the IVs 6 to 11,
  // the low halves 12 to 17 and the high halves 18 to 23, so option 2 is in words 2, 8, 14 and 20.
  for (u32 i = 0; i < n; i++) {
    ids[i] = Word(m, i);
    ivs[i] = (u8)Word(m, n + i);
    personalities[i] = Word(m, 2 * n + i) | (u32)Word(m, 3 * n + i) << 16;
  }
}

// The inverse of TakeTriples; sender and receiver must use the same n, since it decides where each
// block begins.
void PutTriples(u16 *buf, u32 n, const u16 *ids, const u8 *ivs, const u32 *personalities) {
  for (u32 i = 0; i < n; i++) {
    buf[i] = ids[i], buf[n + i] = ivs[i];
    buf[2 * n + i] = (u16)personalities[i], buf[3 * n + i] = (u16)(personalities[i] >> 16);
  }
}

}  // namespace

// Words 1 to 3 match case 0 of BattleFactory_SendCommMessage; word 0 is left unused. Both consoles
// take this one, and BattleFactory_GetCurrentRound compares the rounds it brings.
void FactoryCommunication_ReceiveRecords(int sender, int size, void *data, void *context) {
  if (const u8 *m = Receive(CMD_RECORDS, sender, size, data, context)) {
    auto *f = (BattleFactory *)context;
    f->partnerTradeCount = Word(m, 1), f->partnerWinStreak = Word(m, 2), f->partnerRounds = Word(m, 3);
  }
}

// The child replaces its trainers with the parent's, so both consoles meet the same opponents in
// the same order.
void FactoryCommunication_ReceiveTrainers(int sender, int size, void *data, void *context) {
  const u8 *m = Receive(CMD_TRAINERS, sender, size, data, context);
  if (!m || !IsChild()) return;
  for (u32 i = 0; i < FACTORY_TRAINERS; i++) ((BattleFactory *)context)->trainerIds[i] = Word(m, i);
}

void FactoryCommunication_ReceiveRentals(int sender, int size, void *data, void *context) {
  const u8 *m = Receive(CMD_RENTALS, sender, size, data, context, FACTORY_OPTIONS, FACTORY_OPTIONS);
  if (!m || !IsChild()) return;
  auto *f = (BattleFactory *)context;
  // What the parent holds as its partner's options become the child's own. The message has no
  // creature records; BattleFactory_CreateInitialRentalParty loads them from these ids.
  TakeTriples(m, FACTORY_OPTIONS, f->optionSetIds, f->optionIVs, f->optionPersonalities);
}

void FactoryCommunication_ReceiveOpponents(int sender, int size, void *data, void *context) {
  const u8 *m = Receive(CMD_OPPONENTS, sender, size, data, context, FACTORY_OPPONENTS, FACTORY_OPPONENTS);
  if (!m || !IsChild()) return;
  auto *f = (BattleFactory *)context;
  TakeTriples(m, FACTORY_OPPONENTS, f->opponentSetIds, f->opponentIVs, f->opponentPersonalities);
}

// Just the low byte of the word is kept, so a value sent has to be below 256 to arrive whole.
void FactoryCommunication_ReceiveValueA(int sender, int size, void *data, void *context) {
  if (const u8 *m = Receive(CMD_VALUE_A, sender, size, data, context))
    ((BattleFactory *)context)->partnerValueA = (u8)Word(m, 0);
}

void FactoryCommunication_ReceiveValueB(int sender, int size, void *data, void *context) {
  if (const u8 *m = Receive(CMD_VALUE_B, sender, size, data, context))
    ((BattleFactory *)context)->partnerValueB = (u8)Word(m, 0);
}

void FactoryCommunication_ReceiveChosenRentals(int sender, int size, void *data, void *context) {
  // The party size is needed to say where the IVs are, before Receive has checked the context. The
  // same test is made here so that a foreign record isn't read; n is then 0 and Receive drops the
  // message.
  const u32 n = context && context == sBattleFactory
                    ? BattleFactory_GetPlayerPartySize(((BattleFactory *)context)->challengeType)
                    : 0;
  if (const u8 *m = Receive(CMD_CHOSEN, sender, size, data, context, n, n)) {
    auto *f = (BattleFactory *)context;
    TakeTriples(m, n, f->partnerSetIds, f->partnerIVs, f->partnerPersonalities);
  }
}

BOOL BattleFactory_SendCommMessage(BattleFactory *f, u16 kind, u16 value) {
  u16 *buf = f->sendBuffer;
  // The full length is sent for each kind, so the receiver's size test holds even for a single
  // value. Clearing first keeps words of an earlier message out of the unused part.
  std::memset(buf, 0, sizeof f->sendBuffer);
  u32 command;
  switch (kind) {
  case 0:
    buf[1] = f->tradeCount, buf[2] = f->winStreak, buf[3] = f->rounds;
    command = CMD_RECORDS;
    break;
  case 1:
    std::memcpy(buf, f->trainerIds, sizeof f->trainerIds);
    command = CMD_TRAINERS;
    break;
  case 2:
    // Sends the partner's arrays, not the sender's own: the parent has chosen for both, and the
    // receiver takes these as its options.
    PutTriples(buf, FACTORY_OPTIONS, f->partnerSetIds, f->partnerIVs, f->partnerPersonalities);
    command = CMD_RENTALS;
    break;
  case 3:
    PutTriples(buf, FACTORY_OPPONENTS, f->opponentSetIds, f->opponentIVs, f->opponentPersonalities);
    command = CMD_OPPONENTS;
    break;
  case 4:
  case 5:
    buf[0] = value;
    command = kind == 4 ? CMD_VALUE_A : CMD_VALUE_B;
    break;
  case 6: {
    const u32 n = BattleFactory_GetPlayerPartySize(f->challengeType);
    const u32 count = Party_GetCurrentCount(f->playerParty);
    for (u32 i = 0; i < n; i++) {
      buf[i] = f->chosenSetIds[i];
      // A slot without a creature sends its set id, while its IV and personality stay at the zero
      // from the clearing above.
      if (i >= count) continue;
      Voskel *creature = Party_GetVoskelBySlotIndex(f->playerParty, (s32)i);
      // The message has one IV per creature, and the attack IV is the one sent for it.
      buf[n + i] = (u16)Voskel_GetValue(creature, VOSKEL_VALUE_ATTACK_IV, nullptr);
      const u32 p = Voskel_GetValue(creature, VOSKEL_VALUE_PERSONALITY, nullptr);
      buf[2 * n + i] = (u16)p, buf[3 * n + i] = (u16)(p >> 16);
    }
    command = CMD_CHOSEN;
    break;
  }
  default:
    return FALSE;
  }
  return CommSys_SendData((int)command, buf, (int)FACTORY_SEND_BYTES) == TRUE;
}

// ---------------------------------------------------------------- the record

BattleFactory *BattleFactory_Init(SaveData *saveData, u16 resume, u8 challengeType, u8 levelMode) {
  auto *f = (BattleFactory *)Heap_Alloc(FACTORY_HEAP, sizeof(BattleFactory));
  // Fields not set below rely on this: the streak and trade count start at 0 unless a saved one is
  // carried on, and roundCleared stays 0 until a round is won.
  std::memset(f, 0, sizeof *f);
  // From here on link messages are accepted for this record; Receive drops those that come with
  // any other.
  sBattleFactory = f;
  f->heapId = FACTORY_HEAP;
  f->challenge = BattleFactorySave_Get(saveData);
  f->saveData = saveData;
  f->playerParty = Party_New(FACTORY_HEAP);
  f->opponentParty = Party_New(FACTORY_HEAP);
  if (!resume) {
    // Must come before the flag below is read, since StreakBit is made from the level mode and the
    // type.
    f->challengeType = challengeType, f->levelMode = levelMode, f->currentBattle = 0;
    BattleFactorySave_Init(f->challenge);
    // Says whether the last challenge of this kind ended with a won round. If so its streak and
    // trades go on; if not both stay at zero. Type 3 keeps this in a system variable, the others
    // in the streak flags.
    const BOOL cleared = challengeType == 3
                             ? SystemVars_GetWiFiFrontierCleared(SaveData_GetVarsFlags(saveData)) == 1
                             : BattleFactoryStreakFlags_GetFlag(BattleFactoryStreakFlags_Get(saveData), STREAK_FLAG,
                                                                StreakBit(f));
    if (cleared) {
      f->winStreak = GetStat(f, BattleFrontierStats_GetFactoryLatestStreakIdx(levelMode, challengeType));
      f->tradeCount = GetStat(f, BattleFrontierStats_GetFactoryLatestTradeCountIndex(levelMode, challengeType));
    }
    f->reserved = 0;
  } else {
    // A resumed challenge ignores the type and level passed in and uses the saved ones. They are
    // read first because the statistics below are looked up by them.
    f->challengeType = (u8)BattleFactorySave_GetMember(f->challenge, 1, 0);
    f->levelMode = (u8)BattleFactorySave_GetMember(f->challenge, 0, 0);
    f->currentBattle = (u8)BattleFactorySave_GetMember(f->challenge, 2, 0);
    f->winStreak = GetStat(f, BattleFrontierStats_GetFactoryLatestStreakIdx(f->levelMode, f->challengeType));
    f->tradeCount = GetStat(f, BattleFrontierStats_GetFactoryLatestTradeCountIndex(f->levelMode, f->challengeType));
  }
  // Seven wins make a round, so a streak of 23 is 3 full rounds.
  f->rounds = f->winStreak / 7;
  if (BattleFactory_IsMultiplayerChallenge(f->challengeType)) BattleFrontier_FlagNythiavLinkInfo(saveData);
  return f;
}

void BattleFactory_Free(BattleFactory *f) {
  if (!f) return;
  Heap_Free(f->playerParty);
  Heap_Free(f->opponentParty);
  // The record is taken off before its memory goes, so a message that arrives later is dropped
  // instead of written into freed memory.
  if (sBattleFactory == f) sBattleFactory = nullptr;
  std::memset(f, 0, sizeof *f);
  Heap_Free(f);
}

void BattleFactory_LoadTrainersAndRentalsForRound(BattleFactory *f, u16 fromSave) {
  if (fromSave) LoadTrainersAndVrensFromSave(f);
  else SetupTrainersAndInitialRentalOptions(f);
}

void BattleFactory_GetVrenSelectionAppResult(BattleFactory *f, BattleFactoryAppArgs *args) {
  // The same selection serves two screens: the rentals to start with, and later the slots of a
  // trade.
  for (u32 i = 0; i < FACTORY_SELECTION; i++) f->selection[i] = GetBattleFactoryAppSelectedIndices(args, i);
}

// A selection past the six options takes the first.
void BattleFactory_AddSelectedRentalsToParty(BattleFactory *f) {
  // Takes out the six options shown so far, so the party holds just the chosen creatures.
  Party_Init(f->playerParty);
  const u32 n = BattleFactory_GetPlayerPartySize(f->challengeType);
  for (u32 i = 0; i < n; i++) {
    const u32 k = f->selection[i] < FACTORY_OPTIONS ? f->selection[i] : 0;
    AddCreature(f, f->playerParty, &f->optionVoskels[k]);
    // Kept parallel to the party's slots, because the save and the link message send the set id
    // along with the creature in that slot.
    f->chosenSetIds[i] = f->optionSetIds[k];
  }
  const u32 whole = BattleFactory_GetOpponentPartySize(f->challengeType, TRUE);
  for (u32 i = 0; i < whole; i++) AddCreature(f, f->opponentParty, &f->opponentVoskels[i]);
}

// Picks the next opponent's creatures but leaves the opponent's party alone: it still holds the
// beaten ones for the trade. BattleFactory_SetupNextOpponentsParty replaces them afterwards.
void BattleFactory_SetupNextOpponent(BattleFactory *f) {
  u16 species[8] = {}, items[8] = {};
  // Runs on across both parties, so the lists have no gaps; at most eight creatures go in, four a
  // side.
  u32 listed = 0;
  for (Party *party : {f->playerParty, f->opponentParty}) {
    const u32 count = Party_GetCurrentCount(party);
    for (u32 i = 0; i < count && listed < 8; i++, listed++) {
      Voskel *creature = Party_GetVoskelBySlotIndex(party, (s32)i);
      species[listed] = (u16)Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
      items[listed] = (u16)Voskel_GetValue(creature, VOSKEL_VALUE_HELD_ITEM, nullptr);
    }
  }
  const u32 beaten = Party_GetCurrentCount(f->opponentParty);
  // Saves the beaten side's ids before the selection below overwrites them. The trade needs them,
  // and the rental options' slots are free for this by now.
  for (u32 i = 0; i < beaten && i < FACTORY_OPPONENTS; i++) f->optionSetIds[i] = f->opponentSetIds[i];
  const u8 whole = BattleFactory_GetOpponentPartySize(f->challengeType, TRUE);
  // Uses the current battle's trainer, so the battle number has to be raised before this call to
  // get the next one.
  const void *pool = BattleFactory_GetVoskelPoolForTrainer(f->trainerIds[f->currentBattle], f->levelMode);
  BattleFactory_SelectVoskelFromPool(species, items, (u8)listed, whole, f->opponentSetIds, FACTORY_HEAP, pool, 0,
                                     f->opponentIVs);
  BattleFrontier_LoadFrontierVoskel(f->opponentVoskels, f->opponentSetIds, f->opponentIVs, nullptr,
                                    f->opponentPersonalities, whole, FACTORY_HEAP, FRONTIER_SET_ARCHIVE);
}

// A slot past either party leaves both as they are.
void BattleFactory_ApplyTrade(BattleFactory *f) {
  // The first entry is the player's slot to give away, the second the opponent's slot to take.
  // FACTORY_NO_TRADE in the first means the player keeps the party.
  const u16 give = f->selection[0], take = f->selection[1];
  if (give == FACTORY_NO_TRADE) return;
  // Each slot is held against its party and against the id array it indexes, as either may be the
  // shorter.
  if (give >= Party_GetCurrentCount(f->playerParty) || give >= FACTORY_CHOSEN ||
      take >= Party_GetCurrentCount(f->opponentParty) || take >= FACTORY_OPTIONS) {
    ErrorHandling_AssertFail();
    return;
  }
  Party_AddVoskelBySlotIndex(f->playerParty, give, Party_GetVoskelBySlotIndex(f->opponentParty, take));
  // optionSetIds holds the beaten opponent's ids here, put there by
  // BattleFactory_SetupNextOpponent.
  f->chosenSetIds[give] = f->optionSetIds[take];
  BattleFactory_IncrementTradeCount(f);
  GameRecords_IncrementRecordValue(SaveData_GetGameRecords(f->saveData), RECORD_TRADES);
}

void BattleFactory_IncrementTradeCount(BattleFactory *f) { f->tradeCount = CountUp(f->tradeCount); }

// Must follow the trade, which takes its creature from the party emptied here.
void BattleFactory_SetupNextOpponentsParty(BattleFactory *f) {
  Party_Init(f->opponentParty);
  const u32 whole = BattleFactory_GetOpponentPartySize(f->challengeType, TRUE);
  for (u32 i = 0; i < whole; i++) AddCreature(f, f->opponentParty, &f->opponentVoskels[i]);
}

// Kind 2 stores the challenge and the latest streak and trades but leaves the records and the
// streak flag as they are. BattleFactory_SaveOnLoss passes 1 and
// BattleFactory_SaveOnCompletingRound 0.
void BattleFactory_Save(BattleFactory *f, u8 kind) {
  const u8 level = f->levelMode, type = f->challengeType;
  BattleFactorySave_SetMember(f->challenge, 0, 0, level);
  BattleFactorySave_SetMember(f->challenge, 1, 0, type);
  BattleFactorySave_RecordSave(f->challenge, TRUE);
  BattleFactorySave_SetMember(f->challenge, 2, 0, f->currentBattle);
  SetStat(f, BattleFrontierStats_GetFactoryLatestTradeCountIndex(level, type), f->tradeCount);
  SetStat(f, BattleFrontierStats_GetFactoryLatestStreakIdx(level, type), f->winStreak);
  if (kind != 2) {
    const u32 streakId = BattleFrontierStats_GetFactoryRecordStreakIdx(level, type);
    const u32 tradesId = BattleFrontierStats_GetFactoryRecordTradeCountIndex(level, type);
    // The trade record belongs to the record streak. With a record of 14, a streak of 14 raises
    // the trades if they are better, 21 replaces them even by a lower count, and 7 leaves both
    // alone.
    const u16 before = GetStat(f, streakId);
    BattleFrontierSave_SetIfBetter(Frontier(f), streakId, BattleFrontierStats_GetHostFriendIdx(streakId),
                                   f->winStreak);
    const u16 after = GetStat(f, streakId);
    if (f->winStreak == before)
      BattleFrontierSave_SetIfBetter(Frontier(f), tradesId, BattleFrontierStats_GetHostFriendIdx(tradesId),
                                     f->tradeCount);
    else if (after > before)
      SetStat(f, tradesId, f->tradeCount);
    // This flag decides whether the next challenge of the kind goes on from the saved streak. With
    // roundCleared at 0 it starts again from zero.
    BattleFactoryStreakFlags_SetFlag(BattleFactoryStreakFlags_Get(f->saveData), STREAK_FLAG, StreakBit(f),
                                     f->roundCleared);
    if (type == 3) SetStat(f, level ? STAT_ONLINE_ROUND_OPEN : STAT_ONLINE_ROUND_50, f->roundCleared);
  }
  for (u32 i = 0; i < FACTORY_TRAINERS; i++) BattleFactorySave_SetMember(f->challenge, 3, i, f->trainerIds[i]);
  // Party sizes set how many slots are written, within the arrays' bounds. The members and their
  // order are those RestoreSide reads.
  const u32 players = Party_GetCurrentCount(f->playerParty);
  for (u32 i = 0; i < players && i < FACTORY_CHOSEN; i++) {
    Voskel *creature = Party_GetVoskelBySlotIndex(f->playerParty, (s32)i);
    BattleFactorySave_SetMember(f->challenge, 4, i, f->chosenSetIds[i]);
    // One IV is saved per creature, the attack's, and RestoreSide makes the creature from that
    // single setting.
    BattleFactorySave_SetMember(f->challenge, 5, i, Voskel_GetValue(creature, VOSKEL_VALUE_ATTACK_IV, nullptr));
    BattleFactorySave_SetMember(f->challenge, 6, i, Voskel_GetValue(creature, VOSKEL_VALUE_PERSONALITY, nullptr));
  }
  const u32 opponents = Party_GetCurrentCount(f->opponentParty);
  for (u32 i = 0; i < opponents && i < FACTORY_OPPONENTS; i++) {
    Voskel *creature = Party_GetVoskelBySlotIndex(f->opponentParty, (s32)i);
    BattleFactorySave_SetMember(f->challenge, 7, i, f->opponentSetIds[i]);
    BattleFactorySave_SetMember(f->challenge, 8, i, Voskel_GetValue(creature, VOSKEL_VALUE_ATTACK_IV, nullptr));
    BattleFactorySave_SetMember(f->challenge, 9, i, Voskel_GetValue(creature, VOSKEL_VALUE_PERSONALITY, nullptr));
  }
}

void BattleFactory_SaveOnLoss(BattleFactory *f) { BattleFactory_Save(f, 1); }

void BattleFactory_SaveOnCompletingRound(BattleFactory *f) {
  // All three changes must come before the save, which stores the flag and the battle number. The
  // win streak isn't raised here and is saved as it stands.
  f->roundCleared = 1;
  if (f->rounds < FACTORY_ROUNDS_MAX) f->rounds++;
  f->currentBattle = 0;
  BattleFactory_Save(f, 0);
}

// Returns the number after the increment.
u8 BattleFactory_IncrementCurrentBattle(BattleFactory *f) { return ++f->currentBattle; }

u8 BattleFactory_GetCurrentBattle(BattleFactory *f) { return f->currentBattle; }

u16 BattleFactory_GetNextOpponentObjectID(BattleFactory *f, u8 trainer) {
  // The list holds seven trainers for the first opponent and then those for the second: trainer 1
  // in battle 3 is entry 10. An index past the list falls back to trainer 0.
  const u32 at = trainer * 7u + f->currentBattle;
  FrontierTrainerHeader header;
  FrontierTrainerSets *sets = BattleFrontier_GetTrainer(&header, at < FACTORY_TRAINERS ? f->trainerIds[at] : 0,
                                                         FACTORY_HEAP, FRONTIER_TRAINER_ARCHIVE);
  // Just the header is needed for the class, so the sets are released at once.
  if (sets) Heap_Free(sets);
  return BattleFrontier_GetObjectIDFromTrainerClass((u8)header.trainerClass);
}

u16 BattleFactory_GetEarnedBP(BattleFactory *f) {
  // Counts the round just won, so it expects BattleFactory_SaveOnCompletingRound to have run.
  // Rounds past the table take its last entry.
  const u32 n = f->rounds < FACTORY_ROUNDS_MAX ? f->rounds : (u32)FACTORY_ROUNDS_MAX;
  u16 points = f->challengeType <= 1 ? sBPPerRoundSolo[n] : sBPPerRoundWifi[n];
  // At a streak of 21 or 49, the ends of rounds 3 and 7, type 0 gets 20 points in place of the
  // table's, not on top of them.
  if (f->challengeType == 0 && (f->winStreak == 21 || f->winStreak == 49)) points = LEADER_BP;
  return points;
}

// ---------------------------------------------------------------- sides and levels

u8 BattleFactory_GetPlayerPartySize(u8 challengeType) {
  // Types 0 and 1 bring three creatures; in types 2 and 3 each player brings two. An unknown type
  // gives 0, so loops over the party do nothing.
  if (challengeType <= 1) return 3;
  return challengeType <= 3 ? 2 : 0;
}

u8 BattleFactory_GetOpponentPartySize(u8 challengeType, BOOL whole) {
  if (challengeType <= 1) return 3;
  // `whole` asks for both opponents' creatures together, 4; without it the answer is one
  // opponent's share of 2.
  if (challengeType <= 3) return whole ? 4 : 2;
  return 0;
}

BOOL BattleFactory_IsMultiplayerChallenge(u8 challengeType) { return challengeType == 2 || challengeType == 3; }

u16 BattleFactory_GetCurrentRound(BattleFactory *f) {
  // Takes the higher of the two players' rounds, so both consoles arrive at the same one. The
  // partner's records must have been received first; until then it is the own round.
  if (BattleFactory_IsMultiplayerChallenge(f->challengeType) && f->partnerRounds > f->rounds) return f->partnerRounds;
  return f->rounds;
}

u8 BattleFactory_GetVoskelLevel(BattleFactory *f) { return f->levelMode ? 100 : 50; }

void BattleFactory_CreateInitialRentalParty(BattleFactory *f) {
  // Builds the creature records from the ids, IVs and personalities alone, which is all a console
  // gets when the rentals come over the link.
  BattleFrontier_LoadFrontierVoskel(f->optionVoskels, f->optionSetIds, f->optionIVs, f->optionPersonalities, nullptr,
                                    FACTORY_OPTIONS, FACTORY_HEAP, FRONTIER_SET_ARCHIVE);
  Party_Init(f->playerParty);
  for (u32 i = 0; i < FACTORY_OPTIONS; i++) AddCreature(f, f->playerParty, &f->optionVoskels[i]);
}

void BattleFactory_UpdatePartnersParty(BattleFactory *f) {
  while (Party_GetCurrentCount(f->playerParty) > 2) Party_RemoveVoskelBySlotIndex(f->playerParty, 2);
  // By now the party is cut to the player's own two. The partner's two follow, so slots 0 and 1
  // are the player's and 2 and 3 the partner's.
  FrontierVoskelData records[2];
  BattleFrontier_LoadFrontierVoskel(records, f->partnerSetIds, f->partnerIVs, f->partnerPersonalities, nullptr, 2,
                                    FACTORY_HEAP, FRONTIER_SET_ARCHIVE);
  for (u32 i = 0; i < 2; i++) AddCreature(f, f->playerParty, &records[i]);
  // The ids follow the party's order, so a save stores the partner's creatures with their right
  // sets.
  f->chosenSetIds[2] = f->partnerSetIds[0], f->chosenSetIds[3] = f->partnerSetIds[1];
}

}  // namespace QZ_NS
