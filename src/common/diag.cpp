#include "common/diag.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/codepage.h"

namespace {

DiagnosticSink& InstalledSink() {
    static DiagnosticSink sink;
    return sink;
}

bool DebugEnabled() {
    static const bool enabled = [] {
        const char* v = std::getenv("TALDORU_DEBUG");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    return enabled;
}

}  // namespace

void OutputDiagnostic(std::string_view text) {
    if (const DiagnosticSink& sink = InstalledSink()) {
        sink(text);
        return;
    }
    if (DebugEnabled()) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

void OutputDiagnostic(std::u16string_view text) {
    OutputDiagnostic(Utf16ToUtf8(text));
}

void SetDiagnosticSink(DiagnosticSink sink) {
    InstalledSink() = std::move(sink);
}
