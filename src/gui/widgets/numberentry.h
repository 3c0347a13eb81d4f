// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/typednumber.h"

#include <QDoubleSpinBox>
#include <QLocale>
#include <QSpinBox>
#include <QString>
#include <QStyledItemDelegate>
#include <optional>

namespace vantrel {

class DialogProvider;

/// The separators of a locale (the user's by default) for reading typed numbers.
NumberSeparators numberSeparators(const QLocale& locale = QLocale());
/// A number typed by the user, by the program's one rule (parseTypedNumber).
TypedNumber typedNumber(const QString& text, const QLocale& locale = QLocale());
/// A number as an editor shows it: in full (3.46, never 3.5), with the locale's decimal separator.
QString numberText(double value, const QLocale& locale = QLocale());

/// A spin box for real numbers that reads what is typed by the program's one rule, shows a value
/// with the decimals it has, and steps without losing them. A text that is not a number by the
/// rule (or out of range) is never turned into another value: when editing ends it stays as
/// typed and `refused` carries the message naming it, for the owner to show.
class NumberSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    /// The decimals a box keeps unless told fewer (setDecimals): more than any table shows.
    static constexpr int MostDecimals = 15;

    explicit NumberSpinBox(QWidget* parent = nullptr);

    /// The refusal of the text in the box now; empty when it is a number in range with no more
    /// decimals than the box keeps (a value is never rounded without a word).
    QString refusal() const;
    /// A lower limit the box never clamps to: a value below `lowest` stays as typed and is
    /// refused with `message` (%1 the text, %2 the limit).
    void setSoftMinimum(double lowest, const QString& message);
    /// Shows a stored value, to the decimals the box keeps; exactValue() gives it back exactly
    /// while the text is left as shown, so a dialog confirmed as it was never rounds it.
    void setExactValue(double value);
    /// The value set by setExactValue while its text stands, else the value typed.
    double exactValue() const;

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;

signals:
    /// A typed text was not a number (or out of range); the message names it.
    void refused(const QString& message);
    /// The user typed in the box or stepped it; never emitted for a value the program sets.
    void userEdited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Whether the text in the box is refused; says so through `refused`.
    bool refuseTyped();

    std::optional<double> m_exactValue;
    QString m_exactText;
    std::optional<double> m_softMinimum;
    QString m_belowSoftMinimum;
};

/// The same for whole numbers: "12,000" where "," groups thousands is twelve thousand, "12,5" is
/// refused, never read as 125.
class WholeNumberSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit WholeNumberSpinBox(QWidget* parent = nullptr);

    QString refusal() const;

    QValidator::State validate(QString& text, int& position) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString& text) const override;

signals:
    void refused(const QString& message);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Whether the text in the box is refused; says so through `refused`.
    bool refuseTyped();
};

/// Edits the numbers of a table through a NumberSpinBox: a text that is not a number, or out of
/// the range, is refused with a message naming it and the cell keeps its value; a value left as
/// it was writes nothing.
class NumberEditorDelegate : public QStyledItemDelegate {
public:
    NumberEditorDelegate(DialogProvider& dialogs, double minimum, double maximum, double step,
                         QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    /// The decimals the values edited keep; more typed are refused.
    void setKeptDecimals(int decimals) { m_decimals = decimals; }

private:
    DialogProvider& m_dialogs;
    double m_minimum;
    double m_maximum;
    double m_step;
    int m_decimals = NumberSpinBox::MostDecimals;
};

/// Shows the refusal of the first spin box among `boxes` whose text is not a number in range,
/// focusing it; false then, so that a dialog's OK can stay open with everything typed.
bool typedNumbersAccepted(QWidget* dialog, const QList<QAbstractSpinBox*>& boxes,
                          DialogProvider& dialogs);

} // namespace vantrel
