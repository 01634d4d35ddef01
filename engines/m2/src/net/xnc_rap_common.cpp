// The online library's start, heaps and error check. Library allocations
// run with interrupts disabled because the library may allocate from its
// own callbacks; a failed one is recorded for the application to show
// rather than stopping the game.
#include "m2/xnc_rap_common.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_expheap.h"
#include "host/asset.h"
#include "m2/assert.h"
#include "m2/battle_proc.h"
#include "m2/edition.h"
#include "m2/event_irc.h"
#include "m2/event_wifi.h"
#include "m2/game_system.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "os/os_thread.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

namespace {

// A heap asked for with size S takes a block of S - 128 and uses S - 192 of it, so 64 bytes are
// left over for moving the start up to an aligned address.
enum : u32 {
  BLOCK_SLACK = 128,
  HEAP_SLACK = 192,
  HEAP_ALIGN = 32,
  SUB_ALLOC_MODE = 1,
  START_NOTICE = 3,
  OVL_NOTICE = 32,
  GAME_NAME_SIZE = 16,
  ERR_WIFI_RECORDED = 13,
  ERR_WIFI_SHOWN = 15,
};

struct XNCRapCommon {
  FndHeapHandle mainHeap;
  void *mainBlock;
  FndHeapHandle subHeap;
  void *subBlock;
  s32 subType;
  // Blocks now out of the sub-heap: up by one for a successful allocation there, down by one for a
  // free. XNCRapCommon_EndSubHeap destroys the heap only at zero.
  s32 subCount;
  u32 minimumSize;
  // Set when an end is asked for while blocks are still out. The sub-heap then lives on until a
  // later end finds the count at zero or XNCRapCommon_Delete removes it.
  s32 endPending;
  u16 subOwner;
  // Where the last sub-heap lay once it is gone: a late free of one of its
  // blocks is refused without reading the freed memory.
  uintptr_t endedFrom, endedTo;
  u32 subBlockSize;
};

} // namespace

// The library's registration with the online service: the game's name and
// its fixed initial code.
QZ_MACHDATA static char sGameName[GAME_NAME_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_common_sGameName", sGameName, "u8")
QZ_MACHDATA static u32 sInitialCode[1] = {};
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_common_sInitialCode", sInitialCode, "u32")

QZ_MACHBSS static XNCRapCommon *sCommon;

namespace {

// A heap of S - 192 bytes at the first 32-byte boundary of a block of S - 128.
FndHeapHandle MakeHeap(HeapID heap, u32 size, void **block) {
  // The sizes are unsigned, so a smaller S would wrap round to a huge heap.
  QJL_ASSERT(size > HEAP_SLACK);
  *block = QJL_HeapAlloc(heap, size - BLOCK_SLACK, FALSE);
  // Rounding up skips at most 31 of the 64 spare bytes. With S = 4096 the block has 3968 bytes; if
  // it lies at 0x1004 the heap starts at 0x1020 and its 3904 bytes end 36 bytes before the block
  // does.
  const uintptr_t at = ((uintptr_t)*block + HEAP_ALIGN - 1) & ~(uintptr_t)(HEAP_ALIGN - 1);
  return QVS_FndCreateExpHeapEx((void *)at, size - HEAP_SLACK, 0);
}

// The range is noted before the pointers are cleared, for XNCRapCommon_Free to test. The heap is
// destroyed before the block it lies in is given back.
void DestroySubHeap(XNCRapCommon *c) {
  c->endedFrom = (uintptr_t)c->subBlock;
  c->endedTo = c->endedFrom + c->subBlockSize;
  QVS_FndDestroyExpHeap(c->subHeap);
  QJL_HeapFree(c->subBlock);
  c->subHeap = nullptr;
  c->subBlock = nullptr;
  c->endPending = 0;
  // The owner heap goes last because the block just freed may have come from it.
  if (c->subOwner) {
    QJL_HeapDelete(c->subOwner);
    c->subOwner = 0;
  }
}

void RecordAllocError(void) { NetState_RecordError(0, 0, 0, XNCRAP_ERROR_ALLOC); }

// Clears the recorded errors of the connection and the library. It leaves the heaps alone; those
// go with XNCRapCommon_Delete.
void ShutDownLibrary(void) {
  NetState_ClearWifiError();
  NetState_ClearError();
  XNC_ClearError();
}

} // namespace

// The main heap exists just for the initialisation call, which allocates through the two
// callbacks. No common heap may exist on entry, or the assertion in XNCRapCommon_Create fails.
s32 XNCRapCommon_StartLibrary(HeapID heap) {
  XNCRapCommon_Create(heap, XNCRAP_START_HEAP_SIZE);
  // Ends the name inside its buffer whatever the asset holds, so at most 15 characters count.
  sGameName[GAME_NAME_SIZE - 1] = 0;
  const s32 result = XNC_InitForProduction(sGameName, sInitialCode[0], XNCRapCommon_Alloc, XNCRapCommon_Free);
  XNCRapCommon_Delete();
  if (result == START_NOTICE) {
    QJL_OvlLoad(OVL_NOTICE);
    YTCUserInfoWarning_Show();
    QJL_OvlUnload(OVL_NOTICE);
  }
  return result;
}

void XNCRapCommon_Create(HeapID heap, u32 size) {
  QJL_ASSERT(sCommon == nullptr);
  sCommon = (XNCRapCommon *)QJL_HeapAlloc(0, sizeof(XNCRapCommon), TRUE);
  sCommon->mainHeap = MakeHeap(heap, size, &sCommon->mainBlock);
  sCommon->subOwner = 0;
}

// Unlike XNCRapCommon_EndSubHeap, this destroys the sub-heap even with blocks still out, so the
// library must be done with its memory by now.
void XNCRapCommon_Delete(void) {
  QJL_ASSERT(sCommon != nullptr);
  XNCRapCommon *c = sCommon;
  if (c->subHeap || c->endPending) DestroySubHeap(c);
  QVS_FndDestroyExpHeap(c->mainHeap);
  QJL_HeapFree(c->mainBlock);
  QJL_HeapFree(c);
  sCommon = nullptr;
}

void XNCRapCommon_SetSubHeap(s32 type, u32 size, HeapID heap) { XNCRapCommon_SetSubHeapEx(type, size, 0, heap); }

void XNCRapCommon_SetSubHeapEx(s32 type, u32 size, u32 minimumSize, HeapID heap) {
  QJL_ASSERT(sCommon != nullptr);
  QJL_ASSERT(sCommon->subHeap == nullptr);
  XNCRapCommon *c = sCommon;
  c->subHeap = MakeHeap(heap, size, &c->subBlock);
  c->subBlockSize = size - BLOCK_SLACK;
  // Just the latest ended sub-heap is remembered; a new one may lie at the same addresses.
  c->endedFrom = c->endedTo = 0;
  // The group is stored with the blocks, and XNCRapCommon_Free uses it to tell which heap a block
  // belongs to.
  QVS_FndSetGroupIDForExpHeap(c->subHeap, XNCRAP_SUB_GROUP);
  QVS_FndSetAllocModeForExpHeap(c->subHeap, SUB_ALLOC_MODE);
  c->subType = type;
  c->subCount = 0;
  c->minimumSize = minimumSize;
}

void XNCRapCommon_EndSubHeap(void) {
  QJL_ASSERT(sCommon != nullptr);
  XNCRapCommon *c = sCommon;
  if (c->subCount == 0) {
    if (c->subHeap) DestroySubHeap(c);
    return;
  }
  // Blocks are still in use, so the heap stays and their pointers remain valid; the early end is
  // recorded as an error.
  RecordAllocError();
  c->endPending = 1;
}

// Hands over a heap to be deleted together with the sub-heap. DestroySubHeap resets it to 0, so it
// must be set again for the next one.
void XNCRapCommon_SetSubHeapOwner(HeapID heap) {
  QJL_ASSERT(sCommon != nullptr);
  sCommon->subOwner = heap;
}

void *XNCRapCommon_Alloc(s32 type, u32 size, s32 alignment) {
  QJL_ASSERT(sCommon != nullptr);
  XNCRapCommon *c = sCommon;
  const OSIntrMode irq = OS_DisableInterrupts();
  void *block;
  // The limit is exclusive: with a minimum of 100, a request for 100 bytes goes to the main heap
  // and one for 101 to the sub-heap. A full sub-heap gives null and does not fall back to the main
  // heap.
  if (c->subHeap && type == c->subType && size > c->minimumSize) {
    block = QVS_FndAllocFromExpHeapEx(c->subHeap, size, alignment);
    if (block) c->subCount++;
  } else {
    block = QVS_FndAllocFromExpHeapEx(c->mainHeap, size, alignment);
  }
  OS_RestoreInterrupts(irq);
  if (!block) {
    std::fprintf(stderr, "qzport: %s: the online library's heap cannot give %u bytes\n", kGameCode, size);
    RecordAllocError();
  }
  return block;
}

void XNCRapCommon_Free(s32, void *block, u32) {
  if (!block) return;
  QJL_ASSERT(sCommon != nullptr);
  XNCRapCommon *c = sCommon;
  const OSIntrMode irq = OS_DisableInterrupts();
  const uintptr_t at = (uintptr_t)block;
  // This test comes before the group is read, since the group lies beside the block in memory
  // already given back. The end is exclusive: a block of 0x100 bytes at 0x1000 covers addresses up
  // to 0x10FF.
  if (!c->subHeap && at >= c->endedFrom && at < c->endedTo) {
    RecordAllocError();
  } else if (QVS_FndGetGroupIDForMBlockExpHeap(block) != XNCRAP_SUB_GROUP) {
    QVS_FndFreeToExpHeap(c->mainHeap, block);
  } else if (c->subHeap) {
    QVS_FndFreeToExpHeap(c->subHeap, block);
    c->subCount--;
  } else {
    RecordAllocError();
  }
  OS_RestoreInterrupts(irq);
}

// The buffer must hold a whole StubUserData. New data is created if the cleared buffer fails the
// check, and its dirty flag is cleared so that it does not count as changed.
void XNCRapCommon_ResetUserData(void *userData) {
  std::memset(userData, 0, sizeof(StubUserData));
  if (XNC_CheckUserData(userData)) return;
  XNC_CreateUserData(userData);
  XNC_ClearDirtyFlag(userData);
}

// Looks first at the error type, if the network layer reports an error, then at the disconnect
// reason. A type outside 1 to 7 falls through to the reason; without error information both count
// as 0 and the result is XNCRAP_ERR_NONE.
u32 XNCRapCommon_CheckError(BOOL keepLibrary, BOOL closeOnDisconnect) {
  if (!QJL_NetIsInitialized()) return XNCRAP_ERR_NONE;
  const NetStateErrorInfo *info = NetState_GetErrorInfo();
  if (QJL_NetErrCheck()) {
    switch (info ? info->type : 0) {
    case 1:
    case 2:
      if (!keepLibrary) {
        ShutDownLibrary();
        QJL_NetErrShowScreen();
        QJL_NetErrClear();
        return XNCRAP_ERR_SHUTDOWN;
      }
      // Reached just when the caller keeps the library: its error is cleared and the case goes on
      // like types 3 to 5.
      XNC_ClearError();
      [[fallthrough]];
    case 3:
    case 4:
    case 5:
      QJL_NetErrMarkShown();
      QJL_NetErrRecordWifi(ERR_WIFI_RECORDED);
      return XNCRAP_ERR_RECORDED;
    case 6: QJL_NetErrMarkShown(); return XNCRAP_ERR_RECORDED;
    case 7: QJL_NetErrShowWifi(ERR_WIFI_SHOWN); return XNCRAP_ERR_SHOWN;
    default: break;
    }
  }
  switch (info ? info->reason : 0) {
  case 1008:
  case 1009:
    if (closeOnDisconnect) {
      // Recorded before ShutDownLibrary clears the state, and shown after the connection is
      // closed.
      QJL_NetErrRecord();
      ShutDownLibrary();
      NetState_WifiDisconnect(TRUE);
      QJL_NetErrShowScreen();
      QJL_NetErrClear();
      return XNCRAP_ERR_DISCONNECTED;
    }
    // Without closeOnDisconnect these two reasons count as a normal end: the errors are wiped and
    // the caller is told nothing happened.
    NetState_ClearWifiError();
    QJL_NetErrClear();
    NetState_ClearError();
    NetState_WifiDisconnect(FALSE);
    return XNCRAP_ERR_NONE;
  case 1010:
  case 1011:
  case 1012:
  case 1014:
    if (!keepLibrary) {
      ShutDownLibrary();
      QJL_NetErrShowScreen();
      QJL_NetErrClear();
      return XNCRAP_ERR_SHUTDOWN;
    }
    [[fallthrough]];
  case 1006:
  case 1013:
  case 1015:
    QJL_NetErrMarkShown();
    QJL_NetErrRecordWifi(ERR_WIFI_RECORDED);
    return XNCRAP_ERR_RECORDED;
  default: return XNCRAP_ERR_NONE;
  }
}

} // namespace QZ_NS
