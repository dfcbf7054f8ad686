/*
 * Program entry point: its exit code is whatever game::Main returns.
 */
#include "game/GameMain.h"

int main(int argc, char** argv) {
  return game::Main(argc, argv);
}
