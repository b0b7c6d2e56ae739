// Defaults for the sanitizers the debug tests run under.
//
// This toolchain's leak checker misreads the dynamic thread-local blocks of libraries loaded at
// run time (the software OpenGL driver's) and, depending only on where the linker happens to
// place the test binary's code, crashes while checking at exit ("Tracer caught signal 11"), so
// a test fails although nothing leaked. Without intercepting __tls_get_addr those blocks are
// plain heap blocks reached from each thread's own TLS, so a leak through them is still found.
extern "C" const char* __lsan_default_options() {
  return "intercept_tls_get_addr=0";
}
