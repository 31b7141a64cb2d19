// The chapter windows keyed by a source code: the key panel with its pick list, two options, and the source check.
#pragma once

#include "reports/absorption/plans_in_source_rules.h"
#include "ui/report_window.h"

class QRadioButton;

namespace vartash::reports::chapters {

class SourceKeyWindow : public ui::ReportWindow {
    Q_OBJECT
protected:
    // `first` (checked at start) and `second` are the window's two options, RadioButton1 and RadioButton2.
    SourceKeyWindow(const QString &windowName, const QString &caption, ui::WindowContext context,
                    const QString &pickMode, const QString &first, const QString &second, QWidget *parent = nullptr);

    // The source of the typed code, its title shown beside the key; nullopt after telling the user why.
    std::optional<PlansInSourceRules::Source> locateSource();
    // Empties the key and the title for the next run.
    void clearKey();
    bool secondChosen() const;

    void showEvent(QShowEvent *event) override;

private:
    QRadioButton *m_first;
    QRadioButton *m_second;
};

} // namespace vartash::reports::chapters
