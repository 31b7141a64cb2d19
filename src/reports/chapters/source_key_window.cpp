/*
 * Gives the chapter windows their shared entry part: a source code, its title and a choice of two
 * options. The constructor builds the panel, each showing starts with empty boxes, and a derived
 * window calls locateSource before computing and secondChosen to read the option.
 */
#include "reports/chapters/source_key_window.h"

#include "reports/chapters/chapters_texts.h"
#include "ui/message_box.h"
#include "ui/window_catalogue.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace vartash::reports::chapters {

SourceKeyWindow::SourceKeyWindow(const QString &windowName, const QString &caption, ui::WindowContext context,
                                 const QString &pickMode, const QString &first, const QString &second, QWidget *parent)
    : ui::ReportWindow(windowName, caption, std::move(context), parent) {
    auto *options = new QWidget;
    auto *layout = new QHBoxLayout(options);
    m_first = new QRadioButton(first, options);
    m_first->setObjectName(QStringLiteral("RadioButton1"));
    m_second = new QRadioButton(second, options);
    m_second->setObjectName(QStringLiteral("RadioButton2"));
    layout->addWidget(m_first);
    layout->addWidget(m_second);
    // Radio buttons under one parent exclude each other, so one is checked from the start and
    // secondChosen alone settles the choice.
    m_first->setChecked(true);

    KeyPanel panel;
    panel.prompt = texts::kSourcePrompt;
    panel.label = texts::kSourceLabel;
    panel.pickList = ui::windowName(ui::WindowId::SourceList);
    panel.pickMode = pickMode;
    buildKeyPanel(panel, options);
}

void SourceKeyWindow::showEvent(QShowEvent *event) {
    // Runs at each showing, so a reopened window does not offer the code of an earlier run.
    clearKey();
    ui::ReportWindow::showEvent(event);
}

void SourceKeyWindow::clearKey() {
    keyBox()->clear();
    titleBox()->clear();
}

bool SourceKeyWindow::secondChosen() const {
    return m_second->isChecked();
}

std::optional<PlansInSourceRules::Source> SourceKeyWindow::locateSource() {
    QString error;
    // The code is compared as a number: a text that is no whole number finds no source and reaches no query.
    auto source = PlansInSourceRules::findSource(context().perYear(), keyBox()->text(), &error);
    if (!source) {
        // An empty error text means the look-up worked but found no source; a filled one means the
        // database failed.
        if (error.isEmpty())
            ui::showWarning(this, texts::kUnknownSource);
        else
            showDatabaseError(error);
        return std::nullopt;
    }
    titleBox()->setText(source->title);
    return source;
}

} // namespace vartash::reports::chapters

#include "moc_source_key_window.cpp"
