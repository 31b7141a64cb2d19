// A pick list's choice and the modes in which windows ask for it. A mode, named "<list>.<token>", is data: the
// caller window it serves and, in order, where the chosen code, title or another column goes (a control or a column
// of the caller's row, with "if shown, else" alternatives), then what is focused, run or flagged. A window only names
// its mode and implements PickTarget.
#pragma once

#include "ui/pick_target.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace vartash::ui {

// The chosen row: its code and title as the list shows them, and every column by name. An empty grid gives empty
// texts and no values.
struct PickChoice {
    QString code;
    QString title;
    QVariantMap values;
    // A column of the chosen row as display text ("" when absent or null).
    QString text(const QString &column) const;
};

// What a step hands on: the code, the title or another column of the chosen row.
struct PickValue {
    enum class Kind { Code, Title, Column };
    Kind kind = Kind::Code;
    QString column = {};
    QString of(const PickChoice &choice) const;
};

struct PickStep {
    enum class Kind { SetText, WriteColumn, Focus, Run, RaiseFlag, Hide, DropEdit };
    Kind kind = Kind::SetText;
    QString name = {};    // control, column, action or flag
    PickValue value = {}; // for SetText and WriteColumn
};

// Steps run when `control` is shown (or when it is hidden, with whenShown false), the others otherwise; the control
// is looked at once, when the clause starts. An empty control runs `then` always.
struct PickClause {
    QString control = {};
    bool whenShown = true;
    QList<PickStep> then;
    QList<PickStep> otherwise = {};
};

struct PickMode {
    QString name;   // "TForm10.Button3"
    QString caller; // the window it writes into, TForm53
    QList<PickClause> clauses;

    // TForm10 of "TForm10.Button3".
    static QString listOf(const QString &modeName);
};

// Runs a mode's clauses on the target with the choice; false when a row refused a write (the rest is not run).
bool applyPickMode(const PickMode &mode, const PickChoice &choice, PickTarget &target);

// Builders for mode tables.
namespace pick {
inline PickValue code() {
    return {PickValue::Kind::Code};
}
inline PickValue title() {
    return {PickValue::Kind::Title};
}
inline PickValue column(const QString &name) {
    return {PickValue::Kind::Column, name};
}
inline PickStep toControl(const QString &control, PickValue value) {
    return {PickStep::Kind::SetText, control, value};
}
inline PickStep toColumn(const QString &column, PickValue value) {
    return {PickStep::Kind::WriteColumn, column, value};
}
inline PickStep focus(const QString &control) {
    return {PickStep::Kind::Focus, control};
}
inline PickStep run(const QString &action) {
    return {PickStep::Kind::Run, action};
}
inline PickStep flag(const QString &flag) {
    return {PickStep::Kind::RaiseFlag, flag};
}
inline PickStep hide(const QString &control) {
    return {PickStep::Kind::Hide, control};
}
inline PickStep dropEdit() {
    return {PickStep::Kind::DropEdit};
}
inline PickClause always(QList<PickStep> steps) {
    return {QString(), true, std::move(steps)};
}
inline PickClause ifShown(const QString &control, QList<PickStep> then, QList<PickStep> otherwise = {}) {
    return {control, true, std::move(then), std::move(otherwise)};
}
} // namespace pick

} // namespace vartash::ui
