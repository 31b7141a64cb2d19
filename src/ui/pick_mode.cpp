/*
 * Carries a choice from the list into the window that asked. applyPickMode walks the clauses of a
 * mode in order, picks one branch of each, and has PickValue::of draw every text from the choice
 * before the matching PickTarget call receives it. The outcome depends on clause order, since an
 * earlier step may change what a later clause tests.
 */
#include "ui/pick_mode.h"

namespace vartash::ui {

QString PickChoice::text(const QString &column) const {
    const QVariant value = values.value(column);
    if (value.isNull()) return QString();
    // Numeric codes read from decimal columns show as whole numbers, as the grid shows them.
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // A double of 12.0 survives the round trip through qint64 and gives "12"; 12.5 is cut to
        // 12, differs, and falls through to toString() below.
        if (number == double(qint64(number))) return QString::number(qint64(number));
    }
    return value.toString();
}

QString PickValue::of(const PickChoice &choice) const {
    switch (kind) {
    case Kind::Code:
        return choice.code;
    case Kind::Title:
        return choice.title;
    case Kind::Column:
        return choice.text(column);
    }
    return QString();
}

// A name without a dot comes back whole, and an empty one stays empty.
QString PickMode::listOf(const QString &modeName) {
    return modeName.section(QLatin1Char('.'), 0, 0);
}

bool applyPickMode(const PickMode &mode, const PickChoice &choice, PickTarget &target) {
    for (const PickClause &clause : mode.clauses) {
        // With whenShown false a hidden control compares false == false, so `then` runs.
        const bool holds = clause.control.isEmpty() || target.isControlShown(clause.control) == clause.whenShown;
        for (const PickStep &step : holds ? clause.then : clause.otherwise) {
            switch (step.kind) {
            case PickStep::Kind::SetText:
                target.setControlText(step.name, step.value.of(choice));
                break;
            case PickStep::Kind::WriteColumn:
                // Nothing is rolled back on a refusal: texts set and columns written by earlier
                // steps stay.
                if (!target.writeColumn(step.name, step.value.of(choice))) return false;
                break;
            case PickStep::Kind::Focus:
                target.focusControl(step.name);
                break;
            case PickStep::Kind::Run:
                target.runAction(step.name);
                break;
            case PickStep::Kind::RaiseFlag:
                target.raiseFlag(step.name);
                break;
            case PickStep::Kind::Hide:
                target.hideControl(step.name);
                break;
            case PickStep::Kind::DropEdit:
                target.dropPendingEdit();
                break;
            }
        }
    }
    return true;
}

} // namespace vartash::ui
