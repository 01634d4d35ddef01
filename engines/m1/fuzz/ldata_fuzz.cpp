// Fuzz entry of streamed data as peers send it: the input's first byte picks
// acknowledged mode, then a run of records (sender, 0 for a header or 1 for
// a piece, length, payload), each handed over as the transport does: a
// piece through the receive-buffer getter, into three registered buffers.
#include <cstdint>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/net_command.h"
#include "m1/net_ldata.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  m1fuzz::Heaps();
  NetCommand_Init(0x0C00, nullptr, 0, nullptr);
  NetLdata_Init(0, data[0] & 1);
  static u8 buffers[3][64];
  for (u32 i = 0; i < 3; i++) NetLdata_SetRecvBuffer(sizeof buffers[i], i, 0, buffers[i]);
  size_t at = 1;
  while (size - at >= 3) {
    const s32 sender = data[at] == 0xFF ? 255 : data[at] & 7;
    const u32 command = data[at + 1] & 1 ? 14 : 15;
    u32 n = data[at + 2];
    at += 3;
    if (n > size - at) n = (u32)(size - at);
    if (command == 14) {
      if (void *into = NetCommand_GetRecvBuffer(command, sender, n)) {
        std::memcpy(into, data + at, n);
        NetCommand_Dispatch(sender, 255, command, n, into, NetHandle_GetOwn());
      }
    } else {
      u8 copy[256];
      std::memcpy(copy, data + at, n);
      NetCommand_Dispatch(sender, 255, command, n, copy, NetHandle_GetOwn());
    }
    at += n;
    NetLdata_Update();
  }
  for (u32 i = 0; i < 3; i++) NetLdata_FreeRecvBuffer(i);
  NetLdata_Exit();
  NetCommand_Exit();
  return 0;
}
