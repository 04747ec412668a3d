# Sanitizer settings shared by the sanitized test run, the soak and the fuzz scripts:
# stop at the first report, check for leaks at exit, and keep the stack traces.
supp=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
