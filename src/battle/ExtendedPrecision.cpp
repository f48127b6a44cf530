#include "ExtendedPrecision.h"

#if !defined(__x86_64__) && !defined(__i386__)
#error "The battle arithmetic needs the x87 unit of an x86 or x86-64 processor"
#endif

namespace battle {

// Out of line on purpose: the compiler keeps no x87 register live across a call, so loading or
// replacing the environment here cannot disturb a value it holds.
[[gnu::noinline]] ExtendedPrecision::ExtendedPrecision() {
    // FNSTENV also masks every exception; the control word below then sets the rest.
    __asm__ volatile("fnstenv %0" : "=m"(saved_));
    const std::uint16_t word = controlWord;
    __asm__ volatile("fldcw %0" : : "m"(word));
}

[[gnu::noinline]] ExtendedPrecision::~ExtendedPrecision() {
    // Restores the caller's flags too, so that an exception the caller has unmasked is not raised
    // later by a flag this work set.
    __asm__ volatile("fldenv %0" : : "m"(saved_));
}

[[gnu::noinline]] std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

[[gnu::noinline]] void setX87ControlWord(std::uint16_t word) {
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(word));
}

} // namespace battle
