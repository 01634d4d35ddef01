// The diagnostic recorder: a short stretch of ticks, presents and video
// keyframes, written as one .qzdiag file on a thread of its own.
#pragma once
#include "base/qz_types.h"

// The bridge's summary of one tick as it hands it over.
struct QzDiagTick {
  u64 nominalNs;
  u32 serial;
  s64 gapNs, workNs;
  u32 id, frame, swaps, swapFrame;
  s32 ipN, why, nl, nv, valid;
  u32 blendBits;
  float blend[8];
};

// The handheld's video state as a keyframe reads it.
struct QzDiagVideo {
  const u8 *io9;   // 1792 bytes
  const u8 *io9b;  // 7 x 16 bytes
  const u8 *pltt;  // 2048 bytes
  const u8 *oam;   // 2048 bytes
  const u8 *vram;  // 671,744 bytes
  const u32 *words;
  u32 wordCount;
};

enum : u32 {
  kQzDiagIo9 = 1792,
  kQzDiagIo9b = 112,
  kQzDiagPltt = 2048,
  kQzDiagOam = 2048,
  kQzDiagPage = 4096,
  kQzDiagPages = 164,
  kQzDiagVram = kQzDiagPage * kQzDiagPages,
};

extern "C" {
// 0 idle, 1 settling, 2 recording, 3 writing.
int qzport_diagrec_state(void);
// 1 when started; the callback gets the file written, or null.
int qzport_diagrec_start(double seconds, void (*done)(const char *path));
// -1 settling, -2 writing, 0 idle, else whole seconds left (at least 1).
int qzport_diagrec_left(void);
const char *qzport_diagrec_message(void);
// Writes a recording in progress here, or waits up to 5 s for a write running.
void qzport_diagrec_flush(void);
void qzport_diagrec_tick(const QzDiagTick *tick);
// The new key id, or -1 when not recording.
int qzport_diagrec_key(const QzDiagVideo *video, u32 frame, u32 a, u32 b, u32 c, int continues);
void qzport_diagrec_shows(u32 id, u32 index, u32 id3d, u32 r3);
}

namespace qzdiag {
// The present tap the recorder installs (tests feed it directly).
void DrTap(int kind, u64 now, u64 tick, int index, int mid, int reason, u64 slotNs, u64 swapNs, s64 gameNs,
           u64 dueNs, int early);
// The stored page count of the last key built.
int LastKeyPages();
}  // namespace qzdiag
