// MP round trips on port 3 over loopback: this process is the child, a
// wm_peer process the parent that echoes. Each benchmark makes 1000 round
// trips and reports their median and 99th percentile; the run with the hex
// lines on also reports its median as a ratio to the quiet run's.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "peer/wm_harness.h"
#include "frontend/sim_net.h"

extern char **environ;

namespace {

pid_t sPeer = -1;
bool sReady = false;
double sQuietMedian = 0;

std::string PeerPath() {
  if (const char *p = std::getenv("QZPORT_WM_PEER")) return p;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string s(self, n > 0 ? (size_t)n : 0);
  return s.substr(0, s.rfind('/') + 1) + "wm_peer";
}

void StopPeer() {
  if (sPeer > 0) {
    kill(sPeer, SIGTERM);
    waitpid(sPeer, nullptr, 0);
    sPeer = -1;
  }
}

bool Ready() {
  static const bool ok = [] {
    const std::string path = PeerPath();
    // A port of this run's own, which both sides are given.
    const u16 port = wmpeer::FreeUdpPort();
    if (!port) return false;
    std::string portArg = std::to_string(port);
    SIM_Net_SetPortForTest(port);
    char *argv[] = {(char *)path.c_str(), (char *)"--net-host", (char *)"--quiet", (char *)"--timeout",
                    (char *)"60000", (char *)"--port", portArg.data(), nullptr};
    if (posix_spawn(&sPeer, path.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    std::atexit(StopPeer);
    usleep(300000);  // the parent's host is up before the client connects
    return wmpeer::BringUp(false, "127.0.0.1") && wmpeer::ChildConnect(10000) == 0 &&
           wmpeer::ChildFirstRoundTrip("warm", 4) >= 0;
  }();
  sReady = ok;
  return ok;
}

void RoundTrips(benchmark::State &state, bool hex) {
  if (!Ready()) {
    state.SkipWithError("no wm_peer parent to echo");
    return;
  }
  SIM_Net_SetHexLog(hex);
  static const char kPayload[] = "0123456789abcdef0123456789abcdef";
  std::vector<double> us;
  for (auto _ : state) {
    const long long t = wmpeer::ChildRoundTrip(kPayload, 32, 2000);
    if (t < 0) {
      state.SkipWithError("an echo did not come");
      return;
    }
    state.SetIterationTime((double)t / 1e6);
    us.push_back((double)t);
  }
  std::sort(us.begin(), us.end());
  const double median = us[us.size() / 2], p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  if (!hex) sQuietMedian = median;
  else if (sQuietMedian > 0) state.counters["hex_ratio"] = median / sQuietMedian;
  SIM_Net_SetHexLog(1);
}

void BM_MpRoundTrip(benchmark::State &state) { RoundTrips(state, false); }
void BM_MpRoundTripHex(benchmark::State &state) { RoundTrips(state, true); }

BENCHMARK(BM_MpRoundTrip)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MpRoundTripHex)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
