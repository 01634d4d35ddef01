// The two parties of a local wireless session in one test program, no
// window: "--net-host" runs a parent that echoes port 3 until its child
// leaves, "--net-client" a child that sends "hello" and waits for the echo.
// "--quiet" turns the hex lines off; "--port" takes another UDP port (0: a
// parent takes a free one and names it); "--free-port" only prints a port
// the system has free, for a parent and child started at the same moment;
// "--lose-parent" makes the child, once joined, wait for its parent to be
// killed (or to end, "--end-parent" on the parent) and check that it was
// told. "--mb-parent FILE" makes the parent a
// download-play parent announcing FILE (until the file "--mb-until" names
// exists, if given); "--mb-watch" makes the other side check its beacons in
// the host's player record; "--mb-child FILE" makes it a download-play child
// that takes the program and checks it against FILE. The exit code is 0 when the whole
// session went through.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/sim_net.h"
#include "wm_harness.h"
#include "mb/tests/mb_peer.h"

static int Run(int argc, char **argv) {
  bool host = false, client = false;
  int timeoutMs = 8000;
  const char *mbFile = nullptr, *mbUntil = nullptr, *mbChild = nullptr;
  bool mbWatch = false, loseParent = false, endParent = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--net-host") == 0) host = true;
    else if (std::strcmp(argv[i], "--net-client") == 0) client = true;
    else if (std::strcmp(argv[i], "--quiet") == 0) SIM_Net_SetHexLog(0);
    else if (std::strcmp(argv[i], "--mb-parent") == 0 && i + 1 < argc) mbFile = argv[++i];
    else if (std::strcmp(argv[i], "--mb-until") == 0 && i + 1 < argc) mbUntil = argv[++i];
    else if (std::strcmp(argv[i], "--mb-watch") == 0) mbWatch = true;
    else if (std::strcmp(argv[i], "--mb-child") == 0 && i + 1 < argc) mbChild = argv[++i];
    else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) timeoutMs = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) SIM_Net_SetPortForTest((u16)std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--lose-parent") == 0) loseParent = true;
    else if (std::strcmp(argv[i], "--end-parent") == 0) endParent = true;
    else if (std::strcmp(argv[i], "--free-port") == 0) {
      const u16 port = wmpeer::FreeUdpPort();
      std::printf("%u\n", port);
      return port ? 0 : 1;
    }
  }
  if (host == client) {
    std::printf("usage: wm_peer --net-host [--mb-parent FILE [--mb-until FILE]]|--net-client [--mb-watch|--mb-child FILE] [--quiet] "
                "[--timeout ms] [--port n] [--lose-parent] [--end-parent]|--free-port\n");
    return 2;
  }
  if (!wmpeer::BringUp(host, "127.0.0.1")) return 1;
  std::printf("wm_peer: the link is up on port %u\n", SIM_Net_GetPort());
  std::fflush(stdout);
  if (host && mbFile) return mbpeer::RunParent(mbFile, timeoutMs, mbUntil);
  if (!host && mbWatch) return mbpeer::Watch(timeoutMs);
  if (!host && mbChild) return mbpeer::RunChild(mbChild, timeoutMs);
  if (host) return wmpeer::RunParent(timeoutMs, endParent);
  if (int rc = wmpeer::ChildConnect(timeoutMs)) return rc;
  static const char kHello[] = "hello";
  const long long us = wmpeer::ChildFirstRoundTrip(kHello, 5);
  if (us < 0) {
    std::printf("wm_peer: no echo\n");
    return 1;
  }
  std::printf("wm_peer: echo after %lld us\n", us);
  if (loseParent) {
    std::printf("wm_peer: joined\n");
    std::fflush(stdout);
    return wmpeer::ChildAwaitParentLoss(timeoutMs);
  }
  return wmpeer::ChildLeave(timeoutMs);
}

int main(int argc, char **argv) {
  const int rc = Run(argc, argv);
  std::fflush(stdout);
  _exit(rc);  // the host threads run on; nothing is torn down under them
}
