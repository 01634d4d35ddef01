// The frontier's link messages: the command table the facilities install
// with their working record, the online facility selector's five messages
// and the tower partners' three. Every receiver counts the answer first
// (the link echoes a message to its sender), then takes only the
// partner's values.
#pragma once
#include "base/qz_types.h"
#include "f/services.h"

namespace QZ_NS {

// Connects the link layer to whichever facility is running. The installer is given one untyped
// record, which the receivers get back as their last argument, so it must be of the type the
// arriving commands expect and must stay alive while the table is in use. Sending goes the other
// way, from the selector through its buffer to both players. The partner's fields mean something
// only after the partner's message has arrived, which the response count helps to tell.
struct BattleTower;
struct SaveData;

enum : u32 {
  FRONTIER_LINK_CMDS = 52,
  FRONTIER_LINK_PLAYERS = 2,
  FRONTIER_SELECTOR_WORDS = 20,
  // The largest value a u8 slot field can hold, which leaves the numbers from 0 up free for real
  // slots.
  FRONTIER_SELECTOR_NO_SLOT = 255,
};

// What the selector's messages use of the facility selector's record.
struct YTCFacilitySelector {
  SaveData *saveData;
  // Twenty words of two bytes make 40 bytes for whichever message is sent, so the size does not
  // tell messages apart, and a receiver should read just the words its own command fills.
  u16 sendBuffer[FRONTIER_SELECTOR_WORDS];  // sent whole
  u8 partnerDroppedOut;
  u8 ownSlot1, ownSlot2;  // ownSlot1 255: none chosen
  u8 partnerFacility;
  // Reaches FRONTIER_LINK_PLAYERS when both answers are in. If the partner's message comes first,
  // the count goes to 1 and its values are kept; the player's own echo then makes it 2 and its
  // values are passed over. It has to start from 0 for each exchange, or the next one would look
  // complete too early.
  u8 responseCount;
  // One byte, while the send call takes a u16: a value of 256 stored here would read as 0, so
  // choices must stay within 0 to 255.
  u8 partnerPlayAgain;
  u16 partnerStreak;
  u16 partnerStreakDeletion;
  u16 ownSpecies1, ownSpecies2;
  u16 ownItem1, ownItem2;
  u16 partnerSpecies1, partnerSpecies2;
  u16 partnerItem1, partnerItem2;
  u8 facility;
};

// Installs the frontier table with the facility's working record.
void sub_0209BA80(void *context);
const CommCmdTable *FrontierLink_CommCommands(void);

// Each 1 when the link took the message, else 0.
BOOL YTCFacilitySelector_SendFacilityAndLatestStreak(YTCFacilitySelector *selector);
// A result of 0 means nothing went out, so the caller has to try again; otherwise neither side's
// count can reach 2 for this message.
BOOL YTCFacilitySelector_SendDidDropOutCmd(YTCFacilitySelector *selector, u16 value);
BOOL YTCFacilitySelector_SendSelectedVrens(YTCFacilitySelector *selector, u8 slot1, u8 slot2);
BOOL YTCFacilitySelector_SendStreakDeletionChoice(YTCFacilitySelector *selector, u16 value);
BOOL YTCFacilitySelector_SendPlayAgainChoice(YTCFacilitySelector *selector, u16 value);
// Works on the tower's record instead of the selector's, so the tower must be the installed
// context by the time the answers arrive.
BOOL BattleTower_SendTrainerIDListCmd(BattleTower *tower);

// The facilities' own link code.
u32 BattleFrontier_GetYTCLatestStreakIndex(u8 facility);
// The receivers from here on share one signature so that they fit the same table. The netId is
// what separates the player's own echo from the partner's message.
void FactoryCommunication_ReceiveRecords(int netId, int size, void *data, void *facility);
void FactoryCommunication_ReceiveTrainers(int netId, int size, void *data, void *facility);
void FactoryCommunication_ReceiveRentals(int netId, int size, void *data, void *facility);
void FactoryCommunication_ReceiveOpponents(int netId, int size, void *data, void *facility);
void FactoryCommunication_ReceiveValueA(int netId, int size, void *data, void *facility);
void FactoryCommunication_ReceiveValueB(int netId, int size, void *data, void *facility);
void FactoryCommunication_ReceiveChosenRentals(int netId, int size, void *data, void *facility);
void BattleFactoryApp_DummyCommCommand(int netId, int size, void *data, void *facility);
void BattleFactoryApp_HandleSelectionUpdateCmd(int netId, int size, void *data, void *facility);
void BattleFactoryApp_DummyCommCommand2(int netId, int size, void *data, void *facility);
void BattleFactoryApp_HandleTradeResultCmd(int netId, int size, void *data, void *facility);
void FrontierCommunication_Unreachable1(int netId, int size, void *data, void *facility);
void FrontierCommunication_Unreachable3(int netId, int size, void *data, void *facility);
void HallCommunication_ReceiveTrainers(int netId, int size, void *data, void *facility);
void HallCommunication_ReceiveOpponentVrens(int netId, int size, void *data, void *facility);
void HallCommunication_ReceivePartnersVoskel(int netId, int size, void *data, void *facility);
void BattleHall_DummyCommCommand(int netId, int size, void *data, void *facility);
void BattleHall_HandleTypeSelectionMsg(int netId, int size, void *data, void *facility);
void BattleHall_HandlePartnerDecisionCmd(int netId, int size, void *data, void *facility);
void CastleCommunication_ReceivePartnersCP(int netId, int size, void *data, void *facility);
void CastleCommunications_ReceiveTrainers(int netId, int size, void *data, void *facility);
void FrontierCommunication_Unreachable5(int netId, int size, void *data, void *facility);
void CastleCommunication_ReceivePartnersParty(int netId, int size, void *data, void *facility);
// The castle's two apps have matching sets of four commands, but each set needs its own app's
// record installed.
void BattleCastleSelfApp_HandlePlayerInfoCmd(int netId, int size, void *data, void *facility);
void BattleCastleSelfApp_HandlePurchaseInfoCmd(int netId, int size, void *data, void *facility);
void BattleCastleSelfApp_HandleUpdateCursorCmd(int netId, int size, void *data, void *facility);
void BattleCastleSelfApp_HandleExitAppCmd(int netId, int size, void *data, void *facility);
void BattleCastleOpponentApp_HandlePlayerInfoCmd(int netId, int size, void *data, void *facility);
void BattleCastleOpponentApp_HandlePurchaseInfoCmd(int netId, int size, void *data, void *facility);
void BattleCastleOpponentApp_HandleUpdateCursorCmd(int netId, int size, void *data, void *facility);
void BattleCastleOpponentApp_HandleExitAppCmd(int netId, int size, void *data, void *facility);
// As the record comes in as void *, the compiler can't report a mismatch: changing a record's type
// or layout means checking the receivers that cast to it.
void ArcadeCommunication_ReceiveTrainers(int netId, int size, void *data, void *facility);
void ArcadeCommunication_ReceivePartnersParty(int netId, int size, void *data, void *facility);
void BattleArcadeApp_HandleInitialLayoutCmd(int netId, int size, void *data, void *facility);
void BattleArcadeApp_HandleResultCmd(int netId, int size, void *data, void *facility);
void BattleArcadeApp_HandleUnusedCmd(int netId, int size, void *data, void *facility);

}  // namespace QZ_NS
