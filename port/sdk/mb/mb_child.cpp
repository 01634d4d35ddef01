// The child's communication layer: the chosen parent, the entry request,
// the program blocks received into the child's own memory and the boot
// order. The child's memory is a buffer of its own: a received program
// never touches, nor runs in, the running game's memory.
#include <memory>

#include "base/machine_mem.h"
#include "mb/mb_private.h"
#include "os/os_system.h"

// Runs the receiving side of a program download as a state machine kept in the shared work block.
// Events arrive in MBi_CommChildCallback: received frames go to RecvData, which moves the state on
// and stores blocks, and a send-ready event goes to SendData, which answers according to that
// state. The application picks an offer with MB_CommDownloadRequest and, once the file info is in,
// permits the transfer with MB_CommStartDownload. Blocks land in sChildMem through
// MBi_ChildMemory, and OnEnded either keeps a finished image with its boot parameters or wipes it.
QZ_MACHBSS MbChildWork *mbcc;

// M .. M + 0x300000, then the boot parameters, then the header copy.
static constexpr u32 kBootAt = MB_CHILD_MEM_SIZE;
static constexpr u32 kHeaderAt = kBootAt + MB_BOOT_PARAM_SIZE;
static constexpr u32 kChildMemSize = kHeaderAt + MB_HEADER_COPY_SIZE;
static std::unique_ptr<u8[]> sChildMem;

static u8 *Mem() {
  if (!sChildMem) sChildMem.reset(new u8[kChildMemSize]());
  return sChildMem.get();
}

u8 *MBi_ChildMemory(u32 address, u32 size) {
  // An address is mapped through one of three windows, and a range that does not lie wholly inside
  // one gives null. The sums are 64-bit, so an address near 0xFFFFFFFF plus a size cannot wrap
  // round and pass the end test.
  const u64 a = address, end = a + size;
  if (a >= MB_ADDR_M && end <= (u64)MB_ADDR_M + MB_CHILD_MEM_SIZE) return Mem() + (a - MB_ADDR_M);
  if (a >= (u64)MB_ADDR_M + MB_BOOT_PARAM_AT && end <= (u64)MB_ADDR_M + MB_BOOT_PARAM_AT + MB_BOOT_PARAM_SIZE)
    return Mem() + kBootAt + (a - MB_ADDR_M - MB_BOOT_PARAM_AT);
  if (a >= MB_ADDR_H && end <= (u64)MB_ADDR_H + MB_HEADER_COPY_SIZE) return Mem() + kHeaderAt + (a - MB_ADDR_H);
  return nullptr;
}

void clearRecvRegion(void) { std::memset(Mem(), 0, kChildMemSize); }

static MbChildWork *C() { return (MbChildWork *)mbc; }

static void Report(u32 state, void *arg) {
  if (C() && C()->stateCallback) C()->stateCallback(state, arg);
}
static void SetState(u32 state, void *arg = nullptr) {
  // The state is stored before the callback runs, so a callback that calls MB_CommStartDownload at
  // once already meets the new state.
  C()->state = state;
  Report(state, arg);
}
// Leaves the state as it is, so a download can go on after a bad frame. The code is passed by the
// address of a parameter and must be read during the callback.
static void Error(u16 code) { Report(MB_CST_ERROR, &code); }

void MB_CommSetChildStateCallback(MbChildStateCallback callback) {
  MbLock lock;
  if (mbc) C()->stateCallback = callback;
}

u32 MB_CommGetChildState(void) { return mbc && p_mbi_param && p_mbi_param->mode == MB_MODE_CHILD ? C()->state : 0; }

BOOL MB_CommStartDownload(void) {
  MbLock lock;
  if (!mbc || C()->state != MB_CST_FILEINFO_RECEIVED || C()->startRequested) return FALSE;
  // Only a flag is set here; RecvBlock moves the state when the next block arrives, and a second
  // call before that returns FALSE.
  C()->startRequested = 1;
  return TRUE;
}

u16 MB_GetChildProgressPercentage(void) {
  if (!mbc || C()->totalBlocks == 0) return 0;
  // The division rounds down, so 599 of 600 blocks show 99 and 100 appears only when no block is
  // missing.
  return (u16)((u32)C()->gotBlocks * 100 / C()->totalBlocks);
}

BOOL checkRecvFlag(int block) {
  if (block < 0 || block >= (int)(sizeof C()->recvBitmap * 8)) return FALSE;
  return (C()->recvBitmap[block / 8] >> (block % 8)) & 1 ? TRUE : FALSE;
}

void setRecvFlag(int block) {
  if (block < 0 || block >= (int)(sizeof C()->recvBitmap * 8)) return;
  C()->recvBitmap[block / 8] |= (u8)(1u << (block % 8));
}

u16 countRemainingblocks(void) { return (u16)(C()->totalBlocks - C()->gotBlocks); }

u16 get_next_blockno(void) {
  // Searches forward from the last stored block, wrapping to 0, for one still missing. With 4
  // blocks, lastBlock 1 and only block 0 missing, it tries 2, 3 and then 0. Coming back to the
  // start means that nothing is missing, and the total is returned, a number no block has.
  MbChildWork *c = C();
  const int total = c->totalBlocks;
  const int last = (int)c->lastBlock;
  int pos = last;
  // One call looks at no more than 1001 blocks; the place reached is then kept in lastBlock, so
  // the next call goes on from there.
  for (int i = 0; i < 1001; i++) {
    pos++;
    if (pos < 0 || pos >= total) pos = 0;
    if (pos == last) return (u16)total;
    if (!checkRecvFlag(pos)) return (u16)pos;
  }
  c->lastBlock = (u32)pos;
  return (u16)pos;
}

void MBi_CommConnectToParent(const u8 *description) {
  MbSystemWork *p = p_mbi_param;
  std::memcpy(C()->parent, description, WM_BSS_DESC_SIZE);
  p->parentSendSize = wm_get<u16>(description, WM_BSS_GINFO + WM_GI_PARENT_MAX);
  p->childSendSize = wm_get<u16>(description, WM_BSS_GINFO + WM_GI_CHILD_MAX);
  // The 6 bytes match what SendBlock in mb_parent.cpp adds to a block's length, so a parent size
  // of 510 gives blocks of 504. Both sides must cut the file by the same size, or a block number
  // would mean different bytes.
  mbc->blockSize = p->parentSendSize - 6u;
  MBi_SetChildMPMaxSize(p->childSendSize);
  // Room for two frames, each rounded up to 32 bytes: 510 + 54 = 564 becomes 576, so 1152 in all.
  p->recvBufSize = (u16)(2 * (((u32)p->parentSendSize + 54 + 31) & ~31u));
  p->sendBufSize = (u16)(((u32)p->childSendSize + 2 + 31) & ~31u);
  p->chosenParent = C()->parent;
  p->parentTgid = wm_get<u16>(description, WM_BSS_GINFO + WM_GI_TGID);
  p->scanning = 0;
}

int MB_CommDownloadRequest(int index) {
  MbLock lock;
  MbSystemWork *p = p_mbi_param;
  if (!p || !mbc || p->mode != MB_MODE_CHILD) return 8;
  MbRecvEntry *e = MB_GetGameInfoRecvList((u32)index);
  if (!e) return 6;  // no such offer
  // A size of 2 would leave no piece; the parent's description decides.
  const u16 ps = wm_get<u16>(e->desc, WM_BSS_GINFO + WM_GI_PARENT_MAX);
  const u16 cs = wm_get<u16>(e->desc, WM_BSS_GINFO + WM_GI_CHILD_MAX);
  // These limits must be tested before MBi_CommConnectToParent, which subtracts from both sizes;
  // they keep blocks at 222 to 504 bytes and pieces at 6 to 14.
  if (cs < 8 || cs > 16 || ps < 228 || ps > 510) {
    SetState(MB_CST_CONNECT_FAILED);
    return 6;
  }
  MbChildWork *c = C();
  c->chosenIndex = (u32)index;
  c->fileNo = e->info[MB_GI_FILE_NO];
  // With -1 the search in get_next_blockno begins at block 0 and cannot mistake a real block for
  // its starting point.
  c->lastBlock = (u32)-1;
  MBi_CommConnectToParent(e->desc);
  const u16 r = WM_EndScan(p->systemCallback);
  MBi_CheckWmErrcode(WM_APIID_END_SCAN, r);
  return r == WM_ERRCODE_OPERATING ? 0 : r;
}

static void RecvBlock(const MbCommHeader &h, const u8 *payload) {
  MbChildWork *c = C();
  // The first block after MB_CommStartDownload starts the download and is itself handled below;
  // without that request blocks are dropped.
  if (c->state == MB_CST_FILEINFO_RECEIVED && c->startRequested) {
    SetState(MB_CST_DOWNLOADING);
    c->startRequested = 0;
  }
  if (c->state != MB_CST_DOWNLOADING) return;
  const u16 total = MBi_get_blocknum(&c->table);
  if (total == 0 || total > 0x2FFF) {
    Error(MB_ERR_TOTAL);
    MBi_CommEnd();
    return;
  }
  MbBlockInfo bi;
  // A wrong block, file or address costs only this frame and the block is asked for again, whereas
  // a bad total ends the communication.
  if (h.blockNo >= total || !MBi_get_blockinfo(&bi, &c->table, h.blockNo, c->fileInfo)) return Error(MB_ERR_BLOCK);
  if (h.fileNo != c->fileNo) return Error(MB_ERR_FILE_NO);
  u8 *dst = MBi_ChildMemory(bi.recvAddr, bi.length);
  if (!MBi_IsAbleToRecv((u8)bi.segment, bi.recvAddr, bi.length) || !dst || bi.length > mbc->blockSize)
    return Error(MB_ERR_ADDRESS);
  // One frame goes to several children, so repeats are normal. Counting first arrivals only keeps
  // gotBlocks from passing the total, which countRemainingblocks relies on.
  if (!checkRecvFlag(h.blockNo)) {
    std::memcpy(dst, payload, bi.length);
    c->gotBlocks++;
    setRecvFlag(h.blockNo);
    c->lastBlock = h.blockNo;
  }
  if (countRemainingblocks() == 0) SetState(MB_CST_DOWNLOAD_COMPLETE);
}

// `frame` holds at most `length` bytes of the parent's frame.
static void RecvData(const u8 *frame, u32 length) {
  MbChildWork *c = C();
  if (!frame || length < 1) return;
  MbCommHeader h{};
  if (frame[0] == MB_PKT_BLOCK && length < 5) return;
  const u8 *payload = MBi_SetRecvBufferFromParent(&h, frame);
  if (!payload) return;
  const u32 room = length - (u32)(payload - frame);
  switch (h.type) {
  case MB_PKT_ASK_REQUEST:
    if (c->state == MB_CST_CONNECTED) SetState(MB_CST_REQUESTING);
    break;
  case MB_PKT_KICK:
    if (c->state == MB_CST_REQUESTING) SetState(MB_CST_KICKED);
    break;
  case MB_PKT_FILE_INFO:
    if (c->state != MB_CST_REQUESTING || room < MB_DOWNLOAD_FILE_INFO_SIZE) break;
    std::memcpy(c->fileInfo, payload, MB_DOWNLOAD_FILE_INFO_SIZE);
    if (!MBi_MakeBlockInfoTable(&c->table, c->fileInfo)) return Error(MB_ERR_FILEINFO);
    // The low four bits stay and the high four take the child's AID: 0x05 with AID 3 becomes 0x35.
    mbc->user.colorAndPlayer = (u8)((mbc->user.colorAndPlayer & 0x0F) | (p_mbi_param->ownAid << 4));
    c->totalBlocks = MBi_get_blocknum(&c->table);
    SetState(MB_CST_FILEINFO_RECEIVED, c->fileInfo);
    break;
  case MB_PKT_BLOCK:
    if (room < mbc->blockSize && c->state == MB_CST_DOWNLOADING) {
      // A short frame cannot hold a whole block; only the last may be shorter.
      MbBlockInfo bi;
      if (!MBi_get_blockinfo(&bi, &c->table, h.blockNo, c->fileInfo) || bi.length > room) return;
    }
    RecvBlock(h, payload);
    break;
  case MB_PKT_BOOT:
    // The boot order must arrive twice. The first moves the state, so that SendData answers with
    // boot ready; the second sets bootReady and ends the communication. If the end comes before
    // the second, OnEnded discards the image.
    if (c->state == MB_CST_DOWNLOAD_COMPLETE) {
      SetState(MB_CST_BOOT_REQUESTED);
    } else if (c->state == MB_CST_BOOT_REQUESTED) {
      c->bootReady = 1;
      MBi_CommEnd();
    }
    break;
  case MB_PKT_MEMBER_FULL:
    if (c->state == MB_CST_REQUESTING) SetState(MB_CST_MEMBER_FULL);
    break;
  default:
    break;
  }
}

static void SendData(void) {
  MbChildWork *c = C();
  MbCommHeader h{};
  u8 *frame = mbc->packetBuf;
  switch (c->state) {
  case MB_CST_REQUESTING: {
    // OnRequestPiece in mb_parent.cpp reads this layout: GGID at 0, user info at 4, file number at
    // 28. One piece goes out per cycle, round and round while the state lasts, so a lost piece
    // comes again.
    u8 request[MB_PIECE_AREA] = {};
    wm_set<u32>(request, 0, wm_get<u32>(c->parent, WM_BSS_GINFO + WM_GI_GGID));
    std::memcpy(request + 4, &mbc->user, sizeof(MbUserInfo));
    request[28] = c->fileNo;
    MBi_SendRequestDataPiece(frame, request);
    MBi_SendMP(frame, 8, 1);
    return;
  }
  case MB_CST_FILEINFO_RECEIVED: h.type = MB_PKT_DOWNLOAD_READY; break;
  case MB_CST_DOWNLOADING:
    h.type = MB_PKT_BLOCK_REQUEST;
    h.blockNo = get_next_blockno();
    h.field = c->gotBlocks;
    break;
  case MB_CST_DOWNLOAD_COMPLETE: h.type = MB_PKT_DOWNLOAD_DONE; break;
  case MB_CST_BOOT_REQUESTED: h.type = MB_PKT_BOOT_READY; break;
  default: h.type = MB_PKT_NONE; break;
  }
  MBi_MakeChildSendBuffer(&h, frame);
  MBi_SendMP(frame, 8, 1);
}

static void OnEnded(void) {
  MbChildWork *c = C();
  if (c->state == MB_CST_BOOT_REQUESTED && c->bootReady) {
    u8 *boot = MBi_ChildMemory(MB_ADDR_M + MB_BOOT_PARAM_AT, MB_BOOT_PARAM_SIZE);
    // Both sources lie in the work block, so they are copied before it is cleared. The reports
    // also come before the clearing, because it removes the callback.
    std::memcpy(boot, c->parent, 60);
    std::memcpy(boot + 0x40, c->fileInfo, MB_DOWNLOAD_FILE_INFO_SIZE);
    Report(MB_CST_BOOT_READY, nullptr);
  } else {
    Report(MB_CST_CANCELLED, nullptr);
    mbc->user.colorAndPlayer &= 0x0F;
    clearRecvRegion();
    c->state = 0;
  }
  std::memset(c, 0, MB_CHILD_WORK_SIZE);
}

// The receiver's notices: offer complete, incomplete again, lost, list full.
static void OnOfferNotice(u32 type, MbRecvEntry *entry, u32) {
  static const u32 kNotice[] = {0, MB_CST_GAMEINFO_VALID, MB_CST_GAMEINFO_INVALID, MB_CST_GAMEINFO_LOST,
                                MB_CST_GAMEINFO_LIST_FULL};
  if (type >= 1 && type <= 4) Report(kNotice[type], entry);
}

void MBi_CommChildCallback(u32 event, void *arg) {
  if (!mbc) return;
  MbChildWork *c = C();
  u8 *rec = (u8 *)arg;
  switch (event) {
  case MB_EV_PARENT_FOUND: {
    u8 *desc = MBi_GetParentBssDesc(MBi_GetLastFountParent());
    if (desc && rec) MB_RecvGameInfoBeacon(OnOfferNotice, wm_get<u16>(rec, MB_SN_LINK), desc);
    MB_CountGameInfoLifetime(OnOfferNotice, TRUE);
    break;
  }
  case MB_EV_PARENT_NOT_FOUND: MB_CountGameInfoLifetime(OnOfferNotice, FALSE); break;
  case MB_EV_CONNECTED_TO_PARENT: SetState(MB_CST_CONNECTED); break;
  case MB_EV_CHILD_MP_RECEIVED:
    if (rec) RecvData((const u8 *)wm_ptr(rec, WM_PN_DATA), wm_get<u16>(rec, WM_PN_LENGTH));
    break;
  case MB_EV_DISCONNECTED_FROM_PARENT:
    SetState(MB_CST_DISCONNECTED);
    MBi_RestartScan();
    MBi_CommEnd();
    break;
  case MB_EV_CONNECT_FAILED:
    SetState(MB_CST_CONNECT_FAILED);
    // The failed offer is found through chosenIndex, so it is deleted before the index is reset.
    MB_DeleteRecvGameInfo(c->chosenIndex);
    c->chosenIndex = 0;
    MBi_RestartScan();
    MBi_CommEnd();
    break;
  case MB_EV_INIT_COMPLETE: SetState(MB_CST_INIT_COMPLETE); break;
  case MB_EV_SEND_READY: SendData(); break;
  case MB_EV_API_ERROR:
    if (rec) Error(MBi_ErrorCodeForApi(wm_get<u16>(rec, 2)));
    break;
  case MB_EV_WM_ERROR:
    if (rec) Error(MBi_ErrorCodeForWm(wm_get<u16>(rec, 0)));
    break;
  case MB_EV_ENDED: OnEnded(); break;
  default: break;
  }
}

// A program download play booted finds its parent's description after the
// boot kind word of the system area, at the next 4-byte boundary.
const u8 *MB_GetMultiBootParentBssDesc(void) {
  return MB_IsMultiBootChild() ? (const u8 *)MB_GetMultiBootParam() + 4 : nullptr;
}

void MB_ReadMultiBootParentBssDesc(u8 *description, u16 parentMaxSize, u16 childMaxSize, BOOL keySharing,
                                   BOOL continuousSend) {
  const u8 *saved = MB_GetMultiBootParentBssDesc();
  if (!description || !saved) return;
  std::memcpy(description, saved, 60);
  // The game info is rebuilt over the saved bytes: GGID and TGID come from the first 4 and the
  // next 2 bytes of the SSID, the sizes and flags from the caller.
  u8 *gi = description + WM_BSS_GINFO;
  wm_set<u16>(description, WM_BSS_GINFO_LEN, 16);
  wm_set<u16>(gi, WM_GI_MAGIC, 1);
  gi[WM_GI_VERSION] = 0;
  std::memcpy(gi + WM_GI_GGID, description + WM_BSS_SSID, 4);
  std::memcpy(gi + WM_GI_TGID, description + WM_BSS_SSID + 4, 2);
  gi[WM_GI_USER_LEN] = 0;
  // Bit 0 is set in every case; key sharing alone gives 5, continuous send alone 9, both 13.
  gi[WM_GI_ATTR] = (u8)(1 | (keySharing ? 4 : 0) | (continuousSend ? 8 : 0));
  wm_set<u16>(gi, WM_GI_PARENT_MAX, parentMaxSize);
  wm_set<u16>(gi, WM_GI_CHILD_MAX, childMaxSize);
}
