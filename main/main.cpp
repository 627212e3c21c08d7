// The game's entry point.

#include "game/GameMain.h"

int main(int argc, char** argv) { return game::RunMain(argc, argv); }
