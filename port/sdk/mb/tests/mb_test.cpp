// Download play's parent: parameters, frames and request pieces, block
// numbering and choice, and the per-child states with the frame each cycle
// sends, fed with the wireless manager's records directly; then the start
// and end against the radio side in this process, which never answers the
// life-time and beacon-indication requests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "mb/mb_private.h"
#include "os/os_system.h"
#include "sim7/wmsp.h"
#include "mb/tests/mb_fixture.h"
#include "wm/tests/peer/wm_harness.h"

// Its own scope: the cases of a test program compile in batches.
namespace mb_test {
namespace {

struct Sent {
  std::vector<u8> data;
  u16 dest;
};
std::vector<Sent> sent;
bool fakeMp = true;  // the MP send and read calls are this test's

std::mutex m;
std::condition_variable cv;
std::vector<std::pair<u16, u32>> states;  // every (aid, state) reported
std::vector<u16> errors;

void OnState(u16 aid, u32 state, void *arg) {
  std::lock_guard<std::mutex> g(m);
  states.emplace_back(aid, state);
  if (state == MB_PST_ERROR && arg) errors.push_back(*(const u16 *)arg);
  cv.notify_all();
}

bool WaitState(u16 aid, u32 state, int ms = 3000) {
  std::unique_lock<std::mutex> g(m);
  return cv.wait_for(g, std::chrono::milliseconds(ms), [&] {
    for (auto &s : states)
      if (s.first == aid && s.second == state) return true;
    return false;
  });
}

}  // namespace

extern "C" {
u16 __real_WM_SetMPDataToPortEx(WMCallbackFunc, void *, const void *, u16, u16, u16, u16);
const void *__real_WM_ReadMPData(const void *, u16);
u16 __wrap_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *arg, const void *data, u16 size, u16 dest, u16 port,
                                u16 prio) {
  if (!fakeMp) return __real_WM_SetMPDataToPortEx(cb, arg, data, size, dest, port, prio);
  sent.push_back({std::vector<u8>((const u8 *)data, (const u8 *)data + size), dest});
  return WM_ERRCODE_OPERATING;
}
std::vector<std::pair<std::vector<u8>, u8>> beacons;  // payload, attribute
u16 __wrap_WM_SetGameInfo(WMCallbackFunc, const u16 *info, u16 size, u32, u16, u8 attr) {
  beacons.emplace_back(std::vector<u8>((const u8 *)info, (const u8 *)info + size), attr);
  return WM_ERRCODE_OPERATING;
}
const void *__wrap_WM_ReadMPData(const void *recvBuf, u16 aid) {
  return fakeMp ? WMi_FindMPRecord(recvBuf, aid) : __real_WM_ReadMPData(recvBuf, aid);
}
}

namespace {

alignas(32) u8 work[MB_SYSTEM_BUF_SIZE];
const MbUserInfo owner{0x03, 2, {'P', 'a'}};

// A record of the wireless manager, pointer-aligned.
struct Rec {
  alignas(8) u8 b[WM_RESULT_SIZE] = {};
  Rec(u16 id, u16 code) {
    wm_set<u16>(b, 0, id);
    wm_set<u16>(b, 2, code);
  }
  void Feed() { MBi_ParentCallback(b); }
};

void Notice(u16 state, u16 aid) {
  Rec r(WM_APIID_START_PARENT, 0);
  wm_set<u16>(r.b, 8, state);
  wm_set<u16>(r.b, 16, aid);
  r.Feed();
}

// One exchange cycle: each child's 8-byte frame in the receive buffer.
void Cycle(const std::vector<std::pair<u16, std::vector<u8>>> &frames) {
  static u8 buf[1024];
  std::memset(buf, 0, sizeof buf);
  const u16 stride = 24;
  wm_set<u16>(buf, 4, (u16)frames.size());
  wm_set<u16>(buf, 6, stride);
  for (size_t i = 0; i < frames.size(); i++) {
    u8 *e = buf + 10 + i * stride;
    wm_set<u16>(e, 0, 1);
    wm_set<u16>(e, 4, frames[i].first);
    std::memcpy(e + 10, frames[i].second.data(), frames[i].second.size());
  }
  Rec r(WM_APIID_START_MP, 0);
  wm_set<u16>(r.b, 4, WM_STATECODE_MPEND_IND);
  wm_set<void *>(r.b, 8, buf);
  r.Feed();
}

// The pending send completes; the next frame goes out. Returns it.
Sent SendDone() {
  sent.clear();
  Rec(WM_APIID_SET_MP_DATA, 0).Feed();
  return sent.empty() ? Sent{} : sent.back();
}

std::vector<u8> Request(u32 ggid, u8 file, u8 colour) {
  std::vector<u8> r(30, 0);
  std::memcpy(r.data(), &ggid, 4);
  r[4] = colour;
  r[5] = 1;
  r[6] = 'C';
  r[26] = 1;
  r[28] = file;
  return r;
}

std::vector<u8> Piece(const std::vector<u8> &req, u8 idx) {
  std::vector<u8> f(8, 0);
  f[0] = MB_PKT_REQUEST_PIECE;
  f[1] = idx;
  std::memcpy(f.data() + 2, req.data() + idx * 6, 6);
  return f;
}

std::vector<u8> Short(u8 type) { return std::vector<u8>{type, 0, 0, 0, 0, 0, 0, 0}; }
std::vector<u8> BlockReq(u16 block) { return std::vector<u8>{MB_PKT_BLOCK_REQUEST, (u8)block, (u8)(block >> 8), 0, 0, 0, 0, 0}; }

u32 Last(u16 aid) {
  std::lock_guard<std::mutex> g(m);
  for (auto it = states.rbegin(); it != states.rend(); ++it)
    if (it->first == aid) return it->second;
  return 0;
}

// Cases that initialise download play end it, whatever they got to.
class MbEnds : public ::testing::Test {
 protected:
  void TearDown() override { MbEndLeftOver(); }
};
using MbParam = MbEnds;
using MbFrame = MbEnds;

class MbParent : public ::testing::Test {
 protected:
  MbGameRegistry reg{};
  u8 image[600];
  MbCacheList cache{};
  u32 cacheInfo[4] = {0, 0x1000, 0x2000, 0};

  void SetUp() override {
    fakeMp = true;
    ASSERT_EQ(MB_Init(work, &owner, 0x00ABCDEF, 0x1234, 2), 0);
    MB_CommSetParentStateCallback(OnState);
    ASSERT_EQ(MB_StartParentFromIdle(1), 0);  // no radio: its refusals are reported
    states.clear();
    errors.clear();
    p_mbi_param->mpStarted = 1;
    // One program: a 300-byte ARM9 segment, a 100-byte ARM7 segment.
    reg.ggid = 0x00ABCDEF;
    reg.playerLimit = 3;
    for (u32 i = 0; i < sizeof image; i++) image[i] = (u8)(i * 7);
    ASSERT_TRUE(MbFixtureSlot(&reg, 300, 100, &cache, cacheInfo, image));
  }
  void TearDown() override { Rec(WM_APIID_END, 0).Feed(); }

  // Connects a child and runs its request to MB_PST_REQUESTED.
  void Requested(u16 aid, const std::vector<u8> &req) {
    Notice(WM_STATECODE_CONNECTED, aid);
    ASSERT_EQ(MB_CommGetParentState(aid), MB_PST_CONNECTED);
    for (u8 i = 0; i < 5; i++) Cycle({{aid, Piece(req, i)}});
    ASSERT_EQ(MB_CommGetParentState(aid), MB_PST_REQUESTED);
  }
};

TEST_F(MbParam, SizesAndStart) {
  ASSERT_EQ(MB_Init(work, &owner, 1, 0xFFFF, 0), 0);
  EXPECT_EQ(MB_GetTgid(), 0xFFFF);
  EXPECT_EQ(MB_Init(work, &owner, 1, 5, 0), MB_NOT_INITIALIZED_OR_BUSY);  // still initialised
  EXPECT_EQ(MB_GetTgid(), 0xFFFF);
  const struct { u16 size, children; BOOL ok; } cases[] = {
      {227, 1, FALSE}, {511, 1, FALSE}, {510, 12, FALSE}, {400, 12, TRUE}, {256, 1, TRUE},
  };
  for (auto &c : cases) EXPECT_EQ(MB_SetParentCommParam(c.size, c.children), c.ok) << c.size << "/" << c.children;
  const u16 period = wm_get<u16>(p_mbi_param->parentParam, WM_PP_BEACON_PERIOD);
  EXPECT_GE(period, 200);
  EXPECT_LT(period, 220);
  ASSERT_EQ(MB_StartParentFromIdle(3), 0);
  EXPECT_EQ(p_mbi_param->sendBufSize, 288);
  EXPECT_EQ(p_mbi_param->recvBufSize, 704);
  EXPECT_EQ(mbc->blockSize, 250u);
  EXPECT_FALSE(MB_SetParentCommParam(256, 1));
  EXPECT_EQ(MBi_GetAttribute(), 8);
}

TEST_F(MbParam, EndBeforeStartOnlyClears) {
  ASSERT_EQ(MB_Init(work, &owner, 1, 2, 0), 0);
  MB_End();
  EXPECT_FALSE(MBi_IsStarted());
  EXPECT_EQ(MB_Init(work, &owner, 1, 2, 0), 0);
}

TEST_F(MbFrame, BlockChoice) {
  const struct { u16 c, r; BOOL req; u16 next; } cases[] = {
      {5, 3, TRUE, 6}, {5, 2, TRUE, 2}, {5, 9, TRUE, 9}, {3, 8, TRUE, 8}, {5, 5, TRUE, 6}, {5, 3, FALSE, 5},
  };
  for (auto &c : cases) EXPECT_EQ(MBi_calc_sendblock(c.c, c.r, c.req), c.next) << c.c << "," << c.r;
}

TEST_F(MbFrame, PiecesAndFrames) {
  static u8 area[15 * 32 + 60];
  MBi_SetChildMPMaxSize(8);
  EXPECT_EQ(req_data_piece.pieceSize, 6);
  EXPECT_EQ(req_data_piece.pieceCount, 5);
  MBi_SetParentPieceBuffer(area);
  std::vector<u8> req(30);
  for (u8 i = 0; i < 30; i++) req[i] = (u8)(i + 1);
  // The child cycles 1, 2, 3, 4, 0, 1.
  u8 frame[8];
  std::vector<u8> order;
  for (int i = 0; i < 6; i++) {
    ASSERT_EQ(MBi_SendRequestDataPiece(frame, req.data()), 8);
    EXPECT_EQ(frame[0], MB_PKT_REQUEST_PIECE);
    order.push_back(frame[1]);
  }
  EXPECT_EQ(order, (std::vector<u8>{1, 2, 3, 4, 0, 1}));
  // An index past the count is dropped and leaves the next child's area alone.
  MbCommHeader h{};
  std::vector<u8> bad = {MB_PKT_REQUEST_PIECE, 5, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(MBi_SetRecvBufferFromChild(bad.data(), &h, 1), nullptr);
  EXPECT_EQ(area[32 + 0], 0);
  const u8 *done = nullptr;
  for (u8 i = 0; i < 5; i++) done = MBi_SetRecvBufferFromChild(Piece(req, i).data(), &h, 1);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(std::vector<u8>(done, done + 30), req);
  std::vector<u8> again = Piece(std::vector<u8>(30, 0xEE), 2);
  EXPECT_EQ(MBi_SetRecvBufferFromChild(again.data(), &h, 1), done);
  EXPECT_EQ(done[12], 13);  // unchanged
  MBi_ClearParentPieceBuffer(1);
  EXPECT_FALSE(IsGetAllRequestData(1));
  // Parent frames: types outside 1..6 are dropped.
  const u8 block[] = {MB_PKT_BLOCK, 2, 0, 0x34, 0x12, 0xAA};
  EXPECT_EQ(MBi_SetRecvBufferFromParent(&h, block), block + 5);
  EXPECT_EQ(h.fileNo, 2);
  EXPECT_EQ(h.blockNo, 0x1234);
  const u8 none[] = {MB_PKT_NONE}, seven[] = {7};
  EXPECT_EQ(MBi_SetRecvBufferFromParent(&h, none), nullptr);
  EXPECT_EQ(MBi_SetRecvBufferFromParent(&h, seven), nullptr);
  h.type = 9;
  u8 out[8];
  EXPECT_EQ(MBi_MakeParentSendBuffer(&h, out), nullptr);
  EXPECT_EQ(out[0], 9);
}

TEST_F(MbFrame, BlockNumbering) {
  ASSERT_EQ(MB_Init(work, &owner, 1, 2, 0), 0);
  ASSERT_EQ(MB_StartParentFromIdle(1), 0);
  u8 info[MB_DOWNLOAD_FILE_INFO_SIZE] = {};
  wm_set<u32>(info, MB_DFI_SEG + MB_SEGI_LOAD_ADDR, MB_ADDR_H);
  wm_set<u32>(info, MB_DFI_SEG + MB_SEG_INFO_SIZE + MB_SEGI_LOAD_ADDR, MB_ADDR_M);
  wm_set<u32>(info, MB_DFI_SEG + 2 * MB_SEG_INFO_SIZE + MB_SEGI_LOAD_ADDR, MB_ADDR_M);
  wm_set<u32>(info, MB_DFI_SEG + MB_SEGI_SIZE, 251);
  wm_set<u32>(info, MB_DFI_SEG + MB_SEG_INFO_SIZE + MB_SEGI_SIZE, 0);
  wm_set<u32>(info, MB_DFI_SEG + 2 * MB_SEG_INFO_SIZE + MB_SEGI_SIZE, 500);
  wm_set<u32>(info, MB_DFI_SEG + 2 * MB_SEG_INFO_SIZE + MB_SEGI_RECV_ADDR, 0x02100000);
  MbBlockTable t;
  ASSERT_TRUE(MBi_MakeBlockInfoTable(&t, info));
  EXPECT_EQ(MBi_get_blocknum(&t), 4);
  MbBlockInfo b;
  ASSERT_TRUE(MBi_get_blockinfo(&b, &t, 1, info));
  EXPECT_EQ(b.segment, 0u);
  EXPECT_EQ(b.length, 1u);
  ASSERT_TRUE(MBi_get_blockinfo(&b, &t, 3, info));  // the last block of the last segment
  EXPECT_EQ(b.segment, 2u);
  EXPECT_EQ(b.length, 250u);
  EXPECT_EQ(b.srcOffset, 251u + 250);
  EXPECT_EQ(b.recvAddr, 0x02100000u + 250);
  EXPECT_FALSE(MBi_get_blockinfo(&b, &t, 4, info));
  EXPECT_FALSE(MBi_MakeBlockInfoTable(&t, nullptr));
  Rec(WM_APIID_END, 0).Feed();
}

TEST_F(MbParent, OneChildFromRequestToBoot) {
  const std::vector<u8> req = Request(reg.ggid, 0, 0x05);
  Notice(WM_STATECODE_CONNECTED, 1);
  EXPECT_EQ(Last(1), MB_PST_CONNECTED);
  Sent f = SendDone();
  EXPECT_EQ(f.data, (std::vector<u8>{MB_PKT_ASK_REQUEST, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f.dest, 1 << 1);
  EXPECT_FALSE(MB_CommResponseRequest(1, MB_RESPONSE_ACCEPT));  // not yet requested
  for (u8 i = 0; i < 5; i++) Cycle({{1, Piece(req, i)}});
  ASSERT_EQ(Last(1), MB_PST_REQUESTED);
  EXPECT_EQ(MB_CommGetChildUser(1)->colorAndPlayer, 0x15);
  EXPECT_EQ(MB_CommGetChildUser(0), nullptr);
  EXPECT_EQ(MB_CommGetChildUser(16), nullptr);
  // The answer takes effect with the next request frame.
  ASSERT_TRUE(MB_CommResponseRequest(1, MB_RESPONSE_ACCEPT));
  EXPECT_EQ(MB_CommGetParentState(1), MB_PST_REQUESTED);
  Cycle({{1, Piece(req, 1)}});
  ASSERT_EQ(Last(1), MB_PST_ACCEPTED);
  EXPECT_EQ(MB_CommGetChildrenNumber(), 1);
  EXPECT_EQ(MB_GetGameEntryBitmap(&reg), 0x3);
  f = SendDone();
  EXPECT_EQ(f.data.size(), 234u);
  EXPECT_EQ(f.data[0], MB_PKT_FILE_INFO);
  Cycle({{1, Short(MB_PKT_DOWNLOAD_READY)}});
  ASSERT_EQ(Last(1), MB_PST_WAIT_TO_SEND);
  ASSERT_TRUE(MB_CommResponseRequest(1, MB_RESPONSE_DOWNLOAD));
  Cycle({{1, Short(MB_PKT_DOWNLOAD_READY)}});
  ASSERT_EQ(Last(1), MB_PST_SENDING);
  // Blocks: 0, then 0 again without a request, then the requested one.
  f = SendDone();
  ASSERT_EQ(f.data.size(), 256u);
  EXPECT_EQ(f.data[0], MB_PKT_BLOCK);
  EXPECT_EQ(wm_get<u16>(f.data.data(), 3), 0);
  EXPECT_EQ(0, std::memcmp(f.data.data() + 5, image, 250));
  Cycle({});
  EXPECT_EQ(wm_get<u16>(SendDone().data.data(), 3), 0);
  Cycle({{1, BlockReq(0)}});
  f = SendDone();
  EXPECT_EQ(wm_get<u16>(f.data.data(), 3), 1);
  EXPECT_EQ(f.data.size(), 56u);  // the rest of the ARM9 segment
  Cycle({{1, BlockReq(2)}});
  f = SendDone();
  ASSERT_EQ(f.data.size(), 106u);  // the ARM7 segment's only block
  EXPECT_EQ(wm_get<u16>(f.data.data(), 3), 2);
  EXPECT_EQ(0, std::memcmp(f.data.data() + 5, image + 300, 100));
  Cycle({{1, BlockReq(2)}});
  EXPECT_EQ(SendDone().data[0], MB_PKT_NONE);  // past the last block
  Cycle({{1, Short(MB_PKT_DOWNLOAD_DONE)}});
  ASSERT_EQ(Last(1), MB_PST_SEND_COMPLETE);
  EXPECT_TRUE(MB_CommIsBootable(1));
  EXPECT_EQ(SendDone().data[0], MB_PKT_NONE);
  ASSERT_TRUE(MB_CommResponseRequest(1, MB_RESPONSE_BOOT));
  Cycle({{1, Short(MB_PKT_DOWNLOAD_DONE)}});
  ASSERT_EQ(Last(1), MB_PST_BOOT_REQUEST);
  EXPECT_EQ(SendDone().data[0], MB_PKT_BOOT);
  states.clear();
  Notice(WM_STATECODE_DISCONNECTED, 1);
  EXPECT_EQ(states, (std::vector<std::pair<u16, u32>>{{1, MB_PST_BOOT_STARTED}, {1, MB_PST_DISCONNECTED}}));
  EXPECT_EQ(MB_CommGetParentState(1), 0u);
  EXPECT_EQ(MB_CommGetChildrenNumber(), 0);
  EXPECT_EQ(MB_GetGameEntryBitmap(&reg), 0x1);
  EXPECT_EQ(mbc->slots[0].changedBitmap, 0x2);
}

TEST_F(MbParent, RefusalsAndPlayerLimit) {
  reg.playerLimit = 2;
  const std::vector<u8> req = Request(reg.ggid, 0, 1);
  Requested(1, req);
  ASSERT_TRUE(MB_CommResponseRequest(1, MB_RESPONSE_ACCEPT));
  Cycle({{1, Piece(req, 0)}});
  ASSERT_EQ(MB_CommGetParentState(1), MB_PST_ACCEPTED);
  Requested(2, req);
  ASSERT_TRUE(MB_CommResponseRequest(2, MB_RESPONSE_ACCEPT));
  Cycle({{2, Piece(req, 0)}});
  EXPECT_EQ(MB_CommGetParentState(2), MB_PST_MEMBER_FULL);
  // The wrong group id is refused whatever the application answered.
  const std::vector<u8> other = Request(0x999, 0, 1);
  Requested(3, other);
  ASSERT_TRUE(MB_CommResponseRequest(3, MB_RESPONSE_ACCEPT));
  Cycle({{3, Piece(other, 0)}});
  EXPECT_EQ(MB_CommGetParentState(3), MB_PST_KICKED);
  // Program number 16 too.
  const std::vector<u8> far = Request(reg.ggid, 16, 1);
  Requested(4, far);
  Cycle({{4, Piece(far, 0)}});
  EXPECT_EQ(MB_CommGetParentState(4), MB_PST_KICKED);
  // Full goes before kick; the accepted child's information waits.
  Sent f = SendDone();
  EXPECT_EQ(f.data[0], MB_PKT_MEMBER_FULL);
  EXPECT_EQ(f.dest, 1 << 2);
  MB_DisconnectChild(2);
  EXPECT_EQ(MB_CommGetParentState(2), 0u);
  f = SendDone();
  EXPECT_EQ(f.data[0], MB_PKT_KICK);
  EXPECT_EQ(f.dest, (1 << 3) | (1 << 4));
  EXPECT_FALSE(MB_CommResponseRequest(1, MB_RESPONSE_BOOT));  // wrong state
  EXPECT_FALSE(MB_CommResponseRequest(16, MB_RESPONSE_KICK));
}

TEST_F(MbParent, ErrorsAndSendOutcomes) {
  const struct { u32 event; u16 id, code; u16 expect; } cases[] = {
      {MB_EV_API_ERROR, 10, 1, MB_ERR_WM_FATAL}, {MB_EV_API_ERROR, 10, 3, MB_ERR_WM},
      {MB_EV_WM_ERROR, 14, 1, MB_ERR_WM_FATAL}, {MB_EV_WM_ERROR, 1, 1, MB_ERR_WM},
  };
  for (auto &c : cases) {
    errors.clear();
    u16 rec[2] = {c.id, c.code};
    MBi_CommParentCallback(c.event, rec);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.expect);
  }
  // A full send queue does not ask for the next frame; another failure does.
  sent.clear();
  Rec(WM_APIID_SET_MP_DATA, WM_ERRCODE_SEND_QUEUE_FULL).Feed();
  EXPECT_TRUE(sent.empty());
  Rec(WM_APIID_SET_MP_DATA, WM_ERRCODE_FAILED).Feed();
  EXPECT_EQ(sent.size(), 1u);
}

TEST(MbBeacon, Checksum) {
  EXPECT_EQ(MBi_calc_cksum((const u8 *)"ab", 2), 0x9D9E);
  const u8 zeros[104] = {};
  EXPECT_EQ(MBi_calc_cksum(zeros, 104), 0xFFFF);
}

// A registered program's record, with or without icon.
struct Program {
  alignas(8) u8 info[MB_GAME_INFO_SIZE];
  Program(u32 ggid, u8 file, bool icon) {
    static const u16 name[] = {'G', 'a', 'm', 'e', 0};
    MbGameRegistry reg{};
    reg.gameName = name;
    reg.ggid = ggid;
    reg.playerLimit = 4;
    MBi_MakeGameInfo(info, &reg, &owner);  // no icon files: kind 1
    EXPECT_EQ(info[MB_GI_KIND], 1);
    info[MB_GI_FILE_NO] = file;
    if (icon) {
      info[MB_GI_KIND] = 0;
      for (u32 i = 0; i < 544; i++) info[i] = (u8)(i + 1);
    }
  }
};

// Hands `n` beacons over and returns them.
std::vector<std::pair<std::vector<u8>, u8>> Beacons(int n) {
  beacons.clear();
  for (int i = 0; i < n; i++) MB_SendGameInfoBeacon(0x1, 0x2, 8);
  for (auto &b : beacons) {
    if (b.second != 8) {
      EXPECT_EQ(MBi_calc_cksum(b.first.data() + 8, 104), 0) << "checksum";
    }
  }
  return beacons;
}

TEST(MbBeacon, FixedFragmentsThenMembers) {
  MB_InitSendGameInfoStatus();
  EXPECT_EQ(Beacons(1)[0].second, 8);  // no program
  Program a(0xA1, 0, true), b(0xB2, 1, false);
  MB_AddGameInfo(a.info);
  MB_AddGameInfo(b.info);
  MbUserInfo members[15] = {};
  for (u8 j = 0; j < 15; j++) members[j] = MbUserInfo{(u8)((j + 1) << 4), 1, {(u16)('a' + j)}};
  MB_UpdateGameInfoMember(a.info, members, 0x3E, 0x3E);  // five children
  auto bs = Beacons(9 + 2 + 4 + 1 + 9);
  ASSERT_EQ(bs.size(), 25u);
  for (u32 i = 0; i < bs.size(); i++) {
    EXPECT_EQ(bs[i].second, 8 | 3);
    EXPECT_EQ(bs[i].first[7], (u8)i) << "beacon number";
  }
  // The first program: nine fragments, the ninth 72 bytes then zeros.
  for (u8 i = 0; i < 9; i++) {
    const std::vector<u8> &p = bs[i].first;
    EXPECT_EQ(wm_get<u32>(p.data(), 0), 0xA1u);
    EXPECT_EQ(p[4], 0);
    EXPECT_EQ(p[10], i);
    EXPECT_EQ(p[11], 9);
    EXPECT_EQ(p[12], i < 8 ? 98 : 72);
    EXPECT_EQ(0, std::memcmp(p.data() + 14, a.info + 98 * i, p[12]));
  }
  EXPECT_EQ(std::vector<u8>(bs[8].first.begin() + 14 + 72, bs[8].first.end()), std::vector<u8>(26, 0));
  // Two volatile beacons for five children: 1..4, then 5 with the list ended.
  EXPECT_EQ(bs[9].first[4], 2);
  EXPECT_EQ(bs[9].first[10], 6);
  EXPECT_EQ(wm_get<u16>(bs[9].first.data(), 12), 0x3F);
  EXPECT_EQ(bs[9].first[16 + 3 * 22], 4 << 4);
  EXPECT_EQ(bs[10].first[16], 5 << 4);
  EXPECT_EQ(bs[10].first[16 + 22] >> 4, 0);
  // The second program: four fragments from the owner's record, the fourth 18 bytes.
  for (u8 i = 0; i < 4; i++) {
    const std::vector<u8> &p = bs[11 + i].first;
    EXPECT_EQ(wm_get<u32>(p.data(), 0), 0xB2u);
    EXPECT_EQ(p[4], 1 | 1 << 2);
    EXPECT_EQ(p[12], i < 3 ? 98 : 18);
    EXPECT_EQ(0, std::memcmp(p.data() + 14, b.info + 544 + 98 * i, p[12]));
  }
  EXPECT_EQ(bs[15].first[4], 2 | 1 << 2);  // no members: one volatile beacon
  EXPECT_EQ(wm_get<u32>(bs[16].first.data(), 0), 0xA1u);  // round again
  EXPECT_EQ(bs[16].first[10], 0);
  // A member change in the volatile pass restarts it.
  bs = Beacons(1);
  EXPECT_EQ(bs[0].first[4], 2);
  EXPECT_EQ(bs[0].first[16], 1 << 4);
  MB_UpdateGameInfoMember(a.info, members, 0x06, 0x38);
  bs = Beacons(2);
  EXPECT_EQ(bs[0].first[16], 1 << 4);
  EXPECT_EQ(bs[0].first[6], a.info[MB_GI_VOL_SEQ]);
  EXPECT_EQ(bs[1].first[4], 1 | 1 << 2);  // the next program
  EXPECT_TRUE(MB_DeleteGameInfo(b.info));
  EXPECT_FALSE(MB_DeleteGameInfo(b.info));
  EXPECT_EQ(wm_get<u32>(Beacons(1)[0].first.data(), 0), 0xA1u);
  EXPECT_TRUE(MB_DeleteGameInfo(a.info));
  EXPECT_EQ(Beacons(1)[0].second, 8);
}

TEST(MbBeacon, UserVolatileData) {
  MB_InitSendGameInfoStatus();
  Program a(0xA1, 0, false);
  MB_AddGameInfo(a.info);
  const u8 data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  MB_SetUserVolatData(0xA1, data, 8);
  MB_SetUserVolatData(0xEE, (const u8 *)"zzzzzzzz", 8);
  auto bs = Beacons(5);
  u8 gi[WM_GI_USER + MB_BEACON_SIZE] = {};
  gi[WM_GI_ATTR] = 2;
  std::memcpy(gi + WM_GI_USER, bs[4].first.data(), MB_BEACON_SIZE);
  const u8 *got = MB_GetUserVolatData(gi);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(0, std::memcmp(got, data, 8));
  std::memcpy(gi + WM_GI_USER, bs[0].first.data(), MB_BEACON_SIZE);
  EXPECT_EQ(MB_GetUserVolatData(gi), nullptr);  // a fixed fragment
  gi[WM_GI_ATTR] = 0;
  EXPECT_EQ(MB_GetUserVolatData(gi), nullptr);
  MB_DeleteGameInfo(a.info);
}

// A parent's description carrying a beacon payload.
std::vector<u8> Desc(const std::vector<u8> &payload, u8 mac = 1, u8 attr = 0x0B) {
  std::vector<u8> d(WM_BSS_DESC_SIZE, 0);
  d[WM_BSS_BSSID] = mac;
  wm_set<u16>(d.data(), WM_BSS_GINFO + WM_GI_MAGIC, 1);
  wm_set<u16>(d.data(), WM_BSS_GINFO + WM_GI_TGID, 7);
  d[WM_BSS_GINFO + WM_GI_ATTR] = attr;
  std::memcpy(d.data() + WM_BSS_GINFO + WM_GI_USER, payload.data(), MB_BEACON_SIZE);
  return d;
}

std::vector<std::pair<u32, u32>> recvCalls;  // type, index
void OnRecv(u32 type, MbRecvEntry *, u32 index) { recvCalls.emplace_back(type, index); }
int locks, unlocks;

TEST(MbRecv, OfferCompletesAndAges) {
  MB_InitSendGameInfoStatus();
  Program a(0xA1, 0, true);
  MB_AddGameInfo(a.info);
  auto bs = Beacons(10);
  MB_InitRecvGameInfoStatus();
  MBi_SetScanLockFunc([](const u8 *) { locks++; }, [] { unlocks++; });
  // Without the multiboot bit, or with a damaged checksum: ignored.
  EXPECT_FALSE(MB_RecvGameInfoBeacon(OnRecv, 0, Desc(bs[0].first, 1, 0x08).data()));
  std::vector<u8> bad = bs[0].first;
  bad[20] ^= 1;
  EXPECT_FALSE(MB_RecvGameInfoBeacon(OnRecv, 0, Desc(bad).data()));
  EXPECT_EQ(MB_GetBeaconRecvStatus()->inUse, 0);
  // A fragment index past its count, or a count above 9: dropped.
  for (auto [idx, count] : {std::pair<u8, u8>{9, 9}, {0, 12}}) {
    std::vector<u8> p = bs[0].first;
    p[10] = idx;
    p[11] = count;
    wm_set<u16>(p.data(), 8, 0);
    wm_set<u16>(p.data(), 8, MBi_calc_cksum(p.data() + 8, 104));
    EXPECT_TRUE(MB_RecvGameInfoBeacon(OnRecv, 0, Desc(p).data()));
    EXPECT_EQ(MB_GetBeaconRecvStatus()->entries[0].fragments, 0u);
  }
  MB_InitRecvGameInfoStatus();
  recvCalls.clear();
  locks = unlocks = 0;
  for (int i = 0; i < 10; i++) ASSERT_TRUE(MB_RecvGameInfoBeacon(OnRecv, 3, Desc(bs[i].first).data()));
  EXPECT_EQ(locks, 1);
  EXPECT_EQ(unlocks, 1);
  ASSERT_EQ(recvCalls.back(), (std::pair<u32, u32>{1, 0}));
  MbRecvEntry *e = MB_GetGameInfoRecvList(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(0, std::memcmp(e->info, a.info, MB_GI_FIXED_SIZE));
  // Unlocked, a silent parent goes at the 6002nd count.
  for (int i = 0; i < 6001; i++) MB_CountGameInfoLifetime(OnRecv, FALSE);
  EXPECT_EQ(MB_GetBeaconRecvStatus()->inUse, 1);
  MB_CountGameInfoLifetime(OnRecv, FALSE);
  EXPECT_EQ(MB_GetBeaconRecvStatus()->inUse, 0);
  EXPECT_EQ(recvCalls.back().first, 3u);
  // Locked by one beacon, then silent: gone at the 5225th count.
  MB_InitRecvGameInfoStatus();
  ASSERT_TRUE(MB_RecvGameInfoBeacon(OnRecv, 3, Desc(bs[0].first).data()));
  EXPECT_NE(MB_GetBeaconRecvStatus()->locked, 0);
  for (int i = 0; i < 5224; i++) MB_CountGameInfoLifetime(OnRecv, TRUE);
  EXPECT_EQ(MB_GetBeaconRecvStatus()->inUse, 1);
  EXPECT_EQ(MB_GetBeaconRecvStatus()->locked, 0);
  MB_CountGameInfoLifetime(OnRecv, TRUE);
  EXPECT_EQ(MB_GetBeaconRecvStatus()->inUse, 0);
  // A seventeenth parent: type 4.
  recvCalls.clear();
  for (u8 m = 1; m <= 17; m++) MB_RecvGameInfoBeacon(OnRecv, 0, Desc(bs[0].first, m).data());
  EXPECT_EQ(MB_GetBeaconRecvStatus()->inUse, 0xFFFF);
  EXPECT_EQ(recvCalls.back().first, 4u);
  // The same beacon number five times: the parent is dropped at the next count.
  MB_InitRecvGameInfoStatus();
  for (int i = 0; i < 5; i++) MB_RecvGameInfoBeacon(OnRecv, 0, Desc(bs[1].first).data());
  MB_CountGameInfoLifetime(OnRecv, TRUE);
  EXPECT_EQ(MB_GetBeaconRecvStatus()->inUse, 0);
  MB_DeleteGameInfo(a.info);
}

// ---- The child, fed with the parent's frames directly ----

std::vector<std::pair<u32, u16>> childStates;  // state, error code for MB_CST_ERROR

void OnChild(u32 state, void *arg) {
  childStates.emplace_back(state, state == MB_CST_ERROR && arg ? *(const u16 *)arg : 0);
}

std::vector<u16> ChildErrors() {
  std::vector<u16> e;
  for (auto &s : childStates)
    if (s.first == MB_CST_ERROR) e.push_back(s.second);
  return e;
}

// A parent's description as the receive list keeps it.
std::vector<u8> ParentDesc(u16 parentSize, u16 childSize, u8 macLast) {
  std::vector<u8> d(WM_BSS_DESC_SIZE, 0);
  d[WM_BSS_BSSID + 5] = macLast;
  wm_set<u32>(d.data(), WM_BSS_GINFO + WM_GI_GGID, 0x00ABCDEF);
  wm_set<u16>(d.data(), WM_BSS_GINFO + WM_GI_TGID, 0x4321);
  wm_set<u16>(d.data(), WM_BSS_GINFO + WM_GI_PARENT_MAX, parentSize);
  wm_set<u16>(d.data(), WM_BSS_GINFO + WM_GI_CHILD_MAX, childSize);
  return d;
}

// Download file information: no header bytes, `arm9` bytes at M and `arm7`
// at M + 0x100000.
std::vector<u8> FileInfo(u32 arm9, u32 arm7) {
  std::vector<u8> f(MB_DOWNLOAD_FILE_INFO_SIZE, 0);
  u8 *seg = f.data() + MB_DFI_SEG;
  for (u32 i = 0; i < 3; i++) {
    const u32 at = i == 0 ? MB_ADDR_H : i == 1 ? MB_ADDR_M : MB_ADDR_M + 0x100000;
    wm_set<u32>(seg + i * MB_SEG_INFO_SIZE, MB_SEGI_RECV_ADDR, at);
    wm_set<u32>(seg + i * MB_SEG_INFO_SIZE, MB_SEGI_LOAD_ADDR, at);
    wm_set<u32>(seg + i * MB_SEG_INFO_SIZE, MB_SEGI_SIZE, i == 0 ? 0 : i == 1 ? arm9 : arm7);
  }
  return f;
}

class MbChild : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeMp = true;
    ASSERT_EQ(MB_Init(work, &owner, 0, 1, 0), 0);
    MBi_PrepareChild();
    MB_CommSetChildStateCallback(OnChild);
    childStates.clear();
    sent.clear();
    p_mbi_param->mpStarted = 1;
    p_mbi_param->connected = 1;
    clearRecvRegion();
  }
  void TearDown() override {
    if (mbc && p_mbi_param->mode == MB_MODE_CHILD) MBi_CommChildCallback(MB_EV_ENDED, nullptr);
  }

  // Puts an offer at entry 0 of the receive list, file number 2.
  void Offer(u16 parentSize, u16 childSize) {
    MB_InitRecvGameInfoStatus();
    MbBeaconRecvStatus *s = MB_GetBeaconRecvStatus();
    const auto d = ParentDesc(parentSize, childSize, 1);
    std::memcpy(s->entries[0].desc, d.data(), d.size());
    s->entries[0].info[MB_GI_FILE_NO] = 2;
    s->inUse = s->valid = 1;
  }

  void Frame(const std::vector<u8> &f) {
    alignas(8) u8 rec[WM_PORT_NOTICE_SIZE] = {};
    wm_set<u16>(rec, WM_PN_STATE, WM_STATECODE_PORT_RECV);
    wm_set<const void *>(rec, WM_PN_DATA, f.data());
    wm_set<u16>(rec, WM_PN_LENGTH, (u16)f.size());
    MBi_ChildPortCallback(rec);
  }
  std::vector<u8> Block(u16 file, u16 block, u32 length) {
    std::vector<u8> f{MB_PKT_BLOCK, (u8)file, (u8)(file >> 8), (u8)block, (u8)(block >> 8)};
    for (u32 i = 0; i < length; i++) f.push_back((u8)(block * 31 + i));
    return f;
  }
  // The frame the child sends on its next turn.
  std::vector<u8> Turn() {
    sent.clear();
    p_mbi_param->sendBusy = 0;
    MBi_CommChildCallback(MB_EV_SEND_READY, nullptr);
    return sent.empty() ? std::vector<u8>{} : sent.back().data;
  }
  // Connected, requested and holding the file information.
  void ToFileInfo(u16 parentSize, const std::vector<u8> &info) {
    Offer(parentSize, 8);
    MB_CommDownloadRequest(0);  // the manager is not up: its refusal is only reported
    childStates.clear();
    MBi_CommChildCallback(MB_EV_CONNECTED_TO_PARENT, nullptr);
    Frame({MB_PKT_ASK_REQUEST});
    std::vector<u8> f{MB_PKT_FILE_INFO};
    f.insert(f.end(), info.begin(), info.end());
    Frame(f);
  }
};

TEST_F(MbChild, RequestDownloadAndBoot) {
  Offer(256, 8);
  MB_CommDownloadRequest(0);  // the manager is not up: its refusal is only reported
  childStates.clear();
  EXPECT_EQ(p_mbi_param->parentSendSize, 256);
  EXPECT_EQ(p_mbi_param->sendBufSize, 32);
  EXPECT_EQ(p_mbi_param->recvBufSize, 2 * 320);
  EXPECT_EQ(p_mbi_param->parentTgid, 0x4321);
  MBi_CommChildCallback(MB_EV_CONNECTED_TO_PARENT, nullptr);
  p_mbi_param->ownAid = 3;
  EXPECT_EQ(MB_CommGetChildState(), MB_CST_CONNECTED);
  EXPECT_EQ(Turn()[0], MB_PKT_NONE);
  Frame({MB_PKT_FILE_INFO});  // not asked for yet: ignored
  Frame({MB_PKT_ASK_REQUEST});
  EXPECT_EQ(MB_CommGetChildState(), MB_CST_REQUESTING);
  // The entry request in five pieces, which the parent's collector accepts.
  std::vector<u8> request(30, 0);
  for (int i = 0; i < 5; i++) {
    const auto f = Turn();
    ASSERT_EQ(f.size(), 8u);
    ASSERT_EQ(f[0], MB_PKT_REQUEST_PIECE);
    ASSERT_LT(f[1], 5);
    std::memcpy(request.data() + f[1] * 6, f.data() + 2, 6);
  }
  EXPECT_EQ(wm_get<u32>(request.data(), 0), 0x00ABCDEFu);
  EXPECT_EQ(request[28], 2);
  EXPECT_EQ(request[5], owner.nameLength);
  // File information: 1000 + 500 bytes, 250-byte blocks: 4 + 2 blocks.
  const auto info = FileInfo(1000, 500);
  std::vector<u8> f{MB_PKT_FILE_INFO};
  f.insert(f.end(), info.begin(), info.end());
  Frame(f);
  ASSERT_EQ(MB_CommGetChildState(), MB_CST_FILEINFO_RECEIVED);
  EXPECT_EQ(MB_GetChildProgressPercentage(), 0);
  EXPECT_EQ(Turn()[0], MB_PKT_DOWNLOAD_READY);
  Frame(Block(2, 0, 250));  // not started yet: ignored
  EXPECT_EQ(MB_CommGetChildState(), MB_CST_FILEINFO_RECEIVED);
  EXPECT_TRUE(MB_CommStartDownload());
  EXPECT_FALSE(MB_CommStartDownload());
  for (u16 b : {0, 1, 2, 1}) Frame(Block(2, b, 250));  // the repeat counts once
  EXPECT_EQ(MB_CommGetChildState(), MB_CST_DOWNLOADING);
  EXPECT_EQ(MB_GetChildProgressPercentage(), 50);
  // The next wanted block follows the last received one: 1 was the last.
  auto want = Turn();
  EXPECT_EQ(want[0], MB_PKT_BLOCK_REQUEST);
  EXPECT_EQ(want[1] | want[2] << 8, 3);
  EXPECT_EQ(want[3] | want[4] << 8, 3);
  // Wrong file, block past the total: refused, nothing counted.
  Frame(Block(1, 3, 250));
  Frame(Block(2, 6, 250));
  EXPECT_EQ(ChildErrors(), (std::vector<u16>{MB_ERR_FILE_NO, MB_ERR_BLOCK}));
  Frame(Block(2, 3, 100));  // too short for its block: dropped
  EXPECT_EQ(MB_GetChildProgressPercentage(), 50);
  for (u16 b : {3, 4}) Frame(Block(2, b, 250));
  Frame(Block(2, 5, 250));  // the last block holds 250 of its bytes
  EXPECT_EQ(MB_CommGetChildState(), MB_CST_DOWNLOAD_COMPLETE);
  EXPECT_EQ(Turn()[0], MB_PKT_DOWNLOAD_DONE);
  const u8 *arm9 = MBi_ChildMemory(MB_ADDR_M, 1000), *arm7 = MBi_ChildMemory(MB_ADDR_M + 0x100000, 500);
  ASSERT_TRUE(arm9 && arm7);
  EXPECT_EQ(arm9[250 * 3 + 7], (u8)(3 * 31 + 7));
  EXPECT_EQ(arm7[250 + 9], (u8)(5 * 31 + 9));
  // Two boot orders: the second ends with the program in the boot parameters.
  Frame({MB_PKT_BOOT});
  EXPECT_EQ(MB_CommGetChildState(), MB_CST_BOOT_REQUESTED);
  EXPECT_EQ(Turn()[0], MB_PKT_BOOT_READY);
  Frame({MB_PKT_BOOT});
  ASSERT_FALSE(childStates.empty());
  EXPECT_EQ(childStates.back().first, MB_CST_BOOT_READY);
  const u8 *boot = MBi_ChildMemory(MB_ADDR_M + MB_BOOT_PARAM_AT, MB_BOOT_PARAM_SIZE);
  EXPECT_EQ(std::memcmp(boot + 0x40, info.data(), info.size()), 0);
  EXPECT_EQ(boot[WM_BSS_BSSID + 5], 1);
  EXPECT_EQ(arm9[7], (u8)7);  // the program stays
  EXPECT_EQ(MB_CommGetChildState(), 0u);
}

TEST_F(MbChild, TotalsAndCancel) {
  // 222-byte blocks: 0x3000 of them is refused with error 5, 0x2FFF taken.
  for (auto [blocks, refused] : {std::pair<u32, bool>{0x3000, true}, {0x2FFF, false}}) {
    TearDown();
    SetUp();
    ToFileInfo(228, FileInfo(blocks * 222, 0));
    ASSERT_EQ(MB_CommGetChildState(), MB_CST_FILEINFO_RECEIVED) << blocks;
    MB_CommStartDownload();
    Frame(Block(2, 0, 222));
    if (refused) {
      EXPECT_EQ(ChildErrors(), std::vector<u16>{MB_ERR_TOTAL});
      EXPECT_EQ(childStates.back().first, MB_CST_CANCELLED);  // ended, nothing kept
      EXPECT_EQ(MBi_ChildMemory(MB_ADDR_M, 1)[0], 0);
    } else {
      EXPECT_TRUE(ChildErrors().empty());
      EXPECT_EQ(MBi_ChildMemory(MB_ADDR_M, 1)[0], 0);
      EXPECT_EQ(MBi_ChildMemory(MB_ADDR_M + 1, 1)[0], 1);
      // The parent goes away: cancelled, the received bytes cleared.
      MBi_CommChildCallback(MB_EV_DISCONNECTED_FROM_PARENT, nullptr);
      EXPECT_EQ(childStates.back().first, MB_CST_CANCELLED);
      EXPECT_EQ(MBi_ChildMemory(MB_ADDR_M + 1, 1)[0], 0);
    }
  }
  // A segment outside the receive windows: the table refuses it (error 3).
  TearDown();
  SetUp();
  auto bad = FileInfo(100, 0);
  wm_set<u32>(bad.data() + MB_DFI_SEG + MB_SEG_INFO_SIZE, MB_SEGI_LOAD_ADDR, MB_ADDR_M + 0x2F0000);
  wm_set<u32>(bad.data() + MB_DFI_SEG + MB_SEG_INFO_SIZE, MB_SEGI_SIZE, 0x20000);
  ToFileInfo(256, bad);
  EXPECT_EQ(ChildErrors(), std::vector<u16>{MB_ERR_FILEINFO});
  EXPECT_EQ(MB_CommGetChildState(), MB_CST_REQUESTING);
}

TEST_F(MbChild, ParentSizesOutsideTheRangeFailTheConnection) {
  for (u16 childSize : {2, 7, 17}) {
    Offer(256, childSize);
    EXPECT_NE(MB_CommDownloadRequest(0), 0) << childSize;
    EXPECT_EQ(MB_CommGetChildState(), MB_CST_CONNECT_FAILED);
  }
  EXPECT_NE(MB_CommDownloadRequest(5), 0);  // no such offer
}

TEST_F(MbChild, FoundParentsAndScanLock) {
  p_mbi_param->scanning = 0;  // no new scan: the manager is not up
  auto found = [](u8 macLast) {
    const auto d = ParentDesc(256, 8, macLast);
    std::memcpy(p_mbi_param->scanBuf, d.data(), d.size());
    Rec r(WM_APIID_START_SCAN, 0);
    wm_set<u16>(r.b, 8, WM_STATECODE_PARENT_FOUND);
    r.b[MB_SN_MAC + 5] = macLast;
    wm_set<u16>(r.b, MB_SN_LINK, macLast);
    MBi_ChildCallback(r.b);
  };
  for (u8 i = 0; i < 16; i++) found((u8)(0x10 + i));
  EXPECT_EQ(MBi_GetLastFountParent(), 15);
  found(0x40);  // a seventeenth: not stored, the last found stays
  EXPECT_EQ(MBi_GetLastFountParent(), 15);
  found(0x12);  // seen again: refreshed in place
  EXPECT_EQ(MBi_GetLastFountParent(), 2);
  EXPECT_EQ(wm_get<u16>(mbi_found[2].notice, MB_SN_LINK), 0x12);
  EXPECT_EQ(MBi_GetParentBssDesc(2)[WM_BSS_BSSID + 5], 0x12);
  const u8 mac[6] = {1, 2, 3, 4, 5, 6};
  MBi_ScanLock(mac);
  EXPECT_EQ(std::memcmp(scanParam + 12, mac, 6), 0);
  EXPECT_EQ(wm_get<u16>(scanParam, 10), 220);
  EXPECT_EQ(p_mbi_param->rotateChannels, 0u);
  MBi_ScanUnlock();
  EXPECT_EQ(wm_get<u16>(scanParam, 10), 10);
  EXPECT_EQ(p_mbi_param->rotateChannels, 1u);
  EXPECT_EQ(scanParam[12] & scanParam[17], 0xFF);
}

TEST_F(MbChild, ChannelRotationAndBootedDescription) {
  // Before the manager is up only channel 16 is allowed: rotation lands there
  // and stays.
  wm_set<u16>(scanParam, 8, 3);
  EXPECT_TRUE(changeScanChannel());
  EXPECT_EQ(MBi_GetScanChannel(), 16);
  EXPECT_TRUE(changeScanChannel());
  EXPECT_EQ(MBi_GetScanChannel(), 16);
  // Not booted by download play: no saved description, nothing filled.
  ASSERT_FALSE(MB_IsMultiBootChild());
  EXPECT_EQ(MB_GetMultiBootParentBssDesc(), nullptr);
  u8 d[WM_BSS_DESC_SIZE] = {};
  MB_ReadMultiBootParentBssDesc(d, 256, 8, TRUE, FALSE);
  EXPECT_EQ(d[WM_BSS_GINFO + WM_GI_ATTR], 0);
}

TEST_F(MbChild, ConnectionNotices) {
  auto notice = [](u16 code, u16 state, u16 aid) {
    Rec r(WM_APIID_START_CONNECT, code);
    wm_set<u16>(r.b, 8, state);
    wm_set<u16>(r.b, 10, aid);
    MBi_ChildCallback(r.b);
  };
  Offer(256, 8);
  MB_CommDownloadRequest(0);
  notice(0, WM_STATECODE_CONNECT_START, 0);
  notice(0, WM_STATECODE_CONNECTED, 5);
  EXPECT_EQ(MB_CommGetChildState(), MB_CST_CONNECTED);
  EXPECT_EQ(MBi_GetAid(), 5);
  childStates.clear();
  notice(0, WM_STATECODE_DISCONNECTED, 0);  // the parent went away: ends without a program
  ASSERT_EQ(childStates.size(), 2u);
  EXPECT_EQ(childStates[0].first, MB_CST_DISCONNECTED);
  EXPECT_EQ(childStates[1].first, MB_CST_CANCELLED);
  // A failed connection drops the offer it was for.
  TearDown();
  SetUp();
  Offer(256, 8);
  MB_CommDownloadRequest(0);
  p_mbi_param->parentsFound = 3;
  childStates.clear();
  notice(WM_ERRCODE_FAILED, WM_STATECODE_CONNECT_START, 0);
  ASSERT_FALSE(childStates.empty());
  EXPECT_EQ(childStates[0].first, MB_CST_CONNECT_FAILED);
  EXPECT_EQ(MB_GetGameInfoRecvList(0), nullptr);
}

// Against the radio side, which never answers requests 25 and 29.
class MbRadio : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeMp = false;
    static const bool up = (wmpeer::BringUpLocal(), true);  // its threads serve every case
    (void)up;
    std::lock_guard<std::mutex> g(m);
    states.clear();
    errors.clear();
  }
  // Download play, then the manager, ended as a program ends them: the next
  // case initialises both afresh.
  void TearDown() override {
    MbEndLeftOver();
    static std::atomic<int> done;
    auto request = [](u16 (*call)(WMCallbackFunc)) {
      done = 0;
      if (call([](void *) { done = 1; }) != WM_ERRCODE_OPERATING) return;
      for (int i = 0; i < 600 && !done; i++) SDL_Delay(5);
    };
    if (WMi_CheckInitialized() == 0) {
      request(WM_Reset);
      request(WM_End);
      EXPECT_NE(WMi_CheckInitialized(), 0) << "the manager did not end";
    }
    // The request thread marks its last buffer free after the result.
    for (int i = 0; i < 1000 && __atomic_load_n(&SIM_wmRequestsPending, __ATOMIC_ACQUIRE) > 0; i++) SDL_Delay(1);
  }
};

TEST_F(MbRadio, StartAndEnd) {
  ASSERT_EQ(MB_Init(work, &owner, 0x00ABCDEF, MB_TGID_AUTO, 0), 0);
  MB_CommSetParentStateCallback(OnState);
  ASSERT_EQ(MB_SetParentCommParam(256, 1), TRUE);
  ASSERT_EQ(MB_StartParent(1), 0);
  ASSERT_TRUE(WaitState(0, MB_PST_INIT_COMPLETE));
  for (int i = 0; i < 300 && wm_get<u16>(WMi_GetStatusAddress(), WM_ST_STATE) != WM_STATE_PARENT; i++) SDL_Delay(5);
  EXPECT_EQ(wm_get<u16>(WMi_GetStatusAddress(), WM_ST_STATE), WM_STATE_PARENT);
  MB_End();
  ASSERT_TRUE(WaitState(0, MB_PST_END));
  EXPECT_FALSE(MBi_IsStarted());
  EXPECT_EQ(errors, std::vector<u16>{});
  EXPECT_NE(WMi_CheckInitialized(), 0);  // the manager was ended
}

TEST_F(MbRadio, StartFromIdleAndEndToIdle) {
  alignas(32) static u8 wmWork[WM_SYSTEM_BUF_SIZE];
  static std::atomic<int> ready;
  ready = 0;
  ASSERT_EQ(WM_Initialize(wmWork, [](void *) { ready = 1; }, 0), WM_ERRCODE_OPERATING);
  for (int i = 0; i < 600 && !ready; i++) SDL_Delay(5);
  ASSERT_TRUE(ready);
  ASSERT_EQ(MB_Init(work, &owner, 0x00ABCDEF, 7, 0), 0);
  MB_CommSetParentStateCallback(OnState);
  ASSERT_EQ(MB_StartParentFromIdle(1), 0);
  ASSERT_TRUE(WaitState(0, MB_PST_INIT_COMPLETE));
  for (int i = 0; i < 300 && wm_get<u16>(WMi_GetStatusAddress(), WM_ST_STATE) != WM_STATE_PARENT; i++) SDL_Delay(5);
  MB_EndToIdle();
  ASSERT_TRUE(WaitState(0, MB_PST_END));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(WMi_CheckInitialized(), 0);  // still initialised, idle
  EXPECT_EQ(wm_get<u16>(WMi_GetStatusAddress(), WM_ST_STATE), WM_STATE_IDLE);
}

TEST_F(MbRadio, MismatchedEndStillEnds) {
  ASSERT_EQ(MB_Init(work, &owner, 0x00ABCDEF, 7, 0), 0);
  MB_CommSetParentStateCallback(OnState);
  ASSERT_EQ(MB_StartParent(1), 0);
  ASSERT_TRUE(WaitState(0, MB_PST_INIT_COMPLETE));
  MB_EndToIdle();
  ASSERT_TRUE(WaitState(0, MB_PST_END));
  std::lock_guard<std::mutex> g(m);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], MB_ERR_WM_FATAL);
}

}  // namespace
}  // namespace mb_test
