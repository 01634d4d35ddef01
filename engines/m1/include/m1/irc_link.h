// Engine M1's infrared link: single frames (command, sender's unit id,
// checksum, payload) framed, checked and masked for the infrared
// transmitter, and the three-way connect handshake. These names hide the
// host's same-named infrared link inside the copy's namespace.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  IRCLINK_HEADER = 4,
  IRCLINK_PAYLOAD_MAX = 180,
  IRCLINK_FRAME_MAX = IRCLINK_HEADER + IRCLINK_PAYLOAD_MAX,
};
enum : u8 {
  IRCLINK_CONNECT = 0xFC,
  IRCLINK_ANSWER = 0xFA,
  IRCLINK_CONFIRM = 0xF8,
  IRCLINK_ERROR = 0xF6,
  IRCLINK_DISCONNECT = 0xF4,
  IRCLINK_DATA_LIMIT = 0xF0,
  // Both consoles xor every byte sent with it.
  IRCLINK_MASK = 0xAA,
};

typedef void (*IrcLinkDataFunc)(const u8 *payload, u32 length, u8 command, u8 unitId);

void IrcLink_Reset(u8 unitId);
void IrcLink_ClearState(void);
void IrcLink_SetUnitId(u8 unitId);
void IrcLink_SetRecvCallback(IrcLinkDataFunc fn);
void IrcLink_Ping(void);
void IrcLink_Send(const void *data, u32 length, u8 command);
void IrcLink_SendFrame(const void *data, u32 length, u8 command, u8 unitId);
// 1 when a time-out ended the link.
BOOL IrcLink_Poll(void);
void IrcLink_Disconnect(u32 reason);
void IrcLink_Close(void);
BOOL IrcLink_IsLinked(void);
BOOL IrcLink_IsParent(void);
u8 IrcLink_GetPeerId(void);
u16 IrcLink_Checksum(const u8 *frame, u32 size);

} // namespace QZ_NS
