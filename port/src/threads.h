// The game lock and the pool of game threads.
#pragma once

// Takes the game lock once on the start-up thread.
void PORT_RuntimeInit(void);
// Starts the 16 pooled game threads before the snapshot.
void PORT_ThreadsPrestart(void);
