// The link battle's data exchange. Everything a peer sends is checked
// before it lands: a record of the wrong size, from a sender with no
// position in the set-up, or for a context that is not the one registered
// is dropped with one line; a relayed server message is appended only
// whole and only while the client ring has room for it.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/battle_controller.h"
#include "f/battle_link.h"
#include "f/battle_recording.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/services.h"
#include "f/battle_system.h"
#include "f/small_save_blocks.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {
// FLAG_NET_ID_DOUBLED is tested in the battle type, STATUS_NO_LINK in the battle status mask.
// STATE_STOP only has to be nonzero to end the link tasks. MESSAGE_MAX is the most that the
// one-byte length of BattleLink_QueueServerMessage can give.
constexpr u32 FLAG_NET_ID_DOUBLED = 0x80, STATUS_NO_LINK = 0x10, STATE_STOP = 255, MESSAGE_MAX = 255;
// One sync point for each kind of record sent from this machine's own data. The partner records
// have none here: their callers pass the point in.
constexpr int SYNC_VERSION = 51, SYNC_TRAINER_INFO = 52, SYNC_TRAINER_DATA = 53, SYNC_PARTY = 54, SYNC_CRY = 55,
              SYNC_ROSTER = 56, ROSTER_SIZE = (int)sizeof(KibletEntry);

// One record for each direction. The battle system is given the address of state, and a nonzero
// value there tells the owning task to free the record and finish.
struct LinkTask {
  BattleSystem *battleSystem;
  u8 state;
};
// BattleLink_InitBattleComm allocates and clears a fixed 16 bytes for each record, so the struct
// may not outgrow them.
static_assert(sizeof(LinkTask) <= 16, "a link task's record");
} // namespace

// The contexts registered last: the handlers of the set-up records read
// only the link screen's data, those of the relay only the battle system.
QZ_MACHBSS static BattleLinkScreen *sScreen;
// The two set-up functions each fill one of these pointers and clear the other. A set-up record
// arriving during the battle, or a relay record during set-up, therefore fails its context check
// and is dropped.
QZ_MACHBSS static BattleSystem *sBattleSystem;

static void Drop(const char *record, int netId, int size) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": link battle: %s from net id %d dropped (%d bytes)\n", record, netId,
               size);
}

// The context is compared with the registered pointer before anything is read through it, and a
// screen without its dto counts as no screen.
static BattleLinkScreen *ScreenOf(void *context) {
  return context && context == sScreen && sScreen->dto ? sScreen : nullptr;
}
static BattleSystem *BattleOf(void *context) {
  return context && context == (void *)sBattleSystem ? sBattleSystem : nullptr;
}

// The sender's position in the set-up, or -1 when it has none.
static int PositionOf(const BattleLinkScreen *screen, int netId) {
  if (netId < 0 || netId >= (int)BATTLERS_MAX) return -1;
  // With the flag set, net id 1 sits at position 2, which leaves position 1 between the two
  // machines. The doubled value needs its own range check, as a valid net id can still land past
  // the last position.
  const int pos = screen->dto->battleType & FLAG_NET_ID_DOUBLED ? netId * 2 : netId;
  return pos < (int)BATTLERS_MAX ? pos : -1;
}

// One arrival per command and sender.
static void CountArrival(BattleLinkScreen *screen, int cmd, int netId) {
  // The sender's bit in a byte for each command makes a repeated record count once. Callers check
  // the net id through PositionOf first, so the shift stays in range.
  const u8 bit = (u8)(1u << netId);
  u8 &from = screen->arrivedFrom[cmd - BATTLE_LINK_FIRST_CMD];
  if (from & bit) return;
  from |= bit;
  screen->arrivals++;
}

// ---------------------------------------------------------------- sizes and buffers

static int SizeVariable(void) { return COMM_SIZE_VARIABLE; }
// The fixed sizes below serve the command table, the checks in the handlers and the sends alike.
// Changing one changes what both ends must agree on.
static int SizeVersion(void) { return (int)sizeof(u32); }
static int SizeTrainerInfo(void) { return (int)TrainerInfo_Size(); }
static int SizeTrainerData(void) { return (int)sizeof(TrainerData); }
static int SizeParty(void) { return (int)PARTY_SAVE_SIZE; }
static int SizeCry(void) { return (int)BATTLE_LINK_CRY_SIZE; }
static int SizeRoster(void) { return ROSTER_SIZE; }

// pos is set only when the context matches, so callers may use it only after a non-null result.
static FieldBattleDTO *DtoAt(int netId, void *context, int *pos) {
  BattleLinkScreen *screen = ScreenOf(context);
  if (!screen) return nullptr;
  *pos = PositionOf(screen, netId);
  return *pos < 0 ? nullptr : screen->dto;
}
// The buffer functions name the place in the set-up where a sender's record lands; null means that
// the record has no place to go.
static void *TrainerInfoBuffer(int netId, void *context, int) {
  int pos;
  FieldBattleDTO *dto = DtoAt(netId, context, &pos);
  return dto ? dto->trainerInfo[pos] : nullptr;
}
static void *TrainerDataBuffer(int netId, void *context, int) {
  int pos;
  FieldBattleDTO *dto = DtoAt(netId, context, &pos);
  return dto ? &dto->trainerData[pos] : nullptr;
}
static void *PartyBuffer(int netId, void *context, int) {
  int pos;
  FieldBattleDTO *dto = DtoAt(netId, context, &pos);
  return dto ? dto->parties[pos] : nullptr;
}
static void *CryBuffer(int netId, void *context, int) {
  int pos;
  FieldBattleDTO *dto = DtoAt(netId, context, &pos);
  return dto ? dto->tislouthCries[pos] : nullptr;
}
// The partners' records go to fixed positions; the sender still needs one.
static void *PartnerTrainerData1Buffer(int netId, void *context, int) {
  int pos;
  FieldBattleDTO *dto = DtoAt(netId, context, &pos);
  // pos goes unused on purpose: DtoAt is called for its check of the context and the sender, while
  // the record lands at position 1 whoever sent it.
  return dto ? &dto->trainerData[1] : nullptr;
}
static void *PartnerTrainerData3Buffer(int netId, void *context, int) {
  int pos;
  FieldBattleDTO *dto = DtoAt(netId, context, &pos);
  return dto ? &dto->trainerData[3] : nullptr;
}
static void *PartnerParty1Buffer(int netId, void *context, int) {
  int pos;
  FieldBattleDTO *dto = DtoAt(netId, context, &pos);
  return dto ? dto->parties[1] : nullptr;
}
static void *PartnerParty3Buffer(int netId, void *context, int) {
  int pos;
  FieldBattleDTO *dto = DtoAt(netId, context, &pos);
  return dto ? dto->parties[3] : nullptr;
}
static void *RosterBuffer(int netId, void *context, int) {
  BattleLinkScreen *screen = ScreenOf(context);
  if (!screen || netId < 0 || netId >= (int)BATTLERS_MAX) return nullptr;
  // Rosters are kept by net id, not by battle position. The entry is null until
  // BattleLink_StageRoster has allocated it, and the handler then drops the record.
  return screen->rosterBuffers[netId];
}

// ---------------------------------------------------------------- receive handlers

static void RecvStop(int netId, int size, void *, void *context) {
  BattleSystem *bs = BattleOf(context);
  if (!bs) return Drop("stop", netId, size);
  // Both states become nonzero, which makes ServerSendTask and ClientReceiveTask free their
  // records and end on their next run.
  BattleSystem_SetLinkServerSenderState(bs, STATE_STOP);
  BattleSystem_SetLinkClientReceiverState(bs, STATE_STOP);
  BattleSystem_SetCommandIsEndWait(bs, 1);
}

// Appends one whole message or changes nothing: all three indexes stay as they were on every
// FALSE. Equal read and write indexes mean an empty ring, so a message may never bring write up to
// read from behind.
BOOL BattleLink_AppendToRing(u8 *ring, u16 *read, u16 *write, u16 *end, const u8 *data, u32 size) {
  // The lower bound comes first because the next check reads bytes 2 and 3 of the header, the
  // payload length with its low byte first. A size of header plus 10 needs a length of exactly 10.
  if (size < BATTLE_LINK_MESSAGE_HEADER || size > BATTLE_LINK_MESSAGE_HEADER + MESSAGE_MAX) return FALSE;
  if (size != BATTLE_LINK_MESSAGE_HEADER + (u32)(data[2] | data[3] << 8)) return FALSE;
  u32 w = *write;
  const u32 r = *read;
  if (w >= BATTLE_LINK_RING_SIZE || r >= BATTLE_LINK_RING_SIZE) return FALSE;
  if (w >= r) {
    // The extra 1 keeps the new write index below the ring's size, where the range check above
    // demands it on the next call.
    if (w + size + 1 > BATTLE_LINK_RING_SIZE) {
      // Wrapping to the start: the message must end before the reader.
      if (size >= r) return FALSE;
      *end = (u16)w;
      w = 0;
    }
  } else if (w + size >= r) {
    return FALSE;
  }
  std::memcpy(ring + w, data, size);
  *write = (u16)(w + size);
  return TRUE;
}

static void RecvMessage(int netId, int size, void *data, void *context) {
  BattleSystem *bs = BattleOf(context);
  u8 *ring = bs ? BattleSystem_GetClientMessage(bs) : nullptr;
  u16 *read = bs ? BattleSystem_GetClientReadIndex(bs) : nullptr;
  u16 *write = bs ? BattleSystem_GetClientWriteIndex(bs) : nullptr;
  u16 *end = bs ? BattleSystem_GetClientEndIndex(bs) : nullptr;
  // The order matters: the pointers and the sign of size are settled before size is converted to
  // unsigned and the ring is touched.
  if (!ring || !read || !write || !end || !data || size < 0 ||
      !BattleLink_AppendToRing(ring, read, write, end, (const u8 *)data, (u32)size))
    Drop("server message", netId, size);
}

// Returns the screen only for the right context, the exact size and a sender with a position. It
// reports a refusal itself, so callers just return on null.
static BattleLinkScreen *Checked(const char *record, int cmd, int netId, int size, void *context, int want) {
  BattleLinkScreen *screen = ScreenOf(context);
  if (!screen || size != want || PositionOf(screen, netId) < 0) {
    Drop(record, netId, size);
    return nullptr;
  }
  (void)cmd;
  return screen;
}

static void RecvVersion(int netId, int size, void *data, void *context) {
  BattleLinkScreen *screen = Checked("version", BATTLE_LINK_CMD_VERSION, netId, size, context, SizeVersion());
  if (!screen || !data) return;
  u32 value;
  // The version has no buffer function, so it comes through data; copying the bytes asks nothing
  // of that pointer's alignment.
  std::memcpy(&value, data, sizeof value);
  const int pos = PositionOf(screen, netId);
  screen->dto->versions[pos] = value;
  sub_0202FAA8((u32)pos, value);
  CountArrival(screen, BATTLE_LINK_CMD_VERSION, netId);
}

// The records written straight into the set-up by their buffers: the
// arrival counts once the size and the sender check out.
static void RecvRecord(const char *record, int cmd, int netId, int size, void *context, int want,
                       CommCmdBufferFunc buffer) {
  BattleLinkScreen *screen = Checked(record, cmd, netId, size, context, want);
  if (!screen) return;
  // The buffer function is asked again to learn whether the sender's record had a destination, for
  // instance a party pointer that is set. Without one the arrival must not count.
  if (!buffer(netId, context, size)) return Drop(record, netId, size);
  CountArrival(screen, cmd, netId);
}
static void RecvTrainerInfo(int netId, int size, void *, void *context) {
  // Size and buffer have to be the same pair as in this command's row of sBattleLinkCommands, or
  // the check here would judge another place than the one written.
  RecvRecord("trainer info", BATTLE_LINK_CMD_TRAINER_INFO, netId, size, context, SizeTrainerInfo(), TrainerInfoBuffer);
}
static void RecvTrainerData(int netId, int size, void *, void *context) {
  RecvRecord("trainer record", BATTLE_LINK_CMD_TRAINER_DATA, netId, size, context, SizeTrainerData(),
             TrainerDataBuffer);
}
static void RecvParty(int netId, int size, void *, void *context) {
  RecvRecord("party", BATTLE_LINK_CMD_PARTY, netId, size, context, SizeParty(), PartyBuffer);
}
static void RecvCry(int netId, int size, void *, void *context) {
  RecvRecord("recorded cry", BATTLE_LINK_CMD_CRY, netId, size, context, SizeCry(), CryBuffer);
}
// Partner records have command numbers of their own, so they count as arrivals apart from the
// record the same sender sent for itself.
static void RecvPartnerTrainerData1(int netId, int size, void *, void *context) {
  RecvRecord("trainer record 1", BATTLE_LINK_CMD_TRAINER_DATA_1, netId, size, context, SizeTrainerData(),
             PartnerTrainerData1Buffer);
}
static void RecvPartnerTrainerData3(int netId, int size, void *, void *context) {
  RecvRecord("trainer record 3", BATTLE_LINK_CMD_TRAINER_DATA_3, netId, size, context, SizeTrainerData(),
             PartnerTrainerData3Buffer);
}
static void RecvPartnerParty1(int netId, int size, void *, void *context) {
  RecvRecord("party 1", BATTLE_LINK_CMD_PARTY_1, netId, size, context, SizeParty(), PartnerParty1Buffer);
}
static void RecvPartnerParty3(int netId, int size, void *, void *context) {
  RecvRecord("party 3", BATTLE_LINK_CMD_PARTY_3, netId, size, context, SizeParty(), PartnerParty3Buffer);
}

static void RecvRoster(int netId, int size, void *, void *context) {
  BattleLinkScreen *screen = Checked("roster", BATTLE_LINK_CMD_ROSTER, netId, size, context, ROSTER_SIZE);
  if (!screen) return;
  KibletEntry *entry = (KibletEntry *)RosterBuffer(netId, context, size);
  if (!entry) return Drop("roster", netId, size);
  // The push checks the record's name before it takes it.
  if (netId != CommSys_CurNetId() && screen->dto->kiblet)
    Kiblet_PushEntries(screen->dto->kiblet, entry, 1, BATTLE_LINK_HEAP);
  CountArrival(screen, BATTLE_LINK_CMD_ROSTER, netId);
}

// A row holds the handler, the size and the buffer function. Stop, message and version have no
// buffer: the last two read their bytes through the data pointer, and stop needs none.
QZ_MACHDATA static CommCmdTable sBattleLinkCommands[BATTLE_LINK_CMDS] = {
    {RecvStop, SizeVariable, nullptr},
    {RecvMessage, SizeVariable, nullptr},
    {RecvVersion, SizeVersion, nullptr},
    {RecvTrainerInfo, SizeTrainerInfo, TrainerInfoBuffer},
    {RecvTrainerData, SizeTrainerData, TrainerDataBuffer},
    {RecvParty, SizeParty, PartyBuffer},
    {RecvCry, SizeCry, CryBuffer},
    {RecvPartnerTrainerData1, SizeTrainerData, PartnerTrainerData1Buffer},
    {RecvPartnerTrainerData3, SizeTrainerData, PartnerTrainerData3Buffer},
    {RecvPartnerParty1, SizeParty, PartnerParty1Buffer},
    {RecvPartnerParty3, SizeParty, PartnerParty3Buffer},
    {RecvRoster, SizeRoster, RosterBuffer},
};

const CommCmdTable *BattleLink_CommandTable(void) { return sBattleLinkCommands; }

// ---------------------------------------------------------------- set-up

void BattleLink_InitCommands(BattleLinkScreen *screen) {
  // The screen is registered here and also passed as the context, since ScreenOf accepts a record
  // only when the two are the same. The arrival bits are cleared so that senders count anew.
  sScreen = screen;
  sBattleSystem = nullptr;
  std::memset(screen->arrivedFrom, 0, sizeof screen->arrivedFrom);
  CommCmd_Init(sBattleLinkCommands, BATTLE_LINK_CMDS, screen);
}

// The length of the message at the read index, header included; a message
// whose header runs past what the ring holds is dropped with the rest of
// the ring (no later message can be found), and 0 returned.
static u32 NextMessageLength(const u8 *ring, u16 *read, u16 *write, u16 *end, const char *queue) {
  const u32 r = *read, w = *write, e = *end;
  // Counts the bytes readable without a break. If write has wrapped, that is only up to end: with
  // read at 900, end at 950 and write at 40 it is 50. An end that does not lie past read gives 0.
  const u32 held = r <= w ? w - r : (e > r && e <= BATTLE_LINK_RING_SIZE ? e - r : 0);
  // The length bytes are looked at only when a whole header is held. A length of 0 thus means a
  // broken queue, as any real message is at least a header long.
  const u32 length =
      held >= BATTLE_LINK_MESSAGE_HEADER ? BATTLE_LINK_MESSAGE_HEADER + (u32)(ring[r + 2] | ring[r + 3] << 8) : 0;
  if (length && length <= held && r < BATTLE_LINK_RING_SIZE) return length;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": link battle: a %s message past the queue's end dropped\n", queue);
  *read = *write, *end = 0;
  return 0;
}

static void ServerSendTask(SysTask *task, void *param) {
  LinkTask *t = (LinkTask *)param;
  // The task owns its record: it frees it and then ends itself, and must return without touching
  // the record again.
  if (t->state != 0) {
    Heap_Free(t);
    SysTask_Done(task);
    return;
  }
  // At most one message goes out in a run, and only when the send ring is completely empty.
  if (CommSys_SendRingRemainingSize() != COMM_SEND_RING_FREE) return;
  BattleSystem *bs = t->battleSystem;
  u8 *ring = BattleSystem_GetServerMessage(bs);
  u16 *read = BattleSystem_GetServerReadIndex(bs), *write = BattleSystem_GetServerWriteIndex(bs),
      *end = BattleSystem_GetServerEndIndex(bs);
  if (!ring || !read || !write || !end || *read == *write) return;
  // At the wrap mark the reader goes back to the start and the mark is cleared. With read and end
  // both 950, both become 0. This has to come before the length is read, as no message starts at
  // the mark.
  if (*read == *end) *read = 0, *end = 0;
  const u32 length = NextMessageLength(ring, read, write, end, "server");
  // The read index moves only if the send was accepted; otherwise the same message is tried again
  // on the next run.
  if (length && CommSys_SendData(BATTLE_LINK_CMD_MESSAGE, ring + *read, (int)length)) *read = (u16)(*read + length);
}

static void ClientReceiveTask(SysTask *task, void *param) {
  LinkTask *t = (LinkTask *)param;
  if (t->state != 0) {
    Heap_Free(t);
    SysTask_Done(task);
    return;
  }
  BattleSystem *bs = t->battleSystem;
  u8 *ring = BattleSystem_GetClientMessage(bs);
  u16 *read = BattleSystem_GetClientReadIndex(bs), *write = BattleSystem_GetClientWriteIndex(bs),
      *end = BattleSystem_GetClientEndIndex(bs);
  if (!ring || !read || !write || !end || *read == *write) return;
  if (*read == *end) *read = 0, *end = 0;
  const u32 length = NextMessageLength(ring, read, write, end, "client");
  // Only a result of 1 uses the message up. With any other result it stays at the read index and
  // is offered to the controller again on the next run.
  if (length && BattleController_RecvCommMessage(bs, ring + *read) == 1) *read = (u16)(*read + length);
}

void BattleLink_InitBattleComm(BattleSystem *battleSystem) {
  if (BattleSystem_GetBattleStatusMask(battleSystem) & STATUS_NO_LINK) return;
  LinkTask *sender = (LinkTask *)Heap_Alloc(BATTLE_LINK_HEAP, 16);
  LinkTask *receiver = (LinkTask *)Heap_Alloc(BATTLE_LINK_HEAP, 16);
  // Both records or neither: if one allocation fails the other is given back, and neither the
  // commands nor the tasks are set up.
  if (!sender || !receiver) {
    if (sender) Heap_Free(sender);
    if (receiver) Heap_Free(receiver);
    return;
  }
  // The zeroed state is what lets the tasks work; any other value would end them on their first
  // run.
  std::memset(sender, 0, 16);
  std::memset(receiver, 0, 16);
  sender->battleSystem = receiver->battleSystem = battleSystem;
  sBattleSystem = battleSystem;
  sScreen = nullptr;
  // From here on the context is the battle system and no longer the screen, which matches the
  // pointer registered just above.
  CommCmd_Init(sBattleLinkCommands, BATTLE_LINK_CMDS, battleSystem);
  // The battle system gets the addresses of the state bytes inside the records, which are the same
  // bytes the tasks test at the start of each run.
  BattleSystem_SetLinkServerSenderStates(battleSystem, &sender->state);
  BattleSystem_SetLinkClientReceiverStates(battleSystem, &receiver->state);
  // From here the tasks own the two records and free them when they are stopped.
  SysTask_Start(ServerSendTask, sender, 0);
  SysTask_Start(ClientReceiveTask, receiver, 0);
}

void BattleLink_QueueServerMessage(BattleSystem *battleSystem, u8 kind, u8 battler, const void *data, u8 length) {
  u8 *ring = BattleSystem_GetServerMessage(battleSystem);
  u16 *read = BattleSystem_GetServerReadIndex(battleSystem), *write = BattleSystem_GetServerWriteIndex(battleSystem),
      *end = BattleSystem_GetServerEndIndex(battleSystem);
  if (!ring || !read || !write || !end) return;
  // A frame that would overwrite one not yet sent is dropped: the link has
  // stopped taking this machine's frames, and the battle can't go on.
  if (!BattlerRing_Place(*read, write, end, BATTLE_LINK_MESSAGE_HEADER + length)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": link battle staging ring full (battler %u, kind %u): dropped\n",
                 battler, kind);
    // Raises the communication error as well as dropping the frame, since the peers would
    // otherwise go on without a message of the battle.
    CommManager_SetCommError(1);
    return;
  }
  // w is a local copy, and the shared write index is stored only after the last byte, so it never
  // points into a half-written message.
  u32 w = *write;
  ring[w++] = kind;
  ring[w++] = battler;
  ring[w++] = length;
  // The high byte of the 16-bit length that the readers put together. It is zero because length is
  // a single byte.
  ring[w++] = 0;
  const u8 *bytes = (const u8 *)data;
  for (u32 i = 0; i < length; i++) ring[w++] = bytes[i];
  *write = (u16)w;
}

// ---------------------------------------------------------------- staging and sending

static BOOL SendRingFree(void) { return CommSys_SendRingRemainingSize() == COMM_SEND_RING_FREE; }

// A party or a cry is larger than the send ring: the queue reads the record
// in place, and staging is not written again before every copy has arrived.
static BOOL Send(BattleLinkScreen *screen, int cmd, int syncPoint, int size) {
  // FALSE here only means not yet: the send ring is busy or the machines have not met at the sync
  // point. The staged record stays as it is, so the call can be repeated.
  if (!SendRingFree() || !CommTiming_IsSyncState(syncPoint)) return FALSE;
  return CommSys_SendDataHuge(cmd, screen->staging, size);
}

BOOL BattleLink_SendVersion(BattleLinkScreen *screen, u32 value) {
  (void)screen;
  if (!SendRingFree() || !CommTiming_IsSyncState(SYNC_VERSION)) return FALSE;
  // The version goes out directly from the argument, so unlike the other records it needs no
  // staging call first.
  return CommSys_SendData(BATTLE_LINK_CMD_VERSION, &value, SizeVersion());
}

BOOL BattleLink_StageTrainerInfo(BattleLinkScreen *screen) {
  // The Stage functions refuse while the send ring is busy, because staging is read in place and
  // writing it then could change a record on its way out.
  if (!SendRingFree()) return FALSE;
  // This machine's own record is taken from position 0 whatever its net id is; each receiver files
  // it under the sender's position.
  TrainerInfo_Copy(screen->dto->trainerInfo[0], (TrainerInfo *)screen->staging);
  return TRUE;
}
BOOL BattleLink_SendTrainerInfo(BattleLinkScreen *screen) {
  return Send(screen, BATTLE_LINK_CMD_TRAINER_INFO, SYNC_TRAINER_INFO, SizeTrainerInfo());
}

BOOL BattleLink_StageTrainerData(BattleLinkScreen *screen) {
  if (!SendRingFree()) return FALSE;
  std::memcpy(screen->staging, &screen->dto->trainerData[0], sizeof(TrainerData));
  return TRUE;
}
BOOL BattleLink_SendTrainerData(BattleLinkScreen *screen) {
  return Send(screen, BATTLE_LINK_CMD_TRAINER_DATA, SYNC_TRAINER_DATA, SizeTrainerData());
}

BOOL BattleLink_StageParty(BattleLinkScreen *screen) {
  if (!SendRingFree()) return FALSE;
  // The source comes first and the destination second here, the reverse of the cry copy below.
  Party_Copy(screen->dto->parties[0], (Party *)screen->staging);
  return TRUE;
}
BOOL BattleLink_SendParty(BattleLinkScreen *screen) {
  return Send(screen, BATTLE_LINK_CMD_PARTY, SYNC_PARTY, SizeParty());
}

BOOL BattleLink_StageCry(BattleLinkScreen *screen) {
  if (!SendRingFree()) return FALSE;
  // Here the destination is the first argument, unlike Party_Copy and TrainerInfo_Copy.
  TislouthCry_Copy((TislouthCry *)screen->staging, screen->dto->tislouthCries[0]);
  return TRUE;
}
BOOL BattleLink_SendCry(BattleLinkScreen *screen) { return Send(screen, BATTLE_LINK_CMD_CRY, SYNC_CRY, SizeCry()); }

void Kiblet_CreateNetworkObject(const TrainerInfo *info, const KibletEntry *entries, KibletEntry *object) {
  // The whole object goes over the link, so it is cleared first and any field not set below is
  // sent as zero.
  std::memset(object, 0, sizeof *object);
  // Copies the full width of the name field and does not stop at a terminator, so the source must
  // be at least that long.
  std::memcpy(object->name, TrainerInfo_Name(info), sizeof object->name);
  object->trainerId = TrainerInfo_ID(info);
  object->language = (u8)TrainerInfo_Language(info);
  object->version = (u8)TrainerInfo_GameCode(info);
  object->gender = (u8)TrainerInfo_Gender(info);
  // The four friend arrays run in parallel: index i in each describes the same entry of the list,
  // which must hold KIBLET_ENTRIES entries.
  for (u32 i = 0; i < KIBLET_ENTRIES; i++) {
    object->friendIds[i] = entries[i].trainerId;
    object->friendVersions[i] = entries[i].version;
    object->friendLanguages[i] = entries[i].language;
    object->friendGenders[i] = entries[i].gender;
  }
}

BOOL BattleLink_StageRoster(BattleLinkScreen *screen) {
  if (!SendRingFree()) return FALSE;
  FieldBattleDTO *dto = screen->dto;
  // Unlike the other records, this one uses the trainer info at this machine's real position and
  // not position 0, so that position has to be filled before the roster is staged.
  const int pos = PositionOf(screen, CommSys_CurNetId());
  if (pos < 0 || !dto->trainerInfo[pos] || !dto->kiblet) return FALSE;
  Kiblet_CreateNetworkObject(dto->trainerInfo[pos], dto->kiblet->entries, (KibletEntry *)screen->staging);
  // Receive buffers for all net ids are made before the roster is sent. Those already there are
  // kept, so staging again allocates nothing twice; a failed allocation leaves null, and that
  // sender's roster is dropped.
  for (KibletEntry *&buffer : screen->rosterBuffers)
    if (!buffer) buffer = (KibletEntry *)Heap_Alloc(BATTLE_LINK_HEAP, sizeof(KibletEntry));
  return TRUE;
}
BOOL BattleLink_SendRoster(BattleLinkScreen *screen) {
  return Send(screen, BATTLE_LINK_CMD_ROSTER, SYNC_ROSTER, SizeRoster());
}

BOOL BattleLink_StagePartnerTrainerData(BattleLinkScreen *screen, u32 index) {
  // An index past the last position also gives FALSE, the same answer as a busy ring, so a caller
  // that repeats until TRUE must pass a valid one.
  if (!SendRingFree() || index >= BATTLERS_MAX) return FALSE;
  std::memcpy(screen->staging, &screen->dto->trainerData[index], sizeof(TrainerData));
  return TRUE;
}
BOOL BattleLink_SendPartnerTrainerData(BattleLinkScreen *screen, u32 which, int syncPoint) {
  // which names the position the receivers write to, apart from the index that was staged. 1
  // selects the first command, and every other value the one for position 3.
  return Send(screen, which == 1 ? BATTLE_LINK_CMD_TRAINER_DATA_1 : BATTLE_LINK_CMD_TRAINER_DATA_3, syncPoint,
              SizeTrainerData());
}

BOOL BattleLink_StagePartnerParty(BattleLinkScreen *screen, u32 index) {
  if (!SendRingFree() || index >= BATTLERS_MAX) return FALSE;
  Party_Copy(screen->dto->parties[index], (Party *)screen->staging);
  return TRUE;
}
BOOL BattleLink_SendPartnerParty(BattleLinkScreen *screen, u32 which, int syncPoint) {
  // As with the trainer records, any value but 1 sends to position 3. The party must have been
  // staged just before, since staging holds one record at a time.
  return Send(screen, which == 1 ? BATTLE_LINK_CMD_PARTY_1 : BATTLE_LINK_CMD_PARTY_3, syncPoint, SizeParty());
}

} // namespace QZ_NS
