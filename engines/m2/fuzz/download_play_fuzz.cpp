// Fuzz entry of what the download-play child sends its parent: a run of
// commands (m2fuzz::ForEachCommand; the command taken modulo 4 as the rows
// 1024-1027: numbered command, parent info, batch, data block), each
// delivered as the network layer does, then the batch and the result read
// back as the parent reads them.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/mb_parent.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  static const NetCommandRow rows[MBCOMM_COMMANDS] = {
      {MBComm_RecvPacket, nullptr},
      {MBComm_RecvParentInfo, MBComm_GetParentInfoBuffer},
      {MBComm_RecvVoskel, MBComm_GetVoskelBuffer},
      {MBComm_RecvData, MBComm_GetDataBuffer},
  };
  MBComm *comm = MBComm_Create(0);
  m2fuzz::ForEachCommand(data, size, 0, [&](uint32_t command, int32_t sender, const uint8_t *payload, uint32_t n) {
    m2fuzz::DeliverCommand(rows[command % MBCOMM_COMMANDS], comm, sender, payload, n);
  });
  volatile uint32_t sink = MBComm_GetState(comm) + MBComm_GetScore(comm) + MBComm_GetResultMoreCount(comm);
  const uint32_t count = MBComm_GetVoskelCount(comm);
  for (uint32_t i = 0; i < count && i < MBCOMM_VOSKEL_MAX; i++) sink = sink + *(uint8_t *)MBComm_GetVoskel(comm, i);
  if (const uint8_t *d = (const uint8_t *)MBComm_GetData(comm)) sink = sink + d[MBCOMM_DATA_SIZE - 1];
  (void)sink;
  MBComm_Delete(comm);
  return 0;
}
