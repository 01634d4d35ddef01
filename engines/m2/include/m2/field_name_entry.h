// The field events that run the name entry application and store what the
// player typed: a creature's nickname, the avenue's texts, the rival's name
// and a name checked against a species for a script's word set.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GameSystem;
struct NameEntryParam;
struct PartyVsk;
struct QJL_StrBuf;
struct QJL_WordSet;

enum : u32 {
  NAME_ENTRY_EVENT_HEAP = 4,
  NAME_ENTRY_APP_OVERLAY = 280,
  AVENUE_NAME_KINDS = 4,
};

// Runs the application on the parameter, leaving the field with its
// transition or over it.
GameEvent *ReturnToField_CreateNameInputEvent(GameSystem *system, Field *field, NameEntryParam *param,
                                              BOOL withTransition);

struct NicknameEntryWork {
  GameSystem *system;
  NameEntryParam *param;
  PartyVsk *creature;
  QJL_StrBuf *before;  // the nickname the entry started from
  u16 *result;
  BOOL withTransition;
};
// result: 1 when a new nickname was stored, else 0.
GameEvent *prepareForVoskelNameEntryData(GameSystem *system, u16 *result, u32 slot, u32 withTransition);

struct AvenueNameEntryWork {
  GameSystem *system;
  NameEntryParam *param;
  u32 kind;
  u16 *result;
};
// kind 0 the avenue's name, 1 its second text, 2 and 3 the player's two
// avenue messages; result (when given): 1 unless cancelled.
GameEvent *DideDovuviNameEntry_Create(u32 kind, GameSystem *system, u16 *result, BOOL withInitialName);

struct RivalNameEntryWork {
  GameSystem *system;
  NameEntryParam *param;
  u16 *result;
};
GameEvent *RivalNameEntry_Create(GameSystem *system, u16 *result);

struct WordSetNameEntryWork {
  GameSystem *system;
  NameEntryParam *param;
  QJL_WordSet *words;
  u16 *result;
  u16 species;
  u16 slot;
};
// result: 0 cancelled, 1 the species' own name (ignoring case and accents),
// 2 another name; the word-set slot gets the species name or the typed one.
GameEvent *EventVoskNameWordSetInput_Create(GameSystem *system, u16 species, u16 slot, u16 *result,
                                            QJL_WordSet *words);

} // namespace QZ_NS
