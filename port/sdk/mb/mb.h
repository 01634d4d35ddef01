// Download play: a parent hands a small program to nearby handhelds. The
// library runs on the calling game thread and in the wireless manager's
// callbacks; every shared table is touched under the wireless lock.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

// The caller's user record (22 bytes on the wire).
struct MbUserInfo {
  u8 colorAndPlayer;  // low nibble colour, high nibble player number
  u8 nameLength;      // UTF-16 units, 0..10
  u16 name[10];
};
static_assert(sizeof(MbUserInfo) == 22);

// The caller's record of one program to distribute.
struct MbGameRegistry {
  const char *programPath;
  const u16 *gameName;
  const u16 *introduction;
  const char *iconCharactersPath;
  const char *iconPalettePath;
  u32 ggid;
  u8 playerLimit;
  u8 userParam[32];
};

typedef void (*MbParentStateCallback)(u16 aid, u32 state, void *arg);

inline constexpr u32 MB_SYSTEM_BUF_SIZE = 0xBC00;
inline constexpr u32 MB_CHILD_SYSTEM_BUF_SIZE = 22496;
inline constexpr u32 MB_MAX_CHILD = 15;
inline constexpr u32 MB_MAX_FILE = 16;
inline constexpr u32 MB_TGID_AUTO = 0x10000;

// Parent states reported through the state callback.
enum : u32 {
  MB_PST_NONE = 0,
  MB_PST_INIT_COMPLETE = 1,
  MB_PST_CONNECTED = 2,
  MB_PST_DISCONNECTED = 3,
  MB_PST_KICKED = 4,
  MB_PST_ACCEPTED = 5,
  MB_PST_SENDING = 6,
  MB_PST_SEND_COMPLETE = 7,
  MB_PST_BOOT_REQUEST = 8,
  MB_PST_BOOT_STARTED = 9,
  MB_PST_REQUESTED = 10,
  MB_PST_MEMBER_FULL = 11,
  MB_PST_END = 12,
  MB_PST_ERROR = 13,
  MB_PST_WAIT_TO_SEND = 14,
};

enum : u16 {
  MB_SUCCESS = 0,
  MB_NOT_INITIALIZED_OR_BUSY = 2,  // MB_Init while the previous run is live
  MB_ERR_WM = 8,
  MB_ERR_WM_FATAL = 9,
};

// Answers to a child.
enum : u32 {
  MB_RESPONSE_KICK = 0,
  MB_RESPONSE_ACCEPT = 1,
  MB_RESPONSE_DOWNLOAD = 2,
  MB_RESPONSE_BOOT = 3,
};

int MB_Init(void *work, const MbUserInfo *user, u32 ggid, u32 tgid, u32 dma);
BOOL MB_SetParentCommParam(u16 parentSize, u16 maxChildren);
BOOL MB_SetParentCommSize(u16 parentSize);
u16 MB_GetTgid(void);
void MB_SetLifeTime(u16 tableNumber, u16 cameraLife, u16 frameLife, u16 mpLife);
void MB_SetPowerSaveMode(u32 mode);
int MB_GetParentSystemBufSize(void);
int MB_GetChildSystemBufSize(void);
int MB_StartParent(int channel);
int MB_StartParentFromIdle(int channel);
void MB_End(void);
void MB_EndToIdle(void);

void MB_CommSetParentStateCallback(MbParentStateCallback callback);
BOOL MB_CommResponseRequest(u16 aid, u32 type);
u32 MB_CommGetParentState(u16 aid);
BOOL MB_CommIsBootable(u16 aid);
const MbUserInfo *MB_CommGetChildUser(u16 aid);
u8 MB_CommGetChildrenNumber(void);
u16 MB_GetGameEntryBitmap(const MbGameRegistry *registry);
void MB_DisconnectChild(u16 aid);
