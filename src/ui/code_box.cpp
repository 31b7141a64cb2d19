#include "code_box.h"

#include "common/typed_date.h"
#include "db/column_contents.h"
#include "ui/width_guard.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace vartash::ui {

namespace {

const char *const kMatchedColumn = "matchedColumn";

// Rewrites the digits in place and drops blanks before the code; it refuses nothing, so the box keeps its own length
// limit and signals. Blanks after the code may still be followed by more of it while the user types, so they stay
// until the box is left or Enter is pressed (fixup), and a form that saves the box reads its code without them.
class LatinDigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override {
        const QString latin = latinDigits(input);
        qsizetype lead = 0;
        while (lead < latin.size() && latin.at(lead).isSpace()) ++lead;
        if (latin != input || lead > 0) {
            input = latin.mid(lead);
            pos = std::max(0, pos - int(lead));
        }
        return !input.isEmpty() && input.back().isSpace() ? Intermediate : Acceptable;
    }
    void fixup(QString &input) const override {
        const QString stored = db::codeAsStored(input);
        if (stored != input) input = stored;
    }
};

} // namespace

bool isCodeBox(const QLineEdit *box) {
    return box && dynamic_cast<const LatinDigitsValidator *>(boxValidator(box));
}

void readAsColumn(QLineEdit *box, const QString &table, const QString &column) {
    if (!box) return;
    box->setProperty(kMatchedColumn, QString(table + QLatin1Char('.') + column));
    if (db::columnContents(table, column) == db::ColumnContents::Code) readCodeDigits(box);
}

QString matchedColumn(const QLineEdit *box) {
    return box ? box->property(kMatchedColumn).toString() : QString();
}

void readCodeDigits(QLineEdit *box) {
    if (!box || isCodeBox(box)) return;
    setBoxValidator(box, new LatinDigitsValidator(box));
    if (!box->text().isEmpty()) box->setText(db::codeAsStored(box->text()));
}

} // namespace vartash::ui
