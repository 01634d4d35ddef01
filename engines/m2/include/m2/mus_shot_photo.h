// The stage photo display: a stored stage photo drawn as its 3D scene on the
// upper screen.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct MusicalShot;
struct MusShotPhoto;

// None when no scene could be built.
MusShotPhoto *MusShotPhoto_Create(const MusicalShot *photo, HeapID heap);
void MusShotPhoto_Main(MusShotPhoto *display);
// Releases the scene and the upper screen's background frames 0-3.
void MusShotPhoto_Delete(MusShotPhoto *display);

}  // namespace QZ_NS
