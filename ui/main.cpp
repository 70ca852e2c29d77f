/*
 * Hands the whole run, and its exit code, to ui::runProgram.
 */
#include "ui/startup.h"

int main(int argc, char* argv[])
{
    return ui::runProgram(argc, argv);
}
