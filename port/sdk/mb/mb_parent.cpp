// The parent's communication layer: one state per child, the application's
// answers, and the one frame sent in each exchange cycle.
#include "base/machine_mem.h"
#include "mb/mb_private.h"

// Serves several children at once, each with its own state, while every exchange cycle carries a
// single parent frame. MBi_CommParentCallback takes the events: RecvData reads all replies of a
// cycle and moves each child's state, then SendData picks the most pressing frame and addresses it
// to a bitmap of children. The application's decisions come through MB_CommResponseRequest, which
// only stores an answer; it takes effect when that child's next fitting reply arrives. Children of
// one file share its slot, its block position and its cached pages.
QZ_MACHBSS static u32 any_recv_bitmap;
QZ_MACHBSS static u8 prev_fid;

static bool ValidAid(u16 aid) { return aid >= 1 && aid <= MB_MAX_CHILD; }
static u32 &State(u16 aid) { return mbc->childState[aid - 1]; }

void MBi_CommChangeParentStateCallbackOnly(u16 aid, u32 state, void *arg) {
  if (mbc->stateCallback) mbc->stateCallback(aid, state, arg);
}

void MBi_CommChangeParentState(u16 aid, u32 state, void *arg) {
  // AID 0 stands for events of the parent as a whole: they reach the callback but are stored
  // nowhere. For a child the state is stored first, so the callback may answer at once with
  // MB_CommResponseRequest.
  if (ValidAid(aid)) State(aid) = state;
  MBi_CommChangeParentStateCallbackOnly(aid, state, arg);
}

void MBi_CommCallParentError(u16 aid, u16 code) { MBi_CommChangeParentState(aid, MB_PST_ERROR, &code); }

void MB_CommSetParentStateCallback(MbParentStateCallback callback) {
  MbLock lock;
  if (mbc) mbc->stateCallback = callback;
}

BOOL MB_CommResponseRequest(u16 aid, u32 type) {
  MbLock lock;
  if (!mbc || !ValidAid(aid)) return FALSE;
  // Both tables are indexed by the response type, and an answer is taken only in the state that
  // waits for it. The stored 4 leads to kicked, 3 to accepted, 2 to sending and 5 to the boot
  // request.
  static const u32 allowed[] = {MB_PST_REQUESTED, MB_PST_REQUESTED, MB_PST_WAIT_TO_SEND, MB_PST_SEND_COMPLETE};
  static const u16 stored[] = {4, 3, 2, 5};
  if (type > MB_RESPONSE_BOOT || State(aid) != allowed[type]) return FALSE;
  mbc->answer[aid - 1] = stored[type];
  return TRUE;
}

u32 MB_CommGetParentState(u16 aid) {
  MbLock lock;
  return mbc && ValidAid(aid) ? State(aid) : 0;
}

BOOL MB_CommIsBootable(u16 aid) { return MB_CommGetParentState(aid) == MB_PST_SEND_COMPLETE ? TRUE : FALSE; }

const MbUserInfo *MB_CommGetChildUser(u16 aid) {
  MbLock lock;
  if (!mbc || !ValidAid(aid)) return nullptr;
  // The caller gets one shared copy, which the next call for any child overwrites.
  mbc->userOut = mbc->childUser[aid - 1];
  return &mbc->userOut;
}

u8 MB_CommGetChildrenNumber(void) { return mbc ? mbc->entryCount : 0; }

u16 MB_GetGameEntryBitmap(const MbGameRegistry *registry) {
  if (!mbc) return 0;
  for (const MbFileSlot &s : mbc->slots)
    if (s.active && s.registry == registry) return s.memberBitmap;
  return 0;
}

// Forgets a child's bookkeeping; true when it was under boot order.
static void ClearChild(u16 aid) {
  const u16 bit = (u16)(1u << aid);
  mbc->childVersion[aid - 1] = 0;
  mbc->childGgid[aid - 1] = 0;
  std::memset(&mbc->childUser[aid - 1], 0, sizeof(MbUserInfo));
  MBi_ClearParentPieceBuffer(aid);
  mbc->answer[aid - 1] = 0;
  u8 &file = mbc->childFile[aid - 1];
  if (file < MB_MAX_FILE) {
    MbFileSlot &s = mbc->slots[file];
    s.memberBitmap &= (u16)~bit;
    // Marks the member list as changed, so the next beacon event passes the departure to
    // MB_UpdateGameInfoMember.
    s.changedBitmap |= bit;
    s.sendingBitmap &= (u16)~bit;
  }
  file = 0xFF;
  // The count follows the bitmap, so clearing the same child twice, as when a disconnect event
  // follows MB_DisconnectChild, lowers it once.
  if (mbc->entryBitmap & bit) {
    mbc->entryCount--;
    mbc->entryBitmap &= (u16)~bit;
  }
}

void MB_DisconnectChild(u16 aid) {
  MbLock lock;
  if (!p_mbi_param) return;
  (void)WM_Disconnect(MBi_ParentCallback, aid);
  if (!mbc || !ValidAid(aid)) return;
  ClearChild(aid);
  State(aid) = 0;
}

static u32 Popcount16(u16 v) { return (u32)__builtin_popcount(v); }

static void OnRequestPiece(u16 aid, const u8 *request, u32 s) {
  const u16 bit = (u16)(1u << aid);
  if (s == MB_PST_CONNECTED) {
    // Null means that pieces are still missing; the child stays connected and SendData keeps
    // asking for them.
    if (!request) return;
    u32 ggid;
    std::memcpy(&ggid, request, 4);
    mbc->childGgid[aid - 1] = ggid;
    std::memcpy(&mbc->childVersion[aid - 1], request + 26, 2);
    std::memcpy(&mbc->childUser[aid - 1], request + 4, sizeof(MbUserInfo));
    mbc->childUser[aid - 1].colorAndPlayer = (u8)((mbc->childUser[aid - 1].colorAndPlayer & 0x0F) | (aid << 4));
    MBi_CommChangeParentState(aid, MB_PST_REQUESTED, (void *)(request + 4));
    return;
  }
  if (s != MB_PST_REQUESTED || !request) return;
  const u8 n = request[28];
  u16 &answer = mbc->answer[aid - 1];
  // The file is checked again at each piece frame. An unknown file or a GGID that differs from its
  // registry forces answer 4, a kick, whatever the application chose; a full file drops the
  // answer. With a limit of 4, the member bitmap 0x1E has four bits set and is full.
  if (n < MB_MAX_FILE && mbc->slots[n].active && mbc->slots[n].registry &&
      mbc->childGgid[aid - 1] == mbc->slots[n].registry->ggid) {
    if (Popcount16(mbc->slots[n].memberBitmap) >= mbc->slots[n].registry->playerLimit) {
      answer = 0;
      MBi_CommChangeParentState(aid, MB_PST_MEMBER_FULL, nullptr);
      return;
    }
  } else {
    answer = 4;
  }
  if (answer == 3) {
    if (mbc->entryBitmap & bit) return;
    mbc->entryCount++;
    mbc->entryBitmap |= bit;
    mbc->childFile[aid - 1] = n;
    mbc->slots[n].memberBitmap |= bit;
    mbc->slots[n].changedBitmap |= bit;
    answer = 0;
    MBi_CommChangeParentState(aid, MB_PST_ACCEPTED, nullptr);
  } else if (answer == 4) {
    answer = 0;
    MBi_CommChangeParentState(aid, MB_PST_KICKED, nullptr);
  }
}

static void RecvDataPerChild(const u8 *frame, u16 aid) {
  if (!ValidAid(aid)) return;
  MbCommHeader h{};
  const u8 *payload = MBi_SetRecvBufferFromChild(frame, &h, aid);
  const u32 s = State(aid);
  u16 &answer = mbc->answer[aid - 1];
  const u8 file = mbc->childFile[aid - 1];
  switch (h.type) {
  case MB_PKT_DOWNLOAD_READY:
    if (s == MB_PST_ACCEPTED) {
      MBi_CommChangeParentState(aid, MB_PST_WAIT_TO_SEND, nullptr);
    } else if (s == MB_PST_WAIT_TO_SEND && answer == 2 && file < MB_MAX_FILE) {
      mbc->slots[file].sendingBitmap |= (u16)(1u << aid);
      // The position belongs to the slot, so a child that joins late sends the whole file's
      // transfer back to block 0; the other children's requests move it on again.
      mbc->slots[file].nextBlock = 0;
      answer = 0;
      MBi_CommChangeParentState(aid, MB_PST_SENDING, nullptr);
    }
    break;
  case MB_PKT_BLOCK_REQUEST:
    if (s == MB_PST_SENDING && file < MB_MAX_FILE) {
      MbFileSlot &slot = mbc->slots[file];
      // Of all requests for a file in one cycle the highest wins: 7 and 12 give 12, and the child
      // that lacks 7 goes on asking.
      if (h.blockNo > slot.highestRequest) slot.highestRequest = h.blockNo;
      any_recv_bitmap |= 1u << file;
    }
    break;
  case MB_PKT_DOWNLOAD_DONE:
    if (s == MB_PST_SENDING && file < MB_MAX_FILE) {
      mbc->slots[file].sendingBitmap &= (u16)~(1u << aid);
      MBi_CommChangeParentState(aid, MB_PST_SEND_COMPLETE, nullptr);
    } else if (s == MB_PST_SEND_COMPLETE && answer == 5) {
      answer = 0;
      MBi_CommChangeParentState(aid, MB_PST_BOOT_REQUEST, nullptr);
    }
    break;
  case MB_PKT_REQUEST_PIECE:
    OnRequestPiece(aid, payload, s);
    break;
  default:
    break;
  }
}

static void RecvData(const u8 *recvBuf) {
  // Requests count for one cycle only, so they are cleared even when no data came.
  for (MbFileSlot &s : mbc->slots)
    if (s.active) s.highestRequest = 0;
  any_recv_bitmap = 0;
  if (!recvBuf) return;
  for (u16 aid = 1; aid <= MB_MAX_CHILD; aid++) {
    const u8 *entry = (const u8 *)WM_ReadMPData(recvBuf, aid);
    if (!entry) continue;
    const u16 first = wm_get<u16>(entry, 0);
    if (first == 0 || first == 0xFFFF) continue;
    RecvDataPerChild(entry + 10, aid);
  }
}

u16 MBi_calc_sendblock(u16 next, u16 request, BOOL requested) {
  if (!requested) return next;
  // The position may run up to three blocks past the request before it goes back. For request 10,
  // a last block of 9 gives 10, then 11, 12 and 13 follow, and after 13 comes 10 again if it is
  // still the request.
  return next < request || next > request + 2 ? request : (u16)(next + 1);
}

static int SendShort(u8 type, u16 bitmap) {
  MbCommHeader h{};
  h.type = type;
  MBi_MakeParentSendBuffer(&h, mbc->packetBuf);
  return MBi_BlockHeaderEnd(6, bitmap, mbc->packetBuf);
}

static bool SendFileInfo() {
  u16 perFile[MB_MAX_FILE] = {};
  for (u16 aid = 1; aid <= MB_MAX_CHILD; aid++)
    if (State(aid) == MB_PST_ACCEPTED && mbc->childFile[aid - 1] < MB_MAX_FILE)
      perFile[mbc->childFile[aid - 1]] |= (u16)(1u << aid);
  for (u32 k = 1; k <= MB_MAX_FILE; k++) {
    // The search starts after the file served last and reaches that one at the end, so files with
    // waiting children take turns.
    const u8 f = (u8)((prev_fid + k) % MB_MAX_FILE);
    if (!mbc->slots[f].active || !perFile[f]) continue;
    prev_fid = f;
    MbCommHeader h{};
    h.type = MB_PKT_FILE_INFO;
    u8 *payload = MBi_MakeParentSendBuffer(&h, mbc->packetBuf);
    std::memcpy(payload, mbc->slots[f].fileInfo, MB_DOWNLOAD_FILE_INFO_SIZE);
    MBi_BlockHeaderEnd(1 + MB_DOWNLOAD_FILE_INFO_SIZE + 5, perFile[f], mbc->packetBuf);
    return true;
  }
  return false;
}

static bool SendBlock() {
  if (mbc->fileCount == 0) return false;
  MbFileSlot *slot = nullptr;
  for (u32 k = 0; k < MB_MAX_FILE; k++) {
    mbc->blockCursor = (u8)((mbc->blockCursor + 1) % MB_MAX_FILE);
    MbFileSlot &s = mbc->slots[mbc->blockCursor];
    if (s.active && s.sendingBitmap) {
      slot = &s;
      break;
    }
  }
  if (!slot) return false;
  const u8 f = mbc->blockCursor;
  slot->nextBlock = MBi_calc_sendblock(slot->nextBlock, slot->highestRequest, (any_recv_bitmap >> f) & 1);
  MbBlockInfo bi;
  // A position that ran past the last block fails here, and the cycle sends the empty frame
  // instead. It moves back to the request once it is more than two blocks ahead.
  if (!MBi_get_blockinfo(&bi, &slot->table, slot->nextBlock, slot->fileInfo)) return false;
  MbCommHeader h{};
  h.type = MB_PKT_BLOCK;
  h.fileNo = f;
  h.blockNo = slot->nextBlock;
  u8 *payload = MBi_MakeParentSendBuffer(&h, mbc->packetBuf);
  // The source offset counts over all packed segments, so the segment's start is taken off before
  // its address in the image is added: offset 1504 in a segment starting at 1000 gives 504.
  const u32 segStart = bi.srcOffset - slot->table.srcOffset[bi.segment];
  const u32 image = segStart + (slot->cacheInfo ? slot->cacheInfo[bi.segment] : 0);
  if (slot->cacheList && MBi_ReadFromCache(slot->cacheList, image, payload, bi.length)) {
    MBi_BlockHeaderEnd((int)bi.length + 6, slot->sendingBitmap, mbc->packetBuf);
    return true;
  }
  MbCacheList *list = slot->cacheList;
  if (list && !MBi_IsTaskBusy(&mbc->reloadTask)) {
    // A new page is spared for two misses before another reload may replace one. A hit sets
    // lifetime to 0 in MBi_ReadFromCache, so the first miss after it reloads at once.
    if (list->lifetime) {
      list->lifetime--;
    } else {
      MbCacheEntry *pick = nullptr;
      // The page with the lowest address is given up. Pages in state 3 are read but are not chosen
      // here, so they stay.
      for (MbCacheEntry &e : list->entries)
        if (e.state == 2 && (!pick || e.imageAddress < pick->imageAddress)) pick = &e;
      if (pick) {
        list->lifetime = 2;
        // State 1 hides the page from MBi_ReadFromCache until the reload is over; otherwise the
        // new address would match while the old bytes are still there.
        pick->state = 1;
        pick->imageAddress = image & ~31u;
        mbc->reloadTask.param[0] = pick;
        mbc->reloadTask.param[1] = list;
        MBi_SetTask(&mbc->reloadTask, MBi_ReloadCache, nullptr, 4);
      }
    }
  }
  // A miss sends the empty frame: without a send no next cycle would come.
  return false;
}

static void SendData() {
  u16 ask = 0, kick = 0, info = 0, boot = 0, full = 0;
  for (u16 aid = 1; aid <= MB_MAX_CHILD; aid++) {
    const u16 bit = (u16)(1u << aid);
    switch (State(aid)) {
    case MB_PST_CONNECTED: ask |= bit; break;
    case MB_PST_KICKED: kick |= bit; break;
    case MB_PST_ACCEPTED: info |= bit; break;
    case MB_PST_BOOT_REQUEST: boot |= bit; break;
    case MB_PST_MEMBER_FULL: full |= bit; break;
    default: break;
    }
  }
  // Only one frame fits a cycle, so the order decides who waits: blocks go out only when no child
  // awaits a boot order, a notice or file info. Children 1 and 3 make the bitmap 0x0A.
  if (boot) return (void)SendShort(MB_PKT_BOOT, boot);
  if (ask) return (void)SendShort(MB_PKT_ASK_REQUEST, ask);
  if (full) return (void)SendShort(MB_PKT_MEMBER_FULL, full);
  if (kick) return (void)SendShort(MB_PKT_KICK, kick);
  if (info && SendFileInfo()) return;
  if (SendBlock()) return;
  SendShort(MB_PKT_NONE, 0xFFFF);
}

u16 MBi_ErrorCodeForApi(u16 result) {
  switch (result) {
  case 1: case 4: case 5: case 6: case 8: case 9: return MB_ERR_WM_FATAL;
  default: return MB_ERR_WM;
  }
}

u16 MBi_ErrorCodeForWm(u16 id) {
  switch (id) {
  case 0: case 7: case 8: case 13: case 14: case 15: case 17: case 18: case 21: case 25: case 29: return MB_ERR_WM_FATAL;
  default: return MB_ERR_WM;
  }
}

void MBi_CommParentCallback(u32 event, void *arg) {
  if (!mbc) return;
  const u8 *rec = (const u8 *)arg;
  switch (event) {
  case MB_EV_CHILD_CONNECTED: {
    const u16 aid = rec ? wm_get<u16>(rec, 16) : 0;
    if (ValidAid(aid)) MBi_CommChangeParentState(aid, MB_PST_CONNECTED, arg);
    break;
  }
  case MB_EV_CHILD_DISCONNECTED: {
    const u16 aid = rec ? wm_get<u16>(rec, 16) : 0;
    if (!ValidAid(aid)) break;
    // Read before the state is lost, because a child under boot order is expected to leave: the
    // application hears of the boot start first and then of the disconnect.
    const bool booting = State(aid) == MB_PST_BOOT_REQUEST;
    ClearChild(aid);
    if (booting) MBi_CommChangeParentStateCallbackOnly(aid, MB_PST_BOOT_STARTED, nullptr);
    MBi_CommChangeParentState(aid, MB_PST_DISCONNECTED, arg);
    State(aid) = 0;
    break;
  }
  case MB_EV_MP_RECEIVED:
    RecvData(rec);
    break;
  case MB_EV_INIT_COMPLETE:
    MBi_CommChangeParentState(0, MB_PST_INIT_COMPLETE, arg);
    break;
  case MB_EV_SEND_READY:
    SendData();
    break;
  case MB_EV_BEACON_SENT:
    for (MbFileSlot &s : mbc->slots) {
      if (!s.active || !s.changedBitmap) continue;
      MB_UpdateGameInfoMember(s.gameInfo, mbc->childUser, s.memberBitmap, s.changedBitmap);
      s.changedBitmap = 0;
    }
    MB_SendGameInfoBeacon(MBi_GetGgid(), MBi_GetTgid(), MBi_GetAttribute());
    break;
  case MB_EV_API_ERROR:
    MBi_CommCallParentError(0, MBi_ErrorCodeForApi(wm_get<u16>(rec, 2)));
    break;
  case MB_EV_WM_ERROR:
    MBi_CommCallParentError(0, MBi_ErrorCodeForWm(wm_get<u16>(rec, 0)));
    break;
  case MB_EV_ENDED: {
    // The callback lies in the work being wiped, so it is saved first and called last, when all
    // child states already read 0.
    const MbParentStateCallback keep = mbc->stateCallback;
    std::memset(mbc, 0, MB_PARENT_WORK_SIZE);
    if (keep) keep(0, MB_PST_END, nullptr);
    break;
  }
  default:
    break;
  }
}
