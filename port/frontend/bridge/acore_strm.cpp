// The archive stream wrappers: a stream of the sound archive read whole and
// handed to the sound core's stream voice, in place of the library's block
// by block stream player. One stream plays at a time.
#include "bridge/acore_strm.h"

#include <cstdio>
#include <cstdlib>

#include "bridge/acore_bridge.h"
#include "snd/snd.h"

namespace {

// The channels held for each player, one bit per channel.
u32 sLocked[2];
int sLoaded = -1;
// Its address marks a handle as prepared; there is one stream, so one marker is enough.
const char sMarker = 0;

bool Valid(void *const *handle) { return handle && *handle == &sMarker; }

struct Lock {
  Lock() { ab_lock(); }
  ~Lock() { ab_unlock(); }
};

}  // namespace

extern "C" {

void PORT_SndArcStrmInit(u32, QVS_SndHeap) {}

BOOL PORT_SndArcStrmAllocChannel(int playerNo) {
  const QVS_SndArcStrmPlayerInfo *info = QVS_SndArcGetStrmPlayerInfo(playerNo);
  if (!info || playerNo < 0 || playerNo > 1) return FALSE;
  u32 mask = 0;
  // Channels 4 and 5 give mask 0x30; numbers from 16 up are left out.
  for (int i = 0; i < info->numChannels && i < 16; i++)
    if (info->chNoList[i] < 16) mask |= 1u << info->chNoList[i];
  SND_LockChannel(mask, 0);
  sLocked[playerNo] = mask;
  return TRUE;
}

// Also drops the decoded samples, so the next prepare must read the file again.
void PORT_SndArcStrmFreeChannel(int playerNo) {
  if (playerNo >= 0 && playerNo <= 1 && sLocked[playerNo]) {
    SND_UnlockChannel(sLocked[playerNo], 0);
    sLocked[playerNo] = 0;
  }
  ab_strm_free();
  sLoaded = -1;
}

void PORT_SndStrmHandleInit(void **handle) { *handle = nullptr; }
void PORT_SndStrmHandleRelease(void **handle) { *handle = nullptr; }

// Stops the current stream and clears the handle first, so a failure leaves the handle invalid.
// The lock is released around the load, because ab_strm_load takes it itself.
BOOL PORT_SndArcStrmPrepare(void **handle, int strmNo, u32 offsetMs) {
  const QVS_SndArcStrmInfo *rec = QVS_SndArcGetStrmInfo(strmNo);
  {
    Lock l;
    ab_strm_stop(0);
  }
  *handle = nullptr;
  if (!rec) return FALSE;
  // The samples stay loaded after a stop, so playing the same file again skips the read and
  // decode.
  if (sLoaded != (int)rec->fileId) {
    const u32 size = QVS_SndArcGetFileSize(rec->fileId);
    if (size == 0) return FALSE;
    void *buffer = std::malloc(size);
    if (!buffer) return FALSE;
    const bool ok = QVS_SndArcReadFile(rec->fileId, buffer, size, 0) == (int)size && ab_strm_load(buffer, size) == 1;
    std::free(buffer);
    if (!ok) return FALSE;
    sLoaded = (int)rec->fileId;
    std::fprintf(stderr, "strm: stream %d (archive file %u, %u bytes) loaded, volume %d\n", strmNo, rec->fileId, size,
                 rec->volume);
  }
  {
    Lock l;
    if (!ab_strm_set(rec->volume, offsetMs)) return FALSE;
  }
  *handle = (void *)&sMarker;
  return TRUE;
}

void PORT_SndArcStrmStartPrepared(void **handle) {
  if (!Valid(handle)) return;
  Lock l;
  ab_strm_start();
}

BOOL PORT_SndArcStrmStart(void **handle, int strmNo, u32 offsetMs) {
  if (!PORT_SndArcStrmPrepare(handle, strmNo, offsetMs)) return FALSE;
  PORT_SndArcStrmStartPrepared(handle);
  return TRUE;
}

void PORT_SndArcStrmStop(void **handle, int fadeFrames) {
  if (!Valid(handle)) return;
  {
    Lock l;
    ab_strm_stop(fadeFrames);
  }
  // With a fade the handle stays valid, so the position can still be read until the voice ends.
  if (fadeFrames <= 0) *handle = nullptr;
}

u32 PORT_SndArcStrmGetCurrentPlayingPos(void **handle) {
  if (!Valid(handle)) return 0;
  Lock l;
  const u32 pos = ab_strm_pos();
  // A finished stream clears the handle here, after the position is read, so the next query
  // returns 0.
  if (!ab_strm_playing()) *handle = nullptr;
  return pos;
}

}  // extern "C"
