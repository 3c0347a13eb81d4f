// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <string>

namespace vantrel {

/// What the program's command line asks for, once Qt has taken its own options out.
struct CommandLine {
    /// The project to offer at start-up, as the bytes given (on Linux a file name need not be
    /// valid UTF-8); empty for none.
    QByteArray file;
    /// Whether the cost-benefit analysis is offered from the start (--cost-analysis).
    bool costAnalysis = false;
    /// Whether lead times and decision points are shown from the start (--monitoring).
    bool monitoring = false;
    /// Seconds between a change and the autosave that keeps it (--autosave-interval); none for
    /// the program's own interval.
    std::optional<int> autosaveInterval;
    /// Why the command line cannot be followed; empty when it can.
    std::string error;
};

/// Reads the arguments after the program's name. An unknown option is reported rather than
/// offered to the start dialog as a file name; "--" ends the options.
CommandLine parseCommandLine(const QList<QByteArray>& arguments);

} // namespace vantrel
