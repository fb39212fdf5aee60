// The executable's entry point: hands the arguments to Main.
#include <string>
#include <vector>

#include "app/start_up.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return quillmate::Main(args, nullptr);
}
