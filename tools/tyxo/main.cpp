// tyxo: the engine's command-line tool.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "usage: tyxo COMMAND ...\n");
  return 2;
}
