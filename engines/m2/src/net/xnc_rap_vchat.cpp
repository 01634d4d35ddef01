// The voice chat of an online connection. The sound stream's callback runs
// on the sound side: it shares only the microphone buffer, the silence and
// the send-off and muted flags with the frame update, and runs with
// interrupts disabled so that a flag changes between two of its calls.
#include "m2/xnc_rap_vchat.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/frame_hooks.h"
#include "m2/assert.h"
#include "m2/key.h"
#include "m2/services.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"
#include "mic/mic.h"
#include "os/os_thread.h"
#include "pm/pm.h"
#include "qvssnd/qvssnd.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

namespace {

enum : u32 {
  // The microphone buffer is used as two halves: one is being filled while the other is sent.
  HALF = VCHAT_MIC_BUFFER_SIZE / 2,
  AMP_GAIN = 3,
  MIC_RATE = 4160,
  MIC_RATE_VQHY = 4097,
  STREAM_FORMAT_PCM16 = 1,
  STREAM_TIMER = 65,
  STREAM_TIMER_VQHY = 64,
  STREAM_INTERVAL = 2,
  // A channel no other sound of the engine locks.
  STREAM_CHANNEL = 14,
  PARTNER_AID = 1,
  VAD_FRAMES = 3,
};

// One frame of the voice library in microseconds, and the lag forgotten.
constexpr s64 FRAME_US = 16666;
// If updates come so early that the account falls below this, it is set back to zero. Otherwise
// the saved-up lead would hold back the catch-up after a later slow frame.
constexpr s64 LAG_FORGOTTEN_US = -10000;

struct VChatStream {
  QVS_SndStrm strm;
  VCTSession *session;
  MICAutoParam mic;
  // Elapsed microseconds not yet matched by a VCT_Main call: positive when the voice library is
  // behind, negative when it is ahead.
  s64 tickAccount;
  // Set by the first stream callback that wants sound and zeroed with the work area, so a second
  // start without an end does not start the microphone again.
  u8 micStarted;
};

struct VChatWork {
  alignas(32) u8 micBuffer[VCHAT_MIC_BUFFER_SIZE];
  void *voiceWork;
  alignas(32) u8 streamBuffer[VCHAT_MIC_BUFFER_SIZE];
  alignas(32) u8 silence[VCHAT_MIC_BUFFER_SIZE];
  void (*endCallback)(void);
  VCTSession sessions[VCHAT_SESSIONS_MAX];
  u8 heard[2];
  u8 mode;
  s32 callState;
  // Updates left before an unanswered call returns to idle and is requested again.
  s16 requestWait;
  s16 sendOff;
  s16 muted;
  VChatStream stream;
  s64 lastTick;
  s32 heapType;
  u32 voiceWorkSize;
};

} // namespace

// Null means that no chat exists, which the public functions check first. It is set once both
// allocations and the hardware set-up are done.
QZ_MACHBSS static VChatWork *sVChatWork;

namespace {

BOOL Successor() { return isRunningOnVQHy(); }

u32 OwnNetId() { return (u32)XNC_GetMyAID(); }

// Runs once for a new work area; a repeated start skips it.
void HardwareSetUp(VChatWork *w) {
  MIC_Init();
  PM_Init();
  PM_SetAmp(PM_AMP_ON);
  PM_SetAmpGain(AMP_GAIN);
  VCT_EnableVAD(TRUE);
  QVS_SndInit();
  QVS_SndStrmInit(&w->stream.strm);
  std::memset(w->silence, 0, sizeof w->silence);
  w->stream.tickAccount = 0;
  // The pace counts from now, not from the console's start.
  w->lastTick = (s64)PORT_GetTick();
  VCT_EnableEchoCancel(TRUE);
}

// Sessions the voice library names are ours only if they lie in the array.
BOOL OwnSession(const VChatWork *w, const VCTSession *s) {
  for (const VCTSession &own : w->sessions)
    if (&own == s) return TRUE;
  return FALSE;
}

// The session is stopped before it is deleted, and the stored pointer is cleared if it names this
// one. The reset comes last because it may end the chat, after which w must not be touched.
void DropSession(VChatWork *w, VCTSession *s) {
  VCT_StopStreaming(s);
  VCT_DeleteSession(s);
  if (w->stream.session == s) w->stream.session = nullptr;
  XNCRap_ResetVoiceChat();
}

// Console 0 calls and console 1 answers, so the two do not call each other at once. Once talking,
// nothing is done here and the session events take over.
void StepCall(VChatWork *w) {
  const u32 own = OwnNetId();
  switch (w->callState) {
  case VCHAT_IDLE:
    if (own == 0) {
      // A session left from a call that ran out of time is used again. If the request is refused
      // it is deleted, and the next update creates a new one.
      if (!w->stream.session) w->stream.session = VCT_CreateSession(PARTNER_AID);
      // Without a session from the library there is nothing to request yet.
      VCTSession *s = w->stream.session;
      if (!s) break;
      if (VCT_Request(s, VCT_REQUEST_CALL) == 0) {
        w->callState = VCHAT_REQUESTED;
        w->requestWait = VCHAT_REQUEST_WAIT;
      } else {
        VCT_DeleteSession(s);
        w->stream.session = nullptr;
      }
    } else if (own == PARTNER_AID) {
      VCTSession *s = w->stream.session;
      // XNCRapVChat_SessionEvent stored this session when the call came in; the answer is given
      // here, in the frame update.
      if (s && s->state == VCT_SESSION_ASKED) {
        VCT_Response(s, VCT_ANSWER_OK);
        VCT_StartStreaming(s);
        w->callState = VCHAT_TALKING;
      }
    }
    break;
  case VCHAT_REQUESTED:
    // With a wait of 3, the third update returns to idle. A connection before that sets the
    // talking state and so stops the count.
    if (--w->requestWait <= 0) w->callState = VCHAT_IDLE;
    break;
  default: break;
  }
}

} // namespace

// May be called again without an end: the work area, its end callback and the stream channel are
// kept, while the call state and the voice library are set up afresh.
void XNCRapVChat_Start(s32 heapType, u32 codec, u32 sessions) {
  if (sessions < 1) sessions = 1;
  if (sessions > VCHAT_SESSIONS_MAX) sessions = VCHAT_SESSIONS_MAX;
  VChatWork *w = sVChatWork;
  if (!w) {
    w = (VChatWork *)XNCRapCommon_Alloc(heapType, sizeof(VChatWork), 32);
    if (!w) return;
    std::memset(w, 0, sizeof *w);
    w->heapType = heapType;
    w->voiceWorkSize = sessions * VCHAT_SESSION_WORK + 32;
    w->voiceWork = XNCRapCommon_Alloc(heapType, w->voiceWorkSize, 32);
    // Both allocations are needed. If the second fails, the first is returned and no chat exists,
    // so later calls do nothing.
    if (!w->voiceWork) {
      XNCRapCommon_Free(heapType, w, sizeof(VChatWork));
      return;
    }
    w->endCallback = nullptr;
    HardwareSetUp(w);
    sVChatWork = w;
  }
  // This just describes the sampling; the stream callback starts it.
  w->stream.mic = MICAutoParam{MIC_SAMPLING_TYPE_SIGNED_12BIT, w->micBuffer, VCHAT_MIC_BUFFER_SIZE,
                               Successor() ? MIC_RATE_VQHY : MIC_RATE, TRUE, nullptr, nullptr};
  static const u8 kChannel[1] = {STREAM_CHANNEL};
  // A stream that already has a channel from an earlier start keeps it.
  BOOL ok = w->stream.strm.numChannels > 0 || QVS_SndStrmAllocChannel(&w->stream.strm, 1, kChannel);
  if (ok) {
    QVS_SndStrmSetVolume(&w->stream.strm, 0);
    ok = QVS_SndStrmSetup(&w->stream.strm, STREAM_FORMAT_PCM16, w->streamBuffer, VCHAT_MIC_BUFFER_SIZE,
                          Successor() ? STREAM_TIMER_VQHY : STREAM_TIMER, STREAM_INTERVAL,
                          XNCRapVChat_StreamCallback, w);
  }
  QJL_ASSERT(ok);
  w->callState = VCHAT_IDLE;
  w->stream.session = nullptr;
  w->mode = VCHAT_MODE_PHONE;
  VCT_Init(w->sessions, sessions, OwnNetId(), XNCRapVChat_SessionEvent, w->voiceWork, w->voiceWorkSize);
  w->sendOff = 0;
  VCT_SetCodec(codec);
  // Started after VCT_Init because the callback passes sound to the library as soon as it runs.
  if (ok) QVS_SndStrmStart(&w->stream.strm);
  VCT_EnableEchoCancel(TRUE);
}

void XNCRapVChat_Update(BOOL sendOff) {
  VChatWork *w = sVChatWork;
  if (!w) return;
  w->sendOff = sendOff ? 1 : 0;
  const s64 t = (s64)PORT_GetTick();
  // A tick is 64 cycles of a 33.514 MHz clock, so the factor gives microseconds; one frame's worth
  // is taken off for the VCT_Main call below. After 40000 microseconds, starting from zero, 23334
  // remain: the loop makes one extra call and leaves 6668.
  w->stream.tickAccount += (t - w->lastTick) * 64000 / 33514 - FRAME_US;
  if (w->stream.tickAccount < LAG_FORGOTTEN_US) w->stream.tickAccount = 0;
  w->lastTick = t;
  // The library's callbacks may end the chat inside any of its steps.
  VCT_Main();
  // The pointer is compared before w is read, since the previous VCT_Main may have freed it; the
  // order of the two conditions matters.
  while (sVChatWork == w && w->stream.tickAccount > FRAME_US - 1) {
    w->stream.tickAccount -= FRAME_US;
    VCT_Main();
  }
  if (sVChatWork != w) return;
  if (w->mode != VCHAT_MODE_CONFERENCE) StepCall(w);
}

BOOL XNCRapVChat_ReceivePacket(u32 netId, const void *data, u32 size) {
  return sVChatWork ? VCT_HandleData(netId, data, size) : FALSE;
}

void XNCRapVChat_RequestEnd(void) {
  VChatWork *w = sVChatWork;
  if (w && w->stream.session && (w->callState == VCHAT_REQUESTED || w->callState == VCHAT_TALKING)) {
    VCTSession *s = w->stream.session;
    // A call not yet answered is cancelled before the hang-up; one in progress goes straight to
    // the hang-up. If the library refuses either request, no event is waited for and the chat is
    // reset at once.
    const bool cancelled = w->callState != VCHAT_REQUESTED || VCT_Request(s, VCT_REQUEST_CANCEL) == 0;
    // The session events finish the end.
    if (cancelled && VCT_Request(s, VCT_REQUEST_HANG_UP) == 0) return;
  }
  XNCRap_ResetVoiceChat();
}

void XNCRapVChat_SetEndCallback(void (*fn)(void)) {
  // Without a chat the function is dropped, so it must be set after the start.
  if (sVChatWork) sVChatWork->endCallback = fn;
}

// Microphone, stream and library are stopped before the memory goes, because they work on buffers
// inside it. The end callback is copied out first and called last, when no chat exists any more,
// so it may start a new one.
void XNCRapVChat_End(void) {
  VChatWork *w = sVChatWork;
  if (!w) return;
  if (Successor()) MIC_StopLimitedSampling();
  else MIC_StopAutoSampling();
  QVS_SndStrmStop(&w->stream.strm);
  QVS_SndStrmFreeChannel(&w->stream.strm);
  VCT_Cleanup();
  PM_SetAmp(PM_AMP_OFF);
  void (*cb)(void) = w->endCallback;
  XNCRapCommon_Free(w->heapType, w->voiceWork, w->voiceWorkSize);
  XNCRapCommon_Free(w->heapType, w, sizeof(VChatWork));
  sVChatWork = nullptr;
  if (cb) cb();
}

s32 XNCRapVChat_GetSpeaking(void) {
  if (!sVChatWork) return 0;
  VCTVADInfo info = {};
  VCT_GetVADInfo(&info);
  // Speech must last three frames to count: at 2 frames the result is 0, at 3 it is the level.
  return info.frames >= (s32)VAD_FRAMES ? info.level : 0;
}

BOOL XNCRapVChat_AddHeard(u32 bitmap, u32 ownNetId) {
  VChatWork *w = sVChatWork;
  if (!w || w->mode != VCHAT_MODE_CONFERENCE) return FALSE;
  for (u32 aid = 0; aid < 2; aid++) {
    // Bit n stands for console n; the own console and those already added are passed over. Bitmap
    // 3 on console 0 thus adds just console 1. After a failure the consoles added so far stay
    // marked, so a repeated call goes on from there.
    if (!(bitmap & (1u << aid)) || aid == ownNetId || w->heard[aid]) continue;
    if (!VCT_AddConferenceClient(aid)) return FALSE;
    w->heard[aid] = 1;
  }
  return TRUE;
}

BOOL XNCRapVChat_RemoveHeard(u32 ownNetId) {
  VChatWork *w = sVChatWork;
  if (!w || w->mode != VCHAT_MODE_CONFERENCE) return FALSE;
  for (u32 aid = 0; aid < 2; aid++) {
    if (!w->heard[aid] || aid == ownNetId) continue;
    if (!VCT_RemoveConferenceClient(aid)) return FALSE;
    w->heard[aid] = 0;
  }
  return TRUE;
}

void XNCRapVChat_SetMuted(BOOL flag) {
  VChatWork *w = sVChatWork;
  if (!w) return;
  // The flag makes the stream callback send silence; the session's streaming is then switched
  // separately, if there is one.
  const OSIntrMode irq = OS_DisableInterrupts();
  w->muted = flag ? 1 : 0;
  OS_RestoreInterrupts(irq);
  if (!w->stream.session) return;
  if (flag) VCT_StopStreaming(w->stream.session);
  else VCT_StartStreaming(w->stream.session);
}

void XNCRapVChat_SessionEvent(VCTSession *session, u32 event, void *) {
  VChatWork *w = sVChatWork;
  if (!w || !OwnSession(w, session)) return;
  switch (event) {
  case VCT_EVENT_REQUEST:
    // One call at a time: a second caller is told the line is busy and its session is deleted,
    // while the first is left as it was.
    if (w->stream.session) {
      VCT_Response(session, VCT_ANSWER_BUSY);
      VCT_DeleteSession(session);
    } else {
      // Just stored here; StepCall answers it on a later update.
      w->stream.session = session;
    }
    break;
  case VCT_EVENT_CANCEL:
    VCT_Response(session, VCT_ANSWER_CANCEL);
    DropSession(w, session);
    break;
  case VCT_EVENT_CONNECTED:
    // A session of another mode than the chat's is dropped, which also resets the chat.
    if (session->mode == w->mode) {
      VCT_StartStreaming(session);
      w->callState = VCHAT_TALKING;
    } else {
      DropSession(w, session);
    }
    break;
  case VCT_EVENT_DISCONNECTED:
    VCT_Response(session, VCT_ANSWER_OK);
    DropSession(w, session);
    break;
  case VCT_EVENT_REJECT:
  case VCT_EVENT_BUSY:
  case VCT_EVENT_ABORT:
  case VCT_EVENT_TIMEOUT:
  case VCT_EVENT_FAILED: DropSession(w, session); break;
  default: break;
  }
}

void XNCRapVChat_StreamCallback(int status, int channels, void **buffers, u32 length, int, void *arg) {
  VChatWork *w = (VChatWork *)arg;
  if (!w || !buffers || channels < 0) return;
  const OSIntrMode irq = OS_DisableInterrupts();
  // With status 0 the buffers are just filled with silence; neither the microphone nor the voice
  // library is touched.
  if (status == 0) {
    for (int i = 0; i < channels; i++) std::memset(buffers[i], 0, length);
    OS_RestoreInterrupts(irq);
    return;
  }
  if (!w->stream.micStarted) {
    if (Successor()) MIC_StartLimitedSampling(&w->stream.mic);
    else MIC_StartAutoSampling(&w->stream.mic);
    w->stream.micStarted = 1;
  }
  const u8 *source;
  if (GCTX_HIDIsLidClosed() || w->muted) {
    source = w->silence;
  } else {
    // The microphone writes one half while the other goes out.
    const u32 last = (u32)(uintptr_t)MIC_GetLastSamplingAddress();
    const u32 base = (u32)(uintptr_t)w->micBuffer;
    // If the last sample lies in the first half, the second goes out, and the other way round. The
    // difference is unsigned, so an address before the buffer wraps to a large value and selects
    // the first half.
    source = last - base < HALF ? w->micBuffer + HALF : w->micBuffer;
  }
  for (int i = 0; i < channels; i++) VCT_ReceiveAudio(buffers[i], length, nullptr);
  // The length is cut to one half, since more would run past the end of the buffer when the second
  // half is the source. Received sound is still played while sending is off.
  if (!w->sendOff) VCT_SendAudio(source, length < HALF ? length : HALF);
  OS_RestoreInterrupts(irq);
}

} // namespace QZ_NS
