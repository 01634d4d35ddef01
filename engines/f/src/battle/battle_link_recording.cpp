// Link roles and recording inputs. The streams live in the current
// recording; the counters that say how far each is recorded, sent and
// received live in the battle record.
#include "f/battle_link_recording.h"

#include "f/battle_command_selection.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_recording.h"
#include "f/battle_shared_rules.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_waveout.h"
#include "f/trainer_data.h"

namespace QZ_NS {

namespace {

// Chooses the machine that runs the turn controller in a link battle, and keeps each battler's
// inputs as a byte stream. A live battle appends to the stream and packs what is new for sending;
// a receiving machine appends what it unpacks, and separate counters mark recorded, sent and
// received. In playback the stream is only read, and the recorded counter becomes the reading
// position. The last part lets a playback be stopped once, before the fight's own end.
constexpr u32 kStreamSize = RECORDING_STREAM_SIZE, kStopped = 0x1;

bool Playback(BattleSystem *sys) { return sys->battleStatusMask & BST_PLAYBACK; }

// The turn controller is at, or going back to, the end of the fight.
bool FightEnding(BattleSystem *sys) {
  BattleContext *ctx = sys->battleCtx;
  if (!ctx) return false;
  return BattleContext_Get(sys, ctx, BATTLE_CTX_CONTROL_STATE, 0) == BCS_END_FIGHT ||
         BattleContext_Get(sys, ctx, BATTLE_CTX_RESUME_STATE, 0) == BCS_END_FIGHT;
}

}  // namespace

void BattleMain_AssignRecordingRoles(BattleSystem *sys, FieldBattleDTO *dto) {
  if (Playback(sys)) {
    // A playback has no other machine to run the controller, so this one does.
    sys->isServer = 1;
    return;
  }
  struct Entry {
    u32 netId, version;
  } list[BATTLERS_MAX];
  for (u32 i = 0; i < BATTLERS_MAX; i++) list[i] = {i, dto->versions[i]};
  // The clamp keeps the sort within the list. With a count of 0 or 1 nothing is sorted and net id
  // 0 becomes the server.
  const int connected = CommSys_ConnectedCount();
  const u32 n = connected < 0 ? 0 : connected > (int)BATTLERS_MAX ? BATTLERS_MAX : (u32)connected;
  for (u32 i = 0; i + 1 < n; i++)
    for (u32 j = i + 1; j < n; j++)
      if (list[i].version < list[j].version) {
        const Entry t = list[i];
        list[i] = list[j], list[j] = t;
      }
  const u32 own = sys->netID;
  sys->isServer = list[0].netId == own;
  if (sys->isServer || (sys->battleType & BT_FACILITY)) return;
  if (sys->battleType & BT_FOUR_PARTIES) {
    const s32 mine = sys->linkPositions[own & 3], server = sys->linkPositions[list[0].netId];
    // Without a valid position for the server there is no parity to compare, and the side flag
    // stays clear.
    if (server < 0 || server > 3) return;
    // The server's partner sits at the position of the same parity.
    if ((server & 1) != (mine & 1)) sys->battleStatusMask |= BST_REMOTE_SIDE;
    return;
  }
  // With two players the machine that isn't the server is on the other side by necessity.
  sys->battleStatusMask |= BST_REMOTE_SIDE;
}

void BattleSystem_SetLinkServerSenderStates(BattleSystem *sys, u8 *state) { sys->linkSenderState = state; }
void BattleSystem_SetLinkClientReceiverStates(BattleSystem *sys, u8 *state) { sys->linkReceiverState = state; }
// Does nothing until a state byte has been registered through the pointer setter.
void BattleSystem_SetLinkServerSenderState(BattleSystem *sys, u8 value) {
  if (sys->linkSenderState) *sys->linkSenderState = value;
}
void BattleSystem_SetLinkClientReceiverState(BattleSystem *sys, u8 value) {
  if (sys->linkReceiverState) *sys->linkReceiverState = value;
}
void BattleSystem_SetCommandIsEndWait(BattleSystem *sys, u8 flag) { sys->battleFinished = flag; }

void BattleSystem_Record(BattleSystem *sys, u32 battler, u32 value) {
  // Writing during playback would overwrite the stream being replayed and move its reading
  // position.
  if (Playback(sys) || battler >= BATTLERS_MAX) return;
  u16 &count = sys->recordedCount[battler];
  if (count >= kStreamSize) return;
  sub_0202F868(battler, count, (u8)value);
  count++;
}

// TRUE means the playback has no more input for this battler. FALSE comes with a byte in playback,
// but with 255 outside it.
BOOL BattleSystem_ReadNextRecordedInput(BattleSystem *sys, u32 battler, u8 *out) {
  *out = 255;
  if (!Playback(sys)) return FALSE;
  if (battler >= BATTLERS_MAX) return TRUE;
  u16 &count = sys->recordedCount[battler];
  if (count >= kStreamSize) return TRUE;
  *out = sub_0202F884(battler, count);
  count++;
  return FALSE;
}

// Builds groups of battler, count and inputs: three new inputs of battler 2 become 2, 3 and the
// three bytes. The buffer must hold BATTLE_INPUT_PACKET_MAX bytes.
u32 BattleSystem_CollectNewRecordedInputs(BattleSystem *sys, u8 *buffer) {
  u32 length = 0;
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    const u32 recorded = sys->recordedCount[b], sent = sys->sentCount[b];
    if (recorded <= sent) continue;
    // A group takes its battler, its count and at least one input.
    if (length + 3 > BATTLE_INPUT_PACKET_MAX) break;
    u32 n = recorded - sent;
    if (n > BATTLE_INPUT_PACKET_MAX - length - 2) n = BATTLE_INPUT_PACKET_MAX - length - 2;
    buffer[length++] = (u8)b;
    buffer[length++] = (u8)n;
    for (u32 i = 0; i < n; i++) buffer[length++] = sub_0202F884(b, sent + i);
    // Moves on only by what fitted, so the rest goes out with the next call.
    sys->sentCount[b] = (u16)(sent + n);
  }
  return length;
}

// Checks no bounds: remaining must be at least 1, or it wraps around to a huge count.
u8 BattleRecording_ReadByte(const u8 *packet, u32 *cursor, u32 *remaining) {
  const u8 v = packet[*cursor];
  ++*cursor, --*remaining;
  return v;
}

void BattleSystem_ReceiveRecordedInputs(BattleSystem *sys, u32 length, const u8 *packet) {
  if (!(sys->battleType & BT_LINK) || sys->isServer || !packet) return;
  u32 cursor = 0, remaining = length;
  while (remaining >= 2) {
    const u32 b = BattleRecording_ReadByte(packet, &cursor, &remaining);
    const u32 n = BattleRecording_ReadByte(packet, &cursor, &remaining);
    // A bad battler or a count beyond the packet drops the rest of it, as the next group's start
    // can't be trusted; earlier groups stay recorded.
    if (b >= BATTLERS_MAX || n > remaining) return;
    u16 &received = sys->receivedCount[b];
    for (u32 i = 0; i < n; i++) {
      const u8 v = BattleRecording_ReadByte(packet, &cursor, &remaining);
      // The byte has been taken from the packet even if the stream is full, which keeps the cursor
      // on the next group.
      if (received < kStreamSize) sub_0202F868(b, received++, v);
    }
  }
}

void BattleSystem_SetStopRecording(BattleSystem *sys, u32 kind) {
  if (!Playback(sys) || (sys->recordingStopped & kStopped) || FightEnding(sys)) return;
  BattleSubscreen_ShowStopRecordingMessage(sys->touchScreen, kind);
  StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 0, 0, 0, 16, 2, HEAP_BATTLE);
  Sound_StopWaveOutAndSequences();
  Sound_SetMasterVolume(0);
  // Makes later calls return early and ends BattleSystem_IsPlaybackActive. The battle's teardown
  // also looks at this bit to turn the volume back up.
  sys->recordingStopped |= kStopped;
}

BOOL BattleSystem_IsPlaybackActive(BattleSystem *sys) {
  return Playback(sys) && !(sys->recordingStopped & kStopped) && !FightEnding(sys);
}

void BattleSystem_ShowStopPlaybackButton(BattleSystem *sys) {
  // The stored task keeps a second call from starting another button; the battle's teardown ends
  // it.
  if (Playback(sys) && !sys->stopRecordingTask) sys->stopRecordingTask = BattleSystem_StartStopRecordingTask(sys);
}

BOOL BattleSystem_GetRecordingStopped(BattleSystem *sys) { return sys->recordingStopped; }

}  // namespace QZ_NS
