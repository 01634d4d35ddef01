// DMA and new DMA. Nothing runs in the background on the host: copies, fills
// and sends finish before the call returns, asynchronous forms call their
// callback at once, transfers only the console hardware could make keep
// their register values, and H-blank transfers are records that the video
// core applies line by line.
#pragma once
#include "base/qz_types.h"

typedef void (*MIDmaCallback)(void *arg);
typedef void (*MINDmaCallback)(void *arg);

// One new-DMA channel's configuration.
struct MINDmaConfig {
  u32 intervalTimer;
  u32 prescaler;   // already in its register position
  u32 blockWord;   // block-size bits of the control word
  u32 wordCount;   // words per block; 0xFFFFFFFF: the whole transfer
};

constexpr u32 MI_DMA_NUM = 4;
constexpr u32 MI_NDMA_NUM = 4;
// Control word bits.
constexpr u32 MI_DMA_ENABLE = 0x80000000u;
constexpr u32 MI_DMA_IF_ENABLE = 0x40000000u;
constexpr u32 MI_DMA_TIMING_MASK = 0x38000000u;
constexpr u32 MI_DMA_TIMING_VBLANK = 0x08000000u;
constexpr u32 MI_DMA_TIMING_HBLANK = 0x10000000u;
constexpr u32 MI_DMA_32BIT_BUS = 0x04000000u;
constexpr u32 MI_DMA_CONTINUOUS_ON = 0x02000000u;
constexpr u32 MI_DMA_SRC_FIX = 0x01000000u;
constexpr u32 MI_DMA_SRC_DEC = 0x00800000u;
constexpr u32 MI_DMA_DEST_FIX = 0x00400000u;
constexpr u32 MI_DMA_COUNT_MASK = 0x001FFFFFu;
// Register offsets in s_ioreg9.
constexpr u32 MI_DMA_REG_BASE = 0xB0;      // channel n: source, destination, control at + 12 n
constexpr u32 MI_DMA_FILL_BASE = 0xE0;     // channel n's fill value at + 4 n
// MIi_DmaSetParameters flags.
constexpr u32 MIi_DMA_FLAG_NOINT = 0x1;
constexpr u32 MIi_DMA_FLAG_WAIT = 0x2;
constexpr u32 MIi_DMA_FLAG_NORESET = 0x4;
constexpr u32 MIi_DMA_FLAG_FILL32 = 0x10;
constexpr u32 MIi_DMA_FLAG_FILL16 = 0x20;
// The direction argument of the channel-0 source check.
constexpr u32 MIi_DMA_SRC_UP = 0;
constexpr u32 MIi_DMA_SRC_DOWN = 0x800000;
constexpr u32 MIi_DMA_SRC_FIXED = 0x1000000;
// New-DMA start timing without a device.
constexpr u32 MI_NDMA_IMM = 0x10000000u;
constexpr u32 MI_NDMA_TIMING_VBLANK = 0x06000000u;
constexpr u32 MI_NDMA_RR = 0x80000000u;

extern "C" {
// Copies, sends and fills, done at once.
void MIi_DmaCopy32(u32 dmaNo, const void *src, void *dest, u32 size);
void MIi_DmaCopy16(u32 dmaNo, const void *src, void *dest, u32 size);
void MIi_DmaSend32(u32 dmaNo, const void *src, void *dest, u32 size);
void MIi_DmaSend16(u32 dmaNo, const void *src, void *dest, u32 size);
void MIi_DmaFill32(u32 dmaNo, void *dest, u32 data, u32 size);
void MIi_DmaFill16(u32 dmaNo, void *dest, u16 data, u32 size);
void MIi_DmaCopy32Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg);
void MIi_DmaCopy16Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg);
void MIi_DmaSend32Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg);
void MIi_DmaSend16Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg);
void MIi_DmaFill32Async(u32 dmaNo, void *dest, u32 data, u32 size, MIDmaCallback callback, void *arg);
void MIi_DmaFill16Async(u32 dmaNo, void *dest, u16 data, u32 size, MIDmaCallback callback, void *arg);

// Ends the program for a channel-0 source in the I/O registers.
void MIi_CheckDma0SourceAddress(u32 dmaNo, const void *src, u32 size, u32 dir);
void MIi_CheckAnotherAutoDMA(u32 dmaNo, u32 dmaType);

// Channel control.
void MI_WaitDma(u32 dmaNo);
int MI_IsDmaBusy(u32 dmaNo);
void MI_StopDma(u32 dmaNo);
void MI_StopAllDma(void);
void MI_Init(void);
void MI_DmaRestart(u32 dmaNo);
void MIi_SetDmaSrc16(u32 dmaNo, const void *src);
void MIi_SetDmaSrc32(u32 dmaNo, const void *src);
void MIi_SetDmaDest16(u32 dmaNo, void *dest);
void MIi_SetDmaDest32(u32 dmaNo, void *dest);
void MIi_SetDmaSize16(u32 dmaNo, u32 size);
void MIi_SetDmaSize32(u32 dmaNo, u32 size);

// Register programming (register values only, no transfer).
void MIi_DmaSetParams(u32 dmaNo, u32 src, u32 dest, u32 ctrl);
void MIi_DmaSetParams_noInt(u32 dmaNo, u32 src, u32 dest, u32 ctrl);
void MIi_DmaSetParams_wait(u32 dmaNo, u32 src, u32 dest, u32 ctrl);
u32 MIi_DmaSetParams_wait_noInt(u32 dmaNo, u32 src, u32 dest, u32 ctrl);
u32 MIi_DmaSetParameters(u32 dmaNo, u32 src, u32 dest, u32 ctrl, u32 flags);
void MIi_DmaRecv16Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg,
                        int enable);
void MIi_DmaPipe16Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg,
                        int enable);
void MIi_CardDmaCopy32(u32 dmaNo, const void *src, void *dest, u32 size);

// H-blank transfers: per channel, size bytes a display line from src + k x
// size for line k.
void MI_HBlankDmaCopy32(u32 dmaNo, const void *src, void *dest, u32 size);
void MI_HBlankDmaCopy16(u32 dmaNo, const void *src, void *dest, u32 size);
void MI_HBlankDmaCopy32If(u32 dmaNo, const void *src, void *dest, u32 size);
void MI_HBlankDmaCopy16If(u32 dmaNo, const void *src, void *dest, u32 size);
void MIi_PortHDmaStop(u32 dmaNo);
// 1 and the record for an active channel 0-3, else 0 and nothing written.
int MIi_PortHDmaGet(u32 dmaNo, const void **src, void **dest, u32 *size);

// 3D command lists, sent as one command message.
void MI_SendGXCommand(u32 dmaNo, const void *src, u32 size);
void MI_SendGXCommandAsync(u32 dmaNo, const void *src, u32 size, MIDmaCallback callback, void *arg);
void MI_SendGXCommandAsyncFast(u32 dmaNo, const void *src, u32 size, MIDmaCallback callback, void *arg);
void MI_SendGXCommandFast(u32 dmaNo, const void *src, u32 size);
// The successor model's new-DMA forms: the same words, sent the same way.
void MI_SendNDmaGXCommandAsync(u32 ndmaNo, const void *src, u32 size, MINDmaCallback callback, void *arg);
void MI_SendNDmaGXCommandAsyncFast(u32 ndmaNo, const void *src, u32 size, MINDmaCallback callback, void *arg);

// New DMA (the successor model's channels).
void MI_InitNDma(void);
void MI_SetNDmaArbitrament(u32 mode, u32 cycle);
u32 MI_GetNDmaArbitramentMode(void);
u32 MI_GetNDmaArbitramentRoundRobinCycle(void);
void MI_InitNDmaConfig(void);
void MI_SetNDmaInterval(u32 ndmaNo, u32 intervalTimer, u32 prescaler);
u32 MI_GetNDmaIntervalTimer(u32 ndmaNo);
u32 MI_GetNDmaIntervalPrescaler(u32 ndmaNo);
void MI_SetNDmaBlockWord(u32 ndmaNo, u32 word);
u32 MI_GetNDmaBlockWord(u32 ndmaNo);
void MI_SetNDmaWordCount(u32 ndmaNo, u32 count);
u32 MI_GetNDmaWordCount(u32 ndmaNo);
void MI_GetNDmaConfig(u32 ndmaNo, MINDmaConfig *config);
void MI_SetNDmaConfig(u32 ndmaNo, const MINDmaConfig *config);
int MI_IsNDmaBusy(u32 ndmaNo);
void MI_WaitNDma(u32 ndmaNo);
void MI_StopNDma(u32 ndmaNo);
void MI_StopAllNDma(void);
void MI_NDmaRestart(u32 ndmaNo);
void MIi_SetNDmaSrc(u32 ndmaNo, const void *src);
void MIi_SetNDmaDest(u32 ndmaNo, void *dest);
void MIi_SetNDmaTotalWordCount(u32 ndmaNo, u32 count);
void MIi_SetNDmaWordCount(u32 ndmaNo, u32 count);
void MIi_SetNDmaInterval(u32 ndmaNo, u32 intervalTimer, u32 prescaler);
void MI_TimerNDmaCopy(u32 ndmaNo, u32 timerDevice, const void *src, void *dest, u32 size);
void MI_VBlankNDmaCopy(u32 ndmaNo, const void *src, void *dest, u32 size);
void MI_VBlankNDmaCopyAsync(u32 ndmaNo, const void *src, void *dest, u32 size, MINDmaCallback callback, void *arg);
void MI_Card_NDmaCopy(u32 ndmaNo, const void *src, void *dest);

// The cores behind the transfer family; kind 0 fill, 1 copy, 2 send,
// 3 receive, 4 pipe. `dev` ~0u means no device (start at once).
void MIi_NDma(u32 kind, u32 ndmaNo, const void *src, void *dest, u32 data, u32 size, u32 enable);
void MIi_NDmaAsync(u32 kind, u32 ndmaNo, const void *src, void *dest, u32 data, u32 size,
                   MINDmaCallback callback, void *arg, u32 enable);
void MIi_NDma_withConfig_Dev(u32 kind, u32 ndmaNo, const void *src, void *dest, u32 data, u32 size,
                             const MINDmaConfig *config, u32 dev, u32 enable);
void MIi_NDmaAsync_withConfig_Dev(u32 kind, u32 ndmaNo, const void *src, void *dest, u32 data, u32 size,
                                  MINDmaCallback callback, void *arg, const MINDmaConfig *config, u32 dev,
                                  u32 enable);
// The successor model's register block (global word, then 7 words a channel).
u32 *MIi_PortNDmaRegs(void);
}

// The 80 operations MI_NDma<Kind>[Ex][Async][_Dev][_SetUp].
#define MI_NDMA_DECL_KIND_(K, FIRST)                                                                    \
  void MI_NDma##K(u32 ndmaNo, FIRST, u32 size);                                                          \
  void MI_NDma##K##_SetUp(u32 ndmaNo, FIRST, u32 size);                                                  \
  void MI_NDma##K##_Dev(u32 ndmaNo, FIRST, u32 size, u32 dev);                                           \
  void MI_NDma##K##_Dev_SetUp(u32 ndmaNo, FIRST, u32 size, u32 dev);                                     \
  void MI_NDma##K##Async(u32 ndmaNo, FIRST, u32 size, MINDmaCallback callback, void *arg);               \
  void MI_NDma##K##Async_SetUp(u32 ndmaNo, FIRST, u32 size, MINDmaCallback callback, void *arg);         \
  void MI_NDma##K##Async_Dev(u32 ndmaNo, FIRST, u32 size, MINDmaCallback callback, void *arg, u32 dev);  \
  void MI_NDma##K##Async_Dev_SetUp(u32 ndmaNo, FIRST, u32 size, MINDmaCallback callback, void *arg,      \
                                   u32 dev);                                                             \
  void MI_NDma##K##Ex(u32 ndmaNo, FIRST, u32 size, const MINDmaConfig *config);                          \
  void MI_NDma##K##Ex_SetUp(u32 ndmaNo, FIRST, u32 size, const MINDmaConfig *config);                    \
  void MI_NDma##K##Ex_Dev(u32 ndmaNo, FIRST, u32 size, const MINDmaConfig *config, u32 dev);             \
  void MI_NDma##K##Ex_Dev_SetUp(u32 ndmaNo, FIRST, u32 size, const MINDmaConfig *config, u32 dev);       \
  void MI_NDma##K##ExAsync(u32 ndmaNo, FIRST, u32 size, MINDmaCallback callback, void *arg,              \
                           const MINDmaConfig *config);                                                  \
  void MI_NDma##K##ExAsync_SetUp(u32 ndmaNo, FIRST, u32 size, MINDmaCallback callback, void *arg,        \
                                 const MINDmaConfig *config);                                            \
  void MI_NDma##K##ExAsync_Dev(u32 ndmaNo, FIRST, u32 size, MINDmaCallback callback, void *arg,          \
                               const MINDmaConfig *config, u32 dev);                                     \
  void MI_NDma##K##ExAsync_Dev_SetUp(u32 ndmaNo, FIRST, u32 size, MINDmaCallback callback, void *arg,    \
                                     const MINDmaConfig *config, u32 dev);

#define MI_NDMA_SRCDEST_ const void *src, void *dest
#define MI_NDMA_FILLDEST_ void *dest, u32 data
extern "C" {
MI_NDMA_DECL_KIND_(Fill, MI_NDMA_FILLDEST_)
MI_NDMA_DECL_KIND_(Copy, MI_NDMA_SRCDEST_)
MI_NDMA_DECL_KIND_(Send, MI_NDMA_SRCDEST_)
MI_NDMA_DECL_KIND_(Recv, MI_NDMA_SRCDEST_)
MI_NDMA_DECL_KIND_(Pipe, MI_NDMA_SRCDEST_)
}
