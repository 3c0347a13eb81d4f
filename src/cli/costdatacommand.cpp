// SPDX-License-Identifier: GPL-3.0-or-later
#include "costdatacommand.h"

#include "commands.h"
#include "costs/costbenefitdetail.h"
#include "costs/costcalculation.h"
#include "csv/csvwriter.h"
#include "project/atomicfile.h"
#include "project/project.h"

namespace vantrel::cli {

// Every argument is checked before the project is opened, so a usage mistake is reported without
// reading the file. The element and column are then checked against the opened project.
int runCostData(const std::vector<std::string>& argsIn, std::ostream&)
{
    // A copy is needed because takeOption removes each option it takes, which leaves only the
    // project path.
    auto args = argsIn;
    std::string outPath;
    std::string elementText;
    std::string columnText;
    if (!takeOption(args, "--out", outPath))
        throw UsageError("--out PATH is needed.");
    if (!takeOption(args, "--element", elementText))
        throw UsageError("--element ID is needed.");
    if (!takeOption(args, "--column", columnText))
        throw UsageError("--column K is needed.");
    expectArgumentCount(args, 1, 1);
    const int id = parseIntegerArgument(elementText, "element ID");
    const int column = parseIntegerArgument(columnText, "column");
    // This runs before the project is opened, so an --out that names the project file fails before
    // anything is read.
    refuseToOverwrite(args[0], outPath);

    const auto project = openProject(args[0]);
    const Element* element = project->elements().findElement(id);
    if (!element)
        throw UsageError("There is no element with ID " + elementText + " in \"" + args[0] + "\".");
    const bool timeBased = project->elements().pathwayType() == PathwayType::TimeBased;
    // Valid columns run from 0 to columns - 1. With 3 scenarios, --column 3 is refused with "the
    // project has 3 scenario(s), indexed from 0."
    const int columns = calculatedTippingTimeValuesCount(*project);
    if (column < 0 || column >= columns)
        throw UsageError("--column " + columnText + " is out of range: the project has " +
                         std::to_string(columns) +
                         (timeBased ? " tipping-time column(s)" : " scenario(s)") +
                         ", indexed from 0.");
    writeFileAtomically(outPath,
                        csvwriter::csvFile(costbenefitdetail::rows(*project, element, column)));
    return 0;
}

} // namespace vantrel::cli
