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
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/assert.h"
#include "m2/qjl_net.h"

extern "C" s32 NdReportResults(void);

namespace QZ_NS {

// The download service's pass phrase and attribute text.
QZ_MACHDATA char sWbmNetDownloadPassword[32];
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_net_sDownloadPassword", sWbmNetDownloadPassword, "u8")
QZ_MACHDATA char sWbmNetDownloadAttr[32];
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_net_sDownloadAttr", sWbmNetDownloadAttr, "u8")

namespace {

// The DL_ values up to DL_FAILED are steps of the download kept in requestState or downloadState,
// numbered apart from the plain steps 0 to 6. DL_ERROR_FATAL is an error code from the callback
// and only happens to share the number 8.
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
// The callback leaves its news here and the state machine reads it on its own calls. sDlFired ends
// the ordinary waits and the cancel, and sDlEndMark ends the cleanup wait in DL_END.
QZ_MACHBSS s32 sDlFired, sDlError, sDlEndMark;

void OnNdEvent(s32, s32 error) {
  // Both codes abort the network at once. The state machine later treats 8 as final, while 6 goes
  // through the usual cleanup like other errors.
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
    // Cleared before the cancel starts, so that DL_CANCEL waits for a new event and does not take
    // an old one as its end.
    sDlFired = 0;
    XNC_NdCancelAsync();
    net->downloadState = follow;
    net->requestState = DL_CANCEL;
    return true;
  }
  return false;
}

// Ends the download by way of the service's cleanup. `follow` is the state entered after it, and
// DL_FAILED there makes DL_END answer 3 directly. The marks are cleared before the call so that
// its event is not wiped out.
void DlStartEnd(WifiBattleMatchNet *net, s32 follow) {
  sDlFired = sDlEndMark = 0;
  XNC_NdCleanupAsync();
  net->downloadState = follow;
  net->requestState = DL_END;
}

// Waits for the event of a call already made and goes to `follow` if it brings no error. The
// counter starts anew, so each wait has the full limit to itself.
void DlWait(WifiBattleMatchNet *net, s32 follow) {
  sDlFired = 0;
  net->wait[0] = 0;
  net->downloadState = follow;
  net->requestState = DL_WAIT;
}

// The common way out. It leaves requestState as it is, so WifiBattleMatchNet_InitDownload must
// come before another download.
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

// ---------------------------------------------------------------- database records

// The online database's field names, by number (see the header).
QZ_MACHDATA char sWbmNetFieldNames[WBM_NET_NAMES][WBM_NET_FIELD_NAME_CHARS];
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_net_sFieldNames", sWbmNetFieldNames, "u8")

#define WBM_NAME(n) sWbmNetFieldNames[n]
QZ_MACHDATA static const char *sArenaFieldNames[21] = {
    WBM_NAME(20), WBM_NAME(21), WBM_NAME(23), WBM_NAME(19), WBM_NAME(22), WBM_NAME(36), WBM_NAME(24),
    WBM_NAME(4),  WBM_NAME(3),  WBM_NAME(11), WBM_NAME(12), WBM_NAME(14), WBM_NAME(13), WBM_NAME(18),
    WBM_NAME(17), WBM_NAME(10), WBM_NAME(9),  WBM_NAME(16), WBM_NAME(15), WBM_NAME(WBM_NET_NAME_LIST_A),
    WBM_NAME(WBM_NET_NAME_LIST_B)};
// The entries point into the name table, so they see the names once it is loaded. The length 8 is
// repeated in WifiBattleMatchNet_PrepareRead and WifiBattleMatchNet_GetWifiCupFieldCount, and the
// three must change together.
QZ_MACHDATA static const char *sWifiCupFieldNames[8] = {
    WBM_NAME(36), WBM_NAME(39), WBM_NAME(40), WBM_NAME(38), WBM_NAME(37), WBM_NAME(WBM_NET_NAME_LIST_A),
    WBM_NAME(WBM_NET_NAME_LIST_B), WBM_NAME(WBM_NET_NAME_CUP_EXTRA)};
QZ_MACHDATA static const char *sRecordIdTable[1] = {WBM_NAME(WBM_NET_NAME_RECORD_ID)};
QZ_MACHDATA static const char *sWifiCupPartyTable[1] = {WBM_NAME(WBM_NET_NAME_CUP_TEAM)};
QZ_MACHDATA static const char *sLastLoginTable[1] = {WBM_NAME(WBM_NET_NAME_LAST_LOGIN)};

// The arena statistics' slots by field name number (-1: not stored).
QZ_MACHDATA static s16 sArenaSlotNames[WBM_NET_ARENA_SLOTS] = {
    20, 21, 23, 19, 22, -1, 24, -1, 3, 11, 12, 14, 13, 18, 17, 10, 9, 16, 15,
    WBM_NET_NAME_PROFILE_ID, WBM_NET_NAME_ONLINE_ID, WBM_NET_NAME_RING_INDEX, WBM_NET_NAME_RECORD_ID};
// The position in the array is the slot in the cup entry: the value named 39 goes to slot 0, the
// one named 36 to slot 4. Values are matched by name, so the order of the request need not agree.
QZ_MACHDATA static s16 sCupSlotNames[WBM_NET_CUP_SLOTS] = {39, 40, 37, 38, 36, WBM_NET_NAME_RING_INDEX};

// An empty name in the table matches nothing, so a name that was not loaded cannot catch a field
// with an empty name.
static bool NameIs(const WifiBattleMatchNetField &f, u32 number) {
  const char *known = sWbmNetFieldNames[number];
  return f.name && known[0] && std::strncmp(f.name, known, WBM_NET_FIELD_NAME_CHARS) == 0;
}

// A binary value goes in at its own size, never past its destination.
static void CopyBinary(const WifiBattleMatchNetField &f, void *dest, u32 room) {
  // Type 8 marks a binary value. A value shorter than its destination leaves the remaining bytes
  // as they were.
  if (f.type != 8 || !f.value.data || f.size <= 0) return;
  u32 n = (u32)f.size;
  if (n > room) {
    std::fprintf(stderr, "qzport: a match record field of %u bytes is cut to its %u\n", n, room);
    n = room;
  }
  std::memcpy(dest, f.value.data, n);
}

static void StoreSlots(const WifiBattleMatchNetField &f, s32 *slots, const s16 *names, u32 count) {
  if (f.type == 8) return;
  // A slot whose field does not arrive keeps its former value, so the caller should clear the
  // destination before a read.
  for (u32 i = 0; i < count; i++)
    if (names[i] >= 0 && NameIs(f, (u32)names[i])) slots[i] = f.value.integer;
}

static void MapValue(WifiBattleMatchNet *net, const WifiBattleMatchNetField &f) {
  void *dest = net->readDest;
  if (!dest) return;
  // readMapper holds the read kind as a number cast to a pointer, put there by
  // WifiBattleMatchNet_PrepareRead. It is not an address and must not be called or followed.
  switch ((u32)(uintptr_t)net->readMapper) {
  case WBM_NET_READ_ARENA: StoreSlots(f, (s32 *)dest, sArenaSlotNames, WBM_NET_ARENA_SLOTS); break;
  case WBM_NET_READ_CUP: {
    auto *entry = (WifiBattleMatchNetCupEntry *)dest;
    StoreSlots(f, entry->slots, sCupSlotNames, WBM_NET_CUP_SLOTS);
    if (NameIs(f, WBM_NET_NAME_CUP_TEAM)) CopyBinary(f, entry->team, sizeof entry->team);
    break;
  }
  case WBM_NET_READ_RECORD_ID:
    if (f.type != 8 && NameIs(f, WBM_NET_NAME_RECORD_ID)) *(s32 *)dest = f.value.integer;
    break;
  case WBM_NET_READ_CUP_TEAM:
    if (NameIs(f, WBM_NET_NAME_CUP_TEAM)) CopyBinary(f, dest, PARTY_SIZE);
    break;
  case WBM_NET_READ_LAST_LOGIN:
    if (NameIs(f, WBM_NET_NAME_LAST_LOGIN)) CopyBinary(f, dest, WBM_NET_LAST_LOGIN_SIZE);
    break;
  default: break;
  }
}

// Answers for the numbers 0, 3, 4 and 9 to 40, and gives an empty string for the others, never
// null.
const char *WifiBattleMatchNet_GetArenaFieldName(u32 number) {
  if (number == 0 || number == 3 || number == 4 || (number >= 9 && number <= 40)) return sWbmNetFieldNames[number];
  return "";
}
const char *const *WifiBattleMatchNet_GetArenaFieldNames(void) { return sArenaFieldNames; }
u32 WifiBattleMatchNet_GetArenaFieldCount(void) { return 21; }
const char *const *WifiBattleMatchNet_GetWifiCupFieldNames(void) { return sWifiCupFieldNames; }
u32 WifiBattleMatchNet_GetWifiCupFieldCount(void) { return 8; }

s32 WifiBattleMatchNet_GetRecordId(WifiBattleMatchNet *net) { return net->record ? net->record->recordId : 0; }

// Sets the names to ask for and the place for the values. An unknown kind asks for nothing, and
// MapValue then stores nothing.
void WifiBattleMatchNet_PrepareRead(WifiBattleMatchNet *net, s32 recordId, u32 kind, void *dest) {
  net->readRecordId = recordId;
  net->readDest = dest;
  net->readMapper = (void *)(uintptr_t)kind;
  net->requestState = 0;
  switch (kind) {
  case WBM_NET_READ_ARENA: net->fieldNames = sArenaFieldNames, net->fieldCount = 21; break;
  case WBM_NET_READ_CUP: net->fieldNames = sWifiCupFieldNames, net->fieldCount = 8; break;
  case WBM_NET_READ_RECORD_ID: net->fieldNames = sRecordIdTable, net->fieldCount = 1; break;
  case WBM_NET_READ_CUP_TEAM: net->fieldNames = sWifiCupPartyTable, net->fieldCount = 1; break;
  case WBM_NET_READ_LAST_LOGIN: net->fieldNames = sLastLoginTable, net->fieldCount = 1; break;
  default: net->fieldNames = nullptr, net->fieldCount = 0; break;
  }
}

// Each record holds one value per name asked for.
void WifiBattleMatchNet_OnRecords(s32 recordCount, WifiBattleMatchNetField **records, void *work) {
  WifiBattleMatchNet *net = (WifiBattleMatchNet *)work;
  if (!net || !records || recordCount <= 0) return;
  // Records are mapped in turn into the same destination, so with two records the values of the
  // second remain where both have the field.
  for (s32 r = 0; r < recordCount; r++)
    if (records[r])
      for (s32 v = 0; v < net->fieldCount; v++) MapValue(net, records[r][v]);
  // A read of the player's own records also refreshes the stored record id if that field was asked
  // for. This does not depend on the destination, which may be null. Reads of a given record must
  // not do it, since their id may be another player's.
  if (net->readRecordId != -1 || !net->record) return;
  for (s32 r = 0; r < recordCount; r++)
    if (records[r])
      for (s32 v = 0; v < net->fieldCount; v++) {
        const WifiBattleMatchNetField &f = records[r][v];
        if (f.type != 8 && NameIs(f, WBM_NET_NAME_RECORD_ID)) net->record->recordId = f.value.integer;
      }
}

static WifiBattleMatchNetField *Field(WifiBattleMatchNet *net, u32 i) {
  // The fields lie in a plain byte array with a fixed step, so `i` must stay below WBM_NET_FIELDS.
  return (WifiBattleMatchNetField *)(net->fields + i * WBM_NET_FIELD_SIZE);
}

static void SetInt(WifiBattleMatchNet *net, u32 i, u32 name, s32 type, s32 value) {
  WifiBattleMatchNetField *f = Field(net, i);
  *f = WifiBattleMatchNetField{sWbmNetFieldNames[name], type, {}, 4};
  f->value.integer = value;
  // Type 0 is a one-byte value, while the other integer type used here keeps the size of 4 set
  // above.
  if (type == 0) f->size = 1;
}

// Only the pointer is stored. The data must stay in place until the write has finished, which is
// why the clock and the battle data are first put into the layer's own buffers.
static void SetData(WifiBattleMatchNet *net, u32 i, u32 name, const void *data, s32 size) {
  WifiBattleMatchNetField *f = Field(net, i);
  *f = WifiBattleMatchNetField{sWbmNetFieldNames[name], 8, {}, size};
  f->value.data = data;
}

// Year within the century, month, day, hour, minute, second.
static bool ReadClock(u8 *out) {
  struct {
    s32 year, month, day, weekday;
  } date{};
  struct {
    s32 hour, minute, second;
  } time{};
  // Without a working clock no login time can be written, so the network is aborted and the
  // caller's preparation fails.
  if (!QJL_NetIsInitialized() || !XNC_GetDateTime(&date, &time)) {
    QJL_NetErrAbort();
    return false;
  }
  // The year is cut to two digits so that each value fits a byte: 2012 becomes 12. The weekday is
  // left out.
  const s32 v[WBM_NET_LAST_LOGIN_SIZE] = {date.year % 100, date.month, date.day, time.hour, time.minute, time.second};
  for (u32 i = 0; i < WBM_NET_LAST_LOGIN_SIZE; i++) out[i] = (u8)v[i];
  return true;
}

// Fills the field list that a creation or update then sends. FALSE means that the clock could not
// be read or the kind is unknown. For the cup entry and the profile, `source` itself is referenced
// and must outlive the write.
BOOL WifiBattleMatchNet_PrepareWrite(WifiBattleMatchNet *net, u32 kind, const void *source) {
  std::memset(net->fields, 0, WBM_NET_FIELDS * WBM_NET_FIELD_SIZE);
  net->requestState = 0;
  switch (kind) {
  case WBM_NET_WRITE_CUP_ENTRY:
    SetInt(net, 0, 36, 2, 1500);
    SetInt(net, 1, 39, 2, 0);
    SetInt(net, 2, 40, 2, 0);
    SetInt(net, 3, 38, 2, 0);
    SetInt(net, 4, 37, 2, 0);
    SetData(net, 5, WBM_NET_NAME_CUP_TEAM, source, PARTY_SIZE);
    net->fieldCount = 6;
    return TRUE;
  case WBM_NET_WRITE_LAST_LOGIN:
    if (!ReadClock(net->lastLogin)) return FALSE;
    SetData(net, 0, WBM_NET_NAME_LAST_LOGIN, net->lastLogin, WBM_NET_LAST_LOGIN_SIZE);
    net->fieldCount = 1;
    return TRUE;
  case WBM_NET_WRITE_PROFILE:
    if (!ReadClock(net->lastLogin)) return FALSE;
    SetData(net, 0, WBM_NET_NAME_PLAYER_INFO, source, sizeof(PlayerInfo));
    SetData(net, 1, WBM_NET_NAME_LAST_LOGIN, net->lastLogin, WBM_NET_LAST_LOGIN_SIZE);
    SetInt(net, 2, WBM_NET_NAME_PROFILE_ID, 2, net->ownProfileId);
    SetInt(net, 3, WBM_NET_NAME_ONLINE_ID, 2, net->friends ? WifiList_GetMyGSID(net->friends) : 0);
    net->fieldCount = 4;
    return TRUE;
  case WBM_NET_WRITE_BATTLE_DATA: {
    // The source holds the battle data followed by its ring slot number, so it must be as long as
    // the whole buffer and not just WBM_NET_BATTLE_DATA_SIZE.
    std::memcpy(net->battleData, source, sizeof net->battleData);
    s32 ring;
    std::memcpy(&ring, net->battleData + WBM_NET_BATTLE_DATA_SIZE, sizeof ring);
    if (ring < 0 || ring >= (s32)WBM_NET_RING) {
      std::fprintf(stderr, "qzport: battle data ring slot %d is past the six; slot 0 is written\n", (int)ring);
      ring = 0;
    }
    // The data goes under the name of its slot, and the index field moves on to the next. Slot 5
    // is the last of the six, so after it the index returns to 0.
    SetData(net, 0, WBM_NET_NAME_RING0 + (u32)ring, net->battleData, WBM_NET_BATTLE_DATA_SIZE);
    SetInt(net, 1, WBM_NET_NAME_RING_INDEX, 0, (ring + 1) % (s32)WBM_NET_RING);
    net->fieldCount = 2;
    return TRUE;
  }
  default:
    QJL_ASSERT(!"a write kind past the table");
    net->fieldCount = 0;
    return FALSE;
  }
}

// ---------------------------------------------------------------- the name check

// The caller's heap is not used: the check's buffers come from the layer's.
void WifiBattleMatchNet_StartNameCheck(WifiBattleMatchNet *net, PlayerInfo *holder, HeapID) {
  // Kept because the main function writes a replacement name into it, so the holder must live
  // until the check has answered.
  net->nameDest = holder;
  std::memset(net->checkWord, 0, sizeof net->checkWord);
  const u16 end = QJL_StrBufGetTerminator();
  // Copies up to the terminator. The zeros set above end the word, and a null holder gives an
  // empty one.
  for (u32 i = 0; holder && i < PLAYER_NAME_CHARS && holder->name[i] != end; i++) net->checkWord[i] = holder->name[i];
  net->checkWords[0] = net->checkWord;
  net->badWords[0] = 0;
  net->badWordCount = 0;
  net->wait[1] = 0;
  // The check runs on after this call and works with buffers inside the layer, so the layer must
  // not be freed or moved meanwhile.
  XNC_CheckProfanityExAsync(net->checkWords, 1, 0, 0, net->badWords, &net->badWordCount, 128);
}

// Puts the edition's stock name from the message file into the holder. If the file or its text
// cannot be loaded, the name stays as it was.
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
  // Asked before the limit is counted, so a check that finishes on the last allowed call still
  // counts as finished.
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
  // A flagged name is replaced even when the check finished normally with result 1, so the caller
  // need not change it after reading `bad`.
  if (holder && (result == 2 || net->badWordCount > 0)) ReplaceName(net, holder);
  return result;
}

// ---------------------------------------------------------------- the regulation download

void WifiBattleMatchNet_InitDownload(WifiBattleMatchNet *net, u32 cupNo) {
  net->requestState = 0;
  net->downloadState = 0;
  net->progress.busy = 0;
  // Must be zero before the file list is asked for, because state 3 takes an entry still all zero
  // to mean that no file was found.
  std::memset(net->progress.entry, 0, sizeof net->progress.entry);
  std::memset(net->progress.cupText, 0, sizeof net->progress.cupText);
  // The competition number is the search text in decimal digits, so number 12 is looked up as
  // "12".
  std::snprintf(net->progress.cupText, sizeof net->progress.cupText, "%d", (int)cupNo);
}

// Returns 0 while running, 1 with a valid entry, 2 when there is no file or its checksum is wrong,
// and 3 on failure. The steps are start, attribute, file list, file, cleanup and checksum; between
// them the machine goes to DL_WAIT and comes back by downloadState.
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
    // The service is cleaned up here as well, and the answer is 2 whether or not the cleanup can
    // start.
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
    // The file has its own wait in state 4 instead of DL_WAIT, so that the progress can be read on
    // each call.
    sDlFired = 0;
    net->wait[0] = 0;
    net->requestState = 4;
    break;
  case 4:
    // After the limit the download is cancelled, then cleaned up, and ends with 3, since DL_FAILED
    // is carried through both steps.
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
      // A total of 0 is skipped, as it would divide by zero. With 300 of 900 bytes the
      // whole-number division gives 33 percent.
      if (XNC_NdGetProgress(&received, &total) == 1 && total) {
        const s32 percent = (s32)(received * 100u / total);
        if (percent != net->progress.percent) net->progress.percent = percent;
        net->progress.received = received, net->progress.total = total;
      }
    }
    break;
  case 5: net->requestState = 6; break;
  // The checksum is tested after the cleanup, on the copy in the layer. A damaged entry gives 2,
  // the same answer as no file.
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
    // Without an error the machine goes to the state stored by DlWait; with one it cleans up first
    // and then fails.
    if (sDlError != 0) DlStartEnd(net, DL_FAILED);
    else net->requestState = net->downloadState;
    break;
  case DL_END:
    NdReportResults();
    // Waits for the cleanup's event. Its error code is not looked at, because the outcome was
    // already fixed in downloadState.
    if (!sDlEndMark) break;
    sDlEndMark = 0;
    if (net->downloadState == (s32)DL_FAILED) return DlResult(net, 3);
    net->requestState = net->downloadState;
    break;
  case DL_CANCEL:
    NdReportResults();
    // The cleanup may start only after the cancel has reported back. The state to follow is handed
    // on unchanged.
    if (sDlFired) DlStartEnd(net, net->downloadState);
    break;
  default: return DlResult(net, 3);
  }
  return 0;
}

// Copies the whole download buffer, so `out` must be that large. The content is a checked entry
// only after WifiBattleMatchNet_DownloadMain has returned 1.
void WifiBattleMatchNet_GetDownload(WifiBattleMatchNet *net, void *out) {
  if (out) std::memcpy(out, net->download, sizeof net->download);
}

} // namespace QZ_NS
