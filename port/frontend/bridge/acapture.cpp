// The sound capture hook: every command list the game sends is translated
// into the sound core's address space (copying the sound data its commands
// point at into the core's memory) and handed to the core; when asked, the
// same translated lists and copies are written into an ACST capture file.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bridge/acore_bridge.h"
#include "os/os_tick.h"
#include "hw/sim_pxi.h"
#include "hw/sim_snd.h"
#include "sim7/snd7.h"
#include "snd/snd.h"
#include "base/options.h"

namespace {

constexpr uint64_t kFrameCycles = 560190;
constexpr uint32_t kWindow = 0x2100000;
constexpr uint32_t kWindowMax = 0x130000;  // the window ends where the ring starts
constexpr uint32_t kRing = 0x2230000;
constexpr uint32_t kRingEnd = 0x237D000;
constexpr uint32_t kInfoAt = 0x237D000;
constexpr uint32_t kSharedAt = 0x237F000;

struct CaptureMemRecord {
  uint32_t address, size;
  uint64_t hash;
};
struct CaptureHostMap {
  const uint8_t *host;
  uint32_t address, size;
};

FILE *sOut;
pthread_mutex_t sOutLock = PTHREAD_MUTEX_INITIALIZER;
bool sClosed;
// Frames from sFrom up to and including sTo are captured; a negative sTo means no end.
uint32_t sFrom;
int64_t sTo = -1;
uint64_t sNow, sLastNow;
uint32_t sLastFrame;
CaptureMemRecord sRec[8192];
int sNRec;
CaptureHostMap sRing[256];
int sNRing;
uint32_t sRingNext = kRing;
const uint8_t *sBanks[128];
int sNBanks;
unsigned long long sNLists, sNCmds, sNWake, sNMem, sMemBytes;
bool sHighLogged;

// The heap, read afresh: a reset or an edition change may move it.
const uint8_t *sBase;
uint32_t sSize;

void Heap() { SIM_SndHeap(&sBase, &sSize); }

bool InHeap(const uint8_t *p) { return sBase && p >= sBase && p <= sBase + sSize; }

// Bytes available at p up to the heap's end.
uint32_t HeapLeft(const uint8_t *p) { return uint32_t(sBase + sSize - p); }

// Offsets count from the heap base rounded down to 32 bytes, so an address keeps its alignment in
// the core: with the base at 0x1010 and p at 0x1050 the offset is 0x50, not 0x40.
uint32_t WindowOffset(const uint8_t *p) {
  return uint32_t(p - reinterpret_cast<const uint8_t *>(uintptr_t(sBase) & ~uintptr_t(0x1F)));
}

// Inside the window: in the heap and below the ring.
bool InWindow(const uint8_t *p) {
  if (!InHeap(p)) return false;
  if (WindowOffset(p) < kWindowMax) return true;
  if (!sHighLogged) {
    sHighLogged = true;
    std::fprintf(stderr, "acapture: the sound heap passes the core's window; its top is mapped through the ring\n");
  }
  return false;
}

uint32_t Rd32(const uint8_t *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void Wr32(uint8_t *p, uint32_t v) { std::memcpy(p, &v, 4); }

// Writes one chunk, padded to 4 bytes; the caller holds the output lock.
void ChunkLocked(const char tag[4], const void *a, size_t na, const void *b = nullptr, size_t nb = 0) {
  if (sOut && !sClosed) {
    uint8_t h[8];
    std::memcpy(h, tag, 4);
    Wr32(h + 4, uint32_t(na + nb));
    std::fwrite(h, 1, 8, sOut);
    if (na) std::fwrite(a, 1, na, sOut);
    if (nb) std::fwrite(b, 1, nb, sOut);
    static const uint8_t kZero[4] = {};
    // The length in the header leaves the padding out: 5 bytes of data are stored with length 5
    // and followed by 3 zeros.
    if ((na + nb) & 3) std::fwrite(kZero, 1, 4 - ((na + nb) & 3), sOut);
  }
}

void Chunk(const char tag[4], const void *a, size_t na, const void *b = nullptr, size_t nb = 0) {
  pthread_mutex_lock(&sOutLock);
  ChunkLocked(tag, a, na, b, nb);
  pthread_mutex_unlock(&sOutLock);
}

bool Writing() { return sOut && !sClosed; }

uint64_t Hash(const uint8_t *p, uint32_t n) {
  uint64_t h = 0x14650fb0739d0383ull;
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
  }
  for (; i < n; i++) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// Sends a block to the live core and the capture file only when its address, size or hash differs
// from the last record, so callers may offer the same data with every command list.
void Mem(uint32_t address, const uint8_t *host, uint32_t size) {
  if (!size) return;
  const uint64_t h = Hash(host, size);
  int at = -1;
  for (int i = 0; i < sNRec; i++) {
    if (sRec[i].address == address) {
      if (sRec[i].size == size && sRec[i].hash == h) return;
      at = i;
    }
  }
  // Records that overlap the new block describe bytes it is about to overwrite, so they are
  // dropped and their data is sent again when next offered. Removal moves the last record into the
  // gap, hence i stays put.
  for (int i = 0; i < sNRec;) {
    const CaptureMemRecord &r = sRec[i];
    const bool overlap = r.address < address + size && address < r.address + r.size;
    if (i != at && overlap) {
      // The record to update may itself be the last one, which is about to move to i.
      if (at == sNRec - 1) at = i;
      sRec[i] = sRec[--sNRec];
    } else {
      i++;
    }
  }
  // With the table full, slot 0 is given up; the cost is one repeated send of the block it
  // described.
  if (at < 0) at = sNRec < 8192 ? sNRec++ : 0;
  sRec[at] = CaptureMemRecord{address, size, h};
  if (acglue_live()) acglue_mem(address, host, size);
  if (Writing()) {
    uint8_t head[12];
    std::memcpy(head, &sNow, 8);
    Wr32(head + 8, address);
    Chunk("MEM ", head, 12, host, size);
    sNMem++;
    sMemBytes += size;
  }
}

// Gives a host pointer its core address. Heap data below the ring keeps a fixed place in the
// window; the rest gets a slot in the ring, which is found again by the same host pointer while
// the slot is large enough and not yet reused.
uint32_t MapHost(const uint8_t *host, uint32_t size) {
  if (InWindow(host)) return kWindow + WindowOffset(host);
  for (int i = 0; i < sNRing; i++)
    if (sRing[i].host == host && sRing[i].size >= size) return sRing[i].address;
  size = (size + 31) & ~31u;
  if (size == 0) size = 32;
  if (sRingNext + size > kRingEnd) sRingNext = kRing;
  const uint32_t address = sRingNext;
  sRingNext += size;
  // After a wrap the new slot can cover old ones; their mappings go, or an old pointer would
  // resolve to bytes that now belong to something else.
  for (int i = 0; i < sNRing;) {
    const CaptureHostMap &m = sRing[i];
    if (m.address < address + size && address < m.address + m.size)
      sRing[i] = sRing[--sNRing];
    else
      i++;
  }
  // A full table is emptied whole; pointers met later get new slots, as sRingNext moves on
  // regardless.
  if (sNRing == 256) sNRing = 0;
  sRing[sNRing++] = CaptureHostMap{host, address, size};
  return address;
}

// Copies up to `size` bytes at `host`, clipped to the heap's end.
void MemClipped(const uint8_t *host, uint32_t size) {
  if (!InHeap(host)) return;
  const uint32_t left = HeapLeft(host);
  if (size > left) size = left;
  Mem(MapHost(host, size), host, size);
}

// p may point into the middle of a sequence file. The search walks back from it, at most 0x40000
// bytes, for a file header whose size reaches past p, and sends that whole file; the return value
// is still the address of p.
uint32_t EmitSeq(const uint8_t *p) {
  if (!p) return 0;
  if (!InHeap(p)) return MapHost(p, 32);
  const uint8_t *floor = p - sBase > 0x40000 ? p - 0x40000 : sBase;
  for (const uint8_t *q = sBase + ((p - sBase) & ~3); q >= floor; q -= 4) {
    if (HeapLeft(q) >= 12 && (!std::memcmp(q, "SSEQ", 4) || !std::memcmp(q, "SSAR", 4))) {
      const uint32_t size = Rd32(q + 8);
      if (uint64_t(q - sBase) + size > uint64_t(p - sBase) && size <= 0x100000) {
        MemClipped(q, size);
        break;
      }
    }
    if (q == sBase) break;
  }
  return MapHost(p, 32);
}

uint32_t EmitWave(const uint8_t *w) {
  if (!w || !InHeap(w) || HeapLeft(w) < 12) return 0;
  SND7_WaveHeader h;
  std::memcpy(&h, w, sizeof h);
  // The loop fields count 4-byte words after a 12-byte header: a start of 10 and a length of 20
  // give 12 + 30 * 4 = 132 bytes.
  const uint64_t size = 12 + (uint64_t(h.loopStart) + h.loopLength) * 4;
  if (size > 0x100000) return 0;
  const uint32_t at = MapHost(w, uint32_t(size));
  MemClipped(w, uint32_t(size));
  return at;
}

uint32_t EmitWaveArc(const uint8_t *p) {
  if (!p || !InHeap(p) || HeapLeft(p) < 60 || std::memcmp(p, "SWAR", 4)) return 0;
  const uint32_t count = Rd32(p + 56), fileSize = Rd32(p + 8);
  if (count > 4096 || fileSize > 0x200000) return 0;
  const uint32_t head = 60 + 4 * count;
  if (HeapLeft(p) < head) return 0;
  bool apart = false;
  // An entry at or above SND7_SIDE_WAVE names a wave kept outside the archive block. One such
  // entry is enough to send only the header and table, 60 + 4 * count bytes; such waves travel on
  // their own through EmitWave.
  for (uint32_t i = 0; i < count; i++) apart |= Rd32(p + 60 + 4 * i) >= SND7_SIDE_WAVE;
  uint32_t size = apart ? head : fileSize < head ? head : fileSize;
  if (size > HeapLeft(p)) size = HeapLeft(p);
  uint8_t *copy = static_cast<uint8_t *>(std::malloc(size));
  if (!copy) return 0;
  std::memcpy(copy, p, size);
  // Zeroed in the copy only, so changes the game makes to these 32 bytes cause no new send.
  std::memset(copy + 24, 0, 32);
  for (uint32_t i = 0; i < count; i++) {
    const uint32_t e = Rd32(p + 60 + 4 * i);
    if (e >= SND7_SIDE_WAVE) Wr32(copy + 60 + 4 * i, EmitWave(SND_DecodeWaveEntry(p, e)));
  }
  const uint32_t at = MapHost(p, size);
  Mem(at, copy, size);
  std::free(copy);
  return at;
}

// Repacks a bank from the game's layout to the core's: four links of 16 bytes at 24 become four of
// 8, and what follows moves from 88 down to 56. A file size of 100 thus reads 132 bytes of the
// game's block, 44 of them after the links.
uint32_t EmitBank(const uint8_t *p) {
  if (!p || !InHeap(p) || HeapLeft(p) < 88 || std::memcmp(p, "SBNK", 4)) return 0;
  const uint32_t fileSize = Rd32(p + 8);
  // The game keeps the links 16 bytes apart: its block is 32 bytes longer.
  if (fileSize < 64 || fileSize > 0x100000 || uint64_t(fileSize) + 32 > HeapLeft(p)) return 0;
  const uint32_t size = fileSize;
  uint8_t *copy = static_cast<uint8_t *>(std::malloc(size));
  if (!copy) return 0;
  std::memcpy(copy, p, 24);
  for (int s = 0; s < 4; s++) {
    const uint8_t *arc;
    std::memcpy(&arc, p + 24 + 16 * s, sizeof arc);
    Wr32(copy + 24 + 8 * s, EmitWaveArc(arc));
    Wr32(copy + 28 + 8 * s, 0);
  }
  std::memcpy(copy + 56, p + 88, fileSize - 56);
  const uint32_t at = MapHost(p, size);
  Mem(at, copy, size);
  std::free(copy);
  return at;
}

// Remembers each bank once for Refresh. With 128 held, further banks are not added and are sent
// only when a sequence start names them.
void AddBank(const uint8_t *p) {
  if (!p) return;
  for (int i = 0; i < sNBanks; i++)
    if (sBanks[i] == p) return;
  if (sNBanks < 128) sBanks[sNBanks++] = p;
}

// Offers the known banks again, to carry over waves that were loaded or replaced since the last
// sequence start; Mem drops what has not changed.
void Refresh() {
  for (int i = 0; i < sNBanks; i++) EmitBank(sBanks[i]);
}

uint32_t HeapOrLow(u64 v) {
  const uint8_t *p = reinterpret_cast<const uint8_t *>(uintptr_t(v));
  return InWindow(p) ? kWindow + WindowOffset(p) : uint32_t(v);
}

// Starts from the arguments cut to 32 bits, then replaces the ones that hold pointers. It needs a
// current Heap() and sends the data the command refers to as it goes.
void Translate(const SNDCommand *c, uint32_t out[5], bool live) {
  out[0] = c->id;
  for (int i = 0; i < 4; i++) out[1 + i] = uint32_t(c->arg[i]);
  auto ptr = [&](int i) { return reinterpret_cast<const uint8_t *>(uintptr_t(c->arg[i])); };
  switch (c->id) {
  case SND_COMMAND_START_SEQ:
  case SND_COMMAND_PREPARE_SEQ: {
    out[2] = EmitSeq(ptr(1));
    AddBank(ptr(3));
    Refresh();
    out[4] = EmitBank(ptr(3));
    break;
  }
  case SND_COMMAND_SETUP_CHANNEL_PCM: {
    // Both lengths are in words: 0x10 and 0x100 give 0x110 * 4 = 0x440 bytes.
    const uint64_t size = ((c->arg[3] & 0xFFFF) + (c->arg[2] & 0x3FFFFF)) * 4;
    const uint8_t *w = ptr(1);
    if (!w || size == 0 || size > 0x80000) {
      out[2] = 0;
    } else {
      out[2] = MapHost(w, uint32_t(size));
      MemClipped(w, uint32_t(size));
    }
    break;
  }
  case SND_COMMAND_SETUP_CAPTURE: {
    // The buffer is only given a core address, for at most 0x10000 bytes; its contents are not
    // copied.
    const uint64_t n = c->arg[1] * 4;
    out[1] = ptr(0) ? MapHost(ptr(0), uint32_t(n < 0x10000 ? n : 0x10000)) : 0;
    break;
  }
  case SND_COMMAND_SHARED_WORK:
    if (ptr(0)) {
      Mem(kSharedAt, ptr(0), sizeof(SNDSharedWork));
      if (live) acglue_shared(reinterpret_cast<void *>(uintptr_t(c->arg[0])));
    }
    out[1] = kSharedAt;
    break;
  case SND_COMMAND_INVALIDATE_SEQ:
  case SND_COMMAND_INVALIDATE_BANK:
  case SND_COMMAND_INVALIDATE_WAVE: {
    int k = 0;
    // Banks inside the invalidated range, end excluded, leave the list, or Refresh would go on
    // reading memory the game may reuse.
    for (int i = 0; i < sNBanks; i++)
      if (!(uintptr_t(sBanks[i]) >= c->arg[0] && uintptr_t(sBanks[i]) < c->arg[1])) sBanks[k++] = sBanks[i];
    sNBanks = k;
    out[1] = HeapOrLow(c->arg[0]);
    out[2] = HeapOrLow(c->arg[1]);
    break;
  }
  case SND_COMMAND_READ_DRIVER_INFO:
    // The core gets its fixed block at kInfoAt; the glue keeps the game's pointer and translates
    // the result into it later.
    if (live) acglue_info(reinterpret_cast<void *>(uintptr_t(c->arg[0])));
    out[1] = kInfoAt;
    break;
  default:
    break;
  }
}

// Commands with these numbers are recorded even from frames before sFrom, at time 0.
bool EarlyId(u32 id) { return (id >= 22 && id <= 25) || id == 29; }

// Receives a command list, or null for a wake. The capture and the live core are independent:
// either alone keeps the hook at work, and a closed capture does not stop the core.
void Hook(u64 data) {
  const bool live = acglue_live();
  if (!Writing() && !live) return;
  const uint32_t frame = OS_GetVBlankCount();
  sLastFrame = frame;
  if (Writing() && sTo >= 0 && int64_t(frame) > sTo) {
    acapture_close();
    if (!live) return;
  }
  uint64_t now = 0;
  if (frame >= sFrom) {
    now = (frame - sFrom) * kFrameCycles;
    if (live) {
      // With a live core its own clock gives the time, less the start of sFrom, held at 0 while
      // the clock is still behind it. Otherwise frame 12 with sFrom 10 gives 2 * 560190 = 1120380.
      const uint64_t c = acglue_now(), from = sFrom * kFrameCycles;
      now = c > from ? c - from : 0;
    }
  }
  // Times within a capture never run backwards, even if the clock in use does, as after a core
  // reset.
  if (now < sLastNow) now = sLastNow;
  sLastNow = sNow = now;
  if (!data) {
    if (frame >= sFrom && Writing()) {
      Chunk("WAKE", &now, 8);
      sNWake++;
    }
    if (live) acglue_wake();
    return;
  }
  const auto *list = reinterpret_cast<const SNDCommand *>(uintptr_t(data));
  uint32_t n = 0, nrec = 0;
  for (const SNDCommand *c = list; c; c = c->next) {
    n++;
    if (frame >= sFrom || EarlyId(c->id)) nrec++;
  }
  if (!live && nrec == 0) return;
  Heap();
  uint32_t *all = static_cast<uint32_t *>(std::malloc(size_t(n) * 20 + 16));
  uint32_t *rec = static_cast<uint32_t *>(std::malloc(size_t(nrec) * 20 + 16));
  if (!all || !rec) {
    std::free(all);
    std::free(rec);
    std::fprintf(stderr, "acapture: no memory for a command list\n");
    return;
  }
  uint32_t na = 0, nr = 0;
  const bool writing = Writing();
  for (const SNDCommand *c = list; c; c = c->next) {
    const bool record = writing && (frame >= sFrom || EarlyId(c->id));
    if (!record && !live) continue;
    uint32_t t[5];
    Translate(c, t, live);
    if (live) std::memcpy(all + 5 * na++, t, 20);
    if (record) std::memcpy(rec + 4 + 5 * nr++, t, 20);
  }
  if (nr) {
    std::memcpy(rec, &now, 8);
    rec[2] = frame;
    rec[3] = nr;
    // Translate has already written the MEM chunks, so a reader meets the data before the commands
    // that use it.
    Chunk("CMDS", rec, 16 + size_t(nr) * 20);
    sNLists++;
    sNCmds += nr;
  }
  if (live && na) acglue_cmds(all, na);
  std::free(all);
  std::free(rec);
}

void CloseAtExit() { acapture_close(); }

}  // namespace

extern "C" {

void acapture_hook_install(void) { SIM_sndCaptureHook = Hook; }

void acapture_init_from_env(void) {
  const char *v = QzOptionText("QZPORT_ACAPTURE");
  if (!v || !*v) return;
  char path[1024];
  std::snprintf(path, sizeof path, "%s", v);
  sFrom = 0;
  sTo = -1;
  // The option is a path with an optional range after its last comma: ",100-200" sets both ends
  // and ",300" only the last frame. The %c catches trailing text, so ",100-200x" matches neither
  // form and captures without limits.
  if (char *comma = std::strrchr(path, ',')) {
    *comma = 0;
    unsigned a = 0, b = 0;
    char tail = 0;
    if (std::sscanf(comma + 1, "%u-%u%c", &a, &b, &tail) == 2) {
      sFrom = a;
      sTo = b;
    } else if (std::sscanf(comma + 1, "%u%c", &a, &tail) == 1) {
      sTo = a;
    }
  }
  FILE *f = std::fopen(path, "wb");
  if (!f) {
    std::fprintf(stderr, "acapture: cannot write %s\n", path);
    return;
  }
  pthread_mutex_lock(&sOutLock);
  sOut = f;
  sClosed = false;
  sNow = sLastNow = 0;
  sNLists = sNCmds = sNWake = sNMem = sMemBytes = 0;
  pthread_mutex_unlock(&sOutLock);
  const uint8_t head[8] = {'A', 'C', 'S', 'T', 1, 0, 0, 0};
  std::fwrite(head, 1, 8, f);
  char info[256];
  const unsigned frames = sTo >= 0 && sTo > int64_t(sFrom) ? unsigned(sTo - sFrom) : 0;
  const int n = std::snprintf(info, sizeof info, "source=qzport acapture\nmode=driver\nframes=%u\nfrom=%u\ntick0=0\n",
                              frames, sFrom);
  Chunk("INFO", info, size_t(n));
  static bool registered;
  if (!registered) registered = std::atexit(CloseAtExit) == 0;
  acapture_hook_install();
}

void acapture_close(void) {
  pthread_mutex_lock(&sOutLock);
  if (!sOut || sClosed) {
    pthread_mutex_unlock(&sOutLock);
    return;
  }
  const uint64_t end = sTo >= 0 ? uint64_t(sTo - sFrom) * kFrameCycles : sLastNow + kFrameCycles;
  // The lock is already held here, so Chunk, which takes it, cannot be used.
  ChunkLocked("END ", &end, 8);
  std::fclose(sOut);
  sOut = nullptr;
  sClosed = true;
  pthread_mutex_unlock(&sOutLock);
  std::fprintf(stderr, "acapture: %llu lists, %llu commands, %llu wakes, %llu MEM (%llu bytes), to frame %u\n", sNLists,
               sNCmds, sNWake, sNMem, sMemBytes, sLastFrame);
}

// Forgets what the core holds, so everything is sent again; a new core does not have the old one's
// memory.
void acapture_reset(void) {
  sNRec = 0;
  sNRing = 0;
  sNBanks = 0;
  sRingNext = kRing;
}

void acapture_forget_for_test(void) {
  acapture_close();
  acapture_reset();
  sClosed = false;
  sFrom = 0;
  sTo = -1;
  sNow = sLastNow = 0;
  sLastFrame = 0;
  sHighLogged = false;
  if (SIM_sndCaptureHook == Hook) SIM_sndCaptureHook = nullptr;
}

}  // extern "C"
