// Built into every program of the sanitized tree but the fuzz targets (which
// keep looking for leaks). Leaks are not looked for: Qt, fontconfig and GLib
// keep one-time allocations until exit, and a report of them would fail every
// program that shows a window. Any other report ends the program, with its
// stack. ASAN_OPTIONS and UBSAN_OPTIONS still override these.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:halt_on_error=1";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1:report_error_type=1";
}
