// The delivery man's gifts: mystery gift cards handed over in the field,
// the companion world's items and result list, and the one-shot gift marks
// kept in the trainer card block.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/script_env.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct GameData;
struct GameEvent;
struct GameSystem;
struct MysteryGiftSave;
struct PlayerInfo;
struct SomnarWorldSave;
struct TrainerGameInfo;
struct VoskParty;

enum : u32 {
  GIFT_KIND_NONE = 0,
  GIFT_KIND_ZUZ = 1,
  GIFT_KIND_ITEM = 2,
  GIFT_KIND_FLAG = 3,
  GIFT_KIND_ONE_SHOT = 4,
  GIFT_KINDS = 5,
  GIFT_CARD_NUMBER_AT = 0,
  GIFT_CARD_ID_AT = 176,
  GIFT_CARD_KIND_AT = 179,
  GIFT_CARD_FLAGS_AT = 180,
  GIFT_DELIVERY_MAN_OBJ_CODE = 70,
  ONE_SHOT_SLOTS = 8,
  ONE_SHOT_NONE = 127,
};

typedef u32 (*GiftStepFunc)(FieldScriptEnv *env, const u8 *card);
// One gift kind: its number (the ROM's) and its steps.
struct GiftHandler {
  u32 kind;
  GiftStepFunc canReceive;
  GiftStepFunc receive;
  GiftStepFunc receiveType;
  GiftStepFunc prepareMessage;
  GiftStepFunc prepareFollowUp;
};

u8 *VswPostman_FindMysteryCard(MysteryGiftSave *block, u32 *outSlot, u8 *card);
u8 *VswPostman_GetMysteryCard(MysteryGiftSave *block, u32 slot, u8 *card);
u32 VswPostman_GetMysteryCardKind(MysteryGiftSave *block);
void VswPostman_SetCardDelivered(MysteryGiftSave *block, u32 slot);

u32 ScrcmdVoskelFld_CanReceiveGift(u32 kind, FieldScriptEnv *env, const u8 *card);
u32 ScrcmdVoskelFld_PrepareGiftReceiveMessage(u32 kind, FieldScriptEnv *env, const u8 *card);
u32 ScrcmdVoskelFld_PrepareGiftFollowUpMessage(u32 kind, FieldScriptEnv *env, const u8 *card);
u32 ScrcmdVoskelFld_ReceiveGift(u32 kind, FieldScriptEnv *env, const u8 *card);
u32 ScrcmdVoskelFld_GetGiftReceiveType(u32 kind, FieldScriptEnv *env, const u8 *card);
PartyVsk *ScrcmdVoskelFld_CreateGiftZuz(FieldScriptEnv *env, const u8 *card);
u32 ScrcmdVoskelFld_GetGiftOneShotPower(const u8 *card);
BOOL ScrcmdVoskelFld_IsZezeruvPassGift(const u8 *card);
BOOL ScrcmdVoskelFld_IsZuthagovBeiseithGift(FieldScriptEnv *env, const u8 *card, u32 kind);
BOOL doesPartyHaveSpace(VoskParty *party);

FieldActor *FindMysteryGiftDeliveryManActor(Field *field);
s32 FindMysteryGiftDeliveryManNPCID(GameData *gd);
BOOL IsMysteryGiftDeliveryManActorAvailable(Field *field);
u32 GetActorIDOfMysteryGiftDeliveryMan(Field *field, GameData *gd);

void setOneShotVZObtained(TrainerGameInfo *info, u32 slot, const PlayerInfo *player);
BOOL isOneShotVZObtained(TrainerGameInfo *info, u32 slot, const PlayerInfo *player);

// The companion world's delivery list and its items (the bag decides what fits).
GameEvent *VswPostman_CreateListEvent(GameSystem *system);
void VswPostman_ReceiveItems(GameData *gd, HeapID heap, SomnarWorldSave *block);
u32 VswPostman_CountUnreceivable(GameData *gd, HeapID heap, SomnarWorldSave *block);
u32 VswPostman_GetUnreceivableItem(GameData *gd, HeapID heap, SomnarWorldSave *block, u32 n);

} // namespace QZ_NS
