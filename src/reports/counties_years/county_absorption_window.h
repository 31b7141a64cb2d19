// The absorption-by-county window: three modes, the remainder basis, the filters of the project modes and the year
// of the county representatives; each run computes, chooses its template and previews it.
#pragma once

#include "reports/counties_years/county_absorption_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vartash::reports {

inline const QString kCountyAbsorptionWindow = ui::windowName(ui::WindowId::CountyAbsorption);

// The fiscal years the representatives mode offers, and the database each reads.
struct CountyYearDatabases {
    std::function<QStringList()> years;
    // The database of a year's box text: the per-year one or an earlier year's; invalid with the driver's message.
    std::function<QSqlDatabase(const QString &year)> database;
};

class CountyAbsorptionWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    CountyAbsorptionWindow(ui::WindowContext context, CountyYearDatabases years, QWidget *parent = nullptr);

    CountyChoices choices() const;
    // The member chosen by the last run (0 when it printed nothing).
    int lastMember() const { return m_lastMember; }

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    bool acceptChoices() override;

private:
    void showPanels();
    void pickSource();
    void pickCounty();
    std::optional<ui::ReportPrint> computeRepresentatives(const CountyChoices &choices,
                                                          const ui::ReportProgress &progress);

    CountyYearDatabases m_years;
    QRadioButton *m_credit, *m_allocation, *m_received;
    QCheckBox *m_spreadsheet;
    QRadioButton *m_byProject, *m_representatives, *m_ungrouped;
    QCheckBox *m_chapterBox;
    QComboBox *m_chapter;
    QCheckBox *m_sourceBox;
    QLineEdit *m_sourceCode, *m_sourceTitle;
    QCheckBox *m_countyBox;
    QLineEdit *m_county;
    QWidget *m_filterPanel = nullptr;
    QWidget *m_yearPanel = nullptr;
    QRadioButton *m_allSources, *m_bySource;
    QComboBox *m_year;
    int m_lastMember = 0;
};

} // namespace vartash::reports
