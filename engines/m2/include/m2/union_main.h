// The union room's communication: its work record, the 100-byte beacon each
// machine advertises, the table of the other machines' beacons, the group,
// the network commands between the machines and the chat log.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/qms_data.h"

namespace QZ_NS {

// Links up to five machines in the union room, with everything kept in one UnionWork. Each machine
// builds a beacon from its situation and advertises it; beacons heard from others go into a table
// of ten entries, from which come the room's figures and the chat lines. Once machines connect,
// the UnionMain_Send functions and the UnionNet_Recv handlers exchange commands, and the handlers
// leave their results in the work for the situation machine to read in its next steps.
// UnionMain_Update drives this from the field, and the drawing board, spin trade and colosseum
// hang their own records on the same work.
struct GameSystem;
struct GameData;
struct GameCommSys;
struct PlayerInfo;
struct Field;
struct QJL_WordSet;
struct QJL_MsgData;
struct QJL_StrBuf;
struct Regulation;
struct VoskParty;
struct PartySelectList;
struct UnionApp;
struct ColosseumWork;
struct WifiList;
struct CommEntryMenu;
struct QJL_NetInitData;

enum : u32 {
  UNION_HEAP = 65,
  UNION_HEAP_PARENT = 4,
  UNION_HEAP_SIZE = 0x8a00,
  UNION_BOOT_HEAP = 5,
  UNION_MACHINES = 5,
  UNION_RECV_BUFFER_SIZE = 2048,
  UNION_BEACON_SIZE = 100,
  UNION_BEACON_ENTRIES = 10,
  UNION_BEACON_LIFE = 450,
  UNION_MEMBERS = 5,
  // One fewer than UNION_MEMBERS, since a machine needs no slot for itself.
  UNION_GROUP_SLOTS = 4,
  // Ten beacon entries of five members each can ask for 10 x 5 = 50 figures, so raising either
  // count means raising this one too.
  UNION_ACTOR_SLOTS = 50,
  UNION_AVENUE_SIZE = 196,
  UNION_CARD_SIZE = 1732,
  UNION_CARD_HEAD_SIZE = 1656,
  // Twelve bytes more than UNION_CARD_SIZE, so a whole card fits with room behind it.
  UNION_CARD_BUFFER_SIZE = 1744,
  // The profile in union_app.h is asserted to this size: the player info plus a 6-byte address and
  // 2 spare bytes, which leaves 32 bytes for the info.
  UNION_APP_PROFILE_SIZE = 40,
  UNION_COMMAND_BASE = 20,
  UNION_COMMANDS = 22,
  COLOSSEUM_COMMAND_BASE = 21,
  COLOSSEUM_COMMANDS = 14,
  UNION_CHAT_LINES = 30,
  UNION_NAME_CHARS = 8,
  UNION_MAC_SIZE = 6,
};

// Beacon layout (little-endian).
enum : u32 {
  // The offsets are a wire format, so both ends must agree on them. Fields follow one another
  // without gaps: the name at 12 takes 8 characters of 2 bytes and ends at 28, and five members of
  // 8 bytes from 40 end at 80, where the token begins.
  UNION_BEACON_LINK_ADDRESS = 0,
  UNION_BEACON_FLAGS = 6,
  UNION_BEACON_EDITION = 8,
  UNION_BEACON_LANGUAGE = 9,
  UNION_BEACON_STEP = 10,
  UNION_BEACON_ACTIVITY = 11,
  UNION_BEACON_NAME = 12,
  UNION_BEACON_SENTENCE = 28,
  UNION_BEACON_COUNTER = 36,
  UNION_BEACON_COUNTRY = 38,
  UNION_BEACON_PROVINCE = 39,
  UNION_BEACON_MEMBERS = 40,
  UNION_BEACON_MEMBER_SIZE = 8,
  UNION_BEACON_TOKEN = 80,
  UNION_BEACON_TOKEN_SIZE = 12,
  // A 32-bit id here ends at 96, leaving the last four of the 100 bytes without a named field.
  UNION_BEACON_TRAINER_ID = 92,
};

// Bits of the beacon's u16 flags.
enum : u16 {
  // The fields fill all sixteen bits, so a new one has no room. This mask and the single flags
  // apply in place, while the VIEW, CHAT and WANTED masks apply after their shift. For flags
  // 0x1250 the view is (0x1250 >> 4) & 0xF = 5, the chat value is (0x1250 >> 8) & 7 = 2, the valid
  // bit is set and the gender bit is clear.
  UNION_FLAG_NEGOTIATED = 0x0007,
  UNION_FLAG_ENTRY_CLOSED = 0x0008,
  UNION_FLAG_VIEW_SHIFT = 4,
  UNION_FLAG_VIEW_MASK = 0xF,
  UNION_FLAG_CHAT_SHIFT = 8,
  UNION_FLAG_CHAT_MASK = 0x7,
  UNION_FLAG_GENDER = 0x0800,
  UNION_FLAG_VALID = 0x1000,
  UNION_FLAG_WANTED_SHIFT = 13,
  UNION_FLAG_WANTED_MASK = 0x7,
};

// Bits of a member's flags (group and beacon alike).
enum : u8 {
  UNION_MEMBER_GENDER = 0x1,
  UNION_MEMBER_VALID = 0x2,
};

// The union work's network state.
enum : u8 {
  // The values follow the life of the connection from none to ended, and netState in the work
  // holds the present one.
  UNION_NET_NONE = 0,
  UNION_NET_INIT = 1,
  UNION_NET_READY = 2,
  UNION_NET_RUNNING = 3,
  UNION_NET_ENDING = 4,
  UNION_NET_ENDED = 5,
};

enum : u8 {
  UNION_LINK_RESTART = 0,
  UNION_LINK_LEAVE = 1,
  UNION_LINK_START = 2,
};

// Two bytes of UnionGroup are described here: the GROUP bits belong to flags and the DISSOLVE bits
// to dissolve. The connect mask is already in place, so mask first and shift afterwards: flags
// 0x09 give (0x09 & 0x0C) >> 2 = 2. A dissolve byte of 0x83 is active at step 3.
enum : u8 {
  UNION_GROUP_SAME_APP = 0x01,
  UNION_GROUP_JOINING = 0x02,
  UNION_GROUP_CONNECT_SHIFT = 2,
  UNION_GROUP_CONNECT_MASK = 0x0C,
  UNION_DISSOLVE_ACTIVE = 0x80,
  UNION_DISSOLVE_STEP = 0x7F,
};

// The room and the colosseum each have an idle step, so code that asks whether the player is idle
// has to consider both 0 and 42.
enum : u8 {
  UNION_STEP_IDLE = 0,
  UNION_STEP_START = 2,
  UNION_STEP_IDLE_COLOSSEUM = 42,
  UNION_TARGET_NONE = 255,
};

enum : u8 {
  UNION_ENTRY_NEW = 1,
  UNION_ENTRY_REFRESHED = 2,
};

// The work keeps only a pointer to this record, so it has to stay alive for as long as the work
// uses it.
struct UnionBoot {
  PlayerInfo *playerInfo;
  GameCommSys *commSys;
  GameData *gameData;
  GameSystem *system;
};

// A plain byte array has no padding and an alignment of one, which keeps the layout identical on
// every machine. Wider values, such as the id at 92, should therefore be put together from bytes
// and not read through a cast pointer.
struct UnionBeacon {
  u8 bytes[UNION_BEACON_SIZE];
};

// Declared ahead because entries and actor slots point at each other.
struct UnionActorSlot;

// One machine heard in the room: its last beacon, the address it came from and the figures that
// stand for it and its group. The figures point back here, so an entry must not be reused while a
// slot still refers to it.
struct UnionBeaconEntry {
  UnionBeacon beacon;
  u8 mac[UNION_MAC_SIZE];
  u8 newFlag;
  u8 index;
  // Counts the remaining time of the beacon, with UNION_BEACON_LIFE, 450, as the full span; a byte
  // would be too small for that.
  u16 life;
  UnionActorSlot *actors[UNION_MEMBERS];
};

// One figure in the room, taken from the pool of fifty in the work. The member number tells which
// of the entry's five places it fills, and step and nextStep take the UNION_ACTOR values, so a
// change can be requested while the present step is still running.
struct UnionActorSlot {
  UnionBeaconEntry *entry;
  u8 view;
  u8 gender;
  u8 member;
  u8 inUse;
  u8 step;
  u8 nextStep;
  u8 phase;
  u8 seq;
};

// Six address bytes, the view and the flags make exactly UNION_BEACON_MEMBER_SIZE, 8 bytes, so a
// new field here would break the beacon layout.
struct UnionGroupMember {
  u8 mac[UNION_MAC_SIZE];
  u8 view;
  u8 flags;
};

// The spare byte brings the message to an even 8 bytes; valid tells the receiver whether the
// address counts.
struct UnionMacMessage {
  u8 mac[UNION_MAC_SIZE];
  u8 valid;
  u8 spare;
};

// The machines this one is dealing with. The slots point into the beacon table, while members
// keeps copies of the addresses, so a member can still be recognised by its address when its
// beacon entry has gone.
struct UnionGroup {
  UnionBeaconEntry *slots[UNION_GROUP_SLOTS];
  UnionMacMessage partnerMac;
  u8 activity;
  u8 answer;
  u8 target3;
  UnionGroupMember members[UNION_MEMBERS];
  s16 talkTargetId;
  u8 flags;
  // A u8 mask has room for all five machines, whose bits together make 0x1F.
  u8 playerInfoMask;
  u8 greeted;
  u8 cardReceived;
  u8 doneMask;
  u8 dissolve;
  u8 avenueReceived;
};

// The battle rule menu's choices: format (4 for four players), rules,
// Pelvant, and the page shown.
struct UnionRuleChoice {
  u8 format;
  u8 rules;
  u8 pelvant;
  u8 page;
};

// What the local player is doing, and the source for most of the advertised beacon. The step
// fields drive the situation machine: prevStep and nextStep stand beside step so that a change can
// be prepared and the step left behind is still known.
struct UnionSituation {
  u8 activity;
  u8 step;
  u8 wantedKind;
  QMSData sentence;
  // Goes out with the sentence, so a receiver can tell a newly spoken line from the same beacon
  // heard again, even when the words are equal.
  u16 counter;
  u8 ownLinePending;
  u8 chatState;
  UnionGroup group;
  // The situation machine's own fields.
  UnionRuleChoice rule;
  u32 partyRuleFailures;
  u32 boxRuleFailures;
  s16 wait;
  s16 stepValue;
  u8 prevStep;
  u8 nextStep;
  u8 phase;
  u8 seq;
  u8 focusMac[UNION_MAC_SIZE];
};

// The name and the sentence are copies, so the line stays readable after the speaker's beacon
// entry is gone. The sizes add up to 16 + 8 + 2 + 6 + 4 = 36.
struct UnionChatLine {
  u16 name[UNION_NAME_CHARS];
  QMSData sentence;
  u16 counter;
  u8 mac[UNION_MAC_SIZE];
  u8 gender;
  u8 state;
  u8 relation;
  u8 spare;
};
static_assert(sizeof(UnionChatLine) == 36, "a chat line");

enum : u8 {
  UNION_RELATION_NONE = 0,
  UNION_RELATION_FRIEND = 1,
  UNION_RELATION_MET = 2,
};

// Lines live in thirty slots used in a ring, where slot 29 is followed by slot 0 and a new line
// takes the place of the oldest when the log is full. The two u8 fields are slots; the s32 fields
// are line numbers of the kind UnionChat_GetLine takes, so the two sorts must not be mixed.
struct UnionChatLog {
  UnionChatLine lines[UNION_CHAT_LINES];
  u8 oldest;
  u8 next;
  s32 newest;
  s32 view;
  s32 drawn;
};

// The work has a single slot of this type, so one command runs at a time and UnionCommand_IsActive
// should be asked before another is started.
struct UnionCommandSlot {
  u32 active;
  u32 command;
  void *param;
  u8 step;
};

struct UnionWork {
  UnionBoot *boot;
  // Each machine has its own 2048 bytes, so large data arriving from two machines at once cannot
  // overwrite each other; the five take 10240 bytes of the union heap's 35328.
  u8 recvBuffers[UNION_MACHINES][UNION_RECV_BUFFER_SIZE];
  // The player's messages, menus and windows.
  QJL_WordSet *wordSet;
  QJL_MsgData *msgData;
  void *msgWindow;
  void *listMenu;
  void *yesNoMenu;
  void *infoWindow;
  QJL_StrBuf *rawMessage;
  QJL_StrBuf *message;
  u8 printing;
  u8 beaconRebuilt;
  u8 fieldReady;
  u8 entryAnswer;
  u8 acceptMask;
  u8 refuseMask;
  u8 greetingPending;
  UnionSituation situ;
  UnionBeacon beacon;
  UnionBeaconEntry entries[UNION_BEACON_ENTRIES];
  UnionActorSlot actors[UNION_ACTOR_SLOTS];
  UnionChatLog chat;
  UnionApp *app;
  Regulation *regulation;
  void *regulationMessage;
  PartySelectList *partyList;
  VoskParty *boxParty;
  void *cardView;
  u8 *ownCard;
  u8 *partnerCard;
  // A u8 array alone promises no alignment; the alignas lets its contents be read as 32-bit words.
  alignas(4) u8 avenue[UNION_AVENUE_SIZE];
  UnionCommandSlot command;
  void *commandParam;
  ColosseumWork *colosseum;
  u8 netState;
  u8 linkStep;
  u8 linkKind;
  u8 updateDisabled;
  u8 exitSpot;
  u32 atCounter;
  u32 exiting;
};

// ---------------------------------------------------------------- the room's communication

extern QJL_NetInitData UnionNetSetup;

void UnionMain_Boot(GameSystem *system);
void UnionMain_Update(Field *field);
BOOL UnionMain_IsFieldReady(UnionWork *work);
BOOL UnionMain_IsIdle(GameSystem *system);
// Takes an untyped pointer, so the compiler cannot catch a wrong argument: it has to be the
// UnionWork.
BOOL UnionMain_GetAtCounter(void *unionWork);
BOOL UnionMain_GetExiting(void *unionWork);
void UnionMain_SetWantedKind(UnionWork *work, u8 kind);
u8 UnionMain_GetWantedKind(UnionWork *work);

UnionWork *UnionComm_Create(UnionBoot *boot);
void UnionComm_OnNetReady(void *work);
void UnionComm_SetEnded(void *work);
void UnionComm_RequestLink0(UnionWork *work);
void UnionComm_RequestLink1(UnionWork *work);
void UnionComm_RequestLink2(UnionWork *work);
BOOL UnionComm_IsLinkRequested(UnionWork *work);
// The value is wide enough for either a number or a pointer, and which decides how it is read, so
// the two arguments must match.
void UnionComm_SetSelf(UnionWork *work, u32 which, uintptr_t value);
void UnionComm_SetLook(UnionWork *work, const QMSData *sentence);
void UnionComm_SetState(UnionWork *work, u8 state);
void UnionComm_SetCommandBase(u32 activity);
void UnionComm_ActivateGroup(UnionWork *work);
void UnionComm_ClearBeacons(UnionWork *work);
void UnionComm_FreeResources(UnionWork *work);
void *UnionComm_GetBeacon(void *work);
u32 UnionComm_GetBeaconSize(void *work);
BOOL UnionComm_IsBeaconJoinable(u32 ownBase, u32 foundBase, void *work);
void UnionComm_BuildBeacon(UnionWork *work, UnionBeacon *beacon);
// The sender's address comes as a separate argument, next to the beacon's bytes, and is kept in
// the entry's mac.
void UnionComm_AddBeacon(UnionWork *work, const UnionBeacon *beacon, const u8 *mac);
BOOL UnionComm_IsMemberOfBeacons(UnionWork *work, const UnionBeacon *beacon, const u8 *mac);
void UnionComm_UpdateGroup(UnionWork *work);
BOOL UnionComm_UpdateLink(UnionWork *work);

void UnionGroup_Init(UnionWork *work, UnionGroup *group);
void UnionGroup_ResetTargets(UnionGroup *group);
u32 UnionGroup_AddMember(UnionGroup *group, const u8 *mac, u8 view, u8 gender);
u32 UnionGroup_AddBeaconMember(UnionGroup *group, const UnionBeaconEntry *entry);
void UnionGroup_RemoveMember(UnionGroup *group, const u8 *mac);
void UnionGroup_RemoveBeaconMember(UnionGroup *group, const UnionBeaconEntry *entry);

// The beacon's fields, read within their bits.
u16 UnionBeacon_GetFlags(const UnionBeacon *beacon);
u16 UnionBeacon_GetCounter(const UnionBeacon *beacon);
u32 UnionBeacon_GetTrainerId(const UnionBeacon *beacon);
// Member index starts at byte 40 + 8 x index, so index 2 is at 56. The index must stay below 5,
// since 5 would already read the token at 80. The caller supplies the storage in out.
const UnionGroupMember *UnionBeacon_GetMember(const UnionBeacon *beacon, u32 index, UnionGroupMember *out);

// ---------------------------------------------------------------- commands

void *UnionNet_GetRecvBuffer(s32 netId, void *work, s32 size);
// The handlers share one signature so that they can stand in a command table, where position
// decides the command number; reordering such a table on one side would break the exchange with
// other machines. Data comes from another machine, so size has to be checked before fields are
// read.
void UnionNet_RecvGroupDone(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvActivity(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvActivityReply(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvMac(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvConnectReply(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvCard(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvColosseumMember(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvColosseumEntryResult(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvColosseumUnkCA(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvEntryRequest(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvEntryReply2(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvEntryReply1(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvEnqueue(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvTurn(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvRequestStatus(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvStatus(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvAppProfile(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvProfile(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvConfirmProfile(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvLeave(s32 netId, s32 size, const void *data, void *work, void *handle);
void UnionNet_RecvDideDovuvi(s32 netId, s32 size, const void *data, void *work, void *handle);

BOOL UnionMain_SendGroupDone(void);
BOOL UnionMain_SendActivity(s32 code);
BOOL UnionMain_SendActivityReply(s32 answer);
BOOL UnionMain_SendMac(void);
BOOL UnionMain_SendConnectReply(s32 value);
BOOL UnionMain_SendPlayerInfo(UnionWork *work);
BOOL UnionMain_SendCard(UnionWork *work);
// The head is the first 1656 of the card's 1732 bytes, so the last 76 do not travel with it.
BOOL UnionMain_SendCardHead(UnionWork *work);
BOOL UnionMain_SendColosseumUnkCA(void);
BOOL UnionMain_SendEntryRequest(UnionWork *work);
BOOL UnionMain_SendEntryReply2(u8 mask);
BOOL UnionMain_SendEntryReply1(u8 mask);
BOOL UnionMain_SendEnqueue(void);
BOOL UnionMain_SendTurn(u32 machine);
BOOL UnionMain_SendRequestStatus(void);
BOOL UnionMain_SendStatus(const void *status, u8 mask);
BOOL UnionMain_SendAppProfile(u8 mask, const PlayerInfo *info);
BOOL UnionMain_SendProfile(u8 mask, const void *profile);
BOOL UnionMain_SendConfirmProfile(u8 mask, const PlayerInfo *info);
BOOL UnionMain_SendLeave(u8 mask, u8 machine);
BOOL UnionMain_SendDideDovuvi(UnionWork *work);

// ---------------------------------------------------------------- chat log

void UnionComm_InitVisitors(UnionChatLog *log);
void UnionChat_AppendLine(UnionWork *work, const UnionBeaconEntry *entry, const QMSData *sentence, u8 state);
UnionChatLine *UnionChat_GetLine(UnionChatLog *log, s32 number);
// The address and the counter together identify a spoken line, which keeps a beacon that is
// repeated many times from filling the log.
BOOL UnionChat_IsNewBeacon(UnionChatLog *log, const u8 *mac, u16 counter);
UnionChatLine *UnionChat_AllocateLine(UnionChatLog *log);

// ---------------------------------------------------------------- what the room asks of its later parts

void UnionOneself_CheckEntries(UnionWork *work);
void UnionOneself_RunStep(UnionWork *work, Field *field);
// Also declared in union_actor.h, as is the mark update below. The parameter lists must stay
// equal, because a difference would silently declare an overload.
void UnionOneself_UpdateActors(UnionWork *work, GameData *gameData, Field *field);
void UnionOneself_UpdateMarks(UnionWork *work, GameData *gameData, Field *field);
BOOL UnionCommand_IsActive(UnionWork *work);
void UnionComm_UpdateColosseum(UnionWork *work);
BOOL UnionApp_IsEntryClosed(const UnionApp *app);
void UnionApp_Free(UnionApp *app);
BOOL UnionApp_RequestEntry(UnionApp *app, u32 machine);
void UnionApp_Enqueue(UnionApp *app, u32 machine);
void UnionApp_SetTurnReceived(UnionApp *app);
void UnionApp_RequestSendStatus(UnionApp *app, u32 machine);
// The status arrives untyped because UnionApp is only declared ahead here: union_app.h includes
// this header for its sizes, so including it in return would make a circle.
void UnionApp_ReceiveStatus(UnionApp *app, const void *status);
u32 UnionApp_GetStatusSize(void);
void UnionApp_SetMemberProfile(UnionApp *app, UnionWork *work, u32 machine, const void *profile);
void UnionApp_RequestSendProfile(UnionApp *app, u32 machine);
void UnionApp_ConfirmEntry(UnionApp *app, u32 machine);
void UnionApp_OnLeave(UnionApp *app, u32 machine);
BOOL UnionEff_IsFriendBeacon(WifiList *friends, const UnionBeaconEntry *entry);
void CommEntryMenu_AddEntry(CommEntryMenu *menu, u32 machine, const PlayerInfo *info, u8 preAccepted, const u8 *mac);

} // namespace QZ_NS
