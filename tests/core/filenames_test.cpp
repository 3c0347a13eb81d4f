// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/filenames.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The rows show that only the text after the last dot of the final name is replaced: a dot in a
// folder name (with either separator) is not an extension, a name that only starts with a dot gets
// the extension added, a trailing dot is absorbed, and the new extension keeps the letter case it
// was given.
TEST(ReplaceExtension, ReplacesTheLastExtensionOfTheName)
{
    struct Row {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Row rows[] = {
        {"map.png", ".PNG", "map.PNG"},           {"/out/map.png", ".EMF", "/out/map.EMF"},
        {"/out/map", ".PNG", "/out/map.PNG"},     {"/out/map.tar.gz", ".SVG", "/out/map.tar.SVG"},
        {"/out.d/map", ".PNG", "/out.d/map.PNG"}, {"C:\\out.d\\map", ".CSV", "C:\\out.d\\map.CSV"},
        {"/out/.map", ".PNG", "/out/.map.PNG"},   {"/out/map.", ".PNG", "/out/map.PNG"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(replaceExtension(row.path, row.extension), row.expected) << row.path;
}

// The filter is an index into offered, and format is reported as an index into the same list.
TEST(ExportFileName, TheTypedExtensionDecidesWhereItCan)
{
    const std::vector<std::string> offered{".png", ".emf", ".svg"};
    struct Row {
        const char* chosen;
        int filter;
        const char* path;
        int format;
    };
    const Row rows[] = {
        // The extension of the chosen filter, in any letter case, is kept as typed.
        {"/out/map.png", 0, "/out/map.png", 0},
        {"/out/map.Png", 0, "/out/map.Png", 0},
        // One that names another offered format picks that format.
        {"/out/mymap.svg", 0, "/out/mymap.svg", 2},
        {"/out/mymap.EMF", 2, "/out/mymap.EMF", 1},
        // Anything else gets the filter's extension in upper case.
        {"/out/map", 0, "/out/map.PNG", 0},
        {"/out/map.txt", 1, "/out/map.EMF", 1},
        {"/out/.png", 2, "/out/.png.SVG", 2},
    };
    for (const Row& row : rows) {
        const ExportName name = exportFileName(row.chosen, row.filter, offered);
        EXPECT_EQ(name.path, row.path) << row.chosen;
        EXPECT_EQ(name.format, row.format) << row.chosen;
    }
}

// One pixel per character makes the widths easy to follow.
int characters(const std::string& text)
{
    return static_cast<int>(text.size());
}

// The width comes from the callback, and the root ("C:\", "/", "\\server\share\" or nothing for a
// relative path) stays in front. Example: the first path is 33 characters, so it fits at 33; at
// 31, putting "..." in place of alpha gives exactly 31; at 25, dropping beta gives 26, which still
// does not fit, so gamma goes as well.
TEST(ShortenPath, DropsLeadingFoldersUntilThePathFits)
{
    struct Row {
        const char* path;
        int width;
        const char* expected;
    };
    const Row rows[] = {
        {"C:\\alpha\\beta\\gamma\\coast.pathway", 33, "C:\\alpha\\beta\\gamma\\coast.pathway"},
        {"C:\\alpha\\beta\\gamma\\coast.pathway", 31, "C:\\...\\beta\\gamma\\coast.pathway"},
        {"C:\\alpha\\beta\\gamma\\coast.pathway", 30, "C:\\...\\gamma\\coast.pathway"},
        {"C:\\alpha\\beta\\gamma\\coast.pathway", 25, "C:\\...\\coast.pathway"},
        {"/home/anna/plans/coast.pathway", 29, "/.../anna/plans/coast.pathway"},
        {"\\\\server\\share\\alpha\\coast.pathway", 32, "\\\\server\\share\\...\\coast.pathway"},
        {"plans/older/coast.pathway", 23, ".../older/coast.pathway"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(shortenPathToWidth(row.path, row.width, characters), row.expected) << row.path;
}

TEST(ShortenPath, KeepsTheFileNameWhole)
{
    // With all folders gone, "C:\...\coast.pathway" is 20 characters, so the root is dropped too.
    EXPECT_EQ(shortenPathToWidth("C:\\alpha\\beta\\coast.pathway", 19, characters),
              "...\\coast.pathway");
    // A file name that cannot fit on its own comes back unchanged rather than cut.
    EXPECT_EQ(shortenPathToWidth("coast.pathway", 5, characters), "coast.pathway");
}

} // namespace
} // namespace vantrel
