// PCG32 (O'Neill's permuted congruential generator): small, fast and well
// tested. Random numbers are its top 24 bits scaled into [0, 1), so every
// value is exact in single precision and 1 is never reached.
#pragma once

#include <cstdint>

namespace console {

class Rng {
 public:
  void Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  float NextUnit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

  // int(NextUnit() * 10.0f). In the browser it is taken in whole numbers
  // (DigitOf): the browser's compiler turns the conversion from single
  // precision into a chain that waits on the drawing's other conversions,
  // and so on the point's own arithmetic. Natively the conversion is one
  // instruction off that chain, and cheaper than the whole numbers.
  unsigned NextDigit() {
#if defined(__wasm__)
    return DigitOf(Next() >> 8);
#else
    return static_cast<unsigned>(static_cast<int>(NextUnit() * 10.0f));
#endif
  }

  // The digit of the top 24 bits `top`: top * 10 rounded to single
  // precision as the product is (half a unit of its last place added: a tie
  // that reaches a multiple of 2^24 goes up, as that multiple is even), then
  // its whole part of 2^24.
  static unsigned DigitOf(uint32_t top) {
    const uint32_t product = top * 10;  // below 2^28
    const int bits = 32 - __builtin_clz(product | 1);
    const uint32_t half = bits > 24 ? 1u << (bits - 25) : 0;
    return (product + half) >> 24;
  }

  // Where the sequence stands: a generator set to a state it had goes on
  // from there exactly as it did.
  uint64_t State() const { return state_; }
  void SetState(uint64_t state) { state_ = state; }

 private:
  static constexpr uint64_t kIncrement = 1442695040888963407ULL;
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace console
