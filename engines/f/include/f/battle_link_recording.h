// Which machine of a link battle runs the server and which stand on the
// other side, and the battle's recording inputs: what each battler's
// controller chose, kept per battler for a later playback and carried to
// the other machines of a link battle.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSystem;
struct FieldBattleDTO;

enum : u32 {
  BATTLE_RECORDING_VERSION = 320,
  BATTLE_INPUT_PACKET_MAX = 28,
};

// Sets the server flag and BST_REMOTE_SIDE from the versions the machines
// sent (the highest runs the server, the lower net id of equals).
void BattleMain_AssignRecordingRoles(BattleSystem *sys, FieldBattleDTO *dto);
// The next input of a playback in *out (255 when none): 1 when the
// battler's stream is exhausted.
BOOL BattleSystem_ReadNextRecordedInput(BattleSystem *sys, u32 battler, u8 *out);
// The inputs recorded since the last packet, as {battler, n, n inputs}
// groups, never more than BATTLE_INPUT_PACKET_MAX bytes: what doesn't fit
// waits for the next one. Returns the packet's length.
u32 BattleSystem_CollectNewRecordedInputs(BattleSystem *sys, u8 *buffer);
// A packet from the server into this machine's streams. A group naming no
// battler or running past the packet ends it; inputs past a full stream are
// dropped.
void BattleSystem_ReceiveRecordedInputs(BattleSystem *sys, u32 length, const u8 *packet);
// packet[*cursor], stepping the cursor on and the remaining count down.
u8 BattleRecording_ReadByte(const u8 *packet, u32 *cursor, u32 *remaining);
// TRUE while a playback runs: not stopped and the fight not at its end.
BOOL BattleSystem_IsPlaybackActive(BattleSystem *sys);

}  // namespace QZ_NS
