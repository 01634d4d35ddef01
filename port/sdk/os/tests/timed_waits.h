// The SDK's sleeps are timed waits on a host condition. The os test program
// wraps SDL_CondWaitTimeout to count the waits of one host thread, so a test
// can wait until a thread has gone round its sleeps instead of sleeping.
#pragma once
#include <SDL.h>

// Waits until the host thread `id` has begun `n` more timed waits.
bool WaitForTimedWaits(SDL_threadID id, int n);
