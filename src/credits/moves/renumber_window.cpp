/*
 * Offers four renumberings of plan codes as rows of a grid, a radio button followed by its text
 * boxes, and runs the chosen one. The row index holds the parts together: m_choices and m_fields
 * are filled in the same order, and the index plus one is the Renumbering value sent with the
 * request. Toggling a button opens its row's boxes and closes the others. The run button copies
 * the open row into a PlanRenumber and passes it to renumberPlan, whose progress drives the gauge
 * and whose message is shown when the outcome is not ok.
 */
#include "credits/moves/renumber_window.h"

#include "credits/credit_texts.h"
#include "credits/moves/relabel_rules.h"
#include "ui/caption_keys.h"
#include "ui/date_edit.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vartash::credits {

using namespace Qt::StringLiterals;

namespace {

// Enter in a field moves to the next field of its row.
class EnterMovesOn : public QObject {
public:
    // The filter is a child of the box it watches, so it is deleted with that box and needs no
    // other owner.
    EnterMovesOn(QLineEdit *from, QLineEdit *to) : QObject(from), m_to(to) { from->installEventFilter(this); }
    // Returning true consumes the key, so Enter does not reach the line edit or the dialog; every
    // other event passes through untouched.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // With the tab reason a QLineEdit selects its text, so typing replaces what the next box
        // held.
        m_to->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QLineEdit *m_to;
};

} // namespace

RenumberWindow::RenumberWindow(ui::WindowContext context, QWidget *parent)
    : CommandWindow(ui::WindowId::Renumber, parent), m_context(std::move(context)) {
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(texts::kPlanGroup, this);
    auto *grid = new QGridLayout(group);
    // The order of the rows must follow Renumbering, and the order of the boxes must follow the
    // text(n) reads in runChosen; a change here needs the same change there.
    const struct {
        QString caption;
        QList<QPair<QString, const char *>> fields; // label, objectName
    } operations[] = {
        {texts::kRenumberEverywhere, {{texts::kOldPlan, "Edit1"}, {texts::kNewPlan, "Edit2"}}},
        {texts::kRenumberInProject,
         {{texts::kProjectNumber, "Edit7"}, {texts::kOldPlan, "Edit8"}, {texts::kNewPlan, "Edit9"}}},
        {texts::kRenumberInSource,
         {{texts::kConversionSource, "Edit11"}, {texts::kOldPlan, "Edit10"}, {texts::kNewPlan, "Edit12"}}},
        {texts::kRenumberMoveSource,
         {{texts::kConversionPlan, "Edit3"},
          {texts::kFromSource, "Edit4"},
          {texts::kToSource, "Edit5"},
          {texts::kFirstDate, "Edit6"},
          {texts::kLastDate, "Edit13"}}},
    };
    for (int op = 0; op < 4; ++op) {
        auto *choice = new QRadioButton(operations[op].caption, group);
        choice->setObjectName(u"RadioButton%1"_s.arg(op + 1));
        grid->addWidget(choice, op, 0);
        m_choices << choice;
        QList<QLineEdit *> fields;
        int column = 1;
        for (const auto &[label, name] : operations[op].fields) {
            // The box is appended at the end of the pass, so fields.size() is the index of the one
            // being made. In the fourth row 0 to 2 are the plan and the two sources, while 3 and 4
            // are the dates, Edit6 and Edit13.
            const bool date = op == 3 && fields.size() >= 3;
            ui::PersianDateEdit *dateBox = date ? new ui::PersianDateEdit(group) : nullptr;
            QLineEdit *box = dateBox ? dateBox : new QLineEdit(group);
            if (dateBox && fields.size() == 3) m_firstDate = dateBox;
            if (dateBox && fields.size() == 4) m_lastDate = dateBox;
            box->setObjectName(QString::fromLatin1(name));
            grid->addWidget(new QLabel(label, group), op, column++);
            grid->addWidget(box, op, column++);
            if (!fields.isEmpty() && !(op == 3 && fields.size() == 3)) new EnterMovesOn(fields.last(), box);
            fields << box;
        }
        m_fields << fields;
        // A change of choice fires this twice, for the button going off and for the one going on;
        // only the latter takes the focus. The boxes are enabled first because a disabled widget
        // cannot receive focus.
        connect(choice, &QRadioButton::toggled, this, [this, op](bool on) {
            enableChosenFields();
            if (on) m_fields.at(op).first()->setFocus(Qt::OtherFocusReason);
        });
    }
    layout->addWidget(group);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(u"Gauge1"_s);
    m_gauge->setRange(0, 100);
    m_gauge->setStyleSheet(u"QProgressBar::chunk { background: lime; }"_s);
    layout->addWidget(m_gauge);
    layout->addLayout(buttonBar(this, {{u"BitBtn1"_s, texts::kRenumberRun, [this] { runChosen(); }},
                                       {u"BitBtn2"_s, texts::kExitButtonWide, [this] { reject(); }}}));
    ui::giveButtonItsKey(findChild<QPushButton *>(u"BitBtn1"_s)); // "سازماندهي F2"
    enableChosenFields();
}

void RenumberWindow::showEvent(QShowEvent *event) {
    // A spontaneous show comes from the window system, for example after minimising, and must not
    // wipe what was typed.
    if (!event->spontaneous()) {
        // The first three operations start empty and unchosen; the source move keeps its choice and fields.
        for (int op = 0; op < 3; ++op) {
            // An auto-exclusive button that is checked cannot be unchecked by itself, so the
            // exclusivity is lifted while it is cleared.
            m_choices.at(op)->setAutoExclusive(false);
            m_choices.at(op)->setChecked(false);
            m_choices.at(op)->setAutoExclusive(true);
            for (QLineEdit *box : m_fields.at(op)) box->clear();
        }
        m_gauge->setValue(0);
        enableChosenFields();
    }
    CommandWindow::showEvent(event);
}

void RenumberWindow::enableChosenFields() {
    for (int op = 0; op < 4; ++op)
        for (QLineEdit *box : m_fields.at(op)) box->setEnabled(m_choices.at(op)->isChecked());
}

// Zero stands for no choice. The third button, op 2, gives 3 and so Renumbering::OneSource; the
// cast relies on the enumerators running from 1 to 4.
void RenumberWindow::runChosen() {
    int chosen = 0;
    for (int op = 0; op < 4 && !chosen; ++op)
        if (m_choices.at(op)->isChecked()) chosen = op + 1;
    if (!chosen) return;
    PlanRenumber request;
    request.operation = Renumbering(chosen);
    // Each operation's boxes in the order of its row.
    const QList<QLineEdit *> &boxes = m_fields.at(chosen - 1);
    const auto text = [&boxes](int at) { return boxes.at(at)->text(); };
    switch (request.operation) {
    case Renumbering::Everywhere:
        request.oldPlan = text(0);
        request.newPlan = text(1);
        break;
    case Renumbering::OneProject:
        request.project = text(0);
        request.oldPlan = text(1);
        request.newPlan = text(2);
        break;
    case Renumbering::OneSource:
        request.source = text(0);
        request.oldPlan = text(1);
        request.newPlan = text(2);
        break;
    case Renumbering::MoveSource: {
        // The last date must be given, while an empty first date is left to its own check. That
        // check runs first, and its failure ends the run before the last date is checked.
        if (m_lastDate->isEmptyDate()) {
            ui::showWarning(this, texts::kCompleteInput);
            return;
        }
        if (!m_firstDate->check(true) || !m_lastDate->check(false)) return;
        request.plan = text(0);
        request.fromSource = text(1);
        request.toSource = text(2);
        request.firstDate = m_firstDate->date();
        request.lastDate = m_lastDate->date();
        break;
    }
    }
    // Processing events lets the gauge repaint during the run. User input is held back until
    // later, so a click cannot start a second run or close the window halfway.
    const BulkOutcome done = renumberPlan(m_context.perYear(), m_context.contracts(), request, [this](int percent) {
        m_gauge->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_gauge->setValue(0);
    if (!done.ok()) ui::showWarning(this, done.message);
}

} // namespace vartash::credits

#include "moc_renumber_window.cpp"
