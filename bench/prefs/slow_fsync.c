/* Preloaded by the benchmark only (LD_PRELOAD), never by the game: every fsync and fdatasync first waits
 * SL_SLOW_FSYNC_MS milliseconds (30 unless set), as a slow SD card or a busy phone's disk does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void Delay(void) {
    const char* ms = getenv("SL_SLOW_FSYNC_MS");
    long wait = ms ? atol(ms) : 30;
    struct timespec t = {wait / 1000, (wait % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

int fsync(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    Delay();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    Delay();
    return real(fd);
}
