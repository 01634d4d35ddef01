// Fuzz entry of the infrared frames another machine sends: the input is a
// run of records (command byte, length byte, then that many frame bytes),
// each handed to the device's frame receiver as the link would, with the
// device's turns and queries run between them.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "host/host_services.h"
#include "m2/net_irc.h"
#include "m2/qjl_net.h"

using namespace QZ_NS;

namespace {

BOOL Take(u32, const void *, u32 size) { return size & 1 ? TRUE : FALSE; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  m2fuzz::GameFrame();
  static bool installed;
  if (!installed) {
    // No network link: the link's messages go nowhere.
    HostServices s = PORT_HostServices();
    s.NetSendIrc = [](const void *, u32) { return 0; };
    s.NetIsHost = [] { return 0; };
    PORT_InstallHostServices(s);
    installed = true;
  }
  NetIrc_Init(30, 9);
  NetIrc_SetRecvCallback(Take);
  NetIrc_StartLink();
  static u8 frame[256];
  for (size_t at = 0; at + 2 <= size;) {
    const u8 command = data[at];
    size_t n = data[at + 1];
    at += 2;
    if (n > size - at) n = size - at;
    std::memcpy(frame, data + at, n);
    at += n;
    NetIrc_RecvFrame(frame, (u32)n, command);
    if (NetIrc_CanSend()) NetIrc_Send(frame, n < NETIRC_PAYLOAD_LIMIT ? (u32)n : 0, command);
    NetIrc_SendPending();
    NetIrc_Update();
  }
  NetIrc_Exit();
  return 0;
}
