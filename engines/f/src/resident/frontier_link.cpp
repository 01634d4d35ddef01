// The frontier's link command table and the messages of the online
// facility selector and of the tower's partners. A receiver counts the
// answer (its own echo too), then takes only the partner's values. Every
// message comes from another console: one too short, from a sender past
// the two players or with values no save could hold is dropped whole with
// one line.
#include "f/frontier_link.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/battle_frontier.h"
#include "f/battle_tower.h"
#include "f/comm_system.h"
#include "f/frontier_stats.h"
#include "f/item.h"
#include "f/party.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// Numbers and sizes for the messages handled below. The commands count up from 57 to 64 in the
// order of their rows in sFrontierLinkCommands, so a new one in the middle would have to move the
// rows too.
enum : u32 {
  CMD_FACILITY_AND_STREAK = 57,
  CMD_DID_DROP_OUT,
  CMD_SELECTED_VRENS,
  CMD_STREAK_DELETION,
  CMD_PLAY_AGAIN,
  CMD_TOWER_PARTNER_DATA,
  CMD_TOWER_TRAINER_IDS,
  CMD_TOWER_RETIRE,
  // Each selector message is sent at this full length, two bytes a word, even when only its first
  // word means something. The receivers ask only for the 2, 4 or 8 bytes they read.
  SELECTOR_BYTES = FRONTIER_SELECTOR_WORDS * 2,
  TOWER_PLAYER_DATA_BYTES = 8,
  TOWER_TRAINER_ID_BYTES = BATTLE_TOWER_OPPONENTS * 2,
  TOWER_RETIRE_BYTES = 2,
  // Bit 3, value 8, of the tower's flags; BattleTower_HandleRetireCmd reads it as this player's
  // own wish to retire.
  TOWER_FLAG_RETIRE = 1u << 3,
  // The drop line for a bad species spells out 493 as text, so the two have to change together.
  SPECIES_LAST = 493,
};

// Only prints. The caller has to return without counting the message, so that a dropped one is not
// taken for an answer.
void Drop(u32 command, int sender, int size, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier link: command %u from %d (%d bytes) dropped: %s\n",
               (unsigned)command, sender, size, why);
}

// The payload when the message holds the `bytes` read and comes from one
// of the two players to a record; else null, with its line.
const u8 *Accept(u32 command, int sender, int size, const void *data, u32 bytes, const void *record) {
  // No record means nobody to take the message, which is no fault of the sender's, so there is no
  // drop line.
  if (!record) return nullptr;
  // The sign is tested first because the cast would turn -1 into 4294967295, which passes any
  // minimum. `bytes` is a minimum and not an exact length: a message of eight bytes passes when
  // two are asked for, and the rest goes unread.
  if (size < 0 || (u32)size < bytes || !data) {
    Drop(command, sender, size, "shorter than the message");
    return nullptr;
  }
  // The same order for the sender: a negative number must be caught before the cast. With two
  // players, 0 and 1 pass and 2 is dropped.
  if (sender < 0 || (u32)sender >= FRONTIER_LINK_PLAYERS) {
    Drop(command, sender, size, "the sender is not one of the players");
    return nullptr;
  }
  return (const u8 *)data;
}

// Reads the 16-bit word at a word index, not a byte offset: index 3 is bytes 6 and 7. The copy
// makes an unaligned payload readable. Nothing is checked here, so the caller must have asked
// Accept for at least (index + 1) * 2 bytes.
u16 Word(const u8 *m, u32 index) {
  u16 v;
  std::memcpy(&v, m + index * 2, 2);
  return v;
}

// A console also receives what it sent itself; this tells such an echo from the partner's message.
bool Own(int sender) { return sender == CommSys_CurNetId(); }

// ---------------------------------------------------------------- facility selector

// The selector's message, counted; null for a bad one or the own echo.
const u8 *SelectorMessage(u32 command, int sender, int size, void *data, void *context) {
  // Asks for two bytes only, so callers may read word 0 and no further.
  const u8 *m = Accept(command, sender, size, data, 2, context);
  if (!m) return nullptr;
  ((YTCFacilitySelector *)context)->responseCount++;
  // The count has already gone up at this point. A null result therefore does not say whether the
  // message was counted, only that there is no partner value to store.
  return Own(sender) ? nullptr : m;
}

// Does its own Accept instead of using SelectorMessage, because it reads a second word and so
// needs four bytes.
void YTCFacilitySelector_HandleFacilityAndStreakCmd(int sender, int size, void *data, void *context) {
  const u8 *m = Accept(CMD_FACILITY_AND_STREAK, sender, size, data, 4, context);
  if (!m) return;
  auto *s = (YTCFacilitySelector *)context;
  // Counted before the echo test, so one answer from each player raises the count by two. The
  // receivers only add to it; whoever waits for a new round of answers has to reset it.
  s->responseCount++;
  if (Own(sender)) return;
  // The facility travels as a 16-bit word but is stored as its low byte; the streak in word 1
  // keeps all 16 bits.
  s->partnerFacility = (u8)Word(m, 0);
  s->partnerStreak = Word(m, 1);
}

// The count and the echo test happen in SelectorMessage; only a partner's message reaches the
// assignment, which keeps the low byte of word 0.
void YTCFacilitySelector_HandleDidDropOutCmd(int sender, int size, void *data, void *context) {
  if (const u8 *m = SelectorMessage(CMD_DID_DROP_OUT, sender, size, data, context))
    ((YTCFacilitySelector *)context)->partnerDroppedOut = (u8)Word(m, 0);
}

// No chosen creature sends zeros; anything else must be a species and an
// item the game knows.
void YTCFacilitySelector_HandleSelectedVrensCmd(int sender, int size, void *data, void *context) {
  const u8 *m = Accept(CMD_SELECTED_VRENS, sender, size, data, 8, context);
  if (!m) return;
  // The order has to match what YTCFacilitySelector_SendSelectedVrens writes: species and item of
  // the first creature, then of the second, eight bytes in all.
  const u16 species1 = Word(m, 0), item1 = Word(m, 1), species2 = Word(m, 2), item2 = Word(m, 3);
  // Both creatures are checked before anything is counted or stored, so one bad value drops the
  // whole message and leaves the earlier choice as it was. Species 0 passes, since it stands for
  // no creature; 493 passes and 494 does not.
  if (species1 > SPECIES_LAST || species2 > SPECIES_LAST)
    return Drop(CMD_SELECTED_VRENS, sender, size, "species past 493");
  // ITEM_COUNT itself is already out of range, unlike SPECIES_LAST, which is the last good value;
  // hence >= here and > above.
  if (item1 >= ITEM_COUNT || item2 >= ITEM_COUNT) return Drop(CMD_SELECTED_VRENS, sender, size, "an unknown item");
  auto *s = (YTCFacilitySelector *)context;
  s->responseCount++;
  // The echo is validated and counted like any other message, but must not be stored, or the
  // player's own choice would show up as the partner's.
  if (Own(sender)) return;
  s->partnerSpecies1 = species1, s->partnerItem1 = item1;
  s->partnerSpecies2 = species2, s->partnerItem2 = item2;
}

// Unlike the drop-out and play-again answers, this one is stored as the full 16-bit word.
void YTCFacilitySelector_HandleStreakDeletionChoiceCmd(int sender, int size, void *data, void *context) {
  if (const u8 *m = SelectorMessage(CMD_STREAK_DELETION, sender, size, data, context))
    ((YTCFacilitySelector *)context)->partnerStreakDeletion = Word(m, 0);
}

void YTCFacilitySelector_HandlePlayAgainCmd(int sender, int size, void *data, void *context) {
  if (const u8 *m = SelectorMessage(CMD_PLAY_AGAIN, sender, size, data, context))
    ((YTCFacilitySelector *)context)->partnerPlayAgain = (u8)Word(m, 0);
}

// Sends sendBuffer as it stands, so the caller has to fill it first. Only a result of exactly 1
// from CommSys_SendData becomes TRUE; on FALSE the caller has to try again if the partner is to
// get the message.
BOOL SendSelector(YTCFacilitySelector *selector, u32 command) {
  return CommSys_SendData((int)command, selector->sendBuffer, (int)SELECTOR_BYTES) == 1;
}

// One word of the selector's message; the rest cleared.
BOOL SendSelectorWord(YTCFacilitySelector *selector, u32 command, u16 value) {
  // The buffer is shared by all selector messages and sent whole. Without the clearing, a one-word
  // answer sent after the chosen creatures would still carry their items and second species in
  // words 1 to 3.
  std::memset(selector->sendBuffer, 0, sizeof selector->sendBuffer);
  selector->sendBuffer[0] = value;
  return SendSelector(selector, command);
}

// ---------------------------------------------------------------- tower partners

void BattleTower_HandlePartnerDataCmd(int sender, int size, void *data, void *context) {
  // Counts an answer in receiveState once it is accepted, and leaves the outcome of the partner's
  // data in receivedValue.
  const u8 *m = Accept(CMD_TOWER_PARTNER_DATA, sender, size, data, TOWER_PLAYER_DATA_BYTES, context);
  if (!m) return;
  auto *tower = (BattleTower *)context;
  u16 result = 0;
  // The echo skips BattleTower_TakePartnerData, since it holds this player's own data. When that
  // call refuses the partner's data, the return comes before the count, so a wait on receiveState
  // does not go on with data that was not taken.
  if (!Own(sender) && !BattleTower_TakePartnerData(tower, m, &result)) return;
  tower->receiveState++;
  // An echo counts but leaves receivedValue alone; otherwise the initial 0 of result could
  // overwrite what the partner's message had set.
  if (!Own(sender)) tower->receivedValue = result;
}

// The host picked the opponents: only a client takes the host's list.
void BattleTower_HandleTrainerIDListCmd(int sender, int size, void *data, void *context) {
  const u8 *m = Accept(CMD_TOWER_TRAINER_IDS, sender, size, data, TOWER_TRAINER_ID_BYTES, context);
  if (!m) return;
  auto *tower = (BattleTower *)context;
  // The list is taken only when it comes from the other console and this one is not net id 0. On
  // console 1, a list from 0 is taken, and a refused one goes uncounted. On console 0, a list from
  // 1 is counted but its ids are ignored, so the host's own opponents stay.
  if (!Own(sender) && CommSys_CurNetId() != 0 && !BattleTower_TakeHostTrainers(tower, m)) return;
  tower->receiveState++;
}

// Joins both players' wishes into receivedValue, 0 to go on and 1 to retire.
void BattleTower_HandleRetireCmd(int sender, int size, void *data, void *context) {
  const u8 *m = Accept(CMD_TOWER_RETIRE, sender, size, data, TOWER_RETIRE_BYTES, context);
  if (!m) return;
  auto *tower = (BattleTower *)context;
  tower->receivedValue = 0;
  tower->receiveState++;
  if (Own(sender)) return;
  // Either wish is enough: this player's flag, or any word other than 0 from the partner. With the
  // flag clear and a word of 0 the value stays 0.
  if ((tower->flags & TOWER_FLAG_RETIRE) || Word(m, 0)) tower->receivedValue = 1;
}

}  // namespace

// The facilities' rows left empty are their link code's own receivers,
// read at the sender's length and skipped until that code is here.
QZ_MACHDATA static CommCmdTable sFrontierLinkCommands[FRONTIER_LINK_CMDS] = {
    {FactoryCommunication_ReceiveRecords, CommPacketSizeOf_Variable, nullptr},            // 22
    {FactoryCommunication_ReceiveTrainers, CommPacketSizeOf_Variable, nullptr},           // 23
    {FactoryCommunication_ReceiveRentals, CommPacketSizeOf_Variable, nullptr},            // 24
    {FactoryCommunication_ReceiveOpponents, CommPacketSizeOf_Variable, nullptr},          // 25
    {FactoryCommunication_ReceiveValueA, CommPacketSizeOf_Variable, nullptr},             // 26
    {FactoryCommunication_ReceiveValueB, CommPacketSizeOf_Variable, nullptr},             // 27
    {FactoryCommunication_ReceiveChosenRentals, CommPacketSizeOf_Variable, nullptr},      // 28
    {BattleFactoryApp_DummyCommCommand, CommPacketSizeOf_Variable, nullptr},              // 29
    {BattleFactoryApp_HandleSelectionUpdateCmd, CommPacketSizeOf_Variable, nullptr},      // 30
    {BattleFactoryApp_DummyCommCommand2, CommPacketSizeOf_Variable, nullptr},             // 31
    {BattleFactoryApp_HandleTradeResultCmd, CommPacketSizeOf_Variable, nullptr},          // 32
    {FrontierCommunication_Unreachable1, CommPacketSizeOf_Variable, nullptr},             // 33
    {FrontierCommunication_Unreachable3, CommPacketSizeOf_Variable, nullptr},             // 34
    {HallCommunication_ReceiveTrainers, CommPacketSizeOf_Variable, nullptr},              // 35
    {HallCommunication_ReceiveOpponentVrens, CommPacketSizeOf_Variable, nullptr},         // 36
    {nullptr, CommPacketSizeOf_Variable, nullptr},                                        // 37
    {HallCommunication_ReceivePartnersVoskel, CommPacketSizeOf_Variable, nullptr},        // 38
    {BattleHall_DummyCommCommand, CommPacketSizeOf_Variable, nullptr},                    // 39
    {BattleHall_HandleTypeSelectionMsg, CommPacketSizeOf_Variable, nullptr},              // 40
    {BattleHall_HandlePartnerDecisionCmd, CommPacketSizeOf_Variable, nullptr},            // 41
    {CastleCommunication_ReceivePartnersCP, CommPacketSizeOf_Variable, nullptr},          // 42
    {CastleCommunications_ReceiveTrainers, CommPacketSizeOf_Variable, nullptr},           // 43
    {nullptr, CommPacketSizeOf_Variable, nullptr},                                        // 44
    {nullptr, CommPacketSizeOf_Variable, nullptr},                                        // 45
    {nullptr, CommPacketSizeOf_Variable, nullptr},                                        // 46
    {FrontierCommunication_Unreachable5, CommPacketSizeOf_Variable, nullptr},             // 47
    {CastleCommunication_ReceivePartnersParty, CommPacketSizeOf_Variable, nullptr},       // 48
    {BattleCastleSelfApp_HandlePlayerInfoCmd, CommPacketSizeOf_Variable, nullptr},        // 49
    {BattleCastleSelfApp_HandlePurchaseInfoCmd, CommPacketSizeOf_Variable, nullptr},      // 50
    {BattleCastleSelfApp_HandleUpdateCursorCmd, CommPacketSizeOf_Variable, nullptr},      // 51
    {BattleCastleSelfApp_HandleExitAppCmd, CommPacketSizeOf_Variable, nullptr},           // 52
    {BattleCastleOpponentApp_HandlePlayerInfoCmd, CommPacketSizeOf_Variable, nullptr},    // 53
    {BattleCastleOpponentApp_HandlePurchaseInfoCmd, CommPacketSizeOf_Variable, nullptr},  // 54
    {BattleCastleOpponentApp_HandleUpdateCursorCmd, CommPacketSizeOf_Variable, nullptr},  // 55
    {BattleCastleOpponentApp_HandleExitAppCmd, CommPacketSizeOf_Variable, nullptr},       // 56
    {YTCFacilitySelector_HandleFacilityAndStreakCmd, CommPacketSizeOf_Variable, nullptr},     // 57
    {YTCFacilitySelector_HandleDidDropOutCmd, CommPacketSizeOf_Variable, nullptr},            // 58
    {YTCFacilitySelector_HandleSelectedVrensCmd, CommPacketSizeOf_Variable, nullptr},         // 59
    {YTCFacilitySelector_HandleStreakDeletionChoiceCmd, CommPacketSizeOf_Variable, nullptr},  // 60
    {YTCFacilitySelector_HandlePlayAgainCmd, CommPacketSizeOf_Variable, nullptr},             // 61
    {BattleTower_HandlePartnerDataCmd, CommPacketSizeOf_Variable, nullptr},                   // 62
    {BattleTower_HandleTrainerIDListCmd, CommPacketSizeOf_Variable, nullptr},                 // 63
    {BattleTower_HandleRetireCmd, CommPacketSizeOf_Variable, nullptr},                        // 64
    {nullptr, CommPacketSizeOf_Variable, nullptr},                                        // 65
    {ArcadeCommunication_ReceiveTrainers, CommPacketSizeOf_Variable, nullptr},            // 66
    {nullptr, CommPacketSizeOf_Variable, nullptr},                                        // 67
    {nullptr, CommPacketSizeOf_Variable, nullptr},                                        // 68
    {nullptr, CommPacketSizeOf_Variable, nullptr},                                        // 69
    {ArcadeCommunication_ReceivePartnersParty, CommPacketSizeOf_Variable, nullptr},       // 70
    {BattleArcadeApp_HandleInitialLayoutCmd, CommPacketSizeOf_Variable, nullptr},         // 71
    {BattleArcadeApp_HandleResultCmd, CommPacketSizeOf_Variable, nullptr},                // 72
    {BattleArcadeApp_HandleUnusedCmd, CommPacketSizeOf_Variable, nullptr},                // 73
};

// Every row reads at the sender's length, so the table holds no size to check against; that is why
// the receivers above test the length themselves through Accept. A command's row is its number
// less 22, which puts command 57 in row 35. Rows with a null receiver, such as 37 or 65, must stay
// to keep the later numbers in place.
const CommCmdTable *FrontierLink_CommCommands(void) { return sFrontierLinkCommands; }

// All rows get the same context, and each receiver casts it to its own type: commands 57 to 61 to
// a YTCFacilitySelector, 62 to 64 to a BattleTower. The pointer must match the commands the
// partner may send while it is installed, as a wrong type cannot be noticed.
void sub_0209BA80(void *context) { CommCmd_Init(sFrontierLinkCommands, (int)FRONTIER_LINK_CMDS, context); }

// Looks up the latest streak in the save at the moment of sending. The facility gives the stat's
// index, and that index also gives the friend slot to read, so both arguments belong to the same
// record.
BOOL YTCFacilitySelector_SendFacilityAndLatestStreak(YTCFacilitySelector *selector) {
  const u32 stat = BattleFrontier_GetYTCLatestStreakIndex(selector->facility);
  std::memset(selector->sendBuffer, 0, sizeof selector->sendBuffer);
  selector->sendBuffer[0] = selector->facility;
  selector->sendBuffer[1] = BattleFrontierSave_GetStat(SaveData_GetBattleFrontier(selector->saveData), stat,
                                                       BattleFrontierStats_GetHostFriendIdx(stat));
  return SendSelector(selector, CMD_FACILITY_AND_STREAK);
}

// The value goes in word 0; the partner keeps its low byte as partnerDroppedOut, so it has to fit
// in 0 to 255.
BOOL YTCFacilitySelector_SendDidDropOutCmd(YTCFacilitySelector *selector, u16 value) {
  return SendSelectorWord(selector, CMD_DID_DROP_OUT, value);
}

// A slot past the party sends no creature for it.
BOOL YTCFacilitySelector_SendSelectedVrens(YTCFacilitySelector *selector, u8 slot1, u8 slot2) {
  // The slots, and below them the species and items, are recorded before the send, so they hold
  // the new choice even when the function returns FALSE.
  selector->ownSlot1 = slot1, selector->ownSlot2 = slot2;
  // Cleared first, so that a slot skipped below is sent as zeros and not as the creature of an
  // earlier choice.
  selector->ownSpecies1 = selector->ownItem1 = selector->ownSpecies2 = selector->ownItem2 = 0;
  // An empty first slot means no choice at all: the second is then skipped as well, whatever slot2
  // holds.
  if (slot1 != FRONTIER_SELECTOR_NO_SLOT) {
    Party *party = SaveData_GetParty(selector->saveData);
    const u32 count = Party_GetCurrentCount(party);
    // Slots count from 0, so with three creatures 2 is the last good slot and 3 leaves the zeros
    // standing. The party is not asked for a slot it does not have.
    if (slot1 < count) {
      Voskel *first = Party_GetVoskelBySlotIndex(party, slot1);
      selector->ownSpecies1 = (u16)Voskel_GetValue(first, VOSKEL_VALUE_SPECIES, nullptr);
      selector->ownItem1 = (u16)Voskel_GetValue(first, VOSKEL_VALUE_HELD_ITEM, nullptr);
    }
    // Tested apart from the first slot: a slot1 past the party does not stop slot2 from being
    // read, and a single choice may leave slot2 out of range.
    if (slot2 < count) {
      Voskel *second = Party_GetVoskelBySlotIndex(party, slot2);
      selector->ownSpecies2 = (u16)Voskel_GetValue(second, VOSKEL_VALUE_SPECIES, nullptr);
      selector->ownItem2 = (u16)Voskel_GetValue(second, VOSKEL_VALUE_HELD_ITEM, nullptr);
    }
  }
  std::memset(selector->sendBuffer, 0, sizeof selector->sendBuffer);
  // These four words are read back in the same order by
  // YTCFacilitySelector_HandleSelectedVrensCmd, so the two have to change together.
  selector->sendBuffer[0] = selector->ownSpecies1, selector->sendBuffer[1] = selector->ownItem1;
  selector->sendBuffer[2] = selector->ownSpecies2, selector->sendBuffer[3] = selector->ownItem2;
  return SendSelector(selector, CMD_SELECTED_VRENS);
}

// The partner stores all 16 bits of this word.
BOOL YTCFacilitySelector_SendStreakDeletionChoice(YTCFacilitySelector *selector, u16 value) {
  return SendSelectorWord(selector, CMD_STREAK_DELETION, value);
}

// The partner stores only the low byte, so the value has to stay below 256.
BOOL YTCFacilitySelector_SendPlayAgainChoice(YTCFacilitySelector *selector, u16 value) {
  return SendSelectorWord(selector, CMD_PLAY_AGAIN, value);
}

// Meant for net id 0, though that is not tested: the receiver takes the list only on the other
// console. Its size is the one the receiver asks for, two bytes for each opponent. receiveState
// does not change here; it goes up when the message arrives, the echo included.
BOOL BattleTower_SendTrainerIDListCmd(BattleTower *tower) {
  std::memcpy(tower->sendBuffer, tower->opponentIds, TOWER_TRAINER_ID_BYTES);
  return CommSys_SendData((int)CMD_TOWER_TRAINER_IDS, tower->sendBuffer, (int)TOWER_TRAINER_ID_BYTES) == 1;
}

}  // namespace QZ_NS
