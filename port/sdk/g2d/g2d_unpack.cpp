// Host copies of the 2D resource records. Each call measures, then builds
// the records into a buffer of the process-wide cache, keyed by the file and
// the block kind; the cache lives outside machine memory, so the heap's free
// and the machine reset drop its entries explicitly.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "fnd/fnd_reslen.h"
#include "g2d/g2d_data.h"
#include "os/os_reset.h"

namespace {

// A field of a conversion: kind 1 copies len bytes, kind 2 widens the u32
// offset at src to a pointer from the record (base 0) or the outer base (1).
struct Field {
  // src and len are single bytes, so a file record described here must keep its offsets below 256.
  u8 kind, base, src, len;
  u16 dst;
};
struct Desc {
  // srcSize is the record's stride in the file and dstSize its stride in host memory, which
  // differs where offsets widen to pointers.
  u16 srcSize, dstSize;
  // Unused places are zero-initialised, and their kind 0 ends the list for Conv.
  Field f[8];
};

#define CP(s, n, d) {1, 0, s, n, (u16)(d)}
#define PR(s, d) {2, 0, s, 0, (u16)(d)}
#define PO(s, d) {2, 1, s, 0, (u16)(d)}
#define OFF(T, m) offsetof(T, m)

const Desc dChar = {28, sizeof(G2dCharacterData),
                    {CP(0, 2, OFF(G2dCharacterData, H)), CP(2, 2, OFF(G2dCharacterData, W)),
                     CP(4, 4, OFF(G2dCharacterData, pixelFmt)), CP(8, 4, OFF(G2dCharacterData, mappingType)),
                     CP(12, 4, OFF(G2dCharacterData, characterFmt)), CP(16, 4, OFF(G2dCharacterData, szByte)),
                     PR(20, OFF(G2dCharacterData, pRawData))}};
const Desc dPltt = {16, sizeof(G2dPaletteData),
                    {CP(0, 4, OFF(G2dPaletteData, fmt)), CP(4, 4, OFF(G2dPaletteData, bExtendedPlt)),
                     CP(8, 4, OFF(G2dPaletteData, szByte)), PR(12, OFF(G2dPaletteData, pRawData))}};
const Desc dPlttCmp = {8, sizeof(G2dPaletteCompressInfo),
                       {CP(0, 2, OFF(G2dPaletteCompressInfo, numPalette)),
                        CP(2, 2, OFF(G2dPaletteCompressInfo, pad16)),
                        PR(4, OFF(G2dPaletteCompressInfo, pPlttIdxTbl))}};
// The offsets at 4, 12 and 20 are left out because they lead to records that must be built too;
// BuildCellBank sets those pointers afterwards.
const Desc dCellBank = {24, sizeof(G2dCellDataBank),
                        {CP(0, 2, OFF(G2dCellDataBank, numCells)), CP(2, 2, OFF(G2dCellDataBank, cellBankAttr)),
                         CP(8, 4, OFF(G2dCellDataBank, cellVramMappingType))}};
const Desc dCell = {8, sizeof(G2dCellData),
                    {CP(0, 2, OFF(G2dCellData, numOAMAttrs)), CP(2, 2, OFF(G2dCellData, cellAttr)),
                     PO(4, OFF(G2dCellData, pOamAttrArray))}};
// The first fields use G2dCellData's offsets, so cellData must stay at the start of
// G2dCellDataWithBR. The last copy moves 8 bytes at once from maxX on, so the four bounds must
// stay adjacent.
const Desc dCellBR = {16, sizeof(G2dCellDataWithBR),
                      {CP(0, 2, OFF(G2dCellData, numOAMAttrs)), CP(2, 2, OFF(G2dCellData, cellAttr)),
                       PO(4, OFF(G2dCellData, pOamAttrArray)), CP(8, 8, OFF(G2dCellDataWithBR, maxX))}};
const Desc dVram = {8, sizeof(G2dVramTransferData),
                    {CP(0, 4, OFF(G2dVramTransferData, szByteMax)),
                     PR(4, OFF(G2dVramTransferData, pCellTransferDataArray))}};
const Desc dUdBlk = {8, 8, {CP(0, 4, 0), CP(4, 4, 4)}};
const Desc dCellAttrBank = {8, sizeof(G2dUserExCellAttrBank),
                            {CP(0, 2, OFF(G2dUserExCellAttrBank, numCells)),
                             CP(2, 2, OFF(G2dUserExCellAttrBank, numAttribute))}};
const Desc dCellAttr = {4, sizeof(G2dUserExCellAttr), {PO(0, 0)}};
const Desc dAnimBank = {24, sizeof(G2dAnimBank),
                        {CP(0, 2, OFF(G2dAnimBank, numSequences)), CP(2, 2, OFF(G2dAnimBank, numTotalFrames)),
                         PR(12, OFF(G2dAnimBank, pAnimContents))}};
const Desc dAnimSeq = {16, sizeof(G2dAnimSequence),
                       {CP(0, 2, OFF(G2dAnimSequence, numFrames)), CP(2, 2, OFF(G2dAnimSequence, loopStartFrameIdx)),
                        CP(4, 4, OFF(G2dAnimSequence, animType)), CP(8, 4, OFF(G2dAnimSequence, animPlayMode))}};
const Desc dAnimFrame = {8, sizeof(G2dAnimFrame),
                         {PO(0, OFF(G2dAnimFrame, pContent)), CP(4, 2, OFF(G2dAnimFrame, frames)),
                          CP(6, 2, OFF(G2dAnimFrame, pad16))}};
const Desc dAnimAttrBank = {8, sizeof(G2dUserExAnimAttrBank),
                            {CP(0, 2, OFF(G2dUserExAnimAttrBank, numSequences)),
                             CP(2, 2, OFF(G2dUserExAnimAttrBank, numAttribute))}};
const Desc dAnimSeqAttr = {12, sizeof(G2dUserExAnimSequenceAttr),
                           {CP(0, 2, OFF(G2dUserExAnimSequenceAttr, numFrames)),
                            CP(2, 2, OFF(G2dUserExAnimSequenceAttr, pad16)),
                            PO(4, OFF(G2dUserExAnimSequenceAttr, pAttr))}};
const Desc dAnimFrmAttr = {4, sizeof(G2dUserExAnimFrameAttr), {PO(0, 0)}};
const Desc dMCBank = {20, sizeof(G2dMultiCellDataBank),
                      {CP(0, 2, OFF(G2dMultiCellDataBank, numMultiCellData)),
                       CP(2, 2, OFF(G2dMultiCellDataBank, pad16)),
                       PR(8, OFF(G2dMultiCellDataBank, pHierarchyDataArray))}};
const Desc dMC = {8, sizeof(G2dMultiCellData),
                  {CP(0, 2, OFF(G2dMultiCellData, numNodes)), CP(2, 2, OFF(G2dMultiCellData, numCellAnim)),
                   PO(4, OFF(G2dMultiCellData, pHierDataArray))}};
// The glyph offset counts from the start of the file, which BuildFont passes as the outer base.
const Desc dFontInfo = {20, sizeof(G2dFontInfo),
                        {CP(0, 1, OFF(G2dFontInfo, fontType)), CP(1, 1, OFF(G2dFontInfo, lineFeed)),
                         CP(2, 2, OFF(G2dFontInfo, alterCharIndex)), CP(4, 3, OFF(G2dFontInfo, defaultWidth)),
                         CP(7, 1, OFF(G2dFontInfo, encoding)), PO(8, OFF(G2dFontInfo, pGlyph))}};
const Desc dFontWidth = {8, sizeof(G2dFontWidth),
                         {CP(0, 2, OFF(G2dFontWidth, indexBegin)), CP(2, 2, OFF(G2dFontWidth, indexEnd))}};
const Desc dFontMap = {12, sizeof(G2dFontMap),
                       {CP(0, 2, OFF(G2dFontMap, ccodeBegin)), CP(2, 2, OFF(G2dFontMap, ccodeEnd)),
                        CP(4, 2, OFF(G2dFontMap, mappingMethod)), CP(6, 2, OFF(G2dFontMap, reserved))}};

// memcpy allows any alignment; the bytes are taken in host order, so file and host must agree on
// it.
inline u32 Rd32(const u8 *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}
inline u16 Rd16(const u8 *p) {
  u16 v;
  std::memcpy(&v, p, 2);
  return v;
}

// Records are taken from an arena; with a null base nothing is written and
// the used size is the measure. Every read of the file goes through Has,
// which bounds it by [lo, hi) (the block, or the file for a font's chains):
// a read outside marks the build bad and reads nothing, so the measuring
// pass finds a damaged block before anything is built.
struct Arena {
  u8 *base;
  size_t used;
  const u8 *lo = nullptr, *hi = nullptr;  // no bound when lo is null
  bool bad = false;
  // Sizes round up to 8 to keep the next record aligned: 20 bytes use 24. Both passes must make
  // the same calls in the same order, or the filled records would not fit the measured size.
  void *Take(size_t n) {
    void *p = base ? base + used : nullptr;
    used += (n + 7) & ~size_t(7);
    return p;
  }
  bool Has(const u8 *p, u64 n) {
    // Compares with the bytes left instead of forming p + n, which could overflow for a large
    // count.
    if (!lo || (p >= lo && p <= hi && n <= (u64)(hi - p))) return true;
    bad = true;
    return false;
  }
  // A refused read yields 0, which the builders take as no offset or no items, so their loops end
  // by themselves.
  u32 R32(const u8 *p) { return Has(p, 4) ? Rd32(p) : 0; }
  u16 R16(const u8 *p) { return Has(p, 2) ? Rd16(p) : 0; }
};

void Conv(Arena &a, const Desc &d, const u8 *src, void *dst, const u8 *outer) {
  // The bounds are tested before the null destination, so the measuring pass checks the same
  // records that the fill pass will write.
  if (!a.Has(src, d.srcSize)) return;
  if (!dst) return;
  u8 *out = (u8 *)dst;
  // Clears padding and fields the table omits; optional pointers that are never set thus stay
  // null.
  std::memset(out, 0, d.dstSize);
  for (const Field &f : d.f) {
    if (f.kind == 0) break;
    if (f.kind == 1) {
      std::memcpy(out + f.dst, src + f.src, f.len);
    } else {
      // The result points into the file itself, so the file must stay in memory while the record
      // is used. An offset of 0 gives the base, not null.
      const u8 *p = (f.base ? outer : src) + Rd32(src + f.src);
      std::memcpy(out + f.dst, &p, sizeof p);
    }
  }
}

void ConvN(Arena &a, const Desc &d, const u8 *src, void *dst, const u8 *outer, u32 n) {
  // One check covers the whole array before any element is written, with the product in 64 bits so
  // that it cannot wrap.
  if (!a.Has(src, (u64)d.srcSize * n)) return;
  if (!dst) return;
  for (u32 i = 0; i < n; i++) Conv(a, d, src + (size_t)d.srcSize * i, (u8 *)dst + (size_t)d.dstSize * i, outer);
}

template <class T>
void SetPtr(void *rec, size_t offset, T *p) {
  // rec is null in the measuring pass, where there is nothing to link.
  if (rec) std::memcpy((u8 *)rec + offset, &p, sizeof p);
}

// A builder runs twice on the same file, first to measure and then to fill, so its path may depend
// on the file's contents but not on whether memory is present.
typedef void *(*Builder)(Arena &a, const u8 *src, const u8 *file);

void *BuildChar(Arena &a, const u8 *src, const u8 *) {
  void *r = a.Take(dChar.dstSize);
  Conv(a, dChar, src, r, src);
  return r;
}
void *BuildPltt(Arena &a, const u8 *src, const u8 *) {
  void *r = a.Take(dPltt.dstSize);
  Conv(a, dPltt, src, r, src);
  return r;
}
void *BuildPlttCmp(Arena &a, const u8 *src, const u8 *) {
  void *r = a.Take(dPlttCmp.dstSize);
  Conv(a, dPlttCmp, src, r, src);
  return r;
}

// The user attribute block of cells and multi-cells.
void *BuildCellAttrs(Arena &a, const u8 *src) {
  void *r = a.Take(sizeof(G2dExtendedData));
  Conv(a, dUdBlk, src, r, src);
  const u8 *bank = src + 8;
  // The bank follows the 8-byte block header, and its offsets count from the bank, not from the
  // block.
  Conv(a, dCellAttrBank, bank, r ? (u8 *)r + offsetof(G2dExtendedData, attrBank) : nullptr, bank);
  u16 n = a.R16(bank);
  void *items = a.Take((size_t)dCellAttr.dstSize * n);
  ConvN(a, dCellAttr, bank + a.R32(bank + 4), items, bank, n);
  // attrBank is embedded in the extended data, so the two offsets add up to the field's place in
  // r.
  SetPtr(r, offsetof(G2dExtendedData, attrBank) + offsetof(G2dUserExCellAttrBank, pCellAttrArray), items);
  return r;
}

void *BuildCellBank(Arena &a, const u8 *src, const u8 *) {
  void *r = a.Take(dCellBank.dstSize);
  Conv(a, dCellBank, src, r, src);
  u16 n = a.R16(src);
  // Bit 0 of the bank's attributes selects 16-byte cells with a bounding rectangle over 8-byte
  // ones. QVS_G2dGetCellDataByIdx tests the same bit to step through the host array.
  const Desc &dc = (a.R16(src + 2) & 1) ? dCellBR : dCell;
  const u8 *cells = src + a.R32(src + 4);
  void *hostCells = a.Take((size_t)dc.dstSize * n);
  // The cells' object offsets count from the end of the cell array: with three 16-byte cells the
  // base is 48 bytes past the first.
  ConvN(a, dc, cells, hostCells, cells + (size_t)dc.srcSize * n, n);
  SetPtr(r, offsetof(G2dCellDataBank, pCellDataArrayHead), (G2dCellData *)hostCells);
  // Offset 0 means the bank has no transfer data, and the host pointer stays null.
  if (u32 off = a.R32(src + 12)) {
    void *v = a.Take(dVram.dstSize);
    Conv(a, dVram, src + off, v, src + off);
    SetPtr(r, offsetof(G2dCellDataBank, pVramTransferData), (G2dVramTransferData *)v);
  }
  if (u32 off = a.R32(src + 20)) SetPtr(r, offsetof(G2dCellDataBank, pExtendedData), BuildCellAttrs(a, src + off));
  return r;
}

void *BuildAnimBank(Arena &a, const u8 *src, const u8 *) {
  void *r = a.Take(dAnimBank.dstSize);
  Conv(a, dAnimBank, src, r, src);
  u16 n = a.R16(src);
  // Sequences, frames and frame contents are three separate areas, each found by an offset from
  // the bank.
  const u8 *seqs = src + a.R32(src + 4);
  const u8 *frames = src + a.R32(src + 8);
  const u8 *elems = src + a.R32(src + 12);
  u8 *hostSeqs = (u8 *)a.Take((size_t)dAnimSeq.dstSize * n);
  void *firstFrames = a.Take(0);  // the frame run starts here, also with no sequences
  for (u16 i = 0; i < n; i++) {
    const u8 *s = seqs + 16 * (size_t)i;
    u8 *hs = hostSeqs ? hostSeqs + (size_t)dAnimSeq.dstSize * i : nullptr;
    Conv(a, dAnimSeq, s, hs, src);
    u16 nf = a.R16(s);
    void *hf = a.Take((size_t)dAnimFrame.dstSize * nf);
    // The sequence's frame offset counts from the frame area, while each frame's content offset
    // counts from elems.
    ConvN(a, dAnimFrame, frames + a.R32(s + 12), hf, elems, nf);
    SetPtr(hs, offsetof(G2dAnimSequence, pAnmFrameArray), (G2dAnimFrame *)hf);
  }
  SetPtr(r, offsetof(G2dAnimBank, pSequenceArrayHead), (G2dAnimSequence *)hostSeqs);
  // The loop takes nothing but frames, so the frames of all sequences lie in one run, in sequence
  // order, and this pointer heads it.
  SetPtr(r, offsetof(G2dAnimBank, pFrameArray), (G2dAnimFrame *)firstFrames);
  if (u32 off = a.R32(src + 20)) {
    const u8 *ud = src + off;
    void *x = a.Take(sizeof(G2dAnimExtendedData));
    Conv(a, dUdBlk, ud, x, ud);
    const u8 *bank = ud + 8;
    u8 *hb = x ? (u8 *)x + offsetof(G2dAnimExtendedData, attrBank) : nullptr;
    Conv(a, dAnimAttrBank, bank, hb, bank);
    u16 ns = a.R16(bank);
    const u8 *sa = bank + a.R32(bank + 4);
    u8 *hsa = (u8 *)a.Take((size_t)dAnimSeqAttr.dstSize * ns);
    // Same pattern as the sequences above: the sequence array is taken first, then each sequence's
    // frame attributes behind it, with offsets counted from the attribute bank.
    for (u16 i = 0; i < ns; i++) {
      const u8 *s = sa + 12 * (size_t)i;
      u8 *hs = hsa ? hsa + (size_t)dAnimSeqAttr.dstSize * i : nullptr;
      Conv(a, dAnimSeqAttr, s, hs, bank);
      u16 nf = a.R16(s);
      void *hf = a.Take((size_t)dAnimFrmAttr.dstSize * nf);
      ConvN(a, dAnimFrmAttr, bank + a.R32(s + 8), hf, bank, nf);
      SetPtr(hs, offsetof(G2dUserExAnimSequenceAttr, pAnmFrmAttrArray), (G2dUserExAnimFrameAttr *)hf);
    }
    SetPtr(hb, offsetof(G2dUserExAnimAttrBank, pAnmSeqAttrArray), (G2dUserExAnimSequenceAttr *)hsa);
    SetPtr(r, offsetof(G2dAnimBank, pExtendedData), (G2dAnimExtendedData *)x);
  }
  return r;
}

void *BuildMCBank(Arena &a, const u8 *src, const u8 *) {
  void *r = a.Take(dMCBank.dstSize);
  Conv(a, dMCBank, src, r, src);
  u16 n = a.R16(src);
  void *mcs = a.Take((size_t)dMC.dstSize * n);
  // The nodes of each multi-cell are located from the hierarchy area, whose offset stands at 8 in
  // the bank.
  ConvN(a, dMC, src + a.R32(src + 4), mcs, src + a.R32(src + 8), n);
  SetPtr(r, offsetof(G2dMultiCellDataBank, pMultiCellDataArray), (G2dMultiCellData *)mcs);
  if (u32 off = a.R32(src + 16)) SetPtr(r, offsetof(G2dMultiCellDataBank, pExtendedData), BuildCellAttrs(a, src + off));
  return r;
}

// A chain block's bytes after its fixed part, from the size of its block
// (whose 8-byte header stands before data); 0 when that block lies outside.
size_t TailLength(Arena &a, const u8 *data, size_t fixed) {
  if (!a.Has(data - 8, 8)) return 0;
  u32 size = Rd32(data - 4);
  // A block of 24 bytes with a fixed part of 8 leaves 8 bytes of tail; a size too small for its
  // fixed part counts as no tail instead of wrapping.
  size_t tail = size < fixed + 8 ? 0 : size - 8 - fixed;
  return a.Has(data + fixed, tail) ? tail : 0;
}

// The chains are bounded by the file ([a.lo, a.hi) when known); each link is
// a block of the file, so a chain longer than the file's block count loops.
void *BuildFont(Arena &a, const u8 *, const u8 *file) {
  // The block is looked up from the file again, so the src argument goes unused.
  G2dBinaryBlockHeader *h = QVS_G2dFindBinaryBlock((void *)file, G2D_BLK_FINF);
  if (!h) {
    a.bad = true;
    return nullptr;
  }
  const u8 *src = (const u8 *)h + 8;
  const u32 maxLinks = Rd16(file + 14);
  void *r = a.Take(dFontInfo.dstSize);
  Conv(a, dFontInfo, src, r, file);
  // prev and link name the pointer field that the next record goes into: first pWidth in the font
  // info, then pNext of the record before. The last pNext stays null from Conv's clearing.
  void *prev = r;
  size_t link = offsetof(G2dFontInfo, pWidth);
  u32 links = 0;
  // The step reads the next link's offset from the file record, at 4 here and at 8 for maps; a bad
  // read gives 0 and ends the chain.
  for (u32 off = a.R32(src + 12); off && !a.bad; off = a.R32(file + off + 4)) {
    if (++links > maxLinks) a.bad = true;
    const u8 *d = file + off;
    size_t tail = TailLength(a, d, 8);
    // The struct and its variable tail share one piece, with the tail starting right behind the
    // struct.
    void *w = a.Take(dFontWidth.dstSize + tail);
    Conv(a, dFontWidth, d, w, file);
    if (w && !a.bad) std::memcpy((u8 *)w + dFontWidth.dstSize, d + 8, tail);
    SetPtr(prev, link, (G2dFontWidth *)w);
    prev = w;
    link = offsetof(G2dFontWidth, pNext);
  }
  prev = r;
  // The map chain starts over from the font info, with its own link count and a fixed part of 12
  // bytes.
  link = offsetof(G2dFontInfo, pMap);
  links = 0;
  for (u32 off = a.R32(src + 16); off && !a.bad; off = a.R32(file + off + 8)) {
    if (++links > maxLinks) a.bad = true;
    const u8 *d = file + off;
    size_t tail = TailLength(a, d, 12);
    void *m = a.Take(dFontMap.dstSize + tail);
    Conv(a, dFontMap, d, m, file);
    if (m && !a.bad) std::memcpy((u8 *)m + dFontMap.dstSize, d + 12, tail);
    SetPtr(prev, link, (G2dFontMap *)m);
    prev = m;
    link = offsetof(G2dFontMap, pNext);
  }
  return r;
}

struct G2dUnpackEntry {
  // A lookup key; the entry owns buffer but not the file.
  const void *file;
  u32 kind;
  void *buffer;
  // The capacity fixed at allocation; a later build that needs less leaves it unchanged.
  size_t size;
};

// Host memory, outside the machine snapshot: a restore never overwrites the
// held lock or the buffers' owners.
std::mutex sLock;
// Growth may move this array, which is why the index stores positions and not pointers.
G2dUnpackEntry *sUnpacked;
// Written with sLock held; atomic so that WIN_G2dNumUnpacked can read it without the lock.
std::atomic<u32> sNumUnpacked;
u32 sMaxUnpacked;
// A ring of buffers already dropped from the cache but not yet freed.
void *sFreeDelay[64];
u32 sFreeDelayIdx;

// The entries of each (file, kind), by array position, so a lookup need not
// scan the whole array; the first match is still the lowest position.
struct Key {
  const void *file;
  u32 kind;
  bool operator==(const Key &o) const { return file == o.file && kind == o.kind; }
};
struct KeyHash {
  size_t operator()(const Key &k) const { return std::hash<const void *>()(k.file) * 31 + k.kind; }
};
typedef std::unordered_map<Key, std::vector<u32>, KeyHash> Index;
Index *sIndex;  // made on first use

Index &TheIndex() {
  if (!sIndex) sIndex = new Index;
  return *sIndex;
}

// Neither allocates, so a free never fails.
void IndexReplace(const G2dUnpackEntry &e, u32 from, u32 to) {
  // sIndex exists here: the callers pass entries of the cache, and Unpack makes the index before
  // it adds one.
  auto it = sIndex->find({e.file, e.kind});
  if (it == sIndex->end()) return;
  for (u32 &i : it->second)
    if (i == from) i = to;
}

void IndexRemove(const G2dUnpackEntry &e, u32 at) {
  auto it = sIndex->find({e.file, e.kind});
  if (it == sIndex->end()) return;
  std::vector<u32> &v = it->second;
  for (size_t k = 0; k < v.size(); k++)
    if (v[k] == at) {
      // Filling the gap from the back breaks the list's order, so Unpack compares positions
      // instead of taking the first match.
      v[k] = v.back();
      v.pop_back();
      break;
    }
  // Dropping the empty list keeps keys of freed files from piling up.
  if (v.empty()) sIndex->erase(it);
}

[[noreturn]] void Stop(std::unique_lock<std::mutex> &lock, const char *reason) {
  // Given up first, so that nothing run during termination can block on it.
  lock.unlock();
  std::fprintf(stderr, "qzport: 2D resources: %s\n", reason);
  std::fflush(stderr);
  OS_Terminate();
  std::abort();  // OS_Terminate does not return
}

// Delays the free: the buffer stays valid until the 64th release after this one comes round to its
// slot. Slots start null, and freeing null does nothing.
void Release(void *buffer) {
  std::free(sFreeDelay[sFreeDelayIdx]);
  sFreeDelay[sFreeDelayIdx] = buffer;
  sFreeDelayIdx = (sFreeDelayIdx + 1) % 64;
}

// Builds into the cache, or refuses when a read leaves [lo, hi).
void *Unpack(const void *file, u32 kind, const u8 *src, Builder build, const u8 *lo, const u8 *hi, bool &bad) {
  // The first pass writes nothing and needs no lock; it yields both the size and the verdict on
  // the bounds.
  Arena measure{nullptr, 0, lo, hi};
  build(measure, src, (const u8 *)file);
  if ((bad = measure.bad)) return nullptr;
  size_t need = measure.used;
  std::unique_lock<std::mutex> lock(sLock);
  u32 n = sNumUnpacked.load(std::memory_order_relaxed);
  G2dUnpackEntry *e = nullptr;
  try {
    auto it = TheIndex().find({file, kind});
    // An entry for the same file and kind is used again if it is large enough, so a repeated call
    // normally returns the same address with the records rebuilt from the file, and changes made
    // to them are lost. An entry that is too small stays, since callers may still hold its
    // records.
    if (it != TheIndex().end())
      for (u32 i : it->second)
        if (sUnpacked[i].size >= need && (!e || i < (u32)(e - sUnpacked))) e = &sUnpacked[i];
    // Position n is recorded before the entry exists; that holds because each failure from here on
    // ends the program.
    if (!e) TheIndex()[{file, kind}].push_back(n);
  } catch (const std::bad_alloc &) {
    Stop(lock, "out of memory for the index of unpacked resources");
  }
  if (!e) {
    if (n == sMaxUnpacked) {
      // Starts at 1024 entries and then doubles, so that moving the array stays rare.
      u32 cap = sMaxUnpacked ? sMaxUnpacked * 2 : 1024;
      void *grown = std::realloc(sUnpacked, sizeof(G2dUnpackEntry) * cap);
      if (!grown) Stop(lock, "out of memory for the cache of unpacked resources");
      sUnpacked = (G2dUnpackEntry *)grown;
      sMaxUnpacked = cap;
    }
    // Asks for at least 8 bytes, because malloc may return null for a size of 0 and that would be
    // taken for a failure.
    size_t size = need ? need : 8;
    void *buffer = std::malloc(size);
    if (!buffer) Stop(lock, "out of memory for an unpacked resource");
    sUnpacked[n] = {file, kind, buffer, size};
    e = &sUnpacked[n];
    sNumUnpacked.store(n + 1, std::memory_order_relaxed);
  }
  // The second pass runs under the lock, so two threads cannot fill the same buffer at once. The
  // builders take their top record first, which makes the returned pointer the start of the
  // buffer.
  Arena fill{(u8 *)e->buffer, 0, lo, hi};
  return build(fill, src, (const u8 *)file);
}

// The file's length: the recorded one, else its header's size word at 8.
qvsres::Extent FileOf(const void *file) { return qvsres::AtFile(file, 8); }

std::string KindName(u32 kind) {
  // The kind holds four characters with the first in the highest byte; the array's fifth byte ends
  // the string.
  char k[5] = {(char)(kind >> 24), (char)(kind >> 16), (char)(kind >> 8), (char)kind, 0};
  return k;
}

template <class T>
BOOL GetUnpacked(void *file, u32 kind, Builder build, T **out) {
  *out = nullptr;
  G2dBinaryBlockHeader *h = QVS_G2dFindBinaryBlock(file, kind);
  if (!h) return FALSE;
  // A block's records lie within its size; a font's chains within the file.
  const qvsres::Extent f = FileOf(file);
  const u8 *data = (const u8 *)h + 8;
  // The minimum of 8 keeps hi from falling below lo: a block size of 4 gives an empty range, in
  // which each read is refused.
  const u8 *lo = data, *hi = (const u8 *)h + std::max<u32>(Rd32((const u8 *)h + 4), 8);
  if (kind == G2D_BLK_FINF) lo = f.lo, hi = f.hi;
  bool bad = false;
  // Built through a local, so that the caller's pointer stays null unless the build succeeds.
  T *r = (T *)Unpack(file, kind, data, build, lo, hi, bad);
  if (bad) {
    const std::string what = "its " + KindName(kind) + " block's offsets or counts run outside it; not unpacked";
    qvsres::Refuse(f, "2D", what.c_str());
    return FALSE;
  }
  *out = r;
  return TRUE;
}

// Valid for a version: a font file of at least that version.
bool FontFileValid(const u8 *file, u16 version) {
  return file && Rd32(file) == G2D_FONT_SIGNATURE && Rd16(file + 6) >= version;
}

}  // namespace

extern "C" {

// Walks the blocks from the offset in the header and returns the first of the wanted kind,
// pointing into the file. A kind that is absent gives null without a report; a damaged file is
// reported through Refuse first.
G2dBinaryBlockHeader *QVS_G2dFindBinaryBlock(void *file, u32 kind) {
  u8 *f = (u8 *)file;
  const qvsres::Extent e = FileOf(file);
  // The 16 bytes cover the reads at 12 and 14 below.
  if (!e.Holds(f, 16)) {
    qvsres::Refuse(e, "2D", "shorter than a 2D file's header");
    return nullptr;
  }
  u8 *b = f + Rd16(f + 12);
  u16 n = Rd16(f + 14);
  for (u16 i = 0; i < n; i++) {
    if (!e.Holds(b, 8)) {
      qvsres::Refuse(e, "2D", "its blocks run past its end");
      return nullptr;
    }
    u32 size = Rd32(b + 4);
    // Tested before the size check below, so a matching block with a size under 8 is still
    // returned; GetUnpacked copes with that through its minimum.
    if (Rd32(b) == kind) {
      if (e.Holds(b, size)) return (G2dBinaryBlockHeader *)b;
      qvsres::Refuse(e, "2D", ("its " + KindName(kind) + " block runs past its end").c_str());
      return nullptr;
    }
    if (size < 8) break;  // the walk would stand still or run backward
    b += size;
  }
  return nullptr;
}

BOOL QVS_G2dGetUnpackedCharacterData(void *file, G2dCharacterData **out) {
  return GetUnpacked(file, G2D_BLK_CHAR, BuildChar, out);
}
BOOL QVS_G2dGetUnpackedBGCharacterData(void *file, G2dCharacterData **out) {
  return GetUnpacked(file, G2D_BLK_CHAR, BuildChar, out);
}
BOOL QVS_G2dGetUnpackedPaletteData(void *file, G2dPaletteData **out) {
  return GetUnpacked(file, G2D_BLK_PLTT, BuildPltt, out);
}
BOOL QVS_G2dGetUnpackedPaletteCompressInfo(void *file, G2dPaletteCompressInfo **out) {
  return GetUnpacked(file, G2D_BLK_PCMP, BuildPlttCmp, out);
}
BOOL QVS_G2dGetUnpackedCellBank(void *file, G2dCellDataBank **out) {
  return GetUnpacked(file, G2D_BLK_CEBK, BuildCellBank, out);
}
BOOL QVS_G2dGetUnpackedAnimBank(void *file, G2dAnimBank **out) {
  return GetUnpacked(file, G2D_BLK_ABNK, BuildAnimBank, out);
}
BOOL QVS_G2dGetUnpackedMCAnimBank(void *file, G2dAnimBank **out) {
  return GetUnpacked(file, G2D_BLK_ABNK, BuildAnimBank, out);
}
BOOL QVS_G2dGetUnpackedMultiCellBank(void *file, G2dMultiCellDataBank **out) {
  return GetUnpacked(file, G2D_BLK_MCBK, BuildMCBank, out);
}
// Screen data needs no host copy: the result points just past the block header in the file, and
// the cache is not involved.
BOOL QVS_G2dGetUnpackedScreenData(void *file, void **out) {
  G2dBinaryBlockHeader *h = QVS_G2dFindBinaryBlock(file, G2D_BLK_SCRN);
  *out = h ? (u8 *)h + 8 : nullptr;
  return h != nullptr;
}

BOOL QVSi_G2dGetUnpackedFont(void *file, G2dFontInfo **out) {
  u8 *f = (u8 *)file;
  bool clearByte7 = false;
  // The test accepts any version from the given one up, so the flag is set for 0x0100 alone.
  if (!FontFileValid(f, 0x0102) && !FontFileValid(f, 0x0101)) {
    if (!FontFileValid(f, 0x0100)) {
      char reason[96];
      if (f)
        std::snprintf(reason, sizeof reason, "not a font of a known version (signature 0x%08X, version 0x%04X)",
                      (unsigned)Rd32(f), (unsigned)Rd16(f + 6));
      else
        std::snprintf(reason, sizeof reason, "no font file");
      // Locked just because Stop expects to release a held lock.
      std::unique_lock<std::mutex> lock(sLock);
      Stop(lock, reason);
    }
    clearByte7 = true;
  }
  BOOL ok = GetUnpacked(file, G2D_BLK_FINF, BuildFont, out);
  if (ok && clearByte7) {
    u8 *glyph = (u8 *)(*out)->pGlyph;
    // pGlyph points into the file, so this clears a byte of the loaded file itself, once the
    // extent is known to hold it.
    if (FileOf(file).Holds(glyph, 8)) glyph[7] = 0;
  }
  return ok;
}

const G2dCellData *QVS_G2dGetCellDataByIdx(const G2dCellDataBank *bank, u16 index) {
  if (index >= bank->numCells) return nullptr;
  // Cells with a rectangle are larger, so the array must be cast before indexing; the plain type
  // would step by the wrong size.
  if (bank->cellBankAttr & 1) return &((const G2dCellDataWithBR *)bank->pCellDataArrayHead)[index].cellData;
  return &bank->pCellDataArrayHead[index];
}
const G2dAnimSequence *QVS_G2dGetAnimSequenceByIdx(const G2dAnimBank *bank, u16 index) {
  return index < bank->numSequences ? &bank->pSequenceArrayHead[index] : nullptr;
}
const G2dMultiCellData *QVS_G2dGetMultiCellDataByIdx(const G2dMultiCellDataBank *bank, u16 index) {
  return index < bank->numMultiCellData ? &bank->pMultiCellDataArray[index] : nullptr;
}

BOOL QVS_G2dCellHasBR(const G2dCellData *cell) { return (cell->cellAttr >> 11) & 1; }
const s16 *QVS_G2dGetCellBoundingRect(const G2dCellData *cell) {
  // Valid just for cells stored with a rectangle; for others this would point past their own
  // record. The bounds follow one another from maxX.
  return &((const G2dCellDataWithBR *)cell)->maxX;
}
// The low 6 bits hold the radius in units of 4, so 10 means 40 and the largest is 252.
u32 QVS_G2dGetCellBoundingSphereR(const G2dCellData *cell) { return (u32)(cell->cellAttr & 0x3F) * 4; }

// Returns the frame's first attribute. It also gives 0 when the bank has no such data or an index
// is out of range, so 0 does not prove that an attribute exists.
u32 QVS_G2dGetUserExAnimFrmAttrValue(const G2dAnimBank *bank, u16 sequence, u16 frame) {
  const G2dAnimExtendedData *x = bank->pExtendedData;
  if (!x || x->blkTypeID != G2D_USEREX_ANIM_ATTR) return 0;
  const G2dUserExAnimAttrBank &b = x->attrBank;
  if (sequence >= b.numSequences || b.numAttribute == 0) return 0;
  const G2dUserExAnimSequenceAttr &s = b.pAnmSeqAttrArray[sequence];
  if (frame >= s.numFrames) return 0;
  return s.pAnmFrmAttrArray[frame].pAttr[0];
}

// Drops the entries whose file starts in [low, high). Their buffers go through Release, so records
// still in use stay readable for a while.
void WIN_G2dFreeUnpacked(const void *low, const void *high) {
  std::lock_guard<std::mutex> lock(sLock);
  u32 n = sNumUnpacked.load(std::memory_order_relaxed);
  for (u32 i = 0; i < n;) {
    const u8 *f = (const u8 *)sUnpacked[i].file;
    if (f >= (const u8 *)low && f < (const u8 *)high) {
      Release(sUnpacked[i].buffer);
      // Must come before the move below, since it takes its key from the entry being dropped.
      IndexRemove(sUnpacked[i], i);
      // The last entry fills the hole, so the array stays dense: of 5 entries, dropping position 1
      // moves entry 4 there and leaves 4. The index has to follow the move.
      if (i != --n) {
        IndexReplace(sUnpacked[n], n, i);
        sUnpacked[i] = sUnpacked[n];  // the moved entry is examined next
      }
    } else {
      i++;
    }
  }
  sNumUnpacked.store(n, std::memory_order_relaxed);
}

// Frees everything at once, the delayed buffers included, so no record obtained earlier may be
// used after this.
void WIN_G2dResetUnpacked(void) {
  std::lock_guard<std::mutex> lock(sLock);
  u32 n = sNumUnpacked.load(std::memory_order_relaxed);
  for (u32 i = 0; i < n; i++) std::free(sUnpacked[i].buffer);
  for (void *&p : sFreeDelay) {
    std::free(p);
    p = nullptr;
  }
  std::free(sUnpacked);
  sUnpacked = nullptr;
  // The index object itself is kept for the next use; only its contents go.
  if (sIndex) sIndex->clear();
  sMaxUnpacked = 0;
  sFreeDelayIdx = 0;
  sNumUnpacked.store(0, std::memory_order_relaxed);
}

u32 WIN_G2dNumUnpacked(void) { return sNumUnpacked.load(std::memory_order_relaxed); }

}  // extern "C"
