// The ruins' two short 3D scenes at the walking companion: the circle that
// forms and glows in white flashes, and one of three eggs appearing.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 { VRAGRIV_EGGS = 3, VRAGRIV_EGG_ANIMS = 4 };

extern u32 sMufirkModelFiles[2];
extern u32 sMufirkAnimationFiles[4];
extern u32 sMufirkCentreAnimationFiles[2];
extern u32 sVragrivEggModelFiles[VRAGRIV_EGGS];
extern u32 sVragrivEggAnimationFiles[VRAGRIV_EGGS][VRAGRIV_EGG_ANIMS];

void FieldSystem_BeginVragrivCutsceneTask(FieldSystem *fs);
void FieldSystem_BeginVragrivGetEggCutsceneTask(FieldSystem *fs, u8 egg);

} // namespace QZ_NS
