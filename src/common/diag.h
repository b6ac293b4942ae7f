#pragma once
// The diagnostic channel: fixed texts tagged with their class and operation.
// They go to standard error when TALDORU_DEBUG=1 and nowhere otherwise; they never
// change behaviour. A sink may be installed (tests, the command-line tool) to
// receive every text regardless of the environment.

#include <functional>
#include <string_view>

using DiagnosticSink = std::function<void(std::string_view)>;

// Writes one text (UTF-8) to the channel, unchanged.
void OutputDiagnostic(std::string_view text);
void OutputDiagnostic(std::u16string_view text);

// Installs a sink that receives every text; an empty function removes it.
void SetDiagnosticSink(DiagnosticSink sink);
