// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/filetext.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

/// What reading a project file had to replace or could not follow: a number that is not a
/// number, a link to an element that is not there, two elements with one ID. Reading stays
/// tolerant (a value that cannot be read takes its default), but the user is told, since the
/// next save writes the defaults.
///
/// The readers name the place they are reading (a section, a scenario or an element); the
/// place is turned into text only when something is noted, so a clean file costs nothing.
class ReadLog {
public:
    explicit ReadLog(std::string fileName = {}) : m_fileName(std::move(fileName)) {}

    const std::string& fileName() const { return m_fileName; }

    /// Notes from here on name the file alone.
    void clearPlace() { m_kind = PlaceKind::None; }
    /// The section being read ("graphsettings").
    void setSection(std::string_view section);
    /// The element being read; `caption` must outlive the next note.
    void setElement(std::int32_t id, const std::string* caption);
    /// The scenario being read (index from 0).
    void setScenario(int index, const std::string* name);

    /// A node held `found`, which is not a value of its kind; `usedInstead` was taken.
    void replaced(std::string_view field, std::string_view found, std::string_view usedInstead);
    /// A note about the file as a whole or the place being read.
    void note(std::string_view message);

    /// One line per note, each naming the file and the place.
    const std::vector<std::string>& messages() const { return m_messages; }
    bool empty() const { return m_messages.empty(); }

    /// The current place as text, as the notes show it ("element 3 "Dikes"").
    std::string placeText() const;

private:
    enum class PlaceKind { None, Section, Element, Scenario };
    std::string m_fileName;
    PlaceKind m_kind = PlaceKind::None;
    std::string m_section;
    std::int32_t m_index = 0;
    const std::string* m_caption = nullptr;
    std::vector<std::string> m_messages;
};

/// A colour text read as the project file holds it (see stringToColor). A text that is not a
/// colour ends the reading: the error then names the file, the place and the field.
Color readColor(std::string_view text, const ReadLog* log, std::string_view field);

/// Puts a text of the file into `target` as the project keeps it (see keepableText): what a
/// project file cannot hold is removed or replaced, and then the log says so under `field`.
void readText(std::string& target, const std::string& found, ReadLog* log, std::string_view field);

/// The notes of a log as one message for a message box: the first `shown` notes and a count of
/// the rest.
std::string summariseReadNotes(const std::vector<std::string>& notes, std::size_t shown = 10);

} // namespace vantrel
