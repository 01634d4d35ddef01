// The touch panel. The host front end writes the current sample into
// s_tpData once per frame, already in pixels of the lower screen; the
// library reads that record directly. Requests still go out on the
// processor link, but nothing answers them: busy bits stay set and no error
// is ever reported. While automatic sampling is on, the library itself puts
// the frame's sample into the ring `frequence` times each V-blank.
#pragma once
#include "base/qz_types.h"

struct TP_Point {
  u16 x;         // 0-255 on the host
  u16 y;         // 0-191 on the host
  u16 touch;     // TP_TOUCH_ON while touched
  u16 validity;  // TP_VALIDITY_* bits; the host writes 0
};
static_assert(sizeof(TP_Point) == 8, "a touch sample is 8 bytes");

struct TPCalibrateParam {
  s16 x0;        // x origin
  s16 y0;        // y origin
  s16 xDotSize;
  s16 yDotSize;
};

typedef u32 TPRequestCommand;
typedef u32 TPRequestResult;
typedef void (*TPRecvCallback)(TPRequestCommand command, TPRequestResult result, u16 index);

enum : u32 {
  TP_TOUCH_OFF = 0,
  TP_TOUCH_ON = 1,
  TP_VALIDITY_VALID = 0,
  TP_VALIDITY_INVALID_X = 1,
  TP_VALIDITY_INVALID_Y = 2,
  TP_VALIDITY_INVALID_XY = 3,

  // Request kinds; the busy and error bits are 1 << kind.
  TP_REQUEST_COMMAND_SAMPLING = 0,
  TP_REQUEST_COMMAND_AUTO_ON = 1,
  TP_REQUEST_COMMAND_AUTO_OFF = 2,
  TP_REQUEST_COMMAND_SET_STABILITY = 3,
  TP_REQUEST_COMMAND_FLAG_SAMPLING = 1u << TP_REQUEST_COMMAND_SAMPLING,
  TP_REQUEST_COMMAND_FLAG_AUTO_ON = 1u << TP_REQUEST_COMMAND_AUTO_ON,
  TP_REQUEST_COMMAND_FLAG_AUTO_OFF = 1u << TP_REQUEST_COMMAND_AUTO_OFF,
  TP_REQUEST_COMMAND_FLAG_SET_STABILITY = 1u << TP_REQUEST_COMMAND_SET_STABILITY,

  TP_RESULT_SUCCESS = 0,
  TP_RESULT_PXI_BUSY = 4,  // the request could not be sent

  // Fixed calibration handed out instead of the owner's.
  TP_USER_X0 = 686,
  TP_USER_Y0 = 1420,
  TP_USER_X_DOT_SIZE = 3621,
  TP_USER_Y_DOT_SIZE = 4616,
};

// The library's record (machine memory).
struct TPiWork {
  TPRecvCallback callback;
  u16 command_flg;    // busy bits
  u16 err_flg;        // error bits
  u16 calibrate_flg;
  u16 state;          // of the last result
  u16 index;          // newest entry of the automatic ring
  u16 frequence;
  TP_Point *samplingBufs;
  u16 bufSize;
  TPCalibrateParam calibrate;
  TP_Point buf;       // last sample of a completed single request
};

// The current touch sample, written by the host frame (machine memory).
extern TP_Point s_tpData;

extern "C" {
extern TPiWork tpState;

void TP_Init(void);
BOOL TP_GetUserInfo(TPCalibrateParam *param);
void TP_SetCalibrateParam(const TPCalibrateParam *param);
void TP_RequestSamplingAsync(void);
void TP_WaitBusy(u32 mask);
u32 TP_WaitRawResult(TP_Point *result);
void TP_GetCalibratedPoint(TP_Point *dest, const TP_Point *src);
void TP_RequestAutoSamplingStartAsync(u16 vcount, u16 frequence, TP_Point samplingBufs[], u16 bufSize);
void TP_RequestAutoSamplingStopAsync(void);
void TP_GetLatestRawPointInAuto(TP_Point *result);
u16 TP_GetLatestIndexInAuto(void);
u32 TP_CheckError(u32 mask);

// The host's touch log (front end): 1 when the sample is touched.
int SIM_TouchSampled(const TP_Point *sample);
}
