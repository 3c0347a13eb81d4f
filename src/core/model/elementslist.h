// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/element.h"
#include "model/elementid.h"
#include "model/idcounts.h"
#include "model/projectyears.h"

#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantrel {

class ReadLog;
struct ElementData;
class XmlDocument;
class XmlWriter;

/// Adding an element when every ID above the largest one in use is taken.
class IdsExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The elements of one project in display order, with the project-wide settings the elements
/// depend on: pathway type, tipping-time columns and the current situation. Owns its elements.
///
/// Lookups by ID and the per-element link counts (ChildNumber and friends) are answered from
/// indexes built lazily in one pass, so laying out or loading a large project stays linear.
class ElementsList {
public:
    explicit ElementsList(std::shared_ptr<ProjectYears> years = nullptr);
    ~ElementsList();
    ElementsList(const ElementsList&) = delete;
    ElementsList& operator=(const ElementsList&) = delete;

    int count() const { return static_cast<int>(m_elements.size()); }
    const Element& elements(int index) const
    {
        return *m_elements[static_cast<std::size_t>(index)];
    }
    Element& elements(int index) { return *m_elements[static_cast<std::size_t>(index)]; }

    /// Appends a new element with the given ID (the model's `TElement.Create`).
    Element& createElement(std::int32_t id);
    /// Destroys the element at a position.
    void deleteElement(int index);
    /// Puts an element with the given data at a position (clamped to the list), as undoing a
    /// removal does; IDs and links are taken as they are.
    Element& insertElement(int position, const ElementData& data);
    /// Takes the element at a position out of the list and returns its data.
    ElementData removeElement(int position);
    void exchange(int a, int b);
    int indexOf(const Element* element) const;

    /// Position of the first element in list order with this ID; -1 if none.
    int findIndex(std::int32_t id) const;
    const Element* findElement(std::int32_t id) const;
    Element* findElement(std::int32_t id);
    /// The first element in list order with this ID; none for ElementId::None or an ID no
    /// element holds.
    const Element* findElement(ElementId id) const { return findElement(toInt(id)); }
    Element* findElement(ElementId id) { return findElement(toInt(id)); }
    int findIndex(ElementId id) const { return findIndex(toInt(id)); }

    /// The IDs of the elements as the file last read held them, repeated ones included (a
    /// later section names elements by them); empty for a list not read from a file.
    const std::vector<std::int32_t>& idsAsRead() const { return m_idsAsRead; }
    void forgetIdsAsRead() { m_idsAsRead = {}; }
    std::int32_t currentElementId() const { return m_currentElementId; }
    void setCurrentElementId(std::int32_t id);
    const Element* currentElement() const { return findElement(m_currentElementId); }
    Element* currentElement() { return findElement(m_currentElementId); }

    PathwayType pathwayType() const { return m_pathwayType; }
    void setPathwayType(PathwayType type);

    bool isDirty() const { return m_isDirty; }
    void setIsDirty(bool dirty) { m_isDirty = dirty; }

    std::int32_t beginYear() const { return m_years->beginYear(); }
    void setBeginYear(std::int32_t year) { m_years->setBeginYear(year); }
    std::int32_t endYear() const { return m_years->endYear(); }
    void setEndYear(std::int32_t year) { m_years->setEndYear(year); }
    ProjectYears& years() const { return *m_years; }

    int tippingTimeValuesCount() const
    {
        return static_cast<int>(m_tippingTimeColumnCaptions.size());
    }
    int tippingConditionValuesCount() const
    {
        return m_pathwayType == PathwayType::ConditionBased ? 1 : 0;
    }
    const std::string& tippingTimeColumnCaptions(int index) const;
    void setTippingTimeColumnCaptions(int index, const std::string& caption);
    Color tippingTimeColumnColors(int index) const;
    void setTippingTimeColumnColors(int index, Color color);
    void addTippingTimeColumns(int colsToAdd);
    void deleteTippingTimeColumn(int column);

    /// 1 + the largest ID in the list, at least 1.
    std::int32_t newId() const;
    /// Whether newId() names an ID no element has; false once an element holds the largest ID.
    bool hasNewId() const;
    /// What the user is told when no new ID is left.
    static std::string noNewIdMessage();

    Element& addSimpleElement(const std::string& name, Color color, double tippingValue,
                              double initialCosts, double recurrentCosts,
                              const Element* predecessor, double startingValue,
                              double transferCosts);
    /// Both add operations throw IdsExhausted, adding nothing, when no new ID is left.
    /// `secondId` must name an existing element.
    Element& addCombinationElement(const std::string& name, double tippingValue,
                                   std::int32_t firstId, std::int32_t secondId);
    void clearElements();

    int childCount(std::int32_t id) const;
    std::int32_t getParentId(std::int32_t id) const;
    std::int32_t getPredecessorId(std::int32_t id) const;
    int childNumber(std::int32_t id) const;
    int dependencyCount(std::int32_t id) const;
    double maxTippingPoint() const;
    int primaryCount() const;
    /// The position of the element whose colour the element at `position` shows: the end of
    /// its walk along seconds (see colorSources), found for every element at once and kept
    /// until an ID, a link or the list changes.
    int colorSourceOf(int position) const;

    /// Name of the section that holds the elements.
    static constexpr const char* PathwaysSectionName = "pathways";
    /// The name earlier builds gave it; read when a file has no section of the current name.
    static constexpr const char* OldPathwaysSectionName = "vorazoda";
    /// The section of a document that holds the elements; empty when there is none. Names match
    /// exactly, letter case included.
    static pugi::xml_node pathwaysSection(const XmlDocument& xml);

    /// Appends the pathways section. The dirty flag stays: whoever writes the file clears it once
    /// the file is on disk.
    void writeToXml(XmlWriter& xml) const;
    /// Replaces the contents with the pathways section, if the document has one. A colour text
    /// that is not a colour throws ConversionError, leaving the elements read before it. Values
    /// that had to be replaced or limited are noted in `log`.
    void readFromXml(const XmlDocument& xml, ReadLog* log = nullptr);

    /// Links that lead nowhere or round in a circle, and IDs held by more than one element, one
    /// line each. Linear in the number of elements.
    std::vector<std::string> linkProblems() const;

private:
    friend class Element;
    /// Gives every element after the first holder of an ID a new ID, noting each in `log`.
    void renumberRepeatedIds(ReadLog* log);
    std::vector<std::int32_t> m_idsAsRead;
    std::int32_t checkedNewId() const;
    void idsChanged();
    void linksChanged();
    void ensureIdIndex() const;
    void ensureLinkIndex() const;
    void ensureColorSources() const;
    void ensureDependencyIndex() const;
    bool fitsDenseIndex(std::int32_t id) const;
    /// IDs below this are indexed in plain vectors; see IdCounts.
    std::int64_t denseIdLimit() const;
    void noteId(std::int32_t id);

    std::vector<std::unique_ptr<Element>> m_elements;
    std::vector<std::string> m_tippingTimeColumnCaptions;
    std::vector<Color> m_tippingTimeColumnColors;
    std::int32_t m_currentElementId = 0;
    PathwayType m_pathwayType = PathwayType::ConditionBased;
    bool m_isDirty = false;
    std::shared_ptr<ProjectYears> m_years;

    // Lazily built indexes; see the class comment. IDs are usually 1..n, so the ID index is a
    // plain vector indexed by ID while the IDs allow, and a hash map otherwise.
    mutable bool m_idIndexValid = true;
    mutable bool m_idIndexDense = true;
    mutable std::vector<int> m_denseFirstIndex;
    mutable std::unordered_map<std::int32_t, int> m_firstIndexOfId;
    mutable bool m_linkIndexValid = true;
    mutable std::vector<int> m_childNumberAt;
    mutable IdCounts m_secondCount;
    mutable int m_primaryCount = 0;
    mutable bool m_colorSourcesValid = false;
    mutable std::vector<int> m_colorSources;
    mutable bool m_dependencyIndexValid = true;
    mutable IdCounts m_dependencyCount;
    mutable bool m_maxIdValid = true;
    mutable std::int32_t m_maxId = 0;
    mutable bool m_hasMaxId = false;
};

} // namespace vantrel
