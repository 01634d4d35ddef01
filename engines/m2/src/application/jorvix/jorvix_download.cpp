// The game sync's downloads: one file at a time from the download service,
// its asynchronous reports turned into succeeded and failed, every list and
// file call watched for 3600 frames.
#include "m2/jorvix.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "xnc/xnc_services.h"

#include "m2/assert.h"
#include "m2/services.h"
#include "m2/xnc_rap.h"

// The download library's report pump, outside this program.
extern "C" s32 NdReportResults(void);

namespace QZ_NS {

// Drives one asynchronous library call at a time. A starter clears done, issues its call and, if
// that is accepted, marks a report outstanding. JorvixDownload_Main counts the watchdog and, while
// it has not expired, pumps the reports. JorvixDownload_OnNdEvent then stores the error and sets
// done, which the succeeded and failed tests read. That callback gets no work pointer, so it goes
// through _pDLWork, which allows one instance. Create and Init come first, and GetFile needs the
// fileInfo that GetFileList had filled.
QZ_MACHBSS JorvixDownload *_pDLWork;
QZ_MACHDATA char jorvix_download_sGameTag[8];
QZ_ASSET(QZ_GAME_CODE, "jorvix_download_sGameTag", jorvix_download_sGameTag, "u8")
QZ_MACHDATA char jorvix_download_sPassword[20];
QZ_ASSET(QZ_GAME_CODE, "jorvix_download_sPassword", jorvix_download_sPassword, "u8")

namespace {

enum : u32 { NUMBER_TEXT = 20 };

// A library call was accepted: its report is now due.
BOOL Started(JorvixDownload *work, s32 accepted) {
  if (!accepted) return FALSE;
  work->outstanding = 1;
  return TRUE;
}

} // namespace

// The format is ROM text: one %d or %u takes the number, every other
// character (and any other conversion) is copied as it is.
void JorvixDownload_FormatNumber(char *out, u32 size, const char *format, u32 formatSize, u32 number) {
  u32 n = 0;
  BOOL used = FALSE;
  // Stopping at n + 1 < size keeps one byte for the terminator, so size must be at least 1. A
  // format "A%d" with number 12 gives "A12".
  for (u32 i = 0; i < formatSize && format[i] && n + 1 < size; i++) {
    if (!used && format[i] == '%' && i + 1 < formatSize && (format[i + 1] == 'd' || format[i + 1] == 'u')) {
      // The largest u32 has ten digits, so twelve bytes hold it with its terminator.
      char digits[12];
      std::snprintf(digits, sizeof digits, "%u", number);
      for (const char *d = digits; *d && n + 1 < size; d++) out[n++] = *d;
      used = TRUE;
      i++;
      continue;
    }
    out[n++] = format[i];
  }
  out[n] = 0;
}

void JorvixDownload_OnNdEvent(s32, s32 error, s32) {
  JorvixDownload *work = _pDLWork;
  // A report that comes after JorvixDownload_Free finds a null pointer and is dropped.
  if (!work) return;
  if (error == (s32)JORVIX_ND_CANCELLED) work->cancelled = 1;
  else if (error == (s32)JORVIX_ND_FATAL) QJL_NetErrShowFatal();
  work->done = 1;
  work->lastError = error;
  work->outstanding = 0;
}

BOOL JorvixDownload_OnXncEvent(void *arg, s32, s32, s32) {
  JorvixDownload *work = (JorvixDownload *)arg;
  if (!work) return FALSE;
  // A refused cleanup leaves cleanupStarted at 0, so a later event can try again; an accepted one
  // is not repeated.
  if (!work->cleanupStarted && XNC_NdCleanupAsync()) {
    work->cleanupStarted = 1;
    work->outstanding = 1;
  }
  return work->done ? FALSE : TRUE;
}

JorvixDownload *JorvixDownload_Create(HeapID heap, u32 size) {
  QJL_ASSERT(_pDLWork == nullptr);
  JorvixDownload *work = (JorvixDownload *)QJL_HeapAlloc(heap, sizeof(JorvixDownload), TRUE);
  _pDLWork = work;
  work->buffer = (u8 *)QJL_HeapAlloc(heap, size + JORVIX_DL_SLACK, FALSE);
  work->capacity = size;
  return work;
}

void JorvixDownload_Free(JorvixDownload *work) {
  if (!_pDLWork) return;
  // The event function holds the work as its argument, so it is removed before the memory goes.
  XNCRap_SetEventFunc(nullptr, nullptr);
  if (work) {
    if (work->buffer) QJL_HeapFree(work->buffer);
    QJL_HeapFree(work);
  }
  _pDLWork = nullptr;
}

u8 *JorvixDownload_GetBuffer(JorvixDownload *work) { return work->buffer; }

u32 JorvixDownload_GetFileSize(JorvixDownload *work) {
  u32 size;
  // The size sits inside a byte array, so it is copied out without relying on alignment.
  std::memcpy(&size, work->fileInfo + JORVIX_FILE_SIZE_AT, 4);
  return size;
}

BOOL JorvixDownload_Init(JorvixDownload *work) {
  work->done = 0;
  jorvix_download_sGameTag[sizeof jorvix_download_sGameTag - 1] = 0;
  jorvix_download_sPassword[sizeof jorvix_download_sPassword - 1] = 0;
  if (!Started(work, XNC_NdInitAsync(JorvixDownload_OnNdEvent, jorvix_download_sGameTag, jorvix_download_sPassword)))
    return FALSE;
  XNCRap_SetEventFunc(JorvixDownload_OnXncEvent, work);
  return TRUE;
}

BOOL JorvixDownload_SetAttr(JorvixDownload *work, const char *tag, u32 number) {
  work->done = 0;
  char text[NUMBER_TEXT];
  JorvixDownload_FormatNumber(text, sizeof text, jorvix_sAttrFormat, sizeof jorvix_sAttrFormat, number);
  return XNC_NdSetAttr(tag, text, "") ? TRUE : FALSE;
}

BOOL JorvixDownload_GetFileList(JorvixDownload *work) {
  work->done = 0;
  work->watchdog = 1;
  work->timedOut = 0;
  return Started(work, XNC_NdGetFileListAsync(work->fileInfo, 0, 1));
}

BOOL JorvixDownload_GetFile(JorvixDownload *work) {
  work->done = 0;
  work->watchdog = 1;
  work->timedOut = 0;
  // capacity leaves out the slack that Create allocated, so it is added back to give the buffer's
  // real length.
  return Started(work, XNC_NdGetFileAsync(work->fileInfo, work->buffer, work->capacity + JORVIX_DL_SLACK));
}

void JorvixDownload_ResetTimer(JorvixDownload *work) {
  work->watchdog = 0;
  work->timedOut = 0;
}

BOOL JorvixDownload_Cleanup(JorvixDownload *work) {
  if (work->cleanupStarted) return TRUE;
  work->done = 0;
  return Started(work, XNC_NdCleanupAsync());
}

BOOL JorvixDownload_IsSucceeded(JorvixDownload *work) { return work->done && work->lastError == 0; }

BOOL JorvixDownload_IsFailed(JorvixDownload *work) {
  // A timeout counts as failure only once cancelled is set too, by a report or by a refused
  // cancel.
  return (work->timedOut && work->cancelled) || (work->done && work->lastError != 0);
}

BOOL JorvixDownload_UpdateTimer(JorvixDownload *work) {
  if (work->timedOut) return TRUE;
  if (work->watchdog == 0) return FALSE;
  // The count starts at 1 and 0 means off. With a limit of 3 the third update makes it 4 and
  // expires.
  if (++work->watchdog <= JORVIX_DL_WATCHDOG) return FALSE;
  work->timedOut = 1;
  // A refused cancel will bring no report, so cancelled is set here.
  if (XNC_NdCancelAsync()) work->outstanding = 1;
  else work->cancelled = 1;
  return TRUE;
}

void JorvixDownload_Main(JorvixDownload *work) {
  if (JorvixDownload_UpdateTimer(work)) return;
  // With no call accepted the library has nothing to report.
  if (work->outstanding) NdReportResults();
}

} // namespace QZ_NS
