// The archive stream player: up to four players each play a stream file of
// the archive through a sound stream of four blocks a ring, read and
// decoded a block at a time by a refill thread, with seeking, loops, fades,
// pre-emption by priority and chaining to a following stream.
#include <cstring>
#include <mutex>

#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_sync.h"
#include "os/os_thread.h"
#include "qvssnd/qvssnd.h"
#include "qvssnd/qvssnd_internal.h"
#include "host/host_services.h"
#include "hw/sim_snd.h"
#include "snd/snd.h"

using qvssnd::Get32;

// Each state is one bit, so several can hold at once and change together. kAllocated lasts from
// AllocPlayer to FreePlayer. kStartRequested waits for the first fill and gives way to kStarted in
// QVSi_SndArcStrmMain.
enum : u8 {
  kAllocated = 1,
  kStarted = 2,
  kStartRequested = 4,
  kFading = 8,
  // The position lies inside an ADPCM block, so the next refill must first decode from the block's
  // start to get the right state.
  kAdpcmSeek = 16,
  // From here on refills give silence and count `remaining` down, unless the end callback chains
  // another stream.
  kDataEnd = 32,
  kMono = 64,
};

// What decoding carries from one sample to the next: the last output and the step table index,
// kept within 0 to 88.
struct AdpcmState {
  s16 sample;
  u8 index;
};

// One player's whole state, shared by the game thread, the refill thread and the alarm callback.
// While a stream runs, `pending` changes together with the waiting list under the list lock.
struct QVS_SndArcStrmPlayer {
  QVS_SndStrm stream;
  FS_File file;
  uintptr_t where;  // archive offset, or address when in memory
  u32 fileSize;
  u8 header[64];
  QVS_SndFader fader;
  AdpcmState adpcm[6];
  u8 flags;
  // Refills left to count after the data end. It starts at the ring's four blocks, so what was
  // already decoded can still be heard before the player stops.
  int remaining;
  // Set once the first fill is done. A requested start is held back until then.
  u32 ready;
  // How many of this player's commands are in the waiting list.
  int pending;
  // Counts the holders of the channels: QVS_SndArcStrmAllocChannel and a prepared stream each add
  // one, and the channels go back at zero.
  int allocCount;
  u8 numChannels;
  u8 chNo[16];
  u8 *buffer;
  u32 bufferSize;
  QVS_SndArcStrmDataCallback dataCallback;
  void *dataArg;
  QVS_SndArcStrmEndCallback endCallback;
  void *endArg;
  u32 strmNo;
  u32 playerNo;
  QVS_SndStrmHandle *handle;
  // A newcomer needs at least this priority to take the player over. It drops to 0 during a
  // fade-out.
  u32 prio;
  u32 strmVolume;
  u32 volume;
  int lastVolume;
  // The next sample to decode, counted per channel. It runs ahead of what is heard, since the ring
  // is filled in advance.
  u32 position;
  // These four are chosen together by SetupStreamFunction, so refills work the same for a file on
  // the medium and one in memory.
  BOOL (*open)(QVS_SndArcStrmPlayer *p, u32 fileId);
  void (*close)(QVS_SndArcStrmPlayer *p);
  s32 (*read)(QVS_SndArcStrmPlayer *p, void *dest, u32 length, u32 offset);
  void (*cancel)(QVS_SndArcStrmPlayer *p);
};

namespace {

enum : u32 {
  kPlayers = 4,
  kRingPerChannel = 2048,
  kBlocks = 4,
  kCommands = 8,
  kMaxChannels = 6,
  // Has to hold the largest single read: 512 bytes in a seek pass.
  kDecodeBuffer = 520,
  kStackSize = 4096,
};

// One block to refill. A command is in the free list, in the waiting list, or in the hands of the
// refill thread.
struct Command {
  Command *next;
  QVS_SndArcStrmPlayer *player;
  // Zero marks the first fill, which sets `ready`.
  int status;
  int count;
  u8 *blocks[kMaxChannels];
  u32 length;
};

QZ_MACHBSS BOOL sInitialized;
QZ_MACHBSS QVS_SndArcStrmPlayer sStrmPlayer[kPlayers];
alignas(32) QZ_MACHBSS u8 sDecodeBufferArea[kDecodeBuffer];
QZ_MACHBSS OS_Mutex sDecodeBufferMutex;
// Four players with at most two waiting commands each make eight.
QZ_MACHBSS Command sLoadCommandBuffer[kCommands];
QZ_MACHBSS Command *sFreeCommandList;
QZ_MACHBSS Command *sWaiting;  // the refill thread's list, oldest first
QZ_MACHBSS OS_Thread sStrmThread;
QZ_MACHBSS u64 sStrmThreadStack[kStackSize / 8];
// Held by the refill thread for a whole block and by ForceStopStrm, so a file is not closed in the
// middle of a refill. It is taken before the list lock or the decode buffer mutex, and that order
// must stay.
QZ_MACHBSS OS_Mutex sThreadMutex;
// The thread's wake-ups: a queue keeps a wake that comes before the sleep.
QZ_MACHBSS OS_MessageQueue sWakeQueue;
QZ_MACHBSS OSMessage sWakeBuf[kCommands];

// The free list and the waiting list change on the alarm thread and the
// refill thread alike.
std::mutex &ListLock() {
  static std::mutex m;
  return m;
}

// Header fields.
u8 WaveType(const QVS_SndArcStrmPlayer *p) { return p->header[24]; }
// Samples per second from two little-endian bytes: 0x00, 0x7D gives 0x7D00, which is 32000.
u32 Rate(const QVS_SndArcStrmPlayer *p) { return (u32)p->header[28] | (u32)p->header[29] << 8; }
u32 Timer(const QVS_SndArcStrmPlayer *p) { return (u32)p->header[30] | (u32)p->header[31] << 8; }
// Words used by the refill: 32 loop start, 40 data start, 44 block count, 48 bytes in a block, 52
// samples in a block, and 56 and 60 the same two sizes for the last block.
u32 H32(const QVS_SndArcStrmPlayer *p, int at) { return Get32(p->header + at); }

// The flags change on the game thread and on the refill thread: each change
// is one atomic step, so that neither loses the other's bits.
bool Has(const QVS_SndArcStrmPlayer *p, u8 f) { return (__atomic_load_n(&p->flags, __ATOMIC_ACQUIRE) & f) != 0; }
void Set(QVS_SndArcStrmPlayer *p, u8 f) { __atomic_fetch_or(&p->flags, f, __ATOMIC_ACQ_REL); }
void Clear(QVS_SndArcStrmPlayer *p, u8 f) { __atomic_fetch_and(&p->flags, (u8)~f, __ATOMIC_ACQ_REL); }
// The refill thread moves the position; the game thread reads it.
void SetPosition(QVS_SndArcStrmPlayer *p, u32 v) { __atomic_store_n(&p->position, v, __ATOMIC_RELEASE); }

// Needs the list lock, except during initialisation, when the refill thread does not exist yet.
void FreeCommand(Command *c) {
  c->next = sFreeCommandList;
  sFreeCommandList = c;
}

// Unlinks `c` from the waiting list; the list lock is held.
void Unlink(Command *c) {
  // Walking the links rather than the commands lets the head be removed like any other entry.
  for (Command **at = &sWaiting; *at; at = &(*at)->next)
    if (*at == c) {
      *at = c->next;
      return;
    }
}

// ---------------------------------------------------------------- access

BOOL FileOpen(QVS_SndArcStrmPlayer *p, u32 fileId) {
  // The header must arrive whole, as the refill takes its sizes and offsets from it.
  if (QVS_SndArcReadFile(fileId, p->header, sizeof p->header, 0) != (int)sizeof p->header) return FALSE;
  const char *path = QVSi_SndArcGetFilePath();
  if (path) {
    FS_InitFile(&p->file);
    if (!FS_OpenFile(&p->file, path)) return FALSE;
  }
  p->where = QVS_SndArcGetFileOffset(fileId);
  p->fileSize = QVS_SndArcGetFileSize(fileId);
  return TRUE;
}

void FileClose(QVS_SndArcStrmPlayer *p) { FS_CloseFile(&p->file); }

// Reads stay inside the stream file.
u32 Clip(const QVS_SndArcStrmPlayer *p, u32 length, u32 offset) {
  // Testing the offset first keeps the subtraction from wrapping. With fileSize 1000, offset 900
  // and length 512, 100 bytes are left.
  if (offset >= p->fileSize) return 0;
  return length < p->fileSize - offset ? length : p->fileSize - offset;
}

// Failures return 0, which callers see as a short read because they compare the result with the
// length they asked for.
s32 FileRead(QVS_SndArcStrmPlayer *p, void *dest, u32 length, u32 offset) {
  const u32 n = Clip(p, length, offset);
  // The sum is made in 64 bits since the seek takes a signed 32-bit position; anything above
  // 0x7FFFFFFF is refused.
  const u64 at = (u64)p->where + offset;
  if (n == 0 || at > 0x7FFFFFFF || !FS_SeekFile(&p->file, (s32)at, FS_SEEK_SET)) return 0;
  return FS_ReadFile(&p->file, dest, (s32)n);
}

void FileCancel(QVS_SndArcStrmPlayer *p) { FS_CancelFile(&p->file); }

// Works on the file where it lies: only the header is copied, so the archive's memory has to stay
// in place while the stream plays.
BOOL MemOpen(QVS_SndArcStrmPlayer *p, u32 fileId) {
  const u8 *m = (const u8 *)QVS_SndArcGetFileAddress(fileId);
  p->fileSize = QVS_SndArcGetFileSize(fileId);
  if (!m || p->fileSize < sizeof p->header) return FALSE;
  p->where = (uintptr_t)m;
  std::memcpy(p->header, m, sizeof p->header);
  return TRUE;
}

// Serves as both close and cancel, since a stream in memory has no file open.
void MemNothing(QVS_SndArcStrmPlayer *) {}

s32 MemRead(QVS_SndArcStrmPlayer *p, void *dest, u32 length, u32 offset) {
  const u32 n = Clip(p, length, offset);
  if (n) std::memcpy(dest, (const u8 *)p->where + offset, n);
  return (s32)n;
}

void UseFile(QVS_SndArcStrmPlayer *p) {
  p->open = FileOpen;
  p->close = FileClose;
  p->read = FileRead;
  p->cancel = FileCancel;
}

void SetupStreamFunction(QVS_SndArcStrmPlayer *p, u32 fileId) {
  if (!QVS_SndArcGetFileAddress(fileId)) {
    UseFile(p);
    return;
  }
  p->open = MemOpen;
  p->close = MemNothing;
  p->read = MemRead;
  p->cancel = MemNothing;
}

// ---------------------------------------------------------------- players

bool AllocChannel(QVS_SndArcStrmPlayer *p, int count, const u8 *channels) {
  // Only the first holder really allocates. Later ones are just counted, and their channel list is
  // not looked at.
  if (p->allocCount == 0 && !QVS_SndStrmAllocChannel(&p->stream, count, channels)) return false;
  p->allocCount++;
  return true;
}

void FreeChannel(QVS_SndArcStrmPlayer *p) {
  if (p->allocCount == 0) return;
  if (--p->allocCount == 0) QVS_SndStrmFreeChannel(&p->stream);
}

// Unties player and handle from each other and frees the player for AllocPlayer. It neither closes
// the file nor returns channels: callers do that first.
void FreePlayer(QVS_SndArcStrmPlayer *p) {
  if (p->handle) p->handle->player = nullptr;
  p->handle = nullptr;
  Clear(p, kAllocated | kStarted | kStartRequested);
}

// Ends a stream at once and gives back all it holds. On an idle player neither flag is set, so
// nothing happens and callers need not check.
void ForceStopStrm(QVS_SndArcStrmPlayer *p) {
  PORT_LockMutex(&sThreadMutex);
  if (Has(p, kStarted)) QVS_SndStrmStop(&p->stream);
  if (Has(p, kAllocated)) {
    p->cancel(p);
    // A set-up stream that never started still holds its alarm.
    QVS_SndStrmStop(&p->stream);
    FreeChannel(p);
    p->close(p);
    {
      std::lock_guard<std::mutex> g(ListLock());
      // Commands still waiting would write into a ring that is no longer this stream's. `at` moves
      // on only when nothing was removed, or the entry after a removed one would be skipped.
      for (Command **at = &sWaiting; *at;) {
        Command *c = *at;
        if (c->player == p) {
          *at = c->next;
          p->pending--;
          FreeCommand(c);
        } else {
          at = &c->next;
        }
      }
    }
    FreePlayer(p);
  }
  OS_UnlockMutex(&sThreadMutex);
}

// The handle lets go of its earlier stream before any check, so it stays empty on refusal.
// playerNo must be below kPlayers, which the caller checks.
QVS_SndArcStrmPlayer *AllocPlayer(QVS_SndStrmHandle *h, u32 playerNo, u32 priority) {
  if (QVS_SndStrmHandleIsValid(h)) QVS_SndStrmHandleRelease(h);
  QVS_SndArcStrmPlayer *p = &sStrmPlayer[playerNo];
  if (!p->buffer) return nullptr;
  if (Has(p, kAllocated)) {
    // Equal priority wins: against a stream at 64, a new one at 64 takes the player and one at 63
    // is refused.
    if (priority < p->prio) return nullptr;
    ForceStopStrm(p);
  }
  p->prio = priority;
  Set(p, kAllocated);
  p->handle = h;
  h->player = p;
  return p;
}

void DisposeCallback(void *block, u32, void *data, u32) {
  QVS_SndArcStrmPlayer *p = (QVS_SndArcStrmPlayer *)data;
  // After a second setup the player uses a newer buffer; giving up the old block must not stop it.
  if (block != p->buffer) return;
  ForceStopStrm(p);
  PORT_LockMutex(&sThreadMutex);
  p->buffer = nullptr;
  p->bufferSize = 0;
  p->numChannels = 0;
  // Without a buffer nothing can play, so the channels go back however many holders were counted.
  if (p->allocCount) {
    QVS_SndStrmFreeChannel(&p->stream);
    p->allocCount = 0;
  }
  OS_UnlockMutex(&sThreadMutex);
}

// ---------------------------------------------------------------- decoding

s16 DecodeAdpcm(AdpcmState *s, int nibble) {
  static const u16 *steps = SIM_SndAdpcmSteps();
  static const s8 *indexes = SIM_SndAdpcmIndexes();
  // The low three bits weigh the step, its half and its quarter, on top of a fixed eighth, and bit
  // 3 is the sign. With step 16, nibble 5 gives 2 + 16 + 4 = 22.
  const s32 step = steps[s->index];
  s32 diff = step >> 3;
  if (nibble & 4) diff += step;
  if (nibble & 2) diff += step >> 1;
  if (nibble & 1) diff += step >> 2;
  s32 v = (nibble & 8) ? s->sample - diff : s->sample + diff;
  s->sample = (s16)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
  const int i = (int)s->index + indexes[nibble & 7];
  // The clamp keeps the next lookup inside the step table.
  s->index = (u8)(i < 0 ? 0 : i > 88 ? 88 : i);
  return s->sample;
}

// Samples o to o + n - 1 of the bytes at `src` (which start at sample o / 2 * 2).
void DecodeRun(AdpcmState *s, const u8 *src, u32 o, u32 n, s16 *out) {
  // The low nibble holds the even sample. With o = 3 the run begins at the high nibble of src[0],
  // and sample 4 is the low nibble of src[1].
  for (u32 k = o; k < o + n; k++) {
    const u8 b = src[k / 2 - o / 2];
    const s16 v = DecodeAdpcm(s, (k & 1) ? b >> 4 : b & 15);
    // With a null `out` only the state moves on, which is all a seek needs.
    if (out) out[k - o] = v;
  }
}

// Brings channel i's state from its block's start to sample `o`, through the
// decode buffer a piece at a time. False on a short read.
bool AdpcmSeekPass(QVS_SndArcStrmPlayer *p, int i, u32 at, u32 o) {
  AdpcmState &s = p->adpcm[i];
  u8 st[4];
  // An ADPCM block opens with four bytes: its starting sample in the first two and the step index
  // in the third, limited to 88 for the table.
  if (p->read(p, st, 4, at) != 4) return false;
  s.sample = (s16)(st[0] | st[1] << 8);
  s.index = st[2] > 88 ? 88 : st[2];
  u32 done = 0;
  while (done < o) {
    // A piece is at most 1024 samples, or 512 bytes. For o = 2500 the pieces are 1024, 1024 and
    // 452 samples, read at block offsets 4, 516 and 1028.
    const u32 n = o - done < 2 * 512 ? o - done : 2 * 512;  // done stays even
    const u32 bytes = (n + 1) / 2;
    // The buffer is shared by all players, so the lock spans both the read and the decoding from
    // it.
    OS_LockMutex(&sDecodeBufferMutex);
    const bool ok = p->read(p, sDecodeBufferArea, bytes, at + 4 + done / 2) == (s32)bytes;
    if (ok) DecodeRun(&s, sDecodeBufferArea, done, n, nullptr);
    OS_UnlockMutex(&sDecodeBufferMutex);
    if (!ok) return false;
    done += n;
  }
  return true;
}

// Asks the callback what follows and swaps the new file in under the running stream. An early
// return leaves kDataEnd set, so the player then runs out in silence.
void OnDataEnd(QVS_SndArcStrmPlayer *p) {
  const QVS_SndArcStrmCurrent cur{p->playerNo, p->strmNo};
  QVS_SndArcStrmNext next{p->strmNo, 0};
  if (!p->endCallback(0, &cur, &next, p->endArg)) return;
  const QVS_SndArcStrmInfo *info = QVS_SndArcGetStrmInfo((int)next.strmNo);
  if (!info) return;
  const u8 oldType = WaveType(p);
  const u32 oldRate = Rate(p);
  p->close(p);
  SetupStreamFunction(p, info->fileId);
  if (!p->open(p, info->fileId)) return;
  // The stream was set up for one rate and one sample width. Types 1 and 2 both give 16-bit
  // samples and may follow each other; type 0 can follow only type 0.
  if (Rate(p) != oldRate || (WaveType(p) == 0) != (oldType == 0)) return;
  p->strmNo = next.strmNo;
  // The product is made in 64 bits: 32000 samples a second at 1500 ms is sample 48000.
  SetPosition(p, (u32)((u64)Rate(p) * next.offsetMs / 1000));
  if (p->position != 0 && WaveType(p) == 2)
    Set(p, kAdpcmSeek);
  else
    Clear(p, kAdpcmSeek);
  Clear(p, kDataEnd);
}

// Fills one ring block for all channels, with sThreadMutex held. It works in pieces, because a
// ring block can cross the end of a data block, a loop or the change to a chained stream.
void MakeWaveData(Command *cmd) {
  QVS_SndArcStrmPlayer *p = cmd->player;
  // Counts only refills that begin after the end. The one in which the end is found still carries
  // data.
  if (Has(p, kDataEnd) && p->remaining > 0) __atomic_store_n(&p->remaining, p->remaining - 1, __ATOMIC_RELEASE);
  u32 out = 0, left = cmd->length;
  int idle = 0;
  while (left > 0) {
    if (Has(p, kDataEnd)) {
      for (int i = 0; i < cmd->count; i++) std::memset(cmd->blocks[i] + out, 0, left);
      break;
    }
    // Read again on each pass, since OnDataEnd may have put another stream's header in place.
    const u8 type = WaveType(p);
    const u32 hch = p->header[26], blockCount = H32(p, 44), blockSize = H32(p, 48), spb = H32(p, 52);
    // Zero samples in a block would divide by zero just below, and a zero block count would wrap
    // in the test for the last block.
    if (spb == 0 || blockCount == 0 || type > 2) {
      Set(p, kDataEnd);
      continue;
    }
    // With 1000 samples in a block, position 2500 is block 2, sample 500.
    const u32 b = p->position / spb;
    u32 o = p->position % spb;
    const bool last = b >= blockCount - 1;
    const u32 bb = last ? H32(p, 56) : blockSize, bs = last ? H32(p, 60) : spb;
    if (b >= blockCount || o >= bs) {  // past the data
      Set(p, kDataEnd);
      continue;
    }
    if (Has(p, kAdpcmSeek)) {
      Clear(p, kAdpcmSeek);
      if (o != 0) {
        // The start of the block only brings each state to the seek point.
        const u64 base = (u64)H32(p, 40) + (u64)b * hch * blockSize;
        // Each channel has its own state, so each is brought forward from its own part of the
        // block.
        for (u32 i = 0; i < (u32)cmd->count && i < hch; i++) {
          const u64 at = base + (u64)i * bb;
          if (at > 0xFFFFFFFF || !AdpcmSeekPass(p, (int)i, (u32)at, o)) {
            Set(p, kDataEnd);
            break;
          }
        }
        // Starts the pass over with the flag cleared: it now decodes from `o`, or gives silence if
        // a seek failed.
        continue;
      }
    }
    // From here `n` counts samples: one byte each for type 0, two bytes of output each for the
    // others.
    u32 n = type == 0 ? left : left / 2;
    bool loopJump = false;
    // A piece stops at the block's end. With 1000 samples in the block, o = 900 and room for 256,
    // n becomes 100 and the other 156 come from the next pass.
    if (o + n >= bs) {
      n = bs - o;
      if (last) {
        if (p->header[25])
          loopJump = true;
        else
          Set(p, kDataEnd);
      }
    }
    u32 readOff, readLen, outLen;
    if (type == 0) {
      readOff = o, readLen = n, outLen = n;
    } else if (type == 1) {
      readOff = 2 * o, readLen = 2 * n, outLen = 2 * n;
    } else {
      readOff = o / 2;
      // Counts every byte the run touches: samples 3 to 6 lie in bytes 1 to 3, and (3 + 4 + 1) / 2
      // - 1 = 3. The four state bytes are read along at the block's start and stepped over
      // elsewhere.
      readLen = (o + n + 1) / 2 - o / 2;
      if (o == 0)
        readLen += 4;
      else
        readOff += 4;
      outLen = 2 * n;
    }
    // Blocks before this one are full size, with the channels' blocks side by side. With data at
    // 64, two channels and 512-byte blocks, block 3 starts at 64 + 3 * 2 * 512 = 3136 and its
    // second channel at 3648.
    const u64 base = (u64)H32(p, 40) + (u64)b * hch * blockSize;
    for (int i = 0; i < cmd->count; i++) {
      u8 *dst = cmd->blocks[i] + out;
      // The ring can have more channels than the file. They repeat channel 0, so a one-channel
      // file sounds on both sides.
      if ((u32)i >= hch) {
        if (Has(p, kMono))
          std::memset(dst, 0, outLen);
        else
          std::memcpy(dst, cmd->blocks[0] + out, outLen);
        continue;
      }
      const u64 at = base + (u64)i * bb;
      bool ok = at <= 0xFFFFFFFF;
      if (ok && type != 2) {
        ok = p->read(p, dst, readLen, (u32)(at + readOff)) == (s32)readLen;
      } else if (ok) {
        OS_LockMutex(&sDecodeBufferMutex);
        ok = readLen <= kDecodeBuffer && p->read(p, sDecodeBufferArea, readLen, (u32)(at + readOff)) == (s32)readLen;
        if (ok) {
          const u8 *src = sDecodeBufferArea;
          // The state is loaded afresh at each block start, so it does not depend on the block
          // before.
          if (o == 0) {
            p->adpcm[i].sample = (s16)(src[0] | src[1] << 8);
            p->adpcm[i].index = src[2] > 88 ? 88 : src[2];
            src += 4;
          }
          DecodeRun(&p->adpcm[i], src, o, n, (s16 *)dst);
        }
        OS_UnlockMutex(&sDecodeBufferMutex);
      }
      // `out` does not advance, so the silence on the next pass overwrites whatever channels this
      // piece had already filled.
      if (!ok) {  // a read error ends the data
        outLen = 0;
        n = 0;
        loopJump = false;
        Set(p, kDataEnd);
        break;
      }
    }
    SetPosition(p, loopJump ? H32(p, 32) : p->position + n);
    out += outLen;
    left -= outLen < left ? outLen : left;
    // A loop start past the data gives nothing: end rather than spin.
    idle = outLen ? 0 : idle + 1;
    if (idle > 2) Set(p, kDataEnd);
    // Runs inside the loop, so a chained stream goes on filling this same ring block and follows
    // without a gap.
    if (Has(p, kDataEnd) && p->endCallback) OnDataEnd(p);
  }
  // The callback sees the finished block, silence included, before the flush, so its changes to
  // the samples are flushed too.
  if (p->dataCallback)
    p->dataCallback(cmd->status, cmd->count, (void **)cmd->blocks, cmd->length, WaveType(p) != 0, p->dataArg);
  for (int i = 0; i < cmd->count; i++) DC_FlushRange(cmd->blocks[i], cmd->length);
  // Pairs with the acquiring load in QVSi_SndArcStrmMain: whoever sees `ready` also sees the
  // filled block.
  if (cmd->status == 0) __atomic_store_n(&p->ready, 1u, __ATOMIC_RELEASE);
}

// From the stream: the first fill on the preparing thread, then a block at
// each alarm.
void StrmCallback(int status, int count, void **blocks, u32 length, int, void *arg) {
  QVS_SndArcStrmPlayer *p = (QVS_SndArcStrmPlayer *)arg;
  {
    std::lock_guard<std::mutex> g(ListLock());
    if (p->pending >= 2) {  // late by two: the oldest becomes silence
      for (Command *c = sWaiting; c; c = c->next)
        if (c->player == p) {
          for (int i = 0; i < c->count; i++) std::memset(c->blocks[i], 0, c->length);
          // The command's link is reused by the free list, so the walk must end here.
          Unlink(c);
          p->pending--;
          FreeCommand(c);
          break;
        }
    }
    Command *c = sFreeCommandList;
    if (!c) return;
    sFreeCommandList = c->next;
    c->next = nullptr;
    c->player = p;
    c->status = status;
    c->count = count < (int)kMaxChannels ? count : (int)kMaxChannels;
    for (int i = 0; i < c->count; i++) c->blocks[i] = (u8 *)blocks[i];
    c->length = length;
    // New commands go to the tail, because position and ADPCM state move on with each refill and
    // blocks must be made in playing order.
    p->pending++;
    Command **at = &sWaiting;
    while (*at) at = &(*at)->next;
    *at = c;
  }
  // The alarm must not wait. A wake lost to a full queue does no harm, as one wake works off the
  // entire list.
  OS_SendMessage(&sWakeQueue, nullptr, OS_MESSAGE_NOBLOCK);
}

void StrmThread(void *) {
  for (;;) {
    OSMessage m;
    PORT_ReceiveMessage(&sWakeQueue, &m, OS_MESSAGE_BLOCK);
    for (;;) {
      // Taken before the command leaves the list, so ForceStopStrm either finds the command there
      // or waits until it is done. Unlocking after each block lets a stop in between.
      PORT_LockMutex(&sThreadMutex);
      Command *c;
      {
        std::lock_guard<std::mutex> g(ListLock());
        c = sWaiting;
        if (c) {
          sWaiting = c->next;
          c->player->pending--;
        }
      }
      if (!c) {
        OS_UnlockMutex(&sThreadMutex);
        break;
      }
      MakeWaveData(c);
      {
        std::lock_guard<std::mutex> g(ListLock());
        FreeCommand(c);
      }
      OS_UnlockMutex(&sThreadMutex);
    }
  }
}

}  // namespace

extern "C" {

// The first call builds the lists, players and thread. Later calls only run the player setup
// again, with the new heap.
void QVS_SndArcStrmInit(u32 priority, QVS_SndHeap heap) {
  if (!sInitialized) {
    sInitialized = TRUE;
    sFreeCommandList = nullptr;
    sWaiting = nullptr;
    for (Command &c : sLoadCommandBuffer) FreeCommand(&c);
    OS_InitMutex(&sDecodeBufferMutex);
    for (u32 i = 0; i < kPlayers; i++) {
      QVS_SndArcStrmPlayer *p = &sStrmPlayer[i];
      __atomic_store_n(&p->flags, (u8)0, __ATOMIC_RELEASE);
      FS_InitFile(&p->file);
      QVS_SndStrmInit(&p->stream);
      p->playerNo = i;
      p->numChannels = 0;
      p->buffer = nullptr;
      p->bufferSize = 0;
      p->prio = 0;
      p->allocCount = 0;
      p->handle = nullptr;
      UseFile(p);
    }
    QVS_SndArcStrmSetupPlayer(heap);
    OS_InitMutex(&sThreadMutex);
    OS_InitMessageQueue(&sWakeQueue, sWakeBuf, kCommands);
    // The stack grows downwards, so the thread is given the end of the array.
    PORT_CreateThread(&sStrmThread, StrmThread, &sStrmThread, sStrmThreadStack + kStackSize / 8, kStackSize,
                      priority);
    PORT_WakeupThreadDirect(&sStrmThread);
    return;
  }
  QVS_SndArcStrmSetupPlayer(heap);
}

// Can be called again, for a new archive or heap. With a null heap only the channel lists change,
// and a failed allocation leaves the players before it set up.
BOOL QVS_SndArcStrmSetupPlayer(QVS_SndHeap heap) {
  for (u32 i = 0; i < kPlayers; i++) {
    const QVS_SndArcStrmPlayerInfo *info = QVS_SndArcGetStrmPlayerInfo((int)i);
    if (!info) continue;
    QVS_SndArcStrmPlayer *p = &sStrmPlayer[i];
    // Each channel number is a driver channel; more than six have no
    // block address in a refill.
    const u8 n = info->numChannels < kMaxChannels ? info->numChannels : (u8)kMaxChannels;
    // The channel numbers follow directly after the count byte in the archive's record.
    const u8 *channels = &info->numChannels + 1;
    for (u8 c = 0; c < n; c++) p->chNo[c] = channels[c] & 15;
    p->numChannels = n;
    if (heap) {
      const u32 size = (u32)n * kRingPerChannel;
      void *b = QVS_SndHeapAlloc(heap, size, DisposeCallback, p, 0);
      if (!b) return FALSE;
      // The stream must stop before the buffer is exchanged, since it plays from the old one.
      ForceStopStrm(p);
      p->buffer = (u8 *)b;
      p->bufferSize = size;
    }
  }
  return TRUE;
}

// Holds a player's channels in advance, so a later stream only adds itself as a second holder.
// Refused while a stream has the player.
BOOL QVS_SndArcStrmAllocChannel(int playerNo) {
  if ((u32)playerNo >= kPlayers) return FALSE;
  QVS_SndArcStrmPlayer *p = &sStrmPlayer[playerNo];
  if (Has(p, kAllocated)) return FALSE;
  return AllocChannel(p, p->numChannels, p->chNo) ? TRUE : FALSE;
}

void QVS_SndArcStrmFreeChannel(int playerNo) {
  if ((u32)playerNo < kPlayers) FreeChannel(&sStrmPlayer[playerNo]);
}

void QVS_SndStrmHandleInit(QVS_SndStrmHandle *h) { h->player = nullptr; }

BOOL QVS_SndStrmHandleIsValid(const QVS_SndStrmHandle *h) { return h->player ? TRUE : FALSE; }

// Only cuts the tie: the stream plays on, but this handle no longer controls it.
void QVS_SndStrmHandleRelease(QVS_SndStrmHandle *h) {
  if (!h->player) return;
  h->player->handle = nullptr;
  h->player = nullptr;
}

// Makes a stream ready without starting it. Each failure after the player is taken undoes the
// steps so far, ending with FreePlayer, which also empties the handle.
BOOL QVSi_SndArcStrmPrepareStrm(QVS_SndStrmHandle *h, int strmNo, u32 offsetMs,
                                QVS_SndArcStrmDataCallback dataCallback, void *dataArg,
                                QVS_SndArcStrmEndCallback endCallback, void *endArg) {
  const QVS_SndArcStrmInfo *info = QVS_SndArcGetStrmInfo(strmNo);
  if (!info || info->playerNo >= kPlayers || !sInitialized) return FALSE;
  QVS_SndArcStrmPlayer *p = AllocPlayer(h, info->playerNo, info->playerPrio);
  if (!p) return FALSE;
  SetupStreamFunction(p, info->fileId);
  if (!p->open(p, info->fileId)) {
    FreePlayer(p);
    return FALSE;
  }
  p->position = (u32)((u64)Rate(p) * offsetMs / 1000);
  Clear(p, kAdpcmSeek | kDataEnd | kStarted | kStartRequested | kFading | kMono);
  if (p->position != 0 && WaveType(p) == 2) Set(p, kAdpcmSeek);
  p->remaining = 4;
  p->ready = 0;
  p->pending = 0;
  p->dataCallback = dataCallback;
  p->dataArg = dataArg;
  p->endCallback = endCallback;
  p->endArg = endArg;
  p->strmNo = (u32)strmNo;
  p->lastVolume = 0;
  p->strmVolume = info->volume;
  p->volume = 127;
  QVSi_SndFaderInit(&p->fader);
  // The fader keeps 8 fraction bits: 0x7F00 / 256 = 127, full volume.
  QVSi_SndFaderSet(&p->fader, 0x7F00, 1);
  const u32 format = WaveType(p) == 0 ? 0 : 1;
  int count = p->header[26];
  // Bit 0 asks for two channels even if the file has one. The player's own channel count still
  // limits the result.
  if (info->flags & 1) count = 2;
  if (count > p->numChannels) count = p->numChannels;
  if (count == 1) Set(p, kMono);
  if (count <= 0 || !AllocChannel(p, count, p->chNo)) {
    p->close(p);
    FreePlayer(p);
    return FALSE;
  }
  // The first fill is asked for on this thread, so all that the refill reads is set before this.
  // The ring takes only its channels' share: two channels of a four-channel, 8192-byte buffer use
  // 4096.
  if (!QVS_SndStrmSetup(&p->stream, format, p->buffer, (u32)count * p->bufferSize / p->numChannels, (int)Timer(p),
                        (int)kBlocks, StrmCallback, p)) {
    FreeChannel(p);
    p->close(p);
    FreePlayer(p);
    return FALSE;
  }
  if (count == 2) {
    QVS_SndStrmSetChannelPan(&p->stream, 0, 0);
    QVS_SndStrmSetChannelPan(&p->stream, 1, 127);
  }
  return TRUE;
}

BOOL QVS_SndArcStrmPrepare(QVS_SndStrmHandle *h, int strmNo, u32 offsetMs) {
  return QVSi_SndArcStrmPrepareStrm(h, strmNo, offsetMs, nullptr, nullptr, nullptr, nullptr);
}

// Only leaves a request. QVSi_SndArcStrmMain starts the stream once the first fill is done.
void QVS_SndArcStrmStartPrepared(QVS_SndStrmHandle *h) {
  if (h->player) Set(h->player, kStartRequested);
}

BOOL QVS_SndArcStrmStart(QVS_SndStrmHandle *h, int strmNo, u32 offsetMs) {
  if (!QVS_SndArcStrmPrepare(h, strmNo, offsetMs)) return FALSE;
  QVS_SndArcStrmStartPrepared(h);
  return TRUE;
}

void QVS_SndArcStrmStop(QVS_SndStrmHandle *h, int fadeFrames) {
  QVS_SndArcStrmPlayer *p = h->player;
  if (!p) return;
  // Faders run only for started streams, so a fade on one that has not started would not finish.
  if (!Has(p, kStarted) || fadeFrames == 0) {
    ForceStopStrm(p);
    return;
  }
  QVSi_SndFaderSet(&p->fader, 0, fadeFrames);
  Set(p, kFading);
  // Any new stream may now take the player without waiting for the fade.
  p->prio = 0;
}

u32 QVS_SndArcStrmGetCurrentPlayingPos(const QVS_SndStrmHandle *h) {
  const QVS_SndArcStrmPlayer *p = h->player;
  if (!p || Rate(p) == 0) return 0;
  return (u32)((u64)__atomic_load_n(&p->position, __ATOMIC_ACQUIRE) * 1000 / Rate(p));
}

// Needs a regular call: each one moves the fades by a frame, carries out requested starts and
// stops streams that have played out or faded.
void QVSi_SndArcStrmMain(void) {
  if (!sInitialized) return;
  for (QVS_SndArcStrmPlayer &pl : sStrmPlayer) {
    QVS_SndArcStrmPlayer *p = &pl;
    if (!Has(p, kAllocated)) continue;
    if (__atomic_load_n(&p->remaining, __ATOMIC_ACQUIRE) == 0) {  // played out after the data end
      ForceStopStrm(p);
      continue;
    }
    if (Has(p, kStartRequested) && __atomic_load_n(&p->ready, __ATOMIC_ACQUIRE)) {
      QVS_SndStrmStart(&p->stream);
      Set(p, kStarted);
      Clear(p, kStartRequested);
    }
    if (!Has(p, kStarted)) continue;
    QVSi_SndFaderUpdate(&p->fader);
    // The three volumes are added as decibels, which is the same as multiplying them as linear
    // levels.
    const int v = SND_CalcDecibel(QVSi_SndFaderGet(&p->fader) / 256) + SND_CalcDecibel((int)p->strmVolume) +
                  SND_CalcDecibel((int)p->volume);
    if (v != p->lastVolume) {
      QVS_SndStrmSetVolume(&p->stream, v);
      p->lastVolume = v;
    }
    if (Has(p, kFading) && QVSi_SndFaderIsFinished(&p->fader)) ForceStopStrm(p);
  }
}

}  // extern "C"
