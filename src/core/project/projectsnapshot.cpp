// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/projectsnapshot.h"

#include "monitoring/decisionpoints.h"
#include "project/project.h"
#include "xml/xmlwriter.h"

namespace vantrel {

ProjectSnapshot::ProjectSnapshot(const Project& project) : m_elements(project.elements())
{
    // About 650 bytes per element and 30 per defined scenario value; a little more is harmless.
    const ScenarioTable& scenarios = project.scenarios();
    const std::size_t values = static_cast<std::size_t>(scenarios.scenarioCount()) *
                               static_cast<std::size_t>(scenarios.yearRowCount());
    XmlWriter sections(1024 + 32 * values, XmlWriter::Start::Sections);
    scenarios.writeToXml(sections);
    project.graphics().writeToXml(sections);
    writeActionsGridSection(sections, project.calculatedCostCols());
    project.benefits().writeToXml(sections);
    m_sections = sections.takeDocument();
    m_expectedSize = 4096 + 700 * m_elements.rows.size() + m_sections.size();
}

std::string ProjectSnapshot::fileBytes() const
{
    // The sections in their fixed order.
    XmlWriter xml(m_expectedSize);
    xml.textElement("Version", "1.0");
    writeElementsSection(xml, m_elements);
    xml.appendSections(m_sections);
    writeLeadTimesSection(xml, m_elements);
    return xml.takeDocument();
}

} // namespace vantrel
