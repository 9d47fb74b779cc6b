#include "cli/Utf8Prefix.h"

#include <algorithm>
#include <cstdint>

// Compiled once for each vector extension; cli/Vectors.h chooses the one that runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cli/Utf8Prefix.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace cli {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
// The check of Keiser and Lemire ("Validating UTF-8 in less than one instruction per byte",
// 2021): three tables, looked up by the high and low half of the byte before and the high half
// of the byte itself, each give the faults that pair of halves may show; a fault is real where
// all three agree. A continuation byte after a continuation is one, unless the lead two or
// three bytes back asks for it.
constexpr std::uint8_t kTooShort = 1 << 0;      // a lead or ASCII, then a lead
constexpr std::uint8_t kTooLong = 1 << 1;       // ASCII, then a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;     // E0 80-9F
constexpr std::uint8_t kTooLarge = 1 << 3;      // F4 90-BF, F5-FF
constexpr std::uint8_t kSurrogate = 1 << 4;     // ED A0-BF
constexpr std::uint8_t kOverlong2 = 1 << 5;     // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // F5-FF 80-8F
constexpr std::uint8_t kOverlong4 = 1 << 6;     // F0 80-8F
constexpr std::uint8_t kTwoContinuations = 1 << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;

alignas(16) constexpr std::uint8_t kByte1High[16] = {
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTwoContinuations,
    kTwoContinuations,
    kTwoContinuations,
    kTwoContinuations,
    kTooShort | kOverlong2,
    kTooShort,
    kTooShort | kOverlong3 | kSurrogate,
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
alignas(16) constexpr std::uint8_t kByte1Low[16] = {kCarry | kOverlong3 | kOverlong2 | kOverlong4,
                                                    kCarry | kOverlong2,
                                                    kCarry,
                                                    kCarry,
                                                    kCarry | kTooLarge,
                                                    kCarry | kTooLarge | kTooLarge1000,
                                                    kCarry | kTooLarge | kTooLarge1000,
                                                    kCarry | kTooLarge | kTooLarge1000,
                                                    kCarry | kTooLarge | kTooLarge1000,
                                                    kCarry | kTooLarge | kTooLarge1000,
                                                    kCarry | kTooLarge | kTooLarge1000,
                                                    kCarry | kTooLarge | kTooLarge1000,
                                                    kCarry | kTooLarge | kTooLarge1000,
                                                    kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
                                                    kCarry | kTooLarge | kTooLarge1000,
                                                    kCarry | kTooLarge | kTooLarge1000};
alignas(16) constexpr std::uint8_t kByte2High[16] = {
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4,
    kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge,
    kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort};

// How many bytes from the start lie in whole vectors that hold no fault: each byte is checked
// against the three before it, taken as ASCII before the first.
template <class D>
std::size_t FirstFaultyVector(D d, const std::uint8_t* bytes, std::size_t size) {
  const std::size_t lanes = hn::Lanes(d);
  const auto byte1High = hn::LoadDup128(d, kByte1High);
  const auto byte1Low = hn::LoadDup128(d, kByte1Low);
  const auto byte2High = hn::LoadDup128(d, kByte2High);
  const auto faults = [&](auto byte, auto prev1, auto prev2, auto prev3) {
    const auto special = hn::And(
        hn::And(hn::TableLookupBytes(byte1High, hn::ShiftRight<4>(prev1)),
                hn::TableLookupBytes(byte1Low, hn::And(prev1, hn::Set(d, std::uint8_t{0x0F})))),
        hn::TableLookupBytes(byte2High, hn::ShiftRight<4>(byte)));
    const auto continuationAsked =
        hn::And(hn::Or(hn::SaturatedSub(prev2, hn::Set(d, std::uint8_t{0xE0 - 0x80})),
                       hn::SaturatedSub(prev3, hn::Set(d, std::uint8_t{0xF0 - 0x80}))),
                hn::Set(d, std::uint8_t{0x80}));
    return hn::Xor(special, continuationAsked);
  };
  if (size < lanes) return 0;
  // The first vector with ASCII before it, as at a character's start.
  std::uint8_t start[3 + HWY_MAX_BYTES] = {};
  std::copy(bytes, bytes + lanes, start + 3);
  if (!hn::AllTrue(d, hn::Eq(faults(hn::LoadU(d, start + 3), hn::LoadU(d, start + 2),
                                    hn::LoadU(d, start + 1), hn::LoadU(d, start)),
                             hn::Zero(d)))) {
    return 0;
  }
  std::size_t i = lanes;
  for (; i + lanes <= size; i += lanes) {
    const auto fault = faults(hn::LoadU(d, bytes + i), hn::LoadU(d, bytes + i - 1),
                              hn::LoadU(d, bytes + i - 2), hn::LoadU(d, bytes + i - 3));
    if (!hn::AllTrue(d, hn::Eq(fault, hn::Zero(d)))) break;
  }
  return i;
}
#endif

// Up to the start of the last character whose every byte, and the byte after it, was checked.
std::size_t ValidPrefix(const std::uint8_t* bytes, std::size_t size) {
#if HWY_TARGET == HWY_SCALAR
  (void)bytes;
  (void)size;
  return 0;
#else
  const std::size_t checked = FirstFaultyVector(hn::ScalableTag<std::uint8_t>(), bytes, size);
  if (checked == 0) return 0;
  std::size_t start = checked - 1;
  while (start > 0 && (bytes[start] & 0xC0) == 0x80) --start;
  return start;
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace cli
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "cli/VectorDispatch.h"

namespace cli {

std::size_t ValidUtf8Prefix(std::string_view bytes) {
  return ON_VECTORS_IN_USE(ValidPrefix)(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                        bytes.size());
}

}  // namespace cli
#endif
