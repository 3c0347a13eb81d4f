// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementssnapshot.h"

#include <string>

namespace vantrel {

class Project;

/// A project as its file will hold it, taken at one moment: the elements as flat copies and the
/// other sections, which do not grow with the elements, already written. Taking one is quick, so
/// that the window's thread can hand it to a thread of its own that writes the file (an
/// autosave) while the user goes on changing the project.
class ProjectSnapshot {
public:
    explicit ProjectSnapshot(const Project& project);

    /// The project file's bytes as they were when the snapshot was taken: what
    /// Project::toFileBytes gave then. Safe to call from any thread.
    std::string fileBytes() const;

private:
    ElementsSnapshot m_elements;
    /// The scenarios, the map settings, the action table's columns and the benefit curve.
    std::string m_sections;
    std::size_t m_expectedSize = 0;
};

} // namespace vantrel
