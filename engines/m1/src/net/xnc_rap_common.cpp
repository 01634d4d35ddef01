// The online library's start, its heaps and the applications' one error
// check. Library allocations run with interrupts disabled because the
// library may allocate from its own callbacks; a failed one is recorded for
// the application to show instead of stopping the game.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_expheap.h"
#include "host/asset.h"
#include "m1/assert.h"
#include "m1/game_services.h"
#include "m1/net_state.h"
#include "m1/ovl.h"
#include "m1/services.h"
#include "m1/xnc_rap.h"
#include "os/os_thread.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

namespace {

enum : u32 {
  BLOCK_SLACK = 128,
  // MakeHeap takes both margins off the requested size. The heap gets 64 bytes less than its
  // block, which covers the at most 31 bytes lost in rounding the start up to HEAP_ALIGN.
  HEAP_SLACK = 192,
  HEAP_ALIGN = 32,
  SUB_ALLOC_MODE = 1,
  SUB_GROUP = 234,
  START_HEAP_BYTES = 0x40000,
  START_WARNING = 3,
  WARNING_OVERLAY = 17,
  GAME_NAME_BYTES = 32,
  MSG_RECORDED = 13,
  MSG_ONLINE_SCREEN = 15,
  // The product code's four letters, as they lie in memory.
  PRODUCT_CODE = 'K' | 'X' << 8 | 'H' << 16 | (u32)'I' << 24,
};

enum : s32 { RESULT_NONE = 0, RESULT_SHOWN = 1, RESULT_PENDING = 2, RESULT_ONLINE_SCREEN = 3, RESULT_DROPPED = 4 };

struct XNCRapCommonWork {
  FndHeapHandle mainHeap;
  void *mainBlock;
  FndHeapHandle subHeap;
  void *subBlock;
  // The allocation category that may use the sub-heap, compared with the category passed to
  // XNCRapCommon_Alloc.
  s32 subOwner;
  // Blocks of the sub-heap still held by the library: Alloc adds one, Free takes one off, and
  // XNCRapCommon_EndSubHeap destroys the heap only at zero.
  s32 subUses;
  s32 minimumSize;
  s32 endPending;
  // A heap to delete along with the sub-heap; 0 means there is none.
  u16 heapToDelete;
};

void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

} // namespace

// The name the library registers the game under.
QZ_MACHDATA static char xnc_rap_common_sGameName[GAME_NAME_BYTES];
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_common_sGameName", xnc_rap_common_sGameName, "u8")

QZ_OVLBSS(0009) static XNCRapCommonWork *sCommon;

namespace {

void RecordHeapError() { NetState_RecordError(0, 0, 0, XNCRAP_ERROR_HEAP); }

// A heap of size - 192 bytes from the first 32-byte boundary of a block of
// size - 128.
FndHeapHandle MakeHeap(HeapID heap, u32 size, void **block) {
  // Both subtractions below are unsigned, so a smaller size would wrap to a huge one, and exactly
  // 192 would leave a heap of no bytes.
  if (size <= HEAP_SLACK) {
    Assert("an online heap smaller than its margins", __LINE__);
    *block = nullptr;
    return nullptr;
  }
  *block = QJL_HeapAllocate(heap, size - BLOCK_SLACK, FALSE, __FILE_NAME__, __LINE__);
  if (!*block) return nullptr;
  // Rounds up to the next multiple of 32: a block at 0x1004 gives a heap at 0x1020. The caller
  // keeps the unrounded pointer in block, because that is the one QJL_HeapFree needs.
  const uintptr_t at = ((uintptr_t)*block + HEAP_ALIGN - 1) & ~(uintptr_t)(HEAP_ALIGN - 1);
  return QVS_FndCreateExpHeapEx((void *)at, size - HEAP_SLACK, 0);
}

// The order matters: the expanded heap lies inside its block, so it goes before the block is
// freed, and the heap in heapToDelete goes last because the block may have come from it.
void DestroySubHeap(XNCRapCommonWork *c) {
  if (c->subHeap) QVS_FndDestroyExpHeap(c->subHeap);
  if (c->subBlock) QJL_HeapFree(c->subBlock);
  c->subHeap = nullptr;
  c->subBlock = nullptr;
  c->endPending = 0;
  if (c->heapToDelete) {
    QJL_HeapDelete(c->heapToDelete);
    c->heapToDelete = 0;
  }
}

} // namespace

void XNCRapCommon_Create(HeapID heap, u32 size) {
  if (sCommon) {
    Assert("the online heaps exist already", __LINE__);
    return;
  }
  sCommon = (XNCRapCommonWork *)QJL_HeapAllocate(0, sizeof(XNCRapCommonWork), TRUE, __FILE_NAME__, __LINE__);
  sCommon->mainHeap = MakeHeap(heap, size, &sCommon->mainBlock);
  sCommon->heapToDelete = 0;
}

BOOL XNCRapCommon_Exists(void) { return sCommon != nullptr; }

void XNCRapCommon_Delete(void) {
  if (!sCommon) {
    Assert("no online heaps", __LINE__);
    return;
  }
  XNCRapCommonWork *c = sCommon;
  // The sub-heap goes here whatever subUses says, so the library must be done with its blocks
  // before this call.
  if (c->subHeap || c->endPending) DestroySubHeap(c);
  if (c->mainHeap) QVS_FndDestroyExpHeap(c->mainHeap);
  if (c->mainBlock) QJL_HeapFree(c->mainBlock);
  QJL_HeapFree(c);
  sCommon = nullptr;
}

void XNCRapCommon_SetSubHeap(s32 owner, u32 size, HeapID heap) { XNCRapCommon_SetSubHeapEx(owner, size, 0, heap); }

void XNCRapCommon_SetSubHeapEx(s32 owner, u32 size, u32 minimumSize, HeapID heap) {
  if (!sCommon || sCommon->subHeap) {
    Assert(sCommon ? "a second online sub-heap" : "no online heaps", __LINE__);
    return;
  }
  XNCRapCommonWork *c = sCommon;
  c->subHeap = MakeHeap(heap, size, &c->subBlock);
  if (c->subHeap) {
    QVS_FndSetAllocModeForExpHeap(c->subHeap, SUB_ALLOC_MODE);
    // The group ID marks blocks from this heap, and XNCRapCommon_Free reads it back to tell which
    // heap a block belongs to.
    QVS_FndSetGroupIDForExpHeap(c->subHeap, SUB_GROUP);
  }
  c->subOwner = owner;
  c->subUses = 0;
  c->minimumSize = (s32)minimumSize;
}

void XNCRapCommon_EndSubHeap(void) {
  if (!sCommon) {
    Assert("no online heaps", __LINE__);
    return;
  }
  if (sCommon->subUses == 0) {
    DestroySubHeap(sCommon);
    return;
  }
  // Blocks are still out, and destroying the heap now would leave the library with dangling
  // pointers. The heap stays and the error is recorded.
  RecordHeapError();
  sCommon->endPending = 1;
}

void XNCRapCommon_SetSubHeapOwner(HeapID heap) {
  if (sCommon) sCommon->heapToDelete = heap;
}

void *XNCRapCommon_Alloc(s32 category, u32 size, s32 alignment) {
  XNCRapCommonWork *c = sCommon;
  void *block = nullptr;
  if (c) {
    const OSIntrMode irq = OS_DisableInterrupts();
    // The size must exceed the minimum: with 100, a request of 100 bytes goes to the main heap and
    // one of 101 to the sub-heap. The cast compares in signed 64 bits, so a size of 0x80000000 or
    // more stays positive. A full sub-heap does not fall back to the main heap.
    if (c->subHeap && category == c->subOwner && (s64)size > c->minimumSize) {
      block = QVS_FndAllocFromExpHeapEx(c->subHeap, size, alignment);
      if (block) c->subUses++;
    } else if (c->mainHeap) {
      block = QVS_FndAllocFromExpHeapEx(c->mainHeap, size, alignment);
    }
    OS_RestoreInterrupts(irq);
  }
  // Reporting waits until interrupts are restored. This also catches a call made while no heaps
  // exist.
  if (!block) {
    AssertFailErrorDisp(__FILE_NAME__, __LINE__, "the online library's heap is full", size);
    RecordHeapError();
  }
  return block;
}

// The category and size are ignored; the block's own group ID picks the heap.
void XNCRapCommon_Free(s32, void *block, u32) {
  if (!block) return;
  XNCRapCommonWork *c = sCommon;
  if (!c) {
    RecordHeapError();
    return;
  }
  const OSIntrMode irq = OS_DisableInterrupts();
  if (QVS_FndGetGroupIDForMBlockExpHeap(block) != SUB_GROUP) {
    QVS_FndFreeToExpHeap(c->mainHeap, block);
  } else if (c->subHeap) {
    QVS_FndFreeToExpHeap(c->subHeap, block);
    c->subUses--;
  } else {
    RecordHeapError();
  }
  OS_RestoreInterrupts(irq);
}

const char *XNCRapCommon_GameName(void) {
  // Forces a terminator, so at most 31 characters of the name count whatever the asset holds.
  xnc_rap_common_sGameName[GAME_NAME_BYTES - 1] = 0;
  return xnc_rap_common_sGameName;
}

// The heaps exist only for the length of the library's start. No online heaps may exist
// beforehand: Create would keep the old ones and the Delete below would then remove them.
s32 XNCRapCommon_Init(HeapID heap) {
  XNCRapCommon_Create(heap, START_HEAP_BYTES);
  const s32 result =
      XNC_InitForProduction(XNCRapCommon_GameName(), PRODUCT_CODE, XNCRapCommon_Alloc, XNCRapCommon_Free);
  XNCRapCommon_Delete();
  return result;
}

s32 XNCRapCommon_StartLibrary(HeapID heap) {
  // START_WARNING is the one result handled here: the warning is shown while its overlay is
  // loaded, and the caller then gets 0. Other results pass through unchanged.
  const s32 result = XNCRapCommon_Init(heap);
  if (result != START_WARNING) return result;
  QJL_OvlLoad(WARNING_OVERLAY);
  YTCUserInfoWarning_Show();
  QJL_OvlUnload(WARNING_OVERLAY);
  return 0;
}

void XNCRapCommon_ResetUserData(void *userData) {
  // The buffer must hold at least sizeof(StubUserData) bytes, since all of them are cleared.
  std::memset(userData, 0, sizeof(StubUserData));
  if (XNC_CheckUserData(userData)) return;
  XNC_CreateUserData(userData);
  XNC_ClearDirtyFlag(userData);
}

// Clears recorded errors only; the heaps and the connection are left alone.
void XNCRapCommon_ShutdownLibrary(void) {
  NetState_ClearWifiError();
  NetState_ClearError();
  XNC_ClearError();
}

namespace {

s32 ShowAndClear() {
  XNCRapCommon_ShutdownLibrary();
  QJL_NetErrShowScreen();
  QJL_NetErrClear();
  return RESULT_SHOWN;
}

s32 MarkPending() {
  QJL_NetErrMarkShown();
  QJL_NetErrRecordWifi(MSG_RECORDED);
  return RESULT_PENDING;
}

} // namespace

// Looks at the error type first, then at the internal code. The second switch is also reached when
// QJL_NetErrCheck reports nothing or the type has no case. With silent set, errors that would open
// the screen are marked pending instead.
s32 XNCRapCommon_CheckError(BOOL silent, BOOL recover) {
  if (!QJL_NetIsInitialized()) return RESULT_NONE;
  const NetStateError *e = NetState_GetErrorInfo();
  if (QJL_NetErrCheck() && e) {
    switch (e->type) {
      case 1:
      case 2:
        if (!silent) return ShowAndClear();
        XNC_ClearError();
        return MarkPending();
      case 3:
      case 4:
      case 5:
        return MarkPending();
      case 6:
        // Pending like the cases above, but without recording MSG_RECORDED.
        QJL_NetErrMarkShown();
        return RESULT_PENDING;
      case 7:
        QJL_NetErrShowWifi(MSG_ONLINE_SCREEN);
        return RESULT_ONLINE_SCREEN;
      default:
        break;
    }
  }
  switch (e ? e->internal : 0) {
    case XNCRAP_STATUS_TIMED_OUT:
    case XNCRAP_STATUS_DISCONNECTED:
      if (recover) {
        // Recorded before the next call clears the net state.
        QJL_NetErrRecord();
        XNCRapCommon_ShutdownLibrary();
        NetState_WifiDisconnect(TRUE);
        QJL_NetErrShowScreen();
        QJL_NetErrClear();
        return RESULT_DROPPED;
      }
      // Without recover the drop is cleared and disconnected quietly, and the caller sees
      // RESULT_NONE, as if nothing had happened.
      NetState_ClearWifiError();
      QJL_NetErrClear();
      NetState_ClearError();
      NetState_WifiDisconnect(TRUE);
      return RESULT_NONE;
    case NET_ERROR_CRC:
    case NET_ERROR_SEQUENCE:
    case NET_ERROR_QUEUE_FULL:
    case 1014:
      if (!silent) return ShowAndClear();
      return MarkPending();
    case XNCRAP_ERROR_HEAP:
    case 1015:
      return MarkPending();
    default:
      return RESULT_NONE;
  }
}

} // namespace QZ_NS
