#include <iostream>

#include "tools/orvel-host/Cli.h"

int main(int argc, char** argv) {
  return orvel::host::RunCli(argc, argv, std::cout, std::cerr);
}
