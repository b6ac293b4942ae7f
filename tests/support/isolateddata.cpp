// Linked into every core test: before any test runs, XDG_DATA_HOME points
// at a folder of this process's own (removed at exit), so that no test, and
// no taldoru-tool it starts, reads or writes the user's study plan. A test
// that wants a store of its own sets XDG_DATA_HOME itself.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

struct IsolatedData {
    IsolatedData() {
        char pattern[] = "/tmp/taldoru-test-data-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            folder = pattern;
            ::setenv("XDG_DATA_HOME", pattern, 1);
        }
    }
    ~IsolatedData() {
        std::error_code ignored;
        if (!folder.empty()) {
            std::filesystem::remove_all(folder, ignored);
        }
    }
    std::string folder;
};

const IsolatedData kIsolatedData;

}  // namespace
