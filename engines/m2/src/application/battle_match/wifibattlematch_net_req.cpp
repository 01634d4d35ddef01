// The match network layer's requests besides matching that can run in this
// build: the online check of a trainer name and the download of a
// competition's regulation entry. Both answer within their frame limits.
#include "m2/wifibattlematch_net.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "xnc/xnc_offline.h"
#include "xnc/xnc_services.h"

#include "m2/edition.h"
#include "m2/event_irc.h"
#include "m2/msgdata.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/regulation.h"
#include "m2/strbuf.h"

extern "C" s32 NdReportResults(void);

namespace QZ_NS {

// The download service's pass phrase and attribute text.
QZ_MACHDATA char sWbmNetDownloadPassword[32];
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_net_sDownloadPassword", sWbmNetDownloadPassword, "u8")
QZ_MACHDATA char sWbmNetDownloadAttr[32];
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_net_sDownloadAttr", sWbmNetDownloadAttr, "u8")

namespace {

enum : u32 {
  WORD_CHECK_DONE = 2,
  NAME_FILE = 101,
  NAME_MSG_MORVANE = 25,
  NAME_MSG_LUNVANE = 24,
  DL_WAIT = 100,
  DL_END = 200,
  DL_CANCEL = 300,
  DL_NO_FILE = 7,
  DL_FAILED = 8,
  DL_ERROR_FATAL = 8,
  NETERR_REPORT = 1015,
};

// The download library calls back without the layer: it is kept here while a
// download runs.
QZ_MACHBSS WifiBattleMatchNet *sDownloading;
QZ_MACHBSS s32 sDlFired, sDlError, sDlEndMark;

void OnNdEvent(s32, s32 error) {
  if (error == 6 || error == DL_ERROR_FATAL) QJL_NetErrAbort();
  sDlFired = 1;
  sDlError = error;
  sDlEndMark = 1;
}

// Pumps and counts a download wait: true when it timed out (the cancel runs).
bool DlPumpAndCount(WifiBattleMatchNet *net, s32 follow) {
  NdReportResults();
  if (net->wait[0]++ > (s32)WBM_NET_DOWNLOAD_LIMIT) {
    NetState_RecordError(0, 0, 0, NETERR_REPORT);
    sDlFired = 0;
    XNC_NdCancelAsync();
    net->downloadState = follow;
    net->requestState = DL_CANCEL;
    return true;
  }
  return false;
}

void DlStartEnd(WifiBattleMatchNet *net, s32 follow) {
  sDlFired = sDlEndMark = 0;
  XNC_NdCleanupAsync();
  net->downloadState = follow;
  net->requestState = DL_END;
}

void DlWait(WifiBattleMatchNet *net, s32 follow) {
  sDlFired = 0;
  net->wait[0] = 0;
  net->downloadState = follow;
  net->requestState = DL_WAIT;
}

u32 DlResult(WifiBattleMatchNet *net, u32 result) {
  net->progress.busy = 0;
  sDownloading = nullptr;
  return result;
}

bool AllZero(const u8 *p, u32 n) {
  for (u32 i = 0; i < n; i++)
    if (p[i]) return false;
  return true;
}

} // namespace

// ---------------------------------------------------------------- the name check

void WifiBattleMatchNet_StartNameCheck(WifiBattleMatchNet *net, PlayerInfo *holder, HeapID heap) {
  net->nameDest = holder;
  net->heapId = heap;
  std::memset(net->checkWord, 0, sizeof net->checkWord);
  const u16 end = QJL_StrBufGetTerminator();
  for (u32 i = 0; holder && i < PLAYER_NAME_CHARS && holder->name[i] != end; i++) net->checkWord[i] = holder->name[i];
  net->checkWords[0] = net->checkWord;
  net->badWords[0] = 0;
  net->badWordCount = 0;
  net->wait[1] = 0;
  XNC_CheckProfanityExAsync(net->checkWords, 1, 0, 0, net->badWords, &net->badWordCount, 128);
}

static void ReplaceName(WifiBattleMatchNet *net, PlayerInfo *holder) {
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, NAME_FILE, net->heapId);
  if (!m) return;
  if (QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(m, kIsMorvane2 ? NAME_MSG_MORVANE : NAME_MSG_LUNVANE)) {
    copyTrainerNameFromStrbuf(holder, s);
    QJL_StrBufFree(s);
  }
  QJL_MsgDataFree(m);
}

// A check that has not finished within its limit (offline it never does)
// fails, and the name counts as flagged.
u32 WifiBattleMatchNet_NameCheckMain(WifiBattleMatchNet *net, BOOL *bad) {
  u32 result;
  if (XNC_CheckProfanityProcess() == (s32)WORD_CHECK_DONE) {
    result = 1;
    if (bad) *bad = net->badWordCount > 0;
  } else if (++net->wait[1] >= (s32)WBM_NET_NAME_CHECK_LIMIT) {
    result = 2;
    if (bad) *bad = TRUE;
    std::fprintf(stderr, "qzport: the match partner's name check did not finish; the name is replaced\n");
  } else {
    return 0;
  }
  PlayerInfo *holder = (PlayerInfo *)net->nameDest;
  if (holder && (result == 2 || net->badWordCount > 0)) ReplaceName(net, holder);
  return result;
}

// ---------------------------------------------------------------- the regulation download

void WifiBattleMatchNet_InitDownload(WifiBattleMatchNet *net, u32 cupNo) {
  net->requestState = 0;
  net->downloadState = 0;
  net->progress.busy = 0;
  std::memset(net->progress.entry, 0, sizeof net->progress.entry);
  std::memset(net->progress.cupText, 0, sizeof net->progress.cupText);
  std::snprintf(net->progress.cupText, sizeof net->progress.cupText, "%d", (int)cupNo);
}

u32 WifiBattleMatchNet_DownloadMain(WifiBattleMatchNet *net) {
  switch (net->requestState) {
  case 0:
    sWbmNetDownloadPassword[sizeof sWbmNetDownloadPassword - 1] = 0;
    sDownloading = net;
    if (!XNC_NdInitAsync(OnNdEvent, "KXBO", sWbmNetDownloadPassword)) return DlResult(net, 3);
    net->progress.busy = 1;
    DlWait(net, 1);
    break;
  case 1:
    sWbmNetDownloadAttr[sizeof sWbmNetDownloadAttr - 1] = 0;
    if (!XNC_NdSetAttr(sWbmNetDownloadAttr, net->progress.cupText, "")) DlStartEnd(net, DL_FAILED);
    else net->requestState = 2;
    break;
  case 2:
    if (!XNC_NdGetFileListAsync(net->progress.entry, 0, 1)) DlStartEnd(net, DL_FAILED);
    else DlWait(net, 3);
    break;
  case 3:
    if (AllZero(net->progress.entry, sizeof net->progress.entry)) {
      sDlFired = 0;
      if (!XNC_NdCleanupAsync()) return DlResult(net, 2);
      DlWait(net, DL_NO_FILE);
      break;
    }
    if (!XNC_NdGetFileAsync(net->progress.entry, net->download, sizeof net->download)) {
      DlStartEnd(net, DL_FAILED);
      break;
    }
    sDlFired = 0;
    net->wait[0] = 0;
    net->requestState = 4;
    break;
  case 4:
    if (DlPumpAndCount(net, DL_FAILED)) break;
    if (sDlFired) {
      if (sDlError == (s32)DL_ERROR_FATAL) {
        QJL_NetErrAbort();
        return DlResult(net, 3);
      }
      if (sDlError != 0) {
        DlStartEnd(net, DL_FAILED);
        break;
      }
      sDlFired = 0;
      if (!XNC_NdCleanupAsync()) return DlResult(net, 3);
      DlWait(net, 5);
      break;
    }
    {
      u32 received = 0, total = 0;
      if (XNC_NdGetProgress(&received, &total) == 1 && total) {
        const s32 percent = (s32)(received * 100u / total);
        if (percent != net->progress.percent) net->progress.percent = percent;
        net->progress.received = received, net->progress.total = total;
      }
    }
    break;
  case 5: net->requestState = 6; break;
  case 6: return DlResult(net, TournamentEntry_CheckCRC((const TournamentEntry *)net->download) ? 1 : 2);
  case DL_NO_FILE: return DlResult(net, 2);
  case DL_FAILED: return DlResult(net, 3);
  case DL_WAIT:
    if (DlPumpAndCount(net, DL_FAILED)) break;
    if (!sDlFired) break;
    if (sDlError == (s32)DL_ERROR_FATAL) {
      QJL_NetErrAbort();
      return DlResult(net, 3);
    }
    if (sDlError != 0) DlStartEnd(net, DL_FAILED);
    else net->requestState = net->downloadState;
    break;
  case DL_END:
    NdReportResults();
    if (!sDlEndMark) break;
    sDlEndMark = 0;
    if (net->downloadState == (s32)DL_FAILED) return DlResult(net, 3);
    net->requestState = net->downloadState;
    break;
  case DL_CANCEL:
    NdReportResults();
    if (sDlFired) DlStartEnd(net, net->downloadState);
    break;
  default: return DlResult(net, 3);
  }
  return 0;
}

void WifiBattleMatchNet_GetDownload(WifiBattleMatchNet *net, void *out) {
  if (out) std::memcpy(out, net->download, sizeof net->download);
}

} // namespace QZ_NS
