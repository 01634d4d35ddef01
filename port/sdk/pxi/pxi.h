// The processor link, game side: tag callbacks with their ready words, and
// the two send operations. A word sent becomes a 16-byte message on a host
// ring served by its own thread; game-side callbacks run on "PXI7to9".
#pragma once
#include "base/qz_types.h"

typedef u32 PXIFifoTag;
typedef void (*PXIFifoCallback)(PXIFifoTag tag, u64 data, int err);

enum : u32 {
  PXI_FIFO_TAG_EX = 0,
  PXI_FIFO_TAG_NVRAM = 4,
  PXI_FIFO_TAG_RTC = 5,
  PXI_FIFO_TAG_TOUCHPANEL = 6,
  PXI_FIFO_TAG_SOUND = 7,
  PXI_FIFO_TAG_PM = 8,
  PXI_FIFO_TAG_MIC = 9,
  PXI_FIFO_TAG_WM = 10,
  PXI_FIFO_TAG_FS = 11,
  PXI_FIFO_TAG_OS = 12,
  PXI_FIFO_TAG_CTRDG = 13,
  PXI_FIFO_TAG_CARD = 14,
  PXI_FIFO_TAG_WVR = 15,
  PXI_FIFO_TAG_CTRDG_Ex = 16,
  PXI_FIFO_TAG_CTRDG_PHI = 17,
  PXI_FIFO_TAG_MI = 18,
  PXI_FIFO_TAG_SCFG = 23,
  PXI_FIFO_TAG_SNDEX = 24,
  PXI_MAX_FIFO_TAG = 32,

  PXI_FIFO_SUCCESS = 0,
  PXI_FIFO_FAIL_SEND_ERR = (u32)-1,
  PXI_FIFO_FAIL_SEND_FULL = (u32)-2,
  PXI_FIFO_FAIL_RECV_ERR = (u32)-3,
  PXI_FIFO_FAIL_RECV_EMPTY = (u32)-4,

  PXI_PROC_ARM9 = 0,  // the game side
  PXI_PROC_ARM7 = 1,  // the second side

  // Ready words in the system area.
  SIM_SYS_PXI_READY9 = 0x388,
  SIM_SYS_PXI_READY7 = 0x38C,

  // Link registers in s_ioreg9.
  PXI_REG_SYNC = 0x180,
  PXI_REG_FIFO_CNT = 0x184,
  PXI_REG_SEND = 0x188,

  // FIFO control bits.
  PXI_CNT_SEND_FULL = 0x0002,
  PXI_CNT_SEND_IRQ = 0x0004,
  PXI_CNT_SEND_CLEAR = 0x0008,
  PXI_CNT_RECV_EMPTY = 0x0100,
  PXI_CNT_RECV_IRQ = 0x0400,
  PXI_CNT_ERROR = 0x4000,
  PXI_CNT_ENABLE = 0x8000,
};

// One word on its way through a host ring.
struct SIM_PxiMessage {
  u32 tag;
  u32 err;
  u64 data;  // whole: a host pointer can be passed
};
static_assert(sizeof(SIM_PxiMessage) == 16, "a link message is 16 bytes");

extern "C" {
extern PXIFifoCallback FifoRecvCallbackTable[PXI_MAX_FIFO_TAG];
extern PXIFifoCallback FifoRecvCallbackTable7[PXI_MAX_FIFO_TAG];
extern u32 FifoCtrlInit;
// The receive register of the register-level path.
extern u32 PXIi_RecvFifoReg;

void PXI_Init(void);
void PXI_InitFifo(void);
void PXI_SetFifoRecvCallback(PXIFifoTag tag, PXIFifoCallback callback);
void PXI_SetFifoRecvCallback7(PXIFifoTag tag, PXIFifoCallback callback);
int PXI_IsCallbackReady(PXIFifoTag tag, u32 proc);
PXIFifoCallback PXI_WIN_GetCallback(PXIFifoTag tag);
// Both return 0, or -1 when the ring was full and the message is lost.
s32 PXI_SendWordByFifo(PXIFifoTag tag, u64 data, int err);
s32 PXI_SendWordByFifo7(PXIFifoTag tag, u64 data, int err);
void PXI_SetFifoSendCallback(void (*handler)(void));

void PXIi_HandlerRecvFifoNotEmpty(void);
s32 PXIi_GetFromFifo(u32 *word);
s32 PXIi_SetToFifo(u32 word);
}
