#include "platform/log.h"

int main(int argc, char** argv) {
  flurry::Log::info("Flurry starting");
  return 0;
}
