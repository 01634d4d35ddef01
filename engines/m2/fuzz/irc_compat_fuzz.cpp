// Fuzz entry of the compatibility link's records from the other machine: the
// input is a run of commands (row, sender, length, payload) delivered to the
// link's seven rows as the layer does: the profile row gets its payload only
// in the buffer it gives. The stage counts and the profile are read back.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/compatible_irc_sys.h"
#include "m2/game_data.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"

using namespace QZ_NS;

static const NetCommandRow kRows[] = {
    {CompatibleIrcSys_RecvStageId, nullptr},   {CompatibleIrcSys_RecvIdAnswer, nullptr},
    {CompatibleIrcSys_RecvCount, nullptr},     {CompatibleIrcSync_RecvSelection, nullptr},
    {CompatibleIrcSync_RecvPing, nullptr},     {CompatibleIrcSync_RecvFlag, nullptr},
    {CompatibleIrcSync_RecvProfile, CompatibleIrcSync_GetProfileBuffer},
};
constexpr u32 kOwnRows = 3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  GameData *gd = m2fuzz::SharedSaveGameData();
  if (!gd) return 0;
  CompatibleIrcSys *link = CompatibleIrcSys_Create(-1, gd, 0);
  link->state = 2;  // the message sub-record, as the start's third step makes it
  while (!CompatibleIrcSys_StartNet(link)) {
  }
  static u8 scratch[256];
  size_t at = 0;
  while (at + 3 <= size) {
    const NetCommandRow &row = kRows[data[at] % (sizeof kRows / sizeof kRows[0])];
    void *work = &row - kRows < (long)kOwnRows ? (void *)link : (void *)&link->sync;
    const s32 sender = (s8)data[at + 1];
    u32 n = data[at + 2];
    at += 3;
    if (n > size - at) n = (u32)(size - at);
    if (row.getBuffer) {
      u8 *buf = (u8 *)row.getBuffer(sender, work, (s32)n);
      if (buf) {
        std::memcpy(buf, data + at, n);
        row.recv(sender, (s32)n, buf, work, NetHandle_GetOwn());
      }
    } else {
      std::memcpy(scratch, data + at, n);
      row.recv(sender, (s32)n, scratch, work, NetHandle_GetOwn());
    }
    at += n;
  }
  u8 peer[COMPATIBLE_IRC_PROFILE_SIZE];
  CompatibleIrcSys_GetPeerProfile(link, peer);
  CompatibleIrcSys_GetPendingCount(link);
  CompatibleIrcSys_PollSelection(link);
  while (!CompatibleIrcSys_EndNet(link)) {
  }
  CompatibleIrcSys_Free(link);
  return 0;
}
