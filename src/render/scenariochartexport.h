// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picturewriter.h"
#include "scenarios/scenariochart.h"

#include <QImage>
#include <QSize>
#include <cstdint>
#include <string>

namespace vantrel {

class Project;

/// The size the scenario chart is exported at when no other is asked for: a report's page
/// width at screen resolution.
inline const QSize ScenarioChartSize{1000, 600};

/// The scenario chart of `project` drawn by the core's chart drawing, with the tipping
/// conditions `filter` shows (`selectedId` names the element whose pathway SelectedPathway
/// shows). Throws PictureSizeError for a size a picture cannot have. Needs a QGuiApplication.
QImage renderScenarioChartImage(const Project& project, scenariochart::ConditionFilter filter,
                                std::int32_t selectedId, QSize size = ScenarioChartSize,
                                int scale = 1);
/// The chart as a file: PNG (`scale` times its size, for print), EMF, SVG or PDF.
std::string scenarioChartBytes(const Project& project, PictureFormat format,
                               scenariochart::ConditionFilter filter, std::int32_t selectedId,
                               QSize size = ScenarioChartSize, int scale = 1);

} // namespace vantrel
