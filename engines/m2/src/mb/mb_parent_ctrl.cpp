// The multiboot parent: the SDK library started as a parent with one
// program, each child followed through the library's state callback in six
// bitmaps. The callback runs from the wireless side, so every change of a
// child's bits it shares with the game thread is made with interrupts off.
#include "m2/mb_parent.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fs/fs_file.h"
#include "mb/mb_private.h"
#include "os/os_system.h"
#include "os/os_thread.h"

#include "m2/assert.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

namespace {
// Ids 1 to 15 fit a 16-bit map with bit 0 unused. MAC_AT is the offset of the address in the data
// passed with a connect event.
enum : u32 { CHILD_IDS = 15, ENTRY_CHILD = 1, MAC_AT = 10, PARENT_SEND_SIZE = 256, MAX_CHILDREN = 1 };
enum : u32 { EV_FIRST = 1, EV_LAST = 14 };
} // namespace

QZ_MACHBSS static MBParentControl sMBParentControl;
QZ_MACHBSS static MBChildInfo sMBChildInfo[1];
QZ_MACHBSS static MbUserInfo sMBOwner;
QZ_MACHBSS static void *sCWork;
// Holds the segment handed to MB_RegisterFile, so it is kept after a successful registration and
// released in MBP_FreeBuffers.
QZ_MACHBSS static u8 *sFilebuf;
QZ_MACHBSS static u16 sHeapId;

// Id 1 gives 0x0002 and id 15 gives 0x8000; id 16 is cut off to 0 and matches no child.
static u16 Bit(u16 aid) { return (u16)(1u << aid); }

// Takes the children in the mask out of all six maps. It does not guard itself: callers turn
// interrupts off around it.
static void ClearBits(u16 mask) {
  MBParentControl &c = sMBParentControl;
  for (u16 *b : {&c.connected, &c.requested, &c.entered, &c.downloading, &c.bootable, &c.rebooting})
    *b = (u16)(*b & ~mask);
}

static void FreeSegmentBuffer() {
  if (sFilebuf) QJL_HeapFree(sFilebuf);
  sFilebuf = nullptr;
}

// Clearing the pointers makes a second call do nothing and tells MBP_Init that it must allocate
// the work area again.
void MBP_FreeBuffers(void) {
  FreeSegmentBuffer();
  if (sCWork) QJL_HeapFree(sCWork);
  sCWork = nullptr;
}

void MBP_Init(HeapID heap, u32 ggid, u32 tgid) {
  OS_OwnerInfoEx owner;
  std::memset(&owner, 0, sizeof owner);
  OS_GetOwnerInfoEx(&owner);
  std::memset(&sMBOwner, 0, sizeof sMBOwner);
  // The name is cut to 10 characters of two bytes, so the copy below moves at most 20 bytes.
  const u32 length = owner.nickNameLength > 10 ? 10 : owner.nickNameLength;
  sMBOwner.colorAndPlayer = (u8)(owner.favoriteColor & 0x0F);
  sMBOwner.nameLength = (u8)length;
  std::memcpy(sMBOwner.name, owner.nickName, length * 2);
  sHeapId = (u16)heap;
  std::memset(&sMBParentControl, 0, sizeof sMBParentControl);
  std::memset(sMBChildInfo, 0, sizeof sMBChildInfo);
  // A work area still held from an earlier start is used again instead of being leaked.
  if (!sCWork) sCWork = allocConfigVQHSoftwareFeature(heap, MBP_WORK_SIZE, __FILE_NAME__, __LINE__);
  const int result = MB_Init(sCWork, &sMBOwner, ggid, tgid, 1);
  QJL_ASSERT(result == 0);
  MB_SetParentCommParam(PARENT_SEND_SIZE, MAX_CHILDREN);
  MB_CommSetParentStateCallback(MBP_ParentStateCallback);
  sMBParentControl.state = MBP_STATE_INIT;
}

// Without a program path the segment functions get a null file, meaning the running program. The
// buffer has a fixed size, and the segment length serves only as a check that there is something
// to read. On failure the buffer is freed; the file is closed either way.
BOOL MBP_RegistFile(const MBProgramEntry *entry) {
  FS_File file;
  FS_InitFile(&file);
  BOOL opened = FALSE;
  if (entry->programPath) {
    if (!FS_OpenFile(&file, entry->programPath)) {
      std::fprintf(stderr, "download play: the program %s does not open\n", entry->programPath);
      return FALSE;
    }
    opened = TRUE;
  }
  BOOL ok = FALSE;
  if (MB_GetSegmentLength(opened ? &file : nullptr) != 0) {
    FreeSegmentBuffer();
    sFilebuf = (u8 *)QJL_HeapAlloc(sHeapId, MBP_SEGMENT_SIZE, TRUE);
    ok = sFilebuf && MB_ReadSegment(opened ? &file : nullptr, sFilebuf, MBP_SEGMENT_SIZE) &&
         MB_RegisterFile(entry, sFilebuf);
    if (!ok) FreeSegmentBuffer();
  }
  if (opened) FS_CloseFile(&file);
  return ok;
}

void MBP_Start(const MBProgramEntry *entry, u16 channel) {
  // Set before the library starts, because the callback ignores children that connect in any other
  // state.
  sMBParentControl.state = MBP_STATE_ENTRY;
  // The wireless helper has brought the manager up to measure the channel
  // and ends it after the distribution: the library starts from its idle
  // state and goes back to it.
  if (MB_StartParentFromIdle(channel) != 0) {
    sMBParentControl.state = MBP_STATE_ERROR;
    return;
  }
  // Set only once the library runs. It stays set if registration fails below, so that MBP_Cancel
  // still ends the library.
  sMBParentControl.started = 1;
  // A program file that does not open or register is the ROM's fault: the
  // users see an error and cancel, as after a library error.
  if (!MBP_RegistFile(entry)) {
    std::fprintf(stderr, "download play: the program %s does not register\n",
                 entry->programPath ? entry->programPath : "(running)");
    sMBParentControl.state = MBP_STATE_ERROR;
  }
}

u16 MBP_GetState(void) { return sMBParentControl.state; }
u32 MBP_IsStarted(void) { return sMBParentControl.started; }
const MBChildInfo *MBP_GetChildInfo(void) { return sMBChildInfo; }

// Only connected ids are asked, and no connected child counts as not bootable, so an empty session
// cannot go on to the reboot.
BOOL MBP_IsBootableAll(void) {
  const u16 connected = sMBParentControl.connected;
  if (!connected) return FALSE;
  for (u16 aid = 1; aid <= CHILD_IDS; aid++)
    if ((connected & Bit(aid)) && !MB_CommIsBootable(aid)) return FALSE;
  return TRUE;
}

// Forgets the child before telling the library, so MBP_GetChildState already answers 0 when the
// disconnect is requested. It is also the way out whenever a response to a child cannot be sent.
void MBP_DisconnectChild(u16 aid) {
  const OSIntrMode m = OS_DisableInterrupts();
  ClearBits(Bit(aid));
  OS_RestoreInterrupts(m);
  MB_DisconnectChild(aid);
}

void MBP_StartRebootAll(void) {
  u32 sent = 0;
  for (u16 aid = 1; aid <= CHILD_IDS; aid++) {
    if (!(sMBParentControl.bootable & Bit(aid))) continue;
    if (MB_CommResponseRequest(aid, MB_RESPONSE_BOOT)) sent++;
    else MBP_DisconnectChild(aid);
  }
  // One accepted boot request is enough to go on; children whose request failed have been dropped.
  // CheckRebootEnd acts only in the REBOOTING state.
  sMBParentControl.state = sent ? MBP_STATE_REBOOTING : MBP_STATE_ERROR;
}

void MBP_Cancel(void) {
  // The state changes before the library is told to end, so the end event does not take this for a
  // finished reboot.
  sMBParentControl.state = MBP_STATE_CANCEL;
  if (sMBParentControl.started) {
    sMBParentControl.started = 0;
    MB_EndToIdle();
  }
}

u32 MBP_GetChildState(u16 aid) {
  const OSIntrMode m = OS_DisableInterrupts();
  // Copying the whole block with interrupts off makes the tests below see one moment, not a child
  // halfway between two maps.
  const MBParentControl c = sMBParentControl;
  OS_RestoreInterrupts(m);
  const u16 b = Bit(aid);
  if (!(c.connected & b)) return 0;
  if (c.requested & b) return 2;
  if (c.entered & b) return 3;
  if (c.downloading & b) return 4;
  if (c.bootable & b) return 5;
  if (c.rebooting & b) return 6;
  return 1;
}

// Ends the library once every connected child is rebooting, for example when both maps hold
// 0x0002. Two empty maps are equal too, so losing the last child during the reboot also ends it.
// Clearing the started flag keeps this from happening twice.
static void CheckRebootEnd() {
  MBParentControl &c = sMBParentControl;
  if (c.state == MBP_STATE_REBOOTING && c.connected == c.rebooting && c.started) {
    c.started = 0;
    MB_EndToIdle();
  }
}

static void Move(u16 *from, u16 *to, u16 mask) {
  *from = (u16)(*from & ~mask);
  *to = (u16)(*to | mask);
}

// A child normally passes through connected, requested, wait to send, send complete and boot
// started, which MBP_GetChildState reports as 1, 2, 4, 5 and 6, with 3 only while the download
// response is being made.
void MBP_ParentStateCallback(u16 aid, u32 event, void *arg) {
  if (event < EV_FIRST || event > EV_LAST) {
    QJL_DebugAssertFailEx(__FILE_NAME__, __LINE__, "download play: unknown multiboot event");
    return;
  }
  MBParentControl &c = sMBParentControl;
  // The bitmaps hold ids 1-15; anything else has no bit.
  const u16 mask = aid >= 1 && aid <= CHILD_IDS ? Bit(aid) : 0;
  switch (event) {
  case MB_PST_CONNECTED: {
    if (c.state != MBP_STATE_ENTRY || !mask) break;
    const OSIntrMode m = OS_DisableInterrupts();
    c.connected |= mask;
    OS_RestoreInterrupts(m);
    // One entry, for the one child the library lets in.
    if (aid == ENTRY_CHILD && arg) {
      std::memcpy(sMBChildInfo[0].mac, (const u8 *)arg + MAC_AT, 6);
      sMBChildInfo[0].id = aid;
    }
    break;
  }
  case MB_PST_DISCONNECTED:
    // A rebooting child is expected to drop its link. Its bits stay, so that it still counts on
    // both sides of the comparison in CheckRebootEnd.
    if (MBP_GetChildState(aid) == 6) break;
    {
      const OSIntrMode m = OS_DisableInterrupts();
      ClearBits(mask);
      OS_RestoreInterrupts(m);
    }
    CheckRebootEnd();
    break;
  case MB_PST_SEND_COMPLETE: Move(&c.downloading, &c.bootable, mask); break;
  case MB_PST_BOOT_STARTED:
    Move(&c.bootable, &c.rebooting, mask);
    CheckRebootEnd();
    break;
  case MB_PST_REQUESTED:
    if (c.state == MBP_STATE_ENTRY) {
      c.requested |= mask;
      if (!MB_CommResponseRequest(aid, MB_RESPONSE_ACCEPT)) {
        MBP_DisconnectChild(aid);
        break;
      }
      const MbUserInfo *user = MB_CommGetChildUser(aid);
      if (user && aid == ENTRY_CHILD) sMBChildInfo[0].user = *user;
    } else if (!MB_CommResponseRequest(aid, MB_RESPONSE_KICK)) {
      MBP_DisconnectChild(aid);
    } else {
      const OSIntrMode m = OS_DisableInterrupts();
      c.requested = (u16)(c.requested & ~mask);
      c.connected = (u16)(c.connected & ~mask);
      OS_RestoreInterrupts(m);
    }
    break;
  case MB_PST_END:
    // Only an end that follows a reboot counts as success; after a cancel or an error the state
    // returns to none. The buffers are released here because the library has finished with them.
    c.state = c.state == MBP_STATE_REBOOTING ? MBP_STATE_REBOOTED : MBP_STATE_NONE;
    MBP_FreeBuffers();
    break;
  case MB_PST_ERROR: {
    u16 code = 0;
    if (arg) std::memcpy(&code, arg, 2);
    // Only these three codes stop the session. Other codes, or an event without data, which reads
    // as 0, leave the state as it was.
    if (code == 1 || code == 2 || code == 9) c.state = MBP_STATE_ERROR;
    break;
  }
  case MB_PST_WAIT_TO_SEND: {
    const OSIntrMode m = OS_DisableInterrupts();
    Move(&c.requested, &c.entered, mask);
    OS_RestoreInterrupts(m);
    // If the response is refused, the child is in the entered map by now, and MBP_DisconnectChild
    // clears it from there with the rest.
    if (MB_CommResponseRequest(aid, MB_RESPONSE_DOWNLOAD)) {
      const OSIntrMode m2 = OS_DisableInterrupts();
      Move(&c.entered, &c.downloading, mask);
      OS_RestoreInterrupts(m2);
    } else {
      MBP_DisconnectChild(aid);
    }
    break;
  }
  default: break;
  }
}

} // namespace QZ_NS
