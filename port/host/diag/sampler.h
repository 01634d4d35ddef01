// Performance sampler: processor use of the process and the game thread,
// an estimate of the game thread's clock, and the GPU's time per frame.
#pragma once

// The published figures (-1: unknown).
struct QzSysFigures {
  float cores;     // process processor time per second (1.0 = one core)
  float main;      // the game thread's processor time per second
  float other;     // cores minus main, not below 0
  float audio;     // never measured
  float clock;     // GHz; 0 when unknown
  float gpuMs;     // GPU milliseconds per frame
  float gpuBusy;   // percent of the frame time, at most 100
  float fence;     // last fence latency in ms
  float fps;
  int gpuSource;   // 0 none, 1 timer queries, 2 fence latency
};

extern "C" {
// Once per rendered frame on the game thread; 1 when a second completed.
int qzport_sys_frame(void);
// 1 when the renderer should time the GPU with timer queries this frame.
int qzport_sys_want_gpu(void);
void qzport_sys_gpu_timers(int on);
// Adds one GPU pass to the current frame; returns the frame's total.
double qzport_sys_gpu_add(double ms);
void qzport_sys_gpu_end(void);
// The renderer's last fence latency; also publishes the GPU figures.
void qzport_sys_fence(double ms);
// One display line of the figures (kinds 0-6; others as 3).
void qzport_sys_line(int kind, char *text, unsigned size);
// Benchmark hooks: the mark takes the threads' processor times, the row
// prints nothing on this system.
void qzport_sys_threads_mark(void);
void qzport_sys_threads_row(const char *name);
}

// A copy of the figures.
QzSysFigures qzport_sys_figures(void);
// A display line of the given figures.
void qzport_sys_format(const QzSysFigures &figures, int kind, char *text, unsigned size);
// The summary period in seconds for a QZPORT_SYSPERIOD value (null: unset).
double qzport_sys_period(const char *value);
