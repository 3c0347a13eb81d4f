// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

namespace vantrel {

// Splits the arguments into the one known option and at most one file name, reporting the first
// unknown option or a second file as an error.
CommandLine parseCommandLine(const QList<QByteArray>& arguments)
{
    CommandLine result;
    QList<QByteArray> files;
    bool optionsEnded = false;
    for (const QByteArray& a : arguments) {
        // After "--" every argument is a file, even one such as "-x".
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == "--cost-analysis") {
            result.costAnalysis = true;
        } else if (!optionsEnded && a.startsWith('-') && a.size() > 1) {
            result.error = "Unknown option " + a.toStdString() + ".";
            return result;
        } else {
            files.append(a);
        }
    }
    // Two names such as "a b" give an error and leave file unset.
    if (files.size() > 1)
        result.error = "Vantrel opens one file at a time.";
    else if (!files.isEmpty())
        result.file = files.first();
    return result;
}

} // namespace vantrel
