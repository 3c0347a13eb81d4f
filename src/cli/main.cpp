// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-cli: headless access to Vantrel projects.
#include "commands.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Exit statuses, as --help and the README list them.
constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;     // the work failed: a file could not be read or written
constexpr int ExitBadRequest = 2; // the command line asked for something that makes no sense

void printHelp(std::ostream& out)
{
    out << "Usage: vantrel-cli COMMAND [ARGUMENTS]\n\n"
           "Reads, writes and inspects Vantrel adaptation-pathway projects (.pathway files)\n"
           "without a window.\n\nCommands:\n";
    for (const auto& c : vantrel::cli::commands())
        out << "  " << c.name << ' ' << c.synopsis << "\n      " << c.description << "\n";
    out << "\n  --help, help\n      Shows this text.\n"
           "  --version\n      Shows the version.\n\n"
           "Notes about what reading a project had to change go to standard error, one per line,\n"
           "starting with \"warning: \".\n\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  the work failed: a file could not be read or written\n"
           "  2  the request was wrong: unknown command or option, a missing or extra argument,\n"
           "     a value out of range, or a command that does not apply to the project\n"
           "  3  year-of-value: a value is not reached by the end year (its line says so)\n";
}

/// Output that did not reach its destination (a full disk, a closed pipe) is a failure, not a
/// success with a truncated result.
int finish(int status)
{
    std::cout.flush();
    if (std::cout)
        return status;
    std::cerr << "Cannot write the output.\n";
    return ExitFailed;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printHelp(std::cerr);
        return ExitBadRequest;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(std::cout);
        return finish(ExitDone);
    }
    if (args[0] == "--version") {
        std::cout << "vantrel-cli " << VANTREL_VERSION << "\n";
        return finish(ExitDone);
    }
    for (const auto& c : vantrel::cli::commands()) {
        if (args[0] != c.name)
            continue;
        args.erase(args.begin());
        try {
            return finish(c.run(args, std::cout));
        } catch (const vantrel::cli::UsageError& e) {
            std::cerr << e.what() << "\nUsage: vantrel-cli " << c.name << ' ' << c.synopsis << "\n";
            return ExitBadRequest;
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return ExitFailed;
        }
    }
    std::cerr << "Unknown command '" << args[0] << "'. See vantrel-cli --help.\n";
    return ExitBadRequest;
}
