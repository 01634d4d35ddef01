// What each side of a pair of instances of this program shares: its role
// from the pair's script, its lines on standard output, its end, and the
// host's link brought up on the pair's own port with its own MAC address.
#pragma once
#include <unistd.h>

#include <SDL.h>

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

namespace m2pair {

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

// The host's link as this side's role has it; the parent says it listens.
// The script gives each pair a port of its own: other programs on this
// machine may hold the link's usual one.
inline void BringUpLink() {
  BecomeGameThread();
  if (const char *port = std::getenv("NET_PAIR_PORT")) SIM_Net_SetPortForTest((u16)std::atoi(port));
  if (!wmpeer::BringUp(IsParent(), "127.0.0.1", kMac[Console()])) Fail("the link does not start");
  SIM_Net_SetHexLog(0);
  if (IsParent()) Say("listening");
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

} // namespace m2pair
