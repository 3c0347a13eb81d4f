// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {
class Project;
}

namespace vantrel::cli {

/// A command line that does not fit the subcommand; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The exit status of `year-of-value` when a value is not reached by the end year; every value
/// still has its line, that one ending in "not reached".
constexpr int ExitValueNotReached = 3;

/// One subcommand of vantrel-cli.
struct Command {
    const char* name;
    const char* synopsis;    ///< arguments, as shown in the usage line
    const char* description; ///< what it does, for --help
    /// Runs with the arguments after the subcommand's name; returns the exit status. Throws
    /// UsageError for bad arguments and any vantrel error for what fails.
    int (*run)(const std::vector<std::string>& args, std::ostream& out);
};

/// Every subcommand, in the order --help lists them.
const std::vector<Command>& commands();

// Helpers shared by the subcommands.
double parseNumberArgument(const std::string& text, const char* what);
int parseIntegerArgument(const std::string& text, const char* what);
/// Takes every "--name VALUE" out of `args`; throws UsageError when the values differ.
bool takeOption(std::vector<std::string>& args, const std::string& name, std::string& value);
/// Takes every "--name" flag out of `args`.
bool takeFlag(std::vector<std::string>& args, const std::string& name);
/// Opens a project and tells standard error what reading had to change ("warning: ...").
std::unique_ptr<Project> openProject(const std::string& path);
void expectArgumentCount(const std::vector<std::string>& args, std::size_t min, std::size_t max);

/// Throws UsageError when `outPath` names the project file being read: writing over it would
/// lose the project.
void refuseToOverwrite(const std::string& projectPath, const std::string& outPath);

} // namespace vantrel::cli
