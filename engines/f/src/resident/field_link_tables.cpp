// The field's link command table: the row of each command the linked
// features of the field send, with the sizes of the reserved rows; and the
// online club lobby's table, whose messages are read and ignored when it
// is installed without its lobby (an online battle has the link then).
#include "f/field_link_tables.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/battle_frontier.h"
#include "f/comm_system.h"
#include "f/party.h"
#include "f/player.h"
#include "f/room_link_tables.h"
#include "f/frontier_link.h"

namespace QZ_NS {

namespace {

// Command numbers and payload sizes that the size functions, the club receivers and their drop
// lines share. The three club commands count up from 22, the number written beside the first row
// of sYTCClubCommCommands, so their order has to stay the order of that table's rows.
enum : u32 {
  TRAINER_CASE_BYTES = 1648,
  // Three Voskel records and four bytes more. The size follows sizeof(Voskel), so a change to that
  // struct changes the length given for command 106 as well.
  THREE_VOSKEL_BYTES = 3 * sizeof(Voskel) + 4,
  CLUB_MEMBER_STATUS = 22,
  // Not used by a receiver, but it takes 23 and so keeps CLUB_VALUE at 24, the number its row
  // carries.
  CLUB_START_SYNC,
  CLUB_VALUE,
  CLUB_VALUE_BYTES = 4,
};

// A row holds a size function without arguments, not a number, so a fixed length needs a function
// of its own. This one serves command 39.
int ThreeBytePacketSize(void) { return 3; }
// Shared by commands 88 and 105. Those two rows also fill the third column, which nearly all
// others leave null.
int TrainerCasePacketSize(void) { return (int)TRAINER_CASE_BYTES; }
// Taken from the struct, so adding a field to TrainerInfo also changes the length given for
// command 98. Both consoles have to agree on it.
int TrainerInfoPacketSize(void) { return (int)sizeof(TrainerInfo); }
// Command 106 has this size but a null receiver: the row tells the length and names nothing to
// call.
int ThreeVoskelPacketSize(void) { return (int)THREE_VOSKEL_BYTES; }
// Makes one plain function for each length, since the row's pointer can carry no argument:
// ReservedPacketSize<3008> is a function that returns 3008, and <0> one that returns 0. Commands
// 108 to 131 use it together with CommCmd_IgnoreMessage, so a reserved message has a known length
// although its content is ignored.
template <int Bytes>
int ReservedPacketSize(void) {
  return Bytes;
}

// Prints the line and changes no state. It returns void so that a receiver can leave with `return
// DropClub(...)` before it has written to the lobby.
void DropClub(u32 command, int sender, int size) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": online club: command %u from %d (%d bytes) dropped: not its size\n",
               (unsigned)command, sender, size);
}

// Keeps one status block, not one for each member: every accepted message overwrites the last, and
// memberStatusFrom tells whose block is held. The context is the lobby handed to
// YTCClubCommCmd_Init.
void YTCClubComm_RecvMemberStatus(int sender, int size, void *data, void *context) {
  auto *lobby = (YTCClubLobby *)context;
  // The context is null after YTCClubCommCmd_InitWithoutContext. That is an expected state, so the
  // message is passed over without a drop line.
  if (!lobby) return;
  // The size must be equal, not merely large enough: a message one byte longer is dropped just
  // like one that is a byte short. The copy below takes a fixed count of bytes, so this test has
  // to come before it.
  if (size != (int)YTC_CLUB_STATUS_BYTES || !data) return DropClub(CLUB_MEMBER_STATUS, sender, size);
  std::memcpy(lobby->memberStatus, data, YTC_CLUB_STATUS_BYTES);
  // Written only after the copy, so a dropped message leaves both the old block and its old sender
  // in place.
  lobby->memberStatusFrom = sender;
}

// Size and data go unnamed because the row uses CommPacketSizeOf_Nothing: the arrival of the
// command is the whole message.
void YTCClubComm_RecvStartSync(int, int, void *, void *context) {
  auto *lobby = (YTCClubLobby *)context;
  // Lets the sync start once for each lobby. If two consoles send the command, the second finds
  // syncStarted set and does not start the timing again. None of these receivers clears the flag,
  // so a lobby used for another sync needs it reset first.
  if (!lobby || lobby->syncStarted) return;
  lobby->syncStarted = 1;
  CommTiming_StartSync((int)YTC_CLUB_START_SYNC);
}

// Takes a four-byte value from whichever sender came last; the sender's number is used only for
// the drop line.
void YTCClubComm_RecvValue(int sender, int size, void *data, void *context) {
  auto *lobby = (YTCClubLobby *)context;
  if (!lobby) return;
  // Tested before busy, so a message of the wrong size gets its line even while the lobby is busy.
  if (size != (int)CLUB_VALUE_BYTES || !data) return DropClub(CLUB_VALUE, sender, size);
  // While busy is exactly 1 the stored value is frozen and a good message is passed over without a
  // line. Any other value of busy, 0 or 2 for example, lets the new value in. The message is not
  // kept for later, so the sender has to send again once busy has changed.
  if (lobby->busy != 1) std::memcpy(&lobby->value, data, CLUB_VALUE_BYTES);
}

// Returns the same constant that YTCClubComm_RecvMemberStatus compares with. If the two came
// apart, the receiver would drop messages of the length its own row gives.
int ClubStatusPacketSize(void) { return (int)YTC_CLUB_STATUS_BYTES; }
// Pairs with the size test in YTCClubComm_RecvValue in the same way, through CLUB_VALUE_BYTES.
int ClubValuePacketSize(void) { return (int)CLUB_VALUE_BYTES; }

}  // namespace

// A receiver that does nothing, for rows whose message has a length but no use. It stands outside
// the unnamed namespace, so other link tables can name it too.
void CommCmd_IgnoreMessage(int, int, void *, void *) {}

// The features' rows whose size is the sender's are theirs to fix when
// they come.
QZ_MACHDATA static CommCmdTable sFieldCommCommands[FIELD_LINK_CMDS] = {
    {CommPlayer_RecvLocation, CommPacketSizeOf_Variable, nullptr},  // 22
    {CommPlayer_RecvLocationAndInit, CommPacketSizeOf_Variable, nullptr},  // 23
    {UndergroundMan_ProcessVendorTalkRequest, CommPacketSizeOf_Variable, nullptr},  // 24
    {UndergroundPlayer_ProcessVendorTalk, CommPacketSizeOf_Variable, nullptr},  // 25
    {UndergroundPlayer_ProcessVendorTalkServer, CommPacketSizeOf_Variable, nullptr},  // 26
    {UndergroundPlayer_ProcessOpenMenuRequest, CommPacketSizeOf_Variable, nullptr},  // 27
    {UndergroundMan_ProcessInteractEvent, CommPacketSizeOf_Variable, nullptr},  // 28
    {UndergroundPlayer_ProcessOpenMenuEvent, CommPacketSizeOf_Variable, nullptr},  // 29
    {UndergroundPlayer_ProcessTalkEvent, CommPacketSizeOf_Variable, nullptr},  // 30
    {UndergroundMan_ProcessAllDataSentMessage, CommPacketSizeOf_Variable, nullptr},  // 31
    {Traps_TryPlaceTrap, CommPacketSizeOf_Variable, nullptr},  // 32
    {Traps_RemoveBuriedTrapAtIndex_Unused, CommPacketSizeOf_Variable, nullptr},  // 33
    {Traps_ProcessPlaceTrapResult, CommPacketSizeOf_Variable, nullptr},  // 34
    {Traps_LoadLinkPlacedTraps, CommPacketSizeOf_Variable, nullptr},  // 35
    {Traps_ReceiveLoadTrapsResult, CommPacketSizeOf_Variable, nullptr},  // 36
    {Traps_HandleTriggeredTrap, CommPacketSizeOf_Variable, nullptr},  // 37
    {Traps_CallSecondTrapEffectServerFunc, CommPacketSizeOf_Variable, nullptr},  // 38
    {Traps_StartLinkSlideAnimation_Unused, ThreeBytePacketSize, nullptr},  // 39
    {Traps_EscapeHole, CommPacketSizeOf_Variable, nullptr},  // 40
    {Traps_EscapeTrapServer, CommPacketSizeOf_Variable, nullptr},  // 41
    {Traps_ProcessEscapedTrap, CommPacketSizeOf_Variable, nullptr},  // 42
    {Traps_EndCurrentTrapEffectServer, CommPacketSizeOf_Variable, nullptr},  // 43
    {Traps_ProcessTrapHelp, CommPacketSizeOf_Variable, nullptr},  // 44
    {Traps_ProcessTriggeredTrapBits, CommPacketSizeOf_Variable, nullptr},  // 45
    {Traps_QueueSendTrapRadarResults, CommPacketSizeOf_Variable, nullptr},  // 46
    {Traps_ReceiveTrapRadarResults, CommPacketSizeOf_Variable, nullptr},  // 47
    {UndergroundMan_ProcessTouchInput, CommPacketSizeOf_Variable, nullptr},  // 48
    {UndergroundMan_ProcessTouchRadarTrapResults, CommPacketSizeOf_Variable, nullptr},  // 49
    {UndergroundMan_ProcessTouchRadarMiningSpotResults, CommPacketSizeOf_Variable, nullptr},  // 50
    {Traps_ProcessDisengagedTrap, CommPacketSizeOf_Variable, nullptr},  // 51
    {CommPlayer_RecvDelete, CommPacketSizeOf_Variable, nullptr},  // 52
    {SecretBases_ProcessBaseInfo, CommPacketSizeOf_Variable, nullptr},  // 53
    {SecretBases_ProcessBaseEnter, CommPacketSizeOf_Variable, nullptr},  // 54
    {SecretBases_ProcessBaseEntrancesBuffer, CommPacketSizeOf_Variable, nullptr},  // 55
    {SecretBases_ClearTransitioningStatus, CommPacketSizeOf_Variable, nullptr},  // 56
    {SecretBases_ProcessBaseExitEvent, CommPacketSizeOf_Variable, nullptr},  // 57
    {SecretBases_ProcessBaseTransitionPromptEvent, CommPacketSizeOf_Variable, nullptr},  // 58
    {SecretBases_ProcessBaseTransitionEvent, CommPacketSizeOf_Variable, nullptr},  // 59
    {SecretBases_ProcessGoodInteractionEvent, CommPacketSizeOf_Variable, nullptr},  // 60
    {SecretBases_ProcessFailedBaseEnter, CommPacketSizeOf_Variable, nullptr},  // 61
    {nullptr, CommPacketSizeOf_NetId, nullptr},  // 62
    {Spheres_ProcessRetrieveBuriedSphereRequest, CommPacketSizeOf_Variable, nullptr},  // 63
    {Mining_ProcessMiningSpotInteract, CommPacketSizeOf_Variable, nullptr},  // 64
    {Mining_ProcessConfirmStartMiningResult, CommPacketSizeOf_Variable, nullptr},  // 65
    {Mining_ProcessStartMiningConfirm, CommPacketSizeOf_Variable, nullptr},  // 66
    {Mining_ProcessMiningGameEnd, CommPacketSizeOf_Variable, nullptr},  // 67
    {Mining_ProcessLinkInput, CommPacketSizeOf_Variable, nullptr},  // 68
    {Mining_ProcessLinkInputServer, CommPacketSizeOf_Variable, nullptr},  // 69
    {UndergroundMan_ProcessPlayerState, CommPacketSizeOf_Variable, nullptr},  // 70
    {Mining_ProcessTreasureRadarStart, CommPacketSizeOf_Variable, nullptr},  // 71
    {Mining_ProcessMiningSpotRadarResult, CommPacketSizeOf_Variable, nullptr},  // 72
    {UndergroundTalk_RequestLinkTalkStateUpdateServer, CommPacketSizeOf_Variable, nullptr},  // 73
    {UndergroundTalkResponse_RequestLinkTalkStateUpdateServer, CommPacketSizeOf_Variable, nullptr},  // 74
    {UndergroundTalkResponse_HandleLinkTalkStateUpdateServer, CommPacketSizeOf_Variable, nullptr},  // 75
    {UndergroundTalk_HandleLinkTalkStateUpdateServer, CommPacketSizeOf_Variable, nullptr},  // 76
    {UndergroundTalk_SendGiftServer, CommPacketSizeOf_Variable, nullptr},  // 77
    {UndergroundTalkResponse_ReceiveGiftOffer, CommPacketSizeOf_Variable, nullptr},  // 78
    {UndergroundTalk_SendTalkMessageServer, CommPacketSizeOf_Variable, nullptr},  // 79
    {UndergroundTalk_ReceiveTalkMessage, CommPacketSizeOf_Variable, nullptr},  // 80
    {UndergroundRecords_SendRecordServer, CommPacketSizeOf_Variable, nullptr},  // 81
    {UndergroundRecords_ProcessLinkRecord, CommPacketSizeOf_Variable, nullptr},  // 82
    {UndergroundPC_ProcessPCInteraction, CommPacketSizeOf_Variable, nullptr},  // 83
    {UndergroundPlayer_ProcessFlagEventType, CommPacketSizeOf_Variable, nullptr},  // 84
    {UndergroundPlayer_ProcessFlagEvent, CommPacketSizeOf_Variable, nullptr},  // 85
    {SecretBases_ProcessBaseCreateRequest, CommPacketSizeOf_Variable, nullptr},  // 86
    {SecretBases_ProcessBaseCreateEvent, CommPacketSizeOf_Variable, nullptr},  // 87
    {FieldCommManager_SetTrainerCaseCopiedFlag, TrainerCasePacketSize, FieldCommManager_GetTrainerCase},  // 88
    {UndergroundPC_ProcessTakeFlagAttempt, CommPacketSizeOf_Variable, nullptr},  // 89
    {UndergroundPC_ProcessTakenFlag, CommPacketSizeOf_Variable, nullptr},  // 90
    {UndergroundPlayer_ProcessHeldFlagOwnerInfo, CommPacketSizeOf_Variable, nullptr},  // 91
    {UndergroundPlayer_ProcessHeldFlagOwnerInfoServer, CommPacketSizeOf_Variable, UndergroundPlayer_GetHeldFlagInfoBuffer},  // 92
    {UndergroundPlayer_ProcessHeldFlagOwnerInfoAck, CommPacketSizeOf_Variable, nullptr},  // 93
    {nullptr, CommPacketSizeOf_NetId, nullptr},  // 94
    {FieldCommManager_UpdateBattleRoomMovement, CommPacketSizeOf_Variable, nullptr},  // 95
    {SecretBases_ProcessFlagRankUp, CommPacketSizeOf_Variable, nullptr},  // 96
    {SecretBases_ProcessFlagRankUpEvent, CommPacketSizeOf_Variable, nullptr},  // 97
    {Dummy_0205B988, TrainerInfoPacketSize, nullptr},  // 98
    {UnionRoom_RecvActivityProposal, CommPacketSizeOf_Variable, nullptr},  // 99
    {Dummy_0205B98C, CommPacketSizeOf_Variable, nullptr},  // 100
    {UnionRoom_RecvPartySelectionResult, CommPacketSizeOf_Variable, nullptr},  // 101
    {UnionRoom_RecvRestart, CommPacketSizeOf_Variable, nullptr},  // 102
    {UnionRoom_RecvActivityAnswer, CommPacketSizeOf_Variable, nullptr},  // 103
    {UnionRoom_RecvChatEnded, CommPacketSizeOf_Variable, nullptr},  // 104
    {UnionRoom_RecvTrainerCase, TrainerCasePacketSize, UnionRoom_GetTrainerCaseRecvBuffer},  // 105
    {nullptr, ThreeVoskelPacketSize, nullptr},  // 106
    {nullptr, CommPacketSizeOf_NetId, nullptr},  // 107
    {CommCmd_IgnoreMessage, ReservedPacketSize<1>, nullptr},  // 108
    {CommCmd_IgnoreMessage, ReservedPacketSize<1>, nullptr},  // 109
    {CommCmd_IgnoreMessage, ReservedPacketSize<1>, nullptr},  // 110
    {CommCmd_IgnoreMessage, ReservedPacketSize<0>, nullptr},  // 111
    {CommCmd_IgnoreMessage, ReservedPacketSize<4>, nullptr},  // 112
    {CommCmd_IgnoreMessage, ReservedPacketSize<0>, nullptr},  // 113
    {CommCmd_IgnoreMessage, ReservedPacketSize<0>, nullptr},  // 114
    {CommCmd_IgnoreMessage, ReservedPacketSize<0>, nullptr},  // 115
    {CommCmd_IgnoreMessage, ReservedPacketSize<3008>, nullptr},  // 116
    {CommCmd_IgnoreMessage, ReservedPacketSize<1>, nullptr},  // 117
    {CommCmd_IgnoreMessage, ReservedPacketSize<1008>, nullptr},  // 118
    {CommCmd_IgnoreMessage, ReservedPacketSize<10>, nullptr},  // 119
    {CommCmd_IgnoreMessage, ReservedPacketSize<50>, nullptr},  // 120
    {CommCmd_IgnoreMessage, ReservedPacketSize<1>, nullptr},  // 121
    {CommCmd_IgnoreMessage, ReservedPacketSize<1>, nullptr},  // 122
    {CommCmd_IgnoreMessage, ReservedPacketSize<1>, nullptr},  // 123
    {CommCmd_IgnoreMessage, ReservedPacketSize<0>, nullptr},  // 124
    {CommCmd_IgnoreMessage, ReservedPacketSize<0>, nullptr},  // 125
    {CommCmd_IgnoreMessage, ReservedPacketSize<4>, nullptr},  // 126
    {CommCmd_IgnoreMessage, ReservedPacketSize<0>, nullptr},  // 127
    {CommCmd_IgnoreMessage, ReservedPacketSize<0>, nullptr},  // 128
    {CommCmd_IgnoreMessage, ReservedPacketSize<0>, nullptr},  // 129
    {CommCmd_IgnoreMessage, ReservedPacketSize<24>, nullptr},  // 130
    {CommCmd_IgnoreMessage, ReservedPacketSize<1424>, nullptr},  // 131
    {BattleHall_ProcessSelectedSpeciesMsg, CommPacketSizeOf_Variable, nullptr},  // 132
    {BattleCastle_ProcessSpeciesCheckMsg, CommPacketSizeOf_Variable, nullptr},  // 133
    {BattleArcade_ProcessSpeciesCheckMsg, CommPacketSizeOf_Variable, nullptr},  // 134
};

// By the numbers beside the rows, a command's row is its number less 22: command 88 is row 66. The
// order is therefore part of the link's protocol, and a row put in or taken out would shift every
// command after it. A command without a receiver keeps its row, as 62, 94, 106 and 107 do. The
// list runs from 22 to 134, which is 113 rows; were FIELD_LINK_CMDS larger, the rows past the list
// would be all null, size function included.
const CommCmdTable *CommFieldCmd_Table(void) { return sFieldCommCommands; }

// Installs the whole table with one context for all its rows, so the pointer has to suit every
// receiver that may be called while the table is in use.
void CommFieldCmd_Init(void *context) { CommCmd_Init(sFieldCommCommands, (int)FIELD_LINK_CMDS, context); }

// Numbers its commands from 22 again, so 22 to 24 mean something else here than in
// sFieldCommCommands: 22 is a member status in this table and a player's location in that one.
// Both consoles must have the same table installed.
QZ_MACHDATA static CommCmdTable sYTCClubCommCommands[YTC_CLUB_LINK_CMDS] = {
    {YTCClubComm_RecvMemberStatus, ClubStatusPacketSize, nullptr},  // 22
    {YTCClubComm_RecvStartSync, CommPacketSizeOf_Nothing, nullptr},  // 23
    {YTCClubComm_RecvValue, ClubValuePacketSize, nullptr},           // 24
};

// Goes together with YTCClub_GetCommandCount; the two installers below take both from these
// functions, so table and count cannot differ between them.
const CommCmdTable *YTCClub_GetCommandTable(void) { return sYTCClubCommCommands; }
int YTCClub_GetCommandCount(void) { return (int)YTC_CLUB_LINK_CMDS; }

// The receivers keep using this lobby as their context, so it has to outlive the table's use, or
// the table has to be installed again without it first.
void YTCClubCommCmd_Init(YTCClubLobby *lobby) {
  CommCmd_Init(YTCClub_GetCommandTable(), YTCClub_GetCommandCount(), lobby);
}

// Same rows and sizes, but a null context, which each of the three receivers tests before anything
// else. A start command that arrives in this state neither sets a flag nor starts the timing sync.
void YTCClubCommCmd_InitWithoutContext(void) {
  CommCmd_Init(YTCClub_GetCommandTable(), YTCClub_GetCommandCount(), nullptr);
}

}  // namespace QZ_NS
