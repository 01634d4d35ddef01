// The sound start-up: the middleware, the cleared work record, the
// microphone, the sound heap in the record, the archive named by the ROM,
// the players and handles, the resident data and the output mode.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs_file.h"

#include "e/rom_table.h"
#include "e/sound.h"
#include "e/sound_radio.h"

namespace QZ_NS {

namespace {

enum : u32 { RESIDENT_GROUP = 0, RESIDENT_BANK = 701, OPTIONS_MODE_SHIFT = 4, OPTIONS_MODE_MASK = 3 };

} // namespace

QZ_MACHDATA static char sSoundArcPath[SOUND_ARC_PATH_SIZE];
VAZ_ROM_TABLE("sound_init_sSoundArcPath", sSoundArcPath, "u8")

void QJX_SoundDataInit(SoundWork *work) {
  // Started again after a reset, the archive's file is opened anew.
  if (work->soundArchive.fileOpen) FS_CloseFile(&work->soundArchive.file);
  std::memset(work, 0, sizeof *work);
  for (u32 i = 0; i < SOUND_HEAP_LEVELS; i++) work->heapLevel[i] = i + 1;
}

void QJX_SndHandleInitAll(SoundWork *work) {
  for (QVS_SndHandle &h : work->soundHandles) QVS_SndHandleInit(&h);
}

void sub_02004898(SoundWork *work) {
  QJX_Snd_SaveState(&work->heapLevel[0]);
  QJX_Snd_LoadGroup(RESIDENT_GROUP);
  QJX_Snd_LoadBank(RESIDENT_BANK);
  QJX_Snd_SaveState(&work->heapLevel[1]);
}

// Opens the archive the ROM names; a path that fills its field without an
// end names none.
static void OpenArchive(SoundWork *work) {
  if (std::memchr(sSoundArcPath, 0, sizeof sSoundArcPath) == nullptr) {
    std::fprintf(stderr, "sound: the sound archive's path has no end: no music or sound effects\n");
    return;
  }
  if (!QVS_SndArcInit(&work->soundArchive, sSoundArcPath, work->soundHeap, FALSE))
    std::fprintf(stderr, "sound: can't read the sound archive \"%s\": no music or sound effects\n", sSoundArcPath);
}

void InitSoundData(void *recordedVoice, u16 *options) {
  SoundWork *work = GetSoundDataPointer();
  QVS_SndInit();
  QJX_SoundDataInit(work);
  QJX_InitMic(work);
  work->soundHeap = QVS_SndHeapCreate(work->soundHeapBuffer, sizeof work->soundHeapBuffer);
  OpenArchive(work);
  QVS_SndArcPlayerSetup(work->soundHeap);
  SndRadio_Init(&work->soundHeap);
  QJX_SndHandleInitAll(work);
  QJX_SndHeapGetFreeSize();
  sub_02004898(work);
  work->recordedCrySave = recordedVoice;
  QJX_SndSetMonoFlag((*options >> OPTIONS_MODE_SHIFT) & OPTIONS_MODE_MASK);
}

} // namespace QZ_NS
