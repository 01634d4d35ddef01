// A band-limited step synthesiser: level changes at clock times in, samples
// at the output rate out.
#pragma once
#include "base/qz_types.h"

struct SIM_Blip;

SIM_Blip *SIM_BlipNew(int samples);
void SIM_BlipDelete(SIM_Blip *b);
void SIM_BlipSetRates(SIM_Blip *b, double clockRate, double sampleRate);
void SIM_BlipClear(SIM_Blip *b);
// A change of the level by `delta` at `time` clocks into the current frame.
void SIM_BlipAddDelta(SIM_Blip *b, u32 time, int delta);
// Ends the frame after `time` clocks; its samples become readable.
void SIM_BlipEndFrame(SIM_Blip *b, u32 time);
int SIM_BlipSamplesAvail(const SIM_Blip *b);
// Reads up to `count` samples, limited to 16 bits; with `stereo` every
// second slot of `out` is written.
int SIM_BlipReadSamples(SIM_Blip *b, s16 *out, int count, int stereo);
