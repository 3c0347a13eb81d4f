// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementedits.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class Project;

/// The elements as a sheet: one row per element, in list order, with named columns that may
/// come in any order; columns the program does not know are left alone, and optional columns
/// that are missing take what the add dialogs give.
namespace exchange {

/// Column headers as written (matched without regard to case or surrounding spaces).
namespace elementcolumns {
inline constexpr const char* Id = "ID";
inline constexpr const char* Kind = "Kind";
inline constexpr const char* Caption = "Caption";
inline constexpr const char* First = "First";
inline constexpr const char* Second = "Second";
inline constexpr const char* Combination = "Combination";
inline constexpr const char* TippingCondition = "Tipping condition";
/// Followed by " (caption)" of the tipping-time column, one per column of a time-based project.
inline constexpr const char* TippingYear = "Tipping year";
inline constexpr const char* Colour = "Colour";
inline constexpr const char* InitialCosts = "Initial costs";
inline constexpr const char* TransferCosts = "Transfer costs";
inline constexpr const char* RecurrentCosts = "Recurrent costs";
inline constexpr const char* CoBenefits = "Co-benefits";
inline constexpr const char* Score1 = "Score 1";
inline constexpr const char* Score2 = "Score 2";
inline constexpr const char* Score3 = "Score 3";
inline constexpr const char* MapRow = "Map row";
inline constexpr const char* MapShiftX = "Map shift X";
inline constexpr const char* MapShiftY = "Map shift Y";
inline constexpr const char* Dimmed = "Dimmed";
inline constexpr const char* LeadTime = "Lead time";
} // namespace elementcolumns

/// The kinds of element as the sheet names them.
inline constexpr const char* CurrentKind = "Current situation";
inline constexpr const char* ActionKind = "Action";
inline constexpr const char* PathwayKind = "Pathway";

/// The elements of a project in the sheet's form: CSV in UTF-8 with a byte-order mark, ","
/// between cells, CR LF line ends, numbers in full with "." as decimal point, colours as
/// #rrggbb (a colour that is not plain red, green and blue, such as a system colour, as the
/// project file writes it).
std::string elementsCsvBytes(const Project& project);

/// What a sheet of elements holds, checked whole.
struct ElementsSheet {
    /// In row order; every field as the sheet gives it or its default.
    std::vector<ElementData> elements;
    std::int32_t currentId = -1;
    /// Time based: the captions of the tipping-time columns, in order.
    std::vector<std::string> timeColumns;
    /// Which elements take the colour and the row the add dialogs would give them.
    std::vector<bool> colourProposed;
    std::vector<bool> rowProposed;
};

/// Reads a sheet for a project of `type`. A time-based sheet gives one "Tipping year (…)"
/// column per tipping-time column. `timeColumns` are the captions of the project's columns, each
/// of which the sheet must give once, in any order (matched by caption; one column needs none);
/// none for a new project, which takes the sheet's. Throws ImportError with every problem
/// found, each naming `file`, the row and the column.
ElementsSheet readElementsCsv(std::string_view bytes, const std::string& file, PathwayType type,
                              const std::vector<std::string>* timeColumns = nullptr);

/// Replaces the project's elements by the sheet's; everything else stays. A new time-based
/// project (`newProject`) takes the sheet's tipping-time columns and their captions. Colours and
/// rows the sheet leaves out are proposed as the add dialogs propose them.
void applyElements(Project& project, const ElementsSheet& sheet, bool newProject = false);

} // namespace exchange
} // namespace vantrel
