// Recorded battle playback. Every client of a recorded battle is of kind 2
// and answers the server from the recording. The player's client also reads
// the recorder page: a stop fades out and ends the playback; a chosen
// chapter, after 45 frames without another press, restarts the battle and
// replays it in skip mode (no messages, no sounds) until that chapter's mark.
// A recording that ends before the chapter is reached ends the skip there,
// so the user sees the end message instead of a battle replayed with no end.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/btl_action.h"
#include "m2/btl_adapter.h"
#include "m2/btl_client.h"
#include "m2/btl_client_playback.h"
#include "m2/btl_main.h"
#include "m2/btl_rec.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_input.h"
#include "m2/snd.h"
#include "m2/vosk_voice.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MUSIC_FADE = 30,
  MUTE_PLAYERS = 62,  // the sound players a playback's stop or jump silences
  MSG_REC_TIME_UP = 183,
  MSG_REC_ENDED = 184,
  RECORDER_MSG_STOP = 1,
};

// The skip mode's steps.
enum : u8 {
  SKIP_START = 0,
  SKIP_IDLE = 1,
  SKIP_RUN = 2,
  SKIP_REPLY = 3,
  SKIP_FADE_IN = 4,
  SKIP_DONE = 5,
};

// The recorded action procedure's steps.
enum : u32 {
  SEL_READ = 0,
  SEL_TIME_UP_MSG = 1,
  SEL_ENDED_MSG = 2,
  SEL_STUDIO = 3,
  SEL_STUDIO_SCENE = 4,
  SEL_STUDIO_FIELD = 5,
  SEL_STUDIO_LINES = 6,
  SEL_SKIP_END_TIME_UP = 7,  // the skip ended where the data did: fade in, then 183
  SEL_SKIP_END_ENDED = 8,    // the same, then 184
};

void Mute() { QJL_SndPlayerSetMuteStateEx(0, MUTE_PLAYERS); }
void Unmute() { QJL_SndPlayerSetMuteStateEx(1, MUTE_PLAYERS); }

// The stop's and the jump's common start: the view fades out; the main step
// acts on the result once the fade has ended.
void FadeOutForStop(BattleClient *client, RecPlayer *player, u8 result) {
  player->result = result;
  BtlvCore_StartFadeOut(client->viewCore);
  player->flags |= RECPLAYER_STOPPING;
  player->state = RECPLAYER_FADING_OUT;
}

// The music fades out; the players and the cries fall silent.
void SilenceForStop() {
  QJL_SndBGMFadeOut(MUSIC_FADE);
  Mute();
  VoskVoice_SetMasterVolume(0);
  BtlvEffect_ReleaseVoices();
}

// Sound and view back after a skip.
void StartSkipEnd(BtlvCore *core) {
  Unmute();
  BtlvCore_StartFadeIn(core);
  QJL_SndBGMFadeIn(MUSIC_FADE);
  BtlvEffect_SetMuteSE(FALSE);
  VoskVoice_ResetMasterVolume();
}

BOOL SkipEndDone(BtlvCore *core) { return BtlvCore_WaitFadeIn(core) && !QJL_SndBGMIsFading(); }

// The actions each client read last, for the switch offer's answer.
QZ_MACHBSS u8 sLastReadCount[BTL_CLIENTS];

void SetNullReturnAction(BattleClient *client) {
  BattleAction_SetNull(&client->actions[0]);
  BattleClient_SetReturnData(client, client->actions, 4);
}

void StartStdMsg(BtlvCore *core, u16 id) {
  const s32 args[BTL_CLIENT_CMD_ARGS] = {};
  BtlvCore_StartMsgStd(core, id, args);
}

} // namespace

// ---------------------------------------------------------------- the control record

void RecPlayer_Init(RecPlayer *player) { std::memset(player, 0, sizeof *player); }
void RecPlayer_SetMaxChapter(RecPlayer *player, u32 chapters) {
  player->maxChapter = (u16)(chapters < 0xFFFF ? chapters : 0xFFFF);
}
void RecPlayer_StartSkip(RecPlayer *player, u32 target) {
  player->flags |= RECPLAYER_SKIPPING;
  // A mark read while the jump counted down belongs to the run left behind.
  player->flags &= (u8)~(RECPLAYER_STOPPING | RECPLAYER_STOP_DONE | RECPLAYER_CHAPTER_REACHED);
  player->skipCount = 0;
  player->skipTarget = (u16)target;
}
void RecPlayer_EndSkip(RecPlayer *player) {
  player->state = RECPLAYER_PLAYING;
  player->flags &= (u8)~RECPLAYER_SKIPPING;
}
void RecPlayer_ReachChapter(RecPlayer *player) { player->flags |= RECPLAYER_CHAPTER_REACHED; }
void RecPlayer_SetDataEnd(RecPlayer *player) { player->flags |= RECPLAYER_DATA_END; }
BOOL RecPlayer_TryLock(RecPlayer *player) {
  if (player->flags & RECPLAYER_STOPPING) return FALSE;
  player->flags |= RECPLAYER_LOCKED;
  return TRUE;
}
void RecPlayer_Unlock(RecPlayer *player) { player->flags &= (u8)~RECPLAYER_LOCKED; }
BOOL RecPlayer_IsQuitDone(const RecPlayer *player) { return (player->flags & RECPLAYER_STOP_DONE) != 0; }
u32 RecPlayer_GetResult(const RecPlayer *player) { return player->result; }
u32 RecPlayer_GetSkipTarget(const RecPlayer *player) { return player->skipTarget; }
BOOL RecPlayer_IsSkipDone(const RecPlayer *player) { return player->skipCount == player->skipTarget; }

void RecPlayer_Update(BattleClient *client, RecPlayer *player) {
  if ((player->flags & (RECPLAYER_LOCKED | RECPLAYER_DATA_END)) || player->maxChapter == 0) return;
  BtlvCore *core = client->viewCore;
  const u16 chapterWas = player->chapter, targetWas = player->skipTarget;
  if (player->flags & RECPLAYER_CHAPTER_REACHED) {
    player->flags &= (u8)~RECPLAYER_CHAPTER_REACHED;
    if (player->flags & RECPLAYER_SKIPPING) {
      if (player->skipCount < player->skipTarget && ++player->skipCount == player->skipTarget) {
        player->chapter = player->skipTarget;
        if (core) BtlvCore_ShowRecorderChapter(core, player->skipTarget, player->skipTarget);
      }
      return;
    }
    if (player->chapter < player->maxChapter && player->state == RECPLAYER_PLAYING) {
      player->chapter++;
      if (player->timer == 0) player->skipTarget = player->chapter;
    }
  }
  if (player->chapter == 0 || !core) return;
  switch (player->state) {
  case RECPLAYER_PLAYING:
    switch (BtlvCore_CheckRecorderInput(core)) {
    case RECPLAY_INPUT_BACK:
      if (player->skipTarget >= 2) player->skipTarget--;
      player->timer = RECPLAY_JUMP_FRAMES;
      break;
    case RECPLAY_INPUT_FORWARD:
      if (player->skipTarget < player->maxChapter) player->skipTarget++;
      player->timer = RECPLAY_JUMP_FRAMES;
      break;
    case RECPLAY_INPUT_STOP:
      // The stop wins over a jump still counting down.
      FadeOutForStop(client, player, RECPLAY_RESULT_QUIT);
      player->timer = 0;
      BtlvCore_ShowRecorderMessage(core, player->chapter, RECORDER_MSG_STOP);
      SetRecPlayQuit(client->mainModule);
      SetFastestTextSpeed(client->mainModule);
      SilenceForStop();
      SkipExitBGMFadeOut(client->mainModule);
      return;
    default: break;
    }
    if (player->skipTarget != targetWas || player->chapter != chapterWas)
      BtlvCore_ShowRecorderChapter(core, player->chapter, player->skipTarget);
    if (player->timer && --player->timer == 0) {
      FadeOutForStop(client, player, RECPLAY_RESULT_JUMP);
      SilenceForStop();
    }
    break;
  case RECPLAYER_FADING_OUT:
    if (BtlvCore_WaitFadeOut(core)) {
      player->flags |= RECPLAYER_STOP_DONE;
      player->state = RECPLAYER_STOPPED;
    }
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- the client's playback

void BattleClient_SetRecPlayData(BattleClient *client, BtlRecReader *reader) {
  client->kind = CLIENT_KIND_RECPLAY;
  client->recData = reader;
  RecPlayer_SetMaxChapter(&client->recPlayer, reader ? BtlRecReader_CountChapters(reader) : 0);
}

BOOL BattleClient_IsRecPlay(const BattleClient *client) { return client->kind == CLIENT_KIND_RECPLAY; }
u32 BattleClient_GetRecMaxChapter(const BattleClient *client) { return client->recPlayer.maxChapter; }

// A skip that the data's end cut short is over though its main step still
// hands the last reply back.
BOOL BattleClient_IsChapterSkipping(const BattleClient *client) {
  return client->mainProc == BattleClient_MainProcRecPlay && (client->recPlayer.flags & RECPLAYER_SKIPPING);
}

void BattleClient_StartChapterSkip(BattleClient *client, u32 target) {
  if (client->recData) BtlRecReader_Reset(client->recData);
  BtlAdapter_ClearSendCmd(client->adapter);
  RecPlayer_StartSkip(&client->recPlayer, target);
  BattleClient_SetMainProc(client, BattleClient_MainProcRecPlay);
}

void BattleClient_EndChapterSkip(BattleClient *client) {
  RecPlayer_EndSkip(&client->recPlayer);
  BattleClient_SetMainProc(client, BattleClient_MainProcNormal);
}

BOOL BattleClient_MainProcRecPlay(BattleClient *client) {
  RecPlayer *player = &client->recPlayer;
  RecPlayer_Update(client, player);
  BtlvCore *core = client->viewCore;
  for (u32 guard = 0; guard < 8; guard++) {
    switch (client->mainStep) {
    case SKIP_START: client->mainStep = SKIP_IDLE; break;
    case SKIP_IDLE: {
      if (RecPlayer_IsSkipDone(player)) {
        if (core) StartSkipEnd(core);
        client->mainStep = SKIP_FADE_IN;
        break;
      }
      if (!(player->flags & RECPLAYER_SKIPPING)) {
        // The recording ended short of the chapter and the skip with it.
        BtlMain_EndRecSkip(client->mainModule);
        return FALSE;
      }
      const u32 command = BtlAdapter_GetRecvCmd(client->adapter);
      if (command == ACMD_NOTHING) return FALSE;
      BattleClient_SetDummyReturnData(client);
      BOOL lock = FALSE;
      client->proc = BattleClient_GetCmdProc(client, command, &lock);
      client->procStep = 0;
      client->mainStep = client->proc ? SKIP_RUN : SKIP_REPLY;
      break;
    }
    case SKIP_RUN:
      if (!client->proc(client, &client->procStep)) return FALSE;
      client->mainStep = SKIP_REPLY;
      if (BtlvEffect_GetWork()) BtlvEffect_SetMuteSE(TRUE);
      break;
    case SKIP_REPLY:
      if (!PortSweep_Send(client, client->adapter, client->replyData, client->replyLength)) return FALSE;
      client->mainStep = SKIP_IDLE;
      break;
    case SKIP_FADE_IN:
      if (core) {
        if (!SkipEndDone(core)) return FALSE;
        BtlvCore_ShowRecorderChapter(core, player->skipTarget, player->skipTarget);
      }
      BtlMain_EndRecSkip(client->mainModule);
      return FALSE;
    case SKIP_DONE: return TRUE;
    default: client->mainStep = SKIP_IDLE; break;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------- the recorded actions

BOOL RecPlaySelectActionCore(BattleClient *client, u32 *step, BOOL studio) {
  RecPlayer *player = &client->recPlayer;
  BtlvCore *core = client->viewCore;
  switch (*step) {
  case SEL_READ: {
    if (client->flags & CLIENTFLAG_REC_CANCELED) {
      SetNullReturnAction(client);
      return TRUE;
    }
    u32 count = 0, chapter = 0;
    u32 error = BTL_ACTION_REC_ERROR;
    const u32 *actions =
        client->recData ? BtlRecReader_ReadActions(client->recData, client->clientId, &count, &chapter) : &error;
    if (!client->recData) count = 1;
    if (chapter) RecPlayer_ReachChapter(player);
    BattleClient_SetReturnData(client, actions, count * 4);
    if (client->clientId < BTL_CLIENTS) sLastReadCount[client->clientId] = (u8)count;
    const u32 first = count ? actions[0] : (u32)BTL_ACTION_NONE;
    const u32 kind = count ? BattleAction_GetAction(first) : (u32)BTL_ACTION_NONE;
    if (kind == BTL_ACTION_REC_TIMEOUT || kind == BTL_ACTION_REC_ERROR) {
      if (kind == BTL_ACTION_REC_ERROR) client->flags |= CLIENTFLAG_REC_CANCELED;
      RecPlayer_SetDataEnd(player);
      if (!core) {
        SetNullReturnAction(client);
        if (kind == BTL_ACTION_REC_TIMEOUT) client->flags |= CLIENTFLAG_REC_TIME_UP;
        return TRUE;
      }
      if (player->flags & RECPLAYER_SKIPPING) {
        // Mid-skip no message would show: the skip ends here first.
        RecPlayer_EndSkip(player);
        StartSkipEnd(core);
        *step = kind == BTL_ACTION_REC_TIMEOUT ? SEL_SKIP_END_TIME_UP : SEL_SKIP_END_ENDED;
        return FALSE;
      }
      StartStdMsg(core, kind == BTL_ACTION_REC_TIMEOUT ? MSG_REC_TIME_UP : MSG_REC_ENDED);
      *step = kind == BTL_ACTION_REC_TIMEOUT ? SEL_TIME_UP_MSG : SEL_ENDED_MSG;
      return FALSE;
    }
    if (kind == BTL_ACTION_FIGHT && (first >> 4 & 7) > 5)
      client->actions[0] = (client->actions[0] & ~(0xFFFFu << 7)) | (first & 0xFFFFu << 7);
    *step = SEL_STUDIO;
    [[fallthrough]];
  }
  case SEL_STUDIO:
    // A film's playback answers with the recorded actions; the player's
    // client screens the turn's scene, field change and lines first.
    if (!GetStudioMode(client->mainModule) || client->clientId != 0) {
      client->studio.sceneStep = 0;
      return TRUE;
    }
    if (!core || !studio) return TRUE;
    client->studio.sceneStep = 0;
    *step = SEL_STUDIO_SCENE;
    [[fallthrough]];
  case SEL_STUDIO_SCENE:
    if (!Studio_PlayScene(client)) return FALSE;
    *step = SEL_STUDIO_FIELD;
    [[fallthrough]];
  case SEL_STUDIO_FIELD:
    if (!Studio_ChangeField(client)) return FALSE;
    client->studioTurn++;
    *step = SEL_STUDIO_LINES;
    [[fallthrough]];
  case SEL_STUDIO_LINES:
    if (!Studio_PlayTurnMessages(client)) return FALSE;
    client->studio.firstMove = BattleClient_GetFirstActionMove(client);
    return TRUE;
  case SEL_TIME_UP_MSG:
  case SEL_ENDED_MSG:
    if (!BtlvCore_WaitMsg(core)) return FALSE;
    SetNullReturnAction(client);
    if (*step == SEL_TIME_UP_MSG) client->flags |= CLIENTFLAG_REC_TIME_UP;
    return TRUE;
  case SEL_SKIP_END_TIME_UP:
  case SEL_SKIP_END_ENDED:
    if (!SkipEndDone(core)) return FALSE;
    BtlvCore_ShowRecorderChapter(core, player->chapter, player->chapter);
    StartStdMsg(core, *step == SEL_SKIP_END_TIME_UP ? MSG_REC_TIME_UP : MSG_REC_ENDED);
    *step = *step == SEL_SKIP_END_TIME_UP ? SEL_TIME_UP_MSG : SEL_ENDED_MSG;
    return FALSE;
  default: return TRUE;
  }
}

BOOL RecPlaySelectAction(BattleClient *client, u32 *step) { return RecPlaySelectActionCore(client, step, TRUE); }
// The server records the switch offer's answer in the chunk of the
// replacement it follows, as the one block of that exchange: reading again
// for it would take the next turn's actions. It is answered with the block
// the replacement read.
BOOL BattleClient_RecPlaySelectChangeVosk(BattleClient *client, u32 *step) {
  const u32 id = client->clientId;
  if (BtlAdapter_GetRecvCmd(client->adapter) == ACMD_CONFIRM_SHIFT_SWITCH && client->recData && id < BTL_CLIENTS &&
      !(client->flags & CLIENTFLAG_REC_CANCELED)) {
    BattleClient_SetReturnData(client, client->recData->actions[id], sLastReadCount[id] * 4u);
    return TRUE;
  }
  return RecPlaySelectActionCore(client, step, FALSE);
}

} // namespace QZ_NS
