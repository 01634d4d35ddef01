// Render task workers: a process-wide pool of threads that stay alive, so a
// task start is a signal rather than a thread creation. With the pool off
// every task gets a thread of its own that its join ends.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <new>

#include "host/host_services.h"
#include "vcore/vcore3d.h"
#include "base/options.h"

namespace {

// A pool thread and its next job. A null fn means no work. Once the thread runs, these fields are
// handed over under sM, and the worker is never freed.
struct Worker {
  pthread_t thread;
  pthread_cond_t cv;
  void *(*fn)(void *);
  void *arg;
  vcore_task *task;
  Worker *next;
};

// -1 until the option has been read, then 0 for off or 1 for on.
std::atomic<s32> sPool{-1};
pthread_mutex_t sM = PTHREAD_MUTEX_INITIALIZER;
// One condition serves all joins, so finishing a task must wake every waiter, and each checks its
// own task.
pthread_cond_t sDone = PTHREAD_COND_INITIALIZER;
Worker *sIdle = nullptr;

void *worker_main(void *p) {
  PORT_SignalStackThread();
  Worker *w = (Worker *)p;
  pthread_mutex_lock(&sM);
  for (;;) {
    // A new worker arrives with its first job already set, so it runs that without waiting.
    if (w->fn) {
      void *(*fn)(void *) = w->fn;
      void *arg = w->arg;
      vcore_task *t = w->task;
      w->fn = nullptr;
      pthread_mutex_unlock(&sM);
      fn(arg);
      pthread_mutex_lock(&sM);
      // The worker is back on the idle list before done is visible, so a caller that joins and
      // starts again can reuse it. The task is not touched after the lock is released, as its
      // owner may drop it then.
      w->next = sIdle;
      sIdle = w;
      t->done = 1;
      pthread_cond_broadcast(&sDone);
    } else {
      pthread_cond_wait(&w->cv, &sM);
    }
  }
  return nullptr;
}

struct Own {
  void *(*fn)(void *);
  void *arg;
};
void *own_main(void *p) {
  PORT_SignalStackThread();
  Own o = *(Own *)p;
  delete (Own *)p;
  return o.fn(o.arg);
}

bool spawn(pthread_t *th, void *(*body)(void *), void *arg, bool detach) {
  pthread_attr_t at;
  if (pthread_attr_init(&at)) return false;
  pthread_attr_setstacksize(&at, 0x800000);
  if (detach) pthread_attr_setdetachstate(&at, PTHREAD_CREATE_DETACHED);
  const bool ok = pthread_create(th, &at, body, arg) == 0;
  pthread_attr_destroy(&at);
  return ok;
}

} // namespace

extern "C" {

// Returns 0 if no thread or memory could be had; fn will not run then, and joining a pool task in
// that state would wait forever.
int vcore_task_start(vcore_task *t, void *(*fn)(void *), void *arg) {
  if (sPool.load(std::memory_order_acquire) < 0) {
    const char *v = QzOptionText("QZPORT_VCORE_POOL");
    sPool.store((v && v[0] == '0') ? 0 : 1, std::memory_order_release);
  }
  t->done = 0;
  // A null thread is how done and join recognise a pool task.
  t->thread = nullptr;
  if (sPool.load(std::memory_order_acquire)) {
    pthread_mutex_lock(&sM);
    if (Worker *w = sIdle) {
      sIdle = w->next;
      w->fn = fn, w->arg = arg, w->task = t;
      pthread_cond_signal(&w->cv);
      pthread_mutex_unlock(&sM);
      return 1;
    }
    pthread_mutex_unlock(&sM);
    Worker *w = new (std::nothrow) Worker{};
    if (!w) return 0;
    pthread_cond_init(&w->cv, nullptr);
    w->fn = fn, w->arg = arg, w->task = t;
    if (!spawn(&w->thread, worker_main, w, true)) {
      pthread_cond_destroy(&w->cv);
      delete w;
      return 0;
    }
    return 1;
  }
  Own *o = new (std::nothrow) Own{fn, arg};
  pthread_t *th = new (std::nothrow) pthread_t;
  if (!o || !th || !spawn(th, own_main, o, false)) {
    delete o;
    delete th;
    return 0;
  }
  t->thread = th;
  return 1;
}

// A task with its own thread reports 0 until it has been joined.
int vcore_task_done(vcore_task *t) {
  if (t->thread) return 0;
  pthread_mutex_lock(&sM);
  const int d = t->done;
  pthread_mutex_unlock(&sM);
  return d;
}

void vcore_task_join(vcore_task *t) {
  if (t->thread) {
    pthread_join(*(pthread_t *)t->thread, nullptr);
    delete (pthread_t *)t->thread;
    t->thread = nullptr;
    t->done = 1;
    return;
  }
  pthread_mutex_lock(&sM);
  while (!t->done) pthread_cond_wait(&sDone, &sM);
  pthread_mutex_unlock(&sM);
}

// For the child after a fork: only the forking thread exists there, so the idle workers are gone
// and the lock may have been copied while held.
void vcore_task_forked(void) {
  sM = PTHREAD_MUTEX_INITIALIZER;
  sDone = PTHREAD_COND_INITIALIZER;
  sIdle = nullptr;
}

} // extern "C"
