// The download-play parties of the link test.
#include "mb_peer.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fs/fs_file.h"
#include "mb/mb_private.h"
#include "mb_fixture.h"
#include "sim/sim_net.h"

namespace mbpeer {
namespace {
std::atomic<bool> initDone{false}, ended{false};
void OnState(u16, u32 state, void *) {
  if (state == MB_PST_INIT_COMPLETE) initDone = true;
  if (state == MB_PST_END) ended = true;
}
template <class F>
bool WaitFor(F done, int ms) {
  for (int t = 0; t < ms && !done(); t += 5) SDL_Delay(5);
  return done();
}
}  // namespace

int RunParent(const char *programFile, int ms, const char *until) {
  MbFillRomTables();
  alignas(32) static u8 work[MB_SYSTEM_BUF_SIZE];
  static const MbUserInfo owner{0x02, 3, {'P', 'a', 'r'}};
  static const u16 name[] = {'D', 'e', 'm', 'o', 0};
  static MbGameRegistry reg{};
  reg.programPath = programFile;
  reg.gameName = name;
  reg.ggid = 0x00400318;
  reg.playerLimit = 2;
  if (MB_Init(work, &owner, reg.ggid, MB_TGID_AUTO, 2) != 0) return 1;
  MB_CommSetParentStateCallback(OnState);
  MB_SetParentCommParam(256, 1);
  if (MB_StartParent(1) != 0 || !WaitFor([] { return initDone.load(); }, 3000)) {
    std::printf("mb_peer: the parent does not start\n");
    return 1;
  }
  FS_File f;
  FS_InitFile(&f);
  if (!FS_OpenFile(&f, programFile)) {
    std::printf("mb_peer: %s does not open\n", programFile);
    return 1;
  }
  const u32 length = MB_GetSegmentLength(&f);
  static std::vector<u8> buffer;
  buffer.assign(length, 0);
  const bool read = length && MB_ReadSegment(&f, buffer.data(), length);
  FS_CloseFile(&f);
  if (!read || !MB_RegisterFile(&reg, buffer.data())) {
    std::printf("mb_peer: the program does not register\n");
    return 1;
  }
  std::printf("mb_peer: announcing ggid %08x tgid %04x\n", reg.ggid, MB_GetTgid());
  std::fflush(stdout);
  WaitFor([until] { return until && access(until, F_OK) == 0; }, ms);
  MB_End();
  if (!WaitFor([] { return ended.load(); }, 3000)) return 1;
  std::printf("mb_peer: ended\n");
  return 0;
}

int Watch(int ms) {
  u8 last[112] = {};
  int beacons = 0, offers = 0, expectIdx = -1;
  for (int t = 0; t < ms; t += 16) {
    SDL_Delay(16);
    SIM_NetPlayer list[SIM_NET_MAX_PLAYERS];
    const bool linked = SIM_Net_GetPlayerList(list);
    for (u32 i = 0; linked && i < SIM_NET_MAX_PLAYERS; i++) {
      const SIM_NetPlayer &p = list[i];
      if (p.status != SIM_NET_STATUS_HOST || p.ggid != 0x00400318) continue;
      if (std::memcmp(last, p.userInfo, sizeof last) == 0) continue;
      std::memcpy(last, p.userInfo, sizeof last);
      beacons++;
      if (MBi_calc_cksum(last + 8, 104) != 0) {
        std::printf("mb_peer: beacon %u with a bad checksum\n", last[7]);
        return 1;
      }
      const u8 kind = last[4] & 3;
      if (kind != 2) {
        // Fragments come in order; a watcher may miss some between frames.
        if (last[11] != 4 || last[10] >= last[11]) {
          std::printf("mb_peer: fragment %u of %u\n", last[10], last[11]);
          return 1;
        }
        if (expectIdx >= 0 && last[10] < expectIdx && last[10] != 0) {
          std::printf("mb_peer: fragment %u after %d\n", last[10], expectIdx);
          return 1;
        }
        expectIdx = last[10];
      } else if (expectIdx >= 0) {
        offers++;
        expectIdx = -1;
      }
    }
    if (offers >= 2) {
      std::printf("mb_peer: %d beacons, %d offers\n", beacons, offers);
      return 0;
    }
  }
  std::printf("mb_peer: %d beacons, %d offers in time\n", beacons, offers);
  return 1;
}
}  // namespace mbpeer
