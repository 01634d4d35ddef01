// The voice library's calls as the voice chat makes them. This platform
// carries no voice library: every one of them ends in the host's handler of
// absent functions, which answers 0 when it is told to go on.
#pragma once
#include "base/qz_types.h"

// One call with a partner. The voice chat reads its state and mode.
struct VCTSession {
  u32 state;  // VCT_SESSION_ASKED: the partner's request waits for an answer
  u32 mode;
  u32 aid;
  void *user;
};

// The voice-activity report: the level counts once `frames` reaches 3.
struct VCTVADInfo {
  s32 level;
  s32 frames;
};

typedef void (*VCTEventCallback)(VCTSession *session, u32 event, void *data);

extern "C" {
BOOL VCT_Init(VCTSession *sessions, u32 count, u32 aid, VCTEventCallback callback, void *work, u32 workSize);
void VCT_Cleanup(void);
BOOL VCT_SetCodec(u32 codec);
BOOL VCT_EnableEchoCancel(BOOL on);
BOOL VCT_EnableVAD(BOOL on);
void VCT_Main(void);
VCTSession *VCT_CreateSession(u32 aid);
BOOL VCT_DeleteSession(VCTSession *session);
// 0 when the request went out.
s32 VCT_Request(VCTSession *session, u32 kind);
s32 VCT_Response(VCTSession *session, u32 answer);
BOOL VCT_StartStreaming(VCTSession *session);
BOOL VCT_StopStreaming(VCTSession *session);
BOOL VCT_HandleData(u32 aid, const void *data, u32 size);
BOOL VCT_SendAudio(const void *audio, u32 length);
BOOL VCT_ReceiveAudio(void *audio, u32 length, void *info);
BOOL VCT_GetVADInfo(VCTVADInfo *info);
BOOL VCT_AddConferenceClient(u32 aid);
BOOL VCT_RemoveConferenceClient(u32 aid);
}
