// Engine F's side of its row in the game descriptor table: the entry and
// the hooks the host calls, and what tests ask of the edition.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// The row's entry: the graphics DMA channel, the music players' mask, then
// the engine's main function; does not return.
void KovatMain(void);
// Pins the linear congruential generator for a reproducible run.
void KovatPinLC(void);
// The per-frame trace (QZPORT_KOVATTRACE), from the engine's frame wait.
void KovatFrameHook(void);
// The sound heap's field of the sound system record.
void *KovatSndHeap(void);
// The save data again from the card's backup image, and the sound output
// mode from the options.
void KovatSaveReload(void);

// A pointer into the main memory block as the handheld addresses it, and
// back; null is 0. Anything outside the block stops the program.
u32 PortKovat_VqhAddr(const void *pointer);
void *PortKovat_HostAddr(u32 address);

u32 PortGame_Edition(void);
const char *PortGame_Label(void);

} // namespace QZ_NS
