// A shell command run to its end with its standard output read whole.
#pragma once

#include <string>

namespace vandrel::test {

// Runs the command through the shell; its wait status as pclose gives it (-1 when it could not
// run), with what it wrote on standard output in output.
int commandOutput(const std::string& command, std::string& output);

}  // namespace vandrel::test
