// The expense databases with the organisation record, and the balance report windows built over them with their
// prints captured instead of previewed.
#pragma once

#include "expenses_fixture.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/report_window.h"
#include "waits.h"

#include <QMessageBox>
#include <QPushButton>

namespace expenses_test {

class BalanceWindows : public ExpenseWindows {
protected:
    void SetUp() override {
        ExpenseWindows::SetUp();
        ASSERT_TRUE(vartash::testing::createTables(perYear, {QStringLiteral("masolin")}).isEmpty());
        insert(perYear, QStringLiteral("masolin"),
               {{QStringLiteral("nam_dasgah1"), QStringLiteral("اداره كل")},
                {QStringLiteral("date"), QStringLiteral("1405/03/15")},
                {QStringLiteral("t"), QStringLiteral("stale")},
                {QStringLiteral("t3"), QStringLiteral("stale")},
                {QStringLiteral("masol2"), QStringLiteral("اقدام")}});
        session.organisation.fiscalYear = QStringLiteral("05");
        report.databaseOverride = ui::ownDatabases([this] { return perYear; });
        report.registry = registry.get();
        report.preview = [this](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            printed.push_back({t, d});
        };
        expenses = {frame::makeWindowContext(session, clock)};
        expenses.databaseOverride = ui::ownDatabases([this] { return perYear; }, [this] { return contracts; });
        // Every configured text reads as its key's last part; no restricted user is configured.
        expenses.settingValue = [](const QString &key) {
            return key == expenses::kRestrictedUserSetting ? QVariant() : QVariant(key.section(u'/', 1));
        };
        expenses.registry = registry.get();
    }

    // Presses the window's accept and waits until its run is over.
    void accept(ui::ReportWindow &window) {
        child<QPushButton>(&window, QStringLiteral("BitBtn3"))->click();
        EXPECT_TRUE(vartash::testing::waitUntil([&] { return window.state() == ui::ReportWindow::State::Idle; }));
        QCoreApplication::processEvents(); // what the run handed on as it ended
    }

    // Answers the next message box and records its text.
    void answerMessage() {
        ui::testing::whenModalShown([this](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) messages << box->text();
            modal->close();
        });
    }

    // Texts of the last print, laid out.
    QStringList printedTexts() const {
        const report::ReportDocument document =
            report::layoutReport(printed.back().reportTemplate, printed.back().data);
        // Opt-in: the pages as pictures, to look at what would be printed.
        if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
            QString error;
            report::exportImages(document,
                                 qEnvironmentVariable("VARTASH_REPORT_PNG") + u'/' +
                                     printed.back().reportTemplate.name + QStringLiteral(".png"),
                                 "PNG", 60, nullptr, &error);
        }
        QStringList texts;
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
        return texts;
    }

    QStringList printedColumn(const QString &column) const {
        QStringList out;
        const report::ReportDataset *rows = printed.back().data.dataset(QStringLiteral("rows"));
        for (int i = 0; i < rows->rowCount(); ++i) out << rows->value(i, column).toString();
        return out;
    }

    QVariant parameter(const QString &name) const { return printed.back().data.parameter(name); }

    ui::WindowContext report;
    expenses::ExpensesContext expenses;
    std::vector<ui::ReportPrint> printed;
    QStringList messages;
};

} // namespace expenses_test
