#pragma once
// The diagnostic channel of code that has no environment of its own at hand
// (the window toolkit's tags): fixed texts tagged with their class and
// operation, written to the process environment's diagnostics (standard error
// when TALDORU_DEBUG=1 and nowhere otherwise, unless the program installed
// another). They never change behaviour. Objects that hold an Environment
// write to its OutputDiagnostic instead.

#include <string_view>

// Writes one text (UTF-8) to the channel, unchanged.
void OutputDiagnostic(std::string_view text);
void OutputDiagnostic(std::u16string_view text);
