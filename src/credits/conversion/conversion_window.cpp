/*
 * A dialog that takes a plan code, a source code and one of three conversions, and passes them to
 * convertAgreements. A radio button's place in m_choices is what links it to its conversion, so
 * the captions and the Conversion values must keep the same order.
 */
#include "credits/conversion/conversion_window.h"

#include "credits/conversion/agreement_conversion.h"
#include "credits/credit_texts.h"
#include "ui/message_box.h"
#include "ui/code_box.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::credits {

using namespace Qt::StringLiterals;

ConversionWindow::ConversionWindow(ui::WindowContext context, QWidget *parent)
    : CommandWindow(ui::WindowId::Conversion, parent, Qt::Dialog), m_context(std::move(context)) {
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(texts::kConversionPrompt, this));
    auto *inputs = new QFormLayout;
    m_plan = new QLineEdit(this);
    ui::readCodeDigits(m_plan);
    m_plan->setObjectName(u"Edit1"_s);
    m_source = new QLineEdit(this);
    ui::readCodeDigits(m_source);
    m_source->setObjectName(u"Edit2"_s);
    inputs->addRow(texts::kConversionPlan, m_plan);
    inputs->addRow(texts::kConversionSource, m_source);
    layout->addLayout(inputs);
    // The order here must match the Conversion values 1 to 3; swapping two captions would run a
    // different copy than the one shown.
    const QStringList captions{texts::kCreditToAllocation, texts::kCreditToReceived, texts::kAllocationToReceived};
    for (int i = 0; i < captions.size(); ++i) {
        // Radio buttons with the same parent exclude each other, so at most one is checked; none
        // is at the start.
        auto *choice = new QRadioButton(captions.at(i), this);
        choice->setObjectName(u"RadioButton%1"_s.arg(i + 1));
        layout->addWidget(choice);
        m_choices << choice;
    }
    layout->addLayout(buttonBar(this, {{u"BitBtn1"_s, texts::kTransferButton, [this] { transfer(); }},
                                       {u"BitBtn2"_s, texts::kExitButtonWide, [this] { reject(); }}}));
}

void ConversionWindow::transfer() {
    // 0 stands for no choice, since Conversion starts at 1; the third button gives 3,
    // AllocationToReceived.
    int chosen = 0;
    for (int i = 0; i < m_choices.size() && !chosen; ++i)
        if (m_choices.at(i)->isChecked()) chosen = i + 1;
    if (!chosen) return;
    // The right is checked before the database is touched.
    if (!insertRightAllows(m_context, this)) return;
    const BulkOutcome done =
        convertAgreements(m_context.perYear(), m_plan->text(), m_source->text(), Conversion(chosen));
    if (done.ok())
        ui::showInformation(this, texts::kTransferDone);
    else
        ui::showWarning(this, done.message);
}

} // namespace vartash::credits

#include "moc_conversion_window.cpp"
