#include "expenses/browser/balance_panel.h"

#include "common/amount.h"
#include "expenses/expense_texts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace {

QString styleOf(CellColour colour, bool paidColumn) {
    const QString text = colour == CellColour::Maroon ? u"maroon"_s : u"black"_s;
    const QString base = paidColumn ? u"#cfe3ff"_s : u"#d9f7d0"_s;
    return u"QLineEdit { background: %1; color: %2; }"_s.arg(base, text);
}

} // namespace

BalancePanel::BalancePanel(QWidget *parent) : QWidget(parent) {
    setObjectName(u"AdvSmoothPanel4"_s);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    const auto addCell = [&](int number, int row, int column, bool paid = false) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(u"Edit%1"_s.arg(number));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignCenter);
        edit->setProperty("paidColumn", paid);
        edit->setStyleSheet(styleOf(CellColour::Plain, paid));
        grid->addWidget(edit, row, column);
        m_cells.insert(edit->objectName(), edit);
    };
    const QStringList headings{texts::kColCredit, texts::kColAllocation, texts::kColReceived, texts::kColPaid,
                               texts::kColRemaining};
    for (int c = 0; c < headings.size(); ++c) grid->addWidget(new QLabel(headings[c], this), 0, c + 1);
    const QList<QPair<QString, QList<int>>> rows{{texts::kRowPlan, {1, 2, 9, 10, 11}},
                                                 {texts::kRowPlanChapter, {38, 39, 40, 41, 42}},
                                                 {texts::kRowProject, {16, 19, 21, 23, 24}},
                                                 {texts::kRowProjectChapter, {17, 18, 20, 22, 25}},
                                                 {texts::kRowPreviousYears, {50, 51, 52, 53, 54}}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(new QLabel(rows[r].first, this), r + 1, 0);
        for (int c = 0; c < 5; ++c) addCell(rows[r].second[c], r + 1, c + 1, c == 3);
    }
    // The contract block and the remaining petty cash stand under the five columns rather than beside them: beside
    // them they took a third of every row's width, which the rows of the project and its chapter then left empty
    // while their figures were cut. The five columns share the panel's whole width.
    const int contractHeadings = int(rows.size()) + 1;
    grid->addWidget(new QLabel(texts::kColContractTotal, this), contractHeadings, 1);
    grid->addWidget(new QLabel(texts::kColPaid, this), contractHeadings, 2);
    grid->addWidget(new QLabel(texts::kColContractRemaining, this), contractHeadings, 3);
    grid->addWidget(new QLabel(texts::kPettyCashBalanceCaption, this), contractHeadings, 5);
    grid->addWidget(new QLabel(texts::kRowByContract, this), contractHeadings + 1, 0);
    grid->addWidget(new QLabel(texts::kRowByProject, this), contractHeadings + 2, 0);
    addCell(35, contractHeadings + 1, 1);
    addCell(36, contractHeadings + 1, 2, true);
    addCell(37, contractHeadings + 1, 3);
    addCell(65, contractHeadings + 2, 1);
    addCell(66, contractHeadings + 2, 2, true);
    addCell(67, contractHeadings + 2, 3);
    grid->addWidget(new QLabel(texts::kPettyCashProject, this), contractHeadings + 2, 4, Qt::AlignRight);
    addCell(45, contractHeadings + 2, 5);
    for (int c = 1; c <= 5; ++c) grid->setColumnStretch(c, 1);
}

void BalancePanel::render(const BalanceCells &cells) {
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        // Every cell shows its amount in the one format, the contract block's too, which the rule keeps in plain
        // digits for the entry screen to read; a text that reads as no amount is shown as it stands.
        const QString text = cells.text(it.key());
        const std::optional<qint64> amount = tryParseAmount(text);
        it.value()->setText(amount ? groupedAmount(*amount) : text);
        it.value()->setStyleSheet(styleOf(cells.colour(it.key()), it.value()->property("paidColumn").toBool()));
    }
}

} // namespace vartash::expenses

#include "moc_balance_panel.cpp"
