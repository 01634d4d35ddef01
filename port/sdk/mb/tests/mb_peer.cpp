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
#include "frontend/sim_net.h"

namespace mbpeer {
namespace {
// OnState raises both flags and nothing here lowers them, so RunParent's waits on them only tell
// something on its first run in a process.
std::atomic<bool> initDone{false}, ended{false};
std::atomic<int> booted{0};
void OnState(u16 aid, u32 state, void *) {
  if (state == MB_PST_INIT_COMPLETE) initDone = true;
  if (state == MB_PST_END) ended = true;
  if (state == MB_PST_BOOT_STARTED) {
    booted++;
    std::printf("mb_peer: child %u boots\n", aid);
    std::fflush(stdout);
  }
}

// The parent's answers: every request accepted, every ready child sent the
// program, every child that holds it told to boot.
void Answer() {
  // Starts at 1 because aid 0 is the parent itself. The states are polled, not awaited as events,
  // so a child gets at most one answer per pass and moves through accept, download and boot over
  // several passes.
  for (u16 aid = 1; aid <= MB_MAX_CHILD; aid++) {
    switch (MB_CommGetParentState(aid)) {
    case MB_PST_REQUESTED: MB_CommResponseRequest(aid, MB_RESPONSE_ACCEPT); break;
    case MB_PST_WAIT_TO_SEND: MB_CommResponseRequest(aid, MB_RESPONSE_DOWNLOAD); break;
    case MB_PST_SEND_COMPLETE: MB_CommResponseRequest(aid, MB_RESPONSE_BOOT); break;
    default: break;
    }
  }
}
// Polls `done` until it holds or the time is used up. Each round counts as 5 ms even when gIdle
// takes longer or shorter, so with gIdle set `ms` bounds the rounds (3000 gives at most 600), not
// the clock.
template <class F>
bool WaitFor(F done, int ms) {
  for (int t = 0; t < ms && !done(); t += 5) {
    if (gIdle) gIdle();
    else SDL_Delay(5);
  }
  // Asked once more, so a result that came in during the last sleep still counts. After a success
  // this is a second call, so `done` must bear being called again and still hold.
  return done();
}
}  // namespace

void (*gIdle)();

int RunParent(const char *programFile, int ms, const char *until) {
  MbFillRomTables();
  alignas(32) static u8 work[MB_SYSTEM_BUF_SIZE];
  static const MbUserInfo owner{0x02, 3, {'P', 'a', 'r'}};
  static const u16 name[] = {'D', 'e', 'm', 'o', 0};
  static MbGameRegistry reg{};
  reg.programPath = programFile;
  reg.gameName = name;
  reg.ggid = kDemoGgid;
  reg.playerLimit = 2;
  if (MB_Init(work, &owner, reg.ggid, MB_TGID_AUTO, 2) != 0) return 1;
  MB_CommSetParentStateCallback(OnState);
  MB_SetParentCommParam(256, 1);
  // The callback is already set by now, so the completion notice can't be missed. Registration
  // further down needs a started parent; MB_RegisterFile refuses before that.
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
  // A length of 0 means the header was refused; the read below is then skipped and the case ends
  // as a failed registration.
  const u32 length = MB_GetSegmentLength(&f);
  // Static because the registration holds on to this address: MB_UnregisterFile gives the same
  // pointer back.
  static std::vector<u8> buffer;
  buffer.assign(length, 0);
  const bool read = length && MB_ReadSegment(&f, buffer.data(), length);
  // The handle can go, but the file must stay at its path while the parent runs: pages of a
  // program too large for the buffer are reloaded from there.
  FS_CloseFile(&f);
  if (!read || !MB_RegisterFile(&reg, buffer.data())) {
    std::printf("mb_peer: the program does not register\n");
    return 1;
  }
  std::printf("mb_peer: announcing ggid %08x tgid %04x\n", reg.ggid, MB_GetTgid());
  std::fflush(stdout);
  // Answering happens inside the condition, so the children are served once per poll. The result
  // is ignored, as the `until` file and the timeout are both normal ends.
  WaitFor([until] {
    Answer();
    return until && access(until, F_OK) == 0;
  }, ms);
  MB_End();
  // MB_End only begins the ending; MB_PST_END reports through OnState when it is complete.
  if (!WaitFor([] { return ended.load(); }, 3000)) return 1;
  std::printf("mb_peer: ended\n");
  return 0;
}

int Watch(int ms) {
  // The last record seen. The same beacon stays in the player list over many frames and must count
  // only once.
  u8 last[112] = {};
  int beacons = 0, offers = 0, expectIdx = -1;
  for (int t = 0; t < ms; t += 16) {
    SDL_Delay(16);
    SIM_NetPlayer list[SIM_NET_MAX_PLAYERS];
    const bool linked = SIM_Net_GetPlayerList(list);
    for (u32 i = 0; linked && i < SIM_NET_MAX_PLAYERS; i++) {
      const SIM_NetPlayer &p = list[i];
      if (p.status != SIM_NET_STATUS_HOST || p.ggid != kDemoGgid) continue;
      if (std::memcmp(last, p.userInfo, sizeof last) == 0) continue;
      std::memcpy(last, p.userInfo, sizeof last);
      beacons++;
      // The sum runs from byte 8 to the record's end (8 + 104 = 112) and comes to 0 for an intact
      // beacon.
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
        // expectIdx is the last fragment index seen in this run, or -1 before the first. Gaps pass
        // and a return to 0 starts over: 0, 2, 3, 0 is fine, while 2 followed by 1 fails.
        if (expectIdx >= 0 && last[10] < expectIdx && last[10] != 0) {
          std::printf("mb_peer: fragment %u after %d\n", last[10], expectIdx);
          return 1;
        }
        expectIdx = last[10];
      } else if (expectIdx >= 0) {
        // Kind 2 closes a run of fragments. Resetting the index makes further kind 2 beacons count
        // nothing until another fragment is seen.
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

namespace mbpeer {
namespace {
std::atomic<u32> childState{0}, lastNotice{0};
std::atomic<int> offers{0}, childErrors{0};
void OnChild(u32 state, void *arg) {
  if (state == MB_CST_GAMEINFO_VALID) offers++;
  if (state == MB_CST_ERROR) {
    childErrors++;
    std::printf("mb_peer: child error %u\n", arg ? *(const u16 *)arg : 0);
    std::fflush(stdout);
  }
  // Values from MB_CST_GAMEINFO_VALID up are notices, not steps of the download. Keeping them out
  // stops a late offer from hiding the state RunChild waits for.
  if (state < MB_CST_GAMEINFO_VALID) childState = state;
  lastNotice = state;
}

// A read past the end gives 0, so a short file yields an image size of 0 and is turned down by
// RunChild's check.
u32 Get32(const std::vector<u8> &b, size_t at) {
  u32 v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
  return v;
}
}  // namespace

int RunChild(const char *programFile, int ms, u32 ggid) {
  MbFillRomTables();
  // The program as the parent reads it: each processor's image by the
  // header's file offset, load address and size.
  std::vector<u8> file;
  // A file that does not open leaves `file` empty, which the image check below reports like any
  // other bad program.
  if (FILE *f = std::fopen(programFile, "rb")) {
    u8 buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) file.insert(file.end(), buf, buf + n);
    std::fclose(f);
  }
  struct Image {
    u32 offset, load, size;
  } images[2] = {{Get32(file, 0x20), Get32(file, 0x28), Get32(file, 0x2C)},
                 {Get32(file, 0x30), Get32(file, 0x38), Get32(file, 0x3C)}};
  // Summed in 64 bits: an offset of 0xFFFFFF00 with a size of 0x200 would wrap to 0x100 in 32 bits
  // and pass.
  for (const Image &im : images)
    if (!im.size || im.offset + (u64)im.size > file.size()) {
      std::printf("mb_peer: %s is no program\n", programFile);
      return 1;
    }
  alignas(32) static u8 work[MB_SYSTEM_BUF_SIZE];
  static const MbUserInfo owner{0x04, 3, {'K', 'i', 'd'}};
  if (MB_Init(work, &owner, ggid, MB_TGID_AUTO, 2) != 0) return 1;
  MB_CommSetChildStateCallback(OnChild);
  if (MB_StartChild() != 0) {
    std::printf("mb_peer: the child does not start\n");
    return 1;
  }
  bool asked = false, started = false;
  // Each poll moves the child on by what has arrived: one join request, then the download start.
  // Refusals and errors end the wait too, so `done` alone does not mean success.
  const bool done = WaitFor([&] {
    const u32 s = childState.load();
    if (!asked && offers > 0) {
      // The first complete offer of the parent's program.
      for (int i = 0; i < 16 && !asked; i++) {
        MbRecvEntry *e = MB_GetGameInfoRecvList((u32)i);
        // `offers` counts offers of any game, so the list is searched again on each poll until an
        // entry carries the wanted ggid.
        if (!e || wm_get<u32>(e->desc, WM_BSS_GINFO + WM_GI_GGID) != ggid) continue;
        std::printf("mb_peer: offer found, joining\n");
        std::fflush(stdout);
        MB_CommDownloadRequest(i);
        asked = true;
      }
    }
    // `started` stays false when the call fails, so the next poll tries again while the state
    // lasts.
    if (!started && s == MB_CST_FILEINFO_RECEIVED) started = MB_CommStartDownload() != FALSE;
    return s == MB_CST_BOOT_READY || s == MB_CST_CANCELLED || s == MB_CST_KICKED || s == MB_CST_MEMBER_FULL ||
           childErrors > 0;
  }, ms);
  if (!done || childState != MB_CST_BOOT_READY) {
    std::printf("mb_peer: the download did not finish (state %u, %d offers, %d errors)\n", childState.load(),
                offers.load(), childErrors.load());
    return 1;
  }
  // The program where the file information put it, byte for byte.
  const u8 *boot = MBi_ChildMemory(MB_ADDR_M + MB_BOOT_PARAM_AT, MB_BOOT_PARAM_SIZE);
  if (!boot) return 1;
  const u8 *info = boot + 0x40;
  u32 checked = 0;
  for (const Image &im : images) {
    bool found = false;
    // Segments are matched by load address and size, not by position, since the three include the
    // header, which is not compared.
    for (u32 i = 0; i < 3 && !found; i++) {
      const u8 *seg = info + MB_DFI_SEG + i * MB_SEG_INFO_SIZE;
      if (wm_get<u32>(seg, MB_SEGI_LOAD_ADDR) != im.load || wm_get<u32>(seg, MB_SEGI_SIZE) != im.size) continue;
      // Compared at the receive address, which can differ from the load address: an ARM7 image
      // loading at MB_ADDR_M + 0x380000 may be received at MB_ADDR_M + 0x2C0000 and still has to
      // be moved at boot.
      const u8 *got = MBi_ChildMemory(wm_get<u32>(seg, MB_SEGI_RECV_ADDR), im.size);
      if (!got || std::memcmp(got, file.data() + im.offset, im.size) != 0) {
        std::printf("mb_peer: the segment loaded at %08x differs from the program\n", im.load);
        return 1;
      }
      found = true;
      checked += im.size;
    }
    if (!found) {
      std::printf("mb_peer: no segment for the image loaded at %08x\n", im.load);
      return 1;
    }
  }
  std::printf("mb_peer: program received and checked, %u bytes\n", checked);
  std::printf("mb_peer: child done\n");
  return 0;
}
}  // namespace mbpeer
