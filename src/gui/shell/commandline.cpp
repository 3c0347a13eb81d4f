// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/commandline.h"

namespace vantrel {

namespace {

/// The autosave interval in whole seconds, from one second to a day.
std::optional<int> autosaveSeconds(const QByteArray& text)
{
    bool ok = false;
    // toInt fails on empty or non-numeric text, for example "2m". Such text and numbers outside 1
    // to 86400, the seconds in a day, give nullopt.
    const int seconds = text.toInt(&ok);
    if (!ok || seconds < 1 || seconds > 86400)
        return std::nullopt;
    return seconds;
}

} // namespace

CommandLine parseCommandLine(const QList<QByteArray>& arguments)
{
    CommandLine result;
    QList<QByteArray> files;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& a = arguments[i];
        // After "--", every argument is a file name, even one starting with "-".
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == "--cost-analysis") {
            result.costAnalysis = true;
        } else if (!optionsEnded && a == "--monitoring") {
            result.monitoring = true;
        } else if (!optionsEnded &&
                   (a == "--autosave-interval" || a.startsWith("--autosave-interval="))) {
            // "--autosave-interval=30" gives "30", and "--autosave-interval 30" takes the next
            // argument and skips it. At the end of the list, or after an empty "=", the value is
            // empty and the call fails.
            const QByteArray value = a.contains('=')            ? a.mid(a.indexOf('=') + 1)
                                     : i + 1 < arguments.size() ? arguments[++i]
                                                                : QByteArray();
            result.autosaveInterval = autosaveSeconds(value);
            if (!result.autosaveInterval) {
                result.error = "--autosave-interval takes a whole number of seconds from 1 to "
                               "86400, not \"" +
                               value.toStdString() + "\".";
                // Parsing stops at the first error. Flags already read stay set, and no file is
                // set.
                return result;
            }
        } else if (!optionsEnded && a.startsWith('-') && a.size() > 1) {
            result.error = "Unknown option " + a.toStdString() + ".";
            return result;
        } else {
            files.append(a);
        }
    }
    // With two or more files, only the error is set and none of the files is kept.
    if (files.size() > 1)
        result.error = "Vantrel opens one file at a time.";
    else if (!files.isEmpty())
        result.file = files.first();
    return result;
}

} // namespace vantrel
