// The microphone. The host has none: requests go out on the processor link
// and nothing answers them, so the first request that passes its checks is
// accepted and every later one finds the library busy until a reset. No
// sample is written into a caller's buffer but the tests' (below).
#pragma once
#include "base/qz_types.h"

typedef u32 MICResult;
typedef u32 MICSamplingType;
typedef void (*MICCallback)(MICResult result, void *arg);
typedef void (*MICBufferFullCallback)(MICResult result, void *arg);

enum : u32 {
  MIC_RESULT_SUCCESS = 0,
  MIC_RESULT_BUSY = 1,
  MIC_RESULT_ILLEGAL_PARAMETER = 2,
  MIC_RESULT_SEND_ERROR = 3,

  MIC_SAMPLING_TYPE_8BIT = 0,
  MIC_SAMPLING_TYPE_12BIT = 1,
  MIC_SAMPLING_TYPE_SIGNED_8BIT = 2,
  MIC_SAMPLING_TYPE_SIGNED_12BIT = 3,
  MIC_SAMPLING_TYPE_12BIT_FILTER_OFF = 4,
  MIC_SAMPLING_TYPE_SIGNED_12BIT_FILTER_OFF = 5,
  MIC_SAMPLING_TYPE_MAX = 6,

  MIC_SAMPLING_RATE_LIMIT = 1024,  // the lowest rate accepted
  MIC_BUFFER_ALIGN = 32,

  // The word of the system area that holds the last sampling address.
  SIM_SYS_MIC_LAST_ADDRESS = 0x390,
};

// Automatic sampling parameters.
struct MICAutoParam {
  MICSamplingType type;
  void *buffer;
  u32 size;       // bytes
  u32 rate;
  BOOL loop_enable;
  MICBufferFullCallback full_callback;
  void *full_arg;
};

// The library's work record (machine memory).
struct MICWork {
  u32 lock;  // a request is in progress
  MICCallback callback;
  void *callbackArg;
  MICResult commonResult;
  MICBufferFullCallback full;
  void *fullArg;
  void *dst_buf;  // receives a single sample
  // The accepted automatic sampling, for the tests' samples: its buffer and
  // size, and whether it runs (an accepted start sets it, any stop clears it).
  void *autoBuffer;
  u32 autoSize;
  u32 autoRunning;
};

extern "C" {
extern MICWork micWork;

void MIC_Init(void);
MICResult MIC_DoSamplingAsync(MICSamplingType type, void *buf, MICCallback callback, void *arg);
MICResult MIC_StartAutoSamplingAsync(const MICAutoParam *param, MICCallback callback, void *arg);
MICResult MIC_StopAutoSamplingAsync(MICCallback callback, void *arg);
MICResult MIC_AdjustAutoSamplingAsync(u32 rate, MICCallback callback, void *arg);
MICResult MIC_DoSampling(MICSamplingType type, void *buf);
MICResult MIC_StartAutoSampling(const MICAutoParam *param);
MICResult MIC_StopAutoSampling(void);
MICResult MIC_AdjustAutoSampling(u32 rate);
// The extended console's codec never runs here: limited sampling is
// automatic sampling.
MICResult MIC_StartLimitedSamplingAsync(const MICAutoParam *param, MICCallback callback, void *arg);
MICResult MIC_StopLimitedSamplingAsync(MICCallback callback, void *arg);
MICResult MIC_AdjustLimitedSamplingAsync(u32 rate, MICCallback callback, void *arg);
MICResult MIC_StartLimitedSampling(const MICAutoParam *param);
MICResult MIC_StopLimitedSampling(void);
MICResult MIC_AdjustLimitedSampling(u32 rate);
void *MIC_GetLastSamplingAddress(void);

// Tests only: the second processor's part of a running automatic sampling.
// Writes `samples` (at most the buffer's size) into its buffer and reports
// the buffer full, result 0, to its callback from a host thread of its own,
// as the processor link would; returns once the callback has run. FALSE
// when no sampling runs. Once a stop has returned no callback runs.
BOOL SIM_MicFeedForTest(const void *samples, u32 count);
}
