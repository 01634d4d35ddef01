// Download play's internal records and the calls its parts share.
#pragma once
#include <cstring>

#include "mb/mb.h"
#include "wm/wm.h"

// Lays out the work memory, byte offsets and internal calls that the layers of download play
// share. The control layer keeps its state in MbSystemWork and hands events up through
// commCallback to the parent or child communication layer. Those layers keep their state in
// MbParentWork or MbChildWork, which begin with the same common part, so mbc can serve both roles
// up to childUser. Game and file information is held as plain bytes and reached through offset
// enums, while local bookkeeping uses ordinary structs. The work sizes are upper limits that
// static asserts check when the structs grow.
inline constexpr u32 MB_SYSTEM_WORK_SIZE = 7744;
inline constexpr u32 MB_PARENT_WORK_SIZE = 32608;
inline constexpr u32 MB_CHILD_WORK_SIZE = 6976;
inline constexpr u32 MB_COMM_COMMON_SIZE = 4928;  // cleared by MB_Init; the parent part follows
inline constexpr u32 MB_ENTRY_REQUEST_SIZE = 30;
// Adds up from the MB_DFI offsets: 12 bytes ahead of the segments, three entries of 16 up to 60,
// 136 bytes from MB_DFI_AUTH up to 196, then 32 from MB_DFI_USER_PARAM, which makes 228.
inline constexpr u32 MB_DOWNLOAD_FILE_INFO_SIZE = 228;
// The last offset, MB_GI_NEXT at 1216, leaves eight bytes, which is room for a 64-bit pointer.
inline constexpr u32 MB_GAME_INFO_SIZE = 1224;
// One child's share of pieceArea. It must not drop below MB_ENTRY_REQUEST_SIZE, or a whole request
// of 30 bytes would run into the next child's share.
inline constexpr u32 MB_PIECE_AREA = 32;
inline constexpr u32 MB_CACHE_ENTRIES = 4;
inline constexpr u32 MB_SEGMENTS = 3;

// System events handed to the communication layer.
enum : u32 {
  MB_EV_CHILD_CONNECTED = 0,
  MB_EV_CHILD_DISCONNECTED = 1,
  MB_EV_MP_SENT = 2,
  MB_EV_MP_RECEIVED = 3,
  MB_EV_PARENT_FOUND = 4,
  MB_EV_PARENT_NOT_FOUND = 5,
  MB_EV_CONNECTED_TO_PARENT = 6,
  MB_EV_CHILD_MP_SENT = 8,
  MB_EV_CHILD_MP_RECEIVED = 9,
  MB_EV_DISCONNECTED_FROM_PARENT = 10,
  MB_EV_CONNECT_FAILED = 11,
  MB_EV_ENDED = 17,
  MB_EV_CHILD_SEND_FAILED = 18,
  MB_EV_SEND_FAILED = 19,
  MB_EV_INIT_COMPLETE = 21,
  MB_EV_SEND_READY = 25,
  MB_EV_BEACON_SENT = 28,
  MB_EV_CHILD_SEND_TIMEOUT = 41,
  MB_EV_SEND_QUEUE_FULL = 42,
  MB_EV_API_ERROR = 255,
  // Does not fit in a byte, so an event has to stay a u32 on its whole way. Cut to u8 it would
  // read as 0, which is MB_EV_CHILD_CONNECTED.
  MB_EV_WM_ERROR = 256,
};

// Frame types.
enum : u8 {
  MB_PKT_NONE = 0,
  MB_PKT_ASK_REQUEST = 1,
  MB_PKT_KICK = 2,
  MB_PKT_FILE_INFO = 3,
  MB_PKT_BLOCK = 4,
  MB_PKT_BOOT = 5,
  MB_PKT_MEMBER_FULL = 6,
  MB_PKT_REQUEST_PIECE = 7,
  MB_PKT_DOWNLOAD_READY = 8,
  MB_PKT_BLOCK_REQUEST = 9,
  MB_PKT_DOWNLOAD_DONE = 10,
  MB_PKT_BOOT_READY = 11,
};

enum : u16 { MB_MODE_PARENT = 1, MB_MODE_CHILD = 2 };

// Offsets of MbDownloadFileInfo and its MbSegmentInfo entries.
enum : u32 {
  MB_DFI_ARM9_ENTRY = 0,
  MB_DFI_ARM7_ENTRY = 4,
  // Entry i starts at 12 + 16 * i, so the three entries start at 12, 28 and 44 and end at 60,
  // where MB_DFI_AUTH begins. Changing MB_SEGMENTS would shift the offsets behind them.
  MB_DFI_SEG = 12,
  MB_SEG_INFO_SIZE = 16,
  // This and the next three offsets count from the start of one entry, not of the file
  // information: the load address of entry 1 is at 12 + 16 + 4 = 32.
  MB_SEGI_RECV_ADDR = 0,
  MB_SEGI_LOAD_ADDR = 4,
  MB_SEGI_SIZE = 8,
  MB_SEGI_FLAGS = 12,
  MB_DFI_AUTH = 60,
  MB_DFI_USER_PARAM = 196,
};

typedef void (*MbCommCallback)(u32 event, void *arg);

// State of the control layer for either role, told apart by mode. The aligned buffers give the
// whole struct an alignment of 32, so the memory that p_mbi_param points to must start on a
// 32-byte boundary.
struct MbSystemWork {
  u8 parentParam[WM_PARENT_PARAM_SIZE];
  alignas(32) u8 mpSendBuf[1024];
  alignas(32) u8 scanBuf[WM_BSS_DESC_SIZE];
  u16 parentSendSize;
  u16 childSendSize;
  u8 *recvBuf;
  WMCallbackFunc systemCallback;
  u8 sendBusy;
  u8 started;
  u16 sendBufSize;
  u16 recvBufSize;
  MbCommCallback commCallback;
  void *chosenParent;
  u16 mode;
  u16 endRequested;
  u16 mpStarted;
  u16 connected;
  u16 continuousMp;
  u16 parentTgid;
  u16 parentsFound;
  u16 ownAid;
  u32 scanning;
  u32 rotateChannels;
  u32 lastParentFound;
  u32 scanTime;
};
static_assert(sizeof(MbSystemWork) <= MB_SYSTEM_WORK_SIZE);

// Maps block numbers to segments. firstBlock runs upwards, so block n lies in segment s when
// firstBlock[s] <= n < firstBlock[s + 1]. Segments of 1, 40 and 10 blocks give 0, 1, 41 and 51.
// The extra last element lets the same test work for the final segment.
struct MbBlockTable {
  u32 srcOffset[MB_SEGMENTS];
  u16 firstBlock[MB_SEGMENTS + 1];  // the fourth is the total
};

struct MbBlockInfo {
  u32 recvAddr;
  u32 length;
  u32 srcOffset;
  u32 segment;
};

struct MbCacheEntry {
  u32 imageAddress;
  u32 size;
  u8 *bytes;
  u32 state;  // 0 free, 1 loading, 2 loaded and replaceable, 3 loaded and kept
};

struct MbCacheList {
  u32 lifetime;
  // Three characters fill this array and leave no room for a terminating zero, so it must be read
  // together with nameLength and not as a C string.
  char archiveName[3];
  u32 nameLength;
  void *archive;
  MbCacheEntry entries[MB_CACHE_ENTRIES];
  const char *path;  // a game-folder file has no archive: reloads open it again
};
// The list sits at MB_CACHE_LIST_AT, 488, and the cache information at MB_CACHE_INFO_AT, 640. The
// gap is 152 bytes, so a larger list would overwrite what follows it.
static_assert(sizeof(MbCacheList) <= 152);

struct MbTaskInfo;
typedef void (*MbTaskFunc)(MbTaskInfo *task);
// A unit of work for the task thread. Tasks are chained through their own next field, so the
// record must stay in place until the task is done. The flags word packs two values: a busy task
// of priority 3 holds 3 * 2 + 1 = 7.
struct MbTaskInfo {
  MbTaskInfo *next;
  u32 flags;  // bit 0 busy, bits 1..31 priority
  MbTaskFunc function;
  MbTaskFunc callback;
  void *param[4];
};

// What the parent keeps for one file on offer. The registry, buffer and cache members are bare
// pointers, so clearing a slot releases nothing they point to.
struct MbFileSlot {
  u8 fileInfo[MB_DOWNLOAD_FILE_INFO_SIZE];
  u8 gameInfo[MB_GAME_INFO_SIZE];
  MbBlockTable table;
  const MbGameRegistry *registry;
  u8 *buffer;
  u16 nextBlock;
  u16 highestRequest;
  u16 sendingBitmap;
  u16 memberBitmap;
  u16 changedBitmap;
  u8 active;
  MbCacheList *cacheList;
  u32 *cacheInfo;
};

// The common part comes first (MB_Init clears it); the parent part follows.
struct MbParentWork {
  alignas(32) u8 packetBuf[1024];
  alignas(32) u8 recvBuf[3840];
  MbUserInfo user;
  u16 initialized;
  u32 blockSize;
  u32 mpStartLatch;
  u32 startedFromIdle;
  // Parent part.
  MbUserInfo childUser[MB_MAX_CHILD];
  u16 childVersion[MB_MAX_CHILD];
  u32 childGgid[MB_MAX_CHILD];
  MbParentStateCallback stateCallback;
  u32 childState[MB_MAX_CHILD];
  u8 fileCount;
  u8 blockCursor;
  u8 childFile[MB_MAX_CHILD];
  u8 entryCount;
  u16 entryBitmap;
  u8 pieceArea[MB_MAX_CHILD * MB_PIECE_AREA];
  u32 pieceBitmap[MB_MAX_CHILD];
  u16 answer[MB_MAX_CHILD];
  MbUserInfo userOut;
  MbFileSlot slots[MB_MAX_FILE];
  u32 radioDriver;
  alignas(8) u8 taskArea[2048];
  MbTaskInfo reloadTask;
};
static_assert(sizeof(MbParentWork) <= MB_PARENT_WORK_SIZE);
// Keeps the common fields inside the range that MB_Init clears. Without this check a new field
// above childUser could push the last ones past 4928 bytes, and they would start with stale
// values.
static_assert(offsetof(MbParentWork, childUser) <= MB_COMM_COMMON_SIZE);

// Request-piece state shared by parent and child.
struct MbReqPiece {
  u16 pieceSize;
  u16 pieceCount;
  u16 length;
};

// Header of a frame as read or written.
struct MbCommHeader {
  u8 type;
  u16 fileNo;
  u16 blockNo;
  u16 field;  // download-ready: its 16-bit field; block request: blocks so far
  u8 piece[16];
};

// Control layer (mb_system.cpp).
extern MbSystemWork *p_mbi_param;
// In the child role this points to an MbChildWork, so fields from childUser on must not be touched
// there: the same bytes hold the child's own state.
extern MbParentWork *mbc;
BOOL MBi_IsStarted(void);
u32 MBi_GetGgid(void);
u16 MBi_GetTgid(void);
u8 MBi_GetAttribute(void);
BOOL MBi_IsSendEnabled(void);
int MBi_BlockHeaderEnd(int length, u16 destinations, void *buffer);
int MBi_SendMP(const void *buffer, int length, u16 destinations);
int MBi_CommEnd(void);
void MBi_CheckWmErrcode(u16 operationId, int result);
u16 MBi_GetSendBufSize(void);
u16 MBi_GetRecvBufSize(void);
void MBi_ParentCallback(void *arg);
BOOL MBi_IsCommSizeValid(u16 parentSize, u16 childSize, u16 children);
void MBi_OnReset(MbTaskInfo *task);

// Frames and pieces (mb_frame.cpp).
extern MbReqPiece req_data_piece;
u8 *MBi_BlockHeaderBegin(u8 type, u8 *buffer);
u8 *MBi_MakeParentSendBuffer(const MbCommHeader *header, u8 *buffer);
const u8 *MBi_SetRecvBufferFromParent(MbCommHeader *header, const u8 *frame);
u8 *MBi_MakeChildSendBuffer(const MbCommHeader *header, u8 *buffer);
const u8 *MBi_SetRecvBufferFromChild(const u8 *frame, MbCommHeader *header, u16 aid);
void MBi_SetChildMPMaxSize(u16 childBytes);
void MBi_SetParentPieceBuffer(u8 *area);
void MBi_ClearParentPieceBuffer(u16 aid);
const u8 *MBi_ReceiveRequestDataPiece(const MbCommHeader *header, u16 aid);
BOOL IsGetAllRequestData(u16 aid);
int MBi_SendRequestDataPiece(u8 *frame, const u8 *request);
BOOL MBi_MakeBlockInfoTable(MbBlockTable *table, const u8 *fileInfo);
BOOL MBi_get_blockinfo(MbBlockInfo *out, const MbBlockTable *table, u32 blockNumber, const u8 *fileInfo);
u16 MBi_get_blocknum(const MbBlockTable *table);

// Parent communication layer (mb_parent.cpp).
void MBi_CommParentCallback(u32 event, void *arg);
void MBi_CommChangeParentState(u16 aid, u32 state, void *arg);
void MBi_CommChangeParentStateCallbackOnly(u16 aid, u32 state, void *arg);
void MBi_CommCallParentError(u16 aid, u16 code);
u16 MBi_calc_sendblock(u16 next, u16 request, BOOL requested);
u16 MBi_ErrorCodeForApi(u16 result);
u16 MBi_ErrorCodeForWm(u16 id);

// Game information and beacons (mb_beacon.cpp).
inline constexpr u32 MB_BEACON_SIZE = 112;
// What is left of a 112-byte beacon after 14 bytes of header. The fixed part of 856 bytes needs
// nine fragments, eight full ones and a last one of 72 bytes. Without the first 544 bytes it needs
// four.
inline constexpr u32 MB_FRAGMENT_SIZE = 98;
// Offsets of MbGameInfo.
enum : u32 {
  MB_GI_OWNER = 544,
  MB_GI_PLAYER_LIMIT = 566,
  MB_GI_NAME = 568,
  MB_GI_INTRO = 664,
  // Divides the information in two: bytes below 856 arrive as numbered fragments, and the player
  // fields from 856 on arrive in member beacons. The player count is the first byte past the fixed
  // part, hence the equal values.
  MB_GI_FIXED_SIZE = 856,
  MB_GI_PLAYER_COUNT = 856,
  MB_GI_PLAYER_BITMAP = 858,
  MB_GI_CHANGED_BITMAP = 860,
  // Room for 15 records of 22 bytes, which end at 862 + 330 = 1192, where the user's volatile data
  // begins. Member n is stored at index n - 1, because the parent, number 0, has its record at
  // MB_GI_OWNER.
  MB_GI_MEMBERS = 862,
  MB_GI_USER_VOLAT = 1192,
  MB_GI_ANNOUNCED = 1200,
  MB_GI_KIND = 1202,
  MB_GI_FIXED_SEQ = 1203,
  MB_GI_VOL_SEQ = 1204,
  MB_GI_FILE_NO = 1205,
  MB_GI_GGID = 1208,
  MB_GI_NEXT = 1216,
};
// Offsets of a beacon's payload.
enum : u32 {
  // Holds two values: the low two bits are the kind and the upper six the file number. A byte of
  // 0x0E means kind 2, file 3.
  MB_BP_KIND = 4,
  MB_BP_CKSUM = 8,
  // Follows the four member records of a member beacon, 16 + 4 * 22 = 104, and leaves eight bytes
  // up to the end of the payload.
  MB_BP_USER_VOLAT = 104,
};
typedef void (*MbVolatCallback)(u32 ggid);
u16 MBi_calc_cksum(const u8 *data, u32 length);
BOOL MBi_ReadIconInfo(const char *path, u8 *info, BOOL isCharacters);
void MBi_MakeGameInfo(u8 *info, const MbGameRegistry *registry, const MbUserInfo *owner);
void MB_AddGameInfo(u8 *info);
BOOL MB_DeleteGameInfo(u8 *info);
void MB_SetSendVolatCallback(MbVolatCallback callback, u32 timing);
void MB_SetUserVolatData(u32 ggid, const u8 *data, u32 size);
const u8 *MB_GetUserVolatData(const u8 *gameInfo);
void MB_InitSendGameInfoStatus(void);
void MB_SendGameInfoBeacon(u32 ggid, u16 tgid, u8 attribute);
void MB_UpdateGameInfoMember(u8 *info, const MbUserInfo *members, u16 playerBitmap, u16 changedBitmap);

// The beacon receiver (mb_recv.cpp).
inline constexpr u32 MB_RECV_ENTRIES = 16;
struct MbRecvEntry {
  u8 info[MB_GAME_INFO_SIZE];
  alignas(8) u8 desc[WM_BSS_DESC_SIZE];
  // Bit i is set once fragment i has been stored. The fixed part is whole when this equals
  // fullMask, for example 0x1FF for nine fragments.
  u32 fragments;
  u32 fullMask;
  // Bit 0 stands for the parent and bits 1 to 15 for the children whose records have arrived. It
  // has to equal the announced player bitmap before the entry counts as complete.
  u16 members;
  s16 lifetime;
  s16 linkLevel;
  u8 lastBeacon;
  u8 repeat;
};
struct MbBeaconRecvStatus {
  // Three masks with different lives: inUse marks a taken slot, complete an offer whose parts are
  // all present now, and valid one that has been complete at least once and may still be listed
  // while it is refreshed.
  u16 inUse;
  u16 valid;
  u16 complete;
  // Zero or a mask with a single bit, that of the entry the scan is held for.
  u16 locked;
  s16 lockTime;
  s16 silentCounts;
  u16 timeStep;
  alignas(8) MbRecvEntry entries[MB_RECV_ENTRIES];
};
typedef void (*MbRecvCallback)(u32 type, MbRecvEntry *entry, u32 index);
typedef void (*MbScanLockFunc)(const u8 *macAddress);
typedef void (*MbScanUnlockFunc)(void);
void MB_InitRecvGameInfoStatus(void);
void MBi_SetBeaconRecvStatusBufferDefault(void);
void MBi_SetBeaconRecvStatusBuffer(MbBeaconRecvStatus *list);
MbBeaconRecvStatus *MB_GetBeaconRecvStatus(void);
void MBi_SetScanLockFunc(MbScanLockFunc lock, MbScanUnlockFunc unlock);
BOOL MB_RecvGameInfoBeacon(MbRecvCallback callback, u16 linkLevel, const u8 *description);
void MB_CountGameInfoLifetime(MbRecvCallback callback, BOOL found);
MbRecvEntry *MB_GetGameInfoRecvList(u32 index);
void MB_DeleteRecvGameInfo(u32 index);
void MB_DeleteRecvGameInfoWithoutBssdesc(u32 index);

// The program image and its registration (mb_segment.cpp).
struct FS_File;
inline constexpr u32 MB_ADDR_M = 0x02000000;  // main memory
inline constexpr u32 MB_ADDR_H = 0x02000000 + 0x3FFE00;  // the running program's header copy
inline constexpr u32 MB_CACHE_LIST_AT = 488;
inline constexpr u32 MB_CACHE_INFO_AT = 640;
inline constexpr u32 MB_PROGRAM_DATA = 656;
inline constexpr u32 MB_PAGE_SIZE = 0x4400;
// These are segment types, not positions. In the order header, ARM9, ARM7 the types read 2, 0, 1,
// so a position must be turned into a type before it is compared with these values.
enum : u32 { MB_SEG_ARM9 = 0, MB_SEG_ARM7 = 1, MB_SEG_HEADER = 2 };
// The closing pair with length 0 takes one of the eight places, which leaves seven for real
// pieces.
inline constexpr u32 MB_SEG_HEADER_PAIRS = 8;
// Filled from the ROM image: the segment order (header, ARM9, ARM7), the
// secure-area pieces of the running program (start and length pairs ended
// by a length of 0) and the name of the ROM archive.
extern u32 MBi_defaultLoadSegList[MB_SEGMENTS];
extern u32 mbi_seg_header_default[2 * MB_SEG_HEADER_PAIRS];
extern u32 *mbi_seg_header;
extern char MBi_romArchiveName[4];
u32 MB_GetSegmentLength(FS_File *file);
BOOL MB_ReadSegment(FS_File *file, u8 *buffer, u32 length);
BOOL MB_RegisterFile(const MbGameRegistry *registry, u8 *buffer);
u8 *MB_UnregisterFile(const MbGameRegistry *registry);
void MBi_MakeDownloadFileInfo(u8 *fileInfo, const u8 *buffer);
void MBi_SetSegmentInfo(const u8 *header, u32 type, u8 *segment, u32 *cursor);
BOOL MBi_IsAbleToRecv(u8 segment, u32 address, u32 size);
BOOL MBi_IsAbleToLoadSegment(u8 segment, u32 address, u32 size);

// Cache and task thread (mb_cache.cpp).
void MBi_InitTaskThread(void *area, u32 size);
void MBi_InitTaskInfo(MbTaskInfo *task);
void MBi_InitCache(MbCacheList *list);
void MBi_AttachCacheBuffer(MbCacheList *list, u32 imageAddress, u32 size, u8 *bytes, u32 state);
BOOL MBi_ReadFromCache(MbCacheList *list, u32 imageAddress, void *destination, u32 length);
BOOL MBi_IsTaskAvailable(void);
BOOL MBi_IsTaskBusy(const MbTaskInfo *task);
void MBi_SetTask(MbTaskInfo *task, MbTaskFunc function, MbTaskFunc callback, u32 priority);
void MBi_EndTaskThread(MbTaskFunc callback);
void MBi_ReloadCache(MbTaskInfo *task);

// The stretches the handheld ran with interrupts off hold the wireless lock,
// which the manager's callbacks also hold.
struct MbLock {
  MbLock() { WMi_Lock(); }
  ~MbLock() { WMi_Unlock(); }
  MbLock(const MbLock &) = delete;
  MbLock &operator=(const MbLock &) = delete;
};

// The child's work: the parent work's common part, then the child part.
inline constexpr u32 MB_CHILD_MEM_SIZE = 0x300000;   // M .. M + 0x300000
// Lies outside the 0x300000 bytes of child memory and ends at 0x3FE924, below the header copy at
// 0x3FFE00, so the three ranges do not overlap.
inline constexpr u32 MB_BOOT_PARAM_AT = 0x3FE800;    // from M
inline constexpr u32 MB_BOOT_PARAM_SIZE = 292;
inline constexpr u32 MB_HEADER_COPY_SIZE = 352;
struct MbChildWork {
  // Sized by the offset of childUser, so it follows changes to the parent's common part by itself.
  // It must stay the first member, or mbc would read the wrong bytes.
  alignas(32) u8 common[offsetof(MbParentWork, childUser)];  // read through mbc
  alignas(8) u8 parent[WM_BSS_DESC_SIZE];
  u8 fileInfo[MB_DOWNLOAD_FILE_INFO_SIZE];
  void (*stateCallback)(u32 state, void *arg);
  u32 state;
  u32 chosenIndex;
  u8 fileNo;
  u8 startRequested;
  u16 gotBlocks;
  u16 totalBlocks;
  // At one bit for a block this has room for 1536 * 8 = 12288 blocks.
  u8 recvBitmap[1536];
  MbBlockTable table;
  u32 lastBlock;
  u8 bootReady;
};
static_assert(sizeof(MbChildWork) <= MB_CHILD_WORK_SIZE);

// The child (mb_system.cpp: start and wireless sequence; mb_child.cpp: the
// communication layer).
enum : u32 {
  MB_CST_INIT_COMPLETE = 1,
  MB_CST_CONNECTED = 2,
  MB_CST_CONNECT_FAILED = 3,
  MB_CST_DISCONNECTED = 4,
  MB_CST_REQUESTING = 5,
  MB_CST_KICKED = 6,
  MB_CST_FILEINFO_RECEIVED = 7,
  MB_CST_DOWNLOADING = 8,
  MB_CST_DOWNLOAD_COMPLETE = 9,
  MB_CST_BOOT_REQUESTED = 10,
  MB_CST_BOOT_READY = 11,
  MB_CST_CANCELLED = 12,
  MB_CST_MEMBER_FULL = 14,
  MB_CST_GAMEINFO_VALID = 15,
  MB_CST_GAMEINFO_INVALID = 16,
  MB_CST_GAMEINFO_LOST = 17,
  MB_CST_GAMEINFO_LIST_FULL = 18,
  MB_CST_ERROR = 19,
};
enum : u16 { MB_ERR_FILEINFO = 3, MB_ERR_BLOCK = 4, MB_ERR_TOTAL = 5, MB_ERR_FILE_NO = 6, MB_ERR_ADDRESS = 7 };
typedef void (*MbChildStateCallback)(u32 state, void *arg);
struct MbFoundParent {
  alignas(8) u8 desc[WM_BSS_DESC_SIZE];
  u8 notice[184];
};
inline constexpr u32 MB_FOUND_PARENTS = 16;
// Offsets of a scan notice.
enum : u32 { MB_SN_MAC = 10, MB_SN_LINK = 18 };
extern MbChildWork *mbcc;
extern MbFoundParent mbi_found[MB_FOUND_PARENTS];
extern u8 scanParam[32];
int MB_StartChild(void);
void MBi_PrepareChild(void);  // the start short of the wireless manager
void MBi_ChildCallback(void *arg);
void MBi_ChildPortCallback(void *arg);
void MBi_CommChildCallback(u32 event, void *arg);
void MBi_CommConnectToParent(const u8 *description);
void MBi_RestartScan(void);
BOOL changeScanChannel(void);
void MBi_ScanLock(const u8 *macAddress);
void MBi_ScanUnlock(void);
void MBi_SetMaxScanTime(u16 time);
u16 MBi_GetScanChannel(void);
int MBi_GetLastFountParent(void);
u8 *MBi_GetParentBssDesc(int index);
u16 MBi_GetAid(void);
u8 *MBi_ChildMemory(u32 address, u32 size);  // the child buffer behind a console address; null outside it
void MB_CommSetChildStateCallback(MbChildStateCallback callback);
u32 MB_CommGetChildState(void);
int MB_CommDownloadRequest(int index);
BOOL MB_CommStartDownload(void);
u16 MB_GetChildProgressPercentage(void);
u16 get_next_blockno(void);
BOOL checkRecvFlag(int block);
void setRecvFlag(int block);
u16 countRemainingblocks(void);
void clearRecvRegion(void);
const u8 *MB_GetMultiBootParentBssDesc(void);
void MB_ReadMultiBootParentBssDesc(u8 *description, u16 parentMaxSize, u16 childMaxSize, BOOL keySharing,
                                   BOOL continuousSend);
