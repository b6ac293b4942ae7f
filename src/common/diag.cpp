/*
 * Forwards each diagnostic text, UTF-8 or UTF-16, to the process environment's channel.
 */
#include "common/diag.h"

#include "common/environment.h"

void OutputDiagnostic(std::string_view text) {
    ProcessEnvironment().OutputDiagnostic(text);
}

void OutputDiagnostic(std::u16string_view text) {
    ProcessEnvironment().OutputDiagnostic(text);
}
