// Engine E's side of its two rows in the game descriptor table: the entries,
// the hooks the host calls, and the running edition.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u8 { GAME_VERSION_EMBEROAK = 7, GAME_VERSION_FROSTVANE = 8 };

// The running edition, stored by the entry before anything else runs.
extern u8 gGameVersion;

// The rows' entries: the edition, the graphics DMA channel, the music
// players' mask, then the engine's main function; they do not return.
void VazMain(void);
void KyvMain(void);
// Pins the linear congruential generator for a reproducible run.
void VazPinLC(void);
// The per-frame trace (QZPORT_KUVTRACE), from the engine's frame wait.
void VazFrameHook(void);
// The sound heap's memory inside the sound layer's work record.
void *VazSndHeap(void);
// The save again from the backup image, and the sound output mode from the
// player's options.
void VazSaveReload(void);

// An object as the 32-bit handle the handheld kept of it (0x02000000 and
// its offset in the main memory; 0 for none) and back; a handle outside the
// main memory answers null, with one line.
u32 PortVaz_DsAddr(const void *pointer);
void *PortVaz_HostAddr(u32 address);

// The edition (7 or 8) and its pilot label.
u32 PortGame_Edition(void);
const char *PortGame_Label(void);

} // namespace QZ_NS
