#include "tp/tp.h"

#include "base/machine_mem.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "pxi/pxi.h"

QZ_MACHBSS TP_Point s_tpData;
QZ_MACHBSS TPiWork tpState;
// Automatic sampling in progress, and the V-blank up to which the ring
// holds its samples.
QZ_MACHBSS static u16 s_tpAutoOn;
QZ_MACHBSS static u32 s_tpAutoBlank;

enum : u32 {
  TP_WORD_SAMPLING = 0x03000000,
  TP_WORD_AUTO_ON = 0x02000100,     // + frequency (low 8 bits)
  TP_WORD_AUTO_VCOUNT = 0x01010000, // + V-count (low 16 bits)
  TP_WORD_AUTO_OFF = 0x03000200,
  TP_SCREEN_X_MAX = 255,
  TP_SCREEN_Y_MAX = 191,
};

static BOOL SendWord(u32 word) { return PXI_SendWordByFifo(PXI_FIFO_TAG_TOUCHPANEL, word, 0) >= 0; }

// Called with interrupts disabled, right after the send.
static void NoteSent(TPRequestCommand kind, BOOL sent) {
  u16 bit = (u16)(1u << kind);
  if (sent) {
    tpState.command_flg |= bit;
    tpState.err_flg &= (u16)~bit;
    return;
  }
  tpState.err_flg |= bit;
  if (tpState.callback) tpState.callback(kind, TP_RESULT_PXI_BUSY, 0);
}

// The host never answers this channel, so nothing arrives here.
static void TpCallback(PXIFifoTag, u64, int) {}

// Stands in for the second processor's sampler: each V-blank since the last
// look puts `frequence` samples into the ring, the index naming the newest.
// The frame's sample is all the host keeps, so frames the program did not
// look at get the current one too.
static void FillAutoRing(void) {
  if (!s_tpAutoOn) return;
  const u32 now = OS_GetVBlankCount();
  const u64 total = (u64)(u32)(now - s_tpAutoBlank) * tpState.frequence;
  s_tpAutoBlank = now;
  const u32 size = tpState.bufSize;
  if (!total || !size || !tpState.samplingBufs) return;
  const u64 written = total < size ? total : size;
  u32 index = (u32)((tpState.index + (total - written)) % size);
  for (u64 i = 0; i < written; i++) {
    index = (index + 1) % size;
    tpState.samplingBufs[index] = s_tpData;
  }
  tpState.index = (u16)index;
}

extern "C" {

void TP_Init(void) {
  QZ_MACHBSS static u16 initial;
  if (initial) return;
  initial = 1;
  PXI_Init();
  tpState.index = 0;
  tpState.callback = nullptr;
  tpState.samplingBufs = nullptr;
  tpState.state = 0;
  tpState.calibrate_flg = FALSE;
  tpState.command_flg = 0;
  tpState.err_flg = 0;
  s_tpAutoOn = 0;
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_TOUCHPANEL, TpCallback);
}

// The owner settings are not consulted: fixed values serve every program.
BOOL TP_GetUserInfo(TPCalibrateParam *param) {
  param->x0 = TP_USER_X0;
  param->y0 = TP_USER_Y0;
  param->xDotSize = TP_USER_X_DOT_SIZE;
  param->yDotSize = TP_USER_Y_DOT_SIZE;
  return TRUE;
}

void TP_SetCalibrateParam(const TPCalibrateParam *param) {
  if (!param) {
    tpState.calibrate_flg = FALSE;
    return;
  }
  OSIntrMode e = OS_DisableInterrupts();
  tpState.calibrate = *param;
  OS_RestoreInterrupts(e);
  tpState.calibrate_flg = TRUE;
}

void TP_RequestSamplingAsync(void) {
  OSIntrMode e = OS_DisableInterrupts();
  NoteSent(TP_REQUEST_COMMAND_SAMPLING, SendWord(TP_WORD_SAMPLING));
  OS_RestoreInterrupts(e);
}

void TP_WaitBusy(u32) {}

u32 TP_WaitRawResult(TP_Point *result) {
  TP_WaitBusy(TP_REQUEST_COMMAND_FLAG_SAMPLING);
  if (tpState.err_flg & TP_REQUEST_COMMAND_FLAG_SAMPLING) return 1;
  *result = s_tpData;
  SIM_TouchSampled(result);
  return 0;
}

// The host's samples are pixels already: calibration only clamps them to
// the screen.
void TP_GetCalibratedPoint(TP_Point *dest, const TP_Point *src) {
  TP_Point s = *src;
  if (!tpState.calibrate_flg) {
    *dest = s;
    return;
  }
  dest->touch = s.touch;
  dest->validity = s.validity;
  if (s.touch == 0) {
    dest->x = 0;
    dest->y = 0;
    return;
  }
  dest->x = s.x > TP_SCREEN_X_MAX ? (u16)TP_SCREEN_X_MAX : s.x;
  dest->y = s.y > TP_SCREEN_Y_MAX ? (u16)TP_SCREEN_Y_MAX : s.y;
}

void TP_RequestAutoSamplingStartAsync(u16 vcount, u16 frequence, TP_Point samplingBufs[], u16 bufSize) {
  tpState.samplingBufs = samplingBufs;
  tpState.bufSize = bufSize;
  tpState.frequence = frequence;
  tpState.index = 0;
  for (u32 i = 0; i < bufSize; i++) samplingBufs[i].touch = TP_TOUCH_OFF;
  OSIntrMode e = OS_DisableInterrupts();
  BOOL sent = SendWord(TP_WORD_AUTO_ON | (frequence & 0xFFu)) && SendWord(TP_WORD_AUTO_VCOUNT | vcount);
  NoteSent(TP_REQUEST_COMMAND_AUTO_ON, sent);
  if (sent) {
    s_tpAutoOn = 1;
    s_tpAutoBlank = OS_GetVBlankCount();
  }
  OS_RestoreInterrupts(e);
}

// The frames up to the stop still reach the ring.
void TP_RequestAutoSamplingStopAsync(void) {
  FillAutoRing();
  OSIntrMode e = OS_DisableInterrupts();
  BOOL sent = SendWord(TP_WORD_AUTO_OFF);
  NoteSent(TP_REQUEST_COMMAND_AUTO_OFF, sent);
  if (sent) s_tpAutoOn = 0;
  OS_RestoreInterrupts(e);
}

// A coordinate counts once a later sample of the same touch confirms it;
// the host's samples are always valid, so the second look settles both.
void TP_GetLatestRawPointInAuto(TP_Point *result) {
  FillAutoRing();
  result->validity = TP_VALIDITY_INVALID_XY;
  SIM_TouchSampled(&s_tpData);
  if (tpState.frequence == 1 || tpState.bufSize == 1) {
    *result = tpState.samplingBufs[tpState.index];
    return;
  }
  for (int i = 0; i < (int)tpState.frequence && i < (int)tpState.bufSize - 1; i++) {
    TP_Point s = s_tpData;
    if (s.touch == TP_TOUCH_OFF) {
      *result = s;
      return;
    }
    if ((result->validity & TP_VALIDITY_INVALID_X) && !(s.validity & TP_VALIDITY_INVALID_X)) {
      result->x = s.x;
      if (i > 0) result->validity &= (u16)~TP_VALIDITY_INVALID_X;
    }
    if ((result->validity & TP_VALIDITY_INVALID_Y) && !(s.validity & TP_VALIDITY_INVALID_Y)) {
      result->y = s.y;
      if (i > 0) result->validity &= (u16)~TP_VALIDITY_INVALID_Y;
    }
    if (result->validity == TP_VALIDITY_VALID) {
      result->touch = TP_TOUCH_ON;
      return;
    }
  }
  result->touch = TP_TOUCH_ON;
}

u16 TP_GetLatestIndexInAuto(void) {
  FillAutoRing();
  return tpState.index;
}

u32 TP_CheckError(u32 mask) { return tpState.err_flg & mask; }

}  // extern "C"
