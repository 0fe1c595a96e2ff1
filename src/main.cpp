#include <cstdio>

// The program entry lands with the application shell.
int main() {
  std::fputs("harrowmere: the game does not start yet\n", stderr);
  return 1;
}
