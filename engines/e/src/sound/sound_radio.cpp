// The radio plays on player 9 beside the nine handles of the work record,
// so its music replaces the map's while the field can still ask what plays.
#include "e/sound_radio.h"

#include "base/machine_mem.h"

#include "e/sound.h"
#include "e/sound_bgm.h"
#include "e/system.h"

namespace QZ_NS {

QZ_MACHBSS static QVS_SndHandle sSndHandle;
QZ_MACHBSS static u32 sRadioSeqNo;

void SndRadio_Init(QVS_SndHeap *heap) {
  QVS_SndHandleInit(&sSndHandle);
  QVS_SndPlayerSetAllocatableChannel(SOUND_PLAYER_RADIO, SOUND_REDUCED_CHANNELS);
  QVS_SndPlayerSetPlayableSeqCount(SOUND_PLAYER_RADIO, 1);
  if (!QVS_SndPlayerCreateHeap(SOUND_PLAYER_RADIO, *heap, SOUND_RADIO_HEAP_SIZE)) QJX_AssertFail();
  sRadioSeqNo = 0;
}

BOOL SndRadio_StartSeq(u16 seq) {
  QJX_SndStopPlayerField();
  QJX_SndStopPlayerBgm();
  // A number the archive has no parameters for has no bank to play with.
  const QVS_SndArcSeqParam *param = QVS_SndArcGetSeqParam(seq);
  const BOOL started =
      param && QVS_SndArcPlayerStartSeqEx(&sSndHandle, SOUND_PLAYER_RADIO, param->bankNo, SOUND_RADIO_PRIORITY, seq);
  sRadioSeqNo = started ? seq : 0;
  return started;
}

void SndRadio_StopSeq(int frames) {
  QVS_SndPlayerStopSeqByPlayerNo(SOUND_PLAYER_RADIO, frames);
  sRadioSeqNo = 0;
}

u32 SndRadio_GetSeqNo(void) { return sRadioSeqNo; }

void SndRadio_PausePlayer(BOOL pause) { QVS_SndPlayerPauseByPlayerNo(SOUND_PLAYER_RADIO, pause); }

int SndRadio_CountPlayingSeq(void) { return QVS_SndPlayerCountPlayingSeqByPlayerNo(SOUND_PLAYER_RADIO); }

} // namespace QZ_NS
