// The county representative on balance: chapter mode with a base and an optional source, or the overall mode.
// Modeless; its choices stay as they were between showings.
#pragma once

#include "reports/counties/balance_by_chapter_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vartash::reports {

inline const QString kCountyBalanceWindow = ui::windowName(ui::WindowId::CountyBalance);

class BalanceByChapterWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit BalanceByChapterWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    void tickSource(bool ticked);
    void pickSource();
    BalanceBase base() const;
    // The source code in force: the box ticked and a code typed or picked.
    std::optional<QString> source() const;

    QRadioButton *m_byChapter;
    QRadioButton *m_overall;
    QCheckBox *m_sourceBox;
    QLineEdit *m_sourceCode;
    QLineEdit *m_sourceTitle;
    QPushButton *m_pick;
    QRadioButton *m_ofCredit;
    QRadioButton *m_ofAllocation;
    QRadioButton *m_ofReceived;
    QWidget *m_groupPanel;
};

} // namespace vartash::reports
