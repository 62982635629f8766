/*
 * Passes the command line to RunApp and returns its exit code.
 */
#include "app/AppStartup.h"

int main(int argc, char** argv) {
    return freefall::RunApp(argc, argv);
}
