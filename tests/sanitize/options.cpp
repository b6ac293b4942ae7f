// The sanitizer runtimes' options for every program of the sanitizer build,
// built into each, so that ctest, a test run by hand and the program that a
// test starts behave alike: leaks are faults, reported with lsan.supp's
// suppressions, and undefined behaviour comes with its stack. Options in the
// environment are read after these and win.

#define TALDORU_SANITIZER_OPTION extern "C" __attribute__((visibility("default"), used)) const char*

TALDORU_SANITIZER_OPTION __asan_default_options() {
    return "detect_leaks=1";
}

TALDORU_SANITIZER_OPTION __lsan_default_options() {
    return "suppressions=" TALDORU_LSAN_SUPPRESSIONS;
}

TALDORU_SANITIZER_OPTION __ubsan_default_options() {
    return "print_stacktrace=1";
}
