// The common download module: its requests and permission tables, the
// file-list and single-file downloads through the download library, and the
// delivery beacon receive. Offline the library refuses to start, so a
// file-list request ends on its next step with the service error.
#include "m2/net_common_download.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "xnc/xnc_services.h"

#include "m2/delivery.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

// The name in a file entry starts at byte 0 and ends where the size field begins, so NAME_ROOM is
// the longest name that leaves the size intact. The two character counts leave out the terminator,
// for which the arrays below have one more byte.
enum : u32 {
  GAME_CODE_CHARS = 4,
  PASSWORD_CHARS = 16,
  NAME_ROOM = NET_COMMON_DOWNLOAD_FILE_SIZE_AT,
};

// Filled from the ROM: which requests each kind and each mode allows (both
// bytes non-zero), the download service's game code and access password.
QZ_MACHDATA static u8 sKindCommands[NET_COMMON_DOWNLOAD_KINDS][NET_COMMON_DOWNLOAD_REQUESTS];
// Rows follow the order of sOperations, because NetCommonDownload_GetKind returns an index into
// that table and NetCommonDownload_Request uses it as the row here. A new operation needs the same
// place in both.
QZ_ASSET(QZ_GAME_CODE, "net_common_download_sKindCommands", sKindCommands, "u8")
QZ_MACHDATA static u8 sModeCommands[NET_COMMON_DOWNLOAD_MODES][NET_COMMON_DOWNLOAD_REQUESTS];
QZ_ASSET(QZ_GAME_CODE, "net_common_download_sModeCommands", sModeCommands, "u8")
QZ_MACHDATA static char sGameCode[GAME_CODE_CHARS + 1];
QZ_ASSET(QZ_GAME_CODE, "net_common_download_sGameCode", sGameCode, "u8")
QZ_MACHDATA static char sPassword[PASSWORD_CHARS + 1];
QZ_ASSET(QZ_GAME_CODE, "net_common_download_sPassword", sPassword, "u8")

// The download library's callback state, shared by every instance.
QZ_MACHBSS static u32 eventArrived;
// Raised together with eventArrived but reset on its own, so a clean-up does not take an earlier
// event for its own end. As the flags do not belong to one work, two works waiting on the library
// at once would see each other's events.
QZ_MACHBSS static u32 cleanupArrived;
QZ_MACHBSS static s32 eventCode;

// The operations by kind.
QZ_MACHDATA static NetCommonDownloadOperation sOperations[NET_COMMON_DOWNLOAD_KINDS] = {
    NetCommonDownload_Idle, NetCommonDownload_DownloadFileList, NetCommonDownload_DownloadFile,
    NetCommonDownload_ReceiveBeacons};

namespace {

// Parks the operation until WaitFrame sees an event with code 0 and moves on to `next`. It runs
// after the library call it waits for, so an event delivered inside that call would be erased
// here; the event has to come from a later NdReportResults.
void NetCommonDownload_Wait(NetCommonDownloadWork *w, u32 next) {
  eventArrived = 0;
  eventCode = 0;
  w->transfer.resumeSeq = next;
  w->transfer.waitFrames = 0;
  w->seq = NET_COMMON_DOWNLOAD_SEQ_WAIT;
}

// Starts the library's clean-up and parks the operation until it ends, then goes on to `next`. The
// flag is reset before the call, so even an event raised inside it counts. If the library refuses,
// no event is waited for and the operation goes to `fallback` at once.
void NetCommonDownload_Cleanup(NetCommonDownloadWork *w, u32 next, u32 fallback) {
  cleanupArrived = 0;
  w->transfer.resumeSeq = next;
  w->transfer.waitFrames = 0;
  w->seq = NET_COMMON_DOWNLOAD_SEQ_CLEANUP;
  if (!XNC_NdCleanupAsync()) w->seq = fallback;
}

// One frame of a wait on the library: TRUE once past the limit.
BOOL Pumped(NetCommonDownloadWork *w) {
  NdReportResults();
  // The count goes up before the test, so the frame numbered NET_COMMON_DOWNLOAD_WAIT_LIMIT still
  // waits and the one after it times out. Wait, Cleanup and StartFile each reset the count, so the
  // limit holds for one phase and not for the whole operation.
  if (++w->transfer.waitFrames <= NET_COMMON_DOWNLOAD_WAIT_LIMIT) return FALSE;
  NetState_RecordError(0, 0, 0, NET_COMMON_DOWNLOAD_TIMEOUT_ERROR);
  return TRUE;
}

u32 EntrySize(const u8 *entry) {
  u32 size;
  std::memcpy(&size, entry + NET_COMMON_DOWNLOAD_FILE_SIZE_AT, 4);
  return size;
}

// One non-zero byte anywhere, in the name, the size or the rest, makes the entry count as a file.
BOOL IsEmptyEntry(const u8 *entry) {
  for (u32 i = 0; i < NET_COMMON_DOWNLOAD_FILE_SIZE; i++)
    if (entry[i]) return FALSE;
  return TRUE;
}

// The pointer is cleared as well, so Finish followed by NetCommonDownload_Free does not free the
// list twice.
void FreeFiles(NetCommonDownloadWork *w) {
  if (w->transfer.files) QJL_HeapFree(w->transfer.files);
  w->transfer.files = nullptr;
}

// The download of entry `entry` into the data buffer. The size comes from
// the service: a file larger than the buffer is refused as the library
// refuses, never written past it.
BOOL StartFile(NetCommonDownloadWork *w, const u8 *entry) {
  if (EntrySize(entry) > w->args.bufferSize) return FALSE;
  if (!XNC_NdGetFileAsync(entry, NetCommonDownload_GetData(w), EntrySize(entry))) return FALSE;
  // DownloadFrame reads the same flags and frame count from the next step on, so what the previous
  // phase left in them is dropped here.
  w->transfer.percent = 0;
  eventArrived = 0;
  eventCode = 0;
  w->transfer.waitFrames = 0;
  return TRUE;
}

// The download step: the clean-up steps for a time-out, a failure and a
// success (a cancelled one too).
void DownloadFrame(NetCommonDownloadWork *w, u32 timeoutSeq, u32 failSeq, u32 doneSeq) {
  // The time-out is tested before the event, so an event that arrives in the very frame the limit
  // is passed is still reported as a time-out.
  if (Pumped(w)) {
    w->result = NET_COMMON_DOWNLOAD_RESULT_TIMEOUT;
    NetCommonDownload_Cleanup(w, timeoutSeq, timeoutSeq);
  } else if (eventArrived) {
    if (eventCode != 0) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR;
      NetCommonDownload_Cleanup(w, failSeq, failSeq);
    } else {
      // A cancel does not interrupt a running transfer. It is read once the transfer has ended
      // well, and then changes the result but not the step that follows.
      w->result = w->transfer.cancelRequested ? NET_COMMON_DOWNLOAD_RESULT_CANCELLED : NET_COMMON_DOWNLOAD_RESULT_DONE;
      NetCommonDownload_Cleanup(w, doneSeq, doneSeq);
    }
  } else if (XNC_NdGetProgress(&w->transfer.receivedBytes, &w->transfer.totalBytes) == 1) {
    // A whole percent, rounded down: 50,000 of 200,000 bytes gives 5,000,000 / 200,000 = 25.
    const u32 percent = (u32)_u32_div_f(w->transfer.receivedBytes * 100, w->transfer.totalBytes);
    if (percent != w->transfer.percent) w->transfer.percent = percent;
  }
}

// The library waits; `fallback` is where a failed wait cleans up to.
void WaitFrame(NetCommonDownloadWork *w, u32 fallback) {
  if (Pumped(w)) {
    w->result = NET_COMMON_DOWNLOAD_RESULT_TIMEOUT;
    NetCommonDownload_Cleanup(w, fallback, fallback);
  } else if (eventArrived) {
    if (eventCode != 0) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR;
      NetCommonDownload_Cleanup(w, fallback, fallback);
    } else {
      w->seq = w->transfer.resumeSeq;
    }
  }
}

// A clean-up that times out goes on to the same step as one that ends, so the operation cannot
// hang here. The result set before the clean-up stays as it was.
void CleanupFrame(NetCommonDownloadWork *w) {
  if (Pumped(w)) {
    w->seq = w->transfer.resumeSeq;
  } else if (cleanupArrived) {
    cleanupArrived = 0;
    w->seq = w->transfer.resumeSeq;
  }
}

// The library's start: the wrapper's event function and the game code.
BOOL StartLibrary(NetCommonDownloadWork *w) {
  // The context points into the work itself, so Finish or NetCommonDownload_Free has to take the
  // function back before the work's memory goes.
  XNCRap_SetEventFunc(NetCommonDownload_OnXncEvent, &w->transfer);
  w->result = NET_COMMON_DOWNLOAD_RESULT_NONE;
  // Both arrays are filled from game data and passed on as C strings, so their last byte is forced
  // to zero whatever was loaded.
  sGameCode[GAME_CODE_CHARS] = 0;
  sPassword[PASSWORD_CHARS] = 0;
  if (!XNC_NdInitAsync(NetCommonDownload_OnNdEvent, sGameCode, sPassword)) return FALSE;
  // Set only once the library has accepted the start. From then on NetCommonDownload_OnXncEvent
  // may answer TRUE and NetCommonDownload_Update leaves its own error check alone.
  w->transfer.libraryActive = 1;
  NetCommonDownload_Wait(w, 1);
  return TRUE;
}

// The list is freed before the memset, which would lose its pointer. The result lies outside the
// transfer state, so NetCommonDownload_GetStatus still gives the outcome afterwards.
BOOL Finish(NetCommonDownloadWork *w) {
  FreeFiles(w);
  std::memset(&w->transfer, 0, sizeof w->transfer);
  XNCRap_SetEventFunc(nullptr, nullptr);
  return TRUE;
}

} // namespace

// ---------------------------------------------------------------- the frame

NetCommonDownloadWork *NetCommonDownload_Create(const NetCommonDownloadArgs *args) {
  // One block holds the work and, right behind it, the data buffer that NetCommonDownload_GetData
  // returns. Freeing the work therefore frees the received data too.
  NetCommonDownloadWork *w =
      (NetCommonDownloadWork *)QJL_HeapAlloc(args->heapId, sizeof(NetCommonDownloadWork) + args->bufferSize, TRUE);
  w->args = *args;
  w->operation = NetCommonDownload_Idle;
  return w;
}

void NetCommonDownload_Free(NetCommonDownloadWork *work) {
  // Freed while an operation still ran: nothing it holds may outlive it.
  if (work->transfer.files || work->transfer.libraryActive) XNCRap_SetEventFunc(nullptr, nullptr);
  FreeFiles(work);
  // Step 3 of the beacon receive clears this pointer, so the receiver is ended there or here, but
  // not twice.
  if (work->beaconWork) DeliveryBeacon_End(work->beaconWork);
  QJL_HeapFree(work);
}

u32 NetCommonDownload_Update(NetCommonDownloadWork *work) {
  if (GameData_CheckEventsPaused(work->args.gameData)) return 0;
  if (work->args.mode == 0) {
    // This return and the one for paused events give 0 without touching the stored status, so
    // NetCommonDownload_Start goes on using the last value stored.
    if (work->transfer.libraryActive) return 0;
    if (QJL_NetIsInitialized()) {
      const u32 checked = XNCRapCommon_CheckError(TRUE, FALSE);
      if (checked <= NET_COMMON_DOWNLOAD_STATUS_FATAL) work->status = checked;
    }
  } else {
    work->status = NET_COMMON_DOWNLOAD_STATUS_FINE;
  }
  return work->status;
}

void NetCommonDownload_ResetUpdate(NetCommonDownloadWork *work) { work->status = NET_COMMON_DOWNLOAD_STATUS_FINE; }

// Opens one frame: NetCommonDownload_Request and NetCommonDownload_Step do their work only after
// it, and the step closes the frame again. In a frame without it the operation stands still, its
// wait count included.
void NetCommonDownload_Start(NetCommonDownloadWork *work) {
  if (work->status == NET_COMMON_DOWNLOAD_STATUS_FINE) work->accepting = 1;
}

void NetCommonDownload_Step(NetCommonDownloadWork *work) {
  if (work->accepting && work->operation(work)) {
    // Operations count their steps from 0, so the next one accepted must not inherit the last step
    // of this one.
    work->seq = 0;
    work->operation = NetCommonDownload_Idle;
  }
  work->accepting = 0;
}

// A request must be allowed both for the running kind and for the mode. The arguments are copied,
// so the caller's structure may go once this returns. Cancel and stop merely raise flags, which
// the operation reads at steps of its own choosing.
BOOL NetCommonDownload_Request(NetCommonDownloadWork *work, u32 type, const void *args) {
  if (!work->accepting || type >= NET_COMMON_DOWNLOAD_REQUESTS || work->args.mode >= NET_COMMON_DOWNLOAD_MODES)
    return FALSE;
  if (!sKindCommands[NetCommonDownload_GetKind(work)][type] || !sModeCommands[work->args.mode][type]) return FALSE;
  switch (type) {
  case NET_COMMON_DOWNLOAD_REQ_FILE_LIST: {
    const NetCommonDownloadListArgs *list = (const NetCommonDownloadListArgs *)args;
    // A list too long to allocate would wrap its size.
    if (!list || list->maxFiles > 0xFFFFFFFFu / NET_COMMON_DOWNLOAD_FILE_SIZE) return FALSE;
    work->opArgs.list = *list;
    work->operation = NetCommonDownload_DownloadFileList;
    break;
  }
  case NET_COMMON_DOWNLOAD_REQ_BEACONS: {
    const NetCommonDownloadBeaconArgs *beacon = (const NetCommonDownloadBeaconArgs *)args;
    // The receiver decodes the parts into the data buffer.
    if (!beacon || beacon->dataSize > work->args.bufferSize || beacon->dataSize > DELIVERY_BEACON_MAX_DATA)
      return FALSE;
    work->opArgs.beacon = *beacon;
    work->operation = NetCommonDownload_ReceiveBeacons;
    break;
  }
  case NET_COMMON_DOWNLOAD_REQ_CANCEL: work->transfer.cancelRequested = 1; break;
  case NET_COMMON_DOWNLOAD_REQ_STOP: work->stopRequested = 1; break;
  default: break;
  }
  return TRUE;
}

u32 NetCommonDownload_GetKind(const NetCommonDownloadWork *work) {
  for (u32 k = 0; k < NET_COMMON_DOWNLOAD_KINDS; k++)
    if (sOperations[k] == work->operation) return k;
  return NET_COMMON_DOWNLOAD_KIND_IDLE;
}

u32 NetCommonDownload_GetStatus(const NetCommonDownloadWork *work) { return work->result; }

u8 *NetCommonDownload_GetData(NetCommonDownloadWork *work) { return (u8 *)(work + 1); }

// ---------------------------------------------------------------- the library's callbacks

void NetCommonDownload_OnNdEvent(s32, s32 code) {
  // Requests and clean-ups report through this one function, so both flags are raised. The phase
  // that is waiting has reset its own flag and looks at that one.
  eventArrived = 1;
  cleanupArrived = 1;
  eventCode = code;
}

BOOL NetCommonDownload_OnXncEvent(void *transfer, s32, s32 type, s32) {
  if (type != 3 && type != 5 && type != 6) return FALSE;
  return transfer ? (BOOL)((NetCommonDownloadTransfer *)transfer)->libraryActive : FALSE;
}

// ---------------------------------------------------------------- the operations

BOOL NetCommonDownload_Idle(NetCommonDownloadWork *) { return FALSE; }

// A good run goes 0, wait, 1, 3, wait, 2, 4, 5, 6, clean-up, 8, 9. A time-out in step 6 and a
// cancel in step 1 pass through 7 to cancel the library's work, while failures clean up and go
// straight to 9, where everything is released.
BOOL NetCommonDownload_DownloadFileList(NetCommonDownloadWork *w) {
  NetCommonDownloadListArgs &a = w->opArgs.list;
  NetCommonDownloadTransfer &t = w->transfer;
  switch (w->seq) {
  case 0:
    // An earlier list is freed before the memset erases its pointer. The memset also drops a
    // cancel raised before this step.
    FreeFiles(w);
    std::memset(&t, 0, sizeof t);
    t.files = (u8 *)QJL_HeapAlloc(w->args.heapId, a.maxFiles * NET_COMMON_DOWNLOAD_FILE_SIZE, TRUE);
    if (!StartLibrary(w)) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR;
      w->seq = 9;
    }
    break;
  case 1:
    if (t.cancelRequested) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_CANCELLED;
      NetCommonDownload_Cleanup(w, 7, 7);
    } else if (!XNC_NdSetAttr(a.attr[0], a.attr[1], a.attr[2])) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR;
      NetCommonDownload_Cleanup(w, 9, 9);
    } else {
      w->seq = 3;
    }
    break;
  case 3:
    if (!XNC_NdGetFileListAsync(t.files, 0, a.maxFiles)) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR;
      NetCommonDownload_Cleanup(w, 9, 9);
    } else {
      NetCommonDownload_Wait(w, 2);
    }
    break;
  case 2:
    t.fileCount = 0;
    for (u32 i = 0; i < a.maxFiles; i++) t.fileCount += !IsEmptyEntry(t.files + i * NET_COMMON_DOWNLOAD_FILE_SIZE);
    w->seq = 4;
    break;
  case 4:
    // A single file need not be in the first place: with three places and only the second filled,
    // chosen goes from 0 to 1 and stops there. With several files the caller's select function
    // decides, and without one maxFiles is used, which ends as no file.
    if (t.fileCount == 1) {
      for (t.chosen = 0; t.chosen < a.maxFiles && IsEmptyEntry(t.files + t.chosen * NET_COMMON_DOWNLOAD_FILE_SIZE);)
        t.chosen++;
    } else if (t.fileCount > 1) {
      t.chosen = a.select ? a.select(t.files, a.maxFiles) : a.maxFiles;
    }
    // A choice outside the list has no file to give.
    if (t.fileCount == 0 || t.chosen >= a.maxFiles) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_NO_FILE;
      NetCommonDownload_Cleanup(w, 8, 8);
    } else {
      w->seq = 5;
    }
    break;
  case 5:
    if (!StartFile(w, t.files + t.chosen * NET_COMMON_DOWNLOAD_FILE_SIZE)) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR;
      NetCommonDownload_Cleanup(w, 9, 9);
    } else {
      w->seq = 6;
    }
    break;
  case 6: DownloadFrame(w, 7, 9, 8); break;
  case 7:
    XNC_NdCancelAsync();
    w->seq = 8;
    break;
  case 8: w->seq = 9; break;
  case 9:
    Finish(w);
    return TRUE;
  case NET_COMMON_DOWNLOAD_SEQ_WAIT: WaitFrame(w, 9); break;
  case NET_COMMON_DOWNLOAD_SEQ_CLEANUP: CleanupFrame(w); break;
  default: w->seq = 9; break;
  }
  return FALSE;
}

// The same course as the list download without the list: one entry is built by hand in the list's
// layout and given to StartFile. Here step 4 cancels, 5 passes on and 6 releases.
BOOL NetCommonDownload_DownloadFile(NetCommonDownloadWork *w) {
  NetCommonDownloadFileArgs &a = w->opArgs.file;
  NetCommonDownloadTransfer &t = w->transfer;
  switch (w->seq) {
  case 0: {
    FreeFiles(w);
    std::memset(&t, 0, sizeof t);
    t.files = (u8 *)QJL_HeapAlloc(w->args.heapId, NET_COMMON_DOWNLOAD_FILE_SIZE, TRUE);
    // The name without its terminator, never over the size that follows it.
    if (a.name) std::memcpy(t.files, a.name, strnlen(a.name, NAME_ROOM));
    // StartFile reads this size back from the entry, so the caller's figure is what gets checked
    // against the data buffer.
    std::memcpy(t.files + NET_COMMON_DOWNLOAD_FILE_SIZE_AT, &a.size, 4);
    if (!StartLibrary(w)) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR;
      w->seq = 6;
    }
    break;
  }
  case 1:
    if (t.cancelRequested) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_CANCELLED;
      NetCommonDownload_Cleanup(w, 4, 4);
    } else if (!XNC_NdSetAttr("", "", "")) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR;
      NetCommonDownload_Cleanup(w, 6, 6);
    } else {
      w->seq = 2;
    }
    break;
  case 2:
    if (!StartFile(w, t.files)) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR;
      NetCommonDownload_Cleanup(w, 6, 6);
    } else {
      w->seq = 3;
    }
    break;
  case 3: DownloadFrame(w, 4, 6, 5); break;
  case 4:
    XNC_NdCancelAsync();
    w->seq = 5;
    break;
  case 5: w->seq = 6; break;
  case 6:
    Finish(w);
    return TRUE;
  case NET_COMMON_DOWNLOAD_SEQ_WAIT: WaitFrame(w, 6); break;
  case NET_COMMON_DOWNLOAD_SEQ_CLEANUP: CleanupFrame(w); break;
  default: w->seq = 6; break;
  }
  return FALSE;
}

// Starts the receiver, waits for the network to come up, runs the receiver each step, ends it,
// then waits for the network to go down before reporting the end.
BOOL NetCommonDownload_ReceiveBeacons(NetCommonDownloadWork *w) {
  const NetCommonDownloadBeaconArgs &a = w->opArgs.beacon;
  switch (w->seq) {
  case 0: {
    DeliverySetup setup;
    std::memset(&setup, 0, sizeof setup);
    setup.deliveryId = a.serviceId;
    setup.entries[0].size = a.dataSize;
    setup.entries[0].data = NetCommonDownload_GetData(w);
    setup.entries[0].kind = a.param1;
    setup.entries[0].mask = a.param2;
    setup.entryCount = 1;
    setup.heapId = w->args.heapId;
    w->beaconWork = DeliveryBeacon_Init(&setup);
    DeliveryBeacon_RecvStart(w->beaconWork);
    // A stop raised before this step is dropped. One raised while step 1 waits for the network is
    // kept and acted on in step 2.
    w->stopRequested = 0;
    w->result = NET_COMMON_DOWNLOAD_RESULT_NONE;
    w->seq = 1;
    break;
  }
  case 1:
    if (!QJL_NetIsInitialized()) break;
    QJL_NetSetIconScreen(NET_COMMON_DOWNLOAD_ICON_SCREEN, w->args.heapId);
    w->seq = 2;
    break;
  case 2:
    DeliveryBeacon_Main(w->beaconWork, nullptr);
    // Completion is tested first, so a stop in the same frame as the last part still counts as
    // done.
    if (DeliveryBeacon_IsReceiveDone(w->beaconWork)) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_DONE;
      w->seq = 3;
    } else if (w->stopRequested) {
      w->result = NET_COMMON_DOWNLOAD_RESULT_CANCELLED;
      w->seq = 3;
    }
    break;
  case 3:
    DeliveryBeacon_End(w->beaconWork);
    w->beaconWork = nullptr;
    w->seq = 4;
    break;
  case 4:
    if (QJL_NetIsNotInitialized()) w->seq = 5;
    break;
  default: return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
