// What each side of a pair of instances of this program shares: its role
// from the pair's script, its lines on standard output, its end, and the
// host's link brought up on the pair's own port with its own MAC address.
#pragma once
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/sim_net.h"
#include "host/host_services.h"
#include "wm_harness.h"

void PORT_GameLock(void);
int PORT_GameLockDepth(void);

namespace qzpair {

// The most consoles a case runs: a parent and four children.
constexpr int kMostConsoles = 5;
// The parent's, the child's and the later children's (cases of more than two).
inline const u8 kMac[kMostConsoles][6] = {{0x00, 0x09, 0xBF, 0x51, 0x00, 0x01}, {0x00, 0x09, 0xBF, 0x51, 0x00, 0x02},
                                          {0x00, 0x09, 0xBF, 0x51, 0x00, 0x03}, {0x00, 0x09, 0xBF, 0x51, 0x00, 0x04},
                                          {0x00, 0x09, 0xBF, 0x51, 0x00, 0x05}};

inline const char *Role() {
  const char *r = std::getenv("NET_PAIR_ROLE");
  return r ? r : "";
}
inline bool IsParent() { return std::strcmp(Role(), "parent") == 0; }
// 0 the parent, 1 the child, 2 to 4 the later children ("child2" to "child4").
inline int Console() {
  if (IsParent()) return 0;
  const char *r = Role();
  if (std::strncmp(r, "child", 5) == 0 && r[5] >= '2' && r[5] < '0' + kMostConsoles && r[6] == 0) return r[5] - '0';
  return 1;
}
// How many consoles the case runs: 2, or up to 5 when the script starts later children.
inline int Consoles() {
  const char *n = std::getenv("NET_PAIR_CONSOLES");
  const int c = n ? std::atoi(n) : 2;
  return c >= 2 && c <= kMostConsoles ? c : 2;
}

// Says what failed and ends this side with 1; the other side's script
// sees the line.
[[noreturn]] inline void Fail(const std::string &what) {
  std::printf("net_pair: %s: %s\n", Role(), what.c_str());
  std::fflush(stdout);
  _exit(1);
}
inline void Say(const std::string &what) {
  std::printf("net_pair: %s %s\n", Role(), what.c_str());
  std::fflush(stdout);
}
[[noreturn]] inline void Done() {
  Say("done");
  _exit(0);  // the host's threads run on; nothing is torn down under them
}

// This side's thread is its game thread: it holds the game lock, as the
// program's start-up thread does, and gives it up only in its frame's wait,
// where the wireless manager's answers run.
inline void BecomeGameThread() {
  if (PORT_GameLockDepth() == 0) PORT_GameLock();
}
inline void FrameWait() { PORT_Sleep(2); }

// Handhelds all draw at the same rate, so a game that counts its time in
// each console's own frames (a round of so many frames, a bump a while
// after the last one) sees the same count on every screen. Instances of
// this program run their frames as fast as their share of the machine
// lets them, and under load that drifts far apart. The consoles of a
// timed phase share a frame clock in a file the pair's script names
// (NET_PAIR_CLOCK): each says which frame of the phase it is in, and none
// runs a frame more than kClockSlack ahead of the slowest console still in
// the phase. Without the file nothing is held.
constexpr u32 kClockSlack = 2;
struct ClockSlot {
  std::atomic<u32> state;  // 0 not in the phase yet, 1 in it, 2 past it, 3 back where the case began
  std::atomic<u32> frame;
  std::atomic<u32> member;  // by console: it is a member of the gathering
};
static_assert(std::atomic<u32>::is_always_lock_free, "the clock is shared between processes");
inline ClockSlot *ClockSlots() {
  static ClockSlot *slots = [] () -> ClockSlot * {
    const char *path = std::getenv("NET_PAIR_CLOCK");
    if (!path || !*path) return nullptr;
    const int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0) return nullptr;
    const size_t size = sizeof(ClockSlot) * kMostConsoles;
    void *m = ftruncate(fd, (off_t)size) == 0 ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    close(fd);
    return m == MAP_FAILED ? nullptr : (ClockSlot *)m;
  }();
  return slots;
}
// This console, slot `slot` of the phase's `slots`, is about to run the
// phase's frame `frame`: it waits until every other one still short of the
// phase's end is at most kClockSlack frames behind. Its frame waits let the
// link's answers in meanwhile. A console that never comes fails the side.
inline void ClockAt(u32 slot, u32 slots, u32 frame) {
  ClockSlot *c = ClockSlots();
  if (!c || slot >= (u32)kMostConsoles) return;
  c[slot].frame.store(frame);
  c[slot].state.store(1);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    bool behind = false;
    for (u32 i = 0; i < slots && i < (u32)kMostConsoles; i++)
      if (i != slot && c[i].state.load() < 2 && c[i].frame.load() + kClockSlack < frame) behind = true;
    if (!behind) return;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) Fail("the other consoles' frames stopped");
    FrameWait();
  }
}
// Console `console` is a member of what the case gathers; true once
// console `before` is (at once without the file).
inline void ClockMember(u32 console) {
  if (ClockSlot *c = ClockSlots(); c && console < (u32)kMostConsoles) c[console].member.store(1);
}
inline bool ClockIsMember(u32 before) {
  ClockSlot *c = ClockSlots();
  return !c || before >= (u32)kMostConsoles || c[before].member.load() != 0;
}
// This console has left the phase: no one waits for it any more.
inline void ClockPast(u32 slot) {
  if (ClockSlot *c = ClockSlots(); c && slot < (u32)kMostConsoles && c[slot].state.load() < 2) c[slot].state.store(2);
}
// This console is back where the case began (the union room, say): true
// once every console of `slots` is, so that none leaves the link while
// another still finishes on it. True at once without the file.
inline bool ClockAllBack(u32 slot, u32 slots) {
  ClockSlot *c = ClockSlots();
  if (!c || slot >= (u32)kMostConsoles) return true;
  c[slot].state.store(3);
  for (u32 i = 0; i < slots && i < (u32)kMostConsoles; i++)
    if (c[i].state.load() != 3) return false;
  return true;
}

// The host's link as this side's role has it; the parent says it listens,
// and on which port. The script gives the parent port 0, so that the system
// picks one no other run holds, and the children the one it names.
inline void BringUpLink() {
  BecomeGameThread();
  if (const char *port = std::getenv("NET_PAIR_PORT")) SIM_Net_SetPortForTest((u16)std::atoi(port));
  if (!wmpeer::BringUp(IsParent(), "127.0.0.1", kMac[Console()])) Fail("the link does not start");
  SIM_Net_SetHexLog(0);
  if (IsParent()) Say("listening on port " + std::to_string(SIM_Net_GetPort()));
}

// Waits, at most `waitMs`, until the host's link holds every console.
inline void AwaitOtherSide(int waitMs) {
  const auto start = std::chrono::steady_clock::now();
  bool joined = false;
  while (SIM_Net_GetPlayerCount() < (u32)Consoles()) {
    // Of more than two, the script starts each later child once the one before is in.
    if (!joined && Consoles() > 2 && !IsParent() && SIM_Net_GetPlayerCount() >= 2) Say("joined the link");
    joined = joined || SIM_Net_GetPlayerCount() >= 2;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(waitMs)) Fail("no other side");
    FrameWait();
  }
}

// Runs `frame` until `done`, at most `frames` times and `waitMs` long; how
// many frames it took.
template <class Frame, class Done> u32 FramesUntil(const char *what, Frame frame, Done done, u32 frames, int waitMs) {
  const auto start = std::chrono::steady_clock::now();
  u32 n = 0;
  while (!done()) {
    if (n >= frames || std::chrono::steady_clock::now() - start > std::chrono::milliseconds(waitMs))
      Fail(std::string("no ") + what + " within " + std::to_string(n) + " frames");
    frame();
    n++;
  }
  return n;
}

} // namespace qzpair
