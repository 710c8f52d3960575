/*
 * Hands the arguments after the program name to RunApp and returns its result.
 */
#include <string>
#include <vector>

#include "App/App.h"

int main(int argc, char** argv) { return RunApp(std::vector<std::string>(argv + 1, argv + argc)); }
