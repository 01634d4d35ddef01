// The sound core's glue: command lists in (with a host-side queue for the
// lists the core cannot take yet), the shared work and the driver
// information back out, and the backend table the audio output drives.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bridge/acore_bridge.h"
#include "pxi/pxi.h"
#include "frontend/sim_audio.h"
#include "snd/snd.h"

namespace {

constexpr uint32_t kInfoAt = 0x237D000;
constexpr uint32_t kSharedAt = 0x237F000;
constexpr uint32_t kCmdBytes = 20;

// A list the core's queue had no room for; cmds is an owned copy, freed once the core takes the
// list.
struct WaitingList {
  uint32_t count;
  uint32_t *cmds;
};
// The game's block waiting for driver information, and the finished count at which the core's copy
// is ready.
struct InfoRequest {
  uint8_t *block;
  uint32_t tag;
};

bool sLive;
WaitingList *sOver;
int sOverN, sOverCap;
int sOverMax;
uint32_t sLists, sDropped;
void *sShared;
InfoRequest sInfo[16];
int sNInfo;
// -1 means never set; other values are kept so that acglue_reset can give them to the new core.
int sSplit = -1, sQuality = -1;

struct Lock {
  Lock() { ab_lock(); }
  ~Lock() { ab_unlock(); }
};

// Hands over waiting lists oldest first and stops at the first refusal, so the order of commands
// holds.
void Refill() {
  int i = 0;
  while (i < sOverN && ab_queue(sOver[i].cmds, sOver[i].count)) std::free(sOver[i++].cmds);
  if (i == 0) return;
  std::memmove(sOver, sOver + i, size_t(sOverN - i) * sizeof *sOver);
  sOverN -= i;
}

void FreeWaiting() {
  for (int i = 0; i < sOverN; i++) std::free(sOver[i].cmds);
  sOverN = 0;
}

uint32_t Le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// A record's fields below its first pointer sit at the same offsets in both
// layouts: {offset, width} pairs, copied each at its width.
struct FieldSpan {
  int at, n;
};
template <size_t N>
void CopyFields(uint8_t *to, const uint8_t *from, const FieldSpan (&f)[N]) {
  for (const FieldSpan &x : f) std::memcpy(to + x.at, from + x.at, size_t(x.n));
}
constexpr FieldSpan kChannel[] = {{0, 6},  {6, 2},  {8, 4},  {12, 2}, {14, 2}, {16, 4}, {20, 4}, {24, 4},
                                  {28, 2}, {30, 2}, {32, 2}, {34, 2}, {36, 2}, {38, 2}, {50, 2}, {52, 4}};
constexpr FieldSpan kPlayer[] = {{0, 2}, {4, 2}, {6, 2}, {8, 16}, {24, 2}, {26, 2}, {28, 2}};
constexpr FieldSpan kTrack[] = {{0, 2},  {2, 2},  {4, 6},  {10, 2}, {12, 2},
                                {14, 8}, {22, 2}, {30, 2}, {32, 4}};

// The game-side channel record a core link points at, or null.
void *ChannelLink(uint8_t *block, uint32_t link, uint32_t work) {
  // Core records are 84 bytes and the game's 104: a link 168 past work is channel 2, at block +
  // 208. A link below work wraps to a huge index and gives null.
  const uint32_t k = (link - work) / 84;
  return link && k < 16 ? block + 104 * k : nullptr;
}

// The core's driver information block, console layout, into the game's.
void TranslateInfo(const uint8_t *m, uint8_t *g) {
  const uint32_t work = Le32(m + 4544);
  for (int c = 0; c < 16; c++) {
    uint8_t *d = g + 104 * c;
    CopyFields(d, m + 84 * c, kChannel);
    void *link = ChannelLink(g, Le32(m + 84 * c + 80), work);
    std::memcpy(d + 96, &link, sizeof link);
  }
  for (int p = 0; p < 16; p++) CopyFields(g + SND_DRIVER_INFO_PLAYERS + 40 * p, m + 1344 + 36 * p, kPlayer);
  for (int t = 0; t < 32; t++) {
    const uint8_t *s = m + 1920 + 64 * t;
    uint8_t *d = g + SND_DRIVER_INFO_TRACKS + 96 * t;
    CopyFields(d, s, kTrack);
    d[83] = s[59];  // the call depth, after the wider pointers
    void *link = ChannelLink(g, Le32(s + 60), work);
    std::memcpy(d + 88, &link, sizeof link);
  }
  std::memcpy(g + SND_DRIVER_INFO_CONTROL, m + 4480, 64);
  std::memcpy(g + SND_DRIVER_INFO_LOCK, m + 4548, 4);
  // The game's block must point at itself, not at the core's address for it.
  void *self = g;
  std::memcpy(g + SND_DRIVER_INFO_WORK, &self, sizeof self);
}

// The core sends no alarm messages: its firings go to the game side's alarm
// handler as the driver's would.
void SendAlarms() {
  uint32_t words[64];
  int n;
  while ((n = ab_alarm_fires(words, 64)) > 0)
    for (int i = 0; i < n; i++) PXI_SendWordByFifo7(PXI_FIFO_TAG_SOUND, words[i], 0);
}

// Brings the core's results to the game. The shared work goes last, so the finished count it holds
// arrives after the information blocks it covers.
void CopyBack() {
  SendAlarms();
  if (!sShared) return;
  const uint8_t *m = ab_mem();
  if (!m) return;
  const uint32_t finished = Le32(m + (kSharedAt & 0x3FFFFF));
  int keep = 0;
  for (int i = 0; i < sNInfo; i++) {
    // The signed difference survives the counter's wrap: finished 2 against tag 0xFFFFFFFF gives
    // 3, so it is ready, while 5 against 6 gives -1 and waits.
    if (int32_t(finished - sInfo[i].tag) < 0)
      sInfo[keep++] = sInfo[i];
    else
      TranslateInfo(m + (kInfoAt & 0x3FFFFF), sInfo[i].block);
  }
  sNInfo = keep;
  std::memcpy(sShared, m + (kSharedAt & 0x3FFFFF), sizeof(SNDSharedWork));
}

int Start(int rate) {
  Lock l;
  if (!ab_init(rate)) return 0;
  sLive = true;
  acapture_hook_install();
  return 1;
}

// Lists left waiting go in before the core runs, and results come out after it, all under one
// lock.
void Mix(s16 *buffer, int frames, int volume) {
  Lock l;
  Refill();
  ab_render(buffer, frames, volume);
  CopyBack();
}

int Run(u64 target, s16 *frames, int max) {
  Lock l;
  Refill();
  const int n = ab_run(target, frames, max);
  CopyBack();
  return n;
}

void SetQuality(int quality) {
  Lock l;
  ab_set_quality(quality);
  sQuality = quality;
}

void BusSplit(int on) {
  Lock l;
  ab_split(on);
  sSplit = on;
}

int BusRun(s16 *frames, int count) {
  Lock l;
  return ab_run_music(frames, count);
}

void BusSlot(int slot, int music) {
  Lock l;
  ab_slot_music(slot, music);
}

// Releases a reply wait only when no list is queued or waiting and the shared work is known: the
// finished count is bumped, and the game sees it with the next CopyBack. The return value tells
// whether that was done.
int WaitStuck(char *state, int size) {
  Lock l;
  Refill();
  const uint32_t q = ab_nqueue() + uint32_t(sOverN);
  const bool release = q == 0 && sShared;
  if (release) {
    ab_finish_bump();
    std::fprintf(stderr, "acore: a reply wait with nothing queued is released\n");
  }
  uint32_t tag = 0;
  if (sShared) std::memcpy(&tag, sShared, 4);
  if (state && size > 0)
    std::snprintf(state, size_t(size),
                  "acore: %u lists queued in all, %u dropped, %u waiting (%d beyond the queue), %u finished; the "
                  "game's finished tag %u%s",
                  sLists, sDropped, q, sOverN, ab_finish_tag(), tag, sShared ? "" : ", no shared work");
  return release;
}

const SIM_SoundBackend sBackend = {Start, Mix, Run, BusSplit, BusRun, BusSlot, SetQuality, WaitStuck};

}  // namespace

extern "C" {

int acglue_live(void) { return sLive; }

uint64_t acglue_now(void) {
  Lock l;
  return ab_now();
}

void acglue_mem(uint32_t address, const void *source, uint32_t count) {
  Lock l;
  ab_mem_write(address, source, count);
}

void acglue_wake(void) {
  Lock l;
  ab_wake();
}

void acglue_cmds(const uint32_t *commands, uint32_t count) {
  Lock l;
  // A new list may go straight in only when none is waiting, or it would overtake older ones.
  if (sOverN == 0 && ab_queue(commands, count)) {
    sLists++;
    return;
  }
  if (count > 256) count = 256;
  uint32_t *block = static_cast<uint32_t *>(std::malloc(size_t(count ? count : 1) * kCmdBytes));
  if (block && sOverN == sOverCap) {
    const int cap = sOverCap ? sOverCap * 2 : 64;
    // On failure realloc leaves the old array intact, so only the new list is lost.
    auto *grown = static_cast<WaitingList *>(std::realloc(sOver, size_t(cap) * sizeof *sOver));
    if (grown) {
      sOver = grown;
      sOverCap = cap;
    } else {
      std::free(block);
      block = nullptr;
    }
  }
  if (!block) {
    std::fprintf(stderr, "acore: no memory for a waiting command list, a list is dropped\n");
    sDropped++;
    return;
  }
  // The hook frees its array after this call, so the waiting list needs its own copy.
  if (count) std::memcpy(block, commands, size_t(count) * kCmdBytes);
  sOver[sOverN++] = WaitingList{count, block};
  sLists++;
  // Reported only when the backlog reaches a new high, not for each list.
  if (sOverN > sOverMax) {
    sOverMax = sOverN;
    std::fprintf(stderr, "acore: the command queue is full, %d lists wait for the next frame's step\n", sOverN);
  }
}

void acglue_shared(void *shared) {
  Lock l;
  sShared = shared;
}

void acglue_info(void *block) {
  Lock l;
  // The list holding this request is queued after its translation, so it will be number sLists +
  // 1: after 7 lists the tag is 8. Beyond 16 open requests a new one is ignored.
  if (sNInfo < 16) sInfo[sNInfo++] = InfoRequest{static_cast<uint8_t *>(block), sLists + 1};
}

// The new core is made first; then the capture's records are cleared so that memory is sent again,
// and split and quality are reapplied. The game must send its shared work again before results
// flow back.
void acglue_reset(void) {
  if (!sLive) return;
  ab_reset();
  acapture_reset();
  if (sSplit >= 0) ab_split(sSplit);
  if (sQuality >= 0) ab_set_quality(sQuality);
  sShared = nullptr;
  FreeWaiting();
  sLists = sDropped = 0;
  sNInfo = 0;
}

const SIM_SoundBackend *acglue_backend(void) { return &sBackend; }

void acglue_install(void) { SIM_soundBackend = &sBackend; }

void acglue_forget_for_test(void) {
  Lock l;
  FreeWaiting();
  sLive = false;
  sOverMax = 0;
  sLists = sDropped = 0;
  sShared = nullptr;
  sNInfo = 0;
  sSplit = sQuality = -1;
  ab_forget_for_test();
}

}  // extern "C"
