// The sequence player: 16 players over a pool of 32 tracks running the
// sequence byte code once per tick.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "hw/sim_snd.h"
#include "sim7/snd7.h"
#include "snd/snd.h"

// Runs sequence byte code and turns it into notes on the extended channels. SND_PrepareSeq7 claims
// tracks from the shared pool, SND_StartPreparedSeq7 lets the player run, and SND_SeqMain then
// advances it by tempo. Each tick steps through the player's tracks; notes allocate channels,
// which hang on the track's chain until they end, are stolen or are let go. After the ticks, track
// and player settings are copied to the chained channels. In a player's flags, 1 means in use, 2
// started and 4 paused; slot value 255 means no track.
SND7_SeqWork win_sndi_channels;
QZ_MACHDATA u32 SNDi_RandomSeed;

static SND7_Player *P(int p) { return &win_sndi_channels.player[p]; }
static SND7_Track *T(int t) { return &win_sndi_channels.track[t]; }
static SNDSharedWork *Work() { return (SNDSharedWork *)win_SNDi_SharedWork; }
static bool sPrintVar;

namespace {

// Sequence bytes come through a 16-byte window of four aligned words.
struct Window {
  const u8 *at = nullptr;
  u8 bytes[16];
  u8 Get(const u8 *p) {
    // Refills when the address leaves the window. The start is rounded down to a word, so the
    // wanted byte is among the first four.
    if (!at || p < at || p >= at + 16) {
      at = (const u8 *)((uintptr_t)p & ~(uintptr_t)3);
      // Each byte outside the heap reads as 0: a window wholly inside or
      // wholly outside it in one piece, one across its ends byte by byte.
      const u8 *base;
      u32 size;
      SIM_SndHeap(&base, &size);
      const uintptr_t a = (uintptr_t)at, lo = (uintptr_t)base, hi = lo + size;
      // Comparing against size - 16, after size >= 16 is known, avoids an address sum that could
      // wrap.
      if (base && a >= lo && size >= 16 && a - lo <= size - 16) std::memcpy(bytes, at, 16);
      else if (!base || a >= hi || a + 16 <= lo) std::memset(bytes, 0, 16);
      else
        for (int i = 0; i < 16; i++) bytes[i] = SIM_SndRead8(at + i);
    }
    return bytes[p - at];
  }
};
Window sWin;

struct Reader {
  SND7_Track *t;
  u8 U8() { return sWin.Get(t->cur++); }
  u16 U16() {
    // The low byte is read in its own statement, since the order of two reads within one
    // expression would not be fixed.
    u16 v = U8();
    return (u16)(v | U8() << 8);
  }
  u32 U24() {
    u32 v = U8();
    v |= (u32)U8() << 8;
    return v | (u32)U8() << 16;
  }
  // Seven bits per byte, highest group first, with the top bit meaning more follows: 0x81 0x48
  // gives 200. It stops after five bytes even if the top bit is still set.
  s32 VarLen() {
    u32 v = 0;
    for (int i = 0; i < 5; i++) {
      u8 b = U8();
      v = v << 7 | (b & 0x7F);
      if (!(b & 0x80)) break;
    }
    return (s32)v;
  }
};

// Variables 0 to 15 belong to the player and 16 to 31 are shared by all players. Other numbers, or
// no shared work area, give null, so callers must check.
s16 *Variable(int player, int n) {
  SNDSharedWork *w = Work();
  if (!w || n < 0 || n > 31) return nullptr;
  return n < 16 ? &w->player[player].localVariable[n] : &w->globalVariable[n - 16];
}

}  // namespace

// The multiply and add wrap at 32 bits by design of this kind of generator; only the upper 16 bits
// are handed out.
extern "C" u16 SND_CalcRandom(void) {
  u32 &u = win_sndi_channels.random;
  u = u * 1664525u + 1013904223u;
  return (u16)(u >> 16);
}

// Reads an argument in form 0-4.
static s32 Arg(Reader &r, int form, int player) {
  switch (form) {
  case 0: return r.U8();
  case 1: return (s16)r.U16();
  case 2: return r.VarLen();
  case 3: {
    s32 lo = (s16)r.U16(), hi = (s16)r.U16();
    s32 rnd = SND_CalcRandom();
    // Scales the 16-bit random number onto lo..hi with both ends included: for 0 to 9, a draw of
    // 32768 gives 5.
    return lo + (s32)(((s64)rnd * (hi - lo + 1)) >> 16);
  }
  default: {
    s16 *v = Variable(player, r.U8());
    return v ? *v : 0;
  }
  }
}

// A negative rate keeps each channel's own release. Priority 1 lets new notes take channels that
// are only fading out.
static void ReleaseChannels(SND7_Track *t, int rate) {
  for (SND7_ExChannel *ch = t->chain; ch; ch = ch->next) {
    if (!SND_IsExChannelActive(ch)) continue;
    if (rate >= 0) SND_SetExChannelRelease(ch, rate);
    ch->priority = 1;
    SND_ReleaseExChannel(ch);
  }
}

// Cuts the link between track and channels without silencing them. Clearing the callback matters,
// as a channel ending later must not reach into a track that may have a new user.
static void FreeChannels(SND7_Track *t) {
  for (SND7_ExChannel *ch = t->chain; ch;) {
    SND7_ExChannel *next = ch->next;
    SND_FreeExChannel(ch);
    ch->next = nullptr;
    ch = next;
  }
  t->chain = nullptr;
}

// Status 1 means the channel ended, so it is given back here. On a takeover the channel layer
// resets those fields itself. Either way the channel must leave the chain, or the track would go
// on steering a note it no longer owns.
static void ChannelCallback(SND7_ExChannel *ch, int status, void *owner) {
  SND7_Track *t = (SND7_Track *)owner;
  if (status == 1) {
    ch->priority = 0;
    SND_FreeExChannel(ch);
  }
  if (!t) return;
  for (SND7_ExChannel **p = &t->chain; *p; p = &(*p)->next)
    if (*p == ch) {
      *p = ch->next;
      break;
    }
  ch->next = nullptr;
}

static void TrackInit(SND7_Track *t) {
  // The pool flag has to survive the memset, or the track could be handed out twice.
  const u8 keep = t->flags & SND7_TR_ALLOC;
  std::memset(t, 0, sizeof *t);
  t->flags = keep | SND7_TR_NOTEWAIT | SND7_TR_COND;
  t->panRange = 127;
  t->volume = 127;
  t->volume2 = 127;
  t->bendRange = 2;
  // 255 means no override, so NoteOn keeps the envelope set up for the instrument.
  t->attack = t->decay = t->sustain = t->release = 255;
  t->priority = 64;
  t->portaKey = 60;
  t->lfo = SND7_LfoParam{0, 16, 0, 1, 0};
  t->channelMask = 0xFFFF;
}

static int AllocTrack() {
  for (int i = 0; i < (int)SND7_TRACKS; i++)
    if (!(T(i)->flags & SND7_TR_ALLOC)) {
      T(i)->flags = SND7_TR_ALLOC;
      return i;
    }
  return -1;
}

// Sounding notes get their normal release and fade out on their own after the track has returned
// to the pool.
static void CloseSlot(SND7_Player *p, int slot) {
  u8 n = p->tracks[slot];
  if (n == 255) return;
  SND7_Track *t = T(n & 31);
  ReleaseChannels(t, -1);
  FreeChannels(t);
  t->flags &= (u8)~SND7_TR_ALLOC;
  p->tracks[slot] = 255;
}

static void Finish(SND7_Player *p) {
  for (int s = 0; s < (int)SND7_TRACK_SLOTS; s++) CloseSlot(p, s);
  p->flags &= (u8)~1;
}

// Mode 1 only blocks new notes, 2 also releases the current ones, and 3 releases them at the
// fastest rate and lets go of them.
static void SetMute(SND7_Track *t, int mode) {
  switch (mode) {
  case 0: t->flags &= (u8)~SND7_TR_MUTE; break;
  case 1: t->flags |= SND7_TR_MUTE; break;
  case 2: t->flags |= SND7_TR_MUTE; ReleaseChannels(t, -1); break;
  case 3: t->flags |= SND7_TR_MUTE; ReleaseChannels(t, 127); FreeChannels(t); break;
  default: break;
  }
}

static void NoteOn(SND7_Track *t, SND7_Player *p, int key, int velocity, s32 length) {
  SND7_ExChannel *ch = nullptr;
  // A tied note changes key and velocity on the channel already sounding, so its envelope does not
  // restart.
  if ((t->flags & SND7_TR_TIE) && t->chain) {
    ch = t->chain;
    ch->key = (u8)key;
    ch->velocity = (u8)velocity;
  } else {
    SNDInstData inst;
    if (!SND_ReadInstData(p->bank, t->program, key, &inst)) return;
    u32 mask;
    switch (inst.type) {
    case 1: case 4: mask = 0xFFFF; break;
    // These masks match the channels that the start functions accept: 8 to 13 for tones, 14 and 15
    // for noise.
    case 2: mask = 0x3F00; break;
    case 3: mask = 0xC000; break;
    default: return;
    }
    mask &= t->channelMask;
    ch = SND_AllocExChannel(mask, (u8)(p->priority + t->priority), (t->flags & SND7_TR_MASKSET) != 0,
                            ChannelCallback, t);
    if (!ch) return;
    // A length of -1 never counts down to 0, so a tied note holds until something releases it.
    if (!SND_NoteOn(ch, key, velocity, (t->flags & SND7_TR_TIE) ? -1 : length, p->bank, &inst)) {
      ch->priority = 0;
      SND_FreeExChannel(ch);
      return;
    }
    ch->next = t->chain;
    t->chain = ch;
  }
  if (t->attack != 255) SND_SetExChannelAttack(ch, t->attack);
  if (t->decay != 255) SND_SetExChannelDecay(ch, t->decay);
  if (t->sustain != 255) SND_SetExChannelSustain(ch, t->sustain);
  if (t->release != 255) SND_SetExChannelRelease(ch, t->release);
  ch->sweepPitch = t->sweepPitch;
  // Starts the sweep at the previous key: going from 60 to 64 gives -256, four semitones low,
  // which then glides to 0.
  if (t->flags & SND7_TR_PORTA) ch->sweepPitch = (s16)(ch->sweepPitch + (t->portaKey - key) * 64);
  if (t->portaTime != 0) {
    // The glide time grows with the square of portaTime and with the distance: time 16 over 256
    // steps gives 256 * 256 >> 11 = 32 updates. Without a portaTime the glide lasts the note's
    // length, counted in ticks by TrackTick.
    ch->sweepLength = (s32)(((s64)t->portaTime * t->portaTime * std::abs((int)ch->sweepPitch)) >> 11);
    ch->flags |= SND7_CH_AUTOSWEEP;
  } else {
    ch->sweepLength = length;
    ch->flags &= (u8)~SND7_CH_AUTOSWEEP;
  }
  ch->sweepCounter = 0;
}

// Keeps the low 16 bits and does not saturate, so 40000 becomes -25536.
static s16 Clamp16(s64 v) { return (s16)v; }

static void VarOp(u8 cmd, s16 *v, s32 x, SND7_Track *t) {
  if (!v) return;
  s32 cur = *v;
  switch (cmd) {
  case 0xB0: *v = Clamp16(x); break;
  case 0xB1: *v = Clamp16(cur + x); break;
  case 0xB2: *v = Clamp16(cur - x); break;
  case 0xB3: *v = Clamp16((s64)cur * x); break;
  // Division by zero leaves the variable as it was.
  case 0xB4: if (x != 0) *v = Clamp16(cur / x); break;
  // Negative counts shift right. Counts of 32 or more are answered directly because such a shift
  // is undefined in C++.
  case 0xB5: *v = Clamp16(x >= 0 ? (x >= 32 ? 0 : (s64)cur << x) : (x <= -32 ? (cur < 0 ? -1 : 0) : cur >> -x)); break;
  // Draws from 0 to |x| inclusive and takes the sign of x.
  case 0xB6: {
    s32 r = (s32)(((s64)SND_CalcRandom() * (std::abs(x) + 1)) >> 16);
    *v = Clamp16(x < 0 ? -r : r);
    break;
  }
  // Comparisons leave the variable alone and set the flag that the 0xA2 prefix tests.
  case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: {
    bool c = cmd == 0xB8 ? cur == x : cmd == 0xB9 ? cur >= x : cmd == 0xBA ? cur > x
             : cmd == 0xBB ? cur <= x : cmd == 0xBC ? cur < x : cur != x;
    t->flags = c ? (t->flags | SND7_TR_COND) : (t->flags & ~SND7_TR_COND);
    break;
  }
  default: break;
  }
}

// One tick of one track, each command taken from the frame's budget; false
// when the track ends.
static bool TrackTick(SND7_Track *t, SND7_Player *p, int playerNo, bool play, u32 *budget) {
  for (SND7_ExChannel *ch = t->chain; ch; ch = ch->next) {
    // Lengths of 0 and -1 stay put: 0 asks UpdateTrackChannel for a release, -1 means no end.
    if (ch->length > 0) ch->length--;
    if (!(ch->flags & SND7_CH_AUTOSWEEP) && ch->sweepCounter < ch->sweepLength) ch->sweepCounter++;
  }
  if (t->flags & SND7_TR_NOTEFINISH) {
    // After a note of length 0 the track resumes only when its chain is empty.
    if (t->chain) return true;
    t->flags &= (u8)~SND7_TR_NOTEFINISH;
  }
  if (t->wait > 0 && --t->wait > 0) return true;
  Reader r{t};
  // Drops the cached bytes, since sequence memory may have changed since the last tick.
  sWin.at = nullptr;
  for (int n = 0; t->wait == 0 && !(t->flags & SND7_TR_NOTEFINISH); n++) {
    if (n >= (int)SND7_MAX_COMMANDS_A_TICK || !*budget) return true;  // a loop with no wait: go on next tick
    --*budget;
    u8 cmd = r.U8();
    bool run = true;
    int form = -1;
    // The prefixes are accepted in this order only: the condition first, then one that replaces
    // the form of the command's last argument. A skipped command still reads its arguments, or the
    // next read would land in the middle of them.
    if (cmd == 0xA2) {
      cmd = r.U8();
      run = (t->flags & SND7_TR_COND) != 0;
    }
    if (cmd == 0xA0) {
      cmd = r.U8();
      form = 3;
    }
    if (cmd == 0xA1) {
      cmd = r.U8();
      form = 4;
    }
    auto arg = [&](int def) { return Arg(r, form >= 0 ? form : def, playerNo); };
    if (cmd < 0x80) {
      int velocity = r.U8();
      s32 length = arg(2);
      int key = cmd + t->transpose;
      key = key < 0 ? 0 : key > 127 ? 127 : key;
      if (!run) continue;
      // Muted or skipped notes make no sound, but the wait below still applies, so the track keeps
      // its timing.
      if (!(t->flags & SND7_TR_MUTE) && play) NoteOn(t, p, key, velocity, length > 0 ? length : -1);
      t->portaKey = (u8)key;
      if (t->flags & SND7_TR_NOTEWAIT) {
        t->wait = length;
        if (length == 0) t->flags |= SND7_TR_NOTEFINISH;
      }
      continue;
    }
    switch (cmd & 0xF0) {
    case 0x80: {
      s32 v = arg(2);
      if (!run) break;
      if (cmd == 0x80) t->wait = v;
      else if (cmd == 0x81 && v < 0x10000) t->program = (s16)v;
      break;
    }
    case 0x90: {
      if (cmd == 0x93) {
        u8 slot = r.U8();
        u32 off = r.U24();
        if (!run || slot >= SND7_TRACK_SLOTS) break;
        u8 n = p->tracks[slot];
        // A track can redirect only another slot that was claimed during preparation, not itself.
        // Offsets count from the start of the sequence data.
        if (n != 255 && T(n & 31) != t) {
          SND7_Track *o = T(n & 31);
          ReleaseChannels(o, -1);
          FreeChannels(o);
          o->base = t->base;
          o->cur = t->base + off;
        }
      } else if (cmd == 0x94) {
        u32 off = r.U24();
        if (run) t->cur = t->base + off;
      } else if (cmd == 0x95) {
        u32 off = r.U24();
        if (run && t->depth < 3) {
          // The offset has already been read, so the saved address is the command after the call.
          // Calls and loops share this three-level stack.
          t->stack[t->depth++] = t->cur;
          t->cur = t->base + off;
        }
      }
      break;
    }
    case 0xB0: {
      u8 var = r.U8();
      s32 x = arg(1);
      if (run && cmd <= 0xBD) VarOp(cmd, Variable(playerNo, var), x, t);
      break;
    }
    case 0xC0: case 0xD0: {
      s32 v = arg(0);
      if (!run) break;
      switch (cmd) {
      case 0xC0: t->pan = (s8)(v - 64); break;
      case 0xC1: t->volume = (u8)v; break;
      case 0xC2: p->volume = (u8)v; break;
      case 0xC3: t->transpose = (s8)v; break;
      case 0xC4: t->pitchBend = (s8)v; break;
      case 0xC5: t->bendRange = (u8)v; break;
      case 0xC6: t->priority = (u8)v; break;
      case 0xC7: t->flags = (v & 1) ? (t->flags | SND7_TR_NOTEWAIT) : (t->flags & ~SND7_TR_NOTEWAIT); break;
      case 0xC8:
        t->flags = (v & 1) ? (t->flags | SND7_TR_TIE) : (t->flags & ~SND7_TR_TIE);
        ReleaseChannels(t, -1);
        FreeChannels(t);
        break;
      case 0xC9: t->portaKey = (u8)(v + t->transpose); t->flags |= SND7_TR_PORTA; break;
      case 0xCA: t->lfo.depth = (u8)v; break;
      case 0xCB: t->lfo.speed = (u8)v; break;
      case 0xCC: t->lfo.target = (u8)v; break;
      case 0xCD: t->lfo.range = (u8)v; break;
      case 0xCE: t->flags = (v & 1) ? (t->flags | SND7_TR_PORTA) : (t->flags & ~SND7_TR_PORTA); break;
      case 0xCF: t->portaTime = (u8)v; break;
      case 0xD0: t->attack = (u8)v; break;
      case 0xD1: t->decay = (u8)v; break;
      case 0xD2: t->sustain = (u8)v; break;
      case 0xD3: t->release = (u8)v; break;
      case 0xD4:
        if (t->depth < 3) {
          t->stack[t->depth] = t->cur;
          // Count 0 repeats forever. With 3 the body runs three times: the loop end lowers the
          // count to 2, then to 1, then pops the level and falls through.
          t->loopCount[t->depth] = (u8)v;
          t->depth++;
        }
        break;
      case 0xD5: t->volume2 = (u8)v; break;
      case 0xD7: SetMute(t, (int)v); break;
      default: break;
      }
      break;
    }
    case 0xE0: {
      s32 v = arg(1);
      if (!run) break;
      if (cmd == 0xE0) t->lfo.delay = (u16)v;
      else if (cmd == 0xE1) p->tempo = (u16)v;
      else if (cmd == 0xE3) t->sweepPitch = (s16)v;
      break;
    }
    case 0xF0: {
      if (!run) break;
      if (cmd == 0xFC) {
        if (t->depth == 0) break;
        u8 &n = t->loopCount[t->depth - 1];
        if (n == 0) t->cur = t->stack[t->depth - 1];
        else if (n == 1) t->depth--;
        else n--, t->cur = t->stack[t->depth - 1];
      } else if (cmd == 0xFD) {
        if (t->depth > 0) t->cur = t->stack[--t->depth];
      } else if (cmd == 0xFF) {
        return false;
      }
      break;
    }
    case 0xA0:  // 0xA3-0xAF: no arguments
    default:
      break;
    }
  }
  return true;
}

// One tick of a player; false when it finished.
static bool SeqTick(SND7_Player *p, int playerNo, bool play, u32 *budget) {
  bool going = false;
  for (int s = 0; s < (int)SND7_TRACK_SLOTS; s++) {
    u8 n = p->tracks[s];
    if (n == 255) continue;
    SND7_Track *t = T(n & 31);
    // Slots other than the first have no position until a 0x93 command gives them one, so they
    // neither run nor keep the player alive.
    if (!t->cur) continue;
    if (!TrackTick(t, p, playerNo, play, budget)) {
      CloseSlot(p, s);
      continue;
    }
    going = true;
  }
  return going;
}

// A tick costs 240 units. With tempo 120 and ratio 256 each call adds 120, so a tick falls on
// every second call. Ticks left over when the command budget runs out are dropped, not carried to
// the next call.
static void TempoStep(SND7_Player *p, int n) {
  int ticks = 0;
  while (p->tempoCounter >= 240) p->tempoCounter -= 240, ticks++;
  int run = 0;
  u32 budget = SND7_MAX_COMMANDS_A_FRAME;
  for (; run < ticks && budget; run++)
    if (!SeqTick(p, n, true, &budget)) {
      Finish(p);
      break;
    }
  if (SNDSharedWork *w = Work()) w->player[n].tickCounter += (u32)run;
  p->tempoCounter = (u16)(p->tempoCounter + ((p->tempo * p->tempoRatio) >> 8));
}

static void UpdateTrackChannel(SND7_Track *t, SND7_Player *p, bool check) {
  s32 volume = SND_CalcDecibelSquare(t->volume) + SND_CalcDecibelSquare(t->volume2) + SND_CalcDecibelSquare(p->volume);
  if (volume < -32768) volume = -32768;
  // Bend is in 1/64 semitones after halving: range 2 with bend 64 gives 64, one semitone.
  s32 pitch = ((s16)(t->bendRange * t->pitchBend) >> 1) + t->extPitch;
  s32 pan = t->pan;
  if (t->panRange != 127) pan = (pan * t->panRange + 64) >> 7;
  pan += t->extPan;
  pan = pan < -128 ? -128 : pan > 127 ? 127 : pan;
  s32 fader = t->extFader + p->fader;
  if (fader < -32768) fader = -32768;
  for (SND7_ExChannel *ch = t->chain; ch; ch = ch->next) {
    // The fader is set before the release test so that fades still reach notes that are dying
    // away; the other settings stay frozen for those.
    ch->fader = (s16)fader;
    if (ch->envStatus == 3) continue;
    ch->userDecay = (s16)volume;
    ch->userPitch = (s16)pitch;
    ch->userPan = (s8)pan;
    ch->panRange = t->panRange;
    ch->lfo.target = t->lfo.target;
    ch->lfo.speed = t->lfo.speed;
    ch->lfo.depth = t->lfo.depth;
    ch->lfo.range = t->lfo.range;
    ch->lfo.delay = t->lfo.delay;
    if (check && ch->length == 0) {
      ch->priority = 1;
      SND_ReleaseExChannel(ch);
    }
  }
}

static bool OkPlayer(int p) { return (u32)p < SND7_PLAYERS; }

extern "C" {

void SND_SeqInit(void) {
  for (int i = 0; i < (int)SND7_PLAYERS; i++) {
    P(i)->number = (u8)i;
    P(i)->flags &= (u8)~1;
  }
  for (int i = 0; i < (int)SND7_TRACKS; i++) T(i)->flags &= (u8)~SND7_TR_ALLOC;
  win_sndi_channels.random = SNDi_RandomSeed;
}

void SND_SeqMain(BOOL advance) {
  u32 status = 0;
  for (int i = 0; i < (int)SND7_PLAYERS; i++) {
    SND7_Player *p = P(i);
    if (!(p->flags & 1)) continue;
    if (p->flags & 2) {
      if (advance && !(p->flags & 4)) TempoStep(p, i);
      // Tested again because TempoStep may just have finished the player and closed its slots.
      if (p->flags & 1)
        for (int s = 0; s < (int)SND7_TRACK_SLOTS; s++)
          if (p->tracks[s] != 255) UpdateTrackChannel(T(p->tracks[s] & 31), p, true);
    }
    if (p->flags & 1) status |= 1u << i;
  }
  if (SNDSharedWork *w = Work()) __atomic_store_n(&w->playerStatus, status, __ATOMIC_RELEASE);  // read by the game's side
  SND_UpdateChannelStatus7();
}

void SND_PrepareSeq7(int n, const void *seq, u32 offset, const void *bank) {
  if (!OkPlayer(n)) return;
  SND7_Player *p = P(n);
  if (p->flags & 1) Finish(p);
  p->flags = 0;
  p->priority = 64;
  p->volume = 127;
  p->fader = 0;
  std::memset(p->tracks, 255, sizeof p->tracks);
  p->tempo = 120;
  p->tempoRatio = 256;
  // A full tick is already on the counter, so the first advance plays at once.
  p->tempoCounter = 240;
  p->bank = (const u8 *)bank;
  if (SNDSharedWork *w = Work()) {
    w->player[n].tickCounter = 0;
    for (s16 &v : w->player[n].localVariable) v = -1;
  }
  int t0 = AllocTrack();
  // The player's flags are still 0 here, so a later start request has no effect on playback.
  if (t0 < 0) return;
  SND7_Track *t = T(t0);
  TrackInit(t);
  t->base = (const u8 *)seq;
  t->cur = t->base + offset;
  p->tracks[0] = (u8)t0;
  sWin.at = nullptr;
  Reader r{t};
  // 0xFE introduces a mask of the extra tracks to claim. If the pool runs dry, the sequence plays
  // with the tracks it got.
  if (r.U8() == 0xFE) {
    u16 mask = r.U16();
    for (int s = 1; s < 16; s++) {
      if (!(mask & (1u << s))) continue;
      int k = AllocTrack();
      if (k < 0) break;
      TrackInit(T(k));
      p->tracks[s] = (u8)k;
    }
  } else {
    // The byte was an ordinary command, so it is put back for the first tick.
    t->cur--;
  }
  p->flags = 1;
  // Shows the player as busy right away instead of waiting for the next SND_SeqMain.
  if (SNDSharedWork *w = Work()) __atomic_fetch_or(&w->playerStatus, 1u << n, __ATOMIC_RELEASE);
}

void SND_StartPreparedSeq7(int n) {
  if (OkPlayer(n)) P(n)->flags |= 2;
}

void SND_StartSeq7(int n, const void *seq, u32 offset, const void *bank) {
  SND_PrepareSeq7(n, seq, offset, bank);
  SND_StartPreparedSeq7(n);
}

void SND_StopSeq7(int n) {
  if (!OkPlayer(n) || !(P(n)->flags & 1)) return;
  Finish(P(n));
  if (SNDSharedWork *w = Work()) __atomic_fetch_and(&w->playerStatus, ~(1u << n), __ATOMIC_RELEASE);
}

// Pausing releases the sounding notes quickly and lets go of them; resuming continues the sequence
// but does not bring them back.
void SND_PauseSeq7(int n, BOOL flag) {
  if (!OkPlayer(n)) return;
  SND7_Player *p = P(n);
  p->flags = (flag & 1) ? (p->flags | 4) : (p->flags & ~4);
  if (!(flag & 1)) return;
  for (int s = 0; s < (int)SND7_TRACK_SLOTS; s++)
    if (p->tracks[s] != 255) {
      ReleaseChannels(T(p->tracks[s] & 31), 127);
      FreeChannels(T(p->tracks[s] & 31));
    }
}

// Runs the ticks with play off, so waits, jumps and variables take effect without starting notes.
void SND_SkipSeq7(int n, u32 ticks) {
  if (!OkPlayer(n)) return;
  SND7_Player *p = P(n);
  for (int s = 0; s < (int)SND7_TRACK_SLOTS; s++)
    if (p->tracks[s] != 255) {
      ReleaseChannels(T(p->tracks[s] & 31), 127);
      FreeChannels(T(p->tracks[s] & 31));
    }
  u32 run = 0, budget = UINT32_MAX;  // a skip is not a frame: only each tick is bounded
  for (; run < ticks; run++)
    if (!SeqTick(p, n, false, &budget)) {
      Finish(p);
      break;
    }
  if (SNDSharedWork *w = Work()) w->player[n].tickCounter += run;
}

static void Poke(void *rec, u32 recSize, u32 offset, u32 value, int size) {
  // Offset is tested before the subtraction, which would otherwise wrap and let a write past the
  // record through.
  if ((size != 1 && size != 2 && size != 4) || offset > recSize || recSize - offset < (u32)size) return;
  std::memcpy((u8 *)rec + offset, &value, (size_t)size);
}

// The offset is a raw byte position in SND7_Player, so moving its fields changes what callers
// write.
void SNDi_SetPlayerParam7(int n, u32 offset, u32 value, int size) {
  if (OkPlayer(n)) Poke(P(n), sizeof(SND7_Player), offset, value, size);
}

void SNDi_SetTrackParam7(int n, u32 trackMask, u32 offset, u32 value, int size) {
  if (!OkPlayer(n)) return;
  for (int s = 0; s < (int)SND7_TRACK_SLOTS; s++)
    if ((trackMask & (1u << s)) && P(n)->tracks[s] != 255)
      Poke(T(P(n)->tracks[s] & 31), sizeof(SND7_Track), offset, value, size);
}

void SND_SetTrackMute7(int n, u32 trackMask, int mode) {
  if (!OkPlayer(n)) return;
  for (int s = 0; s < (int)SND7_TRACK_SLOTS; s++)
    if ((trackMask & (1u << s)) && P(n)->tracks[s] != 255) SetMute(T(P(n)->tracks[s] & 31), mode);
}

void SND_SetTrackAllocatableChannel7(int n, u32 trackMask, u32 channelMask) {
  if (!OkPlayer(n)) return;
  for (int s = 0; s < (int)SND7_TRACK_SLOTS; s++)
    if ((trackMask & (1u << s)) && P(n)->tracks[s] != 255) {
      SND7_Track *t = T(P(n)->tracks[s] & 31);
      t->channelMask = (u16)channelMask;
      // This flag makes NoteOn ask for weakly locked channels too.
      t->flags |= SND7_TR_MASKSET;
    }
}

void SND_InvalidateSeq7(const void *start, const void *end) {
  for (int n = 0; n < (int)SND7_PLAYERS; n++) {
    SND7_Player *p = P(n);
    if (!(p->flags & 1)) continue;
    for (int s = 0; s < (int)SND7_TRACK_SLOTS; s++) {
      if (p->tracks[s] == 255) continue;
      const u8 *c = T(p->tracks[s] & 31)->cur;
      if (c >= (const u8 *)start && c <= (const u8 *)end) {
        // Finish closes all slots of the player, so the remaining ones need no check.
        Finish(p);
        break;
      }
    }
  }
}

void SND_InvalidateBank7(const void *start, const void *end) {
  for (int n = 0; n < (int)SND7_PLAYERS; n++) {
    SND7_Player *p = P(n);
    if ((p->flags & 1) && p->bank >= (const u8 *)start && p->bank <= (const u8 *)end) Finish(p);
  }
}

void SND_MmlPrintEnable(BOOL flag) { sPrintVar = flag != 0; }

}  // extern "C"
