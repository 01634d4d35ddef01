// The bank control bytes of a frame record turned into its VRAM views.
#pragma once
#include "video/frame.h"

extern "C" {
// Bank places in the VRAM image.
extern const u32 vc_bank_offset[9];
extern const u32 vc_bank_size[9];

// Fills the record's eleven views (and which of them have a source).
void vc_vram_map(vc_frame *frame);
// A bank's bytes when it is mapped to the LCD controller, else null.
u8 *vc_vram_lcdc(vc_frame *frame, int bank);
}
