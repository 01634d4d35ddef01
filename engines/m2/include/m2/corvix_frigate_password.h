// The frigate's password door, two helpers of the world tournament (the
// rental files' range and the award of battle points) and the wait for the
// end of a chase.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct FieldScriptEnv;
struct GameData;
struct GameEvent;
struct GameSystem;
struct NameEntryParam;
struct PlayerInfo;
struct TrainerGameInfo;
struct VM;

enum : u32 {
  CORVIX_PASSWORD_WORDS = 5,
  CORVIX_PASSWORD_MSG_ARCHIVE = 2,
  CORVIX_PASSWORD_MSG_FILE = 48,
  CORVIX_PASSWORD_HEAP = 4,
  CORVIX_PASSWORD_NAME_MODE = 11,
  CORVIX_PASSWORD_CHARS = 10,
  CORVIX_PASSWORD_WORK_SIZE = 64,
  ZALN_RENTAL_INDEXES = 2,
  ZALN_RENTAL_SECOND_PAIR_KIND = 13,
};

// The password event's work, in the event's own block.
struct CorvixPasswordWork {
  GameSystem *system;
  GameData *gameData;
  TrainerGameInfo *gameInfo;
  PlayerInfo *playerInfo;
  Field *field;
  u16 *result;
  NameEntryParam *param;
  HeapID heap;
};
static_assert(sizeof(CorvixPasswordWork) <= CORVIX_PASSWORD_WORK_SIZE, "the password event's work");

// By tournament index: (first, last) for every kind but 13, then for kind 13.
struct ZalnRentalFiles {
  u16 pairs[2][2];
};

// ROM-filled.
extern ZalnRentalFiles corvix_frigate_password_sRentalFiles[ZALN_RENTAL_INDEXES];

BOOL CorvixFrigate_PasswordEvent(GameEvent *event, int *seq, void *work);
// Sets the work's result variable: 1 when the entered text is the player's
// word (accents and letter case aside), 0 otherwise or when cancelled.
void CorvixFrigate_CheckPassword(CorvixPasswordWork *work, NameEntryParam *param);

u32 Scrcmd_ZalnEntrance_AwardBattlePoints(VM *vm, FieldScriptEnv *env);

// Done once the zone gimmick's chase has ended; the work holds the field.
BOOL Plugin16_WaitChaseEvent(GameEvent *event, int *seq, void *work);

}  // namespace QZ_NS
