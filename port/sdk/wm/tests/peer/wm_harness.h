// The test harness of local wireless play: the host's link, radio side and
// wireless manager brought up without a window, and the two parties of a
// session (a parent that echoes port 3, a child that sends to it).
#pragma once
#include <functional>
#include <string>

#include "base/qz_types.h"

namespace wmpeer {
// Processor link threads and the radio side, no link.
void BringUpLocal();
// Those, ENet and the link with its thread,
// then the host or the client start. False (with a line) when it fails. A
// given MAC address replaces the settings' one first (two instances of one
// program would otherwise share it).
bool BringUp(bool host, const char *server, const u8 *mac = nullptr);
// A UDP port the system had free a moment ago (0 when it gave none): for
// two programs that must both know the port before either starts.
u16 FreeUdpPort();
// The parent: initialise, parameters, start parent, wait for a child, start
// MP, then echo port 3 until the child leaves; or, `endFirst`, end the
// session once a payload was echoed, the child still joined. 0 on success.
int RunParent(int timeoutMs, bool endFirst = false);
// The child: scan, connect, start MP. 0 on success.
int ChildConnect(int timeoutMs);
// One payload to the parent on port 3 and its echo back; the round trip
// in microseconds, or -1 when no echo came within the time-out.
long long ChildRoundTrip(const void *data, u16 size, int timeoutMs);
// The same, sent again until the parent, which may still be starting MP,
// echoes it.
long long ChildFirstRoundTrip(const void *data, u16 size);
// The child, its parent gone without a word: waits for the lost-parent
// notice, then its sends must be refused. 0 on success.
int ChildAwaitParentLoss(int timeoutMs);
// The child leaves and ends its session. 0 on success.
int ChildLeave(int timeoutMs);
}  // namespace wmpeer
