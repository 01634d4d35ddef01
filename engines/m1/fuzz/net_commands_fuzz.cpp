// Fuzz entry of the net layer's command tables: the input is a run of
// received commands, each a sender id and then the command as the stream
// carries it (number and size big-endian, destination set, payload), handed
// to the dispatch of a game table whose entry 5 streams into a buffer.
#include <cstdint>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/net_command.h"

using namespace QZ_NS;

namespace {

u8 g_fuzzBuffer[4096];

void Recv(s32, s32 size, const void *data, void *, NetHandle *) {
  volatile u8 sink = 0;
  if (size > 0 && data) sink = ((const u8 *)data)[size - 1];
  (void)sink;
}
void *Buffer(s32, void *, s32 size) { return size >= 0 && size <= (s32)sizeof g_fuzzBuffer ? g_fuzzBuffer : nullptr; }

NetCommandEntry g_table[8] = {{Recv, nullptr}, {Recv, nullptr}, {Recv, nullptr}, {Recv, nullptr},
                              {Recv, nullptr}, {Recv, Buffer},  {nullptr, nullptr}, {Recv, Buffer}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  NetCommand_Init(0x0C00, g_table, 8, nullptr);
  size_t at = 0;
  while (size - at >= 6) {
    const s32 sender = data[at] == 0xFF ? 255 : data[at] & 7;
    const u32 command = (u32)data[at + 1] << 8 | data[at + 2];
    u32 n = (u32)data[at + 3] << 8 | data[at + 4];
    const u32 destination = data[at + 5];
    at += 6;
    if (n > size - at) n = (u32)(size - at);
    // The stream's payload lives only during the call, as the transport's does.
    u8 *copy = new u8[n ? n : 1];
    if (n) std::memcpy(copy, data + at, n);
    NetCommand_Dispatch(sender, destination, command, n, copy, NetHandle_GetOwn());
    delete[] copy;
    at += n;
    NetCommand_UpdateHugeSend();
  }
  NetCommand_Exit();
  return 0;
}
