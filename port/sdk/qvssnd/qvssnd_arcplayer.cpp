// Starting sequences by their number in the current archive, and setting
// up the logical players from the archive's player table.
#include "qvssnd/qvssnd.h"
#include "qvssnd/qvssnd_internal.h"

using qvssnd::Get32;

namespace {

// Byte offset, within a sequence file, of the 32-bit word telling where its data begins. Both
// start paths add that word to the file's own address.
enum : u32 { SEQ_DATA_OFFSET = 24 };

// The player number comes from the archive: one past the players is
// refused.
QVS_SndSeqPlayer *AllocSlot(QVS_SndHandle *h, int playerNo, int prio) {
  // QVS_SndArcPlayerStartSeqEx can also pass a caller's number down here, so the check comes
  // before the slot and heap calls use it.
  if (playerNo < 0 || playerNo >= (int)QVS_SND_PLAYER_NUM) {
    QVS_SndHandleReleaseSeq(h);
    return nullptr;
  }
  return QVSi_SndPlayerAllocSeqPlayer(h, playerNo, prio);
}

// The slot comes first because the heap is taken for it, and the bank and the sequence are then
// loaded into that heap. A failed load gives the slot back.
BOOL StartSeq(QVS_SndHandle *h, int playerNo, int bankNo, int prio, const QVS_SndArcSeqInfo *info, int seqNo) {
  QVS_SndSeqPlayer *p = AllocSlot(h, playerNo, prio);
  if (!p) return FALSE;
  QVS_SndHeap heap = QVSi_SndPlayerAllocHeap(playerNo, p);
  void *bank = nullptr, *seq = nullptr;
  // A nonzero result from either loader is a failure, and a failed bank skips the sequence load.
  // The test of `seq` guards the read through it below.
  if (QVSi_SndArcLoadBank(bankNo, QVS_SND_ARC_LOAD_BANK | QVS_SND_ARC_LOAD_WAVE, heap, FALSE, &bank) ||
      QVSi_SndArcLoadSeq(seqNo, QVS_SND_ARC_LOAD_SEQ, heap, FALSE, &seq) || !seq) {
    QVSi_SndPlayerFreeSeqPlayer(p);
    return FALSE;
  }
  QVSi_SndPlayerStartSeq(p, (const u8 *)seq + Get32((const u8 *)seq + SEQ_DATA_OFFSET), 0, bank);
  QVS_SndPlayerSetInitialVolume(h, info->param.volume);
  QVS_SndPlayerSetChannelPriority(h, info->param.channelPrio);
  QVS_SndPlayerSetSeqNo(h, seqNo);
  return TRUE;
}

}  // namespace

extern "C" {

// With a null heap only the limits are set. A failed heap creation returns FALSE at once, leaving
// the players before it set up.
BOOL QVS_SndArcPlayerSetup(QVS_SndHeap heap) {
  for (int no = 0; no < (int)QVS_SND_PLAYER_NUM; no++) {
    const QVS_SndArcPlayerInfo *info = QVS_SndArcGetPlayerInfo(no);
    if (!info) continue;
    QVS_SndPlayerSetPlayableSeqCount(no, info->seqMax);
    QVS_SndPlayerSetAllocatableChannel(no, info->allocChBitFlag);
    // One heap is made for each sequence that may play at once: seqMax 3 gives three heaps of
    // heapSize bytes.
    if (info->heapSize && heap)
      for (int i = 0; i < info->seqMax; i++)
        if (!QVS_SndPlayerCreateHeap(no, heap, info->heapSize)) return FALSE;
  }
  return TRUE;
}

// A negative number means "take the archive's value", so the three -1 leave player, bank and
// priority to the sequence's record.
BOOL QVS_SndArcPlayerStartSeq(QVS_SndHandle *h, int seqNo) { return QVS_SndArcPlayerStartSeqEx(h, -1, -1, -1, seqNo); }

BOOL QVS_SndArcPlayerStartSeqEx(QVS_SndHandle *h, int playerNo, int bankNo, int prio, int seqNo) {
  const QVS_SndArcSeqInfo *info = QVS_SndArcGetSeqInfo(seqNo);
  if (!info) {
    QVS_SndHandleReleaseSeq(h);
    return FALSE;
  }
  // Zero is a real override: bankNo 0 picks bank 0, and only negative values fall back to the
  // record.
  return StartSeq(h, playerNo < 0 ? info->param.playerNo : playerNo, bankNo < 0 ? info->param.bankNo : bankNo,
                  prio < 0 ? info->param.playerPrio : prio, info, seqNo);
}

BOOL QVS_SndArcPlayerStartSeqArc(QVS_SndHandle *h, int seqArcNo, int index) {
  const QVS_SndArcSeqArcInfo *info = QVS_SndArcGetSeqArcInfo(seqArcNo);
  // Each lookup passes a null on to the next, so one exit serves them all. Nothing loads the
  // sequence archive here: its file must already have an address in memory.
  const u8 *arc = info ? (const u8 *)QVS_SndArcGetFileAddress(info->fileId) : nullptr;
  const QVS_SndSeqArcSeqInfo *rec = arc ? qvssnd::SeqArcSeqInfo(arc, QVS_SndArcGetFileSize(info->fileId), index) : nullptr;
  QVS_SndSeqPlayer *p = rec ? AllocSlot(h, rec->param.playerNo, rec->param.playerPrio) : nullptr;
  if (!p) {
    QVS_SndHandleReleaseSeq(h);
    return FALSE;
  }
  QVS_SndHeap heap = QVSi_SndPlayerAllocHeap(rec->param.playerNo, p);
  void *bank = nullptr;
  if (QVSi_SndArcLoadBank(rec->param.bankNo, QVS_SND_ARC_LOAD_BANK | QVS_SND_ARC_LOAD_WAVE, heap, FALSE, &bank)) {
    QVSi_SndPlayerFreeSeqPlayer(p);
    return FALSE;
  }
  // The word at SEQ_DATA_OFFSET finds the data shared by the archive's sequences, and rec->offset
  // picks this one's start in it.
  QVSi_SndPlayerStartSeq(p, arc + Get32(arc + SEQ_DATA_OFFSET), rec->offset, bank);
  QVS_SndPlayerSetInitialVolume(h, rec->param.volume);
  QVS_SndPlayerSetChannelPriority(h, rec->param.channelPrio);
  QVS_SndPlayerSetSeqArcNo(h, seqArcNo, index);
  return TRUE;
}

}  // extern "C"
