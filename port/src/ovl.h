// Overlays of the current edition.
#pragma once
#include "qz_types.h"

struct qzgame;
// Switches the overlay table to the edition's and marks every overlay unloaded.
void PortOvl_SetGame(const qzgame *game);
// Copies bytes just written by the ROM fill into the pristine overlay data.
void PortOvl_Keep(const void *p, size_t length);
