#include "credits/plan_agreement/plan_agreement_window.h"

#include "common/amount.h"
#include "common/chapters.h"
#include "credits/search/credit_searches.h"
#include "credits/credit_texts.h"
#include "credits/agreement_printout.h"
#include "db/record_cursor.h"
#include "ui/confirmation_prompt.h"
#include "ui/message_box.h"
#include "ui/print_report.h"
#include "ui/search_window.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTime>
#include <QVBoxLayout>

namespace vartash::credits {

using namespace Qt::StringLiterals;

namespace {

const QString kBand = u"QLineEdit { background: rgb(236, 255, 255); }"_s;
const QString kWhite = u"QLineEdit { background: white; }"_s;
const QString kNotesColour = u"QLineEdit { background: rgb(230, 255, 255); }"_s;

QLineEdit *dataField(QWidget *parent, const QString &name, const QString &style) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setStyleSheet(style);
    edit->setEnabled(false);
    return edit;
}

// A field's text read as a whole number; empty or unreadable counts 0.
qint64 fieldAmount(const QLineEdit *field) {
    bool ok = false;
    const qint64 value = field->text().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

PlanAgreementWindow::PlanAgreementWindow(CreditsContext context, QWidget *parent)
    : QDialog(parent), m_context(std::move(context)) {
    setObjectName(kPlanAgreementName);
    setWindowTitle(texts::kPlanAgreementCaption);
    m_rows = new db::RecordCursor(m_context.perYear(), u"sabt_takhsis"_s, this);
    m_rows->setOrderBy({u"ID"_s});
    m_rows->setReadOnly(true);
    buildLayout();
}

QPushButton *PlanAgreementWindow::addButton(const QString &name, const QString &caption,
                                            void (PlanAgreementWindow::*slot)()) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

void PlanAgreementWindow::buildLayout() {
    auto *layout = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    const struct {
        const char *code, *title, *pick;
        QString label, codeColumn, titleColumn;
    } keys[] = {{"DBEdit1", "DBEdit3", "BitBtn16", texts::kPlanLabel, u"barname"_s, u"onvan_barname"_s},
                {"DBEdit2", "DBEdit4", "BitBtn12", texts::kSourceCodeLabel, u"cod_manb"_s, u"onvan_manb"_s}};
    for (int i = 0; i < 2; ++i) {
        QLineEdit *code = dataField(this, QString::fromLatin1(keys[i].code), kWhite);
        QLineEdit *title = dataField(this, QString::fromLatin1(keys[i].title), kWhite);
        title->setReadOnly(true);
        if (i == 0) code->setToolTip(texts::kPlanHint);
        auto *pick = new QPushButton(u"F1"_s, this);
        pick->setObjectName(QString::fromLatin1(keys[i].pick));
        pick->setEnabled(false); // the plan and source lists are never opened from here
        head->addWidget(new QLabel(keys[i].label, this), i, 0);
        head->addWidget(code, i, 1);
        head->addWidget(pick, i, 2);
        head->addWidget(title, i, 3);
        m_fields << qMakePair(code, keys[i].codeColumn) << qMakePair(title, keys[i].titleColumn);
    }
    layout->addLayout(head);

    auto *grid = new QGridLayout;
    const QStringList heads{texts::kHeadChapterCode, texts::kHeadTitle, texts::kHeadCredit, texts::kHeadAllocation,
                            texts::kHeadReceived};
    for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads.at(c), this), 0, c);
    int fieldNumber = 12;
    for (const Chapter &chapter : chapters()) {
        grid->addWidget(new QLabel(chapter.code, this), chapter.slot, 0);
        grid->addWidget(new QLabel(chapter.creditTitle, this), chapter.slot, 1);
        int kind = 0;
        for (const char *stem : {"atbar", "takhsis", "daryafti"}) {
            QLineEdit *amount =
                dataField(this, u"DBEdit%1"_s.arg(fieldNumber++), chapter.slot % 2 == 0 ? kBand : kWhite);
            grid->addWidget(amount, chapter.slot, 2 + kind++);
            m_fields << qMakePair(amount, QString::fromLatin1(stem) + QString::number(chapter.slot));
        }
    }
    layout->addLayout(grid);

    auto *notes = new QHBoxLayout;
    notes->addWidget(new QLabel(texts::kNotesLabel, this));
    QLineEdit *notesField = dataField(this, u"DBEdit5"_s, kNotesColour);
    notes->addWidget(notesField);
    m_fields << qMakePair(notesField, u"tozihat"_s);
    layout->addLayout(notes);

    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(texts::kPlanTotals, this));
    for (const char *name : {"Edit3", "Edit4", "Edit5"}) {
        auto *total = new QLineEdit(this);
        total->setObjectName(QString::fromLatin1(name));
        total->setReadOnly(true);
        totals->addWidget(total);
        m_totals << total;
    }
    layout->addLayout(totals);

    auto *footer = new QHBoxLayout;
    for (const QString &caption : {texts::kStampUser, texts::kStampDate, texts::kStampTime}) {
        footer->addWidget(new QLabel(caption, this));
        auto *value = new QLabel(this);
        footer->addWidget(value);
        m_stamp << value;
    }
    m_stamp[0]->setObjectName(u"stamp_user_sabt"_s);
    m_stamp[1]->setObjectName(u"stamp_date_sabt"_s);
    m_stamp[2]->setObjectName(u"stamp_time_sabt"_s);
    footer->addWidget(new QLabel(texts::kRecordCount, this));
    m_count = new QLabel(this);
    m_count->setObjectName(u"Label94"_s);
    footer->addWidget(m_count);
    layout->addLayout(footer);

    auto *bar = new QHBoxLayout;
    m_previous = addButton(u"BitBtn2"_s, texts::kPreviousButton, &PlanAgreementWindow::previousRow);
    m_next = addButton(u"BitBtn3"_s, texts::kNextButton, &PlanAgreementWindow::nextRow);
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addWidget(addButton(u"BitBtn10"_s, texts::kExitButton, &PlanAgreementWindow::exitWindow));
    bar->addWidget(addButton(u"BitBtn13"_s, texts::kSearchButton, &PlanAgreementWindow::openSearch));
    bar->addWidget(addButton(u"BitBtn7"_s, texts::kPrintButton, &PlanAgreementWindow::print));
    bar->addWidget(addButton(u"BitBtn8"_s, texts::kDeleteButton, &PlanAgreementWindow::deleteRow));
    layout->addLayout(bar);

    // The pop-up menu: its keys work anywhere in the window; the items without a handler do nothing here.
    auto *menu = new QMenu(this);
    QMenu *tools = menu->addMenu(texts::kToolMenuPlan);
    const struct {
        const char *name;
        QString caption;
        QKeySequence key;
        void (PlanAgreementWindow::*slot)();
    } items[] = {{"N10", texts::kMenuNext, QKeySequence(Qt::Key_F3), &PlanAgreementWindow::nextRow},
                 {"N11", texts::kMenuPrevious, QKeySequence(Qt::Key_F4), &PlanAgreementWindow::previousRow},
                 {"N13", texts::kMenuNew, QKeySequence(Qt::Key_F5), nullptr},
                 {"N17", texts::kMenuStore, QKeySequence(Qt::Key_F8), &PlanAgreementWindow::reRead},
                 {"N12", texts::kMenuSave, QKeySequence(Qt::Key_F2), nullptr},
                 {"N8", texts::kMenuDelete, QKeySequence(Qt::Key_F7), nullptr},
                 {"N23", texts::kMenuEdit, QKeySequence(Qt::Key_F6), nullptr},
                 {"N9", texts::kMenuFirst, QKeySequence(Qt::SHIFT | Qt::Key_F3), nullptr},
                 {"N14", texts::kMenuLast, QKeySequence(Qt::SHIFT | Qt::Key_F4), nullptr},
                 {"bad", texts::kMenuPageNext, QKeySequence(Qt::ALT | Qt::Key_F3), nullptr},
                 {"gabl", texts::kMenuPagePrevious, QKeySequence(Qt::ALT | Qt::Key_F4), nullptr},
                 {"N4", texts::kMenuReorganise, QKeySequence(Qt::Key_F11), &PlanAgreementWindow::reorganise},
                 {"N6", texts::kMenuSearch, QKeySequence(Qt::CTRL | Qt::Key_F9), nullptr},
                 {"N20", texts::kMenuFind, QKeySequence(Qt::Key_F9), nullptr},
                 {"N1", texts::kMenuClose, QKeySequence(Qt::Key_Escape), &PlanAgreementWindow::hide}};
    for (int i = 0; i < int(std::size(items)); ++i) {
        QAction *action = (i < 11 ? tools : menu)->addAction(items[i].caption);
        action->setObjectName(QString::fromLatin1(items[i].name));
        action->setShortcut(items[i].key);
        action->setShortcutContext(Qt::WindowShortcut);
        if (items[i].slot) connect(action, &QAction::triggered, this, items[i].slot);
        addAction(action);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(mapToGlobal(at)); });
}

void PlanAgreementWindow::showEvent(QShowEvent *event) {
    if (!event->spontaneous()) {
        resize(802, 654);
        openRows();
    }
    QDialog::showEvent(event);
}

void PlanAgreementWindow::openRows() {
    m_rows->close();
    m_rows->setDatabase(m_context.perYear());
    if (!m_rows->open()) ui::showWarning(this, m_rows->lastError());
    countRows();
    m_rows->first();
    m_atBegin = true;
    m_atEnd = m_rows->isEmpty();
    showRow();
    locatePending();
}

void PlanAgreementWindow::countRows() {
    QString error;
    const qint64 count = db::countRows(m_rows->database(), u"sabt_takhsis"_s, {}, &error);
    m_count->setText(count < 0 ? QString() : formatAmount(count, u"#,"_s));
}

void PlanAgreementWindow::showRow() {
    const bool onRow = m_rows->isOpen() && m_rows->position() >= 0;
    for (const auto &[field, column] : std::as_const(m_fields)) {
        const QVariant value = onRow ? m_rows->value(column) : QVariant();
        const bool amount = column != u"barname"_s && column != u"onvan_barname"_s && column != u"cod_manb"_s &&
                            column != u"onvan_manb"_s;
        field->setText(value.isNull() ? QString() : amount ? plainAmount(amountFromVariant(value)) : value.toString());
    }
    // Credit total: the ten credits and the notes; allocation and received: their ten slots.
    for (int kind = 0; kind < 3; ++kind) {
        qint64 sum = 0;
        for (int slot = 0; slot < 10; ++slot) sum += fieldAmount(m_fields.at(4 + slot * 3 + kind).first);
        if (kind == 0) sum += fieldAmount(m_fields.last().first);
        m_totals.at(kind)->setText(formatAmount(sum, u"#,"_s));
    }
    const QStringList stampColumns{u"user_sabt"_s, u"date_sabt"_s, u"time_sabt"_s};
    for (int i = 0; i < 3; ++i) m_stamp.at(i)->setText(onRow ? m_rows->text(stampColumns.at(i)) : QString());
    refreshButtons();
}

void PlanAgreementWindow::refreshButtons() {
    m_next->setEnabled(!m_atEnd);
    m_previous->setEnabled(!m_atBegin);
}

void PlanAgreementWindow::nextRow() {
    if (m_atEnd || !m_rows->isOpen()) {
        ui::showInformation(this, texts::kAtLast);
        return;
    }
    if (m_rows->atLast() || m_rows->isEmpty()) {
        m_atEnd = true; // a first press on the last row stays on it
    } else {
        m_rows->next();
        m_atBegin = false;
    }
    showRow();
}

void PlanAgreementWindow::previousRow() {
    if (m_atBegin || !m_rows->isOpen()) {
        ui::showInformation(this, texts::kAtFirst);
        return;
    }
    // A row without a plan title is not left.
    if (m_rows->text(u"onvan_barname"_s).isEmpty()) return;
    if (m_rows->atFirst()) {
        m_atBegin = true;
    } else {
        m_rows->previous();
        m_atEnd = false;
    }
    showRow();
}

void PlanAgreementWindow::deleteRow() {
    if (!m_rows->isOpen() || m_rows->position() < 0) return;
    if (!ui::confirmCode(this, m_context.form.confirmationCodeMatches)) return;
    if (!insertRightAllows(m_context.form, this)) return;
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    // The table itself is never written through this window otherwise; the delete goes by the row's identity.
    QString error;
    if (db::deleteWhere(m_rows->database(), u"sabt_takhsis"_s, db::Condition::equals(u"ID"_s, m_rows->identity()),
                        &error) < 0) {
        ui::showWarning(this, error);
        return;
    }
    const int at = m_rows->position();
    m_rows->refresh();
    m_rows->moveTo(qMin(at, m_rows->rowCount() - 1));
    if (m_rows->isEmpty()) m_atBegin = m_atEnd = true;
    showRow();
}

void PlanAgreementWindow::reRead() {
    if (!insertRightAllows(m_context.form, this)) return;
    const QVariant id = m_rows->identity();
    m_rows->refresh();
    if (!id.isNull()) m_rows->locate(u"ID"_s, id);
    showRow();
}

void PlanAgreementWindow::reorganise() {
    openRows();
}

void PlanAgreementWindow::print() {
    if (!m_rows->isOpen() || m_rows->position() < 0) return;
    const QVariant id = m_rows->identity();
    report::ReportData data = agreementPrintData(*m_rows, QTime::currentTime());
    ui::printReport(this, m_context.form, kPlanAgreementTemplate, data);
    m_rows->locate(u"ID"_s, id);
    showRow();
}

void PlanAgreementWindow::openSearch() {
    if (m_context.form.registry) m_context.form.registry->open(kPlanSearchName);
}

void PlanAgreementWindow::exitWindow() {
    m_rows->close();
    hide();
}

void PlanAgreementWindow::applyOpenOptions(const ui::OpenOptions &options) {
    const QVariant id = options.values.value(ui::searchkeys::kChosenRow).toMap().value(u"ID"_s);
    if (id.isNull()) return;
    // Shown now: the row is found at once; otherwise after the rows are opened by the showing.
    m_pendingId = id;
    if (isVisible()) locatePending();
}

void PlanAgreementWindow::locatePending() {
    const QVariant id = std::exchange(m_pendingId, QVariant());
    if (id.isNull() || !m_rows->isOpen()) return;
    if (m_rows->locate(u"ID"_s, id)) {
        m_atBegin = false;
        m_atEnd = false;
    }
    showRow();
}

} // namespace vartash::credits
