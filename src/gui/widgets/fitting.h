// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <functional>

class QTableView;

namespace vantrel {

/// A panel of controls beside a table or chart that scrolls up and down when the window is too
/// low for it, instead of making the window taller: keeps its own width, asks for little height.
class ScrollingPanel : public QScrollArea {
public:
    explicit ScrollingPanel(QWidget* panel, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};

/// A push button whose caption is cut short in its middle with "…" when the window is too narrow
/// for it, the whole caption in its tooltip and accessible name; it asks for `preferredWidth`.
class ElidingButton : public QPushButton {
public:
    ElidingButton(const QString& caption, int preferredWidth, int minimumWidth,
                  QWidget* parent = nullptr);
    /// The whole caption, as given.
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    /// What the tooltip adds after the caption (a key, say).
    void setToolTipSuffix(const QString& suffix);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    int padding() const;

    QString m_caption;
    QString m_suffix;
    int m_preferredWidth;
    int m_minimumWidth;
};

/// Keeps the numbers of `view` whole: whenever rows are filled or change, a column that
/// `widens` accepts grows to fit the widest text it shows (the width it had is the least it
/// keeps). Measures only the rows that changed, so an edit costs one row's width.
void keepNumbersWhole(QTableView* view, std::function<bool(int column)> widens);
/// Widens the columns `widens` accepts to fit rows `first` to `last` of `view`.
void widenToFit(QTableView* view, int first, int last, const std::function<bool(int)>& widens);

/// Keeps the columns of two tables that show the same columns equally wide: whichever the user
/// or the numbers widen, the other follows.
void keepColumnsAlike(QTableView* first, QTableView* second);

/// Makes every dialog, as it is shown, at least wide enough for its whole title beside the
/// title bar's buttons. Installed once on the application.
void fitDialogsToTheirTitles();

} // namespace vantrel
