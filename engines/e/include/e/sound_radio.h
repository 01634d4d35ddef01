// The radio's sequence player: player 9 with a handle of its own, one
// sequence at a time, in place of the field's and the music's players.
#pragma once
#include "base/qz_types.h"
#include "qvssnd/qvssnd.h"

namespace QZ_NS {

enum : u32 {
  SOUND_PLAYER_RADIO = 9,
  SOUND_RADIO_HEAP_SIZE = 12000,
  SOUND_RADIO_PRIORITY = 65,
};

// At the sound start-up: the handle, player 9's channels, count and heap.
void SndRadio_Init(QVS_SndHeap *heap);
// Stops the field's and the music's players, then starts seq on the radio.
BOOL SndRadio_StartSeq(u16 seq);
void SndRadio_StopSeq(int frames);
// The sequence the radio plays, 0 for none.
u32 SndRadio_GetSeqNo(void);
void SndRadio_PausePlayer(BOOL pause);
int SndRadio_CountPlayingSeq(void);

} // namespace QZ_NS
