/* Planted into a copy of the hook library: a thread-local storage directory, as the C runtime's
   start-up files bring one. The linker fills the image's TLS entry from the symbol _tls_used. */
#include <windows.h>

ULONG _tls_index = 0;
__attribute__((section(".tls$AAA"))) char _tls_start = 0;
__attribute__((section(".tls$ZZZ"))) char _tls_end = 0;

__attribute__((used)) const IMAGE_TLS_DIRECTORY _tls_used = {
    (ULONG_PTR)&_tls_start, (ULONG_PTR)&_tls_end, (ULONG_PTR)&_tls_index, 0, 0, 0};
