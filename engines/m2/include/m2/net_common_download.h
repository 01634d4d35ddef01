// The common download module: a block of data received while the caller
// keeps drawing its own screens, either from delivery beacons over local
// wireless or from the download service's list of offered files. The
// caller drives it once a frame (Update, Start, its own steps, Step) and
// asks for operations by numbered requests.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

// The download library's report pump, outside this program.
extern "C" s32 NdReportResults(void);

namespace QZ_NS {

struct GameData;
struct DeliveryBeacon;

enum : u32 {
  NET_COMMON_DOWNLOAD_FILE_SIZE = 176,
  NET_COMMON_DOWNLOAD_FILE_SIZE_AT = 172,  // the file's size, a u32 after its name
  NET_COMMON_DOWNLOAD_WAIT_LIMIT = 7200,
  NET_COMMON_DOWNLOAD_TIMEOUT_ERROR = 1013,
  NET_COMMON_DOWNLOAD_KINDS = 4,
  NET_COMMON_DOWNLOAD_REQUESTS = 5,
  NET_COMMON_DOWNLOAD_MODES = 2,
  NET_COMMON_DOWNLOAD_ICON_SCREEN = 1,
  // The library waits' steps.
  NET_COMMON_DOWNLOAD_SEQ_WAIT = 100,
  NET_COMMON_DOWNLOAD_SEQ_CLEANUP = 200,
};

// Requests.
enum : u32 {
  NET_COMMON_DOWNLOAD_REQ_FILE_LIST = 0,
  NET_COMMON_DOWNLOAD_REQ_NOTHING = 1,
  NET_COMMON_DOWNLOAD_REQ_CANCEL = 2,
  NET_COMMON_DOWNLOAD_REQ_BEACONS = 3,
  NET_COMMON_DOWNLOAD_REQ_STOP = 4,
};

// Kinds of the current operation.
enum : u32 {
  NET_COMMON_DOWNLOAD_KIND_IDLE = 0,
  NET_COMMON_DOWNLOAD_KIND_FILE_LIST = 1,
  NET_COMMON_DOWNLOAD_KIND_FILE = 2,
  NET_COMMON_DOWNLOAD_KIND_BEACONS = 3,
};

// The last operation's outcome.
enum : u32 {
  NET_COMMON_DOWNLOAD_RESULT_NONE = 0,
  NET_COMMON_DOWNLOAD_RESULT_DONE = 1,
  NET_COMMON_DOWNLOAD_RESULT_NO_FILE = 2,
  NET_COMMON_DOWNLOAD_RESULT_TIMEOUT = 3,
  NET_COMMON_DOWNLOAD_RESULT_CANCELLED = 4,
  NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR = 5,
};

// The network status Update keeps.
enum : u32 {
  NET_COMMON_DOWNLOAD_STATUS_FINE = 0,
  NET_COMMON_DOWNLOAD_STATUS_ERROR = 1,
  NET_COMMON_DOWNLOAD_STATUS_FATAL = 2,
};

struct NetCommonDownloadArgs {
  u32 mode;  // 0 or 1
  GameData *gameData;
  u32 bufferSize;
  u16 heapId;
};

// The index of the file to download among `maxFiles` 176-byte entries.
typedef u32 (*NetCommonDownloadSelect)(const u8 *files, u32 maxFiles);

struct NetCommonDownloadListArgs {
  u32 maxFiles;
  const char *attr[3];
  NetCommonDownloadSelect select;
  u32 expectedSize;  // not read here
};

struct NetCommonDownloadFileArgs {
  const char *name;
  u32 size;
};

struct NetCommonDownloadBeaconArgs {
  u32 serviceId;
  u32 param1;
  u32 param2;
  u32 dataSize;
};

struct NetCommonDownloadTransfer {
  u8 *files;
  u32 resumeSeq;
  u32 cancelRequested;
  u32 fileCount;
  u32 percent;
  u32 receivedBytes;
  u32 totalBytes;
  u32 chosen;
  u32 waitFrames;
  u32 libraryActive;
};

struct NetCommonDownloadWork;
// One step of an operation; TRUE once it has completed.
typedef BOOL (*NetCommonDownloadOperation)(NetCommonDownloadWork *work);

union NetCommonDownloadOpArgs {
  NetCommonDownloadListArgs list;
  NetCommonDownloadFileArgs file;
  NetCommonDownloadBeaconArgs beacon;
};

// Followed by the data buffer of args.bufferSize bytes.
struct NetCommonDownloadWork {
  NetCommonDownloadArgs args;
  u32 accepting;
  u32 result;
  u32 status;
  u32 seq;
  NetCommonDownloadTransfer transfer;
  DeliveryBeacon *beaconWork;
  u32 stopRequested;
  NetCommonDownloadOperation operation;
  NetCommonDownloadOpArgs opArgs;
};

NetCommonDownloadWork *NetCommonDownload_Create(const NetCommonDownloadArgs *args);
void NetCommonDownload_Free(NetCommonDownloadWork *work);
u32 NetCommonDownload_Update(NetCommonDownloadWork *work);
void NetCommonDownload_ResetUpdate(NetCommonDownloadWork *work);
void NetCommonDownload_Start(NetCommonDownloadWork *work);
void NetCommonDownload_Step(NetCommonDownloadWork *work);
BOOL NetCommonDownload_Request(NetCommonDownloadWork *work, u32 type, const void *args);
u32 NetCommonDownload_GetKind(const NetCommonDownloadWork *work);
u32 NetCommonDownload_GetStatus(const NetCommonDownloadWork *work);
u8 *NetCommonDownload_GetData(NetCommonDownloadWork *work);

// The operations, by kind.
BOOL NetCommonDownload_Idle(NetCommonDownloadWork *work);
BOOL NetCommonDownload_DownloadFileList(NetCommonDownloadWork *work);
BOOL NetCommonDownload_DownloadFile(NetCommonDownloadWork *work);
BOOL NetCommonDownload_ReceiveBeacons(NetCommonDownloadWork *work);

// The download library's completion callback, and the online wrapper's
// event function (TRUE keeps the wrapper from handling the event).
void NetCommonDownload_OnNdEvent(s32 reason, s32 code);
BOOL NetCommonDownload_OnXncEvent(void *transfer, s32 code, s32 type, s32 result);

} // namespace QZ_NS
