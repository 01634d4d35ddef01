// Download play's frames in both directions, the child's entry request cut
// into pieces and put together again, and the numbering of program blocks.
#include "base/machine_mem.h"
#include "mb/mb_private.h"

// Builds and parses the download frames and turns block numbers into file offsets and addresses. A
// child's entry request does not fit one reply, so MBi_SendRequestDataPiece sends it a piece at a
// time and MBi_ReceiveRequestDataPiece collects the pieces per child in req_buf, with a bitmap of
// those that arrived. MBi_SetChildMPMaxSize must set the same piece size on both sides before
// either runs, and the parent must also supply its buffer. MBi_MakeBlockInfoTable has to fill a
// table before MBi_get_blockinfo can use it.
QZ_MACHBSS MbReqPiece req_data_piece;
QZ_MACHBSS static u8 *req_buf;  // the parent's collection area
QZ_MACHBSS static u8 req_data_piece_idx;

// Fields are put together byte by byte, low byte first, because they sit at odd offsets such as 1
// and 3 in a frame.
static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static void Put16(u8 *p, u16 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}
static u32 Get32(const u8 *p) { return (u32)Get16(p) | (u32)Get16(p + 2) << 16; }

u8 *MBi_BlockHeaderBegin(u8 type, u8 *buffer) {
  buffer[0] = type;
  return buffer + 1;
}

u8 *MBi_MakeParentSendBuffer(const MbCommHeader *header, u8 *buffer) {
  u8 *payload = MBi_BlockHeaderBegin(header->type, buffer);
  // The type byte is already written when this returns null, so SendShort in mb_parent.cpp can
  // ignore the result and still has a frame.
  if (header->type < MB_PKT_ASK_REQUEST || header->type > MB_PKT_MEMBER_FULL) return nullptr;
  if (header->type == MB_PKT_BLOCK) {
    Put16(buffer + 1, header->fileNo);
    Put16(buffer + 3, header->blockNo);
    return buffer + 5;
  }
  return payload;
}

const u8 *MBi_SetRecvBufferFromParent(MbCommHeader *header, const u8 *frame) {
  header->type = frame[0];
  if (header->type < MB_PKT_ASK_REQUEST || header->type > MB_PKT_MEMBER_FULL) return nullptr;
  if (header->type == MB_PKT_BLOCK) {
    header->fileNo = Get16(frame + 1);
    header->blockNo = Get16(frame + 3);
    return frame + 5;
  }
  return frame + 1;
}

u8 *MBi_MakeChildSendBuffer(const MbCommHeader *header, u8 *buffer) {
  std::memset(buffer, 0, 8);
  buffer[0] = header->type;
  switch (header->type) {
  case MB_PKT_NONE:
  case MB_PKT_DOWNLOAD_READY:
  case MB_PKT_DOWNLOAD_DONE:
  case MB_PKT_BOOT_READY:
    return buffer + 1;
  case MB_PKT_REQUEST_PIECE:
    buffer[1] = header->piece[0];
    std::memcpy(buffer + 2, header->piece + 1, req_data_piece.pieceSize < 6 ? req_data_piece.pieceSize : 6);
    return buffer + 8;
  case MB_PKT_BLOCK_REQUEST:
    Put16(buffer + 1, header->blockNo);
    Put16(buffer + 3, header->field);
    return buffer + 5;
  default:
    return nullptr;
  }
}

void MBi_SetChildMPMaxSize(u16 childBytes) {
  // Two bytes of each reply go to the type and the piece index, so 8 bytes carry 6 of the request.
  // A piece size of 0 gives a count of 0, which stops both sending and collecting.
  req_data_piece.pieceSize = (u16)(childBytes - 2);
  req_data_piece.pieceCount = req_data_piece.pieceSize ? (u16)(MB_ENTRY_REQUEST_SIZE / req_data_piece.pieceSize) : 0;
  req_data_piece.length = MB_ENTRY_REQUEST_SIZE;
}

void MBi_SetParentPieceBuffer(u8 *area) {
  req_buf = area;
  std::memset(req_buf, 0, MB_MAX_CHILD * MB_PIECE_AREA + MB_MAX_CHILD * 4);
}

static u8 *Area(u16 aid) { return req_buf + (size_t)(aid - 1) * MB_PIECE_AREA; }
static u32 *Bits(u16 aid) { return (u32 *)(req_buf + MB_MAX_CHILD * MB_PIECE_AREA) + (aid - 1); }

void MBi_ClearParentPieceBuffer(u16 aid) {
  if (!req_buf || aid < 1 || aid > MB_MAX_CHILD) return;
  // Without this the next child given the same AID would count as complete and be judged by the
  // old request.
  std::memset(Area(aid), 0, MB_ENTRY_REQUEST_SIZE);
  *Bits(aid) = 0;
}

BOOL IsGetAllRequestData(u16 aid) {
  if (!req_buf || aid < 1 || aid > MB_MAX_CHILD) return FALSE;
  // A count of 5 gives the mask 0x1F. Shifting by 32 is undefined, hence the separate case, and an
  // empty mask is refused because it would match before any piece came.
  const u32 all = req_data_piece.pieceCount >= 32 ? ~0u : (1u << req_data_piece.pieceCount) - 1;
  return all != 0 && (*Bits(aid) & all) == all;
}

const u8 *MBi_ReceiveRequestDataPiece(const MbCommHeader *header, u16 aid) {
  if (!req_buf || aid < 1 || aid > MB_MAX_CHILD) return nullptr;
  const u8 idx = header->piece[0];
  if (idx >= req_data_piece.pieceCount) return nullptr;
  std::memcpy(Area(aid) + (size_t)idx * req_data_piece.pieceSize, header->piece + 1, req_data_piece.pieceSize);
  *Bits(aid) |= 1u << idx;
  return IsGetAllRequestData(aid) ? Area(aid) : nullptr;
}

const u8 *MBi_SetRecvBufferFromChild(const u8 *frame, MbCommHeader *header, u16 aid) {
  header->type = frame[0];
  switch (header->type) {
  case MB_PKT_REQUEST_PIECE:
    // Once complete, the request is returned for each further piece frame without storing it;
    // OnRequestPiece needs this to look at the file number again while it waits for an answer.
    if (IsGetAllRequestData(aid)) return Area(aid);
    header->piece[0] = frame[1];
    std::memcpy(header->piece + 1, frame + 2, req_data_piece.pieceSize < 6 ? req_data_piece.pieceSize : 6);
    return MBi_ReceiveRequestDataPiece(header, aid);
  case MB_PKT_DOWNLOAD_READY:
    header->field = Get16(frame + 1);
    return frame + 3;
  case MB_PKT_BLOCK_REQUEST:
    header->blockNo = Get16(frame + 1);
    std::memcpy(header->piece, frame + 3, 5);
    header->field = Get16(frame + 3);
    return frame + 8;
  default:
    return nullptr;
  }
}

int MBi_SendRequestDataPiece(u8 *frame, const u8 *request) {
  if (req_data_piece.pieceCount == 0) return 0;
  // The index advances before use and wraps, so sending may start at any piece; the receiver
  // places each by its index.
  req_data_piece_idx = (u8)((req_data_piece_idx + 1) % req_data_piece.pieceCount);
  MbCommHeader h{};
  h.type = MB_PKT_REQUEST_PIECE;
  h.piece[0] = req_data_piece_idx;
  std::memcpy(h.piece + 1, request + (size_t)req_data_piece_idx * req_data_piece.pieceSize, req_data_piece.pieceSize);
  MBi_MakeChildSendBuffer(&h, frame);
  return 8;
}

static const u8 *Seg(const u8 *fileInfo, u32 i) { return fileInfo + MB_DFI_SEG + i * MB_SEG_INFO_SIZE; }

BOOL MBi_MakeBlockInfoTable(MbBlockTable *table, const u8 *fileInfo) {
  if (!fileInfo || !mbc) return FALSE;
  const u32 bs = mbc->blockSize ? mbc->blockSize : 1;
  u32 offset = 0, first = 0;
  table->firstBlock[0] = 0;
  for (u32 i = 0; i < MB_SEGMENTS; i++) {
    const u32 size = Get32(Seg(fileInfo, i) + MB_SEGI_SIZE);
    table->srcOffset[i] = offset;
    offset += size;
    // Each segment is rounded up to whole blocks. At block size 504, sizes 1000 and 504 take 2 and
    // 1 blocks, so firstBlock begins 0, 2, 3, while srcOffset begins 0, 1000 as the segments are
    // packed without gaps.
    first += (size + bs - 1) / bs;
    table->firstBlock[i + 1] = (u16)first;
  }
  for (u32 i = 0; i < MB_SEGMENTS; i++)
    if (!MBi_IsAbleToLoadSegment((u8)i, Get32(Seg(fileInfo, i) + MB_SEGI_LOAD_ADDR), Get32(Seg(fileInfo, i) + MB_SEGI_SIZE)))
      return FALSE;
  return TRUE;
}

u16 MBi_get_blocknum(const MbBlockTable *table) { return table->firstBlock[MB_SEGMENTS]; }

BOOL MBi_get_blockinfo(MbBlockInfo *out, const MbBlockTable *table, u32 blockNumber, const u8 *fileInfo) {
  if (blockNumber >= MBi_get_blocknum(table) || !mbc) return FALSE;
  // Going down from the last segment skips empty ones: with firstBlock 0, 2, 2, 3 block 2 belongs
  // to segment 2, not to the empty segment 1.
  int i = MB_SEGMENTS - 1;
  while (i >= 0 && table->firstBlock[i] > blockNumber) i--;
  if (i < 0) return FALSE;
  const u8 *seg = Seg(fileInfo, (u32)i);
  const u32 size = Get32(seg + MB_SEGI_SIZE);
  const u32 offset = mbc->blockSize * (blockNumber - table->firstBlock[i]);
  if (offset >= size) return FALSE;
  // The last block of a segment is cut short: block 1 of 1000 bytes at size 504 has 496.
  out->length = size - offset < mbc->blockSize ? size - offset : mbc->blockSize;
  out->srcOffset = offset + table->srcOffset[i];
  out->recvAddr = Get32(seg + MB_SEGI_RECV_ADDR) + offset;
  out->segment = (u32)i;
  return TRUE;
}
