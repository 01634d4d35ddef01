// A linked contest's set-up: the record turned into a linked one, its
// command table registered, and a task that, behind the link's sync
// points, elects the host and makes every console agree on the creatures,
// opponents, names, cries, looks and judges; after the visual stage a
// second task trades the dress-up photos. Every message comes from another
// console: a wrong size, a sender past the players or a contestant past the
// four drops it whole with one line.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/contest.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/player.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// The photo sizes derive from ContestPhoto, so senders and receivers agree on them. OPP_FLAGS is a
// byte offset into an entry record, where SetUpFinish reads a 16-bit word.
enum : u32 {
  CMD_FIRST = 22,
  CMD_STAGE = 24,
  CMD_OWN_PHOTO = 32,
  CMD_ALL_PHOTOS = 33,
  CMD_HOST_VALUE = 34,
  CMD_PLAYER_BYTE = 35,
  LINK_TASK_PRIORITY = 10,
  PHOTO_SIZE = sizeof(ContestPhoto),
  ALL_PHOTOS_SIZE = CONTEST_PLAYERS * PHOTO_SIZE,
  OPP_FLAGS = 32,
};
// All four photos travel as one message built in sendBuffer, so a larger ContestPhoto has to stop
// the build here rather than overrun the buffer.
static_assert((u32)ALL_PHOTOS_SIZE <= 1020 && (u32)ALL_PHOTOS_SIZE <= (u32)CONTEST_SEND_BUFFER_SIZE, "the photo set fits a message");

int Contest_TenBytePacketSize(void) { return 10; }
int Contest_EightBytePacketSize(void) { return 8; }
int Contest_VariablePacketSize(void) { return COMM_SIZE_VARIABLE; }

void Contest_ReceiveNothing(int, int, void *, void *) {}

// The message is one photo followed by a byte naming its contestant, hence PHOTO_SIZE + 1. The
// count rises even when this console holds no buffer for that contestant, because the exchange
// task waits for one message per player and would otherwise never move on.
void Contest_ReceiveOwnPhoto(int sender, int size, void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_OWN_PHOTO, sender, size, data, c, PHOTO_SIZE + 1);
  if (!m) return;
  const u8 id = m[PHOTO_SIZE];
  // The id comes from the message, so it is checked before it indexes photos. A message dropped
  // here is not counted.
  if (id >= CONTEST_PLAYERS) return ContestLink_DropMessage(CMD_OWN_PHOTO, sender, size, "not one of the four contestants");
  if (c->photos[id]) std::memcpy(c->photos[id], m, PHOTO_SIZE);
  c->receiveCount++;
}

// The host's set holds the photos back to back in id order, so contestant 2 starts at 2 *
// PHOTO_SIZE. The whole set counts as one message, which is what OneIn waits for in the exchange
// task.
void Contest_ReceiveAllPhotos(int sender, int size, void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_ALL_PHOTOS, sender, size, data, c, ALL_PHOTOS_SIZE);
  if (!m) return;
  for (u32 id = 0; id < CONTEST_PLAYERS; id++)
    if (c->photos[id]) std::memcpy(c->photos[id], m + id * PHOTO_SIZE, PHOTO_SIZE);
  c->receiveCount++;
}

// The full block is kept as it came; the value that Contest_SendHostValue wrote lies at offset 4
// of it.
void Contest_ReceiveHostValue(int sender, int size, void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_HOST_VALUE, sender, size, data, c, sizeof c->hostValue);
  if (m) std::memcpy(c->hostValue, m, sizeof c->hostValue);
}

// Byte 4 is where Contest_SendPlayerByte puts the value. The sender indexes sentBytes directly, so
// this relies on ContestLink_AcceptMessage having refused a sender out of range.
void Contest_ReceivePlayerByte(int sender, int size, void *data, void *contest) {
  auto *c = (Contest *)contest;
  const u8 *m = ContestLink_AcceptMessage(CMD_PLAYER_BYTE, sender, size, data, c, 8);
  if (m) c->sentBytes[sender] = m[4];
}

// A sender's buffer for the large messages; none past the four.
void *Contest_GetHugeReceiveBuffer(int netId, void *contest, int) {
  auto *c = (Contest *)contest;
  if (!c || netId < 0 || netId >= (int)CONTEST_PLAYERS) return nullptr;
  return c->receiveBuffers[netId];
}

// The landed receivers take their data as read-only.
template <void (*Receive)(int, int, const void *, void *)>
void ReadOnly(int sender, int size, void *data, void *contest) {
  // A function taking const data has a different type from the table's receivers, so each one gets
  // its own wrapper here instead of a cast function pointer.
  Receive(sender, size, data, contest);
}

void Stage(int sender, int size, void *data, void *contest) { ContestLink_Receive(sender, size, data, (Contest *)contest); }
void DanceStep(int sender, int size, void *data, void *contest) {
  ContestLink_ReceiveDanceStep(sender, size, data, (Contest *)contest);
}

}  // namespace

// A row's position gives its command number: the first row is 22, so command 33 sits at index 11.
// Keep the order, and keep the row count equal to CONTEST_LINK_CMDS. The third column is set for
// the commands whose data lands in the contest's receiveBuffers.
QZ_MACHDATA static CommCmdTable sContestCommCmds[CONTEST_LINK_CMDS] = {
    {nullptr, Contest_VariablePacketSize, nullptr},                                          // 22
    {Contest_ReceiveNothing, Contest_VariablePacketSize, nullptr},                           // 23
    {Stage, Contest_VariablePacketSize, Contest_GetHugeReceiveBuffer},                        // 24
    {DanceStep, Contest_TenBytePacketSize, nullptr},                                          // 25
    {ReadOnly<ov6_022489E4>, Contest_VariablePacketSize, nullptr},                            // 26
    {ReadOnly<ov6_02248AC8>, Contest_VariablePacketSize, nullptr},                            // 27
    {ReadOnly<ov6_02248B30>, Contest_VariablePacketSize, Contest_GetHugeReceiveBuffer},       // 28
    {ReadOnly<ov6_02248BC0>, Contest_VariablePacketSize, nullptr},                            // 29
    {ReadOnly<ov6_02248C28>, Contest_VariablePacketSize, nullptr},                            // 30
    {ReadOnly<ov6_02248CBC>, Contest_VariablePacketSize, nullptr},                            // 31
    {Contest_ReceiveOwnPhoto, Contest_VariablePacketSize, nullptr},                           // 32
    {Contest_ReceiveAllPhotos, Contest_VariablePacketSize, Contest_GetHugeReceiveBuffer},     // 33
    {Contest_ReceiveHostValue, Contest_EightBytePacketSize, nullptr},                         // 34
    {Contest_ReceivePlayerByte, Contest_EightBytePacketSize, nullptr},                        // 35
    {ReadOnly<ov6_02248D38>, Contest_VariablePacketSize, Contest_GetHugeReceiveBuffer},       // 36
    {ReadOnly<ov6_02248DA0>, Contest_VariablePacketSize, nullptr},                            // 37
};

const CommCmdTable *Contest_CommCommands(void) { return sContestCommCmds; }

// The contest is handed over as the context that the receivers get as their last argument, so it
// has to stay alive for as long as the handlers can be called.
void Contest_RegisterCommHandlers(Contest *contest) { CommCmd_Init(sContestCommCmds, CONTEST_LINK_CMDS, contest); }

// Packs one contestant into six bytes: three single bytes, a zero, then two bytes of playerWords
// at offset 4. The id wraps at four, so 5 would pack contestant 1.
void Contest_BuildContestantLooks(const Contest *contest, u32 id, u8 *out) {
  id %= CONTEST_PLAYERS;
  out[0] = contest->playerBytes[CONTEST_BYTE_GENDER][id];
  out[1] = contest->playerBytes[CONTEST_BYTE_FLASH_PATTERN][id];
  out[2] = contest->playerBytes[CONTEST_BYTE_FAME][id];
  out[3] = 0;
  std::memcpy(out + 4, &contest->playerWords[id], 2);
}

// FALSE means nothing went out, for want of memory, a photo or a free link; the exchange task then
// stays on its step and asks again next frame. The message is a scratch copy, freed on each way
// out.
BOOL Contest_SendOwnPhoto(Contest *, u32 id, const ContestPhoto *photo) {
  u8 *m = (u8 *)Heap_AllocAtEnd(CONTEST_HEAP, PHOTO_SIZE + 1);
  if (!m || !photo) {
    if (m) Heap_Free(m);
    return FALSE;
  }
  std::memcpy(m, photo, PHOTO_SIZE);
  // The id follows the photo, where Contest_ReceiveOwnPhoto looks for it.
  m[PHOTO_SIZE] = (u8)id;
  const BOOL sent = CommSys_SendData((int)CMD_OWN_PHOTO, m, (int)PHOTO_SIZE + 1);
  Heap_Free(m);
  return sent;
}

// Each contestant has a fixed place by id. A missing photo is sent as zeros so that no older bytes
// of sendBuffer go out, and a receiver that holds a photo for that id overwrites it with those
// zeros.
BOOL Contest_SendAllPhotos(Contest *contest, ContestPhoto *const *photos) {
  for (u32 id = 0; id < CONTEST_PLAYERS; id++) {
    if (photos[id]) std::memcpy(contest->sendBuffer + id * PHOTO_SIZE, photos[id], PHOTO_SIZE);
    else std::memset(contest->sendBuffer + id * PHOTO_SIZE, 0, PHOTO_SIZE);
  }
  return CommSys_SendDataHuge((int)CMD_ALL_PHOTOS, contest->sendBuffer, (int)ALL_PHOTOS_SIZE);
}

BOOL Contest_SendHostValue(ContestVisualLink *visualWork, u32 value) {
  // Without a link the value is only stored and the call succeeds, so the caller needs no separate
  // path.
  if (!visualWork->linked) {
    visualWork->storedValue = value;
    return TRUE;
  }
  // With a link only the host may send this; any other console gets FALSE and nothing goes out.
  if (visualWork->netId != visualWork->hostId) return FALSE;
  // The value goes in at offset 4; the first four bytes of the buffer are sent as they stand.
  std::memcpy(visualWork->sendBuffer + 4, &value, 4);
  return CommSys_SendData((int)CMD_HOST_VALUE, visualWork->sendBuffer, (int)sizeof visualWork->sendBuffer);
}

// A refused send is reported, so the stage can send again.
BOOL Contest_SendPlayerByte(ContestVisualLink *visualWork, u8 value) {
  if (!visualWork->linked) {
    visualWork->storedValue = value;
    return TRUE;
  }
  visualWork->sendBuffer[4] = value;
  return CommSys_SendData((int)CMD_PLAYER_BYTE, visualWork->sendBuffer, (int)sizeof visualWork->sendBuffer);
}

// Both link tasks clear commTask as they end, so null means finished. It also reads as done when
// no task was ever started.
BOOL Contest_IsCommTaskDone(Contest *contest) { return contest->commTask == nullptr; }

namespace {

// The player's profile; a missing one is reported and read as none.
const TrainerInfo *Profile(int netId) {
  const TrainerInfo *info = CommInfo_TrainerInfo(netId);
  if (!info) std::fprintf(stderr, "qzport: " QZ_NS_STR ": link contest: no profile for player %d\n", netId);
  return info;
}

// Each group: a step that starts sync k and clears the count, one that
// waits for it, then the group's own steps.
bool StartedSync(Contest *c, u32 sync) {
  CommTiming_StartSync((int)sync);
  // The count is cleared before the wait for the sync, not after it: another console may pass the
  // sync first and send at once, and its message must still be counted.
  c->receiveCount = 0;
  return true;
}
bool Synced(u32 sync) { return CommTiming_IsSyncState((int)sync); }
// Passes once one message per player has come in, the third for three players, and zeroes the
// count for the next wait.
bool AllIn(Contest *c) {
  if (c->receiveCount < c->playerCount) return false;
  c->receiveCount = 0;
  return true;
}
// Used where a single message from the host is expected; the whole count is cleared, whatever it
// had reached.
bool OneIn(Contest *c) {
  if (c->receiveCount == 0) return false;
  c->receiveCount = 0;
  return true;
}

// The host's send of contestant commLoop (the others' step is done).
template <typename Send>
static bool HostLoop(Contest *c, Send send) {
  // Consoles that are not the host go straight on to the wait step that follows.
  return !Contest_IsHost(c) || send((u8)c->commLoop);
}

void Chars(const String *name, u16 *out) {
  // Filling first means that a missing name goes out as all 0xFFFF instead of leftover stack
  // bytes.
  for (u32 i = 0; i < CONTEST_NAME_CHARS; i++) out[i] = 0xFFFF;
  if (name) String_ToChars(name, out, CONTEST_NAME_CHARS);
}

// Runs after the last group. Real players take their gender from the profile, computer contestants
// from bits 12 and 13 of their record's flags: 0x2000 >> 12 & 3 gives 2. A missing profile gives
// 0.
void SetUpFinish(Contest *c) {
  for (u32 id = 0; id < CONTEST_PLAYERS; id++) {
    if (id < c->playerCount) {
      const TrainerInfo *info = Profile((int)id);
      c->playerBytes[CONTEST_BYTE_GENDER][id] = (u8)(info ? TrainerInfo_Gender(info) : 0);
    } else {
      u16 flags;
      std::memcpy(&flags, c->entryRecords[id] + OPP_FLAGS, 2);
      c->playerBytes[CONTEST_BYTE_GENDER][id] = (u8)(flags >> 12 & 3);
    }
  }
  c->linkSummary[0] = c->hostId, c->linkSummary[1] = c->netId, c->linkSummary[2] = 1;
  c->linkSummary[3] = c->playerCount;
}

// One step of the set-up; true when it is done and the state moves on.
bool SetUpStep(Contest *c) {
  // commState is the step number, and false repeats the same step next frame. Steps 19, 27, 35 and
  // 43 share one body near the end of the switch.
  const u8 me = c->playerId;
  const u32 step = c->commState;
  switch (step) {
    // The host and the theme: the first highest level wins.
    case 0: return StartedSync(c, 5);
    case 1: return Synced(5);
    case 2:
      // Each console enters its own level, id and theme. Once all entries are in, the next step
      // takes the winner as host and replaces the local theme with the one in selection.
      c->priority = c->protocolLevel, c->ownIndex = me, c->selection = c->theme;
      return ov6_02248A64(c);
    case 3:
      if (!AllIn(c)) return false;
      c->hostId = c->winnerIndex, c->hostLevel = c->winnerValue, c->theme = c->selection;
      return true;
    // The creatures.
    case 4: return StartedSync(c, 6);
    case 5: return Synced(6);
    case 6: return ov6_02248AF0(c, &c->voskel[0], me);
    // Until its group has run, the player's own data sits in slot 0, whatever its id. Here and in
    // the own sends of the later groups it is read from slot 0 and sent under id me.
    case 7: return AllIn(c);
    case 8: return StartedSync(c, 7);
    case 9: return Synced(7);
    // The creatures need no loop over contestants: the host makes one send, and step 11 waits for
    // one message.
    case 10: return !Contest_IsHost(c) || ov6_02248B70(c);
    case 11: return OneIn(c);
    // The opponents.
    case 12: return StartedSync(c, 8);
    case 13: return Synced(8);
    case 14: return ov6_02248BE8(c, c->entryRecords[0], me);
    case 15: return AllIn(c);
    case 16: return StartedSync(c, 9);
    case 17: return Synced(9);
    case 18: return HostLoop(c, [c](u8 id) { return ov6_02248BE8(c, c->entryRecords[id], id); });
    // The names.
    case 20: return StartedSync(c, 10);
    case 21: return Synced(10);
    case 22: {
      u16 name[CONTEST_NAME_CHARS];
      Chars(c->names[0], name);
      return ov6_02248CE8(c, name, me);
    }
    case 23:
      if (!AllIn(c)) return false;
      // Players' names are rebuilt from their profiles. A string is created only where none exists
      // yet, and a missing profile leaves the name as it is.
      for (u32 id = 0; id < c->playerCount && id < CONTEST_PLAYERS; id++) {
        const TrainerInfo *info = Profile((int)id);
        if (!c->names[id]) c->names[id] = String_Init(CONTEST_NAME_CHARS, CONTEST_HEAP);
        if (info && c->names[id]) TrainerInfo_NameString(info, c->names[id]);
      }
      return true;
    case 24: return StartedSync(c, 11);
    case 25: return Synced(11);
    // The host sends all four names, computer contestants included.
    case 26:
      return HostLoop(c, [c](u8 id) {
        u16 name[CONTEST_NAME_CHARS];
        Chars(c->names[id], name);
        return ov6_02248CE8(c, name, id);
      });
    // The recorded cries.
    case 28: return StartedSync(c, 12);
    case 29: return Synced(12);
    case 30: return ov6_02248D64(c, &c->cries[0], me);
    case 31: return AllIn(c);
    case 32: return StartedSync(c, 13);
    case 33: return Synced(13);
    case 34: return HostLoop(c, [c](u8 id) { return ov6_02248D64(c, &c->cries[id], id); });
    // The looks.
    case 36: return StartedSync(c, 14);
    case 37: return Synced(14);
    case 38: {
      u8 looks[CONTEST_PLAYER_RECORD_SIZE];
      Contest_BuildContestantLooks(c, 0, looks);
      return ov6_02248DD8(c, looks, me);
    }
    case 39: return AllIn(c);
    case 40: return StartedSync(c, 15);
    case 41: return Synced(15);
    case 42:
      return HostLoop(c, [c](u8 id) {
        u8 looks[CONTEST_PLAYER_RECORD_SIZE];
        Contest_BuildContestantLooks(c, id, looks);
        return ov6_02248DD8(c, looks, id);
      });
    // The judges: each packet overwrites them.
    case 44: return StartedSync(c, 16);
    case 45: return Synced(16);
    case 46: return ov6_02248C68(c, c->judgeBlock, c->mainJudgeSlot);
    case 47:
      if (!AllIn(c)) return false;
      // Taking the slot only after AllIn keeps it from being overtaken by a packet still on its
      // way.
      c->mainJudgeSlot = c->judgeByte;
      return true;
    // The host's loops: each contestant's packet waited for, four times.
    case 19:
    // Stepping back to 18 and returning false makes step 18 run next, now for the next contestant.
    // Steps 18 and 19 thus alternate for ids 0 to 3; when commLoop reaches 4 it is zeroed and step
    // 20 follows. Each of these waits must therefore sit directly after its HostLoop step.
    case 27:
    case 35:
    case 43:
      if (!OneIn(c)) return false;
      if (++c->commLoop < (s32)CONTEST_PLAYERS) {
        c->commState--;  // the next contestant's send
        return false;
      }
      c->commLoop = 0;
      return true;
    default: return true;
  }
}

void Contest_LinkSetUpTask(SysTask *task, void *param) {
  auto *c = (Contest *)param;
  // 48 is one past the last step, so a step added to SetUpStep has to raise it. Clearing commTask
  // is what lets Contest_IsCommTaskDone report the end.
  if (c->commState >= 48) {
    SetUpFinish(c);
    c->commTask = nullptr;
    c->commState = 0;
    SysTask_Done(task);
    return;
  }
  // A send the link refused is asked again next frame.
  if (SetUpStep(c)) c->commState++;
}

// Behind sync 17 each console sends its own photo; behind sync 18 the host returns the full set.
// It uses the same commState, receiveCount and commTask as the set-up task, so the two must not
// overlap.
void Contest_PhotoExchangeTask(SysTask *task, void *param) {
  auto *c = (Contest *)param;
  bool next = false;
  switch (c->commState) {
    case 0: next = StartedSync(c, 17); break;
    case 1: next = Synced(17); break;
    case 2: next = Contest_SendOwnPhoto(c, c->playerId, c->photos[c->playerId % CONTEST_PLAYERS]); break;
    case 3: next = AllIn(c); break;
    case 4: next = StartedSync(c, 18); break;
    case 5: next = Synced(18); break;
    // Only the host sends here, but each console, the host included, waits for the set in the next
    // step.
    case 6: next = !Contest_IsHost(c) || Contest_SendAllPhotos(c, c->photos); break;
    case 7: next = OneIn(c); break;
    default:
      c->commTask = nullptr;
      c->commState = 0;
      SysTask_Done(task);
      return;
  }
  if (next) c->commState++;
}

}  // namespace

BOOL Contest_SetUpLinkContest(Contest *contest) {
  // Without a running link the contest is left untouched.
  if (!CommSys_IsInitialized()) return FALSE;
  Contest *c = contest;
  c->isLink = 1;
  const int n = CommSys_ConnectedCount();
  // Held between 1 and 4, so a count of 0 gives 1 and a count of 6 gives 4; the loops and
  // subtraction below depend on that range.
  const u32 players = n < 1 ? 1 : n > (int)CONTEST_PLAYERS ? CONTEST_PLAYERS : (u32)n;
  c->netId = (u8)CommSys_CurNetId();
  // Both flags survive only if they hold for all players; one missing profile turns both false.
  BOOL completed = TRUE, national = TRUE;
  c->gameCode0Players = 0;
  for (u32 i = 0; i < players; i++) {
    const TrainerInfo *info = Profile((int)i);
    completed = completed && info && TrainerInfo_IsMainStoryCleared(info);
    national = national && info && TrainerInfo_HasNationalZuv(info);
    if (info && TrainerInfo_GameCode(info) == 0) c->gameCode0Players++;
  }
  c->allGameCompleted = (u8)completed, c->allHaveNationalIndex = (u8)national;
  Contest_SetUpOpponents(c, completed, national);
  // In a linked contest the contestant id is the net id, which is why Profile can be called with
  // contestant ids.
  c->playerId = c->netId;
  // The ids from the player count upwards are computer contestants: with three players, only id 3
  // is one.
  c->computerCount = (u8)(CONTEST_PLAYERS - players);
  c->playerCount = (u8)players;
  c->protocolLevel = CONTEST_PROTOCOL_LEVEL;
  // This is only the console's own proposal; step 3 of the set-up replaces it with the agreed
  // theme.
  c->theme = Contest_PickTheme(c->rank, TRUE);
  c->commState = 0, c->commLoop = 0, c->receiveCount = 0;
  // The counters are reset and the handlers registered before the task starts, so its first sync
  // and any early message find them ready.
  Contest_RegisterCommHandlers(c);
  c->commTask = SysTask_Start(Contest_LinkSetUpTask, c, LINK_TASK_PRIORITY);
  return TRUE;
}

void Contest_StartPhotoExchangeTask(Contest *contest) {
  // commTask also holds the set-up task, so a call while either one runs changes nothing beyond
  // the report.
  if (contest->commTask) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": link contest: the photo exchange runs already\n");
    return;
  }
  contest->commState = 0, contest->receiveCount = 0;
  contest->commTask = SysTask_Start(Contest_PhotoExchangeTask, contest, LINK_TASK_PRIORITY);
}

}  // namespace QZ_NS
