// The sound layer's work record: the heap levels, the handles, loading and
// the mono switch.
#include "e/sound.h"

#include <cstring>

#include "base/machine_mem.h"
#include "qvssnd/qvssnd.h"

namespace QZ_NS {

namespace {
enum : u32 { RESIDENT_GROUP = 0, RESIDENT_BANK = 701 };
} // namespace

QZ_MACHBSS static SoundWork sSoundWork;
QZ_MACHBSS static u32 sSoundSysFlags;

SoundWork *GetSoundDataPointer(void) { return &sSoundWork; }

void QJX_SoundDataInit(SoundWork *work) {
  std::memset(work, 0, sizeof *work);
  for (u32 i = 0; i < SOUND_HEAP_LEVELS; i++) work->heapLevel[i] = i + 1;
}

void QJX_SndHandleInitAll(SoundWork *work) {
  for (QVS_SndHandle &h : work->soundHandles) QVS_SndHandleInit(&h);
}

void QJX_SoundHeapSaveLevel(SoundWork *work, u32 level) {
  if (level < SOUND_HEAP_LEVELS) work->heapLevel[level] = (u32)QVS_SndHeapSaveState(work->soundHeap);
}

BOOL QJX_Snd_LoadGroup(u16 group) { return QVS_SndArcLoadGroup(group, sSoundWork.soundHeap); }
BOOL QJX_Snd_LoadBank(u16 bank) { return QVS_SndArcLoadBank(bank, sSoundWork.soundHeap); }

void sub_02004898(SoundWork *work) {
  QJX_SoundHeapSaveLevel(work, 0);
  QJX_Snd_LoadGroup(RESIDENT_GROUP);
  QJX_Snd_LoadBank(RESIDENT_BANK);
  QJX_SoundHeapSaveLevel(work, 1);
}

BOOL QJX_SndSetMonoFlag(u32 flag) {
  QVS_SndSetMonoFlag(flag != 0);
  sSoundSysFlags = flag;
  return TRUE;
}

} // namespace QZ_NS
