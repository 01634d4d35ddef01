// The successor model's system configuration: the processor clock, the DMA
// controller fix, and the fuse data and bonding option that only the second
// processor can read. The supported editions never run as the successor
// model; the host has no second side for these reads, so a synchronous read
// gives up after about a second.
#pragma once
#include "base/qz_types.h"

typedef void (*SCFGCallback)(u64 value, void *arg);

enum : u32 {
  // The successor model's register block (zeroed machine memory): the
  // configuration registers, then the work-RAM registers from 0x40.
  SCFG_PORT_REG_SIZE = 0x100,
  SCFG_REG_CLK = 0x04,  // u16, bit 0: double processor speed
  SCFG_REG_EXT = 0x08,  // u32, bit 0: DMA controller fix

  SCFG_CPU_SPEED_1X = 0,
  SCFG_CPU_SPEED_2X = 1,

  SCFG_PXI_COMMAND_READ_FUSE = 1,     // four 16-bit parts, index 0-3
  SCFG_PXI_COMMAND_READ_BONDING = 2,  // one 16-bit reply

  SCFG_BONDING_NONE = 0xFFFF,
};

// One synchronous read's record.
struct SCFGiSyncRecord {
  u32 done;
  u64 value;
};

extern "C" {
extern u8 SCFGi_PortRegs[SCFG_PORT_REG_SIZE];

void SCFG_Init(void);
u32 SCFG_GetCpuSpeed(void);
void SCFG_SetCpuSpeed(u32 speed);
void SCFGi_SwitchCpuSpeed(u32 speed);
BOOL SCFG_IsDmacFixed(void);
BOOL SCFG_ReadFuseDataAsync(SCFGCallback callback, void *arg);
BOOL SCFG_ReadBondingOptionAsync(SCFGCallback callback, void *arg);
u64 SCFG_ReadFuseData(void);
u16 SCFG_ReadBondingOption(void);
void SCFGi_SendPxiData(u32 command, u32 index, u16 data);
void SCFGi_Sync(u64 value, void *record);
void SCFGi_CommonCallback(u32 tag, u64 data, int err);
}
