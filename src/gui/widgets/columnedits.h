// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vantrel {

class PageContext;

/// Edits that more than one page offers, each one undoable step through the shared dialogs.
namespace columnedits {

/// The dialog of tipping-time column `column` of a time-based project: its caption and colour,
/// or its deletion (offered while no calculated cost column is based on it).
void editTimeColumn(PageContext& context, QWidget* parent, int column);

/// The scenario dialog on scenario `scenario`: with its yearly values (the scenario screen) or,
/// without them, its name, colour and economic parameters (the cost chart's captions).
void editScenario(PageContext& context, QWidget* parent, int scenario, bool withValues);

} // namespace columnedits
} // namespace vantrel
