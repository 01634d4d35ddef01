// Fixed-width names used by the host and the SDK.
#pragma once
#include <cstdint>
#include <cstddef>

typedef std::uint8_t u8;
typedef std::uint16_t u16;
typedef std::uint32_t u32;
typedef std::uint64_t u64;
typedef std::int8_t s8;
typedef std::int16_t s16;
typedef std::int32_t s32;
typedef std::int64_t s64;
typedef std::int32_t i32;

// The SDK's truth values.
typedef int BOOL;
#define TRUE 1
#define FALSE 0
