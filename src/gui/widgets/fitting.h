// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QScrollArea>
#include <QString>

namespace vantrel {

/// A panel of controls beside a table or chart that scrolls up and down when the window is too
/// low for it, instead of making the window taller: keeps its own width, asks for little height.
class ScrollingPanel : public QScrollArea {
public:
    explicit ScrollingPanel(QWidget* panel, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};

/// A push button whose caption is cut short with "…" when the window is too narrow for it, the
/// whole caption in its tooltip and accessible name; it asks for `preferredWidth`.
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

private:
    void elide();

    QString m_caption;
    QString m_suffix;
    int m_preferredWidth;
    int m_minimumWidth;
};

/// Text cut at its end to fit `width` pixels of `metrics`' font: a caption never sizes a window.
QString elidedCaption(const QString& text, const QFontMetrics& metrics, int width);

} // namespace vantrel
