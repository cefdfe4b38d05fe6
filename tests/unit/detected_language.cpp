// Prints the language the Windows build detects from the user-interface language of the system
// that runs it, so a test can run it under several locales.
#include <cstdio>

#include "messages.h"
#include "system_environment.h"

int main() {
  uint32_t code_set = 99;
  const int32_t language = trivelo::languedetecter(code_set);
  std::printf("language=%d code_set=%u\n", static_cast<int>(language), static_cast<unsigned>(code_set));
  return 0;
}
