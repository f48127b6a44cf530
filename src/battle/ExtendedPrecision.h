#pragma once

#include <cstdint>

namespace battle {

// While it lives, the x87 unit rounds every operation to a 64-bit significand, to nearest, with
// every exception masked: the arithmetic the battle results are defined in. The caller's x87
// environment (control word and flags) is put back when it ends, whatever it was.
//
// Nothing guarantees that arithmetic by default. Linux starts a process with it, and so does the
// MinGW runtime; but on Windows a thread starts with 53-bit precision, and a DLL loaded into the
// process (a graphics driver, a shell extension) may change the control word at any time.
//
// Construct and destroy it only outside any floating-point expression: its constructor and
// destructor are calls of their own, at which the x87 register stack is empty.
class ExtendedPrecision {
public:
    // All exceptions masked, 64-bit precision, round to nearest.
    static constexpr std::uint16_t controlWord = 0x037F;

    ExtendedPrecision();
    ~ExtendedPrecision();
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    // The 28-byte environment FNSTENV stores in 32-bit protected mode.
    alignas(4) unsigned char saved_[28];
};

// The x87 control word of the calling thread, and setting it: for tests and measurements.
std::uint16_t x87ControlWord();
void setX87ControlWord(std::uint16_t word);

} // namespace battle
