// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/filetext.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vantrel {

class DialogProvider;
class WholeNumberSpinBox;

/// "Color": a tipping-time column's caption and chart line colour, or its removal.
class TimeColumnSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TimeColumnSettingsForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    void setUp(const QString& name, Color color, bool canDelete);
    void setCanDeleteColumn(bool canDelete);
    QString columnName() const;
    Color chartLineColor() const { return m_color; }
    /// Whether the dialog closed through "Delete this Time Column".
    bool userDeleteColumn() const { return m_userDeleteColumn; }

private:
    void showColor();
    void updateOkState();

    DialogProvider& m_dialogs;
    Color m_color = colors::Black;
    bool m_userDeleteColumn = false;
    QLineEdit* m_name = nullptr;
    QPushButton* m_colorButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

/// A calculated cost column: the tipping-time column and the year the costs are computed for,
/// or its removal.
class CostColDialog : public QDialog {
    Q_OBJECT
public:
    explicit CostColDialog(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// An empty caption gives "Costs Column". A time column outside the list selects the first.
    void setUp(const QString& caption, const QStringList& columnCaptions, int timeColumn, int year,
               bool canDelete);
    void setCanDeleteColumn(bool canDelete);
    int timeColumn() const;
    int year() const;
    /// Whether the dialog closed through "Delete this Cost Column".
    bool userDeleteColumn() const { return m_userDeleteColumn; }

    void accept() override;

private:
    DialogProvider& m_dialogs;
    bool m_userDeleteColumn = false;
    QComboBox* m_timeColumn = nullptr;
    WholeNumberSpinBox* m_year = nullptr;
    QPushButton* m_deleteButton = nullptr;
};

} // namespace vantrel
