// SPDX-License-Identifier: GPL-3.0-or-later
#include "xml/readlog.h"

namespace vantrel {

namespace {

/// A text from the file as the notes quote it: long texts are cut, so a damaged file cannot
/// turn one note into megabytes.
std::string quoted(std::string_view text)
{
    constexpr std::size_t maxShown = 60;
    std::string out = "\"";
    if (text.size() > maxShown) {
        // Cut on a character boundary of UTF-8.
        std::size_t cut = maxShown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(text.substr(0, cut));
        out += "...";
    } else {
        out.append(text);
    }
    out += '"';
    return out;
}

} // namespace

void ReadLog::setSection(std::string_view section)
{
    m_kind = PlaceKind::Section;
    m_section.assign(section);
    m_caption = nullptr;
}

void ReadLog::setElement(std::int32_t id, const std::string* caption)
{
    m_kind = PlaceKind::Element;
    m_index = id;
    m_caption = caption;
}

void ReadLog::setScenario(int index, const std::string* name)
{
    m_kind = PlaceKind::Scenario;
    m_index = index;
    m_caption = name;
}

std::string ReadLog::placeText() const
{
    switch (m_kind) {
    case PlaceKind::None:
        return {};
    case PlaceKind::Section:
        return "section \"" + m_section + "\"";
    case PlaceKind::Element:
        return "element " + std::to_string(m_index) +
               (m_caption && !m_caption->empty() ? " " + quoted(*m_caption) : std::string());
    case PlaceKind::Scenario:
        return "scenario " + std::to_string(m_index + 1) +
               (m_caption && !m_caption->empty() ? " " + quoted(*m_caption) : std::string());
    }
    return {};
}

void ReadLog::replaced(std::string_view field, std::string_view found, std::string_view usedInstead)
{
    std::string message = std::string(field) + " holds " + quoted(found) +
                          ", which is not a value of its kind; read as " +
                          std::string(usedInstead) + ".";
    note(message);
}

void ReadLog::note(std::string_view message)
{
    std::string line = m_fileName.empty() ? std::string() : m_fileName + ": ";
    const std::string place = placeText();
    if (!place.empty())
        line += place + ": ";
    line.append(message);
    m_messages.push_back(std::move(line));
}

Color readColor(std::string_view text, const ReadLog* log, std::string_view field)
{
    try {
        return stringToColor(text);
    } catch (const ConversionError& e) {
        if (!log)
            throw;
        std::string where = log->fileName().empty() ? std::string() : log->fileName() + ": ";
        const std::string place = log->placeText();
        if (!place.empty())
            where += place + ": ";
        throw ConversionError(where + "\"" + std::string(field) + "\": " + e.what());
    }
}

std::string summariseReadNotes(const std::vector<std::string>& notes, std::size_t shown)
{
    std::string text = "Reading the file needed these changes; saving keeps them:";
    for (std::size_t i = 0; i < notes.size() && i < shown; ++i)
        text += "\n" + notes[i];
    if (notes.size() > shown)
        text += "\n... and " + std::to_string(notes.size() - shown) + " more.";
    return text;
}

void readText(std::string& target, const std::string& found, ReadLog* log, std::string_view field)
{
    bool changed = false;
    // Kept first, so that a note naming the place shows the text as it now is.
    target = keepableText(found, &changed);
    if (changed && log)
        log->note(
            std::string(field) +
            ": the text held characters a project file cannot keep (control characters or "
            "bytes that are not UTF-8); they were removed or replaced by \u201C\uFFFD\u201D.");
}

} // namespace vantrel
