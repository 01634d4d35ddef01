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
