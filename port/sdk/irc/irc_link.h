// The infrared link: whole frames of at most IRC_FRAME_MAX bytes, each with a
// command byte, between this machine and one partner. The host's network
// link carries them; the parent is the link's host side. Frames from the
// partner are handed to the receive function inside IrcLink_Poll, on the
// caller's thread.
#pragma once
#include "base/qz_types.h"

enum : u32 {
  IRC_FRAME_MAX = 180,
  // A message: op, command, frame length (u16), then the frame.
  IRC_MSG_HEADER = 4,
  IRC_MSG_MAX = IRC_MSG_HEADER + IRC_FRAME_MAX,
  IRC_OP_HELLO = 0,
  IRC_OP_FRAME = 1,
  IRC_OP_CLOSE = 2,
  // A partner not heard for this long is gone; each side says hello at
  // least this often while open.
  IRC_SILENCE_MS = 1000,
  IRC_KEEPALIVE_MS = 100,
  // Frames held for the next poll; more are dropped.
  IRC_QUEUE_MAX = 32,
};

extern "C" {
typedef void (*IrcLinkRecvFunc)(const u8 *frame, u32 size, u8 command);

// Opens the link (any mode) and offers it to the partner.
void IrcLink_Reset(u32 mode);
void IrcLink_SetRecvCallback(IrcLinkRecvFunc fn);
// 1 when the frame went out; 0 when the link is down or the size is 0 or
// above IRC_FRAME_MAX (nothing is cut).
BOOL IrcLink_Send(const void *frame, u32 size, u8 command);
// Hands over the frames received since the last poll and keeps the link up.
void IrcLink_Poll(void);
void IrcLink_Ping(void);
BOOL IrcLink_IsLinked(void);
BOOL IrcLink_IsParent(void);
// The partner's place in the network link plus one; 0 without a partner.
u32 IrcLink_GetPeerId(void);
void IrcLink_Close(void);

// The network link's side, on its thread: a message from the instance in
// `slot` (outside input, checked here), and that instance gone.
void IRCSP_Receive(int slot, const u8 *message, u32 length);
void IRCSP_PeerGone(int slot);
// Tests: milliseconds added to the link's clock; back to the closed state.
void IRCSP_AdvanceClockForTest(u32 ms);
void IRCSP_ResetForTest(void);
}
