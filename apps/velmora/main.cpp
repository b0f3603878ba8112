/*
 * Hands the command line to VelmoraMain and returns its result.
 */
#include "velmora/game/VelmoraMain.h"

int main(int argc, char** argv) {
    return velmora::VelmoraMain(argc, argv);
}
