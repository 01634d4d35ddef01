// The paged program cache and the task thread that reloads its pages, so
// that no file read runs in the wireless manager's callbacks.
#include "base/machine_mem.h"
#include "fs/fs_file.h"
#include "mb/mb_private.h"
#include "os/os_thread.h"

namespace {
// The head of the task area: the queue and the end task. The host's thread
// record is larger than the area's head, so it lives beside it.
struct MbTaskWork {
  MbTaskInfo *head;
  MbTaskInfo endTask;
};
static_assert(sizeof(MbTaskWork) <= 480);
}  // namespace

QZ_MACHBSS static OS_Thread mbi_task_os_thread;

QZ_MACHBSS static MbTaskWork *mbi_task_work;  // null while no task is accepted
QZ_MACHBSS static MbTaskWork *mbi_task_thread;  // the thread's area while it runs

void MBi_InitCache(MbCacheList *list) { std::memset(list, 0, sizeof *list); }

void MBi_AttachCacheBuffer(MbCacheList *list, u32 imageAddress, u32 size, u8 *bytes, u32 state) {
  for (MbCacheEntry &e : list->entries)
    if (e.state == 0) {
      e = MbCacheEntry{imageAddress, size, bytes, state};
      return;
    }
}

BOOL MBi_ReadFromCache(MbCacheList *list, u32 imageAddress, void *destination, u32 length) {
  MbLock lock;
  for (MbCacheEntry &e : list->entries) {
    if (e.state != 2 && e.state != 3) continue;
    if (imageAddress < e.imageAddress) continue;
    const u64 offset = imageAddress - e.imageAddress;
    if (offset + length > e.size) continue;
    std::memcpy(destination, e.bytes + offset, length);
    list->lifetime = 0;
    return TRUE;
  }
  return FALSE;
}

// A page of an archive's file is read over the archive; a game-folder file
// has none and is opened again by its path.
void MBi_ReloadCache(MbTaskInfo *task) {
  MbCacheEntry *e = (MbCacheEntry *)task->param[0];
  MbCacheList *list = (MbCacheList *)task->param[1];
  FS_File f;
  FS_InitFile(&f);
  FS_Archive *arc = list->nameLength ? FS_FindArchive(list->archiveName, (int)list->nameLength) : nullptr;
  if (!arc) arc = (FS_Archive *)list->archive;
  bool open = false;
  if (arc) {
    open = FS_OpenFileDirect(&f, arc, e->imageAddress, e->imageAddress + e->size, 0xFFFFFFFF);
  } else if (list->path && FS_OpenFile(&f, list->path)) {
    open = e->imageAddress <= 0x7FFFFFFF && FS_SeekFile(&f, (s32)e->imageAddress, FS_SEEK_SET);
    if (!open) FS_CloseFile(&f);
  }
  if (open) {
    const bool whole = FS_ReadFile(&f, e->bytes, (s32)e->size) == (s32)e->size;
    FS_CloseFile(&f);
    MbLock lock;
    if (whole) e->state = 2;
  }
  MbLock lock;
  if (e->state != 2) {
    e->imageAddress = 0;
    e->state = 2;
  }
}

void MBi_InitTaskInfo(MbTaskInfo *task) { std::memset(task, 0, sizeof *task); }

// Both are set under the lock by the task thread and its callers.
BOOL MBi_IsTaskAvailable(void) {
  MbLock lock;
  return mbi_task_work != nullptr;
}

BOOL MBi_IsTaskBusy(const MbTaskInfo *task) {
  MbLock lock;
  return (task->flags & 1) != 0;
}

static u32 Priority(const MbTaskInfo *t) { return t->flags >> 1; }

static void TaskThread(void *arg) {
  MbTaskWork *w = (MbTaskWork *)arg;
  for (;;) {
    MbTaskInfo *t;
    for (;;) {
      OS_DisableInterrupts();  // notes the wake epoch before the test
      {
        MbLock lock;
        t = w->head;
      }
      if (t) break;
      OS_SetThreadPriority(&mbi_task_os_thread, 0);
      OS_SleepThread(nullptr);
    }
    OS_SetThreadPriority(&mbi_task_os_thread, Priority(t));
    if (t->function) t->function(t);
    MbTaskFunc callback;
    {
      MbLock lock;
      w->head = t->next;
      const u32 p = OS_GetThreadPriority(&mbi_task_os_thread);
      OS_SetThreadPriority(&mbi_task_os_thread, w->head ? (p > Priority(w->head) ? p : Priority(w->head)) : 0);
      t->next = nullptr;
      t->flags &= ~1u;
      callback = t->callback;
    }
    if (callback) callback(t);
    if (t == &w->endTask) break;
  }
  MbLock lock;
  mbi_task_thread = nullptr;
}

void MBi_InitTaskThread(void *area, u32 size) {
  MbLock lock;
  if (mbi_task_work || mbi_task_thread) return;
  MbTaskWork *w = (MbTaskWork *)area;
  std::memset(w, 0, sizeof *w);
  mbi_task_work = mbi_task_thread = w;
  u8 *stackTop = (u8 *)area + ((size - 480) & ~3u) + 480;
  OS_CreateThreadDebug(&mbi_task_os_thread, TaskThread, w, stackTop, (size - 480) & ~3u, 0, "MBi_TaskThread", __FILE__,
                       __LINE__);
  OS_WakeupThreadDirect(&mbi_task_os_thread);
}

static void Queue(MbTaskWork *w, MbTaskInfo *task, bool end) {
  MbTaskInfo **link = &w->head;
  if (!end)
    while (*link && Priority(*link) <= Priority(task)) link = &(*link)->next;
  else
    while (*link) link = &(*link)->next;
  const bool wake = w->head == nullptr;
  task->next = *link;
  *link = task;
  if (end) mbi_task_work = nullptr;
  if (wake) OS_WakeupThreadDirect(&mbi_task_os_thread);
}

void MBi_SetTask(MbTaskInfo *task, MbTaskFunc function, MbTaskFunc callback, u32 priority) {
  MbLock lock;
  MbTaskWork *w = mbi_task_work;
  if (!w || MBi_IsTaskBusy(task)) return;
  if (priority >= 32) {
    const u32 p = OS_GetThreadPriority(&mbi_task_os_thread);
    priority = priority == 32 ? (p ? p - 1 : 0) : priority == 33 ? (p < 31 ? p + 1 : 31) : priority == 34 ? p : 31;
  }
  task->flags = 1 | priority << 1;
  task->function = function;
  task->callback = callback;
  Queue(w, task, task == &w->endTask);
}

void MBi_EndTaskThread(MbTaskFunc callback) {
  MbLock lock;
  if (mbi_task_work) MBi_SetTask(&mbi_task_work->endTask, nullptr, callback, 0);
}
