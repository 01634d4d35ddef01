// The sound core for the host: the bridge (ab_) owns the one core instance
// and its lock; the glue (acglue_) connects it to the game side and to the
// audio output; the capture hook (acapture_) brings command lists to it and
// can record them into a capture file.
#pragma once
#include <cstddef>
#include <cstdint>

struct SIM_SoundBackend;

extern "C" {
// Bridge. Unless said otherwise the caller holds the core lock.
void ab_lock(void);
void ab_unlock(void);
int ab_init(int rate);
void ab_reset(void);
int ab_exists(void);
uint8_t *ab_mem(void);
void ab_mem_write(uint32_t address, const void *source, uint32_t count);
int ab_queue(const uint32_t *commands, uint32_t count);
void ab_wake(void);
uint64_t ab_now(void);
uint32_t ab_nqueue(void);
uint32_t ab_finish_tag(void);
void ab_finish_bump(void);
int ab_run(uint64_t cycle, int16_t *output, int max);
void ab_render(int16_t *output, int frames, int volume);
int ab_run_music(int16_t *output, int frames);
// The core's alarm firings since the last call, as alarm | id << 8.
int ab_alarm_fires(uint32_t *words, int max);
void ab_split(int on);
void ab_set_quality(int quality);
void ab_slot_music(int slot, int music);
void ab_wav_close(void);
// The stream voice. Load and free take the lock themselves (a load decodes
// outside it); the rest expect it held.
int ab_strm_load(const void *data, size_t size);
void ab_strm_free(void);
int ab_strm_set(int volume, uint32_t start_ms);
void ab_strm_start(void);
void ab_strm_stop(int fade);
uint32_t ab_strm_pos(void);
int ab_strm_playing(void);
// For tests: no core, no dump, no trace.
void ab_forget_for_test(void);

// Glue; each takes the core lock itself unless said otherwise.
int acglue_live(void);
uint64_t acglue_now(void);
void acglue_mem(uint32_t address, const void *source, uint32_t count);
void acglue_wake(void);
void acglue_cmds(const uint32_t *commands, uint32_t count);
void acglue_shared(void *shared);
void acglue_info(void *block);
// At machine reset, with the core lock held.
void acglue_reset(void);
// The backend table the audio output drives.
const SIM_SoundBackend *acglue_backend(void);
// Publishes the backend table (the program's start-up does it).
void acglue_install(void);
// For tests: the glue back to its start-up state, the core gone.
void acglue_forget_for_test(void);

// Capture hook and file.
void acapture_hook_install(void);
// Reads QZPORT_ACAPTURE and, when it names a file, starts writing it.
void acapture_init_from_env(void);
void acapture_close(void);
void acapture_reset(void);
// For tests: closed and every record forgotten.
void acapture_forget_for_test(void);
}
