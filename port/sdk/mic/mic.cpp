#include "mic/mic.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/machine_mem.h"
#include "os/os_thread.h"
#include "pxi/pxi.h"
#include "hw/sim_hw.h"

QZ_MACHBSS MICWork micWork;
QZ_MACHBSS static BOOL micInitialized;

enum : u32 {
  MIC_WORD_ONE_SAMPLING = 0x03004000,   // + code
  MIC_WORD_AUTO_START = 0x02004100,     // + code, then six more words
  MIC_WORD_AUTO_STOP = 0x03004200,
  MIC_WORD_AUTO_ADJUST = 0x02004300,    // then two more words
  MIC_WORD_LAST_OF_7 = 0x01060000,
  MIC_WORD_LAST_OF_3 = 0x01020000,
  MIC_CODE_LOOP = 0x10,
};

// The tests' samples: delivery and stops meet under one host lock, so that
// a stop that has returned sees no callback after it.
static std::mutex sFeedMx;

// Codes of the automatic sampling types: the filtered 12-bit kinds skip two.
static const u32 kAutoCode[MIC_SAMPLING_TYPE_MAX] = {0, 1, 2, 3, 5, 7};

static u32 Hi(u32 v) { return v >> 16; }
static u32 Lo(u32 v) { return v & 0xFFFF; }

static BOOL SendWords(const u32 *words, int n) {
  for (int i = 0; i < n; i++)
    if (PXI_SendWordByFifo(PXI_FIFO_TAG_MIC, words[i], 0) < 0) return FALSE;
  return TRUE;
}

// Takes the library for one request, or tells it is busy.
static BOOL Lock(void) {
  OSIntrMode e = OS_DisableInterrupts();
  BOOL taken = __atomic_exchange_n(&micWork.lock, 1u, __ATOMIC_ACQ_REL) == 0;
  OS_RestoreInterrupts(e);
  return taken;
}

static MICResult Send(const u32 *words, int n) {
  return SendWords(words, n) ? MIC_RESULT_SUCCESS : MIC_RESULT_SEND_ERROR;
}

// The host never answers this channel, so nothing arrives here: the lock
// stays taken and no callback runs.
static void MicCommonCallback(PXIFifoTag, u64, int) {}

// Where a synchronous request's final result would land.
static void MicGetResultCallback(MICResult result, void *) { micWork.commonResult = result; }

static BOOL BadAutoParam(const MICAutoParam *p) {
  return ((uintptr_t)p->buffer % MIC_BUFFER_ALIGN) != 0 || (p->size % MIC_BUFFER_ALIGN) != 0 || p->size == 0 ||
         p->rate < MIC_SAMPLING_RATE_LIMIT || p->type >= MIC_SAMPLING_TYPE_MAX;
}

extern "C" {

void MIC_Init(void) {
  if (micInitialized) return;
  micInitialized = TRUE;
  micWork.lock = 0;
  micWork.callback = nullptr;
  PXI_Init();
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_MIC_LAST_ADDRESS, 0);
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_MIC, MicCommonCallback);
}

MICResult MIC_DoSamplingAsync(MICSamplingType type, void *buf, MICCallback callback, void *arg) {
  if (type > MIC_SAMPLING_TYPE_SIGNED_12BIT) return MIC_RESULT_ILLEGAL_PARAMETER;
  if (!Lock()) return MIC_RESULT_BUSY;
  micWork.callback = callback;
  micWork.callbackArg = arg;
  micWork.dst_buf = buf;
  u32 word = MIC_WORD_ONE_SAMPLING + type;
  return Send(&word, 1);
}

// The buffer address goes out as 32 bits, as the second processor takes it.
MICResult MIC_StartAutoSamplingAsync(const MICAutoParam *param, MICCallback callback, void *arg) {
  if (BadAutoParam(param)) return MIC_RESULT_ILLEGAL_PARAMETER;
  if (!Lock()) return MIC_RESULT_BUSY;
  micWork.callback = callback;
  micWork.callbackArg = arg;
  {
    std::lock_guard<std::mutex> hold(sFeedMx);
    micWork.full = param->full_callback;
    micWork.fullArg = param->full_arg;
    micWork.autoBuffer = param->buffer;
    micWork.autoSize = param->size;
    micWork.autoRunning = 1;
  }
  u32 code = kAutoCode[param->type] | (param->loop_enable ? (u32)MIC_CODE_LOOP : 0u);
  u32 address = (u32)(uintptr_t)param->buffer;
  const u32 words[] = {MIC_WORD_AUTO_START + code, 0x10000 | Hi(address),    0x20000 | Lo(address),
                       0x30000 | Hi(param->size), 0x40000 | Lo(param->size), 0x50000 | Hi(param->rate),
                       MIC_WORD_LAST_OF_7 | Lo(param->rate)};
  return Send(words, 7);
}

MICResult MIC_StopAutoSamplingAsync(MICCallback callback, void *arg) {
  {
    // The tests' second side takes every stop, also one the busy library keeps.
    std::lock_guard<std::mutex> hold(sFeedMx);
    micWork.autoRunning = 0;
  }
  if (!Lock()) return MIC_RESULT_BUSY;
  micWork.callback = callback;
  micWork.callbackArg = arg;
  u32 word = MIC_WORD_AUTO_STOP;
  return Send(&word, 1);
}

MICResult MIC_AdjustAutoSamplingAsync(u32 rate, MICCallback callback, void *arg) {
  if (rate < MIC_SAMPLING_RATE_LIMIT) return MIC_RESULT_ILLEGAL_PARAMETER;
  if (!Lock()) return MIC_RESULT_BUSY;
  micWork.callback = callback;
  micWork.callbackArg = arg;
  const u32 words[] = {MIC_WORD_AUTO_ADJUST, 0x10000 | Hi(rate), MIC_WORD_LAST_OF_3 | Lo(rate)};
  return Send(words, 3);
}

// The wait for completion would end with the reply; none comes, so the
// immediate result is the answer.
MICResult MIC_DoSampling(MICSamplingType type, void *buf) {
  micWork.commonResult = MIC_DoSamplingAsync(type, buf, MicGetResultCallback, nullptr);
  return micWork.commonResult;
}

MICResult MIC_StartAutoSampling(const MICAutoParam *param) {
  micWork.commonResult = MIC_StartAutoSamplingAsync(param, MicGetResultCallback, nullptr);
  return micWork.commonResult;
}

MICResult MIC_StopAutoSampling(void) {
  micWork.commonResult = MIC_StopAutoSamplingAsync(MicGetResultCallback, nullptr);
  return micWork.commonResult;
}

MICResult MIC_AdjustAutoSampling(u32 rate) {
  micWork.commonResult = MIC_AdjustAutoSamplingAsync(rate, MicGetResultCallback, nullptr);
  return micWork.commonResult;
}

MICResult MIC_StartLimitedSamplingAsync(const MICAutoParam *param, MICCallback callback, void *arg) {
  return MIC_StartAutoSamplingAsync(param, callback, arg);
}
MICResult MIC_StopLimitedSamplingAsync(MICCallback callback, void *arg) {
  return MIC_StopAutoSamplingAsync(callback, arg);
}
MICResult MIC_AdjustLimitedSamplingAsync(u32 rate, MICCallback callback, void *arg) {
  return MIC_AdjustAutoSamplingAsync(rate, callback, arg);
}
MICResult MIC_StartLimitedSampling(const MICAutoParam *param) { return MIC_StartAutoSampling(param); }
MICResult MIC_StopLimitedSampling(void) { return MIC_StopAutoSampling(); }
MICResult MIC_AdjustLimitedSampling(u32 rate) { return MIC_AdjustAutoSampling(rate); }

void *MIC_GetLastSamplingAddress(void) {
  return (void *)(uintptr_t)SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_MIC_LAST_ADDRESS);
}

BOOL SIM_MicFeedForTest(const void *samples, u32 count) {
  {
    std::lock_guard<std::mutex> hold(sFeedMx);
    if (!micWork.autoRunning || !micWork.autoBuffer) return FALSE;
    std::memcpy(micWork.autoBuffer, samples, count < micWork.autoSize ? count : micWork.autoSize);
  }
  // The full buffer is reported from another thread, as the link reports it.
  BOOL heard = FALSE;
  std::thread link([&heard] {
    std::lock_guard<std::mutex> hold(sFeedMx);
    if (!micWork.autoRunning || !micWork.full) return;
    micWork.full(MIC_RESULT_SUCCESS, micWork.fullArg);
    heard = TRUE;
  });
  link.join();
  return heard;
}

}  // extern "C"
