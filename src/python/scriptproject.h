// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editsession.h"
#include "model/elementedits.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::python {

/// One project as a script holds it: the project with its edit history, so that a script
/// changes it by the same checked steps as the window and can undo them, and the file it came
/// from. Every operation takes the project's lock, so that threads sharing a project take turns
/// while threads with projects of their own run side by side.
class ScriptProject {
public:
    ScriptProject(std::unique_ptr<Project> project, std::optional<std::string> path);

    std::mutex& mutex() const { return m_mutex; }
    const Project& project() const { return m_session->project(); }
    EditSession& session() { return *m_session; }
    const std::optional<std::string>& path() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    /// The element with this ID; throws std::out_of_range with the program's message when
    /// there is none.
    const Element& element(std::int32_t id) const;

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<EditSession> m_session;
    std::optional<std::string> m_path;
};

/// One requested change of an element's field, in the terms a script uses: the field's Python
/// name and the value as text in the program's own number form ("." as decimal point), or as
/// a value for the fields that are not typed (colour, dimmed, shifts).
struct ScriptEdit {
    std::string name;
    std::optional<std::string> text;
    std::optional<FieldValue> value;
    /// The tipping-time column of a tipping year; -1 otherwise.
    int column = -1;
};

/// Checks every edit as the action table and the map's properties check what the user types,
/// and returns the field edits that change something. Throws EditRefused with the program's
/// message, naming the element and the field, at the first edit that is refused; nothing is
/// changed either way.
std::vector<FieldEdit> checkedEdits(const Element& element, const std::vector<ScriptEdit>& edits);

} // namespace vantrel::python
