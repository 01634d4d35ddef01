// What the engines see of the machine beyond its memory regions: the host
// blocks behind the tightly-coupled memory arenas, and the game runtime's
// exit as the host stands in for it.
#pragma once

extern "C" {
// Gives the data and instruction tightly-coupled memory arenas the host's
// blocks (machine memory); the block behind the data one.
void PortArena_Init(void);
void *PortArena_Dtcm(void);
// Logs the game's exit(code) and returns: the caller goes on.
void PORT_MslExit(int code);
}
