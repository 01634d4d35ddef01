// The field's link command table (the linked players' positions, the
// underground, secret bases, the union room, the field comm manager and the
// frontier lobby's species checks) and the online club lobby's three
// commands.
#pragma once
#include "base/qz_types.h"
#include "f/services.h"

namespace QZ_NS {

// The fixed u32 type makes these constants unsigned, while YTCClub_GetCommandCount returns an int,
// so comparing the two directly mixes signedness.
enum : u32 {
  // The number of commands in the field's table. CommFieldCmd_Table returns only a pointer, so
  // code that walks the table needs this bound: valid indices run from 0 to 112.
  FIELD_LINK_CMDS = 113,
  // The club has a table of its own, far shorter than the field's, so a bound taken from one must
  // not be used on the other: index 3 is already past the end here but well inside the field's
  // 113.
  YTC_CLUB_LINK_CMDS = 3,
  // Sizes memberStatus in YTCClubLobby, so changing it also moves every field after that array.
  YTC_CLUB_STATUS_BYTES = 8,
  // Neither a size nor a count like the values above. At 13 it also lies outside 0 to 2, so it
  // can't index the club's three-entry table directly.
  YTC_CLUB_START_SYNC = 13,
};

// The result is a pointer to const, so callers read the shared table and can't change its entries
// through it.
const CommCmdTable *CommFieldCmd_Table(void);
// A reserved command: read at its size and nothing done.
void CommCmd_IgnoreMessage(int netId, int size, void *data, void *context);

// What the club's three messages use of its lobby record.
struct YTCClubLobby {
  // A block of raw bytes with no sender in it, so it has to be read together with
  // memberStatusFrom. With 8 bytes here, the s32 that follows starts at offset 8 without padding.
  u8 memberStatus[YTC_CLUB_STATUS_BYTES];  // the last member status handed on
  // Signed so that -1 can stand apart from net id 0. Clearing the whole record to zero is
  // therefore not enough to mean that nothing has arrived: a 0 here reads as a status sent by
  // station 0.
  s32 memberStatusFrom;                    // its sender, -1 none yet
  u32 value;
  // Whoever sets this to 1 must put it back to 0 before a new value can be kept. It guards
  // arriving values, not the member status above.
  u8 busy;  // 1: a value that arrives is not kept
  u8 syncStarted;
};

// Takes the lobby record by pointer, and the three messages work on that record, so it must
// outlive the time they can arrive.
void YTCClubCommCmd_Init(YTCClubLobby *lobby);
// Takes no lobby, so a caller that has no YTCClubLobby can still use it. Nothing that depends on
// the record's fields can be expected after this form alone.
void YTCClubCommCmd_InitWithoutContext(void);
// The pointer carries no length, so take the bound from YTCClub_GetCommandCount and keep the two
// in step when a command is added.
const CommCmdTable *YTCClub_GetCommandTable(void);
// Returned as an int, unlike the u32 constants above, so a loop index compared with it should be
// signed too.
int YTCClub_GetCommandCount(void);

// The field link features' own receivers and receive buffers.
void CommPlayer_RecvLocation(int netId, int size, void *data, void *context);
// Has exactly the same type as CommPlayer_RecvLocation, so the compiler can't notice if the two
// are swapped where a receiver is registered.
void CommPlayer_RecvLocationAndInit(int netId, int size, void *data, void *context);
// Every receiver here shares one parameter list, which lets a single function pointer type hold
// them all. A definition with other parameter types would compile as a separate overload and leave
// this declaration unresolved at link time.
void UndergroundMan_ProcessVendorTalkRequest(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessVendorTalk(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessVendorTalkServer(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessOpenMenuRequest(int netId, int size, void *data, void *context);
void UndergroundMan_ProcessInteractEvent(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessOpenMenuEvent(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessTalkEvent(int netId, int size, void *data, void *context);
void UndergroundMan_ProcessAllDataSentMessage(int netId, int size, void *data, void *context);
// The payload comes as an untyped pointer, so size is the only measure of it that a receiver is
// given. Sender and receiver must agree on the layout, because the types don't enforce it.
void Traps_TryPlaceTrap(int netId, int size, void *data, void *context);
void Traps_RemoveBuriedTrapAtIndex_Unused(int netId, int size, void *data, void *context);
void Traps_ProcessPlaceTrapResult(int netId, int size, void *data, void *context);
void Traps_LoadLinkPlacedTraps(int netId, int size, void *data, void *context);
void Traps_ReceiveLoadTrapsResult(int netId, int size, void *data, void *context);
void Traps_HandleTriggeredTrap(int netId, int size, void *data, void *context);
void Traps_CallSecondTrapEffectServerFunc(int netId, int size, void *data, void *context);
void Traps_StartLinkSlideAnimation_Unused(int netId, int size, void *data, void *context);
void Traps_EscapeHole(int netId, int size, void *data, void *context);
void Traps_EscapeTrapServer(int netId, int size, void *data, void *context);
void Traps_ProcessEscapedTrap(int netId, int size, void *data, void *context);
void Traps_EndCurrentTrapEffectServer(int netId, int size, void *data, void *context);
void Traps_ProcessTrapHelp(int netId, int size, void *data, void *context);
void Traps_ProcessTriggeredTrapBits(int netId, int size, void *data, void *context);
void Traps_QueueSendTrapRadarResults(int netId, int size, void *data, void *context);
void Traps_ReceiveTrapRadarResults(int netId, int size, void *data, void *context);
void UndergroundMan_ProcessTouchInput(int netId, int size, void *data, void *context);
void UndergroundMan_ProcessTouchRadarTrapResults(int netId, int size, void *data, void *context);
void UndergroundMan_ProcessTouchRadarMiningSpotResults(int netId, int size, void *data, void *context);
void Traps_ProcessDisengagedTrap(int netId, int size, void *data, void *context);
void CommPlayer_RecvDelete(int netId, int size, void *data, void *context);
// The context is untyped as well: a receiver has to cast it to the type that was registered with
// the table, and a wrong cast compiles without complaint.
void SecretBases_ProcessBaseInfo(int netId, int size, void *data, void *context);
void SecretBases_ProcessBaseEnter(int netId, int size, void *data, void *context);
void SecretBases_ProcessBaseEntrancesBuffer(int netId, int size, void *data, void *context);
void SecretBases_ClearTransitioningStatus(int netId, int size, void *data, void *context);
void SecretBases_ProcessBaseExitEvent(int netId, int size, void *data, void *context);
void SecretBases_ProcessBaseTransitionPromptEvent(int netId, int size, void *data, void *context);
void SecretBases_ProcessBaseTransitionEvent(int netId, int size, void *data, void *context);
void SecretBases_ProcessGoodInteractionEvent(int netId, int size, void *data, void *context);
void SecretBases_ProcessFailedBaseEnter(int netId, int size, void *data, void *context);
void Spheres_ProcessRetrieveBuriedSphereRequest(int netId, int size, void *data, void *context);
void Mining_ProcessMiningSpotInteract(int netId, int size, void *data, void *context);
void Mining_ProcessConfirmStartMiningResult(int netId, int size, void *data, void *context);
void Mining_ProcessStartMiningConfirm(int netId, int size, void *data, void *context);
void Mining_ProcessMiningGameEnd(int netId, int size, void *data, void *context);
void Mining_ProcessLinkInput(int netId, int size, void *data, void *context);
void Mining_ProcessLinkInputServer(int netId, int size, void *data, void *context);
void UndergroundMan_ProcessPlayerState(int netId, int size, void *data, void *context);
void Mining_ProcessTreasureRadarStart(int netId, int size, void *data, void *context);
void Mining_ProcessMiningSpotRadarResult(int netId, int size, void *data, void *context);
// The request and handle functions of both talk sides differ only in name, not in type, so check
// the name with care when one is placed in a table.
void UndergroundTalk_RequestLinkTalkStateUpdateServer(int netId, int size, void *data, void *context);
void UndergroundTalkResponse_RequestLinkTalkStateUpdateServer(int netId, int size, void *data, void *context);
void UndergroundTalkResponse_HandleLinkTalkStateUpdateServer(int netId, int size, void *data, void *context);
void UndergroundTalk_HandleLinkTalkStateUpdateServer(int netId, int size, void *data, void *context);
void UndergroundTalk_SendGiftServer(int netId, int size, void *data, void *context);
void UndergroundTalkResponse_ReceiveGiftOffer(int netId, int size, void *data, void *context);
void UndergroundTalk_SendTalkMessageServer(int netId, int size, void *data, void *context);
void UndergroundTalk_ReceiveTalkMessage(int netId, int size, void *data, void *context);
void UndergroundRecords_SendRecordServer(int netId, int size, void *data, void *context);
void UndergroundRecords_ProcessLinkRecord(int netId, int size, void *data, void *context);
void UndergroundPC_ProcessPCInteraction(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessFlagEventType(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessFlagEvent(int netId, int size, void *data, void *context);
void SecretBases_ProcessBaseCreateRequest(int netId, int size, void *data, void *context);
void SecretBases_ProcessBaseCreateEvent(int netId, int size, void *data, void *context);
void FieldCommManager_SetTrainerCaseCopiedFlag(int netId, int size, void *data, void *context);
void UndergroundPC_ProcessTakeFlagAttempt(int netId, int size, void *data, void *context);
void UndergroundPC_ProcessTakenFlag(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessHeldFlagOwnerInfo(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessHeldFlagOwnerInfoServer(int netId, int size, void *data, void *context);
void UndergroundPlayer_ProcessHeldFlagOwnerInfoAck(int netId, int size, void *data, void *context);
void FieldCommManager_UpdateBattleRoomMovement(int netId, int size, void *data, void *context);
void SecretBases_ProcessFlagRankUp(int netId, int size, void *data, void *context);
void SecretBases_ProcessFlagRankUpEvent(int netId, int size, void *data, void *context);
// Carries the receivers' full signature, so it can be held wherever one of them can.
void Dummy_0205B988(int netId, int size, void *data, void *context);
void UnionRoom_RecvActivityProposal(int netId, int size, void *data, void *context);
void Dummy_0205B98C(int netId, int size, void *data, void *context);
void UnionRoom_RecvPartySelectionResult(int netId, int size, void *data, void *context);
void UnionRoom_RecvRestart(int netId, int size, void *data, void *context);
void UnionRoom_RecvActivityAnswer(int netId, int size, void *data, void *context);
void UnionRoom_RecvChatEnded(int netId, int size, void *data, void *context);
void UnionRoom_RecvTrainerCase(int netId, int size, void *data, void *context);
// The buffer getters take the context before the size, the reverse of the receivers, and return a
// pointer, so they need a function pointer type of their own and can't stand in a receiver's
// place.
void *FieldCommManager_GetTrainerCase(int netId, void *context, int size);
// The net id is passed in, so a getter can choose separate storage for each station. The void
// pointer it returns says nothing about how many bytes are available there.
void *UndergroundPlayer_GetHeldFlagInfoBuffer(int netId, void *context, int size);
// Pairs by subject with UnionRoom_RecvTrainerCase, but only a table entry can tie the two
// together: nothing in either declaration does, so change the buffer and its receiver together.
void *UnionRoom_GetTrainerCaseRecvBuffer(int netId, void *context, int size);

}  // namespace QZ_NS
