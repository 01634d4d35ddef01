// Fuzz entry of the link transport's packets: the input is this machine's
// role (bit 0 client, bit 1 parallel mode, bit 2 alone), the connected
// bitmap, then packets, each a kind byte (bit 0 a server packet for the
// client side, else a client packet for the server side; bit 1 a frame's
// update after it), a sender byte, a size byte and that many bytes, as
// peers may send them. Whatever they hold, every stream's parse state and
// ring stays within its bounds and the error flag is 0 or 1.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/comm_system.h"
#include "f/heap.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "f_fuzz.h"
#include "fkit.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "commpkt_fuzz: %s\n", what);
  std::abort();
}

u8 gBuffer[1024];
void Recv(int netId, int size, void *, void *) {
  if (netId < 0 || netId > COMM_MACHINES_MAX) Stop("a message from a net id past the link");
  if (size < 0) Stop("a message of a negative size");
}
int Three(void) { return 3; }
void *Buffer(int, void *, int size) { return size <= (int)sizeof gBuffer ? gBuffer : nullptr; }
CommCmdTable gFeature[3] = {
    {Recv, Three, nullptr}, {Recv, CommPacketSizeOf_Variable, nullptr}, {Recv, CommPacketSizeOf_Variable, Buffer}};

void CheckRing(const CommRing &r) {
  if (!r.data) return;
  if (r.start < 0 || r.start >= r.size || r.end < 0 || r.end >= r.size || r.writePos < 0 || r.writePos >= r.size)
    Stop("a ring position past its ring");
}

void Check() {
  const CommSys *c = CommSys_Get();
  if (!c) return;
  if (c->error > 1) Stop("an error flag neither 0 nor 1");
  for (const CommRecvState &s : c->peerParse)
    if (s.total < 0 || (s.size != 0xFFFF && s.total > s.size)) Stop("a stream read past its message");
  for (const CommRing &r : c->peerRings) CheckRing(r);
  for (const CommRing &r : c->relayRings) CheckRing(r);
  CheckRing(c->recvRing);
}

// The machine tables as the kit makes them.
void FillTables() {
  u32 size = 0;
  auto *most = (u8 *)PORT_AssetTestFind("KXEE", "comm_queue_sMaxMachines", &size);
  if (!most || size != fkit::kKitCommTypes) Stop("no machine table");
  auto *least = (u8 *)PORT_AssetTestFind("KXEE", "comm_queue_sMinMachines", &size);
  if (!least || size != fkit::kKitCommTypes) Stop("no machine table");
  for (u32 type = 0; type < fkit::kKitCommTypes; type++)
    most[type] = fkit::KitCommMaxMachines(type), least[type] = fkit::KitCommMinMachines(type);
}

void Frame() {
  CommSys_Update();
  SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
  Check();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("commpkt_fuzz");
  static void *tasks = nullptr;
  if (!tasks) {
    FillTables();
    tasks = Heap_Alloc(HEAP_FIELD, SysTaskManager_GetRequiredSize(SYSTEM_VBLANK_TASKS));
    gSystem.vBlankTaskMgr = SysTaskManager_Init(SYSTEM_VBLANK_TASKS, tasks);
  }
  if (!Heap_CreateAtEnd(3, HEAP_COMM, 28800)) Stop("no comm heap");
  const u8 role = size > 0 ? data[0] : 0;
  gFieldLeastNetId = role & 1 ? 1 : 0;
  gFieldLeastClub = {};
  gFieldLeastClub.connected = size > 1 ? data[1] : 0;
  CommCmd_Init(gFeature, 3, nullptr);
  if (role & 1) CommSys_InitClient(TRUE, TRUE, 512);
  else CommSys_InitServer(TRUE, TRUE, 512, TRUE);
  CommSys_SetAlone(role & 4 ? TRUE : FALSE);
  if (role & 2) {
    CommSys_SwitchTransitionTypeToParallel();
    Frame();
  }
  static u8 packet[256];
  size_t at = 2;
  while (at + 3 <= size) {
    const u8 kind = data[at];
    const u16 sender = data[at + 1];
    const size_t n = data[at + 2];
    const size_t have = std::min(n, size - at - 3);
    std::memset(packet, 0, sizeof packet);
    std::memcpy(packet, data + at + 3, have);
    at += 3 + have;
    if (kind & 1) CommSys_WifiClientRecv(sender, packet, (u16)n);
    else CommSys_WifiServerRecv(sender, packet, (u16)n);
    if (kind & 2) Frame();
  }
  for (int f = 0; f < 3; f++) Frame();
  CommSys_Delete();
  CommCmd_Free();
  Heap_Destroy(HEAP_COMM);
  return 0;
}
