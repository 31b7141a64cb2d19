#include "code_box.h"

#include "db/column_contents.h"

#include <QLineEdit>
#include <QValidator>

namespace vartash::ui {

namespace {

// Rewrites the digits and drops blanks around in place (no code is stored with them); it refuses nothing, so the box
// keeps its own length limit and signals.
class LatinDigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override {
        fixup(input);
        return Acceptable;
    }
    void fixup(QString &input) const override {
        const QString latin = db::codeAsStored(input);
        if (latin != input) input = latin;
    }
};

} // namespace

bool isCodeBox(const QLineEdit *box) {
    return box && dynamic_cast<const LatinDigitsValidator *>(box->validator());
}

void readCodeDigits(QLineEdit *box) {
    if (!box || isCodeBox(box)) return;
    box->setValidator(new LatinDigitsValidator(box));
    if (!box->text().isEmpty()) box->setText(box->text());
}

} // namespace vartash::ui
