// The reports' small per-year database with the project definitions too, and helpers for project credit rows,
// their lines and what a run printed.
#pragma once

#include "report/report_layout.h"
#include "reports_fixture.h"
#include "ui/pick_list_dialog.h"
#include "ui/window_registry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace vartash::reports::testing {

using vartash::ui::testing::child;

// Tests seed credit rows and payment lines, drive a report window, then check the payment columns
// written back to `atbar_ablagi` and the text of the last print. The print helpers read
// `printed.back()`, so a run must have printed before they are called.
class ProjectReports : public ReportsDatabase {
public:
    void SetUp() override {
        ReportsDatabase::SetUp();
        QSqlQuery query(db);
        // Built from the program's own table definition, so the tests' columns follow it. A fatal
        // failure here makes googletest skip the test body.
        ASSERT_TRUE(query.exec(db::createTableSql(*db::findTable(QStringLiteral("list_proje")), db::Dialect::Sqlite)));
    }

    qint64 addPlan(const QString &plan, const QString &title = {}) {
        return insert(QStringLiteral("Tarh"),
                      {{"tarh", plan}, {"Nam", title.isEmpty() ? QStringLiteral("طرح ") + plan : title}});
    }
    qint64 addProject(const QString &project, const QString &county, const QVariant &pms = {}) {
        return insert(QStringLiteral("list_proje"), {{"cod_proje", project},
                                                     {"onvan_proje", QStringLiteral("پروژه ") + project},
                                                     {"shahrstan", county},
                                                     {"pms", pms}});
    }
    // A project credit row; `more` adds columns such as the chapter credits.
    qint64 addRow(const QVariant &plan, const QString &project, const QString &source, qint64 credit = 100,
                  qint64 allocation = 80, qint64 received = 60, const QList<QPair<QString, QVariant>> &more = {}) {
        // Titles are derived from the codes, so source 2 is "منبع 2" here whatever the source list
        // calls it. The payment columns are left out and start null, which is how tests tell a row
        // no run has computed from one computed as 0.
        QList<QPair<QString, QVariant>> values = {
            {"barname", plan},         {"onvan_barname", QStringLiteral("عنوان ") + plan.toString()},
            {"proje", project},        {"onvan_proje", QStringLiteral("پروژه ") + project},
            {"cod_manb", source},      {"onvan_manb", QStringLiteral("منبع ") + source},
            {"jam_atabr", credit},     {"jam_tajhsis", allocation},
            {"jam_daryafti", received}};
        values << more;
        return insert(QStringLiteral("atbar_ablagi"), values);
    }
    // The codes are written as given and need not match a credit row, so a test can add a line for
    // source "02" and see that "2" does not count it. The default date lies inside 05/01/01 to
    // 05/06/31, the range the date test uses.
    void addProjectLine(const QVariant &plan, const QString &project, const QString &source, const QVariant &code,
                        const QVariant &amount, const QString &date = QStringLiteral("05/03/01"),
                        const QString &chapter = QStringLiteral("10100")) {
        insert(QStringLiteral("zir_form_sabt_hazina"), {{"barname", plan},
                                                        {"proje", project},
                                                        {"manb", source},
                                                        {"cod", code},
                                                        {"mablag", amount},
                                                        {"tarikh", date},
                                                        {"riz_fasl", chapter}});
    }
    // A stored payment column of a project credit row; null when nothing wrote it.
    QVariant stored(qint64 id, const QString &column) {
        return value(QStringLiteral("SELECT %1 FROM atbar_ablagi WHERE ID = %2").arg(column).arg(id));
    }
    // A plain integer cannot carry null; to ask whether a row was written at all, use `stored`.
    qint64 storedAmount(qint64 id, const QString &column) { return amountFromVariant(stored(id, column)); }

    // Every text the last print lays out, page after page.
    QStringList printedTexts() const {
        QStringList texts;
        // Laid out again from the template and data kept with the print, so tests see what the
        // layout shows and not just the dataset.
        const report::ReportDocument document =
            report::layoutReport(printed.back().reportTemplate, printed.back().data);
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
        return texts;
    }
    // The texts of the last print's lines of one band kind, each line's cells joined by "|" from right to left.
    QStringList printedLines(report::BandKind band) const {
        const report::ReportDocument document =
            report::layoutReport(printed.back().reportTemplate, printed.back().data);
        // Keyed by band instance, so lines come out in instance order. The left edge is negated to
        // make an ascending sort run from the right: cells at 150, 90 and 20 sort as -150, -90,
        // -20. Empty cells are skipped, so a blank column leaves no gap between the bars and the
        // line has fewer parts.
        QMap<int, QList<QPair<double, QString>>> lines;
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements)
                if (e.band == band && !e.text.isEmpty()) lines[e.bandInstance].append({-e.rect.left(), e.text});
        QStringList out;
        for (auto &cells : lines) {
            std::sort(cells.begin(), cells.end());
            QStringList texts;
            for (const auto &cell : cells) texts << cell.second;
            out << texts.join(u'|');
        }
        return out;
    }
    QString parameter(const QString &name) const { return printed.back().data.parameter(name).toString(); }

    static void click(QWidget &window, const char *name) { child<QAbstractButton>(window, name)->click(); }
    static void type(QWidget &window, const char *name, const QString &text) {
        auto *box = child<QLineEdit>(window, name);
        box->clear();
        ui::testing::typeText(box, text);
    }
    // Ticks (or unticks) the date box, types the dates and accepts; waits for the run to end.
    void runDates(ui::ReportWindow &window, bool tick, const QString &from = {}, const QString &to = {}) {
        auto *box = child<QCheckBox>(window, "CheckBox1");
        // A click toggles the box, so it is clicked just when its state differs from the wanted
        // one.
        if (box->isChecked() != tick) box->click();
        // Set even when empty, so dates of an earlier run in the same window do not carry over.
        child<QLineEdit>(window, "Edit7")->setText(from);
        child<QLineEdit>(window, "Edit8")->setText(to);
        click(window, "BitBtn3");
        ASSERT_TRUE(waitIdle(window));
    }
};

// The source list over `Manb` with the given modes, registered as the program registers its lists; `chooseFirst`
// accepts its first row when it comes up.
inline void registerSourceList(ui::WindowRegistry &registry, const QSqlDatabase &db, const QList<ui::PickMode> &modes) {
    ui::PickListDefinition list;
    list.name = QStringLiteral("TForm10");
    list.table = QStringLiteral("Manb");
    list.codeColumn = QStringLiteral("Cod");
    list.titleColumn = QStringLiteral("Manb");
    list.columns = {{QStringLiteral("Cod"), QStringLiteral("كد")}, {QStringLiteral("Manb"), QStringLiteral("منبع")}};
    list.order = {QStringLiteral("Cod")};
    // The factory runs after this function has returned, so it holds copies of the definition, the
    // modes and the connection. The role is ignored: each one gets the test database.
    registry.registerWindow(list.name, [list, modes, db](ui::WindowRegistry &) -> QWidget * {
        return new ui::PickListDialog(list, modes, [db](db::DatabaseRole) { return db; });
    });
}
inline ui::PickMode modeIntoControls(const QString &mode, const QString &caller, const QString &code,
                                     const QString &title) {
    return {mode,
            caller,
            {ui::pick::always(
                {ui::pick::toControl(code, ui::pick::code()), ui::pick::toControl(title, ui::pick::title())})}};
}
// Call it before the click that opens the list, because a modal dialog holds its caller until it
// closes. It selects nothing itself and takes the row that is current on opening.
inline void chooseFirst() {
    ui::testing::whenModalShown([](QWidget *list) {
        // Without an accept button the list is closed, so the test fails on its checks instead of
        // hanging.
        if (auto *accept = list->findChild<QPushButton *>(QStringLiteral("BitBtn1")))
            accept->click();
        else
            list->close();
    });
}

} // namespace vartash::reports::testing

// Failures show texts as texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
// `PrintTo` has to stand in the namespace of `QString`, since googletest finds it by
// argument-dependent lookup.
QT_END_NAMESPACE
