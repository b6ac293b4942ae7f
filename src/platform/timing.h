#pragma once
// The tick count and the blocking wait, behind injectable functions so tests can
// fix the time and record waits instead of waiting.

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t GetTickCount();

// Replaces the tick source; an empty function restores the steady clock.
void SetTickCountSource(std::function<std::uint32_t()> source);

// Waits `milliseconds` and returns only when they are over. While it waits the
// windows keep painting but take no user input (mouse, keys), as a busy user
// interface thread would.
void Sleep(std::uint32_t milliseconds);

// Replaces the wait (tests record the waits); an empty function restores it.
void SetSleepHandler(std::function<void(std::uint32_t milliseconds)> handler);
