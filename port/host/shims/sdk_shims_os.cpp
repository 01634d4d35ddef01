// The shims that stand on the OS family: the tightly-coupled memory arenas,
// the OS start-up and the CRC-16 of the system calls.
#include "base/machine_mem.h"
#include "os/os_arena.h"
#include "os/os_init.h"
#include "shims/sdk_shims.h"

alignas(32) QZ_MACHBSS static u8 sPortDtcm[0x4000];
alignas(32) QZ_MACHBSS static u8 sPortItcm[0x8000];

void *PortArena_Dtcm(void) { return sPortDtcm; }

void PortArena_Init(void) {
  OS_InitArena();
  OS_SetArenaLo(OS_ARENA_DTCM, sPortDtcm);
  OS_SetArenaHi(OS_ARENA_DTCM, sPortDtcm + sizeof sPortDtcm);
  OS_SetArenaLo(OS_ARENA_ITCM, sPortItcm);
  OS_SetArenaHi(OS_ARENA_ITCM, sPortItcm + sizeof sPortItcm);
}

void os_init(void) { OS_Init(); }

u16 GetCRC16(u16 start, const void *data, u32 size) { return SVC_GetCRC16(start, data, size); }
