/*
 * Ends the program, restarts the machine, and carries arguments and a title id from one program to
 * the next. OS_Terminate and OS_ResetSystem tell the other side over the FIFO; termination does
 * not return to its caller. Arguments are built in a caller's buffer, which OS_InitDeliverArgInfo
 * has to set up first, with sBufferState saying whether it can be read or written. Encoding copies
 * the block to the start of main memory and decoding brings it back. Title lookups find nothing
 * here, so jumps to a named title are refused.
 */
#include "os/os_reset.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "mi/mi_dma.h"
#include "os/os_init.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "pxi/pxi.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"

extern "C" {
void CARD_LockRom(u16 lockId);
int PMi_TryLockForReset(void);
void PM_ForceToResetHardware(void);
}

QZ_MACHBSS static OSTerminateCallback OSi_TerminateCallback;
QZ_MACHBSS static void *OSi_TerminateCallbackArg;
QZ_MACHBSS static int sTerminated;
QZ_MACHBSS static int OSi_IsResetOccurred;
QZ_MACHBSS static int OSi_IsTerminateOccurred;
QZ_MACHBSS static int OSi_IsInitReset;
QZ_MACHBSS static u64 s_prevTitleId;

QZ_MACHBSS static u8 *sBufferPtr;
QZ_MACHBSS static int sBufferState;
QZ_MACHBSS static u32 sPtr;  // offset of the next free byte of the string area
QZ_MACHBSS static u64 sEncodedTitleId;

// Deliver-argument block fields.
constexpr u32 DA_TITLE = 0x00;
constexpr u32 DA_FLAGS = 0x09;
constexpr u32 DA_MAKER = 0x0A;
constexpr u32 DA_STRING_SIZE = 0x0C;
constexpr u32 DA_BINARY_COUNT = 0x0E;
constexpr u32 DA_CRC = 0x10;
constexpr u32 DA_SYSPARAM = 0x12;
constexpr u8 DA_FLAG_ENCODED = 1;
constexpr u8 DA_FLAG_VALID = 2;

constexpr u32 ROM_HEADER_GAME_CODE = 0x0C;
constexpr u32 ROM_HEADER_MAKER_CODE = 0x10;
constexpr u64 TITLE_NAND = 1ull << 34;
constexpr u64 TITLE_NOT_SEARCHABLE = 1ull << 35;

// ---- Terminate ----

// The console halts here with its interrupts still serviced; the host sleeps
// in SDK sleeps instead of spinning, so a machine reset still ends the thread.
// The host is told first: on a PC a halted thread is a frozen window, or a
// run that waits for its time-out.
void OSi_TerminateCore(void) {
  OS_Thread *t = OS_GetCurrentThread();
  char line[40 + OS_THREAD_NAME_SIZE];
  std::snprintf(line, sizeof line, "qzport: OS_Terminate on thread \"%s\"", t && t->name[0] ? t->name : "?");
  std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
  PORT_Terminated(line);
  // A sleep that returns is simply started again, so callers such as OS_ResetSystem can rely on
  // not running on.
  for (;;) {
    OS_DisableInterrupts();
    OS_SleepThread(nullptr);
  }
}

void OS_Terminate(void) {
  if (OSTerminateCallback callback = OSi_TerminateCallback) {
    // Cleared before the call: a callback that itself calls OS_Terminate then goes straight on to
    // the halt instead of being called again.
    OSi_TerminateCallback = nullptr;
    callback(OSi_TerminateCallbackArg);
  }
  if (!sTerminated) {
    sTerminated = 1;
    OSi_SendToPxi(OS_COMMAND_TERMINATE);
  }
  OSi_TerminateCore();
}

void OSi_SetTerminateCallback(OSTerminateCallback callback, void *arg) {
  OSi_TerminateCallback = callback;
  OSi_TerminateCallbackArg = arg;
}

void OS_Exit(int status) { OS_FExit(0xFD, status); }

void OS_FExit(int console, int status) {
  OS_DisableInterrupts();
  OS_Terminate();
}

void OS_InitReset(void) {
  if (OSi_IsInitReset) return;
  OSi_IsInitReset = 1;
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_OS, OSi_CommonCallback);
}

void OSi_CommonCallback(u32 tag, u64 data, int err) {
  // The command sits in bits 8 to 14, where OSi_SendToPxi puts it: data 0x1000 carries command
  // 0x10. A reset only raises a flag for the program to ask about, while any other command
  // terminates at once.
  u32 command = (u32)(data >> 8) & 0x7F;
  if (command == OS_COMMAND_RESET) {
    OSi_IsResetOccurred = 1;
    return;
  }
  if (command == OS_COMMAND_TERMINATE) OSi_IsTerminateOccurred = 1;
  OS_Terminate();
}

int OS_IsResetOccurred(void) { return OSi_IsResetOccurred; }
int OSi_IsTerminatePxiOccurred(void) { return OSi_IsTerminateOccurred; }
void OSi_SetTerminatePxiOccurred(void) { OSi_IsTerminateOccurred = 1; }

void OSi_SendToPxi(u16 command) {
  while (PXI_SendWordByFifo(PXI_FIFO_TAG_OS, (u64)command << 8, 0) < 0) {
  }
}

// ---- Reset ----

void OS_ResetSystem(u32 parameter) {
  if (MB_IsMultiBootChild() || (OS_IsRunOnQvw() && (OS_GetTitleId() & TITLE_NAND))) OS_Terminate();
  // The lock is kept: nothing in this function gives the card back before the machine restarts.
  CARD_LockRom((u16)OS_GetLockID());
  SIM_Write<u32>(s_ioreg9, OS_REG_IE, OS_IE_SPFIFO_RECV);
  SIM_Write<u32>(s_ioreg9, OS_REG_IF, ~(u32)OS_IE_SPFIFO_RECV);
  MI_StopAllDma();
  if (OS_IsRunOnQvw()) MI_StopAllNDma();
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_RESET_PARAMETER, parameter);
  OSi_SendToPxi(OS_COMMAND_RESET);
  OSi_DoResetSystem();
  // The console reboots from the card here; the host restarts the machine.
  PORT_ResetSystem((int)parameter, "OS_ResetSystem");
}

u32 OS_GetResetParameter(void) { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_RESET_PARAMETER); }

void OSi_DoResetSystem(void) {
  SIM_Write<u16>(s_ioreg9, OS_REG_IME, 0);
  OSi_ReloadRomData();
  OSi_DoBoot();
}

// There are no card registers to reload the program through: the machine
// reset restores it instead.
void OSi_ReloadRomData(void) {}

// ---- Identity ----

// The host keeps no title id and no title list in its system area: the
// older model has neither, and the host never runs as the successor.
u64 OS_GetTitleId(void) { return 0; }
u16 OS_GetMakerCode(void) { return SIM_Read<u16>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_ROM_HEADER + ROM_HEADER_MAKER_CODE); }
u32 OSi_GetInitialCode(void) { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_ROM_HEADER + ROM_HEADER_GAME_CODE); }
const char *OS_GetBootSRLPath(void) { return ""; }

int OS_IsTemporaryApplication(void) { return std::strncmp(OS_GetBootSRLPath(), "nand:/tmp/jump.app", 18) == 0; }

// Returns 0 without writing out, so callers must test the result before they use the id.
int OS_GetBootableTitleID(u64 titleId, u64 *out) { return 0; }
u64 OSi_SearchTitleIdFromList(u64 titleId, u64 mask) { return 0; }
int OSi_IsSameMakerCode(u64 titleId) { return 0; }
int OSi_IsNandApp(u64 titleId) { return (titleId & TITLE_NAND) != 0; }

u64 OSi_GetPrevTitleId(void) {
  u64 found;
  return s_prevTitleId && OS_GetBootableTitleID(s_prevTitleId, &found) ? s_prevTitleId : 0;
}
int OS_IsBootFromSystemMenu(void) { return OSi_GetPrevTitleId() == 0; }
int OSi_IsJumpFromSameMaker(void) { return OSi_IsSameMakerCode(s_prevTitleId); }
u32 OSi_GetPrevInitialCode(void) { return (u32)s_prevTitleId; }
int OS_IsRebooted(void) { return OS_GetTitleId() == s_prevTitleId; }

// ---- Application jump ----

// The block handed to the next program, written in one piece.
static void WriteEncoded(u8 *block) {
  SIM_Write<u64>(block, DA_TITLE, OS_GetTitleId());
  SIM_Write<u16>(block, DA_MAKER, OS_GetMakerCode());
  block[DA_FLAGS] = DA_FLAG_ENCODED | DA_FLAG_VALID;
  sEncodedTitleId = OS_GetTitleId();
  // The CRC covers the whole block, its own field included, so the field is zero while it is
  // computed, and title, maker and flags have to be in place first. OS_DecodeDeliverArg zeroes the
  // field in the same way.
  SIM_Write<u16>(block, DA_CRC, 0);
  SIM_Write<u16>(block, DA_CRC, SVC_GetCRC16(0xFFFF, block, OS_DELIVER_ARG_BUFFER_SIZE));
  std::memcpy(s_HW_MAIN_MEM, block, OS_DELIVER_ARG_BUFFER_SIZE);
}

// Replaces the arguments in main memory with none: the whole area is string space and its first
// string is empty. A local block leaves the program's own buffer and state alone.
static void EncodeEmpty(void) {
  u8 block[OS_DELIVER_ARG_BUFFER_SIZE] = {};
  SIM_Write<u16>(block, DA_STRING_SIZE, OS_DELIVER_ARG_AREA_SIZE);
  WriteEncoded(block);
}

void OS_SetLauncherParamAndResetHardware(u64 titleId, u16 flags) {
  u8 *p = s_HW_MAIN_MEM + OS_LAUNCHER_PARAM_OFFSET;
  u8 *body = p + 8;
  std::memset(p, 0, 8 + OS_LAUNCHER_PARAM_BODY_SIZE);
  SIM_Write<u64>(body, 0, OS_GetTitleId());
  SIM_Write<u64>(body, 8, titleId);
  SIM_Write<u16>(body, 16, flags);
  std::memcpy(p, "KOSB", 4);
  p[5] = OS_LAUNCHER_PARAM_BODY_SIZE;
  // The CRC at byte 6 covers only the body, which holds this title at 0, the target at 8 and the
  // flags at 16, so the body is filled before this line.
  SIM_Write<u16>(p, 6, SVC_GetCRC16(0xFFFF, body, OS_LAUNCHER_PARAM_BODY_SIZE));
  p[4] = 1;
  // Arguments survive only if this title encoded them and a title is named as target; otherwise
  // the next program would find a block not meant for it. Target 0 therefore gets an empty one.
  bool keep = titleId != 0 && OS_IsDeliverArgEncoded() && SIM_Read<u64>(s_HW_MAIN_MEM, DA_TITLE) == OS_GetTitleId();
  if (!keep) EncodeEmpty();
  PM_ForceToResetHardware();
}

// Kind 0 jumps to a title of the list; kind 1 (a temporary application from
// internal storage) is refused: the host has no internal storage.
int OS_DoApplicationJump(u64 titleId, int kind) {
  if (!OS_IsRunOnQvw() || kind != 0) return 0;
  if (titleId & TITLE_NOT_SEARCHABLE) return 0;
  u16 flags = 2;
  if (titleId != 0) {
    u64 found;
    if (!OS_GetBootableTitleID(titleId, &found)) return 0;
    titleId = found;
    if (titleId & TITLE_NAND) flags = 6;
  }
  // Taken last, after the other refusals, because nothing here releases it.
  if (!PMi_TryLockForReset()) return 0;
  OS_SetLauncherParamAndResetHardware(titleId, (u16)((flags & 0xE) | 0x11));
  return 1;
}

int OS_ReturnToPrevApplication(void) { return s_prevTitleId ? OS_DoApplicationJump(s_prevTitleId, 0) : 0; }
int OS_JumpToSystemMenu(void) { return OS_DoApplicationJump(0, 0); }
int OS_RebootSystem(void) { return OS_IsTemporaryApplication() ? 0 : OS_DoApplicationJump(OS_GetTitleId(), 0); }
int OSi_CanArbitraryJumpTo(u32 gameCode) {
  u64 id = OSi_SearchTitleIdFromList(gameCode, 0xFFFFFFFFull);
  return id && OSi_IsNandApp(id) && OSi_IsSameMakerCode(id);
}
int OSi_JumpToArbitraryApplication(u32 gameCode) {
  return OSi_CanArbitraryJumpTo(gameCode) ? OS_DoApplicationJump(OSi_SearchTitleIdFromList(gameCode, 0xFFFFFFFFull), 0)
                                          : 0;
}
int OSi_CanApplicationJumpTo(u64 titleId) {
  u64 found;
  return OS_GetBootableTitleID(titleId, &found);
}

void OSi_InitPrevTitleId(void) {
  u8 local[OS_DELIVER_ARG_BUFFER_SIZE];
  // Decoding works on sBufferPtr, so a local block is lent to it. Pointer and state are put back
  // before any return, since the local block ends with this function.
  u8 *savedBuffer = sBufferPtr;
  int savedState = sBufferState;
  sBufferPtr = local;
  // A bad CRC also returns success, with the state set to invalid, so both are tested.
  bool good = OS_DecodeDeliverArg() == 0 && sBufferState == OS_DELIVER_ARG_STATE_READABLE;
  if (good) s_prevTitleId = SIM_Read<u64>(local, DA_TITLE);
  sBufferPtr = savedBuffer;
  sBufferState = savedState;
  if (!good) return;
  // The fourth character of the game code is the top byte of the id's low half: 0x34434241 gives
  // 0x34, which is '4'. A digit from 0 to 4 there makes the stored title be forgotten, as does a
  // title the lookup cannot find.
  char fourth = (char)(s_prevTitleId >> 24);
  u64 found;
  if ((s_prevTitleId && !OS_GetBootableTitleID(s_prevTitleId, &found)) || (fourth >= '0' && fourth <= '4')) {
    s_prevTitleId = 0;
    EncodeEmpty();
  } else {
    OS_SetDeliverArgStateInvalid();
  }
}

// ---- Deliver arguments ----

static u32 StringSize(void) { return SIM_Read<u16>(sBufferPtr, DA_STRING_SIZE); }
static u32 BinaryCount(void) { return SIM_Read<u16>(sBufferPtr, DA_BINARY_COUNT); }
static u32 StringEnd(void) { return OS_DELIVER_ARG_HEADER_SIZE + StringSize(); }
static bool Writable(void) { return sBufferPtr && (sBufferState & OS_DELIVER_ARG_STATE_WRITABLE); }
static bool Readable(void) { return sBufferPtr && (sBufferState & OS_DELIVER_ARG_STATE_READABLE); }

void OS_InitDeliverArgInfo(void *buffer, int binarySize) {
  // Only the pointer is kept: the buffer must hold OS_DELIVER_ARG_BUFFER_SIZE bytes and outlive
  // its use here.
  sBufferPtr = (u8 *)buffer;
  std::memset(sBufferPtr, 0, OS_DELIVER_ARG_BUFFER_SIZE);
  sBufferState = OS_DELIVER_ARG_STATE_READABLE | OS_DELIVER_ARG_STATE_WRITABLE;
  // Clamped to the area: a negative size counts as 0, and one that is too large takes it all and
  // leaves no room for even an empty string list.
  u32 binary = binarySize < 0 ? 0 : (u32)binarySize > OS_DELIVER_ARG_AREA_SIZE ? OS_DELIVER_ARG_AREA_SIZE : (u32)binarySize;
  SIM_Write<u16>(sBufferPtr, DA_STRING_SIZE, (u16)(OS_DELIVER_ARG_AREA_SIZE - binary));
  SIM_Write<u16>(sBufferPtr, DA_BINARY_COUNT, 0);
  sPtr = OS_DELIVER_ARG_HEADER_SIZE;
}

// Appends pieces as strings, all or none.
static int AppendStrings(const char *const *pieces, const size_t *lengths, int count) {
  if (!Writable()) return OS_DELIVER_ARG_BAD_STATE;
  size_t need = 1;  // the empty string that ends the list
  for (int i = 0; i < count; i++) need += lengths[i] + 1;
  // The ending zero is counted in need but not in sPtr, so the next append overwrites it.
  // Appending "ab" and "c" needs 3 + 2 + 1 = 6 bytes and moves sPtr by 5.
  if (sPtr + need > StringEnd()) return OS_DELIVER_ARG_OVER_SIZE;
  for (int i = 0; i < count; i++) {
    std::memcpy(sBufferPtr + sPtr, pieces[i], lengths[i]);
    sPtr += (u32)lengths[i];
    sBufferPtr[sPtr++] = 0;
  }
  sBufferPtr[sPtr] = 0;
  return OS_DELIVER_ARG_SUCCESS;
}

int OS_SetStringToDeliverArg(const char *string) {
  size_t length = std::strlen(string);
  return AppendStrings(&string, &length, 1);
}

int OS_ConvertStringToDeliverArg(const char *string, char separator) {
  if (!Writable()) return OS_DELIVER_ARG_BAD_STATE;
  // Each piece needs at least two bytes: no more pieces fit than half the area.
  const char *pieces[OS_DELIVER_ARG_AREA_SIZE / 2 + 1];
  size_t lengths[OS_DELIVER_ARG_AREA_SIZE / 2 + 1];
  int count = 0;
  const char *p = string;
  // Runs of separators give no empty pieces: "a,,b" split at ',' gives "a" and "b". With a
  // separator of 0 both inner loops still stop at the string's end, so the whole string is one
  // piece.
  for (;;) {
    while (*p == separator && *p) p++;
    if (!*p) break;
    const char *start = p;
    while (*p && *p != separator) p++;
    if (count == (int)(sizeof pieces / sizeof pieces[0])) return OS_DELIVER_ARG_OVER_SIZE;
    pieces[count] = start;
    lengths[count++] = (size_t)(p - start);
  }
  return AppendStrings(pieces, lengths, count);
}

int OS_SetBinaryToDeliverArg(const void *data, int size) {
  if (!Writable()) return OS_DELIVER_ARG_BAD_STATE;
  u32 left = OS_DELIVER_ARG_AREA_SIZE - StringSize() - BinaryCount();
  if (size < 0 || (u32)size > left) return OS_DELIVER_ARG_OVER_SIZE;
  // Each call adds behind the bytes already there. The count doubles as the write position, so it
  // is raised only after the copy.
  std::memcpy(sBufferPtr + StringEnd() + BinaryCount(), data, (size_t)size);
  SIM_Write<u16>(sBufferPtr, DA_BINARY_COUNT, (u16)(BinaryCount() + (u32)size));
  return OS_DELIVER_ARG_SUCCESS;
}

int OS_SetSysParamToDeliverArg(u16 value) {
  if (!Writable()) return OS_DELIVER_ARG_BAD_STATE;
  SIM_Write<u16>(sBufferPtr, DA_SYSPARAM, value);
  return OS_DELIVER_ARG_SUCCESS;
}

int OS_EncodeDeliverArg(void) {
  if (!sBufferPtr || !(sBufferState & OS_DELIVER_ARG_STATE_READABLE)) return OS_DELIVER_ARG_BAD_STATE;
  WriteEncoded(sBufferPtr);
  std::memset(sBufferPtr, 0, OS_DELIVER_ARG_BUFFER_SIZE);
  sBufferState = OS_DELIVER_ARG_STATE_INVALID;
  return OS_DELIVER_ARG_SUCCESS;
}

// A block whose sizes run past its 768 bytes is treated like a bad CRC.
int OS_DecodeDeliverArg(void) {
  if (!(s_HW_MAIN_MEM[DA_FLAGS] & DA_FLAG_VALID) || !sBufferPtr) return OS_DELIVER_ARG_BAD_STATE;
  std::memcpy(sBufferPtr, s_HW_MAIN_MEM, OS_DELIVER_ARG_BUFFER_SIZE);
  u16 crc = SIM_Read<u16>(sBufferPtr, DA_CRC);
  SIM_Write<u16>(sBufferPtr, DA_CRC, 0);
  // The string size is checked first so that the subtraction after it cannot wrap below zero.
  bool good = SVC_GetCRC16(0xFFFF, sBufferPtr, OS_DELIVER_ARG_BUFFER_SIZE) == crc &&
              StringSize() <= OS_DELIVER_ARG_AREA_SIZE && BinaryCount() <= OS_DELIVER_ARG_AREA_SIZE - StringSize();
  SIM_Write<u16>(sBufferPtr, DA_CRC, crc);
  if (good) {
    // Cleared in the buffer alone: OS_IsDeliverArgEncoded reads main memory and still answers 1.
    sBufferPtr[DA_FLAGS] &= (u8)~DA_FLAG_ENCODED;
    // Readable without writable: sPtr does not describe a decoded block, so AppendStrings has to
    // refuse it.
    sBufferState = OS_DELIVER_ARG_STATE_READABLE;
  } else {
    std::memset(sBufferPtr, 0, OS_DELIVER_ARG_BUFFER_SIZE);
    sBufferState = OS_DELIVER_ARG_STATE_INVALID;
  }
  return OS_DELIVER_ARG_SUCCESS;
}

int OS_GetBinarySizeFromDeliverArg(void) { return Readable() ? (int)BinaryCount() : OS_DELIVER_ARG_BAD_STATE; }

int OS_GetBinaryFromDeliverArg(void *out, u16 *size, u16 maxSize) {
  if (!Readable()) return OS_DELIVER_ARG_BAD_STATE;
  u32 count = BinaryCount();
  // With 100 bytes stored and maxSize 64, 64 are copied, size gets 64 and the result is the
  // over-size code.
  u32 n = count < maxSize ? count : maxSize;
  std::memcpy(out, sBufferPtr + StringEnd(), n);
  if (size) *size = (u16)n;
  return count > maxSize ? OS_DELIVER_ARG_OVER_SIZE : OS_DELIVER_ARG_SUCCESS;
}

u64 OS_GetTitleIdFromDeliverArg(void) { return Readable() ? SIM_Read<u64>(sBufferPtr, DA_TITLE) : 0; }
u32 OS_GetGameCodeFromDeliverArg(void) { return (u32)OS_GetTitleIdFromDeliverArg(); }
u16 OS_GetMakerCodeFromDeliverArg(void) { return Readable() ? SIM_Read<u16>(sBufferPtr, DA_MAKER) : 0; }
u16 OS_GetSysParamFromDeliverArg(void) { return Readable() ? SIM_Read<u16>(sBufferPtr, DA_SYSPARAM) : 0; }

// The n-th string of the area (from 0), or null; never reads past the area.
static const char *NthString(int n) {
  u32 end = StringEnd(), at = OS_DELIVER_ARG_HEADER_SIZE;
  // With "ab" and "c" stored, n = 1 starts at the header's end, finds the zero 2 bytes on, steps
  // to offset 3 and returns "c". A string with no zero inside the area ends the search.
  for (int i = 0;; i++) {
    if (at >= end || sBufferPtr[at] == 0) return nullptr;
    const u8 *nul = (const u8 *)std::memchr(sBufferPtr + at, 0, end - at);
    if (!nul) return nullptr;
    if (i == n) return (const char *)sBufferPtr + at;
    at = (u32)(nul - sBufferPtr) + 1;
  }
}

int OS_GetDeliverArgc(void) {
  // The state must be exactly readable, so a block still being built counts no arguments. Two
  // decoded strings give 3, for "main" comes first.
  if (!sBufferPtr || sBufferState != OS_DELIVER_ARG_STATE_READABLE) return 0;
  int n = 0;
  while (NthString(n)) n++;
  return n + 1;
}

// For n above 0 the pointer leads into the buffer, so its text is lost when the buffer is encoded,
// decoded into or set up again.
const char *OS_GetDeliverArgv(int n) {
  if (!sBufferPtr || sBufferState != OS_DELIVER_ARG_STATE_READABLE || n < 0) return nullptr;
  return n == 0 ? "main" : NthString(n - 1);
}

int OS_IsValidDeliverArg(void) { return (s_HW_MAIN_MEM[DA_FLAGS] & DA_FLAG_VALID) != 0; }
int OS_IsDeliverArgEncoded(void) { return (s_HW_MAIN_MEM[DA_FLAGS] & DA_FLAG_ENCODED) != 0; }
u64 OS_GetTitleIdLastEncoded(void) { return sEncodedTitleId; }
int OS_GetDeliverArgState(void) { return sBufferState; }
void OSi_SetDeliverArgState(int state) { sBufferState = state; }
void OS_SetDeliverArgStateInvalid(void) { sBufferState = OS_DELIVER_ARG_STATE_INVALID; }
