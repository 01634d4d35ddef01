/*
 * Turns the callback-driven wireless manager into blocking steps, so that each party of a test
 * session reads as a straight list of requests. OnResult and OnPort record what the manager
 * reports under one mutex and wake the waiting thread, which checks its condition in WaitFor. Do
 * ties a request to its own answer by noting the event count before the call. BringUp has to
 * succeed before RunParent or ChildConnect, and the child's sends, loss check and leave need
 * ChildConnect to have returned 0.
 */
#include "wm_harness.h"

#include <SDL.h>
#include <enet/enet.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "os/os_thread.h"
#include "host/host_services.h"
#include "frontend/sim_net.h"
#include "hw/sim_pxi.h"
#include "sim7/wmsp.h"
#include "wm/wm.h"

namespace wmpeer {
namespace {
enum : u16 { PORT = 3, GGID_LO = 0x0123, CHANNEL = 1 };

struct Ev {
  u16 id, code, state;
};

// Guards the event list, the child and echo state, and echoNext. parentRole is read under it too,
// but is written before the link starts.
std::mutex m;
std::condition_variable cv;
// Only grows, so an index taken by Mark stays valid and older events can still be searched.
std::vector<Ev> events;
// 0 until a child has joined, which is what RunParent waits on.
u16 childAid;
bool childLeft;
int echoes;
std::vector<u8> echo;
bool echoed;
bool parentRole;

alignas(32) u8 work[WM_SYSTEM_BUF_SIZE];
alignas(32) u8 scanBuf[WM_BSS_DESC_SIZE];
alignas(32) u16 recvBuf[256], sendBuf[256];
// A send is only under way when its call returns, so the payload needs storage that outlives
// OnPort. A slot is reused after 16 further payloads.
u8 echoRing[16][WM_SIZE_MP_DATA_MAX];
u32 echoNext;

void OnResult(void *arg) {
  const u8 *r = (const u8 *)arg;
  const u16 id = wm_get<u16>(r, 0);
  // The MP start's record has its state at offset 4, the other requests' at offset 8.
  const Ev e{id, wm_get<u16>(r, 2), wm_get<u16>(r, id == WM_APIID_START_MP ? 4 : 8)};
  std::lock_guard<std::mutex> g(m);
  events.push_back(e);
  cv.notify_all();
}

void OnPort(void *arg) {
  const u8 *n = (const u8 *)arg;
  const u16 state = wm_get<u16>(n, WM_PN_STATE);
  std::unique_lock<std::mutex> g(m);
  if (state == WM_STATECODE_CONNECTED) {
    childAid = wm_get<u16>(n, WM_PN_AID);
  } else if (state == WM_STATECODE_DISCONNECTED) {
    childLeft = true;
  } else if (state == WM_STATECODE_PORT_RECV) {
    const u8 *data = (const u8 *)wm_ptr(n, WM_PN_DATA);
    const u16 len = wm_get<u16>(n, WM_PN_LENGTH);
    if (parentRole) {
      // The payload lives only until this returns: echo a copy.
      u8 *copy = echoRing[echoNext++ % 16];
      // Clamps to the slot size, so an oversized payload is echoed cut short.
      const u16 size = len > WM_SIZE_MP_DATA_MAX ? (u16)WM_SIZE_MP_DATA_MAX : len;
      std::memcpy(copy, data, size);
      const u16 aid = wm_get<u16>(n, WM_PN_AID);
      // The mutex is not recursive: a callback run from inside the send would deadlock on it if it
      // were still held.
      g.unlock();
      // The target is a bit mask by AID, so child 1 is addressed as 1 << 1 = 2. An empty payload
      // is not echoed, and a refused send is not counted.
      if (size && WM_SetMPDataToPortEx(nullptr, nullptr, copy, size, (u16)(1u << aid), PORT, 1) == WM_ERRCODE_OPERATING) {
        g.lock();
        echoes++;
      }
      return;
    }
    echo.assign(data, data + len);
    echoed = true;
  }
  cv.notify_all();
}

// The predicate runs with the mutex held, so it may read the shared state but must not lock it
// again. A time-out returns the predicate's last value.
template <class F>
bool WaitFor(int ms, F pred) {
  std::unique_lock<std::mutex> g(m);
  return cv.wait_for(g, std::chrono::milliseconds(ms), pred);
}

// The first result of `id` after `from` events; false on a time-out or a
// code other than 0.
bool WaitResult(size_t from, u16 id, int ms, Ev *out = nullptr) {
  Ev found{};
  const bool ok = WaitFor(ms, [&] {
    for (size_t i = from; i < events.size(); i++)
      if (events[i].id == id) {
        found = events[i];
        return true;
      }
    return false;
  });
  // Written on failure as well: after a time-out the caller gets an all-zero event.
  if (out) *out = found;
  if (!ok) std::printf("wm_peer: no result for request %u\n", id);
  else if (found.code != WM_ERRCODE_SUCCESS) std::printf("wm_peer: request %u failed with %u\n", id, found.code);
  return ok && found.code == WM_ERRCODE_SUCCESS;
}

size_t Mark() {
  std::lock_guard<std::mutex> g(m);
  return events.size();
}

// A request and its result; false with a line when either fails.
template <class F>
bool Do(u16 id, int ms, F call, Ev *out = nullptr) {
  // Taken before the call, because the answer may arrive before the call itself returns.
  const size_t from = Mark();
  const u16 rc = call();
  if (rc != WM_ERRCODE_OPERATING) {
    std::printf("wm_peer: request %u refused with %u\n", id, rc);
    return false;
  }
  return WaitResult(from, id, ms, out);
}

// The frame's beacon notice, every tenth 16 ms tick.
void BeaconLoop() {
  for (u32 n = 1;; n++) {
    SDL_Delay(16);
    if (n % 10 == 0) SIM_Net_SendBeaconIndication();
  }
}
}  // namespace

bool BringUp(bool host, const char *server, const u8 *mac) {
  BringUpLocal();
  // Has to follow BringUpLocal, which loads the default settings and would overwrite the address.
  if (mac) std::memcpy(s_SIM_config.MacAddr, mac, 6);
  if (enet_initialize() != 0) {
    std::printf("wm_peer: ENet does not start\n");
    return false;
  }
  SIM_Net_Init();
  SIM_Net_StartThread();
  std::thread(BeaconLoop).detach();
  // Set before the link starts, since OnPort picks echoing or recording by it.
  parentRole = host;
  const int ok = host ? SIM_Net_StartHost() : SIM_Net_StartClient(server);
  if (!ok) std::printf("wm_peer: the link does not start\n");
  return ok != 0;
}

u16 FreeUdpPort() {
  const ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (s == ENET_SOCKET_NULL) return 0;
  ENetAddress a{};
  a.host = ENET_HOST_ANY;
  // Port 0 lets the system choose; the address is then read back from the bound socket. Closing
  // the socket frees the port, so another program could still take it.
  a.port = 0;
  u16 port = 0;
  if (enet_socket_bind(s, &a) == 0 && enet_socket_get_address(s, &a) == 0) port = a.port;
  enet_socket_destroy(s);
  return port;
}

int RunParent(int timeoutMs, bool endFirst) {
  if (!Do(WM_APIID_INITIALIZE, timeoutMs, [] { return WM_Initialize(work, OnResult, 0); })) return 1;
  // Static, so that the captureless lambdas can name the block and the pointer to info stored in
  // it stays valid after this function returns.
  static u8 info[8] = {'Q', 'Z', 'P', 'E', 'E', 'R', 0, 0};
  static u8 pp[WM_PARENT_PARAM_SIZE];
  wm_set<void *>(pp, WM_PP_INFO, info);
  wm_set<u16>(pp, WM_PP_INFO_LEN, sizeof info);
  wm_set<u32>(pp, WM_PP_GGID, GGID_LO);
  wm_set<u16>(pp, WM_PP_TGID, WM_GetNextTgid());
  wm_set<u16>(pp, WM_PP_ENTRY, 1);
  wm_set<u16>(pp, WM_PP_MAX_ENTRY, 1);
  wm_set<u16>(pp, WM_PP_CHANNEL, CHANNEL);
  wm_set<u16>(pp, WM_PP_PARENT_MAX, 256);
  wm_set<u16>(pp, WM_PP_CHILD_MAX, 256);
  if (!Do(WM_APIID_SET_P_PARAM, timeoutMs, [] { return WM_SetParentParameter(OnResult, pp); })) return 1;
  // Registered before the parent starts, because the child's join is reported through this
  // callback.
  WM_SetPortCallback(PORT, OnPort, nullptr);
  if (!Do(WM_APIID_START_PARENT, timeoutMs, [] { return WM_StartParent(OnResult); })) return 1;
  if (!WaitFor(timeoutMs, [] { return childAid != 0; })) {
    std::printf("wm_peer: no child joined\n");
    return 1;
  }
  if (!Do(WM_APIID_START_MP, timeoutMs, [] { return WM_StartMP(OnResult, recvBuf, sizeof recvBuf, sendBuf, sizeof sendBuf, 1); }))
    return 1;
  if (endFirst) {
    // The session ends under its child once one payload was echoed, and the
    // instance leaves the link without a word, as one that resets.
    if (!WaitFor(timeoutMs, [] { return echoes != 0; })) {
      std::printf("wm_peer: nothing was echoed\n");
      return 1;
    }
    if (!Do(WM_APIID_END_MP, timeoutMs, [] { return WM_EndMP(OnResult); })) return 1;
    if (!Do(WM_APIID_END_PARENT, timeoutMs, [] { return WM_EndParent(OnResult); })) return 1;
    if (!Do(WM_APIID_END, timeoutMs, [] { return WM_End(OnResult); })) return 1;
    std::printf("wm_peer: parent ended with its child joined\n");
    std::printf("wm_peer: parent done\n");
    return 0;
  }
  if (!WaitFor(timeoutMs, [] { return childLeft; })) {
    std::printf("wm_peer: the child did not leave\n");
    return 1;
  }
  {
    std::lock_guard<std::mutex> g(m);
    if (echoes == 0) {
      std::printf("wm_peer: nothing was echoed\n");
      return 1;
    }
  }
  if (!Do(WM_APIID_END_MP, timeoutMs, [] { return WM_EndMP(OnResult); })) return 1;
  if (!Do(WM_APIID_END_PARENT, timeoutMs, [] { return WM_EndParent(OnResult); })) return 1;
  if (!Do(WM_APIID_END, timeoutMs, [] { return WM_End(OnResult); })) return 1;
  std::printf("wm_peer: parent done\n");
  return 0;
}

// The own AID is set after the connect's callback has run.
bool AidWithin(int ms) {
  // Polls about once a millisecond, so ms is both the try count and the rough limit.
  for (int i = 0; i < ms && WM_GetAID() == 0; i++) SDL_Delay(1);
  return WM_GetAID() != 0;
}

int ChildConnect(int timeoutMs) {
  if (!Do(WM_APIID_INITIALIZE, timeoutMs, [] { return WM_Initialize(work, OnResult, 0); })) return 1;
  static u8 sp[32];
  wm_set<void *>(sp, 0, scanBuf);
  wm_set<u16>(sp, 8, CHANNEL);
  wm_set<u16>(sp, 10, 200);
  std::memset(sp + 12, 0xFF, 6);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    Ev e{};
    if (!Do(WM_APIID_START_SCAN, timeoutMs, [] { return WM_StartScan(OnResult, sp); }, &e)) return 1;
    // A parent with another GGID does not end the search; the scan is simply repeated after 50 ms.
    if (e.state == WM_STATECODE_PARENT_FOUND && wm_get<u32>(scanBuf, WM_BSS_GINFO + WM_GI_GGID) == GGID_LO) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs)) {
      std::printf("wm_peer: no parent found\n");
      return 1;
    }
    SDL_Delay(50);
  }
  if (!Do(WM_APIID_END_SCAN, timeoutMs, [] { return WM_EndScan(OnResult); })) return 1;
  // The connect answers "connecting" first, then "connected".
  const size_t from = Mark();
  if (WM_StartConnectEx(OnResult, scanBuf, nullptr, 0, 0) != WM_ERRCODE_OPERATING) return 1;
  if (!WaitFor(timeoutMs, [&] {
        for (size_t i = from; i < events.size(); i++)
          if (events[i].id == WM_APIID_START_CONNECT && (events[i].code || events[i].state == WM_STATECODE_CONNECTED))
            return true;
        return false;
      }) ||
      !AidWithin(timeoutMs)) {
    std::printf("wm_peer: the connect failed\n");
    return 1;
  }
  WM_SetPortCallback(PORT, OnPort, nullptr);
  if (!Do(WM_APIID_START_MP, timeoutMs, [] { return WM_StartMP(OnResult, recvBuf, sizeof recvBuf, sendBuf, sizeof sendBuf, 1); }))
    return 1;
  return 0;
}

long long ChildRoundTrip(const void *data, u16 size, int timeoutMs) {
  {
    std::lock_guard<std::mutex> g(m);
    // Cleared before the send, so an echo already recorded cannot satisfy this trip.
    echoed = false;
  }
  const auto t0 = std::chrono::steady_clock::now();
  // Mask 1 is bit 0, the parent.
  if (WM_SetMPDataToPortEx(nullptr, nullptr, data, size, 1, PORT, 1) != WM_ERRCODE_OPERATING) return -1;
  if (!WaitFor(timeoutMs, [&] { return echoed && echo.size() == size && std::memcmp(echo.data(), data, size) == 0; }))
    return -1;
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
}

long long ChildFirstRoundTrip(const void *data, u16 size) {
  long long us = -1;
  // At most 20 tries of 250 ms, about 5 seconds; a refused send uses up its try at once.
  for (int tries = 0; tries < 20 && us < 0; tries++) us = ChildRoundTrip(data, size, 250);
  return us;
}

int ChildAwaitParentLoss(int timeoutMs) {
  // Searches from the first event, so a notice that came before this call counts too.
  const size_t from = 0;
  if (!WaitFor(timeoutMs, [&] {
        for (size_t i = from; i < events.size(); i++)
          if (events[i].id == WM_APIID_START_CONNECT && events[i].state == WM_STATECODE_DISCONNECTED) return true;
        return false;
      })) {
    std::printf("wm_peer: no notice of the lost parent\n");
    return 1;
  }
  // The moment the notice came, on the clock a script can read too: the
  // script that killed the parent says how long the notice took.
  const long long at = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
  std::printf("wm_peer: told of the lost parent at %lld ms\n", at);
  static const char kLate[] = "late";
  const u16 rc = WM_SetMPDataToPortEx(nullptr, nullptr, kLate, 4, 1, PORT, 1);
  if (rc == WM_ERRCODE_OPERATING || rc == WM_ERRCODE_SUCCESS) {
    std::printf("wm_peer: a send after the loss was taken (%u)\n", rc);
    return 1;
  }
  if (SIM_Net_GetAID() != 0) {
    std::printf("wm_peer: the link's AID outlived the parent\n");
    return 1;
  }
  std::printf("wm_peer: parent lost, a send answers %u\n", rc);
  return 0;
}

int ChildLeave(int timeoutMs) {
  if (!Do(WM_APIID_DISCONNECT, timeoutMs, [] { return WM_Disconnect(OnResult, 0); })) return 1;
  if (!Do(WM_APIID_END, timeoutMs, [] { return WM_End(OnResult); })) return 1;
  std::printf("wm_peer: child done\n");
  return 0;
}
}  // namespace wmpeer
