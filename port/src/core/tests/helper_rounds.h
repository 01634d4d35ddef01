// The host's helper threads that watch the frame counter (the restart press,
// the save-first waiter) pause with SDL_Delay after each look. The core test
// program wraps SDL_Delay to count the pauses of threads other than the
// test's own, so a test can wait until such a thread has looked at a state it
// set instead of sleeping.
#pragma once

// Waits until other threads have paused `n` more times.
bool WaitHelperRounds(int n);
