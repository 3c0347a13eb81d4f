// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/numberentry.h"

#include "model/filetext.h"
#include "widgets/dialogprovider.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

namespace vantrel {

namespace {

char32_t firstCodePoint(const QString& text, char32_t fallback)
{
    const QList<uint> points = text.toUcs4();
    return points.size() == 1 ? static_cast<char32_t>(points.front()) : fallback;
}

/// The text of a spin box without its prefix and suffix.
QString bareText(const QAbstractSpinBox& box, QString text, const QString& prefix,
                 const QString& suffix)
{
    Q_UNUSED(box);
    if (!prefix.isEmpty() && text.startsWith(prefix))
        text.remove(0, prefix.size());
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    return text.trimmed();
}

/// While the user types, a text on its way to a number is let through; only characters no
/// number holds are stopped at once.
bool couldBecomeNumber(const QString& text, const QLocale& locale)
{
    const NumberSeparators s = numberSeparators(locale);
    for (const QChar c : text) {
        const char32_t u = c.unicode();
        if (c.isDigit() || u == U'.' || u == U',' || u == s.group || u == s.decimal || u == U'-' ||
            u == U'+' || u == U'e' || u == U'E' || c.isSpace() || u == U'\u2212')
            continue;
        return false;
    }
    return true;
}

QString outOfRange(const QString& text, const QString& minimum, const QString& maximum)
{
    return QStringLiteral("'%1' is outside the range %2 to %3.").arg(text, minimum, maximum);
}

/// Whether `value` holds more decimals than `decimals`: a spin box would round it.
bool hasMoreDecimals(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toDouble() != value;
}

} // namespace

NumberSeparators numberSeparators(const QLocale& locale)
{
    NumberSeparators s;
    s.decimal = firstCodePoint(locale.decimalPoint(), U'.');
    s.group = firstCodePoint(locale.groupSeparator(), U',');
    // A locale that groups with its decimal separator would make every text ambiguous.
    if (s.group == s.decimal)
        s.group = s.decimal == U',' ? U'.' : U',';
    return s;
}

TypedNumber typedNumber(const QString& text, const QLocale& locale)
{
    return parseTypedNumber(text.toStdString(), numberSeparators(locale));
}

QString numberText(double value, const QLocale& locale)
{
    const QList<uint> point = locale.decimalPoint().toUcs4();
    const char separator =
        point.size() == 1 && point.front() < 0x80 ? static_cast<char>(point.front()) : '.';
    return QString::fromStdString(fullNumberText(value, separator));
}

// --- Real numbers ---

NumberSpinBox::NumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    // Enough decimals to hold any value a table shows or a file keeps, shown without the
    // trailing zeros (textFromValue); a step keeps them.
    setDecimals(MostDecimals);
    setGroupSeparatorShown(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textEdited, this, &NumberSpinBox::userEdited);
}

void NumberSpinBox::stepBy(int steps)
{
    QDoubleSpinBox::stepBy(steps);
    emit userEdited();
}

void NumberSpinBox::setExactValue(double value)
{
    setValue(value);
    m_exactValue = value;
    m_exactText = text();
}

double NumberSpinBox::exactValue() const
{
    return m_exactValue && text() == m_exactText ? *m_exactValue : value();
}

void NumberSpinBox::setSoftMinimum(double lowest, const QString& message)
{
    m_softMinimum = lowest;
    m_belowSoftMinimum = message;
}

QString NumberSpinBox::refusal() const
{
    const QString text = bareText(*this, lineEdit()->text(), prefix(), suffix());
    const TypedNumber typed = typedNumber(text, locale());
    if (!typed.value)
        return QString::fromStdString(typed.refusal);
    // The limit as the box shows it: a limit with more decimals than the box keeps must not
    // refuse the very text the box shows for it.
    if (m_softMinimum && *typed.value < QString::number(*m_softMinimum, 'f', decimals()).toDouble())
        return m_belowSoftMinimum.arg(text, textFromValue(*m_softMinimum));
    if (*typed.value < minimum() || *typed.value > maximum())
        return outOfRange(text, textFromValue(minimum()), textFromValue(maximum()));
    if (hasMoreDecimals(*typed.value, decimals()))
        return QStringLiteral("'%1' has more decimals than this value keeps: at most %2.")
            .arg(text)
            .arg(decimals());
    return {};
}

QValidator::State NumberSpinBox::validate(QString& text, int& position) const
{
    Q_UNUSED(position);
    const QString bare = bareText(*this, text, prefix(), suffix());
    const TypedNumber typed = typedNumber(bare, locale());
    if (typed.value && *typed.value >= minimum() && *typed.value <= maximum() &&
        !hasMoreDecimals(*typed.value, decimals()))
        return QValidator::Acceptable;
    return couldBecomeNumber(bare, locale()) ? QValidator::Intermediate : QValidator::Invalid;
}

double NumberSpinBox::valueFromText(const QString& text) const
{
    const TypedNumber typed = typedNumber(bareText(*this, text, prefix(), suffix()), locale());
    return typed.value.value_or(value());
}

QString NumberSpinBox::textFromValue(double value) const
{
    return numberText(value, locale());
}

void NumberSpinBox::fixup(QString& text) const
{
    // Nothing is guessed: a text that is not a number goes back to the value (and is reported).
    Q_UNUSED(text);
}

bool NumberSpinBox::refuseTyped()
{
    const QString message = refusal();
    if (message.isEmpty())
        return false;
    // The text stays as typed: whoever owns the box says why and decides (a dialog stays open
    // on it, an editor on its own shows its value again).
    emit refused(message);
    return true;
}

void NumberSpinBox::focusOutEvent(QFocusEvent* event)
{
    if (refuseTyped()) {
        QWidget::focusOutEvent(event);
        return;
    }
    QDoubleSpinBox::focusOutEvent(event);
}

void NumberSpinBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && refuseTyped()) {
        // Return still reaches the dialog, whose OK then finds the text refused.
        event->ignore();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

// --- Whole numbers ---

WholeNumberSpinBox::WholeNumberSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setGroupSeparatorShown(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QString WholeNumberSpinBox::refusal() const
{
    const QString text = bareText(*this, lineEdit()->text(), prefix(), suffix());
    const TypedWholeNumber typed =
        parseTypedWholeNumber(text.toStdString(), numberSeparators(locale()));
    if (!typed.value)
        return QString::fromStdString(typed.refusal);
    if (*typed.value < minimum() || *typed.value > maximum())
        return outOfRange(text, QString::number(minimum()), QString::number(maximum()));
    return {};
}

QValidator::State WholeNumberSpinBox::validate(QString& text, int& position) const
{
    Q_UNUSED(position);
    const QString bare = bareText(*this, text, prefix(), suffix());
    const TypedWholeNumber typed =
        parseTypedWholeNumber(bare.toStdString(), numberSeparators(locale()));
    if (typed.value && *typed.value >= minimum() && *typed.value <= maximum())
        return QValidator::Acceptable;
    return couldBecomeNumber(bare, locale()) ? QValidator::Intermediate : QValidator::Invalid;
}

int WholeNumberSpinBox::valueFromText(const QString& text) const
{
    const TypedWholeNumber typed = parseTypedWholeNumber(
        bareText(*this, text, prefix(), suffix()).toStdString(), numberSeparators(locale()));
    return typed.value && *typed.value >= minimum() && *typed.value <= maximum()
               ? static_cast<int>(*typed.value)
               : value();
}

QString WholeNumberSpinBox::textFromValue(int value) const
{
    return QString::number(value);
}

void WholeNumberSpinBox::fixup(QString& text) const
{
    Q_UNUSED(text);
}

bool WholeNumberSpinBox::refuseTyped()
{
    const QString message = refusal();
    if (message.isEmpty())
        return false;
    // The text stays as typed: whoever owns the box says why and decides (a dialog stays open
    // on it, an editor on its own shows its value again).
    emit refused(message);
    return true;
}

void WholeNumberSpinBox::focusOutEvent(QFocusEvent* event)
{
    if (refuseTyped()) {
        QWidget::focusOutEvent(event);
        return;
    }
    QSpinBox::focusOutEvent(event);
}

void WholeNumberSpinBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && refuseTyped()) {
        // Return still reaches the dialog, whose OK then finds the text refused.
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

NumberEditorDelegate::NumberEditorDelegate(DialogProvider& dialogs, double minimum, double maximum,
                                           double step, QObject* parent)
    : QStyledItemDelegate(parent), m_dialogs(dialogs), m_minimum(minimum), m_maximum(maximum),
      m_step(step)
{
}

QWidget* NumberEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const
{
    auto* spin = new NumberSpinBox(parent);
    spin->setObjectName(QStringLiteral("parameterEditor"));
    spin->setDecimals(m_decimals);
    spin->setSingleStep(m_step);
    spin->setRange(m_minimum, m_maximum);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

void NumberEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<NumberSpinBox*>(editor)->setExactValue(index.data(Qt::EditRole).toDouble());
}

void NumberEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const
{
    auto* spin = static_cast<NumberSpinBox*>(editor);
    if (const QString message = spin->refusal(); !message.isEmpty()) {
        m_dialogs.message(spin->parentWidget(), MessageKind::Warning, message);
        return;
    }
    spin->interpretText();
    // An editor left as it started writes nothing, also when its text showed the value rounded.
    const double value = spin->exactValue();
    if (value == index.data(Qt::EditRole).toDouble())
        return;
    model->setData(index, value, Qt::EditRole);
}

bool typedNumbersAccepted(QWidget* dialog, const QList<QAbstractSpinBox*>& boxes,
                          DialogProvider& dialogs)
{
    for (QAbstractSpinBox* box : boxes) {
        if (!box || !box->isEnabled())
            continue;
        QString message;
        if (auto* real = qobject_cast<NumberSpinBox*>(box))
            message = real->refusal();
        else if (auto* whole = qobject_cast<WholeNumberSpinBox*>(box))
            message = whole->refusal();
        if (message.isEmpty()) {
            box->interpretText();
            continue;
        }
        dialogs.message(dialog, MessageKind::Warning, message);
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

} // namespace vantrel
