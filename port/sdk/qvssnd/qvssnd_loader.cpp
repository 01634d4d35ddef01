// Loading sequences, banks, wave archives and groups of the current archive
// into a sound heap, in the order they depend on each other, and telling the
// driver to forget them when their memory is freed.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_thread.h"
#include "qvssnd/qvssnd.h"
#include "qvssnd/qvssnd_internal.h"
#include "sim7/snd7.h"

using qvssnd::Get32;

namespace {

enum : u32 {
  SPARE = 32,          // every loaded file has 32 bytes more
  BANK_LINKS = 24,     // the widened bank's wave archive links: 24-87
  BANK_LINKS_END = 88,
  BANK_FILE_COUNT = 56,
  ARC_HEAD = 24,       // a wave archive's chain of bank links: 24-31
  ARC_SIZE = 8,
  ARC_COUNT = 56,
  ARC_TABLE = 60,
  ARC_HEADER = 64,
};

QZ_MACHBSS u8 sWaveArcHeader[ARC_HEADER];

enum Kind : u8 { NONE, SEQ, BANK, WAVEARC, SEQARC, WAVETABLE };

// The blocks this loader made and the kind each holds: a member file that
// an archive names as two kinds (a wave archive that is also a bank, say)
// is used as the kind it was loaded as and refused as the other, so that
// no clean-up walks links the loader never wrote.
enum { MADE_MAX = 2048 };
struct Made {
  const void *block;
  Kind kind;
};
QZ_MACHBSS Made sMade[MADE_MAX];
QZ_MACHBSS bool sMadeFullSaid;

Kind KindOf(const void *block) {
  for (const Made &m : sMade)
    if (m.block == block) return m.kind;
  return NONE;
}

void Remember(const void *block, Kind kind) {
  for (Made &m : sMade)
    if (!m.block) {
      m = Made{block, kind};
      return;
    }
  if (!sMadeFullSaid) {
    sMadeFullSaid = true;
    std::fprintf(stderr, "audio: more than %d sound files loaded at once; their kinds are no longer checked\n",
                 (int)MADE_MAX);
  }
}

void Forget(const void *block) {
  for (Made &m : sMade)
    if (m.block == block) m = Made{};
}

// A recorded file used as `kind`: the loader's own blocks only as the kind
// they were loaded as; memory the game recorded itself as it says.
void *Reuse(const void *recorded, Kind kind) {
  const Kind k = KindOf(recorded);
  return k == NONE || k == kind ? (void *)recorded : nullptr;
}

// A table of `count` words at `at` lies inside a member of `size` bytes.
bool TableFits(u32 size, u32 at, u32 count) { return size >= at && count <= (size - at) / 4; }

// Links in a block come from nothing the file said.
void ClearBankLinks(u8 *bank, u32 blockSize) {
  if (blockSize > BANK_LINKS) std::memset(bank + BANK_LINKS, 0, (blockSize < BANK_LINKS_END ? blockSize : BANK_LINKS_END) - BANK_LINKS);
}
void ClearArcHead(u8 *arc) { std::memset(arc + ARC_HEAD, 0, 8); }

void DisposeCallback(void *block, void *archive, u32 fileId) {
  Forget(block);
  if (!archive) return;
  OSIntrMode e = OS_DisableInterrupts();
  QVS_SndArc *old = QVS_SndArcSetCurrent((QVS_SndArc *)archive);
  if (QVS_SndArcGetFileAddress(fileId) == block) QVS_SndArcSetFileAddress(fileId, nullptr);
  QVS_SndArcSetCurrent(old);
  OS_RestoreInterrupts(e);
}

void SeqDisposeCallback(void *block, u32 size, void *archive, u32 id) {
  DisposeCallback(block, archive, id);
  SND_InvalidateSeqData(block, (u8 *)block + size);
}

void BankDisposeCallback(void *block, u32 size, void *archive, u32 id) {
  DisposeCallback(block, archive, id);
  SND_InvalidateBankData(block, (u8 *)block + size);
  SND_DestroyBank(block);
}

void WaveArcDisposeCallback(void *block, u32 size, void *archive, u32 id) {
  DisposeCallback(block, archive, id);
  SND_InvalidateWaveData(block, (u8 *)block + size);
  SND_DestroyWaveArc(block);
}

void WaveArcTableDisposeCallback(void *block, u32, void *archive, u32 id) {
  DisposeCallback(block, archive, id);
  SND_DestroyWaveArc(block);
}

void SingleWaveDisposeCallback(void *block, u32 size, void *waveArc, u32 index) {
  if (SND_GetWaveDataAddress(waveArc, (int)index) == block) SND_SetWaveDataAddress(waveArc, (int)index, nullptr);
  SND_InvalidateWaveData(block, (u8 *)block + size);
}

// Reads a member file; a whole bank file is widened in place so that its
// four wave archive links hold host addresses.
int PortSndArcReadFile(u32 fileId, void *dest, u32 size, u32 offset) {
  const int n = QVS_SndArcReadFile(fileId, dest, size, offset);
  u8 *b = (u8 *)dest;
  if (n >= 0 && (u32)n == size && offset == 0 && size == QVS_SndArcGetFileSize(fileId) && size >= 60 &&
      std::memcmp(b, "SBNK", 4) == 0) {
    std::memmove(b + BANK_LINKS_END, b + BANK_FILE_COUNT, size - BANK_FILE_COUNT);
    std::memset(b + BANK_LINKS, 0, BANK_LINKS_END - BANK_LINKS);
  }
  return n;
}

// Reads a whole file into a block of `least` bytes or its size plus the
// spare, whichever is more.
u8 *LoadInto(u32 fileId, QVS_SndHeapDisposeCallback callback, void *archive, u32 id, QVS_SndHeap heap, u32 least,
             u32 *blockSize) {
  const u32 size = QVS_SndArcGetFileSize(fileId);
  if (size == 0 || !heap || size > 0xFFFFFFFFu - 2 * SPARE) return nullptr;
  *blockSize = size + SPARE < least ? least : size + SPARE;
  u8 *b = (u8 *)QVS_SndHeapAlloc(heap, *blockSize, callback, archive, id);
  if (!b) return nullptr;
  if (PortSndArcReadFile(fileId, b, size, 0) != (int)size) {
    *blockSize = 0;  // the caller still clears its links
    return b;
  }
  DC_StoreRange(b, size);
  return b;
}

// A whole file of a kind, from memory when it is recorded; registered loads
// are recorded. A failed bank or wave archive read still gets empty links.
void *LoadWhole(Kind kind, u32 fileId, QVS_SndHeap heap, BOOL reg) {
  if (void *a = QVS_SndArcGetFileAddress(fileId)) return Reuse(a, kind);
  static QVS_SndHeapDisposeCallback const kCallbacks[] = {nullptr, SeqDisposeCallback, BankDisposeCallback,
                                                          WaveArcDisposeCallback, SeqDisposeCallback};
  QVS_SndArc *arc = reg ? QVS_SndArcGetCurrent() : nullptr;
  u32 blockSize = 0;
  // A bank is never smaller than its links, which the driver writes.
  u8 *b = LoadInto(fileId, kCallbacks[kind], arc, fileId, heap, kind == BANK ? (u32)BANK_LINKS_END : 0u, &blockSize);
  if (!b) return nullptr;
  if (kind == BANK) ClearBankLinks(b, BANK_LINKS_END);
  if (kind == WAVEARC) ClearArcHead(b);
  Remember(b, kind);
  if (blockSize == 0) return nullptr;
  if (reg) {
    QVS_SndArcSetFileAddress(fileId, b);
    if (QVS_SndArcGetFileAddress(fileId) != b) return nullptr;  // no room to record it
  }
  return b;
}

// The table of a wave archive whose waves are loaded one by one.
void *LoadWaveArcTable(u32 fileId, QVS_SndHeap heap, BOOL reg) {
  if (void *a = QVS_SndArcGetFileAddress(fileId)) return Reuse(a, WAVETABLE);
  if (QVS_SndArcReadFile(fileId, sWaveArcHeader, ARC_HEADER, 0) != (int)ARC_HEADER) return nullptr;
  const u64 n = Get32(sWaveArcHeader + ARC_COUNT);
  const u32 fileSize = QVS_SndArcGetFileSize(fileId);
  if (!heap || fileSize < ARC_TABLE || n > (fileSize - ARC_TABLE) / 4) return nullptr;
  const u64 size = 8 * n + 96;
  if (size > 0xFFFFFFFFu) return nullptr;
  u8 *b = (u8 *)QVS_SndHeapAlloc(heap, (u32)size, WaveArcTableDisposeCallback, reg ? QVS_SndArcGetCurrent() : nullptr,
                                 fileId);
  if (!b) return nullptr;
  const int got = QVS_SndArcReadFile(fileId, b, (u32)(4 * n + 64), 0);
  ClearArcHead(b);
  Remember(b, WAVETABLE);
  if (got != (int)(4 * n + 64)) return nullptr;
  std::memcpy(b + ARC_TABLE + 4 * n, b + ARC_TABLE, 4 * n);
  std::memset(b + ARC_TABLE, 0, 4 * n);
  DC_StoreRange(b, (u32)(8 * n + 64));
  if (reg) {
    QVS_SndArcSetFileAddress(fileId, b);
    if (QVS_SndArcGetFileAddress(fileId) != b) return nullptr;
  }
  return b;
}

// One wave of a single-wave table; its bytes must lie in the file, after
// the previous wave's.
bool LoadSingleWave(u8 *waveArc, int index, u32 fileId, QVS_SndHeap heap) {
  if (SND_GetWaveDataAddress(waveArc, index)) return true;
  const u32 n = SND_GetWaveDataCount(waveArc);
  if (index < 0 || (u32)index >= n) return false;
  const u8 *offsets = waveArc + ARC_TABLE + 4 * n;
  const u32 start = Get32(offsets + 4 * (u32)index);
  const u32 end = (u32)index + 1 < n ? Get32(offsets + 4 * ((u32)index + 1)) : Get32(waveArc + ARC_SIZE);
  if (start >= end || end > QVS_SndArcGetFileSize(fileId) || !heap) return false;
  const u32 length = end - start;
  u8 *b = (u8 *)QVS_SndHeapAlloc(heap, length + SPARE, SingleWaveDisposeCallback, waveArc, (u32)index);
  if (!b || QVS_SndArcReadFile(fileId, b, length, start) != (int)length) return false;
  DC_StoreRange(b, length);
  SND_SetWaveDataAddress(waveArc, index, b);
  return SND_GetWaveDataAddress(waveArc, index) == b;
}

// The waves that the bank's instruments of one slot play.
// The bank's instruments are counted within its file (count at 56, table
// from 60 in the file's form), else the walk is refused.
bool LoadSingleWaves(u8 *waveArc, const void *bank, u32 bankSize, int slot, u32 fileId, QVS_SndHeap heap) {
  if (!bank || !waveArc || !TableFits(bankSize, 60, Get32((const u8 *)bank + BANK_LINKS_END))) return false;
  SNDInstPos pos = SND_GetFirstInstDataPos(bank);
  SNDInstData inst;
  while (SND_GetNextInstData(bank, &inst, &pos))
    if (inst.type == 1 && inst.waveArc == slot && !LoadSingleWave(waveArc, inst.wave, fileId, heap)) return false;
  return true;
}

void Give(void **out, void *v) {
  if (out) *out = v;
}

}  // namespace

extern "C" {

void QVSi_SndLoaderForget(const void *start, const void *end) {
  for (Made &m : sMade)
    if (m.block >= start && m.block < end) m = Made{};
}

void *QVSi_SndArcLoadFile(u32 fileId, QVS_SndHeapDisposeCallback callback, void *archive, u32 id, QVS_SndHeap heap) {
  u32 blockSize = 0;
  u8 *b = LoadInto(fileId, callback, archive, id, heap, 0, &blockSize);
  return blockSize ? b : nullptr;
}

int QVSi_SndArcLoadSeq(int seqNo, u32 flags, QVS_SndHeap heap, BOOL reg, void **outSeq) {
  const QVS_SndArcSeqInfo *info = QVS_SndArcGetSeqInfo(seqNo);
  if (!info) return QVS_SND_ARC_NO_SEQ;
  const u32 fileId = info->fileId;
  if (int r = QVSi_SndArcLoadBank(info->param.bankNo, flags, heap, reg, nullptr)) return r;
  void *seq;
  if (flags & QVS_SND_ARC_LOAD_SEQ) {
    if (!(seq = LoadWhole(SEQ, fileId, heap, reg))) return QVS_SND_ARC_SEQ_FAILED;
  } else {
    seq = Reuse(QVS_SndArcGetFileAddress(fileId), SEQ);
  }
  Give(outSeq, seq);
  return QVS_SND_ARC_LOAD_OK;
}

int QVSi_SndArcLoadBank(int bankNo, u32 flags, QVS_SndHeap heap, BOOL reg, void **outBank) {
  const QVS_SndArcBankInfo *info = QVS_SndArcGetBankInfo(bankNo);
  if (!info) return QVS_SND_ARC_NO_BANK;
  void *bank;
  if (flags & QVS_SND_ARC_LOAD_BANK) {
    if (!(bank = LoadWhole(BANK, info->fileId, heap, reg))) return QVS_SND_ARC_BANK_FAILED;
  } else {
    bank = Reuse(QVS_SndArcGetFileAddress(info->fileId), BANK);
  }
  for (int slot = 0; slot < 4; slot++) {
    const u16 no = info->waveArcNo[slot];
    if (no == 0xFFFF) continue;
    const QVS_SndArcWaveArcInfo *wa = QVS_SndArcGetWaveArcInfo(no);
    if (!wa) return QVS_SND_ARC_NO_WAVEARC;
    void *waveArc = nullptr;
    if (int r = QVSi_SndArcLoadWaveArc(no, flags, heap, reg, &waveArc)) return r;
    if ((wa->word >> 24 & 1) && (flags & QVS_SND_ARC_LOAD_WAVE) &&
        !LoadSingleWaves((u8 *)waveArc, bank, QVS_SndArcGetFileSize(info->fileId), slot, wa->word & 0xFFFFFF, heap))
      return QVS_SND_ARC_WAVE_FAILED;
    if (bank && waveArc) SND_AssignWaveArc(bank, slot, waveArc);
  }
  Give(outBank, bank);
  return QVS_SND_ARC_LOAD_OK;
}

int QVSi_SndArcLoadWaveArc(int waveArcNo, u32 flags, QVS_SndHeap heap, BOOL reg, void **outWaveArc) {
  const QVS_SndArcWaveArcInfo *info = QVS_SndArcGetWaveArcInfo(waveArcNo);
  if (!info) return QVS_SND_ARC_NO_WAVEARC;
  const u32 fileId = info->word & 0xFFFFFF;
  void *arc;
  if (flags & QVS_SND_ARC_LOAD_WAVE) {
    arc = (info->word >> 24 & 1) ? LoadWaveArcTable(fileId, heap, reg) : LoadWhole(WAVEARC, fileId, heap, reg);
    if (!arc) return QVS_SND_ARC_WAVE_FAILED;
  } else {
    arc = Reuse(QVS_SndArcGetFileAddress(fileId), (info->word >> 24 & 1) ? WAVETABLE : WAVEARC);
  }
  Give(outWaveArc, arc);
  return QVS_SND_ARC_LOAD_OK;
}

int QVSi_SndArcLoadSeqArc(int seqArcNo, u32 flags, QVS_SndHeap heap, BOOL reg, void **outSeqArc) {
  const QVS_SndArcSeqArcInfo *info = QVS_SndArcGetSeqArcInfo(seqArcNo);
  if (!info) return QVS_SND_ARC_NO_SEQARC;
  void *arc;
  if (flags & QVS_SND_ARC_LOAD_SEQARC) {
    if (!(arc = LoadWhole(SEQARC, info->fileId, heap, reg))) return QVS_SND_ARC_SEQARC_FAILED;
  } else {
    arc = Reuse(QVS_SndArcGetFileAddress(info->fileId), SEQARC);
  }
  Give(outSeqArc, arc);
  return QVS_SND_ARC_LOAD_OK;
}

int QVSi_SndArcLoadGroup(int groupNo, QVS_SndHeap heap) {
  const QVS_SndArcGroupInfo *g = QVS_SndArcGetGroupInfo(groupNo);
  if (!g) return QVS_SND_ARC_NO_GROUP;
  for (u32 i = 0; i < g->count; i++) {
    const QVS_SndArcGroupItem &it = g->item[i];
    int r = 0;
    switch (it.type) {
    case 0: r = QVSi_SndArcLoadSeq((int)it.index, it.loadFlag, heap, TRUE, nullptr); break;
    case 1: r = QVSi_SndArcLoadBank((int)it.index, it.loadFlag, heap, TRUE, nullptr); break;
    case 2: r = QVSi_SndArcLoadWaveArc((int)it.index, it.loadFlag, heap, TRUE, nullptr); break;
    case 3: r = QVSi_SndArcLoadSeqArc((int)it.index, it.loadFlag, heap, TRUE, nullptr); break;
    default: break;
    }
    if (r) return r;
  }
  return QVS_SND_ARC_LOAD_OK;
}

BOOL QVS_SndArcLoadSeq(int seqNo, QVS_SndHeap heap) {
  return QVSi_SndArcLoadSeq(seqNo, QVS_SND_ARC_LOAD_ALL, heap, TRUE, nullptr) == 0;
}
BOOL QVS_SndArcLoadSeqEx(int seqNo, u32 flags, QVS_SndHeap heap) {
  return QVSi_SndArcLoadSeq(seqNo, flags, heap, TRUE, nullptr) == 0;
}
BOOL QVS_SndArcLoadBank(int bankNo, QVS_SndHeap heap) {
  return QVSi_SndArcLoadBank(bankNo, QVS_SND_ARC_LOAD_ALL, heap, TRUE, nullptr) == 0;
}
BOOL QVS_SndArcLoadWaveArc(int waveArcNo, QVS_SndHeap heap) {
  return QVSi_SndArcLoadWaveArc(waveArcNo, QVS_SND_ARC_LOAD_ALL, heap, TRUE, nullptr) == 0;
}
BOOL QVS_SndArcLoadGroup(int groupNo, QVS_SndHeap heap) { return QVSi_SndArcLoadGroup(groupNo, heap) == 0; }

}  // extern "C"
