// The sound core: the handheld's sound unit and its driver as one object
// over a 4 MiB image of console memory, advancing on its own cycle time line.
// Not thread-safe: the owner serialises every call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct acore;

// The driver's constant tables, which the owner fills (on the host from the
// ROM fill) before the first run.
struct acore_tables {
  int16_t decibel[128];      // tenths of a decibel for linear volumes 0..127
  uint8_t volume[724];       // linear volume for attenuations -723..0
  uint8_t sine[33];          // a quarter wave
  uint8_t attack[19];        // attack factors of the fastest rates
  uint8_t alloc_order[16];   // channel numbers in allocation order
  uint16_t adpcm_step[89];
  int8_t adpcm_index[8];
  uint8_t divider_shift[4];  // 0, 1, 2, 4
};

// One queued command: id and four arguments.
using acore_cmd = uint32_t[5];

acore *acore_create();
void acore_destroy(acore *a);
void acore_set_tables(acore *a, const acore_tables *t);
void acore_set_live(acore *a);
void acore_set_trace(acore *a, FILE *f);
void acore_set_quality(acore *a, int q);
uint8_t *acore_mem(acore *a);
uint32_t acore_run(acore *a, uint64_t target);
const int16_t *acore_pcm(acore *a, size_t *count);
void acore_pcm_discard(acore *a);
// Frames that could not be kept because the output buffer could not grow.
uint64_t acore_pcm_dropped(const acore *a);
void ac_hw_sample(acore *a);

void acore_bus_solo(acore *a, int v);
void acore_bus_slot(acore *a, unsigned player, int music);
void ac_bus_slot(acore *a, unsigned player, int music);
void acore_bus_split(acore *a, int on);
int acore_bus_split_on(const acore *a);
int acore_bus_run(acore *a, int n, int16_t *frames);

// The owner's direct inputs.
int acore_queue_list(acore *a, const acore_cmd *cmds, uint32_t count);  // 0: 64 lists wait
void acore_request_wake(acore *a);
uint64_t acore_now(const acore *a);
uint32_t acore_finish_count(const acore *a);
uint32_t acore_list_count(const acore *a);
void acore_finish_bump(acore *a);
// Samples produced so far and the sample phase: sample n is due at cycle
// n * 1024 + phase.
uint64_t acore_produced(const acore *a);
uint64_t acore_sample_phase(const acore *a);

// The alarm firings after `after` up to `until`, in time order, as words
// (alarm number | id << 8); `last` gets the time of the last one listed.
int acore_alarm_fires(acore *a, uint64_t after, uint64_t until, uint32_t *words, uint64_t *last, int max);

// The stream voice: a whole stream file decoded once into 16-bit PCM and
// played by one voice outside the hardware channels.
struct acore_strm_info {
  uint32_t samples;   // per channel
  uint32_t channels;  // 1 or 2
  uint32_t rate;      // Hz
  uint32_t loop;      // 0 or 1
  uint32_t loop_start;
};
// A new buffer of samples x channels interleaved values, or null when the
// file is refused or memory is short. The caller frees it. ADPCM takes its
// steps from the tables, so a decode needs no instance (and no lock).
int16_t *acore_strm_decode(const acore_tables *t, const void *file, size_t size, acore_strm_info *info);
// The voice's data (not owned) or, with either null, a silent voice.
void acore_strm_set(acore *a, const int16_t *pcm, const acore_strm_info *info, int volume, uint32_t start_ms);
void acore_strm_start(acore *a);
void acore_strm_stop(acore *a, int fade_frames);
int acore_strm_playing(const acore *a);
uint32_t acore_strm_pos_ms(const acore *a);

// Capture replay: an ACST file's chunks as timed events the run takes in
// turn. The loads reset the instance (keeping its tables and trace) and
// return 0, or 1 with a message saying what failed.
int acore_load_acs(acore *a, const char *path, char *message, size_t size);
int acore_load_acs_mem(acore *a, const void *data, size_t length, char *message, size_t size);
// A key's value in the file's INFO text, or null; one buffer for all calls.
const char *acore_info(acore *a, const char *key);
uint64_t acore_end(const acore *a);
void acore_render_all(acore *a);

// The 44-byte header of a WAV file of `frames` 16-bit stereo frames at the
// core's rate (32728 Hz).
void acore_wav_header(uint8_t header[44], uint64_t frames);
