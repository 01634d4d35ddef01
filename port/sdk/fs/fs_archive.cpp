/*
 * Keeps the chain of named archives and runs file commands through one queue per archive.
 * FSi_SendCommand marks a record busy and links it in, FSi_NextCommand picks the record whose turn
 * it is, FSi_InvokeCommand calls the archive's procedure through Dispatch, and FSi_EndCommand
 * unlinks the record, stores the result and wakes the waiters. There is no worker thread here: an
 * asynchronous command runs in whichever thread drives the queue, a blocking one in the thread
 * that waits for it. An archive has to be registered and then mounted before FS_FindArchive
 * returns it.
 */
#include "fs/fs_archive.h"

#include <cstring>

#include "fs/fs_internal.h"
#include "fs/fs_path.h"
#include "fs/fs_romfat.h"
#include "base/machine_mem.h"
#include "os/os_reset.h"

// Machine memory: a reset brings the file system back to its start.
QZ_MACHBSS static FS_Archive *arc_list;
// A slot is free while its first character is 0; FS_ReleaseArchiveName gives it back by clearing
// that character.
QZ_MACHBSS static char FSiLongNameTable[FS_ARCHIVE_LONG_NAME_SLOTS][16];
QZ_MACHBSS static BOOL is_init;

// Status and flag words are read by sleeping threads while another thread
// changes them; the game lock orders everything else.
static u32 Bits(const u32 *w) { return __atomic_load_n(w, __ATOMIC_ACQUIRE); }
// An atomic read-modify-write, so two threads that change different bits of one word do not lose
// each other's change.
static void SetBits(u32 *w, u32 b) { __atomic_fetch_or(w, b, __ATOMIC_ACQ_REL); }
static void ClearBits(u32 *w, u32 b) { __atomic_fetch_and(w, ~b, __ATOMIC_ACQ_REL); }

// A fresh record is not busy and is in no queue, so it can carry an event such as MOUNT straight
// to FSi_InvokeCommand.
static void InitScratch(FS_File *tmp, FS_Archive *arc) {
  FS_InitFile(tmp);
  tmp->archive = arc;
}

extern "C" {

// ---- Start and end ----

void FS_Init(u32 defaultDma) {
  if (is_init) return;
  // Set first, so an FS_Init reached from the calls below returns at once.
  is_init = TRUE;
  FSi_InitRomArchive(defaultDma);
  FSi_InitOverlay();
}

BOOL FS_IsAvailable(void) { return is_init; }

void FS_End(void) {
  OSIntrMode e = OS_DisableInterrupts();
  if (is_init) {
    FSi_EndArchive();
    FSi_EndRomArchive();
    is_init = FALSE;
  }
  OS_RestoreInterrupts(e);
}

void FSi_InitOverlay(void) {}

void FSi_EndArchive(void) {
  while (FS_Archive *head = arc_list) {
    // Taken off the chain first: FS_ReleaseArchiveName terminates if it is given the head, and it
    // clears next, which is needed here.
    arc_list = head->next;
    FS_UnloadArchive(head);
    FS_ReleaseArchiveName(head);
  }
}

// ---- Archives ----

void FS_InitArchive(FS_Archive *arc) {
  std::memset(arc, 0, sizeof *arc);
  OS_InitThreadQueue(&arc->waiters);
}

const char *FS_GetArchiveName(const FS_Archive *arc) { return arc->name.slot ? arc->name.slot : arc->name.inPlace; }

// An archive that is registered but not mounted is passed over. The name needs no terminator;
// length and bytes must both match, so "rom" with a length of 2 does not find the archive rom.
FS_Archive *FS_FindArchive(const char *name, int length) {
  if (length < 0) return nullptr;
  OSIntrMode e = OS_DisableInterrupts();
  FS_Archive *found = nullptr;
  for (FS_Archive *p = arc_list; p; p = p->next) {
    if (!(Bits(&p->flag) & FS_ARCHIVE_FLAG_LOADED)) continue;
    const char *n = FS_GetArchiveName(p);
    if (std::strlen(n) == (size_t)length && std::memcmp(n, name, (size_t)length) == 0) {
      found = p;
      break;
    }
  }
  OS_RestoreInterrupts(e);
  return found;
}

// Returns FALSE when a mounted archive already has the name. A name that is too long, or a long
// one with no slot left, leads to OS_Terminate.
BOOL FS_RegisterArchiveName(FS_Archive *arc, const char *name, u32 length) {
  OSIntrMode e = OS_DisableInterrupts();
  if (FS_FindArchive(name, (int)length)) {
    OS_RestoreInterrupts(e);
    return FALSE;
  }
  size_t n = strnlen(name, length);
  char *slot = nullptr;
  if (n > FS_ARCHIVE_NAME_LONG_MAX) OS_Terminate();
  // Up to 3 characters fit in the archive record with their terminator: "rom" stays in place,
  // while "data" takes a table slot.
  if (n > 3) {
    for (char *s : FSiLongNameTable) {
      if (s[0] == 0) {
        slot = s;
        break;
      }
    }
    if (!slot) OS_Terminate();
  }
  // Appends, so the archive registered first stays at the head, the one FS_ReleaseArchiveName
  // refuses to release.
  FS_Archive **tail = &arc_list;
  while (*tail) tail = &(*tail)->next;
  *tail = arc;
  arc->next = nullptr;
  std::memset(arc->name.inPlace, 0, sizeof arc->name.inPlace);
  arc->name.slot = slot;
  char *to = slot ? slot : arc->name.inPlace;
  std::memcpy(to, name, n);
  to[n] = 0;
  SetBits(&arc->flag, FS_ARCHIVE_FLAG_REGISTER);
  OS_RestoreInterrupts(e);
  return TRUE;
}

void FS_ReleaseArchiveName(FS_Archive *arc) {
  OSIntrMode e = OS_DisableInterrupts();
  if (arc == arc_list) OS_Terminate();
  if (arc->name.slot || arc->name.inPlace[0]) {
    // Finds nothing when FSi_EndArchive has already unchained the archive; the name is given back
    // all the same.
    for (FS_Archive **p = &arc_list; *p; p = &(*p)->next) {
      if (*p == arc) {
        *p = arc->next;
        break;
      }
    }
    if (arc->name.slot) arc->name.slot[0] = 0;
    arc->name.slot = nullptr;
    std::memset(arc->name.inPlace, 0, sizeof arc->name.inPlace);
    arc->next = nullptr;
    ClearBits(&arc->flag, FS_ARCHIVE_FLAG_REGISTER);
    // The current directory must not keep pointing at an archive that has left the chain.
    if (current_dir_pos.arc == arc) current_dir_pos.arc = nullptr;
  }
  OS_RestoreInterrupts(e);
}

BOOL FS_IsArchiveLoaded(const FS_Archive *arc) { return (Bits(&arc->flag) & FS_ARCHIVE_FLAG_LOADED) != 0; }
BOOL FS_IsArchiveSuspended(const FS_Archive *arc) { return (Bits(&arc->flag) & FS_ARCHIVE_FLAG_SUSPEND) != 0; }
FS_Archive *FSi_GetArchiveChain(void) { return arc_list; }
void *FS_GetArchiveUserData(const FS_Archive *arc) { return arc->userdata; }

BOOL FS_MountArchive(FS_Archive *arc, void *userdata, const FS_ArchiveInterface *vtbl, u32 reserved) {
  (void)reserved;
  // The table must be in place before MOUNT, since Dispatch calls through it. LOADED comes
  // afterwards, so FS_FindArchive does not return the archive before its Mount procedure has run.
  arc->userdata = userdata;
  arc->vtbl = vtbl;
  FS_File tmp;
  InitScratch(&tmp, arc);
  FSi_InvokeCommand(&tmp, FS_COMMAND_MOUNT);
  SetBits(&arc->flag, FS_ARCHIVE_FLAG_LOADED);
  return TRUE;
}

// Stops the archive in steps: suspending waits for the running command, UNLOADING makes
// FSi_SendCommand cancel new ones, the queue is emptied, and then the Unmount procedure runs.
// LOADED goes off last. An archive that is not mounted gives TRUE at once.
BOOL FS_UnmountArchive(FS_Archive *arc) {
  if (!(Bits(&arc->flag) & FS_ARCHIVE_FLAG_LOADED)) return TRUE;
  BOOL suspended = FS_SuspendArchive(arc);
  OSIntrMode e = OS_DisableInterrupts();
  // Set in the same interrupt-free stretch that empties the queue, so no record can slip in
  // between. Ending a record unlinks it, which brings the loop to its end.
  SetBits(&arc->flag, FS_ARCHIVE_FLAG_UNLOADING);
  while (FS_File *f = arc->queue) FSi_EndCommand(f, FS_RESULT_CANCELED);
  OS_RestoreInterrupts(e);
  // Undoes a suspension made by this call; one that was there before stays.
  if (suspended) FS_ResumeArchive(arc);
  FS_File tmp;
  InitScratch(&tmp, arc);
  FSi_InvokeCommand(&tmp, FS_COMMAND_UNMOUNT);
  ClearBits(&arc->flag, FS_ARCHIVE_FLAG_LOADED | FS_ARCHIVE_FLAG_CANCELING | FS_ARCHIVE_FLAG_UNLOADING);
  return TRUE;
}

// Returns TRUE if the archive was not suspended before. An idle archive is suspended on the spot,
// a running one after its current command.
BOOL FS_SuspendArchive(FS_Archive *arc) {
  OSIntrMode e = OS_DisableInterrupts();
  BOOL was = (Bits(&arc->flag) & FS_ARCHIVE_FLAG_SUSPEND) != 0;
  if (!was) {
    if (Bits(&arc->flag) & FS_ARCHIVE_FLAG_RUNNING) {
      SetBits(&arc->flag, FS_ARCHIVE_FLAG_SUSPENDING);
      // FSi_NextCommand turns SUSPENDING into SUSPEND and wakes this queue once the running
      // command has ended.
      FSi_WaitConditionOff(&arc->flag, FS_ARCHIVE_FLAG_SUSPENDING, &arc->waiters);
    } else {
      SetBits(&arc->flag, FS_ARCHIVE_FLAG_SUSPEND);
    }
  }
  OS_RestoreInterrupts(e);
  return !was;
}

// Returns TRUE if the archive was not suspended in the first place.
BOOL FS_ResumeArchive(FS_Archive *arc) {
  OSIntrMode e = OS_DisableInterrupts();
  BOOL was = (Bits(&arc->flag) & FS_ARCHIVE_FLAG_SUSPEND) != 0;
  ClearBits(&arc->flag, FS_ARCHIVE_FLAG_SUSPEND);
  OS_RestoreInterrupts(e);
  // Takes the queue up again in the calling thread, so commands held back by the suspension may
  // run before this returns.
  if (FS_File *next = FSi_NextCommand(arc, TRUE)) FSi_ExecuteAsyncCommand(next);
  return !was;
}

// Reports the end of a command whose procedure returned FS_RESULT_PROC_ASYNC. The running command
// is the head of the queue; with an empty queue nothing happens.
void FS_NotifyArchiveAsyncEnd(FS_Archive *arc, FSResult result) {
  FS_File *file = arc->queue;
  if (!file) return;
  // A blocking record has a thread in FSi_WaitForArchiveCompletion, or on its way there, which
  // ends the command and moves the queue on itself. For other records both happen below, in the
  // notifying thread.
  if (Bits(&file->status) & FS_FILE_STATUS_BLOCKING) {
    OSIntrMode e = OS_DisableInterrupts();
    // Stored before ASYNC_DONE, which lets the waiter read it.
    file->result = result;
    SetBits(&file->status, FS_FILE_STATUS_ASYNC_DONE);
    OS_WakeupThread(&file->queue);
    OS_RestoreInterrupts(e);
    return;
  }
  FSi_EndCommand(file, result);
  if (FS_File *next = FSi_NextCommand(arc, TRUE)) FSi_ExecuteAsyncCommand(next);
}

// Takes an archive or a path. The pointer is first compared with the addresses in the chain,
// without reading through it; if none is equal it is read as a path. FS_RESULT_ERROR means that no
// archive was found.
FSResult FS_GetArchiveResultCode(const void *archiveOrPath) {
  OSIntrMode e = OS_DisableInterrupts();
  const FS_Archive *arc = nullptr;
  for (FS_Archive *p = arc_list; p; p = p->next) {
    if (p == archiveOrPath) {
      arc = p;
      break;
    }
  }
  OS_RestoreInterrupts(e);
  if (!arc) arc = FS_NormalizePath((const char *)archiveOrPath, nullptr, nullptr);
  return arc ? arc->lastResult : FS_RESULT_ERROR;
}

// ---- File records ----

void FS_InitFile(FS_File *file) {
  OS_InitThreadQueue(&file->queue);
  file->next = nullptr;
  file->handle = nullptr;
  file->archive = nullptr;
  file->argument = nullptr;
  file->hostFile = nullptr;
  file->result = FS_RESULT_SUCCESS;
  // No flags and no real command. FS_COMMAND_MAX counts as an event, so ending such a record
  // leaves the archive's last result alone.
  file->status = FS_COMMAND_MAX << FS_FILE_STATUS_CMD_SHIFT;
}

BOOL FS_IsBusy(const FS_File *file) { return (Bits(&file->status) & FS_FILE_STATUS_BUSY) != 0; }
BOOL FS_IsCanceling(const FS_File *file) { return (Bits(&file->status) & FS_FILE_STATUS_CANCEL) != 0; }
BOOL FS_IsDir(const FS_File *file) { return (Bits(&file->status) & FS_FILE_STATUS_IS_DIR) != 0; }
BOOL FS_IsSucceeded(const FS_File *file) { return file->result == FS_RESULT_SUCCESS; }
FSResult FS_GetResultCode(const FS_File *file) { return file->result; }
FS_Archive *FS_GetAttachedArchive(const FS_File *file) { return file->archive; }
void *FS_GetFileUserData(const FS_File *file) { return file->handle; }

// Sets one kind bit and clears the other, so a reused record is not a file and a directory at
// once.
void FS_SetFileHandle(FS_File *file, FS_Archive *arc, void *handle) {
  SetBits(&file->status, FS_FILE_STATUS_IS_FILE);
  ClearBits(&file->status, FS_FILE_STATUS_IS_DIR);
  file->archive = arc;
  file->handle = handle;
}

void FS_SetDirectoryHandle(FS_File *file, FS_Archive *arc, void *handle) {
  SetBits(&file->status, FS_FILE_STATUS_IS_DIR);
  ClearBits(&file->status, FS_FILE_STATUS_IS_FILE);
  file->archive = arc;
  file->handle = handle;
}

// The archive pointer stays, so the record can still be sent a command.
void FS_DetachHandle(FS_File *file) {
  file->handle = nullptr;
  ClearBits(&file->status, FS_FILE_STATUS_IS_FILE | FS_FILE_STATUS_IS_DIR);
}

BOOL FS_WaitAsync(FS_File *file) {
  OSIntrMode e = OS_DisableInterrupts();
  u32 s = Bits(&file->status);
  // Queued but not started: the waiting thread claims the command by making it blocking and runs
  // it itself when its turn comes. If it is already running or claimed, sleeping until BUSY goes
  // off is enough. Test and change share one interrupt-free stretch, so the command cannot start
  // in between.
  if ((s & FS_FILE_STATUS_BUSY) && !(s & (FS_FILE_STATUS_BLOCKING | FS_FILE_STATUS_OPERATING))) {
    SetBits(&file->status, FS_FILE_STATUS_BLOCKING);
    OS_RestoreInterrupts(e);
    FSi_ExecuteSyncCommand(file);
  } else {
    FSi_WaitConditionOff(&file->status, FS_FILE_STATUS_BUSY, &file->queue);
    OS_RestoreInterrupts(e);
  }
  return file->result == FS_RESULT_SUCCESS;
}

// Just marks the record; a later FSi_NextCommand ends it with FS_RESULT_CANCELED. A command that
// is already operating is not cut short.
void FS_CancelFile(FS_File *file) {
  OSIntrMode e = OS_DisableInterrupts();
  if (Bits(&file->status) & FS_FILE_STATUS_BUSY) {
    SetBits(&file->status, FS_FILE_STATUS_CANCEL);
    // A busy record has an archive, because FSi_SendCommand checks for one before it sets BUSY.
    SetBits(&file->archive->flag, FS_ARCHIVE_FLAG_CANCELING);
  }
  OS_RestoreInterrupts(e);
}

// ---- The queue ----

u32 FSi_GetCurrentCommand(const FS_File *file) {
  return (Bits(&file->status) & FS_FILE_STATUS_CMD_MASK) >> FS_FILE_STATUS_CMD_SHIFT;
}

// Events concern the archive and not a record: FSi_InvokeCommand does not end the record for them,
// and the archive's last command and result stay as they were.
BOOL FSi_IsEventCommand(u32 command) {
  switch (command) {
  case FS_COMMAND_ACTIVATE:
  case FS_COMMAND_IDLE:
  case FS_COMMAND_SUSPEND:
  case FS_COMMAND_RESUME:
  case FS_COMMAND_MOUNT:
  case FS_COMMAND_UNMOUNT:
  case FS_COMMAND_MAX: return TRUE;
  default: return FALSE;
  }
}

// Sleeps until one of onBits is set or, if offBits is not 0, until those are all clear. It returns
// with interrupts disabled, and the callers restore them.
void FSi_WaitConditionChange(u32 *flags, u32 onBits, u32 offBits, OS_ThreadQueue *queue) {
  for (;;) {
    OS_DisableInterrupts();  // notes the wake epoch before the test
    u32 v = Bits(flags);
    if (v & onBits) return;
    if (offBits && !(v & offBits)) return;
    // One queue serves several conditions, such as a record's turn and its end, so a wake-up
    // proves nothing and the bits are tested again.
    OS_SleepThread(queue);
  }
}

void FSi_WaitConditionOn(u32 *flags, u32 bits, OS_ThreadQueue *queue) {
  FSi_WaitConditionChange(flags, bits, 0, queue);
}
void FSi_WaitConditionOff(u32 *flags, u32 bits, OS_ThreadQueue *queue) {
  FSi_WaitConditionChange(flags, 0, bits, queue);
}

// Calls the archive's procedure for `command` with the arguments of the
// record's argument record; *has tells whether there was one.
static FSResult Dispatch(FS_File *file, u32 command, bool *has) {
  FS_Archive *arc = file->archive;
  const FS_ArchiveInterface *v = arc->vtbl;
  void *a = file->argument;
  *has = false;
  if (!v) return FS_RESULT_UNSUPPORTED;
// Each use returns from Dispatch, so the cases do not fall through. An empty slot gives
// FS_RESULT_UNSUPPORTED with *has still false.
#define FS_PROC(slot, ...)                                                                                   \
  if (!v->slot) return FS_RESULT_UNSUPPORTED;                                                                \
  *has = true;                                                                                               \
  return v->slot(__VA_ARGS__)
  switch (command) {
  case FS_COMMAND_READFILE: {
    FSiArgReadFile *r = (FSiArgReadFile *)a;
    // The length goes by address, so the procedure can change it in the argument record.
    FS_PROC(ReadFile, arc, file, r->buffer, &r->length);
  }
  case FS_COMMAND_WRITEFILE: {
    FSiArgWriteFile *r = (FSiArgWriteFile *)a;
    FS_PROC(WriteFile, arc, file, r->buffer, &r->length);
  }
  case FS_COMMAND_SEEKDIR: {
    FSiArgSeekDir *r = (FSiArgSeekDir *)a;
    FS_PROC(SeekDirectory, arc, file, r->id, r->position);
  }
  case FS_COMMAND_READDIR: FS_PROC(ReadDirectory, arc, file, ((FSiArgReadDir *)a)->info);
  case FS_COMMAND_FINDPATH: {
    FSiArgFindPath *r = (FSiArgFindPath *)a;
    FS_PROC(FindPath, arc, r->base, r->path, r->id, r->isDirectory);
  }
  case FS_COMMAND_GETPATH: {
    FSiArgGetPath *r = (FSiArgGetPath *)a;
    FS_PROC(GetPath, arc, file, r->isDirectory, r->buffer, &r->length);
  }
  case FS_COMMAND_OPENFILEFAST: {
    FSiArgOpenFileFast *r = (FSiArgOpenFileFast *)a;
    FS_PROC(OpenFileFast, arc, file, r->id, r->mode);
  }
  case FS_COMMAND_OPENFILEDIRECT: {
    FSiArgOpenFileDirect *r = (FSiArgOpenFileDirect *)a;
    FS_PROC(OpenFileDirect, arc, file, r->top, r->bottom, r->id);
  }
  case FS_COMMAND_CLOSEFILE: FS_PROC(CloseFile, arc, file);
  // The events pass just the archive, and the argument pointer is not read for them.
  case FS_COMMAND_ACTIVATE: FS_PROC(Activate, arc);
  case FS_COMMAND_IDLE: FS_PROC(Idle, arc);
  case FS_COMMAND_SUSPEND: FS_PROC(Suspend, arc);
  case FS_COMMAND_RESUME: FS_PROC(Resume, arc);
  case FS_COMMAND_OPENFILE: {
    FSiArgOpenFile *r = (FSiArgOpenFile *)a;
    FS_PROC(OpenFile, arc, file, r->base, r->path, r->mode);
  }
  case FS_COMMAND_SEEKFILE: {
    FSiArgSeekFile *r = (FSiArgSeekFile *)a;
    FS_PROC(SeekFile, arc, file, r->offset, r->whence);
  }
  case FS_COMMAND_GETFILELENGTH: FS_PROC(GetFileLength, arc, file, ((FSiArgValue *)a)->value);
  case FS_COMMAND_GETFILEPOSITION: FS_PROC(GetFilePosition, arc, file, ((FSiArgValue *)a)->value);
  case FS_COMMAND_MOUNT: FS_PROC(Mount, arc);
  case FS_COMMAND_UNMOUNT: FS_PROC(Unmount, arc);
  case FS_COMMAND_GETARCHIVECAPS: FS_PROC(GetArchiveCaps, arc, ((FSiArgValue *)a)->value);
  case FS_COMMAND_CREATEFILE: {
    FSiArgPathPermit *r = (FSiArgPathPermit *)a;
    FS_PROC(CreateFile, arc, r->base, r->path, r->permit);
  }
  case FS_COMMAND_DELETEFILE: {
    FSiArgPath *r = (FSiArgPath *)a;
    FS_PROC(DeleteFile, arc, r->base, r->path);
  }
  case FS_COMMAND_RENAMEFILE: {
    FSiArgRename *r = (FSiArgRename *)a;
    FS_PROC(RenameFile, arc, r->base, r->path, r->newBase, r->newPath);
  }
  case FS_COMMAND_GETPATHINFO: {
    FSiArgPathInfo *r = (FSiArgPathInfo *)a;
    FS_PROC(GetPathInfo, arc, r->base, r->path, r->info);
  }
  case FS_COMMAND_SETPATHINFO: {
    FSiArgPathInfo *r = (FSiArgPathInfo *)a;
    FS_PROC(SetPathInfo, arc, r->base, r->path, r->info);
  }
  case FS_COMMAND_CREATEDIRECTORY: {
    FSiArgPathPermit *r = (FSiArgPathPermit *)a;
    FS_PROC(CreateDirectory, arc, r->base, r->path, r->permit);
  }
  case FS_COMMAND_DELETEDIRECTORY: {
    FSiArgPath *r = (FSiArgPath *)a;
    FS_PROC(DeleteDirectory, arc, r->base, r->path);
  }
  case FS_COMMAND_RENAMEDIRECTORY: {
    FSiArgRename *r = (FSiArgRename *)a;
    FS_PROC(RenameDirectory, arc, r->base, r->path, r->newBase, r->newPath);
  }
  case FS_COMMAND_GETARCHIVERESOURCE: FS_PROC(GetArchiveResource, arc, ((FSiArgResource *)a)->resource);
  case FS_COMMAND_FLUSHFILE: FS_PROC(FlushFile, arc, file);
  case FS_COMMAND_SETFILELENGTH: FS_PROC(SetFileLength, arc, file, ((FSiArgLength *)a)->length);
  case FS_COMMAND_OPENDIRECTORY: {
    FSiArgOpenFile *r = (FSiArgOpenFile *)a;
    FS_PROC(OpenDirectory, arc, file, r->base, r->path, r->mode);
  }
  case FS_COMMAND_CLOSEDIRECTORY: FS_PROC(CloseDirectory, arc, file);
  case FS_COMMAND_SETSEEKCACHE: {
    FSiArgSeekCache *r = (FSiArgSeekCache *)a;
    FS_PROC(SetSeekCache, arc, file, r->buffer, r->size);
  }
  default: return FS_RESULT_UNSUPPORTED;
  }
#undef FS_PROC
}

FSResult FSi_InvokeCommand(FS_File *file, u32 command) {
  bool has;
  FSResult r = Dispatch(file, command, &has);
  // An event counts as a success if the archive has a procedure for it, whatever that returned.
  if (FSi_IsEventCommand(command)) return has ? FS_RESULT_SUCCESS : FS_RESULT_UNSUPPORTED;
  BOOL blocking = (Bits(&file->status) & FS_FILE_STATUS_BLOCKING) != 0;
  // A blocking record is ended later by FSi_ExecuteSyncCommand, so here it just waits for a late
  // result. Another record is ended here, or by FS_NotifyArchiveAsyncEnd if the procedure returned
  // FS_RESULT_PROC_ASYNC.
  if (blocking && r == FS_RESULT_PROC_ASYNC) r = FSi_WaitForArchiveCompletion(file, r);
  else if (!blocking && r != FS_RESULT_PROC_ASYNC) FSi_EndCommand(file, r);
  return r;
}

FSResult FSi_WaitForArchiveCompletion(FS_File *file, FSResult result) {
  if (result != FS_RESULT_PROC_ASYNC) return result;
  OSIntrMode e = OS_DisableInterrupts();
  // Returns at once if the notification came first, since ASYNC_DONE is then already set.
  FSi_WaitConditionOn(&file->status, FS_FILE_STATUS_ASYNC_DONE, &file->queue);
  ClearBits(&file->status, FS_FILE_STATUS_ASYNC_DONE);
  OS_RestoreInterrupts(e);
  return file->result;
}

void FSi_EndCommand(FS_File *file, FSResult result) {
  OSIntrMode e = OS_DisableInterrupts();
  if (FS_Archive *arc = file->archive) {
    // Searches the whole queue because a canceled record may stand behind others. A record that
    // was not linked, as when FSi_SendCommand meets UNLOADING, is simply not found.
    for (FS_File **p = &arc->queue; *p; p = &(*p)->next) {
      if (*p == file) {
        *p = file->next;
        break;
      }
    }
    u32 command = FSi_GetCurrentCommand(file);
    if (!FSi_IsEventCommand(command)) {
      arc->lastCommand = command;
      arc->lastResult = result;
    }
  }
  file->next = nullptr;
  // Stored before BUSY goes off, because a waiter reads it once it sees the record free.
  file->result = result;
  ClearBits(&file->status, FS_FILE_STATUS_BUSY | FS_FILE_STATUS_CANCEL | FS_FILE_STATUS_BLOCKING |
                               FS_FILE_STATUS_ASYNC_DONE | FS_FILE_STATUS_OPERATING | FS_FILE_STATUS_UNICODE);
  OS_WakeupThread(&file->queue);
  OS_RestoreInterrupts(e);
}

// Ends every queued record whose cancellation was asked for.
static void EndCanceled(FS_Archive *arc) {
  FS_File *p = arc->queue;
  while (p) {
    // Read first, since ending the record clears its next pointer.
    FS_File *q = p->next;
    u32 s = Bits(&p->status);
    if ((s & FS_FILE_STATUS_CANCEL) && !(s & FS_FILE_STATUS_OPERATING)) {
      FSi_EndCommand(p, FS_RESULT_CANCELED);
      // After the last record was ended the walk starts over at the head. Each restart follows a
      // removal, so the walk comes to an end.
      if (!q) q = arc->queue;
    }
    p = q;
  }
}

// The owner is the caller that drives the queue: it gets the next record to run, already marked
// OPERATING, or null. For other callers this just carries out pending cancels and returns null.
FS_File *FSi_NextCommand(FS_Archive *arc, BOOL owner) {
  OSIntrMode e = OS_DisableInterrupts();
  if (Bits(&arc->flag) & FS_ARCHIVE_FLAG_CANCELING) {
    ClearBits(&arc->flag, FS_ARCHIVE_FLAG_CANCELING);
    EndCanceled(arc);
  }
  u32 f = Bits(&arc->flag);
  // Nothing may start now, so the owner gives the archive up: RUNNING goes off, the Idle procedure
  // runs, and a thread waiting in FS_SuspendArchive is let go.
  if ((f & (FS_ARCHIVE_FLAG_SUSPENDING | FS_ARCHIVE_FLAG_SUSPEND)) || !arc->queue) {
    if (owner) {
      if (f & FS_ARCHIVE_FLAG_RUNNING) {
        ClearBits(&arc->flag, FS_ARCHIVE_FLAG_RUNNING);
        FS_File tmp;
        InitScratch(&tmp, arc);
        FSi_InvokeCommand(&tmp, FS_COMMAND_IDLE);
      }
      // Reads the flags again instead of using f, since the Idle procedure may have run in
      // between.
      if (Bits(&arc->flag) & FS_ARCHIVE_FLAG_SUSPENDING) {
        ClearBits(&arc->flag, FS_ARCHIVE_FLAG_SUSPENDING);
        SetBits(&arc->flag, FS_ARCHIVE_FLAG_SUSPEND);
        OS_WakeupThread(&arc->waiters);
      }
    }
    OS_RestoreInterrupts(e);
    return nullptr;
  }
  // The first command after an idle time is preceded by ACTIVATE. The head of the queue just
  // carries the archive to the call; being an event, it does not end that record.
  if (owner && !(f & FS_ARCHIVE_FLAG_RUNNING)) {
    SetBits(&arc->flag, FS_ARCHIVE_FLAG_RUNNING);
    FSi_InvokeCommand(arc->queue, FS_COMMAND_ACTIVATE);
  }
  FS_File *next = nullptr;
  if (owner) {
    next = arc->queue;
    SetBits(&next->status, FS_FILE_STATUS_OPERATING);
    // A blocking record is run by its own thread in FSi_ExecuteSyncCommand, so that thread is
    // woken and the caller gets nothing to run.
    if (Bits(&next->status) & FS_FILE_STATUS_BLOCKING) {
      OS_WakeupThread(&next->queue);
      next = nullptr;
    }
  }
  OS_RestoreInterrupts(e);
  return next;
}

void FSi_ExecuteSyncCommand(FS_File *file) {
  OSIntrMode e = OS_DisableInterrupts();
  // Waits for the record's turn, or for its end without one, for example by a cancel. In the
  // second case the result is already stored and there is nothing to run.
  FSi_WaitConditionChange(&file->status, FS_FILE_STATUS_OPERATING, FS_FILE_STATUS_BUSY, &file->queue);
  BOOL run = (Bits(&file->status) & FS_FILE_STATUS_OPERATING) != 0;
  OS_RestoreInterrupts(e);
  if (!run) return;
  FS_Archive *arc = file->archive;
  FSResult r = FSi_InvokeCommand(file, FSi_GetCurrentCommand(file));
  // FSi_InvokeCommand leaves a blocking record open, so it is ended here. This thread then drives
  // the queue on for the commands behind it.
  FSi_EndCommand(file, r);
  if (FS_File *next = FSi_NextCommand(arc, TRUE)) FSi_ExecuteAsyncCommand(next);
}

void FSi_ExecuteAsyncCommand(FS_File *file) {
  // Kept aside because the record may be sent again, even to another archive, once its command has
  // ended.
  FS_Archive *arc = file->archive;
  while (file) {
    OSIntrMode e = OS_DisableInterrupts();
    SetBits(&file->status, FS_FILE_STATUS_OPERATING);
    // Hands a blocking record to its waiting thread, which also carries the queue on.
    if (Bits(&file->status) & FS_FILE_STATUS_BLOCKING) {
      OS_WakeupThread(&file->queue);
      OS_RestoreInterrupts(e);
      return;
    }
    OS_RestoreInterrupts(e);
    // With a late result the queue is left to FS_NotifyArchiveAsyncEnd. Otherwise the loop takes
    // the next command, without nesting a call for each.
    if (FSi_InvokeCommand(file, FSi_GetCurrentCommand(file)) == FS_RESULT_PROC_ASYNC) return;
    file = FSi_NextCommand(arc, TRUE);
  }
}

// For a blocking send the return value tells whether the command succeeded. Otherwise TRUE means
// that it was accepted, and the outcome is in the record once BUSY is off.
BOOL FSi_SendCommand(FS_File *file, u32 command, BOOL blocking) {
  OSIntrMode e = OS_DisableInterrupts();
  // A record holds one command at a time, because its link, arguments and result are all in use
  // until the command ends.
  if (Bits(&file->status) & FS_FILE_STATUS_BUSY) OS_Terminate();
  FS_Archive *arc = file->archive;
  if (!arc) {
    OS_RestoreInterrupts(e);
    file->result = FS_RESULT_INVALID_PARAMETER;
    return FALSE;
  }
  file->result = FS_RESULT_BUSY;
  file->next = nullptr;
  // Keeps the other bits, such as IS_FILE, and replaces the command number. The single store below
  // makes the command and BUSY visible together.
  u32 s = Bits(&file->status) & ~FS_FILE_STATUS_CMD_MASK;
  s |= (command << FS_FILE_STATUS_CMD_SHIFT) | FS_FILE_STATUS_BUSY;
  if (blocking) s |= FS_FILE_STATUS_BLOCKING;
  __atomic_store_n(&file->status, s, __ATOMIC_RELEASE);
  BOOL mayStart = FALSE;
  if (Bits(&arc->flag) & FS_ARCHIVE_FLAG_UNLOADING) {
    FSi_EndCommand(file, FS_RESULT_CANCELED);
  } else {
    FS_File **tail = &arc->queue;
    while (*tail) tail = &(*tail)->next;
    *tail = file;
    // This thread may start the queue if its record is at the head and nobody drives the archive.
    // If A is running and B is sent, B is not the head and waits for the thread that drives A.
    mayStart = arc->queue == file && !(Bits(&arc->flag) & FS_ARCHIVE_FLAG_RUNNING);
  }
  OS_RestoreInterrupts(e);
  if (file->result == FS_RESULT_CANCELED) return FALSE;
  // Called without ownership too, so that pending cancels are carried out. On a suspended archive
  // it returns null, and the record stays queued until FS_ResumeArchive.
  FS_File *next = FSi_NextCommand(arc, mayStart);
  if (blocking) {
    FSi_ExecuteSyncCommand(file);
    return file->result == FS_RESULT_SUCCESS;
  }
  if (next) FSi_ExecuteAsyncCommand(next);
  return TRUE;
}

}  // extern "C"

BOOL FSi_SendScratch(FS_Archive *arc, u32 command, void *argument) {
  FS_File tmp;
  InitScratch(&tmp, arc);
  tmp.argument = argument;
  // The record lives on this stack, which works because the send is blocking: the record has left
  // the queue before the call returns.
  return FSi_SendCommand(&tmp, command, TRUE);
}
