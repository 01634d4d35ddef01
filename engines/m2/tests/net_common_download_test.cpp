// The common download module on one machine: requests and their tables,
// the network status, the offline file-list road that ends with the service
// error, the list's choice and the download's completion step, the single
// file's entry, and the delivery beacon road over the scripted radio.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "beacon_search_rig.h"
#include "kit_gift_record.h"
#include "kit_net.h"
#include "net_online_seen.h"
#include "xnc/xnc_offline.h"

#include "m2/delivery.h"
#include "m2/game_data.h"
#include "m2/net_common_download.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"

// The library's report pump answers as its offline substitute once a test
// has the library active; elsewhere it stays the trap.
namespace {
bool gNcdPumpOn = false;
int gNcdPumped = 0;
} // namespace
extern "C" s32 __real_NdReportResults(void);
extern "C" s32 __wrap_NdReportResults(void) {
  if (!gNcdPumpOn) return __real_NdReportResults();
  gNcdPumped++;
  return 0;
}

namespace net_common_download_test {

using namespace QZ_NS;
using net_wireless_test::gRadio;

constexpr HeapID kNcdHeap = 163;
constexpr u32 kNcdBuffer = 0xE000;

int gNcdSelects = 0;
u32 gNcdSelectAnswer = 0;
u32 NcdSelect(const u8 *files, u32 maxFiles) {
  gNcdSelects++;
  EXPECT_NE(files, nullptr);
  EXPECT_EQ(maxFiles, 3u);
  return gNcdSelectAnswer;
}

class NetCommonDownloadTest : public m2test::ScriptedRadioTest {
 protected:
  void SetUp() override {
    ScriptedRadioTest::SetUp();
    StartOnRadio(0x1234);
    QJL_HeapCreateChild(1, kNcdHeap, 0x20000);
    gNcdPumpOn = false;
    gNcdPumped = 0;
    gNcdSelects = 0;
    gNcdSelectAnswer = 0;
    XNC_ClearError();
    net_online_test::gSeen = {};
    net_online_test::gSeen.on = true;
  }
  void TearDown() override {
    for (NetCommonDownloadWork *w : made_) NetCommonDownload_Free(w);
    gNcdPumpOn = false;
    net_online_test::gSeen = {};
    ScriptedRadioTest::TearDown();
  }
  NetCommonDownloadWork *Make(u32 mode) {
    const NetCommonDownloadArgs args{mode, GSYS_GetGameData(&sys_), kNcdBuffer, kNcdHeap};
    made_.push_back(NetCommonDownload_Create(&args));
    return made_.back();
  }
  void Drop(NetCommonDownloadWork *w) {
    std::erase(made_, w);
    NetCommonDownload_Free(w);
  }
  // One frame as a caller runs it: the status, the bracket with the
  // caller's own steps inside, the radio.
  template <class F> u32 Frame(NetCommonDownloadWork *w, F inside) {
    NetDefine_Update();
    net_wireless_test::RunRadio();
    QJL_NetErrUpdate();
    const u32 status = NetCommonDownload_Update(w);
    NetCommonDownload_Start(w);
    inside();
    NetCommonDownload_Step(w);
    return status;
  }
  u32 Frame(NetCommonDownloadWork *w) {
    return Frame(w, [] {});
  }
  // Frames until the module is idle; the frames taken, or limit + 1.
  u32 RunToIdle(NetCommonDownloadWork *w, u32 limit) {
    for (u32 n = 1; n <= limit; n++) {
      Frame(w);
      if (NetCommonDownload_GetKind(w) == NET_COMMON_DOWNLOAD_KIND_IDLE) return n;
    }
    return limit + 1;
  }
  // A request made inside the bracket; whether it was accepted.
  BOOL Ask(NetCommonDownloadWork *w, u32 type, const void *args) {
    BOOL accepted = FALSE;
    Frame(w, [&] { accepted = NetCommonDownload_Request(w, type, args); });
    return accepted;
  }
  // A file list already received: the file-list download taken up at its
  // count step with these entries (a size of 0 leaves the entry empty).
  void ListArrived(NetCommonDownloadWork *w, const std::vector<u32> &sizes) {
    NetCommonDownloadListArgs list = ListArgs((u32)sizes.size());
    // Asked without a step: the request alone, then the list in place.
    NetCommonDownload_Start(w);
    ASSERT_TRUE(NetCommonDownload_Request(w, NET_COMMON_DOWNLOAD_REQ_FILE_LIST, &list));
    w->accepting = 0;
    w->transfer.files = (u8 *)QJL_HeapAlloc(kNcdHeap, (u32)sizes.size() * NET_COMMON_DOWNLOAD_FILE_SIZE, TRUE);
    for (u32 i = 0; i < sizes.size(); i++) {
      u8 *e = w->transfer.files + i * NET_COMMON_DOWNLOAD_FILE_SIZE;
      if (!sizes[i]) continue;
      e[0] = (u8)('a' + i);
      std::memcpy(e + NET_COMMON_DOWNLOAD_FILE_SIZE_AT, &sizes[i], 4);
    }
    w->transfer.libraryActive = 1;
    w->seq = 2;
  }
  static NetCommonDownloadListArgs ListArgs(u32 maxFiles) {
    NetCommonDownloadListArgs list{};
    list.maxFiles = maxFiles;
    list.attr[0] = "T1";
    list.attr[1] = "T2";
    list.attr[2] = "T2";
    list.select = NcdSelect;
    list.expectedSize = 55540;
    return list;
  }
  // Whether network error 1013 was recorded since the last look.
  static bool TimeOutRecorded() {
    std::vector<s32> &seen = net_online_test::gSeen.reasons;
    const bool found = std::find(seen.begin(), seen.end(), (s32)NET_COMMON_DOWNLOAD_TIMEOUT_ERROR) != seen.end();
    seen.clear();
    return found;
  }
  std::vector<NetCommonDownloadWork *> made_;
};

// Offline the library refuses to start: the request's frame sets the
// service error and the next step ends it with kind 0; nothing is chosen or written, no wait
// is counted and the list's room is given back; a second request runs the
// same way.
TEST_F(NetCommonDownloadTest, OfflineAFileListRequestEndsWithTheServiceError) {
  NetCommonDownloadWork *w = Make(0);
  const u32 freeBefore = QJL_HeapGetFreeSize(kNcdHeap);
  const NetCommonDownloadListArgs list = ListArgs(3);
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Ask(w, NET_COMMON_DOWNLOAD_REQ_FILE_LIST, &list));
    // The request's own frame refuses the start; the next one ends it.
    EXPECT_EQ(NetCommonDownload_GetStatus(w), NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR);
    EXPECT_EQ(RunToIdle(w, 3), 1u);
    EXPECT_EQ(NetCommonDownload_GetStatus(w), NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR);
    EXPECT_EQ(gNcdSelects, 0);
    EXPECT_EQ(w->transfer.libraryActive, 0u);
    EXPECT_EQ(w->transfer.files, nullptr);
    EXPECT_EQ(QJL_HeapGetFreeSize(kNcdHeap), freeBefore);
    EXPECT_FALSE(TimeOutRecorded());
    const u8 *data = NetCommonDownload_GetData(w);
    EXPECT_EQ(std::vector<u8>(data, data + kNcdBuffer), std::vector<u8>(kNcdBuffer, 0));
    EXPECT_EQ(NetCommonDownload_Update(w), NET_COMMON_DOWNLOAD_STATUS_FINE);
  }
}

// Requests are taken only between Start and Step, only without a pending
// status, and only as both tables allow for the kind and mode.
TEST_F(NetCommonDownloadTest, RequestsOnlyInsideTheBracketAndAsTheTablesAllow) {
  NetCommonDownloadWork *online = Make(0), *local = Make(1), *strange = Make(2);
  const NetCommonDownloadListArgs list = ListArgs(1);
  const NetCommonDownloadBeaconArgs beacons{9, 2, 0x800000, 720};
  EXPECT_FALSE(NetCommonDownload_Request(online, NET_COMMON_DOWNLOAD_REQ_NOTHING, nullptr)) << "before Start";
  NetCommonDownload_Start(online);
  NetCommonDownload_Step(online);
  EXPECT_FALSE(NetCommonDownload_Request(online, NET_COMMON_DOWNLOAD_REQ_NOTHING, nullptr)) << "after Step";
  // A pending status keeps Start from opening the bracket until it is reset.
  online->status = NET_COMMON_DOWNLOAD_STATUS_ERROR;
  NetCommonDownload_Start(online);
  EXPECT_FALSE(NetCommonDownload_Request(online, NET_COMMON_DOWNLOAD_REQ_NOTHING, nullptr));
  NetCommonDownload_ResetUpdate(online);
  NetCommonDownload_Start(online);
  EXPECT_TRUE(NetCommonDownload_Request(online, NET_COMMON_DOWNLOAD_REQ_NOTHING, nullptr));
  online->accepting = 0;

  const struct {
    NetCommonDownloadWork *w;
    u32 type;
    const void *args;
    BOOL accepted;
  } cases[] = {
      {online, NET_COMMON_DOWNLOAD_REQ_CANCEL, nullptr, FALSE},   // nothing runs
      {online, NET_COMMON_DOWNLOAD_REQ_BEACONS, &beacons, FALSE},  // not online
      {online, NET_COMMON_DOWNLOAD_REQ_STOP, nullptr, FALSE},
      {online, 5, nullptr, FALSE},  // past the tables
      {online, 0xFFFFFFFF, nullptr, FALSE},
      {local, NET_COMMON_DOWNLOAD_REQ_FILE_LIST, &list, FALSE},  // not over local wireless
      {local, NET_COMMON_DOWNLOAD_REQ_NOTHING, nullptr, TRUE},
      {strange, NET_COMMON_DOWNLOAD_REQ_NOTHING, nullptr, FALSE},  // a mode past the tables
      {online, NET_COMMON_DOWNLOAD_REQ_FILE_LIST, &list, TRUE},
      // The file list runs: a cancel now, no second list.
      {online, NET_COMMON_DOWNLOAD_REQ_FILE_LIST, &list, FALSE},
      {online, NET_COMMON_DOWNLOAD_REQ_CANCEL, nullptr, TRUE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.w->args.mode << " type " << c.type);
    NetCommonDownload_Start(c.w);
    EXPECT_EQ(NetCommonDownload_Request(c.w, c.type, c.args), c.accepted);
    c.w->accepting = 0;  // no step: nothing starts
  }
  EXPECT_EQ(NetCommonDownload_GetKind(online), NET_COMMON_DOWNLOAD_KIND_FILE_LIST);
  EXPECT_EQ(online->transfer.cancelRequested, 1u);
  EXPECT_EQ(online->seq, 0u) << "a request leaves the step alone";
  EXPECT_EQ(NetCommonDownload_GetKind(local), NET_COMMON_DOWNLOAD_KIND_IDLE);
}

// A beacon receive whose data would not fit the buffer, or the receiver's
// most, is refused before anything starts.
TEST_F(NetCommonDownloadTest, ABeaconReceiveLargerThanItsRoomIsRefused) {
  const NetCommonDownloadArgs small{1, GSYS_GetGameData(&sys_), 100, kNcdHeap};
  NetCommonDownloadWork *w = NetCommonDownload_Create(&small);
  made_.push_back(w);
  NetCommonDownloadWork *big = Make(1);
  const struct {
    NetCommonDownloadWork *w;
    u32 size;
    BOOL accepted;
  } cases[] = {{w, 100, TRUE}, {w, 101, FALSE}, {big, DELIVERY_BEACON_MAX_DATA, TRUE},
               {big, DELIVERY_BEACON_MAX_DATA + 1, FALSE}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    c.w->operation = NetCommonDownload_Idle;
    const NetCommonDownloadBeaconArgs beacons{9, 2, 0x800000, c.size};
    NetCommonDownload_Start(c.w);
    EXPECT_EQ(NetCommonDownload_Request(c.w, NET_COMMON_DOWNLOAD_REQ_BEACONS, &beacons), c.accepted);
    c.w->accepting = 0;
  }
  w->operation = big->operation = NetCommonDownload_Idle;
}

// The status: nothing while a save runs or the library is active; mode 1
// never reports one; without the network layer the last one stays.
TEST_F(NetCommonDownloadTest, UpdateKeepsOrClearsTheStatusByModeAndState) {
  GameData *gd = GSYS_GetGameData(&sys_);
  const struct {
    u32 mode;
    bool saving, active;
    u32 returned, kept;
  } cases[] = {
      {0, true, false, 0, 2},  // a save runs: nothing changes
      {0, false, true, 0, 2},  // the library is active
      {0, false, false, 2, 2},  // no network layer to ask
      {1, false, false, 0, 0},
      {1, true, false, 0, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << c.saving << c.active);
    NetCommonDownloadWork *w = Make(c.mode);
    w->status = NET_COMMON_DOWNLOAD_STATUS_FATAL;
    w->transfer.libraryActive = c.active;
    gd->saveInProgress = c.saving;
    EXPECT_EQ(NetCommonDownload_Update(w), c.returned);
    EXPECT_EQ(w->status, c.kept);
    w->transfer.libraryActive = 0;
    Drop(w);
  }
  gd->saveInProgress = 0;
}

// The list's count and choice: one entry is taken without asking, several
// ask the chooser, none (or a choice outside the list) has no file; then
// the download's start, refused offline.
TEST_F(NetCommonDownloadTest, TheListsChoiceAndTheDownloadsStart) {
  const struct {
    std::vector<u32> sizes;
    u32 answer;
    int selects;
    u32 result;  // when it ends before the download, else 0
    u32 chosen;
  } cases[] = {
      {{0, 500, 0}, 0, 0, 0, 1},
      {{500, 600, 700}, 2, 1, 0, 2},
      {{500, 0, 700}, 3, 1, NET_COMMON_DOWNLOAD_RESULT_NO_FILE, 0},
      {{0, 0, 0}, 0, 0, NET_COMMON_DOWNLOAD_RESULT_NO_FILE, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.sizes[0] << "," << c.sizes[1] << "," << c.sizes[2]);
    NetCommonDownloadWork *w = Make(0);
    gNcdSelects = 0;
    gNcdSelectAnswer = c.answer;
    ASSERT_NO_FATAL_FAILURE(ListArrived(w, c.sizes));
    Frame(w);
    u32 count = 0;
    for (u32 s : c.sizes) count += s != 0;
    EXPECT_EQ(w->transfer.fileCount, count);
    Frame(w);
    EXPECT_EQ(gNcdSelects, c.selects);
    if (c.result) {
      EXPECT_EQ(RunToIdle(w, 4), 2u) << "the refused clean-up falls back at once";
      EXPECT_EQ(NetCommonDownload_GetStatus(w), c.result);
    } else {
      EXPECT_EQ(w->seq, 5u);
      EXPECT_EQ(w->transfer.chosen, c.chosen);
      Frame(w);
      EXPECT_EQ(NetCommonDownload_GetStatus(w), NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR) << "refused offline";
      EXPECT_EQ(RunToIdle(w, 2), 1u);
    }
    EXPECT_EQ(w->transfer.files, nullptr);
    Drop(w);
  }
}

// The service's listed size decides how much is written: a file larger than
// the buffer is refused without asking the library for it.
TEST_F(NetCommonDownloadTest, AListedFileLargerThanTheBufferIsNeverAskedFor) {
  for (u32 size : {kNcdBuffer, kNcdBuffer + 1}) {
    SCOPED_TRACE(size);
    NetCommonDownloadWork *w = Make(0);
    ASSERT_NO_FATAL_FAILURE(ListArrived(w, {0, size, 0}));
    XNC_ClearError();
    Frame(w);
    Frame(w);
    ASSERT_EQ(w->seq, 5u);
    Frame(w);
    EXPECT_EQ(NetCommonDownload_GetStatus(w), NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR);
    s32 code = 0, type = 0;
    EXPECT_EQ(XNC_GetLastErrorEx(&code, &type) != 0, size == kNcdBuffer) << "the library asked only for a file that fits";
    Drop(w);
  }
}

// The waits on the library: the completion's code, a cancel turning a
// success into 4, and a wait past 7200 frames ending in a time-out with
// network error 1013.
TEST_F(NetCommonDownloadTest, TheLibraryWaitsEndByTheCompletionOrTheirLimit) {
  const struct {
    u32 seq;
    s32 code;  // the completion's, or 1 for none
    bool arrives, cancel;
    u32 result;
    u32 frames;  // to idle
  } cases[] = {
      // The completion's record is shared and stays set: the waits that
      // never hear one come first.
      {6, 0, false, false, NET_COMMON_DOWNLOAD_RESULT_TIMEOUT, NET_COMMON_DOWNLOAD_WAIT_LIMIT + 4},
      {NET_COMMON_DOWNLOAD_SEQ_WAIT, 0, false, false, NET_COMMON_DOWNLOAD_RESULT_TIMEOUT,
       NET_COMMON_DOWNLOAD_WAIT_LIMIT + 2},
      {6, 0, true, false, NET_COMMON_DOWNLOAD_RESULT_DONE, 3},
      {6, 0, true, true, NET_COMMON_DOWNLOAD_RESULT_CANCELLED, 3},
      {6, -3, true, false, NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR, 2},
      {NET_COMMON_DOWNLOAD_SEQ_WAIT, -1, true, false, NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR, 2},
  };
  gNcdPumpOn = true;
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "seq " << c.seq << " code " << c.code << " cancel " << c.cancel);
    NetCommonDownloadWork *w = Make(0);
    ASSERT_NO_FATAL_FAILURE(ListArrived(w, {0, 500, 0}));
    w->seq = c.seq;
    w->transfer.resumeSeq = 2;
    TimeOutRecorded();
    if (c.cancel) {
      NetCommonDownload_Start(w);
      ASSERT_TRUE(NetCommonDownload_Request(w, NET_COMMON_DOWNLOAD_REQ_CANCEL, nullptr));
      w->accepting = 0;
    }
    if (c.arrives) NetCommonDownload_OnNdEvent(0, c.code);
    gNcdPumped = 0;
    EXPECT_EQ(RunToIdle(w, NET_COMMON_DOWNLOAD_WAIT_LIMIT + 10), c.frames);
    EXPECT_EQ(NetCommonDownload_GetStatus(w), c.result);
    EXPECT_GE(gNcdPumped, 1) << "the library was pumped";
    EXPECT_EQ(TimeOutRecorded(), c.result == NET_COMMON_DOWNLOAD_RESULT_TIMEOUT);
    EXPECT_EQ(w->transfer.libraryActive, 0u);
    Drop(w);
  }
  // A wait's success goes on where it was told.
  NetCommonDownloadWork *w = Make(0);
  ASSERT_NO_FATAL_FAILURE(ListArrived(w, {0, 500, 0}));
  w->seq = NET_COMMON_DOWNLOAD_SEQ_WAIT;
  w->transfer.resumeSeq = 2;
  NetCommonDownload_OnNdEvent(0, 0);
  Frame(w);
  EXPECT_EQ(w->seq, 2u);
}

// The online wrapper's events 3, 5 and 6 are the library's while it is
// active; it leaves every other event to the wrapper.
TEST_F(NetCommonDownloadTest, TheWrappersEventsAreTakenOnlyWhileTheLibraryIsActive) {
  NetCommonDownloadTransfer t{};
  for (u32 active : {0u, 1u})
    for (s32 type = 0; type < 8; type++) {
      t.libraryActive = active;
      const BOOL taken = active && (type == 3 || type == 5 || type == 6);
      EXPECT_EQ(NetCommonDownload_OnXncEvent(&t, 0, type, 0), taken) << active << " " << type;
    }
}

// The single file's entry holds the name without its terminator, cut before
// the size that follows it; offline its start is refused with the service
// error.
TEST_F(NetCommonDownloadTest, TheSingleFilesEntryAndItsOfflineEnd) {
  const std::string longName(200, 'n');
  for (const std::string &name : {std::string("kit.bin"), longName}) {
    SCOPED_TRACE(name.size());
    NetCommonDownloadWork *w = Make(0);
    w->opArgs.file = {name.c_str(), 1234};
    w->operation = NetCommonDownload_DownloadFile;
    ASSERT_EQ(NetCommonDownload_GetKind(w), NET_COMMON_DOWNLOAD_KIND_FILE);
    Frame(w);
    ASSERT_NE(w->transfer.files, nullptr);
    const u32 kept = name.size() < NET_COMMON_DOWNLOAD_FILE_SIZE_AT ? (u32)name.size() : NET_COMMON_DOWNLOAD_FILE_SIZE_AT;
    EXPECT_EQ(std::string((const char *)w->transfer.files, kept), name.substr(0, kept));
    EXPECT_EQ(w->transfer.files[kept], name.size() < NET_COMMON_DOWNLOAD_FILE_SIZE_AT ? 0 : 1234 & 0xFF);
    u32 size;
    std::memcpy(&size, w->transfer.files + NET_COMMON_DOWNLOAD_FILE_SIZE_AT, 4);
    EXPECT_EQ(size, 1234u);
    EXPECT_EQ(w->seq, 6u);
    EXPECT_EQ(RunToIdle(w, 2), 1u);
    EXPECT_EQ(NetCommonDownload_GetStatus(w), NET_COMMON_DOWNLOAD_RESULT_SERVICE_ERROR);
    EXPECT_EQ(w->transfer.files, nullptr);
    Drop(w);
  }
}

// The delivery beacon road over the scripted radio: the kit's gift record
// arrives whole in the data buffer, or a stop ends the receive with 4; the
// module is idle only once the network layer is down. While the layer runs,
// a recorded network error reaches the status online but not in mode 1.
TEST_F(NetCommonDownloadTest, BeaconsAreReceivedOrStoppedAndTheNetworkEndsFirst) {
  const std::vector<m2kit::GiftBytes> chunks = m2kit::GiftBeaconChunks(m2kit::GiftRecord());
  u32 shown = 0;
  auto onAir = [&] {
    m2kit::WirelessBeacon b;
    b.mac[5] = 9;
    b.ggid = m2kit::kGiftGgid;
    b.service = (u8)m2kit::kGiftDeliveryKind;
    b.payload = chunks[shown++ % chunks.size()];
    gRadio.parents = {m2kit::WirelessParentDesc(b)};
  };
  const NetCommonDownloadBeaconArgs beacons{m2kit::kGiftDeliveryKind, m2kit::kGiftLanguage,
                                            m2kit::kGiftMaskMorvane2 | m2kit::kGiftMaskLunvane2,
                                            m2kit::kGiftRecordSize};
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    NetCommonDownloadWork *w = Make(1);
    NetCommonDownloadWork *online = Make(0);
    ASSERT_TRUE(Ask(w, NET_COMMON_DOWNLOAD_REQ_BEACONS, &beacons));
    ASSERT_EQ(NetCommonDownload_GetKind(w), NET_COMMON_DOWNLOAD_KIND_BEACONS);
    bool up = false, downAtEnd = false, checkedStatus = false;
    for (int i = 0; i < 3000 && NetCommonDownload_GetKind(w) != NET_COMMON_DOWNLOAD_KIND_IDLE; i++) {
      if (!stop) onAir();
      up |= QJL_NetIsInitialized() != 0;
      if (up && !checkedStatus && w->seq == 2) {
        checkedStatus = true;
        NetState_RecordError(0, 0, 0, NET_COMMON_DOWNLOAD_TIMEOUT_ERROR);
        EXPECT_NE(NetCommonDownload_Update(online), NET_COMMON_DOWNLOAD_STATUS_FINE) << "online it is reported";
        NetState_RecordError(0, 0, 0, NET_COMMON_DOWNLOAD_TIMEOUT_ERROR);
        EXPECT_EQ(NetCommonDownload_Update(w), NET_COMMON_DOWNLOAD_STATUS_FINE) << "mode 1 never reports it";
        NetState_ClearError();
        QJL_NetErrClear();
      }
      const bool stopNow = stop && w->seq == 2 && i > 30;
      Frame(w, [&] {
        if (stopNow) {
          EXPECT_TRUE(NetCommonDownload_Request(w, NET_COMMON_DOWNLOAD_REQ_STOP, nullptr));
        }
      });
      downAtEnd = QJL_NetIsNotInitialized() != 0;
    }
    ASSERT_EQ(NetCommonDownload_GetKind(w), NET_COMMON_DOWNLOAD_KIND_IDLE);
    EXPECT_TRUE(up) << "the network layer came up";
    EXPECT_TRUE(checkedStatus);
    EXPECT_TRUE(downAtEnd);
    EXPECT_EQ(w->beaconWork, nullptr);
    const u8 *data = NetCommonDownload_GetData(w);
    if (stop) {
      EXPECT_EQ(NetCommonDownload_GetStatus(w), NET_COMMON_DOWNLOAD_RESULT_CANCELLED);
    } else {
      EXPECT_EQ(NetCommonDownload_GetStatus(w), NET_COMMON_DOWNLOAD_RESULT_DONE);
      EXPECT_EQ(std::vector<u8>(data, data + m2kit::kGiftRecordSize), m2kit::GiftRecord());
    }
    Drop(w);
    Drop(online);
  }
}

} // namespace net_common_download_test
