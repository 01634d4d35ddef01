// The sound layer's start-up: the middleware, the heap in the work record,
// the archive named by the ROM, the players and handles, the resident data
// and the mono switch.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs_file.h"
#include "qvssnd/qvssnd.h"

#include "e/rom_table.h"
#include "e/services.h"
#include "e/sound.h"

namespace QZ_NS {

namespace {
enum : u32 { OPTIONS_SOUND_MODE_SHIFT = 4, OPTIONS_SOUND_MODE_MASK = 3 };
} // namespace

QZ_MACHDATA static char sSoundArcPath[SOUND_ARC_PATH_SIZE];
VAZ_ROM_TABLE("sound_init_sSoundArcPath", sSoundArcPath, "u8")

void InitSoundData(void *recordedVoice, u16 *options) {
  SoundWork *work = GetSoundDataPointer();
  QVS_SndInit();
  // Started again after a reset, the archive's file is opened anew.
  if (work->soundArchive.fileOpen) FS_CloseFile(&work->soundArchive.file);
  QJX_SoundDataInit(work);
  QJX_InitMic(work);
  work->soundHeap = QVS_SndHeapCreate(work->soundHeapBuffer, sizeof work->soundHeapBuffer);
  // A path that fills its field without an end names no archive.
  if (!std::memchr(sSoundArcPath, 0, sizeof sSoundArcPath))
    std::fprintf(stderr, "sound: the sound archive's path has no end: no music or sound effects\n");
  else if (!QVS_SndArcInit(&work->soundArchive, sSoundArcPath, work->soundHeap, FALSE))
    std::fprintf(stderr, "sound: can't read the sound archive \"%s\": no music or sound effects\n", sSoundArcPath);
  QVS_SndArcPlayerSetup(work->soundHeap);
  SndRadio_Init();
  QJX_SndHandleInitAll(work);
  sub_02004898(work);
  work->recordedCrySave = recordedVoice;
  QJX_SndSetMonoFlag((*options >> OPTIONS_SOUND_MODE_SHIFT) & OPTIONS_SOUND_MODE_MASK);
}

} // namespace QZ_NS
