// The online library's start, its two expanding heaps (a main heap and a
// sub-heap for one allocation type) and the online applications' check of
// the network layer's pending error.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  XNCRAP_START_HEAP_SIZE = 0x40000,
  XNCRAP_SUB_GROUP = 234,
  XNCRAP_ERROR_ALLOC = 1006,
};

// What XNCRapCommon_CheckError leaves the application to do.
enum : u32 {
  XNCRAP_ERR_NONE = 0,
  XNCRAP_ERR_SHUTDOWN = 1,
  XNCRAP_ERR_RECORDED = 2,
  XNCRAP_ERR_SHOWN = 3,
  XNCRAP_ERR_DISCONNECTED = 4,
};

s32 XNCRapCommon_StartLibrary(HeapID heap);
void XNCRapCommon_Create(HeapID heap, u32 size);
void XNCRapCommon_Delete(void);
void XNCRapCommon_SetSubHeap(s32 type, u32 size, HeapID heap);
void XNCRapCommon_SetSubHeapEx(s32 type, u32 size, u32 minimumSize, HeapID heap);
void XNCRapCommon_EndSubHeap(void);
void XNCRapCommon_SetSubHeapOwner(HeapID heap);
void *XNCRapCommon_Alloc(s32 type, u32 size, s32 alignment);
void XNCRapCommon_Free(s32 type, void *block, u32 size);
void XNCRapCommon_ResetUserData(void *userData);
u32 XNCRapCommon_CheckError(BOOL keepLibrary, BOOL closeOnDisconnect);

// The full-screen notice of the library start's result 3.
void YTCUserInfoWarning_Show(void);

} // namespace QZ_NS
