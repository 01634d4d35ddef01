// The online data service client: a request thread per request runs the
// token, set-up, connect, send and receive stages; a second thread reads
// the socket; the game only starts requests and polls the status.
#include "m2/vosk_net.h"

#include <cstring>

#include "host/frame_hooks.h"
#include "host/host_services.h"
#include "os/os_sync.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "xnc/xnc_offline.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/qhttp_rap.h"

// The console maker's socket and TLS calls.
extern "C" {
// The ellipsis declarations leave arguments unchecked, so each call site must pass the exact
// widths and order the library expects.
s32 SOC_Socket(...);
s32 SOC_Close(...);
s32 SOC_Shutdown(...);
s32 SOC_Connect(...);
s32 SOC_Send(...);
s32 SOC_Recv(...);
void *SOC_GetHostByName(...);
const char *SOC_InetNtoA(...);
s32 SOCL_EnableSsl(...);
}

namespace QZ_NS {

enum : u32 {
  TICKS_PER_SECOND = 523656,
  TLS_SETUP_SIZE = 2184,
  CA_MODULO_SIZE = 128,
  CA_DN_SIZE = 88,
  TOKEN_DONE = 3,
  TOKEN_ERROR = 4,
  TOKEN_FAILED = 5,
  ENTROPY_SIZE = 32,
};

// Negative results that are not failures: the send, connect and receive loops test for these
// before treating a negative value as an error. Send and receive share the value -6 under two
// names.
enum : s32 {
  SOC_WOULD_BLOCK = -6,
  SOC_IN_PROGRESS = -26,
  SOC_CONNECTED = -30,
  RECV_NOTHING_YET = -6,
};

// The pointer's size is taken off the byte block so the whole stays TLS_SETUP_SIZE with hostName
// last: 2180 + 4 or 2176 + 8 bytes, both 2184.
struct VoskNetSsl {
  u8 setup[TLS_SETUP_SIZE - sizeof(void *)];
  char *hostName;
};

// One instance serves the whole client. The status, error, abort and receive hand-over fields
// change while threads run, so those threads touch them under sMutex; the request's sizes, buffers
// and timeouts are set before its thread starts.
struct VoskNetControl {
  u8 auth[VOSK_NET_AUTH_SIZE];
  s32 tokenValid;
  s32 status;
  char host[VOSK_NET_HOST_SIZE];
  u16 port;
  s32 connectTimeout;
  s32 sendTimeout;
  s32 recvTimeout;
  s32 lastError;
  s32 requestSize;
  u8 *request;
  // Holds the capacity of the caller's buffer while a request runs; StageRecv replaces it with the
  // body's length, without the size word, once the response is complete.
  s32 responseSize;
  u8 *response;
  u32 hostAddress;
  s32 abort;
  s32 socket;
  s32 priority;
  OS_Thread requestThread;
  OS_Thread recvThread;
  // These three form a hand-over between the two threads. With recvDone at 0 the reader may fill
  // recvResult; with it at 1 the request thread owns the result, and only then advances received.
  s32 recvResult;
  s32 received;
  s32 recvDone;
  VoskNetSsl tls;
};

QZ_MACHBSS static VoskNetControl gVOSK_NET_Control;
QZ_MACHBSS static OS_Mutex sMutex;
// Set once the mutex exists: before it, the client was never started.
QZ_MACHBSS static u8 sMutexReady;
QZ_MACHBSS static u8 sRequestStack[VOSK_NET_STACK];
QZ_MACHBSS static u8 sRecvStack[VOSK_NET_STACK];
QZ_MACHBSS static u32 sEntropy[ENTROPY_SIZE / 4];
QZ_MACHBSS static VoskNetSsl sDefaultSsl;
// Null until the first VOSK_NET_SSL_Setup; once set, later set-ups keep the chosen block and only
// add entropy.
QZ_MACHBSS static VoskNetSsl *sSslInUse;
QZ_MACHBSS static const void *sCaInfoList;
QZ_MACHBSS static void *sAuthCallback;
// Whether each thread was started and has not yet been seen to end; the
// receive thread's stop request.
QZ_MACHBSS static s32 sRequestThreadLive;
QZ_MACHBSS static s32 sRecvThreadLive;
QZ_MACHBSS static s32 sRecvStop;
// Static because the asynchronous token call gets its address and the answer is read only after
// later polls.
QZ_MACHBSS static ServiceTokenResult sToken;
QZ_MACHBSS static u8 sVideoBody[6568];

// Filled from the ROM: the certificate authority and the codes the largest
// response is taken over (ended by -1).
QZ_MACHDATA static u8 sVOSK_NET_SSL_CaModulo[CA_MODULO_SIZE];
QZ_ASSET(QZ_GAME_CODE, "vosk_net_ssl_sVOSK_NET_SSL_CaModulo", sVOSK_NET_SSL_CaModulo, "u8")
QZ_MACHDATA static char sVOSK_NET_SSL_CaDn[CA_DN_SIZE];
QZ_ASSET(QZ_GAME_CODE, "vosk_net_ssl_sVOSK_NET_SSL_CaDn", sVOSK_NET_SSL_CaDn, "u8")
QZ_MACHDATA static s32 sResponseMaxCodes[VOSK_NET_CODE_MAX_LIST + 1];
QZ_ASSET(QZ_GAME_CODE, "vosk_net_sResponseMaxCodes", sResponseMaxCodes, "s32")
QZ_MACHBSS static u8 sVOSK_NET_SSL_CaExponent[4];

// A name lookup's answer as the socket library gives it.
struct SocHostEnt {
  const char *name;
  const char *const *aliases;
  s16 type;
  s16 length;
  const u8 *const *addresses;
};

struct VoskNetCaInfo {
  const char *name;
  u32 modulusLength;
  const u8 *modulus;
  u32 exponentLength;
  const u8 *exponent;
};
QZ_MACHBSS static VoskNetCaInfo sVOSK_NET_SSL_CaInfo;
QZ_MACHBSS static const VoskNetCaInfo *sVOSK_NET_SSL_CaInfoList[1];

namespace {

VoskNetControl &C() { return gVOSK_NET_Control; }

void Lock() { PORT_LockMutex(&sMutex); }
void Unlock() { OS_UnlockMutex(&sMutex); }

// The status as the client's threads leave it, read under their lock (no
// thread runs before the mutex exists).
s32 LockedStatus() {
  if (!sMutexReady) return C().status;
  Lock();
  const s32 s = C().status;
  Unlock();
  return s;
}

void SetStatus(s32 status) {
  Lock();
  C().status = status;
  Unlock();
}

// Whole seconds, rounded down, so a timeout can come up to a second early: a start at 0.9 and a
// check at 15.0 count as 15 although 14.1 seconds passed.
u32 Seconds() { return (u32)(PORT_GetTick() / TICKS_PER_SECOND); }

// Low byte first, whatever the machine's order and the pointer's alignment: 0x1234 is stored as 34
// 12. The wider writers are built from this one.
void Put16(u8 *p, u32 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}
void Put32(u8 *p, u32 v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
void Put64(u8 *p, u64 v) {
  Put32(p, (u32)v);
  Put32(p + 4, (u32)(v >> 32));
}
u32 Get32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

// Waits for a thread of the client to end, giving the game lock up.
void Join(OS_Thread *thread, s32 *live) {
  // Must be called without the client's lock, since the thread being waited for takes that lock on
  // its way out. Clearing the flag makes a second call return at once.
  if (!*live) return;
  while (!OS_IsThreadTerminated(thread)) PORT_Sleep(1);
  *live = 0;
}

void StopRecvThread() {
  // The reader tests this flag at the top of its loop, so it finishes its current read first. The
  // flag drops again only after the join; dropping it earlier could leave the reader looping.
  sRecvStop = 1;
  Join(&C().recvThread, &sRecvThreadLive);
  sRecvStop = 0;
}

// A failing stage: aborted or failed, with its error.
BOOL Fail(s32 error) {
  // Error and status change in one locked step, so a poll that sees the failure also finds its
  // code. The FALSE lets a stage return this call directly.
  Lock();
  C().lastError = error;
  C().status = error == VOSK_NET_ERR_ABORTED ? VOSK_NET_STATUS_ABORTED : VOSK_NET_STATUS_FAILED;
  Unlock();
  return FALSE;
}

BOOL Aborted() {
  Lock();
  const s32 a = C().abort;
  Unlock();
  return a != 0;
}

BOOL StageToken() {
  // A token fetched once is reused by later requests until VOSK_NET_Initialize gets new auth data
  // or VOSK_NET_Release wipes it.
  if (C().tokenValid) return TRUE;
  std::memset(&sToken, 0, sizeof sToken);
  if (!XNC_SVLGetTokenAsync("", &sToken)) return Fail(VOSK_NET_ERR_TOKEN);
  for (;;) {
    // This wait has no timeout of its own: a final token state or an abort ends it.
    if (Aborted()) return Fail(VOSK_NET_ERR_ABORTED);
    switch (XNC_SVLProcess()) {
    case TOKEN_DONE:
      std::memcpy(C().auth + VOSK_NET_TOKEN_AT, sToken.token, VOSK_NET_TOKEN_SIZE);
      // VOSK_NET_Request copied the auth block into the request before the token was known, so the
      // block is copied again now that it holds the token.
      std::memcpy(C().request + 8, C().auth, VOSK_NET_AUTH_SIZE);
      C().tokenValid = 1;
      return TRUE;
    case TOKEN_ERROR: {
      s32 code = 0, type = 0;
      XNC_GetLastErrorEx(&code, &type);
      return Fail(VOSK_NET_ERR_TOKEN);
    }
    case TOKEN_FAILED: return Fail(VOSK_NET_ERR_TOKEN);
    default: PORT_Sleep(1); break;
    }
  }
}

BOOL StartTls() {
  // Works on a copy so the connection's host name stays out of the shared template.
  // VOSK_NET_SSL_Setup must have run, which VOSK_NET_Clear sees to.
  C().tls = *sSslInUse;
  const u32 n = (u32)std::strlen(C().host) + 1;
  C().tls.hostName = (char *)XNC_Alloc(0, n);
  if (C().tls.hostName) std::memcpy(C().tls.hostName, C().host, n);
  return C().tls.hostName != nullptr;
}

void EndTls() {
  // Clearing the pointer after the free lets VOSK_NET_CloseSocket run repeatedly without freeing
  // the name twice.
  if (C().tls.hostName) XNC_Free(0, C().tls.hostName, 0);
  C().tls.hostName = nullptr;
}

BOOL StageSetup() {
  // A failure here or in a later stage leaves the socket open; VOSK_NET_Clear closes it before the
  // next request or on release.
  C().socket = SOC_Socket(2, 1, 0);
  if (C().socket == -1) return Fail(VOSK_NET_ERR_SOCKET);
  char dotted[VOSK_NET_HOST_SIZE];
  if (!VOSK_NET_GetHostAddress(C().host, dotted)) return Fail(VOSK_NET_ERR_HOST);
  // The swap puts the address in network order for StageConnect's byte copy: 0x01020304 becomes
  // 0x04030201, which a little-endian machine stores as 01 02 03 04.
  C().hostAddress = VOSK_NET_Swap32(CPS_Resolve(dotted));
  StartTls();
  if (SOCL_EnableSsl(C().socket, &C().tls) < 0) return Fail(VOSK_NET_ERR_TLS);
  return TRUE;
}

BOOL StageConnect() {
  u8 address[8] = {8, 2};
  // The port goes high byte first: 443 is 0x01BB, stored as 01 BB.
  address[2] = (u8)(C().port >> 8);
  address[3] = (u8)C().port;
  std::memcpy(address + 4, &C().hostAddress, 4);
  const u32 start = Seconds();
  for (;;) {
    if (Aborted()) return Fail(VOSK_NET_ERR_ABORTED);
    // The same call both starts the connection and polls it, so a repeat that reports the socket
    // as already connected counts as success.
    const s32 r = SOC_Connect(C().socket, address);
    if (r >= 0 || r == SOC_CONNECTED) return TRUE;
    if (r != SOC_IN_PROGRESS) return Fail(VOSK_NET_ERR_CONNECT);
    // A timeout of 0 means no limit, here and in the send and receive stages.
    if (C().connectTimeout && Seconds() - start >= (u32)C().connectTimeout) return Fail(VOSK_NET_ERR_CONNECT_TIMEOUT);
    PORT_Sleep(1);
  }
}

BOOL StageSend() {
  const u32 start = Seconds();
  s32 sent = 0;
  BOOL ok = TRUE;
  for (;;) {
    if (Aborted()) {
      ok = Fail(VOSK_NET_ERR_ABORTED);
      break;
    }
    // A send may take only part of the data, so each round continues at the offset reached so far.
    // The time limit covers the whole request, not one call.
    const s32 r = SOC_Send(C().socket, C().request + sent, C().requestSize - sent, 0);
    if (r < 0 && r != SOC_WOULD_BLOCK) {
      ok = Fail(VOSK_NET_ERR_SEND);
      break;
    }
    if (r > 0) sent += r;
    // Tested before the timeout, so a request whose last byte has just gone out does not fail for
    // being late.
    if (sent >= C().requestSize) break;
    if (C().sendTimeout && Seconds() - start >= (u32)C().sendTimeout) {
      ok = Fail(VOSK_NET_ERR_SEND);
      break;
    }
    PORT_Sleep(1);
  }
  // Both success and failure pass here. The pointer is cleared because ThreadFunction and
  // VOSK_NET_Clear free the request too if it is still set.
  XNC_Free(0, C().request, (u32)C().requestSize);
  C().request = nullptr;
  return ok;
}

BOOL StageRecv() {
  // Reset before the reader exists, so its first read lands at offset 0 and no result of an
  // earlier request is taken for a new one.
  Lock();
  C().recvResult = RECV_NOTHING_YET;
  C().received = 0;
  C().recvDone = 0;
  Unlock();
  sRecvStop = 0;
  // The thread gets the end of the stack array, as stacks grow downward.
  PORT_CreateThread(&C().recvThread, VOSK_NET_RecvThreadEntry, nullptr, sRecvStack + sizeof sRecvStack,
                    sizeof sRecvStack, (u32)C().priority);
  sRecvThreadLive = 1;
  PORT_WakeupThreadDirect(&C().recvThread);
  const u32 start = Seconds();
  BOOL ok = FALSE;
  for (;;) {
    if (Aborted()) {
      Fail(VOSK_NET_ERR_ABORTED);
      break;
    }
    if (C().recvTimeout && Seconds() - start >= (u32)C().recvTimeout) {
      Fail(VOSK_NET_ERR_RECV_TIMEOUT);
      break;
    }
    Lock();
    if (!C().recvDone) {
      Unlock();
      PORT_Sleep(1);
      continue;
    }
    const s32 r = C().recvResult;
    s32 total = C().received;
    BOOL end = FALSE;
    if (r != RECV_NOTHING_YET) {
      // Zero or an error before the full length arrived ends the request as a receive failure;
      // "nothing yet" skips this block and just gives the reader another turn.
      if (r <= 0) {
        end = TRUE;
      } else {
        total += r;
        // The response opens with a four-byte size that counts itself, and it cannot be read until
        // four bytes are in. A word of 16 means 12 bytes of body.
        if (total > 3) {
          const u32 expected = Get32(C().response);
          // A size word that cannot be met ends the request now.
          if (expected <= 4 || expected > (u32)C().responseSize) {
            // Released first because Fail takes the lock itself.
            Unlock();
            Fail(VOSK_NET_ERR_RECV_TIMEOUT);
            break;
          }
          if ((u32)total == expected) {
            // recvDone stays 1 on this path, so the reader makes no further read with the reduced
            // size before it is stopped.
            C().responseSize = total - 4;
            C().status = VOSK_NET_STATUS_DONE;
            Unlock();
            ok = TRUE;
            break;
          }
        }
        C().received = total;
      }
    }
    // Hands the turn back to the reader, which reads next at the updated received offset.
    C().recvDone = 0;
    Unlock();
    if (end) {
      Fail(VOSK_NET_ERR_RECV);
      break;
    }
    PORT_Sleep(1);
  }
  // Every way out of the loop comes here with the lock released, which the join needs, so the
  // reader is gone before this thread ends.
  StopRecvThread();
  return ok;
}

BOOL Stage(s32 status) {
  switch (status) {
  case VOSK_NET_STATUS_TOKEN: return StageToken();
  case VOSK_NET_STATUS_SETUP: return StageSetup();
  case VOSK_NET_STATUS_CONNECT: return StageConnect();
  case VOSK_NET_STATUS_SEND: return StageSend();
  case VOSK_NET_STATUS_RECV: return StageRecv();
  default: return FALSE;
  }
}

void ThreadFunction() {
  // Counts through the stages by adding 1, so the status values from TOKEN to RECV must stay
  // consecutive and in running order.
  for (s32 status = VOSK_NET_STATUS_TOKEN; status <= VOSK_NET_STATUS_RECV; status++) {
    if (!Stage(status)) break;
    // StageRecv has already set the final status; stepping on from here would overwrite it.
    if (status == VOSK_NET_STATUS_RECV) break;
    if (Aborted()) {
      Fail(VOSK_NET_ERR_ABORTED);
      break;
    }
    SetStatus(status + 1);
    PORT_Sleep(1);
  }
  // Still set only when a stage before the send failed or the request was aborted before it.
  if (C().request) {
    XNC_Free(0, C().request, (u32)C().requestSize);
    C().request = nullptr;
  }
}

s32 Running(s32 status) { return status >= VOSK_NET_STATUS_TOKEN && status <= VOSK_NET_STATUS_RECV; }

// The size is that of the body alone. VOSK_NET_Request copies the body before it returns, so
// callers may build it on their stack.
BOOL BuildAndRequest(s32 code, const u8 *body, u32 size, void *response) {
  return VOSK_NET_Request(code, body, response, (s32)size);
}

} // namespace

// ---------------------------------------------------------------- set-up and clear

BOOL VOSK_NET_Initialize(const char *hostName, u16 port, const void *auth) {
  VoskNetControl &c = C();
  // Null keeps the auth data and any token already held; new data drops the token so that the next
  // request fetches one.
  if (auth) {
    std::memcpy(c.auth, auth, VOSK_NET_AUTH_SIZE);
    c.tokenValid = 0;
  }
  if (!OS_IsTickAvailable()) OS_InitTick();
  c.priority = VOSK_NET_PRIORITY;
  // Created once, as the lock may be in use on a repeated call, and before VOSK_NET_Clear, which
  // may need it.
  if (!sMutexReady) OS_InitMutex(&sMutex);
  sMutexReady = 1;
  std::strncpy(c.host, hostName ? hostName : "", VOSK_NET_HOST_SIZE - 1);
  c.host[VOSK_NET_HOST_SIZE - 1] = 0;
  c.port = port;
  c.request = nullptr;
  // In zero-filled memory the socket field reads as 0, which VOSK_NET_CloseSocket would take for
  // an open socket; -1 marks it as none.
  c.socket = -1;
  VOSK_NET_Clear();
  return TRUE;
}

BOOL VOSK_NET_QDZ_Initialize(const void *auth, const char *hostName, u16 port) {
  return VOSK_NET_Initialize(hostName, port, auth);
}

void VOSK_NET_CloseSocket(void) {
  VoskNetControl &c = C();
  // Safe order for the TLS block: the socket holds its address, so the host name inside it is
  // freed only after the close.
  if (c.socket >= 0) {
    SOC_Shutdown(c.socket, 2);
    SOC_Close(c.socket);
  }
  c.socket = -1;
  EndTls();
}

void VOSK_NET_Clear(void) {
  VoskNetControl &c = C();
  // A request still running is asked to stop and waited for, so that no
  // thread of the client outlives it.
  if (sRequestThreadLive) {
    Lock();
    c.abort = 1;
    Unlock();
    Join(&c.requestThread, &sRequestThreadLive);
  }
  // The reader uses the socket and the response buffer, so it has to be gone before either is
  // given up.
  StopRecvThread();
  VOSK_NET_CloseSocket();
  if (c.request) XNC_Free(0, c.request, (u32)c.requestSize);
  c.request = nullptr;
  // Limits in seconds, restored on each clear, so a changed value lasts only until the next one.
  c.connectTimeout = 15;
  c.sendTimeout = 30;
  c.recvTimeout = 30;
  c.requestSize = c.responseSize = 0;
  // The buffer belongs to the caller and is only forgotten here, so results must be fetched before
  // a clear.
  c.response = nullptr;
  c.hostAddress = 0;
  // Lowered only after the join above; otherwise the thread could miss the request to stop.
  c.abort = 0;
  c.status = VOSK_NET_STATUS_READY;
  c.lastError = 0;
  VOSK_NET_SSL_Setup();
}

void VOSK_NET_Release(void) {
  if (LockedStatus() == VOSK_NET_STATUS_NONE) return;
  VOSK_NET_Clear();
  VoskNetControl &c = C();
  std::memset(c.auth, 0, sizeof c.auth);
  c.tokenValid = 0;
  std::memset(c.host, 0, sizeof c.host);
  c.port = 0;
}

void VOSK_NET_QDZ_Release(void) { VOSK_NET_Release(); }

void VOSK_NET_SSL_Setup(void) {
  // Fresh entropy is added on every call, while the default block and the certificate records
  // below are filled only once.
  OS_GetLowEntropyData(sEntropy);
  CPS_SslAddRandomSeed(sEntropy, ENTROPY_SIZE);
  if (sSslInUse) return;
  std::memset(&sDefaultSsl, 0, sizeof sDefaultSsl);
  sSslInUse = &sDefaultSsl;
  sVOSK_NET_SSL_CaInfo = {sVOSK_NET_SSL_CaDn, CA_MODULO_SIZE, sVOSK_NET_SSL_CaModulo, 3, sVOSK_NET_SSL_CaExponent};
  sVOSK_NET_SSL_CaInfoList[0] = &sVOSK_NET_SSL_CaInfo;
  sCaInfoList = sVOSK_NET_SSL_CaInfoList;
  sAuthCallback = (void *)VOSK_NET_SSL_AuthCallback;
}

s32 VOSK_NET_SSL_AuthCallback(s32 result, void *, s32) { return result; }

// ---------------------------------------------------------------- requests

s32 VOSK_NET_GetRequestSize(s32 code) {
  // Sizes of whole requests, header included. The fixed bodies built below are each 320 bytes
  // smaller: 332 - 12, 348 - 28, 328 - 8 and 6888 - 6568.
  switch (code) {
  case 0: return 1344;
  case VOSK_NET_CODE_MUSICAL_REGIST: return 880;
  case VOSK_NET_CODE_MUSICAL_GET:
  case VOSK_NET_CODE_BATTLE_GET: return 332;
  case VOSK_NET_CODE_BATTLE_REGIST: return 6888;
  case VOSK_NET_CODE_BATTLE_SEARCH: return 348;
  case VOSK_NET_CODE_BATTLE_FAVORITE: return 328;
  default: return -1;
  }
}

s32 VOSK_NET_GetResponseMaxSize(s32 code) {
  switch (code) {
  case 0: return 1032;
  case VOSK_NET_CODE_MUSICAL_REGIST: return 16;
  case VOSK_NET_CODE_MUSICAL_GET: return 2872;
  case VOSK_NET_CODE_BATTLE_REGIST: return 16;
  case VOSK_NET_CODE_BATTLE_SEARCH: return 6252;
  case VOSK_NET_CODE_BATTLE_GET: return 6328;
  case VOSK_NET_CODE_BATTLE_FAVORITE: return 8;
  case -1: {
    // Code -1 asks for the largest size over the listed codes, enough for one buffer to serve them
    // all. It stays -1 for an empty list. The largest single size here is 6328.
    s32 most = -1;
    for (u32 i = 0; i < VOSK_NET_CODE_MAX_LIST && sResponseMaxCodes[i] != -1; i++) {
      const s32 s = VOSK_NET_GetResponseMaxSize(sResponseMaxCodes[i]);
      if (s > most) most = s;
    }
    return most;
  }
  default: return -1;
  }
}

// The response buffer must hold VOSK_NET_GetResponseMaxSize(code) bytes and stay valid until the
// request ends. A bodySize of -1 takes the whole size from the code; other values exclude the
// header.
BOOL VOSK_NET_Request(s32 code, const void *body, void *response, s32 bodySize) {
  VoskNetControl &c = C();
  Lock();
  const s32 status = c.status;
  if (status == VOSK_NET_STATUS_NONE) {
    c.status = VOSK_NET_STATUS_FAILED;
    c.lastError = VOSK_NET_ERR_REFUSED;
    Unlock();
    return FALSE;
  }
  Unlock();
  if (Running(status)) return FALSE;
  // The previous thread may still be finishing; the clear joins it before its stack and socket are
  // used again.
  if (status >= VOSK_NET_STATUS_ABORTED) VOSK_NET_Clear();

  // Code -1 is a size query, not a request, so it is turned into an error instead of getting the
  // largest size.
  const s32 maxSize = code == -1 ? -1 : VOSK_NET_GetResponseMaxSize(code);
  const s32 size = bodySize == -1 ? VOSK_NET_GetRequestSize(code) : bodySize + (s32)VOSK_NET_HEADER_SIZE;
  if (maxSize < 0 || size < (s32)VOSK_NET_HEADER_SIZE) {
    SetStatus(VOSK_NET_STATUS_FAILED);
    c.lastError = VOSK_NET_ERR_UNKNOWN_CODE;
    return FALSE;
  }
  c.responseSize = maxSize;
  c.response = (u8 *)response;
  c.requestSize = size;
  c.request = (u8 *)XNC_Alloc(0, (u32)size);
  if (!c.request) return FALSE;
  // Header layout: total size at 0, code at 4, zero at 6, auth data from 8, then the body after
  // VOSK_NET_HEADER_SIZE. A size of 328 is stored as 48 01 00 00.
  Put32(c.request, (u32)size);
  Put16(c.request + 4, (u32)code);
  Put16(c.request + 6, 0);
  std::memcpy(c.request + 8, c.auth, VOSK_NET_AUTH_SIZE);
  if (body) std::memcpy(c.request + VOSK_NET_HEADER_SIZE, body, (u32)size - VOSK_NET_HEADER_SIZE);
  else std::memset(c.request + VOSK_NET_HEADER_SIZE, 0, (u32)size - VOSK_NET_HEADER_SIZE);
  // The status is set before the thread can run, so it cannot overwrite a later one, and the new
  // thread's first use of the lock waits until the start is complete.
  Lock();
  c.status = VOSK_NET_STATUS_TOKEN;
  PORT_CreateThread(&c.requestThread, VOSK_NET_ThreadEntry, nullptr, sRequestStack + sizeof sRequestStack,
                    sizeof sRequestStack, (u32)c.priority);
  sRequestThreadLive = 1;
  PORT_WakeupThreadDirect(&c.requestThread);
  Unlock();
  return TRUE;
}

void VOSK_NET_ThreadEntry(void *) { ThreadFunction(); }

void VOSK_NET_RecvThreadEntry(void *) {
  while (!sRecvStop) {
    Lock();
    if (!C().recvDone) {
      // The length is the room left in the caller's buffer, so a long answer cannot run past it.
      // The lock is held during the call, so status polls wait for it to return.
      C().recvResult = SOC_Recv(C().socket, C().response + C().received, C().responseSize - C().received, 0);
      C().recvDone = 1;
    }
    Unlock();
    PORT_Sleep(1);
  }
}

BOOL VOSK_NET_IsThreadRunning(void) {
  // The live flag is tested first so that a thread block never created is not examined. The flags
  // are left as they are; only Join clears them.
  const BOOL request = sRequestThreadLive && !OS_IsThreadTerminated(&C().requestThread);
  const BOOL recv = sRecvThreadLive && !OS_IsThreadTerminated(&C().recvThread);
  return request || recv;
}

s32 VOSK_NET_GetStatus(void) { return LockedStatus(); }

s32 VOSK_NET_QDZ_GetStatus(void) { return LockedStatus(); }

void *VOSK_NET_GetResponse(void) {
  if (LockedStatus() == VOSK_NET_STATUS_NONE) return nullptr;
  Lock();
  // Points into the caller's own buffer, past the size word, and only once the response is
  // complete.
  void *r = C().status == VOSK_NET_STATUS_DONE ? C().response + 4 : nullptr;
  Unlock();
  return r;
}

s32 VOSK_NET_GetResponseSize(void) {
  if (LockedStatus() == VOSK_NET_STATUS_NONE) return -1;
  Lock();
  const s32 s = C().status == VOSK_NET_STATUS_DONE ? C().responseSize : -1;
  Unlock();
  return s;
}

s32 VOSK_NET_GetLastErrorCode(void) {
  if (LockedStatus() == VOSK_NET_STATUS_NONE) return 0;
  Lock();
  // An aborted request gives 0 here, although its error is recorded; the status tells the two
  // apart.
  const s32 e = C().status == VOSK_NET_STATUS_FAILED ? C().lastError : 0;
  Unlock();
  return e;
}

void *VOSK_NET_QDZ_GetResponse(void) { return VOSK_NET_GetResponse(); }
s32 VOSK_NET_QDZ_GetResponseSize(void) { return VOSK_NET_GetResponseSize(); }
s32 VOSK_NET_QDZ_GetLastErrorCode(void) { return VOSK_NET_GetLastErrorCode(); }

// ---------------------------------------------------------------- addresses

BOOL VOSK_NET_IsIPAddress(const char *text) {
  // Accepts four groups of one to three digits. "1.2.3" ends with two dots and fails, "1..2.3"
  // fails on the empty group, and so does an empty string. Only the form is tested, not the size
  // of a number.
  u32 dots = 0, digits = 0;
  for (const char *p = text;; p++) {
    if (*p >= '0' && *p <= '9') {
      if (++digits > 3) return FALSE;
    } else if (*p == '.' || *p == 0) {
      if (digits == 0) return FALSE;
      if (*p == 0) return dots == 3;
      dots++;
      digits = 0;
    } else {
      return FALSE;
    }
  }
}

// The output must have room for VOSK_NET_HOST_SIZE bytes. Dotted text is copied without a lookup;
// for a name, only the first address found is used.
BOOL VOSK_NET_GetHostAddress(const char *name, char *out) {
  if (VOSK_NET_IsIPAddress(name)) {
    std::strncpy(out, name, VOSK_NET_HOST_SIZE - 1);
    out[VOSK_NET_HOST_SIZE - 1] = 0;
    return TRUE;
  }
  const SocHostEnt *entry = (const SocHostEnt *)SOC_GetHostByName(name);
  if (!entry || !entry->addresses || !entry->addresses[0]) return FALSE;
  u32 address;
  std::memcpy(&address, entry->addresses[0], 4);
  const char *dotted = SOC_InetNtoA(address);
  if (!dotted) return FALSE;
  std::strncpy(out, dotted, VOSK_NET_HOST_SIZE - 1);
  out[VOSK_NET_HOST_SIZE - 1] = 0;
  return TRUE;
}

u32 VOSK_NET_Swap32(u32 x) { return x >> 24 | (x >> 8 & 0xFF00) | (x << 8 & 0xFF0000) | x << 24; }

// ---------------------------------------------------------------- the service's requests

BOOL VOSK_NET_QDZ_MusicalShotRegist(const void *record, void *response) {
  return BuildAndRequest(VOSK_NET_CODE_MUSICAL_REGIST, (const u8 *)record, VOSK_NET_MUSICAL_SIZE, response);
}

BOOL VOSK_NET_QDZ_MusicalShotGet(u64 number, void *response) {
  u8 body[12] = {};
  // The number follows four zero bytes here, whereas the battle requests put it at offset 0.
  Put64(body + 4, number);
  return BuildAndRequest(VOSK_NET_CODE_MUSICAL_GET, body, sizeof body, response);
}

BOOL VOSK_NET_QDZ_BattleDataRegist(const void *video, const void *signature, u32 signatureSize, void *response) {
  // Checked before anything is copied, since the signature goes into the fixed space left after
  // the video and its size word.
  if (signatureSize > VOSK_NET_SIGNATURE_MAX) return FALSE;
  // The buffer is static and sent whole, so it is cleared to keep an earlier, longer signature's
  // tail out of this request.
  std::memset(sVideoBody, 0, sizeof sVideoBody);
  std::memcpy(sVideoBody, video, VOSK_NET_VIDEO_SIZE);
  Put32(sVideoBody + VOSK_NET_VIDEO_SIZE, signatureSize);
  if (signatureSize) std::memcpy(sVideoBody + VOSK_NET_VIDEO_SIZE + 4, signature, signatureSize);
  return BuildAndRequest(VOSK_NET_CODE_BATTLE_REGIST, sVideoBody, sizeof sVideoBody, response);
}

BOOL VOSK_NET_QDZ_BattleDataSearchCondition(const void *condition, void *response) {
  u8 body[28] = {};
  // The first four bytes stay 0, so the field that SearchList sets to 1, 2 or 3 reads as 0 for a
  // search by condition.
  std::memcpy(body + 4, condition, VOSK_NET_SEARCH_SIZE);
  return BuildAndRequest(VOSK_NET_CODE_BATTLE_SEARCH, body, sizeof body, response);
}

static BOOL SearchList(u32 kind, u32 count, void *response) {
  u8 body[28] = {};
  Put16(body, kind);
  Put32(body + 12, count);
  return BuildAndRequest(VOSK_NET_CODE_BATTLE_SEARCH, body, sizeof body, response);
}

BOOL VOSK_NET_QDZ_BattleDataSearchList1(u32 count, void *response) { return SearchList(1, count, response); }
BOOL VOSK_NET_QDZ_BattleDataSearchList2(u32 count, void *response) { return SearchList(2, count, response); }
BOOL VOSK_NET_QDZ_BattleDataSearchList3(u32 count, void *response) { return SearchList(3, count, response); }

BOOL VOSK_NET_QDZ_BattleDataGet(u64 number, u32 value, void *response) {
  u8 body[12] = {};
  Put64(body, number);
  Put32(body + 8, value);
  return BuildAndRequest(VOSK_NET_CODE_BATTLE_GET, body, sizeof body, response);
}

BOOL VOSK_NET_QDZ_BattleDataFavorite(u64 number, void *response) {
  u8 body[8] = {};
  Put64(body, number);
  return BuildAndRequest(VOSK_NET_CODE_BATTLE_FAVORITE, body, sizeof body, response);
}

} // namespace QZ_NS
