/*
 * Builds a row of inputs for a source, made of a code box, a pick button and a title box, and
 * reads or greys it out. addSourceInputs creates the widgets and hands back pointers to them in a
 * SourceInputs; readCode and setEnabled work through those pointers, so the inputs must be built
 * first. openPickList opens a pick list on behalf of a calling widget.
 */
#include "reports/projects/source_inputs.h"

#include "reports/absorption/absorption_texts.h"
#include "reports/typed_key.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/report_window_texts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vartash::reports {

// A code that typedCodeKey rejects gets the unknown-source warning, an empty one the source
// prompt; both cases put the focus back in the code box and return nullopt.
std::optional<QString> SourceInputs::readCode(QWidget *parent) const {
    const std::optional<QString> key = typedCodeKey(code->text());
    if (key && !key->isEmpty()) return key;
    ui::showWarning(parent, key ? texts::kSourcePrompt : texts::kUnknownSource);
    code->setFocus();
    return std::nullopt;
}

// The mode box is left as it is: addSourceInputs creates one only when asked to.
void SourceInputs::setEnabled(bool enabled) {
    for (QLineEdit *box : {code, title}) {
        box->setEnabled(enabled);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, enabled ? QColor(0xff, 0xff, 0xff) : QColor(0xc0, 0xc0, 0xc0));
        box->setPalette(palette);
    }
    pick->setEnabled(enabled);
}

SourceInputs addSourceInputs(QWidget *parent, QBoxLayout *layout, bool modeBox, const QString &text) {
    SourceInputs inputs;
    auto *row = new QHBoxLayout;
    if (modeBox) {
        inputs.mode = new QCheckBox(text, parent);
        inputs.mode->setObjectName(QStringLiteral("CheckBox1"));
        row->addWidget(inputs.mode);
    } else {
        auto *label = new QLabel(text, parent);
        label->setObjectName(QStringLiteral("Label3"));
        row->addWidget(label);
    }
    inputs.code = new QLineEdit(parent);
    inputs.code->setObjectName(QStringLiteral("Edit2"));
    inputs.code->setMaxLength(50);
    inputs.pick = new QPushButton(ui::texts::kReportPick, parent);
    inputs.pick->setObjectName(QStringLiteral("BitBtn1"));
    // In a dialog, Enter in a line edit could otherwise press this button.
    inputs.pick->setAutoDefault(false);
    inputs.title = new QLineEdit(parent);
    inputs.title->setObjectName(QStringLiteral("Edit6"));
    inputs.title->setMaxLength(50);
    row->addWidget(inputs.code);
    row->addWidget(inputs.pick);
    row->addWidget(inputs.title, 1);
    layout->addLayout(row);
    return inputs;
}

void openPickList(QWidget *caller, const ui::WindowContext &context, const QString &mode) {
    if (!context.registry) return;
    // Lives on the stack, so it is valid only until this function returns.
    ui::WidgetPickTarget target(caller);
    ui::askPickList(*context.registry, {.mode = mode, .target = &target});
}

} // namespace vartash::reports
