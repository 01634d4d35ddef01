// The infrared link over the host's network link. The network thread queues
// what the partner sends; the game's poll hands it on, so the receive
// function runs where the rest of the game does.
#include "irc/irc_link.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "host/host_services.h"

namespace {

struct Frame {
  std::vector<u8> bytes;
  u8 command;
};

// The network and game threads share this state, so sMx guards it. partner is -1 exactly while
// linked is false, and each path that changes one sets the other.
struct Link {
  bool open = false;
  bool linked = false;
  int partner = -1;
  u64 heardAt = 0;
  u64 saidAt = 0;
  IrcLinkRecvFunc recv = nullptr;
  std::deque<Frame> queue;
};

std::mutex sMx;
Link sLink;
u64 sClockOffset;

u64 Now() { return SDL_GetTicks64() + sClockOffset; }

// Packs the header with the size low byte first, so a 180-byte frame has size bytes B4 00 and goes
// out as 184 bytes. The buffer is fixed, so callers must keep size within IRC_FRAME_MAX. Callers
// release sMx first, since a host that delivered a reply from inside the send would lock it twice.
bool Say(u8 op, u8 command, const void *frame, u32 size) {
  u8 msg[IRC_MSG_MAX] = {};
  msg[0] = op;
  msg[1] = command;
  msg[2] = (u8)size;
  msg[3] = (u8)(size >> 8);
  if (size) std::memcpy(msg + IRC_MSG_HEADER, frame, size);
  return SIM_Net_SendIrc(msg, IRC_MSG_HEADER + size) != 0;
}

void Drop(const char *why, int slot, u32 length) {
  std::printf("IRC: message of %u bytes from %d dropped (%s)\n", length, slot, why);
  std::fflush(stdout);
}

}  // namespace

extern "C" {

void IrcLink_Reset(u32) {
  {
    std::lock_guard<std::mutex> g(sMx);
    sLink.open = true;
    sLink.linked = false;
    sLink.partner = -1;
    // Frames from an earlier session go, but the receive function stays set.
    sLink.queue.clear();
    sLink.saidAt = Now();
  }
  Say(IRC_OP_HELLO, 0, nullptr, 0);
}

void IrcLink_SetRecvCallback(IrcLinkRecvFunc fn) {
  std::lock_guard<std::mutex> g(sMx);
  sLink.recv = fn;
}

BOOL IrcLink_Send(const void *frame, u32 size, u8 command) {
  if (size == 0 || size > IRC_FRAME_MAX || !frame) {
    std::printf("IRC: frame of %u bytes refused (1 to %u)\n", size, (u32)IRC_FRAME_MAX);
    std::fflush(stdout);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> g(sMx);
    if (!sLink.open || !sLink.linked) return FALSE;
    // A frame also counts as a sign of life at the partner, so sending one puts off the next
    // keepalive.
    sLink.saidAt = Now();
  }
  return Say(IRC_OP_FRAME, command, frame, size) ? TRUE : FALSE;
}

void IrcLink_Poll(void) {
  std::deque<Frame> got;
  IrcLinkRecvFunc recv;
  bool hello = false;
  {
    std::lock_guard<std::mutex> g(sMx);
    if (!sLink.open) return;
    const u64 now = Now();
    // Exactly 1000 ms of silence still keeps the link; 1001 ends it. The queue is left alone, so
    // frames that came before the silence are still handed over below.
    if (sLink.linked && now - sLink.heardAt > IRC_SILENCE_MS) {
      sLink.linked = false;
      sLink.partner = -1;
      std::printf("IRC: the partner is silent; link down\n");
      std::fflush(stdout);
    }
    if (now - sLink.saidAt >= IRC_KEEPALIVE_MS) {
      sLink.saidAt = now;
      hello = true;
    }
    // Taking the whole queue and the function pointer under the lock lets the callback run without
    // it, so it may call IrcLink_Send or IrcLink_Close. Without a callback the frames are
    // discarded.
    got.swap(sLink.queue);
    recv = sLink.recv;
  }
  if (hello) Say(IRC_OP_HELLO, 0, nullptr, 0);
  for (const Frame &f : got)
    if (recv) recv(f.bytes.data(), (u32)f.bytes.size(), f.command);
}

void IrcLink_Ping(void) {
  {
    std::lock_guard<std::mutex> g(sMx);
    if (!sLink.open) return;
    sLink.saidAt = Now();
  }
  Say(IRC_OP_HELLO, 0, nullptr, 0);
}

BOOL IrcLink_IsLinked(void) {
  std::lock_guard<std::mutex> g(sMx);
  return sLink.open && sLink.linked ? TRUE : FALSE;
}

BOOL IrcLink_IsParent(void) { return SIM_Net_IsHost() ? TRUE : FALSE; }

u32 IrcLink_GetPeerId(void) {
  std::lock_guard<std::mutex> g(sMx);
  return sLink.partner >= 0 ? (u32)sLink.partner + 1 : 0;
}

void IrcLink_Close(void) {
  // Remembers the earlier state so that a repeated close sends nothing.
  bool wasOpen;
  {
    std::lock_guard<std::mutex> g(sMx);
    wasOpen = sLink.open;
    sLink.open = false;
    sLink.linked = false;
    sLink.partner = -1;
    sLink.queue.clear();
  }
  if (wasOpen) Say(IRC_OP_CLOSE, 0, nullptr, 0);
}

void IRCSP_Receive(int slot, const u8 *message, u32 length) {
  if (slot < 0 || !message || length < IRC_MSG_HEADER) return Drop("short", slot, length);
  const u8 op = message[0];
  const u32 size = (u32)message[2] | (u32)message[3] << 8;
  // The stated size must match exactly, so both cut messages and trailing bytes are refused.
  if (size != length - IRC_MSG_HEADER) return Drop("length", slot, length);
  if (op > IRC_OP_CLOSE) return Drop("kind", slot, length);
  if (op == IRC_OP_FRAME ? size == 0 || size > IRC_FRAME_MAX : size != 0) return Drop("size", slot, length);
  bool answer = false;
  {
    std::lock_guard<std::mutex> g(sMx);
    if (!sLink.open) return;
    if (sLink.partner >= 0 && slot != sLink.partner) return;  // a third instance
    // Unlike silence, a close discards frames not yet polled.
    if (op == IRC_OP_CLOSE) {
      sLink.linked = false;
      sLink.partner = -1;
      sLink.queue.clear();
      return;
    }
    // Must be read before linked is set. Only the message that brings the link up is answered, so
    // two open sides do not answer each other's hellos endlessly.
    answer = !sLink.linked;
    sLink.partner = slot;
    sLink.linked = true;
    sLink.heardAt = Now();
    if (op == IRC_OP_FRAME) {
      // The partner was already refreshed above, so a slow poll costs frames but not the link.
      if (sLink.queue.size() >= IRC_QUEUE_MAX) return Drop("queue full", slot, length);
      sLink.queue.push_back({std::vector<u8>(message + IRC_MSG_HEADER, message + length), message[1]});
    }
    if (answer) sLink.saidAt = Now();
  }
  // A newly heard partner learns at once that this side is open too.
  if (answer) Say(IRC_OP_HELLO, 0, nullptr, 0);
}

void IRCSP_PeerGone(int slot) {
  std::lock_guard<std::mutex> g(sMx);
  if (slot < 0 || slot != sLink.partner) return;
  sLink.linked = false;
  sLink.partner = -1;
  sLink.queue.clear();
}

void IRCSP_AdvanceClockForTest(u32 ms) { sClockOffset += ms; }

// Also clears the receive function, but leaves the clock offset, which does no harm because times
// are only compared as differences.
void IRCSP_ResetForTest(void) {
  std::lock_guard<std::mutex> g(sMx);
  sLink = Link{};
}

}  // extern "C"
