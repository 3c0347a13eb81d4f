// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/bytesink.h"
#include "vectorsurface.h"

#include <QSize>
#include <string>
#include <vector>

namespace vantrel {

/// Text as XML character data or an attribute value: markup characters escaped, characters XML
/// does not allow (controls but tab, line feed and carriage return) left out, and byte
/// sequences that are not UTF-8 replaced by U+FFFD. Safe in HTML text and quoted attributes too.
std::string escapeXml(const std::string& utf8);

/// Writes the calls of the map drawing as an SVG document of plain shapes: a line per segment,
/// an ellipse per station, a rectangle per filled area and a text per text, in the map font
/// named by its family. The drawing's groups become `<g>` elements whose class tells the part
/// ("e" an element in colour, "u" its silver underlay, "c" its caption, "s" a scenario's year
/// row, "l" the current situation's start line in colour) and whose `data-e` or `data-s`
/// attribute the list position or scenario, so that a page can point at them; the first group
/// of an element's underlay carries its caption as label.
class SvgSurface final : public VectorSurface {
public:
    /// With a sink, the document goes to it in blocks as it is drawn, so that a large one is
    /// never held whole; `finish` then returns nothing.
    SvgSurface(QSize size, const std::string& title, const std::string& description,
               const ByteSink* sink = nullptr);

    void lineTo(int x, int y) override;
    void fillRect(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;
    void textOut(int x, int y, const std::string& utf8) override;
    void beginGroup(DrawingPart part, int index, const std::string& label) override;
    void endGroup() override;

    /// The whole document (or, with a sink, the end of it handed on); the surface is done with.
    std::string finish();

private:
    /// Opens the pending group before its first shape: empty groups are never written.
    void openGroup();
    /// Hands a full block to the sink.
    void spill();

    std::string m_out;
    const ByteSink* m_sink = nullptr;
    /// The group begun and not yet written, and whether one is open in the output.
    std::string m_pendingGroup;
    bool m_groupOpen = false;
    /// The element the pending group labels, or -1.
    int m_labelIndex = -1;
    /// Elements whose underlay has been labelled.
    std::vector<bool> m_labelled;
};

} // namespace vantrel
