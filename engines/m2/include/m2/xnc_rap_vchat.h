// The two-party voice chat over an online connection of the matching
// wrapper: the microphone's sampling, the partner's voice through a sound
// stream, and the voice library that codes the audio and places the call.
#pragma once
#include "base/qz_types.h"
#include "m2/vct.h"

namespace QZ_NS {

enum : u32 {
  VCHAT_MIC_BUFFER_SIZE = 2176,
  VCHAT_SESSIONS_MAX = 2,
  VCHAT_SESSION_WORK = 9152,
  VCHAT_MODE_PHONE = 1,
  VCHAT_MODE_CONFERENCE = 3,
  VCHAT_IDLE = 0,
  VCHAT_REQUESTED = 1,
  VCHAT_TALKING = 2,
  VCHAT_REQUEST_WAIT = 60,
  VCT_SESSION_ASKED = 4,
  // Session events the voice chat answers.
  VCT_EVENT_REQUEST = 1,
  VCT_EVENT_REJECT = 2,
  VCT_EVENT_BUSY = 3,
  VCT_EVENT_CANCEL = 4,
  VCT_EVENT_CONNECTED = 7,
  VCT_EVENT_DISCONNECTED = 8,
  VCT_EVENT_ABORT = 9,
  VCT_EVENT_TIMEOUT = 11,
  VCT_EVENT_FAILED = 12,
  // Answers and requests.
  VCT_ANSWER_OK = 0,
  VCT_ANSWER_BUSY = 3,
  VCT_ANSWER_CANCEL = 4,
  VCT_REQUEST_CALL = 0,
  VCT_REQUEST_HANG_UP = 1,
  VCT_REQUEST_CANCEL = 2,
};

void XNCRapVChat_Start(s32 heapType, u32 codec, u32 sessions);
void XNCRapVChat_Update(BOOL sendOff);
BOOL XNCRapVChat_ReceivePacket(u32 netId, const void *data, u32 size);
void XNCRapVChat_RequestEnd(void);
void XNCRapVChat_SetEndCallback(void (*fn)(void));
void XNCRapVChat_End(void);
s32 XNCRapVChat_GetSpeaking(void);
BOOL XNCRapVChat_AddHeard(u32 bitmap, u32 ownNetId);
BOOL XNCRapVChat_RemoveHeard(u32 ownNetId);
void XNCRapVChat_SetMuted(BOOL flag);

// The voice library's session callback.
void XNCRapVChat_SessionEvent(VCTSession *session, u32 event, void *data);
// The sound stream's callback: each part of the stream buffer to fill.
void XNCRapVChat_StreamCallback(int status, int channels, void **buffers, u32 length, int format, void *arg);

} // namespace QZ_NS
