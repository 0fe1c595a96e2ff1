/* Preloaded into the game by the whole-game tests: every read() of the file
   that HARROWMERE_TEST_READ_FAILS names (its whole, resolved path) fails with
   EIO, as on a failing disk; every other read goes on as it would. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

ssize_t read(int fd, void* buffer, size_t count) {
  static ssize_t (*next_read)(int, void*, size_t);
  if (!next_read) next_read = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  const char* failing = getenv("HARROWMERE_TEST_READ_FAILS");
  if (failing && *failing) {
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, path, sizeof path - 1);
    if (size > 0) {
      path[size] = '\0';
      if (strcmp(path, failing) == 0) {
        errno = EIO;
        return -1;
      }
    }
  }
  return next_read(fd, buffer, count);
}
