// Reads a field that another thread stores atomically (a thread's queue, a
// queue's head, a lock's owner): the test looks at it as the code writes it.
#pragma once

template <class T> T Seen(const T &field) { return __atomic_load_n(&field, __ATOMIC_ACQUIRE); }
