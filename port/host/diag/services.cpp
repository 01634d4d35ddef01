/*
 * Fills the diagnostics' part of a host service table with function pointers. The Host_ functions
 * are only declared here; PORT_FillDiagServices stores their addresses and calls none of them, so
 * filling the table by itself starts no heap check and takes no sample. The bodies run later, when
 * somebody calls through the table's entries.
 */
#include "diag/services.h"

// The bodies, under their host-side names.
void Host_PORT_HeapCheckInit(void);
void Host_PORT_HeapCheckLock(void);
void Host_PORT_HeapCheckUnlock(void);
void Host_PORT_HeapCheckSetNamer(i32 (*namer)(FndHeapHandle heap));
void Host_PORT_HeapCheckCreated(FndHeapHandle heap);
void Host_PORT_HeapCheckDestroyed(FndHeapHandle heap);
void Host_PORT_HeapCheckBefore(FndHeapHandle heap);
void Host_PORT_HeapCheckAllocated(FndHeapHandle heap, void *memBlock, u32 asked, void *caller);
void Host_PORT_HeapCheckResized(FndHeapHandle heap, void *memBlock, u32 asked, u32 result);
void Host_PORT_HeapCheckBeforeFree(FndHeapHandle heap, void *memBlock, void *caller);
void Host_PORT_SignalStackThread(void);
int Host_qzport_sys_frame(void);
int Host_qzport_sys_want_gpu(void);
void Host_qzport_sys_fence(double ms);
double Host_qzport_sys_gpu_add(double ms);
void Host_qzport_sys_gpu_end(void);
void Host_qzport_sys_line(int kind, char *text, unsigned size);
void Host_qzport_sys_threads_mark(void);

// Writes only the members named below and leaves the rest of the table as the caller had it. The
// compiler checks each assignment against the member's type, so a changed signature has to change
// in the table and in the declaration above together.
void PORT_FillDiagServices(HostServices &s) {
  s.HeapCheckInit = Host_PORT_HeapCheckInit;
  s.HeapCheckLock = Host_PORT_HeapCheckLock;
  s.HeapCheckUnlock = Host_PORT_HeapCheckUnlock;
  s.HeapCheckSetNamer = Host_PORT_HeapCheckSetNamer;
  s.HeapCheckCreated = Host_PORT_HeapCheckCreated;
  s.HeapCheckDestroyed = Host_PORT_HeapCheckDestroyed;
  s.HeapCheckBefore = Host_PORT_HeapCheckBefore;
  s.HeapCheckAllocated = Host_PORT_HeapCheckAllocated;
  s.HeapCheckResized = Host_PORT_HeapCheckResized;
  s.HeapCheckBeforeFree = Host_PORT_HeapCheckBeforeFree;
  s.SignalStackThread = Host_PORT_SignalStackThread;
  s.SysFrame = Host_qzport_sys_frame;
  s.SysWantGpu = Host_qzport_sys_want_gpu;
  s.SysFence = Host_qzport_sys_fence;
  s.SysGpuAdd = Host_qzport_sys_gpu_add;
  s.SysGpuEnd = Host_qzport_sys_gpu_end;
  s.SysLine = Host_qzport_sys_line;
  s.SysThreadsMark = Host_qzport_sys_threads_mark;
}
