#include "ui/width_guard.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <utility>

namespace vartash::ui {

namespace {

// The line edit inserts what fits and signals the rejection before it validates the edit: the guard answers that
// validation with Invalid, and the line edit undoes the whole edit. The flags live only until the event loop runs
// again, so a later edit is never refused for an earlier one.
class WidthGuard : public QValidator {
public:
    WidthGuard(QLineEdit *box, std::function<void(WidthRefusal)> refused)
        : QValidator(box), m_box(box), m_inner(const_cast<QValidator *>(box->validator())), m_before(box->text()),
          m_refused(std::move(refused)) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
        connect(box, &QLineEdit::inputRejected, this, &WidthGuard::rejected);
    }

    QValidator *inner() const { return m_inner; }
    void setInner(QValidator *inner) { m_inner = inner; }

    State validate(QString &input, int &pos) const override {
        if (std::exchange(m_refuseNext, false)) {
            m_ownRejection = true;
            return Invalid;
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }
    void fixup(QString &input) const override {
        if (m_inner) m_inner->fixup(input);
    }

private:
    void rejected() {
        if (std::exchange(m_ownRejection, false)) return; // the undo of an insert refused below
        if (m_box->text() == m_before) {
            // A key in a full box: nothing went in, and the refusal is said at once, as it always was.
            if (m_refused) m_refused(WidthRefusal::Typed);
            return;
        }
        // Part of a longer insert went in: the validation that follows refuses the edit whole, and the refusal is
        // said once the line edit has undone it.
        m_refuseNext = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_refuseNext = false;
                m_ownRejection = false;
                if (m_refused) m_refused(WidthRefusal::Inserted);
            },
            Qt::QueuedConnection);
    }

    QLineEdit *m_box;
    QPointer<QValidator> m_inner;
    QString m_before;
    std::function<void(WidthRefusal)> m_refused;
    mutable bool m_refuseNext = false;
    mutable bool m_ownRejection = false;
};

WidthGuard *guardOf(const QLineEdit *box) {
    return box ? dynamic_cast<WidthGuard *>(const_cast<QValidator *>(box->validator())) : nullptr;
}

} // namespace

void guardWidth(QLineEdit *box, int width, std::function<void(WidthRefusal)> refused) {
    if (!box || width <= 0 || guardOf(box)) return;
    box->setMaxLength(width);
    box->setValidator(new WidthGuard(box, std::move(refused)));
}

bool hasWidthGuard(const QLineEdit *box) {
    return guardOf(box) != nullptr;
}

const QValidator *boxValidator(const QLineEdit *box) {
    if (const WidthGuard *guard = guardOf(box)) return guard->inner();
    return box ? box->validator() : nullptr;
}

void setBoxValidator(QLineEdit *box, QValidator *validator) {
    if (WidthGuard *guard = guardOf(box)) {
        guard->setInner(validator);
        return;
    }
    if (box) box->setValidator(validator);
}

} // namespace vartash::ui
